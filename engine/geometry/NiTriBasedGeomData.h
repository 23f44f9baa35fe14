#pragma once
// Model data made of triangles, as lists (NiTriShapeData) or strips (NiTriStripsData).
// Collision, skin partitioning and normal calculation walk the triangles through
// GetTriangleIndices, whatever the form.

#include "engine/core/NiGeometryData.h"

#include <cstdint>

class NiTriBasedGeomData : public NiGeometryData {
    NiDeclareRTTI;

public:
    std::uint16_t GetTriangleCount() const { return m_usTriangles; }

    virtual void SetActiveTriangleCount(std::uint16_t count) { (void)count; }
    virtual std::uint16_t GetActiveTriangleCount() const { return m_usTriangles; }
    // The three vertex indices of a triangle; false (zeros) for a triangle past the count
    // or when the index arrays were given up.
    virtual bool GetTriangleIndices(std::uint16_t triangle, std::uint16_t& i0, std::uint16_t& i1,
                                    std::uint16_t& i2) const = 0;
    // The index arrays as the renderer takes them: strip count (the triangle count for a
    // list), strip lengths (null for a list), the indices and their number. Returns the
    // triangle count of a list or the index count of strips.
    virtual std::uint16_t GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                                       const std::uint16_t*& indices,
                                       std::uint32_t& indexCount) const = 0;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiTriBasedGeomData() = default;
    NiTriBasedGeomData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                       NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                       std::uint16_t nbtMode, std::uint16_t triangleCount)
        : NiGeometryData(vertexCount, vertices, normals, colors, textures, textureSets, nbtMode),
          m_usTriangles(triangleCount) {}

    // Adds the unit face normal of (a, b, c) to the three vertices' normals.
    static NiPoint3 FaceNormal(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c);

    std::uint16_t m_usTriangles = 0;
};

NiSmartPointer(NiTriBasedGeomData);
