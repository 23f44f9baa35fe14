#pragma once
// The packed form of one geometry data, skin partition or screen texture: its vertex
// streams (one chip of vertex-buffer space each) with their strides, its vertex format
// (an FVF code or a vertex declaration), its 16-bit index buffer and the figures the
// draw calls need. The geometry group that made it owns the streams' space and gives it
// back when a stream is released.

#include "engine/geometry/NiSkinPartition.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiGeometryGroup;
class NiVBChip;

class NiDX9GeometryBufferData {
public:
    // Layout flags.
    static constexpr std::uint32_t HAS_COLORS = 0x00400000;
    static constexpr std::uint32_t HAS_NORMALS = 0x00800000;
    static constexpr std::uint32_t TEXTURE_SET_SHIFT = 24;
    static constexpr std::uint32_t TEXTURE_SET_MASK = 0x3F000000;
    // A screen texture: colours and one texture set.
    static constexpr std::uint32_t SCREEN_TEXTURE_FLAGS = 0x01400000;

    NiDX9GeometryBufferData() = default;
    // The group gives back every stream; the index buffer and declaration are released.
    ~NiDX9GeometryBufferData();
    NiDX9GeometryBufferData(const NiDX9GeometryBufferData&) = delete;
    NiDX9GeometryBufferData& operator=(const NiDX9GeometryBufferData&) = delete;

    std::uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
    std::uint32_t GetTextureSetCount() const {
        return (m_uiFlags & TEXTURE_SET_MASK) >> TEXTURE_SET_SHIFT;
    }

    NiGeometryGroup* GetGeometryGroup() const { return m_pkGeometryGroup; }
    void SetGeometryGroup(NiGeometryGroup* group) { m_pkGeometryGroup = group; }

    std::uint32_t GetFVF() const { return m_uiFVF; }
    // Stores the code and lets go of any declaration.
    void SetFVF(std::uint32_t fvf);
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkVertexDeclaration; }
    // Holds one reference to the declaration; the FVF code becomes 0.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);

    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool software) { m_bSoftwareVP = software; }

    std::uint32_t GetActiveVertexCount() const { return m_uiActiveVertexCount; }
    void SetActiveVertexCount(std::uint32_t count) { m_uiActiveVertexCount = count; }
    std::uint32_t GetVertexCount() const { return m_uiVertexCount; }
    void SetVertexCount(std::uint32_t count) { m_uiVertexCount = count; }

    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }
    // New stride and chip arrays keeping the first entries; the group gives back the
    // streams that are dropped.
    void SetStreamCount(std::uint32_t count);
    std::uint32_t GetVertexStride(std::uint32_t stream) const {
        return stream < m_uiStreamCount ? m_puiVertexStride[stream] : 0;
    }
    void SetVertexStride(std::uint32_t stream, std::uint32_t stride) {
        if (stream < m_uiStreamCount) {
            m_puiVertexStride[stream] = stride;
        }
    }
    // The stream's chip; null past the stream count.
    NiVBChip* GetStream(std::uint32_t stream) const {
        return stream < m_uiStreamCount ? m_ppkVBChip[stream] : nullptr;
    }
    NiVBChip* GetVBChip(std::uint32_t stream) const { return GetStream(stream); }
    void SetVBChip(std::uint32_t stream, NiVBChip* chip) {
        if (stream < m_uiStreamCount) {
            m_ppkVBChip[stream] = chip;
        }
    }
    // Some streams exist and every one has a chip with a vertex buffer.
    bool IsValid() const;

    std::uint32_t GetIndexCount() const { return m_uiIndexCount; }
    std::uint32_t GetIBSize() const { return m_uiIBSize; }
    IDirect3DIndexBuffer9* GetIB() const { return m_pkIB; }
    // Takes over the caller's reference; the old buffer is released.
    void SetIB(IDirect3DIndexBuffer9* buffer, std::uint32_t indexCount, std::uint32_t size);
    // Index count 0; the buffer released.
    void RemoveIndexBuffer();

    std::uint32_t GetBaseVertexIndex() const { return m_uiBaseVertexIndex; }
    void SetBaseVertexIndex(std::uint32_t index) { m_uiBaseVertexIndex = index; }
    D3DPRIMITIVETYPE GetType() const { return m_eType; }
    void SetType(D3DPRIMITIVETYPE type) { m_eType = type; }

    // Draw figures: primitives, the most primitives, strips and their lengths (not owned).
    std::uint32_t GetTriCount() const { return m_uiTriCount; }
    void SetTriCount(std::uint32_t count) { m_uiTriCount = count; }
    std::uint32_t GetMaxTriCount() const { return m_uiMaxTriCount; }
    void SetMaxTriCount(std::uint32_t count) { m_uiMaxTriCount = count; }
    std::uint32_t GetNumArrays() const { return m_uiNumArrays; }
    const std::uint16_t* GetArrayLengths() const { return m_pusArrayLengths; }
    void SetArrays(std::uint32_t count, const std::uint16_t* lengths) {
        m_uiNumArrays = count;
        m_pusArrayLengths = lengths;
    }

    // A skin partition's boxes per palette bone, made when its positions are packed (the
    // geometry may drop its own arrays afterwards); empty for other buffers.
    std::vector<NiSkinPartition::Partition::BoneBox>& GetBoneBoxes() { return m_kBoneBoxes; }
    const std::vector<NiSkinPartition::Partition::BoneBox>& GetBoneBoxes() const {
        return m_kBoneBoxes;
    }

private:
    std::vector<NiSkinPartition::Partition::BoneBox> m_kBoneBoxes;
    std::uint32_t m_uiFlags = 0;
    NiGeometryGroup* m_pkGeometryGroup = nullptr;
    std::uint32_t m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkVertexDeclaration = nullptr;
    bool m_bSoftwareVP = false;
    std::uint32_t m_uiActiveVertexCount = 0;
    std::uint32_t m_uiVertexCount = 0;
    std::uint32_t m_uiStreamCount = 0;
    std::unique_ptr<std::uint32_t[]> m_puiVertexStride;
    std::unique_ptr<NiVBChip*[]> m_ppkVBChip;
    std::uint32_t m_uiIndexCount = 0;
    std::uint32_t m_uiIBSize = 0;
    IDirect3DIndexBuffer9* m_pkIB = nullptr;
    std::uint32_t m_uiBaseVertexIndex = 0;
    D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
    std::uint32_t m_uiTriCount = 0;
    std::uint32_t m_uiMaxTriCount = 0;
    std::uint32_t m_uiNumArrays = 0;
    const std::uint16_t* m_pusArrayLengths = nullptr;
};
