/*
 * Turns SDL game controller events into buffered events for mapped actions. SetActionMap ties the
 * actions it recognises to elements of a fixed layout, and has to succeed before the device can be
 * acquired. HandleEventLocked keeps the raw axis and button state current. ReportLocked then
 * compares the values made from that state with those last reported and queues the differences, or
 * the whole state after an overflow. GetDeviceData hands the queue to the caller. Map, raw state
 * and queue are guarded by the core's mutex, which the Locked methods do not take themselves.
 */
#include "platform/SdlInputPad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Marks an axis in m_reported whose last value is unknown, so that the next comparison in
// ReportLocked finds a difference and queues the real position, even for a stick at rest.
constexpr std::uint32_t kUnreported = 0x7FFFFFFEu;
// A trigger counts as a pressed button past this much of its travel (about 12%).
constexpr Sint16 kTriggerThreshold = 3855;

// One row of the table that SourceForSemantic scans; a semantic without a row cannot be mapped.
struct SemanticBinding {
    std::uint32_t semantic;
    SdlPadDevice::Source source;
};

// The fixed layout: the game's default actions on a standard controller. The face
// buttons stand for the four right-hand buttons (north = up), the stick clicks for
// the extra A and B buttons; the triggers act as the second shoulder buttons.
constexpr SemanticBinding kBindings[] = {
    {0x09024204, SdlPadDevice::LEFT_X},         {0x09010202, SdlPadDevice::LEFT_Y},
    {0x09008201, SdlPadDevice::RIGHT_X},        {0x09018203, SdlPadDevice::RIGHT_Y},
    {0x09004601, SdlPadDevice::DPAD},           {0xFF004400, SdlPadDevice::BUTTON_Y},
    {0xFF004401, SdlPadDevice::BUTTON_A},       {0xFF004402, SdlPadDevice::BUTTON_X},
    {0xFF004403, SdlPadDevice::BUTTON_B},       {0xFF004404, SdlPadDevice::LEFT_SHOULDER},
    {0xFF004405, SdlPadDevice::RIGHT_SHOULDER}, {0xFF004406, SdlPadDevice::BUTTON_START},
    {0xFF004407, SdlPadDevice::BUTTON_BACK},    {0xFF004408, SdlPadDevice::LEFT_TRIGGER},
    {0xFF004409, SdlPadDevice::RIGHT_TRIGGER},  {0xFF00440A, SdlPadDevice::LEFT_STICK},
    {0xFF00440B, SdlPadDevice::RIGHT_STICK},
};

