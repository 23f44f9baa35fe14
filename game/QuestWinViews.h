#pragma once
// What the game tells the quest and scenario windows (the NPC dialogue, the dungeon and
// puzzle clocks, the event rank and event time windows) and asks of them. A window whose
// class is not built yet has no view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

struct GameColor;

class RkWin;

// NpcDialogWin: opened for an NPC with the text (and the close button or not); opened with
// a face picture and the text.
class INpcDialogView : public virtual IGameWinView {
public:
    virtual void OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bCloseButton) = 0;
    virtual void OpenWithFace(const char* pcFace, const char* pcText, bool bCloseButton) = 0;
    // A quest's dialogue page with the NPC's face (false without a dialogue row), or the
    // page without a face; the value byte is the quest command's low byte.
    virtual bool OpenQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId,
                                 std::uint8_t ucValue, bool bMenu) = 0;
    virtual void OpenQuestDialogNoFace(std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue) = 0;
    // The dialogue ends: the server hears it, the face and the window close.
    virtual void CloseDialog() = 0;
    // The open dialogue ends by itself (as CloseDialog without the quest list) once the
    // seconds have passed from now.
    virtual void CloseAfter(float fSeconds) = 0;
    // The face picture of (first, second) loaded: an NPC's own face is (NPC id, 0).
    virtual void LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) = 0;
    // The NPC's second greeting block with its face cut-in; the first close ends it.
    virtual void ShowFaceCut(std::uint16_t usNpcId) = 0;
    // An answer button for the next opening: the action the window answers with, and the
    // caption.
    virtual void AddPendingButton(const char* pcAction, const char* pcCaption) = 0;
};

// IDTimeWin and PuzzleTimeWin: count down the seconds on a 1-second timer.
class ITimeCountView : public virtual IGameWinView {
public:
    virtual void StartCountDown(std::uint32_t uiSeconds) = 0;
};

// EventRankWin: a row of a list (0 or 1) with its rank, its score and its 20-byte name.
class IEventRankView : public virtual IGameWinView {
public:
    virtual void AddRank(std::int32_t iList, std::uint8_t ucRank, std::uint32_t uiScore, const std::uint8_t* pucName,
                         std::size_t uiNameSize) = 0;
};

// EventTimeWin: a running timer from now (game time in ms); the count-down of the seconds
// from now.
class IEventTimeView : public virtual IGameWinView {
public:
    virtual void StartEventTimer(std::int64_t iNowMs) = 0;
    virtual void StartEventCountDown(std::int64_t iNowMs, std::uint32_t uiSeconds) = 0;
};

// CQuestWin2: a tab of the quest book shown; a quest selected.
class IQuestBookView : public virtual IGameWinView {
public:
    virtual void ShowTab(std::int32_t iKind) = 0;
    virtual void SelectQuest(std::int32_t iQuest) = 0;
    // The lists follow the main character's new level.
    virtual void UpdateForLevel(std::uint8_t ucLevel) = 0;
};

// The quest book's reward window taken as its child.
class IQuestRewardHostView : public virtual IGameWinView {
public:
    virtual void SetRewardChild(RkWin* pkReward) = 0;
};

// QuestNewsWin: a page shown; the quests the new level opens counted again (true: a new
// one opened).
class IQuestNewsView : public virtual IGameWinView {
public:
    virtual void SelectPage(std::int32_t iPage) = 0;
    virtual bool RecomputeForLevel(std::uint8_t ucLevel) = 0;
};

// AttendIconWin: the attendance is no longer available (until the server says it is). No
// class takes it yet.
class IAttendIconView : public virtual IGameWinView {
public:
    virtual void ClearAvailable() = 0;
};

// A collection card as the collection windows take it.
struct GameCollectCard {
    std::uint16_t m_usCardId = 0;
    std::uint8_t m_ucCardByte = 0;
    std::uint32_t m_uiValue = 0;
    std::uint32_t m_uiTime = 0;
};

