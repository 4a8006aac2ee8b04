#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace eng;

namespace {

struct Piece {
    std::string text;
    std::string color;  // "" for the text's own colour, else "#RRGGBBAA"
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> Pieces(std::string_view text) {
    std::vector<Piece> out;
    for (auto& s : RichText::Parse(text)) out.push_back({s.text, s.color ? s.color->ToHex() : ""});
    return out;
}

struct Case {
    const char* input;
    std::vector<Piece> expected;
};

}  // namespace

TEST(RichTextTest, ParsesColourTagsSoundly) {
    const std::vector<Case> cases = {
        {"plain", {{"plain", ""}}},
        {"<color=#00000000>hidden</color>shown", {{"hidden", "#00000000"}, {"shown", ""}}},
        {"a<color=#FF0000>b</color>c", {{"a", ""}, {"b", "#FF0000FF"}, {"c", ""}}},
        {"<color=#ff000080>x</color>", {{"x", "#FF000080"}}},
        // Nested: the inner tag wins until its close, then the outer one again.
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>",
         {{"r", "#FF0000FF"}, {"g", "#00FF00FF"}, {"r", "#FF0000FF"}}},
        // Left open: colours to the end.
        {"a<color=#0000FF>b", {{"a", ""}, {"b", "#0000FFFF"}}},
        // Malformed tags and a stray close are text.
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", ""}}},
        {"<color=#FF00>x", {{"<color=#FF00>x", ""}}},
        {"<color=#FF0000", {{"<color=#FF0000", ""}}},
        {"a</color>b", {{"a</color>b", ""}}},
        {"<b>x</b> 1 < 2", {{"<b>x</b> 1 < 2", ""}}},
        {"", {}},
        // Quoted values are accepted.
        {"<color=\"#112233\">q</color>", {{"q", "#112233FF"}}},
        // Chinese text inside tags is kept byte for byte.
        {"<color=#00000000>．．．．．</color>", {{"．．．．．", "#00000000"}}},
    };
    for (auto& c : cases) EXPECT_EQ(Pieces(c.input), c.expected) << c.input;
}

TEST(RichTextTest, StripGivesTheReadableText) {
    EXPECT_EQ(RichText::Strip("<color=#00000000>床前</color>明月光<color=#FF0000>，</color>"),
              "床前明月光，");
}
