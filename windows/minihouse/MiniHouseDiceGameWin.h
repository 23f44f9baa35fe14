#pragma once
// The board of the dice table in a mini house ("Game\DiceGameMain.nif"): 52 bet buttons,
// six chip buttons, the ring of 32 result lights, the timer bar and countdown, the stake,
// winnings and purse digits, the last seven rolls and the three result dice. The board
// decides nothing: the dice task drives it through the display operations below and reads
// its clicks; the board plays the round's presentation in Update by the task's phase.

#include "engine/core/NiNode.h"
#include "game/DiceGameWinViews.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class BettingBut;
class IDirectMessenger;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class ToggleBut;

class MiniHouseDiceGameWin : public RkWinFrame, public IDiceBoardView {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameMain.nif";
    static constexpr std::size_t kBetCount = 52;
    static constexpr std::size_t kChipCount = 6;
    static constexpr std::size_t kLightCount = 32;
    static constexpr std::size_t kHistoryRows = 7;
    static constexpr std::size_t kHistoryLimit = 21;
    enum Command : std::int32_t {
        CMD_FIRST_CHIP = 52,
        CMD_LEAVE = 58,
        CMD_MINIMIZE = 59,
        CMD_RANKING = 60,
        CMD_HELP = 61,
    };
    // The round's presentation, seconds after the dice were thrown and after they show.
    static constexpr float kDiceShowSeconds = 1.66f;
    static constexpr float kResultEffectSeconds = 2.5f;
    static constexpr float kCountUpSeconds = 4.0f;
    static constexpr std::uint32_t kCountdownText = 0xF2E7153E; // second table, takes the seconds
    // Interface sounds.
    static constexpr int kChipSound = 41;
    static constexpr int kDiceRollSound = 42;
    static constexpr int kDiceShowSound = 43;
    static constexpr int kFinalResultSound = 44;
    static constexpr int kFanfareSound = 45;
    static constexpr int kPileSingleSound = 37;
    static constexpr int kPilePairSound = 36;
    static constexpr int kCoinSound = 35;

    ~MiniHouseDiceGameWin() override;
    static MiniHouseDiceGameWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // --- display operations of the dice task --------------------------------------------
    // The chip: nothing when it is the selected one already; else the others are released,
    // the chip sound plays and the chip becomes the current one.
    void SelectChip(std::int32_t iIndex) override;
    // Every chip enabled, then those whose stake is above the table's payout limit
    // disabled ("10Siver" below 10000, "100Siver" below 100000, "Gold" below 1000000).
    void EnableChipsForLimit(std::uint64_t ullLimit) override;
    // The board's amounts are 32-bit: a larger one shows its low digits.
    void SetShownAmountTarget(std::uint64_t ullAmount) override { m_uiAmountTarget = static_cast<std::uint32_t>(ullAmount); }
    // The share sprite of a kind hidden, or shown with frame 0-4 (a pile sound when asked).
    void SetBetShare(std::uint32_t uiKind, bool bShown, std::int32_t iFrame, bool bSound) override;
    // The ring: alternate flips odd and even lights; all on lights every one; a step moves
    // the four chasers on by one.
    void UpdateResultLights(bool bAllOn, bool bStep, bool bAlternate) override;
    void ShowCountdown(float fSeconds, bool bShown) override;
    // The marker moved along the track and the part still to run shortened from the left.
    void SetTimerProgress(float fFraction) override;
    // The betting-start overlay plays where its effect file is shipped; the demo data has
    // none, so the board shows nothing more.
    void ShowBettingStart() override {}
    // The coin thrown onto a kind: the task refreshes the kind's share with the pile's
    // sound, and the coin's sound plays.
    void ThrowCoin(std::uint32_t uiKind, std::int32_t iChip) override;
    void SetStakeText(const char* pcText) override;
    // The dice as die x 100: the throw starts and the result dice take the faces.
    void ShowDiceThrow(const std::array<std::uint32_t, 3>& auiValues) override;
    void SetBetButtonMode(std::uint32_t uiKind, std::int32_t iMode, bool bHighlight) override;
    // After a roll: unstaked kinds freeze, won kinds blink (a won triple, any triple or total
    // of 4, 5, 16 or 17 sets the jackpot), lost kinds fade.
    void MarkBetResult(std::uint32_t uiKind, bool bWon, bool bUnstaked) override;
    // A roll pushed into the history (a roll with a 0 die adds nothing; at most seven
    // rolls stay); `bClear` empties it.
    void AddHistory(const std::array<std::uint8_t, 3>& aucDice, bool bClear) override;
    void ResetBoard() override;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;

