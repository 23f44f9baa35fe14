/*
 * Offers OpenGL, started through SDL, as a Direct3D 9 factory. CreateGlDirect3D9 takes a cached
 * profile or opens a hidden probe window and context, turns that context's limits into a profile,
 * and wraps a null-device factory that answers adapter and format questions from it. CreateDevice
 * then fits the present parameters, takes over the probe's waiting context or makes a new one, and
 * hands it to a GlDevice. The probe state is shared by the whole process behind one mutex. SDL and
 * OpenGL failures leave their reason with SetBackEndError. The functions at the end cast a device
 * to GlDevice and forward to it.
 */
#include "platform/D3D9GlDeviceImpl.h"

#include "platform/D3D9NullObjects.h"
#include "platform/WindowDrawableSize.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace gl_d3d9 {
namespace {

// The extensions the device needs beyond the core of OpenGL 4.5.
constexpr const char* kRequiredExtensions[] = {"GL_EXT_texture_compression_s3tc"};

// Used for the error messages only: 4 and 5 give "OpenGL 4.5 compatibility profile".
std::string VersionText(std::uint32_t major, std::uint32_t minor) {
    return "OpenGL " + std::to_string(major) + "." + std::to_string(minor) +
           " compatibility profile";
}

} // namespace

// The window's pixel layout: every window and context of the device is made with the same
// one (some drivers keep one configuration for all, and a context must match its window's).
void SetWindowAttributes() {
    // SDL keeps these attributes as global state until they are changed, so a version or profile
    // asked for by an earlier SetContextAttributes would still apply without the reset.
    // OfferedVersion depends on that to ask for no version at all.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Our own framebuffer objects hold depth and stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

namespace {

// Must run before SDL_GL_CreateContext, which reads the attributes at the moment of the call.
void SetContextAttributes(std::uint32_t major, std::uint32_t minor) {
    // Comes first because it resets every attribute; run after the lines below, it would wipe the
    // version and profile again.
    SetWindowAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, static_cast<int>(major));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, static_cast<int>(minor));
    // A context released without a flush can go to the present thread with the frame's
    // pixels still to draw (GlContext::Present).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RELEASE_BEHAVIOR, SDL_GL_CONTEXT_RELEASE_BEHAVIOR_NONE);
}

// What the driver offers without asking for a version, for the message when it falls short.
std::string OfferedVersion(SDL_Window* window) {
    // Replaces the version request that has just failed, so that the driver is free to give
    // whatever context it makes by default.
    SetWindowAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        return "no OpenGL context at all";
    }
    std::string text = "unknown";
    // Fetched by hand because no GlContext, and so no loaded function table, exists for this
    // short-lived context.
    auto getString =
        reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
    if (getString && getString(GL_VERSION)) {
        // Copied into the string before the context is deleted, because the text glGetString
        // points to belongs to the driver and need not outlive the context.
        text = reinterpret_cast<const char*>(getString(GL_VERSION));
    }
    SDL_GL_DeleteContext(context);
    return text;
}

