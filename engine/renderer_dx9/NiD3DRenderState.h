#pragma once
// The renderer's one gateway to the device's fixed-function and pipeline state. It keeps
// what the device holds (256 render states, 16 stages x 33 stage states, 16 samplers x 13
// sampler states, the bound textures and programs) so that a set that changes nothing
// costs one comparison and no device call; each entry also has one saved value so that a
// pass can change a state and put it back. The engine's properties become device states
// through fixed tables. NiD3DRenderState is the device-independent part; only
// NiDX9RenderState is ever made.
//
// Indexes are checked: a render state from 256, a stage or sampler from 16, a stage state
// from 33 or a sampler index from 13 is ignored (and reads as 0).

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/renderer_dx9/NiD3DShaderConstantManager.h"
#include "engine/renderer_dx9/NiDX9MaterialCache.h"
#include "platform/D3D9Interfaces.h"
#include "platform/D3D9States.h"

#include <cstdint>

class NiDitherProperty;
class NiDX9Renderer;
class NiFogProperty;
class NiMaterialProperty;
class NiPropertyState;
class NiShadeProperty;
class NiSpecularProperty;
class NiStencilProperty;
class NiTransform;
class NiWireframeProperty;
class NiZBufferProperty;

// A bound value with one saved copy: what setting (with or without a save), reverting and
// unbinding a shader or declaration share. The owner tells the device.
template <class T> struct NiD3DSavedBinding {
    T m_kCurrent{};
    T m_kSaved{};
    bool m_bSaved = false;

    void Reset() { *this = NiD3DSavedBinding(); }
    void Save() {
        m_kSaved = m_kCurrent;
        m_bSaved = true;
    }
    // True when the value changed, so the device must hear of it.
    bool Set(T value, bool save) {
        if (save) {
            Save();
        }
        if (value == m_kCurrent) {
            return false;
        }
        m_kCurrent = value;
        return true;
    }
    // Forgets the value wherever it is held (`replacement` takes its place); true when it
    // was the current one.
    bool Unbind(T value, T replacement = T{}) {
        if (m_bSaved && value == m_kSaved) {
            m_kSaved = replacement;
        }
        if (value != m_kCurrent) {
            return false;
        }
        m_kCurrent = replacement;
        return true;
    }
};

class NiD3DRenderState : public NiRefObject {
public:
    static constexpr std::uint32_t RENDER_STATE_COUNT = 256;
    static constexpr std::uint32_t STAGE_COUNT = 16;
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    static constexpr std::uint32_t SAMPLER_STATE_COUNT = 13;
    // What a cache entry holds before anything was set: any other value reaches the device.
    static constexpr std::uint32_t UNKNOWN_VALUE = 0x7FFFFFFF;

    // State flag bits.
    enum : std::uint32_t {
        TABLE_FOG_USABLE = 0x1,
        HAS_DEPTH_BUFFER = 0x2,
        BORDER_ADDRESSING = 0x4,
    };

    // One (state, value) pair of a default table; a state of 0xFFFFFFFF ends the table.
    struct StateDefault {
        std::uint32_t m_uiState;
        std::uint32_t m_uiValue;
    };
    // The tables of Direct3D 9's documented defaults. The render-state table has 103
    // entries; its depth-buffer entry is written at creation.
    static const StateDefault* GetRenderStateDefaults();
    static const StateDefault* GetTextureStageDefaults();
    // By engine sampler index 0..12 (Direct3D number = index + 1).
    static const std::uint32_t* GetSamplerDefaults();

    ~NiD3DRenderState() override;

    // --- properties ------------------------------------------------------------------------
    // Wireframe, shade, alpha, depth buffer, dither, specular, stencil, material and fog,
    // in that order (texturing and vertex colour are the shaders' business).
    virtual void ApplyPropertyState(NiPropertyState* state);
    virtual void ApplyAlphaProperty(NiAlphaProperty* alpha);
    virtual void ApplyDitherProperty(NiDitherProperty* dither);
    virtual void ApplyFogProperty(NiFogProperty* fog);
    virtual void ApplyMaterialProperty(NiMaterialProperty* material);
    virtual void ApplyShadeProperty(NiShadeProperty* shade);
    virtual void ApplySpecularProperty(NiSpecularProperty* specular);
    virtual void ApplyStencilProperty(NiStencilProperty* stencil);
    virtual void ApplyWireframeProperty(NiWireframeProperty* wireframe);
    virtual void ApplyZBufferProperty(NiZBufferProperty* zbuffer);
    // Blending and testing off.
    virtual void ApplyDefaultAlpha();
    // D3DRS_VERTEXBLEND for 0..4 bones (larger counts take the 4-bone value).
    virtual void SetBlendBoneCount(std::uint32_t count);
    // Normalization off only for a scale within 0.99 .. 1.01 and neither flag set.
    virtual void SetNormalizeFromTransform(const NiTransform& transform);

