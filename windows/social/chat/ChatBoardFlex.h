#pragma once
// The text area of the chat windows: a fixed ring of line slots, a filter of the kinds of
// line it keeps, and 40 prebuilt text rows drawn from the bottom up, newest line lowest.
// Long lines wrap at the board's width without splitting a double-byte character, and a
// colour tag left open at a row's end runs on at the start of the next row. Each row
// takes the colour of its line's kind. A left click on a row whose text starts with a
// bracketed name opens a whisper to it; a right click picks the name and opens the name
// menu (whisper, friend, party and expedition invitation, chat block, operator actions).
//
// All storage is made once (AllocateLines): storing a line copies it into its slot.

#include "data/CharName.h"
#include "game/ChatWinViews.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameFrameWork;
class MsgBox;
class PopupMenuWin;
class RkFont;

// The kind stored with every chat line. A board keeps a line when the kind shares a bit
// with its filter; system lines pass any filter.
enum ChatChannelMask : std::uint32_t {
    CHAT_OWN_AREA = 0x0001,
    CHAT_NORMAL = 0x0002,
    CHAT_SYSTEM = 0x0004,
    CHAT_WHISPER = 0x0008,
    CHAT_PARTY = 0x0010,
    CHAT_GUILD = 0x0020,
    CHAT_NOTICE = 0x0080,
    CHAT_INFO = 0x0100,
    CHAT_AREA = 0x0200,
    CHAT_AREA_MARKED = 0x0400,
    CHAT_NORMAL_MARKED = 0x0800,
    CHAT_ACADEMY = 0x1000,
    CHAT_WHISPER_MARKED = 0x100A,
    CHAT_SERVER = 0x1010,
    CHAT_EXPEDITION = 0x2000,
    CHAT_BROADCAST = 0x4000,
    CHAT_SPAM = 0x6000,
};

// The name the whisper input is addressed to (a right-click pick and the game's whisper
// handlers write it), and the mark that a click on a board picked a name (the game's
// world click clears it and ignores that click).
extern CharName g_kWhisperTarget;
extern std::uint8_t g_bChatClickConsumed;

// What a board asks of the window it sits in: address the whisper field to
// g_kWhisperTarget, and open the input on the whisper tab when `bOpen` is set.
class ChatWhisperAddressee {
public:
    virtual ~ChatWhisperAddressee() = default;
    virtual void AddressWhisper(bool bOpen) = 0;
};

class ChatBoardFlex : public RkWin, public IChatBoardView {
public:
    static constexpr int kRowCount = 40;
    static constexpr int kLineSize = 256;
    static constexpr int kCopySize = 512;
    static constexpr std::int32_t kSpacing = 4;
    static constexpr std::int32_t kMarkedFontSlot = 11;
    static constexpr std::uint32_t kAllKinds = 0xFFFFFFFFu;

    // Name-menu commands (message 15) and the confirmation boxes' results.
    enum NameMenuCommand : std::int32_t {
        MENU_CLOSE = 9,
        MENU_WHISPER = 18,
        MENU_FRIEND = 1001,
        MENU_PARTY = 2,
        MENU_EXPEDITION = 1021,
        MENU_CHAT_BLOCK = 1002,
        MENU_PRISON = 11,
        MENU_ACTION_97 = 14,
        MENU_FIND = 12,
        MENU_ACTION_95 = 13,
    };
    static constexpr std::int32_t kPrisonYes = 250;
    static constexpr std::int32_t kPrisonNo = 251;
    static constexpr std::int32_t kAction97Yes = 252;
    static constexpr std::int32_t kAction97No = 253;

    ChatBoardFlex();
    ~ChatBoardFlex() override;

