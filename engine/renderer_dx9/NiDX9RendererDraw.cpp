// Drawing shapes, strips, skinned geometry and batches through their shaders, and the
// packing of geometry into its buffers.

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

void CommitConstants(NiDX9RenderState* state) {
    if (state && state->GetShaderConstantManager()) {
        state->GetShaderConstantManager()->CommitShaderConstants();
    }
}

void ClearDirty(NiGeometryData* data) {
    if (data) {
        data->ClearChangedMarks();
    }
}

// Index figures of a geometry's data: strips or a triangle list.
struct IndexFigures {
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
        figures.m_uiIndexCount = figures.m_uiTriCount + 2u * figures.m_uiStripCount;
        figures.m_uiAllocCount = figures.m_uiMaxTriCount + 2u * figures.m_uiStripCount;
    } else if (auto* shape = NiDynamicCast<NiTriShapeData>(data)) {
        figures.m_uiTriCount = shape->GetActiveTriangleCount();
        figures.m_uiMaxTriCount = shape->GetTriangleCount();
        figures.m_uiStripCount = 1;
        figures.m_pusIndices = shape->GetTriList();
        figures.m_uiIndexCount = 3u * figures.m_uiTriCount;
        figures.m_uiAllocCount = 3u * figures.m_uiMaxTriCount;
        // A list shorter than its triangle count is never read past its end.
        const std::uint32_t listLength = shape->GetTriListLength();
        figures.m_uiAllocCount = std::min(figures.m_uiAllocCount, listLength);
        figures.m_uiIndexCount = std::min(figures.m_uiIndexCount, listLength);
    }
    return figures;
}

