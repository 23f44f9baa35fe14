#pragma once
// The input service the engine reads its keyboard, mouse and game pads through, in the
// shape of DirectInput 8: a service that lists and creates devices, and devices that are
// configured, acquired, and read either as an immediate state (keyboard), as buffered
// event records (mouse), or as buffered events of an action map (game pads).
//
// Results keep the COM convention the engine's input code tests: negative is failure,
// and the failures the engine tells apart have DirectInput's values.
//
// Implementations: SdlInputBackend (SDL2) and FakeInputBackend (scripted, for tests).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using InputResult = std::int32_t;

inline constexpr InputResult kInputOk = 0;
// Success with nothing done: already acquired, or a device that needs no polling.
inline constexpr InputResult kInputNoEffect = 1;
inline constexpr InputResult kInputErrGeneric = static_cast<InputResult>(0x80004005u);
inline constexpr InputResult kInputErrNotImplemented = static_cast<InputResult>(0x80004001u);
inline constexpr InputResult kInputErrInvalidParam = static_cast<InputResult>(0x80070057u);
inline constexpr InputResult kInputErrOtherAppHasPriority = static_cast<InputResult>(0x80070005u);
inline constexpr InputResult kInputErrNotAcquired = static_cast<InputResult>(0x8007000Cu);
inline constexpr InputResult kInputErrNotInitialized = static_cast<InputResult>(0x80070015u);
inline constexpr InputResult kInputErrInputLost = static_cast<InputResult>(0x8007001Eu);
inline constexpr InputResult kInputErrBadVersion = static_cast<InputResult>(0x80070477u);
inline constexpr InputResult kInputErrDeviceNotFound = static_cast<InputResult>(0x80040154u);
inline constexpr InputResult kInputErrNotBuffered = static_cast<InputResult>(0x80040207u);
inline constexpr InputResult kInputErrUnplugged = static_cast<InputResult>(0x80040209u);
// Buffered events were lost because the buffer was full: the reader must resynchronise.
inline constexpr InputResult kInputErrBufferOverflow = static_cast<InputResult>(0x8004020Au);

inline bool InputFailed(InputResult result) {
    return result < 0;
}

// The service version the engine asks for.
inline constexpr std::uint32_t kInputServiceVersion = 0x0800;

// Device types: the low byte of a device's type word.
inline constexpr std::uint32_t kInputDevTypeMouse = 0x12;
inline constexpr std::uint32_t kInputDevTypeKeyboard = 0x13;
inline constexpr std::uint32_t kInputDevTypeJoystick = 0x14;
inline constexpr std::uint32_t kInputDevTypeGamepad = 0x15;
inline constexpr std::uint32_t kInputDevTypeScreenPointer = 0x1A;

// Cooperative levels; a valid level has exactly one of foreground and background and
// exactly one of exclusive and non-exclusive.
inline constexpr std::uint32_t kInputCoopExclusive = 0x01;
inline constexpr std::uint32_t kInputCoopNonExclusive = 0x02;
inline constexpr std::uint32_t kInputCoopForeground = 0x04;
inline constexpr std::uint32_t kInputCoopBackground = 0x08;

// Offsets of the mouse's event records: X, Y, Z (the wheel, 120 per notch), then buttons
// 0-7 (left, right, middle, X1, X2, ...). A button record's data has 0x80 set while down.
inline constexpr std::uint32_t kInputMouseOffsetX = 0;
inline constexpr std::uint32_t kInputMouseOffsetY = 4;
inline constexpr std::uint32_t kInputMouseOffsetZ = 8;
inline constexpr std::uint32_t kInputMouseOffsetButton0 = 12;
inline constexpr std::uint32_t kInputMouseButtonCount = 8;
inline constexpr std::int32_t kInputWheelDelta = 120;

// A game pad's point-of-view value when centred; otherwise hundredths of a degree.
inline constexpr std::uint32_t kInputPovCentred = 0xFFFFFFFFu;

struct InputGuid {
    std::array<std::uint8_t, 16> bytes{};

    bool operator==(const InputGuid&) const = default;
    bool IsZero() const { return *this == InputGuid{}; }
};

// The service's own keyboard and mouse (every keyboard and every mouse together).
extern const InputGuid kInputGuidSysKeyboard;
extern const InputGuid kInputGuidSysMouse;

