/*
 * Ties a shader object to one renderer and hands shared state to the classes that shaders are
 * built from. An instance gets its device and render-state manager through SetD3DRenderer,
 * normally by way of Initialize, and its destructor takes it out of the factory's table and the
 * renderer's list before letting the device go. The pipeline steps are neutral defaults for
 * derived classes to override. The static functions serve all shaders at once: CreatePools and
 * DestroyPools bracket the life of the pooled objects, and SetD3DRendererStatics passes a
 * renderer, or null, to passes, stages, groups and both factories.
 */
#include "engine/renderer_dx9/NiD3DShaderInterface.h"

#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"

#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9RefCounted.h"

NiImplementRTTI(NiD3DShaderInterface, NiShader);

NiD3DShaderInterface::~NiD3DShaderInterface() {
    // A destroyed shader must not stay behind in the factory's table or the renderer's
    // list of shaders told about device loss. The renderer is only asked while it is the
    // live one: a shader may outlive the renderer it was attached to.
    if (NiD3DShaderFactory* factory = GetD3DShaderFactory()) {
        factory->ForgetShader(this);
    }
    // A shader may be listed without being attached (its Initialize failed).
    if (NiDX9Renderer* renderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer())) {
        renderer->UnregisterD3DShader(this);
    }
    // Detaching comes last and gives back the device reference taken when the shader was attached.
    SetD3DRenderer(nullptr);
}

// Only the device is reference counted here. The renderer and its render-state manager are kept as
// plain pointers, so they are usable only while that renderer lives, and a shader that outlasts it
// has to be detached with null. Null clears all three members together.
void NiD3DShaderInterface::SetD3DRenderer(NiDX9Renderer* renderer) {
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    platform::d3d9::Hold(m_pkD3DDevice, device);
    m_pkD3DRenderer = renderer;
    m_pkD3DRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

bool NiD3DShaderInterface::SetupGeometry(NiGeometry*) {
    return true;
}

// An override that does not call this one must attach the renderer and set the flag itself, or
// IsInitialized stays false. The flag is separate from the attachment: a later
// SetD3DRenderer(nullptr) leaves it set.
bool NiD3DShaderInterface::Initialize(NiDX9Renderer* renderer) {
    SetD3DRenderer(renderer);
    m_bInitialized = true;
    return true;
}

std::uint32_t NiD3DShaderInterface::PreProcessPipeline(NiGeometry*, NiSkinInstance*,
                                                       NiDX9GeometryBufferData*, NiPropertyState*,
                                                       NiDynamicEffectState*, const NiTransform&,
                                                       const NiBound&) {
    // Zero lets the renderer go on with the geometry; a non-zero value from an override makes it
    // skip the geometry.
    return 0;
}

std::uint32_t NiD3DShaderInterface::UpdatePipeline(NiGeometry*, NiSkinInstance*,
                                                   NiDX9GeometryBufferData*, NiPropertyState*,
                                                   NiDynamicEffectState*, const NiTransform&,
                                                   const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupRenderingPass(NiGeometry*, NiSkinInstance*,
                                                       NiDX9GeometryBufferData*, NiPropertyState*,
                                                       NiDynamicEffectState*, const NiTransform&,
                                                       const NiBound&) {
    // The base FirstPass returns 0, so the pass loop has no turn for a plain interface. A derived
    // class that reports passes needs its own version of this and the other per-pass steps.
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupTransformations(NiGeometry*, NiSkinInstance*,
                                                         NiSkinPartition::Partition*,
                                                         NiDX9GeometryBufferData*, NiPropertyState*,
                                                         NiDynamicEffectState*, const NiTransform&,
                                                         const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::SetupShaderPrograms(NiGeometry*, NiSkinInstance*,
                                                        NiSkinPartition::Partition*,
                                                        NiDX9GeometryBufferData*, NiPropertyState*,
                                                        NiDynamicEffectState*, const NiTransform&,
                                                        const NiBound&) {
    return 0;
}

NiDX9GeometryBufferData* NiD3DShaderInterface::PrepareGeometry(NiGeometry*,
                                                               NiSkinPartition::Partition*,
                                                               NiDX9GeometryBufferData*,
                                                               NiPropertyState*) {
    // The buffer passed in is not handed back: an override that has nothing to change must still
    // return it itself.
    return nullptr;
}

std::uint32_t NiD3DShaderInterface::PostRender(NiGeometry*, NiSkinInstance*,
                                               NiSkinPartition::Partition*,
                                               NiDX9GeometryBufferData*, NiPropertyState*,
                                               NiDynamicEffectState*, const NiTransform&,
                                               const NiBound&) {
    return 0;
}

std::uint32_t NiD3DShaderInterface::PostProcessPipeline(NiGeometry*, NiSkinInstance*,
                                                        NiDX9GeometryBufferData*, NiPropertyState*,
                                                        NiDynamicEffectState*, const NiTransform&,
                                                        const NiBound&) {
    return 0;
}

void NiD3DShaderInterface::CreatePools() {
    NiD3DRenderStateGroup::CreatePools();
    NiD3DTextureStageGroup::CreatePool();
    NiD3DPass::CreatePool();
    NiD3DTextureStage::CreatePool();
}

// Holders are destroyed before what they hold, so this is not simply CreatePools run again in the
// same order; a new pool has to be placed by who holds its objects.
void NiD3DShaderInterface::DestroyPools() {
    // Passes hold stages, stages hold stage groups, passes hold render-state groups.
    NiD3DPass::DestroyPool();
    NiD3DTextureStage::DestroyPool();
    NiD3DRenderStateGroup::DestroyPools();
    NiD3DTextureStageGroup::DestroyPool();
}

// Null is a valid argument and clears the shared pointers in the same order as they are set.
void NiD3DShaderInterface::SetD3DRendererStatics(NiDX9Renderer* renderer) {
    NiD3DPass::SetD3DRenderer(renderer);
    NiD3DTextureStage::SetD3DRenderer(renderer);
    NiD3DRenderStateGroup::SetD3DRenderer(renderer);
    NiD3DRenderStateGroup::SetD3DRenderState(renderer ? renderer->GetRenderState() : nullptr);
    // The states are reset on attaching only; on detaching there is no manager to reset.
    if (renderer && renderer->GetRenderState()) {
        renderer->GetRenderState()->ResetAllStates();
    }
    NiD3DShaderProgramFactory::SetD3DRenderer(renderer);
    // The factory may not exist yet or may already be destroyed. One created after this call does
    // not learn of the renderer here.
    if (NiD3DShaderFactory* factory = GetD3DShaderFactory()) {
        factory->SetD3DRenderer(renderer);
    }
}
