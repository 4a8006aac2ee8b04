#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/backend/GameNet.h"
#include "data/config/Utils.h"
#include "data/model/GameModels.h"
#include "data/model/ItemId.h"
#include "engine/core/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/ExternalApps.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/NetDataModels.h"
#include "framework/ui/UIEnums.h"
#include "game/MatchGame.h"
#include "game/RankGame.h"
#include "screens/ScreenComponentTypes.h"
#include "screens/home/UIMainPanel.h"
#include "screens/match/UIMatchEndPanel.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/poem/PoemComp.h"
#include "screens/rank/UIRankEndPanel.h"
#include "screens/rank/UIRankPlayPanel.h"
#include "screens/solo/PoemLevelItem.h"
#include "screens/solo/UISoloLevelPanel.h"
#include "screens/solo/UISoloPlayPanel.h"
#include "screens/start/Starter.h"
#include "screens/start/UILoadingPanel.h"
#include "screens/start/UINewPlayerPanel.h"
#include "screens/start/UIPrivacyPanel.h"
#include "support/AwaitTask.h"
#include "support/FirstSceneFixture.h"
#include "support/LogOrder.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

namespace {

using eng::UiAutomation;

/// The whole game, headless, from its first scene against the stand-in on loopback; each start is a new
/// engine on a data folder of the test's choosing.
class StartupFlowTest : public FirstSceneFixture {
protected:
    void SetUp() override {
        FirstSceneFixture::SetUp();
        ScreenComponentTypes::RegisterAll();
        // Reports every external open as successful without launching anything. The opener is
        // static, so TearDown has to clear it for later tests.
        eng::ExternalApps::SetOpener([](const std::string&) { return true; });
    }
    void TearDown() override {
        eng::ExternalApps::SetOpener(nullptr);
        FirstSceneFixture::TearDown();
    }
    /// Starts the game on a data folder: a fresh engine, the first scene, and the start-up object's flow.
    void Start(const std::filesystem::path& dataDir) {
        // On a second start the old engine is destroyed before its successor is built; assigning
        // the new one directly would have both alive for a moment. The screen size and layout
        // loader are then set up again for the new engine.
        if (scene_) {
            engine_.reset();
            engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::ManualClock>());
            eng::UiSystem::Get().SetScreenSize({1080, 1920});
            eng::LayoutLoader::Install();
        }
        // The folder has to be chosen before the scene loads, since the start-up flow reads its
        // saved data from there. The static state cleared next would otherwise carry over from the
        // previous start; an empty RankServerUrl also lets a test prove that this start filled it
        // in.
        eng::DataDirectory::Set(dataDir);
        AppConfig::Reset();
        NetDataModels::ResetForTests();
        BaseGame::RankServerUrl.clear();
        // A new capture for each start, so Asked and the log checks see nothing of an earlier one.
        log_ = std::make_unique<eng::LogCapture>();
        manager = LoadFirstScene(true);
        ASSERT_NE(manager, nullptr);
        eng::Log::SetEnabled(true);  // the test reads the flow's lines even in a build that logs nothing
    }
    template <class T>
    T* WaitPanel(int key) {
        // The wait's result is not checked here: on a timeout, or if another type sits under the
        // key, the cast gives null, which callers assert on. The two extra frames let a panel that
        // has just appeared settle before it is used.
        PumpUntil(engine(), [&] { return dynamic_cast<T*>(manager->GetPanel(key)) != nullptr; });
        Frames(2);
        return dynamic_cast<T*>(manager->GetPanel(key));
    }
    // The panel must exist and also be active in the hierarchy; the second condition is checked
    // once, when the wait ends.
    bool MainReached() {
        return PumpUntil(engine(), [&] { return manager->GetPanel(UIEnums::UIMainPanel) != nullptr; }) &&
               manager->GetPanel(UIEnums::UIMainPanel)->GetGameObject().ActiveInHierarchy();
    }
    // Matches the route as a substring of logged lines that begin with "URL: ", so other lines
    // mentioning it do not count.
    bool Asked(const std::string& route) {
        for (auto& r : log_->Records())
            if (r.text.starts_with("URL: ") && r.text.find(route) != std::string::npos) return true;
        return false;
    }
    /// A new device: names itself, accepts the terms and reaches the main screen.
    void RegisterNewDevice(const std::string& name) {
        auto* naming = WaitPanel<UINewPlayerPanel>(UIEnums::UINewPlayerPanel);
        ASSERT_NE(naming, nullptr);
        ASSERT_TRUE(UiAutomation::Type(naming->R_Name_InputField->gameObject(), name));
        Frames(2);
        // The consent screen is awaited only after the name is confirmed, so this also checks the
        // order of the two screens.
        ASSERT_TRUE(UiAutomation::Click(naming->R_Confirm_CommonButton->gameObject()));
        auto* consent = WaitPanel<UIPrivacyPanel>(UIEnums::UIPrivacyPanel);
        ASSERT_NE(consent, nullptr);
        ASSERT_TRUE(UiAutomation::Click(consent->R_Confirm_CommonButton->gameObject()));
        ASSERT_TRUE(MainReached());
        // Gives the loading cover time to go away before its absence is checked.
        RunFor(0.6);
        EXPECT_EQ(manager->GetPanel(UIEnums::UILoadingPanel), nullptr);
    }