    float GetFarFogAmount() const { return m_fFarFogAmount; }
    // An amount <= 0 becomes 0.00001.
    void SetFarFogAmount(float amount);
    float GetFogEndFactor() const { return m_fFogEndFactor; }
    void SetCameraDepthRange(float nearDepth, float farDepth);
    float GetCameraNear() const { return m_fCameraNear; }
    float GetCameraFar() const { return m_fCameraFar; }
    bool IsMirroredCulling() const { return m_bMirroredCulling != 0; }
    void SetMirroredCulling(bool mirrored) { m_bMirroredCulling = mirrored ? 1 : 0; }
    // The packed fog colour last sent (black, 0xFF000000, at start and after a reset).
    D3DCOLOR GetFogColor() const { return m_uiFogColor; }

    // Deletes the property's device material (the property goes away or is purged).
    void ReleaseMaterialData(NiMaterialProperty* material);
    NiDX9MaterialCache& GetMaterialCache() { return m_kMaterials; }

    // --- render states ---------------------------------------------------------------------
    // Every default sent unconditionally; current and saved become the default.
    void LoadDefaultRenderStates();
    void SnapshotRenderStates();
    void RevertRenderState(std::uint32_t state) {
        if (state < RENDER_STATE_COUNT) {
            SetRenderState(state, m_akRenderStates[state].m_uiSaved, false);
        }
    }
    void RevertAllRenderStates();
    // Sent when it differs from the current value; with save the value in force before
    // the call becomes the saved one (one level only).
    void SetRenderState(std::uint32_t state, std::uint32_t value, bool save = false) {
        if (state >= RENDER_STATE_COUNT) {
            return;
        }
        Entry& entry = m_akRenderStates[state];
        if (entry.m_uiCurrent != value) {
            m_pkD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
        }
        if (save) {
            entry.m_uiSaved = entry.m_uiCurrent;
        }
        entry.m_uiCurrent = value;
    }
    std::uint32_t GetRenderState(std::uint32_t state) const {
        return state < RENDER_STATE_COUNT ? m_akRenderStates[state].m_uiCurrent : 0;
    }
    std::uint32_t GetSavedRenderState(std::uint32_t state) const {
        return state < RENDER_STATE_COUNT ? m_akRenderStates[state].m_uiSaved : 0;
    }

