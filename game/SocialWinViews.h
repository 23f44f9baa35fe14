#pragma once
// What the game tells the chat, community, party and expedition windows and asks of them.
// The models (SocialLists, Party, RaidInfo) keep the state these windows draw; a window
// whose class is not built yet has no view (game/GameWinView.h).

#include "data/CharName.h"
#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

// A received chat line: its channel mask (ChatChannelMask), whether it goes through the
// tabbed window's repeat check with the style byte (the say lines), whether it is the main
// character's own, and the text (at most 255 bytes are shown).
struct GameChatLine {
    std::uint32_t m_uiMask = 0;
    bool m_bStyled = false;
    // The main character's own line (a marked say line of its own goes on every tab).
    bool m_bOwn = false;
    std::uint8_t m_ucStyle = 0;
    const char* m_pcText = nullptr;
};

// ChatDisplayWin2, the tabbed chat window.
class IChatView : public virtual IGameWinView {
public:
    // Tab `iTab` listens to the channels of the mask.
    virtual void SetTabFilter(std::uint32_t uiMask, int iTab) = 0;
    // The input line: open or not; opened with a text; its text; a new text with the caret
    // after it; the next tab (Tab released while typing).
    virtual bool IsInputShown() const = 0;
    virtual void OpenInput(const char* pcText) = 0;
    virtual const char* GetInputText() const = 0;
    virtual void SetInputText(const char* pcText) = 0;
    virtual void SelectNextTab() = 0;
    // The whisper addressee.
    virtual void SetWhisperName(const char* pcName) = 0;
    // A chat line, a system line, a received line by its channel.
    virtual void AddChatLine(const char* pcText) = 0;
    virtual void AddSystemText(const char* pcText) = 0;
    virtual void AddLineOfKind(const GameChatLine& kLine) = 0;
};

// ChatDisplayWin2 and SysMsgDisplayWin: the board size the window layout keeps. No class
// takes it yet (the layout keeps 0).
class IChatBoardSizeView : public virtual IGameWinView {
public:
    virtual void GetBoardSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const = 0;
    virtual void SetBoardSize(std::uint32_t uiWidth, std::uint32_t uiHeight) = 0;
};

// SysMsgDisplayWin, the system message window: the channels it listens to; a line.
class ISysMsgView : public virtual IGameWinView {
public:
    virtual void SetChannelMask(std::uint32_t uiMask) = 0;
    virtual void AddLineOfKind(const GameChatLine& kLine) = 0;
};

// FriendWin: its page (0 the list); the finder page shown (the proposed characters came);
// the list or the finder rebuilt from the game's friend list; the friend points; whether
// it takes friend requests.
class IFriendView : public virtual IGameWinView {
public:
    virtual std::int32_t GetPage() const = 0;
    virtual void ShowFinderPage() = 0;
    virtual void RebuildList() = 0;
    virtual void RebuildFinder() = 0;
    virtual void SetPoints(std::int32_t iPoints) = 0;
    virtual bool IsAcceptingRequests() = 0;
};

// FriendCallWin: its list rebuilt.
class IFriendCallView : public virtual IGameWinView {
public:
    virtual void RebuildList() = 0;
};

// HolyPromiseWin: its lists rebuilt; a request of one name to another, answered by the box
// of the number.
class IHolyPromiseView : public virtual IGameWinView {
public:
    virtual void RebuildLists() = 0;
    virtual void AddRequest(const CharName& kRequester, const CharName& kTarget, std::uint32_t uiNumber) = 0;
};

// ChatBlockListWin: its list rebuilt (from the top, or where it stood).
class IChatBlockListView : public virtual IGameWinView {
public:
    virtual void Refresh(bool bFromTop) = 0;
};

// FriendAddWin and HolyPromiseAddWin: the name the invitation shows.
class INameRequestView : public virtual IGameWinView {
public:
    virtual void SetRequestName(const char* pcText) = 0;
};

// PartyWin (the first member panel stands for the set of party windows): redrawn from the
// party model; the large and the mini style swapped; the member of the name marked (the
// name menu's choice).
class IPartyView : public virtual IGameWinView {
public:
    virtual void RefreshParty() = 0;
    virtual void ToggleStyle() = 0;
    virtual void MarkMember(const char* pcName) = 0;
};

// PartyJoinProposeWin: the invitation's count-down starts.
class IPartyJoinProposeView : public virtual IGameWinView {
public:
    virtual void Start(float fSeconds) = 0;
};

// PartyLootSetupWin: the two loot rules; the loot master's name (a 20-byte field).
class IPartyLootSetupView : public virtual IGameWinView {
public:
    virtual void SetGainMethod(std::uint32_t uiValue) = 0;
    virtual void SetItemGrade(std::uint32_t uiValue) = 0;
    virtual void SetLootMasterText(const std::uint8_t* pucName) = 0;
};

// ExpeditionWin: the two loot rules; its member pick ended; the member of the name marked.
class IExpeditionView : public virtual IGameWinView {
public:
    virtual void ShowGainMethod(std::uint32_t uiValue) = 0;
    virtual void ShowItemGrade(std::uint32_t uiValue) = 0;
    virtual void CancelPick() = 0;
    virtual void MarkMember(const char* pcName) = 0;
};

// ExpeditionPartyWin (one per expedition party): a slot's value; every slot value back to
// 0; redrawn; a slot's value swapped with a slot of another party's window; the slot's
// filter menu opened.
class IExpeditionPartyView : public virtual IGameWinView {
public:
    virtual void SetRaidSlot(std::uint8_t ucSlot, std::int32_t iValue) = 0;
    virtual void ClearRaidSlots() = 0;
    virtual void RefreshRaidParty() = 0;
    virtual void SwapRaidSlot(std::uint8_t ucSlot, std::uint8_t ucOtherSlot, IExpeditionPartyView* pkOther) = 0;
    virtual void OpenRaidFilterMenu(std::uint8_t ucSlot) = 0;
};

// ExpeditionLootOptionWin: an item row's gain method shown; the loot master's name.
class IExpeditionLootOptionView : public virtual IGameWinView {
public:
    virtual void SetRowGainMethod(std::int32_t iRow, std::uint32_t uiValue) = 0;
    virtual void SetRootName(const char* pcText) = 0;
};

// CPartyMatchWin: the page it shows; the page, page count, registered flag and the caption
// of the register button; an entry
// of 154 bytes; the list finished; the entry of a name removed; emptied.
class IPartyMatchView : public virtual IGameWinView {
public:
    virtual std::uint16_t GetMatchPage() const = 0;
    virtual void SetMatchPages(std::uint16_t usPage, std::uint16_t usPages, bool bRegistered,
                               const char* pcButtonText) = 0;
    virtual void AddMatchEntry(const std::uint8_t* pucEntry, std::size_t uiSize) = 0;
    virtual void FinishMatchList() = 0;
    virtual void RemoveMatchEntry(const CharName& kName) = 0;
    virtual void ClearMatchList() = 0;
};

// RollingDiceWin: the roll for the ground item of the handle starts, with its seconds.
class IRollingDiceView : public virtual IGameWinView {
public:
    virtual void Start(std::uint16_t usHandle, std::uint32_t uiSeconds) = 0;
};

// GuildWin, GuildAcademyWin and WeddingInfoWin: a name of the lists they keep outside the
// game's models removed, or renamed.
class INameListView : public virtual IGameWinView {
public:
    virtual void RemoveName(const CharName& kName) = 0;
    virtual void RenameName(const CharName& kOld, const CharName& kNew) = 0;
};
