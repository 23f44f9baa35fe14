/*
 * Translates the engine's creation options into the D3DPRESENT_PARAMETERS that Direct3D 9 expects.
 * Small helpers map the antialiasing mode, swap effect and presentation interval, and
 * InitializePresentParams fills the structure with their results, then corrects it against what
 * the device and adapter report. A missing framebuffer format, depth format or fullscreen mode
 * ends the call with false and an error string, while antialiasing, back buffer count, refresh
 * rate and presentation interval are adjusted instead. Nothing is created or reset here.
 */
#include "engine/renderer_dx9/NiDX9AdapterDesc.h"
#include "engine/renderer_dx9/NiDX9Globals.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

namespace {

// The quality bit wins over a sample count, because the rest of the mode is then a quality level.
// Otherwise 2 to 16 pass straight through, since the Direct3D enumerators equal their sample
// counts: mode 4 becomes D3DMULTISAMPLE_4_SAMPLES.
D3DMULTISAMPLE_TYPE MultiSampleTypeOf(std::uint32_t frameBufferMode) {
    if (frameBufferMode & NiDX9Renderer::FBMODE_QUALITY) {
        return D3DMULTISAMPLE_NONMASKABLE;
    }
    if (frameBufferMode >= 2 && frameBufferMode <= 16) {
        return static_cast<D3DMULTISAMPLE_TYPE>(frameBufferMode);
    }
    return D3DMULTISAMPLE_NONE;
}

// Direct3D 9 accepts multisampling only with the discard effect, so the requested effect counts
// only in the default and lockable modes.
D3DSWAPEFFECT SwapEffectOf(std::uint32_t swapEffect, std::uint32_t frameBufferMode) {
    if (frameBufferMode != NiDX9Renderer::FBMODE_DEFAULT &&
        frameBufferMode != NiDX9Renderer::FBMODE_LOCKABLE) {
        return D3DSWAPEFFECT_DISCARD;
    }
    switch (swapEffect) {
    case NiDX9Renderer::SWAPEFFECT_FLIP:
        return D3DSWAPEFFECT_FLIP;
    case NiDX9Renderer::SWAPEFFECT_COPY:
        return D3DSWAPEFFECT_COPY;
    default:
        return D3DSWAPEFFECT_DISCARD;
    }
}

std::uint32_t PresentationIntervalOf(std::uint32_t interval) {
    switch (interval) {
    case NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE:
        return D3DPRESENT_INTERVAL_IMMEDIATE;
    case NiDX9Renderer::PRESENT_INTERVAL_ONE:
        return D3DPRESENT_INTERVAL_ONE;
    case NiDX9Renderer::PRESENT_INTERVAL_TWO:
        return D3DPRESENT_INTERVAL_TWO;
    case NiDX9Renderer::PRESENT_INTERVAL_THREE:
        return D3DPRESENT_INTERVAL_THREE;
    case NiDX9Renderer::PRESENT_INTERVAL_FOUR:
        return D3DPRESENT_INTERVAL_FOUR;
    default:
        return D3DPRESENT_INTERVAL_DEFAULT;
    }
}

} // namespace

