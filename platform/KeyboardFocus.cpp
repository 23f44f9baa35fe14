// The keyboard focus, the message-time key state and SDL's text input.

#include "platform/KeyboardFocus.h"

#include "platform/ImeBus.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Where the focus is: a target, the main window, or no window at all.
enum class FocusHolder { None, MainWindow, Target };

// The one shared state behind the functions below. m_pkTarget is set exactly while m_eHolder is
// Target; MoveFocus and the target's destructor change both together. There is no lock, so calls
// must not overlap between threads.
struct KeyboardFocusState {
    FocusHolder m_eHolder = FocusHolder::MainWindow;
    // Not owned; the target's destructor clears it.
    KeyboardTarget* m_pkTarget = nullptr;
    bool m_bActive = true;
    // What was last wanted, which can be true before SDL's video part is running.
    bool m_bTextInput = false;
    bool m_bNative = false;
    // Indexed by virtual-key code and updated as key messages are dispatched.
    std::array<bool, 256> m_abKeys{};
    ImeComposition m_kComposition;
    MainWindowProcedure m_kMainWindow;
    TextInputRect m_kInputRect;
    // The hand-over: frames left (0: none pending) and the messages kept meanwhile.
    int m_iHandOverFrames = 0;
    std::vector<WindowMessage> m_kHeld;
};

// More kept messages than this end the hand-over at once.
constexpr std::size_t kHandOverHeldLimit = 256;

// Created on first use, so other static objects can reach it during start-up.
KeyboardFocusState& FocusState() {
    static KeyboardFocusState state;
    return state;
}

bool TextInputVideoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Text input runs while an associated target holds the focus of the active program.
void ApplyTextInput() {
    KeyboardFocusState& state = FocusState();
    const bool wanted = state.m_bActive && state.m_eHolder == FocusHolder::Target &&
                        state.m_pkTarget && state.m_pkTarget->IsTextInputAssociated();
    // The composition is dropped only on the change to off, so repeated calls while text input
    // stays on leave unfinished text alone.
    if (wanted != state.m_bTextInput) {
        state.m_bTextInput = wanted;
        if (!wanted) {
            state.m_kComposition = ImeComposition();
            ForgetComposition();
        }
    }
    if (wanted && TextInputVideoUp()) {
        // The first text input looks for the input method bus.
        EnsureImeBus();
    }
    SetImeBusFocus(wanted);
    // SDL's own state is compared, not m_bTextInput. A wish made before video was up is thus
    // carried out by a later call, and repeated calls do not restart text input.
    if (TextInputVideoUp() && (SDL_IsTextInputActive() == SDL_TRUE) != wanted) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

// Ends a pending hand-over: the kept messages go back in front of the queue.
void EndHandOver() {
    KeyboardFocusState& state = FocusState();
    if (state.m_iHandOverFrames == 0) {
        return;
    }
    // The count and the list are cleared before the messages go back; otherwise their next
    // dispatch would keep them again.
    state.m_iHandOverFrames = 0;
    std::vector<WindowMessage> held = std::move(state.m_kHeld);
    state.m_kHeld.clear();
    ReturnWindowMessages(held);
}

// Moves the focus; the old target hears of it first, then the new one.
void MoveFocus(FocusHolder holder, KeyboardTarget* target) {
    KeyboardFocusState& state = FocusState();
    if (state.m_eHolder == holder && state.m_pkTarget == target) {
        return;
    }
    // The new holder is stored before WM_KILLFOCUS goes out, so the old target's handler sees the
    // new state and may move the focus itself.
    KeyboardTarget* old = state.m_pkTarget;
    state.m_eHolder = holder;
    state.m_pkTarget = target;
    if (old) {
        old->OnKeyboardMessage(WM_KILLFOCUS, 0, 0);
    }
    // The old target's handling may already have moved the focus on.
    if (state.m_pkTarget != target) {
        return;
    }
    // Runs before WM_SETFOCUS, so the new target's handler already finds text input in its proper
    // state.
    ApplyTextInput();
    if (target) {
        target->OnKeyboardMessage(WM_SETFOCUS, 0, 0);
        // The box the keyboard was passed to takes what was typed meanwhile.
        if (state.m_pkTarget == target) {
            EndHandOver();
        }
    }
}

bool IsKeyboardMessage(std::uint32_t message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return true;
    default:
        // In the Windows numbering the end of a composition lies between its start and
        // WM_IME_COMPOSITION, so the first range takes that message too.
        return (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
               (message >= WM_IME_SETCONTEXT && message <= WM_IME_KEYUP);
    }
}

} // namespace

