#pragma once
// What the dice game task (game/MHDiceGameTask.h) tells the dice windows and asks of them.
// The windows sit above the game and call the task directly (GetDiceGameTask); the task
// reaches them through these views. A window whose class is not built yet has no view
// (game/GameWinView.h), and the task goes on without the call.

#include "game/GameWinView.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The board of a dice table (MiniHouseDiceGameWin; GambleDiceGameWin speaks it too). Kinds
// are the bet kinds of game/DiceOutcomeTable.h (0-51); amounts are copper at the mini-house
// table, coins at the gamble house.
class IDiceBoardView : public virtual IGameWinView {
public:
    // The amount the stake digits (while betting) or the winnings digits (after a roll)
    // move toward.
    virtual void SetShownAmountTarget(std::uint64_t ullAmount) = 0;
    // A kind's share sprite hidden, or shown with frame 0-4 (the share of the table's
    // players on the kind: below 0.2 -> 0 ... else 4), with the chips' sound when asked.
    virtual void SetBetShare(std::uint32_t uiKind, bool bShown, std::int32_t iFrame, bool bSound) = 0;
    // The light ring: all on, the four-light chaser's step, or the alternating pattern.
    virtual void UpdateResultLights(bool bAllOn, bool bStep, bool bAlternate) = 0;
    // The betting-start overlay and its sound.
    virtual void ShowBettingStart() = 0;
    // Every chip enabled, then those whose stake passes the table's limit disabled.
    virtual void EnableChipsForLimit(std::uint64_t ullLimit) = 0;
    // Every bet button normal, shares hidden, digits 0, timers and result flags cleared.
    virtual void ResetBoard() = 0;
    // The thrown dice, the result dice and the board's effects taken away (the player
    // left the table).
    virtual void HideInnerNode() = 0;
    // After a roll: unstaked -> frozen; won -> blinking highlight; else fading out.
    virtual void MarkBetResult(std::uint32_t uiKind, bool bWon, bool bUnstaked) = 0;
    // The countdown hidden, or shown with the whole seconds left (white above 10, red at 10
    // and below).
    virtual void ShowCountdown(float fSeconds, bool bShown) = 0;
    // The timer bar: 0 at its start, 1 at its end.
    virtual void SetTimerProgress(float fFraction) = 0;
    // The throw of the dice; each value is the die times 100 (100-600).
    virtual void ShowDiceThrow(const std::array<std::uint32_t, 3>& auiValues) = 0;
    // A bet button's mode (0 normal, 1 staked, 2 won, 3 lost, 4 frozen) and highlight.
    virtual void SetBetButtonMode(std::uint32_t uiKind, std::int32_t iMode, bool bHighlight) = 0;
    // The coin thrown onto a kind with the chip in use (the board then asks the task for
    // the kind's share with sound: MHDiceGameTask::RefreshBetLevel).
    virtual void ThrowCoin(std::uint32_t uiKind, std::int32_t iChip) = 0;
    // A roll pushed into the history (a die of 0 adds none), or the history emptied.
    virtual void AddHistory(const std::array<std::uint8_t, 3>& aucDice, bool bClear) = 0;
    // The chip button of the index selected (the board then sets the task's chip index).
    virtual void SelectChip(std::int32_t iIndex) = 0;
    // The table's stake line under the title.
    virtual void SetStakeText(const char* pcText) = 0;
};

// One hall-of-fame row as the messages carry it: a 20-byte name (not always terminated)
// and a score.
struct DiceRankEntry {
    std::array<char, 20> m_acName{};
    std::uint32_t m_uiScore = 0;
};

// mhDiceRankWin and GBSlotRankWin, the halls of fame of the dice tables and the slot machine.
class IDiceRankView : public virtual IGameWinView {
public:
    // Both lists replaced (the mini-house answer brings both at once) and the shown tab
    // refilled; the tab shown does not change.
    virtual void SetAllEntries(const std::vector<DiceRankEntry>& kTab1,
                               const std::vector<DiceRankEntry>& kTab2) = 0;
    // One tab's list (the gamble table's answers bring one at a time): that tab shown, its
    // entries replaced in message order, the list refilled.
    virtual void ShowEntries(std::int32_t iTab, const std::vector<DiceRankEntry>& kEntries) = 0;
    // The tab shown, 1 or 2.
    virtual std::int32_t GetCurrentTab() const = 0;
};

// MHDiceRewardMoneyWin (both variants): the money shown, the texts, and the bag slot that
// the accept button sends (43/15 through MHDiceGameTask::SendRewardMoney).
class IDiceRewardMoneyView : public virtual IGameWinView {
public:
    virtual void SetMoney(std::uint64_t ullAmount) = 0;
    virtual void SetMainText(const char* pcText) = 0;
    virtual void SetSecondText(const char* pcText) = 0;
    virtual void SetItemSlot(std::uint16_t usSlot) = 0;
};
