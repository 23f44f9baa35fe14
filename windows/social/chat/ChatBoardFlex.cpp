/*
 * Stores chat lines in a fixed ring of slots and shows a stretch of them on reusable text rows.
 * The Add methods split a text at line breaks and store each piece at m_iWritePos; Advance then
 * moves that position and lets m_iView, the slot shown at the bottom, follow. Update walks back
 * from m_iView and fills the rows from the bottom up, wrapping long lines. For clicks, a point
 * becomes a row, the row's text a name, and the name a whisper or a menu command. Create comes
 * before AllocateLines, and lines added before that are dropped.
 */
#include "windows/social/chat/ChatBoardFlex.h"

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/FormatTempString.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "platform/Cp949.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "game/RaidInfo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The name to whisper to; PickName sets it on a right click and OnMenuCommand sets it again for
// the whisper entry.
CharName g_kWhisperTarget{};
// Set to 1 once a click has found a name in a row; a click that misses leaves it as it was.
std::uint8_t g_bChatClickConsumed = 0;

namespace {

constexpr int kBoardFontSlot = 1;
constexpr int kRowAlign = 17;
constexpr std::string_view kColorTag = "{color,";
constexpr std::string_view kFromPrefix = "From ";
constexpr std::string_view kToPrefix = "To ";
constexpr int kTagValueSize = 64;

// The name menu's texts (TextData unless marked second table).
constexpr std::uint32_t kMenuWhisperText = 0xF54E1743;
constexpr std::uint32_t kMenuFriendText = 0x1B50368C;
constexpr std::uint32_t kMenuPartyText = 0x353D9AAA;
constexpr std::uint32_t kMenuExpeditionText2 = 0xFAF92532;
constexpr std::uint32_t kMenuChatBlockText = 0xE42F3F31;
constexpr std::uint32_t kMenuPrisonText2 = 0xF3F14845;
constexpr std::uint32_t kMenuAction97Text2 = 0xDD014A28;
constexpr std::uint32_t kMenuFindText2 = 0xA5F8EBE7;
constexpr std::uint32_t kMenuAction95Text2 = 0xEC03F7F6;
constexpr std::uint32_t kMenuCloseText = 0xDDE7EBEF;
constexpr std::uint32_t kNotExpeditionLeaderText2 = 0x042A0111;
constexpr std::uint32_t kPrisonAskText2 = 0x8303E8DA;
constexpr std::uint32_t kAction97AskText2 = 0x1E60957B;
constexpr std::int32_t kConfirmStyle = 2;
constexpr std::uint32_t kMsgBoxClosed = 27;

const char* Text2(std::uint32_t uiId) {
    return TextData2::GetText(uiId);
}

// The row colour of a kind; false for a kind that keeps the row's colour.
bool KindColor(std::uint32_t uiKind, NiColorA& kColor) {
    std::uint32_t uiRow = 0;
    // Kinds are compared as whole values here, not as bits, so a value that combines several kinds
    // falls to the default. Spam has a fixed yellow and needs no row of the colour table.
    switch (uiKind) {
    case CHAT_OWN_AREA: uiRow = 27; break;
    case CHAT_NORMAL: uiRow = 29; break;
    case CHAT_SYSTEM: uiRow = 36; break;
    case CHAT_WHISPER: uiRow = 30; break;
    case CHAT_PARTY: uiRow = 31; break;
    case CHAT_GUILD: uiRow = 32; break;
    case CHAT_NOTICE: uiRow = 35; break;
    case CHAT_INFO: uiRow = 14; break;
    case CHAT_AREA: uiRow = 28; break;
    case CHAT_AREA_MARKED: uiRow = 38; break;
    case CHAT_NORMAL_MARKED: uiRow = 39; break;
    case CHAT_ACADEMY: uiRow = 37; break;
    case CHAT_WHISPER_MARKED: uiRow = 40; break;
    case CHAT_SERVER: uiRow = 53; break;
    case CHAT_EXPEDITION: uiRow = 54; break;
    case CHAT_BROADCAST: uiRow = 7; break;
    case CHAT_SPAM: kColor = NiColorA(1.0f, 1.0f, 0.0f, 1.0f); return true;
    default: return false;
    }
    const GameColor kGame = GetColorInfo(uiRow);
    kColor = ColorFromBytes(kGame.r, kGame.g, kGame.b, 255);
    return true;
}

// The colour of the first ChatColor row whose first byte is the code; false without one.
bool ChatCodeColor(std::uint8_t ucCode, NiColorA& kColor) {
    const ChatColorTab* pkTable = ChatColorTab::GetInstance();
    if (!pkTable) {
        return false;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow kRow = pkTable->GetRow(i);
        if (kRow && kRow.U8(0) == ucCode) {
            kColor = ColorFromBytes(kRow.U8(1), kRow.U8(2), kRow.U8(3), 255);
            return true;
        }
    }
    return false;
}

std::size_t Find(std::string_view kText, std::string_view kWhat, std::size_t uiFrom = 0) {
    return kText.find(kWhat, uiFrom);
}

// The colour value after a "{color," at `uiStart` (up to the next comma, at most 63
// bytes); false when no comma follows.
bool TagValue(std::string_view kText, std::size_t uiStart, char (&acValue)[kTagValueSize]) {
    const std::size_t uiComma = kText.find(',', uiStart);
    if (uiComma == std::string_view::npos) {
        return false;
    }
    // At most 63 bytes, ending on a whole character.
    std::size_t uiLength = 0;
    // Two-byte characters are taken whole: with 62 bytes counted, another pair would make 64, so
    // the loop ends at 62 and the terminator still fits. A lead byte right before the comma has no
    // partner in the value and counts as one byte.
    while (uiStart + uiLength < uiComma) {
        const std::size_t uiChar =
            platform::IsCp949Lead(kText[uiStart + uiLength]) && uiStart + uiLength + 1 < uiComma ? 2 : 1;
        if (uiLength + uiChar > kTagValueSize - 1) {
            break;
        }
        uiLength += uiChar;
    }
    std::memcpy(acValue, kText.data() + uiStart, uiLength);
    acValue[uiLength] = '\0';
    return true;
}

// Whether the text leaves a colour tag open at its end; the carry then holds
// "{color,<value>," of the last tag opened.
bool OpenColorTag(std::string_view kText, char* pcCarry, std::size_t uiCarrySize) {
    // Scanning byte by byte is enough, since braces and commas do not occur as second bytes in
    // CP949. For "{color,3,Hello" the carry becomes "{color,3," and the result is true. A "}"
    // after it makes the result false but leaves the carry filled, so callers must go by the
    // result.
    bool bOpen = false;
    for (std::size_t i = 0; i < kText.size(); ++i) {
        if (kText.compare(i, kColorTag.size(), kColorTag) == 0) {
            char acValue[kTagValueSize];
            if (TagValue(kText, i + kColorTag.size(), acValue)) {
                std::snprintf(pcCarry, uiCarrySize, "{color,%s,", acValue);
                bOpen = true;
            }
            // Moves to the last byte of the tag's opening; the loop's own increment then steps
            // past it.
            i += kColorTag.size() - 1;
        } else if (kText[i] == '}' && bOpen) {
            bOpen = false;
        }
    }
    return bOpen;
}

} // namespace

