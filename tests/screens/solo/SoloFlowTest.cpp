/*
 * Plays solo levels through the real level list, question screen and result card. A start opens
 * the play panel, a press on a choice ends the question and stores the time if it was right, and
 * the card's buttons then lead to the next level, another try or back out. The tests share the
 * record of cleared levels, which decides what the list opens and where play continues. Panels and
 * cells are looked up again after moving to another level, because the screen or the pool may have
 * put something else in their place. Several waits are tuned to the card's movement and to the
 * trick mark.
 */
#include <gtest/gtest.h>

#include "data/model/GameModels.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiDrawList.h"
#include "framework/core/AppConfig.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAD.h"
#include "game/SoloGame.h"
#include "screens/poem/PoemComp.h"
#include "screens/solo/PoemLevelItem.h"
#include "screens/solo/UISoloLevelPanel.h"
#include "screens/solo/UISoloPlayPanel.h"
#include "support/OffscreenScreenFixture.h"
#include "support/QuestionFixture.h"
#include "support/RecordingAnalyst.h"
#include "support/ShortVideos.h"

namespace {

class SoloFlowTest : public QuestionFixture {
protected:
    SoloGameData& record() { return *GameModels::Inst()->gamesData->soloGameData; }
    // Stores level id with a time of 10 + id seconds, so level 5 reads 15. It overwrites the given
    // ids and leaves other entries alone, so a level is locked again only by erasing it.
    void Clear(std::initializer_list<int> ids) {
        for (int id : ids) record().dataDict[id] = SoloLevel{id, 10 + id};
    }
    UISoloLevelPanel* OpenList() {
        UIManager::OpenPanel(UIEnums::UISoloLevelPanel, 1);
        // EXPECT and not ASSERT, because gtest's fatal asserts need a function that returns void.
        // The caller checks the returned pointer instead.
        EXPECT_TRUE(PumpLoaded());
        Frames(3);
        return Panel<UISoloLevelPanel>(UIEnums::UISoloLevelPanel);
    }
    UISoloPlayPanel* Play() {
        EXPECT_TRUE(PumpLoaded());
        Frames(2);
        return Panel<UISoloPlayPanel>(UIEnums::UISoloPlayPanel);
    }
    /// The list cell that shows a level, or nullptr when it is not in view.
    PoemLevelItem* Cell(UISoloLevelPanel* list, int level) {
        for (auto& [index, cell] : list->R_LevelList_VeyInfiniteScroll->renderedItemIndexDict)
            if (auto* item = cell->gameObject()->GetComponent<PoemLevelItem>(); item && item->level == level)
                return item;
        return nullptr;
    }
    // Finds a choice by its text. With right false it returns the first one that is not the hidden
    // line, and nullptr if none fits.
    SelectionItem* Choice(UISoloPlayPanel* play, bool right) {
        PoemComp& poem = *play->R_Ctrl_PoemComp;
        for (auto& item : poem.mSelectionGroup->items)
            if ((item->content == poem.questionLine) == right) return item.Get();
        return nullptr;
    }
    /// Whether some live text of the scene reads exactly s.
    bool SomeTextReads(const std::string& s) {
        for (auto& root : engine().Roots())
            for (auto* t : root->GetComponentsInChildren<eng::Text>())
                if (t->text == s) return true;
        return false;
    }
    // Runs two frames even when the click misses, so the panel has reacted by the time the caller
    // looks, and the result still tells whether the click landed.
    bool Click(eng::GameObject* obj) {
        bool ok = eng::UiAutomation::Click(obj);
        Frames(2);
        return ok;
    }
    eng::Vec2 CardPos(UISoloPlayPanel* play) {
        return eng::RectTransform::Of(play->R_Ctrl_SoloResultComp->gameObject())->anchoredPosition;
    }
};

TEST_F(SoloFlowTest, AnAnswerAfter75Point9SecondsCounts75) {
    SoloGame::StartGame(3);
    UISoloPlayPanel* play = Play();
    ASSERT_NE(play, nullptr);
    while (eng::Time::SinceStart() - play->startTime < 75.9) Frames(1);
    // The press comes just past 75.9 seconds, with less than a tenth to spare before 76. The
    // stored time must be cut to 75 and not rounded up, and the clock reads it as 1 minute 15.
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    EXPECT_EQ(record().GetLevel(3)->duration, 75);
    EXPECT_EQ(play->R_Ctrl_SoloResultComp->mTimeText->text, "本关用时 75 秒");
    EXPECT_EQ(play->R_UseTime_Text->text, "01:15");
    EXPECT_FALSE(play->R_UseTime_Text->GetGameObject().ActiveSelf());
}

/// A solo level that opens while a rewarded video (the real ad service) still covers the screen.
class SoloUnderVideoTest : public WithEndCardUntilClosed<SoloFlowTest> {};

TEST_F(SoloUnderVideoTest, TheClockStartsWhenTheVideoNoLongerCoversTheQuestion) {
    VeyAD::Inst();
    // Gives the ad service time to initialise and load a video, without which there would be
    // nothing to show.
    RunFor(0.3);
    VeyAD::Inst()->ShowRewardedAd([](bool) {});
    auto& videos = eng::RewardedVideoService::Get();
    ASSERT_TRUE(videos.IsShowing());
    SoloGame::StartGame(3);
    UISoloPlayPanel* play = Play();
    ASSERT_NE(play, nullptr);
    RunFor(3);  // the video ends, its end card stays
    ASSERT_TRUE(videos.IsShowing());
    // Three seconds have passed with the level open, yet the clock has not moved, because the end
    // card still covers the question.
    EXPECT_EQ(play->R_UseTime_Text->text, "00:00");
    videos.PressClose();
    // The tenth above two seconds keeps the reading away from the moment the clock changes.
    RunFor(2.1);
    EXPECT_EQ(play->R_UseTime_Text->text, "00:02");
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    EXPECT_EQ(record().GetLevel(3)->duration, 2) << "only the time the question was visible counts";
}

TEST_F(SoloFlowTest, ClockReadsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes run on past an hour: 3665 seconds are 61 times 60 plus 5, and 6000 are exactly 100
    // minutes, which takes a third digit.
    for (const Case& c : {Case{0, "00:00"}, Case{75, "01:15"}, Case{3665, "61:05"}, Case{6000, "100:00"}})
        EXPECT_EQ(UISoloPlayPanel::ClockText(c.seconds), c.text);
}

TEST_F(SoloFlowTest, LevelTwelveShowsItsNumberBeforeTheTitle) {
    SoloGame::StartGame(12);
    UISoloPlayPanel* play = Play();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->R_Ctrl_PoemComp->mTitleText->text, "(12) 登鹳雀楼");
}

