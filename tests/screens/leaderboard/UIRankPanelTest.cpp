/*
 * Checks the leaderboard panel from loading to closing: tab selection, the top places, the
 * player's own row, the scrolling remainder and the empty state. A test lists entries first, board
 * 1 for rank and 2 for match, then opens the panel on a mode and waits until the board is shown or
 * its data is ready. The ready flags live in the GameRankData singleton, not in the panel, so a
 * board can arrive while its tab is hidden. Entries have the form id_name, and the player's own
 * row is found through the uid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "screens/leaderboard/MatchPlayDataList.h"
#include "screens/leaderboard/RankPlayDataList.h"
#include "screens/leaderboard/UIRankPanel.h"
#include "support/RankScreenFixture.h"

namespace {

class UIRankPanelTest : public RankScreenFixture {
protected:
    // The mode travels in the panel data and decides the tab chosen at opening. A failed load is
    // recorded but does not stop the test, since ASSERT macros need a function returning void.
    UIRankPanel* Open(GameMode mode) {
        auto data = std::make_shared<UIRankPanelData>();
        data->mode = mode;
        UIManager::OpenPanel(UIEnums::UIRankPanel, 1, data);
        EXPECT_TRUE(PumpLoaded());
        Frames(1);
        return Panel<UIRankPanel>(UIEnums::UIRankPanel);
    }
    // A null component counts as hidden. Only the object's own active flag is read, so a widget
    // under an inactive parent still counts as shown.
    static bool Shown(eng::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
    std::string me() { return GameModels::Inst()->playerData->uid(); }
};

TEST_F(UIRankPanelTest, TheRankTabLoadsThenShowsTheTopThreeTheOwnRowAndTheRest) {
    Listed(1, "aaa_李白", 5000);
    // The player is placed second on purpose, so the same entry must appear both among the top
    // three and in the separate own row.
    Listed(1, me() + "_清风", 4000);
    Listed(1, "bbb_杜甫", 3000);
    Listed(1, "ccc_王维", 2000);
    Listed(1, "ddd_白居易", 1000);
    UIRankPanel* panel = Open(GameMode::Rank);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->R_RankToggle_Text->text, "排位榜");
    EXPECT_EQ(panel->R_MatchToggle_Text->text, "对战榜");
    // The board may already have arrived during the frames pumped by Open, so the loading state is
    // checked only if it has not.
    if (!GameRankData::Inst()->IsRankDataReady) {
        EXPECT_TRUE(panel->R_Loading->ActiveSelf());
        EXPECT_FALSE(Shown(panel->R_Ctrl_RankPlayDataList.Get()));
    }
    EXPECT_EQ(Heard("Audio/Click"), 0) << "the first tab is chosen silently";

    ASSERT_TRUE(Until([&] { return Shown(panel->R_Ctrl_RankPlayDataList.Get()); }));
    EXPECT_FALSE(panel->R_Loading->ActiveSelf());
    RankPlayDataList* list = panel->R_Ctrl_RankPlayDataList.Get();
    EXPECT_EQ(list->R_No1_RankItem->mRank->text, "5000 分　第 1 名");
    EXPECT_EQ(list->R_No2_RankItem->mName->text, "清风");
    EXPECT_EQ(list->R_No2_RankItem->mTitle->text, "称号：秀才");
    ASSERT_TRUE(Shown(list->R_Me_RankItem.Get()));
    EXPECT_EQ(list->R_Me_RankItem->mRank->text, "我的排名\n第 2 名");
    EXPECT_EQ(list->R_Me_RankItem->mName->color, RankItem::myColor);
    EXPECT_EQ(list->R_Me_RankItem->mScore->text, "4000");
    ASSERT_TRUE(list->rankList.has_value());
    // Five entries less the top three leave two, 王维 and 白居易, for the scrolling list.
    EXPECT_EQ(list->rankList->size(), 2u);
    EXPECT_EQ(list->R_RankList_VeyInfiniteScroll->dataCount, 2);
    // The scroll view needs frames to build its cells before one can be looked up.
    Frames(2);
    // Cells are indexed from 0 within the remainder, so cell 0 holds the fourth place and shows
    // rank "4".
    auto* cell = list->R_RankList_VeyInfiniteScroll->renderedItemIndexDict[0].Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(static_cast<RankItem*>(cell)->mName->text, "王维");
    EXPECT_EQ(static_cast<RankItem*>(cell)->mRank->text, "4");
    EXPECT_NE(static_cast<RankItem*>(cell)->mHead->textureData, nullptr);
}

TEST_F(UIRankPanelTest, AShortBoardHidesTheEmptyRowsAndAPlayerOffTheBoardHasNoOwnRow) {
    Listed(1, "aaa_李白", 5000);
    Listed(1, "bbb_杜甫", 3000);
    UIRankPanel* panel = Open(GameMode::Rank);
    ASSERT_TRUE(Until([&] { return Shown(panel->R_Ctrl_RankPlayDataList.Get()); }));
    RankPlayDataList* list = panel->R_Ctrl_RankPlayDataList.Get();
    EXPECT_TRUE(Shown(list->R_No1_RankItem.Get()));
    EXPECT_TRUE(Shown(list->R_No2_RankItem.Get()));
    EXPECT_FALSE(Shown(list->R_No3_RankItem.Get()));
    EXPECT_FALSE(Shown(list->R_Me_RankItem.Get()));
    // With two entries nothing is left after the top places, and the list stays unset instead of
    // becoming a list of size 0. Code reading rankList has to test for a value first.
    EXPECT_FALSE(list->rankList.has_value());
    EXPECT_EQ(list->R_RankList_VeyInfiniteScroll->dataCount, 0) << "no InitData call";
}

TEST_F(UIRankPanelTest, ABoardArrivingForTheHiddenTabWaitsUntilThatTabIsShown) {
    Listed(1, "aaa_李白", 5000);
    Listed(2, "bbb_杜甫", 1600);
    UIRankPanel* panel = Open(GameMode::Rank);
    // The tab is switched right after opening, so the match tab is the one on show when both
    // boards are ready. Unlike the selection made at opening, this one plays the click sound.
    ASSERT_TRUE(Click(panel->R_Match_Toggle->gameObject()));
    EXPECT_EQ(panel->mode, GameMode::Match);
    EXPECT_EQ(Heard("Audio/Click"), 1);
    ASSERT_TRUE(Until(
        [&] { return GameRankData::Inst()->IsRankDataReady && GameRankData::Inst()->IsMatchDataReady; }));
    Frames(2);
    EXPECT_FALSE(Shown(panel->R_Ctrl_RankPlayDataList.Get())) << "3004 while the match tab is shown";
    ASSERT_TRUE(Shown(panel->R_Ctrl_MatchPlayDataList.Get()));
    EXPECT_EQ(panel->R_Ctrl_MatchPlayDataList->R_No1_MatchItem->mLv->text, "第 1 名");
    EXPECT_EQ(panel->R_Ctrl_MatchPlayDataList->R_No1_MatchItem->mScore->text, "1600");
    // No wait for data follows this click: the rank board that arrived while hidden was kept and
    // is drawn on switching, without the loading sign coming back.
    ASSERT_TRUE(Click(panel->R_Rank_Toggle->gameObject()));
    EXPECT_TRUE(Shown(panel->R_Ctrl_RankPlayDataList.Get()));
    EXPECT_FALSE(panel->R_Loading->ActiveSelf());
    EXPECT_EQ(panel->R_Ctrl_RankPlayDataList->R_No1_RankItem->mName->text, "李白");
}

TEST_F(UIRankPanelTest, OpeningOnTheMatchTabAndLeavingDropsBothBoards) {
    UIRankPanel* panel = Open(GameMode::Match);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mode, GameMode::Match);
    EXPECT_TRUE(panel->R_Match_Toggle->IsOn());
    EXPECT_FALSE(panel->R_Rank_Toggle->IsOn());
    EXPECT_EQ(Heard("Audio/Click"), 0);
    ASSERT_TRUE(Until([] { return GameRankData::Inst()->IsMatchDataReady; }));
    // The panel is destroyed during this test, which would leave the raw pointer dangling. The Ref
    // does not keep it alive and gives null once it is gone.
    eng::Ref<UIRankPanel> ref(panel);
    ASSERT_TRUE(Click(panel->R_Back_Button->gameObject()));
    // The flag is checked before the closing time has run: the data is dropped on leaving, not
    // when the panel object finally disappears.
    EXPECT_FALSE(GameRankData::Inst()->IsMatchDataReady);
    EXPECT_EQ(Heard("Audio/ClickBack"), 1);
    RunFor(0.5);
    EXPECT_FALSE(ref.Get());
}

TEST_F(UIRankPanelTest, HeadPicturesAreFittedInto146KeepingTheirShape) {
    struct Case {
        int w, h;
        float fitW, fitH;
    };
    // The longer side becomes 146 and the other follows in proportion: 300x150 is scaled by
    // 146/300, so the height is 150 * 146 / 300 = 73. The cases cover a wide, a tall and a square
    // picture.
    for (const Case& c : {Case{300, 150, 146, 73}, Case{150, 300, 73, 146}, Case{256, 256, 146, 146}}) {
        auto* obj = eng::GameObject::New("Head");
        obj->AddComponent<eng::RectTransform>();
        auto* image = obj->AddComponent<eng::RawImage>();
        // The buffer holds four bytes per pixel, so its size has to follow the width and height of
        // the case.
        image->SetTexture(std::make_shared<eng::Texture2D>(c.w, c.h, std::vector<uint8_t>(c.w * c.h * 4)));
        RankItem::AdaptHeadIcon(image);
        EXPECT_FLOAT_EQ(eng::RectTransform::Of(obj)->sizeDelta.x, c.fitW);
        EXPECT_FLOAT_EQ(eng::RectTransform::Of(obj)->sizeDelta.y, c.fitH);
    }
}

TEST_F(UIRankPanelTest, EveryPartOfTheTabBarShowsTheTabItWasOpenedOn) {
    // Opened from the main screen or the rank result (rank tab) and from the match result (match tab).
    for (GameMode mode : {GameMode::Match, GameMode::Rank}) {
        SCOPED_TRACE(mode == GameMode::Match ? "match" : "rank");
        UIRankPanel* panel = Open(mode);
        ASSERT_NE(panel, nullptr);
        for (eng::Toggle* tab : {panel->R_Rank_Toggle.Get(), panel->R_Match_Toggle.Get()}) {
            // True for exactly one of the two toggles in each pass. All four signs of selection
            // are compared with it, so the unselected tab is checked for having none of them.
            bool selected =
                tab == (mode == GameMode::Match ? panel->R_Match_Toggle.Get() : panel->R_Rank_Toggle.Get());
            SCOPED_TRACE(tab->GetGameObject().GetName());
            EXPECT_EQ(tab->IsOn(), selected);
            EXPECT_EQ(tab->graphic->IsEnabled(), selected) << "the white pill";
            eng::GameObject* line = tab->GetGameObject().Find("Line");
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->ActiveSelf(), selected) << "the red line";
            auto* label = tab->GetGameObject().Find("Label")->GetComponent<eng::Text>();
            EXPECT_EQ(label->fontStyle, selected ? eng::FontStyle::Bold : eng::FontStyle::Normal)
                << "the label";
        }
        UIManager::ClosePanel(UIEnums::UIRankPanel, 1);
        // The next pass looks the panel up by its id, so the old one must be gone first or Open
        // could return it.
        ASSERT_TRUE(Until([&] { return Panel<UIRankPanel>(UIEnums::UIRankPanel) == nullptr; }));
    }
}

TEST_F(UIRankPanelTest, ABoardWithoutEntriesSaysSo) {
    struct Case {
        GameMode mode;
        bool listed;
    };
    // The empty cases come first because nothing in this test takes a listed entry back; in the
    // other order the boards would no longer be empty.
    for (const Case& c : {Case{GameMode::Match, false}, Case{GameMode::Rank, false},
                          Case{GameMode::Match, true}, Case{GameMode::Rank, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.mode == GameMode::Match ? "match" : "rank") << " listed " << c.listed);
        if (c.listed) Listed(c.mode == GameMode::Match ? 2 : 1, "aaa_李白", 900);
        UIRankPanel* panel = Open(c.mode);
        ASSERT_NE(panel, nullptr);
        // The two lists are different types, and the conditional operator needs both sides cast to
        // their common base.
        UIWidget* board = c.mode == GameMode::Match
                              ? static_cast<UIWidget*>(panel->R_Ctrl_MatchPlayDataList.Get())
                              : static_cast<UIWidget*>(panel->R_Ctrl_RankPlayDataList.Get());
        ASSERT_TRUE(Until([&] { return Shown(board); }));
        Frames(2);
        std::vector<std::string> texts;
        // Only text that can be seen is collected. Activity is checked through all parents, so a
        // notice that exists under a hidden object does not count as shown.
        for (auto* t : board->GetGameObject().GetComponentsInChildren<eng::Text>())
            if (t->GetGameObject().ActiveInHierarchy() && !t->text.empty()) texts.push_back(t->text);
        bool says = std::find(texts.begin(), texts.end(), "暂无数据") != texts.end();
        // Works both ways: the notice must appear on an empty board and must be absent once an
        // entry is listed.
        EXPECT_EQ(says, !c.listed) << testing::PrintToString(texts);
        if (!c.listed) {
            EXPECT_FALSE(texts.empty()) << "an empty card";
        }
        eng::UiAutomation::Click(panel->R_Back_Button->gameObject());
        // Waits for the panel to go, so the next pass opens a fresh one instead of reading the
        // texts of the previous board.
        ASSERT_TRUE(Until([&] { return Panel<UIRankPanel>(UIEnums::UIRankPanel) == nullptr; }));
    }
}

}  // namespace
