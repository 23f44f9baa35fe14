#pragma once
// Inside of the SDL input service (platform only): a game pad read through SDL's game
// controller interface and served as an action-mapped device. Each action of the map is
// bound, by its semantic, to one element of the standard controller layout; the device
// queues one event whenever the value an action reports changes.

#include "platform/SdlInputCore.h"

namespace platform {

class SdlPadDevice final : public SdlInputDeviceBase {
public:
    // The elements actions can be bound to.
    enum Source : int {
        LEFT_X,
        LEFT_Y,
        RIGHT_X,
        RIGHT_Y,
        DPAD,
        BUTTON_A,
        BUTTON_B,
        BUTTON_X,
        BUTTON_Y,
        BUTTON_BACK,
        BUTTON_START,
        LEFT_STICK,
        RIGHT_STICK,
        LEFT_SHOULDER,
        RIGHT_SHOULDER,
        LEFT_TRIGGER,
        RIGHT_TRIGGER,
        SOURCE_COUNT,
        NO_SOURCE = -1
    };

    // The element an action semantic is bound to.
    static Source SourceForSemantic(std::uint32_t semantic);

    // Describes the controller at an SDL device index; false when it is not a game controller.
    static bool Describe(int deviceIndex, InputDeviceInstance& instance);
    // The instance GUID the service gives the controller with this SDL instance id.
    static InputGuid InstanceGuid(SDL_JoystickID id);

    // Takes over one open reference to the controller, closed when the device goes.
    SdlPadDevice(std::shared_ptr<SdlInputCore> core, InputDeviceInstance instance,
                 SDL_GameController* controller);
    ~SdlPadDevice() override;

    InputResult SetProperty(InputProperty property, std::uint32_t value) override;
    InputResult GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) override;
    InputResult FlushDeviceData() override;
    InputResult Poll() override;
    InputResult EnumObjects(std::vector<InputObjectInfo>& objects) override;
    InputResult BuildActionMap(const InputActionFormat& format) override;
    InputResult SetActionMap(const InputActionFormat& format) override;
    void HandleEventLocked(const SDL_Event& event) override;

private:
    InputResult CanAcquireLocked() const override;
    void AcquiredLocked() override;
    std::uint32_t ValueLocked(Source source) const;
    std::int32_t ScaleAxis(Sint16 raw) const;
    // Queues an event for every mapped action whose value differs from the one last
    // reported; `all` queues every mapped action.
    void ReportLocked(bool all);
    void ResetReportedLocked();

    SDL_JoystickID m_id;
    bool m_bUnplugged = false;
    bool m_bHasMap = false;
    std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> m_axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> m_buttons{};
    std::array<std::int64_t, SOURCE_COUNT> m_appData{};
    std::array<std::uint32_t, SOURCE_COUNT> m_reported{};
    std::int32_t m_axisMin = 0;
    std::int32_t m_axisMax = 0;
    std::uint32_t m_uiDeadZone = 0;
    std::uint32_t m_uiBufferSize = 0;
    std::deque<InputDeviceEvent> m_queue;
};

} // namespace platform
