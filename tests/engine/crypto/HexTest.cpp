/*
 * Checks that Hex writes lower case, reads both cases and refuses malformed text by returning no
 * value.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Hex.h"

namespace {

TEST(HexTest, RoundTripsEveryByteInLowerCase) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    const std::string text = eng::Hex::Encode(all);
    EXPECT_EQ(text.substr(0, 8), "00010203");
    EXPECT_EQ(text.substr(text.size() - 4), "feff");
    auto decoded = eng::Hex::Decode(text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, all);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(eng::Hex::Decode("ABcd"), (std::vector<uint8_t>{0xab, 0xcd}));
    EXPECT_EQ(eng::Hex::Decode(""), std::vector<uint8_t>{});
}

TEST(HexTest, RefusesWhatIsNotAnEvenRunOfDigits) {
    // "0x", "-1" and " 1" have an even length, so the digit check has to catch them.
    for (const char* bad : {"a", "abc", "0g", "-1", "+1", "0x", " 1", "1 "}) {
        EXPECT_FALSE(eng::Hex::Decode(bad)) << bad;
    }
}

}  // namespace
