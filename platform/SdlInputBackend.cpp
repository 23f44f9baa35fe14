/*
 * Runs the input service on one shared SdlInputCore: an SDL event watch feeds the core, the core
 * updates its focus, key and cursor state and then passes the event to the registered devices.
 * Open installs the watch and Close removes it; listing and creating devices is refused in between
 * those two states' opposite, that is, while the service is closed. Devices hold the core by
 * shared pointer, so they may outlive the service but get no events once the watch is gone.
 */
#include "platform/SdlInputBackend.h"

#include "platform/KeyCodes.h"
#include "platform/SdlInputPad.h"

namespace platform {
namespace {

// Runs on the thread that adds the event, inside SDL's call. HandleEvent takes the core's mutex,
// so a caller that already holds it must not add events.
int SDLCALL WatchInput(void* userdata, SDL_Event* event) {
    static_cast<SdlInputCore*>(userdata)->HandleEvent(*event);
    return 0; // a watch's result is ignored
}

bool PadsAvailable() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

// Opens the game controller at an SDL device index as a pad device; null when it is
// not a game controller or cannot be opened.
std::shared_ptr<SdlPadDevice> OpenPad(const std::shared_ptr<SdlInputCore>& core, int index) {
    InputDeviceInstance instance;
    if (!SdlPadDevice::Describe(index, instance)) {
        return nullptr;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) {
        return nullptr;
    }
    return MakeSdlInputDevice<SdlPadDevice>(core, std::move(instance), controller);
}

} // namespace

void SdlInputCore::NoteWindowFocus(Uint32 window) {
    std::lock_guard lock(mutex);
    focusedWindow = window;
}

// The shared state changes first and the devices follow under the same lock, so a device handler
// sees the state as it is after the event. On a focus loss the devices are told through
// FocusLostLocked before they get the event itself.
void SdlInputCore::HandleEvent(const SDL_Event& event) {
    std::lock_guard lock(mutex);
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focusedWindow = event.window.windowID;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                   focusedWindow == event.window.windowID) {
            // Reached when the loss names the window held as focused. If focus went from window 1
            // to window 2 and the gain came first, the late loss of window 1 leaves 2 in place.
            focusedWindow = 0;
            // No key-up arrives for keys held while the focus leaves.
            keys.fill(false);
            for (SdlInputDeviceBase* device : devices) {
                device->FocusLostLocked(event.window.windowID);
            }
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const KeyCodeEntry* entry = FindKeyBySdlScancode(event.key.keysym.scancode)) {
            // A scan code of 0 marks a key without a DirectInput code; skipping it keeps such keys
            // from sharing slot 0.
            if (entry->directInputScan != 0) {
                keys[entry->directInputScan] = event.type == SDL_KEYDOWN;
            }
        }
        break;
    case SDL_MOUSEMOTION:
        cursorX = event.motion.x;
        cursorY = event.motion.y;
        cursorKnown = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        cursorX = event.button.x;
        cursorY = event.button.y;
        cursorKnown = true;
        break;
    default:
        break;
    }
    for (SdlInputDeviceBase* device : devices) {
        device->HandleEventLocked(event);
    }
}

SdlInputBackend::SdlInputBackend() : m_core(std::make_shared<SdlInputCore>()) {}

SdlInputBackend::~SdlInputBackend() {
    Close();
}

// The version is checked even when the service is already open; a second call with the right
// version changes nothing, so the watch is not added twice.
InputResult SdlInputBackend::Open(std::uint32_t version) {
    if (version != kInputServiceVersion) {
        return kInputErrBadVersion;
    }
    if (m_bOpen) {
        return kInputOk;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        return kInputErrNotInitialized;
    }
    // SDL would drop pad input while its own idea of the focus says the window is in the
    // background; the devices' cooperative levels decide that here instead.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Focus events report changes only, so a window that has the focus already must be noted here,
    // or foreground devices could not be acquired until the next change. It is done before the
    // watch starts, so that a newer event overrides it.
    if (SDL_Window* focus = SDL_GetKeyboardFocus()) {
        m_core->NoteWindowFocus(SDL_GetWindowID(focus));
    }
    // SDL keeps a bare pointer to the core. Close must remove the watch before the core can go
    // away, which is why the destructor calls it.
    SDL_AddEventWatch(&WatchInput, m_core.get());
    m_bOpen = true;
    return kInputOk;
}

void SdlInputBackend::Close() {
    if (m_bOpen) {
        SDL_DelEventWatch(&WatchInput, m_core.get());
        m_bOpen = false;
    }
}

