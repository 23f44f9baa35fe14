#pragma once
// The client side of the three-dice game at a dice table: one long-lived task of the task
// tree, made when the game screen starts and dropped when it stops. It takes the tables'
// messages before the message table sees them, keeps the seated players and all their
// bets, paces a round on the board (fade-in, betting countdown, dice, winnings) and sends
// the player's requests. The server decides every rule: the client only works out the size
// of each bet it asks for, how popular each bet kind is, and the player's own winnings of a
// round.
//
// Two tables speak the same game with twin messages: the mini house's (department 43) and
// the gamble house's (department 47, commands 101-129). One handler serves each pair; the
// result codes of the two tables are the only difference they read. The rest of department
// 47 and 4/222 (the balances, the money windows, the slot machine, the seats) go to the
// gamble house's handler (game/GambleHouseMessages.cpp, SetGambleHandler).
//
// The board and the side windows call the operations below (the board's bet buttons:
// PlaceBet and CancelBet; its chips: SetChipIndex; its tooltips: GetBetTooltip); the task
// tells them what to show through game/DiceGameWinViews.h.

#include "engine/core/NiPointer.h"
#include "game/DiceOutcomeTable.h"
#include "game/DiceRateTable.h"
#include "game/GambleHouseState.h"
#include "game/ITask.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class GameFrameWork;
class IDiceBoardView;
class RkWin;
class MsgBox;

class MHDiceGameTask : public ITask {
public:
    static constexpr std::size_t kDividendCount = DiceRateTable::kSlotCount;
    static constexpr std::size_t kPositionCount = DiceBetKind::kCount;
    static constexpr std::size_t kChipCount = 6;
    // The phases of a round: waiting for the first bet, betting, dice rolling, result.
    enum Phase : std::int32_t { kWaiting = 0, kBetting = 1, kRolling = 2, kResult = 3 };
    // Where the player plays: none, the mini-house table, a gamble-house table, walking to
    // one, a slot machine, walking to one.
    enum GameState : std::int32_t {
        kStateNone = 0,
        kStateMiniHouse = 1,
        kStateGambleDice = 2,
        kStateWalkToDice = 3,
        kStateSlotMachine = 4,
        kStateWalkToSlot = 5,
    };
    static constexpr std::uint32_t kDepartment = 43;
    static constexpr std::uint32_t kGambleDepartment = 47;
    // Leaving while the dice roll: the player leaves at the round's end (TextData2).
    static constexpr std::uint32_t kLeaveAtRoundEndText = 0xDFD0BFCD;
    static constexpr std::uint32_t kExitQuestionText = 0xCCF40DFD;
    static constexpr std::uint32_t kAnnounceColourRow = 50;
    // The dealer of the mini-house table.
    static constexpr std::int32_t kDealerNpc = 260;
    static constexpr std::int32_t kGambleDealerNpc = 8669;

    // One seated player: the bet on each kind and whether it leaves at the round's end.
    struct Player {
        std::array<std::uint32_t, kPositionCount> m_auiBets{};
        bool m_bLeaving = false;
    };
    // What a table's answers say in its own result codes (MHDiceGameTaskMessages.cpp).
    struct TableCodes;
    // A bet or a withdrawal sent and not yet answered.
    struct PendingBet {
        std::uint32_t m_uiPosition = 0;
        std::uint32_t m_uiAmount = 0;
    };

    // Makes the task under the root task, with the framework as its messenger parent, when
    // none lives and there is a root; drops the global reference (the tree drops its own).
    static void Create(GameFrameWork* pkFramework);
    static void Release();
    // The living task, null when none.
    static MHDiceGameTask* Find() { return ms_spInstance; }

    MHDiceGameTask();
    ~MHDiceGameTask() override;

