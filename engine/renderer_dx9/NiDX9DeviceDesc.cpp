/*
 * Probes what one device type can do and answers later questions from the recorded results,
 * without asking Direct3D again. The device description reads the capabilities, then makes one
 * format entry for each display format that works in a window or full screen. Each format entry
 * tests render targets against depth formats and multisample types and keeps the outcome in a map
 * keyed by render-target format. Lookups go from display format to render target to depth entry,
 * and a gap on the way gives null, zero, false or the unknown format.
 */
#include "engine/renderer_dx9/NiDX9DeviceDesc.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// --- display formats ----------------------------------------------------------------------

NiDX9DeviceDesc::DisplayFormatInfo::DisplayFormatInfo(IDirect3D9* d3d, std::uint32_t adapter,
                                                      D3DDEVTYPE type, D3DFORMAT displayFormat,
                                                      bool windowed, bool fullscreen)
    : m_eFormat(displayFormat), m_ucWindowed(windowed ? 1 : 0), m_ucFullscreen(fullscreen ? 1 : 0) {
    // The engine numbers its frame-buffer formats from 1 to 17; each number is turned into a
    // Direct3D format before it is tested as a render target.
    for (std::uint32_t frameBuffer = 1; frameBuffer <= 17; ++frameBuffer) {
        const D3DFORMAT target = GetD3DFormatFromFrameBufferFormat(frameBuffer);
        if (Failed(d3d->CheckDeviceFormat(adapter, type, displayFormat, D3DUSAGE_RENDERTARGET,
                                          D3DRTYPE_SURFACE, target))) {
            continue;
        }
        // The braces zero every entry, so a depth format that fails the tests below reads as
        // unusable, with no multisample types.
        auto* info = new RenderTargetInfo{};
        bool matched = false;
        for (std::uint32_t d = 0; d < NI_DX9_DEPTH_FORMAT_COUNT; ++d) {
            const D3DFORMAT depth = g_aeNiDX9DepthStencilFormats[d];
            // A depth format has to pass two tests: it exists as a depth/stencil surface on this
            // display format, and it may be used together with this render target.
            if (Failed(d3d->CheckDeviceFormat(adapter, type, displayFormat, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depth)) ||
                Failed(d3d->CheckDepthStencilMatch(adapter, type, displayFormat, target, depth))) {
                continue;
            }
            matched = true;
            DepthEntry* entries[2] = {&info->m_akWindowed[d], &info->m_akFullscreen[d]};
            entries[0]->m_ucModeUsable = m_ucWindowed;
            entries[1]->m_ucModeUsable = m_ucFullscreen;
            for (int mode = 0; mode < 2; ++mode) {
                // Entry 0 holds the windowed results and entry 1 the full-screen ones; this flag
                // asks Direct3D about the matching mode.
                const std::int32_t inWindow = mode == 0 ? 1 : 0;
                // Types 1 to 16 run from D3DMULTISAMPLE_NONMASKABLE to D3DMULTISAMPLE_16_SAMPLES.
                // D3DMULTISAMPLE_NONE is 0 and has no bit in the mask.
                for (std::uint32_t t = 1; t <= 16; ++t) {
                    std::uint32_t levels = 0;
                    if (Failed(d3d->CheckDeviceMultiSampleType(adapter, type, depth, inWindow,
                                                               static_cast<D3DMULTISAMPLE_TYPE>(t),
                                                               &levels))) {
                        continue;
                    }
                    // Type 4 sets bit 3 (0x0008) and type 16 sets bit 15 (0x8000), which exactly
                    // fills the 16-bit mask. IsMultiSampleSupported has to use the same shift.
                    entries[mode]->m_usMultiSampleMask |= static_cast<std::uint16_t>(1u << (t - 1));
                    // Quality levels are kept for the nonmaskable type alone, capped at 255
                    // because the field has 8 bits; a plain cast would turn 256 into 0.
                    if (t == D3DMULTISAMPLE_NONMASKABLE) {
                        entries[mode]->m_ucQualityLevels =
                            static_cast<std::uint8_t>(std::min<std::uint32_t>(levels, 255));
                    }
                }
            }
        }
        // The map takes over the entry when at least one depth format matched. Otherwise it is
        // deleted here, so a failed lookup also means that no depth format goes with the target.
        if (matched) {
            m_kRenderTargets.SetAt(target, info);
        } else {
            delete info;
        }
    }
}