// Asks for the extensions one by one by index and compares whole names, so a name that is only the
// beginning of a longer one does not match. The context must be current and its entry points
// loaded. If the count query writes nothing, the count stays 0 and the answer is false.
bool HasExtension(const gl::GlApi& gl, const char* name) {
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* text = gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (text && std::strcmp(reinterpret_cast<const char*>(text), name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// A context of the required version on the window with every entry point loaded; null
// with the reason in `error`.
GlContextPtr MakeContext(SDL_Window* window, const D3D9GlSetup& setup, std::string& error) {
    // SDL counts the starts of a subsystem, so this adds one to the video count even when the
    // caller has already started it. The failure of SDL_GL_CreateContext below gives that one
    // back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    const std::string needed = VersionText(setup.m_uiRequiredMajor, setup.m_uiRequiredMinor);
    SetContextAttributes(setup.m_uiRequiredMajor, setup.m_uiRequiredMinor);
    SDL_GLContext raw = SDL_GL_CreateContext(window);
    if (!raw) {
        // Read before OfferedVersion runs, because its own SDL calls can replace the error text
        // that explains the first failure.
        const std::string sdlError = SDL_GetError();
        error = needed + " is needed; the driver offers \"" + OfferedVersion(window) + "\" (" +
                sdlError + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Once OpenGL has run, SDL's video part and the driver stay loaded for the rest of the
    // process: reloading the driver for every device is slow. SDL unloads the driver with
    // the last OpenGL window unless someone else holds it, so we hold it once.
    static const bool s_bVideoKept =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)s_bVideoKept;
    auto context = std::make_shared<GlContext>(window, raw);
    std::string missing;
    // SDL_GL_CreateContext left the new context current on this thread, which the loading and the
    // queries below need.
    if (!context->m_kApi.Load(missing)) {
        error = needed + " is needed; the driver lacks " + missing;
        return nullptr;
    }
    // The version asked for is only a request to the driver, so what the context reports about
    // itself is compared as well.
    const char* version = reinterpret_cast<const char*>(context->m_kApi.GetString(GL_VERSION));
    // GlVersionAtLeast refuses a null string, so past this check `version` is not null and the
    // extension message can append it without a test of its own.
    if (!GlVersionAtLeast(version, setup.m_uiRequiredMajor, setup.m_uiRequiredMinor)) {
        error = needed + " is needed; the driver offers \"" + (version ? version : "?") + "\"";
        return nullptr;
    }
    for (const char* extension : kRequiredExtensions) {
        if (!HasExtension(context->m_kApi, extension)) {
            error = needed + " with " + extension + " is needed; the driver (\"" + version +
                    "\") lacks it";
            return nullptr;
        }
    }
    // Flushing is the default behaviour, so it is assumed unless the driver has the extension and
    // reports otherwise. A driver that ignores the release attribute thus ends with both flags
    // below false, and the device presents on its own thread only if the setup asks for it and the
    // context reports GL_NONE.
    GLint release = GL_CONTEXT_RELEASE_BEHAVIOR_FLUSH;
    if (HasExtension(context->m_kApi, "GL_KHR_context_flush_control")) {
        context->m_kApi.GetIntegerv(GL_CONTEXT_RELEASE_BEHAVIOR, &release);
    }
    context->m_bReleasesWithoutFlush = release == GL_NONE;
    context->m_bPresentsAway = setup.m_bPresentOnOwnThread && context->m_bReleasesWithoutFlush;
    return context;
}

namespace {

// The first probe's answer, kept for the process (the driver does not change while the
// program runs): every later factory of the same required version takes its profile
// without opening a window, and the first device made takes over its context, so that
// OpenGL starts once.
struct GlProbe {
    std::mutex m_kMutex;
    // Set after a probe has succeeded. A failed probe leaves the cached answer as it was, so the
    // next factory of that version tries again.
    bool m_bValid = false;
    std::uint32_t m_uiMajor = 0;
    std::uint32_t m_uiMinor = 0;
    D3D9NullProfile m_kProfile;
    // The probe's hidden window and its context until a device adopts the context.
    SDL_Window* m_pkWindow = nullptr;
    // Becomes null when a device adopts it, while the version and profile above stay valid. An
    // empty pointer therefore does not mean that a new probe is needed.
    GlContextPtr m_spContext;
};

// The first call creates the object, and C++ guards that step against several threads. The fields
// have no such guard: hold m_kMutex while reading or writing them.
GlProbe& Probe() {
    // Never destroyed: a context must not be deleted after SDL has shut down at exit.
    static GlProbe* probe = new GlProbe;
    return *probe;
}

// The probe's context for a device on `window` when one waits for the setup's version,
// made current there; null otherwise.
GlContextPtr AdoptProbeContext(SDL_Window* window, const D3D9GlSetup& setup) {
    GlProbe& probe = Probe();
    std::lock_guard<std::mutex> guard(probe.m_kMutex);
    // The version must match exactly. A waiting 4.6 context is not given to a setup that requires
    // 4.5; that device makes its own.
    if (!probe.m_spContext || probe.m_uiMajor != setup.m_uiRequiredMajor ||
        probe.m_uiMinor != setup.m_uiRequiredMinor) {
        return nullptr;
    }
    // The move empties the cache, so one context can never go to two devices: the second device
    // finds null here and gets a fresh context from MakeContext.
    GlContextPtr context = std::move(probe.m_spContext);
    if (SDL_GL_MakeCurrent(window, context->m_pkContext) != 0) {
        // Windows and contexts share one pixel layout, so this should not happen; the
        // device then makes a context of its own.
        SDL_GL_MakeCurrent(probe.m_pkWindow, context->m_pkContext);
        // Put back with its hidden window still alive, so the cache is whole again and a later
        // device can try to adopt it.
        probe.m_spContext = std::move(context);
        return nullptr;
    }
    // The context must point at the device's window before the hidden one is destroyed, or it
    // would keep a dangling window pointer.
    context->m_pkWindow = window;
    // Worked out again because the cache matches on the version alone: the setup that probed may
    // have left presenting on an own thread off while this device's setup turns it on.
    context->m_bPresentsAway = setup.m_bPresentOnOwnThread && context->m_bReleasesWithoutFlush;
    SDL_DestroyWindow(probe.m_pkWindow);
    probe.m_pkWindow = nullptr;
    return context;
}

// What the device can do, from the context's limits.
D3D9NullProfile MakeGlProfile(const gl::GlApi& gl) {
    // The "modern" null profile supplies whatever is not set below. It must exist, since the
    // result is dereferenced without a check.
    D3D9NullProfile p = *FindD3D9NullProfile("modern");
    p.m_kName = "gl";
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    p.m_kDescription = std::string("OpenGL ") + (renderer ? renderer : "device");
    // The limits start at 0, so a query that writes nothing falls to the lower bound of its clamp.
    GLint maxTexture = 0;
    GLint maxBuffers = 0;
    GLint maxUnits = 0;
    GLint maxVolume = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    gl.GetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &maxVolume);
    gl.GetIntegerv(GL_MAX_DRAW_BUFFERS, &maxBuffers);
    gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &maxUnits);
    D3DCAPS9& c = p.m_kCaps;
    // The clamps keep the caps within a range fixed here, whatever the driver reports: a texture
    // limit of 16384 is offered as 8192, and 8 draw buffers as 4 render targets.
    c.MaxTextureWidth = c.MaxTextureHeight =
        static_cast<std::uint32_t>(std::clamp(maxTexture, 256, 8192));
    c.MaxVolumeExtent = static_cast<std::uint32_t>(std::clamp(maxVolume, 16, 2048));
    c.NumSimultaneousRTs = static_cast<std::uint32_t>(std::clamp(maxBuffers, 1, 4));
    c.MaxTextureBlendStages = c.MaxSimultaneousTextures =
        static_cast<std::uint32_t>(std::clamp(maxUnits, 1, 8));
    c.MaxStreamStride = 2048;
    // The stage combiners map every basic operation and texture-alpha blending; no bump.
    c.TextureOpCaps = D3DTEXOPCAPS_BASIC | D3DTEXOPCAPS_BLENDTEXTUREALPHA;
    // The compatibility profile has no vertex blending: the device blends up to four world
    // matrices itself (D3D9GlBlend.cpp); indexed blending is not offered.
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 0;
    c.Caps2 &= ~D3DCAPS2_FULLSCREENGAMMA;
    // These formats are added to those of the base profile, while the depth formats below replace
    // the base list completely.
    p.m_kTextureFormats.insert(p.m_kTextureFormats.end(),
                               {D3DFMT_DXT2, D3DFMT_DXT4, D3DFMT_X4R4G4B4, D3DFMT_A8B8G8R8,
                                D3DFMT_X8B8G8R8, D3DFMT_A2B10G10R10, D3DFMT_A16B16G16R16,
                                D3DFMT_R8G8B8});
    p.m_kDepthFormats = {D3DFMT_D16_LOCKABLE, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    // The back buffer is our own single-sampled framebuffer object.
    p.m_uiMultiSampleTypes = 0;
    p.m_uiNonMaskableQualityLevels = 0;
    p.m_bReferenceCreates = false;
    return p;
}

// Question methods forward to m_pkQueries, a null-device factory built from the same profile; only
// CreateDevice touches OpenGL. The object owns one reference to m_pkQueries and one start of SDL's
// video part, both taken in CreateGlDirect3D9 and given back in the destructor.
class GlDirect3D9 final : public GlObject<IDirect3D9> {
public:
    GlDirect3D9(const D3D9GlSetup& setup, D3D9NullProfile profile, IDirect3D9* queries)
        : m_kSetup(setup), m_kProfile(std::move(profile)), m_pkQueries(queries) {}
    ~GlDirect3D9() override {
        m_pkQueries->Release();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The adapter and format questions are answered from the profile, as the null device
    // answers them.
    std::uint32_t GetAdapterCount() override { return m_pkQueries->GetAdapterCount(); }
    HRESULT GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                 D3DADAPTER_IDENTIFIER9* identifier) override {
        const HRESULT result = m_pkQueries->GetAdapterIdentifier(adapter, flags, identifier);
        // The identifier is changed only after the inner call has accepted the arguments, so a bad
        // adapter or pointer gets the inner factory's error and nothing is written here.
        if (Succeeded(result)) {
            std::snprintf(identifier->Driver, sizeof(identifier->Driver), "opengl");
        }
        return result;
    }
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) override {
        return m_pkQueries->GetAdapterModeCount(adapter, format);
    }
    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t mode,
                             D3DDISPLAYMODE* displayMode) override {
        return m_pkQueries->EnumAdapterModes(adapter, format, mode, displayMode);
    }
    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) override {
        return m_pkQueries->GetAdapterDisplayMode(adapter, mode);
    }
    HRESULT CheckDeviceType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            D3DFORMAT backBufferFormat, std::int32_t windowed) override {
        return m_pkQueries->CheckDeviceType(adapter, type, adapterFormat, backBufferFormat,
                                            windowed);
    }
    HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                              std::uint32_t usage, D3DRESOURCETYPE resourceType,
                              D3DFORMAT checkFormat) override {
        return m_pkQueries->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType,
                                              checkFormat);
    }
    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, D3DDEVTYPE type,
                                       D3DFORMAT surfaceFormat, std::int32_t windowed,
                                       D3DMULTISAMPLE_TYPE multiSample,
                                       std::uint32_t* qualityLevels) override {
        return m_pkQueries->CheckDeviceMultiSampleType(adapter, type, surfaceFormat, windowed,
                                                       multiSample, qualityLevels);
    }
    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override {
        return m_pkQueries->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                                   depthStencilFormat);
    }
    HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        return m_pkQueries->GetDeviceCaps(adapter, type, caps);
    }

    // Checks the arguments, fits the present parameters to the window and desktop, obtains a
    // context and then builds the device. The output pointer is cleared early, so a later failure
    // leaves it null. The argument checks return without changing the back end's error text; a
    // failed context or framebuffer sets it, and success clears it.
    HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                         std::uint32_t behaviour, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override {
        if (!parameters || !device) {
            return D3DERR_INVALIDCALL;
        }
        *device = nullptr;
        // An HWND here carries an SDL_Window pointer, as CreateRenderWindow returns it. The focus
        // window serves when the parameters name no device window.
        auto* window = static_cast<SDL_Window*>(
            parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow);
        const std::uint32_t processing =
            behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
        // Exactly one vertex processing flag must be set. Clearing the lowest set bit with `x & (x
        // - 1)` leaves 0 for a single flag; software and hardware together are 0x60, and 0x60 &
        // 0x5F is 0x40, so the call is refused. Zero passes that test and is caught separately.
        if (!window || adapter >= GetAdapterCount() || (processing & (processing - 1)) != 0 ||
            processing == 0) {
            return D3DERR_INVALIDCALL;
        }
        if (type != D3DDEVTYPE_HAL) {
            return D3DERR_NOTAVAILABLE;
        }
        D3DDISPLAYMODE desktop{};
        Modes()->GetDesktopMode(adapter, desktop);
        int width = 0;
        int height = 0;
        GetWindowClientSize(window, width, height);
        // A copy, because the window size belongs to this device alone; the factory's profile
        // stays as probed for the next one.
        D3D9NullProfile profile = m_kProfile;
        // A window may report a size of 0, so at least one pixel is passed on.
        profile.m_uiWindowWidth = static_cast<std::uint32_t>(std::max(width, 1));
        profile.m_uiWindowHeight = static_cast<std::uint32_t>(std::max(height, 1));
        const HRESULT adjusted = null_d3d9::AdjustPresentParameters(profile, Modes().get(), adapter,
                                                                    desktop, *parameters);
        if (Failed(adjusted)) {
            return adjusted;
        }
        std::string error;
        // Adoption comes first so that the first device reuses the probe's context. It returns
        // null without a reason, and MakeContext fills `error` only if it fails too.
        GlContextPtr context = AdoptProbeContext(window, m_kSetup);
        if (!context) {
            context = MakeContext(window, m_kSetup, error);
        }
        if (!context) {
            SetBackEndError(error);
            return D3DERR_NOTAVAILABLE;
        }
        D3DCAPS9 caps = profile.m_kCaps;
        caps.DeviceType = D3DDEVTYPE_HAL;
        caps.AdapterOrdinal = adapter;
        auto* created = new GlDevice(context, caps, Modes(), profile, adapter, desktop);
        if (!created->Initialize(*parameters)) {
            created->Release();
            SetBackEndError("the device's framebuffer objects could not be made");
            return D3DERR_OUTOFVIDEOMEMORY;
        }
        SetBackEndError("");
        *device = created;
        return D3D_OK;
    }

    // Not null: CreateGlDirect3D9 fills in a source before it builds the factory.
    std::shared_ptr<const DisplayModeSource>& Modes() { return m_kSetup.m_spModes; }

