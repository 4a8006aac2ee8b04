/*
 * Checks that each BaseGame::CreateGame call builds a separate, non-persistent "GameCtrl" object
 * around its controller, and that the addresses in BaseGame and ServerUrls are the same strings
 * under two names.
 */
#include <gtest/gtest.h>

#include "data/backend/ServerUrls.h"
#include "game/BaseGame.h"
#include "support/EngineFixture.h"

namespace {

class ProbeGame : public BaseGame {
public:
    // Static, so it outlives a test and must be zeroed before Awake calls are counted.
    static inline int created = 0;
    void Awake() override { ++created; }
};

using BaseGameTest = EngineFixture;

TEST_F(BaseGameTest, CreateGameMakesAGameCtrlObjectWithTheController) {
    ProbeGame::created = 0;
    auto* first = BaseGame::CreateGame<ProbeGame>();
    auto* second = BaseGame::CreateGame<ProbeGame>();
    EXPECT_NE(first, second);
    EXPECT_EQ(ProbeGame::created, 2);
    EXPECT_EQ(first->GetGameObject().GetName(), "GameCtrl");
    EXPECT_FALSE(first->GetGameObject().IsPersistent());
    EXPECT_EQ(first->GetGameObject().GetComponent<ProbeGame>(), first);
}

TEST_F(BaseGameTest, TheServerAddressesAreTheOnesTheClientsRead) {
    BaseGame::RankServerUrl = "http://127.0.0.1:1/rank";
    BaseGame::MatchServerUrl = "ws://127.0.0.1:1/match";
    EXPECT_EQ(ServerUrls::Rank, "http://127.0.0.1:1/rank");
    EXPECT_EQ(ServerUrls::Match, "ws://127.0.0.1:1/match");
    // Clearing through the other name shows that the sharing works both ways.
    ServerUrls::Rank.clear();
    EXPECT_TRUE(BaseGame::RankServerUrl.empty());
    BaseGame::MatchServerUrl.clear();
}

}  // namespace
