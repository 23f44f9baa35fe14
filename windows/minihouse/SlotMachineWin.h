#pragma once
// The gamble house's coin slot machine ("Game\GB_SlotMachineMain.nif"): nine symbol cells
// in three rows, eight pay lines and a stake of up to 32 bets of one bet unit. The player
// bets with the buttons or the arrow keys, pulls the lever (Spin, Space), may stop the reels
// after two seconds; the server decides the symbols and the winnings, the window stops the
// cells one a second, lights the won lines and rolls the coin counters.

#include "game/GambleWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/EaseRamp.h"
#include "windows/minihouse/SlotReelCell.h"

#include <array>
#include <cstdint>
#include <memory>

class IDirectMessenger;
class MHDiceGameTask;
class PlacedEffect;
class RkWinBut;
class RkWinSpr;
class RkWinText;

class SlotMachineWin : public RkWinFrame, public ISlotMachineView {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_SlotMachineMain.nif";
    static constexpr const char* kDigitLayoutFile = "Game\\DiceGameMain.nif";
    enum Command : std::int32_t {
        CMD_MIN = 0,
        CMD_EXIT = 1,
        CMD_SPIN = 2,
        CMD_BET_ONE = 3,
        CMD_CANCEL_ONE = 4,
        CMD_BET_EIGHT = 5,
        CMD_RESET = 6,
        CMD_STOP = 7,
        CMD_HELP = 8,
        CMD_RANKING = 9,
    };
    enum State : std::int32_t {
        kNoBet = 0,
        kReady = 1,
        kSpinRequested = 2,
        kSpinAccepted = 3,
        kSpinning = 4,
        kStopping = 5,
        kResult = 7,
    };
    enum BetKind : std::int32_t { kBetOne = 0, kCancelOne = 1, kBetEight = 2, kClear = 3, kRebet = 4 };
    // The six command buttons in the order of their fades.
    enum Button : std::size_t { kBtnBetOne, kBtnBetEight, kBtnCancelOne, kBtnReset, kBtnSpin, kBtnStop, kButtonCount };
    static constexpr std::int32_t kMostBets = 32;
    static constexpr std::size_t kCellCount = 9;
    static constexpr std::size_t kLineCount = 8;
    // The order in which the cells stop, one a second.
    static constexpr std::array<std::uint8_t, kCellCount> kStopOrder = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    // TextData2.
    static constexpr std::uint32_t kFullStakeText = 0x6c96ade6;
    static constexpr std::uint32_t kIdleExitText = 0x8bdbe3c2;
    static constexpr std::uint32_t kPlaceBetText = 0x829f85a6;
    static constexpr std::uint32_t kBetUnitText = 0x8fbd9882;
    static constexpr float kIdleLimit = 300.0f;
    static constexpr float kAutoSpinDelay = 30.0f;
    static constexpr float kStopAllowedAfter = 2.0f;
    static constexpr float kAutoStopAfter = 10.0f;
    // The effects, in the order of their files (kEffectFiles).
    enum Effect : std::size_t { kOneLine, kAllLines, kCentre, kJackpot, kLeverIdle, kLeverAction, kEffectCount };
    static constexpr std::array<const char*, kEffectCount> kEffectFiles = {
        "GB_SlotOneline.nif", "GB_SlotAllLine.nif",   "GB_SlotCenter.nif",
        "GB_SlotJackPot.nif", "GB_SlotLeverIdle.nif", "GB_SlotLeverAction.nif"};

    ~SlotMachineWin() override;
    static SlotMachineWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnOpen() override {}
    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // ISlotMachineView.
    void StartMachine(std::uint32_t uiBetUnit, std::uint64_t ulCoins) override;
    void ResetMachine() override;
    void OnSpinReply(bool bAccepted) override;
    void OnSymbols(const std::uint8_t (&aucSymbols)[9]) override;
    void OnOutcome(std::uint32_t uiWin, std::uint8_t ucLines, std::uint8_t ucFlags) override;
    void SetUnitAmount(std::uint16_t usUnit, std::uint32_t uiAmount) override;
    std::int32_t GetSlotState() const override { return m_iState; }

    void AddBet(std::int32_t iKind);
    void ClearBets();
    void Spin();
    void RequestExit();
    // The four bytes of the spin request: two 3-bit line counts a byte.
    static std::array<std::uint8_t, 4> PackSpinLines(std::int32_t iBetIndex);
    // The cells that a won line lights (3 each), by bit of the lines byte.
    static const std::array<std::uint8_t, 3>& LineCells(std::size_t uiBit);

