/*
 * Builds the dice board from its layout and plays a round on it. Create makes the sprites,
 * buttons, digit rows, effects and dice; after that Update reads the phase on every frame and does
 * the work that belongs to it. While bets are open it follows the mouse and shows the stake.
 * ShowDiceThrow starts a chain of timers that Update advances: the throw timer lets the dice timer
 * run, showing the dice starts the result timer, and that leads to ShowResult and the count-up of
 * the winnings. ResetBoard stops the chain and clears the amounts. Many parts are optional, so the
 * methods test their pointers.
 */
#include "windows/minihouse/DiceGameWinBase.h"

#include "app/AppServices.h"
#include "app/ResourcePaths.h"
#include "data/CheckedFormat.h"
#include "data/DataServices.h"
#include "data/TextData.h"
#include "effects/PlacedEffect.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/MHDiceGameTask.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/DiceWinParts.h"
#include "windows/minihouse/ToggleBut.h"
#include "world/WdSceneSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The index in this table is the bet kind. It is also the button's command id and the index of its
// share sprite, and MarkBetResult and the share placement in Create test kinds by number, so the
// order must not change. For example, kind 10 is bet_Dice111Nor, 16 is bet_AnyTripleNor, 17 is
// bet_Num4Nor and 30 is bet_Num17Nor.
constexpr const char* kBoardBetNodes[DiceGameWinBase::kBetCount] = {
    "bet_EVENNor",     "bet_ODDNor",      "bet_BIGNor",       "bet_SMALLNor",    "bet_Dice11Nor",   "bet_Dice22Nor",
    "bet_Dice33Nor",   "bet_Dice44Nor",   "bet_Dice55Nor",    "bet_Dice66Nor",   "bet_Dice111Nor",  "bet_Dice222Nor",
    "bet_Dice333Nor",  "bet_Dice444Nor",  "bet_Dice555Nor",   "bet_Dice666Nor",  "bet_AnyTripleNor", "bet_Num4Nor",
    "bet_Num5Nor",     "bet_Num6Nor",     "bet_Num7Nor",      "bet_Num8Nor",     "bet_Num9Nor",     "bet_Num10Nor",
    "bet_Num11Nor",    "bet_Num12Nor",    "bet_Num13Nor",     "bet_Num14Nor",    "bet_Num15Nor",    "bet_Num16Nor",
    "bet_Num17Nor",    "bet_Dice12Nor",   "bet_Dice13Nor",    "bet_Dice14Nor",   "bet_Dice15Nor",   "bet_Dice16Nor",
    "bet_Dice23Nor",   "bet_Dice24Nor",   "bet_Dice25Nor",    "bet_Dice26Nor",   "bet_Dice34Nor",   "bet_Dice35Nor",
    "bet_Dice36Nor",   "bet_Dice45Nor",   "bet_Dice46Nor",    "bet_Dice56Nor",   "bet_ONENor",      "bet_TWONor",
    "bet_THREENor",    "bet_FOURNor",     "bet_FIVENor",      "bet_SIXNor"};
const NiColorA kBoardWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kBoardRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kBoardBlack(0.0f, 0.0f, 0.0f, 1.0f);

// The frames of a sprite: the first node and each further one; null without the first or
// a further one.
RkSprDataPtr BoardFrames(NiNode* pkLayout, const std::string& kFirst, const std::vector<std::string>& kMore,
                         std::int32_t& x, std::int32_t& y) {
    // The position returned is the first node's; the further nodes add frames but do not move the
    // sprite.
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, kFirst.c_str(), x, y);
    if (!spData) {
        return nullptr;
    }
    for (const std::string& kName : kMore) {
        if (!spData->AddFrame(pkLayout, kName.c_str())) {
            return nullptr;
        }
    }
    return spData;
}

std::string BoardNumbered(const char* pcBase, int n) {
    char acName[64];
    // The precision pads the number to two digits: "ResultLight" with 1 gives "ResultLight01",
    // with 12 "ResultLight12".
    std::snprintf(acName, sizeof(acName), "%s%.2d", pcBase, n);
    return acName;
}

// A text over the layout rectangle, not taking input; null without the node.
RkWinText* BoardText(NiNode* pkLayout, RkWin& kParent, std::int32_t ox, std::int32_t oy, const char* pcNode,
                     int iFont, int iAlign) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // A width or height below 1 becomes 1, so the cast to unsigned cannot turn a negative size
    // into a huge one.
    RkWinText* pkText = RkWinText::New(x - ox, y - oy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), &kParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(iAlign);
        pkText->Enable(false);
    }
    return pkText;
}

// The count-up's step for what is left to count.
std::uint64_t CountStep(std::uint64_t uiLeft) {
    if (uiLeft <= 10) {
        return uiLeft;
    }
    if (uiLeft <= 100) {
        return 10;
    }
    if (uiLeft <= 1000) {
        return 100;
    }
    if (uiLeft <= 10000) {
        return 1000;
    }
    if (uiLeft <= 100000) {
        return 10000;
    }
    return 100000;
}


// The turn of an angle about an axis.
NiQuaternion BoardTurn(float fAngle, const NiPoint3& kAxis) {
    NiQuaternion kTurn;
    kTurn.FromAngleAxis(fAngle, kAxis);
    return kTurn;
}

NiMatrix3 BoardRotation(float fAngle, const NiPoint3& kAxis) {
    NiMatrix3 kRotate;
    BoardTurn(fAngle, kAxis).ToRotation(kRotate);
    return kRotate;
}

constexpr float kBoardPi = 3.14159265f;
// Where the dice and the win effect stand on the effect layer, and where the throw and the
// jackpot play against the board's corner (the overlay's y runs up from the screen's foot).
const NiPoint3 kBoardDicePlace(500.0f, 350.0f, 1000.0f);
const NiPoint3 kBoardWinPlace(500.0f, 340.0f, 1000.0f);
constexpr float kBoardOverlayDX = 540.0f;
constexpr float kBoardOverlayDY = -420.0f;

// The node of an effect file, null when it does not load.
NiNodePtr BoardEffectNode(const char* pcFile) {
    // The paths are set up before the effect folder is read on the next line.
    InitResourcePaths();
    const std::string kPath = std::string(GetEffectResourcePath()) + pcFile;
    return LoadNifAsNode(kPath.c_str(), nullptr);
}

NiNodePtr BoardClone(NiNode* pkNode) {
    return pkNode ? NiDynamicCast<NiNode>(pkNode->Clone()) : nullptr;
}

} // namespace

DiceGameWinBase::DiceGameWinBase(const DiceBoardSpec& kSpec) : m_kSpec(kSpec) {}

DiceGameWinBase::~DiceGameWinBase() = default;

// Makes two sprites: the place from the layout and, as its child at (0, 0), the digit that is
// returned. Callers that want to show or hide the whole can reach the place through the digit's
// parent. The result is null when the place or the frames are missing, and the digit rows keep
// such a null as an entry.
RkWinSpr* DiceGameWinBase::MakeDigit(NiNode* pkLayout, const char* pcPlace, RkSprData* pkDigits) {
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(m_iOriginX, m_iOriginY);
    RkWinSpr* pkPlace = kBuilder.CreateSpr(pcPlace, nullptr);
    if (!pkPlace || !pkDigits) {
        return nullptr;
    }
    pkPlace->Enable(false);
    RkWinSpr* pkDigit = RkWinSpr::New(0, 0, pkDigits, pkPlace, nullptr, 0);
    if (pkDigit) {
        pkDigit->Enable(false);
        pkDigit->SetFrame(0);
    }
    return pkDigit;
}

