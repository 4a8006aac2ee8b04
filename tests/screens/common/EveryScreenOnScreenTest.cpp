#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/config/LevelConfigTable.h"
#include "data/model/PoemData.h"
#include "data/model/SoloGameData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "framework/ui/UIFortuneStorePanelData.h"
#include "framework/ui/UILowPropertyMsgPanelData.h"
#include "framework/ui/UIMessagePanelData.h"
#include "game/MatchGame.h"
#include "game/MatchGameNetClient.h"
#include "game/SoloGame.h"
#include "screens/common/UIPopMessagePanel.h"
#include "screens/home/UISettingPanel.h"
#include "screens/leaderboard/UIRankPanel.h"
#include "screens/match/UIMatchEndPanel.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/match/UIReadyPanel.h"
#include "screens/poem/PoemComp.h"
#include "screens/poem/SelectionItem.h"
#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankEndQuitMsgPanelData.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "screens/solo/UISoloLevelPanel.h"
#include "screens/solo/UISoloPlayPanel.h"
#include "screens/store/UIFortuneStorePanel.h"
#include "screens/store/UIStorePanelData.h"
#include "server/MatchService.h"
#include "support/OffscreenScreenFixture.h"
#include "support/RankScreenFixture.h"
#include "support/ScreenLayoutCheck.h"

namespace {

/// Every screen and widget the game ships, opened with real data through the panel manager and drawn with
/// the game's font, the way a player meets them; each state is checked for texts that draw no line or are
/// cut, for anything outside the screen and for controls that overlap.
class EveryScreenOnScreenTest : public OffscreenScreenFixture<RankScreenFixture> {
protected:
    void SetUp() override {
        OffscreenScreenFixture<RankScreenFixture>::SetUp();
        StartStandIn(0.05);
        items().IncreaseItem(ItemId::POWER, 30);
        items().IncreaseItem(ItemId::REFRESH, 3);
        items().IncreaseItem(ItemId::LIFE, 3);
    }
    void TearDown() override {
        // There is a client only if the test began a match. It is destroyed and given a frame to
        // go before the base fixture is torn down.
        if (MatchGameNetClient* client = MatchGameNetClient::GetInstance())
            eng::GameObject::Destroy(&client->GetGameObject());
        Frames(1);
        // The address is static and would otherwise lead later tests to a server that is gone.
        BaseGame::MatchServerUrl.clear();
        OffscreenScreenFixture<RankScreenFixture>::TearDown();
    }

