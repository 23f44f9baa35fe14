/*
 * Runs a nine-cell slot machine window: the player stakes units on eight lines, the reels turn and
 * stop one by one, and the result is lit up and paid. Buttons and keys end in AddBet, Spin,
 * SendStop or RequestExit, which change the state or send requests; OnSpinReply, OnSymbols and
 * OnOutcome take the answers, and Update moves the machine on from frame to frame. m_iState
 * decides what is accepted at a given moment. m_bStepFresh, m_bIdleArmed and the two clocks are
 * shared between the states, so their meaning depends on the current one.
 */
#include "windows/minihouse/SlotMachineWin.h"

#include "data/DataServices.h"
#include "data/TextData.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/DiceWinParts.h"
#include "effects/PlacedEffect.h"
#include "windows/minihouse/RollCounter.h"

#include <cstdio>
#include <numbers>
#include <string>
#include <tuple>
#include <type_traits>

namespace {

constexpr float kSlotTopSpeed = 550.0f;
constexpr float kSlotSpinUp = 5.0f;
// These three are seconds on the state clock, which ShowResult holds at zero until the outcome is
// there: lights and sound at 1.5, the win credited at 5, the stake placed anew at 6.5.
constexpr float kSlotLightsAfter = 1.5f;
constexpr float kSlotCreditAfter = 5.0f;
constexpr float kSlotRebetAfter = 6.5f;
constexpr float kSlotStopInterval = 1.0f;
constexpr float kSlotDimFloor = 0.3f;
constexpr float kSlotPressFadeFrom = 0.3f;
constexpr float kSlotPressFadeTime = 0.3f;
// Where the effects play on their anchor (the panel): the lever's and the result's.
const NiPoint3 kSlotLeverIdleAt(856.0f, 225.0f, 0.0f);
const NiPoint3 kSlotLeverActionAt(856.0f, 225.0f, 1.0f);
const NiPoint3 kSlotResultAt(0.0f, 0.0f, 1.0f);

// Interface sounds.
constexpr std::uint32_t kSlotBetSound = 50;
constexpr std::uint32_t kSlotCancelSound = 51;
constexpr std::uint32_t kSlotFullBetSound = 52;
constexpr std::uint32_t kSlotLoseSound = 53;
constexpr std::uint32_t kSlotReelStartSound = 57;
constexpr std::uint32_t kSlotResetSound = 58;
constexpr std::uint32_t kSlotSpinSound = 59;
constexpr std::uint32_t kSlotStopSound = 60;
constexpr std::uint32_t kSlotWinSound = 61;

// Requests of department 47.
constexpr std::uint32_t kSlotExitCommand = 202;
constexpr std::uint32_t kSlotSpinCommand = 204;
constexpr std::uint32_t kSlotStopCommand = 206;
constexpr std::uint32_t kSlotAllStoppedCommand = 208;
constexpr std::uint32_t kSlotRankCommand = 217;

// TextData2.
constexpr std::uint32_t kSlotTitleText = 0x9ceec8c9;

const NiColorA kSlotWhite(1.0f, 1.0f, 1.0f, 1.0f);

// By bit of the lines byte: the line's highlight number and the cells it lights.
constexpr std::array<std::uint8_t, SlotMachineWin::kLineCount> kLineHighlight = {1, 8, 3, 2, 7, 4, 6, 5};
// Cells are numbered row by row, 0 to 8 with 4 in the centre. Bits 0 to 2 are rows, 3 to 5
// columns, 6 and 7 the diagonals.
const std::array<std::array<std::uint8_t, 3>, SlotMachineWin::kLineCount> kLineCellTable = {{
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6},
}};

// Turns a missing text into an empty string, because callers pass the result on as a format string
// or as window text.
const char* SlotText2(std::uint32_t uiId) {
    const char* pcText = TextData2::GetText(uiId);
    return pcText ? pcText : "";
}

void PlaySlotSound(std::uint32_t uiIndex) {
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(uiIndex);
    }
}

// Prefers the owner when it is the game itself and otherwise looks the game up. The result may
// still be null, so callers test it before calling into it.
GameFrameWork* SlotGame(IDirectMessenger* pkOwner) {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(pkOwner)) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

// Digit sprites of the frames "<stem>00".."<stem>09" of the digit layout, each attached
// under the sprite of its position, in its corner.
template <std::size_t N>
void MakeDigitRow(NiNode* pkDigits, const char* pcStem, const std::array<RkWinSpr*, N>& apkPlaces,
                  std::array<RkWinSpr*, N>& apkOut) {
    if (!pkDigits) {
        return;
    }
    std::int32_t dx = 0, dy = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkDigits, (std::string(pcStem) + "00").c_str(), dx, dy, nullptr);
    if (!spData) {
        return;
    }
    // Frame 0 came with the sprite data itself, so 1 to 9 are appended in order; any other order
    // would break the match of frame and digit.
    for (int d = 1; d <= 9; ++d) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "%s%.2d", pcStem, d);
        spData->AddFrame(pkDigits, acName);
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (apkPlaces[i]) {
            apkOut[i] = RkWinSpr::New(0, 0, spData, apkPlaces[i], nullptr, 0);
            if (apkOut[i]) {
                apkOut[i]->Enable(false);
                apkOut[i]->SetFrame(0);
            }
        }
    }
}

} // namespace

SlotMachineWin::~SlotMachineWin() = default;

SlotMachineWin* SlotMachineWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<SlotMachineWin>(pkOwner);
}

