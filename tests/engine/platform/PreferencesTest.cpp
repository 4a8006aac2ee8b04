/*
 * Checks the key-value preferences kept in a JSON file: values survive into a new object, a
 * damaged file is set aside, and the default instance follows the current data folder. A new
 * object on the same path stands for a new run.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/DataDirectory.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"

namespace {

class PreferencesTest : public EngineFixture {
protected:
    std::filesystem::path file() const { return dataDir() / "preferences.json"; }
};

TEST_F(PreferencesTest, ValuesPersistAcrossRuns) {
    {
        // The inner block destroys this object before the next one opens the file, so the values
        // can travel by disk alone.
        eng::Preferences prefs(file());
        EXPECT_FALSE(prefs.HasKey("CORVAIN_LUMAVERSE_PRIVACY"));
        EXPECT_EQ(prefs.GetInt("CORVAIN_LUMAVERSE_PRIVACY", -7), -7);
        ASSERT_TRUE(prefs.SetInt("CORVAIN_LUMAVERSE_PRIVACY", 1));
        ASSERT_TRUE(prefs.SetString("Name", "白居易"));
        // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
        // applied only after the literal is typed.
        ASSERT_TRUE(prefs.SetInt("Big", -2147483647 - 1));
    }
    eng::Preferences next(file());
    EXPECT_TRUE(next.HasKey("CORVAIN_LUMAVERSE_PRIVACY"));
    EXPECT_EQ(next.GetInt("CORVAIN_LUMAVERSE_PRIVACY"), 1);
    EXPECT_EQ(next.GetString("Name"), "白居易");
    EXPECT_EQ(next.GetInt("Big"), -2147483647 - 1);
    // Asking for the other type gives the default, as for a missing key.
    EXPECT_EQ(next.GetInt("Name", 9), 9);
    EXPECT_EQ(next.GetString("CORVAIN_LUMAVERSE_PRIVACY", "none"), "none");
}

TEST_F(PreferencesTest, ADamagedFileReadsAsEmptyAndIsKeptAside) {
    { std::ofstream(file()) << "{ not json"; }
    eng::Preferences prefs(file());
    EXPECT_FALSE(prefs.HasKey("CORVAIN_LUMAVERSE_PRIVACY"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged"));
    ASSERT_TRUE(prefs.SetInt("CORVAIN_LUMAVERSE_PRIVACY", 1));
    auto aside = file();
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    // A new object reads the rewritten file, not values remembered by prefs.
    EXPECT_EQ(eng::Preferences(file()).GetInt("CORVAIN_LUMAVERSE_PRIVACY"), 1);
}

TEST_F(PreferencesTest, TheDefaultPreferencesFollowTheDataDirectory) {
    ASSERT_TRUE(eng::Preferences::Default().SetInt("CORVAIN_LUMAVERSE_PRIVACY", 1));
    EXPECT_TRUE(std::filesystem::exists(file()));
    TempDir elsewhere("data2");
    eng::DataDirectory::Set(elsewhere.Path());
    // Default is called afresh after each folder change, since the folder in force decides which
    // values it sees.
    EXPECT_FALSE(eng::Preferences::Default().HasKey("CORVAIN_LUMAVERSE_PRIVACY"));
    eng::DataDirectory::Set(dataDir());
    EXPECT_EQ(eng::Preferences::Default().GetInt("CORVAIN_LUMAVERSE_PRIVACY"), 1);
}

}  // namespace
