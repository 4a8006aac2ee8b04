#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/config/NickNameConfigData.h"
#include "data/config/VeyConfigTable.h"

/// Suggested player names in both languages.
class NickNameConfigTable : public VeyConfigTable<NickNameConfigTable, NickNameConfigData> {
public:
    /// A name drawn uniformly from the Chinese names when lang is exactly "zh", else from the English
    /// ones; the empty text when that list is empty.
    std::string GetRandomName(const std::string& lang) const;

    /// Every row whose lang is not 0, in file order (duplicate ids included).
    std::vector<std::shared_ptr<const NickNameConfigData>> zhDataList;
    /// Every row whose lang is 0, in file order (duplicate ids included).
    std::vector<std::shared_ptr<const NickNameConfigData>> enDataList;

protected:
    std::string tableName() const override { return "NickNameConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
