#pragma once
// Where an effect's state changes go while a pass is begun: render, texture-stage and
// sampler states, textures, programs and vertex formats through the renderer's
// render-state manager (not saved, so the renderer's own values come back), constants
// through its constant manager (a range past its capacity is refused with
// D3DERR_INVALIDCALL), and transforms, materials, lights and N-patch mode straight to the
// device. One per process, made for the first renderer that needs it; it deletes itself
// when its last reference goes.

#include "platform/D3DXEffect.h"

#include <atomic>
#include <cstdint>

class NiDX9RenderState;
class NiDX9Renderer;

class NiD3DXEffectStateManager final : public ID3DXEffectStateManager {
public:
    // The existing manager, else a new one for the renderer (null without a renderer, its
    // render-state manager or its device). The caller takes no reference.
    static NiD3DXEffectStateManager* GetInstance(NiDX9Renderer* renderer);
    static NiD3DXEffectStateManager* GetExisting();

    HRESULT QueryInterface(const GUID& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(std::uint32_t index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(std::uint32_t index, std::int32_t enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) override;
    HRESULT SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 std::uint32_t value) override;
    HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                            std::uint32_t value) override;
    HRESULT SetNPatchMode(float segments) override;
    HRESULT SetFVF(std::uint32_t fvf) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetVertexShaderConstantF(std::uint32_t first, const float* data,
                                     std::uint32_t count) override;
    HRESULT SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* data,
                                     std::uint32_t count) override;
    HRESULT SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* data,
                                     std::uint32_t count) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetPixelShaderConstantF(std::uint32_t first, const float* data,
                                    std::uint32_t count) override;
    HRESULT SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* data,
                                    std::uint32_t count) override;
    HRESULT SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* data,
                                    std::uint32_t count) override;

    // Every texture stage reads the coordinate set of its own number, untransformed (not
    // saved), as programs expect.
    static void ResetStageCoordinates(NiDX9RenderState* renderState);

    // The highest texture stage the effect set since the last reset (-1: none).
    void ResetHighestStage() { m_iHighestStage = -1; }
    std::int32_t GetHighestStage() const { return m_iHighestStage; }

private:
    NiD3DXEffectStateManager(NiDX9RenderState* renderState, IDirect3DDevice9* device);
    ~NiD3DXEffectStateManager() override;

    std::int32_t m_iHighestStage = -1;
    std::atomic<std::uint32_t> m_uiRefs{0};
    NiDX9RenderState* m_pkRenderState;
    IDirect3DDevice9* m_pkDevice;
};
