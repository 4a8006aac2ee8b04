#include <gtest/gtest.h>

#include "engine/core/LaunchOptions.h"

namespace {

TEST(LaunchOptions, DataDirOptionNamesTheDataFolder) {
    std::string error;
    auto o = eng::LaunchOptions::Parse({"--headless", "--data-dir", "/tmp/poem-data"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "/tmp/poem-data");
    EXPECT_TRUE(eng::LaunchOptions::Parse({}, error)->dataDir.empty());

    EXPECT_FALSE(eng::LaunchOptions::Parse({"--data-dir"}, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos);
    EXPECT_FALSE(eng::LaunchOptions::Parse({"--data-dir", ""}, error));
}

}  // namespace
