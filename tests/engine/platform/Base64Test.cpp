/*
 * Checks the Base64 coder in both directions with fixed pairs, a round trip of each byte value,
 * and malformed texts that decoding must refuse with an empty result.
 */
#include "engine/platform/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"{\"code\":0}", "eyJjb2RlIjowfQ=="},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(eng::Base64::Encode(plain), coded);
        EXPECT_EQ(eng::Base64::Decode(coded), plain);
    }
}

TEST(Base64, BinaryBytesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    const std::string coded = eng::Base64::Encode(bytes);
    EXPECT_EQ(coded.find('\n'), std::string::npos);
    EXPECT_EQ(eng::Base64::Decode(coded), bytes);
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    // Covers missing or excess padding, padding before the end, foreign characters, white space,
    // joined texts and the URL-safe alphabet.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!g==", "Zm9v Yg==", "Zg==Zg==", "=Zg=", "Zm\n9v", "-_8="}) {
        EXPECT_FALSE(eng::Base64::Decode(bad)) << bad;
    }
}

}  // namespace
