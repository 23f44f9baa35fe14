#pragma once
// A game pad read through the input service's action map: each buffered event carries
// the index of one of the 21 default actions (0-7 the stick axes, 8 the D-pad as an
// angle, 9-20 the buttons) and its value.

#include "engine/devices/NiInputGamePad.h"
#include "platform/InputBackend.h"

#include <memory>

class NiInputDI8GamePad : public NiInputGamePad {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t DEAD_ZONE = 2500;
    static constexpr std::uint32_t EVENTS_PER_READ = 17;

    // Sets the service's dead zone and acquires the device (which already has the action
    // map); the raw range of every axis becomes the mapped range, as the service scales
    // action-mapped axes to it.
    NiInputDI8GamePad(Description* description, std::shared_ptr<platform::InputDevice> device,
                      std::int32_t axisLow, std::int32_t axisHigh);
    ~NiInputDI8GamePad() override;

    InputError UpdateDevice() override;
    InputError Acquire() override;
    InputError Unacquire() override;

    // Applies one event: the action index and its value.
    void ApplyEvent(std::uint32_t action, std::uint32_t value);

    platform::InputDevice* GetDirectInputDevice() const { return m_spDevice.get(); }
    std::uint32_t GetChangedButtons() const { return m_uiChangedButtons; }
    std::uint32_t GetChangedAxes() const { return m_uiChangedAxes; }

private:
    void ApplyPov(std::uint32_t angle);

    std::shared_ptr<platform::InputDevice> m_spDevice;
    std::uint32_t m_uiChangedButtons = 0;
    std::uint32_t m_uiChangedAxes = 0;
};