    // Reads the first dividend rows and builds the outcome table.
    void OnStart() override;
    // Paces the round on the board (and watches a walk to a gamble-house table).
    void Update(float fTime) override;
    // Departments 43 and 47 and 4/222; true when taken.
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    // The exit question's answer (message 27).
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // ---- state the windows read ----
    bool IsInGame() const { return m_bInGame; }
    // The join answer seats the player (true) or the exit answer lets it go (false).
    void SetInGame(bool bInGame) { m_bInGame = bInGame; }
    // A gamble-house game runs (state 2 or 4).
    bool IsInRound() const { return m_iGameState == kStateGambleDice || m_iGameState == kStateSlotMachine; }
    bool IsJoinEnabled() const { return m_bJoinEnabled; }
    bool IsGambleEnabled() const { return m_bGambleEnabled; }
    std::int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(std::int32_t iPhase) { m_iPhase = iPhase; }
    std::int32_t GetGameState() const { return m_iGameState; }
    void SetGameState(std::int32_t iState) { m_iGameState = iState; }
    // The player joined during the dice or the result: it takes part from the next round.
    bool IsLateJoin() const { return m_bLateJoin; }
    std::int32_t GetChipIndex() const { return m_iChipIndex; }
    void SetChipIndex(std::int32_t iIndex) { m_iChipIndex = iIndex; }
    std::uint16_t GetDividend(std::size_t uiIndex) const { return m_kRates.GetRate(static_cast<std::uint32_t>(uiIndex)); }
    const DiceRateTable& GetRates() const { return m_kRates; }
    const DiceRateTable& GetGambleRates() const { return m_kGambleRates; }
    const DiceOutcomeTable& GetOutcomes() const { return m_kOutcomes; }
    std::uint32_t GetOutcomeIndex() const { return m_uiOutcomeIndex; }
    std::uint64_t GetBankroll() const { return m_ullBankroll; }
    std::uint16_t GetFee() const { return m_usFee; }
    std::uint16_t GetBettingTime() const { return m_usBettingTime; }
    std::uint16_t GetRemainingTime() const { return m_usRemainingTime; }
    std::uint32_t GetRoundFlag() const { return m_uiRoundFlag; }
    std::uint16_t GetPopularityDenominator() const { return m_usPopularity; }
    const std::map<std::uint16_t, Player>& GetPlayers() const { return m_kPlayers; }
    const std::map<std::uint16_t, PendingBet>& GetPending() const { return m_kPending; }
    // The main character's bet on a kind (0 without a record or past 51); its sum.
    std::uint32_t GetOwnBet(std::uint32_t uiPosition) const;
    std::uint64_t GetOwnTotal() const;
    // Every player's bet on a kind.
    std::uint64_t GetTotalBet(std::uint32_t uiPosition) const;
    // The own winnings of the round's result (after the table's fee), 0 before it.
    std::uint64_t GetWinnings() const { return m_ullWinnings; }
    // The largest own bet on a kind: bankroll * 100 / the kind's dividend (64-bit); 0 past
    // 51 or for a dividend not set. The gamble house uses its own rates.
    std::uint64_t GetPositionLimit(std::uint32_t uiPosition) const;
    // The size of the next bet on a kind with the chosen chip (capped by the limit and by
    // the money left). The chips' steps: game/MHDiceGameTask.cpp.
    std::uint64_t GetBetAmount(std::uint32_t uiPosition, std::uint64_t ullLimit) const;
    static std::uint64_t ChipStep(std::int32_t iChip, bool bGamble);
    // The tooltip of a bet kind: its description, dividend, limit and the bets on it.
    std::string GetBetTooltip(std::uint32_t uiPosition) const;
    // An amount as the player reads it: coins at the gamble house, else gem, gold, silver
    // and copper parts; 0 gives an empty text.
    std::string FormatMoney(std::uint64_t ullAmount) const;
    // The popularity level of a share (players on a kind / players at the table).
    static std::int32_t LevelOf(std::size_t uiCount, std::size_t uiPlayers);
    // The own winnings of a roll for the bets given, after the fee (per mille).
    static std::uint64_t ComputeWinnings(const DiceOutcomeTable& kOutcomes, const DiceRateTable& kRates,
                                         std::uint32_t uiIndex,
                                         const std::array<std::uint32_t, kPositionCount>& kBets,
                                         std::uint16_t usFee);