// The index buffer of a buffer data from indices; false when it cannot be made.
bool PackIndices(NiDX9IndexBufferManager* manager, NiDX9GeometryBufferData* buffer,
                 const std::uint16_t* indices, std::uint32_t count, std::uint32_t allocation) {
    if (!indices || count == 0 || !manager) {
        return true;
    }
    std::uint32_t size = buffer->GetIBSize();
    IDirect3DIndexBuffer9* old = buffer->GetIB();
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

NiD3DShaderInterface* NiDX9Renderer::ShaderFor(NiGeometry* geometry) const {
    NiD3DShaderInterface* shader =
        geometry ? NiDynamicCast<NiD3DShaderInterface>(geometry->GetShader()) : nullptr;
    return shader ? shader : m_spDefaultShader.Get();
}

bool NiDX9Renderer::PackGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                       NiSkinInstance* skin, NiD3DShaderDeclaration* declaration,
                                       bool force) {
    if (!buffer || !data || !m_spVBManager) {
        return false;
    }
    const bool isStatic = data->GetConsistency() == NiGeometryData::STATIC;
    if (!force && buffer->IsValid() && isStatic) {
        return true;
    }
    buffer->SetActiveVertexCount(data->GetActiveVertexCount());
    buffer->SetVertexCount(data->GetVertexCount());
    const IndexFigures figures = FiguresOf(data);
    buffer->SetTriCount(figures.m_uiTriCount);
    buffer->SetMaxTriCount(figures.m_uiMaxTriCount);
    buffer->SetArrays(figures.m_uiStripCount, figures.m_pusLengths);
    const std::uint32_t streams = declaration ? std::max(1u, declaration->GetStreamCount()) : 1u;

    std::uint32_t dirty = data->GetChangedMarks();
    if (skin) {
        NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
        const auto frame = static_cast<std::int32_t>(m_spVBManager->GetFrameCount());
        if (state.m_iFrameID != frame) {
            state.m_iFrameID = frame;
            dirty |= VB::DIRTY_POSITIONS | VB::DIRTY_NORMALS;
        }
    }
    if (data->GetConsistency() == NiGeometryData::VOLATILE || force) {
        dirty = VB::DIRTY_ALL;
    }
    if (buffer->IsValid()) {
        if (buffer->GetStreamCount() != streams) {
            buffer->SetStreamCount(streams);
            dirty = VB::DIRTY_ALL;
        }
    } else {
        buffer->SetStreamCount(0);
        buffer->SetStreamCount(streams);
        buffer->SetBaseVertexIndex(0);
        dirty = VB::DIRTY_ALL;
    }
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
            if (!packed) {
                return false;
            }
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
    const std::uint32_t strips = partition->m_usStrips ? partition->m_usStrips : 1u;
    buffer->SetArrays(strips, partition->m_pusStripLengths.get());
    const std::uint32_t indexCount = partition->GetIndexCount();
    const std::uint32_t streams = declaration ? std::max(1u, declaration->GetStreamCount()) : 1u;

    std::uint32_t dirty = data->GetChangedMarks();
    if (data->GetConsistency() == NiGeometryData::VOLATILE || force) {
        dirty = VB::DIRTY_ALL;
    }
    if (buffer->IsValid()) {
        if (buffer->GetStreamCount() != streams) {
            buffer->SetStreamCount(streams);
            dirty = VB::DIRTY_ALL;
        }
    } else {
        buffer->SetStreamCount(0);
        buffer->SetStreamCount(streams);
        buffer->SetBaseVertexIndex(0);
        dirty = VB::DIRTY_ALL;
    }
    if (dirty & ~0x10u) {
        for (std::uint32_t stream = 0; stream < streams; ++stream) {
            NiVBChip* chip = buffer->GetVBChip(stream);
            NiVBChip* packed = nullptr;
            if (declaration) {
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
        if (!PackIndices(m_spIBManager, buffer, partition->m_pusTriList.get(), indexCount,
                         indexCount)) {
            return false;
        }
    }
    data->ClearChangedMarks();
    return true;
}

void NiDX9Renderer::DrawBufferData(const NiDX9GeometryBufferData* buffer,
                                   std::uint32_t vertexCount) {
    const D3DPRIMITIVETYPE type = buffer->GetType();
    const auto base = static_cast<std::int32_t>(buffer->GetBaseVertexIndex());
    if (!buffer->GetIB()) {
        m_pkD3DDevice9->DrawPrimitive(type, buffer->GetBaseVertexIndex(), buffer->GetTriCount());
        return;
    }
    const std::uint16_t* lengths = buffer->GetArrayLengths();
    const std::uint32_t strips = std::max(1u, buffer->GetNumArrays());
    std::uint32_t start = 0;
    for (std::uint32_t k = 0; k < strips; ++k) {
        std::uint32_t count = buffer->GetTriCount();
        if (lengths) {
            if (lengths[k] < 3) {
                // A strip of fewer than three indices draws nothing but still takes room.
                start += lengths[k];
                continue;
            }
            count = lengths[k] - 2u;
        }
        if (count > 0) {
            m_pkD3DDevice9->DrawIndexedPrimitive(type, base, 0, vertexCount, start, count);
        }
        start += count + 2;
    }
}

std::uint32_t NiDX9Renderer::DrawPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                           NiDX9GeometryBufferData* buffer,
                                           const NiTransform& world, const NiBound& bound,
                                           NiD3DShaderInterface* shader) {
    if (!shader) {
        shader = ShaderFor(geometry);
    }
    if (!shader || m_bDeviceLost) {
        return 1;
    }
    NiPropertyState* properties = m_pkCurrProp;
    NiDynamicEffectState* effects = m_pkCurrEffects;
    const std::uint32_t refused =
        shader->PreProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    if (refused != 0) {
        return refused;
    }
    shader->UpdatePipeline(geometry, skin, buffer, properties, effects, world, bound);
    std::uint32_t passes = shader->FirstPass();
    while (passes != 0) {
        shader->SetupRenderingPass(geometry, skin, buffer, properties, effects, world, bound);
        shader->SetupTransformations(geometry, skin, nullptr, buffer, properties, effects, world,
                                     bound);
        NiDX9GeometryBufferData* prepared =
            shader->PrepareGeometry(geometry, nullptr, buffer, properties);
        if (prepared) {
            buffer = prepared;
            shader->SetupShaderPrograms(geometry, skin, nullptr, buffer, properties, effects, world,
                                        bound);
            CommitConstants(m_pkRenderState);
            DrawBufferData(buffer, buffer->GetActiveVertexCount());
            shader->PostRender(geometry, skin, nullptr, buffer, properties, effects, world, bound);
        }
        passes = shader->NextPass();
    }
    shader->PostProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
    return 0;
}

std::uint32_t NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                                  const NiTransform& world, const NiBound& bound,
                                                  NiD3DShaderInterface* shader) {
    NiSkinPartition* partitions = skin ? skin->GetSkinPartition() : nullptr;
    if (!skin || !partitions || partitions->GetPartitionCount() == 0 || !geometry) {
        return 0;
    }
    if (!shader) {
        shader = ShaderFor(geometry);
    }
    if (!shader || m_bDeviceLost) {
        return 1;
    }
    NiPropertyState* properties = m_pkCurrProp;
    NiDynamicEffectState* effects = m_pkCurrEffects;
    auto* first =
        static_cast<NiDX9GeometryBufferData*>(partitions->GetPartition(0).m_pvRendererData);
    const std::uint32_t refused =
        shader->PreProcessPipeline(geometry, skin, first, properties, effects, world, bound);
    if (refused != 0) {
        return refused;
    }
    shader->UpdatePipeline(geometry, skin, first, properties, effects, world, bound);
    const bool underDefault = shader == m_spDefaultShader.Get();
    NiDX9GeometryBufferData* last = first;
    bool abandoned = false;
    std::uint32_t passes = shader->FirstPass();
    while (passes != 0) {
        shader->SetupRenderingPass(geometry, skin, first, properties, effects, world, bound);
        m_kWorldBound = geometry->GetWorldBound();
        for (std::uint32_t p = 0; p < partitions->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = partitions->GetPartition(p);
            if (underDefault && partition.m_usBones > m_uiMaxVertexBlendMatrices) {
                NiDX9Trace("DrawSkinnedPrimitive> Cannot render partition with %d bones without "
                           "a shader!\n",
                           static_cast<int>(partition.m_usBones));
                continue;
            }
            auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pvRendererData);
            shader->SetupTransformations(geometry, skin, &partition, buffer, properties, effects,
                                         world, bound);
            NiDX9GeometryBufferData* prepared =
                shader->PrepareGeometry(geometry, &partition, buffer, properties);
            if (!prepared) {
                // The geometry is abandoned, but the states the pass and the shader saved
                // still go back.
                abandoned = true;
                break;
            }
            last = prepared;
            prepared->SetType(partitions->GetPartition(0).m_usStrips ? D3DPT_TRIANGLESTRIP
                                                                     : D3DPT_TRIANGLELIST);
            shader->SetupShaderPrograms(geometry, skin, &partition, prepared, properties, effects,
                                        world, bound);
            CommitConstants(m_pkRenderState);
            DrawBufferData(prepared, partition.m_usVertices);
            shader->PostRender(geometry, skin, &partition, prepared, properties, effects, world,
                               bound);
        }
        if (abandoned) {
            shader->NextPass();
            break;
        }
        ClearDirty(geometry->GetModelData());
        passes = shader->NextPass();
    }
    shader->PostProcessPipeline(geometry, skin, last, properties, effects, world, bound);
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
    return 0;
}

