// The message queue and the one table that turns SDL's events into Windows messages.

#include "platform/WindowMessages.h"

#include "platform/Cp949.h"
#include "platform/KeyCodes.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <time.h>

namespace platform {

namespace {

std::deque<WindowMessage>& Queue() {
    static std::deque<WindowMessage> queue;
    return queue;
}

std::array<bool, 256>& KeyState() {
    static std::array<bool, 256> keys{};
    return keys;
}

constexpr std::int32_t kAny = -1;

// Every SDL event the program takes as a window message. Mouse-button rows are keyed by
// the button number, window-event rows by the window event id.
constexpr EventTranslation kTable[] = {
    {SDL_QUIT, kAny, WM_CLOSE, "quit request"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, WM_CLOSE, "window closed"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATE, "focus gained"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATE, "focus lost"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, WM_SIZE, "size changed"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, "minimised"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, "maximised"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, WM_MOVE, "moved"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, WM_PAINT, "exposed"},
    {SDL_WINDOWEVENT, SDL_WINDOWEVENT_ENTER, WM_SETCURSOR, "pointer entered"},
    {SDL_KEYDOWN, kAny, WM_KEYDOWN, "key down"},
    {SDL_KEYUP, kAny, WM_KEYUP, "key up"},
    {SDL_TEXTINPUT, kAny, WM_CHAR, "text"},
    {SDL_TEXTEDITING, kAny, WM_IME_COMPOSITION, "composition"},
    {SDL_MOUSEMOTION, kAny, WM_MOUSEMOVE, "pointer moved"},
    {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, WM_LBUTTONDOWN, "left button down"},
    {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, WM_LBUTTONUP, "left button up"},
    {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, "right button down"},
    {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, WM_RBUTTONUP, "right button up"},
    {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, "middle button down"},
    {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, WM_MBUTTONUP, "middle button up"},
    {SDL_MOUSEWHEEL, kAny, WM_MOUSEWHEEL, "wheel"},
};

const EventTranslation* FindRow(std::uint32_t type, std::int32_t sub) {
    for (const EventTranslation& row : kTable) {
        if (row.m_uiSdlType == type && (row.m_iWindowEvent == kAny || row.m_iWindowEvent == sub)) {
            return &row;
        }
    }
    return nullptr;
}

HWND WindowOf(std::uint32_t windowId) {
    return windowId ? static_cast<HWND>(SDL_GetWindowFromID(windowId)) : nullptr;
}

std::uintptr_t ButtonBits(std::uint32_t state) {
    std::uintptr_t bits = 0;
    if (state & SDL_BUTTON_LMASK) {
        bits |= MK_LBUTTON;
    }
    if (state & SDL_BUTTON_RMASK) {
        bits |= MK_RBUTTON;
    }
    if (state & SDL_BUTTON_MMASK) {
        bits |= MK_MBUTTON;
    }
    return bits;
}

std::size_t TranslateKey(const SDL_KeyboardEvent& key, std::uint32_t message, WindowMessage* out) {
    const KeyCodeEntry* entry = FindKeyBySdlScancode(static_cast<int>(key.keysym.scancode));
    if (!entry || entry->virtualKey == 0) {
        return 0;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const bool wasDown = KeyState()[entry->virtualKey];
    KeyState()[entry->virtualKey] = down;
    // Alt held (or Alt itself, or F10) makes a system key message, as on Windows.
    const bool system = (key.keysym.mod & KMOD_ALT) != 0 || entry->virtualKey == VK_MENU ||
                        entry->virtualKey == VK_F10;
    if (system) {
        message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    std::uint32_t lparam = 1u | (static_cast<std::uint32_t>(entry->directInputScan) << 16);
    if (key.keysym.mod & KMOD_ALT) {
        lparam |= 1u << 29;
    }
    if (!down || wasDown) {
        lparam |= 1u << 30;
    }
    if (!down) {
        lparam |= 1u << 31;
    }
    out[0] = {WindowOf(key.windowID), message, entry->virtualKey,
              static_cast<std::intptr_t>(static_cast<std::int32_t>(lparam))};
    return 1;
}

} // namespace

void PostWindowMessage(HWND window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam) {
    Queue().push_back({window, message, wparam, lparam});
}

void PostQuitMessage(std::int32_t exitCode) {
    PostWindowMessage(nullptr, WM_QUIT, static_cast<std::uintptr_t>(exitCode), 0);
}

std::size_t GetQueuedMessageCount() {
    return Queue().size();
}

void ClearWindowMessages() {
    Queue().clear();
}

bool PeekWindowMessage(WindowMessage& message) {
    if (Queue().empty() && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            WindowMessage translated[32];
            const std::size_t count = TranslateSdlEvent(&event, translated, std::size(translated));
            for (std::size_t i = 0; i < count; ++i) {
                Queue().push_back(translated[i]);
            }
        }
    }
    if (Queue().empty()) {
        return false;
    }
    message = Queue().front();
    Queue().pop_front();
    return true;
}

void WaitForWindowMessage(double seconds) {
    if (seconds <= 0.0 || !Queue().empty()) {
        return;
    }
    // SDL's own timed wait polls every millisecond on drivers without a native wait, so
    // the pump sleeps in slices and looks at SDL's queue between them. Looking costs (SDL
    // polls its devices each time): a long wait, as between the frames of a window in the
    // background, looks a few times per wait; a short one every 5 ms.
    constexpr double kShortestSlice = 0.005;
    constexpr double kLongestSlice = 0.05;
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t start = SDL_GetPerformanceCounter();
    double remaining = std::min(seconds, 1.0);
    while (remaining > 0.0) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                return;
            }
        }
        const double slice =
            std::min(remaining, std::clamp(remaining / 4.0, kShortestSlice, kLongestSlice));
        timespec pause{0, static_cast<long>(slice * 1e9)};
        nanosleep(&pause, nullptr);
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                               static_cast<double>(frequency);
        remaining = std::min(seconds, 1.0) - elapsed;
    }
}

