/*
 * Loads the promotion entries for all languages and platforms, then filters them on request.
 * GetMoreGames maps the running platform to the name used in the rows, reads the current language
 * and scans the rows in file order; the result shares the row objects instead of copying them.
 */
#include "data/config/MoreGameConfigTable.h"

#include "data/config/ConfigLanguage.h"
#include "engine/core/Platform.h"
#include "schemas/MoreGameConfig_generated.h"

void MoreGameConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyMoreGameConfigBuffer, GetMoreGameConfig);
    if (!root->data()) return;
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<MoreGameConfigData>();
        row->id = r->ID();
        row->name = Text(r->name());
        row->lang = Text(r->lang());
        row->platform = Text(r->platform());
        row->url = Text(r->url());
        row->address = Text(r->address());
        Add(row->id, row);
    }
}

std::vector<std::shared_ptr<const MoreGameConfigData>> MoreGameConfigTable::GetMoreGames() const {
    std::vector<std::shared_ptr<const MoreGameConfigData>> out;
    const char* platform = nullptr;
    switch (eng::Platform::Current()) {
        case eng::RuntimePlatform::Android:
        case eng::RuntimePlatform::WindowsEditor:
            platform = "Android";
            break;
        case eng::RuntimePlatform::IPhonePlayer:
            platform = "iOS";
            break;
        default:
            // Other platforms have no entries, so the list is returned empty before the language
            // is read.
            return out;
    }
    const std::string lang = ConfigLanguage::Lang();
    // Both texts must match exactly, case included; a row lacking either one is never listed. With
    // "zh" on an iPhone, only rows marked "zh" and "iOS" remain.
    for (const auto& row : dataOrder)
        if (row->lang && *row->lang == lang && row->platform && *row->platform == platform)
            out.push_back(row);
    return out;
}
