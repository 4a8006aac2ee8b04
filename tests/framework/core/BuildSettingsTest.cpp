/*
 * Checks how BuildSettings turns its JSON resource into service addresses and AES key bytes. Inst
 * hands out a shared object by reference, so the fixture resets it on both sides of a test, and a
 * resource has to be in place before the first Inst call. Problems do not throw: they are logged
 * under the quoted name and leave the field empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "framework/core/BuildSettings.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

class BuildSettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BuildSettings::Reset();
    }
    void TearDown() override {
        BuildSettings::Reset();
        EngineFixture::TearDown();
    }
    TempAssetRoot assets;
};

TEST_F(BuildSettingsTest, ReadsAddressesAndCipherBytes) {
    assets.WriteResource("BuildSettings", R"({"BackendBaseUrl":"https://api.test/","FeedbackMail":"f@test",
        "UserTermUrl":"https://t","PrivacyUrl":"https://p","CipherKey":"000102030405060708090A0B0C0D0E0F",
        "CipherIV":"ffeeddccbbaa99887766554433221100"})");
    auto& s = BuildSettings::Inst();
    EXPECT_EQ(s.BackendBaseUrl, "https://api.test") << "no trailing slash";
    EXPECT_EQ(s.FeedbackMail, "f@test");
    EXPECT_EQ(s.UserTermUrl, "https://t");
    EXPECT_EQ(s.PrivacyUrl, "https://p");
    // Thirty-two hex digits make 16 bytes. The size is asserted first because the next check
    // indexes into the vector.
    ASSERT_EQ(s.CipherKey.size(), 16u);
    // Byte 10 comes from digits 20 and 21, "0A". The key uses upper-case digits and the IV
    // lower-case ones, so both spellings are exercised.
    EXPECT_EQ(s.CipherKey[10], 0x0A);
    ASSERT_EQ(s.CipherIV.size(), 16u);
    EXPECT_EQ(s.CipherIV[0], 0xFF);
}

TEST_F(BuildSettingsTest, BadHexIsLoggedAndLeavesTheKeyEmpty) {
    // Two ways to be bad: "zz" has the right length for a byte but no hex digits, while "abc" is
    // an odd number of valid digits.
    assets.WriteResource("BuildSettings", R"({"CipherKey":"zz","CipherIV":"abc"})");
    auto& s = BuildSettings::Inst();
    EXPECT_TRUE(s.CipherKey.empty());
    EXPECT_TRUE(s.CipherIV.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"CipherKey\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"CipherIV\""));
}

TEST_F(BuildSettingsTest, MissingResourceIsLogged) {
    auto& s = BuildSettings::Inst();
    EXPECT_TRUE(s.BackendBaseUrl.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"BuildSettings\""));
}

TEST_F(BuildSettingsTest, ShippedSettingsAreComplete) {
    eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
    auto& s = BuildSettings::Inst();
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the address begins with the prefix.
    EXPECT_EQ(s.BackendBaseUrl.rfind("https://", 0), 0u);
    EXPECT_FALSE(s.FeedbackMail.empty());
    EXPECT_FALSE(s.UserTermUrl.empty());
    EXPECT_FALSE(s.PrivacyUrl.empty());
    EXPECT_EQ(s.CipherKey.size(), 16u);
    EXPECT_EQ(s.CipherIV.size(), 16u);
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
    eng::Resources::SetAssetRoot(assets.Path());
}

}  // namespace
