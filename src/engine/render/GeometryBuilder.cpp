/*
 * Turns shapes into one indexed triangle list that grows in two vectors until Draw hands it to a
 * device. Each shape adds its points through Vertex, which works out the texture coordinate,
 * applies the transform and returns the index that triangles refer to. Transform and texture
 * mapping are read at that moment, so set them before adding a shape; later changes leave earlier
 * vertices as they are. Draw does not empty the lists, so call Clear before an unrelated batch.
 */
#include "engine/render/GeometryBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

}  // namespace

void GeometryBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

void GeometryBuilder::SetUvMapping(const RenderRect& local, const RenderRect& uv) {
    uvLocal_ = local;
    uv_ = uv;
}

// The texture coordinate comes from the point before the transform. With local x 10, width 20 and
// uv x 0.5, width 0.5, a point at x 15 gets 0.5 + 5/20 * 0.5 = 0.625. A zero-sized side keeps the
// uv origin instead of dividing by zero; points outside the rectangle are not clamped.
int GeometryBuilder::Vertex(RenderPoint local, RenderColor color) {
    RenderPoint uv{uv_.x, uv_.y};
    if (uvLocal_.w != 0) uv.x += (local.x - uvLocal_.x) / uvLocal_.w * uv_.w;
    if (uvLocal_.h != 0) uv.y += (local.y - uvLocal_.y) / uvLocal_.h * uv_.h;
    vertices_.push_back(RenderVertex{transform_.Apply(local), color, uv});
    return static_cast<int>(vertices_.size()) - 1;
}

int GeometryBuilder::Segments(float radius, float arcDegrees) const {
    // Enough segments that the chord stays within a quarter pixel of the arc, at the output scale.
    float scale = std::sqrt(std::fabs(transform_.a * transform_.d - transform_.b * transform_.c));
    // The square root of the determinant is the transform's average scale; the floor of 0.5 keeps
    // the division below finite.
    float r = std::max(radius * scale, 0.5f);
    // A chord spanning angle s strays r * (1 - cos(s / 2)) from its arc; setting that to 0.25
    // gives this step. For r = 50 it is about 0.2 radians, so a full circle gets 32 segments and a
    // quarter 8.
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / r));
    int n = static_cast<int>(std::ceil(arcDegrees * kDeg / std::max(step, 0.01f)));
    return std::clamp(n, 2, 256);
}

void GeometryBuilder::AddTriangle(RenderPoint a, RenderPoint b, RenderPoint c, RenderColor color) {
    int i0 = Vertex(a, color), i1 = Vertex(b, color), i2 = Vertex(c, color);
    indices_.insert(indices_.end(), {i0, i1, i2});
}

void GeometryBuilder::AddQuad(RenderPoint p0, RenderPoint p1, RenderPoint p2, RenderPoint p3,
                              RenderColor color) {
    int i0 = Vertex(p0, color), i1 = Vertex(p1, color), i2 = Vertex(p2, color), i3 = Vertex(p3, color);
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

void GeometryBuilder::AddRect(const RenderRect& r, RenderColor color) {
    AddQuad({r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}, color);
}

void GeometryBuilder::AddGradientRect(const RenderRect& r, const RenderColor (&c)[4]) {
    int i0 = Vertex({r.x, r.y}, c[0]), i1 = Vertex({r.Right(), r.y}, c[1]);
    int i2 = Vertex({r.Right(), r.Bottom()}, c[2]), i3 = Vertex({r.x, r.Bottom()}, c[3]);
    indices_.insert(indices_.end(), {i0, i1, i2, i0, i2, i3});
}

void GeometryBuilder::AddCircle(RenderPoint center, float radius, RenderColor centerColor,
                                RenderColor rimColor, int segments) {
    if (radius <= 0) return;
    // One or two segments cannot enclose an area, so they fall back to the automatic count.
    int n = segments > 2 ? segments : std::max(12, Segments(radius, 360));
    int c = Vertex(center, centerColor);
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * i / n;
        Vertex({center.x + radius * std::cos(t), center.y + radius * std::sin(t)}, rimColor);
    }
    for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {c, first + i, first + (i + 1) % n});
}

