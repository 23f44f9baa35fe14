/*
 * Lends out one vertex buffer range at a time as a system-memory shadow, and gets buffer space
 * from a geometry's group. A successful LockVB keeps the guard held until the matching UnlockVB,
 * so both calls must come from the same thread and other threads wait in LockVB meanwhile.
 * UnlockVB writes the whole shadow back before it unlocks the buffer.
 */
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"

#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <cstring>

NiDX9VertexBufferManager::NiDX9VertexBufferManager(IDirect3DDevice9* device) : m_pkDevice(device) {
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiDX9VertexBufferManager::~NiDX9VertexBufferManager() {
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

std::uint8_t* NiDX9VertexBufferManager::LockVB(IDirect3DVertexBuffer9* buffer, std::uint32_t offset,
                                               std::uint32_t size, std::uint32_t lockFlags) {
    if (!buffer) {
        return nullptr;
    }
    // Stays held when the call succeeds, so each failing path below has to release it. The guard
    // is re-entrant: a second LockVB on the same thread gets past it and is stopped by the check
    // that follows.
    m_kLockGuard.lock();
    if (m_pucLockedVB) {
        // A second range would share the one shadow and leave the first buffer locked.
        NiDX9Trace("NiDX9VertexBufferManager::LockVB> A range is already locked\n");
        m_kLockGuard.unlock();
        return nullptr;
    }
    if (size == 0) {
        D3DVERTEXBUFFER_DESC desc{};
        if (Failed(buffer->GetDesc(&desc)) || desc.Size < offset) {
            m_kLockGuard.unlock();
            return nullptr;
        }
        size = desc.Size - offset;
    }
    void* locked = nullptr;
    if (Failed(buffer->Lock(offset, size, &locked, lockFlags)) || !locked) {
        m_kLockGuard.unlock();
        return nullptr;
    }
    m_kLockHolder = std::this_thread::get_id();
    ++m_uiLockDepth;
    m_pkLockedBuffer = buffer;
    m_pucLockedVB = static_cast<std::uint8_t*>(locked);
    m_uiLockedSize = size;
    // The shadow only grows, so later locks of the same or a smaller size reuse it.
    if (m_uiShadowCapacity < size) {
        m_pucShadow.reset(new std::uint8_t[size]);
        m_uiShadowCapacity = size;
    }
    // UnlockVB copies back the full range, so bytes a packer skips must already hold the buffer's
    // contents.
    if (!(lockFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE))) {
        std::memcpy(m_pucShadow.get(), m_pucLockedVB, size);
    }
    return m_pucShadow.get();
}

bool NiDX9VertexBufferManager::UnlockVB(IDirect3DVertexBuffer9* buffer) {
    if (!m_kLockGuard.try_lock()) {
        return false; // another thread holds the lock: not ours to end
    }
    if (!m_pucLockedVB || buffer != m_pkLockedBuffer) {
        m_kLockGuard.unlock();
        return false;
    }
    std::memcpy(m_pucLockedVB, m_pucShadow.get(), m_uiLockedSize);
    m_pucLockedVB = nullptr;
    m_pkLockedBuffer = nullptr;
    m_uiLockedSize = 0;
    if (--m_uiLockDepth == 0) {
        m_kLockHolder = std::thread::id();
    }
    m_kLockGuard.unlock(); // the try_lock above
    m_kLockGuard.unlock(); // LockVB's
    return Succeeded(buffer->Unlock());
}

bool NiDX9VertexBufferManager::AllocateBufferSpace(NiDX9GeometryBufferData* data,
                                                   std::uint32_t stream) {
    NiGeometryGroup* group = data ? data->GetGeometryGroup() : nullptr;
    if (!group) {
        return false;
    }
    group->ReleaseChip(data, stream);
    NiVBChip* chip = group->CreateChip(data, stream);
    if (!chip) {
        return false;
    }
    if (stream >= data->GetStreamCount()) {
        // Nowhere to keep it: give it back at once rather than lose it.
        const std::uint32_t streams = data->GetStreamCount();
        // ReleaseChip finds a chip through its stream slot, so the slot has to exist for a moment:
        // with 1 stream and stream 2 asked for, the count goes to 3 and back to 1.
        data->SetStreamCount(stream + 1);
        data->SetVBChip(stream, chip);
        group->ReleaseChip(data, stream);
        data->SetStreamCount(streams);
        return false;
    }
    data->SetVBChip(stream, chip);
    // A group can return a chip record that has no buffer behind it, which counts as failure here.
    return chip->m_pkVB != nullptr;
}
