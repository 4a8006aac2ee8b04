/*
 * Bundles the solo, rank and match records, built in the constructor so that none starts out null.
 */
#pragma once
#include <memory>

#include "data/model/MatchGameData.h"
#include "data/model/RankGameData.h"
#include "data/model/SoloGameData.h"

/// The three mode records, made together with the model root.
class GamesData {
public:
    GamesData()
        : soloGameData(std::make_unique<SoloGameData>()),
          rankGameData(std::make_unique<RankGameData>()),
          matchGameData(std::make_unique<MatchGameData>()) {}

    // The const pointers cannot be reseated, though the records they own can change.
    const std::unique_ptr<SoloGameData> soloGameData;
    const std::unique_ptr<RankGameData> rankGameData;
    const std::unique_ptr<MatchGameData> matchGameData;
};
