#pragma once
// What the game tells the quest and scenario windows (the NPC dialogue, the dungeon and
// puzzle clocks, the event rank and event time windows) and asks of them. A window whose
// class is not built yet has no view (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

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
};

// QuestNewsWin: a page shown.
class IQuestNewsView : public virtual IGameWinView {
public:
    virtual void SelectPage(std::int32_t iPage) = 0;
};

// QuestFinishWin: the quests that can be finished are looked for again.
class IQuestFinishView : public virtual IGameWinView {
public:
    virtual void UpdateFinishableQuests() = 0;
};

// AttendCheckWin: the day whose attendance is pending (0 for none).
class IAttendCheckView : public virtual IGameWinView {
public:
    virtual std::int32_t GetPendingDay() const = 0;
};

// RoarWin: the item the roar is sent with.
class IRoarView : public virtual IGameWinView {
public:
    virtual void TakeItemValue(std::int32_t iValue) = 0;
};

// AnnounceWin (the mini-house announcement): every line goes.
class IAnnounceView : public virtual IGameWinView {
public:
    virtual void ClearLines() = 0;
};

// WingStoneWin: redrawn; reset; the slot value shown.
class IWingStoneView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
    virtual void Reset() = 0;
    virtual void SetWingStoneValue(std::int32_t iValue) = 0;
};
