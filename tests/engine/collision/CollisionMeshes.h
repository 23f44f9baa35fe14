#pragma once
// Triangle geometry for the collision tests, benchmarks and fuzz seeds: single
// triangles, strips of separate triangles, and terrain grids.

#include "engine/geometry/NiTriBasedGeom.h"

#include <cmath>
#include <cstdint>
#include <vector>

// A triangle shape over copies of the vertices and the triangle list.
inline NiTriShape* MakeCollisionShape(const std::vector<NiPoint3>& vertices,
                                      const std::vector<std::uint16_t>& triangles) {
    auto* positions = new NiPoint3[vertices.size()];
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        positions[i] = vertices[i];
    }
    auto* list = new std::uint16_t[triangles.size() ? triangles.size() : 1];
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        list[i] = triangles[i];
    }
    return new NiTriShape(static_cast<std::uint16_t>(vertices.size()), positions, nullptr, nullptr,
                          nullptr, 0, 0, static_cast<std::uint16_t>(triangles.size() / 3), list);
}

inline NiTriShape* MakeCollisionTriangle(const NiPoint3& p0, const NiPoint3& p1,
                                         const NiPoint3& p2) {
    return MakeCollisionShape({p0, p1, p2}, {0, 1, 2});
}

// The height of the test terrain at (x, y): gentle hills.
inline float CollisionTerrainHeight(float x, float y) {
    return 0.3f * std::sin(0.7f * x) * std::cos(0.5f * y);
}

// A grid of cols × rows cells of size `cell` from the origin in x and y, z the terrain
// height (or 0 when flat), two triangles per cell: vertices row by row, cell (c, r)
// giving triangles 2 (r cols + c) and 2 (r cols + c) + 1.
inline NiTriShape* MakeCollisionGrid(unsigned int cols, unsigned int rows, float cell, bool flat) {
    std::vector<NiPoint3> vertices;
    for (unsigned int r = 0; r <= rows; ++r) {
        for (unsigned int c = 0; c <= cols; ++c) {
            const float x = static_cast<float>(c) * cell;
            const float y = static_cast<float>(r) * cell;
            vertices.emplace_back(x, y, flat ? 0.0f : CollisionTerrainHeight(x, y));
        }
    }
    std::vector<std::uint16_t> triangles;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned int c = 0; c < cols; ++c) {
            const auto v = static_cast<std::uint16_t>(r * (cols + 1) + c);
            const auto right = static_cast<std::uint16_t>(v + 1);
            const auto up = static_cast<std::uint16_t>(v + cols + 1);
            const auto upRight = static_cast<std::uint16_t>(up + 1);
            triangles.insert(triangles.end(), {v, right, upRight, v, upRight, up});
        }
    }
    return MakeCollisionShape(vertices, triangles);
}

// `count` separate unit right triangles in the z = 0 plane, the i-th with its right
// angle at (spacing i, 0, 0).
inline NiTriShape* MakeCollisionRow(unsigned int count, float spacing) {
    std::vector<NiPoint3> vertices;
    std::vector<std::uint16_t> triangles;
    for (unsigned int i = 0; i < count; ++i) {
        const float x = spacing * static_cast<float>(i);
        const auto v = static_cast<std::uint16_t>(vertices.size());
        vertices.insert(vertices.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        triangles.insert(triangles.end(),
                         {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2)});
    }
    return MakeCollisionShape(vertices, triangles);
}
