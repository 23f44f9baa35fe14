#pragma once
// What the display set-up asks of the display: the first adapter's modes and devices
// and the desktop. The program answers from the renderer's adapter list; tests give a
// fake.

#include <cstdint>
#include <memory>

class DisplayModeQuery {
public:
    virtual ~DisplayModeQuery() = default;
    // False when there is no adapter or no hardware device.
    virtual bool HasHardwareDevice() const = 0;
    virtual bool CanRenderWindowed() const = 0;
    // Whether the first adapter lists width x height at 32 bits per pixel.
    virtual bool HasMode(std::uint32_t width, std::uint32_t height) const = 0;
    // The first multisample count of 2..16 the device supports for the mode (the
    // matching one, else the adapter's last), 0 when none.
    virtual std::uint32_t FirstMultisampleCount(std::uint32_t width,
                                                std::uint32_t height) const = 0;
    virtual bool GetDesktopSize(std::int32_t& width, std::int32_t& height) const = 0;
};

// The renderer's adapter list and the platform's desktop.
std::unique_ptr<DisplayModeQuery> MakeRendererDisplayModeQuery();
