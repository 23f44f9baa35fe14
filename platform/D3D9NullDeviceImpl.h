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

    // The device's operations (platform/D3D9DeviceMethods.inc).
#define D3D9_DEVICE_METHOD(Result, Name, Parameters) Result Name Parameters override;
#include "platform/D3D9DeviceMethods.inc"
#undef D3D9_DEVICE_METHOD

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
