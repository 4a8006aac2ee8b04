/*
 * Checks the small core helpers for random numbers, logging, launch options, platform and
 * resources, without starting an engine. Most of them are reached through static calls, so a
 * setting made in one test can be seen by later ones. The log and resource tests therefore put
 * back the switches and the asset root they change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace {

TEST(RandomTest, IntegerRangeExcludesUpperBoundAndFloatRangeReachesBothEnds) {
    // A fixed seed gives the same draws on each run, so a failure can be repeated.
    eng::Random::InitState(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The argument types choose the rule: Range(0, 3) gives 0, 1 or 2, while the float form
        // may also return its upper bound.
        int v = eng::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = eng::Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    // Both ends are reachable: a range of one float point gives exactly it.
    EXPECT_EQ(eng::Random::Range(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(eng::Random::Range(4, 4), 4) << "an empty integer range yields its lower bound";
    // Range(0, 2) can only give 0 or 1. The loop stops once both have been seen, and the cap ends
    // it if one never comes.
    for (int i = 0; i < 200000 && !(sawMin && sawMax); ++i) {
        int v = eng::Random::Range(0, 2);
        sawMin |= v == 0;
        sawMax |= v == 1;
    }
    EXPECT_TRUE(sawMin && sawMax);
}

TEST(RandomTest, SameSeedSameDraws) {
    eng::Random::InitState(99);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(eng::Random::Range(0, 1000));
    // Seeding again restarts the sequence, so the ten draws must match in value and order.
    eng::Random::InitState(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eng::Random::Range(0, 1000), a[i]);
}

TEST(LogTest, SwitchFormatAndCapture) {
    // Turning off the console does not affect the capture, which still receives the messages.
    eng::Log::SetConsoleEnabled(false);
    eng::LogCapture capture;
    eng::Log::Info("URL: {0}", "http://127.0.0.1/x");
    eng::Log::Error("Duplicate {0} config id: {1}", "Poem", 7);
    // Without arguments the text is not treated as a format, so its braces stay.
    eng::Log::Info("a brace {without args}");
    // This switch drops messages before they reach the capture, so four calls leave three records.
    eng::Log::SetEnabled(false);
    eng::Log::Error("dropped");
    eng::Log::SetEnabled(true);
    eng::Log::SetConsoleEnabled(true);
    // The switches are back on before the first ASSERT, which could leave the test early.
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "URL: http://127.0.0.1/x");
    EXPECT_EQ(records[1].level, eng::LogLevel::Error);
    EXPECT_EQ(records[1].text, "Duplicate Poem config id: 7");
    EXPECT_EQ(records[2].text, "a brace {without args}");
}

TEST(LaunchOptionsTest, ParsesAndRejects) {
    std::string err;
    auto o = eng::LaunchOptions::Parse(
        {"--headless", "--quit-after", "12", "--platform", "ios", "--window", "300x600"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->quitAfterFrames, 12);
    EXPECT_EQ(o->platform, eng::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(o->windowWidth, 300);
    // An empty argument list is valid and yields the defaults, with Android as the platform.
    auto defaults = eng::LaunchOptions::Parse({}, err);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->platform, eng::RuntimePlatform::Android);

    // In order: a value that is no number, a missing value, an unknown platform, a size without
    // the x, and an unknown option.
    for (auto bad : std::vector<std::vector<std::string>>{{"--quit-after", "x"},
                                                          {"--quit-after"},
                                                          {"--platform", "amiga"},
                                                          {"--window", "10by20"},
                                                          {"--bogus"}}) {
        // Cleared on each pass, so that a message from the case before cannot satisfy the check.
        err.clear();
        EXPECT_FALSE(eng::LaunchOptions::Parse(bad, err)) << bad[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(PlatformTest, EditorPlatforms) {
    eng::Platform::SetCurrent(eng::RuntimePlatform::OSXEditor);
    EXPECT_TRUE(eng::Platform::IsEditor());
    eng::Platform::SetCurrent(eng::RuntimePlatform::Android);
    EXPECT_FALSE(eng::Platform::IsEditor());
    // The plain word "editor" selects the Windows editor, though the macOS one counts as an editor
    // too.
    EXPECT_EQ(eng::Platform::Parse("editor"), eng::RuntimePlatform::WindowsEditor);
}

TEST(ResourcesTest, LoadsByNameAndRefusesPathsOutOfTheFolder) {
    auto root = std::filesystem::temp_directory_path() / "poem_resources_test";
    std::filesystem::create_directories(root / "Resources");
    // The unnamed stream is closed at the end of the statement, so the text is written out before
    // LoadText reads it.
    std::ofstream(root / "Resources" / "Hello.json") << "{\"a\":1}";
    // Placed one level above Resources, exactly where "../secret" points.
    std::ofstream(root / "secret.txt") << "no";
    auto saved = eng::Resources::AssetRoot();
    eng::Resources::SetAssetRoot(root);
    EXPECT_EQ(eng::Resources::LoadText("Hello"), "{\"a\":1}");
    EXPECT_FALSE(eng::Resources::LoadText("Missing"));
    EXPECT_FALSE(eng::Resources::LoadText("../secret"));
    eng::Resources::SetAssetRoot(saved);
    std::filesystem::remove_all(root);
}

}  // namespace
