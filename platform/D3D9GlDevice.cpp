/*
 * Carries Direct3D 9 device calls out through OpenGL: it builds and resets the back buffers, makes
 * resources, copies and clears surfaces, binds targets and shows frames in the window. A target,
 * scene or clear call is checked first, then noted and, while Noting() holds, kept as a closure
 * that later runs the same method; the device's own bindings change at once either way. Surfaces
 * keep their top row first, so y is turned only on the way to the window. One drawing framebuffer
 * serves scenes, copies and clears alike, so a helper that rewires it sets m_bTargetsDirty and
 * BindTargets attaches the scene's surfaces again. Present gathers what the frame needs into a
 * ShownFrame and hands it to the context, whose present may still be running afterwards;
 * MakeCurrent therefore comes before GL work and before state which that present writes.
 */
#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9NullObjects.h"
#include "platform/D3D9States.h"
#include "platform/WindowDrawableSize.h"

#include <algorithm>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

// Taking one from a number clears its lowest set bit and sets those below, so a single-bit value
// shares nothing with its predecessor: 8 & 7 is 0, while 12 & 11 is 8. Zero would pass that test
// too and is refused first.
bool GlIsPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Counts mip levels down to 1 by 1, following the larger side since the smaller one stops at 1
// sooner. For 256 by 64 the size halves eight times, giving 9 levels; for 5 by 3 it goes 5, 2, 1,
// giving 3.
std::uint32_t FullChainLevels(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size >>= 1) {
        ++levels;
    }
    return levels;
}

bool Contains(const std::vector<D3DFORMAT>& formats, D3DFORMAT format) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// An unchecked cast: the surface must be one of this device's own GlSurface objects. Null stays
// null, so callers can test the result instead of the argument.
GlSurface* AsSurface(IDirect3DSurface9* surface) {
    return static_cast<GlSurface*>(surface);
}

// Whether a copy out of storage of the format may carry alpha other than one.
bool StoresAlpha(const GlFormat& format) {
    // Such a format has real alpha in its GL storage, but the clears and colour masks here hold it
    // at one, so a copy out of it brings nothing to repair.
    if (format.m_bAlphaKeptOne) {
        return false;
    }
    // StretchRect asks this to decide whether a copy needs a second pass over alpha. A new
    // internal format that stores alpha has to be listed here, or its copies into alpha-kept
    // targets would leave foreign alpha behind.
    switch (format.m_eInternal) {
    case GL_RGBA:
    case GL_RGBA8:
    case GL_RGB5_A1:
    case GL_RGBA4:
    case GL_RGB10_A2:
    case GL_RGBA16:
    case GL_RGBA8_SNORM:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
        return true;
    default:
        return false;
    }
}

// The rectangle is in Direct3D's terms, with right and bottom exclusive, so a 640 by 480 surface
// gives 0, 0, 640, 480.
RECT WholeOf(const GlSurface* surface) {
    return RECT{0, 0, static_cast<std::int32_t>(surface->Desc().Width),
                static_cast<std::int32_t>(surface->Desc().Height)};
}

} // namespace

// Stores its arguments and makes no GL call; the GL objects come from Initialize, which can report
// failure. The back pointer set in the context is how DeviceOf finds the device from a resource's
// context.
GlDevice::GlDevice(GlContextPtr context, const D3DCAPS9& caps,
                   std::shared_ptr<const DisplayModeSource> modes, const D3D9NullProfile& profile,
                   std::uint32_t adapter, const D3DDISPLAYMODE& desktop)
    : m_spContext(std::move(context)), m_kCaps(caps), m_spModes(std::move(modes)),
      m_kProfile(profile), m_uiAdapter(adapter), m_kDesktop(desktop) {
    m_spContext->m_pkDevice = this;
}

// The order matters. The event watch goes first because SDL calls it with this pointer, and
// MakeCurrent precedes the deletions because they need the context. Kept commands and the owed
// depth clear hold references to surfaces, so they are dropped before the bindings and the
// implicit surfaces.
GlDevice::~GlDevice() {
    SDL_DelEventWatch(&GlDevice::WatchWindow, this);
    m_spContext->MakeCurrent();
    m_pkReplay.reset();
    m_pkReplayDone.reset();
    DropHeld();
    m_kOwedDepthClear = OwedDepthClear{};
    ReleaseBindings();
    ReleaseBackBuffers();
    ReleaseAutoDepth();
    DeletePrograms();
    const gl::GlApi& gl = Api();
    // GL ignores the name 0 in these calls, so the scaled copy's objects, which are made on first
    // need, can be deleted without asking whether they exist.
    gl.DeleteFramebuffers(1, &m_uiFramebuffer);
    gl.DeleteFramebuffers(1, &m_uiReadFramebuffer);
    gl.DeleteFramebuffers(1, &m_uiFittedFramebuffer);
    gl.DeleteTextures(1, &m_uiFittedTexture);
    gl.DeleteBuffers(1, &m_uiScratchVertices);
    gl.DeleteBuffers(1, &m_uiScratchIndices);
    gl.DeleteTextures(1, &m_uiWhiteTexture);
    gl.DeleteSamplers(kMaxSamplers, m_auiSamplers.data());
    // The context outlives the device while its resources live: what they set next must
    // not be taken for set.
    State().Forget();
    // From here DeviceOf answers D3DERR_INVALIDCALL for resources that outlive the device, instead
    // of handing out a dangling pointer.
    m_spContext->m_pkDevice = nullptr;
}

// SDL may run an event watch on the thread that raised the event, so this touches nothing but the
// loss counter and makes no GL call. Events of other windows are passed over. SDL ignores the
// return value of a watch.
int GlDevice::WatchWindow(void* device, SDL_Event* event) {
    auto* self = static_cast<GlDevice*>(device);
    if (event->type == SDL_WINDOWEVENT &&
        event->window.windowID == SDL_GetWindowID(self->m_spContext->m_pkWindow)) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A count rather than a flag, so that a loss during a present isn't wiped out by it.
            // If Present reads 5 and an expose makes it 6 before the frame is shown, the frame
            // records 5, WindowShowsLast finds 6, and the next frame is shown whole.
            ++self->m_uiWindowLosses;
            break;
        default:
            break;
        }
    }
    return 0;
}

// Runs once after construction. The framebuffers are generated before BuildImplicitSurfaces, which
// may clear a new back buffer through one of them. On false, what was already made stays in the
// members for the destructor to release.
bool GlDevice::Initialize(const D3DPRESENT_PARAMETERS& parameters) {
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    SDL_AddEventWatch(&GlDevice::WatchWindow, this);
    // The state shadow skips calls that would set what it believes is set, so its beliefs must be
    // emptied before the first state of this device goes through it.
    State().Forget();
    // Direct3D's clip depth runs from 0 to 1.
    gl.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // Drawing flips y so that rows are kept top row first; Direct3D's clockwise triangles
    // then turn counter-clockwise in GL's window coordinates.
    gl.FrontFace(GL_CCW);
    gl.GenFramebuffers(1, &m_uiFramebuffer);
    gl.GenFramebuffers(1, &m_uiReadFramebuffer);
    gl.GenBuffers(1, &m_uiScratchVertices);
    gl.GenBuffers(1, &m_uiScratchIndices);
    gl.GenSamplers(kMaxSamplers, m_auiSamplers.data());
    // Stages whose texture is missing read opaque white.
    const std::uint32_t white = 0xFFFFFFFFu;
    // One white pixel is enough: with wrapping or clamping, each texture coordinate lands on it.
    // Its 0xAARRGGBB word is read through the packed BGRA type, the same layout as Direct3D's
    // A8R8G8B8.
    gl.GenTextures(1, &m_uiWhiteTexture);
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(GL_TEXTURE_2D, m_uiWhiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (!BuildImplicitSurfaces(parameters)) {
        return false;
    }
    // Comes after the surfaces because the default of D3DRS_ZENABLE depends on m_kParameters,
    // which BuildImplicitSurfaces fills in.
    ResetStates();
    // Immediate presentation turns waiting off; the other intervals become a wait for one vertical
    // blank, including those that ask for two or more.
    SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0
                                                                                            : 1);
    // GL keeps an error flag until it is read, so this one question covers the calls above as
    // well, not just the last.
    return gl.GetError() == GL_NO_ERROR;
}