bool SlotMachineWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout(kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "SlotMachineWin")) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The frame's own position in the layout becomes the origin, which lets the builder place the
    // children relative to this window.
    kBuilder.SetOrigin(fx, fy);
    char acName[32];
    for (int i = 1; i <= 9; ++i) {
        std::snprintf(acName, sizeof(acName), "Panel%.2d", i);
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(acName, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    if (RkWinSpr* pkCoin = kBuilder.CreateSpr("Coin", nullptr)) {
        pkCoin->Enable(false);
    }
    // Ordered by unit 10, 100, 500, the order ResetMachine compares them in. The amount texts in
    // SetUnitAmount run the other way round.
    m_apkUnitSprites = {kBuilder.CreateSpr("Cooper", nullptr), kBuilder.CreateSpr("Silver", nullptr),
                        kBuilder.CreateSpr("Gold", nullptr)};
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("Title01", SlotText2(kSlotTitleText), kSlotWhite, 5)) {
        pkTitle->SetFont(GetFontByIndex(7));
    }
    m_pkTitle2 = kBuilder.CreateTextAtNode("Title02", "", kSlotWhite, 5);
    if (m_pkTitle2) {
        m_pkTitle2->SetFont(GetFontByIndex(7));
    }
    const struct {
        const char* m_pcNode;
        std::uint32_t m_uiTip;
    } kSymbolTips[] = {{"Button1", 0xbb02d632},   {"Button2", 0x7c9e7b6d},      {"Button3", 0x6dae81d1},
                       {"ButtonAll", 0x30642117}, {"ButtonCenter", 0x7aa98967}, {"ButtonJackpot", 0xd9692a0c}};
    for (const auto& kTip : kSymbolTips) {
        if (RkWinSpr* pkSpr = kBuilder.CreateSpr(kTip.m_pcNode, nullptr)) {
            pkSpr->SetTooltipWin(GetSharedTooltipWin());
            pkSpr->SetTooltipText(SlotText2(kTip.m_uiTip));
        }
    }
    // A tip of 0 means no tooltip. Exit and Close share CMD_EXIT, so both go through RequestExit
    // and its handling of a running spin.
    const struct {
        const char* m_pcPrefix;
        std::int32_t m_iId;
        std::uint32_t m_uiTip;
    } kFrameButtons[] = {{"Min", CMD_MIN, 0},           {"Exit", CMD_EXIT, 0xfa4a423f}, {"Ranking", CMD_RANKING, 0xd9cbc7d8},
                         {"Help", CMD_HELP, 0x34361593}, {"Close", CMD_EXIT, 0}};
    for (const auto& kBut : kFrameButtons) {
        const std::string kPrefix(kBut.m_pcPrefix);
        RkWinBut* pkBut = kBuilder.CreateBut(kBut.m_iId, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                             (kPrefix + "Over").c_str(), nullptr, nullptr);
        if (pkBut && kBut.m_uiTip) {
            pkBut->SetTooltipWin(GetSharedTooltipWin());
            pkBut->SetTooltipText(SlotText2(kBut.m_uiTip));
        }
    }
    const struct {
        const char* m_pcPrefix;
        std::int32_t m_iId;
        std::uint32_t m_uiTip;
        Button m_eButton;
    } kBetButtons[] = {{"BetOne", CMD_BET_ONE, 0x1883316f, kBtnBetOne},
                       {"BetEight", CMD_BET_EIGHT, 0x25bb707a, kBtnBetEight},
                       {"CancelOneBet", CMD_CANCEL_ONE, 0xb4d603b3, kBtnCancelOne},
                       {"Spin", CMD_SPIN, 0xfc13301a, kBtnSpin},
                       {"Stop", CMD_STOP, 0xfc15361e, kBtnStop},
                       {"Reset", CMD_RESET, 0xf0592831, kBtnReset}};
    for (const auto& kBut : kBetButtons) {
        RkWinBut* pkBut = kBuilder.CreateButByPrefix(kBut.m_iId, kBut.m_pcPrefix, nullptr, 0);
        if (pkBut) {
            pkBut->SetTooltipWin(GetSharedTooltipWin());
            pkBut->SetTooltipText(SlotText2(kBut.m_uiTip));
            // The click sound is off because these actions play their own sound when they take
            // effect: a bet in AddBet, a spin once OnSpinReply accepts it, a stop once the symbols
            // arrive. Keys therefore sound the same as the mouse.
            pkBut->SetClickSound(false);
        }
        // Stored even when null; the users of m_apkButtons test the pointer, while m_abEnabled
        // goes on tracking the state.
        m_apkButtons[kBut.m_eButton] = pkBut;
    }
    for (std::size_t i = 0; i < m_apkUnitAmounts.size(); ++i) {
        std::snprintf(acName, sizeof(acName), "Coin%.2d", static_cast<int>(i + 1));
        m_apkUnitAmounts[i] = kBuilder.CreateTextAtNode(acName, "", kSlotWhite, 5);
        if (m_apkUnitAmounts[i]) {
            m_apkUnitAmounts[i]->SetFont(GetFontByIndex(7));
        }
    }
    for (std::size_t i = 0; i < kLineCount; ++i) {
        std::snprintf(acName, sizeof(acName), "LineDarkLight%.2d", static_cast<int>(i + 1));
        // The unlit lines never change after this, so no pointer to them is kept, unlike the
        // highlights below.
        kBuilder.CreateSpr(acName, nullptr);
    }
    for (std::size_t i = 0; i < kLineCount; ++i) {
        std::snprintf(acName, sizeof(acName), "LineHighLight%.2d", static_cast<int>(i + 1));
        m_apkLineLights[i] = kBuilder.CreateSpr(acName, nullptr);
    }
    if (RkWinSpr* pkBase = kBuilder.CreateSpr("BaseSlot", nullptr)) {
        pkBase->Enable(false);
    }
    for (std::size_t k = 0; k < kCellCount; ++k) {
        std::snprintf(acName, sizeof(acName), "Slot%.2d", static_cast<int>(k + 1));
        m_akCells[k].Bind(kBuilder, acName, kSlotTopSpeed, kSlotSpinUp);
    }
    for (std::size_t k = 0; k < kCellCount; ++k) {
        std::snprintf(acName, sizeof(acName), "SlotHighLight%.2d", static_cast<int>(k + 1));
        m_apkCellLights[k] = kBuilder.CreateSpr(acName, nullptr);
    }
    for (std::size_t i = 0; i < m_apkMarkers.size(); ++i) {
        std::snprintf(acName, sizeof(acName), "Bet%.2d", static_cast<int>(i + 1));
        m_apkMarkers[i] = kBuilder.CreateSpr(acName, nullptr);
        if (m_apkMarkers[i]) {
            m_apkMarkers[i]->Enable(false);
        }
    }
    // The digit positions: each its own sprite, with the digit over it.
    std::array<std::string, 8> akBetNodes{"BetCoin08"}, akWinNodes{"ShareCoin08"};
    for (int i = 1; i <= 7; ++i) {
        akBetNodes[static_cast<std::size_t>(i)] = "BetCoin0" + std::to_string(i);
        akWinNodes[static_cast<std::size_t>(i)] = "ShareCoin0" + std::to_string(i);
    }
    std::array<std::string, 12> akCoinNodes;
    for (std::size_t i = 0; i < akCoinNodes.size(); ++i) {
        std::snprintf(acName, sizeof(acName), "MyMoney%.2d", static_cast<int>(i + 1));
        akCoinNodes[i] = acName;
    }
    // Creates one sprite per node name and takes the array size from its argument, so the 8 and 12
    // digit rows can share it. Entries keep the order of the names.
    const auto places = [&kBuilder](const auto& akNodes) {
        std::array<RkWinSpr*, std::tuple_size_v<std::decay_t<decltype(akNodes)>>> apkPlaces{};
        for (std::size_t i = 0; i < akNodes.size(); ++i) {
            apkPlaces[i] = kBuilder.CreateSpr(akNodes[i].c_str(), nullptr);
        }
        return apkPlaces;
    };
    const std::array<RkWinSpr*, 8> apkBetPlaces = places(akBetNodes);
    const std::array<RkWinSpr*, 8> apkWinPlaces = places(akWinNodes);
    const std::array<RkWinSpr*, 12> apkCoinPlaces = places(akCoinNodes);
    NiNodePtr spDigits;
    if (LoadLayout(kDigitLayoutFile, spDigits)) {
        MakeDigitRow(spDigits, "BetMoneyNum", apkBetPlaces, m_apkBetDigits);
        MakeDigitRow(spDigits, "BetMoneyNum", apkWinPlaces, m_apkWinDigits);
        MakeDigitRow(spDigits, "Num", apkCoinPlaces, m_apkCoinDigits);
    }
    for (std::size_t i = 0; i < kEffectCount; ++i) {
        m_aupEffects[i] = PlacedEffect::FromEffectFile(kEffectFiles[i]);
    }
    if (PlacedEffect* pkOneLine = m_aupEffects[kOneLine].get()) {
        // An axis of half a unit: the turn shrinks the effect too, by a quarter along the
        // axis and by half across it.
        NiMatrix3 kTurn;
        kTurn.MakeRotation(std::numbers::pi_v<float> / 2.0f, 0.0f, 0.5f, 0.0f);
        pkOneLine->SetTurn(kTurn);
    }
    // An empty text on the panel that serves only as the point the effects are played on. Without
    // it no effect starts.
    m_pkEffectAnchor = kBuilder.CreateTextAtNode("Panel01", "", kSlotWhite, 0);
    if (m_pkEffectAnchor) {
        m_pkEffectAnchor->SetFont(GetFontByIndex(7));
        m_pkEffectAnchor->Enable(false);
        if (PlacedEffect* pkIdle = m_aupEffects[kLeverIdle].get()) {
            // The idle lever is started once here; later code only hides and shows it, so it is
            // not played again for each spin.
            pkIdle->PlayAt(m_pkEffectAnchor, kSlotLeverIdleAt, GetApplicationTime());
        }
    }
    // Comes after the sprites, cells and effects exist, since it sets the starting look of all of
    // them. The bet unit and the coins follow later through StartMachine.
    ResetMachine();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

SlotMachineWin::Effect SlotMachineWin::ResultEffect(std::uint8_t ucLines, std::uint8_t ucFlags) {
    if (ucFlags & 4) {
        return kJackpot;
    }
    if (ucFlags & 1) {
        return kAllLines;
    }
    if (ucLines != 0) {
        return kOneLine;
    }
    if (ucFlags & 2) {
        return kCentre;
    }
    return kEffectCount;
}

// ---- the stake -----------------------------------------------------------------------------

bool SlotMachineWin::IsMarkerShown(std::size_t uiMarker) const {
    return uiMarker < m_abMarkers.size() && m_abMarkers[uiMarker];
}

float SlotMachineWin::GetLineAlpha(std::size_t uiLine) const {
    return uiLine < kLineCount ? m_afLineAlpha[uiLine] : 0.0f;
}

float SlotMachineWin::GetCellAlpha(std::size_t uiCell) const {
    return uiCell < kCellCount ? m_afCellAlpha[uiCell] : 0.0f;
}

namespace {

// Keeps the flag and the sprite in step; the flag is written even without a sprite. An index
// outside 0 to kMostBets - 1 is ignored.
void ShowMarker(std::array<RkWinSpr*, SlotMachineWin::kMostBets>& apk, std::array<bool, SlotMachineWin::kMostBets>& ab,
                std::int32_t iIndex, bool bShow) {
    if (iIndex < 0 || iIndex >= SlotMachineWin::kMostBets) {
        return;
    }
    ab[static_cast<std::size_t>(iIndex)] = bShow;
    if (RkWinSpr* pkMarker = apk[static_cast<std::size_t>(iIndex)]) {
        pkMarker->Show(bShow);
    }
}

} // namespace

// Moves money between m_lCoins and m_lBetTotal in whole units and keeps m_iBetIndex at the last
// placed bet, -1 for none, so the total is (m_iBetIndex + 1) times the unit. Bets change only
// before a spin is requested. Paths that break end in RefreshButtons, which also sets the state;
// paths that return leave state and clocks alone.
void SlotMachineWin::AddBet(std::int32_t iKind) {
    if ((m_iState != kNoBet && m_iState != kReady) || !MHDiceGameTask::Find()) {
        return;
    }
    // Widened to signed 64 bits so that the products and subtractions below are not done in
    // unsigned 32-bit arithmetic.
    const auto lUnit = static_cast<std::int64_t>(m_uiBetUnit);
    switch (iKind) {
    case kBetOne:
        if (m_lCoins >= lUnit) {
            if (m_iBetIndex == kMostBets - 1) {
                ShowGambleNotice(SlotGame(m_pkOwnerFrameWork), SlotText2(kFullStakeText));
                // Returning here skips RefreshButtons, so a refused bet does not put off the
                // automatic spin.
                return;
            }
            m_lBetTotal += lUnit;
            m_lCoins -= lUnit;
            ++m_iBetIndex;
            ShowMarker(m_apkMarkers, m_abMarkers, m_iBetIndex, true);
            m_bBetPlaced = true;
            PlaySlotSound(kSlotBetSound);
        }
        break;
    case kCancelOne:
        if (m_iBetIndex == -1) {
            return;
        }
        m_lBetTotal -= lUnit;
        m_lCoins += lUnit;
        // The marker of the last bet has to go before the index is lowered, or the wrong one would
        // be hidden.
        ShowMarker(m_apkMarkers, m_abMarkers, m_iBetIndex, false);
        --m_iBetIndex;
        PlaySlotSound(kSlotCancelSound);
        break;
    case kBetEight: {
        if (m_iBetIndex == kMostBets - 1) {
            ShowGambleNotice(SlotGame(m_pkOwnerFrameWork), SlotText2(kFullStakeText));
            return;
        }
        // Takes eight bets or whatever still fits under kMostBets: with the index at kMostBets -
        // 4, three places are left and n is 3.
        std::int64_t n = m_iBetIndex + 8 < kMostBets ? 8 : kMostBets - 1 - m_iBetIndex;
        // Cuts the number down to what the coins pay for: at a unit of 100 and 350 coins, n
        // becomes 3. The test for a positive unit also keeps the division from dividing by zero.
        if (lUnit > 0 && m_lCoins < n * lUnit) {
            n = m_lCoins / lUnit;
        }
        m_lBetTotal += n * lUnit;
        m_lCoins -= n * lUnit;
        for (std::int64_t i = 0; i < n; ++i) {
            // The index still names the old last bet here, so the new markers start one above it;
            // it is raised only after the loop.
            ShowMarker(m_apkMarkers, m_abMarkers, m_iBetIndex + 1 + static_cast<std::int32_t>(i), true);
        }
        m_iBetIndex += static_cast<std::int32_t>(n);
        m_bBetPlaced = true;
        PlaySlotSound(kSlotFullBetSound);
        break;
    }
    case kClear:
        ClearBets();
        break;
    // Places the previous stake again, guided by m_iBetIndex, which survives the spin. The total
    // is assigned, not added to, and nothing is refunded, so the caller must already have written
    // off the old stake, as ShowResult does.
    case kRebet: {
        for (std::int32_t i = 0; i < kMostBets; ++i) {
            ShowMarker(m_apkMarkers, m_abMarkers, i, false);
        }
        std::int64_t n = m_iBetIndex + 1;
        if (lUnit > 0 && m_lCoins < n * lUnit) {
            n = m_lCoins / lUnit;
        }
        m_lBetTotal = n * lUnit;
        m_lCoins -= m_lBetTotal;
        for (std::int64_t i = 0; i < n; ++i) {
            ShowMarker(m_apkMarkers, m_abMarkers, static_cast<std::int32_t>(i), true);
        }
        // With too few coins the stake shrinks: ten bets of 100 against 450 coins become four, and
        // the index ends at 3. If not even one can be paid it becomes -1, and RefreshButtons goes
        // back to kNoBet.
        m_iBetIndex = static_cast<std::int32_t>(n) - 1;
        break;
    }
    default:
        return;
    }
    RefreshButtons();
}

// Gives the whole stake back to the coins. It leaves state and buttons as they are; AddBet follows
// it with RefreshButtons.
void SlotMachineWin::ClearBets() {
    m_lCoins += m_lBetTotal;
    m_lBetTotal = 0;
    m_iBetIndex = -1;
    for (std::int32_t i = 0; i < kMostBets; ++i) {
        ShowMarker(m_apkMarkers, m_abMarkers, i, false);
    }
    PlaySlotSound(kSlotResetSound);
}

// Derives both the buttons and the state from m_iBetIndex: -1 means kNoBet, anything else kReady.
// It must run after each change of the stake, since Spin only starts from kReady.
void SlotMachineWin::RefreshButtons() {
    if (m_iBetIndex == -1) {
        EnableButton(kBtnBetOne, true);
        EnableButton(kBtnBetEight, true);
        for (Button eButton : {kBtnCancelOne, kBtnReset, kBtnSpin, kBtnStop}) {
            EnableButton(eButton, false);
        }
        m_iState = kNoBet;
        m_bStepFresh = true;
        // Makes Update start the idle clock anew on its next kNoBet frame, so that time from an
        // earlier wait does not count.
        m_bIdleArmed = false;
        m_bBetPlaced = false;
        return;
    }
    for (Button eButton : {kBtnBetOne, kBtnBetEight, kBtnReset, kBtnSpin, kBtnCancelOne}) {
        EnableButton(eButton, true);
    }
    // Makes Update restart the state clock, so the delay before the automatic spin is counted from
    // the latest change of the stake.
    m_bStepFresh = true;
    m_iState = kReady;
}

void SlotMachineWin::EnableButton(Button eButton, bool bEnable) {
    // ProcessInput reads this flag rather than the button, so the keys obey the same lock as the
    // mouse.
    m_abEnabled[eButton] = bEnable;
    if (RkWinBut* pkBut = m_apkButtons[eButton]) {
        pkBut->Enable(bEnable);
    }
}

std::array<std::uint8_t, 4> SlotMachineWin::PackSpinLines(std::int32_t iBetIndex) {
    std::array<std::uint8_t, kLineCount> aucCounts{};
    for (std::int32_t k = 0; k <= iBetIndex && k < kMostBets; ++k) {
        ++aucCounts[static_cast<std::size_t>(k % 8)];
    }
    const auto Pair = [&aucCounts](std::size_t uiLow, std::size_t uiHigh) {
        // The first argument fills bits 0 to 2 and the second bits 3 to 5. Three bits hold at most
        // 7, so a count of 8 would be sent as 0.
        return static_cast<std::uint8_t>((aucCounts[uiLow] & 7) | (aucCounts[uiHigh] & 7) << 3);
    };
    // The order of the pairs is part of the message layout and differs from the bit order of the
    // lines byte that comes back in OnOutcome.
    return {Pair(2, 1), Pair(0, 4), Pair(5, 6), Pair(3, 7)};
}

const std::array<std::uint8_t, 3>& SlotMachineWin::LineCells(std::size_t uiBit) {
    return kLineCellTable[uiBit % kLineCount];
}

void SlotMachineWin::Spin() {
    if (m_iState != kReady) {
        return;
    }
    // The state changes before the request goes out, so a second press or the automatic spin sends
    // nothing more until OnSpinReply answers.
    m_iState = kSpinRequested;
    if (MHDiceGameTask::Find() && m_iBetIndex >= 0) {
        const std::array<std::uint8_t, 4> aucBody = PackSpinLines(m_iBetIndex);
        SendGambleRequest(kSlotSpinCommand, aucBody.data(), static_cast<std::uint32_t>(aucBody.size()));
    }
}

void SlotMachineWin::SendStop() {
    const std::uint8_t ucBody = 0;
    SendGambleRequest(kSlotStopCommand, &ucBody, 1);
}

// Before a spin the request goes out at once. During one, only a flag in the task's gamble state
// is toggled, which Update acts on when the machine is back in kNoBet or kReady.
void SlotMachineWin::RequestExit() {
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    if (pkTask && m_iState != kNoBet && m_iState != kReady) {
        // A spin is under way: leave once it is over (a second press changes the mind).
        pkTask->GetGamble().m_bSlotExitPending = !pkTask->GetGamble().m_bSlotExitPending;
        return;
    }
    const std::uint8_t ucBody = 0;
    SendGambleRequest(kSlotExitCommand, &ucBody, 1);
}

// ---- commands and keys ---------------------------------------------------------------------

void SlotMachineWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (!MHDiceGameTask::Find()) {
        return;
    }
    GameFrameWork* pkGame = SlotGame(m_pkOwnerFrameWork);
    switch (iId) {
    case CMD_MIN:
        if (pkGame) {
            pkGame->SwapSlotMachineWin();
        }
        return;
    case CMD_EXIT:
        RequestExit();
        return;
    case CMD_SPIN:
        Spin();
        return;
    case CMD_BET_ONE:
        AddBet(kBetOne);
        return;
    case CMD_CANCEL_ONE:
        AddBet(kCancelOne);
        return;
    case CMD_BET_EIGHT:
        AddBet(kBetEight);
        return;
    case CMD_RESET:
        AddBet(kClear);
        return;
    case CMD_STOP:
        // A stop is ignored until the reels have turned for longer than kStopAllowedAfter; the
        // space key in ProcessInput applies the same limit.
        if (m_iState == kSpinning && m_fStateElapsed > kStopAllowedAfter) {
            SendStop();
        }
        return;
    case CMD_HELP:
        if (pkGame) {
            dicewin::ShowOrFront(pkGame->GetWin(GameWinSlot::GBSlotHelpWin));
        }
        return;
    case CMD_RANKING: {
        const std::uint8_t ucBody = 0;
        SendGambleRequest(kSlotRankCommand, &ucBody, 1);
        return;
    }
    default:
        return;
    }
}