TEST_F(SoloFlowTest, EveryStartIsTrackedOnceWithItsLevelAndLanguage) {
    // Has to be in place before the first start, or that event would be missing from the list.
    RecordingAnalyst* analyst = RecordingAnalyst::Install();
    std::string lang = AppConfig::Inst()->Lang;
    SoloGame::StartGame(3);
    ASSERT_NE(Play(), nullptr);
    SoloGame::StartGame(99);  // missing: still tracked
    // Repeats the level asked for last, which is the missing 99, so the third event equals the
    // second.
    SoloGame::TryAgain();
    Frames(2);
    EXPECT_EQ(analyst->events,
              (std::vector<std::string>{"SoloGameStart_3_" + lang, "SoloGameStart_99_" + lang,
                                        "SoloGameStart_99_" + lang}));
}

TEST_F(SoloFlowTest, AMissingLevelLogsAndOpensNothing) {
    SoloGame::StartGame(99);
    Frames(3);
    EXPECT_TRUE(log.Contains("获取关卡配置失败, levelId: 99"));
    EXPECT_EQ(manager->GetPanel(UIEnums::UISoloPlayPanel), nullptr);
    // The controller keeps the requested id even though no screen opened, and that is the id a
    // later try again uses.
    ASSERT_NE(SoloGame::Inst(), nullptr);
    EXPECT_EQ(SoloGame::Inst()->levelId, 99);
}