    /// The stand-in again, now with a match server that pairs a lone player with a robot at once; the
    /// robot takes its thinking time scaled by robotDelayScale.
    void StartStandIn(double robotDelayScale) {
        poemserver::ServerOptions options;
        options.match.robotAfterSeconds = 0.3;
        options.match.robotDelayScale = robotDelayScale;
        options.match.reloadSeconds = 0.05;
        standIn_.reset();
        standIn_.emplace(options);
        server = standIn_->server.get();
        BaseGame::RankServerUrl = server->BaseUrl();
        BaseGame::MatchServerUrl = "ws://127.0.0.1:" + std::to_string(server->Port()) + "/match";
        GameNet::SetLangSource([] { return std::string("zh"); });
    }
    /// Fails with every problem of what is on screen now.
    void Check(const std::string& state) {
        // The frame lets changes made just before the call reach the layout, so the picture and
        // the problem check see the same settled state.
        Frames(1);
        host_->RenderFrame();
        // A picture of every state checked, to look at: <build>/test-output/on-screen/TEST/NN-state.png.
        std::string name = state;
        std::replace(name.begin(), name.end(), ' ', '-');
        char number[16];
        // The number counts the checks of one test, so the files sort in playing order: a first
        // state "empty match board" is saved as 01-empty-match-board.png.
        std::snprintf(number, sizeof number, "%02d-", ++pictures_);
        std::string folder =
            std::string("on-screen/") + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(std::filesystem::path(POEM_BINARY_DIR) / "test-output" / folder);
        Save((folder + "/" + number + name + ".png").c_str());
        // Laid over the question on purpose: the trick stamp over the poem, the result sheet over the
        // choices.
        static const std::vector<std::string> meantToCover = {"UISoloPlayPanel/Content/Trick",
                                                              "UISoloPlayPanel/Content/ResultCard"};
        // Each problem is a non-fatal failure, so one run lists all problems of this state and
        // still goes on to the next. The two paths above are exempt from the overlap check.
        for (const auto& problem : ScreenLayoutCheck::Problems(&manager->GetGameObject(), meantToCover))
            ADD_FAILURE() << state << ": " << problem;
    }
    // Opens a panel and returns it once it is there and faded in. A panel that does not come up is
    // only a non-fatal failure here and yields null, so callers that use the pointer assert it
    // first. T must be the panel's class or a base of it.
    template <class T>
    T* Open(int key, UIData data = {}, int signature = 1) {
        UIManager::OpenPanel(key, signature, std::move(data));
        EXPECT_TRUE(Until([&] { return Panel<T>(key) != nullptr; })) << key;
        RunFor(0.6);  // past the opening fades
        // Looked up again after the wait, since a panel may have been closed or replaced
        // meanwhile.
        return Panel<T>(key);
    }
    void CloseAll() {
        // Closes by key whether or not the panel is open. A panel whose key is above 20 would stay
        // open and show up in the next check.
        for (int key = 1; key <= 20; ++key) manager->CloseUI(key);
        RunFor(0.5);
    }
    /// Presses the right or a wrong choice of a question widget.
    bool Answer(PoemComp& poem, bool right) {
        // The comparison with `right` serves both cases: it picks the choice equal to the
        // question's line when right is true, and the first choice that differs from it when
        // false. The result is false when there is no such choice or the click is covered by
        // something else, so tests assert it.
        for (auto& item : poem.mSelectionGroup->items)
            if ((item->content == poem.questionLine) == right) {
                bool landed = Click(item->gameObject());
                Frames(1);
                return landed;
            }
        return false;
    }
    /// Puts entries on the two boards of the stand-in, the player among them.
    void FillBoards() {
        const char* names[] = {"李白", "杜甫", "王维", "白居易", "苏轼", "李清照", "孟浩然", "王昌龄"};
        // Scores fall by 6100 from 52000 to 9300, and the second board gets a thirtieth of each,
        // 1733 down to 310. The player's 12000 lies between 15400 and 9300, and the 900 between
        // 920 and 716, so the player's own row stands among others on both boards.
        int score = 52000;
        for (const char* n : names) {
            Listed(1, std::string("u") + std::to_string(score) + "_" + n, score);
            Listed(2, std::string("m") + std::to_string(score) + "_" + n, score / 30);
            score -= 6100;
        }
        Listed(1, GameModels::Inst()->playerData->uid() + "_清风", 12000);
        Listed(2, GameModels::Inst()->playerData->uid() + "_清风", 900);
    }
    /// Opens the leaderboard on a tab and waits until that tab is filled (or shows its loading mark
    /// stopped).
    UIRankPanel* Board(GameMode mode) {
        auto data = std::make_shared<UIRankPanelData>();
        data->mode = mode;
        auto* board = Open<UIRankPanel>(UIEnums::UIRankPanel, data);
        EXPECT_TRUE(Until([&] {
            // The two lists have different types, so both are cast to their common base for the
            // choice.
            UIWidget* list = mode == GameMode::Rank
                                 ? static_cast<UIWidget*>(board->R_Ctrl_RankPlayDataList.Get())
                                 : static_cast<UIWidget*>(board->R_Ctrl_MatchPlayDataList.Get());
            return list->GetGameObject().ActiveSelf();
        }));
        RunFor(0.3);
        return board;
    }

