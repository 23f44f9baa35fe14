#pragma once
// A scripted input service for tests. Devices are added by the test, which then sets
// their state (keys, queued events), makes chosen operations fail, and reads back what
// the engine asked of them. Creating a device by its GUID hands out the added object
// itself, so the test and the engine share it.

#include "platform/InputBackend.h"

#include <deque>
#include <map>
#include <optional>

namespace platform {

class FakeInputDevice : public InputDevice {
public:
    FakeInputDevice(InputDeviceInstance instance, std::vector<InputObjectInfo> objects);

    // --- Script: a failure here is returned instead of doing the operation.
    InputResult createResult = kInputOk;
    InputResult setDataFormatResult = kInputOk;
    InputResult setCooperativeLevelResult = kInputOk;
    InputResult setBufferSizeResult = kInputOk;
    InputResult setDeadZoneResult = kInputOk;
    InputResult acquireResult = kInputOk; // persistent: the device cannot be acquired
    InputResult stateResult = kInputOk;
    InputResult nextDataResult = kInputOk; // returned by the next read only
    InputResult pollResult = kInputOk;
    InputResult buildActionMapResult = kInputOk;
    InputResult setActionMapResult = kInputOk;

    // --- State the test drives.
    std::vector<InputObjectInfo> objects;
    std::array<std::uint8_t, 256> keys{};
    std::deque<InputDeviceEvent> events;
    bool acquired = false;
    // Set by Lose: reads report the input as lost until the device is acquired again.
    bool lost = false;

    // --- What the engine did.
    std::optional<InputDataFormat> dataFormat;
    void* window = nullptr;
    std::uint32_t cooperativeLevel = 0;
    std::map<InputProperty, std::uint32_t> properties;
    std::optional<InputActionFormat> actionMap;
    int acquireCalls = 0;
    int unacquireCalls = 0;
    int flushCalls = 0;
    int pollCalls = 0;
    std::uint32_t largestRead = 0;

    void SetKey(std::uint8_t scan, bool down) { keys[scan] = down ? 0x80 : 0x00; }
    void PushEvent(std::uint32_t offset, std::uint32_t data, std::uint32_t appData = 0);
    // The window lost the foreground: the device is no longer acquired.
    void Lose();

    const InputDeviceInstance& GetInstance() const override { return m_instance; }
    InputResult SetDataFormat(InputDataFormat format) override;
    InputResult SetCooperativeLevel(void* window, std::uint32_t level) override;
    InputResult SetProperty(InputProperty property, std::uint32_t value) override;
    InputResult Acquire() override;
    InputResult Unacquire() override;
    InputResult GetDeviceState(std::uint8_t* state, std::size_t size) override;
    InputResult GetDeviceData(InputDeviceEvent* out, std::uint32_t& count) override;
    InputResult FlushDeviceData() override;
    InputResult Poll() override;
    InputResult EnumObjects(std::vector<InputObjectInfo>& out) override;
    InputResult BuildActionMap(const InputActionFormat& format) override;
    InputResult SetActionMap(const InputActionFormat& format) override;

private:
    InputResult ReadFailure() const;

    InputDeviceInstance m_instance;
    std::uint32_t m_uiSequence = 0;
};

class FakeInputBackend : public InputBackend {
public:
    InputResult openResult = kInputOk;
    InputResult enumResult = kInputOk;
    InputResult semanticEnumResult = kInputOk;
    InputResult configureResult = kInputErrNotImplemented;

    int configureCalls = 0;
    std::optional<InputActionFormat> semanticFormat;
    std::optional<InputActionFormat> configureFormat;
    int cursorX = 0;
    int cursorY = 0;

    // Devices in the order added; keyboards and mice take the system GUIDs.
    std::shared_ptr<FakeInputDevice> AddKeyboard();
    std::shared_ptr<FakeInputDevice> AddMouse();
    std::shared_ptr<FakeInputDevice> AddGamePad(const std::string& name,
                                                std::uint32_t devType = kInputDevTypeGamepad);
    std::shared_ptr<FakeInputDevice> AddDevice(InputDeviceInstance instance,
                                               std::vector<InputObjectInfo> objects);
    const std::vector<std::shared_ptr<FakeInputDevice>>& GetDevices() const { return m_devices; }

    InputResult Open(std::uint32_t version) override;
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    InputResult EnumDevices(const DeviceCallback& callback) override;
    InputResult EnumDevicesBySemantics(const InputActionFormat& format,
                                       const SemanticCallback& callback) override;
    InputResult CreateDevice(const InputGuid& instance,
                             std::shared_ptr<InputDevice>& device) override;
    InputResult ConfigureDevices(void* window, const InputActionFormat& format) override;
    bool GetCursorPosition(int& x, int& y) const override;

private:
    std::vector<std::shared_ptr<FakeInputDevice>> m_devices;
    bool m_bOpen = false;
};

} // namespace platform
