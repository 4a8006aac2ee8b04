/*
 * Builds shapes as indexed triangles and checks them in two ways: most tests compare summed
 * triangle area or vertex values with the exact geometry, and the last one draws on an offscreen
 * device and reads pixels back. The area checks need no device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/GeometryBuilder.h"
#include "engine/render/OffscreenRenderDevice.h"

namespace eng {
namespace {

constexpr RenderColor kBlack{0, 0, 0, 255};
constexpr RenderColor kWhite{255, 255, 255, 255};

// Sums half the cross product of each index triple. The absolute value makes winding irrelevant,
// and overlapping triangles count twice, so overdraw shows up as too much area. An empty builder
// gives 0.
float Area(const GeometryBuilder& g) {
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        RenderPoint a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

struct RadialCase {
    RenderPoint pivot;
    float start;
    float sweep;
    float expectedFraction;
};

TEST(GeometryBuilderTest, RadialFillCoversTheSweptShareOfTheRectangle) {
    // Pivots are fractions of the rectangle, angles are degrees. From the pivot 0.5,0 on an edge,
    // 0 to 90 sweeps one half, while 180 to 360 lies wholly outside and must give nothing.
    const RadialCase cases[] = {
        {{0.5f, 0.5f}, -90, 180, 0.5f}, {{0.5f, 0.5f}, -90, -180, 0.5f}, {{0.5f, 0.5f}, 0, 90, 0.25f},
        {{0.5f, 0.5f}, 10, 360, 1.0f},  {{0.5f, 0.5f}, 45, 270, 0.75f},  {{0.5f, 0.5f}, 0, 0, 0.0f},
        {{0.0f, 0.0f}, 0, 45, 0.5f},    {{0.0f, 0.0f}, 0, 90, 1.0f},     {{0.5f, 0.0f}, 0, 90, 0.5f},
        {{0.5f, 0.0f}, 180, 180, 0.0f},
    };
    for (const auto& c : cases) {
        GeometryBuilder g;
        // A square so that equal angles cut equal areas about the centre.
        g.AddRadialFill({0, 0, 100, 100}, c.pivot, c.start, c.sweep, kWhite);
        EXPECT_NEAR(Area(g), c.expectedFraction * 10000, 1.0f)
            << "pivot " << c.pivot.x << "," << c.pivot.y << " start " << c.start << " sweep " << c.sweep;
    }
}

TEST(GeometryBuilderTest, CirclesAndRoundedRectanglesHaveTheirArea) {
    GeometryBuilder circle;
    circle.AddCircle({0, 0}, 50, kWhite);
    EXPECT_NEAR(Area(circle), 3.14159f * 2500, 3.14159f * 2500 * 0.01f);

    GeometryBuilder rounded;
    rounded.AddRoundedRect({0, 0, 200, 100}, 20, kWhite);
    // The four corner squares hold 4 * 400 and the quarter circles give back pi * 400, so about
    // 343 is lost and 19657 remains.
    float expected = 200 * 100 - (4 - 3.14159f) * 400;
    EXPECT_NEAR(Area(rounded), expected, expected * 0.005f);

    GeometryBuilder clamped;  // a radius past half the height makes a stadium, not a broken shape
    clamped.AddRoundedRect({0, 0, 200, 100}, 500, kWhite);
    // The radius is limited to 50: a 100 by 100 middle plus one full circle, about 17854.
    float stadium = 100 * 100 + 3.14159f * 2500;
    EXPECT_NEAR(Area(clamped), stadium, stadium * 0.01f);
}

TEST(GeometryBuilderTest, TransformAndUvMappingApplyToEveryVertex) {
    GeometryBuilder g;
    g.SetTransform({2, 0, 0, -2, 10, 100});  // scale by two, flip y
    g.SetUvMapping({0, 0, 10, 10}, {0.5f, 0, 0.5f, 1});
    g.AddRect({0, 0, 10, 10}, kWhite);
    ASSERT_EQ(g.Vertices().size(), 4u);
    // Corner (10, 10) becomes x = 2 * 10 + 10 = 30 and y = -2 * 10 + 100 = 80. Its uv is taken
    // from the position before the transform, otherwise u would pass 1.
    EXPECT_EQ(g.Vertices()[2].position, (RenderPoint{30, 80}));
    EXPECT_EQ(g.Vertices()[2].uv, (RenderPoint{1, 1}));
    EXPECT_EQ(g.Vertices()[0].uv, (RenderPoint{0.5f, 0}));
    g.Clear();
    EXPECT_TRUE(g.Empty());
}

TEST(GeometryBuilderTest, ShapesDrawOnTheOffscreenDevice) {
    std::string error;
    auto d = OffscreenRenderDevice::Create(100, 100, error);
    ASSERT_TRUE(d) << error;
    GeometryBuilder g;
    g.AddCircle({25, 25}, 20, RenderColor{255, 0, 0, 255}, RenderColor{0, 0, 255, 255});
    g.AddRoundedRect({50, 50, 50, 50}, 15, kWhite);
    d->BeginFrame(kBlack);
    g.Draw(*d);
    d->EndFrame();
    EXPECT_GT(d->PixelAt(25, 25).r, 200);  // centre colour
    EXPECT_GT(d->PixelAt(25, 42).b, 150);  // near the rim
    EXPECT_EQ(d->PixelAt(7, 7), kBlack);   // outside the circle, inside its box
    EXPECT_EQ(d->PixelAt(75, 75), kWhite);
    EXPECT_EQ(d->PixelAt(51, 51), kBlack);  // the rounded-off corner
    // Both shapes share one vertex list, so they go out in a single draw call.
    EXPECT_EQ(d->Stats().geometryDraws, 1);
}

}  // namespace
}  // namespace eng
