#pragma once
// The input-method bus: a client of our own for the desktop's input method service
// (the IBus protocol on D-Bus). SDL's text events carry the composition and the result
// but not the candidate list; the bus carries all three. When a bus is found, the
// program opens one input context on it (preedit, lookup table and focus capabilities),
// hands it the keys while text input runs, and turns what it sends back into the IME
// messages of the focused control: the composition and the result as SDL's events
// would give them, and the candidate list as WM_IME_NOTIFY (opened, changed, closed),
// read with GetImeCandidateList. SDL's own text and editing events are switched off
// then, so nothing is typed twice. Without a bus nothing changes: SDL's events stay.
//
// Everything runs on the main thread: the bus is read once a frame by the message pump
// (PollImeBus), and each call to the service waits a bounded time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One page of the input method's candidate list, as the input method manager reports it.
struct ImeCandidateList {
    // Candidates in the whole list, the selected one's index in it, the page's first index
    // and the page's size (0 when the service gave none).
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiSelection = 0;
    std::uint32_t m_uiPageStart = 0;
    std::uint32_t m_uiPageSize = 0;
    // The page's candidates, code page 949, from m_uiPageStart on.
    std::vector<std::string> m_kPage;

    // The candidate of index i in the whole list, null when it is not on the page.
    const std::string* Candidate(std::uint32_t i) const;
};

// The service's calls wait at most this long (milliseconds).
inline constexpr int kImeBusCallMs = 500;

// Connects to the bus at `address` (a D-Bus address; empty: the address the desktop's
// input method publishes) and opens the input context. False (the reason logged) when
// there is none: the program keeps SDL's text events.
bool StartImeBus(const std::string& address = std::string());
// Closes the input context and the connection; SDL's text events come back.
void StopImeBus();
// Whether the program's text goes through the bus.
bool IsImeBusActive();
// The first time the program needs text input: StartImeBus with the published address,
// once a process.
void EnsureImeBus();

// The message pump's step: reads what the bus sent and posts the IME messages it makes.
void PollImeBus();
// Text input follows the keyboard focus: the input context gains or loses the focus.
void SetImeBusFocus(bool focused);
// Drops the composition in progress.
void ResetImeBus();
// Offers a key to the input method; true when the input method took it. `sdlKeysym` is
// an SDL_Keysym.
bool ProcessImeBusKey(const void* sdlKeysym, bool down);
// Where the composition stands, in screen pixels.
void SetImeBusCursorRect(std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height);

// The candidate list shown now; null when the input method shows none.
const ImeCandidateList* GetImeCandidateList();
// The keyboard layout the input method types with, as the system's layout handle gives
// it (language in the low 16 bits). The bus names no layout: the program's own language,
// Korean.
inline constexpr std::uint32_t kKoreanKeyboardLayout = 0x04120412;
std::uint32_t GetImeKeyboardLayout();

// Takes a signal of the input context as if the bus had delivered it: `signal` is the
// signal's name, `payload` its parameters serialized as D-Bus values (GVariant normal
// form). False when the name is unknown or the payload is not of the signal's type.
// For fuzzing and tests of the payload handling.
bool TakeImeBusSignal(const char* signal, const std::uint8_t* payload, std::size_t size);
// Serializes a payload for TakeImeBusSignal (tests and fuzz seeds): the preedit or commit
// text (UTF-8) with its cursor, or a lookup table of candidates.
std::vector<std::uint8_t> MakeImeBusTextPayload(const std::string& signal, const std::string& utf8,
                                                std::uint32_t cursor, bool visible);
std::vector<std::uint8_t> MakeImeBusTablePayload(const std::vector<std::string>& candidates,
                                                 std::uint32_t pageSize, std::uint32_t cursor,
                                                 bool visible);

} // namespace platform
