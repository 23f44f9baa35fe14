/*
 * Draws geometry in one or more passes, each with its own programs, and adds constant maps, a
 * vertex declaration and a render-state group that all passes share. PreProcessPipeline sets the
 * states common to the draw, FirstPass and NextPass choose the current pass, the setup methods in
 * between act on that pass, and PostProcessPipeline reverts the group's saved states.
 * m_uiCurrentPass decides which work is done just once, in pass 0. SetupGeometry runs ahead of
 * drawing and caches the geometry's extra data that the constant maps name.
 */
#include "engine/renderer_dx9/NiD3DShader.h"

#include "engine/core/NiExtraData.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9LightManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "engine/shaders/NiSCMExtraData.h"

NiImplementRTTI(NiD3DShader, NiD3DShaderInterface);

NiD3DShader::NiD3DShader() = default;

NiD3DShader::~NiD3DShader() {
    // The renderer is told first, while the passes and maps are still whole.
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->UnregisterD3DShader(this);
    }
    // The group is held by a raw pointer that this shader owns, so it has to be handed back
    // explicitly; the smart pointers below only need clearing.
    NiD3DRenderStateGroup::ReturnToPool(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;
    m_kPasses.RemoveAll();
    m_spCurrentPass = nullptr;
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spShaderDecl = nullptr;
}

// The shader takes ownership of the group and gives up the old one. Without the comparison,
// setting the same group again would return it to the pool while still in use.
void NiD3DShader::SetRenderStateGroup(NiD3DRenderStateGroup* group) {
    if (group != m_pkRenderStateGroup) {
        NiD3DRenderStateGroup::ReturnToPool(m_pkRenderStateGroup);
        m_pkRenderStateGroup = group;
    }
}

// Lowers the pass count but does not raise it; SetPass does that. With 3 passes, a count of 1
// clears slots 1 and 2 and leaves one pass, while a count of 5 only makes room and leaves the
// count at 3.
void NiD3DShader::SetPassCount(std::uint32_t count) {
    for (std::uint32_t i = count; i < m_kPasses.GetSize(); ++i) {
        m_kPasses.SetAt(i, nullptr);
    }
    m_kPasses.SetAllocatedSize(count > m_kPasses.GetAllocatedSize() ? count
                                                                    : m_kPasses.GetAllocatedSize());
    if (m_uiPassCount > count) {
        m_uiPassCount = count;
    }
}

bool NiD3DShader::SetPass(std::uint32_t index, NiD3DPass* pass) {
    // An index past the end grows the array by one step beyond it: index 8 with a step of 4
    // allocates 12 slots.
    if (index >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetAllocatedSize(index + m_kPasses.GetGrowBy());
    }
    if (!m_kPasses.SetAt(index, pass)) {
        return false;
    }
    // The count covers the highest index set, so SetPass(4) on a shader with 2 passes makes it 5,
    // with slots in between possibly empty. That is why loops over the passes test for null.
    // Storing null does not lower the count.
    if (pass && index >= m_uiPassCount) {
        m_uiPassCount = index + 1;
    }
    return true;
}

void NiD3DShader::ResetPasses() {
    m_kPasses.RemoveAll();
    m_spCurrentPass = nullptr;
    m_uiPassCount = 0;
    m_uiCurrentPass = 0;
}

bool NiD3DShader::Initialize(NiDX9Renderer* renderer) {
    if (!renderer) {
        return false;
    }
    NiD3DShaderInterface::Initialize(renderer);
    // PreProcessPipeline refuses to run until this flag is set; HandleLostDevice clears it and
    // HandleResetDevice sets it again.
    m_bInitialized = true;
    return true;
}