    // --- what the board shows -------------------------------------------------------------
    std::int32_t GetChipIndex() const { return m_iChipIndex; }
    ToggleBut* GetChip(std::size_t i) const { return i < kChipCount ? m_apkChips[i] : nullptr; }
    BettingBut* GetBetButton(std::size_t i) const { return i < kBetCount ? m_apkBets[i] : nullptr; }
    RkWinSpr* GetShare(std::size_t i) const { return i < kBetCount ? m_apkShares[i] : nullptr; }
    bool IsLightShown(std::size_t uiLight) const; // 1-32
    RkWinText* GetCountdown() const { return m_pkCountdown; }
    bool IsCountdownRed() const { return m_bCountdownRed; }
    std::size_t GetHistoryCount() const { return m_kHistory.size(); }
    // The digits shown, most significant first.
    std::vector<std::int32_t> GetStakeDigits() const;
    std::vector<std::int32_t> GetWinningsDigits() const;
    std::vector<std::int32_t> GetPurseDigits() const;
    std::uint32_t GetShownAmount() const { return m_uiShownAmount; }
    bool IsDiceShown() const { return m_bDiceShown; }
    bool IsResultShown() const { return m_bResultShown; }
    bool IsJackpot() const { return m_bJackpot; }
    bool IsCountFinished() const { return m_bCountFinished; }
    bool IsResultDieShown(std::size_t i) const;
    // The phase the board follows when no dice task runs (tests, the capture).
    void SetPhaseOverride(std::int32_t iPhase) { m_iPhaseOverride = iPhase; }

private:
    std::int32_t Phase() const;
    RkWinSpr* MakeDigit(NiNode* pkLayout, const char* pcPlace, RkSprData* pkDigits);
    static void ShowDigits(const std::vector<RkWinSpr*>& kDigits, std::uint64_t ullValue);
    static std::vector<std::int32_t> DigitsOf(const std::vector<RkWinSpr*>& kDigits);
    void ShowPurse();
    void Timing(float fTime);
    void PlaySound(int iSound) const;

    NiNodePtr m_spLayout;
    std::int32_t m_iOriginX = 0;
    std::int32_t m_iOriginY = 0;
    RkWinSpr* m_pkTimer = nullptr;
    RkWinSpr* m_pkTrack = nullptr;
    RkWinSpr* m_pkTrackBack = nullptr;
    std::array<RkWinSpr*, kLightCount> m_apkLights{};
    std::array<std::uint16_t, 4> m_ausChase{};
    std::array<BettingBut*, kBetCount> m_apkBets{};
    std::array<RkWinSpr*, kBetCount> m_apkShares{};
    std::array<RkWinSpr*, kHistoryRows * 3> m_apkHistoryPlaces{};
    std::array<RkSprDataPtr, 6> m_aspFaces{};
    std::vector<RkWinSpr*> m_kHistory;
    std::vector<RkWinSpr*> m_kStakeDigits;
    std::vector<RkWinSpr*> m_kWinDigits;
    std::vector<RkWinSpr*> m_kPurseDigits;
    std::array<RkWinSpr*, 3> m_apkResultDice{};
    std::array<RkWinSpr*, 3> m_apkResultDigits{};
    std::array<ToggleBut*, kChipCount> m_apkChips{};
    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkCountdown = nullptr;
    RkWinText* m_pkEffectLayer = nullptr;
    RkWinBut* m_pkMinimize = nullptr;
    std::int32_t m_iMarkerX = 0;
    std::int32_t m_iTrackX = 0;
    std::int32_t m_iTrackW = 0;

    std::int32_t m_iChipIndex = 0;
    std::int32_t m_iPhaseOverride = -1;
    bool m_bTimed = false;
    float m_fBase = 0.0f;
    float m_fSinceBase = 0.0f;
    float m_fDelta = 0.0f;
    std::uint32_t m_uiAmountTarget = 0;
    std::uint32_t m_uiShownAmount = 0;
    std::int32_t m_iShownSeconds = -1;
    bool m_bCountdownRed = false;
    float m_fThrowTimer = 0.0f;
    float m_fDiceTimer = 0.0f;
    float m_fResultTimer = 0.0f;
    bool m_bDiceShown = false;
    bool m_bResultShown = false;
    bool m_bCountFinished = false;
    bool m_bJackpot = false;
    std::int32_t m_iNextFlash = 0;
};
