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
