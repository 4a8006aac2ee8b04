/*
 * Turns poem and level tables into quiz material, with signs (poem id * 1000 + single-line index)
 * as the common currency. A choice request puts the answer's sign first, gathers signs of the same
 * and neighbouring lengths from the poem table, then either shuffles a copy of them or samples
 * them in place, and shuffles the result. Turning signs into text goes through a cache of cut
 * poems that const methods also fill. The two working lists are members, overwritten by each
 * choice request, so a returned reference shows only the latest one. Level draws are separate and
 * use only the level table.
 */
#include "data/model/PoemData.h"

#include <algorithm>
#include <unordered_set>

#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/core/VeyUtils.h"

namespace {

bool Contains(const std::vector<int>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

const std::shared_ptr<const PoemWrapper>* PoemData::Cut(int poemId) const {
    auto poem = PoemConfigTable::Inst()->Get(poemId);
    if (!poem) {
        // A poem gone from the table loses its kept cut too, which also ends the validity of any
        // pointer this method returned for it earlier.
        cuts_.erase(poemId);
        eng::Log::Error("Poem {0} is not in the poem table", poemId);
        return nullptr;
    }
    auto& cut = cuts_[poemId];
    // Rows are compared by pointer, not content. The kept cut owns its row, so that row's address
    // cannot be reused by a newer one and the comparison cannot match by accident.
    if (!cut || cut->poem != poem) cut = std::make_shared<const PoemWrapper>(std::move(poem));
    return &cut;
}

std::shared_ptr<const PoemWrapper> PoemData::GetPoemWrapper(int poemId) const {
    const auto* cut = Cut(poemId);
    return cut ? *cut : nullptr;
}

std::string PoemData::GetSingleLine(int poemSign) const {
    const auto* cut = Cut(poemSign / 1000);
    if (!cut) return {};
    const auto& lines = (*cut)->singleLineList;
    // Sign 12003 gives poem 12 and index 3. A negative sign leaves a negative remainder, hence the
    // lower bound in the check.
    int index = poemSign % 1000;
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        eng::Log::Error("Poem sign {0} names no single line", poemSign);
        return {};
    }
    return lines[index];
}

// The relation is not symmetric: 8 draws from 7, but 7 draws from 5 and 6. Lengths outside 2 to 9
// get no neighbours, so their distractors come from their own length alone.
std::vector<int> PoemData::NeighbourLengths(int length) {
    switch (length) {
        case 2:
            return {3, 4};
        case 3:
            return {2, 4};
        case 4:
            return {3, 5};
        case 5:
            return {4, 6};
        case 6:
            return {5, 7};
        case 7:
            return {5, 6};
        case 8:
            return {7, 9};
        case 9:
            return {7, 8};
        default:
            return {};
    }
}

const std::vector<int>& PoemData::GetRandomSelectionSignList(int poemId, int lineIndex, int length) {
    resultPoemSignList.clear();
    selectionList.clear();
    // The answer must go in first: the duplicate checks then keep it from being drawn again, and
    // SampleChoices reads it from the front.
    resultPoemSignList.push_back(poemId * 1000 + lineIndex);

    const auto& dict = PoemConfigTable::Inst()->lengthOfIdAndLineIndexDict;
    auto listOf = [&](int len) -> const std::vector<int>* {
        auto it = dict.find(len);
        return it == dict.end() ? nullptr : &it->second;
    };
    const std::vector<int>* same = listOf(length);
    // The same-length list keeps slot 0 even when it is null; SampleChoices and the append loop
    // below both count on that position.
    std::vector<const std::vector<int>*> candidates{same};
    size_t total = same ? same->size() : 0;
    for (int neighbour : NeighbourLengths(length)) {
        candidates.push_back(listOf(neighbour));
        total += candidates.back() ? candidates.back()->size() : 0;
    }

    if (total > sampleAbove) {
        SampleChoices(candidates, total);
    } else {
        auto append = [this](const std::vector<int>* list) {
            if (list) selectionList.insert(selectionList.end(), list->begin(), list->end());
        };
        // One distractor of the answer's own length whenever another sign of that length exists.
        append(same);
        VeyUtils::ShuffleList(selectionList);
        for (int sign : selectionList) {
            if (!Contains(resultPoemSignList, sign)) {
                resultPoemSignList.push_back(sign);
                break;
            }
        }
        // The rest from the same length and its neighbours.
        for (size_t k = 1; k < candidates.size(); ++k) append(candidates[k]);
        // The same-length signs are still in the list, so they compete again here; the one already
        // taken is skipped by the duplicate check.
        VeyUtils::ShuffleList(selectionList);
        for (int sign : selectionList) {
            if (resultPoemSignList.size() >= 4) break;
            if (!Contains(resultPoemSignList, sign)) resultPoemSignList.push_back(sign);
        }
    }

    // Until now the answer sits at index 0, so this shuffle is what hides it among the choices.
    VeyUtils::ShuffleList(resultPoemSignList);
    return resultPoemSignList;
}

void PoemData::SampleChoices(const std::vector<const std::vector<int>*>& candidates, size_t total) {
    // The same outcome as shuffling the candidates and walking them: every draw is uniform over the
    // candidates not taken yet. With thousands of candidates nothing is copied or shuffled.
    auto at = [&](size_t k) {
        // Treats the lists as one long array without joining them. With sizes 3, 0 and 5, k = 4
        // becomes 1 after the first list and picks index 1 of the third.
        for (const auto* list : candidates) {
            size_t n = list ? list->size() : 0;
            if (k < n) return (*list)[k];
            k -= n;
        }
        return 0;
    };
    const std::vector<int>* same = candidates.front();
    if (same && !same->empty()) {
        // Looks for a sign other than the answer first, since the rejection loop below would never
        // end on a list that holds nothing else.
        bool other = false;
        for (int sign : *same) {
            if (sign != resultPoemSignList.front()) {
                other = true;
                break;
            }
        }
        while (other) {
            int sign = (*same)[eng::Random::Range(0, static_cast<int>(same->size()))];
            if (!Contains(resultPoemSignList, sign)) {
                resultPoemSignList.push_back(sign);
                break;
            }
        }
    }
    // Draws with rejection; after a run of rejections the untaken entries are listed and one is drawn
    // from them, so a list of many entries but few distinct signs ends with the signs that exist.
    constexpr int kRejectionsBeforeListing = 32;
    int rejections = 0;
    while (resultPoemSignList.size() < 4) {
        if (rejections < kRejectionsBeforeListing) {
            int sign = at(static_cast<size_t>(eng::Random::Range(0, static_cast<int>(total))));
            if (Contains(resultPoemSignList, sign)) {
                ++rejections;
                continue;
            }
            resultPoemSignList.push_back(sign);
            rejections = 0;
            continue;
        }
        // Repeated signs stay repeated here, so each keeps the same weight it had in the random
        // draws.
        std::vector<int> untaken;
        for (const auto* list : candidates)
            if (list)
                for (int sign : *list)
                    if (!Contains(resultPoemSignList, sign)) untaken.push_back(sign);
        // Nothing new is left, so the question goes out with fewer than four choices.
        if (untaken.empty()) break;
        resultPoemSignList.push_back(untaken[eng::Random::Range(0, static_cast<int>(untaken.size()))]);
        rejections = 0;
    }
}

std::vector<std::string> PoemData::GetRandomSelection(int poemId, int lineIndex, int length) {
    const auto& signs = GetRandomSelectionSignList(poemId, lineIndex, length);
    std::vector<std::string> texts;
    texts.reserve(signs.size());
    // GetSingleLine does not touch the sign list, so the reference stays good. A sign without a
    // line gives an empty text, keeping both lists aligned.
    for (int sign : signs) texts.push_back(GetSingleLine(sign));
    return texts;
}

std::vector<int> PoemData::GetRandomLevels(int maxScore, int count) const {
    const std::vector<int>& levels = LevelConfigTable::Inst()->LevelIdList;
    const int n = static_cast<int>(levels.size());
    int low = 0, high = n;
    if (maxScore >= TOTAL_SCORE) {
        eng::Log::Info("{0} > 1000000, [{1}, {2}]", maxScore, 0, n);
    } else {
        // Single precision on purpose: the anchor must land where the shipped game puts it.
        int anchor = static_cast<int>(static_cast<float>(maxScore) / 1000000.0f * static_cast<float>(n));
        int a = anchor - 50;
        int b = anchor + 50;
        // Slides the window instead of cutting it, so it keeps 100 entries when the list is long
        // enough. With 400 levels, a total of 250000 gives [50, 150), 0 gives [0, 100) and 937500
        // moves [325, 425) to [300, 400). With 60 levels the clamps below leave [0, 60).
        if (a < 0) b += -a;
        if (b > n) a -= b - n;
        low = std::max(a, 0);
        high = std::min(std::max(b, 0), n);
        eng::Log::Info("AnchorIndex: {0}, 随机范围: [{1}, {2}]", anchor, low, high);
    }

    std::vector<int> picked;
    if (count <= 0) return picked;
    // Counting distinct ids caps count to what the window can supply. Without the cap the draw
    // loop below could run forever on repeated ids, or draw from an empty window.
    std::unordered_set<int> distinct(levels.begin() + low, levels.begin() + std::max(low, high));
    if (static_cast<int>(distinct.size()) < count) {
        eng::Log::Error("Only {0} distinct levels in [{1}, {2}), {3} asked", distinct.size(), low, high,
                        count);
        count = static_cast<int>(distinct.size());
    }
    while (static_cast<int>(picked.size()) < count) {
        int id = levels[eng::Random::Range(low, high)];
        if (!Contains(picked, id)) picked.push_back(id);
    }
    VeyUtils::ShuffleList(picked);
    VeyUtils::DebugList(picked);
    return picked;
}
