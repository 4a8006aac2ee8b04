#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/MatchGamePlayerScore.h"
#include "screens/match/PlayerComp.h"

/// One row of the match result: name and marks, the game score, the level after the game, the win mark.
class MatchEndPlayerComp : public eng::Component {
public:
    eng::Ref<PlayerComp> baseInfo;
    eng::Ref<eng::Text> scoreText;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::GameObject> winMonster;

    void SetData(const MatchGamePlayerScore& info);
    /// The win mark shows exactly when isWon.
    void SetWonOrLose(bool isWon);
};
