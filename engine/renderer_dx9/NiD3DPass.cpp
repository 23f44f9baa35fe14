/*
 * Holds the state of one rendering pass and sends it to the device through a render state object
 * shared by all passes. SetD3DRenderer must supply that object first, or both setup methods fail
 * without touching the device. SetupRenderingPass applies render states and texture stages,
 * SetupShaderPrograms binds the programs or the fixed-function vertex format, and
 * PostProcessRenderingPass restores the render states. The device limits are shared too and may
 * change after a pass is made, so the stage array can grow. A pass whose last reference goes is
 * cleared and pooled, or deleted if it did not come from the pool.
 */
#include "engine/renderer_dx9/NiD3DPass.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/renderer_dx9/NiD3DPool.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9RefCounted.h"

#include <algorithm>
#include <cstring>

namespace {
NiDX9Renderer* g_pkPassRenderer = nullptr;
IDirect3DDevice9* g_pkPassDevice = nullptr;
// Null until a renderer is set, and null again when SetD3DRenderer is given none.
NiDX9RenderState* g_pkPassRenderState = nullptr;
std::uint32_t g_uiMaxTextureStages = 2;
std::uint32_t g_uiMaxSimultaneousTextures = 2;
std::uint32_t g_uiMaxSamplerStages = 2;
} // namespace

// The array is sized by the limit in force now; raising the limit later does not resize existing
// passes, which SetStage makes up for.
NiD3DPass::NiD3DPass() : m_kStages(g_uiMaxTextureStages, 4) {}

NiD3DPass::~NiD3DPass() {
    NiD3DRenderStateGroup::ReturnToPool(m_pkRenderStateGroup);
}

void NiD3DPass::DecRefCount() {
    // The count is set back to zero so that a pooled pass starts its next use from a clean count,
    // even if it was released without ever being referenced.
    if (--m_iRefCount <= 0) {
        m_iRefCount = 0;
        ReturnToPool(this);
    }
}

void NiD3DPass::CreatePool() {
    NiD3DPool<NiD3DPass>::Get();
}

void NiD3DPass::DestroyPool() {
    NiD3DPool<NiD3DPass>::Destroy();
}

NiTObjectPool<NiD3DPass>* NiD3DPass::GetPool() {
    return NiD3DPool<NiD3DPass>::Get();
}

NiD3DPass* NiD3DPass::CreateFromPool() {
    return GetPool()->Take();
}

// Drops the shader, constant map and stage references, so an idle pass in the pool keeps none of
// them alive. The pool flag is left as it is, because ReturnToPool needs it again at the next
// release.
void NiD3DPass::ClearForReuse() {
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelShader = nullptr;
    m_spVertexShader = nullptr;
    NiD3DRenderStateGroup::ReturnToPool(m_pkRenderStateGroup);
    m_pkRenderStateGroup = nullptr;
    for (NiHeapString* text :
         {&m_kPSFile, &m_kPSEntry, &m_kPSTarget, &m_kVSFile, &m_kVSEntry, &m_kVSTarget}) {
        text->Clear();
    }
    m_kStages.RemoveAll();
    m_uiCurrentStage = 0;
    m_uiStageCount = 0;
    m_uiTextureCount = 0;
    m_bSoftwareVP = false;
    // Ending the string at its first character is enough, since SetName zeroes the whole buffer
    // before it writes.
    m_acName[0] = '\0';
}

void NiD3DPass::ReturnToPool(NiD3DPass* pass) {
    if (!pass) {
        return;
    }
    if (!pass->m_bFromPool) {
        delete pass;
        return;
    }
    pass->ClearForReuse();
    NiD3DPool<NiD3DPass>::Return(pass);
}

void NiD3DPass::SetName(const char* name) {
    std::memset(m_acName, 0, sizeof(m_acName));
    if (name) {
        // Copying at most 15 characters into the zeroed 16-byte buffer leaves the last byte as the
        // terminator, which strncpy alone does not guarantee for a long name.
        std::strncpy(m_acName, name, NAME_LENGTH - 1);
    }
}

void NiD3DPass::SetRenderStateGroup(NiD3DRenderStateGroup* group) {
    // The pass owns its group, so the old one goes back to the pool on a change. Setting the same
    // group again must do nothing, or the pass would keep a group it had just given back.
    if (group != m_pkRenderStateGroup) {
        NiD3DRenderStateGroup::ReturnToPool(m_pkRenderStateGroup);
        m_pkRenderStateGroup = group;
    }
}

