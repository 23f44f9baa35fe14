#pragma once
// The model data a geometry draws: vertex positions, normals (with binormals and
// tangents when asked), colours and texture coordinates, the model-space bound, change
// marks the renderer reads and clears, the consistency that tells it how often the data
// changes, and the keep flags that tell it which arrays it must not give up after
// uploading static data. Data is shared: clones of a geometry reference the same object.
//
// Arrays are new[] blocks owned by the data object (the constructors take them over).

#include "engine/core/NiBound.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>

class NiGeometryData : public NiObject {
    NiDeclareRTTI;

public:
    // Change marks (bits 0-11 of the dirty word): writers OR them in, the renderer clears
    // them once it has taken the data.
    static constexpr std::uint16_t POSITIONS_CHANGED = 0x0001;
    static constexpr std::uint16_t NORMALS_CHANGED = 0x0002;
    static constexpr std::uint16_t COLORS_CHANGED = 0x0004;
    static constexpr std::uint16_t TEXTURES_CHANGED = 0x0008;
    static constexpr std::uint16_t TRIANGLES_CHANGED = 0x0010;
    static constexpr std::uint16_t ALL_CHANGED = 0x0FFF;
    // Consistency (bits 12-15 of the dirty word).
    static constexpr std::uint16_t MUTABLE = 0x0000;
    static constexpr std::uint16_t STATIC = 0x4000;
    static constexpr std::uint16_t VOLATILE = 0x8000;
    static constexpr std::uint16_t CONSISTENCY_MASK = 0xF000;
    // Keep flags: the arrays the renderer keeps after uploading STATIC data.
    static constexpr std::uint8_t KEEP_POSITIONS = 0x01;
    static constexpr std::uint8_t KEEP_NORMALS = 0x02;
    static constexpr std::uint8_t KEEP_COLORS = 0x04;
    static constexpr std::uint8_t KEEP_TEXTURES = 0x08;
    static constexpr std::uint8_t KEEP_INDICES = 0x10;
    static constexpr std::uint8_t KEEP_BONE_DATA = 0x20;
    static constexpr std::uint8_t KEEP_FOR_COLLISION = 0x33;
    // Data flags: bits 0-5 the texture set count, bits 12-15 the normal/binormal/tangent
    // mode (non-zero: binormals and tangents follow the normals).
    static constexpr std::uint16_t TEXTURE_SET_MASK = 0x003F;
    static constexpr std::uint16_t NBT_MASK = 0xF000;
    static constexpr std::uint16_t KEPT_DATA_FLAGS = 0x0FC0;

    NiGeometryData();
    // Takes the arrays over (no copies). The bound is computed from the vertices when
    // there are any.
    NiGeometryData(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                   NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                   std::uint16_t nbtMode);
    ~NiGeometryData() override;
    NiGeometryData(const NiGeometryData&) = delete;
    NiGeometryData& operator=(const NiGeometryData&) = delete;

    static NiObject* CreateObject();

    // Gives up every old array that differs from its replacement, stores the new ones
    // and recomputes the bound over the active vertices when there are vertices.
    void ReplaceArrays(std::uint16_t vertexCount, NiPoint3* vertices, NiPoint3* normals,
                       NiColorA* colors, NiPoint2* textures, std::uint16_t textureSets,
                       std::uint16_t nbtMode);

    std::uint16_t GetVertexCount() const { return m_usVertices; }
    std::uint16_t GetID() const { return m_usID; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    // Normals; with a non-zero mode three runs of vertex-count entries: normals,
    // binormals, tangents.
    NiPoint3* GetNormals() const { return m_pkNormal; }
    NiColorA* GetColors() const { return m_pkColor; }
    NiPoint2* GetTextures() const { return m_pkTexture; }
    // The first coordinate of a set; null without coordinates or for a set past the count.
    NiPoint2* GetTextureSet(std::uint16_t set) const;
    std::uint16_t GetTextureSetCount() const { return m_usDataFlags & TEXTURE_SET_MASK; }
    std::uint16_t GetNormalBinormalTangentMode() const { return m_usDataFlags & NBT_MASK; }
    std::uint16_t GetDataFlags() const { return m_usDataFlags; }
    // The normal entries the array holds: vertex count, three times that with a mode.
    std::uint32_t GetNormalEntryCount() const;

    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& bound) { m_kBound = bound; }

