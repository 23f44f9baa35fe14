/*
 * Asks Direct3D 9 for each adapter's identity and display modes, and folds modes that differ by
 * refresh rate into one entry. The list object makes one description per adapter, and each
 * description makes and owns its modes and its two device descriptions. The desktop mode is read
 * before the device descriptions are made, because its format is an input to them. A mode search
 * also settles the refresh rate through the closest-rate helper.
 */
#include "engine/renderer_dx9/NiDX9AdapterDesc.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"

#include <cstdlib>
#include <cstring>

// With rates 60, 75 and 85 and a request of 80, the differences are 20, 5 and 5, and the strict
// comparison keeps 75. A mode without listed rates hands the request back unchanged.
std::uint32_t NiDX9AdapterDesc::ModeDesc::GetClosestRefreshRate(std::uint32_t requested) const {
    if (requested == 0) {
        return 0;
    }
    std::uint32_t best = requested;
    std::int64_t bestDifference = -1;
    for (const std::uint32_t rate : m_kRefreshRates) {
        // Both rates are widened to signed 64 bits first; an unsigned subtraction would wrap for a
        // listed rate below the request.
        const std::int64_t difference =
            std::llabs(static_cast<std::int64_t>(rate) - static_cast<std::int64_t>(requested));
        if (bestDifference < 0 || difference < bestDifference) {
            best = rate;
            bestDifference = difference;
        }
    }
    return best;
}

NiDX9AdapterDesc::NiDX9AdapterDesc(IDirect3D9* d3d, std::uint32_t adapter,
                                   const std::vector<D3DFORMAT>& displayFormats)
    : m_uiAdapter(adapter) {
    if (Failed(d3d->GetAdapterIdentifier(adapter, 0, &m_kIdentifier))) {
        std::memset(&m_kIdentifier, 0, sizeof(m_kIdentifier));
    }
    for (const D3DFORMAT format : displayFormats) {
        if (format == D3DFMT_UNKNOWN) {
            continue;
        }
        const std::uint32_t modes = d3d->GetAdapterModeCount(adapter, format);
        for (std::uint32_t i = 0; i < modes; ++i) {
            D3DDISPLAYMODE mode{};
            if (Failed(d3d->EnumAdapterModes(adapter, format, i, &mode))) {
                continue;
            }
            bool matched = false;
            for (std::uint32_t m = 0; m < m_kModes.GetSize(); ++m) {
                ModeDesc* known = m_kModes.GetAt(m);
                if (known && known->m_eD3DFormat == format && known->m_uiWidth == mode.Width &&
                    known->m_uiHeight == mode.Height) {
                    // Direct3D reports a size once per refresh rate, so 1024 x 768 at 60 and at 75
                    // becomes one entry with two rates.
                    known->m_kRefreshRates.AddTail(mode.RefreshRate);
                    matched = true;
                }
            }
            if (!matched) {
                auto* added = new ModeDesc;
                added->m_uiWidth = mode.Width;
                added->m_uiHeight = mode.Height;
                added->m_iBitsPerPixel = NiDX9Renderer::GetFormatBitDepth(mode.Format);
                added->m_eD3DFormat = mode.Format;
                added->m_kRefreshRates.AddTail(mode.RefreshRate);
                m_kModes.Add(added);
            }
        }
    }
    // Starts zeroed, so a failed query leaves the desktop size at 0 x 0.
    D3DDISPLAYMODE desktop{};
    if (Succeeded(d3d->GetAdapterDisplayMode(adapter, &desktop))) {
        m_uiDesktopWidth = desktop.Width;
        m_uiDesktopHeight = desktop.Height;
    }
    m_pkHALDevice =
        new NiDX9DeviceDesc(d3d, adapter, D3DDEVTYPE_HAL, desktop.Format, displayFormats);
    m_pkREFDevice =
        new NiDX9DeviceDesc(d3d, adapter, D3DDEVTYPE_REF, desktop.Format, displayFormats);
}

NiDX9AdapterDesc::~NiDX9AdapterDesc() {
    for (std::uint32_t m = 0; m < m_kModes.GetSize(); ++m) {
        delete m_kModes.GetAt(m);
    }
    delete m_pkHALDevice;
    delete m_pkREFDevice;
}

// The rate is both input and output; without a match it keeps the caller's value and the result is
// null.
const NiDX9AdapterDesc::ModeDesc* NiDX9AdapterDesc::FindMode(D3DFORMAT format, std::uint32_t width,
                                                             std::uint32_t height,
                                                             std::uint32_t& refreshRate) const {
    for (std::uint32_t m = 0; m < m_kModes.GetSize(); ++m) {
        const ModeDesc* mode = m_kModes.GetAt(m);
        if (mode && mode->m_eD3DFormat == format && mode->m_uiWidth == width &&
            mode->m_uiHeight == height) {
            refreshRate = mode->GetClosestRefreshRate(refreshRate);
            return mode;
        }
    }
    return nullptr;
}

NiDX9AdapterList::NiDX9AdapterList(IDirect3D9* d3d, const std::vector<D3DFORMAT>& displayFormats)
    : m_kAdapters(d3d->GetAdapterCount()) {
    m_uiAdapterCount = m_kAdapters.GetAllocatedSize();
    for (std::uint32_t adapter = 0; adapter < m_uiAdapterCount; ++adapter) {
        m_kAdapters.SetAt(adapter, new NiDX9AdapterDesc(d3d, adapter, displayFormats));
    }
}

NiDX9AdapterList::~NiDX9AdapterList() {
    // The list owns its descriptions, so pointers handed out by GetAdapter end with it.
    for (std::uint32_t adapter = 0; adapter < m_kAdapters.GetSize(); ++adapter) {
        delete m_kAdapters.GetAt(adapter);
    }
}