TEST_F(SoloFlowTest, ClearedLevelsOpenTheirNeighbours) {
    Clear({1, 5});
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Brings the top of the list into view, since Cell finds rendered cells only and levels 1 to 7
    // are needed.
    list->R_LevelList_VeyInfiniteScroll->ScrollTo(eng::Vec2{0, 0}, 0);
    list->R_LevelList_VeyInfiniteScroll->Refresh(true);
    for (int id = 1; id <= 7; ++id) {
        PoemLevelItem* cell = Cell(list, id);
        ASSERT_NE(cell, nullptr) << id;
        // A level is open when it is cleared or follows a cleared one: 1 and 5 are cleared, 2 and
        // 6 follow them, and 3, 4 and 7 stay locked.
        bool open = id == 1 || id == 2 || id == 5 || id == 6;
        EXPECT_EQ(cell->itemBtn->IsEnabled(), open) << id;
        EXPECT_EQ(cell->mLock->ActiveSelf(), !open) << id;
        EXPECT_EQ(cell->mLevelText->GetGameObject().ActiveSelf(), open) << id;
    }
    // Play goes on after the highest cleared level. Level 2 is also open and not cleared, but 5 is
    // the highest, so the next one is 6.
    EXPECT_EQ(list->nextLevelId, 6);
    EXPECT_EQ(Cell(list, 6)->circleImage->sprite, Cell(list, 6)->nextLevelCircle);
    EXPECT_EQ(Cell(list, 5)->mUseTimeText->text, "用时 15 秒");
    EXPECT_EQ(Cell(list, 5)->mPoemInfoText->alignment, eng::TextAnchor::UpperRight)
        << "level 5 is a right cell";
    EXPECT_EQ(Cell(list, 2)->mPoemInfoText->alignment, eng::TextAnchor::MiddleLeft);
    // The connectors lean to alternate sides, by the same angle, because the nodes switch between
    // two columns.
    EXPECT_EQ(Cell(list, 1)->lineTrans->localEulerAngles.z, 21);
    EXPECT_EQ(Cell(list, 2)->lineTrans->localEulerAngles.z, -21);
}

TEST_F(SoloFlowTest, ThePathStaysUnderTheNodesWhereverTheListWasDragged) {
    for (int id = 1; id <= 30; ++id) record().dataDict[id] = SoloLevel{id, 10 + id};
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    eng::GameObject* view = list->R_LevelList_VeyInfiniteScroll->gameObject();
    // Down the list and back: rows that left the view come back from the pool.
    for (float dy : {0.0f, -1500.0f, 1500.0f, -700.0f}) {
        SCOPED_TRACE(dy);
        // The first round checks the list as it opened. The later drags add up, and the wait after
        // each lets the scrolling come to rest before the frame is examined.
        if (dy != 0) {
            eng::UiAutomation::Drag(view, {0, dy}, 10);
            RunFor(1.5);
        }
        eng::UiDrawList drawn;
        drawn.Build();
        // Every path piece is drawn before every node it crosses.
        std::vector<std::pair<eng::Rect, int>> nodes;  // node bounds, level
        int crossings = 0;
        for (const auto& batch : drawn.Batches())
            for (const auto& item : batch.items) {
                auto* cell = item.graphic->gameObject()->GetComponentInParent<PoemLevelItem>();
                if (!cell || Cell(list, cell->level) != cell) continue;  // the pool's cells lie out of view
                if (item.graphic == cell->circleImage.Get())
                    nodes.push_back(
                        {eng::RectTransform::Of(item.graphic->gameObject())->WorldRect(), cell->level});
                if (cell->lineTrans && item.graphic->gameObject() == cell->lineTrans->gameObject()) {
                    auto corners = cell->lineTrans->GetWorldCorners();
                    for (auto& [node, level] : nodes) {
                        // A piece starts at its own node, so meeting that one is expected.
                        if (level == cell->level) continue;
                        for (auto& p : corners)
                            if (node.Contains(p)) {
                                ADD_FAILURE() << "the path from level " << cell->level
                                              << " is drawn over node " << level;
                                ++crossings;
                                // One corner is enough to report the pair, so a piece counts once
                                // for each node it covers.
                                break;
                            }
                    }
                }
            }
        EXPECT_EQ(crossings, 0);
    }
}

TEST_F(SoloFlowTest, ALockedNodeShowsItsNumberClearOfThePadlock) {
    // With 1 and 2 cleared, level 3 is open and 4 and 5 are the first locked ones.
    Clear({1, 2});
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    for (int level : {4, 5}) {  // one node of each column
        SCOPED_TRACE(level);
        PoemLevelItem* cell = Cell(list, level);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->mLock->ActiveSelf());
        eng::Text& number = *cell->mLockLevelId;
        ASSERT_TRUE(number.GetGameObject().ActiveSelf());
        // The number's line, as laid out in its box, against every part of the padlock.
        eng::RectTransform& box = *eng::RectTransform::Of(&number.GetGameObject());
        const auto& layout = number.GetLayout(box.GetRect().Size());
        ASSERT_EQ(layout.lines.size(), 1u);
        eng::Rect r = box.GetRect();
        const auto& line = layout.lines[0];
        // Line positions are measured down from the top of the box, while its rectangle grows
        // upwards, so they are subtracted from the upper edge. With an upper edge of 20, a line at
        // 4 with height 10 spans 6 to 16.
        eng::Vec2 low = box.LocalToWorld().Apply({r.x + line.x, r.YMax() - line.top - line.height});
        eng::Vec2 high = box.LocalToWorld().Apply({r.x + line.x + line.width, r.YMax() - line.top});
        eng::Rect drawn = eng::Rect::FromMinMax(low, high);
        for (auto* part : cell->mLock->GetComponentsInChildren<eng::Image>()) {
            eng::Rect both =
                eng::Rect::Intersect(drawn, eng::RectTransform::Of(&part->GetGameObject())->WorldRect());
            // Both sides must be positive for a real overlap. Number and padlock may touch along
            // an edge, which gives a width or height of zero.
            EXPECT_FALSE(both.width > 0 && both.height > 0)
                << part->GetGameObject().GetName() << " meets the number by " << both.width << "x"
                << both.height;
        }
    }
}

