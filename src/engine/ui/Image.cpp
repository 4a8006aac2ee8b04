/*
 * Turns an image's settings into coloured triangles with texture coordinates. The BuildMesh
 * overloads all end in the one that fills a caller's mesh, which fits the rectangle to the sprite
 * if asked and then emits a quad, a nine-slice grid or a fan around the centre. Texture
 * coordinates run from 0 to 1 with v = 0 at the bottom edge, matching the y-up rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Gives the largest centred rectangle with the aspect of size. A 50x50 sprite in a 200x100
// rectangle yields 100x100, moved right by 50. Empty sizes return r unchanged, which also avoids
// dividing by zero.
Rect FitAspect(const Rect& r, Vec2 size) {
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = size.x / size.y;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

/// The point where a ray from the centre at an angle leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float angle) {
    Vec2 c = r.Center();
    float dx = std::cos(angle), dy = std::sin(angle);
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Distances along the ray to the vertical and horizontal sides; the smaller is the side met
    // first. A ray almost parallel to a side gets a huge distance, so it loses the min and nothing
    // divides by zero.
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

Vec2 Uv(const Rect& r, Vec2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
}

// Cuts the rectangle at four positions per axis into up to nine quads: corners keep their border
// size while the edges and middle stretch.
void Sliced(UiMesh& mesh, const Rect& r, const Sprite& s, Color color) {
    Vec2 size = s.size;
    SpriteBorder b = s.border;
    // Borders that do not fit shrink in proportion, as nine-slice images do.
    float sx = b.left + b.right > r.width && b.left + b.right > 0 ? r.width / (b.left + b.right) : 1;
    // With bottom 30 and top 10 in a height of 20, the scale is 0.5, giving 15 and 5 and a middle
    // row of no height.
    float sy = b.bottom + b.top > r.height && b.bottom + b.top > 0 ? r.height / (b.bottom + b.top) : 1;
    float xs[4] = {r.x, r.x + b.left * sx, r.XMax() - b.right * sx, r.XMax()};
    float ys[4] = {r.y, r.y + b.bottom * sy, r.YMax() - b.top * sy, r.YMax()};
    // Uses the unscaled borders, so a shrunken border still shows all of its part of the sprite.
    float us[4] = {0, size.x > 0 ? b.left / size.x : 0, size.x > 0 ? 1 - b.right / size.x : 1, 1};
    float vs[4] = {0, size.y > 0 ? b.bottom / size.y : 0, size.y > 0 ? 1 - b.top / size.y : 1, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Drops cells without area, such as those of a zero border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                         color);
        }
}

// Builds a pie as triangles from the centre to the rectangle's edge. The caller handles amounts of
// 0 and 1 itself, so the sweep here is neither zero nor a full turn.
void Radial(UiMesh& mesh, const Rect& r, float amount, int origin, bool clockwise, Color color) {
    static const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = starts[std::clamp(origin, 0, 3)];
    // Angles grow counterclockwise with y up, so a clockwise sweep is negative.
    float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    // Corner angles split the sweep so every edge piece is a straight segment.
    std::vector<float> angles{start};
    Vec2 c = r.Center();
    float cornerAngles[4];
    Vec2 corners[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    for (int i = 0; i < 4; ++i) cornerAngles[i] = std::atan2(corners[i].y - c.y, corners[i].x - c.x);
    std::vector<float> inner;
    for (float ca : cornerAngles) {
        // atan2 gives one angle per corner, but the sweep may cross it a turn away. Starting at
        // pi/2 with a sweep of 3pi/2, a square's bottom-left corner at -3pi/4 counts as 5pi/4,
        // halfway through.
        for (int k = -2; k <= 2; ++k) {
            float a = ca + k * 2 * kPi;
            float rel = (a - start) / sweep;
            // The strict bounds leave out corners lying on the start or end, which are added
            // separately.
            if (sweep != 0 && rel > 0 && rel < 1) inner.push_back(a);
        }
    }
    // Corners must follow the direction of the sweep, or the fan's triangles would overlap.
    std::sort(inner.begin(), inner.end(), [&](float x, float y) { return clockwise ? x > y : x < y; });
    angles.insert(angles.end(), inner.begin(), inner.end());
    angles.push_back(start + sweep);
    UiVertex center{c, Uv(r, c), color};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = EdgePoint(r, angles[i]), p1 = EdgePoint(r, angles[i + 1]);
        mesh.AddTriangle(center, {p0, Uv(r, p0), color}, {p1, Uv(r, p1), color});
    }
}

}  // namespace

UiMesh Image::BuildMesh() const {
    auto* rt = GetRectTransform();
    return BuildMesh(rt ? rt->GetRect() : Rect{}, color * tint);
}

UiMesh Image::BuildMesh(const Rect& rect, Color vertexColor) const {
    UiMesh mesh;
    BuildMesh(rect, vertexColor, mesh);
    return mesh;
}

void Image::BuildMesh(const Rect& rect, Color vertexColor, UiMesh& mesh) const {
    mesh.vertices.clear();
    Rect r = rect;
    // Sliced images are left out because their middle is meant to stretch.
    if (preserveAspect && sprite && type != ImageType::Sliced) r = FitAspect(r, sprite->size);
    switch (type) {
        case ImageType::Simple:
            mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, vertexColor);
            break;
        case ImageType::Sliced:
            if (sprite && !sprite->border.IsZero())
                Sliced(mesh, r, *sprite, vertexColor);
            else
                mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, vertexColor);
            break;
        case ImageType::Filled: {
            float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            // Leaves the mesh without vertices and keeps a zero sweep, which Radial divides by,
            // from reaching it.
            if (amount <= 0) break;
            if (fillMethod == FillMethod::Radial360) {
                if (amount >= 1)
                    mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, vertexColor);
                else
                    Radial(mesh, r, amount, fillOrigin, fillClockwise, vertexColor);
                break;
            }
            Vec2 mn = r.Min(), mx = r.Max(), uv0{0, 0}, uv1{1, 1};
            int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            float len = (mx[axis] - mn[axis]) * amount;
            // Trims position and texture by the same fraction, so the sprite is uncovered rather
            // than squashed. For a width of 200 and an amount of 0.25, origin 1 keeps the last 50
            // units with u from 0.75 to 1. Any other origin fills from the left or bottom.
            if (fillOrigin == 1) {
                mn[axis] = mx[axis] - len;
                uv0[axis] = 1 - amount;
            } else {
                mx[axis] = mn[axis] + len;
                uv1[axis] = amount;
            }
            mesh.AddQuad(mn, mx, uv0, uv1, vertexColor);
            break;
        }
    }
}

}  // namespace eng