// CollectWin (the own and the viewed collection): its cards emptied; a card taken; a slot
// (0-59) set; the reward of the key marked received; the page of a card shown; whether it
// holds the card with a value of 0. Each change redraws.
class ICollectView : public virtual IGameWinView {
public:
    virtual void ClearCards() = 0;
    virtual void AddCard(const GameCollectCard& kCard) = 0;
    virtual void SetSlot(std::uint16_t usSlot, std::uint16_t usValue) = 0;
    virtual void MarkReward(std::uint32_t uiKey) = 0;
    virtual void ShowCardPage(std::uint16_t usCardId) = 0;
    virtual bool HoldsEmptyCard(std::uint16_t usCardId) const = 0;
    // The notices of a card registered for the first time (rewards that fall due, a
    // title), with their sound.
    virtual void ShowCollectNotices(std::uint16_t usCardId) { (void)usCardId; }
    // The page shown drawn again (after a whole list was taken).
    virtual void Refresh() {}
    // The stars of the card's registered copy; false when the card is not registered.
    virtual bool FindRegisteredStars(std::uint16_t usCardId, std::uint32_t& uiStars) const {
        (void)usCardId;
        (void)uiStars;
        return false;
    }
};

// A card as a card window shows it large.
struct GameCardView {
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiSerial = 0;
    bool m_bUnidentified = false;
};

// CollectCardWin: busy rolling or flashing; back to its start; the card shown; the opened
// card revealed (shown, then its flash starts); whether it shows the card of that id and
// serial.
class ICollectCardView : public virtual IGameWinView {
public:
    virtual bool IsBusy() = 0;
    virtual void Reset() = 0;
    virtual void ShowCardView(const GameCardView& kCard) = 0;
    virtual void OpenCardView(const GameCardView& kCard) = 0;
    virtual bool IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const = 0;
    // The roll of a closed card starts (the window tells the framework when it ends).
    virtual void StartCardRoll() {}
};

// KingdomQuestWin: whether its current quest allows votes; whether its player list holds
// the name.
class IKingdomQuestPlayersView : public virtual IGameWinView {
public:
    virtual bool CurrentQuestAllowsVote() const = 0;
    virtual bool HasQuestPlayer(const char* pcName) const = 0;
};

// VoteWin: the voter's and the target's names.
class IVoteNamesView : public virtual IGameWinView {
public:
    virtual void SetVoteNames(const char* pcUser, const char* pcTarget) = 0;
};

// QuestStartItemWin: the quests the item starts that the player may take now are shown
// (the bag closes); false when it starts none.
class IQuestStartItemView : public virtual IGameWinView {
public:
    virtual bool ShowItemQuests(std::uint16_t usItem) = 0;
};

// QuestFinishWin: the quests that can be finished are looked for again.
class IQuestFinishView : public virtual IGameWinView {
public:
    virtual void UpdateFinishableQuests() = 0;
};

// AttendCheckWin: the id of the month reward whose claim is pending (-1 for none).
class IAttendCheckView : public virtual IGameWinView {
public:
    virtual std::int32_t GetPendingDay() const = 0;
};

// RoarWin: the item the roar is sent with.
class IRoarView : public virtual IGameWinView {
public:
    virtual void TakeItemValue(std::int32_t iValue) = 0;
};

// AnnounceWin, the four announcement windows: every line goes at once (fading) and the
// timed mark is cleared; a text as the newest line for its seconds (0: 15) in the colour,
// the older lines moving up or, with `bClear`, going first; the one-shot marks of the next
// announcement: timed (it holds the shout for 30 seconds) and the default colour (row 7).
class IAnnounceView : public virtual IGameWinView {
public:
    virtual void ClearLines() = 0;
    virtual void ShowAnnouncement(const char* pcText, const GameColor& kColour, bool bClear,
                                  float fSeconds) = 0;
    virtual void MarkNextTimed() = 0;
    virtual void MarkNextDefaultColour() = 0;
};

// WingStoneWin: redrawn; reset; the slot value shown.
class IWingStoneView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
    virtual void Reset() = 0;
    virtual void SetWingStoneValue(std::int32_t iValue) = 0;
};

