// Batches: geometry sharing one shader drawn in one pass loop.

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

// Collects geometry and draws it later under a single shader. DoBeginBatch keeps the property and
// effect state, BatchGeometry makes sure vertex data is in a geometry group and queues nodes in
// m_kBatch, and DoEndBatch runs the shader's pass loop over those nodes and then empties the
// queue. The three must be called in that order, since they hand over their work through m_kBatch,
// m_spBatchShader and the two state pointers. Drawing is deferred, so world transforms and bounds
// are the ones in force at DoEndBatch, not at the time of queuing.
void NiDX9Renderer::DoBeginBatch(NiPropertyState* properties, NiDynamicEffectState* effects) {
    NiRenderer::DoBeginBatch(properties, effects);
    m_pkBatchProperties = properties;
    m_pkBatchEffects = effects;
}

// Returns true in every case, so a geometry that has nothing to draw is skipped without an error.
// Null geometry, missing model data, no active vertices and a missing group manager all end before
// a node is queued, which is why DoEndBatch can use a node's geometry without a null test.
bool NiDX9Renderer::BatchGeometry(NiGeometry* geometry) {
    // The first geometry of the batch picks the shader and later ones are drawn with it;
    // DoEndBatch resets the pointer so that the next batch picks afresh.
    if (!m_spBatchShader) {
        m_spBatchShader = ShaderFor(geometry);
    }
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || data->GetActiveVertexCount() == 0 || !m_pkGeometryGroupManager) {
        return true;
    }
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    const bool hardware = UseHardwareSkinning(geometry, m_spBatchShader);
    // Volatile data, and skinned data that hardware will not deform, go to the dynamic group; the
    // rest goes to the unshared default group.
    NiGeometryGroup* group =
        (data->GetConsistency() == NiGeometryData::VOLATILE || (skin && !hardware))
            ? m_pkDynamicGroup
            : m_pkDefaultGroup;
    AddToGeometryGroup(group, data, skin, hardware);
    // The group call above has to come first, because the nodes take their buffer pointers from
    // the renderer data here. A hardware-skinned geometry with three partitions queues three nodes
    // with the same geometry and different buffers; other geometry queues one node with a null
    // partition.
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
    // With no nodes, a lost device or no shader, nothing is drawn, but the batch state is still
    // dropped so that it cannot leak into the next batch.
    if (m_kBatch.empty() || m_bDeviceLost || !shader) {
        m_kBatch.clear();
        m_spBatchShader = nullptr;
        m_pkBatchProperties = nullptr;
        m_pkBatchEffects = nullptr;
        return;
    }
    NiPropertyState* properties = m_pkBatchProperties;
    NiDynamicEffectState* effects = m_pkBatchEffects;
    // The first node stands for the whole batch in the calls made once per batch or once per pass.
    // It is a reference into m_kBatch, so the list must not change until the loops are done.
    const BatchNode& firstNode = m_kBatch.front();
    auto* firstSkin = static_cast<NiSkinInstance*>(firstNode.m_pkGeometry->GetSkinInstance());
    const NiTransform& firstWorld = firstNode.m_pkGeometry->GetWorldTransform();
    const NiBound& firstBound = firstNode.m_pkGeometry->GetWorldBound();
    const bool underDefault = shader == m_spDefaultShader.Get();
    // Zero means go ahead. Any other result skips the passes and PostProcessPipeline, while the
    // clean-up further down still runs.
    if (shader->PreProcessPipeline(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer,
                                   properties, effects, firstWorld, firstBound) == 0) {
        shader->UpdatePipeline(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer, properties,
                               effects, firstWorld, firstBound);
        NiDX9GeometryBufferData* lastBuffer = firstNode.m_pkBuffer;
        std::uint32_t passes = shader->FirstPass();
        while (passes != 0) {
            shader->SetupRenderingPass(firstNode.m_pkGeometry, firstSkin, firstNode.m_pkBuffer,
                                       properties, effects, firstWorld, firstBound);
            // Passes are the outer loop and nodes the inner one, so the pass is set up once for
            // all nodes: two passes over five nodes make two SetupRenderingPass calls and up to
            // ten draws.
            for (const BatchNode& node : m_kBatch) {
                NiGeometry* geometry = node.m_pkGeometry;
                NiSkinPartition::Partition* partition = node.m_pkPartition;
                // The bone limit matters only under the default shader. With a limit of 4, a
                // partition of 5 bones is traced and skipped there, but drawn under another
                // shader.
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
                // Recorded before the null test, so PostProcessPipeline receives null when the
                // last prepared node had no buffer.
                lastBuffer = prepared;
                if (!prepared) {
                    continue;
                }
                shader->SetupShaderPrograms(geometry, skin, partition, prepared, properties,
                                            effects, world, bound);
                // Constants are committed after SetupShaderPrograms and before the draw, so that
                // values set during the node's setup are in place for it.
                CommitShaderConstants();
                DrawReach reach;
                reach.m_pkBound = &bound;
                reach.m_bSkinned = skin != nullptr;
                // A partition replaces the plain reach with one worked out from its skin, and it
                // draws its own vertex count instead of the buffer's active count.
                if (partition) {
                    reach = SkinReach(skin, *partition, *prepared, world, bound);
                }
                DrawBufferData(prepared,
                               partition ? partition->m_usVertices
                                         : prepared->GetActiveVertexCount(),
                               reach);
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
    // Change marks are cleared only after the last pass, so every pass sees the same marks.
    // Partitions of one geometry clear the same data repeatedly.
    for (const BatchNode& node : m_kBatch) {
        if (NiGeometryData* pkData = node.m_pkGeometry->GetModelData()) {
            pkData->ClearChangedMarks();
        }
    }
    m_kBatch.clear();
    m_spBatchShader = nullptr;
    m_pkBatchProperties = nullptr;
    m_pkBatchEffects = nullptr;
    if (m_pkRenderState) {
        m_pkRenderState->SetNormalizeOverride(false);
    }
}
