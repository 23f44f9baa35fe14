/*
 * Draws geometry with one technique of a D3DX effect by fitting the effect's Begin, BeginPass,
 * EndPass and End calls into the separate steps of a shader. PreProcessPipeline selects the
 * technique and FirstPass begins the effect; for each pass SetupTransformations loads the
 * parameters, SetupShaderPrograms begins the pass and PostRender ends it, until NextPass ends the
 * effect. These steps share m_uiCurrentPass and the range from m_uiFirstDrawnPass up to
 * m_uiPassEnd, so they depend on that order. The effect and the technique handle come from the
 * technique's file, are dropped when the device is lost and are fetched again on a reset or at the
 * next draw.
 */
#include "engine/shaders/NiD3DXEffectShader.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectPassProbe.h"
#include "engine/shaders/NiD3DXEffectStateManager.h"
#include "engine/shaders/NiD3DXEffectTechnique.h"
#include "platform/D3DXEffect.h"

#include <algorithm>
#include <vector>

NiImplementRTTI(NiD3DXEffectShader, NiD3DShader);

NiD3DXEffectShader::NiD3DXEffectShader() = default;

// Only m_pkD3DXEffect holds a reference to give back. m_pkEffectObject is compared and queried but
// never released here.
NiD3DXEffectShader::~NiD3DXEffectShader() {
    if (m_pkD3DXEffect) {
        m_pkD3DXEffect->Release();
    }
}

bool NiD3DXEffectShader::Initialize(NiDX9Renderer* renderer) {
    if (m_bInitialized) {
        return true;
    }
    if (!NiD3DShader::Initialize(renderer) || !GetName() || !*GetName()) {
        return false;
    }
    // HandleResetDevice returns nothing, so success is read from the two members it fills. On
    // failure the flag stays false and a later call tries again.
    HandleResetDevice();
    if (!m_pkD3DXEffect || !m_pkTechniqueHandle) {
        m_bInitialized = false;
        return false;
    }
    m_bInitialized = true;
    return true;
}

void NiD3DXEffectShader::HandleResetDevice() {
    NiD3DXEffectFile* file = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    if (!file) {
        return;
    }
    // An effect that exists but is not compiled for the device counts as missing. If the file
    // still cannot provide one, the members are left as they were.
    if (!file->GetEffect() || !file->IsCompiledForDevice()) {
        file->EnsureEffect(m_pkD3DRenderer);
        if (!file->GetEffect() || !file->IsCompiledForDevice()) {
            return;
        }
    }
    // The held effect is exchanged only when the file has a different effect object, so repeated
    // calls do not pile up references.
    if (m_pkEffectObject != file->GetEffect()) {
        if (m_pkD3DXEffect) {
            m_pkD3DXEffect->Release();
        }
        m_pkEffectObject = file->GetEffect();
        m_pkD3DXEffect = m_pkEffectObject->QueryEffect();
    }
    // A technique handle is valid only for the effect it came from, so it is looked up again by
    // name and implementation each time.
    NiD3DXEffectTechnique* technique =
        file->GetTechnique(GetName(), m_uiActualImplementation);
    m_pkTechniqueHandle = technique ? technique->GetTechniqueHandle() : nullptr;
    BuildShaderDeclaration();
}

void NiD3DXEffectShader::HandleLostDevice() {
    if (NiD3DXEffectFile* file = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr) {
        // The file clears its effect before it tells its shaders, so the nested call made
        // from here only does the steps below.
        if (file->GetEffect()) {
            file->ReleaseEffect();
        }
    }
    // If ReleaseEffect has already led to the nested call, the members are null by now and the
    // effect is not released a second time.
    if (m_pkD3DXEffect) {
        m_pkD3DXEffect->Release();
    }
    m_pkD3DXEffect = nullptr;
    m_pkEffectObject = nullptr;
    m_pkTechniqueHandle = nullptr;
    m_spShaderDecl = nullptr;
    m_bInitialized = false;
}

// A lost device concerns every effect file, so the event goes to the factory instead of this
// shader's own HandleLostDevice. The reset counter goes with it, or 0 without a renderer.
void NiD3DXEffectShader::OnDeviceLost() {
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::HandleLostDevice(m_pkD3DRenderer ? m_pkD3DRenderer->GetResetCounter() : 0);
}

void NiD3DXEffectShader::OnDeviceReset() {
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::HandleResetDevice(m_pkD3DRenderer ? m_pkD3DRenderer->GetResetCounter()
                                                           : 0);
}

