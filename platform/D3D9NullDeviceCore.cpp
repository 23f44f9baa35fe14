/*
 * Implements device setup, presentation, target bindings and frame calls for an IDirect3DDevice9
 * that draws nothing and answers from a D3D9NullProfile. AdjustPresentParameters fills in and
 * checks the requested back buffer; Reset runs it before it drops the old surfaces and builds new
 * ones, while the constructor builds straight from what it is given. The device and the objects it
 * creates share one state object, whose back pointer is valid only while the device lives. Many
 * calls end by handing their result and a formatted line to Record, so refused calls are logged
 * too.
 */
#include "platform/D3D9NullDeviceImpl.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::null_d3d9 {

// Fails with D3DERR_INVALIDCALL once ~NullDevice has cleared m_pkDevice, so an object that
// outlives the device gets an error instead of a dangling pointer. On failure *device is left as
// it was.
HRESULT DeviceOf(const DeviceStatePtr& state, IDirect3DDevice9** device) {
    if (!device || !state || !state->m_pkDevice) {
        return D3DERR_INVALIDCALL;
    }
    *device = AddRefd(static_cast<IDirect3DDevice9*>(state->m_pkDevice));
    return D3D_OK;
}

namespace {

// Size must match exactly, while a requested rate of 0 accepts any rate: 1280x720 at 0 Hz matches
// a listed 1280x720 at 60 Hz, but at 75 Hz it does not. Without a mode source nothing matches, so
// each fullscreen request is refused.
bool HasMode(const DisplayModeSource* modes, std::uint32_t adapter,
             const D3DPRESENT_PARAMETERS& parameters) {
    if (!modes) {
        return false;
    }
    for (const D3DDISPLAYMODE& mode : modes->GetModes(adapter)) {
        if (mode.Width == parameters.BackBufferWidth &&
            mode.Height == parameters.BackBufferHeight &&
            (parameters.FullScreen_RefreshRateInHz == 0 ||
             mode.RefreshRate == parameters.FullScreen_RefreshRateInHz)) {
            return true;
        }
    }
    return false;
}

bool MultiSampleAllowed(const D3D9NullProfile& profile, const D3DPRESENT_PARAMETERS& parameters) {
    const std::uint32_t type = parameters.MultiSampleType;
    // Handled first because the mask test below shifts by type - 1, which would wrap for type 0.
    if (type == D3DMULTISAMPLE_NONE) {
        return parameters.MultiSampleQuality == 0;
    }
    // Bit type - 1 of the profile mask stands for a type, so 4 samples tests 1 << 3 = 8. The limit
    // of 16 keeps the shift within the mask.
    if (type > 16 || (profile.m_uiMultiSampleTypes & (1u << (type - 1))) == 0) {
        return false;
    }
    // Only the non-maskable type has a configurable number of quality levels. The others get one
    // level, which leaves 0 as their sole valid quality.
    const std::uint32_t levels =
        type == D3DMULTISAMPLE_NONMASKABLE ? profile.m_uiNonMaskableQualityLevels : 1;
    // Direct3D 9 allows a multisampled back buffer only with the discard swap effect and without
    // the lockable flag.
    return parameters.MultiSampleQuality < levels &&
           parameters.SwapEffect == D3DSWAPEFFECT_DISCARD &&
           (parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) == 0;
}

} // namespace