void DiceGameWinBase::MakeTooltips(UIUtil& kBuilder) {
    for (const auto& [pcNode, uiText] : {std::pair{"Tip_Betting", kBettingTip}, std::pair{"Tip_Share", kShareTip},
                                         std::pair{"Tip_InvenMoney", kPurseTip}}) {
        if (RkWinSpr* pkArea = kBuilder.CreateSpr(pcNode, nullptr)) {
            // The area is invisible but stays enabled, as it is there for the mouse to rest on and
            // bring up the tooltip.
            pkArea->SetAlpha(0.0f);
            pkArea->SetTooltipWin(GetSharedTooltipWin());
            pkArea->SetTooltipText(dicewin::Text2(uiText));
            // Remembered by node name, which is how GetTooltipOf finds the window again.
            m_kTipped.emplace_back(pcNode, pkArea);
        }
    }
}

const char* DiceGameWinBase::GetTooltipOf(const char* pcNode) const {
    for (const auto& [kName, pkWin] : m_kTipped) {
        if (pcNode && kName == pcNode) {
            return pkWin ? pkWin->GetTooltipText() : nullptr;
        }
    }
    return nullptr;
}

bool DiceGameWinBase::Create(IDirectMessenger* pkOwner) {
    const char* pcLayoutFile = m_kSpec.m_pcLayoutFile;
    if (!LoadLayout(pcLayoutFile, m_spLayout)) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook((std::string(pcLayoutFile) + " load fail").c_str(), "LoadFail", 0);
        }
        return false;
    }
    NiNode* pkLayout = m_spLayout;
    // The corner of the "Frame" node becomes the origin for the whole board: child positions are
    // layout positions less this corner. The window itself is made at (0, 0) and centred at the
    // end of Create.
    RkSprDataPtr spFrame = CreateSprDataFromLayout(pkLayout, "Frame", m_iOriginX, m_iOriginY);
    if (!spFrame || !spFrame->GetTexture() ||
        !CreateFrame(0, 0, spFrame, nullptr, pkOwner, m_kSpec.m_pcFrameName, 0)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(m_iOriginX, m_iOriginY);
    m_pkTrack = kBuilder.CreateSpr("TimmerFill", nullptr);
    m_pkTrackBack = kBuilder.CreateSpr("TimmerFillBack", nullptr);
    for (RkWinSpr* pkSprite : {m_pkTrack, m_pkTrackBack}) {
        if (pkSprite) {
            pkSprite->Enable(false);
        }
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel01", nullptr)) {
        pkPanel->Enable(false);
    }
    for (const char* pcPanel : {"Panel02", "Panel03", "Panel04"}) {
        kBuilder.CreateSpr(pcPanel, nullptr);
    }
    m_pkTimer = kBuilder.CreateSpr("Timmer", nullptr);
    // The resting places of the marker and the track are kept, because SetTimerProgress works out
    // positions from them and not from where the sprites stand at the moment.
    m_iMarkerX = m_pkTimer ? m_pkTimer->GetX() : 0;
    m_iTrackX = m_pkTrackBack ? m_pkTrackBack->GetX() : 0;
    m_iTrackW = m_pkTrackBack ? m_pkTrackBack->GetWidth() : 0;
    for (std::size_t i = 0; i < kLightCount; ++i) {
        m_apkLights[i] = kBuilder.CreateSpr(BoardNumbered("ResultLight", static_cast<int>(i + 1)).c_str(), nullptr);
        if (m_apkLights[i]) {
            m_apkLights[i]->Enable(false);
        }
    }
    for (std::size_t i = 0; i < kBetCount; ++i) {
        std::int32_t x = 0, y = 0;
        const std::string kNode = kBoardBetNodes[i];
        RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, kNode.c_str(), x, y);
        // A kind without a node leaves a null button, which the loops over m_apkBets skip.
        if (!spData) {
            continue;
        }
        for (int n = 2; n <= 4; ++n) {
            // Frames two to four are optional and the result is not tested; BettingBut looks at
            // the frame count and picks its faces to suit.
            spData->AddFrame(pkLayout, BoardNumbered(kNode.c_str(), n).c_str());
        }
        // The kind goes in as the command id, and OnCommand reads it back as the kind to bet on.
        m_apkBets[i] = BettingBut::New(x - m_iOriginX, y - m_iOriginY, spData, this, static_cast<std::int32_t>(i));
        if (m_apkBets[i]) {
            m_apkBets[i]->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    SetMovable(true);
    for (std::size_t r = 0; r < kHistoryRows; ++r) {
        for (std::size_t p = 0; p < 3; ++p) {
            char acName[32];
            // Node names count from 1 while the array counts from 0: "History2_3" (r = 1, p = 2)
            // is stored at index 5.
            std::snprintf(acName, sizeof(acName), "History%zu_%zu", r + 1, p + 1);
            RkWinSpr* pkPlace = kBuilder.CreateSpr(acName, nullptr);
            if (pkPlace) {
                pkPlace->Enable(false);
            }
            m_apkHistoryPlaces[r * 3 + p] = pkPlace;
        }
    }
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel_dice", nullptr)) {
        pkPanel->Enable(false);
    }
    MakeTooltips(kBuilder);
    for (std::size_t f = 0; f < m_aspFaces.size(); ++f) {
        std::int32_t x = 0, y = 0;
        // Index f holds the face with f + 1 pips, so AddHistory subtracts 1 from a die's value.
        m_aspFaces[f] = CreateSprDataFromLayout(pkLayout, BoardNumbered("History_dice", static_cast<int>(f + 1)).c_str(),
                                                x, y);
    }
    // The share sprites: five frames, in the bet button's bottom-left corner (bottom-right
    // for the kinds 1, 3, 4, 5 and 6).
    std::vector<std::string> kShareFrames;
    for (int n = 2; n <= 5; ++n) {
        kShareFrames.push_back(BoardNumbered("ChipPatternA", n));
    }
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spShare = BoardFrames(pkLayout, "ChipPatternA01", kShareFrames, sx, sy);
    for (std::size_t i = 0; i < kBetCount && spShare; ++i) {
        BettingBut* pkBet = m_apkBets[i];
        if (!pkBet) {
            continue;
        }
        const auto iW = static_cast<std::int32_t>(spShare->GetFrameWidth(0));
        const auto iH = static_cast<std::int32_t>(spShare->GetFrameHeight(4));
        const bool bRight = i == 1 || i == 3 || i == 4 || i == 5 || i == 6;
        // A button at x 100 that is 60 wide, with a share sprite 20 wide, gets the share at 140 on
        // the right or at 100 on the left.
        const std::int32_t x = bRight ? pkBet->GetX() + pkBet->GetWidth() - iW : pkBet->GetX();
        m_apkShares[i] = RkWinSpr::New(x, pkBet->GetY() + pkBet->GetHeight() - iH, spShare, this, nullptr, 0);
        if (m_apkShares[i]) {
            m_apkShares[i]->Enable(false);
            // Hidden until SetBetShare shows it.
            m_apkShares[i]->Show(false);
        }
    }
    std::vector<std::string> kDigitFrames;
    for (int n = 1; n <= 9; ++n) {
        kDigitFrames.push_back(BoardNumbered("BetMoneyNum", n));
    }
    std::int32_t dx = 0, dy = 0;
    RkSprDataPtr spBetDigits = BoardFrames(pkLayout, "BetMoneyNum00", kDigitFrames, dx, dy);
    // The places have to run from the highest digit to the units, because ShowDigits fills the row
    // from its end. A null from MakeDigit is pushed as well, so the other digits keep their
    // positions.
    for (const char* pcPlace : m_kSpec.m_kStakePlaces) {
        m_kStakeDigits.push_back(MakeDigit(pkLayout, pcPlace, spBetDigits));
    }
    for (const char* pcPlace : m_kSpec.m_kWinPlaces) {
        m_kWinDigits.push_back(MakeDigit(pkLayout, pcPlace, spBetDigits));
    }
    kDigitFrames.clear();
    for (int n = 1; n <= 9; ++n) {
        kDigitFrames.push_back(BoardNumbered("Num", n));
    }
    RkSprDataPtr spPurseDigits = BoardFrames(pkLayout, "Num00", kDigitFrames, dx, dy);
    for (const char* pcPlace : m_kSpec.m_kPursePlaces) {
        m_kPurseDigits.push_back(MakeDigit(pkLayout, pcPlace, spPurseDigits));
    }
    // Called after the purse digits exist, since it draws the amount on them.
    ShowPurse();
    const struct {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        std::uint32_t m_uiTip;
    } kTopButtons[] = {{RankingCommand(), "Ranking", kRankingTip}, {HelpCommand(), "Help", kHelpTip}};
    for (const auto& kButton : kTopButtons) {
        const std::string kPrefix = kButton.m_pcPrefix;
        if (RkWinBut* pkButton = dicewin::MakeButton(kBuilder, kButton.m_iCommand, (kPrefix + "Nor").c_str(),
                                                     (kPrefix + "Click").c_str(), (kPrefix + "Over").c_str(), nullptr)) {
            pkButton->SetTooltipWin(GetSharedTooltipWin());
            pkButton->SetTooltipText(dicewin::Text2(kButton.m_uiTip));
            m_kTipped.emplace_back(kPrefix, pkButton);
        }
    }
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        const std::string kName = m_kSpec.m_kChips[i];
        std::vector<std::string> kMore = {kName + "Click", kName + "Over"};
        // BoardFrames gives up when a further node is missing, so the optional "Disable" frame is
        // asked for only when the layout has it.
        if (pkLayout->GetObjectByName((kName + "Disable").c_str())) {
            kMore.push_back(kName + "Disable");
        }
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spChip = BoardFrames(pkLayout, kName + "Nor", kMore, x, y);
        m_apkChips[i] = spChip ? ToggleBut::New(x - m_iOriginX, y - m_iOriginY, spChip, this,
                                                CMD_FIRST_CHIP + static_cast<std::int32_t>(i))
                               : nullptr;
        if (m_apkChips[i]) {
            m_apkChips[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkChips[i]->SetTooltipText(ChipTooltip(i).c_str());
            // SelectChip returns at once for a chip that is not released. Starting them all as
            // released lets the SelectChip(0) below really choose the first one.
            m_apkChips[i]->SetReleased(true);
            m_kTipped.emplace_back(kName, m_apkChips[i]);
        }
    }
    m_iChipIndex = -1;
    SelectChip(0);
    // Kept in a member because ThrowCoin plays the coin effect on this button.
    m_pkMinimize = dicewin::MakeButton(kBuilder, MinimizeCommand(), "MinNor", "MinClick", "MinOver", nullptr);
    dicewin::MakeButton(kBuilder, LeaveCommand(), "ClsNor", "ClsClick", "ClsOver", nullptr);
    if (RkWinBut* pkExit = dicewin::MakeButton(kBuilder, LeaveCommand(), "ExitNor", "ExitClick", "ExitOver", nullptr)) {
        pkExit->SetTooltipWin(GetSharedTooltipWin());
        pkExit->SetTooltipText(dicewin::Text2(kExitTip));
        m_kTipped.emplace_back("Exit", pkExit);
    }
    std::vector<std::string> kFaceFrames;
    for (int n = 2; n <= 6; ++n) {
        kFaceFrames.push_back(BoardNumbered("ResultDiceNum", n));
    }
    RkSprDataPtr spResultFaces = BoardFrames(pkLayout, "ResultDiceNum01", kFaceFrames, dx, dy);
    for (std::size_t i = 0; i < 3; ++i) {
        m_apkResultDigits[i] =
            MakeDigit(pkLayout, BoardNumbered("ResultDice", static_cast<int>(i + 1)).c_str(), spResultFaces);
        // MakeDigit returns the face, and its parent is the place in the layout. The parent is
        // what the board shows and hides, while the face below it takes the frame of the rolled
        // number.
        m_apkResultDice[i] = m_apkResultDigits[i] ? static_cast<RkWinSpr*>(m_apkResultDigits[i]->GetParentWin())
                                                  : nullptr;
        if (m_apkResultDice[i]) {
            m_apkResultDice[i]->Show(false);
        }
    }
    // The title, the countdown and the layer of the dice and effects, in this order: a
    // missing one ends the board.
    m_pkTitle = BoardText(pkLayout, *this, m_iOriginX, m_iOriginY, "Title", 7, 5);
    if (!m_pkTitle) {
        return false;
    }
    m_pkTitle->SetColor(kBoardBlack);
    m_pkCountdown = BoardText(pkLayout, *this, m_iOriginX, m_iOriginY, "TextBox_DiceResult", 5, 5);
    if (!m_pkCountdown) {
        return false;
    }
    // A text window without text, over the whole frame. It serves as the scene node to which the
    // dice, the win effect and the flashes are attached.
    m_pkEffectLayer = BoardText(pkLayout, *this, m_iOriginX, m_iOriginY, "Frame", 1, 0);
    if (!m_pkEffectLayer) {
        return false;
    }
    LoadEffects();
    // Needs m_pkEffectLayer, because the dice are attached to it as soon as they load.
    LoadDice();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// An effect whose file does not load stays null and the board works without it. HasEffects tells
// whether the set is complete.
void DiceGameWinBase::LoadEffects() {
    if (NiNodePtr spThrow = BoardEffectNode(kThrowEffect)) {
        spThrow->SetRotate(BoardRotation(kBoardPi, NiPoint3(0.0f, 1.0f, 0.0f)));
        m_upThrow = std::make_unique<SpriteEffect>(spThrow);
    }
    m_spBettingStart = BoardEffectNode(kBettingStartEffect);
    if (NiNodePtr spCoin = BoardEffectNode(kCoinEffect)) {
        spCoin->SetScale(0.6f);
        m_upCoin = std::make_unique<PlacedEffect>(spCoin);
    }
    if (NiNodePtr spWin = BoardEffectNode(kWinEffect)) {
        spWin->SetTranslate(kBoardWinPlace);
        spWin->SetRotate(BoardRotation(kBoardPi, NiPoint3(0.0f, 0.0f, 1.0f)));
        m_upWin = std::make_unique<SpriteEffect>(spWin);
    }
    m_spJackpot = BoardEffectNode(kJackpotEffect);
    if (NiNodePtr spFlash = BoardEffectNode(kButtonEffect)) {
        for (auto& upFlash : m_aupFlashes) {
            // A scene node has one parent at a time, so several flashes can be on the layer
            // together only if each has its own clone.
            upFlash = std::make_unique<SpriteEffect>(BoardClone(spFlash));
        }
    }
    if (NiNodePtr spResult = BoardEffectNode(kResultEffect)) {
        for (auto& upFlash : m_aupResultFlashes) {
            upFlash = std::make_unique<PlacedEffect>(spResult);
        }
    }
}

void DiceGameWinBase::LoadDice() {
    static constexpr const char* kFolders[3] = {"MiniGame01_Dice", "MiniGame02_Dice", "MiniGame03_Dice"};
    static constexpr const char* kNames[3] = {"MiniGame01_DiceA", "MiniGame01_DiceB", "MiniGame01_DiceC"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The number in the folder changes with the die, the one in the file name does not: the
        // second die loads "MiniGame02_Dice\MiniGame01_DiceB.kfm".
        const std::string kPath =
            std::string(GetCharResourcePath()) + kFolders[i] + "\\" + kNames[i] + ".kfm";
        if (!m_akDice[i].Load(kPath, kNames[i])) {
            // A die that does not load is skipped and has no root, which ShowDice and
            // IsDieModelShown test for.
            continue;
        }
        NiAVObject* pkRoot = m_akDice[i].GetRoot();
        if (!pkRoot) {
            continue;
        }
        pkRoot->SetRotate(BoardRotation(kBoardPi, NiPoint3(1.0f, 0.0f, 0.0f)));
        pkRoot->SetTranslate(kBoardDicePlace);
        // The models stay attached the whole time and are shown or hidden by this flag alone.
        pkRoot->SetAppCulled(true);
        m_pkEffectLayer->AttachChild(pkRoot);
        // After attaching, the properties and the world transforms have to be updated, or the new
        // child would not yet take over those of its parent.
        pkRoot->UpdateProperties();
        pkRoot->Update(0.0f);
    }
}

// Testing the first entry of each flash array is enough, because LoadEffects fills an array
// completely or not at all.
bool DiceGameWinBase::HasEffects() const {
    return m_upThrow && m_upWin && m_upCoin && m_spBettingStart && m_spJackpot && m_aupFlashes[0] &&
           m_aupResultFlashes[0];
}

bool DiceGameWinBase::IsThrowPlaying() const {
    // The throw is an overlay, so having a parent is the sign that it is still playing.
    return m_upThrow && m_upThrow->GetRoot() && m_upThrow->GetRoot()->GetParent();
}

bool DiceGameWinBase::IsWinPlaying() const {
    return m_upWin && m_upWin->IsPlaying();
}

bool DiceGameWinBase::IsCoinPlaying() const {
    return m_upCoin && m_upCoin->IsPlaying();
}

std::size_t DiceGameWinBase::GetPlayingButtonFlashes() const {
    return static_cast<std::size_t>(std::count_if(m_aupFlashes.begin(), m_aupFlashes.end(),
                                                  [](const auto& up) { return up && up->IsPlaying(); }));
}

std::size_t DiceGameWinBase::GetPlayingResultFlashes() const {
    return static_cast<std::size_t>(std::count_if(m_aupResultFlashes.begin(), m_aupResultFlashes.end(),
                                                  [](const auto& up) { return up && up->IsPlaying(); }));
}

NiNode* DiceGameWinBase::GetEffectLayerNode() const {
    return m_pkEffectLayer;
}

bool DiceGameWinBase::IsDieModelShown(std::size_t i) const {
    const NiAVObject* pkRoot = i < 3 ? m_akDice[i].GetRoot() : nullptr;
    return pkRoot && !pkRoot->GetAppCulled() && pkRoot->GetParent();
}

void DiceGameWinBase::ShowDice(bool bShow) {
    for (ResElement& kDie : m_akDice) {
        if (NiAVObject* pkRoot = kDie.GetRoot()) {
            pkRoot->SetAppCulled(!bShow);
        }
    }
}

// Clears what may still be running on or over the board: dice models, result dice, win effect,
// flashes, coin and overlays. It leaves the timers and flags alone; those belong to ResetBoard.
void DiceGameWinBase::HideInnerNode() {
    ShowDice(false);
    for (RkWinSpr* pkDie : m_apkResultDice) {
        if (pkDie) {
            pkDie->Show(false);
        }
    }
    if (m_upWin) {
        m_upWin->Detach(m_pkEffectLayer);
    }
    for (auto& upFlash : m_aupFlashes) {
        if (upFlash) {
            upFlash->Detach(m_pkEffectLayer);
        }
    }
    for (auto& upFlash : m_aupResultFlashes) {
        if (upFlash) {
            upFlash->Stop();
        }
    }
    if (m_upCoin) {
        m_upCoin->Stop();
    }
    // The overlays (throw, betting start, jackpot) leave the overlay root when theirs ends.
    for (NiNode* pkNode : {m_upThrow ? m_upThrow->GetRoot() : nullptr, m_spBettingStart.Get(), m_spJackpot.Get()}) {
        // An overlay without a parent is not on screen and needs nothing; one that is still
        // playing is taken off before its own end.
        if (NiNode* pkParent = pkNode ? pkNode->GetParent() : nullptr) {
            pkParent->DetachChild(pkNode);
        }
    }
}

void DiceGameWinBase::PlaySound(int iSound) const {
    if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
        kPlay(iSound, 0);
    }
}