std::uint32_t GetCaretBlinkTime() {
    return kCaretBlinkMs;
}

KeyboardTarget::~KeyboardTarget() {
    // No WM_KILLFOCUS is sent: the derived part of the target is already destroyed. The focus goes
    // to no window, not to the main window.
    KeyboardFocusState& state = FocusState();
    if (state.m_pkTarget == this) {
        state.m_pkTarget = nullptr;
        state.m_eHolder = FocusHolder::None;
        ApplyTextInput();
    }
}

void KeyboardTarget::SetTextInputAssociated(bool associated) {
    m_bTextInput = associated;
    if (FocusState().m_pkTarget == this) {
        ApplyTextInput();
    }
}

void SetKeyboardFocus(KeyboardTarget* target) {
    // Null gives the focus to the main window; RemoveKeyboardFocus is the call that leaves it
    // nowhere.
    MoveFocus(target ? FocusHolder::Target : FocusHolder::MainWindow, target);
}

void RemoveKeyboardFocus() {
    MoveFocus(FocusHolder::None, nullptr);
}

KeyboardTarget* GetKeyboardFocus() {
    const KeyboardFocusState& state = FocusState();
    return state.m_bActive ? state.m_pkTarget : nullptr;
}

bool HasKeyboardFocus() {
    const KeyboardFocusState& state = FocusState();
    // The main window counts as a holder, so this can be true while GetKeyboardFocus returns null.
    return state.m_bActive && state.m_eHolder != FocusHolder::None;
}

bool IsApplicationActive() {
    return FocusState().m_bActive;
}

bool DispatchToKeyboardFocus(const WindowMessage& message) {
    KeyboardFocusState& state = FocusState();
    const std::uint32_t id = message.m_uiMessage;
    if (id == WM_ACTIVATE) {
        // The high word of wParam carries the minimised flag and must not affect the test.
        const bool active = LowWord(message.m_uiWParam) != WA_INACTIVE;
        if (active != state.m_bActive) {
            // Key releases that happen while another program is active do not arrive here, so a
            // held key would otherwise stay down.
            state.m_abKeys.fill(false);
            if (active) {
                state.m_bActive = true;
                // The target from before the deactivation does not get the focus back by itself.
                MoveFocus(FocusHolder::MainWindow, nullptr);
            } else {
                // The flag falls last, so the old target still sees an active program while it
                // handles WM_KILLFOCUS.
                EndHandOver();
                MoveFocus(FocusHolder::None, nullptr);
                state.m_bActive = false;
            }
            // MoveFocus returns early if the holder is unchanged, so the new active flag is
            // applied here as well.
            ApplyTextInput();
        }
        return false;
    }
    if (!IsKeyboardMessage(id)) {
        return false;
    }
    if (id == WM_KEYDOWN || id == WM_SYSKEYDOWN || id == WM_KEYUP || id == WM_SYSKEYUP) {
        // Recorded before the hand-over test, so kept messages count at once. WM_CHAR is left out
        // because its wParam is a character, not a key.
        state.m_abKeys[message.m_uiWParam & 0xFFu] = id == WM_KEYDOWN || id == WM_SYSKEYDOWN;
    }
    if (state.m_iHandOverFrames > 0) {
        state.m_kHeld.push_back(message);
        // The newest message is already in the list, so it goes back with the others in its order.
        if (state.m_kHeld.size() >= kHandOverHeldLimit) {
            EndHandOver();
        }
        return true;
    }
    KeyboardTarget* target = GetKeyboardFocus();
    if (!target) {
        return false;
    }
    if (id == WM_IME_COMPOSITION && (message.m_iLParam & GCS_COMPSTR)) {
        // The text may fill its array without a closing zero, so the search is bounded and the
        // length then stops at kImeTextSize - 1.
        const void* end = std::memchr(message.m_acImeText, '\0', kImeTextSize);
        const std::size_t length =
            end ? static_cast<std::size_t>(static_cast<const char*>(end) - message.m_acImeText)
                : kImeTextSize - 1;
        state.m_kComposition.m_kText.assign(message.m_acImeText, length);
        // Keeps the cursor inside the text: with length 6, a cursor of 9 becomes 6 and -1 becomes
        // 0.
        state.m_kComposition.m_iCursor =
            std::clamp<std::int32_t>(message.m_iImeCursor, 0, static_cast<std::int32_t>(length));
    } else if (id == WM_IME_STARTCOMPOSITION || id == WM_IME_ENDCOMPOSITION) {
        state.m_kComposition = ImeComposition();
    }
    // Comes after the composition is stored, so the handler can read the new text through
    // GetComposition.
    target->OnKeyboardMessage(id, message.m_uiWParam, message.m_iLParam);
    return true;
}

