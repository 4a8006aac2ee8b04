/*
 * Covers how AppConfig chooses a JSON resource by platform, parses it and keeps the outcome for
 * later calls, and how it writes itself back out. The instance and the current platform are shared
 * by the whole process, so the fixture clears the one and restores the other around each of its
 * tests. The usual path is to write a resource, choose a platform if Android is not wanted, call
 * Inst and inspect fields and log. Whenever a test changes the resource or platform after a
 * successful load, it calls Reset first so that the next Inst reads again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "framework/core/AppConfig.h"
#include "framework/core/DevAppConfig.h"
#include "framework/core/iOSAppConfig.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

namespace {

// Holds eight keys and deliberately no "IsChinese": that value follows from Lang, and the write
// test expects it as a ninth key in the output.
constexpr const char* kAndroid =
    R"({"BundleName":"com.test.android","ChannelName":"Android","ProductName":"诗词",
  "Privacy":false,"MarketUrl":"market://x","CustomKey":"0123456789abcdef","Lang":"zh","VERSION":"2.5.9"})";

class AppConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops an instance that an earlier test in the same process may have loaded.
        AppConfig::Reset();
    }
    void TearDown() override {
        AppConfig::Reset();
        // Many tests here never choose a platform and count on Android, so those that switch must
        // not leak their choice.
        eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
        EngineFixture::TearDown();
    }
    TempAssetRoot assets;
};

TEST_F(AppConfigTest, EachPlatformReadsItsOwnResource) {
    assets.WriteResource("AndroidAppConfig", kAndroid);
    assets.WriteResource("iOSAppConfig", R"({"ChannelName":"iOSDevelopment","Lang":"en","VERSION":"1.1"})");
    // Present for the whole test although no editor platform is selected, so choosing it by
    // mistake would show up in the channel names.
    assets.WriteResource("DevAppConfig", R"({"CustomKey":"Dev#Key!1234abcd"})");

    eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
    AppConfig* android = AppConfig::Inst();
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(android->BundleName, "com.test.android");
    EXPECT_EQ(android->ChannelName, "Android");
    EXPECT_EQ(android->ProductName, "诗词");
    EXPECT_FALSE(android->Privacy);
    EXPECT_EQ(android->MarketUrl, "market://x");
    EXPECT_EQ(android->CustomKey, "0123456789abcdef");
    EXPECT_TRUE(android->IsChinese());
    EXPECT_FALSE(android->IsDevelopmentChannel());
    // The same pointer twice shows that a successful load is kept rather than repeated.
    EXPECT_EQ(AppConfig::Inst(), android) << "loaded once";

    // Clears the stored Android object so that the access after the platform switch loads afresh.
    // The old pointer is not used again from here on.
    AppConfig::Reset();
    eng::Platform::SetCurrent(eng::RuntimePlatform::IPhonePlayer);
    AppConfig* ios = AppConfig::Inst();
    ASSERT_NE(ios, nullptr);
    EXPECT_EQ(ios->ChannelName, "iOSDevelopment");
    EXPECT_TRUE(ios->IsDevelopmentChannel());
    EXPECT_FALSE(ios->IsChinese());

    AppConfig::Reset();
    eng::Platform::SetCurrent(eng::RuntimePlatform::Other);
    // All three resources still exist at this point, so the null comes from the platform choice
    // and not from an absent file.
    EXPECT_EQ(AppConfig::Inst(), nullptr) << "no resource for other platforms";
}

TEST_F(AppConfigTest, EditorUsesTheDevelopmentConfiguration) {
    // Supplies the key alone. The channel, language, privacy flag and version expected below must
    // therefore come from the DevAppConfig object itself, and the remaining texts stay empty.
    assets.WriteResource("DevAppConfig", R"({"CustomKey":"Dev#Key!1234abcd"})");
    // A platform resource that would disagree is never read in the editor.
    assets.WriteResource("AndroidAppConfig", R"({"ChannelName":"Android","Lang":"en"})");
    for (auto platform : {eng::RuntimePlatform::WindowsEditor, eng::RuntimePlatform::OSXEditor}) {
        // Without this the second editor platform would merely be handed the object loaded for the
        // first.
        AppConfig::Reset();
        eng::Platform::SetCurrent(platform);
        AppConfig* config = AppConfig::Inst();
        ASSERT_NE(config, nullptr);
        // The cast yields null unless the object behind the base pointer really is a DevAppConfig.
        EXPECT_NE(dynamic_cast<DevAppConfig*>(config), nullptr);
        EXPECT_EQ(config->ChannelName, "Development");
        EXPECT_EQ(config->Lang, "zh");
        EXPECT_TRUE(config->IsChinese());
        EXPECT_TRUE(config->Privacy);
        EXPECT_EQ(config->VERSION, "1.0.0");
        EXPECT_EQ(config->MarketUrl, "");
        EXPECT_EQ(config->BundleName, "");
        EXPECT_EQ(config->ProductName, "");
        EXPECT_EQ(config->CustomKey, "Dev#Key!1234abcd");
        EXPECT_TRUE(config->IsDevelopmentChannel());
    }
}

TEST_F(AppConfigTest, ShippedDevelopmentPasswordHasSixteenCharacters) {
    // Leaves the temporary folder and reads the real assets; the root is put back at the end of
    // the test.
    eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
    eng::Platform::SetCurrent(eng::RuntimePlatform::WindowsEditor);
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->CustomKey.size(), 16u);
    eng::Resources::SetAssetRoot(assets.Path());
}

// Runs on the default Android platform, so the shipped Android resource is the one under test.
TEST_F(AppConfigTest, ShippedAndroidConfigurationIsAReleaseBuild) {
    eng::Resources::SetAssetRoot(POEM_ASSET_DIR);
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->IsDevelopmentChannel());
    // A value here means VERSION starts with a numeric major and minor part, as ParseVersion
    // demands.
    EXPECT_TRUE(config->Version().has_value());
    EXPECT_FALSE(config->CustomKey.empty());
    // Wrongly typed keys are logged while loading goes on, so an empty error list is what rules
    // them out.
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
    eng::Resources::SetAssetRoot(assets.Path());
}

TEST_F(AppConfigTest, DevelopmentPasswordMissingIsLogged) {
    eng::Platform::SetCurrent(eng::RuntimePlatform::WindowsEditor);
    AppConfig* config = AppConfig::Inst();
    // Unlike Android, where a missing resource gives null, the editor still gets a usable object
    // with its presets; only the key is empty and the error names the resource.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->CustomKey, "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "DevAppConfig"));
}

// The language test is an exact match with "zh". An explicit "IsChinese" key in the JSON is
// ignored in both directions, "ZH" does not count, and neither does an absent Lang.
TEST_F(AppConfigTest, IsChineseFollowsLangOnly) {
    struct Case {
        const char* json;
        bool chinese;
    } cases[] = {
        {R"({"Lang":"en"})", false},
        {R"({"Lang":"zh","IsChinese":false})", true},
        {R"({"Lang":"en","IsChinese":true})", false},
        {R"({"Lang":"ZH"})", false},
        {R"({})", false},
    };
    for (const auto& c : cases) {
        AppConfig::Reset();
        assets.WriteResource("AndroidAppConfig", c.json);
        AppConfig* config = AppConfig::Inst();
        ASSERT_NE(config, nullptr) << c.json;
        EXPECT_EQ(config->IsChinese(), c.chinese) << c.json;
    }
}

TEST_F(AppConfigTest, MissingKeysKeepDefaults) {
    // A null value is treated like an absent key: VERSION stays empty and nothing is logged, in
    // contrast to a value of the wrong type.
    assets.WriteResource("AndroidAppConfig", R"({"ChannelName":"Android","VERSION":null})");
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ChannelName, "Android");
    EXPECT_EQ(config->VERSION, "");
    EXPECT_EQ(config->CustomKey, "");
    EXPECT_FALSE(config->Privacy);
    EXPECT_TRUE(log.Lines(eng::LogLevel::Error).empty());
}

TEST_F(AppConfigTest, WrongTypedKeyIsLoggedAndKeepsItsDefault) {
    // A string stands where a flag belongs and a number where text belongs. Each bad key is
    // reported by its quoted name and keeps its default, while the good ChannelName is still
    // taken, so one bad key does not abandon the load.
    assets.WriteResource("AndroidAppConfig", R"({"ChannelName":"Android","Privacy":"yes","VERSION":3})");
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ChannelName, "Android");
    EXPECT_FALSE(config->Privacy);
    EXPECT_EQ(config->VERSION, "");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"Privacy\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"VERSION\""));
}

// A failed load is not remembered. The null from the first access must not stop the second from
// finding the resource once it has been written.
TEST_F(AppConfigTest, MissingResourceYieldsNoneAndIsTriedAgain) {
    EXPECT_EQ(AppConfig::Inst(), nullptr);
    assets.WriteResource("AndroidAppConfig", kAndroid);
    ASSERT_NE(AppConfig::Inst(), nullptr) << "a later access reads the resource again";
    EXPECT_EQ(AppConfig::Inst()->ChannelName, "Android");
}

TEST_F(AppConfigTest, MalformedResourceIsLoggedWithItsNameEveryTime) {
    // The comma before the closing brace makes this invalid JSON.
    assets.WriteResource("AndroidAppConfig", R"({"ChannelName": "Android",)");
    EXPECT_EQ(AppConfig::Inst(), nullptr);
    // Repeated on purpose: since the failure is not stored, the second access parses again and
    // logs again, which gives the two errors counted below.
    EXPECT_EQ(AppConfig::Inst(), nullptr);
    auto errors = log.Lines(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"AndroidAppConfig\""), std::string::npos) << errors[0];

    // Emptying the log ensures that the check below can match only the message for the new
    // content.
    log.Clear();
    // This parses without error but is an array, so the load also has to insist on an object at
    // the top level.
    assets.WriteResource("AndroidAppConfig", R"(["not", "an", "object"])");
    EXPECT_EQ(AppConfig::Inst(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"AndroidAppConfig\""));
}

TEST_F(AppConfigTest, ResourceWithByteOrderMarkIsRead) {
    // The three escaped bytes are the UTF-8 byte order mark. The opening brace is not a hex digit,
    // so it ends the last escape.
    assets.WriteResource("AndroidAppConfig", "\xEF\xBB\xBF{\"ChannelName\":\"Android\"}");
    ASSERT_NE(AppConfig::Inst(), nullptr);
    EXPECT_EQ(AppConfig::Inst()->ChannelName, "Android");
}

// Exactly two names count as development channels. Case and trailing spaces matter: "development"
// and "Development " are both refused.
TEST_F(AppConfigTest, DevelopmentChannelIsExact) {
    struct Case {
        const char* channel;
        bool dev;
    } cases[] = {{"Development", true}, {"iOSDevelopment", true}, {"development", false}, {"iOS", false},
                 {"", false},           {"Development ", false}};
    for (const auto& c : cases) {
        AppConfig::Reset();
        // One braced pair makes a JSON object, for example {"ChannelName":"iOS"}, and dump takes
        // care of the quoting.
        assets.WriteResource("AndroidAppConfig", nlohmann::json{{"ChannelName", c.channel}}.dump());
        ASSERT_NE(AppConfig::Inst(), nullptr);
        EXPECT_EQ(AppConfig::Inst()->IsDevelopmentChannel(), c.dev) << c.channel;
    }
}

TEST(AppConfigVersion, TakesMajorAndMinorAndIgnoresFurtherParts) {
    struct Case {
        const char* text;
        bool ok;
        int major, minor;
    } cases[] = {
        {"1.0.0", true, 1, 0}, {"1.3", true, 1, 3},   {"2.10.7.1", true, 2, 10}, {"1.2.beta", true, 1, 2},
        {"10.0", true, 10, 0}, {"1", false, 0, 0},    {"", false, 0, 0},         {"a.b", false, 0, 0},
        {"1.x", false, 0, 0},  {"1..2", false, 0, 0}, {".5", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto v = AppConfig::ParseVersion(c.text);
        ASSERT_EQ(v.has_value(), c.ok) << c.text;
        // A rejected text has no value to look into, so the number checks must be skipped.
        if (!c.ok) continue;
        EXPECT_EQ(v->major, c.major) << c.text;
        EXPECT_EQ(v->minor, c.minor) << c.text;
    }
}

TEST_F(AppConfigTest, iOSPresetSetsOnlyChannelAndPrivacy) {
    // Built directly, with no resource involved, so the fields show what the type sets before any
    // JSON is applied.
    iOSAppConfig preset;
    EXPECT_EQ(preset.ChannelName, "iOS");
    EXPECT_TRUE(preset.Privacy);
    EXPECT_EQ(preset.Lang, "");
    EXPECT_EQ(preset.VERSION, "");
    EXPECT_EQ(preset.CustomKey, "");
    EXPECT_FALSE(preset.IsChinese());
}

TEST_F(AppConfigTest, WriteConfigWritesNinePropertiesInOrderWithBom) {
    assets.WriteResource("AndroidAppConfig", kAndroid);
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->WriteConfig("Written.json"));
    auto text = eng::Resources::ReadFile(assets.Path() / "Resources" / "Written.json");
    ASSERT_TRUE(text);
    // Guards the two substr calls, which cut the text after the three-byte mark.
    ASSERT_GE(text->size(), 3u);
    EXPECT_EQ(text->substr(0, 3), "\xEF\xBB\xBF");
    // The ordered variant keeps keys as they stand in the text. The plain json type sorts them by
    // name, which would hide the order being checked.
    auto parsed = nlohmann::ordered_json::parse(text->substr(3));
    std::vector<std::string> keys;
    for (auto& [k, v] : parsed.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"BundleName", "ChannelName", "ProductName", "Privacy",
                                              "MarketUrl", "CustomKey", "Lang", "VERSION", "IsChinese"}));
    EXPECT_EQ(parsed["ProductName"], "诗词");
    // Computed from Lang "zh" at writing time, since the source resource has no such key.
    EXPECT_EQ(parsed["IsChinese"], true);

    // What it writes reads back as the same configuration.
    AppConfig::Reset();
    // Puts the written text, mark included, in place of the source resource, so the load below
    // also has to cope with WriteConfig's own byte order mark.
    assets.Write("Resources/AndroidAppConfig.json", *text);
    ASSERT_NE(AppConfig::Inst(), nullptr);
    EXPECT_EQ(AppConfig::Inst()->VERSION, "2.5.9");
    EXPECT_EQ(AppConfig::Inst()->CustomKey, "0123456789abcdef");
}

TEST_F(AppConfigTest, WriteConfigRefusesNamesOutsideTheFolder) {
    assets.WriteResource("AndroidAppConfig", kAndroid);
    AppConfig* config = AppConfig::Inst();
    ASSERT_NE(config, nullptr);
    // One name climbs out directly, one is absolute, one is empty, and the last starts inside but
    // climbs further than it descends: "a/../../b.json" comes down to "../b.json".
    for (const char* name : {"../escape.json", "/tmp/abs.json", "", "a/../../b.json"}) {
        EXPECT_FALSE(config->WriteConfig(name)) << name;
    }
    // Seen from the Resources folder, "../escape.json" would land right here in the asset root.
    EXPECT_FALSE(std::filesystem::exists(assets.Path() / "escape.json"));
    // One error for each of the four refused names, and none from loading the configuration.
    EXPECT_EQ(log.Lines(eng::LogLevel::Error).size(), 4u);
}

}  // namespace