ChatBoardFlex::ChatBoardFlex() {
    // -1 stands for no slot, since 0 is a valid one.
    m_aiRowLine.fill(-1);
    m_aiDrawnSlot.fill(-1);
}

ChatBoardFlex::~ChatBoardFlex() {
    m_spMsgBox = nullptr;
    m_spMenu = nullptr;
}

void ChatBoardFlex::OnDestroy() {
    // The name menu is a window of its own: it leaves the manager after the board (the
    // manager may be walking its windows now).
    if (m_spMenu) {
        PostEvent(m_spMenu, EVENT_DESTROY, 0, 0);
    }
    m_spMenu = nullptr;
    m_spMsgBox = nullptr;
}

ChatBoardFlex* ChatBoardFlex::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                  RkFont* pkFont, bool bClickWhisper, NiNode* pkParent) {
    return NewRegisteredWindow<ChatBoardFlex>([&](ChatBoardFlex& kBoard) {
        return kBoard.Create(x, y, w, h, pkFont, bClickWhisper, pkParent);
    });
}

// The base window comes first, because BuildRows attaches to it and reads its width. A menu that
// could not be made does not fail the board, so code that uses m_spMenu has to test it.
bool ChatBoardFlex::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                           RkFont* pkFont, bool bClickWhisper, NiNode* pkParent) {
    if (!RkWin::Create(x, y, w, h, pkParent, nullptr, 0)) {
        return false;
    }
    m_pFont = pkFont;
    BuildRows();
    m_bClickWhisper = bClickWhisper;
    m_spMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
    if (m_spMenu) {
        // Brings the menu's choices to this board, where OnMessage hands them to OnMenuCommand.
        m_spMenu->SetParentTarget(this);
        m_spMenu->FitToItems(0);
        m_spMenu->Show(false);
    }
    return true;
}

// The rows made here are reused by every Update, which changes their text, font and colour.
void ChatBoardFlex::BuildRows() {
    if (!m_pFont) {
        m_pFont = GetFontByIndex(kBoardFontSlot);
    }
    if (!m_spRowRoot) {
        m_spRowRoot = new NiNode;
        AttachChild(m_spRowRoot);
    }
    SpSize kSize;
    if (m_pFont) {
        m_pFont->GetTextExtent("W", 1, kSize);
    }
    m_iRowHeight = kSize.cy;
    for (int i = 0; i < kRowCount; ++i) {
        RkTextGeometryPtr spRow = new RkTextGeometry(m_pFont);
        spRow->SetShadow(1);
        spRow->SetMarkup(true);
        spRow->SetClipRect(RECT{0, 0, static_cast<int>(GetWidth()), m_iRowHeight});
        spRow->SetAlignFlags(kRowAlign);
        // Row tops are one row height plus one spacing apart, beginning one spacing above the
        // root. With a spacing of 2 and a height of 12 they lie at -2, 12 and 26. HitRow repeats
        // this formula, so the two have to change together.
        spRow->SetTranslate(
            NiPoint3(0.0f, static_cast<float>(-m_iSpacing + i * (m_iSpacing + m_iRowHeight)), 0.0f));
        m_spRowRoot->AttachChild(spRow);
        m_aspRow[static_cast<std::size_t>(i)] = spRow;
    }
}

// Works once: after a successful call the capacity is above 0 and further calls do nothing. The
// slots take the board's font as it is at this moment, which is why Create has to come first.
void ChatBoardFlex::AllocateLines(std::int32_t iCapacity) {
    if (iCapacity <= 0 || m_iCapacity > 0) {
        return;
    }
    m_kSlots.assign(static_cast<std::size_t>(iCapacity), Slot{});
    for (Slot& kSlot : m_kSlots) {
        // Two blanks give an unused slot a text that is not empty. Its kind and length stay 0, by
        // which ScrollUp tells it from a written slot.
        kSlot.m_acText[0] = ' ';
        kSlot.m_acText[1] = ' ';
        kSlot.m_pkFont = m_pFont;
    }
    m_iCapacity = iCapacity;
}

// One bit in common with m_uiFilter is enough to pass. System lines pass whatever the filter says.
bool ChatBoardFlex::Accepts(std::uint32_t uiKind) const {
    return uiKind == CHAT_SYSTEM || (uiKind & m_uiFilter) != 0;
}

void ChatBoardFlex::AddText(std::uint32_t uiKind, const char* pcText) {
    if (Accepts(uiKind)) {
        SplitAndStore(uiKind, pcText, false, 0);
    }
}

void ChatBoardFlex::AddTextWithColor(std::uint32_t uiKind, const char* pcText, std::uint8_t ucCode) {
    if (Accepts(uiKind)) {
        SplitAndStore(uiKind, pcText, true, ucCode);
    }
}