// A format failure leaves parameters untouched, but a failed mode search comes after the structure
// is written. A caller that needs the old values must keep a copy, as Recreate does.
bool NiDX9Renderer::InitializePresentParams(
    HWND deviceWindow, std::uint32_t width, std::uint32_t height, std::uint32_t useFlags,
    std::uint32_t frameBufferMode, std::uint32_t frameBufferFormat, std::uint32_t depthFormat,
    std::uint32_t backBufferCount, std::uint32_t swapEffect, std::uint32_t refreshRate,
    std::uint32_t presentationInterval, D3DPRESENT_PARAMETERS& parameters) const {
    const bool windowed = (useFlags & CREATE_FULLSCREEN) == 0;
    const std::uint32_t bits = (useFlags & CREATE_16BIT) ? 16 : 32;

    if (frameBufferFormat == FBFMT_UNKNOWN) {
        frameBufferFormat = m_pkDeviceDesc->GetDefaultFrameBufferFormat(windowed, bits);
        if (frameBufferFormat == FBFMT_UNKNOWN) {
            SetLastErrorString("Creation failed: Could not find desired framebuffer format");
            NiDX9Trace("NiDX9Renderer::Initialize> No matching framebuffer format available\n");
            return false;
        }
    }
    const D3DFORMAT backBufferFormat = GetD3DFormatFromFrameBufferFormat(frameBufferFormat);
    const D3DFORMAT displayFormat = GetAdapterFormatFor(frameBufferFormat);

    auto depth = static_cast<D3DFORMAT>(depthFormat);
    // An unknown format asks for the nearest match, with 8 stencil bits or none. The search runs,
    // and can fail the call, even when CREATE_NO_AUTO_DEPTH is set.
    if (depth == D3DFMT_UNKNOWN) {
        depth = m_pkDeviceDesc->GetNearestDepthStencilFormat(displayFormat, backBufferFormat, bits,
                                                             (useFlags & CREATE_STENCIL) ? 8 : 0);
        if (depth == D3DFMT_UNKNOWN) {
            SetLastErrorString("Creation failed: Could not find desired depth/stencil format");
            NiDX9Trace("NiDX9Renderer::Initialize> No matching depth/stencil format available\n");
            return false;
        }
    }

    parameters = D3DPRESENT_PARAMETERS{};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = backBufferFormat;
    parameters.MultiSampleType = MultiSampleTypeOf(frameBufferMode);
    // With the quality bit removed, what remains of the mode is the requested level; the other
    // types use level 0.
    parameters.MultiSampleQuality = parameters.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE
                                        ? (frameBufferMode & ~FBMODE_QUALITY)
                                        : 0;
    parameters.BackBufferCount = backBufferCount;
    parameters.EnableAutoDepthStencil = (useFlags & CREATE_NO_AUTO_DEPTH) == 0;
    parameters.Windowed = windowed;
    parameters.AutoDepthStencilFormat = depth;
    parameters.SwapEffect = SwapEffectOf(swapEffect, frameBufferMode);
    parameters.hDeviceWindow = deviceWindow;
    parameters.Flags = frameBufferMode == FBMODE_LOCKABLE ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    parameters.FullScreen_RefreshRateInHz = refreshRate;
    parameters.PresentationInterval = PresentationIntervalOf(presentationInterval);

    std::uint32_t qualityLevels = 0;
    if (Failed(NiDX9GetGlobals().m_pkD3D9->CheckDeviceMultiSampleType(
            m_uiAdapter, m_eDevType, backBufferFormat, windowed, parameters.MultiSampleType,
            &qualityLevels))) {
        NiDX9Trace("NiDX9Renderer::Initialize> Could not support requested antialiasing mode - "
                   "disabling\n");
        // Without multisampling no quality level but 0 is valid.
        parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
        parameters.MultiSampleQuality = 0;
    } else if (qualityLevels <= parameters.MultiSampleQuality) {
        // Valid levels run from 0 to qualityLevels - 1, so a request for 6 on a device that
        // reports 4 becomes 3. The test for zero keeps the unsigned subtraction from wrapping.
        parameters.MultiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
    }

    // Clamped to 1 to 3, the most Direct3D 9 takes here: 0 becomes 1 and 5 becomes 3.
    if (parameters.BackBufferCount == 0) {
        parameters.BackBufferCount = 1;
    } else if (parameters.BackBufferCount > 3) {
        parameters.BackBufferCount = 3;
    }

    if (windowed) {
        // Direct3D requires a zero refresh rate in windowed mode. The requested interval is
        // overridden as well.
        parameters.FullScreen_RefreshRateInHz = 0;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    } else {
        // FindMode gets a copy because it can change the rate; the comparison below needs the
        // original request.
        std::uint32_t rate = refreshRate;
        if (!m_pkAdapterDesc->FindMode(backBufferFormat, width, height, rate)) {
            SetLastErrorString("Creation failed: Could not match desired fullscreen mode");
            NiDX9Trace("NiDX9Renderer::Initialize> Could not find matching fullscreen display "
                       "mode\n");
            return false;
        }
        if (rate != refreshRate) {
            NiDX9Trace("NiDX9Renderer::Initialize> Could not match requested fullscreen refresh "
                       "rate - using closest\n");
        }
        parameters.FullScreen_RefreshRateInHz = rate;
        const std::uint32_t interval = parameters.PresentationInterval;
        // The caps are a bit mask. D3DPRESENT_INTERVAL_DEFAULT is 0 and matches no bit, so it
        // becomes interval one just like an unsupported request.
        if ((m_pkDeviceDesc->GetCaps().PresentationIntervals & interval) == 0) {
            parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        }
    }
    return true;
}