bool NiD3DShader::SetupGeometry(NiGeometry* geometry) {
    if (!geometry) {
        return false;
    }
    // An earlier cache is dropped first, so that setup can be repeated after the passes, maps or
    // extra data have changed.
    geometry->RemoveExtraData(SCM_EXTRA_DATA_NAME);
    const auto countOf = [](const NiD3DShaderConstantMap* map) {
        return map ? map->GetAttributeEntryCount() : 0u;
    };
    // Shader-wide maps count once for each pass, because the loop below adds their entries again
    // in every pass. With 2 passes, 3 shared entries and passes of 1 and 2 entries of their own,
    // the room needed is 6 + 3 = 9. Changing the counting or the filling alone would make the two
    // disagree.
    std::uint32_t vertexCount = countOf(m_spVertexConstantMap) * m_uiPassCount;
    std::uint32_t pixelCount = countOf(m_spPixelConstantMap) * m_uiPassCount;
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        if (const NiD3DPass* pass = m_kPasses.GetAt(i)) {
            vertexCount += countOf(pass->GetVertexConstantMap());
            pixelCount += countOf(pass->GetPixelConstantMap());
        }
    }
    // With no attribute entries there is nothing to cache; this is success, and the geometry
    // carries no cache.
    if (vertexCount == 0 && pixelCount == 0) {
        return true;
    }
    NiPointer<NiSCMExtraData> cache =
        new NiSCMExtraData(SCM_EXTRA_DATA_NAME, vertexCount, pixelCount);
    // Entries of shader-wide maps are marked in the register's third byte.
    const auto fill = [&](const NiD3DShaderConstantMap* map, bool vertex, bool global) {
        if (!map) {
            return;
        }
        for (std::uint32_t e = 0; e < map->GetEntryCount(); ++e) {
            const char* key = nullptr;
            std::uint32_t shaderRegister = 0;
            std::uint32_t flags = 0;
            // The top four bits of the flags hold the entry's kind; only attribute entries with a
            // key refer to extra data on the geometry.
            if (!map->GetEntry(e, key, shaderRegister, flags) ||
                (flags >> 28) != NiD3DShaderConstantMap::ATTRIBUTE_KIND || !key) {
                continue;
            }
            NiExtraData* extra = geometry->GetExtraData(key);
            // A geometry may lack a named attribute. The entry is skipped, so the cache can hold
            // fewer items than it was sized for.
            if (!extra) {
                continue;
            }
            // Register 12 is stored as 0x00FF000C for a shader-wide map and as 12 for a pass's own
            // map, which keeps the two apart when both use the same register.
            const std::uint32_t slotKey = shaderRegister + (global ? 0x00FF0000u : 0u);
            vertex ? cache->AddVertexItem(slotKey, extra) : cache->AddPixelItem(slotKey, extra);
        }
    };
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        // The shared maps are added even when the pass slot is empty, which matches the counting
        // above.
        fill(m_spPixelConstantMap, false, true);
        fill(m_spVertexConstantMap, true, true);
        if (pass) {
            fill(pass->GetPixelConstantMap(), false, false);
            fill(pass->GetVertexConstantMap(), true, false);
        }
    }
    geometry->AddExtraDataAutoName(cache);
    return true;
}

std::uint32_t NiD3DShader::PreProcessPipeline(NiGeometry*, NiSkinInstance*,
                                              NiDX9GeometryBufferData*, NiPropertyState* properties,
                                              NiDynamicEffectState* effects, const NiTransform&,
                                              const NiBound&) {
    // The -1 tells the caller that the pipeline was not set up; no state has been touched at this
    // point.
    if (!m_bInitialized || !m_pkD3DRenderState) {
        return static_cast<std::uint32_t>(-1);
    }
    if (m_bUsesNiRenderState) {
        m_pkD3DRenderState->ApplyPropertyState(properties);
    }
    if (m_bUsesNiLightState && m_pkD3DRenderer && m_pkD3DRenderer->GetLightManager()) {
        m_pkD3DRenderer->GetLightManager()->ApplyLighting(
            effects, properties ? properties->GetTexturing() : nullptr,
            properties ? properties->GetVertexColor() : nullptr);
    }
    // The group comes last so that its values win over those just set from the properties and
    // lights.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->SetRenderStates();
    }
    return 0;
}

// Returns the number of passes. With 3 passes, FirstPass gives 3 and the NextPass calls give 2, 1
// and 0, so a loop can run until it gets 0. The current pass may still be null if slot 0 is empty,
// and the setup methods then do nothing.
std::uint32_t NiD3DShader::FirstPass() {
    m_uiCurrentPass = 0;
    m_spCurrentPass = m_kPasses.GetAt(0);
    return m_uiPassCount;
}

std::uint32_t NiD3DShader::NextPass() {
    // The finished pass cleans up before the index moves on, and this also happens after the last
    // pass.
    if (m_spCurrentPass) {
        m_spCurrentPass->PostProcessRenderingPass();
    }
    ++m_uiCurrentPass;
    if (m_uiCurrentPass >= m_uiPassCount) {
        m_spCurrentPass = nullptr;
        return 0;
    }
    m_spCurrentPass = m_kPasses.GetAt(m_uiCurrentPass);
    return m_uiPassCount - m_uiCurrentPass;
}

