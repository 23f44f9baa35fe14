/*
 * Turns engine property values into Direct3D 9 constants through fixed tables, and does the bulk
 * work on the cache of device state: load defaults, snapshot, revert, unbind and reset. Single
 * sets go through the header's inline setters, which call the device only when the cached value
 * differs, so a skipped call is right only while cache and device agree. The default loaders
 * therefore send their values whatever the cache holds. Snapshots copy current values over saved
 * ones without a device call, and reverts feed the saved values back through the same setters.
 */
#include "engine/renderer_dx9/NiD3DRenderState.h"
#include "engine/renderer_dx9/NiD3DPass.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <algorithm>

NiD3DRenderState::NiD3DRenderState(NiDX9Renderer* renderer, IDirect3DDevice9* device)
    : m_pkD3DDevice(device), m_pkRenderer(renderer) {
    // The object holds its own reference on the device, given back in the destructor; a null
    // device is accepted in both places. The renderer pointer is stored without a reference.
    if (m_pkD3DDevice) {
        m_pkD3DDevice->AddRef();
    }
    // Indexed by bone count. Direct3D derives the last weight from the others, so n bones need n -
    // 1 stored weights: 4 bones give D3DVBF_3WEIGHTS. One bone shares the entry for two.
    static constexpr std::uint32_t kBlendBones[5] = {
        D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS, D3DVBF_3WEIGHTS};
    std::copy(std::begin(kBlendBones), std::end(kBlendBones), m_auiBlendBones);
    // By the engine's blend function ALPHA_ONE .. ALPHA_SRCALPHASAT.
    static constexpr std::uint32_t kBlend[11] = {
        D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,   D3DBLEND_INVSRCCOLOR,
        D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
        D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
    std::copy(std::begin(kBlend), std::end(kBlend), m_auiAlphaBlend);
    // By the engine's test function TEST_ALWAYS .. TEST_NEVER (alpha and depth tests).
    static constexpr std::uint32_t kTest[8] = {D3DCMP_ALWAYS,       D3DCMP_LESS,    D3DCMP_EQUAL,
                                               D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                               D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    std::copy(std::begin(kTest), std::end(kTest), m_auiAlphaTest);
    // Alpha and depth tests share the same numbering, so both arrays are filled from one list.
    std::copy(std::begin(kTest), std::end(kTest), m_auiDepthTest);
    // The stencil property lists its tests from NEVER to ALWAYS, as Direct3D does.
    for (std::uint32_t i = 0; i < 8; ++i) {
        // D3DCMP_NEVER is 1 and the comparison constants are consecutive, so index 0 gives 1
        // (NEVER) and index 7 gives 8 (ALWAYS). Index 0 of the alpha and depth tables means ALWAYS
        // instead, so the tables can't be swapped.
        m_auiStencilTest[i] = D3DCMP_NEVER + i;
    }
    // Increment and decrement map to the saturating operations, which clamp at the ends of the
    // stencil range instead of wrapping.
    static constexpr std::uint32_t kActions[6] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,
                                                  D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                                                  D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
    std::copy(std::begin(kActions), std::end(kActions), m_auiStencilAction);
    // By draw mode, then mirrored culling off / on.
    static constexpr std::uint32_t kCull[4][2] = {{D3DCULL_CW, D3DCULL_CCW},
                                                  {D3DCULL_CW, D3DCULL_CCW},
                                                  {D3DCULL_CCW, D3DCULL_CW},
                                                  {D3DCULL_NONE, D3DCULL_NONE}};
    // Mirroring reverses the winding of triangles, so the second column holds the opposite cull
    // direction: mode 0 culls CW normally and CCW when mirrored. Mode 3 culls nothing in either
    // column.
    for (std::uint32_t mode = 0; mode < 4; ++mode) {
        m_aauiCull[mode][0] = kCull[mode][0];
        m_aauiCull[mode][1] = kCull[mode][1];
    }
    m_spDefaultAlpha = new NiAlphaProperty;
    m_spDefaultAlpha->SetFlags(NiAlphaProperty::DEFAULT_FLAGS);
    m_spDefaultAlpha->SetTestRef(0);
}

NiD3DRenderState::~NiD3DRenderState() {
    m_spDefaultAlpha = nullptr;
    // Materials and the constant manager are let go while this object still holds its device
    // reference; releasing the device first could leave them outliving it.
    m_kMaterials.ReleaseAll();
    m_spConstantManager = nullptr;
    if (m_pkD3DDevice) {
        m_pkD3DDevice->Release();
        m_pkD3DDevice = nullptr;
    }
    m_pkRenderer = nullptr;
}

std::uint32_t NiD3DRenderState::GetStageLimit() const {
    // Without a renderer the full 16 stages are used. The result is capped at the size of the
    // cache arrays, since the loops below index them by stage: a pass limit of 8 gives 8, one of
    // 20 would give 16.
    const std::uint32_t limit = m_pkRenderer ? NiD3DPass::GetMaxTextureStages() : STAGE_COUNT;
    return std::min(limit, STAGE_COUNT);
}

std::uint32_t NiD3DRenderState::GetD3DBlend(std::uint32_t alphaFunction) const {
    // An index past the table falls back to D3DBLEND_ONE instead of reading beyond it: 6 gives
    // D3DBLEND_SRCALPHA, 11 gives D3DBLEND_ONE.
    return alphaFunction < 11 ? m_auiAlphaBlend[alphaFunction] : D3DBLEND_ONE;
}

std::uint32_t NiD3DRenderState::GetD3DTest(std::uint32_t testFunction) const {
    // Reads the alpha table, which also answers for depth tests because both hold the same values.
    // 3 gives D3DCMP_LESSEQUAL; 8 and above give D3DCMP_ALWAYS.
    return testFunction < 8 ? m_auiAlphaTest[testFunction] : D3DCMP_ALWAYS;
}

// --- render states ------------------------------------------------------------------------------

void NiD3DRenderState::SendDefault(std::uint32_t state, std::uint32_t value) {
    if (state >= RENDER_STATE_COUNT) {
        return;
    }
    // Writes cache and device without the comparison SetRenderState makes, so the device gets the
    // value even when the cache already claims to hold it.
    m_akRenderStates[state].m_uiCurrent = value;
    m_akRenderStates[state].m_uiSaved = value;
    m_pkD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}

void NiD3DRenderState::LoadDefaultRenderStates() {
    for (const StateDefault* entry = GetRenderStateDefaults(); entry->m_uiState != 0xFFFFFFFFu;
         ++entry) {
        std::uint32_t value = entry->m_uiValue;
        // The table is shared and constant, so the depth-buffer choice is made on a local copy:
        // without HAS_DEPTH_BUFFER the state starts as D3DZB_FALSE, whatever the table says.
        if (entry->m_uiState == D3DRS_ZENABLE) {
            value = (m_uiFlags & HAS_DEPTH_BUFFER) ? D3DZB_TRUE : D3DZB_FALSE;
        }
        SendDefault(entry->m_uiState, value);
    }
}

void NiD3DRenderState::SnapshotRenderStates() {
    for (Entry& entry : m_akRenderStates) {
        // Overwrites what an earlier set with save had stored, as each state has just one saved
        // slot.
        entry.m_uiSaved = entry.m_uiCurrent;
    }
}

void NiD3DRenderState::RevertAllRenderStates() {
    for (std::uint32_t state = 0; state < RENDER_STATE_COUNT; ++state) {
        // Goes through SetRenderState, so a state whose current and saved values match costs no
        // device call. That includes one never set, where both are still UNKNOWN_VALUE.
        RevertRenderState(state);
    }
}

// --- stages and samplers ------------------------------------------------------------------------

void NiD3DRenderState::LoadDefaultTextureStageStates() {
    const std::uint32_t stages = GetStageLimit();
    const std::uint32_t* samplerDefaults = GetSamplerDefaults();
    for (std::uint32_t stage = 0; stage < stages; ++stage) {
        for (const StateDefault* entry = GetTextureStageDefaults(); entry->m_uiState != 0xFFFFFFFFu;
             ++entry) {
            std::uint32_t value = entry->m_uiValue;
            if (entry->m_uiState == D3DTSS_COLOROP || entry->m_uiState == D3DTSS_ALPHAOP) {
                // Stage 0 keeps the table's operations; later stages are disabled, which ends the
                // fixed-function texture cascade after the first stage.
                value = stage == 0 ? value : D3DTOP_DISABLE;
            } else if (entry->m_uiState == D3DTSS_TEXCOORDINDEX) {
                // Each stage reads the coordinate set of its own number: stage 3 gets 3, not the
                // table's 0.
                value = stage;
            }
            Entry& cached = m_aakStageStates[stage][entry->m_uiState];
            cached.m_uiCurrent = cached.m_uiSaved = value;
            m_pkD3DDevice->SetTextureStageState(
                stage, static_cast<D3DTEXTURESTAGESTATETYPE>(entry->m_uiState), value);
        }
        for (std::uint32_t index = 0; index < SAMPLER_STATE_COUNT; ++index) {
            // One off, so that the set below always reaches the device.
            Entry& cached = m_aakSamplerStates[stage][index];
            cached.m_uiCurrent = cached.m_uiSaved = samplerDefaults[index] + 1;
            SetSamplerState(stage, index, samplerDefaults[index], false);
        }
    }
}

void NiD3DRenderState::SnapshotTextureStageStates() {
    // Stages from the limit up keep their older saved values; the revert below uses the same
    // limit, so the two cover the same stages.
    const std::uint32_t stages = GetStageLimit();
    for (std::uint32_t stage = 0; stage < stages; ++stage) {
        for (Entry& entry : m_aakStageStates[stage]) {
            entry.m_uiSaved = entry.m_uiCurrent;
        }
        for (Entry& entry : m_aakSamplerStates[stage]) {
            entry.m_uiSaved = entry.m_uiCurrent;
        }
    }
}

void NiD3DRenderState::RevertAllTextureStageStates() {
    const std::uint32_t stages = GetStageLimit();
    for (std::uint32_t stage = 0; stage < stages; ++stage) {
        for (std::uint32_t state = 0; state < STAGE_STATE_COUNT; ++state) {
            RevertTextureStageState(stage, state);
        }
        for (std::uint32_t index = 0; index < SAMPLER_STATE_COUNT; ++index) {
            RevertSamplerState(stage, index);
        }
    }
}

// --- textures -----------------------------------------------------------------------------------

std::uint32_t NiD3DRenderState::ClearTextureCache() {
    std::fill(std::begin(m_apkTextures), std::end(m_apkTextures), nullptr);
    return 0;
}

void NiD3DRenderState::UnbindTexture(IDirect3DBaseTexture9* texture) {
    if (!texture) {
        return;
    }
    // One texture may be bound to several samplers, so the search goes on after a match. A stale
    // pointer left here could equal the address of a texture created later, and SetTexture would
    // then skip the binding.
    for (std::uint32_t sampler = 0; sampler < STAGE_COUNT; ++sampler) {
        if (m_apkTextures[sampler] == texture) {
            m_apkTextures[sampler] = nullptr;
            m_pkD3DDevice->SetTexture(sampler, nullptr);
        }
    }
}

// --- programs -----------------------------------------------------------------------------------

void NiD3DRenderState::ResetProgramBindings() {
    // Clears the cached programs and saved flags without a device call, so a revert does nothing
    // until the next save.
    m_kVertexShader.Reset();
    m_kPixelShader.Reset();
}

void NiD3DRenderState::SaveProgramBindings() {
    m_kVertexShader.Save();
    m_kPixelShader.Save();
}

void NiD3DRenderState::RestoreProgramBindings() {
    RevertPixelShader();
    // Virtual and empty in this class, so a vertex shader is put back only where a derived class
    // overrides it.
    RevertVertexShader();
}

void NiD3DRenderState::SetPixelShader(IDirect3DPixelShader9* shader, bool save) {
    // With save, the old shader is stored even when the new one is the same and no device call
    // follows.
    if (m_kPixelShader.Set(shader, save)) {
        m_pkD3DDevice->SetPixelShader(shader);
    }
}

void NiD3DRenderState::RevertPixelShader() {
    if (m_kPixelShader.m_bSaved) {
        // Passing false leaves the saved shader and its flag in place, so the revert can be
        // repeated.
        SetPixelShader(m_kPixelShader.m_kSaved, false);
    }
}

void NiD3DRenderState::UnbindPixelShader(IDirect3DPixelShader9* shader) {
    // A null argument would match an empty binding and cause a needless device call. Unbind also
    // clears the saved copy, so a later revert can't bring the shader back.
    if (shader && m_kPixelShader.Unbind(shader)) {
        m_pkD3DDevice->SetPixelShader(nullptr);
    }
}

// --- reset --------------------------------------------------------------------------------------

void NiD3DRenderState::ResetAllStates() {
    // Must come first, since it overwrites current and saved values alike. The engine's values
    // below are set without a save: ZFUNC ends with D3DCMP_ALWAYS current and D3DCMP_LESSEQUAL
    // saved, so a revert before the next snapshot returns to the Direct3D default.
    LoadDefaultRenderStates();
    ResetProgramBindings();
    LoadDefaultTextureStageStates();
    ClearTextureCache();
    m_kMaterials.SetDefaultMaterial();
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 0);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    // Table fog is switched to linear only when the flag marks it usable.
    SetRenderState(D3DRS_FOGTABLEMODE,
                   (m_uiFlags & TABLE_FOG_USABLE) ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_COLORVERTEX, 1);
    m_afFogColor[0] = m_afFogColor[1] = m_afFogColor[2] = 0.0f;
    m_uiFogColor = 0xFF000000;
}
