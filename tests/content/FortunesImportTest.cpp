/*
 * Feeds ParseFortuneText short samples whose records are split by lines with a percent sign, and
 * compares the titles, authors and contents that come back. The samples cover colour codes, poems
 * in parts, prefaces, incomplete records and punctuation.
 */
#include <gtest/gtest.h>

#include "FortunesImport.h"

using content::ParseFortuneText;

TEST(FortunesImportTest, ReadsTangRecordsAndStripsColourCodes) {
    auto poems = ParseFortuneText(
        "\x1b[32m《春晓》\x1b[m\n\x1b[33m作者：孟浩然\x1b["
        "m\n春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。\n%\n"
        "\x1b[32m《感遇・其一》\x1b[m\n\x1b[33m作者：张九龄\x1b[m\n兰叶春葳蕤，桂华秋皎洁。\n");
    ASSERT_EQ(poems.size(), 2u);
    EXPECT_EQ(poems[0].title, "春晓");
    EXPECT_EQ(poems[0].author, "孟浩然");
    EXPECT_EQ(poems[0].content, "春眠不觉晓，处处闻啼鸟。\n夜来风雨声，花落知多少。");
    EXPECT_EQ(poems[1].title, "感遇・其一");
}

// The first record holds two part headings and yields two poems, each heading joined to the title;
// the second record makes three. The years in brackets are cut from the author.
TEST(FortunesImportTest, ReadsSongRecordsWithDatesPartsAndLooseSeparators) {
    auto poems = ParseFortuneText(
        "题目:《春居杂兴》二首\n作者:王禹偁（９５４－１００１）\n\n            "
        "其一\n\n两株桃杏映篱斜，妆点商山副使家，\n"
        "何事春风容不得，和莺吹折数枝花。\n\n            其二\n\n春云如兽复如禽，日照风吹浅又深。\n%    \n"
        "题目:《鲁山山行》\n作者:梅尧臣（１００２－１０６０）\n适与野情惬，千山高复低。\n");
    ASSERT_EQ(poems.size(), 3u);
    EXPECT_EQ(poems[0].title, "春居杂兴・其一");
    EXPECT_EQ(poems[0].author, "王禹偁");
    EXPECT_EQ(poems[0].content, "两株桃杏映篱斜，妆点商山副使家，\n何事春风容不得，和莺吹折数枝花。");
    EXPECT_EQ(poems[1].title, "春居杂兴・其二");
    EXPECT_EQ(poems[2].title, "鲁山山行");
    EXPECT_EQ(poems[2].author, "梅尧臣");
}

// Only the first record survives, without its preface and without the title's suffix after the
// dot.
TEST(FortunesImportTest, DropsThePrefaceAndBrokenRecords) {
    auto poems = ParseFortuneText(
        "《琵琶行・并序》\n作者：白居易\n元和十年，余左迁九江郡司马。\n命曰《琵琶行》。\n\n浔阳江头夜送客，枫"
        "叶荻花秋瑟瑟。\n%\n"
        "no title here\n%\n《无作者》\n\n%\n");
    ASSERT_EQ(poems.size(), 1u);
    EXPECT_EQ(poems[0].title, "琵琶行");
    EXPECT_EQ(poems[0].content, "浔阳江头夜送客，枫叶荻花秋瑟瑟。");
}

TEST(FortunesImportTest, ClauseMarksBecomeTheMarksTheQuizCutsAt) {
    auto poems = ParseFortuneText(
        "《观棋长吟》\n作者：某\n愈拜稽首蹈且舞：金石刻画臣能为；\n冥冥花正开、扬扬燕新乳。\n");
    ASSERT_EQ(poems.size(), 1u);
    // The colon and the enumeration comma turn into commas, the semicolon ending a line into a
    // full stop.
    EXPECT_EQ(poems[0].content, "愈拜稽首蹈且舞，金石刻画臣能为。\n冥冥花正开，扬扬燕新乳。");
}