// Builds one declaration that covers the vertex inputs of all passes, so it need not change
// between them. If pass 0 reads position 0 and normal 0, and pass 1 reads position 0 and texture
// coordinate 0, three semantics are kept. It does nothing once a declaration exists or while the
// effect, handle or renderer is missing, so several callers can ask for it and an early failure is
// made up for later.
void NiD3DXEffectShader::BuildShaderDeclaration() {
    if (m_spShaderDecl || !m_pkD3DXEffect || !m_pkTechniqueHandle || !m_pkD3DRenderer) {
        return;
    }
    D3DXTECHNIQUE_DESC technique{};
    if (Failed(m_pkD3DXEffect->GetTechniqueDesc(m_pkTechniqueHandle, &technique))) {
        return;
    }
    // The distinct semantics of every pass's vertex program, in pass order.
    std::vector<D3DXSEMANTIC> kept;
    for (std::uint32_t p = 0; p < technique.Passes; ++p) {
        D3DXPASS_DESC pass{};
        if (Failed(m_pkD3DXEffect->GetPassDesc(m_pkD3DXEffect->GetPass(m_pkTechniqueHandle, p),
                                               &pass)) ||
            !pass.pVertexShaderFunction) {
            continue;
        }
        std::uint32_t count = 0;
        // The first call passes no array and only obtains the count; the second fills an array of
        // that size.
        if (Failed(D3DXGetShaderInputSemantics(pass.pVertexShaderFunction, pass.VertexShaderTokens,
                                               nullptr, &count)) ||
            count == 0) {
            continue;
        }
        std::vector<D3DXSEMANTIC> semantics(count);
        D3DXGetShaderInputSemantics(pass.pVertexShaderFunction, pass.VertexShaderTokens,
                                    semantics.data(), &count);
        for (const D3DXSEMANTIC& s : semantics) {
            bool seen = false;
            for (const D3DXSEMANTIC& k : kept) {
                seen = seen || (k.Usage == s.Usage && k.UsageIndex == s.UsageIndex);
            }
            if (!seen) {
                kept.push_back(s);
            }
        }
    }
    if (kept.empty()) {
        return;
    }
    NiDX9ShaderDeclaration* declaration = NiDX9ShaderDeclaration::Create(
        m_pkD3DRenderer, static_cast<std::uint32_t>(kept.size()), 1);
    if (!declaration) {
        return;
    }
    std::uint32_t entry = 0;
    for (const D3DXSEMANTIC& s : kept) {
        std::uint32_t input = 0;
        std::uint32_t type = 0;
        std::uint32_t usage = 0;
        std::uint32_t method = 0;
        // A semantic without a matching input is skipped without advancing entry, so the used
        // entries stay consecutive: with the second of three skipped, the others become 0 and 1.
        if (!NiDX9ShaderDeclaration::UsageToInput(s.Usage, s.UsageIndex, input, type, usage,
                                                  method)) {
            continue;
        }
        declaration->SetEntry(0, entry, entry, input, type, usage, s.UsageIndex, method);
        ++entry;
    }
    declaration->SetSoftwareVertexProcessing(m_bSoftwareVP);
    SetShaderDecl(declaration);
}

bool NiD3DXEffectShader::SetupGeometry(NiGeometry* geometry) {
    if (!geometry) {
        return false;
    }
    if (m_pkTechnique && m_pkTechnique->GetTimeParameterPresent()) {
        NiPointer<NiD3DTimeSyncController> controller = new NiD3DTimeSyncController;
        controller->SetTarget(geometry);
        // The flag goes on the geometry and each of its ancestors up to the root, so no node on
        // the path down to the geometry lacks it.
        for (NiAVObject* object = geometry; object; object = object->GetParent()) {
            object->SetFlags(object->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK);
        }
    }
    // Done before the base setup so that a declaration is already in place there whenever one can
    // be built.
    BuildShaderDeclaration();
    return NiD3DShader::SetupGeometry(geometry);
}

std::uint32_t NiD3DXEffectShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                                     NiDX9GeometryBufferData* buffer,
                                                     NiPropertyState* properties,
                                                     NiDynamicEffectState* effects,
                                                     const NiTransform& world,
                                                     const NiBound& bound) {
    const std::uint32_t result =
        NiD3DShader::PreProcessPipeline(geometry, skin, buffer, properties, effects, world, bound);
    // The effect may have been dropped with a lost device, so one attempt is made to get it back
    // before giving up.
    if (!m_pkD3DXEffect || !m_pkTechniqueHandle) {
        HandleResetDevice();
    }
    // Every later step needs the effect: without it the geometry is skipped.
    if (!m_pkD3DXEffect || !m_pkTechniqueHandle) {
        return 1;
    }
    // Begin in FirstPass starts whichever technique is current on the effect, so the selection has
    // to happen before it.
    m_pkD3DXEffect->SetTechnique(m_pkTechniqueHandle);
    return result;
}