NiDX9DeviceDesc::DisplayFormatInfo::~DisplayFormatInfo() {
    for (auto pos = m_kRenderTargets.GetFirstPos(); pos;) {
        std::uint32_t format = 0;
        RenderTargetInfo* info = nullptr;
        // GetNext moves the position on before the entry is deleted; the map holds plain pointers,
        // so the entries have to be freed here.
        m_kRenderTargets.GetNext(pos, format, info);
        delete info;
    }
}

const NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo*
NiDX9DeviceDesc::DisplayFormatInfo::GetRenderTargetInfo(D3DFORMAT renderTarget) const {
    RenderTargetInfo* info = nullptr;
    return m_kRenderTargets.Lookup(renderTarget, info) ? info : nullptr;
}

// Starts from a best of 0 depth and 0 stencil bits and replaces it when a candidate is no further
// from the wish in both counts. For a wish of 24/8, a 16/0 format is accepted (8 and 8 off), then
// 24/8 (0 and 0 off), and a later 32/0 is refused. A wish for 0 stencil bits starts at distance 0,
// so formats with stencil bits are refused.
D3DFORMAT NiDX9DeviceDesc::DisplayFormatInfo::FindClosestDepthStencil(
    D3DFORMAT renderTarget, std::uint32_t depthBits, std::uint32_t stencilBits) const {
    const RenderTargetInfo* info = GetRenderTargetInfo(renderTarget);
    if (!info) {
        return D3DFMT_UNKNOWN;
    }
    D3DFORMAT best = D3DFMT_UNKNOWN;
    int bestDepth = 0;
    int bestStencil = 0;
    const int wantDepth = static_cast<int>(depthBits);
    const int wantStencil = static_cast<int>(stencilBits);
    for (std::uint32_t d = 0; d < NI_DX9_DEPTH_FORMAT_COUNT; ++d) {
        if (!info->m_akFullscreen[d].m_ucModeUsable) {
            continue;
        }
        std::uint32_t depth = 0;
        std::uint32_t stencil = 0;
        GetDepthStencilBits(g_aeNiDX9DepthStencilFormats[d], depth, stencil);
        // Both distances must be equal or smaller; a gain in depth does not make up for a loss in
        // stencil. Equality lets a later format replace an earlier one.
        if (std::abs(bestDepth - wantDepth) >= std::abs(static_cast<int>(depth) - wantDepth) &&
            std::abs(bestStencil - wantStencil) >=
                std::abs(static_cast<int>(stencil) - wantStencil)) {
            best = g_aeNiDX9DepthStencilFormats[d];
            bestDepth = static_cast<int>(depth);
            bestStencil = static_cast<int>(stencil);
        }
    }
    return best;
}

// Treats the display format itself as the render target, for a back buffer of the same format.
D3DFORMAT NiDX9DeviceDesc::DisplayFormatInfo::FindClosestDepthStencilForDisplay(
    std::uint32_t depthBits, std::uint32_t stencilBits) const {
    return FindClosestDepthStencil(m_eFormat, depthBits, stencilBits);
}

// Gives 0 for an unrecorded render target or a depth format outside the table, as well as when the
// nonmaskable type is not supported.
std::uint32_t NiDX9DeviceDesc::DisplayFormatInfo::GetMultiSampleQualityLevels(
    bool windowed, D3DFORMAT renderTarget, D3DFORMAT depth) const {
    const RenderTargetInfo* info = GetRenderTargetInfo(renderTarget);
    const std::uint32_t index = GetDepthStencilIndex(depth);
    if (!info || index >= NI_DX9_DEPTH_FORMAT_COUNT) {
        return 0;
    }
    return windowed ? info->m_akWindowed[index].m_ucQualityLevels
                    : info->m_akFullscreen[index].m_ucQualityLevels;
}

bool NiDX9DeviceDesc::DisplayFormatInfo::IsMultiSampleSupported(bool windowed,
                                                                std::uint32_t multiSampleType,
                                                                D3DFORMAT renderTarget,
                                                                D3DFORMAT depth) const {
    const RenderTargetInfo* info = GetRenderTargetInfo(renderTarget);
    if (!info) {
        return false;
    }
    // Rendering without multisampling needs just a recorded render target, so the depth format is
    // not looked at.
    if (multiSampleType == D3DMULTISAMPLE_NONE) {
        return true;
    }
    const std::uint32_t index = GetDepthStencilIndex(depth);
    // Both limits guard what follows: the index selects an array entry, and a type above 16 has no
    // bit in the mask.
    if (index >= NI_DX9_DEPTH_FORMAT_COUNT || multiSampleType > 16) {
        return false;
    }
    const DepthEntry& entry = windowed ? info->m_akWindowed[index] : info->m_akFullscreen[index];
    return (entry.m_usMultiSampleMask & (1u << (multiSampleType - 1))) != 0;
}

