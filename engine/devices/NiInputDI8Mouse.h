#pragma once
// The mouse read through the input service: buffered events (64 between two updates),
// summed into this update's motion and wheel turn, and applied to the buttons in order.
//
// A button pressed and released between two updates reads as pressed at the first
// update and released at the next, so a quick click is never lost.

#include "engine/devices/NiInputMouse.h"
#include "platform/InputBackend.h"

#include <memory>

class NiInputDI8Mouse : public NiInputMouse {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t BUFFER_SIZE = 64;

    // Sets the device up (mouse format, the cooperative level of `flags`, the buffer
    // size) and acquires it; failures are recorded as with the keyboard.
    NiInputDI8Mouse(Description* description, std::shared_ptr<platform::InputDevice> device,
                    std::uint32_t flags);
    ~NiInputDI8Mouse() override;

    InputError UpdateDevice() override;
    InputError Acquire() override;
    InputError Unacquire() override;

    platform::InputDevice* GetDirectInputDevice() const { return m_spDevice.get(); }
    std::uint32_t GetBufferSize() const { return m_uiBufferSize; }
    // Buttons that had an event at the last update.
    std::uint32_t GetEventMask() const { return m_uiEventMask; }

private:
    void ApplyButton(std::uint32_t button, bool pressed);
    void ReleaseAllButtons();

    std::shared_ptr<platform::InputDevice> m_spDevice;
    std::uint32_t m_uiBufferSize = BUFFER_SIZE;
    std::uint32_t m_uiEventMask = 0;
    // Buttons that went down at this update, and those whose release waits for the next.
    std::uint32_t m_uiPressedMask = 0;
    std::uint32_t m_uiPendingRelease = 0;
};
