#pragma once
// The null device itself: it keeps what was set on it (bound targets, textures, streams,
// states, transforms, constants) so that tests and later calls can read it back.

#include "platform/D3D9NullObjects.h"

#include <array>
#include <map>
#include <vector>

namespace platform::null_d3d9 {

class NullDevice final : public NullObject<IDirect3DDevice9> {
public:
    static constexpr std::uint32_t kMaxTargets = 4;
    static constexpr std::uint32_t kMaxSamplers = 16;
    static constexpr std::uint32_t kMaxStreams = 16;

    NullDevice(DeviceStatePtr state, const D3DPRESENT_PARAMETERS& parameters);
    ~NullDevice() override;

    HRESULT TestCooperativeLevel() override;
    std::uint32_t GetAvailableTextureMem() override;
    HRESULT EvictManagedResources() override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow) override;
    HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    void SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags,
                      const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(std::uint32_t swapChain, D3DGAMMARAMP* ramp) override;
    HRESULT SetSoftwareVertexProcessing(std::int32_t software) override;
    HRESULT ValidateDevice(std::uint32_t* passes) override;

    HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                          std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture) override;
    HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                              D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture) override;
    HRESULT CreateVolumeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                std::uint32_t levels, std::uint32_t usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** texture) override;
    HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                               D3DPOOL pool, IDirect3DVertexBuffer9** buffer) override;
    HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DIndexBuffer9** buffer) override;
    HRESULT CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                               D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                               std::int32_t lockable, IDirect3DSurface9** surface) override;
    HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                                      std::int32_t discard, IDirect3DSurface9** surface) override;
    HRESULT CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DSurface9** surface) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source,
                          IDirect3DBaseTexture9* destination) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                IDirect3DSurface9* destination) override;
    HRESULT GetFrontBufferData(std::uint32_t swapChain, IDirect3DSurface9* destination) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                        IDirect3DSurface9* destination, const RECT* destRect,
                        D3DTEXTUREFILTERTYPE filter) override;
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;

    HRESULT SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(std::uint32_t rectCount, const D3DRECT* rects, std::uint32_t flags,
                  D3DCOLOR color, float z, std::uint32_t stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(std::uint32_t index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(std::uint32_t index, std::int32_t enable) override;
    HRESULT SetClipPlane(std::uint32_t index, const float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) override;
    HRESULT GetTexture(std::uint32_t stage, IDirect3DBaseTexture9** texture) override;
    HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 std::uint32_t* value) override;
    HRESULT GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                            std::uint32_t* value) override;
    HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
    HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
    HRESULT SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 std::uint32_t value) override;
    HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                            std::uint32_t value) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex,
                          std::uint32_t primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertexIndex,
                                 std::uint32_t minVertexIndex, std::uint32_t numVertices,
                                 std::uint32_t startIndex, std::uint32_t primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                            const void* vertices, std::uint32_t stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex,
                                   std::uint32_t numVertices, std::uint32_t primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   std::uint32_t stride) override;

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetFVF(std::uint32_t fvf) override;
    HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer,
                            std::uint32_t offset, std::uint32_t stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT CreateVertexShader(const std::uint32_t* function, std::uint32_t tokenCount,
                               IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetVertexShaderConstantF(std::uint32_t start, const float* data,
                                     std::uint32_t vector4Count) override;
    HRESULT SetVertexShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                     std::uint32_t vector4Count) override;
    HRESULT SetVertexShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                     std::uint32_t boolCount) override;
    HRESULT CreatePixelShader(const std::uint32_t* function, std::uint32_t tokenCount,
                              IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetPixelShaderConstantF(std::uint32_t start, const float* data,
                                    std::uint32_t vector4Count) override;
    HRESULT SetPixelShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                    std::uint32_t vector4Count) override;
    HRESULT SetPixelShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                    std::uint32_t boolCount) override;

private:
    D3D9CallLog* Log() const { return m_spState->m_spLog.get(); }
    const D3D9NullProfile& Profile() const { return m_spState->m_kProfile; }
    void BuildImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters);
    void ReleaseImplicitSurfaces();
    void ReleaseBindings();
    // Whether a resource of that usage, type and format may be made.
    HRESULT CheckResource(std::uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT format, D3DPOOL pool,
                          std::uint32_t width, std::uint32_t height, std::uint32_t& levels) const;

    DeviceStatePtr m_spState;
    D3DPRESENT_PARAMETERS m_kParameters{};
    std::vector<NullSurface*> m_kBackBuffers;
    NullSurface* m_pkAutoDepth = nullptr;
    std::array<IDirect3DSurface9*, kMaxTargets> m_apkRenderTargets{};
    IDirect3DSurface9* m_pkDepthStencil = nullptr;
    std::array<IDirect3DBaseTexture9*, kMaxSamplers> m_apkTextures{};
    std::array<IDirect3DVertexBuffer9*, kMaxStreams> m_apkStreams{};
    IDirect3DIndexBuffer9* m_pkIndices = nullptr;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    std::map<std::uint32_t, D3DMATRIX> m_kTransforms;
    std::map<std::uint32_t, std::uint32_t> m_kRenderStates;
    // Stage and sampler states by (stage or sampler) << 8 | type.
    std::map<std::uint32_t, std::uint32_t> m_kStageStates;
    std::map<std::uint32_t, std::uint32_t> m_kSamplerStates;
    D3DVIEWPORT9 m_kViewport{};
    D3DGAMMARAMP m_kGammaRamp{};
    std::vector<float> m_kVertexConstants;
    std::vector<float> m_kPixelConstants;
    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiPresentCount = 0;
    bool m_bInScene = false;
};

} // namespace platform::null_d3d9
