#pragma once
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Vec2.h"

namespace eng {

/// One vertex of UI geometry: local position, texture coordinate (0..1 over the sprite), colour.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

/// Triangles (three vertices each) in a graphic's local space, ready for a renderer.
struct UiMesh {
    std::vector<UiVertex> vertices;

    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
    }
    /// Adds an axis-aligned quad from min to max with the matching uv range.
    void AddQuad(Vec2 mn, Vec2 mx, Vec2 uvMin, Vec2 uvMax, Color color) {
        UiVertex v0{mn, uvMin, color}, v1{{mn.x, mx.y}, {uvMin.x, uvMax.y}, color};
        UiVertex v2{mx, uvMax, color}, v3{{mx.x, mn.y}, {uvMax.x, uvMin.y}, color};
        AddTriangle(v0, v1, v2);
        AddTriangle(v0, v2, v3);
    }
    size_t TriangleCount() const { return vertices.size() / 3; }
    /// Summed area of the triangles (tests check fill amounts with it).
    float Area() const {
        float area = 0;
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            Vec2 a = vertices[i].position, b = vertices[i + 1].position, c = vertices[i + 2].position;
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            area += cross < 0 ? -cross * 0.5f : cross * 0.5f;
        }
        return area;
    }
};

}  // namespace eng