std::uint32_t NiD3DShader::SetupRenderingPass(NiGeometry* geometry, NiSkinInstance* skin,
                                              NiDX9GeometryBufferData* buffer,
                                              NiPropertyState* properties,
                                              NiDynamicEffectState* effects,
                                              const NiTransform& world, const NiBound& bound) {
    if (!m_spCurrentPass) {
        return 0;
    }
    // A stage that could not be put on the device does not stop the draw.
    m_spCurrentPass->SetupRenderingPass(geometry, skin, buffer, properties, effects, world, bound);
    return 0;
}

std::uint32_t NiD3DShader::SetupTransformations(NiGeometry*, NiSkinInstance* skin,
                                                NiSkinPartition::Partition* partition,
                                                NiDX9GeometryBufferData*, NiPropertyState*,
                                                NiDynamicEffectState*, const NiTransform& world,
                                                const NiBound&) {
    if (!m_pkD3DRenderer || !m_pkD3DRenderState) {
        return 0;
    }
    if (partition && skin) {
        // The bone matrices do not change between passes, so they are computed in pass 0 and
        // reused. The blend count and the transforms depend on the partition and are set on every
        // call.
        if (m_uiCurrentPass == 0) {
            m_pkD3DRenderer->CalculateBoneMatrices(skin, world, false, 4, false);
        }
        m_pkD3DRenderState->SetBlendBoneCount(partition->m_usBonesPerVertex);
        m_pkD3DRenderer->SetSkinnedModelTransforms(skin, partition, world);
    } else if (m_uiCurrentPass == 0) {
        m_pkD3DRenderState->SetBlendBoneCount(0);
        m_pkD3DRenderer->SetModelTransform(world, true);
    }
    return 0;
}

std::uint32_t NiD3DShader::SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin,
                                               NiSkinPartition::Partition* partition,
                                               NiDX9GeometryBufferData* buffer,
                                               NiPropertyState* properties,
                                               NiDynamicEffectState* effects,
                                               const NiTransform& world, const NiBound& bound) {
    if (geometry) {
        if (auto* cache =
                static_cast<NiSCMExtraData*>(geometry->GetExtraData(SCM_EXTRA_DATA_NAME))) {
            // The cache is read through cursors, which must go back to the start before the
            // constant maps look up their items for this setup.
            cache->ResetCursors();
        }
    }
    if (!m_spCurrentPass) {
        return 0;
    }
    // Only the result of the pass is returned; what the shader-wide maps report below is not
    // passed on.
    const std::uint32_t result = m_spCurrentPass->SetupShaderPrograms(
        geometry, skin, partition, buffer, properties, effects, world, bound, m_uiCurrentPass);
    // Shared constants need a program to go to, so a stage without one in this pass is skipped.
    // The final `true` marks the call as shader-wide, unlike the pass's own maps.
    if (m_spPixelConstantMap && m_spCurrentPass->GetPixelShader()) {
        m_spPixelConstantMap->SetShaderConstants(m_spCurrentPass->GetPixelShader(), geometry, skin,
                                                 partition, buffer, properties, effects, world,
                                                 bound, m_uiCurrentPass, true);
    }
    if (m_spVertexConstantMap && m_spCurrentPass->GetVertexShader()) {
        m_spVertexConstantMap->SetShaderConstants(m_spCurrentPass->GetVertexShader(), geometry,
                                                  skin, partition, buffer, properties, effects,
                                                  world, bound, m_uiCurrentPass, true);
    }
    // All passes share one vertex declaration, so setting it in pass 0 is enough. If none can be
    // obtained, the one already in force stays.
    if (m_uiCurrentPass == 0 && m_spShaderDecl && m_pkD3DRenderState) {
        IDirect3DVertexDeclaration9* declaration = nullptr;
        std::uint32_t streams = 0;
        if (m_spShaderDecl->GetVertexDeclaration(declaration, streams) && declaration) {
            m_pkD3DRenderState->SetDeclaration(declaration);
        }
    }
    return result;
}

