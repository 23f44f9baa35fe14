// Drawing shapes, strips and skinned geometry through their shaders.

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

NiD3DShaderInterface* NiDX9Renderer::ShaderFor(NiGeometry* geometry) const {
    NiD3DShaderInterface* shader =
        geometry ? NiDynamicCast<NiD3DShaderInterface>(geometry->GetShader()) : nullptr;
    return shader ? shader : m_spDefaultShader.Get();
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
            CommitShaderConstants();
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
            CommitShaderConstants();
            DrawBufferData(prepared, partition.m_usVertices);
            shader->PostRender(geometry, skin, &partition, prepared, properties, effects, world,
                               bound);
        }
        if (abandoned) {
            shader->NextPass();
            break;
        }
        if (NiGeometryData* pkData = geometry->GetModelData()) {
            pkData->ClearChangedMarks();
        }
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
    AddToGeometryGroup(group, data, skin, hardware);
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

void NiDX9Renderer::CommitShaderConstants() const {
    if (m_pkRenderState && m_pkRenderState->GetShaderConstantManager()) {
        m_pkRenderState->GetShaderConstantManager()->CommitShaderConstants();
    }
}
