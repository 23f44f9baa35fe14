/*
 * Answers Direct3D 9 adapter and capability questions from a stored profile and a source of
 * display modes, and creates null devices, without calling any real driver.
 * MakeNullDirect3DCreate9 wraps a setup in a function object that stands in for Direct3DCreate9;
 * calling it yields a NullDirect3D9 holding its own copy of that setup. The query methods compute
 * a result from the profile and the modes, then pass it through Query, which logs it only when the
 * log asks for queries. CreateDevice is logged whenever there is a log, and it hands a fresh
 * DeviceState to the device it makes.
 */
#include "platform/D3D9NullObjects.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {
namespace null_d3d9 {
namespace {

// Formats accepted as an adapter format. D3DFMT_A8R8G8B8 is not among them, so it can pass only as
// a back-buffer or render-target format listed in the profile.
bool IsDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ||
           format == D3DFMT_A2R10G10B10;
}

// The vertex-processing kind of a behaviour word as a profile bit; 0 when the word names
// none, several, or a pure device without hardware processing.
std::uint32_t VertexProcessingBit(std::uint32_t behaviour) {
    const bool software = (behaviour & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    const bool hardware = (behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) != 0;
    const bool mixed = (behaviour & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    const bool pure = (behaviour & D3DCREATE_PUREDEVICE) != 0;
    // The bools add up as integers, so the sum is 1 only when exactly one kind is set: hardware
    // with mixed gives 2 and returns 0. Software with the pure flag passes the sum but fails the
    // second test. Other behaviour flags are masked out beforehand and have no influence.
    if (software + hardware + mixed != 1 || (pure && !hardware)) {
        return 0;
    }
    if (pure) {
        return D3D9NullProfile::VP_PURE_HARDWARE;
    }
    // Exactly one kind is set by now, so software is what remains when neither hardware nor mixed
    // is.
    return hardware ? D3D9NullProfile::VP_HARDWARE
                    : (mixed ? D3D9NullProfile::VP_MIXED : D3D9NullProfile::VP_SOFTWARE);
}

// No method changes m_kSetup after construction, so the answers vary only with what the mode
// source reports.
class NullDirect3D9 final : public NullObject<IDirect3D9> {
public:
    explicit NullDirect3D9(const D3D9NullSetup& setup) : m_kSetup(setup) {}

    std::uint32_t GetAdapterCount() override {
        // Without a mode source there are no adapters, which makes ValidAdapter refuse every
        // index.
        const std::uint32_t count = m_kSetup.m_spModes ? m_kSetup.m_spModes->GetAdapterCount() : 0;
        Query(D3D_OK, "GetAdapterCount() = %u", count);
        return count;
    }

    HRESULT GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                 D3DADAPTER_IDENTIFIER9* identifier) override {
        HRESULT result = D3D_OK;
        if (!identifier || !ValidAdapter(adapter)) {
            result = D3DERR_INVALIDCALL;
        } else {
            // Clearing first makes the fields not written below, such as the version and the
            // vendor and device ids, read as zero. On failure the caller's structure is left
            // untouched.
            std::memset(identifier, 0, sizeof(*identifier));
            std::snprintf(identifier->Driver, sizeof(identifier->Driver), "null_d3d9");
            std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                          Profile().m_kDescription.c_str());
            // Device names count from 1, so adapter 0 becomes "DISPLAY1".
            std::snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "DISPLAY%u",
                          adapter + 1);
        }
        return Query(result, "GetAdapterIdentifier(%u, 0x%X)", adapter, flags);
    }

