// Packing geometry and skin partitions into their vertex and index buffers.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <algorithm>

namespace {
using VB = NiDX9VertexBufferManager;

// Gives the buffer `streams` streams; false when its streams must all be packed again (a
// new buffer, or one whose stream count changed).
bool PrepareStreams(NiDX9GeometryBufferData* buffer, std::uint32_t streams) {
    // A valid buffer with the right number of streams keeps its contents, so the caller may repack
    // just the parts marked as changed. With another count the old vertices no longer fit the
    // layout, and false makes the caller treat everything as dirty.
    if (buffer->IsValid()) {
        if (buffer->GetStreamCount() == streams) {
            return true;
        }
        buffer->SetStreamCount(streams);
        return false;
    }
    // Going through zero first gives up any streams left from an earlier attempt, so that none of
    // them is carried over into the new set.
    buffer->SetStreamCount(0);
    buffer->SetStreamCount(streams);
    buffer->SetBaseVertexIndex(0);
    return false;
}

// Index figures of a geometry's data: strips or a triangle list.
struct IndexFigures {
    // This count and m_uiIndexCount follow the active triangles, while the Max and Alloc figures
    // cover the full set and give the size of the index buffer.
    std::uint32_t m_uiTriCount = 0;
    std::uint32_t m_uiMaxTriCount = 0;
    std::uint32_t m_uiStripCount = 0;
    const std::uint16_t* m_pusLengths = nullptr;
    const std::uint16_t* m_pusIndices = nullptr;
    std::uint32_t m_uiIndexCount = 0;
    std::uint32_t m_uiAllocCount = 0;
};

IndexFigures FiguresOf(NiGeometryData* data) {
    IndexFigures figures;
    if (auto* strips = NiDynamicCast<NiTriStripsData>(data)) {
        figures.m_uiTriCount = strips->GetActiveTriangleCount();
        figures.m_uiMaxTriCount = strips->GetTriangleCount();
        figures.m_uiStripCount = strips->GetStripCount();
        figures.m_pusLengths = strips->GetStripLengths();
        figures.m_pusIndices = strips->GetStripLists();
        // A strip of n indices draws n - 2 triangles, so each strip adds two. Strips of 5 and 4
        // indices hold 3 + 2 = 5 triangles, and 5 + 2 x 2 gives back the 9 indices.
        figures.m_uiIndexCount = figures.m_uiTriCount + 2u * figures.m_uiStripCount;
        figures.m_uiAllocCount = figures.m_uiMaxTriCount + 2u * figures.m_uiStripCount;
    } else if (auto* shape = NiDynamicCast<NiTriShapeData>(data)) {
        figures.m_uiTriCount = shape->GetActiveTriangleCount();
        figures.m_uiMaxTriCount = shape->GetTriangleCount();
        figures.m_uiStripCount = 1;
        figures.m_pusIndices = shape->GetTriList();
        // With 10 triangles of which 6 are active, 18 indices are used and 30 are allocated. If
        // the list held just 24 entries, the limit below would cut the allocation to 24 and leave
        // the 18 as they are.
        figures.m_uiIndexCount = 3u * figures.m_uiTriCount;
        figures.m_uiAllocCount = 3u * figures.m_uiMaxTriCount;
        // A list shorter than its triangle count is never read past its end.
        const std::uint32_t listLength = shape->GetTriListLength();
        figures.m_uiAllocCount = std::min(figures.m_uiAllocCount, listLength);
        figures.m_uiIndexCount = std::min(figures.m_uiIndexCount, listLength);
    }
    // Data that is neither strips nor a triangle list leaves the figures at zero and the index
    // pointer null, so PackGeometryBuffer skips the index step for it.
    return figures;
}

// The index buffer of a buffer data from indices; false when it cannot be made.
bool PackIndices(NiDX9IndexBufferManager* manager, NiDX9GeometryBufferData* buffer,
                 const std::uint16_t* indices, std::uint32_t count, std::uint32_t allocation) {
    // Having nothing to pack counts as success, and the buffer keeps whatever index buffer it had.
    if (!indices || count == 0 || !manager) {
        return true;
    }
    std::uint32_t size = buffer->GetIBSize();
    IDirect3DIndexBuffer9* old = buffer->GetIB();
    // The room asked for is never less than the number of indices written, even if the allocation
    // figure is smaller. The old buffer is offered so that the manager can refill it.
    IDirect3DIndexBuffer9* ib =
        manager->PackBuffer(indices, count, std::max(count, allocation), old, size, D3DPOOL_MANAGED,
                            buffer->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    if (!ib) {
        return false;
    }
    // A new buffer replaces (and releases) the old one; the old one refilled stays.
    buffer->SetIB(ib, count, size);
    return true;
}
} // namespace

bool NiDX9Renderer::PackGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                       NiSkinInstance* skin, NiD3DShaderDeclaration* declaration,
                                       bool force) {
    if (!buffer || !data || !m_spVBManager) {
        return false;
    }
    const bool isStatic = data->GetConsistency() == NiGeometryData::STATIC;
    // Static data is packed once and then left alone, whatever its change marks say; force is the
    // way to have it packed again. PerformPrecache relies on this when it frees the source arrays
    // of static data.
    if (!force && buffer->IsValid() && isStatic) {
        return true;
    }
    buffer->SetActiveVertexCount(data->GetActiveVertexCount());
    buffer->SetVertexCount(data->GetVertexCount());
    const IndexFigures figures = FiguresOf(data);
    buffer->SetTriCount(figures.m_uiTriCount);
    buffer->SetMaxTriCount(figures.m_uiMaxTriCount);
    buffer->SetArrays(figures.m_uiStripCount, figures.m_pusLengths);
    // Without a declaration the vertices go into one stream laid out by the vertex-buffer manager.
    // A declaration that reports zero streams is treated as having one.
    const std::uint32_t streams = declaration ? std::max(1u, declaration->GetStreamCount()) : 1u;

    std::uint32_t dirty = data->GetChangedMarks();
    if (skin) {
        NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
        const auto frame = static_cast<std::int32_t>(m_spVBManager->GetFrameCount());
        // The skin remembers the frame in which its vertices were last packed. The first call in a
        // frame marks positions and normals as changed; later calls in that frame, for instance
        // for another pass, add nothing and reuse the result.
        if (state.m_iFrameID != frame) {
            state.m_iFrameID = frame;
            dirty |= VB::DIRTY_POSITIONS | VB::DIRTY_NORMALS;
        }
    }
    if (data->GetConsistency() == NiGeometryData::VOLATILE || force) {
        dirty = VB::DIRTY_ALL;
    }
    // This test comes after the marks are gathered, so that a new or reshaped buffer overrides
    // them. A partial update would leave its other vertex parts unfilled.
    if (!PrepareStreams(buffer, streams)) {
        dirty = VB::DIRTY_ALL;
    }
    // Mark 0x10 on its own concerns the indices only. A value of 0x10 skips this block and runs
    // the index step below, 0x01 does the reverse, and 0x20 passes both tests.
    if (dirty & ~0x10u) {
        for (std::uint32_t stream = 0; stream < streams; ++stream) {
            NiVBChip* chip = buffer->GetVBChip(stream);
            NiVBChip* packed = nullptr;
            if (declaration) {
                packed = declaration->PackVertexStream(data, skin, nullptr, dirty, chip, stream,
                                                       nullptr);
            } else if (streams == 1) {
                packed = m_spVBManager->PackVertices(data, skin, dirty, chip, nullptr);
            }
            // Returning here leaves the change marks set, so the next call tries the same parts
            // again.
            if (!packed) {
                return false;
            }
            // Packing may hand back a different chip from the one passed in, so the result is
            // stored each time.
            buffer->SetVBChip(stream, packed);
        }
    }
    if (figures.m_pusIndices && (dirty & 0x30u)) {
        if (!PackIndices(m_spIBManager, buffer, figures.m_pusIndices, figures.m_uiIndexCount,
                         figures.m_uiAllocCount)) {
            return false;
        }
    }
    data->ClearChangedMarks();
    return true;
}