    // --- texture-stage and sampler states --------------------------------------------------
    // The first N stages (N = the pass stage limit) get the defaults, each sent.
    virtual void LoadDefaultTextureStageStates();
    void SnapshotTextureStageStates();
    void RevertTextureStageState(std::uint32_t stage, std::uint32_t state) {
        if (stage < STAGE_COUNT && state < STAGE_STATE_COUNT) {
            SetTextureStageState(stage, state, m_aakStageStates[stage][state].m_uiSaved, false);
        }
    }
    void RevertAllTextureStageStates();
    void SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value,
                              bool save = false) {
        if (stage >= STAGE_COUNT || state >= STAGE_STATE_COUNT) {
            return;
        }
        Entry& entry = m_aakStageStates[stage][state];
        if (entry.m_uiCurrent != value) {
            m_pkD3DDevice->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state),
                                                value);
        }
        if (save) {
            entry.m_uiSaved = entry.m_uiCurrent;
        }
        entry.m_uiCurrent = value;
    }
    std::uint32_t GetTextureStageState(std::uint32_t stage, std::uint32_t state) const {
        return (stage < STAGE_COUNT && state < STAGE_STATE_COUNT)
                   ? m_aakStageStates[stage][state].m_uiCurrent
                   : 0;
    }
    // `index` is the engine's sampler index 0..12; the device gets index + 1.
    void SetSamplerState(std::uint32_t sampler, std::uint32_t index, std::uint32_t value,
                         bool save = false) {
        if (sampler >= STAGE_COUNT || index >= SAMPLER_STATE_COUNT) {
            return;
        }
        Entry& entry = m_aakSamplerStates[sampler][index];
        if (entry.m_uiCurrent != value) {
            m_pkD3DDevice->SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(index + 1),
                                           value);
        }
        if (save) {
            entry.m_uiSaved = entry.m_uiCurrent;
        }
        entry.m_uiCurrent = value;
    }
    std::uint32_t GetSamplerState(std::uint32_t sampler, std::uint32_t index) const {
        return (sampler < STAGE_COUNT && index < SAMPLER_STATE_COUNT)
                   ? m_aakSamplerStates[sampler][index].m_uiCurrent
                   : 0;
    }
    void RevertSamplerState(std::uint32_t sampler, std::uint32_t index) {
        if (sampler < STAGE_COUNT && index < SAMPLER_STATE_COUNT) {
            SetSamplerState(sampler, index, m_aakSamplerStates[sampler][index].m_uiSaved, false);
        }
    }

    // --- textures ----------------------------------------------------------------------------
    // Forgets the 16 bound textures (the device is not told); returns 0.
    std::uint32_t ClearTextureCache();
    void SetTexture(std::uint32_t sampler, IDirect3DBaseTexture9* texture) {
        if (sampler >= STAGE_COUNT || m_apkTextures[sampler] == texture) {
            return;
        }
        m_apkTextures[sampler] = texture;
        m_pkD3DDevice->SetTexture(sampler, texture);
    }
    IDirect3DBaseTexture9* GetTexture(std::uint32_t sampler) const {
        return sampler < STAGE_COUNT ? m_apkTextures[sampler] : nullptr;
    }
    // Every sampler holding the texture lets go of it (before the texture is released).
    void UnbindTexture(IDirect3DBaseTexture9* texture);

    // --- programs ----------------------------------------------------------------------------
    // Vertex shader and pixel shader current null; nothing saved.
    virtual void ResetProgramBindings();
    virtual void SaveProgramBindings();
    virtual void RestoreProgramBindings();
    void SetPixelShader(IDirect3DPixelShader9* shader, bool save = false);
    IDirect3DPixelShader9* GetPixelShader() const { return m_kPixelShader.m_kCurrent; }
    // Does nothing before a save.
    void RevertPixelShader();
    void UnbindPixelShader(IDirect3DPixelShader9* shader);
    virtual void SetVertexShader(IDirect3DVertexShader9*, bool = false) {}
    virtual IDirect3DVertexShader9* GetVertexShader() const { return nullptr; }
    virtual void RevertVertexShader() {}
    virtual void UnbindVertexShader(IDirect3DVertexShader9*) {}

    virtual void SetSoftwareVertexProcessing(bool) {}
    virtual bool GetSoftwareVertexProcessing() const { return false; }
    void SetAlwaysNormalize(bool on) { m_bAlwaysNormalize = on; }
    bool GetAlwaysNormalize() const { return m_bAlwaysNormalize; }
    void SetNormalizeOverride(bool on) { m_bNormalizeOverride = on; }
    bool GetNormalizeOverride() const { return m_bNormalizeOverride; }

    // Defaults, program bindings, stage defaults, texture cache, default material, then
    // the engine's own starting states.
    virtual void ResetAllStates();

    std::uint32_t GetFlags() const { return m_uiFlags; }
    NiD3DShaderConstantManager* GetShaderConstantManager() const { return m_spConstantManager; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // How many stages the stage defaults and the stage snapshots cover.
    std::uint32_t GetStageLimit() const;

    // The property tables (exposed for the shaders that set the same states).
    std::uint32_t GetD3DBlend(std::uint32_t alphaFunction) const;
    std::uint32_t GetD3DTest(std::uint32_t testFunction) const;

protected:
    struct Entry {
        std::uint32_t m_uiCurrent = UNKNOWN_VALUE;
        std::uint32_t m_uiSaved = UNKNOWN_VALUE;
    };

    NiD3DRenderState(NiDX9Renderer* renderer, IDirect3DDevice9* device);
    void SendDefault(std::uint32_t state, std::uint32_t value);

    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_auiBlendBones[5];
    std::uint32_t m_auiAlphaBlend[11];
    std::uint32_t m_auiAlphaTest[8];
    NiAlphaPropertyPtr m_spDefaultAlpha;
    float m_fCameraNear = 0.0f;
    float m_fCameraFar = 0.0f;
    float m_fCameraDepthRange = 0.0f;
    float m_fFarFogAmount = 1.0f;
    float m_fFogEndFactor = 0.0f;
    float m_afFogColor[3] = {0.0f, 0.0f, 0.0f};
    D3DCOLOR m_uiFogColor = 0xFF000000;
    std::uint32_t m_auiStencilTest[8];
    std::uint32_t m_auiStencilAction[6];
    std::uint32_t m_aauiCull[4][2];
    std::uint32_t m_bMirroredCulling = 0;
    NiDX9MaterialCache m_kMaterials;
    std::uint32_t m_auiDepthTest[8];
    Entry m_akRenderStates[RENDER_STATE_COUNT];
    Entry m_aakStageStates[STAGE_COUNT][STAGE_STATE_COUNT];
    Entry m_aakSamplerStates[STAGE_COUNT][SAMPLER_STATE_COUNT];
    IDirect3DBaseTexture9* m_apkTextures[STAGE_COUNT] = {};
    NiD3DSavedBinding<IDirect3DVertexShader9*> m_kVertexShader;
    NiD3DSavedBinding<IDirect3DPixelShader9*> m_kPixelShader;
    NiD3DShaderConstantManagerPtr m_spConstantManager;
    bool m_bAlwaysNormalize = false;
    bool m_bNormalizeOverride = false;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
};

NiSmartPointer(NiD3DRenderState);