// Leaves out the test by Accepts, so the text is stored even when its kind is switched off in the
// filter.
void ChatBoardFlex::AddTextUnfiltered(std::uint32_t uiKind, const char* pcText) {
    SplitAndStore(uiKind, pcText, false, 0);
}

void ChatBoardFlex::SplitAndStore(std::uint32_t uiKind, const char* pcText, bool bWithColor,
                                  std::uint8_t ucCode) {
    if (!pcText || !*pcText) {
        return;
    }
    // Each piece between line breaks becomes a line of its own, and empty pieces are dropped:
    // "a\n\nb" stores two lines. A piece is not terminated where it ends, so its length has to
    // travel with the pointer.
    const char* pcPiece = pcText;
    for (;;) {
        const char* pcEnd = std::strchr(pcPiece, '\n');
        const std::size_t uiLength = pcEnd ? static_cast<std::size_t>(pcEnd - pcPiece)
                                           : std::strlen(pcPiece);
        if (uiLength > 0) {
            const auto iLength = static_cast<std::int32_t>(std::min<std::size_t>(uiLength, 0x7FFFFFFF));
            if (bWithColor) {
                AddLineWithColor(uiKind, pcPiece, iLength, ucCode);
            } else {
                AddLine(uiKind, pcPiece, iLength);
            }
        }
        if (!pcEnd) {
            return;
        }
        pcPiece = pcEnd + 1;
    }
}

void ChatBoardFlex::StoreAt(std::int32_t p, std::uint32_t uiKind, const char* pcText,
                            std::int32_t iLength) {
    Slot& kSlot = m_kSlots[static_cast<std::size_t>(p)];
    kSlot.m_uiKind = uiKind;
    // Zeroing the array first and copying at most kLineSize - 1 bytes keeps the stored text
    // terminated. m_iLength holds the length passed in, which can be larger than what was stored.
    kSlot.m_acText.fill('\0');
    kSlot.m_iLength = iLength;
    kSlot.m_fTime = g_fAppTime;
    const std::size_t uiCopy =
        pcText ? std::min<std::size_t>(static_cast<std::size_t>(std::max(iLength, 0)), kLineSize - 1)
               : 0;
    std::memcpy(kSlot.m_acText.data(), pcText, uiCopy);
}

// The view follows only if it stood on the line before the new one. With 5 slots, write position 2
// and view 1, the position becomes 3 and the view 2; a view of 0 would stay. A wrap sets the view
// to -1 wherever it was. Update takes that as the last slot when m_iRowLimit is above 0, and the
// next line moves it to 0, because -1 equals 1 - 2.
void ChatBoardFlex::Advance() {
    const std::int32_t iNext = m_iWritePos + 1 >= m_iCapacity ? 0 : m_iWritePos + 1;
    m_iWritePos = iNext;
    m_uiLineCount = std::min<std::uint32_t>(m_uiLineCount + 1, static_cast<std::uint32_t>(m_iCapacity));
    if (iNext == 0) {
        m_iView = -1;
    } else if (m_iView == iNext - 2) {
        m_iView = iNext - 1;
    }
}

void ChatBoardFlex::AddLine(std::uint32_t uiKind, const char* pcText, std::int32_t iLength) {
    if (m_iCapacity <= 0) {
        return;
    }
    StoreAt(m_iWritePos, uiKind, pcText, iLength);
    const bool bMarked = uiKind == CHAT_AREA_MARKED || uiKind == CHAT_NORMAL_MARKED ||
                         uiKind == CHAT_WHISPER_MARKED;
    // Marked kinds use a font of their own; if there is none in that font slot, the board's font
    // serves instead.
    RkFont* pkMarked = bMarked ? GetFontByIndex(kMarkedFontSlot) : nullptr;
    m_kSlots[static_cast<std::size_t>(m_iWritePos)].m_pkFont = pkMarked ? pkMarked : m_pFont;
    Advance();
}

void ChatBoardFlex::AddLineWithColor(std::uint32_t uiKind, const char* pcText, std::int32_t iLength,
                                     std::uint8_t ucCode) {
    if (m_iCapacity <= 0) {
        return;
    }
    // Drops the oldest line by position. A board of fewer than 41 slots keeps the same
    // rule without moving the write position below 0.
    if (m_iWritePos > m_iCapacity - kRowCount && m_iWritePos > 0) {
        // With the write position at 5, slots 1 to 4 move to 0 to 3, the new line goes into slot 4
        // and Advance brings the position back to 5. A view resting on slot 4 then shows the new
        // line without moving.
        for (std::int32_t i = 0; i <= m_iWritePos - 2; ++i) {
            m_kSlots[static_cast<std::size_t>(i)] = m_kSlots[static_cast<std::size_t>(i + 1)];
        }
        --m_iWritePos;
    }
    StoreAt(m_iWritePos, uiKind, pcText, iLength);
    Slot& kSlot = m_kSlots[static_cast<std::size_t>(m_iWritePos)];
    kSlot.m_ucColorCode = ucCode;
    kSlot.m_pkFont = m_pFont;
    Advance();
}

// The text passes through m_acCopy, so one longer than that buffer is cut before it is split into
// lines.
void ChatBoardFlex::AddTextCopy(std::uint32_t uiKind, const char* pcText) {
    if (!pcText) {
        return;
    }
    std::snprintf(m_acCopy.data(), m_acCopy.size(), "%s", pcText);
    AddText(uiKind, m_acCopy.data());
}

void ChatBoardFlex::AddTextWithColorCopy(std::uint32_t uiKind, const char* pcText,
                                         std::uint8_t ucCode) {
    if (!pcText) {
        return;
    }
    std::snprintf(m_acCopy.data(), m_acCopy.size(), "%s", pcText);
    AddTextWithColor(uiKind, m_acCopy.data(), ucCode);
}

