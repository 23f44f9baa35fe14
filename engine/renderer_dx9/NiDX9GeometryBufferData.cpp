/*
 * Manages what one packed geometry holds: stream chips go back through the geometry group, while
 * the index buffer and vertex declaration are let go with Release. The stride and chip arrays have
 * m_uiStreamCount entries, so SetStreamCount replaces both together with the count.
 */
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"

#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "platform/D3D9RefCounted.h"

#include <algorithm>

NiDX9GeometryBufferData::~NiDX9GeometryBufferData() {
    if (m_pkGeometryGroup) {
        for (std::uint32_t stream = 0; stream < m_uiStreamCount; ++stream) {
            m_pkGeometryGroup->ReleaseChip(this, stream);
        }
    }
    RemoveIndexBuffer();
    if (m_pkVertexDeclaration) {
        m_pkVertexDeclaration->Release();
        m_pkVertexDeclaration = nullptr;
    }
}

// This and SetVertexDeclaration each clear the other's value, so at most one vertex format is set
// at a time.
void NiDX9GeometryBufferData::SetFVF(std::uint32_t fvf) {
    m_uiFVF = fvf;
    if (m_pkVertexDeclaration) {
        m_pkVertexDeclaration->Release();
        m_pkVertexDeclaration = nullptr;
    }
}

void NiDX9GeometryBufferData::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    platform::d3d9::Hold(m_pkVertexDeclaration, declaration);
    m_uiFVF = 0;
}

void NiDX9GeometryBufferData::SetStreamCount(std::uint32_t count) {
    if (count == m_uiStreamCount) {
        return;
    }
    // Dropped streams go back while the old arrays and count still stand, since the group receives
    // only this object and a stream number. Going from 3 to 1 releases streams 1 and 2 and keeps
    // 0.
    if (count < m_uiStreamCount && m_pkGeometryGroup) {
        for (std::uint32_t stream = count; stream < m_uiStreamCount; ++stream) {
            m_pkGeometryGroup->ReleaseChip(this, stream);
        }
    }
    // The trailing () zeroes the arrays, so added streams start with stride 0 and no chip, and
    // IsValid stays false until they are filled.
    std::unique_ptr<std::uint32_t[]> strides(count ? new std::uint32_t[count]() : nullptr);
    std::unique_ptr<NiVBChip*[]> chips(count ? new NiVBChip*[count]() : nullptr);
    const std::uint32_t kept = std::min(count, m_uiStreamCount);
    for (std::uint32_t stream = 0; stream < kept; ++stream) {
        strides[stream] = m_puiVertexStride[stream];
        chips[stream] = m_ppkVBChip[stream];
    }
    m_puiVertexStride = std::move(strides);
    m_ppkVBChip = std::move(chips);
    m_uiStreamCount = count;
}

bool NiDX9GeometryBufferData::IsValid() const {
    if (m_uiStreamCount == 0) {
        return false;
    }
    for (std::uint32_t stream = 0; stream < m_uiStreamCount; ++stream) {
        if (!m_ppkVBChip[stream] || !m_ppkVBChip[stream]->m_pkVB) {
            return false;
        }
    }
    return true;
}

void NiDX9GeometryBufferData::SetIB(IDirect3DIndexBuffer9* buffer, std::uint32_t indexCount,
                                    std::uint32_t size) {
    // Passing the buffer already held must not release it, because the stored pointer stays in
    // use; only the figures change.
    if (m_pkIB && m_pkIB != buffer) {
        m_pkIB->Release();
    }
    m_pkIB = buffer;
    m_uiIndexCount = indexCount;
    m_uiIBSize = size;
}

// Can be called repeatedly, since the pointer is cleared after its release.
void NiDX9GeometryBufferData::RemoveIndexBuffer() {
    m_uiIndexCount = 0;
    m_uiIBSize = 0;
    if (m_pkIB) {
        m_pkIB->Release();
        m_pkIB = nullptr;
    }
}