    // Uses the same format filter as EnumAdapterModes, so the valid indices there run from 0 to
    // this count minus 1. An unmatched format gives 0.
    std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) override {
        std::uint32_t count = 0;
        for (const D3DDISPLAYMODE& mode : Modes(adapter)) {
            count += mode.Format == format ? 1 : 0;
        }
        Query(D3D_OK, "GetAdapterModeCount(%u, %u) = %u", adapter, format, count);
        return count;
    }

    HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t index,
                             D3DDISPLAYMODE* displayMode) override {
        HRESULT result = D3DERR_INVALIDCALL;
        std::uint32_t seen = 0;
        for (const D3DDISPLAYMODE& mode : Modes(adapter)) {
            // The order of the tests matters: seen advances only on modes of the wanted format.
            // With formats A, B, A and a request for A at index 1, the first mode raises seen to
            // 1, the second is skipped and the third is returned. A null displayMode never
            // matches, so the result stays D3DERR_INVALIDCALL.
            if (mode.Format == format && seen++ == index && displayMode) {
                *displayMode = mode;
                result = D3D_OK;
                break;
            }
        }
        return Query(result, "EnumAdapterModes(%u, %u, %u)", adapter, format, index);
    }

    HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) override {
        const bool found =
            mode && m_kSetup.m_spModes && m_kSetup.m_spModes->GetDesktopMode(adapter, *mode);
        return Query(found ? D3D_OK : D3DERR_INVALIDCALL, "GetAdapterDisplayMode(%u)", adapter);
    }

    HRESULT CheckDeviceType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            D3DFORMAT backBufferFormat, std::int32_t windowed) override {
        HRESULT result = CheckAdapterAndType(adapter, type);
        if (Succeeded(result)) {
            D3DDISPLAYMODE desktop{};
            // m_spModes can be used without a test here because CheckAdapterAndType succeeds only
            // when it is set.
            m_kSetup.m_spModes->GetDesktopMode(adapter, desktop);
            // A windowed device has to share the desktop's format, while a full-screen one needs
            // at least one adapter mode in the format. On an X8R8G8B8 desktop, R5G6B5 is therefore
            // refused windowed but may be accepted full screen.
            const bool display = IsDisplayFormat(adapterFormat) &&
                                 (windowed ? adapterFormat == desktop.Format
                                           : GetModeCountQuietly(adapter, adapterFormat) > 0);
            // D3DFMT_UNKNOWN stands for the desktop's format and is meaningful only in a window,
            // so full screen must name a format from the profile.
            const bool backBuffer = Contains(Profile().m_kRenderTargetFormats, backBufferFormat) ||
                                    (windowed && backBufferFormat == D3DFMT_UNKNOWN);
            result = (display && backBuffer) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        return Query(result, "CheckDeviceType(%u, %u, %u, %u, %d)", adapter, type, adapterFormat,
                     backBufferFormat, windowed);
    }

    HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                              std::uint32_t usage, D3DRESOURCETYPE resourceType,
                              D3DFORMAT checkFormat) override {
        HRESULT result = CheckAdapterAndType(adapter, type);
        if (Succeeded(result)) {
            result =
                FormatUsable(usage, resourceType, checkFormat) && IsDisplayFormat(adapterFormat)
                    ? D3D_OK
                    : D3DERR_NOTAVAILABLE;
        }
        return Query(result, "CheckDeviceFormat(%u, %u, %u, 0x%X, %u, %u)", adapter, type,
                     adapterFormat, usage, resourceType, checkFormat);
    }

    HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, D3DDEVTYPE type,
                                       D3DFORMAT surfaceFormat, std::int32_t windowed,
                                       D3DMULTISAMPLE_TYPE multiSample,
                                       std::uint32_t* qualityLevels) override {
        HRESULT result = CheckAdapterAndType(adapter, type);
        std::uint32_t levels = 0;
        if (Succeeded(result)) {
            const bool surface = Contains(Profile().m_kRenderTargetFormats, surfaceFormat) ||
                                 Contains(Profile().m_kDepthFormats, surfaceFormat);
            // Type n is tested as bit n - 1 of the mask, so four samples look at 1u << 3, or 0x8.
            // D3DMULTISAMPLE_NONE must be tested first: it is 0, and t - 1 would wrap to an
            // invalid shift count. The limit of 16 keeps the shift at 15 or less.
            const std::uint32_t t = multiSample;
            const bool supported =
                t == D3DMULTISAMPLE_NONE ||
                (t <= 16 && (Profile().m_uiMultiSampleTypes & (1u << (t - 1))) != 0);
            if (surface && supported) {
                // Only the non-maskable type has a profile-defined number of quality levels; the
                // others report one.
                levels =
                    t == D3DMULTISAMPLE_NONMASKABLE ? Profile().m_uiNonMaskableQualityLevels : 1;
            } else {
                result = D3DERR_NOTAVAILABLE;
            }
        }
        // The level count is optional for the caller and is written only on success.
        if (qualityLevels && Succeeded(result)) {
            *qualityLevels = levels;
        }
        return Query(result, "CheckDeviceMultiSampleType(%u, %u, %u, %d, %u)", adapter, type,
                     surfaceFormat, windowed, multiSample);
    }

    HRESULT CheckDepthStencilMatch(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override {
        HRESULT result = CheckAdapterAndType(adapter, type);
        if (Succeeded(result)) {
            // The bit-depth rule applies only when the profile asks for it. Then a 32-bit colour
            // format with a 16-bit depth format is refused, even if the profile lists both.
            const bool sameBits = !Profile().m_bDepthMatchesColourBits ||
                                  D3DFormatBits(renderTargetFormat) == D3DFormatBits(depthStencilFormat);
            result = Contains(Profile().m_kRenderTargetFormats, renderTargetFormat) &&
                             Contains(Profile().m_kDepthFormats, depthStencilFormat) && sameBits
                         ? D3D_OK
                         : D3DERR_NOTAVAILABLE;
        }
        return Query(result, "CheckDepthStencilMatch(%u, %u, %u, %u, %u)", adapter, type,
                     adapterFormat, renderTargetFormat, depthStencilFormat);
    }

    HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        HRESULT result = caps ? CheckAdapterAndType(adapter, type) : D3DERR_INVALIDCALL;
        if (Succeeded(result)) {
            *caps = Profile().m_kCaps;
            // The profile's caps serve every adapter and device type, so these two fields are
            // overwritten in the copy to match the request.
            caps->DeviceType = type;
            caps->AdapterOrdinal = adapter;
        }
        return Query(result, "GetDeviceCaps(%u, %u)", adapter, type);
    }

    HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                         std::uint32_t behaviour, D3DPRESENT_PARAMETERS* parameters,
                         IDirect3DDevice9** device) override {
        if (!parameters || !device) {
            return Record(m_kSetup.m_spLog.get(), D3DERR_INVALIDCALL, "CreateDevice(null)");
        }
        // TryCreateDevice may rewrite the caller's parameters, so a copy is taken first and the
        // log shows what was asked for rather than what was filled in.
        const D3DPRESENT_PARAMETERS asked = *parameters;
        const HRESULT result =
            TryCreateDevice(adapter, type, focusWindow, behaviour, *parameters, device);
        return Record(m_kSetup.m_spLog.get(), result,
                      "CreateDevice(%u, %u, 0x%X, %ux%u, fmt %u, count %u, ms %u/%u, swap %u, "
                      "windowed %d, depth %d/%u, flags 0x%X, refresh %u, interval 0x%X)",
                      adapter, type, behaviour, asked.BackBufferWidth, asked.BackBufferHeight,
                      asked.BackBufferFormat, asked.BackBufferCount, asked.MultiSampleType,
                      asked.MultiSampleQuality, asked.SwapEffect, asked.Windowed,
                      asked.EnableAutoDepthStencil, asked.AutoDepthStencilFormat, asked.Flags,
                      asked.FullScreen_RefreshRateInHz, asked.PresentationInterval);
    }

