#include "engine/renderer_dx9/NiDX9RendererStates.h"

#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/renderer_dx9/NiDX9LightManager.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

bool NiDX9Renderer::CreateStateManagers() {
    NiDX9RenderState* state = NiDX9RenderState::Create(this, m_kD3DCaps9, true);
    if (!state) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not create the render state - FAILING\n");
        return false;
    }
    state->IncRefCount();
    m_pkRenderState = state;
    // The passes, stages and state groups take the renderer (and every state is loaded),
    // then the light manager starts from those states.
    NiD3DShaderInterface::SetD3DRendererStatics(this);
    m_pkLightManager = new NiDX9LightManager(m_pkRenderState, m_pkD3DDevice9);
    return true;
}

void NiDX9Renderer::ReleaseStateManagers() {
    delete m_pkLightManager;
    m_pkLightManager = nullptr;
    if (m_pkRenderState) {
        m_pkRenderState->DecRefCount();
        m_pkRenderState = nullptr;
    }
}

void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* material) {
    if (m_pkRenderState) {
        m_pkRenderState->ReleaseMaterialData(material);
    }
}

void NiDX9Renderer::PurgeEffect(NiDynamicEffect* effect) {
    // Called from the effect's destructor: the manager finds lights by address and
    // ignores anything else (asking the effect its kind would call into a dying object).
    if (m_pkLightManager && effect) {
        m_pkLightManager->RemoveLight(effect);
    }
}

bool NiDX9Renderer::IsMirroredCulling() const {
    return m_pkRenderState && m_pkRenderState->IsMirroredCulling();
}

bool NiDX9Renderer::SetMirroredCulling(bool mirrored) {
    if (m_pkRenderState) {
        m_pkRenderState->SetMirroredCulling(mirrored);
    }
    return true;
}

float NiDX9Renderer::GetFarFogAmount() const {
    return m_pkRenderState ? m_pkRenderState->GetFarFogAmount() : 1.0f;
}

void NiDX9Renderer::SetFarFogAmount(float amount) {
    if (m_pkRenderState) {
        m_pkRenderState->SetFarFogAmount(amount);
    }
}

void NiDX9RendererBeginFrameStates(NiDX9Renderer* renderer) {
    // The default shader's effect lists are rebuilt at least once per frame.
    if (auto* shader = NiDynamicCast<NiD3DDefaultShader>(renderer->GetDefaultShader())) {
        shader->ResetEffectLists();
    }
    if (NiDX9LightManager* lights = renderer->GetLightManager()) {
        lights->DisableActiveLights();
    }
}

void NiDX9RendererBeforeResetStates(NiDX9Renderer* renderer) {
    if (NiDX9LightManager* lights = renderer->GetLightManager()) {
        lights->RemoveAllLights();
    }
}

void NiDX9RendererAfterResetStates(NiDX9Renderer* renderer) {
    // The reset device may differ in its texture operations: the default shader reads them
    // again.
    if (auto* shader = NiDynamicCast<NiD3DDefaultShader>(renderer->GetDefaultShader())) {
        shader->HandleResetDevice();
    }
    if (NiDX9RenderState* state = renderer->GetRenderState()) {
        state->ResetAllStates();
    }
    if (NiDX9LightManager* lights = renderer->GetLightManager()) {
        lights->ResetLighting();
    }
}