// Points into the slot itself, so the text changes when a later line is stored there or
// AddLineWithColor shifts the slots.
const char* ChatBoardFlex::GetLineText(std::int32_t iSlot) const {
    if (iSlot < 0 || iSlot >= m_iCapacity) {
        return nullptr;
    }
    return m_kSlots[static_cast<std::size_t>(iSlot)].m_acText.data();
}

// Gathers whole lines from the newest backwards while they fit, then joins them oldest first; each
// costs its length plus one for the line break. With a limit of 10 and the lines "abc", "defg" and
// "hi", "hi" takes 3 and "defg" 5, and "abc" would make 12, so only the last two are returned.
std::string ChatBoardFlex::RecentText(std::size_t uiMaxBytes) const {
    std::vector<const char*> kNewestFirst;
    std::size_t uiBytes = 0;
    std::int32_t iSlot = m_iWritePos;
    for (std::uint32_t i = 0; i < m_uiLineCount && m_iCapacity > 0; ++i) {
        // The newest line lies just before the write position, and before slot 0 comes the last
        // slot.
        iSlot = iSlot > 0 ? iSlot - 1 : m_iCapacity - 1;
        const char* pcLine = m_kSlots[static_cast<std::size_t>(iSlot)].m_acText.data();
        const std::size_t uiLength = strnlen(pcLine, kLineSize) + 1;
        if (pcLine[0] == '\0' || uiBytes + uiLength > uiMaxBytes) {
            break;
        }
        uiBytes += uiLength;
        kNewestFirst.push_back(pcLine);
    }
    std::string kText;
    kText.reserve(uiBytes);
    for (auto it = kNewestFirst.rbegin(); it != kNewestFirst.rend(); ++it) {
        kText.append(*it, strnlen(*it, kLineSize)).push_back('\n');
    }
    return kText;
}

float ChatBoardFlex::GetLineTime(std::int32_t iSlot) const {
    if (iSlot < 0 || iSlot >= m_iCapacity) {
        return 0.0f;
    }
    return m_kSlots[static_cast<std::size_t>(iSlot)].m_fTime;
}

std::uint32_t ChatBoardFlex::GetLineKind(std::int32_t iSlot) const {
    if (iSlot < 0 || iSlot >= m_iCapacity) {
        return 0;
    }
    return m_kSlots[static_cast<std::size_t>(iSlot)].m_uiKind;
}

// --- measuring ---------------------------------------------------------------------------

std::int32_t ChatBoardFlex::FitTextToWidth(RkFont* pkFont, const char* pcText, std::int32_t iWidth) {
    if (!pcText || !*pcText) {
        return 0;
    }
    // Counts bytes, and takes the first character even when it is wider than the row. Callers step
    // through a line by this result, and a 0 before its end would keep their loops from finishing.
    // With 30 pixels and characters of 12, two fit at 24 and a third would reach 36.
    std::int32_t iTaken = 0;
    std::int32_t iRight = 0;
    while (pcText[iTaken] != '\0') {
        // A lead byte right before the terminator counts as one byte, so the loop cannot step over
        // the end.
        const bool bPair = platform::IsCp949Lead(pcText[iTaken]) && pcText[iTaken + 1] != '\0';
        const int iBytes = bPair ? 2 : 1;
        SpSize kSize;
        if (pkFont) {
            pkFont->GetTextExtent(pcText + iTaken, iBytes, kSize);
        }
        if (iTaken > 0 && iRight + kSize.cx > iWidth) {
            break;
        }
        iRight += kSize.cx;
        iTaken += iBytes;
    }
    return iTaken;
}

// -1 means that there is no complete tag, which SegmentLength keeps apart from a width of 0. Only
// the first tag in the segment is measured, up to the end of its value and without the comma after
// it.
std::int32_t ChatBoardFlex::ColorTagExtent(const char* pcSegment, std::int32_t iLength) const {
    // The tag starts in the segment; its value may run past the segment's end (a narrow
    // row cuts the tag itself), so it is read from the rest of the line.
    const std::string_view kSegment(pcSegment, static_cast<std::size_t>(iLength));
    const std::size_t uiTag = Find(kSegment, kColorTag);
    if (uiTag == std::string_view::npos) {
        return -1;
    }
    char acValue[kTagValueSize];
    if (!TagValue(std::string_view(pcSegment), uiTag + kColorTag.size(), acValue)) {
        return -1;
    }
    char acTag[kTagValueSize + 16];
    const int iTag = std::snprintf(acTag, sizeof(acTag), "{color,%s", acValue);
    SpSize kSize;
    if (m_pFont && iTag > 0) {
        m_pFont->GetTextExtent(acTag, std::min<int>(iTag, sizeof(acTag) - 1), kSize);
    }
    return kSize.cx;
}

std::int32_t ChatBoardFlex::SegmentLength(RkFont* pkFont, const char* pcRest,
                                          std::int32_t iWidth) const {
    // The first fit measures a tag as if it were visible text. If the segment holds one, the fit
    // is repeated with the tag's width added: in a row of 100 with a tag of 40, the second fit may
    // use 140, which leaves about 100 for the words.
    std::int32_t iLength = FitTextToWidth(pkFont, pcRest, iWidth);
    const std::int32_t iExtent = ColorTagExtent(pcRest, iLength);
    if (iExtent >= 0) {
        iLength = FitTextToWidth(pkFont, pcRest, iWidth + iExtent);
    }
    return iLength;
}

// Steps through the text with SegmentLength just as DrawLine does, so the rows that Update
// reserves match the rows filled. An empty text still takes one row.
std::int32_t ChatBoardFlex::CountRows(const Slot& kSlot, std::int32_t iWidth) const {
    std::int32_t iRows = 0;
    const char* pcRest = kSlot.m_acText.data();
    while (*pcRest) {
        pcRest += SegmentLength(kSlot.m_pkFont, pcRest, iWidth);
        ++iRows;
    }
    return std::max(iRows, 1);
}

// --- redraw ------------------------------------------------------------------------------