    std::int32_t GetBetIndex() const { return m_iBetIndex; }
    std::uint32_t GetBetUnit() const { return m_uiBetUnit; }
    std::int64_t GetCoins() const { return m_lCoins; }
    std::int64_t GetBetTotal() const { return m_lBetTotal; }
    std::int64_t GetWinAmount() const { return m_lWinAmount; }
    std::int64_t GetShownCoins() const { return m_lShownCoins; }
    bool IsBetPlaced() const { return m_bBetPlaced; }
    bool IsButtonEnabled(Button eButton) const { return m_abEnabled[eButton]; }
    std::uint32_t GetResult(std::size_t uiCell) const { return uiCell < kCellCount ? m_auiResult[uiCell] : 0; }
    const SlotReelCell& GetCell(std::size_t uiCell) const { return m_akCells[uiCell % kCellCount]; }
    SlotReelCell& GetCell(std::size_t uiCell) { return m_akCells[uiCell % kCellCount]; }
    std::size_t GetStopCount() const { return m_uiStopCount; }
    bool IsMarkerShown(std::size_t uiMarker) const;
    float GetLineAlpha(std::size_t uiLine) const;
    float GetCellAlpha(std::size_t uiCell) const;
    RkWinText* GetUnitAmountText(std::size_t uiIndex) const { return uiIndex < 3 ? m_apkUnitAmounts[uiIndex] : nullptr; }
    RkWinText* GetBetUnitTitle() const { return m_pkTitle2; }
    // The digit sprites of the coins (12), the stake (8) and the win (8), most significant
    // first.
    const std::array<RkWinSpr*, 12>& GetCoinDigits() const { return m_apkCoinDigits; }
    const std::array<RkWinSpr*, 8>& GetBetDigits() const { return m_apkBetDigits; }
    PlacedEffect* GetEffect(Effect eEffect) const { return eEffect < kEffectCount ? m_aupEffects[eEffect].get() : nullptr; }
    RkWinText* GetEffectAnchor() const { return m_pkEffectAnchor; }
    // The effect a result plays: the jackpot, all lines, a won line, the centre; none
    // (kEffectCount) for a lost spin.
    static Effect ResultEffect(std::uint8_t ucLines, std::uint8_t ucFlags);

private:
    void RefreshButtons();
    void EnableButton(Button eButton, bool bEnable);
    void PressKey(Button eButton);
    void SendStop();
    void SetHighlights(float fAlpha);
    void ShowResult(float fTime);
    void StepBlink(float fDelta);
    void RestartStateClock(float fTime);
    void AdvanceStateClock(float fTime);
    void RestartIdleClock(float fTime);
    void AdvanceIdleClock(float fTime);
    void EnableLeave(bool bEnable);

    std::int32_t m_iState = kNoBet;
    std::uint32_t m_uiBetUnit = 10;
    std::int32_t m_iBetIndex = -1;
    std::int64_t m_lCoins = 0;
    std::int64_t m_lShownCoins = 0;
    std::int64_t m_lBetTotal = 0;
    std::int64_t m_lShownBet = 0;
    std::int64_t m_lWinAmount = 0;
    std::int64_t m_lShownWin = 0;
    std::array<std::uint32_t, kCellCount> m_auiResult{};
    std::uint8_t m_ucResultLines = 0;
    std::uint8_t m_ucResultFlags = 0;
    bool m_bResultPending = false;
    float m_fIdleStart = 0.0f;
    float m_fIdleElapsed = 0.0f;
    float m_fIdleDelta = 0.0f;
    float m_fStateStart = 0.0f;
    float m_fStateElapsed = 0.0f;
    float m_fStateDelta = 0.0f;
    float m_fBlinkPhase = 0.0f;
    bool m_bBlinkRising = true;
    float m_fDimAlpha = 1.0f;
    bool m_bStepFresh = false;
    bool m_bIdleArmed = false;
    bool m_bBetPlaced = false;
    std::size_t m_uiStopCount = 0;

    std::array<SlotReelCell, kCellCount> m_akCells;
    std::array<EaseRamp, kButtonCount> m_akFades;
    std::array<RkWinBut*, kButtonCount> m_apkButtons{};
    std::array<bool, kButtonCount> m_abEnabled{};
    std::array<RkWinSpr*, kMostBets> m_apkMarkers{};
    std::array<bool, kMostBets> m_abMarkers{};
    std::array<RkWinSpr*, kLineCount> m_apkLineLights{};
    std::array<RkWinSpr*, kCellCount> m_apkCellLights{};
    std::array<float, kLineCount> m_afLineAlpha{};
    std::array<float, kCellCount> m_afCellAlpha{};
    std::array<RkWinText*, 3> m_apkUnitAmounts{};
    std::array<RkWinSpr*, 3> m_apkUnitSprites{};
    RkWinText* m_pkTitle2 = nullptr;
    std::array<RkWinSpr*, 12> m_apkCoinDigits{};
    std::array<RkWinSpr*, 8> m_apkBetDigits{};
    std::array<RkWinSpr*, 8> m_apkWinDigits{};
    std::array<std::unique_ptr<PlacedEffect>, kEffectCount> m_aupEffects;
    RkWinText* m_pkEffectAnchor = nullptr;
};
