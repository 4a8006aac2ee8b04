/*
 * Runs the game program as a child process with three unusable asset paths and checks its exit
 * code and its output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

/// The game started with an asset folder it cannot start from: one line that names the cause, exit 1.
TEST(LaunchTest, AnUnusableAssetFolderIsNamedAndTheGameExitsWithOne) {
    TempDir scratch("launch");
    std::filesystem::path missing = scratch.Path() / "no-such-folder";
    std::filesystem::path empty = scratch.Path() / "empty";
    std::filesystem::create_directories(empty);
    std::filesystem::path file = scratch.Path() / "a-file";
    { std::ofstream(file) << "not a folder"; }
    struct Case {
        std::filesystem::path assets;
        std::string said;
    };
    // A path to a plain file gets the same message as a missing one; only a real folder gets as
    // far as the build configuration check.
    const Case cases[] = {
        {missing, "the asset folder " + missing.string() + " does not exist"},
        {file, "the asset folder " + file.string() + " does not exist"},
        {empty, "the asset folder " + empty.string() + " holds no build configuration for android"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assets.string());
        // Saves go under the scratch folder, so a run that did start would leave the player's own
        // data alone.
        std::filesystem::path data = scratch.Path() / "data";
        ChildProcess game(
            POEM_GAME_PROGRAM, {}, scratch.Path() / "output.txt",
            {"--headless", "--quit-after", "2", "--assets", c.assets.string(), "--data-dir", data.string()});
        // Stops the test here if the process never launched, since its exit code and output would
        // mean nothing.
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.Wait(60), 1) << game.Output();
        EXPECT_NE(game.Output().find(c.said), std::string::npos) << game.Output();
    }
}

}  // namespace
