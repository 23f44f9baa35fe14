#pragma once
// Triangle strips: strip lengths and the strips' indices back to back. Triangle c of a
// strip p is (p[c], p[c+1], p[c+2]) for even c and (p[c+1], p[c], p[c+2]) for odd c, so
// all triangles of a strip keep one winding.

#include "engine/geometry/NiTriBasedGeomData.h"

#include <cstdint>

class NiTriStripsData : public NiTriBasedGeomData {
    NiDeclareRTTI;

public:
    NiTriStripsData() = default;
    // Takes the arrays, the strip lengths and the strip indices over; the triangle count
    // is that of the strips (strips shorter than 3 give none).
    NiTriStripsData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                    NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                    std::uint16_t nbtMode, std::uint16_t strips, std::uint16_t* stripLengths,
                    std::uint16_t* stripLists);
    ~NiTriStripsData() override;

    static NiObject* CreateObject();

    // Gives up the old arrays that differ and takes the new ones.
    void ReplaceStripData(std::uint16_t strips, std::uint16_t* stripLengths,
                          std::uint16_t* stripLists);
    std::uint16_t GetStripCount() const { return m_usStrips; }
    const std::uint16_t* GetStripLengths() const { return m_pusStripLengths; }
    const std::uint16_t* GetStripLists() const { return m_pusStripLists; }
    // All strip indices: triangle count + 2 x strip count.
    std::uint32_t GetStripIndexCount() const { return m_usTriangles + 2u * m_usStrips; }

    // Sequential requests (index, index + 1, ...) resume from the strip found last.
    bool GetTriangleIndices(std::uint16_t triangle, std::uint16_t& i0, std::uint16_t& i1,
                            std::uint16_t& i2) const override;
    std::uint16_t GetStripData(std::uint16_t& strips, const std::uint16_t*& lengths,
                               const std::uint16_t*& indices,
                               std::uint32_t& indexCount) const override;
    void CalculateNormals() override;
    // The strips as a triangle list (3 x triangle count indices, degenerate triangles
    // kept, so triangle i of the list is triangle i of the strips).
    std::uint16_t* MakeTriangleList() const;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    std::uint32_t GetGroupDataSize() const override;

protected:
    void ResetLookup() const { m_bLookupValid = false; }

    std::uint16_t m_usStrips = 0;
    std::uint16_t* m_pusStripLengths = nullptr;
    std::uint16_t* m_pusStripLists = nullptr;

    // Where the last triangle lookup ended.
    mutable bool m_bLookupValid = false;
    mutable std::uint16_t m_usLookupTriangle = 0;
    mutable std::uint16_t m_usLookupStrip = 0;
    mutable std::uint16_t m_usLookupOffset = 0;
    mutable std::uint32_t m_uiLookupStart = 0;
};

NiSmartPointer(NiTriStripsData);
