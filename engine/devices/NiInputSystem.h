#pragma once
// The input system: owns one keyboard, one mouse and up to eight game pads, keeps the
// list of devices the input service reported, updates every device once a frame, and,
// in the engine's action-mapped mode, queues the changes of mapped controls as
// NiActionData records. This class holds what does not depend on the input service;
// NiDI8InputSystem adds the service, device enumeration and device creation.
//
// Every operation stores its InputError result as the system's last error.

#include "engine/core/NiTObjectPool.h"
#include "engine/core/NiTPointerList.h"
#include "engine/devices/NiAction.h"
#include "engine/devices/NiInputGamePad.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"

#include <vector>

NiSmartPointer(NiInputSystem);

class NiInputSystem : public NiRefObject {
    NiDeclareRootRTTI;

public:
    enum Mode : std::uint32_t { IMMEDIATE = 0, MAPPED = 1 };
    static constexpr std::uint32_t MAX_GAMEPADS = 8;

    // Device flags: only the top four bits are read, as the device's cooperative level.
    static constexpr std::uint32_t FOREGROUND = 0x10000000;
    static constexpr std::uint32_t BACKGROUND = 0x20000000;
    static constexpr std::uint32_t EXCLUSIVE = 0x40000000;
    static constexpr std::uint32_t NONEXCLUSIVE = 0x80000000;

    class CreateParams {
        NiDeclareRootRTTI;

    public:
        CreateParams() = default;
        virtual ~CreateParams() = default;

        NiActionMap* GetActionMap() const { return m_pkActionMap; }
        void SetActionMap(NiActionMap* map) { m_pkActionMap = map; }
        std::uint32_t GetKeyboardFlags() const { return m_uiKeyboardFlags; }
        void SetKeyboardFlags(std::uint32_t flags) { m_uiKeyboardFlags = flags; }
        std::uint32_t GetMouseFlags() const { return m_uiMouseFlags; }
        void SetMouseFlags(std::uint32_t flags) { m_uiMouseFlags = flags; }
        std::uint32_t GetGamePadCount() const { return m_uiGamePadCount; }
        void SetGamePadCount(std::uint32_t count) { m_uiGamePadCount = count; }
        std::int32_t GetAxisRangeLow() const { return m_iAxisRangeLow; }
        std::int32_t GetAxisRangeHigh() const { return m_iAxisRangeHigh; }
        void SetAxisRange(std::int32_t low, std::int32_t high) {
            m_iAxisRangeLow = low;
            m_iAxisRangeHigh = high;
        }
        // The renderer, held by reference only (its presentation is not touched here).
        NiRefObject* GetRenderer() const { return m_spRenderer; }
        void SetRenderer(NiRefObject* renderer) { m_spRenderer = renderer; }

    private:
        NiActionMap* m_pkActionMap = nullptr; // not owned
        std::uint32_t m_uiKeyboardFlags = 0;
        std::uint32_t m_uiMouseFlags = 8;
        std::uint32_t m_uiGamePadCount = 8; // kept, not consulted: eight slots always exist
        std::int32_t m_iAxisRangeLow = -100;
        std::int32_t m_iAxisRangeHigh = 100;
        NiPointer<NiRefObject> m_spRenderer;
    };

    // Builds and initialises the input system the parameters are for; null for null
    // parameters, parameters of another kind, or a failed initialisation. On success
    // the devices have been enumerated. The result carries no reference yet.
    static NiInputSystem* Create(CreateParams* params);

    ~NiInputSystem() override;
    NiInputSystem(const NiInputSystem&) = delete;
    NiInputSystem& operator=(const NiInputSystem&) = delete;

    // Kind 1 keyboard, 2 mouse, 3 game pad (a, b); anything else NIIERR_INVALIDDEVICE.
    virtual NiInputDevice* OpenDevice(std::uint32_t kind, std::uint32_t a, std::uint32_t b);
    virtual NiInputGamePad* OpenGamePad(NiInputDevice::Description* description);
    virtual NiInputGamePad* OpenGamePad(std::uint32_t index, std::uint32_t subIndex);
    virtual NiInputMouse* OpenMouse();
    virtual NiInputKeyboard* OpenKeyboard();

    // Once a frame. NIIERR_DEVICELOST when the keyboard, mouse or a pad was lost: the
    // caller then calls ReacquireDevices.
    virtual InputError UpdateAllDevices();
    // The action-mapped mode's frame update.
    virtual InputError UpdateActionMap();

    virtual NiActionMap* GetActionMap() const { return m_spActionMap; }
    // A map enters the action-mapped mode and maps every device; null leaves it.
    virtual InputError SetActionMap(NiActionMap* map);