    // The change marks and the consistency share the dirty word.
    std::uint16_t GetDirtyFlags() const { return m_usDirtyFlags; }
    std::uint16_t GetChangedMarks() const { return m_usDirtyFlags & ALL_CHANGED; }
    void SetChangedMarks(std::uint16_t marks) {
        m_usDirtyFlags = static_cast<std::uint16_t>(m_usDirtyFlags | (marks & ALL_CHANGED));
    }
    void ClearChangedMarks() { m_usDirtyFlags &= CONSISTENCY_MASK; }
    std::uint16_t GetConsistency() const { return m_usDirtyFlags & CONSISTENCY_MASK; }
    void SetConsistency(std::uint16_t consistency) {
        m_usDirtyFlags = static_cast<std::uint16_t>((m_usDirtyFlags & ALL_CHANGED) |
                                                    (consistency & CONSISTENCY_MASK));
    }
    std::uint8_t GetKeepFlags() const { return m_ucKeepFlags; }
    void SetKeepFlags(std::uint8_t flags) { m_ucKeepFlags = flags; }
    std::uint8_t GetCompressFlags() const { return m_ucCompressFlags; }
    void SetCompressFlags(std::uint8_t flags) { m_ucCompressFlags = flags; }

    // The additional per-vertex streams (an NiAdditionalGeometryData of the geometry
    // library), or null.
    NiObject* GetAdditionalGeometryData() const { return m_spAdditionalGeomData; }
    // Only an object of that class is kept; anything else clears the reference.
    void SetAdditionalGeometryData(NiObject* data);

    // Owned by the renderer.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* data) { m_pvRendererData = data; }

    // Allocates the normals when missing; `clear` zeroes the whole array.
    void CreateNormals(bool clear);

    // Bakes a transform into the vertices and normals (see NiGeometry::ApplyTransform);
    // `local` is the owning object's local transform when `onLeft` is set.
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation, bool onLeft,
                        const NiMatrix3& localRotation, const NiPoint3& localTranslation,
                        float localScale);

    // -1, 0 or 1 comparing two vertices by the attributes of `mask` (0x1 positions, 0x2
    // normals, 0x4 colours, 0x8 texture coordinates), exactly, first difference decides.
    int CompareVertices(std::uint16_t a, std::uint16_t b, std::uint32_t mask) const;
    // order: the vertex indices sorted by CompareVertices; rank[order[i]] = i. Both new
    // arrays of vertex count entries, owned by the caller (null without vertices).
    void SortVertices(std::uint32_t mask, std::uint16_t*& order, std::uint16_t*& rank) const;

    virtual void SetActiveVertexCount(std::uint16_t count) { (void)count; }
    virtual std::uint16_t GetActiveVertexCount() const { return m_usVertices; }
    virtual void CalculateNormals() {}

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    std::uint32_t GetGroupDataSize() const override;
    NiObjectGroup* GetGroup() const override { return nullptr; }
    void SetGroup(NiObjectGroup* group) override { (void)group; }

protected:
    // The bound over the first `count` vertices (left alone without vertices).
    void ComputeBound(std::uint16_t count);

    std::uint16_t m_usVertices = 0;
    std::uint16_t m_usID;
    NiBound m_kBound;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint3* m_pkNormal = nullptr;
    NiColorA* m_pkColor = nullptr;
    NiPoint2* m_pkTexture = nullptr;
    std::uint16_t m_usDataFlags = 0;
    std::uint16_t m_usDirtyFlags = MUTABLE;
    std::uint8_t m_ucKeepFlags = 0;
    std::uint8_t m_ucCompressFlags = 0;
    NiObjectPtr m_spAdditionalGeomData;
    void* m_pvRendererData = nullptr;
};

NiSmartPointer(NiGeometryData);