std::int32_t DiceGameWinBase::Phase() const {
    // An override of 0 or more replaces the task's phase. Without an override and without a task
    // the board behaves as if it were waiting.
    if (m_iPhaseOverride >= 0) {
        return m_iPhaseOverride;
    }
    const MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    return pkTask ? pkTask->GetPhase() : MHDiceGameTask::kWaiting;
}

std::uint64_t DiceGameWinBase::Amount(std::uint64_t ullValue) const {
    // A board without wide amounts keeps the low 32 bits: 4294967301 becomes 5.
    return m_kSpec.m_bWideAmounts ? ullValue : static_cast<std::uint32_t>(ullValue);
}

void DiceGameWinBase::SetShownAmountTarget(std::uint64_t ullAmount) {
    m_ullAmountTarget = Amount(ullAmount);
}

// The chips act as a radio group in which the chosen chip is the one not released. The choice is
// drawn, sounded, stored and passed on to the task. An index outside the board's chips changes
// nothing.
void DiceGameWinBase::SelectChip(std::int32_t iIndex) {
    if (iIndex < 0 || iIndex >= static_cast<std::int32_t>(ChipCount())) {
        return;
    }
    ToggleBut* pkChosen = m_apkChips[static_cast<std::size_t>(iIndex)];
    // The chip is already the chosen one, so neither the sound nor the call to the task is
    // repeated.
    if (pkChosen && !pkChosen->IsReleased()) {
        return;
    }
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        if (m_apkChips[i]) {
            m_apkChips[i]->SetReleased(static_cast<std::int32_t>(i) != iIndex);
        }
    }
    PlaySound(kChipSound);
    m_iChipIndex = iIndex;
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->SetChipIndex(iIndex);
    }
}