// Makes only what is lacking: Reset first releases the surfaces that no longer fit, and what it
// left is reused. On false the targets are not bound, and surfaces already made remain in their
// members for the release methods.
bool GlDevice::BuildImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters) {
    // KeepsBackBuffers and KeepsAutoDepth compare new parameters with this member, so they must be
    // asked before it is overwritten here.
    m_kParameters = parameters;
    const GlFormat* colourFormat = FindBackBufferGlFormat(parameters.BackBufferFormat);
    if (!colourFormat) {
        return false;
    }
    const D3DSURFACE_DESC colour{parameters.BackBufferFormat, D3DRTYPE_SURFACE,
                                 D3DUSAGE_RENDERTARGET,       D3DPOOL_DEFAULT,
                                 parameters.MultiSampleType,  parameters.MultiSampleQuality,
                                 parameters.BackBufferWidth,  parameters.BackBufferHeight};
    // Direct3D takes a back buffer count of 0 as 1. If the buffers were kept, the list already has
    // its full length and the loop does nothing.
    while (m_kBackBuffers.size() < std::max(parameters.BackBufferCount, 1u)) {
        auto* surface = new GlSurface(m_spContext, colour, colourFormat, GlSurface::TEXTURE);
        // Listed before its storage is made, so that a surface whose storage fails is still
        // released with the others.
        m_kBackBuffers.push_back(surface);
        if (!surface->CreateStorage()) {
            return false;
        }
        if (colourFormat->m_bAlphaKeptOne) {
            // Fresh storage has no defined alpha; the format reads one.
            ClearAlphaToOne(surface, WholeOf(surface), true);
        }
    }
    if (parameters.EnableAutoDepthStencil && !m_pkAutoDepth) {
        const GlFormat* depthFormat = FindGlFormat(parameters.AutoDepthStencilFormat);
        if (!depthFormat || !depthFormat->m_bDepth) {
            return false;
        }
        // The depth buffer takes its size and sample settings from the back buffer, which is why
        // KeepsAutoDepth compares those as well as the depth format.
        D3DSURFACE_DESC depth = colour;
        depth.Format = parameters.AutoDepthStencilFormat;
        depth.Usage = D3DUSAGE_DEPTHSTENCIL;
        m_pkAutoDepth = new GlSurface(m_spContext, depth, depthFormat, GlSurface::RENDERBUFFER);
        if (!m_pkAutoDepth->CreateStorage()) {
            return false;
        }
    }
    BindImplicitSurfaces(parameters);
    return true;
}

// Puts the implicit surfaces in the first target slot and the depth slot, and lets the viewport
// cover the whole back buffer at depth 0 to 1. The back buffer list must not be empty. Without an
// automatic depth buffer the depth slot is left as it is, so a reset empties it beforehand.
void GlDevice::BindImplicitSurfaces(const D3DPRESENT_PARAMETERS& parameters) {
    m_kParameters = parameters;
    Hold<IDirect3DSurface9>(m_apkRenderTargets[0], m_kBackBuffers.front());
    if (m_pkAutoDepth) {
        Hold<IDirect3DSurface9>(m_pkDepthStencil, m_pkAutoDepth);
    }
    m_kViewport =
        D3DVIEWPORT9{0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight, 0.0f, 1.0f};
    m_bTargetsDirty = true;
    NoteStateSet();
}

// Compares what the surfaces are made from. Windowed mode and the presentation interval are left
// out because they don't affect storage. Counts of 0 and 1 are equal here, as both lead to one
// buffer.
bool GlDevice::KeepsBackBuffers(const D3DPRESENT_PARAMETERS& parameters) const {
    const D3DPRESENT_PARAMETERS& held = m_kParameters;
    return !m_kBackBuffers.empty() && held.BackBufferWidth == parameters.BackBufferWidth &&
           held.BackBufferHeight == parameters.BackBufferHeight &&
           held.BackBufferFormat == parameters.BackBufferFormat &&
           std::max(held.BackBufferCount, 1u) == std::max(parameters.BackBufferCount, 1u) &&
           held.MultiSampleType == parameters.MultiSampleType &&
           held.MultiSampleQuality == parameters.MultiSampleQuality;
}

// A depth buffer that exists but is no longer asked for isn't kept either: without
// EnableAutoDepthStencil the answer is false and Reset releases it.
bool GlDevice::KeepsAutoDepth(const D3DPRESENT_PARAMETERS& parameters) const {
    const D3DPRESENT_PARAMETERS& held = m_kParameters;
    return m_pkAutoDepth && parameters.EnableAutoDepthStencil &&
           held.AutoDepthStencilFormat == parameters.AutoDepthStencilFormat &&
           held.BackBufferWidth == parameters.BackBufferWidth &&
           held.BackBufferHeight == parameters.BackBufferHeight &&
           held.MultiSampleType == parameters.MultiSampleType &&
           held.MultiSampleQuality == parameters.MultiSampleQuality;
}

// The scaled copy was taken from the front buffer that goes here, so it stops counting as current.
// Clearing the list also matters: its emptiness is what Present and the readers test before they
// use a back buffer.
void GlDevice::ReleaseBackBuffers() {
    m_bFittedCurrent = false;
    for (GlSurface* surface : m_kBackBuffers) {
        surface->Release();
    }
    m_kBackBuffers.clear();
}

// The null pointer afterwards tells BuildImplicitSurfaces to make a new one and makes a second
// call do nothing.
void GlDevice::ReleaseAutoDepth() {
    if (m_pkAutoDepth) {
        m_pkAutoDepth->Release();
        m_pkAutoDepth = nullptr;
    }
}

// Empties the device's slots one by one, so that the references held through them are given up.
// The attachments in the GL framebuffer are not touched here; the dirty flag makes the next
// BindTargets replace them.
void GlDevice::ReleaseBindings() {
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
    m_bTargetsDirty = true;
    NoteStateSet();
}

