#pragma once
#include "data/config/GameModeConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The entry costs of rank mode (1001) and match mode (1002).
class GameModeConfigTable : public VeyConfigTable<GameModeConfigTable, GameModeConfigData> {
protected:
    std::string tableName() const override { return "GameModeConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;
};
