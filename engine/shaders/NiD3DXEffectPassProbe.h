#pragma once
// Learns the render states each pass of an effect's technique sets, by beginning every
// pass with itself as the effect's state manager: nothing reaches the device, and the
// effect's own manager is put back afterwards.

#include "platform/D3DXEffect.h"

#include <cstdint>
#include <vector>

class NiD3DXEffectPassProbe final : public ID3DXEffectStateManager {
public:
    struct SetState {
        D3DRENDERSTATETYPE m_eState;
        std::uint32_t m_uiValue;
    };
    // The render states of every pass of the technique, in pass order; false (and no
    // passes) when the effect refuses the technique or a pass.
    static bool Probe(ID3DXEffect* effect, D3DXHANDLE technique,
                      std::vector<std::vector<SetState>>& passes);

    // Whether the technique's passes may be drawn pass-major over a run of geometry drawn
    // one after another (a single pass too: the run is then free to be drawn texture by
    // texture): at least one pass, every pass tests depth with a less or
    // less-equal test (or leaves the test to the geometry) and writes depth, none blends
    // or turns the stencil on, and a state an earlier pass sets and a later pass does not
    // is only blending or the stencil turned off (what the geometry of such a run has).
    static bool PassesOrderFree(const std::vector<std::vector<SetState>>& passes);

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return D3D_OK; }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return D3D_OK; }
    HRESULT SetLight(std::uint32_t, const D3DLIGHT9*) override { return D3D_OK; }
    HRESULT LightEnable(std::uint32_t, std::int32_t) override { return D3D_OK; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) override;
    HRESULT SetTexture(std::uint32_t, IDirect3DBaseTexture9*) override { return D3D_OK; }
    HRESULT SetTextureStageState(std::uint32_t, D3DTEXTURESTAGESTATETYPE, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetSamplerState(std::uint32_t, D3DSAMPLERSTATETYPE, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetNPatchMode(float) override { return D3D_OK; }
    HRESULT SetFVF(std::uint32_t) override { return D3D_OK; }
    HRESULT SetVertexShader(IDirect3DVertexShader9*) override { return D3D_OK; }
    HRESULT SetVertexShaderConstantF(std::uint32_t, const float*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetVertexShaderConstantI(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetVertexShaderConstantB(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9*) override { return D3D_OK; }
    HRESULT SetPixelShaderConstantF(std::uint32_t, const float*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetPixelShaderConstantI(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }
    HRESULT SetPixelShaderConstantB(std::uint32_t, const std::int32_t*, std::uint32_t) override {
        return D3D_OK;
    }

private:
    std::vector<SetState>* m_pkPass = nullptr;
};