    bool Press(eng::GameObject* obj) {
        bool landed = UiAutomation::Click(obj);
        Frames(2);
        return landed;
    }
    /// Clicks the right choice of a question, or a wrong one.
    bool AnswerRight(PoemComp* poem) { return Answer(poem, true); }
    bool Answer(PoemComp* poem, bool right) {
        for (auto& item : poem->mSelectionGroup->items)
            if (item.Get() && (item->content == poem->questionLine) == right)
                return Press(item->gameObject());
        return false;
    }
    /// The rank play screen once it shows the question of the current controller.
    UIRankPlayPanel* RankQuestion() {
        auto* rank = WaitPanel<UIRankPlayPanel>(UIEnums::UIRankPlayPanel);
        if (!rank) return nullptr;
        PumpUntil(engine(), [&] {
            return RankGame::Inst.Get() && rank->R_Poem_PoemComp->data == RankGame::Inst->poemWrapper;
        });
        RunFor(0.5);
        return rank;
    }
    /// From the main screen: a match against a robot, every question answered right, up to its result
    /// screen; returns the number of questions (0 when the match did not get that far).
    int PlayMatchAllRight() {
        int energy = GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER);
        EXPECT_TRUE(Press(Main()->R_MatchPlay_CommonButton->gameObject()));
        EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER),
                  energy - MatchGame::MatchCost());
        auto* play = WaitPanel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel);
        MatchGame* match = MatchGame::Inst();
        if (!play || !match) return 0;
        int questions = static_cast<int>(match->poem_data.size());
        for (int i = 0; i < questions; ++i) {
            if (!PumpUntil(engine(), [&] { return match->levelIndex == i && !play->poemEnd; })) return 0;
            Frames(1);
            if (!AnswerRight(play->R_Poem_PoemComp.Get())) return 0;
        }
        return WaitPanel<UIMatchEndPanel>(UIEnums::UIMatchPlayEndPanel) ? questions : 0;
    }
    UIMainPanel* Main() { return dynamic_cast<UIMainPanel*>(manager->GetPanel(UIEnums::UIMainPanel)); }

    /// The stand-in with a match server that pairs a lone player with a quick robot at once.
    static poemserver::ServerOptions QuickRobots() {
        poemserver::ServerOptions options;
        options.match.robotAfterSeconds = 0.3;
        options.match.robotDelayScale = 0.05;
        options.match.reloadSeconds = 0.05;
        return options;
    }

    // A fixture member, so the server is up before SetUp runs and outlives TearDown.
    StandIn standIn{QuickRobots()};
    UIManager* manager = nullptr;
    std::unique_ptr<eng::LogCapture> log_;
};