std::uint32_t NiD3DPass::SetStage(std::uint32_t index, NiD3DTextureStage* stage) {
    if (index >= g_uiMaxSamplerStages) {
        return 1;
    }
    // A pass made while the limits were smaller has a shorter array: it grows for any
    // slot past its end, not only past the blend-stage limit.
    if (index >= m_kStages.GetAllocatedSize()) {
        // With two slots allocated, setting index 2 grows the array to six, leaving room for the
        // next few stages.
        m_kStages.SetAllocatedSize(index + 4);
    }
    m_kStages.SetAt(index, stage);
    if (stage) {
        stage->SetStage(index);
        // The current stage is the next slot to fill in sequence. With slots 0 and 1 set it is 2;
        // setting slot 3 leaves it at 2, while clearing slot 1 takes it back to 1.
        if (index == m_uiCurrentStage) {
            ++m_uiCurrentStage;
        }
        ++m_uiStageCount;
        if (stage->GetTexture()) {
            ++m_uiTextureCount;
        }
    } else if (m_uiCurrentStage > 0 && index == m_uiCurrentStage - 1) {
        --m_uiCurrentStage;
    }
    return 0;
}

NiD3DTextureStage* NiD3DPass::GetStage(std::uint32_t index) const {
    NiD3DTextureStage* stage = m_kStages.GetAt(index);
    if (stage) {
        stage->IncRefCount();
    }
    return stage;
}

// The last test counts the new textures from the next free slot, so untextured stages below it use
// up room as well. With limits of 8 stages and 4 textures, and 3 stages set of which 1 is
// textured, one more textured stage fits (3 + 1 = 4), but two do not (3 + 2 = 5), although only 3
// textures would be in use.
bool NiD3DPass::CanAddStages(std::uint32_t stages, std::uint32_t textures) const {
    return m_uiCurrentStage + stages <= g_uiMaxTextureStages &&
           m_uiTextureCount + textures <= g_uiMaxSimultaneousTextures &&
           m_uiCurrentStage + textures <= g_uiMaxSimultaneousTextures;
}

std::uint32_t NiD3DPass::SetupShaderPrograms(
    NiGeometry* geometry, NiSkinInstance* skin, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState* properties, NiDynamicEffectState* effects,
    const NiTransform& world, const NiBound& bound, std::uint32_t pass) {
    if (!g_pkPassRenderState) {
        return 1;
    }
    if (m_spPixelShader) {
        g_pkPassRenderState->SetPixelShader(m_spPixelShader->GetShaderHandle());
        if (m_spPixelConstantMap) {
            m_spPixelConstantMap->SetShaderConstants(m_spPixelShader, geometry, skin, partition,
                                                     buffer, properties, effects, world, bound,
                                                     pass, false);
        }
    } else {
        // The null is set explicitly, because the render state is shared and the previous pass may
        // have left its pixel program bound.
        g_pkPassRenderState->SetPixelShader(nullptr);
    }

    if (!m_spVertexShader) {
        g_pkPassRenderState->SetVertexShader(nullptr);
        // Without a vertex program the device needs the vertex format. It comes from the buffer
        // passed in, else from the partition's buffer data, else from the geometry's own. If none
        // exists, the format is left unchanged and the call still returns 0.
        NiDX9GeometryBufferData* data = buffer;
        if (!data && partition) {
            data = static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData);
        }
        if (!data && geometry && geometry->GetModelData()) {
            data =
                static_cast<NiDX9GeometryBufferData*>(geometry->GetModelData()->GetRendererData());
        }
        if (data) {
            // An FVF of zero means the layout is described by a vertex declaration instead.
            if (data->GetFVF() != 0) {
                g_pkPassRenderState->SetFVF(data->GetFVF());
            } else {
                g_pkPassRenderState->SetDeclaration(data->GetVertexDeclaration());
            }
        }
        return 0;
    }

    g_pkPassRenderState->SetVertexShader(m_spVertexShader->GetShaderHandle());
    if (m_spVertexConstantMap) {
        m_spVertexConstantMap->SetShaderConstants(m_spVertexShader, geometry, skin, partition,
                                                  buffer, properties, effects, world, bound, pass,
                                                  false);
    }
    // Programs read their coordinates directly: each stage uses its own set, projected
    // only when the stage asks for it.
    const std::uint32_t stages = std::min<std::uint32_t>(g_uiMaxTextureStages, 16);
    for (std::uint32_t i = 0; i < stages; ++i) {
        g_pkPassRenderState->SetTextureStageState(i, D3DTSS_TEXCOORDINDEX, i);
        std::uint32_t flags = 0;
        const NiD3DTextureStage* stage = m_kStages.GetAt(i);
        std::uint32_t value = 0;
        bool save = false;
        if (stage && stage->GetTextureStageGroup() &&
            stage->GetTextureStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, value,
                                                         save) &&
            (value & D3DTTFF_PROJECTED)) {
            // Only the projected bit is carried over from the stage's own flags; a stage without
            // it gets 0, which also clears what an earlier pass left.
            flags = D3DTTFF_PROJECTED;
        }
        g_pkPassRenderState->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
    }
    return 0;
}

