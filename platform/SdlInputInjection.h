#pragma once
// Driving SDL input without hardware, for tests and automation: a session that starts
// SDL's video and event parts with one window, events pushed into SDL's queue as if a
// user had typed or clicked, and virtual game pads. Keys are given as SDL scancodes
// (see KeyCodes.h), mouse buttons in SDL's numbering.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

inline constexpr int kSdlMouseLeft = 1;
inline constexpr int kSdlMouseMiddle = 2;
inline constexpr int kSdlMouseRight = 3;
inline constexpr int kSdlMouseX1 = 4;
inline constexpr int kSdlMouseX2 = 5;
// SDL's modifier bits of a key event (left Shift, left Ctrl, left Alt, Num Lock, Caps Lock).
inline constexpr std::uint16_t kSdlModShift = 0x0001;
inline constexpr std::uint16_t kSdlModCtrl = 0x0040;
inline constexpr std::uint16_t kSdlModAlt = 0x0100;
inline constexpr std::uint16_t kSdlModNum = 0x1000;
inline constexpr std::uint16_t kSdlModCaps = 0x2000;

// Starts SDL (video, events, and game controllers when asked) and makes one hidden
// window; shuts SDL down again when destroyed. The video driver is whatever
// SDL_VIDEODRIVER names (the tests use "offscreen").
class SdlInputSession {
public:
    explicit SdlInputSession(bool withGameControllers);
    // A session over a window SDL already has (the program's own, given as its window
    // handle): events go to that window, and SDL is neither started nor stopped. Null
    // without a window.
    static std::unique_ptr<SdlInputSession> ForWindow(void* window);
    ~SdlInputSession();
    SdlInputSession(const SdlInputSession&) = delete;
    SdlInputSession& operator=(const SdlInputSession&) = delete;

    bool IsReady() const { return m_pvWindow != nullptr; }
    const std::string& GetError() const { return m_kError; }
    // The window as the input service takes it (an SDL_Window*), and its id.
    void* GetWindow() const { return m_pvWindow; }
    std::uint32_t GetWindowId() const { return m_uiWindowId; }

    // Each pushes one event into SDL's queue; false when SDL refused it.
    bool PushFocus(bool gained) const;
    // The modifiers are SDL's KMOD_ bits the key event carries.
    bool PushKey(int sdlScancode, bool down, bool repeat = false,
                 std::uint16_t sdlModifiers = 0) const;
    bool PushMouseMotion(int x, int y, int dx, int dy) const;
    bool PushMouseButton(int sdlButton, bool down, int x, int y) const;
    // Moves SDL's own pointer in the window (what the program reads as the cursor
    // position; a pushed motion event leaves it where it was). SDL queues the motion
    // event itself.
    void MovePointer(int x, int y) const;
    bool PushMouseWheel(int notches, bool flipped = false) const;
    // Text the input method committed (UTF-8). As SDL does, a text longer than an event
    // holds goes in several events of at most 31 bytes, each ending on a character.
    bool PushText(const char* utf8) const;
    // The input method's composition (UTF-8, at most 31 bytes) with its cursor (characters).
    bool PushEditing(const char* utf8, int cursor) const;

    // Lets SDL gather device input (virtual pads included) into events.
    static void Pump();
    // Empties SDL's queue, as the program's message loop would.
    static void DrainEvents();

private:
    SdlInputSession() = default;

    void* m_pvWindow = nullptr;
    std::uint32_t m_uiWindowId = 0;
    std::string m_kError;
    bool m_bOwnsSdl = true;
};

// A game pad without hardware: an SDL virtual joystick with the standard controller
// layout, attached while the object lives.
class SdlVirtualPad {
public:
    enum Axis { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, LEFT_TRIGGER, RIGHT_TRIGGER };
    enum Button {
        A,
        B,
        X,
        Y,
        BACK,
        GUIDE,
        START,
        LEFT_STICK,
        RIGHT_STICK,
        LEFT_SHOULDER,
        RIGHT_SHOULDER,
        DPAD_UP,
        DPAD_DOWN,
        DPAD_LEFT,
        DPAD_RIGHT
    };

    SdlVirtualPad();
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool IsAttached() const { return m_pvJoystick != nullptr; }
    // The new values reach SDL's controllers at the next pump or poll.
    bool SetAxis(Axis axis, std::int16_t value) const;
    bool SetButton(Button button, bool down) const;
    // Unplugs the pad now (the destructor does it otherwise).
    void Detach();

private:
    void* m_pvJoystick = nullptr;
    std::int32_t m_iInstanceId = -1;
};

} // namespace platform
