// The message queue and the one table that turns SDL's events into Windows messages.

#include "platform/WindowMessages.h"

#include "platform/Cp949.h"
#include "platform/ImeBus.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowDrawableSize.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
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
constexpr EventTranslation kMessageTable[] = {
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
    for (const EventTranslation& row : kMessageTable) {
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

// The focus the last focus event of a window gave it, kept with the window itself (so a
// later window, which may get the same id, starts without it).
constexpr const char* kFocusEventKey = "platform.focus-event";

void NoteFocusEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED &&
                                          event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)) {
        return;
    }
    if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
        static char gained = 1;
        SDL_SetWindowData(window, kFocusEventKey,
                          event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? &gained : nullptr);
    }
}

// Whether the input method's composition is in progress (between an editing event with
// text and the one that empties it or the text event that commits it).
bool& Composing() {
    static bool composing = false;
    return composing;
}

// Whether a key went down while Alt was held since Alt itself went down.
bool& AltCombination() {
    static bool combination = false;
    return combination;
}

// The character a printable key types with the modifiers, as a US keyboard gives it; 0
// for keys that type nothing.
char PrintableCharacter(const SDL_Keysym& keysym) {
    const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const bool upper = shift != ((keysym.mod & KMOD_CAPS) != 0);
        return static_cast<char>(upper ? sym - SDLK_a + 'A' : sym);
    }
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) {
        if (!(keysym.mod & KMOD_NUM)) {
            return 0;
        }
        return sym == SDLK_KP_0 ? '0' : static_cast<char>('1' + (sym - SDLK_KP_1));
    }
    switch (sym) {
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_PERIOD:
        return (keysym.mod & KMOD_NUM) ? '.' : 0;
    default:
        break;
    }
    if (sym < 0x20 || sym > 0x7E) {
        return 0;
    }
    if (!shift) {
        return static_cast<char>(sym);
    }
    static constexpr char kPlain[] = "1234567890-=[]\\;',./`";
    static constexpr char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    if (const char* at = std::strchr(kPlain, static_cast<char>(sym))) {
        return kShifted[at - kPlain];
    }
    return static_cast<char>(sym);
}

// The character TranslateMessage makes of a key-down; 0 for none.
std::uint8_t KeyCharacter(const SDL_Keysym& keysym, std::uint8_t virtualKey) {
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    if (alt) {
        return 0;
    }
    switch (virtualKey) {
    case VK_RETURN:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return ctrl ? 0x7F : 0x08;
    default:
        break;
    }
    if (ctrl) {
        const SDL_Keycode sym = keysym.sym;
        return sym >= SDLK_a && sym <= SDLK_z ? static_cast<std::uint8_t>(sym - SDLK_a + 1) : 0;
    }
    // With text input on, SDL's text events bring the printable characters (the input
    // method bus's, when it runs, bring only what it composed).
    return IsTextInputEnabled() && !IsImeBusActive()
               ? 0
               : static_cast<std::uint8_t>(PrintableCharacter(keysym));
}