bool NiD3DPass::SetupRenderingPass(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                   NiPropertyState*, NiDynamicEffectState*, const NiTransform&,
                                   const NiBound&) {
    if (!g_pkPassRenderState) {
        return false;
    }
    // A vertex program's own choice overrides the pass flag, which counts only in fixed function.
    g_pkPassRenderState->SetSoftwareVertexProcessing(
        m_spVertexShader ? m_spVertexShader->GetSoftwareVertexProcessing() : m_bSoftwareVP);
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->SetRenderStates();
    }
    bool result = true;
    std::uint32_t index = 0;
    for (; index < m_kStages.GetSize(); ++index) {
        NiD3DTextureStage* stage = m_kStages.GetAt(index);
        // The first empty slot ends the pass: stages set beyond a gap are not configured, and the
        // loop below switches them off.
        if (!stage) {
            break;
        }
        result = stage->ConfigureStage();
    }
    const std::uint32_t samplers = std::min<std::uint32_t>(g_uiMaxSamplerStages, 16);
    // Clears what earlier passes left in the remaining slots. With 2 stages configured and limits
    // of 8 blend stages and 16 samplers, textures 2 to 15 are unset but only stages 2 to 7 get the
    // disabling states, since higher slots are samplers without a blend stage.
    for (; index < samplers; ++index) {
        g_pkPassRenderState->SetTexture(index, nullptr);
        if (index < g_uiMaxTextureStages) {
            g_pkPassRenderState->SetTextureStageState(index, D3DTSS_COLOROP, D3DTOP_DISABLE);
            g_pkPassRenderState->SetTextureStageState(index, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            g_pkPassRenderState->SetTextureStageState(index, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        }
    }
    return result;
}

std::uint32_t NiD3DPass::PostProcessRenderingPass() {
    // Pairs with the SetRenderStates call in SetupRenderingPass, so it belongs after the pass has
    // been drawn and before the group is replaced.
    if (m_pkRenderStateGroup) {
        m_pkRenderStateGroup->RestoreRenderStates();
    }
    return 0;
}

void NiD3DPass::SetD3DRenderer(NiDX9Renderer* renderer) {
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    platform::d3d9::Hold(g_pkPassDevice, device);
    g_pkPassRenderer = renderer;
    // The render state is cached here, so this must be called again if the renderer changes.
    g_pkPassRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

NiDX9Renderer* NiD3DPass::GetD3DRenderer() {
    return g_pkPassRenderer;
}
NiDX9RenderState* NiD3DPass::GetD3DRenderState() {
    return g_pkPassRenderState;
}
std::uint32_t NiD3DPass::GetMaxTextureStages() {
    return g_uiMaxTextureStages;
}
std::uint32_t NiD3DPass::GetMaxSimultaneousTextures() {
    return g_uiMaxSimultaneousTextures;
}
std::uint32_t NiD3DPass::GetMaxSamplerStages() {
    return g_uiMaxSamplerStages;
}
// Affects later limit checks and the array size of passes made from now on; stages already set in
// existing passes stay.
void NiD3DPass::SetMaxTextureStages(std::uint32_t count) {
    g_uiMaxTextureStages = count;
}
void NiD3DPass::SetMaxSimultaneousTextures(std::uint32_t count) {
    g_uiMaxSimultaneousTextures = count;
}
void NiD3DPass::SetMaxSamplerStages(std::uint32_t count) {
    g_uiMaxSamplerStages = count;
}