std::int32_t ChatBoardFlex::GetVisibleRows() const {
    const std::int32_t iLine = (m_pFont ? m_pFont->GetLineHeight() : 0) + m_iSpacing;
    if (iLine <= 0) {
        return 0;
    }
    // With a height of 100, a spacing of 2 and a font line of 12, 104 / 14 gives 7 rows. The
    // result is held to the number of rows that BuildRows made.
    const auto uiRows = static_cast<std::uint32_t>(GetHeight() + 2 * m_iSpacing) /
                        static_cast<std::uint32_t>(iLine);
    return static_cast<std::int32_t>(std::min<std::uint32_t>(uiRows, kRowCount));
}

// Both ends are held to the rows that exist, so a range outside them or an empty one does nothing.
void ChatBoardFlex::EmptyRows(std::int32_t iFrom, std::int32_t iTo) {
    for (std::int32_t i = std::max(iFrom, 0); i <= iTo && i < kRowCount; ++i) {
        m_aspRow[static_cast<std::size_t>(i)]->SetText("");
    }
}

void ChatBoardFlex::ColorRow(RkTextGeometry* pkRow, const Slot& kSlot) const {
    NiColorA kColor;
    bool bKnown = false;
    // A colour code counts only for the two area kinds, where it takes the place of the kind's
    // colour. If the code has no table row, the text row keeps the colour it was last given.
    if ((kSlot.m_uiKind == CHAT_OWN_AREA || kSlot.m_uiKind == CHAT_AREA) && kSlot.m_ucColorCode != 0) {
        bKnown = ChatCodeColor(kSlot.m_ucColorCode, kColor);
    } else {
        bKnown = KindColor(kSlot.m_uiKind, kColor);
    }
    if (bKnown) {
        pkRow->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
}

// The rows from iFirst to iLast must be as many as CountRows gave for the same width, or the end
// of the text is lost. If "{color,3,long words}" breaks after "long", the carry "{color,3," goes
// in front of the rest, and the second row reads "{color,3, words}".
void ChatBoardFlex::DrawLine(const Slot& kSlot, std::int32_t iFirst, std::int32_t iLast,
                             std::int32_t iWidth) {
    // Holds the longest carry: 7 bytes of tag, 63 of value, a comma and the terminator make 72 of
    // the 80.
    char acCarry[kTagValueSize + 16] = {};
    const char* pcRest = kSlot.m_acText.data();
    for (std::int32_t iRow = iFirst; iRow <= iLast; ++iRow) {
        const std::int32_t iLength = SegmentLength(kSlot.m_pkFont, pcRest, iWidth);
        std::snprintf(m_acRowText.data(), m_acRowText.size(), "%s%.*s", acCarry,
                      static_cast<int>(iLength), pcRest);
        pcRest += iLength;
        // The tag still open at the row's end (one carried in and not closed counts too)
        // colours the start of the next row.
        if (!OpenColorTag(m_acRowText.data(), acCarry, sizeof(acCarry))) {
            acCarry[0] = '\0';
        }
        RkTextGeometry* pkRow = m_aspRow[static_cast<std::size_t>(iRow)];
        // A row may last have shown a line in another font. The font is exchanged only then, and
        // markup and clipping are set again along with it.
        if (kSlot.m_pkFont && pkRow->GetMeasureFont() != kSlot.m_pkFont) {
            pkRow->SetFont(kSlot.m_pkFont);
            pkRow->SetMarkup(true);
            pkRow->SetClipRect(RECT{0, 0, static_cast<int>(GetWidth()), m_iRowHeight});
        }
        pkRow->SetShadow(1);
        ColorRow(pkRow, kSlot);
        pkRow->SetText(m_acRowText.data());
    }
}

void ChatBoardFlex::Update(float fTime) {
    (void)fTime;
    if (m_iCapacity <= 0 || !m_spRowRoot) {
        return;
    }
    m_aiDrawnSlot.fill(-1);
    const std::int32_t iWidth = GetWidth();
    const std::int32_t iLine = (m_pFont ? m_pFont->GetLineHeight() : 0) + m_iSpacing;
    const std::int32_t iRows = GetVisibleRows();
    // The pixels left over after whole rows push the root down, so that the last row ends at the
    // bottom edge. With a height of 100, a spacing of 2 and lines of 12, 104 % 14 is 6; the
    // seventh row starts at -2 + 6 * 14 + 6 = 88 and ends at 100.
    m_iRootOffset = iLine > 0 ? static_cast<std::int32_t>(
                                    static_cast<std::uint32_t>(GetHeight() + 2 * m_iSpacing) %
                                    static_cast<std::uint32_t>(iLine))
                              : 0;
    m_spRowRoot->SetTranslate(NiPoint3(0.0f, static_cast<float>(m_iRootOffset), 0.0f));
    // The loop below does not reach the rows past the visible ones, so their old text is removed
    // here.
    EmptyRows(iRows, kRowCount - 1);

    std::int32_t iRow = iRows - 1;
    std::int32_t iSlot = m_iView;
    bool bWrapped = false;
    while (iRow >= 0) {
        // The walk may pass the start of the ring once and go on from its end. Falling below 0 a
        // second time means that no slots are left, and the rows still open are blanked. With
        // m_iRowLimit at 0 or less it goes on at slot 0 instead of the end.
        if (iSlot < 0) {
            if (bWrapped) {
                EmptyRows(0, iRow);
                break;
            }
            iSlot = m_iRowLimit <= 0 ? 0 : iSlot + m_iCapacity;
            bWrapped = true;
            continue;
        }
        if (iSlot >= m_iCapacity) {
            iSlot = m_iCapacity - 1;
        }
        const Slot& kSlot = m_kSlots[static_cast<std::size_t>(iSlot)];
        // A hidden line takes up no row; the walk goes on with the slot before it.
        if (static_cast<std::int32_t>(kSlot.m_uiKind) == m_iHiddenKind && !m_bShowSpam) {
            --iSlot;
            continue;
        }
        // After the wrap the walk can come down to the slots it started from. A line already
        // placed in this pass is skipped, or it would appear twice. This relies on m_aiRowLine
        // being emptied at the end of the pass.
        if (bWrapped && std::find(m_aiRowLine.begin(), m_aiRowLine.end(), iSlot) != m_aiRowLine.end()) {
            --iSlot;
            continue;
        }
        const std::int32_t iNeeded = CountRows(kSlot, iWidth);
        // A line gets all its rows or is not drawn at all: with iRow at 1 and 3 rows needed,
        // iFirst is -1, and rows 0 and 1 are blanked.
        const std::int32_t iFirst = iRow - iNeeded + 1;
        if (iFirst < 0) {
            EmptyRows(0, iRow);
            break;
        }
        m_aiRowLine[static_cast<std::size_t>(iFirst)] = iSlot;
        DrawLine(kSlot, iFirst, iRow, iWidth);
        for (std::int32_t i = iFirst; i <= iRow; ++i) {
            m_aiDrawnSlot[static_cast<std::size_t>(i)] = iSlot;
        }
        iRow = iFirst - 1;
        --iSlot;
    }
    m_aiRowLine.fill(-1);
}

// --- scrolling ---------------------------------------------------------------------------

bool ChatBoardFlex::ScrollUp() {
    // Counts wrapped rows upwards from the view and moves it by one slot once they exceed the
    // visible rows, that is, while something is still hidden above. With 5 visible rows and lines
    // of 2 rows each, the third line takes iLeft from 1 to -1 and the view moves.
    std::int32_t iLeft = GetVisibleRows();
    if (m_uiLineCount <= static_cast<std::uint32_t>(std::max(iLeft, 0)) || m_iView < 0 ||
        m_iView > static_cast<std::int32_t>(m_uiLineCount) || m_iCapacity <= 0) {
        return false;
    }
    const std::int32_t iWidth = GetWidth();
    std::int32_t iSlot = m_iView;
    // Every slot is looked at once at most.
    for (std::int32_t iSteps = 0; iSteps < m_iCapacity; ++iSteps) {
        if (iSlot < 0) {
            iSlot = m_iCapacity - 1;
        }
        // In a full ring the slot before the write position holds the newest line, so walking on
        // would run from the oldest lines into the newest. The view may itself stand on the write
        // position, so the first step is exempt.
        if (iSteps > 0 && iSlot == m_iWritePos) {
            return false;
        }
        const Slot& kSlot = m_kSlots[static_cast<std::size_t>(iSlot)];
        // A slot never written ends the lines as surely as the write position: scrolling
        // on would show blank rows, then the newest lines again.
        if (kSlot.m_uiKind == 0 && kSlot.m_iLength == 0) {
            return false;
        }
        // Spam that is filtered out and not shown adds no rows to the count.
        const bool bSkip = kSlot.m_uiKind == CHAT_SPAM && m_bSpamFilter && !m_bShowSpam;
        if (!bSkip) {
            std::int32_t iRowsOfLine = 0;
            for (const char* pcRest = kSlot.m_acText.data(); *pcRest;) {
                pcRest += FitTextToWidth(kSlot.m_pkFont, pcRest, iWidth);
                ++iRowsOfLine;
            }
            iLeft -= std::max(iRowsOfLine, 1);
            if (iLeft < 0) {
                m_iView = m_iView - 1 < 0 ? m_iCapacity - 1 : m_iView - 1;
                return true;
            }
        }
        --iSlot;
    }
    return false;
}

// If the slot after the view is the write position, the newest line is already at the bottom and
// nothing moves. Past the last slot the view goes on at 0.
bool ChatBoardFlex::ScrollDown() {
    if (m_iCapacity <= 0 || m_iView + 1 == m_iWritePos ||
        (m_iView == -1 && m_iWritePos == 0)) {
        return false;
    }
    m_iView = m_iView + 1 >= m_iCapacity ? 0 : m_iView + 1;
    return true;
}

void ChatBoardFlex::ScrollOneLine(bool bUp) {
    bUp ? ScrollUp() : ScrollDown();
}

// The newest line lies just before the write position; for position 0 that is the last slot.
// Without slots the view becomes 0.
void ChatBoardFlex::ScrollToBottom() {
    m_iView = m_iWritePos - 1;
    if (m_iView < 0) {
        m_iView = m_iCapacity < 1 ? 0 : m_iCapacity - 1;
    }
}

// --- clicks ------------------------------------------------------------------------------

std::int32_t ChatBoardFlex::HitRow(std::int32_t iScreenX, std::int32_t iScreenY,
                                   std::int32_t iRows) const {
    std::int32_t x = iScreenX;
    std::int32_t y = iScreenY;
    ScreenToClient(x, y);
    for (std::int32_t i = 0; i < std::min(iRows, kRowCount); ++i) {
        // The row tops of BuildRows, moved by the root offset of the last Update. With a spacing
        // of 2, a height of 12 and an offset of 6, row 1 starts at 18, and a y from 19 to 29 hits
        // it. The edges and the gaps between rows hit nothing, and x is not tested.
        const std::int32_t iTop = -m_iSpacing + i * (m_iSpacing + m_iRowHeight) + m_iRootOffset;
        if (y > iTop && y < iTop + m_iRowHeight) {
            return i;
        }
    }
    return -1;
}

void ChatBoardFlex::StripWhisperPrefix(char* pcName) {
    if (!pcName) {
        return;
    }
    // At most one prefix is removed: "From Bob" becomes "Bob". Source and target overlap, which
    // memmove allows, and the extra byte moves the terminator along.
    for (std::string_view kPrefix : {kFromPrefix, kToPrefix}) {
        if (std::strncmp(pcName, kPrefix.data(), kPrefix.size()) == 0) {
            std::memmove(pcName, pcName + kPrefix.size(), std::strlen(pcName + kPrefix.size()) + 1);
            return;
        }
    }
}

void ChatBoardFlex::OnLeftClick(std::int32_t iScreenX, std::int32_t iScreenY) {
    // Looks at the first m_iRowLimit rows only, whereas PickName looks at every row.
    const std::int32_t iRow = HitRow(iScreenX, iScreenY, m_iRowLimit);
    if (iRow < 0) {
        return;
    }
    const char* pcText = m_aspRow[static_cast<std::size_t>(iRow)]->GetText();
    char acName[kLineSize] = {};
    // A name of at least two bytes; a received whisper's name is in the colour markup.
    if (!pcText || RowName(pcText, acName) < 2) {
        return;
    }
    StripWhisperPrefix(acName);
    if (m_pkOwner) {
        // Has room for "/w ", the longest name, a space and the terminator.
        char acInput[kLineSize + 8];
        std::snprintf(acInput, sizeof(acInput), "/w %s ", acName);
        m_pkOwner->OpenChatInputWith(acInput);
    }
    // Reached without an owner too: a click on a name counts as used even when no input could be
    // opened.
    g_bChatClickConsumed = 1;
}

// Null without a parent window or when the parent does not take whispers, so callers test the
// result.
ChatWhisperAddressee* ChatBoardFlex::GetAddressee() const {
    return dynamic_cast<ChatWhisperAddressee*>(GetParentWin());
}

// Reads the name at the start of a row in either of two forms: "[Bob] hi" gives "Bob", and
// "{color,3,[From Bob]} hi" gives "From Bob". A row that starts otherwise gives 0. The first form
// writes no terminator, so callers must pass a zeroed array.
std::size_t ChatBoardFlex::RowName(const char* pcText, char (&acName)[kLineSize]) {
    const std::string_view kText(pcText);
    std::size_t uiName = 0;
    if (kText.starts_with('[')) {
        const std::size_t uiClose = kText.find(']');
        if (uiClose == std::string_view::npos) {
            return 0;
        }
        uiName = std::min<std::size_t>(uiClose - 1, kLineSize - 1);
        std::memcpy(acName, pcText + 1, uiName);
    } else if (kText.starts_with('{')) {
        const std::size_t uiFirst = kText.find(',');
        const std::size_t uiSecond = uiFirst == std::string_view::npos ? uiFirst : kText.find(',', uiFirst + 1);
        if (uiSecond == std::string_view::npos) {
            return 0;
        }
        // Opening brackets are left out and the copy ends at the brace, so for a row with "[From
        // Bob]" in the markup "From Bob]" is gathered.
        for (std::size_t i = uiSecond + 1; i < kText.size() && kText[i] != '}'; ++i) {
            if (kText[i] != '[' && uiName < kLineSize - 1) {
                acName[uiName++] = kText[i];
            }
        }
        // The last character is the closing bracket.
        if (uiName > 0) {
            acName[--uiName] = '\0';
        }
    }
    return uiName;
}

bool ChatBoardFlex::PickName(std::int32_t iScreenX, std::int32_t iScreenY) {
    const std::int32_t iRow = HitRow(iScreenX, iScreenY, kRowCount);
    if (iRow < 0) {
        return false;
    }
    const char* pcText = m_aspRow[static_cast<std::size_t>(iRow)]->GetText();
    if (!pcText) {
        return false;
    }
    char acName[kLineSize] = {};
    const std::size_t uiName = RowName(pcText, acName);
    // Nothing has been changed up to here, so a refused click leaves the earlier names as they
    // were.
    if (uiName < 2 || m_bNameClickDisabled || !GetParentWin()) {
        return false;
    }
    // Takes the word after the last space, which also removes a whisper prefix: "From Bob" gives
    // "Bob". A name that ends in a space leaves an empty word and is refused.
    const char* pcWord = std::strrchr(acName, ' ');
    pcWord = pcWord ? pcWord + 1 : acName;
    if (!*pcWord) {
        return false;
    }
    g_kWhisperTarget = MakeCharName(pcWord);
    m_kClickedName = g_kWhisperTarget;
    if (ChatWhisperAddressee* pkAddressee = GetAddressee()) {
        pkAddressee->AddressWhisper(false);
    }
    g_bChatClickConsumed = 1;
    return true;
}

void ChatBoardFlex::OnRightClick(std::int32_t iScreenX, std::int32_t iScreenY) {
    if (!PickName(iScreenX, iScreenY)) {
        return;
    }
    // For the player's own name PickName has already set the target and marked the click; only the
    // menu is left out.
    if (CharNameText(m_kClickedName) == AccountCharData::Instance().GetCharName()) {
        return;
    }
    FillNameMenu(iScreenX, iScreenY);
}

void ChatBoardFlex::FillNameMenu(std::int32_t iScreenX, std::int32_t iScreenY) {
    if (!m_spMenu) {
        return;
    }
    m_spMenu->SetPos(iScreenX, iScreenY);
    // The entries are built anew at each opening, because they depend on the raid and on the
    // owner's operator state.
    m_spMenu->RemoveAllItems();
    auto Add = [&](const char* pcText, std::int32_t iCommand, bool bBold = false) {
        if (PopupMenuText* pkItem = PopupMenuText::New(pcText ? pcText : "", iCommand, nullptr,
                                                       nullptr, 0, bBold)) {
            // The choice comes back to OnMessage as this tag, so it must be the command that
            // OnMenuCommand switches on.
            pkItem->SetTag(iCommand);
            m_spMenu->AddItem(pkItem);
        }
    };
    const std::string kName(CharNameText(m_kClickedName));
    // The heading is an entry like the others, and choosing it closes the menu.
    Add(kName.c_str(), MENU_CLOSE, true);
    Add(TextData::GetText(kMenuWhisperText), MENU_WHISPER);
    Add(TextData::GetText(kMenuFriendText), MENU_FRIEND);
    const RaidInfo* pkRaid = RaidInfo::GetInstance();
    const bool bRaid = pkRaid && pkRaid->IsActive();
    // In an active raid the party entry is gone. The leader and sub-leader get the expedition
    // entry in its place; other members get neither.
    if (!bRaid) {
        Add(TextData::GetText(kMenuPartyText), MENU_PARTY);
    } else if (pkRaid->IsMainCharLeader() || pkRaid->IsMainCharSubLeader()) {
        Add(Text2(kMenuExpeditionText2), MENU_EXPEDITION);
    }
    Add(TextData::GetText(kMenuChatBlockText), MENU_CHAT_BLOCK);
    const bool bOperator = m_pkOwner && m_pkOwner->IsOperator();
    if (bOperator) {
        Add(Text2(kMenuPrisonText2), MENU_PRISON);
        Add(Text2(kMenuAction97Text2), MENU_ACTION_97);
        Add(Text2(kMenuFindText2), MENU_FIND);
    } else {
        Add(Text2(kMenuAction95Text2), MENU_ACTION_95);
    }
    Add(TextData::GetText(kMenuCloseText), MENU_CLOSE);
    if (m_spMenu->GetItemCount() > 0) {
        m_spMenu->FitToItems(0);
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->OpenPopup(nullptr, m_spMenu);
        }
        m_spMenu->Enable(true);
    }
}

