/*
 * Checks how source poems become quiz content: SelectPoems filters, numbers and measures them,
 * PlanLevels orders the chosen poems by difficulty, and LevelSeconds gives the time for a length.
 */
#include <gtest/gtest.h>

#include "PoemContent.h"

using content::SourcePoem;

TEST(PoemContentTest, SelectionDropsDuplicatesAndPoemsWithoutAQuestionLine) {
    std::vector<SourcePoem> src = {
        {"春晓", "孟浩然", "春眠不觉晓，处处闻啼鸟。"},
        {"春晓（重）", "孟浩然", "春眠不觉晓， 处处闻啼鸟。\n"},  // the same single lines
        {"一字", "某", "一，二。三！"},                           // no line of two characters
        {"𡵓", "某", "𡵓石，山高。"},
    };
    content::PoemStats stats;
    auto poems = content::SelectPoems(src, &stats);
    ASSERT_EQ(poems.size(), 2u);
    // The second poem has another title, an extra space and a line break, yet it counts as a
    // duplicate because its single lines are equal.
    EXPECT_EQ(stats.duplicates, 1);
    EXPECT_EQ(stats.withoutQuestionLine, 1);
    EXPECT_EQ(poems[0].id, 1);
    // Ids are given after filtering: the fourth source poem gets 2, since the second and third
    // were dropped.
    EXPECT_EQ(poems[1].id, 2);
    EXPECT_EQ(poems[0].lengths, std::vector<int>({5, 5}));
    EXPECT_EQ(poems[1].lengths, std::vector<int>({3, 2}));  // U+21D53 takes two UTF-16 code units
    EXPECT_EQ(content::JoinLengths(poems[0].lengths), "5|5");
    EXPECT_EQ(poems[0].sideDifficulty, 10);
    for (auto& p : poems) {
        EXPECT_GE(p.mainDifficulty, 1);
        EXPECT_LE(p.mainDifficulty, 100);
    }
}

TEST(PoemContentTest, LevelsRunFromEasyToHardWithoutGaps) {
    std::vector<SourcePoem> src = {
        {"长", "某",
         "天地玄黄宇宙洪荒，日月盈昃辰宿列张。寒来暑往秋收冬藏，闰余成岁律吕调阳。云腾致雨露结为霜，金生丽水"
         "玉出昆冈。"},
        {"短", "某", "天地日月，寒来暑往。"},
        {"中", "某", "天地玄黄宇宙洪荒，日月盈昃辰宿列张。"},
    };
    auto poems = content::SelectPoems(src);
    auto levels = content::PlanLevels(poems);
    ASSERT_EQ(levels.size(), 3u);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].levelId, static_cast<int>(i) + 1);
    for (size_t i = 1; i < levels.size(); ++i) {
        // Poem ids start at 1 and follow the vector's order, so id minus one is the index.
        const auto& before = poems[static_cast<size_t>(levels[i - 1].poemId - 1)];
        const auto& after = poems[static_cast<size_t>(levels[i].poemId - 1)];
        EXPECT_LE(before.mainDifficulty, after.mainDifficulty);
    }
    EXPECT_NE(levels[0].poemId, 1);  // the longest poem does not come first
    EXPECT_EQ(levels[0].time, 15);
}

TEST(PoemContentTest, LevelTimeGrowsWithLengthWithinBounds) {
    // Lengths 0 and 20 both give the lower bound of 15, and 5000 gives the upper bound of 90.
    EXPECT_EQ(content::LevelSeconds(0), 15);
    EXPECT_EQ(content::LevelSeconds(20), 15);
    EXPECT_GT(content::LevelSeconds(120), content::LevelSeconds(56));
    EXPECT_EQ(content::LevelSeconds(5000), 90);
}
