#pragma once
// The guild tournament's windows that the guild task drives: the base window with its
// request list, the schedule, the dice, the battle status (full and small) and the two
// capture flags. The guild task makes them once through the window factory; until their
// layouts are built their factories make nothing, and the calls below are what the task
// hands them.

#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>

class IDirectMessenger;

class GuildTournamentBaseWin : public RkWinFrame {
public:
    // One entered guild of the request list (29/234): u32, guild name 16, master name 20,
    // and further values.
    static constexpr std::size_t kRequestEntrySize = 46;

    static GuildTournamentBaseWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The request list it owns: emptied, an entry added, the list's end, opened.
    void ClearRequestEntries() {}
    void AddRequestEntry(const std::uint8_t* pucEntry) { (void)pucEntry; }
    void FinishRequestEntries() {}
    void OpenRequestList() {}
};

class GuildTournamentScheduleWin : public RkWinFrame {
public:
    static GuildTournamentScheduleWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void ClearSlots() {}
    void SetPhase(std::uint8_t ucPhase) { (void)ucPhase; }
    // The schedule message whole; true when the slots took it.
    bool SetSchedule(const std::uint8_t* pucBody, std::size_t uiLength) { return pucBody && uiLength > 0; }
};

class GTTDiceWin : public RkWinFrame {
public:
    static GTTDiceWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void ResetFaces() {}
    void StartCountdown(std::int32_t iOn) { (void)iOn; }
    void ShowResult(bool bOtherSide, std::int32_t iValue) { (void)bOtherSide, (void)iValue; }
};

class GTStatusWin : public RkWinFrame {
public:
    static GTStatusWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void ClearMembers() {}
    void AddMember(const std::uint8_t* pucRow, std::uint32_t uiFirst) { (void)pucRow, (void)uiFirst; }
    void SetGuildScore(std::uint32_t uiFirst, std::uint32_t uiSecond) { (void)uiFirst, (void)uiSecond; }
    void ResetDefaultOrder() {}
};

class GTStatusMiniWin : public RkWinFrame {
public:
    static GTStatusMiniWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void Clear() {}
    void UpdateGuild(const std::uint8_t* pucBody, std::size_t uiLength) { (void)pucBody, (void)uiLength; }
    void Reset() {}
};

// A capture flag of the running match: index 0 belongs to the second guild, 1 to the first.
class GTIFlagWin : public RkWinFrame {
public:
    static GTIFlagWin* New(IDirectMessenger* pkOwner, std::int32_t iIndex) {
        (void)pkOwner, (void)iIndex;
        return nullptr;
    }
};
