#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/ui/TextLayout.h"

using namespace eng;

namespace {

/// Lines of a text laid out at font size 10 (CJK 10 wide, Latin 5.5) in a box `width` wide.
std::vector<std::string> Lines(std::string_view text, float width, float height = 1000) {
    TextLayoutSettings s;
    s.size = {width, height};
    s.fontSize = 10;
    std::vector<std::string> out;
    for (auto& l : TextLayout::Build(text, s, DefaultTextMeasurer()).lines) out.push_back(l.text);
    return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST(TextLayoutTest, ChineseBreaksBetweenAnyTwoCharacters) {
    EXPECT_EQ(Lines("床前明月光疑是地上霜", 50), (V{"床前明月光", "疑是地上霜"}));
    EXPECT_EQ(Lines("床前明月光疑是地上霜", 45), (V{"床前明月", "光疑是地", "上霜"}));
}

TEST(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    // "，" would land alone on line 2: the character before it moves down with it.
    EXPECT_EQ(Lines("床前明月光，疑是地上霜。", 50), (V{"床前明月", "光，疑是地", "上霜。"}));
    EXPECT_EQ(Lines("他说：「春眠不觉晓」", 40), (V{"他说：", "「春眠不", "觉晓」"}));
}

TEST(TextLayoutTest, LatinWordsStayWholeInMixedText) {
    EXPECT_EQ(Lines("hello world", 40), (V{"hello ", "world"}));
    EXPECT_EQ(Lines("李白poet杜甫", 40), (V{"李白", "poet杜", "甫"}));
    EXPECT_EQ(Lines("V1.25版本", 40), (V{"V1.25版", "本"}));
    // A word wider than the line is cut where it must be.
    EXPECT_EQ(Lines("abcdefghij", 30), (V{"abcde", "fghij"}));
}

TEST(TextLayoutTest, ExplicitBreaksAndEmptyLinesAreKept) {
    EXPECT_EQ(Lines("春眠\n\n不觉晓", 100), (V{"春眠", "", "不觉晓"}));
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    TextLayoutSettings s;
    s.size = {100, 100};
    s.fontSize = 10;
    s.alignment = TextAnchor::MiddleCenter;
    auto r = TextLayout::Build("春眠", s, DefaultTextMeasurer());
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.lines[0].x, 40);
    EXPECT_FLOAT_EQ(r.lines[0].top, (100 - 12) / 2.0f);
    s.alignment = TextAnchor::LowerRight;
    r = TextLayout::Build("春眠", s, DefaultTextMeasurer());
    EXPECT_FLOAT_EQ(r.lines[0].x, 80);
    EXPECT_FLOAT_EQ(r.lines[0].top, 88);
    EXPECT_FLOAT_EQ(r.runs[0].baseline, 88 + 9);
}

TEST(TextLayoutTest, LineSpacingAndTruncation) {
    TextLayoutSettings s;
    s.size = {20, 30};
    s.fontSize = 10;
    s.lineSpacing = 1.5f;  // lines 18 apart: one fits in 30
    auto r = TextLayout::Build("一二三四五六", s, DefaultTextMeasurer());
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.truncated);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    r = TextLayout::Build("一二三四五六", s, DefaultTextMeasurer());
    EXPECT_EQ(r.lines.size(), 3u);
    EXPECT_FLOAT_EQ(r.lines[2].top, 36);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    r = TextLayout::Build("一二三四五六", s, DefaultTextMeasurer());
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FLOAT_EQ(r.contentWidth, 60);
}

TEST(TextLayoutTest, InvisibleRunsKeepTheirPlace) {
    // The answer overlay: text around the line is transparent, the line shows where the placeholders were.
    TextLayoutSettings s;
    s.size = {1000, 100};
    s.fontSize = 10;
    s.color = Color(0.2f, 0.2f, 0.2f, 0.5f);
    auto r = TextLayout::Build("<color=#00000000>床前</color>明月<color=#00000000>光</color>", s,
                               DefaultTextMeasurer());
    ASSERT_EQ(r.runs.size(), 3u);
    EXPECT_EQ(r.runs[0].color.a, 0);
    EXPECT_EQ(r.runs[1].text, "明月");
    EXPECT_FLOAT_EQ(r.runs[1].x, 20);
    EXPECT_EQ(r.runs[1].color, s.color) << "untagged text takes the text's colour";
    EXPECT_FLOAT_EQ(r.runs[2].x, 40);
    EXPECT_EQ(r.runs[1].glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(r.runs[1].glyphs[1].x, 30);
    // Same places as the plain text: the overlay lies exactly over the poem.
    auto plain = TextLayout::Build("床前明月光", s, DefaultTextMeasurer());
    EXPECT_EQ(plain.lines[0].width, r.lines[0].width);
}

TEST(TextLayoutTest, TagColoursAreFadedWithTheText) {
    TextLayoutSettings s;
    s.size = {100, 100};
    s.fontSize = 10;
    s.color = Color(1, 1, 1, 0.5f);
    auto r = TextLayout::Build("<color=#FF0000FF>红</color>", s, DefaultTextMeasurer());
    EXPECT_FLOAT_EQ(r.runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(r.runs[0].color.r, 1);
    s.richText = false;
    s.size = {1000, 100};
    r = TextLayout::Build("<color=#FF0000FF>红</color>", s, DefaultTextMeasurer());
    EXPECT_EQ(r.lines[0].text, "<color=#FF0000FF>红</color>");
}

TEST(Utf8Test, DecodesEncodesAndCountsCodePoints) {
    EXPECT_EQ(Utf8::Length("春a眠𠀀"), 4u);
    EXPECT_EQ(Utf8::Prefix("春a眠", 2), "春a");
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("春a眠𠀀")), "春a眠𠀀");
    EXPECT_EQ(Utf8::Decode("\xff"
                           "a"),
              (std::u32string{0xFFFD, U'a'}));
    EXPECT_EQ(Utf8::Decode("\xe6\x98"), (std::u32string{0xFFFD, 0xFFFD}));
    // Bytes that never lead a sequence stay replacement characters even before continuation bytes.
    EXPECT_EQ(Utf8::Decode("\xf8\x80\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf8::Decode("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));
}
