/*
 * Loads the title ladder and answers lookups by walking dataList, which loading leaves sorted by
 * ascending score. ReachedPosition finds the rung for a score, and the getters read that rung or
 * the one after it.
 */
#include "data/config/TitleConfigTable.h"

#include <algorithm>

#include "schemas/TitleConfig_generated.h"

void TitleConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyTitleConfigBuffer, GetTitleConfig);
    if (root->data()) {
        for (const auto* r : *root->data()) {
            auto row = std::make_shared<TitleConfigData>();
            row->id = r->ID();
            row->title = Text(r->Title());
            row->score = r->Score();
            dataList.push_back(row);
            Add(row->id, row);
        }
    }
    // Stable, so titles sharing a score keep their file order.
    std::stable_sort(dataList.begin(), dataList.end(),
                     [](const auto& a, const auto& b) { return a->score < b->score; });
}

// With scores 0, 100 and 300, a maxScore of 250 gives 1 and exactly 100 also gives 1. Among titles
// with equal scores the last one wins. An empty list gives 0 too, which is no valid index, so
// callers test for empty before using it.
size_t TitleConfigTable::ReachedPosition(int maxScore) const {
    size_t reached = 0;
    for (size_t i = 0; i < dataList.size(); ++i) {
        if (dataList[i]->score > maxScore) break;
        reached = i;
    }
    return reached;
}

std::string TitleConfigTable::GetTitle(int maxScore) const {
    if (dataList.empty()) return std::string();
    return dataList[ReachedPosition(maxScore)]->title.value_or(std::string());
}

int TitleConfigTable::GetTitleStartScore(int maxScore) const {
    if (dataList.empty()) return 0;
    return dataList[ReachedPosition(maxScore)]->score;
}

std::string TitleConfigTable::GetTitleAndNext(int maxScore, std::string& nextTitle,
                                              int& nextTitleScore) const {
    GetNextTitleAndScore(maxScore, nextTitle, nextTitleScore);
    return GetTitle(maxScore);
}

void TitleConfigTable::GetNextTitleAndScore(int maxScore, std::string& nextTitle, int& nextTitleScore) const {
    nextTitle.clear();
    nextTitleScore = -1;
    if (dataList.empty()) return;
    // On the last rung this equals the list's size, so the empty text and -1 set above stay.
    size_t next = ReachedPosition(maxScore) + 1;
    if (next < dataList.size()) {
        nextTitle = dataList[next]->title.value_or(std::string());
        nextTitleScore = dataList[next]->score;
    }
}