// Packs the vertex data where needed and binds its streams and indices. Returns the buffer to draw
// from, or null when packing fails or there is no buffer or device, in which case nothing has been
// bound.
NiDX9GeometryBufferData* NiD3DShader::PrepareGeometry(NiGeometry* geometry,
                                                      NiSkinPartition::Partition* partition,
                                                      NiDX9GeometryBufferData* buffer,
                                                      NiPropertyState*) {
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    // Packing is done in the first pass, and the later passes reuse the buffer handed in. Volatile
    // data drawn by partition is the exception and is packed in every pass.
    if (data && m_pkD3DRenderer &&
        (m_uiCurrentPass == 0 ||
         (data->GetConsistency() == NiGeometryData::VOLATILE && partition))) {
        auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
        // A partition has a buffer of its own, separate from the one kept with the geometry data;
        // whichever was packed replaces the caller's buffer.
        if (partition) {
            auto* partitionData =
                static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData);
            if (!m_pkD3DRenderer->PackSkinPartitionBuffer(partitionData, data, skin, partition,
                                                          m_spShaderDecl, false)) {
                return nullptr;
            }
            buffer = partitionData;
        } else {
            auto* geometryData = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
            if (!m_pkD3DRenderer->PackGeometryBuffer(geometryData, data, skin, m_spShaderDecl,
                                                     false)) {
                return nullptr;
            }
            buffer = geometryData;
        }
    }
    if (!buffer || !m_pkD3DDevice) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < buffer->GetStreamCount(); ++i) {
        const NiVBChip* chip = buffer->GetVBChip(i);
        // A stream without a chip is bound to null, so that a buffer from an earlier draw does not
        // stay attached to it.
        m_pkD3DDevice->SetStreamSource(i, chip ? chip->m_pkVB : nullptr, 0,
                                       buffer->GetVertexStride(i));
    }
    m_pkD3DDevice->SetIndices(buffer->GetIB());
    return buffer;
}

// Counterpart of PreProcessPipeline, to be called after the last pass. Only the group's saved
// states go back; its unsaved states and those set from the properties remain.
std::uint32_t NiD3DShader::PostProcessPipeline(NiGeometry*, NiSkinInstance*,
                                               NiDX9GeometryBufferData*, NiPropertyState*,
                                               NiDynamicEffectState*, const NiTransform&,
                                               const NiBound&) {
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->RestoreRenderStates();
    }
    return 0;
}

void NiD3DShader::HandleLostDevice() {
    // The whole array is walked, not just m_uiPassCount slots, so the programs of every stored
    // pass are released.
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        if (NiD3DPass* pass = m_kPasses.GetAt(i)) {
            if (pass->GetPixelShader()) {
                pass->GetPixelShader()->DestroyRendererData();
            }
            if (pass->GetVertexShader()) {
                pass->GetVertexShader()->DestroyRendererData();
            }
        }
    }
    // Until the device is reset, PreProcessPipeline now returns -1.
    m_bInitialized = false;
}

void NiD3DShader::HandleResetDevice() {
    if (!m_pkD3DRenderer) {
        return;
    }
    // Walks the same slots as HandleLostDevice, so every program released there is created again.
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        if (NiD3DPass* pass = m_kPasses.GetAt(i)) {
            if (pass->GetPixelShader()) {
                pass->GetPixelShader()->RecreateRendererData();
            }
            if (pass->GetVertexShader()) {
                pass->GetVertexShader()->RecreateRendererData();
            }
        }
    }
    m_bInitialized = true;
}

// An empty slot counts as a pass without a vertex shader. With no passes at all the answer is
// true, as nothing contradicts it.
bool NiD3DShader::VertexShaderPresentAllPasses() const {
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        if (!pass || !pass->GetVertexShader()) {
            return false;
        }
    }
    return true;
}

// Here empty slots are skipped, and with no passes the answer is false, the opposite of
// VertexShaderPresentAllPasses.
bool NiD3DShader::VertexShaderPresentAnyPass() const {
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        if (pass && pass->GetVertexShader()) {
            return true;
        }
    }
    return false;
}

// Same rules as for vertex shaders: an empty slot gives false, no passes give true.
bool NiD3DShader::PixelShaderPresentAllPasses() const {
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        if (!pass || !pass->GetPixelShader()) {
            return false;
        }
    }
    return true;
}

// One pass with a pixel shader is enough; a shader without passes gives false.
bool NiD3DShader::PixelShaderPresentAnyPass() const {
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        if (pass && pass->GetPixelShader()) {
            return true;
        }
    }
    return false;
}
