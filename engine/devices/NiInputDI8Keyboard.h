#pragma once
// The keyboard read through the input service: an immediate 256-byte state per update,
// translated from scan codes to the engine's key codes.

#include "engine/devices/NiInputKeyboard.h"
#include "platform/InputBackend.h"

#include <memory>

class NiInputDI8Keyboard : public NiInputKeyboard {
    NiDeclareRTTI;

public:
    // Sets the device up (keyboard format, the cooperative level of `flags`) and
    // acquires it. A failure is recorded as the last error (set-up NIIERR_DEVICESETUPFAILED,
    // acquisition NIIERR_DEVICELOST); the object stays usable and acquires later.
    NiInputDI8Keyboard(Description* description, std::shared_ptr<platform::InputDevice> device,
                       std::uint32_t flags);
    ~NiInputDI8Keyboard() override;

    InputError UpdateDevice() override;
    InputError Acquire() override;
    InputError Unacquire() override;

    platform::InputDevice* GetDirectInputDevice() const { return m_spDevice.get(); }
    // The engine key code of a scan code (0: not tracked).
    std::int32_t GetKeyCode(std::uint8_t scan) const { return m_aiScanToKey[scan]; }

private:
    std::shared_ptr<platform::InputDevice> m_spDevice;
    std::uint8_t m_aucState[256] = {};
    std::int32_t m_aiScanToKey[256] = {};
};