    int pictures_ = 0;
};

TEST_F(EveryScreenOnScreenTest, StartUpHomeAndSettings) {
    Open<UIPanel>(UIEnums::UILoadingPanel);
    Check("loading cover");
    Open<UIPanel>(UIEnums::UIPrivacyPanel, {}, 0);
    Check("privacy consent");
    manager->CloseUI(UIEnums::UIPrivacyPanel);
    Open<UIPanel>(UIEnums::UINewPlayerPanel);
    Check("new player");
    CloseAll();

    Open<UIPanel>(UIEnums::UIMainPanel);
    Check("main screen");
    auto* settings = Open<UISettingPanel>(UIEnums::UISettingPanel);
    ASSERT_NE(settings, nullptr);
    // The panel is up before its two rows of other games are; a check made at once could miss
    // them.
    ASSERT_TRUE(
        Until([&] { return settings->R_MoreGames_RectTransform->GetGameObject().ChildCount() == 2; }));
    RunFor(0.3);
    Check("settings with the other games");
}

TEST_F(EveryScreenOnScreenTest, StoresDialogsAndToasts) {
    Open<UIPanel>(UIEnums::UIMainPanel);
    Open<UIPanel>(UIEnums::UIFortuneStorePanel, std::make_shared<UIFortuneStorePanelData>());
    Check("fortune store");
    auto lacking = std::make_shared<UILowPropertyMsgPanelData>();
    lacking->msg = "复活卡不足，无法继续挑战";
    lacking->itemId = ItemId::LIFE;
    // The store is left open on purpose, so the check covers the dialog together with what lies
    // under it.
    Open<UIPanel>(UIEnums::UILowPropertyMsgPanel, lacking);
    Check("item-lacking dialog over the store");
    CloseAll();

    Open<UIPanel>(UIEnums::UIStorePanel, std::make_shared<UIStorePanelData>());
    Check("money store");
    CloseAll();

    auto box = std::make_shared<UIMessagePanelData>();
    box->msg = "发现新版本 1.3，更新后可体验新的诗词关卡。";
    box->confirmText = "立即更新";
    box->cancelText = "稍后";
    Open<UIPanel>(UIEnums::UIMessagePanel, box);
    Check("message box with two buttons");
    CloseAll();
    // The toast is raised by its own call and not by key, so the test waits for its instance
    // instead of using Open.
    UIPopMessagePanel::PopMessage("获得奖励：体力×10");
    ASSERT_TRUE(Until([] { return UIPopMessagePanel::Inst() != nullptr; }));
    RunFor(0.6);
    Check("toast");
}

TEST_F(EveryScreenOnScreenTest, SoloLevelListQuestionTrickMarkAndResults) {
    auto& solo = *GameModels::Inst()->gamesData->soloGameData;
    // Gives levels 1 to 12 a record with durations 11 to 22, which fills the list beyond one view
    // and makes 13 the first level without one.
    for (int id = 1; id <= 12; ++id) solo.dataDict[id] = SoloLevel{id, 10 + id};
    auto* list = Open<UISoloLevelPanel>(UIEnums::UISoloLevelPanel);
    ASSERT_NE(list, nullptr);
    Check("solo level list");
    // Dragged down and back up: the rows that left the view come back from the list's pool.
    for (float dy : {900.0f, -900.0f, 900.0f}) {
        eng::UiAutomation::Drag(list->R_LevelList_VeyInfiniteScroll->gameObject(), {0, dy}, 12);
        // Lets the list come to rest, so the next drag and the check do not meet it still moving.
        RunFor(1.5);
    }
    Check("solo level list after a drag");

    SoloGame::StartGame(13);
    ASSERT_TRUE(Until([&] { return Panel<UISoloPlayPanel>(UIEnums::UISoloPlayPanel) != nullptr; }));
    auto* play = Panel<UISoloPlayPanel>(UIEnums::UISoloPlayPanel);
    RunFor(10.2);  // the trick mark is on one choice by now
    Check("solo question with its trick mark");
    ASSERT_TRUE(Answer(*play->R_Ctrl_PoemComp, false));
    RunFor(0.8);
    Check("solo result after a wrong answer");
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    // Continuing may bring up another panel instance, so the old pointer is dropped.
    play = Panel<UISoloPlayPanel>(UIEnums::UISoloPlayPanel);
    // The choices are filled in after the panel exists; before that, Answer would find nothing to
    // press.
    ASSERT_TRUE(Until([&] { return play && !play->R_Ctrl_PoemComp->mSelectionGroup->items.empty(); }));
    Frames(2);
    ASSERT_TRUE(Answer(*play->R_Ctrl_PoemComp, true));
    RunFor(0.8);
    Check("solo result after a right answer");
}

/// The level of the level table whose poem has the longest title: the widest title a question shows.
std::shared_ptr<const LevelConfigData> LevelWithTheLongestTitle() {
    std::shared_ptr<const LevelConfigData> longest;
    size_t most = 0;
    for (int id : LevelConfigTable::Inst()->LevelIdList) {
        auto level = LevelConfigTable::Inst()->Get(id);
        auto poem = level ? level->poem() : nullptr;
        // Length is counted in bytes, so a title of five common Chinese characters counts 15. A
        // level without a poem or title counts 0 and is never chosen.
        size_t length = poem ? poem->title.value_or("").size() : 0;
        // The strict comparison keeps the first of equally long titles. If no level has a title
        // the result is null, which the caller asserts against.
        if (length > most) {
            most = length;
            longest = level;
        }
    }
    return longest;
}

TEST_F(EveryScreenOnScreenTest, RankPlayResultsAndQuitDialog) {
    // An earlier total, so the result screen has a sum to add to.
    record().maxScore = 1800;
    auto level = LevelWithTheLongestTitle();
    ASSERT_NE(level, nullptr);
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        RankGame::_EnterGame();
        // The question with the longest title, so the stamp of the answer must keep clear of any title.
        RankGame::Inst->levelId = level->levelId;
        // The id, the level data and the poem must name the same level, and must be set before the
        // panel opens, because the panel takes its question from the controller. The assertion on
        // the poem id below confirms that it did.
        RankGame::Inst->levelData = level;
        RankGame::Inst->poemWrapper = GameModels::Inst()->poemData->GetPoemWrapper(level->poemId);
        auto* play = Open<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(play->R_Poem_PoemComp->data->poem->id, level->poemId);
        RunFor(2);
        Check("rank question");
        ASSERT_TRUE(Answer(*play->R_Poem_PoemComp, right));
        RunFor(UIRankPlayPanel::kRevealDelay + 0.1);  // the stamp has landed, the answer is shown
        // The stamped question can be seen only in the short time between the reveal and the
        // result panel, so the test makes sure that it has not been missed.
        ASSERT_EQ(Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel), nullptr);
        Check(right ? "rank question with its stamp right" : "rank question with its stamp wrong");
        // The result panel opens with a loading mark while the position is being fetched; it is
        // complete when the mark is hidden.
        ASSERT_TRUE(Until([&] {
            auto* end = Panel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
            return end && !end->R_RankLoading->ActiveSelf();
        }));
        RunFor(0.6);
        Check(right ? "rank result after a right answer" : "rank result after a wrong answer");
        // Ends this controller, so the second pass starts with a fresh one.
        RankGame::ExitGame();
        CloseAll();
    }
    Open<UIPanel>(UIEnums::UIRankEndQuitMsgPanel, std::make_shared<UIRankEndQuitMsgPanelData>());
    Check("rank quit dialog");
}