// Zeroes each table and then writes the defaults that aren't zero, so a render state not named
// below starts at 0. It changes the device's tables and makes no GL call of its own.
void GlDevice::ResetStates() {
    m_auiRenderStates.fill(0);
    // Depth testing starts on only when the device has its own depth buffer, as Direct3D defines
    // it.
    m_auiRenderStates[D3DRS_ZENABLE] = m_kParameters.EnableAutoDepthStencil ? 1 : 0;
    m_auiRenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
    m_auiRenderStates[D3DRS_ZWRITEENABLE] = 1;
    m_auiRenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_auiRenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_auiRenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_auiRenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_auiRenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_auiRenderStates[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    m_auiRenderStates[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    m_auiRenderStates[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    m_auiRenderStates[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    m_auiRenderStates[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    m_auiRenderStates[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    m_auiRenderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    m_auiRenderStates[D3DRS_LIGHTING] = 1;
    m_auiRenderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    m_auiRenderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    // The first stage multiplies its texture with the current colour and takes alpha from the
    // texture alone. Later stages start disabled, which ends the cascade after stage 0. Each stage
    // reads the coordinate set of its own number, so stage 3 starts with set 3.
    for (std::uint32_t stage = 0; stage < kMaxStages; ++stage) {
        auto& s = m_aauiStageStates[stage];
        s.fill(0);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
    }
    // Samplers begin with wrapped addressing, point filtering and no mip levels, so a texture with
    // a full chain shows its top level until the mip filter is set.
    for (auto& s : m_aauiSamplerStates) {
        s.fill(0);
        s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    m_kTransforms.clear();
    m_uiFVF = 0;
    ResetFixedFunctionStates();
    NoteStateSet();
    NotePlacingSet();
}

// --- device state ---------------------------------------------------------------------------

// GL keeps no lost state and no managed copies to evict.
HRESULT GlDevice::TestCooperativeLevel() {
    Gate();
    return D3D_OK;
}

// A fixed answer of 512 MiB, or 536,870,912 bytes, since core GL has no query for free texture
// memory. It doesn't fall as textures are made.
std::uint32_t GlDevice::GetAvailableTextureMem() {
    Gate();
    return 512u * 1024u * 1024u;
}

HRESULT GlDevice::EvictManagedResources() {
    Gate();
    return D3D_OK;
}

// Vertex processing runs where GL puts it.
HRESULT GlDevice::SetSoftwareVertexProcessing(std::int32_t) {
    Gate();
    return D3D_OK;
}

HRESULT GlDevice::GetDeviceCaps(D3DCAPS9* caps) {
    Gate();
    if (!caps) {
        return D3DERR_INVALIDCALL;
    }
    *caps = m_kCaps;
    return D3D_OK;
}

// A windowed device reports the desktop's mode. In full screen the answer is put together from the
// back buffer size and the refresh rate of the present parameters, with the desktop's format.
// There is one swap chain, number 0.
HRESULT GlDevice::GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode) {
    Gate();
    if (!mode || swapChain != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (m_kParameters.Windowed) {
        *mode = m_kDesktop;
    } else {
        *mode = D3DDISPLAYMODE{m_kParameters.BackBufferWidth, m_kParameters.BackBufferHeight,
                               m_kParameters.FullScreen_RefreshRateInHz, m_kDesktop.Format};
    }
    return D3D_OK;
}

// Works in three steps: fit the parameters to the window, change the window's mode, then replace
// the surfaces and states. A failure in the first two returns before bindings or surfaces are
// released, though kept commands and the owed clear are gone by then. A failure to build surfaces
// comes after the old bindings were released.
HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    Gate();
    if (!parameters) {
        return D3DERR_INVALIDCALL;
    }
    // The present in flight ends before the window changes.
    m_spContext->MakeCurrent();
    NoteOutsideChange();
    // Nothing after a reset starts from the state or the targets the frame began with.
    DropHeld();
    // Dropped rather than carried out, as depth contents needn't survive a reset. It would also
    // keep a reference to the old depth surface.
    m_kOwedDepthClear = OwedDepthClear{};
    // The next picture must then reach the window whole, even if it repeats the last one.
    m_bWindowCurrent = false;
    SDL_Window* window = m_spContext->m_pkWindow;
    int width = 0;
    int height = 0;
    GetWindowClientSize(window, width, height);
    // A copy of the profile takes the window's present client size, so the device's own profile
    // stays as it was. Each side is at least 1, because a minimised window can report 0.
    D3D9NullProfile profile = m_kProfile;
    profile.m_uiWindowWidth = static_cast<std::uint32_t>(std::max(width, 1));
    profile.m_uiWindowHeight = static_cast<std::uint32_t>(std::max(height, 1));
    const HRESULT result = null_d3d9::AdjustPresentParameters(profile, m_spModes.get(), m_uiAdapter,
                                                              m_kDesktop, *parameters);
    if (Failed(result)) {
        return result;
    }
    // A mode change: the window goes to full screen at the mode, or back to a window. A
    // window spread over the desktop (the application's own full screen, a window without
    // frame at the desktop's size) is a window to the device: a windowed reset keeps it.
    const bool fullScreen =
        (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
    // The test above keeps both of SDL's full-screen bits. A desktop-sized full-screen window has
    // both set and so differs from SDL_WINDOW_FULLSCREEN alone; only a real mode change makes
    // fullScreen true.
    if (!parameters->Windowed) {
        SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, static_cast<int>(parameters->BackBufferWidth),
                             static_cast<int>(parameters->BackBufferHeight),
                             static_cast<int>(parameters->FullScreen_RefreshRateInHz), nullptr};
        // The mode is set before the switch because SDL reads it when the window enters full
        // screen. A refresh rate of 0 leaves the choice to SDL. Either refusal ends the reset with
        // SDL's own message.
        if (SDL_SetWindowDisplayMode(window, &mode) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            SetBackEndError(std::string("full-screen mode refused: ") + SDL_GetError());
            return D3DERR_NOTAVAILABLE;
        }
    } else if (fullScreen && SDL_SetWindowFullscreen(window, 0) != 0) {
        SetBackEndError(std::string("leaving full screen refused: ") + SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    m_spContext->MakeCurrent();
    // A reset starts GL's state afresh from what the device knows, whatever was set before.
    State().Forget();
    // The bindings go first: they hold references to the back buffer and the depth buffer, which
    // would otherwise keep old surfaces alive while new ones are made.
    ReleaseBindings();
    // Surfaces of the same size and formats are kept (their contents are undefined after a
    // reset either way): making them again costs their memory twice. The back buffers and
    // the depth buffer are judged apart (a start-up often changes only the depth format).
    if (!KeepsBackBuffers(*parameters)) {
        ReleaseBackBuffers();
    }
    if (!KeepsAutoDepth(*parameters)) {
        ReleaseAutoDepth();
    }
    if (!BuildImplicitSurfaces(*parameters)) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // Follows the surfaces for the same reason as in Initialize: it reads the parameters they were
    // built from.
    ResetStates();
    SDL_GL_SetSwapInterval(parameters->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0
                                                                                             : 1);
    return D3D_OK;
}

// The two rectangles and the window argument are ignored; the front entry of the back buffer list
// goes to the context's own window. The result is D3D_OK as soon as the frame is handed over, so
// it says nothing about the swap itself.
HRESULT GlDevice::Present(const RECT*, const RECT*, HWND) {
    Gate();
    if (m_kBackBuffers.empty()) {
        return D3DERR_INVALIDCALL;
    }
    // What the window shows is known once the present before has run.
    m_spContext->MakeCurrent();
    m_pkReplayDone.reset();
    ShownFrame frame;
    frame.m_bRepeated = EndFrame();
    frame.m_bClipped = m_bPresentClipped;
    frame.m_kDamage = m_kDamage;
    GetWindowDrawableSize(m_spContext->m_pkWindow, frame.m_iWidth, frame.m_iHeight);
    // The driver learns that the window has another size only at a swap: until then the
    // window's buffer keeps the old size, and a picture placed for the new one lands off
    // its place. The first picture after a change of size is followed by a whole one.
    frame.m_bResized =
        frame.m_iWidth != m_iShownDrawableWidth || frame.m_iHeight != m_iShownDrawableHeight;
    // Remembered for the next comparison. If the window goes from 800 by 600 to 1024 by 768, this
    // frame is marked as resized and the next one isn't; both are shown whole, because the first
    // leaves m_bWindowCurrent false.
    m_iShownDrawableWidth = frame.m_iWidth;
    m_iShownDrawableHeight = frame.m_iHeight;
    // As Direct3D stretches the back buffer over the client area, and the client area is
    // shown whole in the room the window really has (PictureFit.h).
    frame.m_kShown = GetWindowPictureRect(m_spContext->m_pkWindow);
    // Read before the hand-over, so a loss that happens while the frame waits or is being shown
    // counts as later than the frame.
    frame.m_uiLosses = m_uiWindowLosses.load();
    m_bTargetsDirty = true;
    // A catch-up left to the present thread holds the device until it is done.
    const bool replay = m_pkReplay != nullptr;
    // Set before the closure is handed over, so that the flag already stands when the closure can
    // first run.
    m_bReplayAway.store(replay, std::memory_order_relaxed);
    // The frame moves into the closure and belongs to it, damage list included, so the next frame
    // can fill its own. The device is captured by plain pointer and has to outlive the present;
    // the destructor's MakeCurrent waits for that.
    m_spContext->Present([this, replay, frame = std::move(frame)] {
        if (replay) {
            // The catch-up comes before the showing because it finishes the picture in the back
            // buffer that ShowFrame then reads.
            RunReplay();
        }
        ShowFrame(frame);
    });
    return D3D_OK;
}

// True while the last whole picture is still on the window: it was shown at a settled size and no
// loss has been counted since. Partial showing rests on this, as it leaves the other pixels alone.
bool GlDevice::WindowShowsLast() const {
    return m_bWindowCurrent && m_uiLossesAtShow == m_uiWindowLosses.load();
}

// Chooses between four ways out: show nothing for a repeated frame, show the damaged boxes, copy
// and swap the whole picture, or scale it first. The cheap ways require that the window still
// shows the last picture made in the same way, unscaled or scaled.
void GlDevice::ShowFrame(const ShownFrame& frame) {
    const gl::GlApi& gl = Api();
    GlSurface* back = m_kBackBuffers.front();
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiReadFramebuffer);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, back);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int width = frame.m_iWidth;
    const int height = frame.m_iHeight;
    const PictureRect& shown = frame.m_kShown;
    const auto sourceWidth = static_cast<GLint>(back->Desc().Width);
    const auto sourceHeight = static_cast<GLint>(back->Desc().Height);
    // GL applies the scissor to blits as well, so one left on would cut the picture.
    State().Disable(GL_SCISSOR_TEST);
    // Made at the first frame shown and kept, so later frames only ask whether it is available.
    if (!m_pkRectShow) {
        m_pkRectShow = std::make_unique<GlWindowRectShow>(m_spContext->m_pkWindow);
    }
    const bool windowCurrent = WindowShowsLast();
    // True when the picture needs no scaling and leaves no bars: back buffer, picture room and
    // drawable area have one and the same size.
    if (sourceWidth == shown.m_iWidth && sourceHeight == shown.m_iHeight &&
        shown.m_iWidth == width && shown.m_iHeight == height) {
        // While the window shows the last picture, a repeated one needs nothing shown and a
        // clipped one only its rectangle (a swap sends every pixel to the window system).
        if (m_pkRectShow->Available() && windowCurrent && !m_bWindowShowsFitted) {
            if (frame.m_bRepeated) {
                return;
            }
            if (frame.m_bClipped) {
                // Boxes count rows from the top and the window counts from the bottom. At height
                // 600 a box from 100 to 150 is copied to rows 500 down to 450, which turns it
                // over, and Show receives its lower edge 450 and height 50.
                for (const ScreenBox& r : frame.m_kDamage) {
                    gl.BlitFramebuffer(r.m_iLeft, r.m_iTop, r.m_iRight, r.m_iBottom, r.m_iLeft,
                                       height - r.m_iTop, r.m_iRight, height - r.m_iBottom,
                                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
                    m_pkRectShow->Show(r.m_iLeft, height - r.m_iBottom, r.m_iRight - r.m_iLeft,
                                       r.m_iBottom - r.m_iTop);
                }
                return;
            }
        }
        // Our rows run top first, the window's bottom first. A driver that keeps the
        // window's rows top first in memory (software ones do) copies this blit row by row
        // when the back buffer has the window's format (see FindBackBufferGlFormat) and
        // size.
        gl.BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, height, width, 0,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // GL leaves the window's back buffer undefined after a swap, so a swapped picture has to
        // be drawn whole. That is why the boxes above go out through m_pkRectShow instead.
        SDL_GL_SwapWindow(m_spContext->m_pkWindow);
        // Records which way the window was last filled. A change between unscaled and scaled
        // showing then fails the tests for partial showing and brings a whole picture.
        m_bWindowShowsFitted = false;
    } else {
        // As above, for the picture scaled into the room: while the window shows the last
        // scaled picture in this same room, a repeated frame shows nothing and a clipped
        // one only the part of the room its rectangle reaches.
        if (m_pkRectShow->Available() && windowCurrent && m_bWindowShowsFitted &&
            m_bFittedCurrent && shown == m_kWindowShownRect && shown.m_iWidth == m_iFittedWidth &&
            shown.m_iHeight == m_iFittedHeight) {
            // The conditions above also require that the scaled copy is current and has the room's
            // exact size, since the parts are patched into that copy and the rest of it must still
            // match the window.
            if (frame.m_bRepeated) {
                return;
            }
            if (frame.m_bClipped) {
                for (const ScreenBox& r : frame.m_kDamage) {
                    ShowFittedPart(shown, height, r);
                }
                return;
            }
        }
        // Reached when the window must be filled again. A repeated frame may still reuse the
        // scaled copy, so a mere expose costs no new scaling.
        PresentFitted(shown, height, frame.m_bRepeated);
        SDL_GL_SwapWindow(m_spContext->m_pkWindow);
        m_bWindowShowsFitted = true;
        m_kWindowShownRect = shown;
    }
    // What the window system lost after the frame was handed over is shown whole next time.
    m_bWindowCurrent = !frame.m_bResized;
    // Takes the count from when the frame was handed over, not the present one, so losses in
    // between still show. The early returns above leave both members alone, because what they
    // recorded about the window still holds.
    m_uiLossesAtShow = frame.m_uiLosses;
}

// Scales one damaged box of the back buffer into the existing scaled copy and reports the box it
// rewrote as left, top, right, bottom, rows from the top. The copy must already have the size of
// the room. False means the box covers nothing and copied is left untouched.
bool GlDevice::RemakeFittedPart(const PictureRect& shown, const ScreenBox& part,
                                GLint (&copied)[4]) {
    const gl::GlApi& gl = Api();
    GlSurface* back = m_kBackBuffers.front();
    const auto width = static_cast<std::int64_t>(back->Desc().Width);
    const auto height = static_cast<std::int64_t>(back->Desc().Height);
    // A scaled pixel mixes the source pixels round the point it samples: every scaled pixel
    // within two of the rectangle's scaled edges is made again.
    const auto low = [](std::int64_t at, std::int64_t size, int length) {
        // Rounds down and steps two pixels out, held within the room. From 1280 wide to 1920, a
        // left edge of 100 becomes 150 and then 148; a left edge of 0 would become -2 and is held
        // at 0. The 64-bit product keeps large coordinates from overflowing.
        return static_cast<GLint>(std::clamp<std::int64_t>(at * length / size - 2, 0, length));
    };
    const auto high = [](std::int64_t at, std::int64_t size, int length) {
        // Rounds up before stepping out, so a partly covered pixel counts. With the same widths, a
        // right edge of 101 lies at 151.5, becomes 152 and then 154.
        return static_cast<GLint>(
            std::clamp<std::int64_t>((at * length + size - 1) / size + 2, 0, length));
    };
    const GLint x0 = low(part.m_iLeft, width, shown.m_iWidth);
    const GLint x1 = high(part.m_iRight, width, shown.m_iWidth);
    const GLint y0 = low(part.m_iTop, height, shown.m_iHeight);
    const GLint y1 = high(part.m_iBottom, height, shown.m_iHeight);
    // A box that is empty or lies outside the picture can end up with no area after the clamping.
    if (x0 >= x1 || y0 >= y1) {
        return false;
    }
    // The source is the back buffer for every part: the part before left the scaled copy
    // bound for reading, and a copy scaled from itself smears the picture.
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiReadFramebuffer);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, back);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    // The whole copy's own mapping, cut by the scissor, gives the whole copy's pixels.
    State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFittedFramebuffer);
    // Blitting just the small box would set up a mapping of its own, whose rounded edges sample
    // slightly different points and could leave seams. With the scissor on, the pixels inside come
    // out as in a whole copy.
    State().Enable(GL_SCISSOR_TEST);
    State().Scissor(x0, y0, x1 - x0, y1 - y0);
    gl.BlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, 0,
                       shown.m_iWidth, shown.m_iHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Has to be off again before the caller blits to the window, which uses other coordinates and
    // would be cut by this box.
    State().Disable(GL_SCISSOR_TEST);
    copied[0] = x0;
    copied[1] = y0;
    copied[2] = x1;
    copied[3] = y1;
    return true;
}

// Brings one damaged box to the window in two steps: scale it into the copy, then move those
// pixels unscaled to their place in the room. Going through the copy keeps it complete for later
// frames.
void GlDevice::ShowFittedPart(const PictureRect& shown, int drawableHeight,
                              const ScreenBox& part) {
    GLint copied[4] = {};
    if (!RemakeFittedPart(shown, part, copied)) {
        return;
    }
    const auto [x0, y0, x1, y1] = copied;
    const gl::GlApi& gl = Api();
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFittedFramebuffer);
    State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The room's upper edge counted from the window's bottom. With a drawable height of 1080 and
    // the room 60 rows down, top is 1020; copy rows 10 to 30 land on 1010 down to 990, and Show is
    // given 990 with height 20.
    const GLint top = drawableHeight - shown.m_iY;
    gl.BlitFramebuffer(x0, y0, x1, y1, shown.m_iX + x0, top - y0, shown.m_iX + x1, top - y1,
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_pkRectShow->Show(shown.m_iX + x0, top - y1, x1 - x0, y1 - y0);
}

// Brings the scaled copy up to date. The caller must have the back buffer bound for reading and
// the scissor off, because the blit relies on both. False means the room has no area and nothing
// was made.
bool GlDevice::MakeFittedCopy(const PictureRect& shown, bool repeated) {
    const gl::GlApi& gl = Api();
    if (shown.m_iWidth <= 0 || shown.m_iHeight <= 0) {
        return false;
    }
    // The name 0 stands for not yet made; a device whose pictures fit their window exactly never
    // needs these objects.
    if (!m_uiFittedFramebuffer) {
        gl.GenFramebuffers(1, &m_uiFittedFramebuffer);
        gl.GenTextures(1, &m_uiFittedTexture);
    }
    // Storage is made again only when the room's size changes. A move of the room alone keeps it,
    // since the copy holds the picture without its position.
    if (shown.m_iWidth != m_iFittedWidth || shown.m_iHeight != m_iFittedHeight) {
        const GlFormat* format = FindBackBufferGlFormat(D3DFMT_A8R8G8B8);
        State().ActiveTexture(GL_TEXTURE0);
        State().BindTexture(GL_TEXTURE_2D, m_uiFittedTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format->m_eInternal), shown.m_iWidth,
                      shown.m_iHeight, 0, format->m_eFormat, format->m_eType, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFittedFramebuffer);
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                m_uiFittedTexture, 0);
        m_iFittedWidth = shown.m_iWidth;
        m_iFittedHeight = shown.m_iHeight;
        // New storage has no defined contents, so even a repeated frame must be scaled into it.
        m_bFittedCurrent = false;
    }
    const GlSurface* back = m_kBackBuffers.front();
    // The scaling is skipped when the frame repeats the last one and the copy already holds it.
    // Linear filtering is used here once; the later move to the window is one to one.
    if (!repeated || !m_bFittedCurrent) {
        // Rows stay top first in the copy.
        State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFittedFramebuffer);
        gl.BlitFramebuffer(0, 0, static_cast<GLint>(back->Desc().Width),
                           static_cast<GLint>(back->Desc().Height), 0, 0, shown.m_iWidth,
                           shown.m_iHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        m_bFittedCurrent = true;
    }
    return true;
}

// Fills the whole window: black everywhere, then the scaled picture in its room. It draws into the
// window's back buffer and leaves the swap to the caller.
void GlDevice::PresentFitted(const PictureRect& shown, int drawableHeight, bool repeated) {
    if (!MakeFittedCopy(shown, repeated)) {
        return;
    }
    const gl::GlApi& gl = Api();
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFittedFramebuffer);
    State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The bars beside the picture are black (draws set their own colour mask again).
    State().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The clear covers the bars and the room alike, and must come before the blit, which would
    // otherwise be wiped out.
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Swapping the target's rows turns the picture the right way up: row 0 of the copy lands at
    // top and the last rows at top - shown.m_iHeight. Both sides have equal sizes, so nearest
    // filtering copies pixels unchanged.
    const GLint top = drawableHeight - shown.m_iY;
    gl.BlitFramebuffer(0, 0, shown.m_iWidth, shown.m_iHeight, shown.m_iX, top,
                       shown.m_iX + shown.m_iWidth, top - shown.m_iHeight, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
}

// ---- the scaled copy, for tests ---------------------------------------------------------

bool GlDevice::MakeFittedCopyForTest(int width, int height) {
    // Repeats by hand what ShowFrame sets up for MakeFittedCopy: the back buffer attached for
    // reading and no scissor. Commands still kept are carried out first, so the copy shows what
    // has been drawn so far.
    if (m_kBackBuffers.empty()) {
        return false;
    }
    m_spContext->MakeCurrent();
    CatchUp();
    const gl::GlApi& gl = Api();
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiReadFramebuffer);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, m_kBackBuffers.front());
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    State().Disable(GL_SCISSOR_TEST);
    m_bTargetsDirty = true;
    PictureRect shown{};
    shown.m_iWidth = width;
    shown.m_iHeight = height;
    // Passing false for repeated forces a fresh scaling, even when a copy of this size is still
    // current.
    return MakeFittedCopy(shown, false);
}

