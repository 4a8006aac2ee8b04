/*
 * Fills the text rows from the verified file and looks them up by id in the current language. The
 * constructor also gives the static labels a lookup that goes through Inst(), so labels and code
 * read the same rows.
 */
#include "data/config/LanguageConfigTable.h"

#include "data/config/ConfigLanguage.h"
#include "framework/ui/StaticLanguageSetter.h"
#include "schemas/LanguageConfig_generated.h"

LanguageConfigTable::LanguageConfigTable() {
    StaticLanguageSetter::SetTextSource([](int id) -> std::optional<std::string> {
        LanguageConfigTable* table = LanguageConfigTable::Inst();
        if (!table->IsLoaded()) return std::nullopt;
        return table->GetLanguage(id);
    });
}

void LanguageConfigTable::OnDataLoaded(ConfigBuffer buffer) {
    auto* root = VerifiedRoot(buffer, VerifyLanguageConfigBuffer, GetLanguageConfig);
    // A file without a row list still counts as loaded, so labels then get "Undefine_<id>" instead
    // of nothing.
    if (!root->data()) {
        loaded_ = true;
        return;
    }
    for (const auto* r : *root->data()) {
        auto row = std::make_shared<LanguageConfigData>();
        row->id = r->ID();
        row->chinese = Text(r->Chinese());
        row->english = Text(r->English());
        Add(row->id, row);
    }
    loaded_ = true;
}

std::string LanguageConfigTable::GetLanguage(int id) const {
    auto row = Get(id);
    if (!row) return "Undefine_" + std::to_string(id);
    const auto& text = ConfigLanguage::IsChinese() ? row->chinese : row->english;
    return text.value_or(std::string());
}
