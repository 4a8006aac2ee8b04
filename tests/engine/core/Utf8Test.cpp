/*
 * Checks that decoding, counting, validating, repairing, encoding, cutting and trimming UTF-8
 * share one view of malformed bytes. One table feeds the same bytes to several functions, so their
 * answers are compared with each other as well as with the expected code points. The remaining
 * tests cover input that can't be encoded, positions counted in code points, and which characters
 * count as space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace {

using eng::Utf8;

constexpr char32_t R = Utf8::kReplacement;

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string decoded;
};

// One rule: each byte outside a well-formed sequence becomes one U+FFFD and decoding resumes at the next.
TEST(Utf8Test, EachBadByteBecomesOneReplacement) {
    const DecodeCase cases[] = {
        {"empty", "", U""},
        {"ascii", "ab", U"ab"},
        {"two, three and four bytes", "\xc2\xa9\xe6\x98\xa5\xf0\x9f\x8c\x99", U"\u00a9\u6625\U0001F319"},
        {"a real replacement character", "\xef\xbf\xbd", {R}},
        {"lone continuation", "a\x80z", {'a', R, 'z'}},
        {"continuations in a row", "\x80\xbf", {R, R}},
        {"C0 and C1 leads (always overlong)", "\xc0\xaf\xc1\xbf", {R, R, R, R}},
        {"F5 to FF never lead", "\xf5\xf8\xfe\xff", {R, R, R, R}},
        {"five-byte form", "\xf8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"truncated at the end", "\xe6\x98", {R, R}},
        {"truncated before ASCII", "\xe6\x98x", {R, R, 'x'}},
        {"truncated four-byte before a good one", "\xf0\x9f\xe6\x98\xa5", {R, R, U'\u6625'}},
        {"lead then lead", "\xc3\xc3\xa9", {R, U'\u00e9'}},
        {"overlong three-byte", "\xe0\x80\xaf", {R, R, R}},
        {"overlong four-byte", "\xf0\x80\x80\xaf", {R, R, R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"largest code point", "\xf4\x8f\xbf\xbf", {U'\U0010FFFF'}},
        {"nul stays a character", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded);
        // A bad byte counts as one code point: "\xe6\x98x" has length 3.
        EXPECT_EQ(Utf8::Length(c.bytes), c.decoded.size());
        // Repair must equal decoding and encoding again, so "a\x80z" grows from 3 bytes to 5.
        EXPECT_EQ(Utf8::ToValid(c.bytes), Utf8::Encode(c.decoded));
        // U+FFFD in the result normally betrays bad input. The exception is the case whose bytes
        // spell that character themselves, which is well-formed.
        bool clean = c.decoded.find(R) == std::u32string::npos || c.bytes == "\xef\xbf\xbd";
        EXPECT_EQ(Utf8::IsValid(c.bytes), clean);
        if (clean) {
            EXPECT_EQ(Utf8::ToValid(c.bytes), c.bytes) << "well-formed text comes back unchanged";
        }
    }
}

TEST(Utf8Test, EncodingRefusesWhatIsNoCodePoint) {
    // The expected literal is split because a hex escape takes as many hex digits as follow, and
    // the letter a would be read as part of it.
    EXPECT_EQ(Utf8::Encode(U"\u6625a"),
              "\xe6\x98\xa5"
              "a");
    // A surrogate, and below it a value past U+10FFFF, each become the three bytes of U+FFFD.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800}), "\xef\xbf\xbd");
    EXPECT_EQ(Utf8::Encode(std::u32string{0x110000}), "\xef\xbf\xbd");
}

TEST(Utf8Test, CountingAndCuttingGoByCodePoints) {
    // The first character takes 3 bytes and the letter 1, so index 2 starts at byte 4. Index 9
    // lies past the three code points and gives the full size, 7.
    EXPECT_EQ(Utf8::OffsetOf("春a眠", 2), 4u);
    EXPECT_EQ(Utf8::OffsetOf("春a眠", 9), 7u);
    // Cutting keeps the bad byte as it is and does not replace it.
    EXPECT_EQ(Utf8::Prefix("\xff春", 1), "\xff") << "a bad byte counts as one";
}

TEST(Utf8Test, TrimDropsUnicodeSpaceAtBothEndsOnly) {
    struct Case {
        const char* what;
        std::string text;
        std::string trimmed;
    };
    // Space inside the text stays, and text made only of space becomes empty.
    const std::vector<Case> cases = {
        {"ascii blanks", " \t\n李白\r\v\f ", "李白"},
        {"no-break, ideographic, narrow and em spaces, line separator",
         "\xC2\xA0\xE3\x80\x80李 白\xE2\x80\xAF\xE2\x80\x83\xE2\x80\xA8", "李 白"},
        {"only space", "\xE3\x80\x80 \t", ""},
        {"a bad byte is no space", " \xff ", "\xff"},
        {"zero-width space is kept", "\xE2\x80\x8B李", "\xE2\x80\x8B李"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8::Trim(c.text), c.trimmed);
    }
}

}  // namespace
