/*
 * Keeps a record of the vertex shader and vertex input last given to the device, so that repeated
 * settings cost no device call. The vertex input is either an FVF or a declaration, never both:
 * m_bDeclaration says which is in force, and each setter switches it. Each binding also has one
 * saved value that the revert methods put back, and the unbind methods drop an object from the
 * record. Create fills in the capabilities first, because the flags, and through them the fog mode
 * chosen on a reset, depend on them.
 */
#include "engine/renderer_dx9/NiDX9RenderState.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"

// Returns null without a renderer or a device; otherwise the new object belongs to the caller.
NiDX9RenderState* NiDX9RenderState::Create(NiDX9Renderer* renderer, const D3DCAPS9& caps,
                                           bool depthBuffer) {
    if (!renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    auto* state = new NiDX9RenderState(renderer, renderer->GetD3DDevice());
    // The caps must be stored before ReadDeviceCaps, which reads the member and not the argument.
    state->m_kD3DCaps9 = caps;
    state->m_bSoftwareVP = false;
    state->ReadDeviceCaps();
    if (depthBuffer) {
        state->m_uiFlags |= HAS_DEPTH_BUFFER;
    }
    state->m_spConstantManager = NiDX9ShaderConstantManager::Create(renderer, caps);
    return state;
}

NiDX9RenderState::~NiDX9RenderState() = default;

void NiDX9RenderState::ReadDeviceCaps() {
    constexpr std::uint32_t tableFog = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    // Both bits are required, so the comparison is with the whole mask; a device reporting only
    // one of them counts as without usable table fog.
    if ((m_kD3DCaps9.RasterCaps & tableFog) == tableFog) {
        m_uiFlags |= TABLE_FOG_USABLE;
    } else {
        m_uiFlags &= ~TABLE_FOG_USABLE;
    }
    if (m_kD3DCaps9.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER) {
        m_uiFlags |= BORDER_ADDRESSING;
    } else {
        m_uiFlags &= ~BORDER_ADDRESSING;
    }
    // True only when the device can process vertices in software and cannot switch, so it stays in
    // that mode. A switchable device starts with the flag off.
    m_bSoftwareVP = m_pkRenderer && m_pkRenderer->GetSWVertexCapable() &&
                    !m_pkRenderer->GetSWVertexSwitchable();
}

void NiDX9RenderState::ResetAllStates() {
    // The defaults are loaded first, so that the explicit values set below are the ones that
    // remain.
    LoadDefaultRenderStates();
    ResetProgramBindings();
    LoadDefaultTextureStageStates();
    ClearTextureCache();
    m_kMaterials.SetDefaultMaterial();
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    // The depth test is enabled further down, but with this function and writes off it passes each
    // pixel and leaves the depth buffer unchanged.
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_FOGTABLEMODE,
                   (m_uiFlags & TABLE_FOG_USABLE) ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_COLORVERTEX, 1);
    m_afFogColor[0] = m_afFogColor[1] = m_afFogColor[2] = 0.0f;
    m_uiFogColor = 0xFF000000;
}

// --- programs and vertex input ------------------------------------------------------------------

void NiDX9RenderState::ResetProgramBindings() {
    // With the recorded FVF at 0, the next nonzero SetFVF always differs from the record and
    // reaches the device.
    m_bDeclaration = false;
    m_uiFVF = 0;
    m_uiSavedFVF = 0;
    m_bFVFSaved = false;
    m_kDeclaration.Reset();
    NiD3DRenderState::ResetProgramBindings();
}

void NiDX9RenderState::SaveProgramBindings() {
    m_uiSavedFVF = m_uiFVF;
    m_bFVFSaved = true;
    m_kDeclaration.Save();
}

void NiDX9RenderState::RestoreProgramBindings() {
    // The declaration is put back second, so it ends up in force when both have a usable saved
    // value. A null saved declaration is ignored and leaves the FVF standing.
    RevertFVF();
    RevertDeclaration();
}