TEST_F(EveryScreenOnScreenTest, LeaderboardsWithAndWithoutEntries) {
    Board(GameMode::Match);
    Check("empty match board");
    Board(GameMode::Rank);  // the same screen again with other data
    Check("empty rank board");
    CloseAll();
    // Filled only after the empty boards were checked and closed, so that the next opening fetches
    // the entries.
    FillBoards();
    auto* board = Board(GameMode::Rank);
    Check("rank board");
    // Changes the board by its tab this time, without opening the panel again.
    ASSERT_TRUE(Click(board->R_Match_Toggle->gameObject()));
    ASSERT_TRUE(Until([&] { return board->R_Ctrl_MatchPlayDataList->GetGameObject().ActiveSelf(); }));
    RunFor(0.3);
    Check("match board");
}

TEST_F(EveryScreenOnScreenTest, MatchCountdownPlayAndResult) {
    MatchGame::BeginGame();
    ASSERT_TRUE(Until([&] { return Panel<UIReadyPanel>(UIEnums::UIReadyPanel) != nullptr; }));
    RunFor(0.2);
    Check("matching countdown");
    UIMatchPlayPanel* play = nullptr;
    for (int i = 0; i < 5; ++i) {
        // An answer is accepted only when the game has reached question i, the panel no longer
        // shows the last one as ended, and the countdown no longer covers the choices. Without the
        // index check, the loop could answer the same question twice.
        ASSERT_TRUE(Until([&] {
            play = Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel);
            MatchGame* game = MatchGame::Inst();
            return play && game && game->levelIndex == i && !play->poemEnd &&
                   Panel<UIReadyPanel>(UIEnums::UIReadyPanel) == nullptr;
        })) << i;
        Frames(2);
        if (i == 0) Check("match question");
        // The third answer is wrong, so the result shows both kinds: four right out of five.
        ASSERT_TRUE(Answer(*play->R_Poem_PoemComp, i != 2)) << i;
    }
    ASSERT_TRUE(Until([&] { return Panel<UIMatchEndPanel>(UIEnums::UIMatchPlayEndPanel) != nullptr; }));
    RunFor(0.6);
    Check("match result");
}

