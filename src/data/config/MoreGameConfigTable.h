#pragma once
#include <memory>
#include <vector>

#include "data/config/MoreGameConfigData.h"
#include "data/config/VeyConfigTable.h"

/// Cross-promotion entries, each for one language and one platform.
class MoreGameConfigTable : public VeyConfigTable<MoreGameConfigTable, MoreGameConfigData> {
public:
    /// A new list, in file order, of the entries for the build's language and the device's platform
    /// (Android and the Windows editor list "Android", an iPhone lists "iOS", anything else nothing).
    std::vector<std::shared_ptr<const MoreGameConfigData>> GetMoreGames() const;

protected:
    std::string tableName() const override { return "MoreGameConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