// Covers just the sources that are plain buttons. Sticks, D-pad and triggers give INVALID, which
// ValueLocked must test before it uses the result as an index into m_buttons.
constexpr SDL_GameControllerButton ButtonOf(SdlPadDevice::Source source) {
    switch (source) {
    case SdlPadDevice::BUTTON_A:
        return SDL_CONTROLLER_BUTTON_A;
    case SdlPadDevice::BUTTON_B:
        return SDL_CONTROLLER_BUTTON_B;
    case SdlPadDevice::BUTTON_X:
        return SDL_CONTROLLER_BUTTON_X;
    case SdlPadDevice::BUTTON_Y:
        return SDL_CONTROLLER_BUTTON_Y;
    case SdlPadDevice::BUTTON_BACK:
        return SDL_CONTROLLER_BUTTON_BACK;
    case SdlPadDevice::BUTTON_START:
        return SDL_CONTROLLER_BUTTON_START;
    case SdlPadDevice::LEFT_STICK:
        return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case SdlPadDevice::RIGHT_STICK:
        return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case SdlPadDevice::LEFT_SHOULDER:
        return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case SdlPadDevice::RIGHT_SHOULDER:
        return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    default:
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

// Point of view in hundredths of a degree, clockwise from up; opposite directions cancel.
std::uint32_t PovAngle(bool up, bool down, bool left, bool right) {
    // Each difference is -1, 0 or 1, so adding 1 gives a valid table index. Up and right held give
    // dx = 1 and dy = -1, hence kAngles[0][2] = 4500; with left held as well dx falls to 0 and the
    // result is 0, straight up.
    const int dx = (right ? 1 : 0) - (left ? 1 : 0);
    const int dy = (down ? 1 : 0) - (up ? 1 : 0);
    static constexpr std::uint32_t kAngles[3][3] = {
        {31500, 0, 4500},                // up-left, up, up-right
        {27000, kInputPovCentred, 9000}, // left, centre, right
        {22500, 18000, 13500},           // down-left, down, down-right
    };
    return kAngles[dy + 1][dx + 1];
}

} // namespace

// Compares the whole 32-bit semantic. An unknown one gives NO_SOURCE (-1), which SetActionMap has
// to filter out before indexing its arrays.
SdlPadDevice::Source SdlPadDevice::SourceForSemantic(std::uint32_t semantic) {
    for (const SemanticBinding& binding : kBindings) {
        if (binding.semantic == semantic) {
            return binding.source;
        }
    }
    return NO_SOURCE;
}

// The first four bytes hold the id, lowest byte first, and the rest is a fixed pattern, so two
// different ids cannot give the same GUID. Id 258 starts with the bytes 2, 1, 0, 0.
InputGuid SdlPadDevice::InstanceGuid(SDL_JoystickID id) {
    InputGuid guid{{0, 0, 0, 0, 'S', 'D', 'L', '-', 'P', 'A', 'D', 0, 0, 0, 0, 0}};
    const auto value = static_cast<std::uint32_t>(id);
    for (int i = 0; i < 4; ++i) {
        guid.bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return guid;
}

// Takes a device index, which shifts as pads come and go, and stores the GUID made from the
// instance id, which stays with the pad while it is connected. Both checks come before the first
// write, so a false result leaves the instance untouched.
bool SdlPadDevice::Describe(int deviceIndex, InputDeviceInstance& instance) {
    if (!SDL_IsGameController(deviceIndex)) {
        return false;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) {
        return false;
    }
    instance.instanceGuid = InstanceGuid(id);
    const SDL_JoystickGUID product = SDL_JoystickGetDeviceGUID(deviceIndex);
    static_assert(sizeof(product.data) == sizeof(instance.productGuid.bytes));
    std::memcpy(instance.productGuid.bytes.data(), product.data, sizeof(product.data));
    instance.devType = kInputDevTypeGamepad;
    const char* name = SDL_GameControllerNameForIndex(deviceIndex);
    // SDL may have no name for the controller and return null, which a std::string must not be
    // assigned from.
    instance.productName = name ? name : "";
    instance.instanceName = instance.productName;
    return true;
}

// Keeps the instance id rather than the handle; later calls look the controller up by it. The
// current axes and buttons are read here because SDL sends events for changes only: a button
// already held when the pad is opened would otherwise count as released.
SdlPadDevice::SdlPadDevice(std::shared_ptr<SdlInputCore> core, InputDeviceInstance instance,
                           SDL_GameController* controller)
    : SdlInputDeviceBase(std::move(core), std::move(instance)),
      m_id(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
    // -1 means that no action is mapped to the element. Zero could not serve, since it is a valid
    // application value.
    m_appData.fill(-1);
    ResetReportedLocked();
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        m_axes[axis] =
            SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
    }
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        m_buttons[button] = SDL_GameControllerGetButton(
                                controller, static_cast<SDL_GameControllerButton>(button)) != 0;
    }
}

SdlPadDevice::~SdlPadDevice() {
    Unregister();
    // Found again by its id: after SDL shut down the old handle would be stale.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(m_id)) {
            // Gives back the one reference this device took over; SDL counts opens, so other
            // holders of the same controller keep theirs.
            SDL_GameControllerClose(controller);
        }
    }
}

// The dead zone is in ten-thousandths of the stick's travel, so 2500 ignores the inner 25%. A
// buffer size of 0 turns buffering off: ReportLocked queues nothing and GetDeviceData answers with
// kInputErrNotBuffered. A later SetActionMap replaces the buffer size with its own.
InputResult SdlPadDevice::SetProperty(InputProperty property, std::uint32_t value) {
    std::lock_guard lock(m_core->mutex);
    switch (property) {
    case InputProperty::DeadZone:
        if (value > 10000) {
            return kInputErrInvalidParam;
        }
        m_uiDeadZone = value;
        return kInputOk;
    case InputProperty::BufferSize:
        m_uiBufferSize = value;
        return kInputOk;
    }
    return kInputErrNotImplemented;
}

