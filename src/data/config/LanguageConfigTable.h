#pragma once
#include "data/config/LanguageConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The interface texts, by id, in Chinese and English.
class LanguageConfigTable : public VeyConfigTable<LanguageConfigTable, LanguageConfigData> {
public:
    /// Hands the lookup of this table to the static labels of the screens.
    LanguageConfigTable();
    /// The text in the build's language (read anew on every call); "Undefine_<id>" for an unknown id,
    /// the empty text when the row lacks that language. Never logs.
    std::string GetLanguage(int id) const;
    /// Whether the table's file has been read (the static labels keep their layout's text until then).
    bool IsLoaded() const { return loaded_; }

protected:
    std::string tableName() const override { return "LanguageConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;

private:
    bool loaded_ = false;
};
