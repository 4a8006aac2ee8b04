#include <gtest/gtest.h>

#include <vector>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/ShapeTextureCache.h"

namespace eng {
namespace {

uint32_t At(const std::vector<uint32_t>& px, int w, int x, int y) {
    return px[y * w + x];
}
int Alpha(uint32_t argb) {
    return static_cast<int>(argb >> 24);
}

TEST(ShapeTextureCacheTest, RoundedRectanglesHaveSmoothCornersAndTheirBorder) {
    const int w = 40, h = 20;
    std::vector<uint32_t> px(w * h);
    ShapeTextureCache::Rasterize(SpriteShape::RoundedRect, w, h, 8, 2, 0xFFFFFFFF, 0xFF0000FF, px.data(), w);
    EXPECT_EQ(At(px, w, 20, 10), 0xFFFFFFFFu);  // fill inside
    EXPECT_EQ(At(px, w, 20, 0), 0xFF0000FFu);   // border on the top edge
    EXPECT_EQ(At(px, w, 0, 10), 0xFF0000FFu);   // and on the left
    EXPECT_EQ(Alpha(At(px, w, 0, 0)), 0);       // the corner is cut away
    // Along the corner arc, coverage falls off smoothly: some pixels are partly covered.
    int partial = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (int a = Alpha(At(px, w, x, y)); a > 0 && a < 255) ++partial;
    EXPECT_GT(partial, 4);
}

TEST(ShapeTextureCacheTest, CirclesFillTheirRectangleAsAnEllipse) {
    const int w = 30, h = 30;
    std::vector<uint32_t> px(w * h);
    ShapeTextureCache::Rasterize(SpriteShape::Circle, w, h, 0, 0, 0x8000FF00, 0, px.data(), w);
    EXPECT_EQ(At(px, w, 15, 15), 0x8000FF00u);
    EXPECT_EQ(Alpha(At(px, w, 1, 1)), 0);
    EXPECT_NEAR(Alpha(At(px, w, 15, 0)), 128, 2);  // the rim touches the top edge at the middle
}

TEST(ShapeTextureCacheTest, TexturesAreKeptByShapeAndSizeUpToACap) {
    NullRenderDevice d;
    ShapeTextureCache cache(d, 2);
    Sprite s;
    s.shape = SpriteShape::RoundedRect;
    s.cornerRadius = 10;
    auto a = cache.Get(s, 64, 32, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Width(), 64);
    EXPECT_EQ(cache.Get(s, 64, 32, 1), a);
    EXPECT_NE(cache.Get(s, 64, 32, 2), a);  // the radius in pixels differs
    cache.Get(s, 10, 10, 1);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_NE(cache.Get(s, 64, 32, 1), a);  // it was the oldest and went
    Sprite none;
    EXPECT_EQ(cache.Get(none, 10, 10, 1), nullptr);
    EXPECT_EQ(cache.Get(s, 0, 10, 1), nullptr);
}

}  // namespace
}  // namespace eng