// Needs a scaled copy made earlier, whose size it takes over. The parts run through ShowFittedPart
// as in a real clipped frame, so they are also sent to the window.
bool GlDevice::RemakeFittedPartsForTest(const RECT* parts, std::uint32_t count) {
    if (m_kBackBuffers.empty() || !m_uiFittedFramebuffer) {
        return false;
    }
    m_spContext->MakeCurrent();
    CatchUp();
    m_bTargetsDirty = true;
    if (!m_pkRectShow) {
        m_pkRectShow = std::make_unique<GlWindowRectShow>(m_spContext->m_pkWindow);
    }
    // The room starts at 0, 0 and the drawable height given below equals its height, so the window
    // position follows from the copy's own size.
    PictureRect shown{};
    shown.m_iWidth = m_iFittedWidth;
    shown.m_iHeight = m_iFittedHeight;
    for (std::uint32_t i = 0; i < count; ++i) {
        const ScreenBox part{static_cast<std::int32_t>(parts[i].left), static_cast<std::int32_t>(parts[i].top),
                             static_cast<std::int32_t>(parts[i].right),
                             static_cast<std::int32_t>(parts[i].bottom)};
        ShowFittedPart(shown, m_iFittedHeight, part);
    }
    return true;
}

// Returns the copy row by row from the top, or an empty list when there is none. On a
// little-endian machine the B, G, R, A bytes of a pixel form the word 0xAARRGGBB. Four-byte pixels
// fill the rows without padding at GL's default alignment of 4.
std::vector<std::uint32_t> GlDevice::ReadFittedCopyForTest() {
    std::vector<std::uint32_t> pixels;
    if (!m_uiFittedFramebuffer || m_iFittedWidth <= 0 || m_iFittedHeight <= 0) {
        return pixels;
    }
    m_spContext->MakeCurrent();
    const gl::GlApi& gl = Api();
    pixels.resize(static_cast<std::size_t>(m_iFittedWidth) * static_cast<std::size_t>(m_iFittedHeight));
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiFittedFramebuffer);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.ReadPixels(0, 0, m_iFittedWidth, m_iFittedHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    m_bTargetsDirty = true;
    return pixels;
}