void DiceGameWinBase::EnableChipsForLimit(std::uint64_t ullLimit) {
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        if (ToggleBut* pkChip = m_apkChips[i]) {
            // Every chip is enabled first and the ones out of reach are disabled afterwards, so a
            // chip comes back when the limit rises.
            pkChip->Enable(true);
            pkChip->SetState(pkChip->IsReleased() ? RkWinBut::STATE_PRESSED : RkWinBut::STATE_NORMAL);
            // A need of 0, or no entry for the chip, means no limit. With a limit of 500 a chip
            // that needs 1000 is disabled, while one that needs 500 stays usable.
            const std::uint32_t uiNeeds = i < m_kSpec.m_kChipLimits.size() ? m_kSpec.m_kChipLimits[i] : 0;
            if (uiNeeds != 0 && ullLimit < uiNeeds) {
                pkChip->Enable(false);
            }
        }
    }
}

void DiceGameWinBase::SetBetShare(std::uint32_t uiKind, bool bShown, std::int32_t iFrame, bool bSound) {
    RkWinSpr* pkShare = GetShare(uiKind);
    if (!pkShare) {
        return;
    }
    if (!bShown) {
        pkShare->Show(false);
        return;
    }
    // Frames outside 0 to 4 go to the nearest end: 7 becomes 4 and so also plays the pair sound,
    // while frames 0 to 3 play the single one.
    const std::int32_t iClamped = std::clamp(iFrame, 0, 4);
    pkShare->SetFrame(static_cast<std::uint32_t>(iClamped));
    pkShare->Show(true);
    if (bSound) {
        PlaySound(iClamped < 4 ? kPileSingleSound : kPilePairSound);
    }
}