// Gives a key press the look of a click: the button drops to 0.3 alpha at once, and Update eases
// it back to 1 over 0.3 seconds.
void SlotMachineWin::PressKey(Button eButton) {
    m_akFades[eButton].StartEase(kSlotPressFadeFrom, 1.0f, kSlotPressFadeTime);
    if (RkWinBut* pkBut = m_apkButtons[eButton]) {
        pkBut->SetAlpha(kSlotPressFadeFrom);
    }
}

void SlotMachineWin::ProcessInput(bool& bTook) {
    RkWinFrame::ProcessInput(bTook);
    GameFrameWork* pkGame = SlotGame(m_pkOwnerFrameWork);
    // While the player is typing in the chat, arrows and space belong to the text and must not
    // place bets or spin.
    if (pkGame && pkGame->IsChatInputActive()) {
        return;
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    const NiInputKeyboard* pkKeys = pkMgr ? pkMgr->GetKeyboard() : nullptr;
    if (!pkKeys) {
        return;
    }
    if (m_iState == kNoBet || m_iState == kReady) {
        const struct {
            std::uint32_t m_uiKey;
            Button m_eButton;
            std::int32_t m_iKind;
        } kKeys[] = {{KEY_UP, kBtnBetOne, kBetOne},
                     {KEY_DOWN, kBtnCancelOne, kCancelOne},
                     {KEY_LEFT, kBtnReset, kClear},
                     {KEY_RIGHT, kBtnBetEight, kBetEight}};
        for (const auto& kKey : kKeys) {
            if (!pkKeys->KeyWentDown(kKey.m_uiKey)) {
                continue;
            }
            // A key whose button is disabled ends the handling for this frame, so later keys and
            // space are not looked at either.
            if (!m_abEnabled[kKey.m_eButton]) {
                return;
            }
            AddBet(kKey.m_iKind);
            PressKey(kKey.m_eButton);
        }
    }
    if (!pkKeys->KeyWentDown(KEY_SPACE)) {
        return;
    }
    // Space has two uses, told apart by the state: it spins from kReady and stops a spin that has
    // run long enough. The arrow keys above may just have changed the state in this same frame.
    if (m_iState == kReady) {
        if (!m_abEnabled[kBtnSpin]) {
            return;
        }
        Spin();
        PressKey(kBtnSpin);
    } else if (m_iState == kSpinning && m_fStateElapsed > kStopAllowedAfter) {
        if (!m_abEnabled[kBtnStop]) {
            return;
        }
        SendStop();
        PressKey(kBtnStop);
    }
}

// ---- messages ------------------------------------------------------------------------------

void SlotMachineWin::StartMachine(std::uint32_t uiBetUnit, std::uint64_t ulCoins) {
    // The order matters: ResetMachine reads the unit for the coin sprite and the title, and it
    // zeroes the coins, so the unit is set before it and the coins after it.
    m_uiBetUnit = uiBetUnit;
    ResetMachine();
    m_lCoins = static_cast<std::int64_t>(ulCoins);
}

// Brings money, bets, cells, lights and effects back to the state without a bet. m_uiBetUnit is
// the one setting it reads and keeps.
void SlotMachineWin::ResetMachine() {
    m_lCoins = m_lShownCoins = m_lBetTotal = m_lShownBet = m_lWinAmount = m_lShownWin = 0;
    WriteCounter(0, m_apkCoinDigits);
    WriteCounter(0, m_apkBetDigits);
    WriteCounter(0, m_apkWinDigits);
    m_iBetIndex = -1;
    m_bIdleArmed = false;
    m_bBetPlaced = false;
    m_bResultPending = false;
    m_fDimAlpha = 1.0f;
    m_iState = kNoBet;
    m_uiStopCount = 0;
    // Must stay in the order of m_apkUnitSprites. A unit that is none of the three hides all the
    // coin sprites.
    const std::array<std::uint32_t, 3> auiUnits = {10, 100, 500};
    for (std::size_t i = 0; i < auiUnits.size(); ++i) {
        if (m_apkUnitSprites[i]) {
            m_apkUnitSprites[i]->Show(auiUnits[i] == m_uiBetUnit);
        }
    }
    if (m_pkTitle2) {
        char acText[256];
        // The text itself is the format and receives one int, so its wording must keep to a single
        // integer placeholder. Longer results are cut to the buffer.
        std::snprintf(acText, sizeof(acText), SlotText2(kBetUnitText), static_cast<int>(m_uiBetUnit));
        m_pkTitle2->SetText(acText);
    }
    EnableButton(kBtnBetOne, true);
    EnableButton(kBtnBetEight, true);
    for (Button eButton : {kBtnCancelOne, kBtnReset, kBtnSpin, kBtnStop}) {
        EnableButton(eButton, false);
    }
    for (EaseRamp& kFade : m_akFades) {
        // Replaces any fade still under way with a very short one from 0.99, so no button stays
        // dimmed from the machine before.
        kFade.StartEase(0.99f, 1.0f, 0.1f);
    }
    for (SlotReelCell& kCell : m_akCells) {
        kCell.Reset();
        if (RkWinSpr* pkSprite = kCell.GetSprite()) {
            pkSprite->SetAlpha(1.0f);
        }
    }
    for (std::int32_t i = 0; i < kMostBets; ++i) {
        ShowMarker(m_apkMarkers, m_abMarkers, i, false);
    }
    SetHighlights(0.0f);
    // A machine ended during a spin keeps no pulled lever nor a result's banner.
    for (Effect eEffect : {kOneLine, kAllLines, kCentre, kJackpot, kLeverAction}) {
        if (PlacedEffect* pkEffect = m_aupEffects[eEffect].get(); pkEffect && pkEffect->IsPlaying()) {
            pkEffect->Stop();
        }
    }
    if (PlacedEffect* pkIdle = m_aupEffects[kLeverIdle].get()) {
        pkIdle->Show(true);
    }
}

// Only counts while a request is open. A refusal returns to kReady with the stake untouched; an
// acceptance locks the bets and leaves the start of the reels to Update.
void SlotMachineWin::OnSpinReply(bool bAccepted) {
    if (m_iState != kSpinRequested) {
        return;
    }
    if (!bAccepted) {
        m_iState = kReady;
        return;
    }
    m_iState = kSpinAccepted;
    // In kSpinning this flag means that the automatic stop has not been sent yet.
    m_bStepFresh = true;
    for (Button eButton : {kBtnBetOne, kBtnBetEight, kBtnCancelOne, kBtnReset, kBtnSpin}) {
        EnableButton(eButton, false);
    }
    EnableButton(kBtnStop, true);
    PlaySlotSound(kSlotSpinSound);
}

// Stores the nine final symbols and hands over to the stopping phase. Symbols that arrive in any
// other state are dropped, so a second set cannot change cells that are already stopping.
void SlotMachineWin::OnSymbols(const std::uint8_t (&aucSymbols)[9]) {
    if (m_iState != kSpinning) {
        return;
    }
    for (std::size_t k = 0; k < kCellCount; ++k) {
        m_auiResult[k] = aucSymbols[k];
    }
    m_iState = kStopping;
    // In kStopping this flag tells Update to stop the first cell at once instead of waiting for an
    // interval.
    m_bStepFresh = true;
    EnableButton(kBtnStop, false);
    PlaySlotSound(kSlotStopSound);
}

// Only records the outcome; ShowResult does the showing and the paying. m_bResultPending is what
// lets its clock run. Update clears that flag just before it reports the reels stopped, so the
// outcome has to arrive after that report.
void SlotMachineWin::OnOutcome(std::uint32_t uiWin, std::uint8_t ucLines, std::uint8_t ucFlags) {
    m_bResultPending = true;
    m_ucResultLines = ucLines;
    m_ucResultFlags = ucFlags;
    // Setting both values makes the win appear at once instead of rolling up. Once ShowResult has
    // credited it, m_lWinAmount drops to 0 and the shown figure follows.
    m_lWinAmount = m_lShownWin = static_cast<std::int64_t>(uiWin);
    WriteCounter(m_lShownWin, m_apkWinDigits);
}

// Maps a unit to its text from the largest down: 500 is the first, 10 the third. Other units are
// ignored.
void SlotMachineWin::SetUnitAmount(std::uint16_t usUnit, std::uint32_t uiAmount) {
    std::size_t uiIndex = 0;
    switch (usUnit) {
    case 500:
        uiIndex = 0;
        break;
    case 100:
        uiIndex = 1;
        break;
    case 10:
        uiIndex = 2;
        break;
    default:
        return;
    }
    if (RkWinText* pkText = m_apkUnitAmounts[uiIndex]) {
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(uiAmount));
        pkText->SetText(acText);
    }
}