// Works in place, so the caller sees filled-in defaults even when a later check fails. The order
// matters: defaults are written before the format, depth and multisample checks that read them.
HRESULT AdjustPresentParameters(const D3D9NullProfile& profile, const DisplayModeSource* modes,
                                std::uint32_t adapter, const D3DDISPLAYMODE& desktop,
                                D3DPRESENT_PARAMETERS& parameters) {
    if (parameters.BackBufferCount == 0) {
        parameters.BackBufferCount = 1;
    }
    // The count is lowered before failing, so the caller can retry with the same structure: asking
    // for 5 with a limit of 3 returns an error and leaves 3 behind.
    if (parameters.BackBufferCount > profile.m_uiMaxBackBuffers) {
        parameters.BackBufferCount = profile.m_uiMaxBackBuffers;
        return D3DERR_INVALIDCALL;
    }
    if (parameters.SwapEffect < D3DSWAPEFFECT_DISCARD ||
        parameters.SwapEffect > D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    // Zero sizes and an unknown format are filled in only for a window; a fullscreen request has
    // to name a mode the adapter lists.
    if (parameters.Windowed) {
        if (parameters.BackBufferWidth == 0) {
            parameters.BackBufferWidth = profile.m_uiWindowWidth;
        }
        if (parameters.BackBufferHeight == 0) {
            parameters.BackBufferHeight = profile.m_uiWindowHeight;
        }
        if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
            parameters.BackBufferFormat = desktop.Format;
        }
        if (parameters.FullScreen_RefreshRateInHz != 0) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        // The default interval passes unchecked; another value needs its bits present in the
        // capabilities.
        const std::uint32_t interval = parameters.PresentationInterval;
        if (!HasMode(modes, adapter, parameters) ||
            (interval != D3DPRESENT_INTERVAL_DEFAULT &&
             (profile.m_kCaps.PresentationIntervals & interval) != interval)) {
            return D3DERR_INVALIDCALL;
        }
    }
    if (!Contains(profile.m_kRenderTargetFormats, parameters.BackBufferFormat)) {
        return D3DERR_INVALIDCALL;
    }
    // Where the profile ties depth to colour, the two formats must have equal bit counts, so a
    // 16-bit depth format is refused beside a 32-bit back buffer.
    if (parameters.EnableAutoDepthStencil &&
        (!Contains(profile.m_kDepthFormats, parameters.AutoDepthStencilFormat) ||
         (profile.m_bDepthMatchesColourBits && D3DFormatBits(parameters.AutoDepthStencilFormat) !=
                                                   D3DFormatBits(parameters.BackBufferFormat)))) {
        return D3DERR_INVALIDCALL;
    }
    if (!MultiSampleAllowed(profile, parameters)) {
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// The parameters are used unchecked, so they must have passed AdjustPresentParameters: a count of
// 0 would leave BuildImplicitSurfaces taking the front of an empty list.
IDirect3DDevice9* CreateNullDevice(DeviceStatePtr state, const D3DPRESENT_PARAMETERS& parameters) {
    return new NullDevice(std::move(state), parameters);
}

NullDevice::NullDevice(DeviceStatePtr state, const D3DPRESENT_PARAMETERS& parameters)
    : m_spState(std::move(state)) {
    m_spState->m_pkDevice = this;
    BuildImplicitSurfaces(parameters);
}

NullDevice::~NullDevice() {
    // Cleared before the releases, so DeviceOf already refuses to hand out this device while its
    // surfaces and bindings are being let go.
    m_spState->m_pkDevice = nullptr;
    ReleaseBindings();
    ReleaseImplicitSurfaces();
}

// Expects m_kBackBuffers to be empty, since new surfaces are appended; Reset therefore calls
// ReleaseImplicitSurfaces first.
void NullDevice::BuildImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters) {
    m_kParameters = parameters;
    D3DSURFACE_DESC colour{parameters.BackBufferFormat, D3DRTYPE_SURFACE,
                           D3DUSAGE_RENDERTARGET,       D3DPOOL_DEFAULT,
                           parameters.MultiSampleType,  parameters.MultiSampleQuality,
                           parameters.BackBufferWidth,  parameters.BackBufferHeight};
    for (std::uint32_t i = 0; i < parameters.BackBufferCount; ++i) {
        m_kBackBuffers.push_back(new NullSurface(m_spState, colour));
    }
    // The binding is kept apart from the creation reference in m_kBackBuffers, so binding another
    // target does not cost the device its back buffer.
    Hold<IDirect3DSurface9>(m_apkRenderTargets[0], m_kBackBuffers.front());
    m_kViewport =
        D3DVIEWPORT9{0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    if (parameters.EnableAutoDepthStencil) {
        // Starting from the colour description keeps the depth surface at the same size and
        // multisampling as the back buffers it is used with.
        D3DSURFACE_DESC depth = colour;
        depth.Format = parameters.AutoDepthStencilFormat;
        depth.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_pkAutoDepth = new NullSurface(m_spState, depth);
        Hold<IDirect3DSurface9>(m_pkDepthStencil, m_pkAutoDepth);
    }
}

// Gives back the device's creation references only; bindings are dropped separately by
// ReleaseBindings. The list and m_pkAutoDepth are emptied because a Reset without automatic depth
// never reassigns that pointer, and a later release would hit it twice.
void NullDevice::ReleaseImplicitSurfaces() {
    for (NullSurface* surface : m_kBackBuffers) {
        surface->Release();
    }
    m_kBackBuffers.clear();
    if (m_pkAutoDepth) {
        m_pkAutoDepth->Release();
        m_pkAutoDepth = nullptr;
    }
}

void NullDevice::ReleaseBindings() {
    // Taken by reference so that Hold empties the array slot itself and not a copy of the pointer.
    for (IDirect3DSurface9*& target : m_apkRenderTargets) {
        Hold<IDirect3DSurface9>(target, nullptr);
    }
    Hold<IDirect3DSurface9>(m_pkDepthStencil, nullptr);
    for (IDirect3DBaseTexture9*& texture : m_apkTextures) {
        Hold<IDirect3DBaseTexture9>(texture, nullptr);
    }
    for (IDirect3DVertexBuffer9*& stream : m_apkStreams) {
        Hold<IDirect3DVertexBuffer9>(stream, nullptr);
    }
    Hold<IDirect3DIndexBuffer9>(m_pkIndices, nullptr);
    Hold<IDirect3DVertexDeclaration9>(m_pkDeclaration, nullptr);
    Hold<IDirect3DVertexShader9>(m_pkVertexShader, nullptr);
    Hold<IDirect3DPixelShader9>(m_pkPixelShader, nullptr);
}

// --- device state -------------------------------------------------------------------------

HRESULT NullDevice::TestCooperativeLevel() {
    // The profile holds a script of answers consumed front to back: with device-lost then
    // not-reset listed, two calls return those and later ones return D3D_OK.
    std::vector<HRESULT>& levels = m_spState->m_kProfile.m_kCooperativeLevels;
    if (levels.empty()) {
        return D3D_OK;
    }
    const HRESULT level = levels.front();
    levels.erase(levels.begin());
    return level;
}

std::uint32_t NullDevice::GetAvailableTextureMem() {
    // A fixed 268435456 bytes, whatever has been created.
    return 256u * 1024u * 1024u;
}

HRESULT NullDevice::EvictManagedResources() {
    return Record(Log(), D3D_OK, "EvictManagedResources()");
}

HRESULT NullDevice::GetDeviceCaps(D3DCAPS9* caps) {
    HRESULT result = D3D_OK;
    // The profile flag lets a test make this call fail even with a valid pointer.
    if (!caps || m_spState->m_kProfile.m_bDeviceCapsFail) {
        result = D3DERR_INVALIDCALL;
    } else {
        *caps = m_spState->m_kProfile.m_kCaps;
        // Written after the copy so that the device type and adapter override whatever the
        // profile's capabilities contain.
        caps->DeviceType = D3DDEVTYPE_HAL;
        caps->AdapterOrdinal = m_spState->m_uiAdapter;
    }
    return Record(Log(), result, "GetDeviceCaps()");
}

HRESULT NullDevice::GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode) {
    if (!mode || swapChain != 0) {
        return D3DERR_INVALIDCALL;
    }
    // A window leaves the desktop mode in place; fullscreen reports the requested size and rate
    // with the desktop's format.
    if (m_kParameters.Windowed) {
        *mode = m_spState->m_kDesktop;
    } else {
        *mode =
            D3DDISPLAYMODE{m_kParameters.BackBufferWidth, m_kParameters.BackBufferHeight,
                           m_kParameters.FullScreen_RefreshRateInHz, m_spState->m_kDesktop.Format};
    }
    return D3D_OK;
}

HRESULT NullDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (!parameters) {
        return Record(Log(), D3DERR_INVALIDCALL, "Reset(null)");
    }
    // Copied before the adjustment overwrites it, so the log shows the request: a windowed 0x0 is
    // recorded as 0x0, not as the default size.
    const D3DPRESENT_PARAMETERS asked = *parameters;
    const HRESULT result =
        AdjustPresentParameters(m_spState->m_kProfile, m_spState->m_spModes.get(),
                                m_spState->m_uiAdapter, m_spState->m_kDesktop, *parameters);
    // A refused reset keeps the old surfaces and bindings. On success the bindings go first, then
    // the surfaces, and only then are replacements built and bound.
    if (Succeeded(result)) {
        ReleaseBindings();
        ReleaseImplicitSurfaces();
        BuildImplicitSurfaces(*parameters);
    }
    return Record(Log(), result, "Reset(%ux%u, fmt %u, count %u, windowed %d)",
                  asked.BackBufferWidth, asked.BackBufferHeight, asked.BackBufferFormat,
                  asked.BackBufferCount, asked.Windowed);
}