void DiceGameWinBase::SetTimerProgress(float fFraction) {
    if (!m_pkTimer || !m_pkTrackBack) {
        return;
    }
    const float fClamped = std::clamp(fFraction, 0.0f, 1.0f);
    // The marker's run is 25 shorter than the track. With a track 425 wide the run is 400, and a
    // fraction of 0.25 moves the marker by 100.
    const std::int32_t iRun = std::max(m_iTrackW - 25, 0);
    const auto iProgress = static_cast<std::int32_t>(fClamped * static_cast<float>(iRun));
    m_pkTimer->SetPos(m_iMarkerX + iProgress, m_pkTimer->GetY());
    // The back moves right and shrinks by the same amount, so its right edge stays where it was:
    // with a width of 425 and a progress of 100 it starts 100 further right and is 325 wide. At
    // full progress 25 remain.
    m_pkTrackBack->SetPos(m_iTrackX + iProgress, m_pkTrackBack->GetY());
    m_pkTrackBack->SetSprWidth(static_cast<std::uint32_t>(std::max(m_iTrackW - iProgress, 1)));
}

void DiceGameWinBase::SetStakeText(const char* pcText) {
    if (m_pkTitle) {
        m_pkTitle->SetText(pcText ? pcText : "");
    }
}

bool DiceGameWinBase::IsLightShown(std::size_t uiLight) const {
    // Lights are numbered from 1 here, while the array starts at 0.
    const RkWinSpr* pkLight = uiLight >= 1 && uiLight <= kLightCount ? m_apkLights[uiLight - 1] : nullptr;
    return pkLight && pkLight->IsShown();
}

// Sets the ring of lights for one step of an animation. Alternating takes precedence over the
// other two flags and makes two interleaved halves swap on each call. Otherwise the ring is first
// set all on or all off, and a step then moves the chase positions on by one.
void DiceGameWinBase::UpdateResultLights(bool bAllOn, bool bStep, bool bAlternate) {
    auto show = [this](std::size_t uiLight, bool bShow) {
        if (RkWinSpr* pkLight = m_apkLights[uiLight]) {
            pkLight->Show(bShow);
        }
    };
    if (bAlternate) {
        // Read before the loop, because the loop changes light 1 itself.
        const bool bFirst = IsLightShown(1);
        for (std::size_t i = 0; i < kLightCount; ++i) {
            // Lights 1, 3, ... 31 (indexes 0, 2, ...) take the opposite of light 1's state.
            show(i, i % 2 == 0 ? !bFirst : bFirst);
        }
        // The chase goes back to its start, four positions eight lights apart, so that a later
        // step begins from there.
        m_ausChase = {7, 15, 23, 31};
        return;
    }
    if (bAllOn) {
        for (std::size_t i = 0; i < kLightCount; ++i) {
            show(i, true);
        }
        m_ausChase = {7, 15, 23, 31};
    } else {
        for (std::size_t i = 0; i < kLightCount; ++i) {
            show(i, false);
        }
        for (std::uint16_t& usChase : m_ausChase) {
            // A position past the last index is set to 0 before it can be used as an index below.
            if (usChase > 31) {
                usChase = 0;
            }
        }
    }
    if (bStep) {
        for (std::uint16_t& usChase : m_ausChase) {
            // The light at the old position goes off and the next one comes on: 7 moves to 8, and
            // the last index wraps round to 0. After the all-off pass these are the lit ones.
            show(usChase, false);
            usChase = static_cast<std::uint16_t>((usChase + 1) % kLightCount);
            show(usChase, true);
        }
    }
}

void DiceGameWinBase::ShowCountdown(float fSeconds, bool bShown) {
    if (!m_pkCountdown) {
        return;
    }
    if (!bShown) {
        m_pkCountdown->Show(false);
        return;
    }
    m_pkCountdown->Show(true);
    // The fraction is cut off, so 10.9 shows as 10 and is already red. Times of zero or below show
    // as 0.
    const std::int32_t iSeconds = fSeconds > 0.0f ? static_cast<std::int32_t>(fSeconds) : 0;
    // Colour and text change only with the whole second, so the frames in between stop here.
    if (iSeconds == m_iShownSeconds) {
        return;
    }
    m_iShownSeconds = iSeconds;
    m_bCountdownRed = iSeconds <= 10;
    m_pkCountdown->SetColor(m_bCountdownRed ? kBoardRed : kBoardWhite);
    const char* pcFormat = TextData2::GetText(kCountdownText);
    // Without a format text the bare number is shown. The temporary strings live until SetText
    // returns, so passing their c_str() is valid.
    m_pkCountdown->SetText(pcFormat ? FormatChecked(pcFormat, {iSeconds}).c_str() : std::to_string(iSeconds).c_str());
}

void DiceGameWinBase::SetBetButtonMode(std::uint32_t uiKind, std::int32_t iMode, bool bHighlight) {
    BettingBut* pkBet = GetBetButton(uiKind);
    if (!pkBet) {
        return;
    }
    pkBet->SetMode(iMode);
    // Set before SetFace, which shows or hides the overlay by this flag.
    pkBet->SetHighlight(bHighlight);
    if (iMode == BettingBut::MODE_NORMAL) {
        pkBet->SetFace(0);
    }
}

