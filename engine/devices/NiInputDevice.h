#pragma once
// Base of every input device object: the description it was built on, its status, its
// modifier word, its last error, and (in the engine's action-mapped mode) the actions
// mapped to its controls. Devices are reference counted and owned by the input system.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTPointerList.h"
#include "engine/devices/InputError.h"
#include "engine/devices/NiAction.h"

#include <cstdint>

class InputAxisState;
class InputButtonState;
class NiInputSystem;

NiSmartPointer(NiInputDevice);

class NiInputDevice : public NiRefObject {
    NiDeclareRootRTTI;

public:
    enum Type : std::uint32_t {
        NIID_NONE = 0,
        NIID_KEYBOARD = 1,
        NIID_MOUSE = 2,
        NIID_GAMEPAD = 3
    };
    enum Status : std::int32_t { STATUS_NEW = -1, STATUS_READY = 0, STATUS_UNPLUGGED = 2 };

    // One control of a described device.
    class ControlDesc {
    public:
        enum Type : std::uint32_t { BUTTON = 0, AXIS = 1, POV = 2 };
        static constexpr std::uint32_t AXIS_FLAGS = 0x12;
        static constexpr std::uint32_t BUTTON_FLAGS = 0x11; // buttons and points of view

        ControlDesc(std::uint32_t index, const char* name, Type type, std::uint32_t flags,
                    std::uint32_t platformType)
            : m_uiIndex(index), m_kName(name), m_eType(type), m_uiFlags(flags),
              m_uiPlatformType(platformType) {}

        std::uint32_t GetIndex() const { return m_uiIndex; }
        const char* GetName() const { return m_kName.Get(); }
        Type GetType() const { return m_eType; }
        std::uint32_t GetFlags() const { return m_uiFlags; }
        // The input service's object type word.
        std::uint32_t GetPlatformType() const { return m_uiPlatformType; }

    private:
        std::uint32_t m_uiIndex;
        NiHeapString m_kName;
        Type m_eType;
        std::uint32_t m_uiFlags;
        std::uint32_t m_uiPlatformType;
    };

    // What the input system knows of one device the input service reported.
    class Description : public NiRefObject {
    public:
        Description() = default;
        ~Description() override;
        Description(const Description&) = delete;
        Description& operator=(const Description&) = delete;

        Type GetType() const { return m_eType; }
        void SetType(Type type) { m_eType = type; }
        std::uint32_t GetIndex() const { return m_uiIndex; }
        void SetIndex(std::uint32_t index) { m_uiIndex = index; }
        std::uint32_t GetSubIndex() const { return m_uiSubIndex; }
        const char* GetProductName() const { return m_kProductName.Get(); }
        const char* GetInstanceName() const { return m_kInstanceName.Get(); }
        // An empty name is stored as none.
        void SetProductName(const char* name) {
            m_kProductName.Set(name && *name ? name : nullptr);
        }
        void SetInstanceName(const char* name) {
            m_kInstanceName.Set(name && *name ? name : nullptr);
        }
        bool IsInUse() const { return m_bInUse; }
        void SetInUse(bool inUse) { m_bInUse = inUse; }

        // Takes the record. Refused (false, and the record deleted) when a control with
        // the same name, type and flags is already listed; otherwise appended and
        // counted with its kind.
        bool AddControlDesc(ControlDesc* control);
        unsigned int GetControlCount() const { return m_kControls.GetSize(); }
        // Iterate the controls; null at the end.
        ControlDesc* GetFirstControlDesc();
        ControlDesc* GetNextControlDesc();
        // A key counts with the buttons but is not listed.
        void CountKey() { ++m_uiButtonCount; }

        std::uint32_t GetButtonCount() const { return m_uiButtonCount; }
        std::uint32_t GetAxisCount() const { return m_uiAxisCount; }
        std::uint32_t GetPOVCount() const { return m_uiPOVCount; }

    private:
        Type m_eType = NIID_NONE;
        std::uint32_t m_uiIndex = 0;
        std::uint32_t m_uiSubIndex = 0;
        NiHeapString m_kProductName;
        NiHeapString m_kInstanceName;
        bool m_bInUse = false;
        NiTPointerList<ControlDesc*> m_kControls;
        NiTPointerList<ControlDesc*>::Iterator m_kControlPos = nullptr;
        std::uint32_t m_uiButtonCount = 0;
        std::uint32_t m_uiAxisCount = 0;
        std::uint32_t m_uiPOVCount = 0;
    };
    using DescriptionPtr = NiPointer<Description>;

    // Marks the description as in use for the device's lifetime.
    explicit NiInputDevice(Description* description);
    ~NiInputDevice() override;
    NiInputDevice(const NiInputDevice&) = delete;
    NiInputDevice& operator=(const NiInputDevice&) = delete;

    // Reads this frame's state.
    virtual InputError UpdateDevice() { return NIIERR_OK; }
    // Updates, then queues the mapped actions whose controls changed on `system`.
    virtual InputError UpdateActionMap(NiInputSystem* system);
    virtual InputError Unacquire() { return NIIERR_OK; }
    virtual InputError Acquire() { return NIIERR_OK; }
    // Copies every current state into its previous state.
    virtual void StorePreviousState() {}
    // True when another action already uses the action's control on this device.
    virtual bool IsControlMapped(const NiAction* action) const;
    virtual InputError AddMappedAction(NiAction* action);

    Description* GetDescription() const { return m_spDescription; }
    Status GetStatus() const { return m_eStatus; }
    void SetStatus(Status status) { m_eStatus = status; }
    std::uint32_t GetModifiers() const { return m_uiModifiers; }
    void SetModifiers(std::uint32_t modifiers) { m_uiModifiers = modifiers; }
    InputError GetLastError() const { return m_eLastError; }
    void SetLastError(InputError error) { m_eLastError = error; }
    // The value an action record names this device by.
    std::uint32_t GetDeviceID() const;

    // The mapped actions, null before the first one.
    const NiTPointerList<NiActionPtr>* GetActionList() const { return m_pkActions; }
    void RemoveMappedActions();

protected:
    // With `analog`, an axis action; otherwise a key or button action.
    bool HasMappedControl(std::uint32_t control, bool analog) const;
    // Queue every mapped button (or axis) action whose control lies among the `count`
    // states given, with the device's modifiers for axes.
    void ReportButtonActions(NiInputSystem* system, const InputButtonState* buttons,
                             std::uint32_t count) const;
    void ReportAxisActions(NiInputSystem* system, const InputAxisState* axes,
                           std::uint32_t count) const;

    DescriptionPtr m_spDescription;
    Status m_eStatus = STATUS_NEW;
    std::uint32_t m_uiModifiers = 0;
    NiTPointerList<NiActionPtr>* m_pkActions = nullptr;
    InputError m_eLastError = NIIERR_OK;
};