void ChatBoardFlex::AskConfirmation(std::uint32_t uiText, std::int32_t iYes, std::int32_t iNo) {
    // One question at a time: the answers of an open box point at m_kConfirmName, and a second
    // question would change the name beneath them.
    if (m_spMsgBox) {
        return;
    }
    const std::string kName(CharNameText(m_kClickedName));
    m_spMsgBox = ShowMsgBox(kConfirmStyle, Text2(uiText) ? Text2(uiText) : "", {kName.c_str()});
    if (!m_spMsgBox) {
        return;
    }
    // The answers carry the name as it was picked; a later pick does not change it.
    m_kConfirmName = m_kClickedName;
    // The answers carry the address of the member, not the name itself; a local variable would be
    // gone by the time the player answers.
    const auto pName = reinterpret_cast<std::intptr_t>(&m_kConfirmName);
    const MsgBoxMessage kYes{iYes, pName, 0};
    const MsgBoxMessage kNo{iNo, pName, 0};
    // The answers go to the owner. The board is the parent target, and OnMessage lets go of the
    // box when it is told that the box has closed.
    m_spMsgBox->SetTargets(m_pkOwner, &kYes, &kNo);
    m_spMsgBox->SetParentTarget(this);
}

void ChatBoardFlex::OnMenuCommand(std::int32_t iCommand) {
    // Closing and whispering work without an owner and are dealt with first; the other commands
    // end at the test below when there is none.
    switch (iCommand) {
    case MENU_CLOSE:
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr && m_spMenu) {
            pkMgr->Close(m_spMenu);
        }
        return;
    case MENU_WHISPER:
        // The global target can have changed since the pick, so it is set again from the name the
        // menu was opened for.
        g_kWhisperTarget = m_kClickedName;
        if (ChatWhisperAddressee* pkAddressee = GetAddressee()) {
            pkAddressee->AddressWhisper(true);
        }
        return;
    default:
        break;
    }
    if (!m_pkOwner) {
        return;
    }
    switch (iCommand) {
    case MENU_FRIEND: m_pkOwner->SendFriendAddReq(m_kClickedName); break;
    case MENU_PARTY: m_pkOwner->SendPartyInviteReq(m_kClickedName); break;
    case MENU_EXPEDITION: {
        const RaidInfo* pkRaid = RaidInfo::GetInstance();
        // The entry was offered by rank when the menu opened, and the rank can have changed since,
        // so it is tested again before the invitation goes out.
        if (!pkRaid || (!pkRaid->IsMainCharLeader() && !pkRaid->IsMainCharSubLeader())) {
            m_pkOwner->ShowSystemMessage(Text2(kNotExpeditionLeaderText2));
        } else {
            m_pkOwner->SendRaidInviteReq(m_kClickedName);
        }
        break;
    }
    case MENU_CHAT_BLOCK: m_pkOwner->SendChatBlock3(m_kClickedName); break;
    case MENU_PRISON: AskConfirmation(kPrisonAskText2, kPrisonYes, kPrisonNo); break;
    case MENU_ACTION_97: AskConfirmation(kAction97AskText2, kAction97Yes, kAction97No); break;
    case MENU_FIND: {
        const std::string kName(CharNameText(m_kClickedName));
        char acText[64];
        // Sent as chat text: for Bob it reads "&pfind Bob". Anything beyond 63 bytes is cut.
        std::snprintf(acText, sizeof(acText), "&pfind %s", kName.c_str());
        m_pkOwner->SendChatReq(acText);
        break;
    }
    case MENU_ACTION_95: m_pkOwner->SendNameAction95(m_kClickedName); break;
    default: break;
    }
}

