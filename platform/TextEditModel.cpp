// The edit control's text, caret, limit and keys.

#include "platform/TextEditModel.h"

#include "platform/Clipboard.h"
#include "platform/Cp949.h"
#include "platform/VirtualKeys.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint8_t kEditCharBackspace = 0x08;
constexpr std::uint8_t kEditCharCopy = 0x03;   // Ctrl+C
constexpr std::uint8_t kEditCharPaste = 0x16;  // Ctrl+V
constexpr std::uint8_t kEditCharCut = 0x18;    // Ctrl+X
constexpr std::uint8_t kEditCharReturn = 0x0D;

// True for empty text as well, so an empty paste passes this test and is stopped later by its
// length.
bool AllEditDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Line breaks as the control keeps them: every lone "\n" or "\r" becomes "\r\n".
std::string WithControlLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            // A "\r\n" pair counts as one break, so its "\n" is skipped: "a\nb\r\nc" becomes
            // "a\r\nb\r\nc".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

// Copies character by character up to a zero byte. A lead byte whose follower cannot complete it
// is dropped alone, and the follower is then judged on its own: 'A', 0x81, '1' becomes "A1".
std::string MakeWholeCp949(std::string_view text) {
    std::string whole;
    whole.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (!IsCp949Lead(byte)) {
            whole += text[i];
        } else if (i + 1 < text.size() &&
                   IsCp949Pair(byte, static_cast<std::uint8_t>(text[i + 1]))) {
            whole += text[i];
            whole += text[++i];
        }
    }
    return whole;
}

// Walks whole characters and stops before the first one that would cross the limit: three
// double-byte characters with a limit of 5 give 4.
std::size_t FitCp949(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + Cp949CharLength(text, at);
        if (next > limit) {
            break;
        }
        at = next;
    }
    return at;
}

TextEditModel::TextEditModel(std::uint32_t style) : m_uiStyle(style) {}

bool TextEditModel::OnKeyboardMessage(std::uint32_t message, std::uintptr_t wparam,
                                      std::intptr_t lparam) {
    return DefaultProc(message, wparam, lparam);
}

// The result says whether the message is one of the control's own, not whether anything changed: a
// key that does nothing still returns true.
bool TextEditModel::DefaultProc(std::uint32_t message, std::uintptr_t wparam, std::intptr_t) {
    switch (message) {
    case WM_KEYDOWN:
        KeyDown(static_cast<std::uint8_t>(wparam));
        return true;
    case WM_CHAR:
        TypeByte(static_cast<std::uint8_t>(wparam));
        return true;
    case WM_COPY:
        Copy();
        return true;
    case WM_CUT:
        Cut();
        return true;
    case WM_PASTE:
        Paste();
        return true;
    default:
        return false;
    }
}

// The text is made whole before it is measured, so the cut falls between characters. The old
// offsets may lie beyond the new text, so both go to 0, and a waiting lead byte is forgotten so
// that it cannot join a byte typed after the change.
void TextEditModel::SetText(std::string_view text) {
    m_kText = MakeWholeCp949(text);
    m_kText.resize(FitCp949(m_kText, m_uiLimit));
    m_uiAnchor = m_uiCaret = 0;
    m_ucPendingLead = 0;
}

void TextEditModel::SetLimit(std::size_t limit) {
    m_uiLimit = limit;
    if (m_kText.size() > limit) {
        m_kText.resize(FitCp949(m_kText, limit));
        // The cut text ends on a character boundary, so an offset beyond it can simply be pulled
        // back to the new size.
        m_uiAnchor = std::min(m_uiAnchor, m_kText.size());
        m_uiCaret = std::min(m_uiCaret, m_kText.size());
    }
}

std::size_t TextEditModel::GetSelectionStart() const {
    return std::min(m_uiAnchor, m_uiCaret);
}

std::size_t TextEditModel::GetSelectionEnd() const {
    return std::max(m_uiAnchor, m_uiCaret);
}

// The anchor takes `start` and the caret takes `end`, even when `start` is the greater; the
// getters put the two in order. With a negative `start`, `end` is ignored.
void TextEditModel::SetSelection(std::int64_t start, std::int64_t end) {
    if (start < 0) {
        m_uiAnchor = m_uiCaret;
        return;
    }
    const std::size_t length = m_kText.size();
    const std::size_t to =
        end < 0 ? length : Snap(std::min(static_cast<std::size_t>(end), length));
    m_uiAnchor = Snap(std::min(static_cast<std::size_t>(start), length));
    m_uiCaret = to;
}

// The bytes a caret move or deletion takes as one step: 2 for "\r\n", otherwise the length of the
// character. `pos` must be the start of a unit inside the text.
std::size_t TextEditModel::UnitLength(std::size_t pos) const {
    if (m_kText[pos] == '\r' && pos + 1 < m_kText.size() && m_kText[pos + 1] == '\n') {
        return 2;
    }
    return Cp949CharLength(m_kText, pos);
}