TEST_F(StartupFlowTest, ANewDeviceNamesItselfAcceptsTheTermsAndReachesTheMainScreen) {
    TempDir device("device_a");
    Start(device.Path());
    RegisterNewDevice("杜甫");
    EXPECT_TRUE(Asked("/user/"));
    EXPECT_EQ(GameModels::Inst()->playerData->name, "杜甫");
    EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER), 30);
    EXPECT_FALSE(BaseGame::RankServerUrl.empty());
    EXPECT_EQ(eng::Preferences::Default().GetInt(UIPrivacyPanel::KEY), 1);
}

TEST_F(StartupFlowTest, TheNextStartTakesTheLocalRoadWithoutAskingForTheUser) {
    TempDir device("device_b");
    Start(device.Path());
    RegisterNewDevice("王维");
    Start(device.Path());
    ASSERT_TRUE(MainReached());
    EXPECT_TRUE(Asked("/serverinfo/"));
    EXPECT_FALSE(Asked("/user/"));
    EXPECT_FALSE(Asked("/restoredata/"));
    // Each of the player's saves is read after its own line, in this order, before the game is entered.
    const std::vector<std::string> localRoad = {"进入初始化用户数据流程",
                                                "用户数据从本地读取成功，继续读取本地其他数据",
                                                "从本地加载道具数据",
                                                "从本地加载福利商店数据",
                                                "从本地加载冲榜数据",
                                                "从本地加载匹配玩法数据",
                                                "从本地加载关卡数据",
                                                "加载上次游戏时间",
                                                "正式进入游戏"};
    EXPECT_EQ(LinesAmong(*log_, localRoad), localRoad);
    EXPECT_EQ(manager->GetPanel(UIEnums::UINewPlayerPanel), nullptr);
    EXPECT_EQ(manager->GetPanel(UIEnums::UIPrivacyPanel), nullptr);
    EXPECT_EQ(GameModels::Inst()->playerData->name, "王维");
    EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER), 30);
}

TEST_F(StartupFlowTest, ANewFolderOfAKnownDeviceRestoresItsRecordsWithoutNaming) {
    TempDir first("device_c1"), second("device_c2");
    Start(first.Path());
    RegisterNewDevice("李清照");
    std::string uid = GameModels::Inst()->playerData->uid();
    // Records the back end keeps of this player.
    NetRankPlayInfo rank;
    rank.id = uid;
    rank.maxscore = 420;
    // Each write is awaited, so the server holds all three records before the restart asks for
    // them.
    ASSERT_TRUE(AwaitResult(engine(), GameNet::Inst()->PutRankPlayInfo(rank)));
    NetMatchPlayInfo match;
    match.id = uid;
    match.level = 3;
    match.eloscore = 1234;
    match.total_poem_play = 20;
    match.correct_poem_play = 15;
    ASSERT_TRUE(AwaitResult(engine(), GameNet::Inst()->PutMatchPlayInfo(match)));
    // The 12 comes back below as POWER and the 4 as LIFE.
    ASSERT_TRUE(AwaitResult(engine(), GameNet::Inst()->PutItemsInfo(NetItemsInfo(uid, 12, 1, 4))));

    // The same device identifier in an empty folder: a reinstalled game.
    std::filesystem::copy_file(first.Path() / eng::Device::kIdFileName,
                               second.Path() / eng::Device::kIdFileName);
    Start(second.Path());
    auto* consent = WaitPanel<UIPrivacyPanel>(UIEnums::UIPrivacyPanel);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(manager->GetPanel(UIEnums::UINewPlayerPanel), nullptr);
    ASSERT_TRUE(UiAutomation::Click(consent->R_Confirm_CommonButton->gameObject()));
    ASSERT_TRUE(MainReached());
    EXPECT_TRUE(Asked("/restoredata/"));
    auto* models = GameModels::Inst();
    EXPECT_EQ(models->playerData->name, "李清照");
    EXPECT_EQ(models->itemsData->GetItemAmount(ItemId::POWER), 12);
    EXPECT_EQ(models->itemsData->GetItemAmount(ItemId::LIFE), 4);
    EXPECT_EQ(models->gamesData->rankGameData->maxScore, 420);
    EXPECT_EQ(models->gamesData->matchGameData->eloScore, 1234);
    // Reads the new folder directly: the restored user was also saved locally, not just held in
    // memory.
    NetUserInfo stored;
    EXPECT_TRUE(stored.LoadFromLocal());
    EXPECT_EQ(stored.name, "李清照");
}