void NiDX9RenderState::SetVertexShader(IDirect3DVertexShader9* shader, bool save) {
    // The saved-binding helper decides whether the device needs the call; its record is updated
    // first.
    if (m_kVertexShader.Set(shader, save)) {
        m_pkD3DDevice->SetVertexShader(shader);
    }
}

void NiDX9RenderState::RevertVertexShader() {
    if (m_kVertexShader.m_bSaved) {
        // Reverting passes false for save, so the saved value is not replaced by the one being
        // left.
        SetVertexShader(m_kVertexShader.m_kSaved, false);
    }
}

void NiDX9RenderState::UnbindVertexShader(IDirect3DVertexShader9* shader) {
    if (shader && m_kVertexShader.Unbind(shader)) {
        m_pkD3DDevice->SetVertexShader(nullptr);
    }
}

void NiDX9RenderState::SetFVF(std::uint32_t fvf, bool save) {
    // An equal FVF may be skipped only while no declaration is in force; after a declaration the
    // device has to be told again.
    if (fvf == 0 || (!m_bDeclaration && fvf == m_uiFVF)) {
        return;
    }
    m_bDeclaration = false;
    if (save) {
        // The old value has to be taken before m_uiFVF is overwritten.
        m_uiSavedFVF = m_uiFVF;
        m_bFVFSaved = true;
    }
    m_uiFVF = fvf;
    m_pkD3DDevice->SetFVF(fvf);
}

void NiDX9RenderState::RevertFVF() {
    // Before any save there is nothing to go back to (and a zero FVF is ignored anyway).
    if (m_bFVFSaved) {
        SetFVF(m_uiSavedFVF, false);
    }
}

void NiDX9RenderState::UnbindFVF(std::uint32_t fvf) {
    if (fvf == 0 || m_bDeclaration) {
        return;
    }
    if (fvf == m_uiFVF) {
        // D3DFVF_XYZ serves as the neutral value, since 0 is what SetFVF ignores. The saved value
        // is replaced below in the same way, so a later revert cannot bring the dropped FVF back.
        m_uiFVF = D3DFVF_XYZ;
        m_pkD3DDevice->SetFVF(D3DFVF_XYZ);
    }
    if (m_bFVFSaved && fvf == m_uiSavedFVF) {
        m_uiSavedFVF = D3DFVF_XYZ;
    }
}

void NiDX9RenderState::SetDeclaration(IDirect3DVertexDeclaration9* declaration, bool save) {
    // The same declaration is sent again if an FVF was set in between, because m_bDeclaration is
    // then false.
    if (!declaration || (m_bDeclaration && declaration == m_kDeclaration.m_kCurrent)) {
        return;
    }
    m_bDeclaration = true;
    m_kDeclaration.Set(declaration, save);
    m_pkD3DDevice->SetVertexDeclaration(declaration);
}

void NiDX9RenderState::RevertDeclaration() {
    if (m_kDeclaration.m_bSaved) {
        SetDeclaration(m_kDeclaration.m_kSaved, false);
    }
}

void NiDX9RenderState::UnbindDeclaration(IDirect3DVertexDeclaration9* declaration) {
    if (!declaration || !m_bDeclaration) {
        return;
    }
    if (m_kDeclaration.Unbind(declaration)) {
        m_pkD3DDevice->SetVertexDeclaration(nullptr);
    }
}

void NiDX9RenderState::SetSoftwareVertexProcessing(bool software) {
    if (software == m_bSoftwareVP || !m_pkRenderer || !m_pkRenderer->GetSWVertexSwitchable()) {
        return;
    }
    m_bSoftwareVP = software;
    m_pkD3DDevice->SetSoftwareVertexProcessing(software ? 1 : 0);
    // The vertex shader bound under the old mode is dropped, so callers have to set one again
    // after a switch.
    UnbindVertexShader(m_kVertexShader.m_kCurrent);
}
