/*
 * Runs each layout file found under the asset directory through the formatter and expects its
 * bytes back unchanged, so a layout passes only if it is already in compact form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "devtools/DevComponentTypes.h"
#include "engine/ui/LayoutFormat.h"
#include "engine/ui/LayoutLoader.h"
#include "support/UiSceneFixture.h"

namespace {

class ShippedLayoutsTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        DevComponentTypes::RegisterAll();  // the game's screens and the developer scenes
    }
    // Binary mode keeps line endings as they are on disk, so the comparison is byte for byte.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ShippedLayoutsTest, EveryLayoutIsInTheCompactForm) {
    auto files = eng::LayoutFormat::LayoutFiles(POEM_ASSET_DIR);
    // With an empty list the loop below would check nothing and still pass.
    EXPECT_FALSE(files.empty());
    for (auto& path : files) {
        std::string name =
            std::filesystem::relative(path, std::filesystem::path(POEM_ASSET_DIR).parent_path());
        std::string text = Read(path);
        std::string formatted;
        try {
            formatted = eng::LayoutFormat::Format(text, name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Comparing inside EXPECT_TRUE keeps both full texts out of the failure output, which then
        // shows just the file name and the command.
        EXPECT_TRUE(formatted == text) << name
                                       << " is not in the compact layout form; run `./run layoutfmt` in the "
                                          "repository to rewrite it (and every other layout under assets/)";
    }
}

}  // namespace
