/*
 * Builds image meshes without a canvas or a running engine and checks their geometry by area,
 * edges and triangle count. The filled cases compare the covered area with the fill amount, and
 * the sliced case checks that the border corners keep their size until the rectangle is too small
 * for them.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

using namespace eng;

namespace {

// The expected area is the amount, held to the range 0 to 1, times 100 x 50 = 5000: 0.25 gives
// 1250, and 1.5 still gives 5000.
struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    float expectedArea;  // of a 100x50 rectangle
};

}  // namespace

TEST(ImageTest, FilledImagesCoverTheirFillAmount) {
    const std::vector<FillCase> cases = {
        {FillMethod::Horizontal, 0, 0.25f, 1250}, {FillMethod::Horizontal, 1, 0.5f, 2500},
        {FillMethod::Vertical, 0, 0.1f, 500},     {FillMethod::Vertical, 1, 1.0f, 5000},
        {FillMethod::Radial360, 2, 0.5f, 2500},   {FillMethod::Radial360, 0, 0.25f, 1250},
        {FillMethod::Horizontal, 0, 0.0f, 0},     {FillMethod::Radial360, 3, 1.5f, 5000},
    };
    for (auto& c : cases) {
        Image img;
        img.type = ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        UiMesh mesh = img.BuildMesh(Rect(-50, -25, 100, 50), Color::White());
        EXPECT_NEAR(mesh.Area(), c.expectedArea, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(ImageTest, HorizontalFillFromTheRightKeepsTheRightEdge) {
    Image img;
    img.type = ImageType::Filled;
    // The fill method is left at its default, which has to be the horizontal one for this test.
    // Origin 1 fills from the right, so 30 of 100 units leave the left edge at 70.
    img.fillOrigin = 1;
    img.fillAmount = 0.3f;
    UiMesh mesh = img.BuildMesh(Rect(0, 0, 100, 10), Color::White());
    float minX = 1e9f;
    for (auto& v : mesh.vertices) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 70, 1e-3);
}

TEST(ImageTest, SlicedImagesKeepCornersAndShrinkThemWhenTooSmall) {
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {96, 96};
    sprite->border = {32, 32, 32, 32};
    Image img;
    img.sprite = sprite;
    img.type = ImageType::Sliced;
    UiMesh mesh = img.BuildMesh(Rect(0, 0, 300, 100), Color::White());
    // Nine cells of two triangles each make 18. With borders of 32 the middle cell is 300 - 64 =
    // 236 wide and 100 - 64 = 36 high.
    EXPECT_EQ(mesh.TriangleCount(), 18u);
    EXPECT_NEAR(mesh.Area(), 30000, 1e-2);
    // The lower-left corner quad spans exactly the border.
    EXPECT_EQ(mesh.vertices[2].position, Vec2(32, 32));
    // Two borders need 64 units but the side is 40, so the corners must shrink; at full size they
    // would overlap and the area would exceed 1600.
    mesh = img.BuildMesh(Rect(0, 0, 40, 40), Color::White());
    EXPECT_NEAR(mesh.Area(), 1600, 1e-2);
}
