#pragma once
// Indexed triangle lists, and the dynamic variant whose numbers of vertices and
// triangles in use change at run time. Shared-normal groups list, for each vertex, the
// other vertices at its position that must receive the same face normals.

#include "engine/geometry/NiTriBasedGeomData.h"

#include <cstdint>
#include <vector>

class NiTriShapeData : public NiTriBasedGeomData {
    NiDeclareRTTI;

public:
    NiTriShapeData() = default;
    // Takes the arrays and the triangle list (3 x triangle count indices) over.
    NiTriShapeData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                   NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                   std::uint16_t nbtMode, std::uint16_t triangleCount, std::uint16_t* triangleList);
    ~NiTriShapeData() override;

    static NiObject* CreateObject();

    // Frees the old list when it differs and takes the new one (3 x count indices).
    void ReplaceTriangles(std::uint16_t triangleCount, std::uint16_t* triangleList);
    std::uint16_t* GetTriList() const { return m_pusTriList; }
    std::uint32_t GetTriListLength() const { return m_uiTriListLength; }

    // Vertex v's group: the other vertices that share its face normals.
    struct SharedNormalGroup {
        std::uint16_t m_usCount = 0;
        std::uint32_t m_uiFirst = 0; // into the shared index storage
    };
    std::uint16_t GetSharedNormalGroupCount() const {
        return static_cast<std::uint16_t>(m_kSharedNormalGroups.size());
    }
    // Null for an empty group or a vertex past the group count.
    const std::uint16_t* GetSharedNormals(std::uint16_t vertex, std::uint16_t& count) const;
    // Replaces the groups: one list per vertex.
    void SetSharedNormals(const std::vector<std::vector<std::uint16_t>>& groups);

    bool GetTriangleIndices(std::uint16_t triangle, std::uint16_t& i0, std::uint16_t& i1,
                            std::uint16_t& i2) const override;
    std::uint16_t GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                               const std::uint16_t*& indices,
                               std::uint32_t& indexCount) const override;
    void CalculateNormals() override;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    std::uint32_t m_uiTriListLength = 0;
    std::uint16_t* m_pusTriList = nullptr;
    std::vector<SharedNormalGroup> m_kSharedNormalGroups;
    std::vector<std::uint16_t> m_kSharedNormalIndices;
};

NiSmartPointer(NiTriShapeData);

class NiTriShapeDynamicData : public NiTriShapeData {
    NiDeclareRTTI;

public:
    NiTriShapeDynamicData() = default;
    // The bound covers the active vertices only.
    NiTriShapeDynamicData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                          NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                          std::uint16_t nbtMode, std::uint16_t triangleCount,
                          std::uint16_t* triangleList, std::uint16_t activeVertices,
                          std::uint16_t activeTriangles);

    static NiObject* CreateObject();

    // Both counts are held to the allocated counts.
    void SetActiveVertexCount(std::uint16_t count) override;
    std::uint16_t GetActiveVertexCount() const override { return m_usActiveVertices; }
    void SetActiveTriangleCount(std::uint16_t count) override;
    std::uint16_t GetActiveTriangleCount() const override { return m_usActiveTriangles; }
    std::uint16_t GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                               const std::uint16_t*& indices,
                               std::uint32_t& indexCount) const override;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    std::uint16_t m_usActiveVertices = 0;
    std::uint16_t m_usActiveTriangles = 0;
};

NiSmartPointer(NiTriShapeDynamicData);