// --- device descriptions --------------------------------------------------------------------

NiDX9DeviceDesc::NiDX9DeviceDesc(IDirect3D9* d3d, std::uint32_t adapter, D3DDEVTYPE type,
                                 D3DFORMAT desktopFormat,
                                 const std::vector<D3DFORMAT>& displayFormats)
    : m_eDeviceType(type) {
    if (Failed(d3d->GetDeviceCaps(adapter, type, &m_kCaps))) {
        // Zeroed capabilities have device type 0, which is what IsValid tests. The format list
        // then stays empty, so format lookups give null.
        std::memset(&m_kCaps, 0, sizeof(m_kCaps));
    } else {
        for (const D3DFORMAT format : displayFormats) {
            if (format == D3DFMT_UNKNOWN) {
                continue;
            }
            const std::uint32_t modes = d3d->GetAdapterModeCount(adapter, format);
            for (std::uint32_t i = 0; i < modes; ++i) {
                // A mode that cannot be read still names its format for the window test.
                D3DDISPLAYMODE mode{0, 0, 0, format};
                const bool fullscreen = Succeeded(d3d->EnumAdapterModes(adapter, format, i, &mode));
                // Asks whether a back buffer of the mode's format can be shown in a window on a
                // desktop of the given format; the last argument, 1, means windowed.
                const bool windowed =
                    Succeeded(d3d->CheckDeviceType(adapter, type, desktopFormat, mode.Format, 1));
                // Many modes share a format, and the lookup keeps one entry for each. The entry
                // takes its flags from the first mode that qualifies; later modes do not change
                // them.
                if ((fullscreen || windowed) && !GetFormatInfo(mode.Format)) {
                    m_kFormats.AddTail(new DisplayFormatInfo(d3d, adapter, type, mode.Format,
                                                             windowed, fullscreen));
                }
            }
        }
    }
    // Windowed rendering is judged by the desktop format's own entry; without one the flag stays
    // false.
    for (const DisplayFormatInfo* info : m_kFormats) {
        if (info->GetFormat() == desktopFormat) {
            m_bRenderWindowed = info->IsWindowed();
            break;
        }
    }
}

NiDX9DeviceDesc::~NiDX9DeviceDesc() {
    for (DisplayFormatInfo* info : m_kFormats) {
        delete info;
    }
}

const NiDX9DeviceDesc::DisplayFormatInfo*
NiDX9DeviceDesc::GetFormatInfo(D3DFORMAT displayFormat) const {
    for (const DisplayFormatInfo* info : m_kFormats) {
        if (info->GetFormat() == displayFormat) {
            return info;
        }
    }
    return nullptr;
}

// The list keeps the order in which formats were offered to the constructor, and the first fit
// wins. In a window the bit count is ignored.
std::uint32_t NiDX9DeviceDesc::GetDefaultFrameBufferFormat(bool windowed,
                                                           std::uint32_t bits) const {
    for (const DisplayFormatInfo* info : m_kFormats) {
        if (windowed) {
            if (info->IsWindowed()) {
                return GetFrameBufferFormatFromD3DFormat(info->GetFormat());
            }
        } else if (info->IsFullscreen() && NiDX9Renderer::GetFormatBitDepth(info->GetFormat()) ==
                                               static_cast<std::int32_t>(bits)) {
            return GetFrameBufferFormatFromD3DFormat(info->GetFormat());
        }
    }
    return 0;
}

D3DFORMAT NiDX9DeviceDesc::GetNearestDepthStencilFormat(D3DFORMAT displayFormat,
                                                        D3DFORMAT renderTarget,
                                                        std::uint32_t depthBits,
                                                        std::uint32_t stencilBits) const {
    const DisplayFormatInfo* info = GetFormatInfo(displayFormat);
    if (!info) {
        return D3DFMT_UNKNOWN;
    }
    // Rounds the wish to common depth/stencil layouts before the search. No stencil keeps the
    // depth as asked; 16/1 becomes 15/1, 24/1 stays 24/1, and any larger stencil wish, such as
    // 16/4, becomes 24/8.
    std::uint32_t depth = depthBits;
    std::uint32_t stencil = 0;
    if (stencilBits == 1) {
        depth = depthBits <= 16 ? 15 : 24;
        stencil = 1;
    } else if (stencilBits != 0) {
        depth = 24;
        stencil = 8;
    }
    return info->FindClosestDepthStencil(renderTarget, depth, stencil);
}
