/*
 * Copies 16-bit indices into Direct3D index buffers and generates two patterns, one for points and
 * one for lines. PackBuffer hands its buffer to the caller, while the generated patterns stay in
 * two slots that the manager owns and fills through LockTemp. Both routes test a held buffer with
 * Fits and turn to Create when it will not do. LockTemp returns with the buffer still locked, so
 * the method that called it must write its indices and unlock before the buffer can be drawn from.
 */
#include "engine/renderer_dx9/NiDX9IndexBufferManager.h"

#include "engine/renderer_dx9/NiDX9Trace.h"

#include <cstring>

namespace {

constexpr const char* kLockFailed =
    "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n";

// Takes the pointer by reference and nulls it, so a slot passed here twice is released once.
void Release(IDirect3DIndexBuffer9*& buffer) {
    if (buffer) {
        buffer->Release();
        buffer = nullptr;
    }
}

} // namespace

NiDX9IndexBufferManager::NiDX9IndexBufferManager(IDirect3DDevice9* device) : m_pkDevice(device) {
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager() {
    if (m_pkDevice) {
        // Unbinding comes first so that the device lets go of the index buffer it has bound. Our
        // device reference goes last, after the buffers made from it.
        m_pkDevice->SetIndices(nullptr);
    }
    ReleaseTempBuffers();
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

void NiDX9IndexBufferManager::ReleaseTempBuffers() {
    Release(m_pkPointConnectivity);
    Release(m_pkLineConnectivity);
}

bool NiDX9IndexBufferManager::Fits(IDirect3DIndexBuffer9* buffer, std::uint32_t size,
                                   std::uint32_t usage, D3DPOOL pool) {
    D3DINDEXBUFFER_DESC desc{};
    // Usage and pool must match exactly, but a larger buffer will do. The null test has to stay
    // first, before GetDesc.
    return buffer && Succeeded(buffer->GetDesc(&desc)) && desc.Format == D3DFMT_INDEX16 &&
           desc.Type == D3DRTYPE_INDEXBUFFER && desc.Usage == usage && desc.Pool == pool &&
           desc.Size >= size;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::Create(std::uint32_t size, std::uint32_t usage,
                                                       D3DPOOL pool, const char* caller) {
    IDirect3DIndexBuffer9* buffer = nullptr;
    // The device is not checked here: PackBuffer and both Resize methods reject a null one before
    // they get this far.
    if (Failed(m_pkDevice->CreateIndexBuffer(size, usage, D3DFMT_INDEX16, pool, &buffer)) ||
        !buffer) {
        NiDX9Trace("NiDX9IndexBufferManager::CreateIndexBuffer FAILED");
        NiDX9Trace("NiDX9IndexBufferManager::%s> Failed to create index buffer\n", caller);
        return nullptr;
    }
    return buffer;
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::PackBuffer(const std::uint16_t* indices, std::uint32_t indexCount,
                                    std::uint32_t allocationCount, IDirect3DIndexBuffer9* existing,
                                    std::uint32_t& bufferSize, D3DPOOL pool, std::uint32_t usage) {
    // The upper limit keeps the doubling to bytes within 32 bits: 0x7FFFFFFF indices give
    // 0xFFFFFFFE bytes, one more would wrap to 0.
    if (!m_pkDevice || !indices || indexCount > allocationCount || allocationCount > 0x7FFFFFFF) {
        return nullptr;
    }
    const std::uint32_t copyBytes = indexCount * 2;
    const std::uint32_t allocateBytes = allocationCount * 2;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (existing && Fits(existing, allocateBytes, usage, pool)) {
        buffer = existing;
    } else {
        buffer = Create(allocateBytes, usage, pool, "PackBuffer");
        if (!buffer) {
            return nullptr;
        }
        bufferSize = allocateBytes;
    }
    // Direct3D 9 reads a lock of offset 0 and size 0 as the whole buffer, so an empty set returns
    // before locking, with the contents left as they were.
    if (indexCount == 0) {
        return buffer;
    }
    void* locked = nullptr;
    if (Failed(buffer->Lock(0, copyBytes, &locked, 0)) || !locked) {
        NiDX9Trace("%s", kLockFailed);
        // Only a buffer made here is ours to release; the caller still holds the one
        // it passed in.
        if (buffer != existing) {
            buffer->Release();
        }
        return nullptr;
    }
    std::memcpy(locked, indices, copyBytes);
    buffer->Unlock();
    return buffer;
}

std::uint16_t* NiDX9IndexBufferManager::LockTemp(IDirect3DIndexBuffer9*& slot,
                                                 std::uint32_t& slotSize, std::uint32_t size,
                                                 std::uint32_t usage, D3DPOOL pool,
                                                 const char* caller) {
    // The unfit buffer is released before Create overwrites the slot, otherwise its reference
    // would be lost.
    if (slot && !Fits(slot, size, usage, pool)) {
        Release(slot);
        slotSize = 0;
    }
    if (!slot) {
        slot = Create(size, usage, pool, caller);
        if (!slot) {
            return nullptr;
        }
    }
    void* locked = nullptr;
    if (Failed(slot->Lock(0, size, &locked, 0)) || !locked) {
        NiDX9Trace("%s", kLockFailed);
        // Dropping the buffer makes the next call start from a new one.
        Release(slot);
        slotSize = 0;
        return nullptr;
    }
    return static_cast<std::uint16_t*>(locked);
}

IDirect3DIndexBuffer9*
NiDX9IndexBufferManager::ResizeTempPointConnectivity(std::uint32_t pointCount, bool refill,
                                                     std::uint32_t usage, D3DPOOL pool) {
    if (!m_pkDevice || pointCount == 0 || pointCount > MAX_POINTS) {
        return nullptr;
    }
    // Six indices of two bytes per point.
    const std::uint32_t size = 12 * pointCount;
    // The pattern of a point depends on its number alone, so a buffer filled for 100 points
    // already begins with what 40 points need.
    if (m_pkPointConnectivity && !refill && Fits(m_pkPointConnectivity, size, usage, pool)) {
        return m_pkPointConnectivity;
    }
    std::uint16_t* out = LockTemp(m_pkPointConnectivity, m_uiPointConnectivitySize, size, usage,
                                  pool, "ResizeTempPointConnectivity");
    if (!out) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < pointCount; ++i) {
        // The highest base is 4 * 16383 = 65532, whose last corner, 65535, still fits in 16 bits.
        const auto base = static_cast<std::uint16_t>(4 * i);
        const std::uint16_t six[6] = {
            base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        std::memcpy(out + 6 * i, six, sizeof(six));
    }
    m_pkPointConnectivity->Unlock();
    m_uiPointConnectivitySize = size;
    return m_pkPointConnectivity;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempLineConnectivity(
    std::uint32_t vertexCount, const std::uint8_t* flags, std::uint32_t& indexCount,
    std::uint32_t usage, D3DPOOL pool) {
    // Cleared before the checks, so every failure reports no indices.
    indexCount = 0;
    if (!m_pkDevice || vertexCount == 0 || !flags || vertexCount > MAX_LINE_VERTICES) {
        return nullptr;
    }
    // A vertex starts at most one pair, which takes four bytes; the last four bytes are spare.
    const std::uint32_t size = 4 * vertexCount + 4;
    std::uint16_t* out = LockTemp(m_pkLineConnectivity, m_uiLineConnectivitySize, size, usage, pool,
                                  "ResizeTempLineConnectivity");
    if (!out) {
        return nullptr;
    }
    std::uint32_t count = 0;
    // Flag i joins vertex i to the next one. Flags 1, 0, 1 give (0, 1) here and (2, 0) from the
    // closing step below, so the count is 4. The flags can differ at each call, which is why this
    // buffer is rewritten every time.
    for (std::uint32_t i = 0; i + 1 < vertexCount; ++i) {
        if (flags[i]) {
            out[count++] = static_cast<std::uint16_t>(i);
            out[count++] = static_cast<std::uint16_t>(i + 1);
        }
    }
    if (flags[vertexCount - 1]) {
        out[count++] = static_cast<std::uint16_t>(vertexCount - 1);
        out[count++] = 0;
    }
    m_pkLineConnectivity->Unlock();
    m_uiLineConnectivitySize = size;
    indexCount = count;
    return m_pkLineConnectivity;
}
