#pragma once
// The shout window: a message the server shows to every player of the world, sent with a
// shout item (30069) from the bag. Using the item opens the window with the item's bag slot
// (window message 52); the slot stays dimmed in the inventory while the window is open. The
// window shows the item with the count held, an explanation, a multi-line edit box with a
// character counter, and send and cancel buttons. A send is checked first (CheckSend) and
// each refusal becomes a system message; a sent shout starts a 5-second cool-down of game
// time, which outlives closing the window.

#include "app/IntervalTimer.h"
#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class EditWin;
class IDirectMessenger;
class ItemIcon;
class RkWinText;

class RoarWin : public RkWinFrame, public IRoarView {
public:
    static constexpr const char* kLayoutFile = "Game\\Roar.nif";
    // The shout item's id in ItemInfo.
    static constexpr std::uint16_t kShoutItemId = 30069;
    // The most characters a shout may have (a double-byte character counts once).
    static constexpr std::size_t kMaxChars = 68;
    static constexpr std::int32_t kMaxEditBytes = 100;
    static constexpr float kCoolDownSeconds = 5.0f;
    enum Command : std::int32_t { CMD_SEND = 0, CMD_CANCEL = 1, CMD_HELP = 2 };
    static constexpr std::uint32_t kHintText = 0xFA051E34;
    static constexpr std::uint32_t kMarkupText3 = 0xE012BCE5;
    static constexpr std::uint32_t kFilteredText = 0x24663F86;

    // What a send does with the text, in the order it looks: refused while a timed
    // announcement holds its mark or the shout's own cool-down runs; colour markup closes
    // the window unsent; refused when too long, or empty or the hint unchanged; else sent
    // (after the word filter).
    enum class SendCheck { Send, GlobalNotice, CoolTime, ColourMarkup, StringOver, NotInput };
    static SendCheck CheckSend(const char* pcText, const char* pcHint, bool bCoolingDown);
    // The system text of a refusal (the TextData text, or its fallback when the table has
    // none); null for Send and ColourMarkup, which say nothing of this kind.
    static const char* RefusalText(SendCheck eCheck);
    // Characters of a text, a lead byte and its trail byte counting once.
    static std::size_t CountChars(const char* pcText);
    // Whether a "{" of the text opens a colour tag ("color," after it, blanks not counted).
    static bool HasColourMarkup(const char* pcText);
    // The text with each line break (a CR LF pair, or a lone CR or LF) made one blank.
    static std::string JoinLines(const char* pcText);
    // The hint the edit box starts with (its fallback when the table has none).
    static const char* HintText();

    // Registered as "RoarWin" and built; null when the layout, "Frame", "WinTitle" or
    // "TestBox" is missing.
    static RoarWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;

    // The bag slot of the shout item in use; the inventory dims it.
    void SetItemSlot(std::int32_t iSlot);
    // The slot undimmed and the window closed.
    void Cancel();
    void Send();
    void ShowHelp();

    // IRoarView: the bag slot of window message 52.
    void TakeItemValue(std::int32_t iValue) override { SetItemSlot(iValue); }
    std::int32_t GetItemValue() const { return m_iItemSlot; }

    bool IsCoolingDown() const { return m_bCoolingDown; }
    std::int32_t GetCharCount() const { return m_iCharCount; }
    EditWin* GetEdit() const { return m_pEdit; }
    RkWinText* GetCountText() const { return m_pCountText; }
    ItemIcon* GetItemIcon() const { return m_pItemIcon; }

private:
    void DimSlot(bool bDimmed);
    void Refuse(const char* pcText);
    void ShowSystemText(const char* pcText);
    void RefreshCounter();
    void RefreshItemIcon();

    EditWin* m_pEdit = nullptr;
    IntervalTimer m_kCoolDownTimer;
    bool m_bCoolingDown = false;
    RkWinText* m_pCountText = nullptr;
    std::int32_t m_iCharCount = 0;
    std::string m_pPrevText;
    ItemIcon* m_pItemIcon = nullptr;
    std::int32_t m_iItemSlot = 0;
    std::uint32_t m_uiMaxChars = kMaxChars;
};