HRESULT NullDevice::Present(const RECT*, const RECT*, HWND) {
    ++m_uiPresentCount;
    return Record(Log(), D3D_OK, "Present()");
}

HRESULT NullDevice::GetBackBuffer(std::uint32_t swapChain, std::uint32_t index,
                                  D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) {
    // There is one swap chain, numbered 0, and indices run from 0 to the back buffer count minus
    // 1.
    if (!surface || swapChain != 0 || type != D3DBACKBUFFER_TYPE_MONO ||
        index >= m_kBackBuffers.size()) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd<IDirect3DSurface9>(m_kBackBuffers[index]);
    return D3D_OK;
}

void NullDevice::SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags,
                              const D3DGAMMARAMP* ramp) {
    // The function returns nothing, so a null ramp or another swap chain leaves the stored ramp
    // unchanged without telling the caller.
    if (ramp && swapChain == 0) {
        m_kGammaRamp = *ramp;
    }
    Record(Log(), D3D_OK, "SetGammaRamp(%u, 0x%X)", swapChain, flags);
}

void NullDevice::GetGammaRamp(std::uint32_t swapChain, D3DGAMMARAMP* ramp) {
    if (ramp && swapChain == 0) {
        *ramp = m_kGammaRamp;
    }
}

HRESULT NullDevice::SetSoftwareVertexProcessing(std::int32_t software) {
    return Record(Log(), D3D_OK, "SetSoftwareVertexProcessing(%d)", software);
}