// The history is a flat list of sprites, three to a roll, with the oldest roll at the front.
// Clearing destroys them all and adds nothing, whatever dice are passed.
void DiceGameWinBase::AddHistory(const std::array<std::uint8_t, 3>& aucDice, bool bClear) {
    auto drop = [](RkWinSpr* pkSprite) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkSprite) {
            pkManager->Destroy(pkSprite);
        }
    };
    if (bClear) {
        for (RkWinSpr* pkSprite : m_kHistory) {
            drop(pkSprite);
        }
        m_kHistory.clear();
        return;
    }
    // The limit counts sprites, not rolls; when it is reached, the oldest roll goes as a group of
    // three.
    if (m_kHistory.size() >= kHistoryLimit) {
        for (std::size_t i = 0; i < 3; ++i) {
            drop(m_kHistory[i]);
        }
        m_kHistory.erase(m_kHistory.begin(), m_kHistory.begin() + 3);
    }
    // Every remaining roll moves one row down (the newest roll is the last in the list).
    const std::size_t uiRolls = m_kHistory.size() / 3;
    for (std::size_t r = 0; r < uiRolls; ++r) {
        const std::size_t uiRow = uiRolls - r; // newest first: row 1 becomes row 2 ...
        for (std::size_t p = 0; p < 3; ++p) {
            RkWinSpr* pkSprite = m_kHistory[(uiRolls - 1 - r) * 3 + p];
            RkWinSpr* pkPlace = uiRow < kHistoryRows ? m_apkHistoryPlaces[uiRow * 3 + (2 - p)] : nullptr;
            if (pkSprite && pkPlace) {
                pkSprite->SetPos(pkPlace->GetX(), pkPlace->GetY());
            }
        }
    }
    // A die of 0 has no face, and subtracting 1 from it below would wrap round to a huge index, so
    // such a roll adds no sprites.
    if (std::find(aucDice.begin(), aucDice.end(), 0) != aucDice.end()) {
        return;
    }
    for (std::size_t p = 0; p < 3; ++p) {
        // The first die under "History1_3", the second under "History1_2", the third
        // under "History1_1".
        RkWinSpr* pkPlace = m_apkHistoryPlaces[2 - p];
        // Values 1 to 6 become indexes 0 to 5, and anything above 6 shows the six.
        const std::size_t uiFace = std::min<std::size_t>(aucDice[p], 6) - 1;
        RkSprData* pkFace = m_aspFaces[uiFace];
        RkWinSpr* pkSprite = pkPlace && pkFace
                                 ? RkWinSpr::New(pkPlace->GetX(), pkPlace->GetY(), pkFace, this, nullptr, 0)
                                 : nullptr;
        if (pkSprite) {
            pkSprite->Enable(false);
        }
        // A null is pushed as well, because the list is read and erased in groups of three.
        m_kHistory.push_back(pkSprite);
    }
}

// Fills the row from the units upward. In a row of three, 7 shows as 007 and 1234 as 234, as
// digits beyond the row are dropped. A missing sprite still uses up its digit, so the others stay
// in their columns.
void DiceGameWinBase::ShowDigits(const std::vector<RkWinSpr*>& kDigits, std::uint64_t ullValue) {
    for (auto it = kDigits.rbegin(); it != kDigits.rend(); ++it) {
        if (*it) {
            (*it)->SetFrame(static_cast<std::uint32_t>(ullValue % 10));
        }
        ullValue /= 10;
    }
}

std::vector<std::int32_t> DiceGameWinBase::DigitsOf(const std::vector<RkWinSpr*>& kDigits) {
    std::vector<std::int32_t> kOut;
    for (const RkWinSpr* pkDigit : kDigits) {
        // -1 stands for a digit that was not built.
        kOut.push_back(pkDigit ? pkDigit->GetFrame() : -1);
    }
    return kOut;
}

std::vector<std::int32_t> DiceGameWinBase::GetStakeDigits() const {
    return DigitsOf(m_kStakeDigits);
}

std::vector<std::int32_t> DiceGameWinBase::GetWinningsDigits() const {
    return DigitsOf(m_kWinDigits);
}

std::vector<std::int32_t> DiceGameWinBase::GetPurseDigits() const {
    return DigitsOf(m_kPurseDigits);
}

bool DiceGameWinBase::IsResultDieShown(std::size_t i) const {
    return i < 3 && m_apkResultDice[i] && m_apkResultDice[i]->IsShown();
}

void DiceGameWinBase::ProcessInput(bool& bTook) {
    // A pending press stays pending for the child buttons while the frame takes its step.
    // Only a pending one: a count raised from none would be a press of its own, every
    // frame the mouse rests on the board (it came in front of every window and held the
    // mouse).
    Bool* const apkRaised[] = {&ms_kLButtonPressed, &ms_kRButtonPressed};
    bool abRaised[2] = {};
    for (int i = 0; i < 2; ++i) {
        abRaised[i] = apkRaised[i]->m_iCount != 0;
        if (abRaised[i]) {
            ++apkRaised[i]->m_iCount;
        }
    }
    RkWinFrame::ProcessInput(bTook);
    for (int i = 0; i < 2; ++i) {
        if (abRaised[i]) {
            apkRaised[i]->Consume();
        }
    }
}

// Works out the time since the last frame, which the timers in Update add up. Times are measured
// from the first call: calls at 100.0 and 100.5 give deltas of 0 and 0.5.
void DiceGameWinBase::Timing(float fTime) {
    if (!m_bTimed) {
        m_bTimed = true;
        m_fBase = fTime;
        m_fSinceBase = 0.0f;
        // The first frame has no predecessor; with a delta of 0 the timers do not jump by the
        // whole time that has already passed.
        m_fDelta = 0.0f;
        return;
    }
    const float fSince = fTime - m_fBase;
    m_fDelta = fSince - m_fSinceBase;
    m_fSinceBase = fSince;
}

void DiceGameWinBase::ThrowCoin(std::uint32_t uiKind, std::int32_t iChip) {
    (void)iChip;
    // The coin plays on the minimize button. Without that button the method ends here, before the
    // bet level is refreshed and the sound is played.
    if (!m_pkMinimize) {
        return;
    }
    BettingBut* pkBet = GetBetButton(uiKind);
    // Index 6 is light 7, the point from which the direction is measured.
    RkWinSpr* pkLight = m_apkLights[6];
    if (m_upCoin && pkBet && pkLight) {
        // The coin falls toward the kind's side of the ring: straight down for a kind below
        // light 7, slanted for one to its left or right.
        NiPoint3 kDir(static_cast<float>(pkBet->GetX() - pkLight->GetX()),
                      static_cast<float>(pkBet->GetY() - pkLight->GetY()), 0.0f);
        const float fLength = std::sqrt(kDir.x * kDir.x + kDir.y * kDir.y);
        // A button exactly at the light's place has no direction, and dividing by its zero length
        // has to be avoided.
        if (fLength > 0.0f) {
            kDir.x /= fLength;
            kDir.y /= fLength;
        }
        // The angle away from the vertical, either up or down. The minimum guards against a
        // rounded value just above 1, for which acos has no result.
        const float fAngle = std::acos(std::min(std::fabs(kDir.y), 1.0f));
        const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
        // The limit is about 0.449 rad, or 25.7 degrees. A button 30 to the right and 40 below
        // gives y = 0.8 and an angle of about 0.644, so it takes a slanted throw, and with x above
        // 0 the one turned by +0.4.
        if (fAngle <= kBoardPi / 7.0f) {
            m_upCoin->Play(m_pkMinimize, m_fNow, BoardTurn(kBoardPi, kUp), NiPoint3(-400.0f, 200.0f, 0.0f));
        } else if (kDir.x < 0.0f) {
            m_upCoin->Play(m_pkMinimize, m_fNow, BoardTurn(kBoardPi - 0.4f, kUp), NiPoint3(-600.0f, 200.0f, 0.0f));
        } else {
            m_upCoin->Play(m_pkMinimize, m_fNow, BoardTurn(kBoardPi + 0.4f, kUp), NiPoint3(-200.0f, 200.0f, 0.0f));
        }
    }
    if (MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
        pkTask->RefreshBetLevel(uiKind, true);
    }
    PlaySound(kCoinSound);
}