TEST_F(EveryScreenOnScreenTest, MatchWaitingForTheOther) {
    StartStandIn(50);  // a robot that thinks long: the player is through first and waits
    MatchGame::BeginGame();
    UIMatchPlayPanel* play = nullptr;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Until([&] {
            play = Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel);
            MatchGame* game = MatchGame::Inst();
            return play && game && game->levelIndex == i && !play->poemEnd &&
                   Panel<UIReadyPanel>(UIEnums::UIReadyPanel) == nullptr;
        })) << i;
        Frames(2);
        ASSERT_TRUE(Answer(*play->R_Poem_PoemComp, true)) << i;
    }
    ASSERT_TRUE(Until([&] { return play->R_Waiting_Text->GetGameObject().ActiveSelf(); }));
    RunFor(0.3);
    Check("waiting for the other");
}

/// What a back control looks like: its size on screen, and every picture and text under it, in order.
std::string LookOf(eng::GameObject* obj) {
    // The position is left out, so screens may place the control differently and still match.
    // Sizes are cut to whole units, which hides fractions. Children are nested in brackets and
    // hidden ones skipped: a 64x48 object with one visible 20x20 text child gives "64x48 [20x20
    // text(...)]".
    std::string look;
    if (auto* rt = eng::RectTransform::Of(obj)) {
        eng::Rect r = rt->WorldRect();
        look += std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
    }
    for (auto& c : obj->Components()) {
        if (auto* image = dynamic_cast<eng::Image*>(c.get()))
            look += " image(" + (image->sprite ? image->sprite->address : std::string()) + " " +
                    image->color.ToHex() + ")";
        if (auto* text = dynamic_cast<eng::Text*>(c.get()))
            look += " text(" + text->text + " " + std::to_string(text->fontSize) + " " + text->color.ToHex() +
                    ")";
    }
    for (auto& child : obj->Children())
        if (child->ActiveSelf()) look += " [" + LookOf(child.get()) + "]";
    return look;
}