// The surface is handed out with a reference added, which the caller must release. With two back
// buffers, indices 0 and 1 are taken and 2 is refused.
HRESULT GlDevice::GetBackBuffer(std::uint32_t swapChain, std::uint32_t index,
                                D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) {
    Gate();
    if (!surface || swapChain != 0 || type != D3DBACKBUFFER_TYPE_MONO ||
        index >= m_kBackBuffers.size()) {
        return D3DERR_INVALIDCALL;
    }
    *surface = AddRefd<IDirect3DSurface9>(m_kBackBuffers[index]);
    return D3D_OK;
}

void GlDevice::SetGammaRamp(std::uint32_t swapChain, std::uint32_t, const D3DGAMMARAMP* ramp) {
    Gate();
    if (ramp && swapChain == 0) {
        // GetGammaRamp answers from this copy and not from the window, so a program reads back
        // exactly what it set.
        m_kGammaRamp = *ramp;
        SDL_SetWindowGammaRamp(m_spContext->m_pkWindow, ramp->red, ramp->green, ramp->blue);
    }
}

void GlDevice::GetGammaRamp(std::uint32_t swapChain, D3DGAMMARAMP* ramp) {
    Gate();
    if (ramp && swapChain == 0) {
        *ramp = m_kGammaRamp;
    }
}

// Reports one pass for whatever states are set; it examines none of them.
HRESULT GlDevice::ValidateDevice(std::uint32_t* passes) {
    Gate();
    if (passes) {
        *passes = 1;
    }
    return D3D_OK;
}

// --- resources --------------------------------------------------------------------------------

HRESULT GlDevice::CheckResource(std::uint32_t usage, D3DRESOURCETYPE type, D3DFORMAT format,
                                D3DPOOL pool, std::uint32_t width, std::uint32_t height,
                                std::uint32_t& levels) const {
    // The shared gate for textures, targets and depth surfaces. The caller's levels value is both
    // input and output: 0 asks for the default and is replaced by the real count. Unknown formats
    // are refused here, so FindGlFormat below can be used without another test.
    if (width == 0 || height == 0 || width > m_kCaps.MaxTextureWidth ||
        height > m_kCaps.MaxTextureHeight || !FindGlFormat(format)) {
        return D3DERR_INVALIDCALL;
    }
    // Targets and depth surfaces live in the default pool alone, as Direct3D demands; a managed or
    // system memory one is refused.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT) {
        return D3DERR_INVALIDCALL;
    }
    // Picks the list the format must appear in. The target flag is looked at first, so a request
    // with both flags is judged as a render target.
    const std::vector<D3DFORMAT>& formats =
        (usage & D3DUSAGE_RENDERTARGET)   ? m_kProfile.m_kRenderTargetFormats
        : (usage & D3DUSAGE_DEPTHSTENCIL) ? m_kProfile.m_kDepthFormats
                                          : m_kProfile.m_kTextureFormats;
    if (!Contains(formats, format)) {
        return D3DERR_INVALIDCALL;
    }
    if (type == D3DRTYPE_CUBETEXTURE && width != height) {
        return D3DERR_INVALIDCALL;
    }
    const GlFormat* glFormat = FindGlFormat(format);
    // Block-compressed textures come in blocks of 4 by 4. Sides that are multiples of 4 pass, as
    // do powers of two such as 2 by 2, which the small end of a mip chain needs. 12 by 20 passes,
    // while 100 by 50 is refused because 50 is neither.
    if (glFormat->m_bCompressed && (width % 4 != 0 || height % 4 != 0) &&
        !(GlIsPowerOfTwo(width) && GlIsPowerOfTwo(height))) {
        return D3DERR_INVALIDCALL;
    }
    const std::uint32_t full = FullChainLevels(width, height);
    // A plain texture gets its full chain by default and a render target just one level. An
    // explicit count may not exceed the chain: 256 by 256 has 9 levels, so 10 is an invalid call.
    if (levels == 0) {
        levels = (usage & D3DUSAGE_RENDERTARGET) ? 1 : full;
    }
    return levels > full ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT GlDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                IDirect3DTexture9** texture) {
    Gate();
    // A new texture, buffer or program may take the address of one gone, which the frames'
    // fingerprints name it by. (Targets and plain surfaces show nothing before they are
    // cleared, drawn into or copied.)
    NoteOutsideChange();
    // A working copy, which CheckResource turns from 0 into the real number of levels before Build
    // uses it.
    std::uint32_t made = levels;
    if (!texture) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT result =
        CheckResource(usage, D3DRTYPE_TEXTURE, format, pool, width, height, made);
    if (Failed(result)) {
        return result;
    }
    auto* created = new GlTexture(m_spContext);
    const D3DSURFACE_DESC top{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width,
                              height};
    // A texture whose storage fails is released at once and the caller's pointer is not written,
    // so there is nothing for the caller to release.
    if (!created->Build(top, FindGlFormat(format), made)) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT GlDevice::CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                    D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DCubeTexture9** texture) {
    Gate();
    NoteOutsideChange();
    std::uint32_t made = levels;
    if (!texture) {
        return D3DERR_INVALIDCALL;
    }
    // A cube has one edge length, passed as both width and height, so the check for square faces
    // holds by construction.
    const HRESULT result =
        CheckResource(usage, D3DRTYPE_CUBETEXTURE, format, pool, edge, edge, made);
    if (Failed(result)) {
        return result;
    }
    auto* created = new GlCubeTexture(m_spContext);
    const D3DSURFACE_DESC top{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, edge,
                              edge};
    if (!created->Build(top, FindGlFormat(format), made)) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT GlDevice::CreateVolumeTexture(std::uint32_t width, std::uint32_t height,
                                      std::uint32_t depth, std::uint32_t levels,
                                      std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DVolumeTexture9** texture) {
    Gate();
    NoteOutsideChange();
    if (!texture) {
        return D3DERR_INVALIDCALL;
    }
    // Volumes have their own check because of their third dimension. The level table is built only
    // when that check passes, and its result replaces the first, so the one test below covers
    // both.
    HRESULT result = d3d9::CheckVolumeResource(m_kProfile, usage, format, width, height, depth);
    d3d9::VolumeLevels made;
    if (Succeeded(result)) {
        result = made.Build(D3DVOLUME_DESC{format, D3DRTYPE_VOLUME, usage, pool, width, height,
                                           depth},
                            levels);
    }
    const GlFormat* glFormat = FindGlFormat(format);
    // A format that needs its pixels converted on upload is refused for volumes, even where
    // two-dimensional textures accept it.
    if (Failed(result) || !glFormat || glFormat->m_eConvert != GlFormat::NONE) {
        return D3DERR_INVALIDCALL;
    }
    // The level table moves into the texture and must not be used here afterwards.
    auto* created = new GlVolumeTexture(m_spContext, std::move(made));
    if (!created->Build(glFormat)) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = created;
    return D3D_OK;
}

HRESULT GlDevice::CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                     D3DPOOL pool, IDirect3DVertexBuffer9** buffer) {
    Gate();
    NoteOutsideChange();
    // An empty buffer is refused, as is a missing place for the result. The fvf value is just
    // stored in the description; it isn't compared with the length.
    if (!buffer || length == 0) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new GlVertexBuffer(
        m_spContext,
        D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
    return D3D_OK;
}

HRESULT GlDevice::CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DIndexBuffer9** buffer) {
    Gate();
    NoteOutsideChange();
    // Index formats of 16 and 32 bits are the two that exist; anything else is refused before an
    // object is made.
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new GlIndexBuffer(
        m_spContext, D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    return D3D_OK;
}

// Goes through the texture check with one level, so the device's texture size limits and target
// formats apply. The unnamed argument, Direct3D's lockable flag, is ignored.
HRESULT GlDevice::CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                                     std::int32_t, IDirect3DSurface9** surface) {
    Gate();
    std::uint32_t levels = 1;
    if (!surface) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT result = CheckResource(D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format,
                                         D3DPOOL_DEFAULT, width, height, levels);
    if (Failed(result)) {
        return result;
    }
    // Texture storage, unlike a renderbuffer, is what StretchRect and ColorFill accept, so such a
    // target can take part in both.
    auto* created =
        new GlSurface(m_spContext,
                      D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET,
                                      D3DPOOL_DEFAULT, multiSample, quality, width, height},
                      FindGlFormat(format), GlSurface::TEXTURE);
    if (!created->CreateStorage()) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *surface = created;
    return D3D_OK;
}

