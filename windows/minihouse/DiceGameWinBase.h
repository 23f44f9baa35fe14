#pragma once
// The board of a dice table, in the two variants the game has: the mini house's
// (MiniHouseDiceGameWin, money) and the gamble house's (GambleDiceGameWin, coins). Both
// show 52 bet buttons, the chip buttons, the ring of 32 result lights, the timer bar and
// countdown, the stake, winnings and purse digits, the last seven rolls, the three thrown
// dice with their effects and the three result dice. The board decides nothing: the dice
// task drives it through the display operations below and reads its clicks; the board
// plays the round's presentation in Update by the task's phase. What the variants differ
// in is their DiceBoardSpec and the three requests they send (leave, hall of fame, purse).
// The class stands in three files: the creation from the layout (DiceGameWinBase.cpp), the
// display operations and input (DiceGameWinBaseDisplay.cpp) and the round's presentation
// (DiceGameWinBaseRound.cpp).

#include "engine/core/NiNode.h"
#include "game/DiceGameWinViews.h"
#include "minihouse/MHDiceAniActor.h"
#include "minihouse/ResElement.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFrame.h"
#include "windows/minihouse/FrameClock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class BettingBut;
class IDirectMessenger;
class MHDiceGameTask;
class PlacedEffect;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SpriteEffect;
class ToggleBut;

// What one variant of the board is built from.
struct DiceBoardSpec {
    const char* m_pcLayoutFile;
    const char* m_pcFrameName;
    // The digit places, most significant first.
    std::span<const char* const> m_kStakePlaces;
    std::span<const char* const> m_kWinPlaces;
    std::span<const char* const> m_kPursePlaces;
    // The chip buttons' node prefixes ("<prefix>Nor", "Click", "Over", "Disable"), and the
    // stake each chip needs the table's limit to reach (0: never disabled by the limit).
    std::span<const char* const> m_kChips;
    std::span<const std::uint32_t> m_kChipLimits;
    // The amounts take 64 bits (else a larger one shows its low 32 bits).
    bool m_bWideAmounts;
};

class DiceGameWinBase : public RkWinFrame, public IDiceBoardView {
public:
    static constexpr std::size_t kBetCount = 52;
    static constexpr std::size_t kMaxChips = 6;
    static constexpr std::size_t kLightCount = 32;
    static constexpr std::size_t kHistoryRows = 7;
    static constexpr std::size_t kHistoryLimit = 21;
    static constexpr std::size_t kButtonFlashes = 10;
    static constexpr std::int32_t CMD_FIRST_CHIP = 52;
    // The round's presentation, seconds after the dice were thrown and after they show.
    static constexpr float kDiceShowSeconds = 1.66f;
    static constexpr float kResultEffectSeconds = 2.5f;
    static constexpr float kCountUpSeconds = 4.0f;
    static constexpr std::uint32_t kCountdownText = 0xF2E7153E; // second table, takes the seconds
    // The tooltips of the board's areas and buttons (second table).
    static constexpr std::uint32_t kBettingTip = 0xFAE4B91C;
    static constexpr std::uint32_t kShareTip = 0x7E97C0C9;
    static constexpr std::uint32_t kPurseTip = 0x4445191E;
    static constexpr std::uint32_t kRankingTip = 0xD9CBC7D8;
    static constexpr std::uint32_t kHelpTip = 0x34361593;
    static constexpr std::uint32_t kExitTip = 0xFA4A423F;
    static constexpr std::uint32_t kMaxChipTip = 0x9B8D6ACE;
    // Effects ("ResEffect\") and the dice's animation sets ("ResChar\").
    static constexpr const char* kThrowEffect = "DiceThrow.nif";
    static constexpr const char* kBettingStartEffect = "DiceBettingStart.nif";
    static constexpr const char* kCoinEffect = "CoinBETTING.nif";
    static constexpr const char* kWinEffect = "BetWin.nif";
    static constexpr const char* kJackpotEffect = "DiceJackpot.nif";
    static constexpr const char* kButtonEffect = "DiceGameBTN.nif";
    static constexpr const char* kResultEffect = "DiceGame_DiceResult.nif";
    // Interface sounds.
    static constexpr int kBettingLogoSound = 34;
    static constexpr int kCoinSound = 35;
    static constexpr int kPilePairSound = 36;
    static constexpr int kPileSingleSound = 37;
    static constexpr int kChipSound = 41;
    static constexpr int kDiceRollSound = 42;
    static constexpr int kDiceShowSound = 43;
    static constexpr int kFinalResultSound = 44;
    static constexpr int kFanfareSound = 45;

    explicit DiceGameWinBase(const DiceBoardSpec& kSpec);
    ~DiceGameWinBase() override;
    bool Create(IDirectMessenger* pkOwner);