InputResult SdlInputBackend::EnumDevices(const DeviceCallback& callback) {
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    std::vector<InputDeviceInstance> found = {
        {kInputGuidSysKeyboard, kInputGuidSysKeyboard, kInputDevTypeKeyboard, "Keyboard",
         "Keyboard"},
        {kInputGuidSysMouse, kInputGuidSysMouse, kInputDevTypeMouse, "Mouse", "Mouse"}};
    if (PadsAvailable()) {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            InputDeviceInstance instance;
            if (SdlPadDevice::Describe(i, instance)) {
                found.push_back(std::move(instance));
            }
        }
    }
    // The list is complete before the first callback runs, so pads that come or go during a
    // callback do not disturb the loop.
    for (const InputDeviceInstance& instance : found) {
        if (!callback(instance)) {
            break;
        }
    }
    return kInputOk;
}

InputResult SdlInputBackend::EnumDevicesBySemantics(const InputActionFormat& format,
                                                    const SemanticCallback& callback) {
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    // Only an empty action list is refused; the actions themselves do not choose which devices are
    // offered.
    if (format.actions.empty()) {
        return kInputErrInvalidParam;
    }
    std::vector<int> padIndexes;
    if (PadsAvailable()) {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            if (SDL_IsGameController(i)) {
                padIndexes.push_back(i);
            }
        }
    }
    // The keyboard and mouse come first, as every device that could serve the map does.
    auto total = static_cast<std::uint32_t>(padIndexes.size() + 2);
    std::shared_ptr<InputDevice> keyboard = MakeSdlInputDevice<SdlKeyboardDevice>(m_core);
    // The callback's last argument is the number of devices still to come. With one pad total
    // starts at 3, so the keyboard gets 2, the mouse 1 and the pad 0.
    if (!callback(keyboard->GetInstance(), keyboard, --total)) {
        return kInputOk;
    }
    // Drops this function's reference before the next device is made; a device the callback did
    // not keep is destroyed and unregistered here.
    keyboard.reset();
    std::shared_ptr<InputDevice> mouse = MakeSdlInputDevice<SdlMouseDevice>(m_core);
    if (!callback(mouse->GetInstance(), mouse, --total)) {
        return kInputOk;
    }
    mouse.reset();
    for (int index : padIndexes) {
        // Counted down before the pad is opened, so a pad that cannot be opened still uses up its
        // number and the last pad gets 0.
        --total;
        std::shared_ptr<InputDevice> pad = OpenPad(m_core, index);
        if (pad && !callback(pad->GetInstance(), pad, total)) {
            break;
        }
    }
    return kInputOk;
}

InputResult SdlInputBackend::CreateDevice(const InputGuid& instance,
                                          std::shared_ptr<InputDevice>& device) {
    device.reset();
    if (!m_bOpen) {
        return kInputErrNotInitialized;
    }
    if (instance == kInputGuidSysKeyboard) {
        device = MakeSdlInputDevice<SdlKeyboardDevice>(m_core);
        return kInputOk;
    }
    if (instance == kInputGuidSysMouse) {
        device = MakeSdlInputDevice<SdlMouseDevice>(m_core);
        return kInputOk;
    }
    if (PadsAvailable()) {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i) {
            // SDL's device indexes shift as pads come and go, so the pad is found again by the
            // identifier built from its instance id. A negative id means the index is no longer
            // valid.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id >= 0 && SdlPadDevice::InstanceGuid(id) == instance) {
                device = OpenPad(m_core, i);
                // A pad that is present but cannot be opened gives a general error, which differs
                // from the not-found result below.
                return device ? kInputOk : kInputErrGeneric;
            }
        }
    }
    return kInputErrDeviceNotFound;
}

InputResult SdlInputBackend::ConfigureDevices(void*, const InputActionFormat&) {
    return kInputErrNotImplemented;
}

// Gives the position from the latest mouse event. Before the first one it falls back to SDL's own
// mouse state and returns true only if an SDL window has the mouse focus; x and y are written in
// either case. The inner block releases the mutex before SDL is called.
bool SdlInputBackend::GetCursorPosition(int& x, int& y) const {
    {
        std::lock_guard lock(m_core->mutex);
        if (m_core->cursorKnown) {
            x = m_core->cursorX;
            y = m_core->cursorY;
            return true;
        }
    }
    SDL_GetMouseState(&x, &y);
    return SDL_GetMouseFocus() != nullptr;
}

bool SdlInputBackend::IsScanDown(std::uint8_t scan) const {
    std::lock_guard lock(m_core->mutex);
    return m_core->keys[scan];
}

} // namespace platform
