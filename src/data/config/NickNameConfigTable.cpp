/*
 * Loads the names and sorts them into two lists by language number, so that a random draw needs no
 * filtering.
 */
#include "data/config/NickNameConfigTable.h"

#include "engine/core/Random.h"
#include "schemas/NickNameConfig_generated.h"

void NickNameConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyNickNameConfigBuffer, GetNickNameConfig);
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<NickNameConfigData>();
        row->id = r->ID();
        row->lang = r->Lang();
        row->name = Text(r->NickName());
        Add(row->id, row);
        (row->lang != 0 ? zhDataList : enDataList).push_back(row);
    }
}

std::string NickNameConfigTable::GetRandomName(const std::string& lang) const {
    // Only the exact code selects Chinese; "zh-CN" would draw an English name.
    const auto& list = lang == "zh" ? zhDataList : enDataList;
    if (list.empty()) return std::string();
    int index = eng::Random::Range(0, static_cast<int>(list.size()));
    // A drawn row without a name gives the empty text; there is no second draw.
    return list[static_cast<size_t>(index)]->name.value_or(std::string());
}