void DiceGameWinBase::ShowBettingStart() {
    const std::int32_t iPhase = Phase();
    // A late call, after the dice have been thrown, shows nothing.
    if (!m_spBettingStart || (iPhase != MHDiceGameTask::kWaiting && iPhase != MHDiceGameTask::kBetting)) {
        return;
    }
    m_spBettingStart->SetTranslate(NiPoint3(static_cast<float>(ms_uiScreenWidth / 2), -500.0f, 0.0f));
    m_spBettingStart->SetAppCulled(false);
    if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
        pkWindows->ShowOverlay(GetApplicationTime(), m_spBettingStart);
    }
    if (SoundMgr* pkSounds = SoundMgr::GetInstance(); pkSounds && pkSounds->GetInterfaceGroup()) {
        // The interface sounds are stopped before the logo sound starts; the other way round
        // StopAll could cut it off.
        pkSounds->GetInterfaceGroup()->StopAll();
    }
    PlaySound(kBettingLogoSound);
}

// Begins the throw: overlay, sound and the values for the dice. The dice models and the result
// come later from Update, through the timer set here.
void DiceGameWinBase::ShowDiceThrow(const std::array<std::uint32_t, 3>& auiValues) {
    // Any value but 0 marks the throw as running. Update advances the timer in the result phase,
    // and the dice timer starts once this has grown past 0.1.
    m_fThrowTimer = 0.1f;
    if (NiNode* pkThrow = m_upThrow ? m_upThrow->GetRoot() : nullptr) {
        pkThrow->SetTranslate(NiPoint3(static_cast<float>(GetX()) + kBoardOverlayDX,
                                       static_cast<float>(GetY()) + kBoardOverlayDY, 1000.0f));
        if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
            pkWindows->ShowOverlay(GetApplicationTime(), pkThrow);
        }
    }
    PlaySound(kDiceRollSound);
    for (std::size_t i = 0; i < 3; ++i) {
        // The hundreds hold the face: 350 gives 350 / 100 - 1 = 2, the third frame, which is a
        // three. The full value goes to the die's actor, which later plays its sequence by it. A
        // value out of range leaves the die as it was.
        if (auiValues[i] >= 100 && auiValues[i] <= 600) {
            m_akDieActors[i].SetValue(static_cast<std::uint16_t>(auiValues[i]));
            if (m_apkResultDigits[i]) {
                m_apkResultDigits[i]->SetFrame(auiValues[i] / 100 - 1);
            }
        }
    }
}

void DiceGameWinBase::MarkBetResult(std::uint32_t uiKind, bool bWon, bool bUnstaked) {
    BettingBut* pkBet = GetBetButton(uiKind);
    if (!pkBet) {
        return;
    }
    // Tested first, so a kind without a stake is frozen even if it won. The highlight goes off
    // before SetFace, which would otherwise show the overlay.
    if (bUnstaked) {
        pkBet->SetHighlight(false);
        pkBet->SetFace(2);
        pkBet->SetMode(BettingBut::MODE_FROZEN);
    } else if (bWon) {
        pkBet->SetHighlight(true);
        pkBet->SetMode(BettingBut::MODE_WON);
        pkBet->SetFace(1);
        // The next of the flashes at the button's centre (at most nine kinds win a roll).
        SpriteEffect* pkFlash = m_aupFlashes[static_cast<std::size_t>(m_iNextFlash) % kButtonFlashes].get();
        if (NiNode* pkRoot = pkFlash ? pkFlash->GetRoot() : nullptr; pkRoot && m_pkEffectLayer) {
            // The flash goes to the button's centre: a button at x 100 that is 60 wide puts it at
            // 130. The depth it was loaded with is kept.
            pkRoot->SetTranslate(NiPoint3(static_cast<float>(pkBet->GetX()) + 0.5f * static_cast<float>(pkBet->GetWidth()),
                                          static_cast<float>(pkBet->GetY()) + 0.5f * static_cast<float>(pkBet->GetHeight()),
                                          pkRoot->GetTranslate().z));
            pkFlash->Play(m_pkEffectLayer);
        }
        ++m_iNextFlash;
        // A given triple, any triple, or a total of 4, 5, 16 or 17.
        if ((uiKind >= 10 && uiKind <= 18) || uiKind == 29 || uiKind == 30) {
            // One such win marks the whole roll. The flag stays set until ResetBoard, and
            // ShowResult picks its effect and sound by it.
            m_bJackpot = true;
        }
    } else {
        pkBet->SetHighlight(false);
        // No face is set here: the mode starts the fade, and the button changes its frame by
        // itself at the lowest point.
        pkBet->SetMode(BettingBut::MODE_LOST);
    }
}

void DiceGameWinBase::ShowPurse() {
    const std::uint64_t ullPurse = GetPurse();
    // The purse less the stake shown; below nothing the purse shows 0.
    ShowDigits(m_kPurseDigits, ullPurse > m_ullShownAmount ? ullPurse - m_ullShownAmount : 0);
}

void DiceGameWinBase::ResetBoard() {
    for (BettingBut* pkBet : m_apkBets) {
        if (pkBet) {
            pkBet->ResetLook();
        }
    }
    for (RkWinSpr* pkShare : m_apkShares) {
        if (pkShare) {
            pkShare->Show(false);
        }
    }
    ShowDigits(m_kStakeDigits, 0);
    ShowDigits(m_kWinDigits, 0);
    // Both amounts are cleared before ShowPurse, which subtracts the shown amount; otherwise the
    // purse would still be drawn less the old stake.
    m_ullAmountTarget = 0;
    m_ullShownAmount = 0;
    ShowPurse();
    // A throw timer of 0 stops the chain in Update until the next ShowDiceThrow, and the other two
    // start from 0 again.
    m_fThrowTimer = 0.0f;
    m_fDiceTimer = 0.0f;
    m_fResultTimer = 0.0f;
    m_iNextFlash = 0;
    // The thrown dice go with the flag that would have hidden them.
    if (m_bDiceShown && !m_bResultShown) {
        // Once the result has been shown the models are already hidden, because ShowResult does
        // that itself.
        ShowDice(false);
    }
    m_bDiceShown = false;
    m_bResultShown = false;
    m_bCountFinished = false;
    m_bJackpot = false;
}

void DiceGameWinBase::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (!IsEnabled()) {
        return;
    }
    MHDiceGameTask* pkTask = MHDiceGameTask::Find();
    // The ids are tested by range: bet kinds come first, then the chips from CMD_FIRST_CHIP up to
    // the leave command. The remaining ids come from methods, so a board can place them itself.
    if (iId >= 0 && iId < static_cast<std::int32_t>(kBetCount)) {
        // A left click (1) places a chip, a right click (0) takes one back, while the
        // table takes bets.
        const std::int32_t iPhase = Phase();
        if (pkTask && (iPhase == MHDiceGameTask::kWaiting || iPhase == MHDiceGameTask::kBetting)) {
            data != 0 ? pkTask->PlaceBet(static_cast<std::uint32_t>(iId))
                      : pkTask->CancelBet(static_cast<std::uint32_t>(iId));
        }
        // A bet id ends here even when the table takes no bets, so it cannot be read as another
        // command.
        return;
    }
    if (iId >= CMD_FIRST_CHIP && iId < LeaveCommand()) {
        // An id in this range but beyond the board's chips is turned down by SelectChip.
        SelectChip(iId - CMD_FIRST_CHIP);
        return;
    }
    if (iId == LeaveCommand()) {
        if (pkTask) {
            RequestLeave(*pkTask);
        }
    } else if (iId == MinimizeCommand()) {
        if (pkTask) {
            pkTask->ToggleMinimize();
        }
    } else if (iId == RankingCommand()) {
        RequestRanking(pkTask);
    } else if (iId == HelpCommand()) {
        dicewin::ShowHelp(*this);
    }
}