// Walks from the start of the text because a byte seen alone does not tell whether it is a trail
// byte or a letter. In "A\r\nB", position 2 lies inside the line break and gives 1. Positions
// beyond the text give its size.
std::size_t TextEditModel::Snap(std::size_t pos) const {
    std::size_t at = 0;
    while (at < m_kText.size()) {
        const std::size_t next = at + UnitLength(at);
        if (next > pos) {
            return at;
        }
        at = next;
    }
    return at;
}

std::size_t TextEditModel::PreviousUnit(std::size_t pos) const {
    // The byte before a unit's start belongs to the previous unit, and Snap finds where that one
    // begins.
    return pos == 0 ? 0 : Snap(pos - 1);
}

std::size_t TextEditModel::LineStart(std::size_t pos) const {
    if (!IsMultiLine()) {
        return 0;
    }
    // The search starts before `pos`, since a "\n" at `pos` ends this line and does not begin it;
    // at 0 the subtraction would wrap. Trail bytes start at 0x41, so a "\n" found is never half of
    // a character.
    const std::size_t feed = pos == 0 ? std::string::npos : m_kText.rfind('\n', pos - 1);
    return feed == std::string::npos ? 0 : feed + 1;
}

std::size_t TextEditModel::LineEnd(std::size_t pos) const {
    if (!IsMultiLine()) {
        return m_kText.size();
    }
    const std::size_t feed = m_kText.find('\n', pos);
    if (feed == std::string::npos) {
        return m_kText.size();
    }
    // The end of a line lies before its "\r", which keeps the caret out of the middle of a break:
    // in "ab\r\ncd" the first line ends at 2, not 3.
    return feed > 0 && m_kText[feed - 1] == '\r' ? feed - 1 : feed;
}

std::size_t TextEditModel::UnitsBetween(std::size_t from, std::size_t to) const {
    std::size_t units = 0;
    for (std::size_t at = from; at < to; at += UnitLength(at)) {
        ++units;
    }
    return units;
}

// Counts in characters, not bytes, so that a column carries over between lines of mixed character
// lengths. A line shorter than the column gives its end.
std::size_t TextEditModel::AdvanceInLine(std::size_t lineStart, std::size_t units) const {
    const std::size_t end = LineEnd(lineStart);
    std::size_t at = lineStart;
    for (; units > 0 && at < end; --units) {
        at += UnitLength(at);
    }
    return std::min(at, end);
}

void TextEditModel::MoveCaret(std::size_t pos) {
    m_uiAnchor = m_uiCaret = pos;
}

void TextEditModel::KeyDown(std::uint8_t virtualKey) {
    const bool shift = IsKeyDownAtMessage(VK_SHIFT);
    const bool ctrl = IsKeyDownAtMessage(VK_CONTROL);
    const std::size_t start = GetSelectionStart();
    const std::size_t end = GetSelectionEnd();
    // A one-line control takes Up as Left and Down as Right.
    if (!IsMultiLine() && (virtualKey == VK_UP || virtualKey == VK_DOWN)) {
        virtualKey = virtualKey == VK_UP ? VK_LEFT : VK_RIGHT;
    }
    switch (virtualKey) {
    case VK_LEFT:
        // With a selection, Left and Right only collapse it to that side; without one they move by
        // one unit.
        MoveCaret(start != end ? start : PreviousUnit(m_uiCaret));
        break;
    case VK_RIGHT:
        MoveCaret(start != end ? end
                               : std::min(m_uiCaret + (m_uiCaret < m_kText.size()
                                                           ? UnitLength(m_uiCaret)
                                                           : 0),
                                          m_kText.size()));
        break;
    case VK_HOME:
        MoveCaret(LineStart(m_uiCaret));
        break;
    case VK_END:
        MoveCaret(LineEnd(m_uiCaret));
        break;
    case VK_UP:
    case VK_DOWN: {
        const std::size_t lineStart = LineStart(m_uiCaret);
        const std::size_t column = UnitsBetween(lineStart, m_uiCaret);
        if (virtualKey == VK_UP) {
            if (lineStart > 0) {
                // `lineStart - 1` is the "\n" closing the line above, so LineStart from there
                // gives that line's start. In "ab\r\ncd" with the caret at 5, the line starts at
                // 4, the column is 1 and the caret goes to 1.
                MoveCaret(AdvanceInLine(LineStart(lineStart - 1), column));
            }
        } else {
            const std::size_t feed = m_kText.find('\n', m_uiCaret);
            if (feed != std::string::npos) {
                MoveCaret(AdvanceInLine(feed + 1, column));
            }
        }
        break;
    }
    case VK_DELETE:
        if (shift) {
            Cut();
        } else if (start != end) {
            DeleteSelection();
        } else if (m_uiCaret < m_kText.size()) {
            // Anchor and caret are equal here and the text goes from behind them, so neither has
            // to move.
            m_kText.erase(m_uiCaret, UnitLength(m_uiCaret));
        }
        break;
    case VK_INSERT:
        if (shift) {
            // Sent through the virtual procedure instead of calling Paste, so that a subclass can
            // handle the message first.
            OnKeyboardMessage(WM_PASTE, 0, 0);
        } else if (ctrl) {
            OnKeyboardMessage(WM_COPY, 0, 0);
        }
        break;
    default:
        break;
    }
}