std::size_t TranslateKey(const SDL_KeyboardEvent& key, std::uint32_t message, WindowMessage* out,
                         std::size_t capacity) {
    const KeyCodeEntry* entry = FindKeyBySdlScancode(static_cast<int>(key.keysym.scancode));
    if (!entry || entry->virtualKey == 0) {
        return 0;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const bool wasDown = KeyState()[entry->virtualKey];
    KeyState()[entry->virtualKey] = down;
    // Alt held (or Alt itself, or F10) makes a system key message, as on Windows; Alt
    // released after it modified another key is a plain key-up.
    bool system = (key.keysym.mod & KMOD_ALT) != 0 || entry->virtualKey == VK_MENU ||
                  entry->virtualKey == VK_F10;
    if (entry->virtualKey == VK_MENU) {
        if (down && !wasDown) {
            AltCombination() = false;
        } else if (!down && AltCombination()) {
            system = false;
        }
    } else if (down && (key.keysym.mod & KMOD_ALT)) {
        AltCombination() = true;
    }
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
    const auto packed = static_cast<std::intptr_t>(static_cast<std::int32_t>(lparam));
    const HWND window = WindowOf(key.windowID);
    // While text input runs, the input method bus sees every key first; a key-down it
    // takes reaches the program as VK_PROCESSKEY, as the system's input method does.
    if (IsImeBusActive() && IsTextInputEnabled() && ProcessImeBusKey(&key.keysym, down) &&
        down && !system) {
        out[0] = {window, message, VK_PROCESSKEY, packed};
        return 1;
    }
    out[0] = {window, message, entry->virtualKey, packed};
    if (!down || system || capacity < 2) {
        return 1;
    }
    const std::uint8_t character = KeyCharacter(key.keysym, entry->virtualKey);
    if (character == 0) {
        return 1;
    }
    out[1] = {window, WM_CHAR, character, packed};
    return 2;
}

// The byte index in code page 949 of the code point `start` of the UTF-8 text (the whole
// length when the prefix does not convert).
std::int32_t CursorByteIndex(const char* utf8, std::int32_t start, std::size_t wholeLength) {
    std::size_t at = 0;
    for (std::int32_t i = 0; i < start && utf8[at] != '\0'; ++i) {
        ++at;
        while ((static_cast<std::uint8_t>(utf8[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    std::string prefix;
    if (!Utf8ToCp949(std::string_view(utf8, at), prefix)) {
        return static_cast<std::int32_t>(wholeLength);
    }
    return static_cast<std::int32_t>(std::min(prefix.size(), wholeLength));
}

std::size_t TranslateEditing(const SDL_TextEditingEvent& edit, WindowMessage* out,
                             std::size_t capacity) {
    const HWND window = WindowOf(edit.windowID);
    std::string text;
    if (!Utf8ToCp949(edit.text, text) || text.size() >= kImeTextSize) {
        text.clear();
    }
    if (text.empty()) {
        if (!Composing()) {
            return 0;
        }
        Composing() = false;
        out[0] = {window, WM_IME_ENDCOMPOSITION, 0, 0};
        return 1;
    }
    std::size_t n = 0;
    if (!Composing()) {
        Composing() = true;
        out[n++] = {window, WM_IME_STARTCOMPOSITION, 0, 0};
    }
    if (n == capacity) {
        return n;
    }
    WindowMessage& composition = out[n++];
    composition = {window, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS};
    std::memcpy(composition.m_acImeText, text.c_str(), text.size() + 1);
    composition.m_iImeCursor = CursorByteIndex(edit.text, std::max(edit.start, 0), text.size());
    return n;
}

std::size_t TranslateText(const SDL_TextInputEvent& input, WindowMessage* out,
                          std::size_t capacity) {
    const HWND window = WindowOf(input.windowID);
    std::string bytes;
    const bool converted = Utf8ToCp949(input.text, bytes);
    std::size_t n = 0;
    // The commit of a composition: its result, then its end, then the characters.
    if (Composing()) {
        Composing() = false;
        out[n++] = {window, WM_IME_COMPOSITION, 0, GCS_RESULTSTR};
        if (n < capacity) {
            out[n++] = {window, WM_IME_ENDCOMPOSITION, 0, 0};
        }
    }
    if (!converted) {
        return n;
    }
    for (char c : bytes) {
        if (n == capacity) {
            break;
        }
        out[n++] = {window, WM_CHAR, static_cast<std::uint8_t>(c), 1};
    }
    return n;
}

} // namespace

void PostWindowMessage(HWND window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam) {
    Queue().push_back({window, message, wparam, lparam});
}

void PostWindowMessage(const WindowMessage& message) {
    Queue().push_back(message);
}

void ReturnWindowMessages(std::span<const WindowMessage> messages) {
    Queue().insert(Queue().begin(), messages.begin(), messages.end());
}

void PostQuitMessage(std::int32_t exitCode) {
    PostWindowMessage(nullptr, WM_QUIT, static_cast<std::uintptr_t>(exitCode), 0);
}

bool LastFocusEventGained(HWND window) {
    return window && SDL_GetWindowData(static_cast<SDL_Window*>(window), kFocusEventKey) != nullptr;
}

std::size_t GetQueuedMessageCount() {
    return Queue().size();
}

void ClearWindowMessages() {
    Queue().clear();
}

bool PeekWindowMessage(WindowMessage& message) {
    if (Queue().empty()) {
        PollImeBus();
    }
    if (Queue().empty() && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_MOVED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                KeepWindowOnScreen(WindowOf(event.window.windowID));
            }
            NoteFocusEvent(event);
            WindowMessage translated[kMaxMessagesPerEvent];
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
    return kMessageTable;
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
            // The size the program works at in the window (SDL's may be one the window
            // system did not give it, as a full-screen request without a window manager;
            // a window given less room than asked shows the asked size fitted into it).
            if (window) {
                GetWindowClientSize(window, w, h);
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
        return TranslateKey(event.key, message, out, capacity);
    case SDL_TEXTINPUT:
        return TranslateText(event.text, out, capacity);
    case SDL_TEXTEDITING:
        return TranslateEditing(event.edit, out, capacity);
    case SDL_MOUSEMOTION: {
        const HWND window = WindowOf(event.motion.windowID);
        int x = event.motion.x;
        int y = event.motion.y;
        WindowPointToClient(window, x, y);
        out[0] = {window, message, ButtonBits(event.motion.state), MakeLParam(x, y)};
        return 1;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const HWND window = WindowOf(event.button.windowID);
        int x = event.button.x;
        int y = event.button.y;
        WindowPointToClient(window, x, y);
        out[0] = {window, message, ButtonBits(SDL_GetMouseState(nullptr, nullptr)),
                  MakeLParam(x, y)};
        return 1;
    }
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

void ForgetComposition() {
    Composing() = false;
}

} // namespace platform