// Locks leaving through the gamble window's balance view. Update turns it off when the reels start
// and ShowResult turns it on again after the result; without that view it does nothing.
void SlotMachineWin::EnableLeave(bool bEnable) {
    GameFrameWork* pkGame = SlotGame(m_pkOwnerFrameWork);
    if (auto* pkView = pkGame ? pkGame->GetView<IGambleBalanceView>(GameWinSlot::GambleWin) : nullptr) {
        pkView->EnableLeave(bEnable);
    }
}

// ---- the frame -----------------------------------------------------------------------------

void SlotMachineWin::SetHighlights(float fAlpha) {
    for (std::size_t i = 0; i < kLineCount; ++i) {
        m_afLineAlpha[i] = fAlpha;
        if (m_apkLineLights[i]) {
            m_apkLineLights[i]->SetAlpha(fAlpha);
        }
    }
    for (std::size_t k = 0; k < kCellCount; ++k) {
        m_afCellAlpha[k] = fAlpha;
        if (m_apkCellLights[k]) {
            m_apkCellLights[k]->SetAlpha(fAlpha);
        }
    }
}

// Moves the phase up and down at 2 per second, so one full blink takes about a second. The
// direction turns only after a limit is passed, so the value can lie slightly outside 0 to 1: from
// 0.99 a step of 0.016 seconds gives 1.022, and then it falls.
void SlotMachineWin::StepBlink(float fDelta) {
    if (m_bBlinkRising) {
        m_fBlinkPhase += 2.0f * fDelta;
        if (m_fBlinkPhase > 1.0f) {
            m_bBlinkRising = false;
        }
    } else {
        m_fBlinkPhase -= 2.0f * fDelta;
        if (m_fBlinkPhase < 0.0f) {
            m_bBlinkRising = true;
        }
    }
}