void GeometryBuilder::AddRoundedRect(const RenderRect& r, float radius, RenderColor color,
                                     int segmentsPerCorner) {
    if (r.w <= 0 || r.h <= 0) return;
    radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
    if (radius <= 0) {
        AddRect(r, color);
        return;
    }
    int n = segmentsPerCorner > 0 ? segmentsPerCorner : Segments(radius, 90);
    // The outline is convex, so a fan from the centre fills it.
    int c = Vertex({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, color);
    int first = static_cast<int>(vertices_.size());
    const RenderPoint centers[4] = {{r.Right() - radius, r.y + radius},
                                    {r.Right() - radius, r.Bottom() - radius},
                                    {r.x + radius, r.Bottom() - radius},
                                    {r.x + radius, r.y + radius}};
    // These match the order of centers: clockwise on screen from the top-right corner, so the
    // outline never crosses itself.
    const float starts[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k) {
        // Both arc ends are included, giving 4 * (n + 1) outline points; joining one corner's last
        // point to the next corner's first forms the straight sides.
        for (int i = 0; i <= n; ++i) {
            float t = (starts[k] + 90.0f * i / n) * kDeg;
            Vertex({centers[k].x + radius * std::cos(t), centers[k].y + radius * std::sin(t)}, color);
        }
    }
    int count = static_cast<int>(vertices_.size()) - first;
    for (int i = 0; i < count; ++i) indices_.insert(indices_.end(), {c, first + i, first + (i + 1) % count});
}

void GeometryBuilder::AddRadialFill(const RenderRect& r, RenderPoint pivot, float startDegrees,
                                    float sweepDegrees, RenderColor color) {
    if (r.w <= 0 || r.h <= 0 || sweepDegrees == 0 || !std::isfinite(sweepDegrees)) return;
    if (std::fabs(sweepDegrees) >= 360) {
        AddRect(r, color);
        return;
    }
    float lo = std::min(startDegrees, startDegrees + sweepDegrees);
    float hi = std::max(startDegrees, startDegrees + sweepDegrees);
    RenderPoint p{r.x + std::clamp(pivot.x, 0.0f, 1.0f) * r.w, r.y + std::clamp(pivot.y, 0.0f, 1.0f) * r.h};

    // Between two neighbouring corner directions the ray meets one edge, so the swept area is a fan
    // of triangles through the corners that fall inside the sweep.
    float angles[6];
    int count = 0;
    angles[count++] = lo;
    const RenderPoint corners[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
    for (const auto& k : corners) {
        float dx = k.x - p.x, dy = k.y - p.y;
        // A pivot lying on this corner has no direction towards it.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        float a = std::atan2(dy, dx) / kDeg;
        // fmod keeps the sign, so adding 360 and repeating it brings the corner to lo or above,
        // within one turn. With lo = -90 and hi = 0, the corner at -135 becomes 225 and is left
        // out, while -45 stays.
        a = lo + std::fmod(std::fmod(a - lo, 360.0f) + 360.0f, 360.0f);
        if (a > lo && a < hi) angles[count++] = a;
    }
    for (int i = 2; i < count; ++i)  // at most four corners: insertion sort
        for (int j = i; j > 1 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
    angles[count++] = hi;

    // Finds the nearest side the ray heads for; the small thresholds skip sides it runs almost
    // parallel to, which would mean dividing by nearly zero.
    auto boundary = [&](float degrees) {
        float dx = std::cos(degrees * kDeg), dy = std::sin(degrees * kDeg);
        float t = std::numeric_limits<float>::max();
        if (dx > 1e-7f) t = std::min(t, (r.Right() - p.x) / dx);
        if (dx < -1e-7f) t = std::min(t, (r.x - p.x) / dx);
        if (dy > 1e-7f) t = std::min(t, (r.Bottom() - p.y) / dy);
        if (dy < -1e-7f) t = std::min(t, (r.y - p.y) / dy);
        t = std::max(0.0f, t);
        return RenderPoint{p.x + dx * t, p.y + dy * t};
    };
    int c = Vertex(p, color);
    int prev = Vertex(boundary(angles[0]), color);
    // For a 100x100 rectangle at the origin, a centre pivot, start -90 and sweep 90, the points
    // are (50, 0), (100, 0) and (100, 50): two triangles covering a quarter.
    for (int i = 1; i < count; ++i) {
        int next = Vertex(boundary(angles[i]), color);
        indices_.insert(indices_.end(), {c, prev, next});
        prev = next;
    }
}

void GeometryBuilder::Draw(RenderDevice& device, const Texture* texture) const {
    if (indices_.empty()) return;
    device.DrawGeometry(texture, vertices_, indices_);
}

}  // namespace eng