    // ---- what the windows call ----
    // 43/1, unless the player already sits at the table; false (with a system line) while
    // the dividends are missing.
    bool RequestJoin();
    // Leaving the mini-house table: with own bets during betting a question first; during
    // the dice or the result the player leaves at the round's end; otherwise 43/5.
    void RequestExit();
    bool IsLeavingAtRoundEnd() const { return m_bLeavingAtRoundEnd; }
    // Set when the player leaves the house while seated: the house is left again once the
    // table let the player go.
    void SetLeaveHouse(bool bLeave) { m_bLeaveHouse = bLeave; }
    bool IsLeavingHouse() const { return m_bLeaveHouse; }
    // A bet kind clicked (add) or clicked with the other button (take back).
    void PlaceBet(std::uint32_t uiPosition);
    void CancelBet(std::uint32_t uiPosition);
    // 43/26 and 43/29: {position, amount, request number}, kept pending until answered.
    void SendBet(std::uint32_t uiPosition, std::uint32_t uiAmount);
    void SendBetCancel(std::uint32_t uiPosition, std::uint32_t uiAmount);
    // The number of the next request: the counter's (it moves on, wrapping at 16 bits),
    // skipping the numbers still unanswered.
    static std::uint16_t NextRequestNumber(std::uint16_t& usCounter, const std::map<std::uint16_t, PendingBet>& kPending);
    // The kind's share sprite on the board from the players betting on it.
    void RefreshBetLevel(std::uint32_t uiPosition, bool bSound = false);
    // 43/11: the reward money of the dice-table item in the bag slot.
    void RequestRewardMoneyInfo(std::uint16_t usSlot);
    // 43/15: take the reward money of the item in the bag slot.
    void SendRewardMoney(std::uint16_t usSlot);
    // The first hall-of-fame list: 43/22 at the mini-house table (it answers with both
    // lists), 47/107 at the gamble table.
    void RequestRank();
    // A window closed through the window manager.
    void CloseWindow(RkWin* pkWin);
    // The help (rate sheet) window brought to the front or opened; toggled.
    void ShowHelp();
    void ShowRateSheet();
    void ToggleHelpWin();
    void ToggleRateSheetWin();
    // The board and its minimised button swapped.
    void ToggleMinimize();
    // The board's own update while it is hidden (the minimised button runs it).
    void UpdateGameWin(float fTime);
    // The board of the running game (the gamble-house one in states 2 and 4).
    RkWin* GetBoardWin() const;
    IDiceBoardView* GetBoardView() const;

    // The gamble house's handler of department 47 (but the dice table's commands) and 4/222;
    // without it those messages are taken and dropped.
    using GambleHandler = std::function<void(std::int32_t, std::int32_t, std::int32_t, const std::uint8_t*)>;
    void SetGambleHandler(GambleHandler kHandler) { m_kGambleHandler = std::move(kHandler); }
    // Department 47 commands the task takes (the dice table's and the gamble house's).
    static bool IsGambleCommand(std::int32_t iCommand);
    // The gamble house sends the character walking to a table (state 3) or a slot machine
    // (state 5): where to, and the target's handle and seat. Within reach (5 units of a
    // table, 30 of a slot machine) the task asks to sit (SendSitDiceTable,
    // SendSitSlotMachine) and goes back to state 0; beyond 200 (300) it gives up.
    void SetWalkTarget(std::int32_t iState, float fX, float fY, std::int32_t iHandle, std::uint8_t ucByte);
    std::int32_t GetWalkTargetHandle() const { return m_iWalkTargetHandle; }
    const std::array<float, 3>& GetWalkTarget() const { return m_afWalkTarget; }
    // The gamble house's own side (game/GambleHouseMessages.cpp): the slot machine's pending
    // exit and starting coins; the screen its windows belong to; the slot machine fading in.
    GambleHouseState& GetGamble() { return m_kGamble; }
    const GambleHouseState& GetGamble() const { return m_kGamble; }
    GameFrameWork* GetFrameWork() const { return m_pkFramework; }
    void StartFadeIn() { m_fFade = 0.0f; }
    // The gamble-house dice game ends (the house left, or the table's leave answer): only
    // while it runs; false otherwise.
    bool LeaveGambleGame();

