/*
 * Checks how single poem lines and level ids are drawn at random. Each test writes its own config
 * table through the fixture, loads it and only then asks a PoemData for results. Poem lines travel
 * as signs, poem id * 1000 + zero-based line index, and the helpers build texts with known line
 * lengths, so a test can judge a drawn sign by the length of its text. Random results are checked
 * over repeated draws, as sets without order, or by statistics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "data/config/ConfigFixture.h"
#include "data/config/LevelConfigTable.h"
#include "data/config/PoemConfigTable.h"
#include "data/model/PoemData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/core/VeyUtils.h"

namespace {

using namespace cfgtest;

// Builds "X，X。" sentences: one single line per requested length, cut-friendly.
std::string Content(const std::vector<int>& lengths) {
    // Even positions end in a comma and odd ones in a full stop, so lengths pair up into
    // sentences: {5, 5} gives five characters, a comma, five more characters and a full stop.
    std::string text;
    for (size_t i = 0; i < lengths.size(); ++i) {
        for (int k = 0; k < lengths[i]; ++k) text += "字";
        text += (i % 2 == 0) ? "，" : "。";
    }
    return text;
}
std::string Lengths(const std::vector<int>& lengths) {
    // Builds the length column that must agree with Content for the same list: {5, 7} becomes
    // "5|7".
    std::string s;
    for (size_t i = 0; i < lengths.size(); ++i) s += (i ? "|" : "") + std::to_string(lengths[i]);
    return s;
}

class PoemDataTest : public ConfigTableFixture {
protected:
    // One pair makes one table row. Ids may repeat, which two tests below use to get many entries
    // for few signs. It returns void because ASSERT_TRUE can only stand in such a function.
    void LoadPoems(const std::vector<std::pair<int, std::vector<int>>>& poems) {
        std::vector<PoemRow> rows;
        for (auto& [id, lengths] : poems)
            rows.push_back({id, "题", "作者", Content(lengths), Lengths(lengths)});
        Write("PoemConfig", Poems(rows));
        ASSERT_TRUE(Load(PoemConfigTable::Inst())) << lastError;
    }
    // Ids run from 1 to n without gaps, so an id is its table position + 1; the window tests turn
    // ids into bounds that way.
    void LoadLevels(int n) {
        std::vector<LevelRow> rows;
        for (int i = 1; i <= n; ++i) rows.push_back({i, 1, 10});
        Write("LevelConfig", Levels(rows));
        ASSERT_TRUE(Load(LevelConfigTable::Inst())) << lastError;
    }
    // Counts UTF-16 units, one for each character used here; size() would count three UTF-8 bytes
    // apiece.
    int LengthOf(int sign) { return PoemWrapper::Utf16Length(data.GetSingleLine(sign)); }

    PoemData data;
};

// 12002 splits into poem 12 and index 2, its third single line. The four single lines make two
// entries in lineList, one per sentence.
TEST_F(PoemDataTest, SignNamesASingleLineOfAPoem) {
    Write("PoemConfig",
          Poems({{12, "题", "作者", "一二三四五，六七八九十。甲乙丙丁戊，己庚辛壬癸。", "5|5|5|5"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    EXPECT_EQ(data.GetSingleLine(12002), "甲乙丙丁戊");
    EXPECT_EQ(data.GetPoemWrapper(12)->lineList.size(), 2u);
    // Starts the log afresh, so the count of two below covers just the failed lookups.
    log.Clear();
    EXPECT_EQ(data.GetSingleLine(13000), "") << "a missing poem";
    EXPECT_EQ(data.GetSingleLine(12009), "") << "an index beyond the poem";
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 2u);
}

// Small tables take the literal shuffle-and-walk path, large ones the sampled path; both must obey.
class ChoiceRulesTest : public PoemDataTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChoiceRulesTest, DistractorsComeFromTheLengthAndItsNeighboursOnly) {
    // Every length 1..10 appears in every poem.
    std::vector<std::pair<int, std::vector<int>>> poems;
    // Gives each length one candidate per poem, 6 or 300 in all; length 7, for example, sits at
    // 1006, 2006, 3006 and so on.
    for (int id = 1; id <= GetParam(); ++id) poems.push_back({id, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
    LoadPoems(poems);
    // Lengths that may appear beside the answer. 7 draws on 5 and 6, and 2 on 3 and 4, while 1 and
    // 10 stay with their own length although the table holds others next to them.
    const std::map<int, std::set<int>> allowed = {
        {7, {7, 5, 6}}, {9, {9, 7, 8}}, {2, {2, 3, 4}}, {1, {1}}, {10, {10}}};
    for (auto& [length, lengths] : allowed) {
        int lineIndex = length - 1;  // poem 1's single line of that length
        for (int round = 0; round < 40; ++round) {
            auto signs = data.GetRandomSelectionSignList(1, lineIndex, length);
            ASSERT_EQ(signs.size(), 4u);
            EXPECT_EQ(std::set<int>(signs.begin(), signs.end()).size(), 4u) << "signs are distinct";
            EXPECT_NE(std::find(signs.begin(), signs.end(), 1000 + lineIndex), signs.end())
                << "answer present";
            int sameLength = 0;
            for (int s : signs) {
                EXPECT_TRUE(lengths.count(LengthOf(s))) << "length " << length << " drew " << LengthOf(s);
                sameLength += LengthOf(s) == length;
            }
            // The answer counts as one, so 2 means that at least one other choice shares its
            // length.
            EXPECT_GE(sameLength, 2) << "one distractor has the answer's own length";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TableSizes, ChoiceRulesTest, ::testing::Values(6, 300));

TEST_F(PoemDataTest, ShortCandidateListsKeepTheAnswerFirst) {
    // Length 4 exists only twice; its neighbours 3 and 5 do not exist at all.
    LoadPoems({{1, {4, 7}}, {2, {4, 7}}});
    for (int round = 0; round < 20; ++round) {
        auto signs = data.GetRandomSelectionSignList(1, 0, 4);
        // Compared without sorting: with a single distractor the order is fixed, 1000 and then
        // 2000. The list stays short instead of being padded to four.
        ASSERT_EQ(signs, (std::vector<int>{1000, 2000}));
    }
    auto alone = data.GetRandomSelectionSignList(1, 1, 12);  // a length nobody lists
    EXPECT_EQ(alone, (std::vector<int>{1001}));
}

// Repeated rows: many candidate entries but few distinct signs.
TEST_F(PoemDataTest, RepeatedRowsEndWithTheChoicesThatExistOnBothPaths) {
    // 300 rows of two lines make 600 entries but only the signs 1000 and 1001, so a draw that
    // insisted on four distinct signs would never end.
    std::vector<std::pair<int, std::vector<int>>> poems(300, {1, {5, 5}});
    LoadPoems(poems);
    // Threshold 0 forces the sampled path and SIZE_MAX the literal one, whatever the table size.
    for (size_t threshold : {size_t{0}, SIZE_MAX}) {
        data.sampleAbove = threshold;
        for (int round = 0; round < 20; ++round) {
            auto signs = data.GetRandomSelectionSignList(1, 0, 5);
            std::sort(signs.begin(), signs.end());
            ASSERT_EQ(signs, (std::vector<int>{1000, 1001})) << threshold;
        }
    }
}

// The sampled and the literal path draw each set of choices equally often (chi-square test of
// homogeneity over many draws of one fixed seed, on a table with repeated rows of unequal counts).
TEST_F(PoemDataTest, SampledAndLiteralPathsGiveTheSameDistributionOfChoices) {
    std::vector<std::pair<int, std::vector<int>>> poems;
    // Repeated rows add entries for the same signs and so weight the draw: sign 1000 gets 100
    // entries, 2000 gets 50 and 3000 gets 30.
    auto repeat = [&](int id, std::vector<int> lengths, int times) {
        for (int k = 0; k < times; ++k) poems.push_back({id, lengths});
    };
    repeat(1, {5, 5}, 100);
    repeat(2, {5}, 50);
    repeat(3, {4}, 30);
    repeat(4, {6, 6}, 20);
    repeat(5, {4, 7}, 5);
    LoadPoems(poems);

    constexpr int kDraws = 20000;
    std::map<std::vector<int>, std::array<int, 2>> counts;
    // Seeded once, ahead of both paths: the run is repeatable, yet the second path goes on in the
    // random stream instead of replaying the first one's numbers.
    eng::Random::InitState(2024);
    for (int path = 0; path < 2; ++path) {
        data.sampleAbove = path == 0 ? 0 : SIZE_MAX;
        for (int i = 0; i < kDraws; ++i) {
            auto signs = data.GetRandomSelectionSignList(1, 0, 5);
            ASSERT_EQ(signs.size(), 4u);
            // Sorting lets the same four signs in another order fall under one key.
            std::sort(signs.begin(), signs.end());
            ++counts[signs][path];
        }
    }
    ASSERT_GE(counts.size(), 5u);
    double chi2 = 0;
    for (auto& [set, n] : counts) {
        // Both paths draw equally often, so each should supply half of a set's total. Counts of
        // 120 and 80 expect 100 and add 4 + 4 = 8. The total is at least 1, since a set enters the
        // map only when drawn.
        double expected = (n[0] + n[1]) / 2.0;
        for (int c : n) chi2 += (c - expected) * (c - expected) / expected;
    }
    // Upper 0.1 % point of chi-square (Wilson-Hilferty) for the categories seen.
    double df = static_cast<double>(counts.size() - 1);
    double a = 2.0 / (9.0 * df);
    // Five sets, for example, give df = 4, a = 0.0556 and a limit of about 18.7.
    double critical = df * std::pow(1.0 - a + 3.09 * std::sqrt(a), 3.0);
    EXPECT_LT(chi2, critical) << counts.size() << " choice sets";
}

TEST_F(PoemDataTest, TheReturnedListIsReusedByTheNextCall) {
    LoadPoems({{1, {5, 5, 5, 5}}, {2, {5, 5, 5, 5}}});
    // Held by reference on purpose: the list belongs to data and the next call refills it. A
    // caller that needs the signs for longer must copy them, as the tests using plain auto do.
    const auto& first = data.GetRandomSelectionSignList(1, 0, 5);
    EXPECT_EQ(first[0] / 1000 == 1 || first[0] / 1000 == 2, true);
    // 2003 is the answer of this second call, so its list must contain it, and the old reference
    // must show it.
    data.GetRandomSelectionSignList(2, 3, 5);
    EXPECT_NE(std::find(first.begin(), first.end(), 2003), first.end());
    auto texts = data.GetRandomSelection(1, 0, 5);
    EXPECT_EQ(texts.size(), 4u);
    for (auto& t : texts) EXPECT_EQ(t, "字字字字字");
}

struct WindowCase {
    int levels;
    int maxScore;
    int low, high;
};

class RankWindowTest : public PoemDataTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RankWindowTest, LevelsComeFromTheWindowTheScorePlaces) {
    const auto& c = GetParam();
    LoadLevels(c.levels);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        auto ids = data.GetRandomLevels(c.maxScore, 1);
        ASSERT_EQ(ids.size(), 1u);
        ASSERT_GE(ids[0], c.low + 1);  // level ids are positions + 1 here
        ASSERT_LE(ids[0], c.high);
        seen.insert(ids[0]);
    }
    EXPECT_GT(seen.size(), 10u);
    std::string expected = c.maxScore >= 1000000 ? fmt::format("{} > 1000000, [0, {}]", c.maxScore, c.levels)
                                                 : fmt::format("随机范围: [{}, {}]", c.low, c.high);
    EXPECT_TRUE(log.Contains(expected)) << expected;
}

// The rows fit a window of 100 positions around score * levels / 1000000, pushed back inside the
// table: 51000 of 1000 levels gives 51 and [1, 101], 999999 gives 999 and [900, 1000]. With 60
// levels, or from 1000000 points on, the window is the whole table.
INSTANTIATE_TEST_SUITE_P(Windows, RankWindowTest,
                         ::testing::Values(WindowCase{1000, 0, 0, 100},
                                           // The last score before the window moves on (the anchor is cut,
                                           // not rounded) and the first that moves it.
                                           WindowCase{1000, 50999, 0, 100}, WindowCase{1000, 51000, 1, 101},
                                           WindowCase{1000, 500000, 450, 550},
                                           WindowCase{1000, 999999, 900, 1000},
                                           WindowCase{1000, 1000000, 0, 1000},
                                           WindowCase{1000, 5000000, 0, 1000}, WindowCase{60, 0, 0, 60},
                                           WindowCase{60, 999999, 0, 60}));

TEST_F(PoemDataTest, TooFewLevelsInTheWindowGiveWhatThereIsWithAnError) {
    LoadLevels(3);
    auto ids = data.GetRandomLevels(0, 5);
    // Compared as a set because the order is random; asking for 5 of 3 levels yields each one
    // once.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "3 distinct levels"));
}

TEST_F(PoemDataTest, RandomLineSkipsShortLinesAndFailsSoundlyWithoutOne) {
    Write("PoemConfig",
          Poems({{1, "题", "作者", "一，二三。四，五。", "1|2|1|1"}, {2, "题", "作者", "一，二。", "1|1"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    auto wrapper = data.GetPoemWrapper(1);
    for (int i = 0; i < 30; ++i) {
        std::string line;
        int index = 0;
        ASSERT_TRUE(wrapper->GetRandomLine(line, index));
        EXPECT_EQ(index, 1);
        EXPECT_EQ(line, "二三");
    }
    // Filled with junk first, so the checks prove that a failed call resets both outputs. Poem 2
    // has one-character lines only, which are never picked.
    std::string line = "x";
    int index = 5;
    EXPECT_FALSE(data.GetPoemWrapper(2)->GetRandomLine(line, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(line.empty());
}

TEST_F(PoemDataTest, APoemIsCutOnceWhileTheTableHoldsItsRow) {
    Write("PoemConfig",
          Poems({{12, "题", "作者", "一二三四五，六七八九十。甲乙丙丁戊，己庚辛壬癸。", "5|5|5|5"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    auto first = data.GetPoemWrapper(12);
    ASSERT_TRUE(first);
    EXPECT_EQ(data.GetPoemWrapper(12).get(), first.get()) << "every question of a poem shares its cut";
    EXPECT_EQ(data.GetSingleLine(12002), "甲乙丙丁戊");

    // A table loaded anew is cut anew: other text under the same id, and a poem it no longer holds.
    eng::GameObject::Destroy(PoemConfigTable::Inst()->gameObject());
    Write("PoemConfig", Poems({{12, "题", "作者", "子丑寅卯辰，巳午未申酉。", "5|5"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    EXPECT_EQ(data.GetSingleLine(12001), "巳午未申酉");
    EXPECT_EQ(data.GetPoemWrapper(12)->singleLineList.size(), 2u);
    // The old wrapper owns its text: it still has a third line, though poem 12 now has two.
    EXPECT_EQ(first->singleLineList.at(2), "甲乙丙丁戊") << "a cut already handed out stays whole";
    eng::GameObject::Destroy(PoemConfigTable::Inst()->gameObject());
    Write("PoemConfig", Poems({{13, "题", "作者", "子丑寅卯辰，巳午未申酉。", "5|5"}}));
    ASSERT_TRUE(Load(PoemConfigTable::Inst()));
    log.Clear();
    EXPECT_EQ(data.GetPoemWrapper(12), nullptr);
    EXPECT_EQ(data.GetSingleLine(12001), "");
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 2u);
}

}  // namespace
