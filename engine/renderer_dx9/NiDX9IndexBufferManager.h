#pragma once
// Fills 16-bit index buffers: a geometry's triangle or strip indices into a buffer it
// makes or reuses, and two temporary connectivity buffers shared by every point sprite
// set (two triangles per point) and every line set (an index pair per joined vertex).
// Used from the rendering thread only.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9IndexBufferManager : public NiRefObject {
public:
    // 16-bit indices reach vertex 65535: four corners per point.
    static constexpr std::uint32_t MAX_POINTS = 16384;
    static constexpr std::uint32_t MAX_LINE_VERTICES = 65536;

    explicit NiDX9IndexBufferManager(IDirect3DDevice9* device);
    ~NiDX9IndexBufferManager() override;

    // `indexCount` indices into a buffer of room for `allocationCount`: the existing
    // buffer when it fits (same usage and pool, large enough), else a new one whose size
    // goes to `bufferSize` (the caller swaps and releases the old one). Null when no
    // buffer can be made or filled, or when more indices than room are given.
    IDirect3DIndexBuffer9* PackBuffer(const std::uint16_t* indices, std::uint32_t indexCount,
                                      std::uint32_t allocationCount,
                                      IDirect3DIndexBuffer9* existing, std::uint32_t& bufferSize,
                                      D3DPOOL pool, std::uint32_t usage);
    // Six indices per point (4i, 4i+1, 4i+2, 4i, 4i+2, 4i+3). A held buffer that fits is
    // returned untouched unless `refill`. Null for 0 or more than MAX_POINTS points.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(std::uint32_t pointCount, bool refill,
                                                       std::uint32_t usage, D3DPOOL pool);
    // The pairs (i, i + 1) of the joined vertices and (v - 1, 0) when the last one is
    // joined; `indexCount` gets their count. Null for 0 or more than MAX_LINE_VERTICES
    // vertices or without flags.
    IDirect3DIndexBuffer9* ResizeTempLineConnectivity(std::uint32_t vertexCount,
                                                      const std::uint8_t* flags,
                                                      std::uint32_t& indexCount,
                                                      std::uint32_t usage, D3DPOOL pool);
    // Releases both connectivity buffers (made again on next use).
    void ReleaseTempBuffers();

    IDirect3DIndexBuffer9* GetPointConnectivity() const { return m_pkPointConnectivity; }
    std::uint32_t GetPointConnectivitySize() const { return m_uiPointConnectivitySize; }
    IDirect3DIndexBuffer9* GetLineConnectivity() const { return m_pkLineConnectivity; }
    std::uint32_t GetLineConnectivitySize() const { return m_uiLineConnectivitySize; }

private:
    // Whether a buffer is 16-bit, of the usage and pool, and at least `size` bytes.
    // The temporary buffer in `slot`, made again when it does not fit, locked whole; null
    // with the slot emptied when it cannot be made or locked.
    std::uint16_t* LockTemp(IDirect3DIndexBuffer9*& slot, std::uint32_t& slotSize,
                            std::uint32_t size, std::uint32_t usage, D3DPOOL pool,
                            const char* caller);
    static bool Fits(IDirect3DIndexBuffer9* buffer, std::uint32_t size, std::uint32_t usage,
                     D3DPOOL pool);
    IDirect3DIndexBuffer9* Create(std::uint32_t size, std::uint32_t usage, D3DPOOL pool,
                                  const char* caller);

    IDirect3DDevice9* m_pkDevice = nullptr;
    IDirect3DIndexBuffer9* m_pkPointConnectivity = nullptr;
    std::uint32_t m_uiPointConnectivitySize = 0;
    IDirect3DIndexBuffer9* m_pkLineConnectivity = nullptr;
    std::uint32_t m_uiLineConnectivitySize = 0;
};

NiSmartPointer(NiDX9IndexBufferManager);