    // ---- the gamble house's dice table (department 47) ----
    // 47/113 and 47/116: {kind, amount, serial}, kept pending until answered.
    void SendGambleBet(std::uint32_t uiKind, std::uint32_t uiAmount);
    void SendGambleBetCancel(std::uint32_t uiKind, std::uint32_t uiAmount);
    // Leaving the gamble table: with own stakes during betting a question first; during
    // the dice or the result the player leaves at the round's end; otherwise 47/104 (or
    // the question still open comes to the front).
    void RequestLeaveGambleDice();
    // 47/111: the second hall-of-fame list (the first is RequestRank's at the gamble table).
    void RequestRankList();
    // 47/100 (the dice table: only with the rate table, and not while in a game) and 47/200
    // (the slot machine): {object, seat, heading}, the main character turned toward the
    // object (game/GambleSeat.cpp).
    void SendSitDiceTable(std::uint16_t usObject, std::uint8_t ucSeat);
    void SendSitSlotMachine(std::uint16_t usObject, std::uint8_t ucSeat);
    // The coins that cap the gamble table's stakes: noted at joining, and again by the
    // board each time it is reset.
    void SetGambleCoins(std::uint64_t ullCoins) { m_ullGambleCoins = ullCoins; }
    std::uint64_t GetGambleCoins() const { return m_ullGambleCoins; }
    // The department 47 commands of the dice table itself (the twins of department 43's).
    static bool IsGambleDiceCommand(std::int32_t iCommand);

private:
    static NiPointer<MHDiceGameTask> ms_spInstance;

