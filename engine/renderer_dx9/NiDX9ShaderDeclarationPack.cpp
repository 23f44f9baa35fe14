// Packing one vertex stream of a geometry through a shader declaration.

#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer_dx9/NiVBSet.h"

// The checks come first, then the declaration is brought up to date, a buffer is found or
// allocated and locked, and the valid entries of the stream are written one after another. Most go
// through PackEntry; positions and normal vectors that software skinning computes are only noted
// as destinations and written by one Deform call at the end.
NiVBChip* NiDX9ShaderDeclaration::PackVertexStream(NiGeometryData* data, NiSkinInstance* skin,
                                                   NiSkinPartition::Partition* partition,
                                                   std::uint32_t dirty, NiVBChip* chip,
                                                   std::uint32_t stream,
                                                   std::uint8_t* lockedBuffer) {
    if (!data || stream >= m_uiStreamCount) {
        return nullptr;
    }
    const std::uint32_t count = partition ? partition->m_usVertices : data->GetActiveVertexCount();
    if (count == 0) {
        return chip;
    }
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::uint32_t streams = 0;
    // Besides the declaration this settles the packing offsets and the stride, which everything
    // below relies on.
    if (!GetVertexDeclaration(declaration, streams)) {
        return nullptr;
    }
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition ? partition->m_pvRendererData
                                                                   : data->GetRendererData());
    if (!buffer || !m_pkVBManager) {
        return nullptr;
    }
    // A partition's vertex map must stay inside the geometry's vertices.
    if (partition) {
        const std::uint16_t* map = partition->m_pusVertexMap.get();
        if (!map) {
            return nullptr;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (map[i] >= data->GetVertexCount()) {
                return nullptr;
            }
        }
    }
    buffer->SetVertexDeclaration(declaration);
    // The slot count only grows, and it must cover this stream before a stride is set for it.
    if (buffer->GetStreamCount() < m_uiStreamCount) {
        buffer->SetStreamCount(m_uiStreamCount);
    }
    const std::uint32_t stride = GetVertexStride(stream);
    buffer->SetVertexStride(stream, stride);
    if (m_pkRenderer && m_pkRenderer->GetSWVertexCapable()) {
        buffer->SetSoftwareVP(GetSoftwareVertexProcessing());
    }

    std::uint8_t* out = lockedBuffer;
    if (!out) {
        const std::uint32_t bytes = stride * count;
        // An existing chip is reused only if it is large enough and the geometry is not volatile.
        // With a stride of 20 and 100 vertices, 2000 bytes are needed: a chip of 2400 stays, one
        // of 1600 is replaced.
        bool keep = chip && chip->m_pkVB && data->GetConsistency() != NiGeometryData::VOLATILE &&
                    chip->m_uiSize >= bytes;
        if (keep) {
            D3DVERTEXBUFFER_DESC desc{};
            // A buffer that cannot be described, or is not plain vertex data, leads to a new
            // allocation and not to a failure.
            keep = Succeeded(chip->m_pkVB->GetDesc(&desc)) && desc.Format == D3DFMT_VERTEXDATA;
        }
        if (!keep) {
            if (!m_pkVBManager->AllocateBufferSpace(buffer, stream)) {
                return nullptr;
            }
            chip = buffer->GetVBChip(stream);
            // New space holds none of this geometry's data, so the caller's partial dirty flags no
            // longer suffice and every entry has to be written.
            dirty = DIRTY_ALL;
            if (!chip || chip->m_uiSize < bytes) {
                return nullptr;
            }
        }
        // From here to UnlockVB there is no early return; a new exit in between would have to
        // unlock the buffer itself.
        out = m_pkVBManager->LockVB(chip->m_pkVB, chip->m_uiOffset, chip->m_uiSize,
                                    chip->m_uiLockFlags);
        if (!out) {
            return nullptr;
        }
    }

    // Software skinning writes positions and normal vectors itself.
    const bool skinning = skin && !partition;
    std::uint8_t* positionOut = nullptr;
    std::uint8_t* normalOut = nullptr;
    std::uint8_t* binormalOut = nullptr;
    std::uint8_t* tangentOut = nullptr;
    // The skin reads binormals and tangents a vertex count behind the normals: only when
    // every vertex is packed do the two counts agree.
    const bool hasNBT = data->GetNormals() &&
                        data->GetNormalEntryCount() >= 3u * data->GetVertexCount() &&
                        count == data->GetVertexCount();
    const StreamDesc& desc = m_pkStreamEntries[stream];
    const auto vertices = static_cast<std::uint16_t>(count);
    for (std::uint32_t index = 0; index < m_uiMaxStreamEntryCount; ++index) {
        const ShaderRegisterEntry& entry = desc.m_pkEntries[index];
        if (!entry.IsValid()) {
            continue;
        }
        std::uint8_t* destination = out + entry.m_uiPackingOffset;
        switch (entry.m_eInput) {
        case IP_POSITION:
            if (!(dirty & DIRTY_POSITIONS)) {
                break;
            }
            // Only a FLOAT3 position is left to the skin. Other types, or a geometry without
            // vertices, are packed directly.
            if (skinning && data->GetVertices() && entry.m_eType == SPTYPE_FLOAT3) {
                positionOut = destination;
            } else {
                PackEntry(vertices, data, skin, partition, entry, stride, destination);
            }
            // The bone boxes are computed from the positions, so they are refreshed only when
            // those are dirty.
            if (partition) {
                partition->ComputeBoneBoxes(data->GetVertices(), data->GetVertexCount(),
                                            buffer->GetBoneBoxes());
            }
            break;
        case IP_NORMAL:
        case IP_BINORMAL:
        case IP_TANGENT: {
            if (!(dirty & DIRTY_NORMALS)) {
                break;
            }
            // Normals need only the FLOAT3 type and a normal array, while binormals and tangents
            // also need the full layout tested by hasNBT.
            const bool deformable = skinning && data->GetNormals() &&
                                    entry.m_eType == SPTYPE_FLOAT3 &&
                                    (entry.m_eInput == IP_NORMAL || hasNBT);
            if (!deformable) {
                PackEntry(vertices, data, skin, partition, entry, stride, destination);
            } else if (entry.m_eInput == IP_NORMAL) {
                normalOut = destination;
            } else if (entry.m_eInput == IP_BINORMAL) {
                binormalOut = destination;
            } else {
                tangentOut = destination;
            }
            break;
        }
        case IP_COLOR:
            if (dirty & DIRTY_COLORS) {
                PackEntry(vertices, data, skin, partition, entry, stride, destination);
            }
            break;
        default:
            if (entry.m_eInput >= IP_TEXCOORD0 && entry.m_eInput <= IP_TEXCOORD7) {
                if (dirty & DIRTY_TEXCOORDS) {
                    PackEntry(vertices, data, skin, partition, entry, stride, destination);
                }
            } else {
                // Inputs that reach this point, such as blend weights and indices, have no dirty
                // flag tested here and are packed on every call.
                PackEntry(vertices, data, skin, partition, entry, stride, destination);
            }
            break;
        }
    }
    if (skinning && (positionOut || normalOut || binormalOut || tangentOut)) {
        // The skin writes binormals and tangents only together with normals.
        if (normalOut && !(binormalOut && tangentOut)) {
            binormalOut = tangentOut = nullptr;
        }
        skin->Deform(data->GetVertices(), data->GetNormals(), count, positionOut, normalOut,
                     binormalOut, tangentOut, stride);
    }
    // With a caller's buffer nothing was locked here, so nothing is unlocked and the chip comes
    // back as it was passed in.
    if (!lockedBuffer && !m_pkVBManager->UnlockVB(chip->m_pkVB)) {
        return nullptr;
    }
    return chip;
}
