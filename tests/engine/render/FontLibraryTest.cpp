/*
 * Checks that the configured system font opens, that its faces are cached by size and style, that
 * bad font files and a changed setting are reported, and that the measured advances and line
 * metrics keep their proportions. The expected path and glyph widths depend on the font installed
 * on the machine. The settings test swaps the global asset root for a scratch folder and puts it
 * back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphMetrics.h"

namespace eng {
namespace {

// A failed open is recorded here but still returns null, so callers follow up with ASSERT_TRUE
// before using the pointer.
std::unique_ptr<FontLibrary> OpenFont() {
    std::string error;
    auto fonts = FontLibrary::OpenConfigured(error);
    EXPECT_TRUE(fonts) << error;
    return fonts;
}

TEST(FontLibraryTest, TheConfiguredFontIsTheChineseFontOfTheSystem) {
    EXPECT_EQ(FontLibrary::ConfiguredPath(), std::filesystem::path(FontLibrary::kDefaultPath));
    auto fonts = OpenFont();
    ASSERT_TRUE(fonts);
    EXPECT_TRUE(fonts->Get(24, FontStyle::Normal));
    EXPECT_TRUE(fonts->Get(24, FontStyle::Bold));
    // Asking twice for the same size and style must give the same face.
    EXPECT_EQ(fonts->Get(24, FontStyle::Bold), fonts->Get(24, FontStyle::Bold));
    EXPECT_NE(fonts->Get(24, FontStyle::Bold), fonts->Get(24, FontStyle::Normal));
}

TEST(FontLibraryTest, MissingOrDamagedFontsGiveAClearError) {
    auto dir = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "fonts";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "junk.ttf") << "this is not a font";
    std::string error;
    EXPECT_FALSE(FontLibrary::Open(dir / "nothing.ttc", error));
    EXPECT_NE(error.find("font file not found: "), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
    EXPECT_FALSE(FontLibrary::Open(dir / "junk.ttf", error));
    EXPECT_NE(error.find("not a usable font"), std::string::npos) << error;
}

TEST(FontLibraryTest, TheFontPathIsASetting) {
    auto root = std::filesystem::path(POEM_BINARY_DIR) / "test-output" / "font-settings";
    std::filesystem::create_directories(root / "Resources");
    // The asset root is shared by the process. The checks below are EXPECT, not ASSERT, so a
    // failure still reaches the line that restores it.
    auto saved = Resources::AssetRoot();
    Resources::SetAssetRoot(root);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ConfiguredPath reads it.
    std::ofstream(root / "Resources" / "FontConfig.json") << R"({"font": "/nowhere/font.ttf"})";
    EXPECT_EQ(FontLibrary::ConfiguredPath(), std::filesystem::path("/nowhere/font.ttf"));
    std::string error;
    EXPECT_FALSE(FontLibrary::OpenConfigured(error));
    EXPECT_NE(error.find("/nowhere/font.ttf"), std::string::npos);
    // Opening the stream again truncates the file. Unparsable JSON falls back to the default path.
    std::ofstream(root / "Resources" / "FontConfig.json") << "{ broken";
    EXPECT_EQ(FontLibrary::ConfiguredPath(), std::filesystem::path(FontLibrary::kDefaultPath));
    Resources::SetAssetRoot(saved);
}

TEST(GlyphMetricsTest, AdvancesScaleWithTheSizeAndSuitChineseAndLatin) {
    auto fonts = OpenFont();
    ASSERT_TRUE(fonts);
    GlyphMetrics m(*fonts);
    EXPECT_NEAR(m.Advance(U'月', 40), 40, 1.5f);  // CJK ideographs are one em wide
    EXPECT_NEAR(m.Advance(U'，', 40), 40, 1.5f);
    // Advances must scale linearly: rounding them to whole pixels at each size could break this
    // equality.
    EXPECT_FLOAT_EQ(m.Advance(U'a', 20) * 2, m.Advance(U'a', 40));
    EXPECT_LT(m.Advance(U'i', 40), m.Advance(U'M', 40));
    EXPECT_GE(m.Advance(U'M', 40, FontStyle::Bold), m.Advance(U'M', 40));
    EXPECT_EQ(m.Advance(U'\n', 40), 0);
    EXPECT_TRUE(m.HasGlyph(U'霜'));
    // Five ideographs take fifteen UTF-8 bytes, so the width must be summed per decoded character.
    EXPECT_FLOAT_EQ(m.MeasureWidth("床前明月光", 30), 5 * m.Advance(U'床', 30));
    EXPECT_FLOAT_EQ(m.MeasureWidth("ab", 30), m.Advance(U'a', 30) + m.Advance(U'b', 30));
    EXPECT_GT(m.LineHeight(40), 40);
    EXPECT_GT(m.Ascent(40), 30);
    EXPECT_NEAR(m.Ascent(40) + m.Descent(40), m.LineHeight(40), 4);
    EXPECT_FLOAT_EQ(m.LineHeight(20) * 2, m.LineHeight(40));
}

}  // namespace
}  // namespace eng
