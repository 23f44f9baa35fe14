/*
 * Passes the state changes of an effect on to the renderer's render-state and constant managers,
 * so that their caches keep matching the device, and sends the rest to the device itself. One
 * object serves the process: the first request with a usable renderer makes it, and later requests
 * get the same one. Its reference count starts at zero, and the release that brings it back to
 * zero deletes it and clears the global pointer, after which a new one can be made. It also notes
 * the highest texture stage set until that is reset.
 */
#include "engine/shaders/NiD3DXEffectStateManager.h"

#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9States.h"

namespace {

NiD3DXEffectStateManager* g_pkEffectStateManager = nullptr;

} // namespace

NiD3DXEffectStateManager* NiD3DXEffectStateManager::GetInstance(NiDX9Renderer* renderer) {
    // An existing manager is returned whatever renderer is passed, even null; it stays tied to the
    // render state and device it was made with.
    if (g_pkEffectStateManager) {
        return g_pkEffectStateManager;
    }
    if (!renderer || !renderer->GetRenderState() || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    g_pkEffectStateManager =
        new NiD3DXEffectStateManager(renderer->GetRenderState(), renderer->GetD3DDevice());
    return g_pkEffectStateManager;
}

void NiD3DXEffectStateManager::ResetStageCoordinates(NiDX9RenderState* renderState) {
    if (!renderState) {
        return;
    }
    // Programs replace the fixed coordinate set-up, so stage 0 gets set 0, stage 1 gets set 1 and
    // so on, with transform flags 0 (disabled).
    for (std::uint32_t stage = 0; stage < NiD3DPass::GetMaxTextureStages(); ++stage) {
        renderState->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage, false);
        renderState->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, 0, false);
    }
}

NiD3DXEffectStateManager* NiD3DXEffectStateManager::GetExisting() {
    return g_pkEffectStateManager;
}

NiD3DXEffectStateManager::NiD3DXEffectStateManager(NiDX9RenderState* renderState,
                                                   IDirect3DDevice9* device)
    : m_pkRenderState(renderState), m_pkDevice(device) {
    // Only the device is held by a reference; the render-state manager is a plain pointer and has
    // to outlive this object.
    m_pkDevice->AddRef();
}

NiD3DXEffectStateManager::~NiD3DXEffectStateManager() {
    m_pkDevice->Release();
    // Clearing the global lets GetInstance make a new manager instead of returning a deleted one.
    if (g_pkEffectStateManager == this) {
        g_pkEffectStateManager = nullptr;
    }
}

HRESULT NiD3DXEffectStateManager::QueryInterface(const GUID& iid, void** out) {
    if (!out) {
        return D3DERR_INVALIDCALL;
    }
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ID3DXEffectStateManager)) {
        *out = this;
        // COM rule: a pointer handed out carries a reference, which the caller has to release.
        AddRef();
        return D3D_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t NiD3DXEffectStateManager::AddRef() {
    return ++m_uiRefs;
}

std::uint32_t NiD3DXEffectStateManager::Release() {
    // The count is copied to a local because the object, with its counter, may be gone by the time
    // of the return. Release without an earlier AddRef would wrap the count from 0 to 0xFFFFFFFF
    // and delete nothing.
    const std::uint32_t refs = --m_uiRefs;
    if (refs == 0) {
        delete this;
    }
    return refs;
}

HRESULT NiD3DXEffectStateManager::SetTransform(D3DTRANSFORMSTATETYPE state,
                                               const D3DMATRIX* matrix) {
    // Transforms, materials and lights bypass the render-state manager, and the device's own
    // result goes back to the effect.
    return m_pkDevice->SetTransform(state, matrix);
}

HRESULT NiD3DXEffectStateManager::SetMaterial(const D3DMATERIAL9* material) {
    return m_pkDevice->SetMaterial(material);
}

HRESULT NiD3DXEffectStateManager::SetLight(std::uint32_t index, const D3DLIGHT9* light) {
    return m_pkDevice->SetLight(index, light);
}

HRESULT NiD3DXEffectStateManager::LightEnable(std::uint32_t index, std::int32_t enable) {
    return m_pkDevice->LightEnable(index, enable);
}

// The device draws no N-patches; the mode has nothing to change.
HRESULT NiD3DXEffectStateManager::SetNPatchMode(float) {
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
    // The false asks the manager not to save the earlier value. The effect is told D3D_OK whatever
    // the manager did with the call.
    m_pkRenderState->SetRenderState(state, value, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) {
    m_pkRenderState->SetTexture(stage, texture);
    // Compared as signed because the mark starts at -1, which as unsigned would be above every
    // stage. Setting stages 0, 2 and 1 leaves 2. A null texture raises the mark too.
    if (static_cast<std::int32_t>(stage) > m_iHighestStage) {
        m_iHighestStage = static_cast<std::int32_t>(stage);
    }
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetTextureStageState(std::uint32_t stage,
                                                       D3DTEXTURESTAGESTATETYPE type,
                                                       std::uint32_t value) {
    m_pkRenderState->SetTextureStageState(stage, type, value, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                                  std::uint32_t value) {
    // The manager's cache compares and sends only a changed value.
    if (type == 0) {
        return D3DERR_INVALIDCALL;
    }
    // The manager counts sampler states from zero: D3DSAMP_ADDRESSU, which is 1, is passed as 0.
    m_pkRenderState->SetSamplerState(sampler, type - 1, value, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetFVF(std::uint32_t fvf) {
    m_pkRenderState->SetFVF(fvf, false);
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetVertexShader(IDirect3DVertexShader9* shader) {
    m_pkRenderState->SetVertexShader(shader, false);
    // Clearing the program (null) leaves the stage coordinates alone, since fixed-function drawing
    // may use other sets.
    if (shader) {
        ResetStageCoordinates(m_pkRenderState);
    }
    return D3D_OK;
}

HRESULT NiD3DXEffectStateManager::SetPixelShader(IDirect3DPixelShader9* shader) {
    m_pkRenderState->SetPixelShader(shader, false);
    return D3D_OK;
}

// Defines one constant setter. A missing constant manager and a range it refuses both give the
// effect D3DERR_INVALIDCALL. The false again means not saved.
#define NI_FX_CONSTANTS(Name, Type)                                                              \
    HRESULT NiD3DXEffectStateManager::Name(std::uint32_t first, const Type* data,                \
                                           std::uint32_t count) {                                \
        NiD3DShaderConstantManager* constants = m_pkRenderState->GetShaderConstantManager();      \
        return constants && constants->Name(first, data, count, false) ? D3D_OK                  \
                                                                       : D3DERR_INVALIDCALL;     \
    }

NI_FX_CONSTANTS(SetVertexShaderConstantF, float)
NI_FX_CONSTANTS(SetVertexShaderConstantI, std::int32_t)
NI_FX_CONSTANTS(SetVertexShaderConstantB, std::int32_t)
NI_FX_CONSTANTS(SetPixelShaderConstantF, float)
NI_FX_CONSTANTS(SetPixelShaderConstantI, std::int32_t)
NI_FX_CONSTANTS(SetPixelShaderConstantB, std::int32_t)

#undef NI_FX_CONSTANTS
