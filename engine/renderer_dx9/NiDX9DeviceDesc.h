#pragma once
// One device type (hardware or reference) on one adapter: its capabilities, the display
// formats it runs at in a window and full screen, and for each display format which
// render-target formats pair with which depth/stencil formats and multisample types.
// Built once by the adapter enumeration and read-only afterwards.

#include "engine/core/NiTMap.h"
#include "engine/core/NiTPointerList.h"
#include "engine/renderer_dx9/NiDX9Formats.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <vector>

class NiDX9DeviceDesc {
public:
    class DisplayFormatInfo {
    public:
        // Per depth format (by entry index), first in a window then full screen.
        struct DepthEntry {
            std::uint8_t m_ucModeUsable = 0;
            std::uint8_t m_ucQualityLevels = 0;    // of D3DMULTISAMPLE_NONMASKABLE
            std::uint16_t m_usMultiSampleMask = 0; // bit t - 1: type t is supported
        };
        struct RenderTargetInfo {
            DepthEntry m_akWindowed[NI_DX9_DEPTH_FORMAT_COUNT];
            DepthEntry m_akFullscreen[NI_DX9_DEPTH_FORMAT_COUNT];
        };

        // Records every frame-buffer format that renders on this display format with at
        // least one depth format.
        DisplayFormatInfo(IDirect3D9* d3d, std::uint32_t adapter, D3DDEVTYPE type,
                          D3DFORMAT displayFormat, bool windowed, bool fullscreen);
        ~DisplayFormatInfo();
        DisplayFormatInfo(const DisplayFormatInfo&) = delete;
        DisplayFormatInfo& operator=(const DisplayFormatInfo&) = delete;

        D3DFORMAT GetFormat() const { return m_eFormat; }
        bool IsWindowed() const { return m_ucWindowed != 0; }
        bool IsFullscreen() const { return m_ucFullscreen != 0; }
        // Null when the render-target format is not recorded.
        const RenderTargetInfo* GetRenderTargetInfo(D3DFORMAT renderTarget) const;

        // The depth format closest to the wish among those usable full screen with the
        // render target (later formats win ties); 0 when none.
        D3DFORMAT FindClosestDepthStencil(D3DFORMAT renderTarget, std::uint32_t depthBits,
                                          std::uint32_t stencilBits) const;
        D3DFORMAT FindClosestDepthStencilForDisplay(std::uint32_t depthBits,
                                                    std::uint32_t stencilBits) const;
        std::uint32_t GetMultiSampleQualityLevels(bool windowed, D3DFORMAT renderTarget,
                                                  D3DFORMAT depth) const;
        bool IsMultiSampleSupported(bool windowed, std::uint32_t multiSampleType,
                                    D3DFORMAT renderTarget, D3DFORMAT depth) const;

    private:
        D3DFORMAT m_eFormat;
        std::uint8_t m_ucWindowed;
        std::uint8_t m_ucFullscreen;
        NiTPointerMap<std::uint32_t, RenderTargetInfo*> m_kRenderTargets{37};
    };

    NiDX9DeviceDesc(IDirect3D9* d3d, std::uint32_t adapter, D3DDEVTYPE type,
                    D3DFORMAT desktopFormat, const std::vector<D3DFORMAT>& displayFormats);
    ~NiDX9DeviceDesc();
    NiDX9DeviceDesc(const NiDX9DeviceDesc&) = delete;
    NiDX9DeviceDesc& operator=(const NiDX9DeviceDesc&) = delete;

    D3DDEVTYPE GetDeviceType() const { return m_eDeviceType; }
    // False when the capabilities could not be read.
    bool IsValid() const { return m_kCaps.DeviceType != 0; }
    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    bool CanRenderWindowed() const { return m_bRenderWindowed; }
    const NiTPointerList<DisplayFormatInfo*>& GetDisplayFormats() const { return m_kFormats; }
    // Null when the device has no entry for the format.
    const DisplayFormatInfo* GetFormatInfo(D3DFORMAT displayFormat) const;

    // The frame-buffer format (1 to 17) of the first display format usable in a window,
    // or, full screen, of the first usable full screen with `bits` bits; 0 when none.
    std::uint32_t GetDefaultFrameBufferFormat(bool windowed, std::uint32_t bits) const;
    D3DFORMAT GetNearestDepthStencilFormat(D3DFORMAT displayFormat, D3DFORMAT renderTarget,
                                           std::uint32_t depthBits,
                                           std::uint32_t stencilBits) const;

private:
    D3DDEVTYPE m_eDeviceType;
    D3DCAPS9 m_kCaps{};
    NiTPointerList<DisplayFormatInfo*> m_kFormats;
    bool m_bRenderWindowed = false;
};