    // The command ids after the chips: leave (close and exit buttons), minimise, hall of
    // fame, help.
    std::int32_t LeaveCommand() const { return CMD_FIRST_CHIP + static_cast<std::int32_t>(ChipCount()); }
    std::int32_t MinimizeCommand() const { return LeaveCommand() + 1; }
    std::int32_t RankingCommand() const { return LeaveCommand() + 2; }
    std::int32_t HelpCommand() const { return LeaveCommand() + 3; }
    std::size_t ChipCount() const { return m_kSpec.m_kChips.size(); }

    // --- display operations of the dice task --------------------------------------------
    // The chip: nothing when it is the selected one already; else the others are released,
    // the chip sound plays and the chip becomes the current one.
    void SelectChip(std::int32_t iIndex) override;
    // Every chip enabled, then those whose stake is above the table's payout limit disabled.
    void EnableChipsForLimit(std::uint64_t ullLimit) override;
    void SetShownAmountTarget(std::uint64_t ullAmount) override;
    // The share sprite of a kind hidden, or shown with frame 0-4 (a pile sound when asked).
    void SetBetShare(std::uint32_t uiKind, bool bShown, std::int32_t iFrame, bool bSound) override;
    // The ring: alternate flips odd and even lights; all on lights every one; a step moves
    // the four chasers on by one.
    void UpdateResultLights(bool bAllOn, bool bStep, bool bAlternate) override;
    void ShowCountdown(float fSeconds, bool bShown) override;
    // The marker moved along the track and the part still to run shortened from the left.
    void SetTimerProgress(float fFraction) override;
    // The betting-start banner over the screen with its sound, while the table takes bets.
    void ShowBettingStart() override;
    // The coin thrown onto a kind: the coin effect falls toward the kind's side of the
    // ring, the task refreshes the kind's share with the pile's sound, and the coin's
    // sound plays.
    void ThrowCoin(std::uint32_t uiKind, std::int32_t iChip) override;
    void SetStakeText(const char* pcText) override;
    // The dice as die x 100: the throw starts, the dice fall 1.66 s later, and the result
    // dice take the faces.
    void ShowDiceThrow(const std::array<std::uint32_t, 3>& auiValues) override;
    void SetBetButtonMode(std::uint32_t uiKind, std::int32_t iMode, bool bHighlight) override;
    // After a roll: unstaked kinds freeze, won kinds blink with a flash (a won triple, any
    // triple or total of 4, 5, 16 or 17 sets the jackpot), lost kinds fade.
    void MarkBetResult(std::uint32_t uiKind, bool bWon, bool bUnstaked) override;
    // A roll pushed into the history (a roll with a 0 die adds nothing; at most seven
    // rolls stay); `bClear` empties it.
    void AddHistory(const std::array<std::uint8_t, 3>& aucDice, bool bClear) override;
    void ResetBoard() override;
    // The dice, the result dice and every effect under the board taken away (the player
    // left the table).
    void HideInnerNode() override;

    // The board's fade reaches the bet buttons and the shares, which carry alphas of their
    // own.
    void SetAlpha(float fAlpha) override;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;