HRESULT GlDevice::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height,
                                            D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                            std::uint32_t quality, std::int32_t,
                                            IDirect3DSurface9** surface) {
    Gate();
    std::uint32_t levels = 1;
    if (!surface) {
        return D3DERR_INVALIDCALL;
    }
    const HRESULT result = CheckResource(D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format,
                                         D3DPOOL_DEFAULT, width, height, levels);
    if (Failed(result)) {
        return result;
    }
    // A renderbuffer, since depth is attached and tested but not sampled from this surface.
    // OweDepthClear puts off clears for this kind of storage alone.
    auto* created =
        new GlSurface(m_spContext,
                      D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL,
                                      D3DPOOL_DEFAULT, multiSample, quality, width, height},
                      FindGlFormat(format), GlSurface::RENDERBUFFER);
    if (!created->CreateStorage()) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *surface = created;
    return D3D_OK;
}

// Makes a surface in ordinary memory, so no GL storage can fail here. The format must be known and
// not a depth format, but it isn't checked against the profile's lists. StretchRect and ColorFill
// turn these surfaces down for their storage.
HRESULT GlDevice::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height,
                                              D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9** surface) {
    Gate();
    const GlFormat* glFormat = FindGlFormat(format);
    if (!surface || width == 0 || height == 0 || !glFormat || glFormat->m_bDepth) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new GlSurface(
        m_spContext,
        D3DSURFACE_DESC{format, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height},
        glFormat, GlSurface::MEMORY);
    return D3D_OK;
}

HRESULT GlDevice::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
    Gate();
    NoteOutsideChange();
    // Both textures must be of the same kind, 2D or cube. The casts below are unchecked and depend
    // on this test.
    if (!source || !destination || source->GetType() != destination->GetType() ||
        (source->GetType() != D3DRTYPE_TEXTURE && source->GetType() != D3DRTYPE_CUBETEXTURE)) {
        return D3DERR_INVALIDCALL;
    }
    const bool cube = source->GetType() == D3DRTYPE_CUBETEXTURE;
    const GlTextureStorage& from = cube ? static_cast<GlCubeTexture*>(source)->Storage()
                                        : static_cast<GlTexture*>(source)->Storage();
    const GlTextureStorage& to = cube ? static_cast<GlCubeTexture*>(destination)->Storage()
                                      : static_cast<GlTexture*>(destination)->Storage();
    GlSurface* fromTop = from.Get(0, 0);
    GlSurface* toTop = to.Get(0, 0);
    if (!fromTop || !toTop || fromTop->Desc().Format != toTop->Desc().Format ||
        fromTop->Desc().Width < toTop->Desc().Width) {
        return D3DERR_INVALIDCALL;
    }
    // Levels are matched by size: the source may have larger levels on top.
    std::uint32_t skip = 0;
    // For a source 256 wide and a destination 64 wide, two levels are skipped, so source level 2
    // fills destination level 0 and the rest follow in step. Only widths are compared here.
    while (skip < from.Levels() && from.Get(0, skip)->Desc().Width > toTop->Desc().Width) {
        ++skip;
    }
    // Copying stops at the end of the shorter chain. Where byte counts differ, because of unequal
    // heights for example, the call fails at that level.
    for (std::uint32_t face = 0; face < (cube ? 6u : 1u); ++face) {
        for (std::uint32_t level = 0; level < to.Levels() && level + skip < from.Levels();
             ++level) {
            GlSurface* s = from.Get(face, level + skip);
            GlSurface* d = to.Get(face, level);
            if (s->Bytes().size() != d->Bytes().size()) {
                return D3DERR_INVALIDCALL;
            }
            // The bytes are replaced first and then sent to GL; without the upload, the GL texture
            // would go on showing its old picture.
            d->Bytes() = s->Bytes();
            d->Upload();
        }
    }
    return D3D_OK;
}

// Reads a target back into another surface's memory. Download stands last in the condition, so the
// costly read from GL happens only after size and format agree. Commands still kept are carried
// out first, or the data would lack the latest drawing.
HRESULT GlDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) {
    Gate();
    CatchUp();
    GlSurface* source = AsSurface(renderTarget);
    GlSurface* target = AsSurface(destination);
    if (!source || !target || source == target || source->Desc().Width != target->Desc().Width ||
        source->Desc().Height != target->Desc().Height ||
        source->Desc().Format != target->Desc().Format || !source->Download()) {
        return D3DERR_INVALIDCALL;
    }
    target->Bytes() = source->Bytes();
    return D3D_OK;
}

HRESULT GlDevice::GetFrontBufferData(std::uint32_t swapChain, IDirect3DSurface9* destination) {
    Gate();
    CatchUp();
    GlSurface* target = AsSurface(destination);
    // There is no separate front buffer to read: the picture comes from the first back buffer, and
    // the destination must match its size exactly.
    if (swapChain != 0 || !target || m_kBackBuffers.empty()) {
        return D3DERR_INVALIDCALL;
    }
    // The image last shown is still in our back buffer.
    GlSurface* back = m_kBackBuffers.front();
    if (target->Desc().Format != D3DFMT_A8R8G8B8 || target->Desc().Width != back->Desc().Width ||
        target->Desc().Height != back->Desc().Height) {
        return D3DERR_INVALIDCALL;
    }
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().ActiveTexture(GL_TEXTURE0);
    State().BindTexture(GL_TEXTURE_2D, back->Name());
    // Rows are packed without gaps, so the destination's bytes must hold width times height times
    // four. The top row comes first, as Direct3D expects, because that is how it is stored.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, target->Bytes().data());
    return D3D_OK;
}

// Copies with GL's framebuffer blit, through the reading framebuffer for the source and the
// drawing one for the destination. Both have top-first rows, so nothing is turned over. Surfaces
// in memory or renderbuffers are refused.
HRESULT GlDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* destination, const RECT* destRect,
                              D3DTEXTUREFILTERTYPE filter) {
    Gate();
    NoteOutsideChange();
    GlSurface* from = AsSurface(source);
    GlSurface* to = AsSurface(destination);
    if (!from || !to || from == to || from->GetStorage() != GlSurface::TEXTURE ||
        to->GetStorage() != GlSurface::TEXTURE) {
        return D3DERR_INVALIDCALL;
    }
    auto full = [](const GlSurface* s) {
        return RECT{0, 0, static_cast<std::int32_t>(s->Desc().Width),
                    static_cast<std::int32_t>(s->Desc().Height)};
    };
    const RECT s = sourceRect ? *sourceRect : full(from);
    const RECT d = destRect ? *destRect : full(to);
    // Empty and reversed rectangles fail along with those that stick out. Left and top are tested
    // against 0 first, so right and bottom are positive before the cast to unsigned.
    auto inside = [](const RECT& r, const GlSurface* surface) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
               static_cast<std::uint32_t>(r.right) <= surface->Desc().Width &&
               static_cast<std::uint32_t>(r.bottom) <= surface->Desc().Height;
    };
    if (!inside(s, from) || !inside(d, to)) {
        return D3DERR_INVALIDCALL;
    }
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().BindFramebuffer(GL_READ_FRAMEBUFFER, m_uiReadFramebuffer);
    Attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    State().BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uiFramebuffer);
    // The scene's other targets and its depth surface are taken off, since they may differ in size
    // or samples from this destination and could spoil the framebuffer for the blit.
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        Attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, i == 0 ? to : nullptr);
    }
    Attach(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    gl.DrawBuffers(1, &buffer);
    State().Disable(GL_SCISSOR_TEST);
    // Point filtering is used when asked for by name; other filter values, D3DTEXF_NONE among
    // them, give linear.
    gl.BlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                       GL_COLOR_BUFFER_BIT, filter == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    // The blit copies alpha along with colour, which breaks the rule that this format reads one. A
    // second pass sets alpha alone, within the destination rectangle, and is saved when the source
    // can't carry anything but one.
    if (to->Format()->m_bAlphaKeptOne && StoresAlpha(*from->Format())) {
        ClearAlphaToOne(to, d, false);
    }
    // Comes after the GL picture changed, so that an earlier copy of the contents isn't taken for
    // the present one.
    to->ForgetCopy();
    m_bTargetsDirty = true;
    return D3D_OK;
}

