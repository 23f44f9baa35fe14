#pragma once
// The client side of the three-dice game at a mini house's dice table: one long-lived task
// of the task tree, made when the game screen starts and dropped when it stops. It knows
// whether the player sits at the table, sends the join, exit and reward requests and
// keeps the table's dividends; the server decides every rule.
//
// The table's own messages (bets, rounds, dice), its board windows and the gamble house
// join this class as those messages are handled.

#include "engine/core/NiPointer.h"
#include "game/GambleHouseState.h"
#include "game/ITask.h"

#include <array>
#include <cstdint>

class GameFrameWork;

class MHDiceGameTask : public ITask {
public:
    static constexpr std::size_t kDividendCount = 15;
    static constexpr std::size_t kPositionCount = 52;
    // The phases of a round: waiting for the first bet, betting, dice rolling, result.
    enum Phase : std::int32_t { kWaiting = 0, kBetting = 1, kRolling = 2, kResult = 3 };
    // Leaving while the dice roll: the player leaves at the round's end (TextData2).
    static constexpr std::uint32_t kLeaveAtRoundEndText = 0xDFD0BFCD;
    static constexpr std::uint32_t kAnnounceColourRow = 50;

    // Makes the task under the root task, with the framework as its messenger parent, when
    // none lives and there is a root; drops the global reference (the tree drops its own).
    static void Create(GameFrameWork* pkFramework);
    static void Release();
    // The living task, null when none.
    static MHDiceGameTask* Find() { return ms_spInstance; }

    MHDiceGameTask();
    ~MHDiceGameTask() override;

    // Reads the first dividend rows: joining needs the mini-house table's full set.
    void OnStart() override;

    bool IsInGame() const { return m_bInGame; }
    // The join answer seats the player (true) or the exit answer lets it go (false).
    void SetInGame(bool bInGame) { m_bInGame = bInGame; }
    bool IsJoinEnabled() const { return m_bJoinEnabled; }
    std::int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(std::int32_t iPhase) { m_iPhase = iPhase; }
    std::uint16_t GetDividend(std::size_t uiIndex) const {
        return uiIndex < kDividendCount ? m_ausDividends[uiIndex] : 0;
    }

    // 43/1, unless the player already sits at the table; false (with a system line) while
    // the dividends are missing.
    bool RequestJoin();
    // Leaving the table: during the dice or the result the player leaves at the round's
    // end (its leaving flag); otherwise 43/5.
    void RequestExit();
    bool IsLeavingAtRoundEnd() const { return m_bLeavingAtRoundEnd; }
    // Set when the player leaves the house while seated: the house is left again once the
    // table let the player go.
    void SetLeaveHouse(bool bLeave) { m_bLeaveHouse = bLeave; }
    bool IsLeavingHouse() const { return m_bLeaveHouse; }
    // 43/11: the reward money of the dice-table item in the bag slot.
    void RequestRewardMoneyInfo(std::uint16_t usSlot);

    // The gamble house (game/GambleHouseMessages.cpp): its department 47 and 4/222 are
    // taken here before the message table; each frame walks the player to a seat and
    // fades the slot machine in.
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void Update(float fTime) override;
    GambleHouseState& GetGamble() { return m_kGamble; }
    const GambleHouseState& GetGamble() const { return m_kGamble; }
    GameFrameWork* GetFrameWork() const { return m_pkFramework; }

private:
    static NiPointer<MHDiceGameTask> ms_spInstance;

    // The game screen that made the task: its lines and announcements show the texts.
    GameFrameWork* m_pkFramework = nullptr;

    std::array<std::uint16_t, kDividendCount> m_ausDividends{};
    std::int32_t m_iPhase = kBetting;
    bool m_bJoinEnabled = false;
    bool m_bInGame = false;
    bool m_bLeavingAtRoundEnd = false;
    bool m_bLeaveHouse = false;
    GambleHouseState m_kGamble;
};

// A counted reference to the dice task, null when none lives.
NiPointer<MHDiceGameTask> GetDiceGameTask();