private:
    const D3D9NullProfile& Profile() const { return m_kSetup.m_kProfile; }

    // Null when there is no log or when it does not record queries; Query then skips the
    // formatting altogether.
    D3D9CallLog* QueryLog() const {
        D3D9CallLog* log = m_kSetup.m_spLog.get();
        return (log && log->m_bRecordQueries) ? log : nullptr;
    }

    // The attribute counts the implicit this as argument 1, which makes the format string argument
    // 3 and the first variadic argument 4.
    __attribute__((format(printf, 3, 4))) HRESULT Query(HRESULT result, const char* format, ...) {
        D3D9CallLog* log = QueryLog();
        if (!log) {
            return result;
        }
        char call[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(call, sizeof(call), format, args);
        va_end(args);
        // The text is already formatted and is passed as an argument to "%s", so a percent sign in
        // it is not read as a conversion. Calls longer than 255 characters are cut by vsnprintf.
        return Record(log, result, "%s", call);
    }

    bool ValidAdapter(std::uint32_t adapter) const {
        return m_kSetup.m_spModes && adapter < m_kSetup.m_spModes->GetAdapterCount();
    }

    std::vector<D3DDISPLAYMODE> Modes(std::uint32_t adapter) const {
        return m_kSetup.m_spModes ? m_kSetup.m_spModes->GetModes(adapter)
                                  : std::vector<D3DDISPLAYMODE>{};
    }

    // Counts like GetAdapterModeCount but without Query, so a CheckDeviceType call leaves no extra
    // entry in the log.
    std::uint32_t GetModeCountQuietly(std::uint32_t adapter, D3DFORMAT format) const {
        std::uint32_t count = 0;
        for (const D3DDISPLAYMODE& mode : Modes(adapter)) {
            count += mode.Format == format ? 1 : 0;
        }
        return count;
    }

    // Success guarantees a mode source and a valid adapter, which the callers rely on. Bad
    // arguments are D3DERR_INVALIDCALL, whereas a reference device the profile does not report is
    // D3DERR_NOTAVAILABLE. Device creation tests m_bReferenceCaps's counterpart,
    // m_bReferenceCreates, so a profile can report reference caps and still refuse to create the
    // device.
    HRESULT CheckAdapterAndType(std::uint32_t adapter, D3DDEVTYPE type) const {
        if (!ValidAdapter(adapter) || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) {
            return D3DERR_INVALIDCALL;
        }
        if (type == D3DDEVTYPE_REF && !Profile().m_bReferenceCaps) {
            return D3DERR_NOTAVAILABLE;
        }
        return D3D_OK;
    }

    // Resource type and dynamic usage can only rule a format out; the usage then picks the one
    // list that decides. Depth-stencil is tested before render target, so a request with both
    // flags is judged by the depth formats alone.
    bool FormatUsable(std::uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT format) const {
        const D3DCAPS9& caps = Profile().m_kCaps;
        if (resourceType == D3DRTYPE_CUBETEXTURE &&
            (caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP) == 0) {
            return false;
        }
        if (resourceType == D3DRTYPE_VOLUMETEXTURE &&
            (caps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP) == 0) {
            return false;
        }
        if ((usage & D3DUSAGE_DYNAMIC) && (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) == 0) {
            return false;
        }
        if (usage & D3DUSAGE_DEPTHSTENCIL) {
            return Contains(Profile().m_kDepthFormats, format);
        }
        if (usage & D3DUSAGE_RENDERTARGET) {
            return Contains(Profile().m_kRenderTargetFormats, format);
        }
        return Contains(Profile().m_kTextureFormats, format);
    }

    HRESULT TryCreateDevice(std::uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                            std::uint32_t behaviour, D3DPRESENT_PARAMETERS& parameters,
                            IDirect3DDevice9** device) {
        *device = nullptr;
        // Either window is enough: the focus window or the one named in the parameters.
        if (!ValidAdapter(adapter) || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) ||
            (!focusWindow && !parameters.hDeviceWindow)) {
            return D3DERR_INVALIDCALL;
        }
        if (type == D3DDEVTYPE_REF && !Profile().m_bReferenceCreates) {
            return D3DERR_NOTAVAILABLE;
        }
        // An ambiguous behaviour word is a bad call, while a clear one the profile lacks is merely
        // unavailable. Hardware with the pure flag maps to VP_PURE_HARDWARE alone, so a profile
        // offering only VP_HARDWARE refuses it.
        const std::uint32_t processing = VertexProcessingBit(behaviour);
        if (processing == 0) {
            return D3DERR_INVALIDCALL;
        }
        if ((Profile().m_uiVertexProcessing & processing) == 0) {
            return D3DERR_NOTAVAILABLE;
        }
        D3DDISPLAYMODE desktop{};
        m_kSetup.m_spModes->GetDesktopMode(adapter, desktop);
        // Works on the caller's structure in place, so after success the caller can read the
        // values the device was really given. It must run before CreateNullDevice, which expects
        // checked parameters.
        const HRESULT result = AdjustPresentParameters(Profile(), m_kSetup.m_spModes.get(), adapter,
                                                       desktop, parameters);
        if (Failed(result)) {
            return result;
        }
        // The state carries its own profile copy and shares the log and the mode source, so the
        // device does not depend on this object staying alive. Its m_pkDevice is still null at
        // this point.
        auto state = std::make_shared<DeviceState>();
        state->m_kProfile = Profile();
        state->m_spLog = m_kSetup.m_spLog;
        state->m_spModes = m_kSetup.m_spModes;
        state->m_uiAdapter = adapter;
        state->m_kDesktop = desktop;
        *device = CreateNullDevice(std::move(state), parameters);
        return D3D_OK;
    }

    // Held by value, so the shared pointers inside keep the log and the mode source alive as long
    // as this object.
    D3D9NullSetup m_kSetup;
};

} // namespace
} // namespace null_d3d9

// Nothing here keeps the pointer, so the new object belongs to the caller, who lets go of it
// through its reference count.
IDirect3D9* CreateNullDirect3D9(const D3D9NullSetup& setup) {
    return new null_d3d9::NullDirect3D9(setup);
}

Direct3DCreate9Function MakeNullDirect3DCreate9(D3D9NullSetup setup) {
    // The closure owns the setup and can be called repeatedly; each call builds a separate object
    // from it, all sharing one log and mode source. A wrong SDK version yields null before
    // anything is created, as with the real Direct3DCreate9.
    return [setup = std::move(setup)](std::uint32_t sdkVersion) -> IDirect3D9* {
        if (sdkVersion != D3D_SDK_VERSION) {
            return nullptr;
        }
        return CreateNullDirect3D9(setup);
    };
}

// Reads the atomic counter that NullObject passes to its reference-counted base. It is a snapshot:
// other threads may change the count right after the load.
std::uint32_t GetNullD3D9ObjectCount() {
    return null_d3d9::LiveObjects().load();
}

} // namespace platform