bool NiDX9Renderer::RenderGeometry(NiGeometry* geometry) {
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || data->GetActiveVertexCount() == 0 || m_bDeviceLost || !m_pkGeometryGroupManager) {
        return true;
    }
    const NiTransform world = geometry->GetWorldTransform();
    m_kWorldBound = geometry->GetWorldBound();
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    const bool hardware = UseHardwareSkinning(geometry, nullptr);
    NiGeometryGroup* group =
        (data->GetConsistency() == NiGeometryData::VOLATILE || (skin && !hardware))
            ? m_pkDynamicGroup
            : m_pkDefaultGroup;
    m_pkGeometryGroupManager->AddObjectToGroup(group, data, hardware ? skin : nullptr);
    if (hardware) {
        DrawSkinnedPrimitive(geometry, skin, world, m_kWorldBound, nullptr);
    } else {
        DrawPrimitive(geometry, skin,
                      static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()), world,
                      m_kWorldBound, nullptr);
    }
    return true;
}

bool NiDX9Renderer::DoRenderShape(NiTriShape* shape) {
    return RenderGeometry(shape);
}

bool NiDX9Renderer::DoRenderTristrips(NiTriStrips* strips) {
    return RenderGeometry(strips);
}

bool NiDX9Renderer::DoBatchRenderShape(NiTriShape* shape) {
    return BatchGeometry(shape);
}

bool NiDX9Renderer::DoBatchRenderStrips(NiTriStrips* strips) {
    return BatchGeometry(strips);
}

// --- batches -------------------------------------------------------------------------------

void NiDX9Renderer::DoBeginBatch(NiPropertyState* properties, NiDynamicEffectState* effects) {
    NiRenderer::DoBeginBatch(properties, effects);
    m_pkBatchProperties = properties;
    m_pkBatchEffects = effects;
}