TEST_F(StartupFlowTest, FromTheMainScreenASoloLevelARankGameAndAMatchAgainstARobotArePlayedToTheirResult) {
    TempDir device("device_d");
    Start(device.Path());
    RegisterNewDevice("白居易");

    // A solo level: the list, the first level, the right answer, the result card.
    ASSERT_TRUE(Press(Main()->R_SoloPlay_CommonButton->gameObject()));
    auto* list = WaitPanel<UISoloLevelPanel>(UIEnums::UISoloLevelPanel);
    ASSERT_NE(list, nullptr);
    PoemLevelItem* first = nullptr;
    PumpUntil(engine(), [&] {
        for (auto& [index, cell] : list->R_LevelList_VeyInfiniteScroll->renderedItemIndexDict)
            if (auto* item = cell->gameObject()->GetComponent<PoemLevelItem>(); item && item->level == 1)
                first = item;
        return first != nullptr;
    });
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Press(first->gameObject()));
    auto* solo = WaitPanel<UISoloPlayPanel>(UIEnums::UISoloPlayPanel);
    ASSERT_NE(solo, nullptr);
    RunFor(0.5);
    ASSERT_TRUE(AnswerRight(solo->R_Ctrl_PoemComp.Get()));
    EXPECT_TRUE(
        PumpUntil(engine(), [&] { return GameModels::Inst()->gamesData->soloGameData->GetLevel(1); }));
    RunFor(1.0);
    EXPECT_TRUE(solo->R_Ctrl_SoloResultComp->GetGameObject().ActiveInHierarchy());
    manager->CloseUI(UIEnums::UISoloPlayPanel);
    manager->CloseUI(UIEnums::UISoloLevelPanel);
    RunFor(0.5);

    // A rank game: its price is paid, the right answer is scored, the result screen follows.
    int energy = GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER);
    ASSERT_TRUE(Press(Main()->R_RankPlay_CommonButton->gameObject()));
    auto* rank = RankQuestion();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::POWER), energy - 5);
    ASSERT_TRUE(AnswerRight(rank->R_Poem_PoemComp.Get()));
    auto* result = WaitPanel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
    ASSERT_NE(result, nullptr);
    EXPECT_GT(GameModels::Inst()->gamesData->rankGameData->maxScore, 0);
    RankGame::ExitGame();
    RunFor(0.5);

    // A match: its price is paid, a robot comes, every question is answered right, the result screen follows.
    int questions = PlayMatchAllRight();
    ASSERT_GT(questions, 0);
    MatchGame* match = MatchGame::Inst();
    ASSERT_NE(match, nullptr);
    auto* end = dynamic_cast<UIMatchEndPanel*>(manager->GetPanel(UIEnums::UIMatchPlayEndPanel));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(match->scoresData[0].GetCorrectCount(), questions);
    EXPECT_NE(match->scoresData[1].uid, GameModels::Inst()->playerData->uid());
    EXPECT_EQ(GameModels::Inst()->gamesData->matchGameData->correctPoemPlay, questions);
    EXPECT_EQ(end->mepcList.size(), 2u);
}

/// Every amount and record of the player that a start reads back from the device.
struct SavedState {
    int power, refresh, life;
    int rankTotal, rankLost;
    int matchLevel, matchRating, matchPlayed, matchRight;

    static SavedState Now() {
        auto* models = GameModels::Inst();
        auto& items = *models->itemsData;
        auto& rank = *models->gamesData->rankGameData;
        auto& match = *models->gamesData->matchGameData;
        return {items.GetItemAmount(ItemId::POWER),
                items.GetItemAmount(ItemId::REFRESH),
                items.GetItemAmount(ItemId::LIFE),
                rank.maxScore,
                rank.lastGameStatus,
                match.level,
                match.eloScore,
                match.totalPoemPlay,
                match.correctPoemPlay};
    }
    bool operator==(const SavedState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SavedState& s) {
        return out << "items " << s.power << "/" << s.refresh << "/" << s.life << ", rank " << s.rankTotal
                   << " lost " << s.rankLost << ", match level " << s.matchLevel << " rating "
                   << s.matchRating << " " << s.matchRight << "/" << s.matchPlayed;
    }
};

