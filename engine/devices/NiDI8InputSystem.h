#pragma once
// The input system over the platform's input service (DirectInput-shaped): starts the
// service, enumerates its devices once (game pads through the default action map of 21
// game-pad actions, the keyboard and mouse as plain devices), and opens the keyboard,
// the mouse and the game pads on the descriptions it keeps.

#include "engine/devices/NiInputSystem.h"
#include "platform/InputBackend.h"

#include <memory>

NiSmartPointer(NiDI8InputSystem);

class NiDI8InputSystem : public NiInputSystem {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t DEFAULT_ACTION_COUNT = 21;

    class DI8CreateParams : public CreateParams {
        NiDeclareRTTI;

    public:
        DI8CreateParams() = default;

        // The input service the system reads its devices through (in place of the
        // application instance); not owned, and it must outlive the system.
        platform::InputBackend* GetInputBackend() const { return m_pkInputBackend; }
        void SetInputBackend(platform::InputBackend* backend) { m_pkInputBackend = backend; }
        // The owner window every device's cooperative level refers to (an SDL window
        // for the SDL service).
        void* GetOwnerWindow() const { return m_pvOwnerWindow; }
        void SetOwnerWindow(void* window) { m_pvOwnerWindow = window; }
        // Game-pad action names; null means the default name. The texts are not copied
        // here; the system copies them. Null past index 20.
        const char* GetGamePadActionName(std::uint32_t index) const {
            return index < DEFAULT_ACTION_COUNT ? m_apcActionNames[index] : nullptr;
        }
        // False past index 20.
        bool SetGamePadActionName(std::uint32_t index, const char* name) {
            if (index >= DEFAULT_ACTION_COUNT) {
                return false;
            }
            m_apcActionNames[index] = name;
            return true;
        }

    private:
        platform::InputBackend* m_pkInputBackend = nullptr;
        void* m_pvOwnerWindow = nullptr;
        const char* m_apcActionNames[DEFAULT_ACTION_COUNT] = {};
    };

    class DI8Description : public NiInputDevice::Description {
    public:
        const platform::InputGuid& GetGuid() const { return m_kGuid; }
        void SetGuid(const platform::InputGuid& guid) { m_kGuid = guid; }

    private:
        platform::InputGuid m_kGuid;
    };
    using DI8DescriptionPtr = NiPointer<DI8Description>;

    NiDI8InputSystem();
    ~NiDI8InputSystem() override;

    NiInputGamePad* OpenGamePad(std::uint32_t index, std::uint32_t subIndex) override;
    using NiInputSystem::OpenGamePad;
    NiInputMouse* OpenMouse() override;
    NiInputKeyboard* OpenKeyboard() override;
    InputError ReacquireDevices() override;
    // NIIERR_ENUMNOTCOMPLETE until an enumeration has completed; the first call after
    // it returns NIIERR_OK and clears the completion.
    InputError CheckEnumerationStatus() override;
    InputError ConfigureDevices() override;
    InputError Initialize(CreateParams* params) override;
    InputError Shutdown() override;
    // Lists the device's controls into the description.
    virtual InputError EnumerateControls(NiInputDevice::Description* description,
                                         platform::InputDevice* device);

    // Enumerates the devices; only the first call does anything.
    InputError EnumerateDevices();

    // False past index 20; null restores the default name.
    bool SetGamePadActionName(std::uint32_t index, const char* name);
    // The name in use for an action (null past index 20).
    const char* GetGamePadActionName(std::uint32_t index) const;
    static const char* GetDefaultActionName(std::uint32_t index);
    static std::uint32_t GetDefaultActionSemantic(std::uint32_t index);
    // The default action map as last built by the enumeration.
    const platform::InputActionFormat& GetActionFormat() const { return m_kActionFormat; }

    // The open input service, null before Initialize and after Shutdown.
    platform::InputBackend* GetInputBackend() const { return m_pkDirectInput; }

    // The owner window, one for the whole program, set when a system is created.
    static void* GetOwnerWindow();
    static void SetOwnerWindow(void* window);
    // Device flags (the top four bits) as a cooperative level of the service.
    static std::uint32_t CooperativeLevel(std::uint32_t deviceFlags);

protected:
    void BuildDefaultActionFormat();
    // One device found by the action-map enumeration.
    void AddDefaultActionMappedDevice(const platform::InputDeviceInstance& instance,
                                      const std::shared_ptr<platform::InputDevice>& device);
    // One device found by the plain enumeration; false stops the enumeration.
    bool AddDescribedDevice(const platform::InputDeviceInstance& instance);
    InputError ApplyActionFormat(platform::InputDevice* device);
    bool FillDescription(const platform::InputDeviceInstance* instance,
                         DI8Description* description) const;
    DI8Description* FindFirstDescription(NiInputDevice::Type type);
    // The back-end device of the first description of a type; false (with the error set)
    // when there is none or it cannot be made.
    bool CreateFirstDevice(NiInputDevice::Type type, DI8Description*& description,
                           std::shared_ptr<platform::InputDevice>& device);

    platform::InputBackend* m_pkDirectInput = nullptr;
    std::uint32_t m_uiDefaultActionCount = DEFAULT_ACTION_COUNT;
    platform::InputActionFormat m_kActionFormat;
    NiHeapString m_akActionNames[DEFAULT_ACTION_COUNT];
    // Set by the first enumeration and never cleared, unlike the completion flag.
    bool m_bEnumerated = false;
};