    // --- what the board shows -------------------------------------------------------------
    std::int32_t GetChipIndex() const { return m_iChipIndex; }
    ToggleBut* GetChip(std::size_t i) const { return i < ChipCount() ? m_apkChips[i] : nullptr; }
    BettingBut* GetBetButton(std::size_t i) const { return i < kBetCount ? m_apkBets[i] : nullptr; }
    RkWinSpr* GetShare(std::size_t i) const { return i < kBetCount ? m_apkShares[i] : nullptr; }
    bool IsLightShown(std::size_t uiLight) const; // 1-32
    RkWinText* GetCountdown() const { return m_pkCountdown; }
    RkWinText* GetTitle() const { return m_pkTitle; }
    bool IsCountdownRed() const { return m_bCountdownRed; }
    std::size_t GetHistoryCount() const { return m_kHistory.size(); }
    // The digits shown, most significant first.
    std::vector<std::int32_t> GetStakeDigits() const;
    std::vector<std::int32_t> GetWinningsDigits() const;
    std::vector<std::int32_t> GetPurseDigits() const;
    std::uint64_t GetShownAmount() const { return m_ullShownAmount; }
    std::uint64_t GetAmountTarget() const { return m_ullAmountTarget; }
    bool IsDiceShown() const { return m_bDiceShown; }
    bool IsResultShown() const { return m_bResultShown; }
    bool IsJackpot() const { return m_bJackpot; }
    bool IsCountFinished() const { return m_bCountFinished; }
    bool IsResultDieShown(std::size_t i) const;
    // A thrown die's model shown (1-3), its actor and the sequence it plays.
    bool IsDieModelShown(std::size_t i) const;
    const MHDiceAniActor* GetDieActor(std::size_t i) const { return i < 3 ? &m_akDieActors[i] : nullptr; }
    NiActorManager* GetDieManager(std::size_t i) const { return i < 3 ? m_akDice[i].GetActor() : nullptr; }
    // The effects: loaded, and playing now.
    bool HasEffects() const;
    bool IsThrowPlaying() const;
    bool IsWinPlaying() const;
    bool IsCoinPlaying() const;
    std::size_t GetPlayingButtonFlashes() const;
    std::size_t GetPlayingResultFlashes() const;
    std::int32_t GetNextFlash() const { return m_iNextFlash; }
    NiNode* GetEffectLayerNode() const;
    NiNode* GetBettingStartNode() const { return m_spBettingStart; }
    NiNode* GetJackpotNode() const { return m_spJackpot; }
    // The tooltip areas and buttons by node prefix ("Tip_Betting", "Ranking", the chips ...).
    const char* GetTooltipOf(const char* pcNode) const;
    // The phase the board follows when no dice task runs (tests, the capture).
    void SetPhaseOverride(std::int32_t iPhase) { m_iPhaseOverride = iPhase; }

protected:
    // What the variants send or show differently.
    virtual void RequestLeave(MHDiceGameTask& kTask) = 0;
    virtual void RequestRanking(MHDiceGameTask* pkTask) = 0;
    // The purse the digits show before the stake is taken off it.
    virtual std::uint64_t GetPurse() const = 0;
    // The chip's tooltip.
    virtual std::string ChipTooltip(std::size_t uiChip) const = 0;

private:
    std::int32_t Phase() const;
    // The creation's steps, in the layout's order (DiceGameWinBase.cpp).
    void MakeTimerAndLights(UIUtil& kBuilder);
    void MakeBets(NiNode* pkLayout);
    void MakeHistoryPlaces(UIUtil& kBuilder);
    void MakeShares(NiNode* pkLayout);
    void MakeDigits(NiNode* pkLayout);
    void MakeButtons(UIUtil& kBuilder, NiNode* pkLayout);
    void MakeResultDice(NiNode* pkLayout);
    RkWinSpr* MakeDigit(NiNode* pkLayout, const char* pcPlace, RkSprData* pkDigits);
    void MakeTooltips(UIUtil& kBuilder);
    // The shared tooltip window with the text, remembered under the name for GetTooltipOf.
    void Tip(RkWin* pkWin, const std::string& kName, const char* pcText);
    void LoadEffects();
    void LoadDice();
    static void ShowDigits(const std::vector<RkWinSpr*>& kDigits, std::uint64_t ullValue);
    static std::vector<std::int32_t> DigitsOf(const std::vector<RkWinSpr*>& kDigits);
    void ShowPurse();
    void PlaySound(int iSound) const;
    std::uint64_t Amount(std::uint64_t ullValue) const;
    // The round's presentation (DiceGameWinBaseRound.cpp).
    void ShowDice(bool bShow);
    void ShowResult();

    const DiceBoardSpec& m_kSpec;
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
    std::array<ToggleBut*, kMaxChips> m_apkChips{};
    std::vector<std::pair<std::string, RkWin*>> m_kTipped;
    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkCountdown = nullptr;
    RkWinText* m_pkEffectLayer = nullptr;
    RkWinBut* m_pkMinimize = nullptr;
    std::int32_t m_iMarkerX = 0;
    std::int32_t m_iTrackX = 0;
    std::int32_t m_iTrackW = 0;

    // The effects and the dice.
    std::unique_ptr<SpriteEffect> m_upThrow;
    std::unique_ptr<SpriteEffect> m_upWin;
    std::array<std::unique_ptr<SpriteEffect>, kButtonFlashes> m_aupFlashes;
    std::unique_ptr<PlacedEffect> m_upCoin;
    std::array<std::unique_ptr<PlacedEffect>, 3> m_aupResultFlashes;
    NiNodePtr m_spBettingStart;
    NiNodePtr m_spJackpot;
    std::array<ResElement, 3> m_akDice;
    std::array<MHDiceAniActor, 3> m_akDieActors{MHDiceAniActor(1), MHDiceAniActor(2), MHDiceAniActor(3)};

    std::int32_t m_iChipIndex = 0;
    std::int32_t m_iPhaseOverride = -1;
    float m_fBoardAlpha = 1.0f;
    FrameClock m_kClock;
    float m_fNow = 0.0f;
    std::uint64_t m_ullAmountTarget = 0;
    std::uint64_t m_ullShownAmount = 0;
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