void SlotMachineWin::RestartStateClock(float fTime) {
    m_fStateStart = fTime;
    m_fStateElapsed = 0.0f;
    m_fStateDelta = 0.0f;
}

// Derives the delta from the previous elapsed time: started at 10 with 0.50 elapsed, a call at
// 10.52 gives 0.52 elapsed and a delta of 0.02. A second call with the same time would make the
// delta 0 and stall the fades and the blinking.
void SlotMachineWin::AdvanceStateClock(float fTime) {
    const float fElapsed = fTime - m_fStateStart;
    m_fStateDelta = fElapsed - m_fStateElapsed;
    m_fStateElapsed = fElapsed;
}

// A separate clock for inactivity, because the state clock restarts whenever the stake changes.
void SlotMachineWin::RestartIdleClock(float fTime) {
    m_fIdleStart = fTime;
    m_fIdleElapsed = 0.0f;
    m_fIdleDelta = 0.0f;
}

void SlotMachineWin::AdvanceIdleClock(float fTime) {
    const float fElapsed = fTime - m_fIdleStart;
    m_fIdleDelta = fElapsed - m_fIdleElapsed;
    m_fIdleElapsed = fElapsed;
}

// The step taken once per frame: cells first, then the work of the current state, then fades,
// result effects and counters. Without a gamble task only the base window is updated.
void SlotMachineWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    if (!pkTask) {
        return;
    }
    GameFrameWork* pkGame = SlotGame(m_pkOwnerFrameWork);
    GambleHouseState& kGamble = pkTask->GetGamble();
    for (SlotReelCell& kCell : m_akCells) {
        kCell.Step(fTime);
    }
    switch (m_iState) {
    case kNoBet:
        if (kGamble.m_bSlotExitPending) {
            RequestExit();
        }
        // In kNoBet an armed flag means the idle clock is running. The first frame takes the other
        // branch, which starts the clock and asks for a bet.
        if (m_bIdleArmed) {
            if (m_fIdleElapsed > kIdleLimit && !m_bBetPlaced) {
                ShowGambleNotice(pkGame, SlotText2(kIdleExitText));
                RequestExit();
                // Disarming restarts the wait, so if the window stays open the next exit request
                // comes only after another kIdleLimit.
                m_bIdleArmed = false;
            }
            AdvanceIdleClock(fTime);
            StepBlink(m_fIdleDelta);
            SetHighlights(m_fBlinkPhase);
        } else {
            RestartIdleClock(fTime);
            m_bResultPending = false;
            m_bStepFresh = true;
            m_bIdleArmed = true;
            if (m_iBetIndex == -1 && !kGamble.m_bSlotExitPending) {
                ShowGambleNotice(pkGame, SlotText2(kPlaceBetText));
            }
        }
        break;
    case kReady:
        if (m_bStepFresh) {
            RestartStateClock(fTime);
            m_bStepFresh = false;
            SetHighlights(0.0f);
            break;
        }
        // The flag works the other way round here than in kNoBet: set means the idle clock still
        // has to be started. Arriving from kNoBet or from a result with it set runs this branch
        // once, which also sends an exit put off during the spin.
        if (m_bIdleArmed) {
            RestartIdleClock(fTime);
            m_bIdleArmed = false;
            if (kGamble.m_bSlotExitPending) {
                const std::uint8_t ucBody = 0;
                SendGambleRequest(202, &ucBody, 1);
            }
        } else {
            // This applies to a stake that was only carried over by kRebet. Once the player has
            // bet, m_bBetPlaced is set and the automatic spin takes over instead.
            if (m_fIdleElapsed > kIdleLimit && !m_bBetPlaced) {
                ShowGambleNotice(pkGame, SlotText2(kIdleExitText));
                RequestExit();
                m_bIdleArmed = true;
            }
            AdvanceIdleClock(fTime);
        }
        // Spins by itself when the player has placed a bet and then left it alone for
        // kAutoSpinDelay. A stake carried over from the last round does not count.
        if (m_fStateElapsed > kAutoSpinDelay && m_bBetPlaced) {
            Spin();
            // If the request is refused, the state returns to kReady; the restarted clock makes
            // the next attempt wait the full delay instead of following at once.
            RestartStateClock(fTime);
        }
        AdvanceStateClock(fTime);
        break;
    case kSpinRequested:
        break;
    case kSpinAccepted:
        for (SlotReelCell& kCell : m_akCells) {
            kCell.StartSpin();
        }
        m_iState = kSpinning;
        RestartStateClock(fTime);
        if (PlacedEffect* pkAction = m_aupEffects[kLeverAction].get(); pkAction && m_pkEffectAnchor) {
            pkAction->PlayAt(m_pkEffectAnchor, kSlotLeverActionAt, fTime);
            // The idle lever is hidden only when the pulled one really plays, so the lever does
            // not vanish if that effect is missing.
            if (PlacedEffect* pkIdle = m_aupEffects[kLeverIdle].get()) {
                pkIdle->Show(false);
            }
        }
        PlaySlotSound(kSlotReelStartSound);
        EnableLeave(false);
        break;
    case kSpinning:
        // The clock runs up to kAutoStopAfter and then stands still. From there the fresh flag
        // lets the automatic stop go out just once while the symbols are awaited.
        if (m_fStateElapsed <= kAutoStopAfter) {
            AdvanceStateClock(fTime);
        } else if (m_bStepFresh) {
            m_bStepFresh = false;
            SendStop();
        }
        if (PlacedEffect* pkAction = m_aupEffects[kLeverAction].get(); pkAction && pkAction->IsPlaying()) {
            // When the effect reports its end by returning false, the idle lever hidden at the
            // start of the spin comes back.
            if (!pkAction->Update(fTime)) {
                if (PlacedEffect* pkIdle = m_aupEffects[kLeverIdle].get()) {
                    pkIdle->Show(true);
                }
            }
        }
        break;
    case kStopping:
        // The first cell stops on the first frame of this state and the others follow a little
        // over a second apart, in the order of kStopOrder. The ninth stops after about 8 seconds,
        // and the result begins about a second later.
        if (m_bStepFresh) {
            RestartStateClock(fTime);
            m_akCells[kStopOrder[0]].StopAt(m_auiResult[kStopOrder[0]]);
            m_uiStopCount = 1;
            m_bStepFresh = false;
            break;
        }
        if (m_fStateElapsed > kSlotStopInterval) {
            RestartStateClock(fTime);
            if (m_uiStopCount == kCellCount) {
                m_uiStopCount = 0;
                m_iState = kResult;
                m_bStepFresh = true;
                // Cleared before the report is sent, so an outcome left from earlier cannot be
                // taken for the one this report asks for.
                m_bResultPending = false;
                const std::uint8_t ucBody = 0;
                SendGambleRequest(kSlotAllStoppedCommand, &ucBody, 1);
                return;
            }
            // With a single cell left, the interface sound group is released once, just before
            // that cell is told to stop.
            if (m_uiStopCount == kCellCount - 1) {
                if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
                    if (SoundGroupInterface* pkGroup = pkSound->GetInterfaceGroup()) {
                        pkGroup->ReleaseAll();
                    }
                }
            }
            const std::uint8_t ucCell = kStopOrder[m_uiStopCount];
            m_akCells[ucCell].StopAt(m_auiResult[ucCell]);
            ++m_uiStopCount;
        } else {
            AdvanceStateClock(fTime);
        }
        break;
    case kResult:
        // Cleared before each call, so ShowResult cannot rely on this flag staying set from one
        // frame to the next.
        m_bIdleArmed = false;
        ShowResult(fTime);
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        if (m_akFades[i].GetRemaining() > 0.0f) {
            // Fades run on the state clock's delta, so a restart of that clock holds them for a
            // frame. A finished ramp leaves its button at full alpha.
            m_akFades[i].StepEase(m_fStateDelta);
        }
        const float fAlpha = m_akFades[i].GetRemaining() > 0.0f ? m_akFades[i].GetValue() : 1.0f;
        if (m_apkButtons[i]) {
            m_apkButtons[i]->SetAlpha(fAlpha);
        }
    }
    // A result's effect leaves the machine once it has run.
    for (Effect eEffect : {kOneLine, kAllLines, kCentre, kJackpot}) {
        if (PlacedEffect* pkEffect = m_aupEffects[eEffect].get(); pkEffect && pkEffect->IsPlaying()) {
            pkEffect->Update(fTime);
        }
    }
    // The money fields change at once, while the shown values are brought after them here frame by
    // frame, each pair with its own digits.
    RollCounter(m_lShownCoins, m_lCoins, m_apkCoinDigits);
    RollCounter(m_lShownBet, m_lBetTotal, m_apkBetDigits);
    RollCounter(m_lShownWin, m_lWinAmount, m_apkWinDigits);
}