// Takes one byte of input. A lead byte is only stored, and the text changes when its trail byte
// comes: 0xB0 does nothing visible, then 0xA1 inserts both bytes at once.
void TextEditModel::TypeByte(std::uint8_t byte) {
    if (m_ucPendingLead != 0) {
        const std::uint8_t lead = m_ucPendingLead;
        m_ucPendingLead = 0;
        if (IsCp949Pair(lead, byte)) {
            // In a digits-only control the pair is still used up, so its trail byte is not taken
            // as a separate character.
            if (!IsDigitsOnly()) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(byte)};
                ReplaceSelection(std::string_view(pair, 2));
            }
            return;
        }
        // A lead byte without its trail byte is dropped; the byte is taken on its own.
    }
    switch (byte) {
    case kEditCharBackspace:
        if (GetSelectionStart() != GetSelectionEnd()) {
            DeleteSelection();
        } else if (m_uiCaret > 0) {
            // PreviousUnit makes one Backspace remove a whole double-byte character or a whole
            // "\r\n".
            const std::size_t from = PreviousUnit(m_uiCaret);
            m_kText.erase(from, m_uiCaret - from);
            MoveCaret(from);
        }
        return;
    case kEditCharCopy:
        OnKeyboardMessage(WM_COPY, 0, 0);
        return;
    case kEditCharPaste:
        OnKeyboardMessage(WM_PASTE, 0, 0);
        return;
    case kEditCharCut:
        OnKeyboardMessage(WM_CUT, 0, 0);
        return;
    case kEditCharReturn:
        if (IsMultiLine() && !IsDigitsOnly()) {
            ReplaceSelection("\r\n");
        }
        return;
    default:
        break;
    }
    // This must come before the range test below, which would throw away lead bytes as values from
    // 0x7F up.
    if (IsCp949Lead(byte)) {
        m_ucPendingLead = byte;
        return;
    }
    // Other control characters, and the bytes that are no character of the code page.
    if (byte < 0x20 || byte >= 0x7F) {
        return;
    }
    if (IsDigitsOnly() && (byte < '0' || byte > '9')) {
        return;
    }
    const char single = static_cast<char>(byte);
    ReplaceSelection(std::string_view(&single, 1));
}

// All or nothing: when the result would pass the limit, text and selection stay as they were. The
// selected bytes are counted as freed, so in a full text two selected bytes can be replaced by two
// new ones.
bool TextEditModel::ReplaceSelection(std::string_view bytes) {
    const std::size_t start = GetSelectionStart();
    const std::size_t end = GetSelectionEnd();
    if (m_kText.size() - (end - start) + bytes.size() > m_uiLimit) {
        return false;
    }
    m_kText.replace(start, end - start, bytes);
    MoveCaret(start + bytes.size());
    return true;
}

void TextEditModel::DeleteSelection() {
    // The start is kept first because the erase leaves anchor or caret pointing behind the removed
    // bytes.
    const std::size_t start = GetSelectionStart();
    m_kText.erase(start, GetSelectionEnd() - start);
    MoveCaret(start);
}

void TextEditModel::Copy() {
    const std::size_t start = GetSelectionStart();
    const std::size_t end = GetSelectionEnd();
    if (IsPassword() || start == end) {
        return;
    }
    SetClipboardText(std::string_view(m_kText).substr(start, end - start));
}

void TextEditModel::Cut() {
    // Copy makes the same test, but returns silently; without it here, a password's selected text
    // would be deleted with no copy made.
    if (IsPassword() || GetSelectionStart() == GetSelectionEnd()) {
        return;
    }
    Copy();
    DeleteSelection();
}

void TextEditModel::Paste() {
    std::string pasted;
    if (!GetClipboardText(pasted)) {
        return;
    }
    pasted = MakeWholeCp949(pasted);
    if (IsMultiLine()) {
        // Converted before measuring, because each lone break grows by one byte.
        pasted = WithControlLineBreaks(pasted);
    } else {
        // Without a break the search gives npos, and the minimum then keeps the full length.
        pasted.resize(std::min(pasted.find_first_of("\r\n"), pasted.size()));
    }
    // One character that is not a digit refuses the whole paste; the digits around it are not
    // picked out.
    if (IsDigitsOnly() && !AllEditDigits(pasted)) {
        return;
    }
    const std::size_t kept = m_kText.size() - (GetSelectionEnd() - GetSelectionStart());
    const std::size_t room = m_uiLimit > kept ? m_uiLimit - kept : 0;
    std::size_t fits = FitCp949(pasted, room);
    // A line break is never split.
    if (fits > 0 && fits < pasted.size() && pasted[fits - 1] == '\r') {
        --fits;
    }
    // When nothing can be inserted, the selection is left alone instead of being replaced by
    // nothing.
    if (fits == 0) {
        return;
    }
    ReplaceSelection(std::string_view(pasted).substr(0, fits));
}

} // namespace platform