    // The queue of action records, oldest first. A popped record stays valid until the
    // next action update or ReleaseActions, which return it to the pool.
    virtual unsigned int GetActionCount() const { return m_kActionQueue.GetSize(); }
    virtual NiActionData* PopAction();
    virtual NiActionData* GetFirstAction();
    virtual NiActionData* GetNextAction();
    virtual InputError ReleaseActions();

    virtual InputError ReacquireDevices() { return NIIERR_OK; }
    virtual InputError CheckEnumerationStatus() { return NIIERR_OK; }
    virtual InputError ConfigureDevices() { return NIIERR_OK; }

    virtual InputError Initialize(CreateParams* params);
    virtual InputError Shutdown();

    // Appends with a reference; returns the new count.
    virtual unsigned int AddAvailableDevice(NiInputDevice::Description* description);
    // Removes and releases the first description with the pair.
    virtual InputError RemoveDevice(std::uint32_t index, std::uint32_t subIndex);
    virtual unsigned int GetAvailableDeviceCount() const { return m_kDeviceDescs.GetSize(); }
    virtual NiInputDevice::Description* GetFirstDeviceDesc();
    virtual NiInputDevice::Description* GetNextDeviceDesc();
    virtual NiInputDevice::Description* GetDeviceDesc(std::uint32_t index, std::uint32_t subIndex);

    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    // Null past slot 7 or for a free slot.
    NiInputGamePad* GetGamePad(std::uint32_t index) const {
        return index < MAX_GAMEPADS ? m_aspGamePads[index].Get() : nullptr;
    }
    // Releases the keyboard, the mouse, or the first pad slot holding the device.
    InputError CloseDevice(NiInputDevice* device);

    InputError GetLastError() const { return m_eLastError; }
    Mode GetMode() const { return m_eMode; }
    std::uint32_t GetKeyboardFlags() const { return m_uiKeyboardFlags; }
    std::uint32_t GetMouseFlags() const { return m_uiMouseFlags; }
    std::uint32_t GetGamePadCount() const { return m_uiGamePadCount; }
    std::int32_t GetAxisRangeLow() const { return m_iAxisRangeLow; }
    std::int32_t GetAxisRangeHigh() const { return m_iAxisRangeHigh; }
    NiRefObject* GetRenderer() const { return m_spRenderer; }
    // Free records in the action pool (0 without a pool).
    unsigned int GetFreeActionCount() const;
    bool HasActionPool() const { return m_pkActionPool != nullptr; }

    // Used by the devices in the action-mapped mode: queues one record.
    void ReportAction(const NiAction* action, std::uint32_t deviceID, std::int32_t value);
    void ReportButtonChange(const NiAction* action, std::uint32_t deviceID,
                            const InputButtonState& button);
    void ReportAxisChange(const NiAction* action, std::uint32_t deviceID,
                          const InputAxisState& axis, std::uint32_t modifiers);

protected:
    NiInputSystem() = default;

    // Copies the keyboard's changed modifier bits into the mouse's word, eight places up.
    void SyncModifiersToMouse();
    // Maps the current action map's actions of the device's kind onto it.
    InputError MapDevice(NiInputDevice* device);
    void UnmapAllDevices();
    InputError MapAllDevices();
    void CreateActionPool();
    void DestroyActionPool();
    void RecyclePoppedActions();

    InputError m_eLastError = NIIERR_OK;
    NiPointer<NiRefObject> m_spRenderer;
    Mode m_eMode = IMMEDIATE;
    std::uint32_t m_uiKeyboardFlags = 0;
    std::uint32_t m_uiMouseFlags = 0;
    std::uint32_t m_uiGamePadCount = 0;
    std::int32_t m_iAxisRangeLow = -100;
    std::int32_t m_iAxisRangeHigh = 100;
    bool m_bEnumerationComplete = false;
    NiTPointerList<NiInputDevice::DescriptionPtr> m_kDeviceDescs;
    NiTPointerList<NiInputDevice::DescriptionPtr>::Iterator m_kDescPos = nullptr;
    NiInputKeyboardPtr m_spKeyboard;
    NiInputMousePtr m_spMouse;
    NiInputGamePadPtr m_aspGamePads[MAX_GAMEPADS];
    NiActionMapPtr m_spActionMap;
    NiTPointerList<NiActionData*>::Iterator m_kActionPos = nullptr;
    NiTPointerList<NiActionData*> m_kActionQueue;
    std::vector<NiActionData*> m_kPoppedActions;
    NiTObjectPool<NiActionData>* m_pkActionPool = nullptr;
    // The keyboard word last copied to the mouse.
    std::uint32_t m_uiSyncedModifiers = 0;
};
