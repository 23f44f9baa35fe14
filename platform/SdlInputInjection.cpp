/*
 * Feeds made-up input into SDL: a session pushes window, key, text and mouse events marked with
 * its window's id, and a virtual pad sets axes and buttons through SDL's virtual joystick. A
 * session either starts SDL and makes a hidden window of its own, or borrows a window through
 * ForWindow and leaves SDL's lifetime to the caller. Pushed events go through SDL's queue and so
 * reach event watches as real ones do, but they do not change SDL's own keyboard and mouse state.
 */
#include "platform/SdlInputInjection.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// PushKey passes its modifier bits to SDL unconverted, so the constants must have SDL's values.
static_assert(kSdlModShift == KMOD_LSHIFT && kSdlModCtrl == KMOD_LCTRL &&
              kSdlModAlt == KMOD_LALT && kSdlModNum == KMOD_NUM && kSdlModCaps == KMOD_CAPS);

Uint32 InitFlags(bool withGameControllers) {
    return SDL_INIT_VIDEO | SDL_INIT_EVENTS | (withGameControllers ? SDL_INIT_GAMECONTROLLER : 0);
}

// SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
// failure; only the first counts as pushed.
bool Push(SDL_Event& event) {
    event.common.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&event) == 1;
}

} // namespace

SdlInputSession::SdlInputSession(bool withGameControllers) {
    if (SDL_InitSubSystem(InitFlags(withGameControllers)) != 0) {
        m_kError = SDL_GetError();
        return;
    }
    SDL_Window* window = SDL_CreateWindow("input", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          320, 240, SDL_WINDOW_HIDDEN);
    if (!window) {
        m_kError = SDL_GetError();
        // The window is needed for the event ids, so without one SDL is shut down again and
        // m_pvWindow is not set.
        SDL_Quit();
        return;
    }
    m_pvWindow = window;
    m_uiWindowId = SDL_GetWindowID(window);
}

std::unique_ptr<SdlInputSession> SdlInputSession::ForWindow(void* window) {
    if (!window) {
        return nullptr;
    }
    std::unique_ptr<SdlInputSession> session(new SdlInputSession);
    // Tells the destructor to leave the borrowed window and SDL running. The window must outlive
    // the session, as MovePointer uses it.
    session->m_bOwnsSdl = false;
    session->m_pvWindow = window;
    session->m_uiWindowId = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    return session;
}

SdlInputSession::~SdlInputSession() {
    if (m_pvWindow && m_bOwnsSdl) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_pvWindow));
        // Ends all of SDL, not just the parts started here, so an owning session must outlive
        // other users of SDL.
        SDL_Quit();
    }
}

bool SdlInputSession::PushFocus(bool gained) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = m_uiWindowId;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return Push(event);
}

bool SdlInputSession::PushKey(int sdlScancode, bool down, bool repeat,
                              std::uint16_t sdlModifiers) const {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = m_uiWindowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    // The key symbol follows from the scan code by SDL's current keyboard layout, so the caller
    // gives only the scan code.
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    event.key.keysym.mod = sdlModifiers;
    return Push(event);
}

// Splits long text into several events, since one holds at most its array size less the closing
// zero. Null or empty text pushes nothing and returns true.
bool SdlInputSession::PushText(const char* utf8) const {
    std::string_view rest = utf8 ? utf8 : "";
    bool pushed = true;
    while (!rest.empty()) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = m_uiWindowId;
        std::size_t take = std::min(rest.size(), sizeof(event.text.text) - 1);
        // Backs up while the cut would fall inside a UTF-8 character. With room for 31 bytes, 30
        // ASCII letters followed by a two-byte character are sent as 30 bytes and then 2.
        while (take < rest.size() && take > 0 && (static_cast<unsigned char>(rest[take]) & 0xC0) == 0x80) {
            --take;
        }
        // Happens when a whole piece holds nothing but continuation bytes, which is not valid
        // UTF-8. Returning keeps the loop from running forever; pieces already pushed stay queued.
        if (take == 0) {
            return false;
        }
        std::memcpy(event.text.text, rest.data(), take);
        // Push stands first so that a failed piece does not stop the later ones from being sent.
        pushed = Push(event) && pushed;
        rest.remove_prefix(take);
    }
    return pushed;
}

bool SdlInputSession::PushEditing(const char* utf8, int cursor) const {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    event.edit.windowID = m_uiWindowId;
    const std::string_view text = utf8 ? utf8 : "";
    // Editing text is refused rather than split, since each such event replaces the composition
    // shown before. A length equal to the array size is too long, as the closing zero needs a
    // byte.
    if (text.size() >= sizeof(event.edit.text)) {
        return false;
    }
    std::memcpy(event.edit.text, text.data(), text.size());
    event.edit.start = cursor;
    return Push(event);
}

// The position and the movement are not checked against each other: the input core takes its
// cursor from x and y, while the mouse device adds up dx and dy.
bool SdlInputSession::PushMouseMotion(int x, int y, int dx, int dy) const {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_uiWindowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return Push(event);
}

bool SdlInputSession::PushMouseButton(int sdlButton, bool down, int x, int y) const {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = m_uiWindowId;
    event.button.button = static_cast<Uint8>(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

// Moves SDL's own pointer, which the pushed motion events leave where it is.
void SdlInputSession::MovePointer(int x, int y) const {
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(m_pvWindow), x, y);
}

bool SdlInputSession::PushMouseWheel(int notches, bool flipped) const {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = m_uiWindowId;
    // The count is sent as given even when flipped; the reader turns the sign, so 1 with flipped
    // set becomes -1 notch in the mouse device.
    event.wheel.y = notches;
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return Push(event);
}

void SdlInputSession::Pump() {
    SDL_PumpEvents();
}

// Pumping first brings waiting system events into the queue, so they are dropped too. Event
// watches have seen them by then, and state built from them remains.
void SdlInputSession::DrainEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

SdlVirtualPad::SdlVirtualPad() {
    // The button count is the last button's number plus one because numbering starts at 0; the
    // final 0 means no hats.
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    if (index < 0) {
        return;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        // Without an open handle the pad could not be driven, so the attached device is taken away
        // again.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    m_pvJoystick = joystick;
    m_iInstanceId = SDL_JoystickInstanceID(joystick);
}

SdlVirtualPad::~SdlVirtualPad() {
    Detach();
}

// Safe to repeat: the cleared handle makes a second call, such as the destructor's, return at
// once. The device index is looked up by instance id because it may have shifted since the pad was
// attached.
void SdlVirtualPad::Detach() {
    if (!m_pvJoystick) {
        return;
    }
    SDL_JoystickClose(static_cast<SDL_Joystick*>(m_pvJoystick));
    m_pvJoystick = nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_iInstanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

// Returns false once the pad is detached or if it was never attached. SDL applies the value at its
// next joystick update, which pumping events brings about.
bool SdlVirtualPad::SetAxis(Axis axis, std::int16_t value) const {
    return m_pvJoystick &&
           SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_pvJoystick), axis, value) == 0;
}

bool SdlVirtualPad::SetButton(Button button, bool down) const {
    return m_pvJoystick && SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_pvJoystick),
                                                        button, down ? 1 : 0) == 0;
}

} // namespace platform