HRESULT GlDevice::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
    Gate();
    NoteOutsideChange();
    GlSurface* target = AsSurface(surface);
    if (!target || target->GetStorage() != GlSurface::TEXTURE ||
        !(target->Desc().Usage & D3DUSAGE_RENDERTARGET)) {
        return D3DERR_INVALIDCALL;
    }
    // Without a rectangle the whole surface is filled. A right or bottom edge beyond the surface
    // isn't refused: GL ends a clear at the framebuffer's edge.
    const RECT r = rect ? *rect
                        : RECT{0, 0, static_cast<std::int32_t>(target->Desc().Width),
                               static_cast<std::int32_t>(target->Desc().Height)};
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom) {
        return D3DERR_INVALIDCALL;
    }
    // Splits the 0xAARRGGBB colour into parts from 0 to 1: 0x80FF0000 becomes red 1.0 and alpha
    // 128/255, about 0.5. Where the format keeps alpha at one, the given alpha is ignored.
    ClearTargetRect(target, r,
                    {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(color & 0xFF) / 255.0f,
                     target->Format()->m_bAlphaKeptOne
                         ? 1.0f
                         : static_cast<float>(color >> 24) / 255.0f},
                    true);
    return D3D_OK;
}

// With colourToo the rectangle also becomes black, which suits new storage; without it the colours
// already there stay.
void GlDevice::ClearAlphaToOne(GlSurface* target, const RECT& rect, bool colourToo) {
    ClearTargetRect(target, rect, {0.0f, 0.0f, 0.0f, 1.0f}, colourToo);
}

// Borrows the drawing framebuffer for one surface. It leaves the scissor off, the colour mask
// fully open and the targets marked dirty, so a caller in the middle of a scene must go through
// BindTargets before drawing again.
void GlDevice::ClearTargetRect(GlSurface* target, const RECT& rect,
                               const std::array<GLfloat, 4>& colour, bool colourToo) {
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().BindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, i == 0 ? target : nullptr);
    }
    Attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    gl.DrawBuffers(1, &buffer);
    State().Enable(GL_SCISSOR_TEST);
    // GL limits a clear by scissor and colour mask, not by the viewport, so these two alone decide
    // what is written. The rectangle needs no turning because rows are stored top first.
    State().Scissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    State().ColorMask(colourToo, colourToo, colourToo, GL_TRUE);
    gl.ClearColor(colour[0], colour[1], colour[2], colour[3]);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    State().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    State().Disable(GL_SCISSOR_TEST);
    m_bTargetsDirty = true;
}

// Turns Direct3D's write mask (red 1, green 2, blue 4, alpha 8) into one mask per target. A target
// that keeps alpha at one loses the alpha bit, so 0xF becomes 0x7 and blending can't disturb that
// alpha. Empty slots use the mask as given.
void GlDevice::KeepTargetAlpha(std::uint32_t write) {
    // The shadow expects one mask per draw buffer, so the two counts have to stay equal.
    static_assert(kMaxTargets == GlStateShadow::kDrawBuffers);
    std::array<std::uint8_t, kMaxTargets> masks{};
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        GlSurface* target = AsSurface(m_apkRenderTargets[i]);
        const bool keepAlpha = target && target->Format()->m_bAlphaKeptOne;
        masks[i] = static_cast<std::uint8_t>(write & (keepAlpha ? 0x7u : 0xFu));
    }
    State().ColorMasks(masks);
}

// --- targets and frames -------------------------------------------------------------------------

void GlDevice::Attach(GLenum target, GLenum attachment, GlSurface* surface) {
    const gl::GlApi& gl = Api();
    // Attaching renderbuffer 0 empties the attachment point, whether a texture or a renderbuffer
    // was there before.
    if (!surface) {
        gl.FramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, 0);
        return;
    }
    if (surface->GetStorage() == GlSurface::RENDERBUFFER) {
        gl.FramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, surface->Name());
    } else {
        gl.FramebufferTexture2D(target, attachment, surface->ImageTarget(), surface->Name(),
                                surface->Level());
    }
}

// Called before drawing or clearing. The framebuffer is bound every time, as a copy may have left
// another one bound, but the attachments are renewed only when something marked them dirty.
void GlDevice::BindTargets() {
    const gl::GlApi& gl = Api();
    m_spContext->MakeCurrent();
    State().BindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    if (!m_bTargetsDirty) {
        return;
    }
    GLenum buffers[kMaxTargets];
    for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
        GlSurface* surface = AsSurface(m_apkRenderTargets[i]);
        Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, surface);
        // Draw buffers keep their slot numbers. With targets 0 and 2 set and 1 empty, the list
        // starts 0, none, 2, so shader output 2 still reaches target 2.
        buffers[i] = surface ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    gl.DrawBuffers(kMaxTargets, buffers);
    GlSurface* depth = AsSurface(m_pkDepthStencil);
    // Clears both the depth and the stencil point first. A depth-only surface fills just one of
    // them, and a stencil left from the surface before would remain attached beside it.
    Attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr);
    if (depth) {
        Attach(GL_FRAMEBUFFER,
               depth->Format()->m_bStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
               depth);
    }
    m_bTargetsDirty = false;
}

// Slot 0 may not be emptied, while the others may. The index must lie below both the limit the
// device reports and the size of the slot table.
HRESULT GlDevice::SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface) {
    Gate();
    GlSurface* target = AsSurface(surface);
    if (index >= m_kCaps.NumSimultaneousRTs || index >= kMaxTargets || (index == 0 && !target) ||
        (target && !(target->Desc().Usage & D3DUSAGE_RENDERTARGET))) {
        return D3DERR_INVALIDCALL;
    }
    // The closure holds a reference to the surface, so a program may release it before the command
    // is carried out. The binding below is set right away as well, because later calls check their
    // arguments against it and the getters answer from it.
    if (Noting()) {
        FoldCommand(CMD_RENDER_TARGET, index, surface);
        Keep([this, index, kept = Kept<IDirect3DSurface9>(surface)] {
            SetRenderTarget(index, kept.Get());
        });
    }
    Hold(m_apkRenderTargets[index], surface);
    NoteStateSet();
    if (index == 0) {
        // Direct3D sets the viewport to the whole of a new first target.
        m_kViewport = D3DVIEWPORT9{0, 0, target->Desc().Width, target->Desc().Height, 0.0f, 1.0f};
    }
    m_bTargetsDirty = true;
    return D3D_OK;
}

// An empty slot is reported as D3DERR_NOTFOUND with the caller's pointer set to null; otherwise
// the caller gets a reference of its own to release.
HRESULT GlDevice::GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface) {
    Gate();
    if (!surface || index >= kMaxTargets) {
        return D3DERR_INVALIDCALL;
    }
    if (!m_apkRenderTargets[index]) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    *surface = AddRefd(m_apkRenderTargets[index]);
    return D3D_OK;
}

// Null is valid and removes the depth surface; later clears of depth or stencil are then refused.
// Unlike a new first target, a new depth surface leaves the viewport alone.
HRESULT GlDevice::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    Gate();
    GlSurface* depth = AsSurface(surface);
    if (depth && !(depth->Desc().Usage & D3DUSAGE_DEPTHSTENCIL)) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_DEPTH_STENCIL, surface);
        Keep([this, kept = Kept<IDirect3DSurface9>(surface)] {
            SetDepthStencilSurface(kept.Get());
        });
    }
    Hold(m_pkDepthStencil, surface);
    m_bTargetsDirty = true;
    NoteStateSet();
    return D3D_OK;
}

HRESULT GlDevice::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    Gate();
    if (!surface) {
        return D3DERR_INVALIDCALL;
    }
    if (!m_pkDepthStencil) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    *surface = AddRefd(m_pkDepthStencil);
    return D3D_OK;
}

// Scenes don't nest: a second call before EndScene is an invalid call and is not noted.
HRESULT GlDevice::BeginScene() {
    Gate();
    if (m_bInScene) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_BEGIN_SCENE);
        Keep([this] { BeginScene(); });
    }
    m_bInScene = true;
    // A held scene calls GL only when it is carried out (a present still running on its
    // own thread meanwhile goes on).
    if (!m_bHolding) {
        m_spContext->MakeCurrent();
    }
    return D3D_OK;
}

// Refused outside a scene. Otherwise it just closes the scene; no GL call is needed for that.
HRESULT GlDevice::EndScene() {
    Gate();
    if (!m_bInScene) {
        return D3DERR_INVALIDCALL;
    }
    if (Noting()) {
        FoldCommand(CMD_END_SCENE);
        Keep([this] { EndScene(); });
    }
    m_bInScene = false;
    return D3D_OK;
}

