#pragma once
// The program's own edit control, standing in for the system edit control the window
// framework keeps hidden behind every edit box: the text (code page 949 bytes), the caret
// and selection, a limit in bytes, and the styles the boxes use (password, several lines,
// digits only). It is a keyboard target: the window procedure (DefaultProc) takes the key
// messages, the characters of WM_CHAR one byte at a time (a double-byte character is kept
// back until its second byte comes) and the clipboard messages, as the system control
// does. A subclass puts its own procedure in front by overriding OnKeyboardMessage.
//
// The text always stays whole: every lead byte is followed by its trail byte, and the
// text never grows past the limit (text set from outside is cut to it on a character
// boundary). Several lines break with "\r\n", which caret moves and deletions treat as one
// character.

#include "platform/KeyboardFocus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Edit-control styles (the low word of the window style).
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_PASSWORD = 0x0020;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;
// WS_CHILD | WS_VISIBLE, which every edit box's style carries.
inline constexpr std::uint32_t WS_CHILD_VISIBLE = 0x50000000;

// True for a lead and a trail byte that make a character of code page 949: after the
// leads 0x81-0xC6 a letter or 0x81-0xFE, after the others 0xA1-0xFE.
constexpr bool IsCp949Pair(std::uint8_t lead, std::uint8_t trail) {
    if (lead < 0x81 || lead > 0xFE) {
        return false;
    }
    if (lead >= 0xC7) {
        return trail >= 0xA1 && trail <= 0xFE;
    }
    return (trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) ||
           (trail >= 0x81 && trail <= 0xFE);
}

class TextEditModel : public KeyboardTarget {
public:
    // The system control's limit before one is set.
    static constexpr std::size_t kDefaultLimit = 30000;

    explicit TextEditModel(std::uint32_t style);

    std::uint32_t GetStyle() const { return m_uiStyle; }
    bool IsPassword() const { return (m_uiStyle & ES_PASSWORD) != 0; }
    bool IsMultiLine() const { return (m_uiStyle & ES_MULTILINE) != 0; }
    bool IsDigitsOnly() const { return (m_uiStyle & ES_NUMBER) != 0; }

    // The window procedure; a subclass may handle messages before DefaultProc.
    bool OnKeyboardMessage(std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam) override;
    // What the control does with a message: key-downs move the caret and delete (Shift
    // with Insert or Delete, Ctrl with Insert reach the clipboard), characters are typed
    // (Backspace deletes, Ctrl+C, Ctrl+V and Ctrl+X send WM_COPY, WM_PASTE and WM_CUT
    // through the window procedure), and the clipboard messages act. True when the message
    // is one the control takes.
    bool DefaultProc(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

    const std::string& GetText() const { return m_kText; }
    // Replaces the text: it ends at a zero byte, lead bytes without their trail byte are
    // dropped, and it is cut to the limit. The caret goes to the start.
    void SetText(std::string_view text);

    // The longest text in bytes (0: no text at all); a shorter limit cuts the text.
    void SetLimit(std::size_t limit);
    std::size_t GetLimit() const { return m_uiLimit; }

    // The selection as (start, end), start <= end; the caret stands at its end, and an
    // empty selection is just the caret.
    std::size_t GetSelectionStart() const;
    std::size_t GetSelectionEnd() const;
    // Selects from `start` to `end` (byte indexes, moved back to the start of the
    // character they fall in); a negative end means the end of the text, a negative start
    // only collapses the selection at the caret.
    void SetSelection(std::int64_t start, std::int64_t end);

    // The clipboard operations of the control. Copy and cut do nothing in a password
    // control; a paste into a digits-only control takes digits only; a paste into a
    // one-line control stops at the first line break; what does not fit the limit is left
    // off on a character boundary.
    void Copy();
    void Cut();
    void Paste();

private:
    std::size_t UnitLength(std::size_t pos) const;
    std::size_t Snap(std::size_t pos) const;
    std::size_t PreviousUnit(std::size_t pos) const;
    std::size_t LineStart(std::size_t pos) const;
    std::size_t LineEnd(std::size_t pos) const;
    // The position `units` characters into the line starting at `lineStart` (its end at most).
    std::size_t AdvanceInLine(std::size_t lineStart, std::size_t units) const;
    std::size_t UnitsBetween(std::size_t from, std::size_t to) const;
    void MoveCaret(std::size_t pos);
    void KeyDown(std::uint8_t virtualKey);
    void TypeByte(std::uint8_t byte);
    // Replaces the selection with the bytes when the result fits the limit.
    bool ReplaceSelection(std::string_view bytes);
    void DeleteSelection();

    std::uint32_t m_uiStyle;
    std::string m_kText;
    std::size_t m_uiLimit = kDefaultLimit;
    std::size_t m_uiAnchor = 0;
    std::size_t m_uiCaret = 0;
    // The lead byte of a double-byte character whose trail byte has not come yet; 0 none.
    std::uint8_t m_ucPendingLead = 0;
};

// The text made whole: up to the first zero byte, without lead bytes that lack their
// trail byte (or whose next byte cannot follow them).
std::string MakeWholeCp949(std::string_view text);
// The length of the longest leading part of whole characters that fits `limit` bytes.
std::size_t FitCp949(std::string_view text, std::size_t limit);

} // namespace platform
