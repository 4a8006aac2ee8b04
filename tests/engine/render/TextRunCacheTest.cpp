/*
 * Checks that rendered text runs are reused while text, size and style stay the same, that old
 * runs leave at a count cap and a byte cap, and that glyphs appear in the tint colour. The first
 * two tests use a null device and rely on the cache's own counters; the last one draws into an
 * offscreen device and sorts its pixels by colour. Each test builds its caches over the font
 * library that the fixture opens beforehand.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphMetrics.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenRenderDevice.h"
#include "engine/render/TextRunCache.h"

namespace eng {
namespace {

class TextRunCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fonts_ = FontLibrary::OpenConfigured(error);
        // A fatal failure here keeps the test body from running, so the tests dereference fonts_
        // without checking it again.
        ASSERT_TRUE(fonts_) << error;
    }
    std::unique_ptr<FontLibrary> fonts_;
};

TEST_F(TextRunCacheTest, AnUnchangedTextIsRenderedOnce) {
    NullRenderDevice d;
    TextRunCache cache(d, *fonts_);
    const TextRun* a = cache.Get("床前明月光", 24, FontStyle::Normal);
    ASSERT_TRUE(a);
    EXPECT_GT(a->width, 24 * 4);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cache.Get("床前明月光", 24, FontStyle::Normal), a);
    // The first Get is the one miss and the ten in the loop are the hits; the lookups further down
    // add misses, so the counters are read here.
    EXPECT_EQ(cache.Misses(), 1);
    EXPECT_EQ(cache.Hits(), 10);
    // Size and style are part of the key.
    EXPECT_NE(cache.Get("床前明月光", 25, FontStyle::Normal), a);
    EXPECT_NE(cache.Get("床前明月光", 24, FontStyle::Bold), a);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Get("", 24, FontStyle::Normal), nullptr);
    EXPECT_EQ(cache.Get("x", 0, FontStyle::Normal), nullptr);
    EXPECT_EQ(d.Stats().texturesCreated, 0);  // the null device rasterises nothing
}

TEST_F(TextRunCacheTest, TheLeastRecentlyUsedRunsGoPastTheCaps) {
    NullRenderDevice d;
    TextRunCache byCount(d, *fonts_, 2);
    byCount.Get("one", 20, FontStyle::Normal);
    byCount.Get("two", 20, FontStyle::Normal);
    byCount.Get("one", 20, FontStyle::Normal);  // "two" is now the oldest
    byCount.Get("three", 20, FontStyle::Normal);
    EXPECT_EQ(byCount.Count(), 2u);
    // The cache now holds "one" and "three". "one" has to be asked for first: fetching "two" adds
    // an entry and would push out the oldest, which is "one".
    long misses = byCount.Misses();
    byCount.Get("one", 20, FontStyle::Normal);
    EXPECT_EQ(byCount.Misses(), misses);
    byCount.Get("two", 20, FontStyle::Normal);
    EXPECT_EQ(byCount.Misses(), misses + 1);

    TextRunCache byBytes(d, *fonts_, 100, 1);  // every run is over the byte cap: only the newest stays
    byBytes.Get("one", 20, FontStyle::Normal);
    const TextRun* two = byBytes.Get("two", 20, FontStyle::Normal);
    EXPECT_EQ(byBytes.Count(), 1u);
    ASSERT_TRUE(two);
    // The total equals the one remaining texture, so the bytes of the dropped run were subtracted.
    EXPECT_EQ(byBytes.ByteSize(), two->texture->ByteSize());
}

TEST_F(TextRunCacheTest, ChineseAndLatinTextDrawsInTheTintColour) {
    std::string error;
    auto d = OffscreenRenderDevice::Create(300, 100, error);
    ASSERT_TRUE(d) << error;
    TextRunCache cache(*d, *fonts_);
    GlyphMetrics metrics(*fonts_);
    d->BeginFrame({0, 0, 0, 255});
    EXPECT_TRUE(cache.Draw("春眠不觉晓", 40, FontStyle::Bold, 0, 0, {255, 0, 0, 255}));
    float width = metrics.MeasureWidth("Hello", 30);
    EXPECT_TRUE(cache.Draw("Hello", 30, FontStyle::Normal, 0, 50, {0, 255, 0, 255}, width));
    EXPECT_FALSE(cache.Draw("hidden", 30, FontStyle::Normal, 0, 50, {0, 255, 0, 0}));
    d->EndFrame();
    int red = 0, green = 0, other = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            RenderColor c = d->PixelAt(x, y);
            if (c.r > 200 && c.g < 40 && c.b < 40)
                ++red;
            else if (c.g > 200 && c.r < 40)
                ++green;
            else if (c.r > 40 || c.g > 40 || c.b > 40)
                ++other;
            // Five characters of 40 px reach to about x 200, with a few pixels of slack.
            if (x >= 205) {
                EXPECT_EQ(c, (RenderColor{0, 0, 0, 255})) << x << "," << y;  // the runs end by then
            }
            if (y >= 50 && x >= static_cast<int>(width) + 2) {
                EXPECT_EQ(c.g, 0) << x << "," << y;
            }
        }
    EXPECT_GT(red, 800);  // five bold ideographs of about 40 px
    EXPECT_GT(green, 150);
    // One texture for each visible run; the text with alpha 0 is refused before a texture is made
    // for it.
    EXPECT_EQ(d->Stats().texturesCreated, 2);
}

}  // namespace
}  // namespace eng
