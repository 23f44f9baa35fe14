#pragma once
// The polygons of a screen element: each a run of vertices and a run of triangles in the
// shared arrays, addressed by a handle. Positions are 2D (depth 0): x from 0 at the left
// to 1 at the right of the render target and y from 0 at the top to 1 at the bottom
// under the screen-space camera (pixels under a pixel camera). A rectangle's vertices
// run top-left, bottom-left, bottom-right, top-right.
//
// The arrays are allocated to the capacities (max quantities); the counts of the data
// are the quantities in use. Capacities grow in grow-by steps and never shrink.

#include "engine/geometry/NiTriShapeData.h"

#include <cstdint>
#include <vector>

class NiScreenElementsData : public NiTriShapeData {
    NiDeclareRTTI;

public:
    // One polygon: its vertices and its triangles (absolute vertex indices).
    struct Polygon {
        std::uint16_t m_usNumVertices = 0;
        std::uint16_t m_usVertexStart = 0;
        std::uint16_t m_usNumTriangles = 0;
        std::uint16_t m_usTriangleStart = 0; // position in the triangle list
        bool operator==(const Polygon&) const = default;
    };
    static constexpr std::uint16_t FREE_HANDLE = 0xFFFF;

    // Quantities of 0 or less become 1; the triangle quantities count triangles.
    NiScreenElementsData(bool wantNormals, bool wantColors, std::uint16_t textureSets,
                         int maxPolygons, int polygonGrowBy, int maxVertices, int vertexGrowBy,
                         int maxTriangles, int triangleGrowBy);

    static NiObject* CreateObject();

    // Adds a polygon of `vertexCount` vertices: a fan around its first vertex when no
    // triangles are given, else `triangleCount` triangles of absolute vertex indices
    // (each below the new vertex count). The handle, or -1 for fewer than 3 vertices,
    // triangles promised but not given, bad indices, or quantities past 16 bits.
    int InsertPolygon(std::uint16_t vertexCount, std::uint16_t triangleCount = 0,
                      const std::uint16_t* triangles = nullptr);
    // Empties the element; capacities, arrays and the handle table stay.
    void RemoveAll();

    bool SetVertex(int handle, std::uint16_t vertex, const NiPoint2& position);
    bool SetRectangle(int handle, float left, float top, float width, float height);
    bool GetRectangle(int handle, float& left, float& top, float& width, float& height) const;
    bool SetColors(int handle, const NiColorA& color);
    bool SetVertexTextureCoord(int handle, std::uint16_t vertex, std::uint16_t set,
                               const NiPoint2& coord);
    bool GetVertexTextureCoord(int handle, std::uint16_t vertex, std::uint16_t set,
                               NiPoint2& coord) const;
    // The caller marks the texture coordinates changed afterwards.
    bool SetTextureRectangle(int handle, std::uint16_t set, float left, float top, float right,
                             float bottom);
    bool SetTextureQuad(int handle, std::uint16_t set, const NiPoint2& a, const NiPoint2& b,
                        const NiPoint2& c, const NiPoint2& d);
    bool GetTextureQuad(int handle, std::uint16_t set, NiPoint2& a, NiPoint2& b, NiPoint2& c,
                        NiPoint2& d) const;
    NiPoint3* GetVertices(int handle) const;
    NiPoint2* GetTextureCoords(int handle, std::uint16_t set) const;
    // The bound around the vertices in use (left alone without vertices).
    void UpdateBound();
    bool IsBoundDirty() const { return m_bBoundNeedsUpdate; }

    std::uint16_t GetPolygonCount() const { return m_usPQuantity; }
    const Polygon* GetPolygon(int handle) const;
    std::uint16_t GetMaxPolygonCount() const { return m_usMaxPQuantity; }
    std::uint16_t GetMaxVertexCount() const { return m_usMaxVQuantity; }
    std::uint16_t GetMaxIndexCount() const { return m_usMaxIQuantity; }

    void CalculateNormals() override {}

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiScreenElementsData() = default;
    // The polygon of a valid handle, else null.
    Polygon* Find(int handle);
    const Polygon* Find(int handle) const;
    // A valid handle whose polygon has exactly four vertices and a texture set.
    const Polygon* FindQuadWithSet(int handle, std::uint16_t set) const;
    // Reallocates the vertex arrays to `capacity` and lays the texture sets out for
    // `newCount` vertices in use.
    void ResizeVertexArrays(std::uint16_t capacity, std::uint16_t newCount);
    static std::uint16_t Grown(std::uint16_t capacity, std::uint32_t needed, std::uint16_t growBy);

    std::vector<Polygon> m_akPolygon;
    std::vector<std::uint16_t> m_ausPIndexer;
    std::uint16_t m_usMaxPQuantity = 0;
    std::uint16_t m_usPGrowBy = 1;
    std::uint16_t m_usPQuantity = 0;
    std::uint16_t m_usMaxVQuantity = 0;
    std::uint16_t m_usVGrowBy = 1;
    std::uint16_t m_usMaxIQuantity = 0;
    std::uint16_t m_usIGrowBy = 3;
    bool m_bBoundNeedsUpdate = false;
};

NiSmartPointer(NiScreenElementsData);