TEST_F(SoloFlowTest, TheLastLevelClearedShowsTheAllClearedToast) {
    SoloGame::StartGame(12);
    UISoloPlayPanel* play = Play();
    // With the eleven levels before it cleared, a right answer to level 12 completes the set.
    Clear({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    RunFor(0.7);
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    // The toast appears some frames after the press, so the scene is searched until its text turns
    // up.
    EXPECT_TRUE(PumpUntil(engine(), [this] { return SomeTextReads("恭喜！你已通关全部关卡"); }));
    EXPECT_EQ(CardPos(play), UISoloPlayPanel::kCardShown) << "the card stays";
    EXPECT_EQ(SoloGame::Inst()->levelId, 12);

    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->nextLevelId, -1);
    EXPECT_EQ(Cell(list, 12)->lineTrans->GetGameObject().ActiveSelf(), false)
        << "no connector after the last";
}

TEST_F(SoloFlowTest, ARightAnswerRefreshesTheListUnderneath) {
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Cell(list, 2)->mLock->ActiveSelf());
    // Opens the level over the list, which stays loaded below, so the list pointer from above
    // remains valid for the checks after the answer.
    SoloGame::ToSpecificLevel(1);
    UISoloPlayPanel* play = Play();
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    Frames(2);
    EXPECT_EQ(list->nextLevelId, 2);
    EXPECT_FALSE(Cell(list, 2)->mLock->ActiveSelf());
    EXPECT_EQ(Cell(list, 1)->mUseTimeText->text, "用时 0 秒");
}

/// The same flow drawn offscreen, for the pictures of the level list, a question and the result card.
class SoloPicturesTest : public OffscreenScreenFixture<SoloFlowTest> {
protected:
    void Picture(const char* name) {
        host_->RenderFrame();
        Save(name);
    }
};

TEST_F(SoloPicturesTest, OneLevelPlayedThroughTheScreens) {
    Clear({1, 2, 3});
    // Level 2 keeps its time of 12 seconds, which the wrong answer further down must not change.
    record().dataDict.erase(1);  // level 1 to play again, 2 and 3 cleared with their times
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    RunFor(0.4);
    Picture("solo-level-list.png");

    PoemLevelItem* first = Cell(list, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Click(first->gameObject()));
    UISoloPlayPanel* play = Play();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(SoloGame::Inst(), nullptr);
    EXPECT_EQ(SoloGame::Inst()->levelId, 1);
    EXPECT_EQ(play->R_Ctrl_PoemComp->mTitleText->text, "(1) 静夜思");
    EXPECT_FLOAT_EQ(AudioController::GetInstance()->bgAudioSource->Volume(), 0.2f)
        << "the quieter play music";
    RunFor(3.4);
    EXPECT_EQ(play->R_UseTime_Text->text, "00:03");
    Picture("solo-question.png");

    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    RunFor(0.7);
    EXPECT_EQ(CardPos(play), UISoloPlayPanel::kCardShown);
    EXPECT_FALSE(play->R_UseTime_Text->GetGameObject().ActiveSelf());
    EXPECT_EQ(play->R_Ctrl_SoloResultComp->mTimeText->text, "本关用时 3 秒");
    ASSERT_NE(record().GetLevel(1), nullptr);
    EXPECT_EQ(record().GetLevel(1)->duration, 3);
    EXPECT_FALSE(play->R_Trick_ResultAnim->resultFaild->ActiveSelf());
    Picture("solo-result-right.png");

    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    play = Play();
    ASSERT_NE(play, nullptr);
    // Level 2 is cleared already, but the card still goes to the level right after the one played
    // and does not skip to 4.
    EXPECT_EQ(SoloGame::Inst()->levelId, 2);
    EXPECT_EQ(play->R_Ctrl_PoemComp->mTitleText->text, "(2) 春晓");
    EXPECT_EQ(CardPos(play), UISoloPlayPanel::kCardHidden);
    EXPECT_TRUE(play->R_UseTime_Text->GetGameObject().ActiveSelf());

    // A wrong answer after the trick mark: the card offers another try, and the fail stamp follows.
    RunFor(10.2);
    Picture("solo-trick-mark.png");
    ASSERT_TRUE(Click(Choice(play, false)->gameObject()));
    RunFor(0.7);
    EXPECT_EQ(play->R_Ctrl_SoloResultComp->continueBtn->mLabel->text, "再试一次");
    EXPECT_TRUE(play->R_Trick_ResultAnim->resultFaild->ActiveSelf());
    EXPECT_EQ(record().GetLevel(2)->duration, 12) << "a wrong answer keeps the earlier time";
    Picture("solo-result-wrong.png");

    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    play = Play();
    EXPECT_EQ(SoloGame::Inst()->levelId, 2) << "try again replays the level";
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    RunFor(0.7);
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->quitBtn->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(manager->GetPanel(UIEnums::UISoloPlayPanel), nullptr);
    EXPECT_NE(manager->GetPanel(UIEnums::UISoloLevelPanel), nullptr) << "the list stays underneath";
    EXPECT_FLOAT_EQ(AudioController::GetInstance()->bgAudioSource->Volume(), 0.5f);
    int controllers = 0;
    // Three starts have happened by now, of level 1 and twice of level 2, and one live controller
    // may remain. Roots that are no longer alive are left out of the count.
    for (auto& root : engine().Roots()) controllers += root->IsAlive() && root->GetName() == "GameCtrl";
    EXPECT_EQ(controllers, 1) << "each start replaces the controller";
    EXPECT_EQ(SoloGame::Inst()->levelId, 2) << "the controller outlives the screen";
}