bool NiDX9Renderer::PackSkinPartitionBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                            NiSkinInstance* skin,
                                            NiSkinPartition::Partition* partition,
                                            NiD3DShaderDeclaration* declaration, bool force) {
    if (!buffer || !data || !partition || !m_spVBManager) {
        return false;
    }
    const bool isStatic = data->GetConsistency() == NiGeometryData::STATIC;
    if (!force && buffer->IsValid() && isStatic) {
        return true;
    }
    buffer->SetActiveVertexCount(partition->m_usVertices);
    buffer->SetVertexCount(partition->m_usVertices);
    buffer->SetTriCount(partition->m_usTriangles);
    buffer->SetMaxTriCount(partition->m_usTriangles);
    // A partition with zero strips is a plain triangle list, which is held as one array.
    const std::uint32_t strips = partition->m_usStrips ? partition->m_usStrips : 1u;
    // The buffer borrows the partition's length array, so the partition has to outlive the
    // buffer's use of it.
    buffer->SetArrays(strips, partition->m_pusStripLengths.get());
    const std::uint32_t indexCount = partition->GetIndexCount();
    const std::uint32_t streams = declaration ? std::max(1u, declaration->GetStreamCount()) : 1u;

    std::uint32_t dirty = data->GetChangedMarks();
    // Unlike PackGeometryBuffer, no positions or normals are marked for each new frame: the
    // partition's vertices do not change as the bones move.
    if (data->GetConsistency() == NiGeometryData::VOLATILE || force) {
        dirty = VB::DIRTY_ALL;
    }
    if (!PrepareStreams(buffer, streams)) {
        dirty = VB::DIRTY_ALL;
    }
    if (dirty & ~0x10u) {
        for (std::uint32_t stream = 0; stream < streams; ++stream) {
            NiVBChip* chip = buffer->GetVBChip(stream);
            NiVBChip* packed = nullptr;
            if (declaration) {
                // The partition is passed along so that only its own vertices are packed, where
                // PackGeometryBuffer passes null at this place.
                packed = declaration->PackVertexStream(data, skin, partition, dirty, chip, stream,
                                                       nullptr);
            } else if (streams == 1) {
                packed =
                    m_spVBManager->PackSkinPartition(data, skin, partition, dirty, chip, nullptr);
            }
            if (!packed) {
                return false;
            }
            buffer->SetVBChip(stream, packed);
        }
    }
    if (partition->m_pusTriList && (dirty & 0x30u)) {
        // A partition has no separate active count, so the indices used and the room allocated are
        // the same number.
        if (!PackIndices(m_spIBManager, buffer, partition->m_pusTriList.get(), indexCount,
                         indexCount)) {
            return false;
        }
    }
    data->ClearChangedMarks();
    return true;
}
