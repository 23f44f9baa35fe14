#pragma once
// The display modes the drawing device reports per adapter (one adapter per display).
// The SDL source reads the video driver's modes once, every one as X8R8G8B8 (the only
// format a display runs at here); a display that lists no usable mode gets its desktop
// mode. The fake one serves tests, since the offscreen video driver has a single
// 1024 x 768 mode.

#include "platform/D3D9Structs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;

    virtual std::uint32_t GetAdapterCount() const = 0;
    // Every mode of the adapter with its format, in the driver's order; empty for an
    // adapter that is not there.
    virtual std::vector<D3DDISPLAYMODE> GetModes(std::uint32_t adapter) const = 0;
    // The mode the desktop runs at; false for an adapter that is not there.
    virtual bool GetDesktopMode(std::uint32_t adapter, D3DDISPLAYMODE& mode) const = 0;
};

class FakeDisplayModeSource : public DisplayModeSource {
public:
    // Adds an adapter; returns its ordinal.
    std::uint32_t AddAdapter(const D3DDISPLAYMODE& desktop, std::vector<D3DDISPLAYMODE> modes);

    std::uint32_t GetAdapterCount() const override;
    std::vector<D3DDISPLAYMODE> GetModes(std::uint32_t adapter) const override;
    bool GetDesktopMode(std::uint32_t adapter, D3DDISPLAYMODE& mode) const override;

private:
    struct Adapter {
        D3DDISPLAYMODE m_kDesktop;
        std::vector<D3DDISPLAYMODE> m_kModes;
    };
    std::vector<Adapter> m_kAdapters;
};

class SdlDisplayModeSource : public DisplayModeSource {
public:
    // Starts SDL's video part when it is not running (and stops it again after reading).
    SdlDisplayModeSource();

    // Empty when the modes were read; else SDL's error.
    const std::string& GetError() const { return m_kError; }

    std::uint32_t GetAdapterCount() const override;
    std::vector<D3DDISPLAYMODE> GetModes(std::uint32_t adapter) const override;
    bool GetDesktopMode(std::uint32_t adapter, D3DDISPLAYMODE& mode) const override;

private:
    FakeDisplayModeSource m_kModes;
    std::string m_kError;
};

} // namespace platform