std::span<const EventTranslation> GetEventTranslationTable() {
    return kTable;
}

std::size_t TranslateSdlEvent(const void* sdlEvent, WindowMessage* out, std::size_t capacity) {
    if (!sdlEvent || !out || capacity == 0) {
        return 0;
    }
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    std::int32_t sub = kAny;
    if (event.type == SDL_WINDOWEVENT) {
        sub = event.window.event;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        sub = event.button.button;
    }
    const EventTranslation* row = FindRow(event.type, sub);
    if (!row) {
        return 0;
    }
    const std::uint32_t message = row->m_uiMessage;
    switch (event.type) {
    case SDL_QUIT:
        out[0] = {nullptr, message, 0, 0};
        return 1;
    case SDL_WINDOWEVENT: {
        const HWND window = WindowOf(event.window.windowID);
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out[0] = {window, message, WA_ACTIVE, 0};
            return 1;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ClearVirtualKeyState();
            out[0] = {window, message, WA_INACTIVE, 0};
            return 1;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_MINIMIZED: {
            int w = event.window.data1;
            int h = event.window.data2;
            if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && window) {
                SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
            }
            const std::uintptr_t kind =
                event.window.event == SDL_WINDOWEVENT_MINIMIZED   ? SIZE_MINIMIZED
                : event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED
                                                                  : SIZE_RESTORED;
            out[0] = {window, message, kind, MakeLParam(w, h)};
            return 1;
        }
        case SDL_WINDOWEVENT_MOVED:
            out[0] = {window, message, 0, MakeLParam(event.window.data1, event.window.data2)};
            return 1;
        default:
            out[0] = {window, message, 0, 0};
            return 1;
        }
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event.key, message, out);
    case SDL_TEXTINPUT: {
        std::string bytes;
        if (!Utf8ToCp949(event.text.text, bytes)) {
            return 0;
        }
        const HWND window = WindowOf(event.text.windowID);
        std::size_t n = 0;
        for (char c : bytes) {
            if (n == capacity) {
                break;
            }
            out[n++] = {window, message, static_cast<std::uint8_t>(c), 1};
        }
        return n;
    }
    case SDL_TEXTEDITING: {
        const HWND window = WindowOf(event.edit.windowID);
        const std::uint32_t kind =
            event.edit.text[0] == '\0' ? WM_IME_ENDCOMPOSITION : WM_IME_COMPOSITION;
        out[0] = {window, kind, 0, 0};
        return 1;
    }
    case SDL_MOUSEMOTION:
        out[0] = {WindowOf(event.motion.windowID), message, ButtonBits(event.motion.state),
                  MakeLParam(event.motion.x, event.motion.y)};
        return 1;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out[0] = {WindowOf(event.button.windowID), message,
                  ButtonBits(SDL_GetMouseState(nullptr, nullptr)),
                  MakeLParam(event.button.x, event.button.y)};
        return 1;
    case SDL_MOUSEWHEEL: {
        const std::int32_t delta = event.wheel.y * 120;
        out[0] = {WindowOf(event.wheel.windowID), message,
                  static_cast<std::uintptr_t>(static_cast<std::uint32_t>(delta) << 16), 0};
        return 1;
    }
    default:
        return 0;
    }
}

bool IsVirtualKeyDown(std::uint8_t virtualKey) {
    return KeyState()[virtualKey];
}

void ClearVirtualKeyState() {
    KeyState().fill(false);
}

void SetVirtualKeyState(std::uint8_t virtualKey, bool down) {
    KeyState()[virtualKey] = down;
}

} // namespace platform