// Plays the result along the state clock, with the latest phase tested first. Lights, blinking and
// dimming are worked out anew on each frame, while the effect and sound are tied to m_bStepFresh
// and happen once.
void SlotMachineWin::ShowResult(float fTime) {
    if (m_fStateElapsed > kSlotRebetAfter) {
        m_fDimAlpha = 1.0f;
        m_uiStopCount = 0;
        // Set before AddBet below, which ignores calls in any state but kNoBet and kReady. AddBet
        // then settles the state through RefreshButtons.
        m_iState = kNoBet;
        m_bStepFresh = true;
        m_bIdleArmed = true;
        // The repeated stake is not a bet by the player, so it must not start the automatic spin;
        // the idle limit applies until the player changes something.
        m_bBetPlaced = false;
        SetHighlights(0.0f);
        for (SlotReelCell& kCell : m_akCells) {
            if (RkWinSpr* pkSprite = kCell.GetSprite()) {
                pkSprite->SetAlpha(1.0f);
            }
        }
        // The old stake was spent on the spin and is dropped without a refund. AddBet then pays
        // the new one from the coins, to which the win was added in the earlier phase.
        m_lBetTotal = 0;
        AddBet(kRebet);
        EnableLeave(true);
        return;
    }
    if (m_fStateElapsed > kSlotCreditAfter && !m_bIdleArmed) {
        m_lCoins += m_lWinAmount;
        // Zeroing the win is what makes it count once. Update clears m_bIdleArmed before each
        // call, so this block runs on every frame between 5 and 6.5 seconds and adds 0 after the
        // first.
        m_lWinAmount = 0;
        m_bIdleArmed = true;
    }
    StepBlink(m_fStateDelta);
    // Until OnOutcome has been called the clock is held at zero, so the 1.5, 5 and 6.5 seconds
    // count from the outcome and not from the last reel.
    if (!m_bResultPending) {
        m_fStateStart = fTime;
        m_fStateElapsed = 0.0f;
        m_fStateDelta = 0.0f;
        return;
    }
    if (m_fStateElapsed > kSlotLightsAfter) {
        bool bLineWon = false;
        // Flag 1 stands for the whole board: everything blinks and no cell is dimmed. Otherwise
        // the marked lines and cells are gathered first.
        if (m_ucResultFlags & 1) {
            SetHighlights(m_fBlinkPhase);
        } else {
            std::array<bool, kCellCount> abMarked{};
            for (std::size_t uiBit = 0; uiBit < kLineCount; ++uiBit) {
                if (!(m_ucResultLines & (1u << uiBit))) {
                    continue;
                }
                const std::size_t uiLight = kLineHighlight[uiBit] - 1u;
                m_afLineAlpha[uiLight] = m_fBlinkPhase;
                if (m_apkLineLights[uiLight]) {
                    m_apkLineLights[uiLight]->SetAlpha(m_fBlinkPhase);
                }
                // Cells are collected before any is drawn, because lines cross: rows 0 and column
                // 0 share cell 0, which must be lit and not dimmed by the line that lacks it.
                for (std::uint8_t ucCell : kLineCellTable[uiBit]) {
                    abMarked[ucCell] = true;
                }
            }
            if (m_ucResultFlags & 2) {
                abMarked[4] = true;
            }
            for (std::size_t k = 0; k < kCellCount; ++k) {
                if (abMarked[k]) {
                    // The centre alone does not count as a line, since flag 2 can mark it without
                    // one.
                    bLineWon = bLineWon || k != 4;
                    m_afCellAlpha[k] = m_fBlinkPhase;
                    if (m_apkCellLights[k]) {
                        m_apkCellLights[k]->SetAlpha(m_fBlinkPhase);
                    }
                } else if (RkWinSpr* pkSprite = m_akCells[k].GetSprite()) {
                    // Cells outside the win fade their reel sprite instead. With no line and no
                    // flag this darkens all nine.
                    pkSprite->SetAlpha(m_fDimAlpha);
                }
            }
        }
        // Still set from the end of kStopping, so effect and sound start with the first lit frame
        // only. The dimming begins on the frames after it.
        if (m_bStepFresh) {
            const Effect eEffect = ResultEffect(m_ucResultLines, m_ucResultFlags);
            // ResultEffect may return kEffectCount, which is one past the array, so it is tested
            // before indexing.
            if (PlacedEffect* pkEffect = eEffect < kEffectCount ? m_aupEffects[eEffect].get() : nullptr;
                pkEffect && m_pkEffectAnchor) {
                pkEffect->PlayAt(m_pkEffectAnchor, kSlotResultAt, fTime);
            }
            const bool bWon = (m_ucResultFlags & 7) != 0 || m_ucResultLines != 0 || bLineWon;
            PlaySlotSound(bWon ? kSlotWinSound : kSlotLoseSound);
            m_fDimAlpha = 1.0f;
            m_bStepFresh = false;
        } else if (m_fDimAlpha > kSlotDimFloor) {
            // Loses one unit of alpha per second: from 1.0 down to 0.3 takes about 0.7 seconds, so
            // the dimming is complete about 2.2 seconds after the outcome.
            m_fDimAlpha -= m_fStateDelta;
            if (m_fDimAlpha < kSlotDimFloor) {
                m_fDimAlpha = kSlotDimFloor;
            }
        }
    }
    AdvanceStateClock(fTime);
}