// Checks the arguments, notes the call, and then either keeps it, owes it or carries it out.
// Direct3D limits a clear to the viewport and ignores write masks, while GL does the reverse, so
// both have to be arranged here.
HRESULT GlDevice::Clear(std::uint32_t rectCount, const D3DRECT* rects, std::uint32_t flags,
                        D3DCOLOR color, float z, std::uint32_t stencil) {
    Gate();
    if (rectCount != 0 && !rects) {
        return D3DERR_INVALIDCALL;
    }
    GlSurface* depth = AsSurface(m_pkDepthStencil);
    // Clearing depth needs a depth surface, and clearing stencil needs one with stencil bits. The
    // first half fails when there is no surface, so the second can use the pointer.
    if (((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth) ||
        ((flags & D3DCLEAR_STENCIL) && !depth->Format()->m_bStencil)) {
        return D3DERR_INVALIDCALL;
    }
    GLbitfield mask = 0;
    mask |= (flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0;
    mask |= (flags & D3DCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0;
    mask |= (flags & D3DCLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0;
    if (mask == 0) {
        return D3D_OK;
    }
    if (Noting()) {
        const std::uint64_t before = BeginDrawFold();
        FoldCommand(CMD_CLEAR, rectCount, flags, color, z, stencil);
        Fold(rects, static_cast<std::size_t>(rectCount) * sizeof(D3DRECT));
        NoteClear(before, rectCount, rects);
        NoteClearedTargets(rectCount, rects, flags);
        if (m_bHolding) {
            // The rectangles are copied, since the caller's array needn't outlive the call. While
            // commands are held nothing reaches GL now; when they are noted but not held, the
            // clear goes on below.
            Keep([=, this, kept = std::vector<D3DRECT>(rects, rects + rectCount)] {
                Clear(rectCount, kept.data(), flags, color, z, stencil);
            });
            return D3D_OK;
        }
    } else if (ClippedAway()) {
        return D3D_OK;
    }
    BindTargets();
    // BindTargets has to come first, because this may carry out an older owed clear, which works
    // on the attached depth surface.
    if (OweDepthClear(rectCount, rects, mask, z, stencil)) {
        return D3D_OK;
    }
    const gl::GlApi& gl = Api();
    // GL's clear obeys the colour, depth and stencil masks left by the last draw, so they are
    // opened fully first.
    State().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    State().DepthMask(GL_TRUE);
    State().StencilMask(0xFFFFFFFFu);
    const std::array<GLfloat, 4> colour{static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                                        static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                                        static_cast<float>(color & 0xFF) / 255.0f,
                                        static_cast<float>(color >> 24) / 255.0f};
    gl.ClearColor(colour[0], colour[1], colour[2], colour[3]);
    gl.ClearDepth(static_cast<double>(z));
    gl.ClearStencil(static_cast<GLint>(stencil));
    // Targets that keep their alpha at one are cleared one by one with their own colour.
    bool perTarget = false;
    // GL has one clear colour for the whole framebuffer, so a single target with this kind of
    // format is enough to leave the common path. A clear without colour never takes the slower
    // one.
    for (IDirect3DSurface9* target : m_apkRenderTargets) {
        perTarget |= (mask & GL_COLOR_BUFFER_BIT) && target &&
                     AsSurface(target)->Format()->m_bAlphaKeptOne;
    }
    auto clear = [&] {
        if (!perTarget) {
            gl.Clear(mask);
            return;
        }
        // The index given to GL is a draw buffer number, which BindTargets keeps equal to the
        // target's slot. Depth and stencil have no slots and follow once, after the colours.
        for (std::uint32_t i = 0; i < kMaxTargets; ++i) {
            GlSurface* target = AsSurface(m_apkRenderTargets[i]);
            if (target) {
                std::array<GLfloat, 4> own = colour;
                own[3] = target->Format()->m_bAlphaKeptOne ? 1.0f : colour[3];
                gl.ClearBufferfv(GL_COLOR, static_cast<GLint>(i), own.data());
            }
        }
        if (mask & ~GL_COLOR_BUFFER_BIT) {
            gl.Clear(mask & ~GL_COLOR_BUFFER_BIT);
        }
    };
    State().Enable(GL_SCISSOR_TEST);
    // Rows are kept top first, so Direct3D's rectangles are GL's window rectangles.
    const std::int64_t vx1 = m_kViewport.X;
    const std::int64_t vy1 = m_kViewport.Y;
    // Worked out in 64 bits, so that a large offset plus a large width can't wrap around and
    // shrink the viewport.
    const std::int64_t vx2 = vx1 + m_kViewport.Width;
    const std::int64_t vy2 = vy1 + m_kViewport.Height;
    auto clearRect = [&](std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        // Cuts the rectangle to the viewport: with a viewport from 100 to 740, a rectangle from 0
        // to 200 clears 100 to 200. One that misses the viewport ends with its left at or past its
        // right, and clearIn drops it.
        x1 = std::max(x1, vx1);
        y1 = std::max(y1, vy1);
        x2 = std::min(x2, vx2);
        y2 = std::min(y2, vy2);
        const auto clearIn = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
            if (l >= r || t >= b) {
                return;
            }
            State().Scissor(static_cast<GLint>(l), static_cast<GLint>(t), static_cast<GLsizei>(r - l),
                       static_cast<GLsizei>(b - t));
            clear();
        };
        if (!m_bClipping) {
            clearIn(x1, y1, x2, y2);
            return;
        }
        // While clipping, the clear is repeated for each damaged box it reaches and pixels outside
        // them stay. Overlapping boxes clear some pixels twice with the same values, which changes
        // nothing.
        for (const ScreenBox& clip : m_kDamage) {
            clearIn(std::max<std::int64_t>(x1, clip.m_iLeft),
                    std::max<std::int64_t>(y1, clip.m_iTop),
                    std::min<std::int64_t>(x2, clip.m_iRight),
                    std::min<std::int64_t>(y2, clip.m_iBottom));
        }
    };
    // A count of 0 means the whole viewport in Direct3D, not an empty clear.
    if (rectCount == 0) {
        clearRect(vx1, vy1, vx2, vy2);
    }
    for (std::uint32_t i = 0; i < rectCount; ++i) {
        clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    State().Disable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// Puts off a clear of a whole depth surface, so that it costs nothing if a later one replaces it
// before use. Returns true when the clear was only written down, false when the caller must do it
// now. There is room for one debt at a time.
bool GlDevice::OweDepthClear(std::uint32_t rectCount, const D3DRECT* rects, GLbitfield mask,
                             float z, std::uint32_t stencil) {
    OwedDepthClear& owed = m_kOwedDepthClear;
    const GLbitfield depthParts = mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const GlSurface* depth = AsSurface(m_pkDepthStencil);
    const bool whole = depth && depthParts != 0 &&
                       ClearsWhole(m_kViewport, rectCount, rects, depth->Desc().Width,
                                   depth->Desc().Height);
    if (owed.m_kSurface.Get() && owed.m_kSurface.Get() == m_pkDepthStencil && depthParts != 0) {
        // An older debt on this surface is dropped when the new clear covers all its parts. If
        // depth and stencil are owed and just depth is cleared, the stencil would be lost, so the
        // debt is paid first; if depth is owed and both are cleared, it simply goes.
        if (whole && (depthParts & owed.m_uiMask) == owed.m_uiMask) {
            owed = OwedDepthClear{};
        } else {
            PayDepthClear();
        }
    }
    // A clear with colour must run now anyway, and takes depth along in the same call. A debt on
    // another surface also forces the clear now, since writing over it would lose that one. When
    // whole is true depth isn't null, so it can be used here.
    if (!whole || (mask & GL_COLOR_BUFFER_BIT) || depth->GetStorage() != GlSurface::RENDERBUFFER ||
        (owed.m_kSurface.Get() && owed.m_kSurface.Get() != m_pkDepthStencil)) {
        return false;
    }
    // Holds a reference, so the surface can't be freed and its address reused while a clear is
    // still owed to it.
    owed.m_kSurface = Kept<IDirect3DSurface9>(m_pkDepthStencil);
    owed.m_uiMask = depthParts;
    owed.m_fDepth = z;
    owed.m_uiStencil = stencil;
    return true;
}

// Carries out the owed clear, if it belongs to the depth surface now bound; a debt on another
// surface waits until that one is bound again. The targets must be attached already. Work that
// uses the depth contents needs this first, or it meets the old values.
void GlDevice::PayDepthClear() {
    OwedDepthClear& owed = m_kOwedDepthClear;
    if (!owed.m_kSurface.Get() || owed.m_kSurface.Get() != m_pkDepthStencil) {
        return;
    }
    const gl::GlApi& gl = Api();
    // The debt covers the whole surface, so the scissor must not cut it, and the masks are opened
    // because GL would obey them.
    State().Disable(GL_SCISSOR_TEST);
    State().DepthMask(GL_TRUE);
    State().StencilMask(0xFFFFFFFFu);
    gl.ClearDepth(static_cast<double>(owed.m_fDepth));
    gl.ClearStencil(static_cast<GLint>(owed.m_uiStencil));
    gl.Clear(owed.m_uiMask);
    // Emptied after the clear, which also gives up the reference to the surface and makes a second
    // call do nothing.
    owed = OwedDepthClear{};
}

} // namespace platform::gl_d3d9

namespace platform::gl_d3d9 {

// Lets a resource find its device through the shared context. A context can outlive its device, in
// which case the pointer is null and the call is invalid. On success the caller owns one added
// reference.
HRESULT DeviceOf(const GlContextPtr& context, IDirect3DDevice9** device) {
    if (!device || !context || !context->m_pkDevice) {
        return D3DERR_INVALIDCALL;
    }
    *device = AddRefd(static_cast<IDirect3DDevice9*>(context->m_pkDevice));
    return D3D_OK;
}

} // namespace platform::gl_d3d9