HRESULT NullDevice::ValidateDevice(std::uint32_t* passes) {
    if (passes) {
        *passes = 1;
    }
    return Record(Log(), D3D_OK, "ValidateDevice()");
}

// --- targets and frames --------------------------------------------------------------------

HRESULT NullDevice::SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface) {
    HRESULT result = D3D_OK;
    // Target 0 can be replaced but not unbound. The second limit protects the array when the
    // profile claims more: with 8 targets in the capabilities, index 4 is still refused.
    if (index >= m_spState->m_kProfile.m_kCaps.NumSimultaneousRTs || index >= kMaxTargets ||
        (index == 0 && !surface)) {
        result = D3DERR_INVALIDCALL;
    } else {
        Hold(m_apkRenderTargets[index], surface);
    }
    return Record(Log(), result, "SetRenderTarget(%u, %s)", index, surface ? "surface" : "null");
}

HRESULT NullDevice::GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface) {
    HRESULT result = D3D_OK;
    if (!surface || index >= kMaxTargets) {
        result = D3DERR_INVALIDCALL;
    } else if (!m_apkRenderTargets[index]) {
        *surface = nullptr;
        result = D3DERR_NOTFOUND;
    } else {
        *surface = AddRefd(m_apkRenderTargets[index]);
    }
    return Record(Log(), result, "GetRenderTarget(%u)", index);
}

// Null is valid here and unbinds the depth surface, after which GetDepthStencilSurface reports
// D3DERR_NOTFOUND.
HRESULT NullDevice::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    Hold(m_pkDepthStencil, surface);
    return Record(Log(), D3D_OK, "SetDepthStencilSurface(%s)", surface ? "surface" : "null");
}

HRESULT NullDevice::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    HRESULT result = D3D_OK;
    if (!surface) {
        result = D3DERR_INVALIDCALL;
    } else if (!m_pkDepthStencil) {
        *surface = nullptr;
        result = D3DERR_NOTFOUND;
    } else {
        *surface = AddRefd(m_pkDepthStencil);
    }
    return Record(Log(), result, "GetDepthStencilSurface()");
}

HRESULT NullDevice::BeginScene() {
    // A nested call fails but leaves the scene open, so one EndScene still closes it. The draw
    // calls test this flag.
    const HRESULT result = m_bInScene ? D3DERR_INVALIDCALL : D3D_OK;
    m_bInScene = true;
    return Record(Log(), result, "BeginScene()");
}

HRESULT NullDevice::EndScene() {
    const HRESULT result = m_bInScene ? D3D_OK : D3DERR_INVALIDCALL;
    m_bInScene = false;
    return Record(Log(), result, "EndScene()");
}

HRESULT NullDevice::Clear(std::uint32_t rectCount, const D3DRECT* rects, std::uint32_t flags,
                          D3DCOLOR color, float z, std::uint32_t stencil) {
    const HRESULT result = (rectCount != 0 && !rects) ? D3DERR_INVALIDCALL : D3D_OK;
    // The rectangles (x1 y1 x2 y2 each) follow the count.
    std::string area;
    // At most four rectangles are written out to bound the line, while the count keeps the true
    // number. One 64x64 rectangle at the origin begins the line with "Clear(1 [0 0 64 64]".
    for (std::uint32_t i = 0; rects && i < rectCount && i < 4; ++i) {
        area += " [" + std::to_string(rects[i].x1) + " " + std::to_string(rects[i].y1) + " " +
                std::to_string(rects[i].x2) + " " + std::to_string(rects[i].y2) + "]";
    }
    return Record(Log(), result, "Clear(%u%s, 0x%X, 0x%08X, %g, %u)", rectCount, area.c_str(),
                  flags, color, static_cast<double>(z), stencil);
}

} // namespace platform::null_d3d9