// Switches from the thrown models to the flat result dice and plays the effects for the outcome.
// Update calls it once in a round, guarded by m_bResultShown, which is set first.
void DiceGameWinBase::ShowResult() {
    m_bResultShown = true;
    // In this phase the target is the amount that the winnings digits count up to, so 0 means no
    // win effect.
    if (m_ullAmountTarget != 0) {
        if (m_bJackpot) {
            if (m_spJackpot) {
                m_spJackpot->SetTranslate(NiPoint3(static_cast<float>(GetX()) + kBoardOverlayDX,
                                                   static_cast<float>(GetY()) + kBoardOverlayDY, 1000.0f));
                m_spJackpot->SetAppCulled(false);
                if (RkWinMgr* pkWindows = RkWinMgr::GetInstance()) {
                    pkWindows->ShowOverlay(GetApplicationTime(), m_spJackpot);
                }
            }
            PlaySound(kFanfareSound);
        } else if (m_upWin && m_pkEffectLayer) {
            m_upWin->Play(m_pkEffectLayer);
        }
    }
    // The models go as the flat dice appear in their places.
    ShowDice(false);
    for (std::size_t i = 0; i < 3; ++i) {
        RkWinSpr* pkDie = m_apkResultDice[i];
        if (!pkDie) {
            continue;
        }
        pkDie->Show(true);
        if (PlacedEffect* pkFlash = m_aupResultFlashes[i].get(); pkFlash && m_pkEffectLayer) {
            // Plays at the die's centre. It starts with m_fNow, the same clock that Update later
            // passes to these flashes.
            pkFlash->Play(m_pkEffectLayer, m_fNow, NiQuaternion::IDENTITY,
                          NiPoint3(static_cast<float>(pkDie->GetX()) + 0.5f * static_cast<float>(pkDie->GetWidth()),
                                   static_cast<float>(pkDie->GetY()) + 0.5f * static_cast<float>(pkDie->GetHeight()),
                                   0.0f));
        }
    }
    if (!m_bJackpot) {
        PlaySound(kFinalResultSound);
    }
}

void DiceGameWinBase::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // Comes before the phase work, as the timers below add the m_fDelta worked out here.
    Timing(fTime);
    m_fNow = fTime;
    // Two clocks are in use. The throw, the win effect and the button flashes run on the
    // application time; the coin, the result flashes and the dice run on fTime. An effect has to
    // be started and updated with the same one.
    const float fEffectTime = GetApplicationTime();
    const std::int32_t iPhase = Phase();
    if (iPhase == MHDiceGameTask::kWaiting) {
        for (RkWinSpr* pkDie : m_apkResultDice) {
            if (pkDie) {
                pkDie->Show(false);
            }
        }
    }
    if (iPhase == MHDiceGameTask::kWaiting || iPhase == MHDiceGameTask::kBetting) {
        for (std::size_t i = 0; i < kBetCount; ++i) {
            BettingBut* pkBet = m_apkBets[i];
            if (!pkBet) {
                continue;
            }
            const bool bOver = pkBet->IsInside(ms_iMouseX, ms_iMouseY);
            if (m_apkShares[i]) {
                // The share under the mouse turns mostly transparent, so the button behind it can
                // be seen.
                m_apkShares[i]->SetAlpha(bOver ? 0.3f : 1.0f);
            }
            // The flag is set before SetState below, which hides the overlay only when the flag is
            // off.
            pkBet->SetHighlight(bOver);
            if (bOver) {
                if (const MHDiceGameTask* pkTask = MHDiceGameTask::Find()) {
                    pkBet->SetTooltipText(pkTask->GetBetTooltip(static_cast<std::uint32_t>(i)).c_str());
                }
            } else {
                pkBet->SetState(BettingBut::STATE_PLAIN);
            }
        }
        if (m_ullAmountTarget != m_ullShownAmount) {
            // A stake is shown at once, without the count-up used for winnings. The purse is
            // redrawn with it, since it shows what is left after the stake.
            m_ullShownAmount = m_ullAmountTarget;
            ShowDigits(m_kStakeDigits, m_ullShownAmount);
            ShowPurse();
        }
    } else if (iPhase == MHDiceGameTask::kRolling) {
        // Only the numbers are cleared. The stake and purse digits keep their last picture during
        // the roll, and the winnings later count up from 0.
        m_ullAmountTarget = 0;
        m_ullShownAmount = 0;
    } else if (iPhase == MHDiceGameTask::kResult) {
        // 0 means that no throw has been started, so the timer stays there.
        if (m_fThrowTimer != 0.0f) {
            m_fThrowTimer += m_fDelta;
        }
        for (auto& upFlash : m_aupFlashes) {
            if (upFlash) {
                upFlash->Update(fEffectTime);
            }
        }
        // A player who sat down during the roll takes part from the next round.
        if (const MHDiceGameTask* pkTask = m_iPhaseOverride < 0 ? MHDiceGameTask::Find() : nullptr;
            pkTask && pkTask->IsLateJoin()) {
            ResetBoard();
        }
        // The result timer waits for the dice to appear, which happens further down, so it starts
        // with the next frame.
        if (m_bDiceShown) {
            m_fResultTimer += m_fDelta;
        }
        if (m_fResultTimer > kResultEffectSeconds && !m_bResultShown) {
            ShowResult();
        }
        if (m_fResultTimer > kCountUpSeconds && !m_bCountFinished) {
            if (m_ullShownAmount < m_ullAmountTarget) {
                // One step per frame, with its size chosen by CountStep from what is still left.
                m_ullShownAmount += CountStep(m_ullAmountTarget - m_ullShownAmount);
            } else {
                // A shown amount above the target is set straight to it; subtracting would wrap
                // round, as both are unsigned.
                m_ullShownAmount = m_ullAmountTarget;
            }
            ShowDigits(m_kWinDigits, m_ullShownAmount);
            if (m_ullShownAmount == m_ullAmountTarget) {
                // Ends the count, so the digits are not redrawn on later frames.
                m_bCountFinished = true;
            }
        }
        for (auto& upFlash : m_aupResultFlashes) {
            if (upFlash) {
                upFlash->Update(fTime);
            }
        }
    }
    // The dice fall 1.66 s after the throw; that starts the result timer.
    if (m_fThrowTimer > 0.1f) {
        if (m_upThrow) {
            m_upThrow->Update(fEffectTime);
        }
        m_fDiceTimer += m_fDelta;
        if (m_fDiceTimer > kDiceShowSeconds && !m_bDiceShown) {
            // Makes sure the dice are started once per throw, and lets the result timer above run.
            m_bDiceShown = true;
            ShowDice(true);
            for (std::size_t i = 0; i < 3; ++i) {
                // The value stored by ShowDiceThrow selects the sequence, so the model falls on
                // the same face as the flat die shown afterwards.
                m_akDieActors[i].PlaySequence(m_akDieActors[i].GetValue(), m_akDice[i].GetActor(), fTime);
            }
            PlaySound(kDiceShowSound);
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Runs in every phase, so that a sequence under way goes on when the phase changes.
        m_akDieActors[i].Update(fTime, m_akDice[i].GetActor());
    }
    if (m_upCoin) {
        m_upCoin->Update(fTime);
    }
    if (m_upWin) {
        m_upWin->Update(fEffectTime);
    }
}
