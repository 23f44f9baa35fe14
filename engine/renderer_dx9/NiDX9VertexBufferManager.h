#pragma once
// The one place where vertex buffers are locked while geometry is packed: a lock hands
// out a system-memory copy (the shadow) of the locked range and the unlock copies it
// back in one block, so packers may write scattered, strided data. It also asks a
// geometry's group for buffer space, counts the renderer's frames, and packs geometry
// drawn without a vertex declaration in fixed-function layouts (FVF codes).
//
// Locks are serialized by a re-entrant guard; one range is locked at a time.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/geometry/NiSkinPartition.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class NiColorA;
class NiDX9GeometryBufferData;
class NiGeometryData;
class NiSkinInstance;
class NiVBChip;

class NiDX9VertexBufferManager : public NiRefObject {
public:
    // The geometry data's change marks the packers read.
    static constexpr std::uint32_t DIRTY_POSITIONS = 0x1;
    static constexpr std::uint32_t DIRTY_NORMALS = 0x2;
    static constexpr std::uint32_t DIRTY_COLORS = 0x4;
    static constexpr std::uint32_t DIRTY_TEXCOORDS = 0x8;
    static constexpr std::uint32_t DIRTY_ALL = 0xFFF;

    explicit NiDX9VertexBufferManager(IDirect3DDevice9* device);
    ~NiDX9VertexBufferManager() override;

    // The shadow of the range (size 0: to the buffer's end), or null when the buffer
    // refuses the lock or another range is still locked. Without DISCARD or NOOVERWRITE
    // the shadow starts with the range's contents.
    std::uint8_t* LockVB(IDirect3DVertexBuffer9* buffer, std::uint32_t offset, std::uint32_t size,
                         std::uint32_t lockFlags);
    // Copies the shadow into the range and unlocks; false when the buffer is not the one
    // locked or its unlock fails.
    bool UnlockVB(IDirect3DVertexBuffer9* buffer);
    bool IsLocked() const { return m_pucLockedVB != nullptr; }
    std::uint32_t GetShadowCapacity() const { return m_uiShadowCapacity; }

    // New space for one stream from the buffer data's group (the old space is given back
    // first); false without a group, a chip or a chip buffer.
    bool AllocateBufferSpace(NiDX9GeometryBufferData* data, std::uint32_t stream);

    void AdvanceFrame() { ++m_uiFrameCount; }
    std::uint32_t GetFrameCount() const { return m_uiFrameCount; }
    // The caches are never filled: nothing to release (kept for the reset sequence).
    void ReleaseCachedBuffers() {}

    IDirect3DDevice9* GetD3DDevice() const { return m_pkDevice; }

    // --- fixed-function packing ----------------------------------------------------------
    // Position (with three blend weights for a partition with bones), normal, diffuse
    // colour and the texture sets (at least one set is reserved).
    void GetFVFLayout(const NiGeometryData* data, const NiSkinPartition::Partition* partition,
                      std::uint32_t& fvf, std::uint32_t& stride, std::uint32_t& positionOffset,
                      std::uint32_t& weightOffset, std::uint32_t& normalOffset,
                      std::uint32_t& colorOffset, std::uint32_t& textureOffset) const;
    // Plain or software-skinned geometry into stream 0 of its buffer data. With a locked
    // buffer the data goes there and nothing is locked here. Returns the chip used, the
    // given chip when there is nothing to pack, or null when packing failed.
    NiVBChip* PackVertices(NiGeometryData* data, NiSkinInstance* skin, std::uint32_t dirty,
                           NiVBChip* chip, std::uint8_t* lockedBuffer);
    // One partition for hardware vertex blending, through its vertex map.
    NiVBChip* PackSkinPartition(NiGeometryData* data, NiSkinInstance* skin,
                                NiSkinPartition::Partition* partition, std::uint32_t dirty,
                                NiVBChip* chip, std::uint8_t* lockedBuffer);
    // Pre-transformed screen rectangles: x, y (z 0, rhw 1), optional colours and one
    // texture set.
    NiVBChip* PackScreenVertices(NiDX9GeometryBufferData* data, std::uint32_t vertexCount,
                                 const float* positions, const NiColorA* colors,
                                 const float* textures, std::uint32_t dirty, NiVBChip* chip,
                                 std::uint8_t* lockedBuffer);
    static void CopyStrided(void* destination, const void* source, std::uint32_t destinationStride,
                            std::uint32_t elementSize, std::uint32_t count);
    // A float colour as a D3DCOLOR (components clamped to [0, 1]).
    static std::uint32_t ColorToD3D(float r, float g, float b, float a);

private:
    // Keeps the chip when it can take the vertices, else makes new space (then all is
    // dirty); locks the chip's range unless a locked buffer is given. Null on failure.
    std::uint8_t* PrepareStream0(NiDX9GeometryBufferData* data, NiVBChip*& chip, std::uint32_t fvf,
                                 std::uint32_t bytes, bool keepable, std::uint32_t& dirty,
                                 std::uint8_t* lockedBuffer);
    static std::uint32_t MaxTextureSets();
    // The fixed-function layout of the geometry (or partition) set into the buffer data's
    // stream 0, and that stream prepared for `count` vertices (see PrepareStream0).
    std::uint8_t* BeginFixedFunctionStream(
        const NiGeometryData* geometry, const NiSkinPartition::Partition* partition,
        NiDX9GeometryBufferData* data, NiVBChip*& chip, std::uint32_t count, std::uint32_t& dirty,
        std::uint8_t* lockedBuffer, std::uint32_t& fvf, std::uint32_t& stride,
        std::uint32_t& positionOffset, std::uint32_t& weightOffset, std::uint32_t& normalOffset,
        std::uint32_t& colorOffset, std::uint32_t& textureOffset);

    IDirect3DDevice9* m_pkDevice = nullptr;
    std::uint32_t m_uiFrameCount = 0;
    std::unique_ptr<std::uint8_t[]> m_pucShadow;
    std::uint32_t m_uiShadowCapacity = 0;
    IDirect3DVertexBuffer9* m_pkLockedBuffer = nullptr;
    std::uint8_t* m_pucLockedVB = nullptr;
    std::uint32_t m_uiLockedSize = 0;
    std::recursive_mutex m_kLockGuard;
    std::thread::id m_kLockHolder;
    std::uint32_t m_uiLockDepth = 0;
};

NiSmartPointer(NiDX9VertexBufferManager);