// Begins the effect and returns how many passes are to be drawn, 0 for none. With three passes and
// a window of first 1 and count 1, drawing starts at pass 1, m_uiPassEnd is 2 and the result is 1.
// Without a window all three are drawn.
std::uint32_t NiD3DXEffectShader::FirstPass() {
    m_uiCurrentPass = 0;
    m_uiPassCount = 0;
    m_uiFirstDrawnPass = 0;
    m_uiPassEnd = 0;
    if (!m_pkD3DXEffect) {
        return 0;
    }
    std::uint32_t passes = 0;
    // With these flags D3DX neither saves nor restores device state, so what the passes set
    // remains in force after End.
    if (Failed(m_pkD3DXEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                                  D3DXFX_DONOTSAVESAMPLERSTATE))) {
        return 0;
    }
    m_uiPassCount = passes;
    m_uiPassEnd = passes;
    if (m_uiWindowCount != 0) {
        m_uiFirstDrawnPass = std::min(m_uiWindowFirst, passes);
        m_uiPassEnd = std::min(passes, m_uiFirstDrawnPass + m_uiWindowCount);
    }
    m_uiCurrentPass = m_uiFirstDrawnPass;
    // A window starting past the last pass is empty: first 5 of three passes is cut to 3, equal to
    // the end. Begin has already succeeded, so it must be matched by End here.
    if (m_uiCurrentPass >= m_uiPassEnd) {
        m_pkD3DXEffect->End();
        return 0;
    }
    return m_uiPassEnd - m_uiCurrentPass;
}

// Returns the passes still to draw, so three passes count 3 from FirstPass, then 2, 1 and 0.
// Reaching 0 ends the effect, which is why the last pass must already have been closed by
// PostRender.
std::uint32_t NiD3DXEffectShader::NextPass() {
    ++m_uiCurrentPass;
    if (m_uiCurrentPass >= m_uiPassEnd) {
        if (m_pkD3DXEffect) {
            m_pkD3DXEffect->End();
        }
        return 0;
    }
    return m_uiPassEnd - m_uiCurrentPass;
}

// The window stays in force for each later FirstPass until it is set again; a count of 0 removes
// it.
void NiD3DXEffectShader::SetPassWindow(std::uint32_t first, std::uint32_t count) {
    m_uiWindowFirst = count ? first : 0;
    m_uiWindowCount = count;
}

std::uint32_t NiD3DXEffectShader::GetPassMajorPassCount() {
    // A pass without a vertex program would take the transforms and buffers its first
    // pass set up.
    if (!m_pkD3DXEffect || !m_pkTechniqueHandle || !VertexShaderPresentAllPasses()) {
        return 0;
    }
    // Probing begins every pass, so the answer, including 0, is kept until the effect or the
    // technique handle changes. Because the probe calls Begin itself, this must not run between
    // FirstPass and the NextPass that ends the effect.
    if (m_pkProbedEffect != m_pkD3DXEffect || m_pkProbedTechnique != m_pkTechniqueHandle) {
        std::vector<std::vector<NiD3DXEffectPassProbe::SetState>> passes;
        const bool probed =
            NiD3DXEffectPassProbe::Probe(m_pkD3DXEffect, m_pkTechniqueHandle, passes);
        m_uiPassMajorCount = probed && NiD3DXEffectPassProbe::PassesOrderFree(passes)
                                 ? static_cast<std::uint32_t>(passes.size())
                                 : 0;
        m_pkProbedEffect = m_pkD3DXEffect;
        m_pkProbedTechnique = m_pkTechniqueHandle;
    }
    return m_uiPassMajorCount;
}

std::uint32_t NiD3DXEffectShader::SetupTransformations(
    NiGeometry* geometry, NiSkinInstance* skin, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState* properties, NiDynamicEffectState* effects,
    const NiTransform& world, const NiBound& bound) {
    std::uint32_t result = 0;
    if (m_pkD3DRenderState) {
        m_pkD3DRenderState->SetSoftwareVertexProcessing(m_bSoftwareVP);
    }
    // A pass with its own vertex program needs only the bones and the model transform, which its
    // parameters can draw on. Other passes take the base class's setup and return its result.
    if (m_pkTechnique && m_pkTechnique->HasVertexShaderInPass(m_uiCurrentPass)) {
        if (partition && m_pkD3DRenderer) {
            // Bone matrices are computed once per geometry and reused by its later passes. The
            // test is against the first drawn pass, not 0, because a window may start further on.
            if (m_uiCurrentPass == m_uiFirstDrawnPass) {
                m_pkD3DRenderer->CalculateBoneMatrices(skin, world, m_uiBoneTranspose != 0,
                                                       m_uiBoneRows, true);
            }
            if (m_pkD3DRenderState) {
                m_pkD3DRenderState->SetBlendBoneCount(partition->m_usBonesPerVertex);
            }
        } else if (m_pkD3DRenderState) {
            m_pkD3DRenderState->SetBlendBoneCount(0);
        }
        if (m_pkD3DRenderer) {
            m_pkD3DRenderer->SetModelTransform(world, false);
        }
    } else {
        result = NiD3DShader::SetupTransformations(geometry, skin, partition, buffer, properties,
                                                   effects, world, bound);
    }
    // Parameters are set after the transforms and before BeginPass, so the pass starts with this
    // geometry's values.
    if (m_pkTechnique && m_pkD3DXEffect) {
        NiD3DXEffectDrawInputs inputs;
        inputs.m_pkRenderer = m_pkD3DRenderer;
        inputs.m_pkGeometry = geometry;
        inputs.m_pkSkin = skin;
        inputs.m_pkPartition = partition;
        inputs.m_pkBuffer = buffer;
        inputs.m_pkProperties = properties;
        inputs.m_pkEffects = effects;
        inputs.m_pkWorld = &world;
        inputs.m_pkWorldBound = &bound;
        inputs.m_uiPass = m_uiCurrentPass;
        for (NiD3DXEffectParameter* parameter : m_pkTechnique->GetParameters()) {
            parameter->SetParameter(m_pkD3DXEffect, inputs);
        }
    }
    return result;
}

