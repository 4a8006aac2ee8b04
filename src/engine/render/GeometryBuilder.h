#pragma once
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"

namespace eng {

/// A 2D affine map for geometry: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct GeometryTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    RenderPoint Apply(RenderPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

/// Builds triangle lists for DrawGeometry: quads, circles, rounded rectangles and radial (clock-wipe)
/// fills. Shapes are given in a local space that the transform maps to output pixels; texture
/// coordinates come from where a local point lies inside the mapped rectangle. Angles are in degrees
/// from the local +x axis towards +y.
class GeometryBuilder {
public:
    /// Forgets every vertex (keeps the capacity, the transform and the texture mapping).
    void Clear();
    /// The map from local space to output pixels (identity by default).
    void SetTransform(const GeometryTransform& transform) { transform_ = transform; }
    /// Texture coordinates: the local rectangle `local` shows the part `uv` (0 to 1) of the texture.
    void SetUvMapping(const RenderRect& local, const RenderRect& uv);

    /// One triangle of one colour.
    void AddTriangle(RenderPoint a, RenderPoint b, RenderPoint c, RenderColor color);
    /// A convex quadrilateral, corners in order.
    void AddQuad(RenderPoint p0, RenderPoint p1, RenderPoint p2, RenderPoint p3, RenderColor color);
    /// An axis-aligned local rectangle.
    void AddRect(const RenderRect& rect, RenderColor color);
    /// A rectangle with one colour per corner (top-left, top-right, bottom-right, bottom-left in local
    /// space).
    void AddGradientRect(const RenderRect& rect, const RenderColor (&corners)[4]);
    /// A filled circle; the centre colour fades to the rim colour. Segments 0: chosen by the size.
    void AddCircle(RenderPoint center, float radius, RenderColor centerColor, RenderColor rimColor,
                   int segments = 0);
    void AddCircle(RenderPoint center, float radius, RenderColor color, int segments = 0) {
        AddCircle(center, radius, color, color, segments);
    }
    /// A rectangle with rounded corners (radius clamped to half the shorter side).
    void AddRoundedRect(const RenderRect& rect, float radius, RenderColor color, int segmentsPerCorner = 0);
    /// The part of a rectangle swept by a ray turning about a pivot (any point of the rectangle, as a
    /// fraction of its size) from startDegrees through sweepDegrees (negative turns the other way);
    /// a sweep of 360 or more covers the whole rectangle.
    void AddRadialFill(const RenderRect& rect, RenderPoint pivot, float startDegrees, float sweepDegrees,
                       RenderColor color);

    const std::vector<RenderVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    bool Empty() const { return indices_.empty(); }
    /// Draws what was built (textured when a texture is given).
    void Draw(RenderDevice& device, const Texture* texture = nullptr) const;

private:
    int Vertex(RenderPoint local, RenderColor color);
    int Segments(float radius, float arcDegrees) const;

    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    GeometryTransform transform_;
    RenderRect uvLocal_{0, 0, 1, 1};
    RenderRect uv_{0, 0, 1, 1};
};

}  // namespace eng