private:
    D3D9GlSetup m_kSetup;
    D3D9NullProfile m_kProfile;
    IDirect3D9* m_pkQueries;
};

} // namespace
} // namespace gl_d3d9

bool GlVersionAtLeast(const char* version, std::uint32_t major, std::uint32_t minor) {
    if (!version) {
        return false;
    }
    unsigned long found = 0;
    unsigned long foundMinor = 0;
    char* end = nullptr;
    found = std::strtoul(version, &end, 10);
    if (end == version || *end != '.') {
        return false;
    }
    const char* minorText = end + 1;
    foundMinor = std::strtoul(minorText, &end, 10);
    if (end == minorText) {
        return false;
    }
    return found > major || (found == major && foundMinor >= minor);
}

IDirect3D9* CreateGlDirect3D9(const D3D9GlSetup& setup) {
    using namespace gl_d3d9;
    // The caller's setup is const, so a copy is kept where a missing display mode source can be
    // filled in.
    D3D9GlSetup kept = setup;
    // This start belongs to the factory: the failure paths below give it back, and on success the
    // GlDirect3D9 destructor does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetBackEndError(std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    if (!kept.m_spModes) {
        kept.m_spModes = std::make_shared<SdlDisplayModeSource>();
    }
    D3D9NullProfile profile;
    GlProbe& cache = Probe();
    // Held through the whole probe, so two factories made at once do not both open a window: the
    // second waits and then finds the answer. MakeContext does not take this mutex, and
    // AdoptProbeContext, which does, must not be called while it is held.
    std::unique_lock<std::mutex> guard(cache.m_kMutex);
    if (cache.m_bValid && cache.m_uiMajor == kept.m_uiRequiredMajor &&
        cache.m_uiMinor == kept.m_uiRequiredMinor) {
        profile = cache.m_kProfile;
    } else {
        // A hidden window and a context tell whether OpenGL is there and what it can do.
        SetWindowAttributes();
        SDL_Window* probe =
            SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!probe) {
            SetBackEndError(std::string("no window for OpenGL: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        std::string error;
        GlContextPtr context = MakeContext(probe, kept, error);
        if (!context) {
            // The cache has not been touched yet, so only this probe's window and the factory's
            // video start need undoing.
            SDL_DestroyWindow(probe);
            SetBackEndError(error);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        profile = MakeGlProfile(context->m_kApi);
        // An earlier probe's context (of another version) that no device took goes.
        cache.m_spContext = nullptr;
        // Destroyed after the old context was let go, since that context was made on this window.
        // It is null if a device adopted the context.
        if (cache.m_pkWindow) {
            SDL_DestroyWindow(cache.m_pkWindow);
        }
        cache.m_bValid = true;
        cache.m_uiMajor = kept.m_uiRequiredMajor;
        cache.m_uiMinor = kept.m_uiRequiredMinor;
        cache.m_kProfile = profile;
        cache.m_pkWindow = probe;
        cache.m_spContext = std::move(context);
    }
    guard.unlock();
    SetBackEndError("");
    // The profile is copied here and moved into the factory on the next line, so the order of the
    // two matters. Both factories share the same display mode source.
    IDirect3D9* queries = CreateNullDirect3D9(D3D9NullSetup{profile, kept.m_spModes, nullptr});
    return new GlDirect3D9(kept, std::move(profile), queries);
}

// The returned function owns its copy of the setup and can outlive the caller's. Each call with
// the expected SDK version makes a new factory; another version gives null and leaves the back
// end's error text unchanged.
Direct3DCreate9Function MakeGlDirect3DCreate9(D3D9GlSetup setup) {
    return [setup = std::move(setup)](std::uint32_t sdkVersion) -> IDirect3D9* {
        if (sdkVersion != D3D_SDK_VERSION) {
            return nullptr;
        }
        return CreateGlDirect3D9(setup);
    };
}

// Returns an SDL_Window as an HWND, or null with the reason in the back end's error text. Each
// window holds one start of SDL's video part, so it must be closed with DestroyRenderWindow, which
// gives that back.
HWND CreateRenderWindow(const char* title, std::uint32_t width, std::uint32_t height, bool shown) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gl_d3d9::SetBackEndError(std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // Needed before the window is created, because SDL picks the window's pixel format from the
    // attributes set at that time.
    gl_d3d9::SetWindowAttributes();
    SDL_Window* window =
        SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         static_cast<int>(width), static_cast<int>(height),
                         SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    if (!window) {
        gl_d3d9::SetBackEndError(std::string("no window for OpenGL: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    RememberAskedClientSize(window, static_cast<int>(width), static_cast<int>(height));
    return window;
}

void DestroyRenderWindow(HWND window) {
    if (window) {
        // Presents can run on a thread of their own, so they are finished before the window they
        // draw to is destroyed.
        gl_d3d9::FinishPresents();
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::uint32_t GetGlD3D9ObjectCount() {
    return gl_d3d9::LiveObjects().load();
}

// The cast is unchecked, so the device must be a non-null GlDevice; IsGlDeviceHoldingDraws has the
// same requirement. The other device functions here use dynamic_cast.
std::uint64_t GetGlRepeatedFrameCount(IDirect3DDevice9* device) {
    return static_cast<gl_d3d9::GlDevice*>(device)->GetRepeatedFrameCount();
}

// For a null pointer or a device of another back end the dynamic_cast gives null and the count is
// 0, so a caller cannot tell that case from a device that has counted nothing. The other counters
// that use this cast do the same.
std::uint64_t GetGlRestedFrameCount(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->GetRestedFrameCount() : 0;
}

bool IsGlDeviceHoldingDraws(IDirect3DDevice9* device) {
    return static_cast<gl_d3d9::GlDevice*>(device)->IsHoldingDraws();
}

bool IsGlPresentingOnOwnThread(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl && gl->PresentsOnOwnThread();
}

std::uint64_t GetGlClippedFrameCount(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->GetClippedFrameCount() : 0;
}

std::uint64_t GetGlClippedPixelCount(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->GetClippedPixelCount() : 0;
}

std::uint64_t GetGlDrawCallCount(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->GetDrawCallCount() : 0;
}

std::uint64_t GetGlPrimitiveCount(IDirect3DDevice9* device) {
    const auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->GetPrimitiveCount() : 0;
}

std::vector<double> TakeGlPresentMilliseconds() {
    return gl_d3d9::TakePresentMilliseconds();
}

void SetGlClippedRedraw(IDirect3DDevice9* device, bool allowed) {
    if (auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device)) {
        gl->SetClippedRedraw(allowed);
    }
}

// False also when the device is null or not a GlDevice, not only when the copy itself fails.
bool MakeGlFittedCopy(IDirect3DDevice9* device, int width, int height) {
    auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl && gl->MakeFittedCopyForTest(width, height);
}

bool RemakeGlFittedParts(IDirect3DDevice9* device, const RECT* parts, std::uint32_t count) {
    auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl && gl->RemakeFittedPartsForTest(parts, count);
}

// An empty vector is the answer for a null device or one of another back end.
std::vector<std::uint32_t> ReadGlFittedCopy(IDirect3DDevice9* device) {
    auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device);
    return gl ? gl->ReadFittedCopyForTest() : std::vector<std::uint32_t>{};
}

// Does nothing for a null device or one of another back end, so callers need not know which kind
// they hold.
void SetGlNextDrawBound(IDirect3DDevice9* device, const float low[3], const float high[3],
                        const D3DMATRIX& toClip) {
    if (auto* gl = dynamic_cast<gl_d3d9::GlDevice*>(device)) {
        gl->SetNextDrawBound(low, high, toClip);
    }
}

} // namespace platform