// The unplugged test comes first, so a lost pad is reported as such even when it has no map
// either.
InputResult SdlPadDevice::CanAcquireLocked() const {
    if (m_bUnplugged) {
        return kInputErrUnplugged;
    }
    if (!m_bHasMap) {
        return kInputErrInvalidParam;
    }
    return SdlInputDeviceBase::CanAcquireLocked();
}

// Drops events left from an earlier acquisition, then queues what differs from the values last
// reported. A button reported as pressed (0x80) and let go while the device was not acquired
// therefore yields its release here. m_bAcquired must already be set, because ReportLocked returns
// early without it.
void SdlPadDevice::AcquiredLocked() {
    m_queue.clear();
    ReportLocked(false);
}

// The count is set to 0 on each failure path here, so a caller that ignores the result does not
// read stale entries.
InputResult SdlPadDevice::GetDeviceData(InputDeviceEvent* events, std::uint32_t& count) {
    std::lock_guard lock(m_core->mutex);
    if (m_bUnplugged) {
        count = 0;
        return kInputErrUnplugged;
    }
    if (const InputResult failure = ReadFailureLocked(); InputFailed(failure)) {
        count = 0;
        return failure;
    }
    if (m_uiBufferSize == 0) {
        count = 0;
        return kInputErrNotBuffered;
    }
    return TakeEventsLocked(m_queue, events, count);
}

// Discards waiting events but leaves m_reported alone, so the flushed values are not queued again
// until they change.
InputResult SdlPadDevice::FlushDeviceData() {
    std::lock_guard lock(m_core->mutex);
    m_queue.clear();
    return kInputOk;
}

InputResult SdlPadDevice::Poll() {
    {
        // The lock ends with this block, before the update below: that call makes SDL raise events
        // which reach HandleEventLocked, and the mutex has to be free for that path.
        std::lock_guard lock(m_core->mutex);
        if (m_bUnplugged) {
            return kInputErrUnplugged;
        }
        if (const InputResult failure = ReadFailureLocked(); InputFailed(failure)) {
            return failure;
        }
    }
    // Reads the controllers now; their changes come back through the event watch.
    SDL_GameControllerUpdate();
    return kInputOk;
}

// Lists what the connected controller really has, not the elements of the action map. The list is
// emptied first and stays empty when the pad is gone.
InputResult SdlPadDevice::EnumObjects(std::vector<InputObjectInfo>& objects) {
    objects.clear();
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(m_id);
    if (!controller) {
        return kInputErrUnplugged;
    }
    static constexpr struct {
        SDL_GameControllerAxis axis;
        InputObjectKind kind;
        const char* name;
    } kAxes[] = {{SDL_CONTROLLER_AXIS_LEFTX, InputObjectKind::XAxis, "X Axis"},
                 {SDL_CONTROLLER_AXIS_LEFTY, InputObjectKind::YAxis, "Y Axis"},
                 {SDL_CONTROLLER_AXIS_RIGHTX, InputObjectKind::RxAxis, "X Rotation"},
                 {SDL_CONTROLLER_AXIS_RIGHTY, InputObjectKind::RyAxis, "Y Rotation"},
                 {SDL_CONTROLLER_AXIS_TRIGGERLEFT, InputObjectKind::ZAxis, "Z Axis"},
                 {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, InputObjectKind::RzAxis, "Z Rotation"}};
    std::uint32_t axisNumber = 0;
    for (const auto& axis : kAxes) {
        if (SDL_GameControllerHasAxis(controller, axis.axis)) {
            // The low byte of an object id gives the kind (0x02 axis, 0x04 button, 0x10 hat) and
            // the bits from 8 up the number within that kind. Only axes that exist are counted, so
            // the third one present gets 0x0202 whichever stick it belongs to.
            objects.push_back({axis.kind, 0x02u | (axisNumber++ << 8), axis.name});
        }
    }
    std::uint32_t buttonNumber = 0;
    bool hasPov = false;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const auto id = static_cast<SDL_GameControllerButton>(button);
        if (!SDL_GameControllerHasButton(controller, id)) {
            continue;
        }
        // The four D-pad buttons are listed as a single hat and take no button number, matching
        // the one DPAD source that reports them as an angle.
        if (button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            hasPov = true;
            continue;
        }
        objects.push_back({InputObjectKind::Button, 0x04u | (buttonNumber << 8),
                           "Button " + std::to_string(buttonNumber)});
        ++buttonNumber;
    }
    if (hasPov) {
        objects.push_back({InputObjectKind::Pov, 0x10u, "Hat Switch"});
    }
    return kInputOk;
}