struct InputDeviceInstance {
    InputGuid instanceGuid;
    InputGuid productGuid;
    std::uint32_t devType = 0;
    std::string instanceName;
    std::string productName;
};

enum class InputDataFormat { Keyboard, Mouse };

enum class InputProperty {
    BufferSize, // events kept between two reads
    DeadZone,   // 0-10000 of an axis's travel, device-wide
};

enum class InputObjectKind {
    Unknown,
    XAxis,
    YAxis,
    ZAxis,
    RxAxis,
    RyAxis,
    RzAxis,
    Slider,
    Button,
    Key,
    Pov
};

// One control of a device, as the service lists it.
struct InputObjectInfo {
    InputObjectKind kind = InputObjectKind::Unknown;
    std::uint32_t type = 0; // the service's object type word
    std::string name;
};

// One buffered event: for the mouse the offset tells the control; for an action-mapped
// device `appData` carries the action's application value.
struct InputDeviceEvent {
    std::uint32_t offset = 0;
    std::uint32_t data = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t sequence = 0;
    std::uint32_t appData = 0;
};

struct InputAction {
    std::uint32_t appData = 0;
    std::uint32_t semantic = 0;
    std::uint32_t flags = 0;
    std::string name;
};

// An action map as the engine builds it; axis values of action-mapped devices arrive
// scaled to [axisMin, axisMax].
struct InputActionFormat {
    std::uint32_t size = 0;
    std::uint32_t actionSize = 0;
    std::uint32_t dataSize = 0;
    std::vector<InputAction> actions;
    InputGuid actionMapGuid;
    std::uint32_t genre = 0;
    std::uint32_t bufferSize = 0;
    std::int32_t axisMin = 0;
    std::int32_t axisMax = 0;
    std::uint32_t timeStamp = 0;
    std::uint32_t crc = 0;
    std::string actionMapName;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;

    virtual const InputDeviceInstance& GetInstance() const = 0;

    virtual InputResult SetDataFormat(InputDataFormat format) = 0;
    // `window` is the owner window (an SDL_Window* for the SDL service).
    virtual InputResult SetCooperativeLevel(void* window, std::uint32_t level) = 0;
    virtual InputResult SetProperty(InputProperty property, std::uint32_t value) = 0;

    // kInputOk when newly acquired, kInputNoEffect when already acquired.
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;

    // The immediate state: for a keyboard one byte per scan code, 0x80 set while down.
    virtual InputResult GetDeviceState(std::uint8_t* state, std::size_t size) = 0;
    // Takes up to `count` buffered events, oldest first; `count` becomes the number taken.
    virtual InputResult GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) = 0;
    // Drops every buffered event.
    virtual InputResult FlushDeviceData() = 0;
    virtual InputResult Poll() = 0;

    virtual InputResult EnumObjects(std::vector<InputObjectInfo>& objects) = 0;

    // Checks that the device can serve the action map, then makes it the device's own.
    virtual InputResult BuildActionMap(const InputActionFormat& format) = 0;
    virtual InputResult SetActionMap(const InputActionFormat& format) = 0;
};

class InputBackend {
public:
    using DeviceCallback = std::function<bool(const InputDeviceInstance&)>;
    // Called with each device that can serve an action map, a device object made for it
    // and the number of devices still to come; return false to stop.
    using SemanticCallback = std::function<bool(
        const InputDeviceInstance&, const std::shared_ptr<InputDevice>&, std::uint32_t remaining)>;

    virtual ~InputBackend() = default;

    // Starts the service; every other operation fails until it has.
    virtual InputResult Open(std::uint32_t version) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Every attached device, the keyboard and mouse first.
    virtual InputResult EnumDevices(const DeviceCallback& callback) = 0;
    virtual InputResult EnumDevicesBySemantics(const InputActionFormat& format,
                                               const SemanticCallback& callback) = 0;
    virtual InputResult CreateDevice(const InputGuid& instance,
                                     std::shared_ptr<InputDevice>& device) = 0;
    // The device-configuration dialog.
    virtual InputResult ConfigureDevices(void* window, const InputActionFormat& format) = 0;

    // The cursor in the owner window's pixels; false when it is unknown.
    virtual bool GetCursorPosition(int& x, int& y) const = 0;
};

} // namespace platform
