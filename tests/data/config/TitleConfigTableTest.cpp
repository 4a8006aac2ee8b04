/*
 * Checks two lookups over loaded rows: the title a score has reached, with the one after it, and
 * the list of other games for the current platform and language. Titles are sorted by score during
 * the load, so file order does not matter. Games are filtered when asked for, so a change of
 * platform or language takes effect without another load.
 */
#include <gtest/gtest.h>

#include "data/config/ConfigFixture.h"
#include "data/config/MoreGameConfigTable.h"
#include "data/config/TitleConfigTable.h"
#include "engine/core/Platform.h"

using namespace cfgtest;

class TitleMoreGameTablesTest : public ConfigTableFixture {
protected:
    void TearDown() override {
        // The platform is a process-wide setting, so it is put back to Android before the base
        // fixture cleans up.
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        ConfigTableFixture::TearDown();
    }
    // Gathers what the title methods say about one score, so that a test can compare it in one go.
    struct Reached {
        std::string title;
        int start;
        std::string next;
        int nextScore;
    };
    // Asks for the same score through the combined method and the separate ones and expects them
    // to agree, so each score in these tests covers all four methods.
    static Reached Ask(TitleConfigTable* t, int score) {
        Reached r;
        r.title = t->GetTitleAndNext(score, r.next, r.nextScore);
        r.start = t->GetTitleStartScore(score);
        // Starts from values that no title has, so a method that left its outputs untouched would
        // be noticed.
        std::string next2 = "stale";
        int nextScore2 = 12345;
        t->GetNextTitleAndScore(score, next2, nextScore2);
        EXPECT_EQ(next2, r.next);
        EXPECT_EQ(nextScore2, r.nextScore);
        EXPECT_EQ(t->GetTitle(score), r.title);
        return r;
    }
};

TEST_F(TitleMoreGameTablesTest, ReachedTitleAndNext) {
    // File order differs from score order: the table sorts by score.
    Write("TitleConfig", Titles({{3, "举人", 300}, {1, "童生", 0}, {2, "秀才", 100}}));
    auto* t = TitleConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    struct Case {
        int score;
        const char* title;
        int start;
        const char* next;
        int nextScore;
    };
    // A title is reached at exactly its score: 99 still gives the first and 100 the second. A
    // score below the first title, such as -20, also gets the first. From the last title on, the
    // next name is empty and the next score is -1.
    for (auto& c : std::vector<Case>{{-20, "童生", 0, "秀才", 100},
                                     {0, "童生", 0, "秀才", 100},
                                     {99, "童生", 0, "秀才", 100},
                                     {100, "秀才", 100, "举人", 300},
                                     {150, "秀才", 100, "举人", 300},
                                     {299, "秀才", 100, "举人", 300},
                                     {300, "举人", 300, "", -1},
                                     {500, "举人", 300, "", -1}}) {
        auto r = Ask(t, c.score);
        EXPECT_EQ(r.title, c.title) << c.score;
        EXPECT_EQ(r.start, c.start) << c.score;
        EXPECT_EQ(r.next, c.next) << c.score;
        EXPECT_EQ(r.nextScore, c.nextScore) << c.score;
    }
}

TEST_F(TitleMoreGameTablesTest, FirstTitleAboveTheScoreAndSingleOrNoTitle) {
    Write("TitleConfig", Titles({{1, "童生", 50}, {2, "秀才", 100}}));
    auto* t = TitleConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    auto r = Ask(t, 10);
    EXPECT_EQ(r.title, "童生");
    // The start score can lie above the score asked for: 10 gets the first title, which starts at
    // 50. Code that subtracts the two has to expect a negative result.
    EXPECT_EQ(r.start, 50);
    EXPECT_EQ(r.next, "秀才");
    eng::GameObject::Destroy(t->gameObject());

    Write("TitleConfig", Titles({{1, "童生", 0}}));
    t = TitleConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    for (int score : {-1, 0, 1000000}) {
        r = Ask(t, score);
        EXPECT_EQ(r.title, "童生");
        EXPECT_EQ(r.next, "");
        EXPECT_EQ(r.nextScore, -1);
    }
    eng::GameObject::Destroy(t->gameObject());

    Write("TitleConfig", Titles({}));
    t = TitleConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    // Without titles, the lookups return an empty name and a start score of 0 instead of failing.
    r = Ask(t, 10);
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.next, "");
    EXPECT_EQ(r.nextScore, -1);
}

// The sorted list and the id map differ on repeated ids. Both rows stay in the list, so 150 still
// reaches the second title, while Get(1) returns the first row.
TEST_F(TitleMoreGameTablesTest, DuplicateTitleIdsStayInTheLadder) {
    Write("TitleConfig", Titles({{1, "童生", 0}, {1, "秀才", 100}}));
    auto* t = TitleConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    EXPECT_EQ(t->dataList.size(), 2u);
    EXPECT_EQ(t->GetTitle(150), "秀才");
    EXPECT_EQ(t->Get(1)->title, "童生");
}

TEST_F(TitleMoreGameTablesTest, MoreGamesByLanguageAndPlatform) {
    // Rows 5 and 6 lack a language or a platform and row 7 writes ZH, so none of them appears in
    // any expected list. The last row repeats id 1 and is left out too; otherwise 1 would come
    // twice.
    Write("MoreGameConfig", MoreGames({{1, "a", "zh", "Android", "u1", "MoreGame/a"},
                                       {2, "b", "en", "Android", "u2", "MoreGame/b"},
                                       {3, "c", "zh", "iOS", "u3", "MoreGame/c"},
                                       {4, "d", "zh", "Android", "u4", "MoreGame/d"},
                                       {5, "e", std::nullopt, "Android", "u5", "MoreGame/e"},
                                       {6, "f", "zh", std::nullopt, "u6", "MoreGame/f"},
                                       {7, "g", "ZH", "Android", "u7", "MoreGame/g"},
                                       {1, "dup", "zh", "Android", "u8", "MoreGame/h"}}));
    auto* t = MoreGameConfigTable::Inst();
    ASSERT_TRUE(Load(t));
    // Queries the table anew at each call, after the loop has changed platform and language.
    auto ids = [&] {
        std::vector<int> out;
        for (auto& e : t->GetMoreGames()) out.push_back(e->id);
        return out;
    };
    struct Case {
        eng::RuntimePlatform platform;
        const char* lang;
        std::vector<int> expected;
    };
    // The Windows editor gets the Android rows. The OSX editor and Other match no platform name in
    // the file and get an empty list.
    for (auto& c : std::vector<Case>{{eng::RuntimePlatform::Android, "zh", {1, 4}},
                                     {eng::RuntimePlatform::WindowsEditor, "zh", {1, 4}},
                                     {eng::RuntimePlatform::IPhonePlayer, "zh", {3}},
                                     {eng::RuntimePlatform::Android, "en", {2}},
                                     {eng::RuntimePlatform::OSXEditor, "zh", {}},
                                     {eng::RuntimePlatform::Other, "zh", {}}}) {
        eng::Platform::SetCurrent(c.platform);
        ConfigLanguage::SetOverride(c.lang);
        EXPECT_EQ(ids(), c.expected) << eng::Platform::Name(c.platform) << " " << c.lang;
    }
}
