#pragma once
// The display adapters of the machine as the renderer describes them once per process:
// identity, display modes with their refresh rates, and the hardware and reference
// device descriptions. The application fills its device choice from it before any
// renderer exists; creation takes its automatic choices from it.

#include "engine/core/NiTArray.h"
#include "engine/core/NiTPointerList.h"
#include "engine/renderer_dx9/NiDX9DeviceDesc.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <vector>

class NiDX9AdapterDesc {
public:
    // One resolution of one format and the refresh rates it runs at, in enumeration order.
    struct ModeDesc {
        std::uint32_t m_uiWidth = 0;
        std::uint32_t m_uiHeight = 0;
        std::int32_t m_iBitsPerPixel = 0;
        D3DFORMAT m_eD3DFormat = D3DFMT_UNKNOWN;
        NiTPointerList<std::uint32_t> m_kRefreshRates;

        // 0 asks for the default and gets 0; otherwise the closest listed rate (the
        // first of equally close ones).
        std::uint32_t GetClosestRefreshRate(std::uint32_t requested) const;
    };

    NiDX9AdapterDesc(IDirect3D9* d3d, std::uint32_t adapter,
                     const std::vector<D3DFORMAT>& displayFormats);
    ~NiDX9AdapterDesc();
    NiDX9AdapterDesc(const NiDX9AdapterDesc&) = delete;
    NiDX9AdapterDesc& operator=(const NiDX9AdapterDesc&) = delete;

    std::uint32_t GetAdapter() const { return m_uiAdapter; }
    const D3DADAPTER_IDENTIFIER9& GetAdapterIdentifier() const { return m_kIdentifier; }
    const char* GetDescription() const { return m_kIdentifier.Description; }
    std::uint32_t GetModeCount() const { return m_kModes.GetSize(); }
    const ModeDesc* GetMode(std::uint32_t index) const { return m_kModes.GetAt(index); }
    const NiDX9DeviceDesc* GetHALDevice() const { return m_pkHALDevice; }
    const NiDX9DeviceDesc* GetREFDevice() const { return m_pkREFDevice; }
    // The mode the desktop runs at (0 x 0 when the adapter could not tell).
    std::uint32_t GetDesktopWidth() const { return m_uiDesktopWidth; }
    std::uint32_t GetDesktopHeight() const { return m_uiDesktopHeight; }

    // The mode of that format and size; on a match the rate becomes the mode's closest.
    const ModeDesc* FindMode(D3DFORMAT format, std::uint32_t width, std::uint32_t height,
                             std::uint32_t& refreshRate) const;

private:
    std::uint32_t m_uiAdapter;
    D3DADAPTER_IDENTIFIER9 m_kIdentifier{};
    NiTArray<ModeDesc*> m_kModes{32, 16};
    NiDX9DeviceDesc* m_pkHALDevice = nullptr;
    NiDX9DeviceDesc* m_pkREFDevice = nullptr;
    std::uint32_t m_uiDesktopWidth = 0;
    std::uint32_t m_uiDesktopHeight = 0;
};

class NiDX9AdapterList {
public:
    NiDX9AdapterList(IDirect3D9* d3d, const std::vector<D3DFORMAT>& displayFormats);
    ~NiDX9AdapterList();
    NiDX9AdapterList(const NiDX9AdapterList&) = delete;
    NiDX9AdapterList& operator=(const NiDX9AdapterList&) = delete;

    std::uint32_t GetAdapterCount() const { return m_uiAdapterCount; }
    // Null past the count.
    const NiDX9AdapterDesc* GetAdapter(std::uint32_t adapter) const {
        return m_kAdapters.GetAt(adapter);
    }

private:
    NiTArray<NiDX9AdapterDesc*> m_kAdapters;
    std::uint32_t m_uiAdapterCount = 0;
};
