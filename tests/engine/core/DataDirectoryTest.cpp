/*
 * Checks how the data folder is chosen: a folder given to Set comes first, then POEM_DATA_DIR,
 * then XDG_DATA_HOME, and last a path below HOME. ScopedEnv gives each case its own environment
 * and restores the old one at the end of the block.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "engine/core/DataDirectory.h"
#include "support/TempDir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied before the change, since getenv's
    // pointer may not survive it. The name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectory, EnvironmentDecidesWhenNothingIsSet) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv dir("POEM_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(eng::DataDirectory::FromEnvironment(), "/home/player/.local/share/poemquiz");
    }
    {
        ScopedEnv dir("POEM_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(eng::DataDirectory::FromEnvironment(), "/xdg/data/poemquiz");
    }
    {
        ScopedEnv dir("POEM_DATA_DIR", nullptr);
        // A relative path is passed over, and the HOME path is used.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(eng::DataDirectory::FromEnvironment(), "/home/player/.local/share/poemquiz");
    }
    {
        // This folder is used as given; the other two get the poemquiz part appended.
        ScopedEnv dir("POEM_DATA_DIR", "/run/poem");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(eng::DataDirectory::FromEnvironment(), "/run/poem");
    }
}

TEST(DataDirectory, ASetFolderWinsAndIsCreated) {
    TempDir root("dd");
    ScopedEnv dir("POEM_DATA_DIR", (root.Path() / "from-env").c_str());
    EXPECT_EQ(eng::DataDirectory::Get(), root.Path() / "from-env");
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "from-env"));

    eng::DataDirectory::Set(root.Path() / "a" / "b");
    EXPECT_EQ(eng::DataDirectory::Get(), root.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "a" / "b"));
    // Only the owner may read, write or enter the created folder, which is mode 0700.
    auto perms = std::filesystem::status(root.Path() / "a" / "b").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    // An empty path cancels the earlier Set, so the environment decides again.
    eng::DataDirectory::Set({});
    EXPECT_EQ(eng::DataDirectory::Get(), root.Path() / "from-env");
}

}  // namespace