// Only checks that a map could be set; the format is const and the binding is worked out in
// SetActionMap.
InputResult SdlPadDevice::BuildActionMap(const InputActionFormat& format) {
    std::lock_guard lock(m_core->mutex);
    if (m_bUnplugged) {
        return kInputErrUnplugged;
    }
    if (format.actions.empty()) {
        return kInputErrInvalidParam;
    }
    return kInputOk;
}

// Replaces the whole map. It is refused while the device is acquired, and both checks come before
// the first change, so a refused call keeps the old map.
InputResult SdlPadDevice::SetActionMap(const InputActionFormat& format) {
    std::lock_guard lock(m_core->mutex);
    if (m_bUnplugged) {
        return kInputErrUnplugged;
    }
    if (m_bAcquired || format.actions.empty()) {
        return kInputErrInvalidParam;
    }
    m_appData.fill(-1);
    for (const InputAction& action : format.actions) {
        const Source source = SourceForSemantic(action.semantic);
        // When two actions share a semantic the first one wins, since its application value is no
        // longer negative when the second arrives.
        if (source != NO_SOURCE && m_appData[source] < 0) {
            m_appData[source] = action.appData;
        }
    }
    m_axisMin = format.axisMin;
    m_axisMax = format.axisMax;
    m_uiBufferSize = format.bufferSize;
    // Forgetting the reported values makes the next acquisition queue the mapped sticks and the
    // buttons held at that time under the new map. The queue goes too, because its events carry
    // application values of the old one.
    ResetReportedLocked();
    m_queue.clear();
    m_bHasMap = true;
    m_bHasFormat = true;
    return kInputOk;
}

// Maps a raw axis value to the range of the action format. Beyond the dead zone the travel is
// stretched again, so it starts from the centre without a jump and still reaches the ends. With a
// dead zone of 2500 and a range of -1000 to 1000, raw 16384 is travel 0.5, becomes (0.5 - 0.25) /
// 0.75 = 0.333 and gives 333.
std::int32_t SdlPadDevice::ScaleAxis(Sint16 raw) const {
    // The Sint16 range is lopsided, so each side has its own divisor: 32767 gives exactly 1 and
    // -32768 exactly -1.
    double travel = raw >= 0 ? raw / 32767.0 : raw / 32768.0;
    const double deadZone = m_uiDeadZone / 10000.0;
    const double magnitude = std::fabs(travel);
    // The second test also keeps a full dead zone of 10000 from dividing by zero below.
    if (magnitude <= deadZone || deadZone >= 1.0) {
        travel = 0.0;
    } else {
        travel = std::copysign((magnitude - deadZone) / (1.0 - deadZone), travel);
    }
    // Subtracted as doubles, because the difference of two 32-bit limits may not fit in 32 bits.
    const double span = static_cast<double>(m_axisMax) - static_cast<double>(m_axisMin);
    return static_cast<std::int32_t>(std::lround(m_axisMin + (travel + 1.0) * 0.5 * span));
}

