#pragma once
// Support for the vertex controller tests: the least geometry over hand-made data and a
// recording renderer to draw it with.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <vector>

class VertexTestShape : public NiGeometry {
public:
    explicit VertexTestShape(NiGeometryData* data) : NiGeometry(data) {}
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new VertexTestShape(GetModelData());
        CopyFieldsInto(clone, context);
        return clone;
    }
};

// Geometry data of the points (z 0) with one texture set of the same coordinates.
inline NiGeometryData* VertexTestData(const std::vector<NiPoint2>& points, bool normals = false) {
    const auto count = static_cast<std::uint16_t>(points.size());
    auto* vertices = new NiPoint3[count];
    auto* textures = new NiPoint2[count];
    NiPoint3* normal = normals ? new NiPoint3[count] : nullptr;
    for (std::uint16_t i = 0; i < count; ++i) {
        vertices[i] = NiPoint3(points[i].x, points[i].y, 0.0f);
        textures[i] = points[i];
        if (normal) {
            normal[i] = NiPoint3(0, 0, 1);
        }
    }
    return new NiGeometryData(count, vertices, normal, nullptr, textures, 1, 0);
}
