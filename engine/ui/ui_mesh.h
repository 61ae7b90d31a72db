#pragma once
// UIMesh: the triangles of one graphic in its rectangle's own space, as the renderer draws them. The
// buffers are kept between rebuilds, so rebuilding a graphic does not allocate once warmed up.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"

namespace engine {

struct UIVertex {
    Vec2 position{0.0f};
    Vec2 uv{0.0f};
    Color color = Color::white();
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t AddVertex(Vec2 position, Vec2 uv, Color color) {
        vertices.push_back(UIVertex{position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // An axis-aligned quad from `min` to `max` with the texture coordinates `uvMin` to `uvMax`.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
        const uint32_t first = AddVertex(min, uvMin, color);
        AddVertex(Vec2(min.x, max.y), Vec2(uvMin.x, uvMax.y), color);
        AddVertex(max, uvMax, color);
        AddVertex(Vec2(max.x, min.y), Vec2(uvMax.x, uvMin.y), color);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    size_t triangleCount() const { return indices.size() / 3; }
    // The covered area (triangles do not overlap in the meshes graphics build).
    float Area() const {
        float area = 0.0f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec2 a = vertices[indices[i]].position;
            const Vec2 b = vertices[indices[i + 1]].position;
            const Vec2 c = vertices[indices[i + 2]].position;
            const Vec2 ab = b - a;
            const Vec2 ac = c - a;
            area += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
        }
        return area;
    }
};

}  // namespace engine