    // Registered, created, OnCreate; null (nothing registered) on failure.
    static ChatBoardFlex* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              RkFont* pkFont, bool bClickWhisper, NiNode* pkParent);
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        RkFont* pkFont, bool bClickWhisper, NiNode* pkParent);
    using RkWin::Create;
    void BuildRows();
    // The slots, once; nothing for a capacity of 0 or less or when slots exist.
    void AllocateLines(std::int32_t iCapacity);
    void SetOwner(GameFrameWork* pkOwner) { m_pkOwner = pkOwner; }
    void SetNameClickDisabled(bool bDisabled) { m_bNameClickDisabled = bDisabled; }

    // The text cut at each newline; every non-empty piece is stored. Nothing for a null
    // or empty text, nor (but for system lines) when the filter refuses the kind.
    void AddText(std::uint32_t uiKind, const char* pcText);
    void AddTextWithColor(std::uint32_t uiKind, const char* pcText, std::uint8_t ucCode);
    // Without the filter test (the server's lines).
    void AddTextUnfiltered(std::uint32_t uiKind, const char* pcText);
    // One piece of `iLength` bytes (at most 255 kept).
    void AddLine(std::uint32_t uiKind, const char* pcText, std::int32_t iLength);
    // One piece with a chat colour code; this form drops the oldest slot by position
    // instead of wrapping once the write position passes capacity - 40.
    void AddLineWithColor(std::uint32_t uiKind, const char* pcText, std::int32_t iLength,
                          std::uint8_t ucCode);
    // The same through a 512-byte copy of the text; a null text adds nothing.
    void AddTextCopy(std::uint32_t uiKind, const char* pcText);
    void AddTextWithColorCopy(std::uint32_t uiKind, const char* pcText, std::uint8_t ucCode);
    void AddOwnAreaText(const char* pcText) { AddTextCopy(CHAT_OWN_AREA, pcText); }
    void AddOwnAreaTextWithColor(const char* pcText, std::uint8_t ucCode) {
        AddTextWithColorCopy(CHAT_OWN_AREA, pcText, ucCode);
    }
    void AddMarkedAreaText(const char* pcText) { AddTextCopy(CHAT_AREA_MARKED, pcText); }

    // Null outside 0..capacity - 1; time 0 there.
    const char* GetLineText(std::int32_t iSlot) const;
    // The newest lines, oldest first, each ended by a newline, at most `uiMaxBytes` bytes
    // (older lines that do not fit are left out whole).
    std::string RecentText(std::size_t uiMaxBytes) const;
    float GetLineTime(std::int32_t iSlot) const;
    std::uint32_t GetLineKind(std::int32_t iSlot) const;

    bool ScrollUp();
    bool ScrollDown();
    void ScrollToBottom();
    // The mouse wheel's step: ScrollUp or ScrollDown.
    void ScrollOneLine(bool bUp) override;

    // Redraws the rows from the view upwards.
    void Update(float fTime) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnDestroy() override;

    // A leading "From " or "To " leaves the name (in place).
    static void StripWhisperPrefix(char* pcName);
    // The name of a row: between "[" and the first "]", or inside the colour markup
    // "{color,#RRGGBB,[name]}"; its length (0 for a row that names nobody).
    static std::size_t RowName(const char* pcText, char (&acName)[kLineSize]);

    // The fields the owning windows set.
    std::uint32_t m_uiFilter = kAllKinds;
    std::int32_t m_iRowLimit = kRowCount;
    std::int32_t m_iHiddenKind = 0;
    bool m_bSpamFilter = false;
    bool m_bShowSpam = false;

    std::int32_t GetCapacity() const { return m_iCapacity; }
    std::uint32_t GetLineCount() const { return m_uiLineCount; }
    std::int32_t GetWritePos() const { return m_iWritePos; }
    std::int32_t GetView() const { return m_iView; }
    RkFont* GetFont() const { return m_pFont; }
    RkTextGeometry* GetRow(int i) const { return m_aspRow[static_cast<std::size_t>(i)]; }
    NiNode* GetRowRoot() const { return m_spRowRoot; }
    // The rows a redraw fills: (height + 2 spacing) / (line height + spacing), at most 40.
    std::int32_t GetVisibleRows() const;
    PopupMenuWin* GetMenu() const { return m_spMenu; }
    const CharName& GetClickedName() const { return m_kClickedName; }
    bool IsNameClickDisabled() const { return m_bNameClickDisabled; }
    // The slot the last redraw drew on row i, -1 for none (for tests of the redraw).
    std::int32_t GetDrawnSlot(int i) const { return m_aiDrawnSlot[static_cast<std::size_t>(i)]; }

    // Right-click name pick at the screen point; true when a name was picked.
    bool PickName(std::int32_t iScreenX, std::int32_t iScreenY);