void BeginKeyboardHandOver() {
    KeyboardFocusState& state = FocusState();
    if (state.m_bActive) {
        // A second call restarts the count and leaves the messages kept so far in place.
        state.m_iHandOverFrames = kHandOverFrames;
    }
}

bool IsKeyboardHandOverPending() {
    return FocusState().m_iHandOverFrames > 0;
}

void EndKeyboardFrame() {
    KeyboardFocusState& state = FocusState();
    if (state.m_iHandOverFrames > 0 && --state.m_iHandOverFrames == 0) {
        // Nobody took the keyboard: what was kept goes where it would have gone.
        state.m_iHandOverFrames = 1;
        EndHandOver();
    }
}

bool IsKeyDownAtMessage(std::uint8_t virtualKey) {
    // An 8-bit code cannot leave the 256 entries. The answer reflects the messages dispatched so
    // far, not the keyboard at this moment.
    return FocusState().m_abKeys[virtualKey];
}

void SetKeyDownAtMessage(std::uint8_t virtualKey, bool down) {
    FocusState().m_abKeys[virtualKey] = down;
}

void SetMainWindowProcedure(MainWindowProcedure procedure) {
    FocusState().m_kMainWindow = std::move(procedure);
}

bool SendToMainWindow(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
    const MainWindowProcedure& procedure = FocusState().m_kMainWindow;
    // False if no procedure has been set.
    return procedure ? procedure(message, wparam, lparam) : false;
}

bool IsTextInputEnabled() {
    return FocusState().m_bTextInput;
}

void SyncTextInput() {
    ApplyTextInput();
}

void CancelComposition() {
    KeyboardFocusState& state = FocusState();
    state.m_kComposition = ImeComposition();
    ForgetComposition();
    ResetImeBus();
    // Stopping and starting leaves text input on, with m_bTextInput unchanged.
    if (state.m_bTextInput && TextInputVideoUp()) {
        SDL_StopTextInput();
        SDL_StartTextInput();
    }
}

void SetTextInputRect(const TextInputRect& rect) {
    KeyboardFocusState& state = FocusState();
    if (rect == state.m_kInputRect) {
        return;
    }
    state.m_kInputRect = rect;
    if (TextInputVideoUp()) {
        SDL_Rect area{rect.m_iX, rect.m_iY, rect.m_iWidth, rect.m_iHeight};
        SDL_SetTextInputRect(&area);
        // SDL takes the rectangle relative to the window, while the bus gets the window position
        // added: a window at 100, 50 and a rectangle at 20, 30 give 120, 80. Without a focused
        // window the offset stays 0.
        int x = 0;
        int y = 0;
        if (SDL_Window* window = SDL_GetKeyboardFocus()) {
            SDL_GetWindowPosition(window, &x, &y);
        }
        SetImeBusCursorRect(x + rect.m_iX, y + rect.m_iY, rect.m_iWidth, rect.m_iHeight);
    }
}

const TextInputRect& GetTextInputRect() {
    return FocusState().m_kInputRect;
}

const ImeComposition& GetComposition() {
    return FocusState().m_kComposition;
}

void SetImeNativeMode(bool native) {
    FocusState().m_bNative = native;
}

bool IsImeNativeMode() {
    return FocusState().m_bNative;
}

void ResetKeyboardFocusState() {
    // Drops the focus without WM_KILLFOCUS and discards kept messages and the main window
    // procedure. m_bTextInput is false afterwards, but ApplyTextInput still stops SDL because it
    // asks SDL itself.
    FocusState() = KeyboardFocusState();
    ForgetComposition();
    ApplyTextInput();
}

} // namespace platform