TEST_F(EveryScreenOnScreenTest, EveryScreenHasTheSameBackControl) {
    auto& solo = *GameModels::Inst()->gamesData->soloGameData;
    // One finished level, so the level list has a record to show.
    solo.dataDict[1] = SoloLevel{1, 11};
    struct Screen {
        int key;
        UIData data;
        const char* name;
    };
    const Screen screens[] = {
        {UIEnums::UISettingPanel, {}, "settings"},
        {UIEnums::UIRankPanel, std::make_shared<UIRankPanelData>(), "leaderboard"},
        {UIEnums::UISoloLevelPanel, {}, "level list"},
        {UIEnums::UIFortuneStorePanel, std::make_shared<UIFortuneStorePanelData>(), "fortune store"},
    };
    // The first screen, settings, sets the look that the other three are compared with.
    std::string first;
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        auto* panel = Open<UIPanel>(screen.key, screen.data);
        ASSERT_NE(panel, nullptr);
        // The button is a member of each panel class and not of UIPanel, so the concrete type has
        // to be found first. A screen added to the table without a cast here leaves this null and
        // fails the assertion.
        eng::GameObject* back = nullptr;
        if (auto* p = dynamic_cast<UISettingPanel*>(panel)) back = p->R_Back_Button->gameObject();
        if (auto* p = dynamic_cast<UIRankPanel*>(panel)) back = p->R_Back_Button->gameObject();
        if (auto* p = dynamic_cast<UISoloLevelPanel*>(panel)) back = p->R_Back_Button->gameObject();
        if (auto* p = dynamic_cast<UIFortuneStorePanel*>(panel)) back = p->R_Back_Button->gameObject();
        ASSERT_NE(back, nullptr);
        std::string look = LookOf(back);
        if (first.empty()) first = look;
        EXPECT_EQ(look, first);
        Check(std::string("back control of the ") + screen.name);
        CloseAll();
    }
}

TEST_F(EveryScreenOnScreenTest, AWindowWiderThanTallShowsTheWholeDesignCentred) {
    // The game in a 1280x720 window: the 540x960 design scaled by 0.75 in the middle, paper around it.
    host_.reset();
    eng::RenderHostOptions options;
    options.device = "offscreen";
    options.width = 1280;
    options.height = 720;
    // The margin checks below compare pixels with this same value, allowing 2 of difference.
    options.clearColor = {0xE9, 0xDF, 0xC8, 255};
    std::string error;
    host_ = eng::RenderHost::Create(options, error);
    ASSERT_TRUE(host_) << error;
    Open<UIPanel>(UIEnums::UIMainPanel);
    Check("main screen in a wide window");
    auto lacking = std::make_shared<UILowPropertyMsgPanelData>();
    lacking->msg = "体力不足，无法开始对战";
    lacking->itemId = ItemId::POWER;
    Open<UIPanel>(UIEnums::UILowPropertyMsgPanel, lacking);
    Check("item-lacking dialog in a wide window");
    // The cast holds because the host was created with the offscreen device.
    auto& device = static_cast<eng::OffscreenRenderDevice&>(host_->Device());
    // The scale is the smaller of 1280/540 and 720/960, so 0.75. The design is then 405 wide and
    // runs from about x = 437 to 843: 100 and 1180 lie in the margins, 640 in the middle. The
    // dialog is open by now, so it must not paint the margins either.
    EXPECT_TRUE(Near(device.PixelAt(100, 360), options.clearColor, 2)) << "the margin";
    EXPECT_TRUE(Near(device.PixelAt(1180, 360), options.clearColor, 2)) << "the margin";
    EXPECT_FALSE(Near(device.PixelAt(640, 360), options.clearColor, 2)) << "the design";
    std::string saved;
    EXPECT_TRUE(host_->SaveScreenshot(
        std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "wide-window.png", saved))
        << saved;
}

}  // namespace