private:
    struct Slot {
        std::uint32_t m_uiKind = 0;
        std::int32_t m_iLength = 0;
        float m_fTime = 0.0f;
        std::uint8_t m_ucColorCode = 0;
        RkFont* m_pkFont = nullptr;
        std::array<char, kLineSize> m_acText{};
    };

    // How many bytes of `pcText` fit in `iWidth` pixels: whole characters, at least one.
    static std::int32_t FitTextToWidth(RkFont* pkFont, const char* pcText, std::int32_t iWidth);
    bool Accepts(std::uint32_t uiKind) const;
    void SplitAndStore(std::uint32_t uiKind, const char* pcText, bool bWithColor,
                       std::uint8_t ucCode);
    void StoreAt(std::int32_t p, std::uint32_t uiKind, const char* pcText, std::int32_t iLength);
    void Advance();
    // The bytes of the next row segment of `pcRest`, with the colour tag adjustment.
    std::int32_t SegmentLength(RkFont* pkFont, const char* pcRest, std::int32_t iWidth) const;
    // The width of "{color,<value>" for the first tag of the segment; -1 without one.
    std::int32_t ColorTagExtent(const char* pcSegment, std::int32_t iLength) const;
    std::int32_t CountRows(const Slot& kSlot, std::int32_t iWidth) const;
    void DrawLine(const Slot& kSlot, std::int32_t iFirst, std::int32_t iLast, std::int32_t iWidth);
    void ColorRow(RkTextGeometry* pkRow, const Slot& kSlot) const;
    void EmptyRows(std::int32_t iFrom, std::int32_t iTo);
    // The row under the screen point among the first `iRows`; -1 for none.
    std::int32_t HitRow(std::int32_t iScreenX, std::int32_t iScreenY, std::int32_t iRows) const;
    void OnLeftClick(std::int32_t iScreenX, std::int32_t iScreenY);
    void OnRightClick(std::int32_t iScreenX, std::int32_t iScreenY);
    void FillNameMenu(std::int32_t iScreenX, std::int32_t iScreenY);
    void OnMenuCommand(std::int32_t iCommand);
    void AskConfirmation(std::uint32_t uiText, std::int32_t iYes, std::int32_t iNo);
    ChatWhisperAddressee* GetAddressee() const;

    bool m_bNameClickDisabled = false;
    RkFont* m_pFont = nullptr;
    std::vector<Slot> m_kSlots;
    std::int32_t m_iCapacity = 0;
    std::array<std::int32_t, kRowCount> m_aiRowLine{};
    std::array<std::int32_t, kRowCount> m_aiDrawnSlot{};
    std::uint32_t m_uiLineCount = 0;
    std::int32_t m_iWritePos = 0;
    std::int32_t m_iView = -1;
    std::int32_t m_iSpacing = kSpacing;
    std::int32_t m_iRowHeight = 0;
    std::int32_t m_iRootOffset = 0;
    NiNodePtr m_spRowRoot;
    std::array<RkTextGeometryPtr, kRowCount> m_aspRow;
    GameFrameWork* m_pkOwner = nullptr;
    bool m_bClickWhisper = false;
    NiPointer<PopupMenuWin> m_spMenu;
    CharName m_kClickedName{};
    NiPointer<MsgBox> m_spMsgBox;
    CharName m_kConfirmName{};
    // A piece copied before it is stored (the copying forms), and a row's text.
    std::array<char, kCopySize> m_acCopy{};
    std::array<char, kCopySize + 64> m_acRowText{};
};

NiSmartPointer(ChatBoardFlex);