bool NiDX9Renderer::BatchGeometry(NiGeometry* geometry) {
    if (!m_spBatchShader) {
        m_spBatchShader = ShaderFor(geometry);
    }
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || data->GetActiveVertexCount() == 0 || !m_pkGeometryGroupManager) {
        return true;
    }
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    const bool hardware = UseHardwareSkinning(geometry, m_spBatchShader);
    NiGeometryGroup* group =
        (data->GetConsistency() == NiGeometryData::VOLATILE || (skin && !hardware))
            ? m_pkDynamicGroup
            : m_pkDefaultGroup;
    m_pkGeometryGroupManager->AddObjectToGroup(group, data, hardware ? skin : nullptr);
    if (hardware && skin && skin->GetSkinPartition()) {
        NiSkinPartition* partitions = skin->GetSkinPartition();
        for (std::uint32_t p = 0; p < partitions->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = partitions->GetPartition(p);
            m_kBatch.push_back(
                BatchNode{geometry, &partition,
                          static_cast<NiDX9GeometryBufferData*>(partition.m_pvRendererData)});
        }
    } else {
        m_kBatch.push_back(BatchNode{
            geometry, nullptr, static_cast<NiDX9GeometryBufferData*>(data->GetRendererData())});
    }
    return true;
}

void NiDX9Renderer::DoEndBatch() {
    NiD3DShaderInterface* shader = m_spBatchShader;
    if (m_kBatch.empty() || m_bDeviceLost || !shader) {
        m_kBatch.clear();
        m_spBatchShader = nullptr;
        m_pkBatchProperties = nullptr;
        m_pkBatchEffects = nullptr;
        return;
    }
    NiPropertyState* properties = m_pkBatchProperties;
    NiDynamicEffectState* effects = m_pkBatchEffects;
    const BatchNode& firstNode = m_kBatch.front();
    auto* firstSkin = static_cast<NiSkinInstance*>(firstNode.m_pkGeometry->GetSkinInstance());
    const NiTransform& firstWorld = firstNode.m_pkGeometry->GetWorldTransform();
    const NiBound& firstBound = firstNode.m_pkGeometry->GetWorldBound();
    const bool underDefault = shader == m_spDefaultShader.Get();
    if (shader->PreProcessPipeline(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer,
                                   properties, effects, firstWorld, firstBound) == 0) {
        shader->UpdatePipeline(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer, properties,
                               effects, firstWorld, firstBound);
        NiDX9GeometryBufferData* lastBuffer = firstNode.m_pkBuffer;
        std::uint32_t passes = shader->FirstPass();
        while (passes != 0) {
            shader->SetupRenderingPass(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer,
                                       properties, effects, firstWorld, firstBound);
            for (const BatchNode& node : m_kBatch) {
                NiGeometry* geometry = node.m_pkGeometry;
                NiSkinPartition::Partition* partition = node.m_pkPartition;
                if (partition && underDefault &&
                    partition->m_usBones > m_uiMaxVertexBlendMatrices) {
                    NiDX9Trace("EndBatch> Cannot render partition with %d bones without a "
                               "shader!\n",
                               static_cast<int>(partition->m_usBones));
                    continue;
                }
                auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
                const NiTransform& world = geometry->GetWorldTransform();
                const NiBound& bound = geometry->GetWorldBound();
                m_kWorldBound = bound;
                shader->SetupTransformations(geometry, skin, partition, node.m_pkBuffer, properties,
                                             effects, world, bound);
                NiDX9GeometryBufferData* prepared =
                    shader->PrepareGeometry(geometry, partition, node.m_pkBuffer, properties);
                lastBuffer = prepared;
                if (!prepared) {
                    continue;
                }
                shader->SetupShaderPrograms(geometry, skin, partition, prepared, properties,
                                            effects, world, bound);
                CommitConstants(m_pkRenderState);
                DrawBufferData(prepared, partition ? partition->m_usVertices
                                                   : prepared->GetActiveVertexCount());
                shader->PostRender(geometry, skin, partition, prepared, properties, effects, world,
                                   bound);
            }
            passes = shader->NextPass();
        }
        const BatchNode& lastNode = m_kBatch.back();
        shader->PostProcessPipeline(
            lastNode.m_pkGeometry,
            static_cast<NiSkinInstance*>(lastNode.m_pkGeometry->GetSkinInstance()), lastBuffer,
            properties, effects, lastNode.m_pkGeometry->GetWorldTransform(),
            lastNode.m_pkGeometry->GetWorldBound());
    }
    for (const BatchNode& node : m_kBatch) {
        ClearDirty(node.m_pkGeometry->GetModelData());
    }
    m_kBatch.clear();
    m_spBatchShader = nullptr;
    m_pkBatchProperties = nullptr;
    m_pkBatchEffects = nullptr;
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
}
