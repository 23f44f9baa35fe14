#pragma once
// The input service over SDL2: the keyboard and mouse from SDL's key and mouse events,
// game pads through SDL's game controller interface. The program must have started
// SDL's event part (and its game controller part, for pads) before opening the service,
// and must keep pumping events; the service sees every event as it enters SDL's queue,
// events pushed with SDL_PushEvent included.
//
// Devices at the foreground level are lost while their window lacks the input focus,
// as the window's focus events report it.

#include "platform/InputBackend.h"

namespace platform {

struct SdlInputCore;

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    InputResult Open(std::uint32_t version) override;
    void Close() override;
    bool IsOpen() const override { return m_bOpen; }
    InputResult EnumDevices(const DeviceCallback& callback) override;
    InputResult EnumDevicesBySemantics(const InputActionFormat& format,
                                       const SemanticCallback& callback) override;
    InputResult CreateDevice(const InputGuid& instance,
                             std::shared_ptr<InputDevice>& device) override;
    // There is no configuration dialog: always kInputErrNotImplemented.
    InputResult ConfigureDevices(void* window, const InputActionFormat& format) override;
    bool GetCursorPosition(int& x, int& y) const override;

    // Whether a key is down by the service's own key state (DirectInput scan code).
    bool IsScanDown(std::uint8_t scan) const;

private:
    std::shared_ptr<SdlInputCore> m_core;
    bool m_bOpen = false;
};

} // namespace platform