    bool OnGambleDicePacket(std::int32_t iCommand, std::int32_t iLength, const std::uint8_t* p);
    void HandleJoinAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes);
    void HandlePlayerJoin(const std::uint8_t* p, std::int32_t iLength);
    void HandleBetList(const std::uint8_t* p, std::int32_t iLength);
    void HandleExitAck(const std::uint8_t* p, std::int32_t iLength);
    void HandlePlayerExit(const std::uint8_t* p, std::int32_t iLength);
    void HandleRewardInfoAck(const std::uint8_t* p, std::int32_t iLength);
    void HandleRewardAck();
    void HandleRankAck(const std::uint8_t* p, std::int32_t iLength);
    void HandleGambleRankList(const std::uint8_t* p, std::int32_t iLength, std::int32_t iTab);
    RkWin* ShowRankWin();
    // Takes the pending request a bet or withdrawal answer names, with the answer's code.
    bool TakePendingAck(const std::uint8_t* p, std::int32_t iLength, std::uint16_t& usResult, PendingBet& kPending);
    void HandleBetAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes);
    void HandleOtherBet(const std::uint8_t* p, std::int32_t iLength, bool bCancel);
    void HandleBetCancelAck(const std::uint8_t* p, std::int32_t iLength, const TableCodes& kCodes);
    void HandleBetClose(const std::uint8_t* p, std::int32_t iLength, bool bAck, std::uint16_t usClosed);
    void HandleResult(const std::uint8_t* p, std::int32_t iLength, std::uint16_t usResultOk);
    void HandleAction(const std::uint8_t* p, std::int32_t iLength, bool bById);
    void HandleCharacterAction(const std::uint8_t* p, std::int32_t iLength);
    void HandleWinners(const std::uint8_t* p, std::int32_t iLength);
    void HandleRoundEnd(const std::uint8_t* p, std::int32_t iLength);
    void HandleTimer(const std::uint8_t* p, std::int32_t iLength);
    void LeaveGame();
    // The leave rules of both tables; the request is 47/104 at the gamble table, else 43/5.
    void LeaveTable(bool bGamble);
    void TableCheck(std::uint32_t uiPosition);
    void EnableGambleWinControls(bool bEnable);
    void SendRequest(std::uint32_t uiCommand, const void* pvBody, std::uint32_t uiLength);
    void SendPendingRequest(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiPosition,
                            std::uint32_t uiAmount);
    void ShowAnnounced(const char* pcText);
    void ShowDealerLine(std::uint32_t uiText);
    // A refusal's code as a system line.
    void ShowCodeLine(std::uint16_t usCode);
    void ResetPresentation();
    static void StopInterfaceSounds();
    static void PlayDiceSound(std::uint32_t uiIndex);
    void UpdateRound(float fTime);
    void UpdateCountdown(IDiceBoardView* pkView);
    Player* OwnRecord();
    const Player* OwnRecord() const;
    std::uint16_t OwnHandle() const;
    bool AnyBets() const;
    bool IsGambleBoard() const { return m_iGameState == kStateGambleDice; }

    // The game screen that made the task: its windows, lines and announcements.
    GameFrameWork* m_pkFramework = nullptr;
    GambleHandler m_kGambleHandler;

    std::map<std::uint16_t, Player> m_kPlayers;
    std::map<std::uint16_t, PendingBet> m_kPending;
    std::uint16_t m_usRequestCounter = 0;
    bool m_bReceivingBetList = false;
    bool m_bLateJoin = false;
    std::uint32_t m_uiRoundFlag = 0;
    std::int32_t m_iPhase = kBetting;
    std::uint16_t m_usBettingTime = 0;
    std::uint16_t m_usRemainingTime = 0;
    std::uint8_t m_ucSeatedAtJoin = 0;
    std::int32_t m_iChipIndex = 0;
    DiceOutcomeTable m_kOutcomes;
    DiceRateTable m_kRates;
    DiceRateTable m_kGambleRates;
    std::uint64_t m_ullBankroll = 0;
    std::uint16_t m_usPopularity = 0;
    std::array<std::uint32_t, 3> m_auiDiceCodes{};
    NiPointer<MsgBox> m_spExitBox;
    NiPointer<MsgBox> m_spInfoBox;
    bool m_bLeaveHouse = false;
    // The exit asked during the dice or the result (the own record's leaving flag too).
    bool m_bLeavingAtRoundEnd = false;
    std::uint32_t m_uiOutcomeIndex = 0;
    std::uint64_t m_ullWinnings = 0;

    // The round on the screen (seconds).
    bool m_bClockStarted = false;
    float m_fStartTime = 0.0f;
    float m_fSinceStart = 0.0f;
    float m_fLastTime = 0.0f;
    float m_fDelta = 0.0f;
    float m_fFade = 1.0f;
    float m_fElapsed = 0.0f;
    float m_fBlink = 0.0f;
    float m_fResultTimer = 0.0f;
    float m_fResultBlink = 0.0f;
    bool m_bStartSoundPlayed = false;
    bool m_bClockSoundPlayed = false;
    bool m_bAlarmSoundPlayed = false;
    bool m_bResultComputed = false;
    bool m_bResultHighlighted = false;
    bool m_bLogoShown = false;

    std::uint16_t m_usFee = 0;
    bool m_bInGame = false;
    std::int32_t m_iGameState = kStateNone;
    std::array<float, 3> m_afWalkTarget{};
    std::int32_t m_iWalkTargetHandle = -1;
    std::uint8_t m_ucWalkTargetByte = 0;
    bool m_bJoinEnabled = false;
    bool m_bGambleEnabled = false;
    std::uint64_t m_ullGambleCoins = 0;
    GambleHouseState m_kGamble;
};

// A counted reference to the dice task, null when none lives.
NiPointer<MHDiceGameTask> GetDiceGameTask();
