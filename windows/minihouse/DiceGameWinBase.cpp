#include "windows/minihouse/DiceGameWinBase.h"

#include "app/ResourcePaths.h"
#include "effects/PlacedEffect.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiSystem.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/DiceWinParts.h"
#include "windows/minihouse/ToggleBut.h"
#include "world/WdSceneSearch.h"

#include <cstdio>
#include <string>

// The board built from its layout: the sprites, buttons, digits and texts, then the
// effects and the dice.

namespace {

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
const NiColorA kBoardBlack(0.0f, 0.0f, 0.0f, 1.0f);

std::string BoardNumbered(const char* pcBase, int n) {
    char acName[64];
    std::snprintf(acName, sizeof(acName), "%s%.2d", pcBase, n);
    return acName;
}

// The frames of a sprite: the first node and each further one; null without the first or
// a further one.
RkSprDataPtr BoardFrames(NiNode* pkLayout, const std::string& kFirst, const std::vector<std::string>& kMore,
                         std::int32_t& x, std::int32_t& y) {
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

// A set of frames named with the base and the numbers from `iFirst` to `iLast` ("%s%.2d").
RkSprDataPtr NumberedFrames(NiNode* pkLayout, const char* pcBase, int iFirst, int iLast) {
    std::vector<std::string> kMore;
    for (int n = iFirst + 1; n <= iLast; ++n) {
        kMore.push_back(BoardNumbered(pcBase, n));
    }
    std::int32_t x = 0, y = 0;
    return BoardFrames(pkLayout, BoardNumbered(pcBase, iFirst), kMore, x, y);
}

// The turn of an angle about an axis.
NiMatrix3 BoardRotation(float fAngle, const NiPoint3& kAxis) {
    NiQuaternion kTurn;
    kTurn.FromAngleAxis(fAngle, kAxis);
    NiMatrix3 kRotate;
    kTurn.ToRotation(kRotate);
    return kRotate;
}

// Where the dice and the win effect stand on the effect layer.
const NiPoint3 kBoardDicePlace(500.0f, 350.0f, 1000.0f);
const NiPoint3 kBoardWinPlace(500.0f, 340.0f, 1000.0f);

// The node of an effect file, null when it does not load.
NiNodePtr BoardEffectNode(const char* pcFile) {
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

void DiceGameWinBase::Tip(RkWin* pkWin, const std::string& kName, const char* pcText) {
    if (!pkWin) {
        return;
    }
    pkWin->SetTooltipWin(GetSharedTooltipWin());
    pkWin->SetTooltipText(pcText);
    m_kTipped.emplace_back(kName, pkWin);
}

void DiceGameWinBase::MakeTooltips(UIUtil& kBuilder) {
    for (const auto& [pcNode, uiText] : {std::pair{"Tip_Betting", kBettingTip}, std::pair{"Tip_Share", kShareTip},
                                         std::pair{"Tip_InvenMoney", kPurseTip}}) {
        if (RkWinSpr* pkArea = kBuilder.CreateSpr(pcNode, nullptr)) {
            pkArea->SetAlpha(0.0f);
            Tip(pkArea, pcNode, dicewin::Text2(uiText));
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
    RkSprDataPtr spFrame = CreateSprDataFromLayout(pkLayout, "Frame", m_iOriginX, m_iOriginY);
    if (!spFrame || !spFrame->GetTexture() ||
        !CreateFrame(0, 0, spFrame, nullptr, pkOwner, m_kSpec.m_pcFrameName, 0)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(m_iOriginX, m_iOriginY);
    MakeTimerAndLights(kBuilder);
    MakeBets(pkLayout);
    SetMovable(true);
    MakeHistoryPlaces(kBuilder);
    if (RkWinSpr* pkPanel = kBuilder.CreateSpr("Panel_dice", nullptr)) {
        pkPanel->Enable(false);
    }
    MakeTooltips(kBuilder);
    for (std::size_t f = 0; f < m_aspFaces.size(); ++f) {
        std::int32_t x = 0, y = 0;
        m_aspFaces[f] = CreateSprDataFromLayout(pkLayout, BoardNumbered("History_dice", static_cast<int>(f + 1)).c_str(),
                                                x, y);
    }
    MakeShares(pkLayout);
    MakeDigits(pkLayout);
    MakeButtons(kBuilder, pkLayout);
    MakeResultDice(pkLayout);
    // The title, the countdown and the layer of the dice and effects, in this order: a
    // missing one ends the board.
    m_pkTitle = dicewin::TextOver(kBuilder, "Title", 7, 5, kBoardBlack, nullptr);
    if (!m_pkTitle) {
        return false;
    }
    m_pkCountdown = dicewin::TextOver(kBuilder, "TextBox_DiceResult", 5, 5, dicewin::kWhite, nullptr);
    if (!m_pkCountdown) {
        return false;
    }
    m_pkEffectLayer = dicewin::TextOver(kBuilder, "Frame", 1, 0, dicewin::kWhite, nullptr);
    if (!m_pkEffectLayer) {
        return false;
    }
    LoadEffects();
    LoadDice();
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void DiceGameWinBase::MakeTimerAndLights(UIUtil& kBuilder) {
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
    m_iMarkerX = m_pkTimer ? m_pkTimer->GetX() : 0;
    m_iTrackX = m_pkTrackBack ? m_pkTrackBack->GetX() : 0;
    m_iTrackW = m_pkTrackBack ? m_pkTrackBack->GetWidth() : 0;
    for (std::size_t i = 0; i < kLightCount; ++i) {
        m_apkLights[i] = kBuilder.CreateSpr(BoardNumbered("ResultLight", static_cast<int>(i + 1)).c_str(), nullptr);
        if (m_apkLights[i]) {
            m_apkLights[i]->Enable(false);
        }
    }
}

void DiceGameWinBase::MakeBets(NiNode* pkLayout) {
    for (std::size_t i = 0; i < kBetCount; ++i) {
        std::int32_t x = 0, y = 0;
        const std::string kNode = kBoardBetNodes[i];
        RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, kNode.c_str(), x, y);
        if (!spData) {
            continue;
        }
        for (int n = 2; n <= 4; ++n) {
            spData->AddFrame(pkLayout, BoardNumbered(kNode.c_str(), n).c_str());
        }
        m_apkBets[i] = BettingBut::New(x - m_iOriginX, y - m_iOriginY, spData, this, static_cast<std::int32_t>(i));
        if (m_apkBets[i]) {
            m_apkBets[i]->SetTooltipWin(GetSharedTooltipWin());
        }
    }
}

void DiceGameWinBase::MakeHistoryPlaces(UIUtil& kBuilder) {
    for (std::size_t r = 0; r < kHistoryRows; ++r) {
        for (std::size_t p = 0; p < 3; ++p) {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "History%zu_%zu", r + 1, p + 1);
            RkWinSpr* pkPlace = kBuilder.CreateSpr(acName, nullptr);
            if (pkPlace) {
                pkPlace->Enable(false);
            }
            m_apkHistoryPlaces[r * 3 + p] = pkPlace;
        }
    }
}

void DiceGameWinBase::MakeShares(NiNode* pkLayout) {
    // Five frames, in the bet button's bottom-left corner (bottom-right for the kinds 1, 3,
    // 4, 5 and 6).
    RkSprDataPtr spShare = NumberedFrames(pkLayout, "ChipPatternA", 1, 5);
    for (std::size_t i = 0; i < kBetCount && spShare; ++i) {
        BettingBut* pkBet = m_apkBets[i];
        if (!pkBet) {
            continue;
        }
        const auto iW = static_cast<std::int32_t>(spShare->GetFrameWidth(0));
        const auto iH = static_cast<std::int32_t>(spShare->GetFrameHeight(4));
        const bool bRight = i == 1 || i == 3 || i == 4 || i == 5 || i == 6;
        const std::int32_t x = bRight ? pkBet->GetX() + pkBet->GetWidth() - iW : pkBet->GetX();
        m_apkShares[i] = RkWinSpr::New(x, pkBet->GetY() + pkBet->GetHeight() - iH, spShare, this, nullptr, 0);
        if (m_apkShares[i]) {
            m_apkShares[i]->Enable(false);
            m_apkShares[i]->Show(false);
        }
    }
}

void DiceGameWinBase::MakeDigits(NiNode* pkLayout) {
    RkSprDataPtr spBetDigits = NumberedFrames(pkLayout, "BetMoneyNum", 0, 9);
    for (const char* pcPlace : m_kSpec.m_kStakePlaces) {
        m_kStakeDigits.push_back(MakeDigit(pkLayout, pcPlace, spBetDigits));
    }
    for (const char* pcPlace : m_kSpec.m_kWinPlaces) {
        m_kWinDigits.push_back(MakeDigit(pkLayout, pcPlace, spBetDigits));
    }
    RkSprDataPtr spPurseDigits = NumberedFrames(pkLayout, "Num", 0, 9);
    for (const char* pcPlace : m_kSpec.m_kPursePlaces) {
        m_kPurseDigits.push_back(MakeDigit(pkLayout, pcPlace, spPurseDigits));
    }
    ShowPurse();
}

void DiceGameWinBase::MakeButtons(UIUtil& kBuilder, NiNode* pkLayout) {
    const struct {
        std::int32_t m_iCommand;
        const char* m_pcPrefix;
        std::uint32_t m_uiTip;
    } kTopButtons[] = {{RankingCommand(), "Ranking", kRankingTip}, {HelpCommand(), "Help", kHelpTip}};
    for (const auto& kButton : kTopButtons) {
        const std::string kPrefix = kButton.m_pcPrefix;
        Tip(dicewin::MakeButton(kBuilder, kButton.m_iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                (kPrefix + "Over").c_str(), nullptr),
            kPrefix, dicewin::Text2(kButton.m_uiTip));
    }
    for (std::size_t i = 0; i < ChipCount(); ++i) {
        const std::string kName = m_kSpec.m_kChips[i];
        std::vector<std::string> kMore = {kName + "Click", kName + "Over"};
        if (pkLayout->GetObjectByName((kName + "Disable").c_str())) {
            kMore.push_back(kName + "Disable");
        }
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spChip = BoardFrames(pkLayout, kName + "Nor", kMore, x, y);
        m_apkChips[i] = spChip ? ToggleBut::New(x - m_iOriginX, y - m_iOriginY, spChip, this,
                                                CMD_FIRST_CHIP + static_cast<std::int32_t>(i))
                               : nullptr;
        if (m_apkChips[i]) {
            Tip(m_apkChips[i], kName, ChipTooltip(i).c_str());
            m_apkChips[i]->SetReleased(true);
        }
    }
    m_iChipIndex = -1;
    SelectChip(0);
    m_pkMinimize = dicewin::MakeButton(kBuilder, MinimizeCommand(), "MinNor", "MinClick", "MinOver", nullptr);
    dicewin::MakeButton(kBuilder, LeaveCommand(), "ClsNor", "ClsClick", "ClsOver", nullptr);
    Tip(dicewin::MakeButton(kBuilder, LeaveCommand(), "ExitNor", "ExitClick", "ExitOver", nullptr), "Exit",
        dicewin::Text2(kExitTip));
}

void DiceGameWinBase::MakeResultDice(NiNode* pkLayout) {
    RkSprDataPtr spResultFaces = NumberedFrames(pkLayout, "ResultDiceNum", 1, 6);
    for (std::size_t i = 0; i < 3; ++i) {
        m_apkResultDigits[i] =
            MakeDigit(pkLayout, BoardNumbered("ResultDice", static_cast<int>(i + 1)).c_str(), spResultFaces);
        m_apkResultDice[i] = m_apkResultDigits[i] ? static_cast<RkWinSpr*>(m_apkResultDigits[i]->GetParentWin())
                                                  : nullptr;
        if (m_apkResultDice[i]) {
            m_apkResultDice[i]->Show(false);
        }
    }
}

void DiceGameWinBase::LoadEffects() {
    if (NiNodePtr spThrow = BoardEffectNode(kThrowEffect)) {
        spThrow->SetRotate(BoardRotation(NI_PI, NiPoint3(0.0f, 1.0f, 0.0f)));
        m_upThrow = std::make_unique<SpriteEffect>(spThrow);
    }
    m_spBettingStart = BoardEffectNode(kBettingStartEffect);
    if (NiNodePtr spCoin = BoardEffectNode(kCoinEffect)) {
        spCoin->SetScale(0.6f);
        m_upCoin = std::make_unique<PlacedEffect>(spCoin);
    }
    if (NiNodePtr spWin = BoardEffectNode(kWinEffect)) {
        spWin->SetTranslate(kBoardWinPlace);
        spWin->SetRotate(BoardRotation(NI_PI, NiPoint3(0.0f, 0.0f, 1.0f)));
        m_upWin = std::make_unique<SpriteEffect>(spWin);
    }
    m_spJackpot = BoardEffectNode(kJackpotEffect);
    if (NiNodePtr spFlash = BoardEffectNode(kButtonEffect)) {
        for (auto& upFlash : m_aupFlashes) {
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
        const std::string kPath =
            std::string(GetCharResourcePath()) + kFolders[i] + "\\" + kNames[i] + ".kfm";
        if (!m_akDice[i].Load(kPath, kNames[i])) {
            continue;
        }
        NiAVObject* pkRoot = m_akDice[i].GetRoot();
        if (!pkRoot) {
            continue;
        }
        pkRoot->SetRotate(BoardRotation(NI_PI, NiPoint3(1.0f, 0.0f, 0.0f)));
        pkRoot->SetTranslate(kBoardDicePlace);
        pkRoot->SetAppCulled(true);
        m_pkEffectLayer->AttachChild(pkRoot);
        pkRoot->UpdateProperties();
        pkRoot->Update(0.0f);
    }
}