// Gives the value as events carry it: an axis position, a D-pad angle, or 0x80 and 0 for pressed
// and released. Negative axis positions are stored as their unsigned bit pattern, so -1000 is
// 0xFFFFFC18 and the reader has to cast it back.
std::uint32_t SdlPadDevice::ValueLocked(Source source) const {
    switch (source) {
    case LEFT_X:
        return static_cast<std::uint32_t>(ScaleAxis(m_axes[SDL_CONTROLLER_AXIS_LEFTX]));
    case LEFT_Y:
        return static_cast<std::uint32_t>(ScaleAxis(m_axes[SDL_CONTROLLER_AXIS_LEFTY]));
    case RIGHT_X:
        return static_cast<std::uint32_t>(ScaleAxis(m_axes[SDL_CONTROLLER_AXIS_RIGHTX]));
    case RIGHT_Y:
        return static_cast<std::uint32_t>(ScaleAxis(m_axes[SDL_CONTROLLER_AXIS_RIGHTY]));
    case DPAD:
        return PovAngle(m_buttons[SDL_CONTROLLER_BUTTON_DPAD_UP],
                        m_buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN],
                        m_buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT],
                        m_buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT]);
    case LEFT_TRIGGER:
        return m_axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] > kTriggerThreshold ? 0x80u : 0u;
    case RIGHT_TRIGGER:
        return m_axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > kTriggerThreshold ? 0x80u : 0u;
    default: {
        const SDL_GameControllerButton button = ButtonOf(source);
        return button != SDL_CONTROLLER_BUTTON_INVALID && m_buttons[button] ? 0x80u : 0u;
    }
    }
}

// The engine's pad starts with every button released and the D-pad centred; where its
// sticks start is not known, so they are reported at the first acquisition.
void SdlPadDevice::ResetReportedLocked() {
    m_reported.fill(0);
    // Zero will not do for the D-pad, as it is the angle for straight up.
    m_reported[DPAD] = kInputPovCentred;
    for (Source axis : {LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y}) {
        m_reported[axis] = kUnreported;
    }
}

// Goes through the sources in enum order, and the source number becomes the first field of the
// event. m_reported changes only once an event is queued, so a value that was not queued still
// counts as a difference.
void SdlPadDevice::ReportLocked(bool all) {
    if (!m_bAcquired || !m_bHasMap || m_uiBufferSize == 0) {
        return;
    }
    for (int s = 0; s < SOURCE_COUNT; ++s) {
        const auto source = static_cast<Source>(s);
        if (m_appData[s] < 0) {
            continue;
        }
        const std::uint32_t value = ValueLocked(source);
        if (!all && value == m_reported[s]) {
            continue;
        }
        if (m_queue.size() >= m_uiBufferSize) {
            if (all) {
                return; // the buffer cannot hold even the resynchronisation
            }
            // Events were about to be lost: start again from the whole current state, so
            // no release goes missing.
            m_queue.clear();
            // The nested call passes true and so returns at a full queue instead of recursing
            // again. The return after it matters: the nested pass has already gone through all
            // sources from the start.
            ReportLocked(true);
            return;
        }
        m_queue.push_back({static_cast<std::uint32_t>(s), value, SDL_GetTicks(),
                           NextSequenceLocked(), static_cast<std::uint32_t>(m_appData[s])});
        m_reported[s] = value;
    }
}

// State is stored even while the device is not acquired, so that AcquiredLocked can compare
// against the present position. Events of other controllers are ignored by their instance id.
void SdlPadDevice::HandleEventLocked(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEREMOVED:
        if (event.cdevice.which == m_id) {
            // Nothing in this class clears the flag again, so a pad that is plugged back in needs
            // a new device object.
            m_bUnplugged = true;
            m_bAcquired = false;
            m_queue.clear();
        }
        return;
    case SDL_CONTROLLERAXISMOTION:
        // The axis number in the event is a byte and becomes an array index, hence the range
        // check; buttons are treated the same way below.
        if (event.caxis.which != m_id || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) {
            return;
        }
        m_axes[event.caxis.axis] = event.caxis.value;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (event.cbutton.which != m_id || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) {
            return;
        }
        m_buttons[event.cbutton.button] = event.cbutton.state == SDL_PRESSED;
        break;
    default:
        return;
    }
    ReportLocked(false);
}

} // namespace platform
