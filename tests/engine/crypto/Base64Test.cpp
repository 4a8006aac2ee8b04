/*
 * Pins down Base64 in both directions: the standard vectors fix the exact text, a run over the 256
 * byte values shows that binary data survives, and a list of malformed strings must be refused.
 * Decode returns an optional, so the tests check that it holds a value before reading it.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"

namespace {

TEST(Base64Test, EncodesTheStandardVectors) {
    // RFC 4648, section 10.
    std::pair<const char*, const char*> cases[] = {{"", ""},
                                                   {"f", "Zg=="},
                                                   {"fo", "Zm8="},
                                                   {"foo", "Zm9v"},
                                                   {"foob", "Zm9vYg=="},
                                                   {"fooba", "Zm9vYmE="},
                                                   {"foobar", "Zm9vYmFy"}};
    for (auto [plain, coded] : cases) {
        EXPECT_EQ(eng::Base64::Encode(std::string_view(plain)), coded);
        // For the empty string the result must be a present but empty value, which keeps it apart
        // from a refusal.
        auto decoded = eng::Base64::Decode(coded);
        ASSERT_TRUE(decoded) << coded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, RoundTripsEveryByte) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    auto decoded = eng::Base64::Decode(eng::Base64::Encode(all));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, all);
}

TEST(Base64Test, RefusesWhatIsNotBase64AndSkipsWhiteSpace) {
    // Covers wrong padding lengths, a foreign character, padding at the start or in the middle,
    // and the URL alphabet's '-' and '_', which are refused rather than treated as '+' and '/'.
    for (const char* bad : {"Zg=", "Zg===", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg==", "Zm-v", "Zm_v"}) {
        EXPECT_FALSE(eng::Base64::Decode(bad)) << bad;
    }
    auto spaced = eng::Base64::Decode("Zm9v\r\nYmFy ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "foobar");
}

}  // namespace