void ChatBoardFlex::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // A hidden board reacts to no message at all.
    if (!IsShown()) {
        return;
    }
    switch (uiId) {
    case MSG_LBUTTON_PRESSED:
        if (pkFrom == this && m_bClickWhisper && pvData) {
            // The data is a pair of 32-bit values, x and then y, in screen coordinates; HitRow
            // converts them.
            const auto* piPoint = static_cast<const std::int32_t*>(pvData);
            OnLeftClick(piPoint[0], piPoint[1]);
        }
        break;
    case MSG_RBUTTON_PRESSED:
        if (pkFrom == this && pvData) {
            const auto* piPoint = static_cast<const std::int32_t*>(pvData);
            OnRightClick(piPoint[0], piPoint[1]);
        }
        break;
    case PopupMenu::MSG_CHOSEN:
        // Choices come from the menu, a window of its own, so one that names the board as its
        // sender is ignored.
        if (pvData && pkFrom != this) {
            OnMenuCommand(static_cast<const PopupMenuChoice*>(pvData)->m_iTag);
        }
        break;
    case kMsgBoxClosed:
        // A closing message without a sender is accepted, one from a sender other than the box is
        // not. The cast brings both pointers to the same base type for the comparison. Once the
        // box is let go, AskConfirmation can open another.
        if (m_spMsgBox && (!pkFrom || pkFrom == static_cast<IDirectMessenger*>(m_spMsgBox.Get()))) {
            m_spMsgBox = nullptr;
        }
        break;
    default:
        break;
    }
}
