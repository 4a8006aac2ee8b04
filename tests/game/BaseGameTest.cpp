#include <gtest/gtest.h>

#include "game/BaseGame.h"
#include "support/EngineFixture.h"

namespace {

class ProbeGame : public BaseGame {
public:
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

}  // namespace