TEST_F(SoloFlowTest, AContinuePressedAtOnceOpensTheNextQuestion) {
    SoloGame::StartGame(1);
    UISoloPlayPanel* play = Play();
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    RunFor(0.42);  // the card is up far enough to be pressed, within the level's first second
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    play = Play();
    EXPECT_EQ(play->R_Ctrl_PoemComp->mTitleText->text, "(2) 春晓");
    // The card may still be moving up when it is pressed, and that movement must not carry on over
    // the new question.
    EXPECT_EQ(CardPos(play), UISoloPlayPanel::kCardHidden);
}

TEST_F(SoloFlowTest, TryingAgainAtOnceDropsTheWaitingTrickResult) {
    SoloGame::StartGame(1);
    UISoloPlayPanel* play = Play();
    // Long enough for the trick mark to appear, without which a wrong answer would have no fail
    // stamp waiting.
    RunFor(10.2);
    ASSERT_TRUE(Click(Choice(play, false)->gameObject()));
    RunFor(0.42);
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    play = Play();
    // 0.42 + 0.5 gives 0.92 seconds since the wrong answer. The stamp is up within 0.7 seconds
    // when nothing interrupts it, so one that was not dropped would be visible by now.
    RunFor(0.5);
    EXPECT_FALSE(play->R_Trick_ResultAnim->resultFaild->ActiveSelf())
        << "no fail stamp over the new question";
    EXPECT_EQ(CardPos(play), UISoloPlayPanel::kCardHidden);
}

TEST_F(SoloFlowTest, NextLevelIsTheOneAfterTheReplayedLevel) {
    Clear({1, 2, 3, 4, 5, 6, 7});
    SoloGame::StartGame(2);
    UISoloPlayPanel* play = Play();
    ASSERT_TRUE(Click(Choice(play, true)->gameObject()));
    RunFor(0.7);
    ASSERT_TRUE(Click(play->R_Ctrl_SoloResultComp->continueBtn->gameObject()));
    Play();
    // Levels 1 to 7 are cleared, so the next playable one is 8, but continuing from a replayed
    // level 2 leads to 3.
    EXPECT_EQ(SoloGame::Inst()->levelId, 3);
}

TEST_F(SoloFlowTest, ThePlayButtonStartsTheNextPlayableLevelOrSaysAllIsCleared) {
    Clear({1, 2, 3});
    UISoloLevelPanel* list = OpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Click(list->R_Play_CommonButton->gameObject()));
    ASSERT_NE(Play(), nullptr);
    EXPECT_EQ(SoloGame::Inst()->levelId, 4);
    Clear({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // With all twelve cleared there is nothing to start, so the toast appears and the controller
    // keeps level 4 from the earlier press.
    SoloGame::ContinueGame();
    EXPECT_TRUE(PumpUntil(engine(), [this] { return SomeTextReads("恭喜！你已通关全部关卡"); }));
    EXPECT_EQ(SoloGame::Inst()->levelId, 4);
}

}  // namespace