TEST_F(StartupFlowTest, WhatWasSpentAndWhatAMatchRecordedIsReadBackByTheNextStart) {
    TempDir device("device_f");
    Start(device.Path());
    RegisterNewDevice("孟郊");
    const SavedState fresh = SavedState::Now();

    // A rank game paid with energy, its question swapped with a refresh and then lost.
    ASSERT_TRUE(Press(Main()->R_RankPlay_CommonButton->gameObject()));
    auto* rank = RankQuestion();
    ASSERT_NE(rank, nullptr);
    // The refresh is spent and the question drawn anew on the press itself (the draw may give the same
    // poem again, so the question is not told apart by its poem).
    const int refreshes = GameModels::Inst()->itemsData->GetItemAmount(ItemId::REFRESH);
    ASSERT_TRUE(Press(rank->R_Refresh_Button->gameObject()));
    ASSERT_EQ(GameModels::Inst()->itemsData->GetItemAmount(ItemId::REFRESH), refreshes - 1);
    rank = RankQuestion();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(Answer(rank->R_Poem_PoemComp.Get(), false));
    auto* result = WaitPanel<UIRankEndPanel>(UIEnums::UIRankEndPanel);
    ASSERT_NE(result, nullptr);
    RunFor(0.5);
    // Going on after the loss costs a life; the player leaves that question unanswered.
    ASSERT_TRUE(Press(result->R_Continue_CommonButton->gameObject()));
    ASSERT_NE(RankQuestion(), nullptr);
    RankGame::ExitGame();
    RunFor(0.5);

    // A match paid with energy, played to its result.
    const int questions = PlayMatchAllRight();
    ASSERT_GT(questions, 0);
    const SavedState played = SavedState::Now();
    EXPECT_EQ(played.power, fresh.power - 5 - MatchGame::MatchCost());
    EXPECT_EQ(played.refresh, fresh.refresh - 1);
    EXPECT_EQ(played.life, fresh.life - 1);
    EXPECT_EQ(played.rankLost, 1);
    // The match's answers are counted into the record (its rating may stay where it was: a quick robot
    // can win, and a rating of 0 goes no lower).
    EXPECT_EQ(played.matchPlayed, fresh.matchPlayed + questions);
    EXPECT_EQ(played.matchRight, fresh.matchRight + questions);

    // The next start on this device reads all of it back from its own saves.
    Start(device.Path());
    ASSERT_TRUE(MainReached());
    EXPECT_FALSE(Asked("/restoredata/"));
    EXPECT_EQ(SavedState::Now(), played);
}

TEST_F(StartupFlowTest, OnAFirstStartTheLoadingCoverShowsTheTextsOfTheTextTable) {
    TempDir device("device_e");
    Start(device.Path());
    // The texts come from the data tables, so the labels are read only after the log reports them
    // loaded.
    ASSERT_TRUE(PumpUntil(engine(), [&] { return log_->Contains("数据表加载完成"); }));
    Frames(2);
    auto* cover = dynamic_cast<UILoadingPanel*>(manager->GetPanel(UIEnums::UILoadingPanel));
    ASSERT_NE(cover, nullptr);
    struct Case {
        const char* object;
        int languageId;
        const char* shown;
    };
    for (const Case& c : {Case{"Title", 10100, "诗词填空"}, Case{"Label", 10110, "加载中"}}) {
        SCOPED_TRACE(c.object);
        eng::GameObject* text = UiAutomation::FindByName(c.object, &cover->GetGameObject());
        ASSERT_NE(text, nullptr);
        // Two checks: the label agrees with the table entry, and that entry is the expected text.
        // The first alone would pass if the lookup returned the same wrong text for both.
        EXPECT_EQ(UiAutomation::ReadText(text), Utils::GetLanguage(c.languageId));
        EXPECT_EQ(UiAutomation::ReadText(text), c.shown);
    }
}

}  // namespace