std::uint32_t NiD3DXEffectShader::SetupShaderPrograms(
    NiGeometry* geometry, NiSkinInstance*, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState*, NiDynamicEffectState*, const NiTransform&,
    const NiBound&) {
    if (!m_pkD3DXEffect) {
        return 0;
    }
    if (m_uiCurrentPass == m_uiFirstDrawnPass) {
        NiD3DXEffectStateManager::ResetStageCoordinates(m_pkD3DRenderState);
    }
    // The highest stage is reset before BeginPass so that the value read afterwards covers this
    // pass only.
    NiD3DXEffectStateManager* manager = NiD3DXEffectStateManager::GetExisting();
    if (manager) {
        manager->ResetHighestStage();
    }
    m_pkD3DXEffect->BeginPass(m_uiCurrentPass);
    m_pkD3DXEffect->CommitChanges();
    // Stages above those the effect set in this pass keep no stale texture.
    if (m_pkD3DRenderState) {
        const std::int32_t highest = manager ? manager->GetHighestStage() : -1;
        // With a highest stage of 2 clearing starts at stage 3; the value -1 starts it at stage 0.
        for (std::uint32_t stage = static_cast<std::uint32_t>(highest + 1);
             stage < NiD3DPass::GetMaxSamplerStages(); ++stage) {
            m_pkD3DRenderState->SetTexture(stage, nullptr);
        }
    }
    // The vertex format is set only for the first drawn pass and kept for the rest. The buffer
    // passed in is preferred, then the partition's data, then that of the geometry's model data;
    // if none is found, the format is left alone.
    if (m_uiCurrentPass == m_uiFirstDrawnPass && m_pkD3DRenderState) {
        NiDX9GeometryBufferData* data = buffer;
        if (!data && partition) {
            data = static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData);
        }
        if (!data && geometry && geometry->GetModelData()) {
            data = static_cast<NiDX9GeometryBufferData*>(geometry->GetModelData()->GetRendererData());
        }
        if (data) {
            if (data->GetFVF()) {
                m_pkD3DRenderState->SetFVF(data->GetFVF(), false);
            } else {
                m_pkD3DRenderState->SetDeclaration(data->GetVertexDeclaration(), false);
            }
        }
    }
    return 0;
}

// Closes the BeginPass made in SetupShaderPrograms. It has to run before NextPass, which may end
// the whole effect.
std::uint32_t NiD3DXEffectShader::PostRender(NiGeometry*, NiSkinInstance*,
                                             NiSkinPartition::Partition*,
                                             NiDX9GeometryBufferData*, NiPropertyState*,
                                             NiDynamicEffectState*, const NiTransform&,
                                             const NiBound&) {
    if (m_pkD3DXEffect) {
        m_pkD3DXEffect->EndPass();
    }
    return 0;
}

// Like the three queries below, this gives false without a technique, so GetPassMajorPassCount
// then reports 0.
bool NiD3DXEffectShader::VertexShaderPresentAllPasses() const {
    return m_pkTechnique && m_pkTechnique->VertexShaderPresentAllPasses();
}

bool NiD3DXEffectShader::VertexShaderPresentAnyPass() const {
    return m_pkTechnique && m_pkTechnique->VertexShaderPresentAnyPass();
}

bool NiD3DXEffectShader::PixelShaderPresentAllPasses() const {
    return m_pkTechnique && m_pkTechnique->PixelShaderPresentAllPasses();
}

bool NiD3DXEffectShader::PixelShaderPresentAnyPass() const {
    return m_pkTechnique && m_pkTechnique->PixelShaderPresentAnyPass();
}
