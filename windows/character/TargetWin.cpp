/*
 * Shows the main character's current target: name, level, portrait, gauges, type icons, states and
 * soul marks. Create builds the controls once, and Update then reads the target on each call and
 * refills them, hiding the frame when there is nothing to show and bringing it back when a target
 * appears. Within Update the order matters, because UpdateTypeIcons stores the class line by which
 * SetBarsShown later picks the SP or the LP group. The fold buttons drive the separate window of
 * the target's own target, and their state is kept in a file-wide flag that outlives the frame.
 * FindCharOfHandle also serves that other window.
 */
#include "windows/character/TargetWin.h"

#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "actors/Pet.h"
#include "actors/PortraitCache.h"
#include "data/AbStateRows.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/TextData.h"
#include "data/UseClassType.h"
#include "game/GameFrameWork.h"
#include "game/GuildIdMap.h"
#include "ui/AbstateIcon.h"
#include "ui/InterfaceTexture.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/character/HudGauge.h"
#include "windows/character/TargetOfTheTargetWin.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kTargetIconTexture = 18;
constexpr int kTargetNameAlign = 1;
constexpr std::uint8_t kTargetLPClassLine = 26;
// Update treats a mob of this type like having no target: it empties the frame and hides it.
constexpr std::int32_t kTargetHiddenMobType = 29;
constexpr std::int32_t kTargetWhiteMobType = 25;
constexpr std::uint32_t kTargetPortraitViewKind = 5;
// The order must match the rows of kTargetGradeColours, since UpdateMonster uses one index for
// both: index 2 gives the yellow name colour and MonLevelYellow.
const char* const kTargetLevelColourNodes[TargetWin::kLevelColours] = {"MonLevelRed", "MonLevelOrange", "MonLevelYellow",
                                                                 "MonLevelGreen", "MonLevelGray"};
// The name colours of the level-gap grades 0-3 and of any other grade.
constexpr std::uint8_t kTargetGradeColours[5][3] = {
    {190, 37, 29}, {255, 160, 37}, {255, 243, 50}, {90, 231, 86}, {192, 192, 192}};
// Grade icon cells and their tooltips (TextData) by MobInfo grade 0-4.
constexpr std::int32_t kTargetGradeCells[5] = {16, 19, 20, 18, 17};
// Read with the same index as kTargetGradeCells, so a change to the order of one table must be
// made in the other.
constexpr std::uint32_t kTargetGradeTips[5] = {0x023B3846, 0xFB2A3C41, 0xF0003D4D, 0xE606394C, 0xFF2B4B41};
// Class icon cells and tooltips (TextData) by MobInfo type 0-5.
constexpr std::int32_t kTargetTypeCells[6] = {1, 4, 5, 2, 3, 0};
constexpr std::uint32_t kTargetTypeTips[6] = {0xA9F5E9F8, 0xE134373B, 0xF8FBFAF4, 0x99F5FBEC, 0xEE353644, 0xE6F5EDEF};

// The frame's expanded flag kept across map changes.
bool g_bTargetOfTargetExpanded = true;

std::int32_t TargetMobType(const Char& kChar) {
    const MobInfo* pkRow = kChar.GetMobInfo();
    // -1 stands for a character without a table row; it equals none of the type constants, so
    // callers can compare without a separate check.
    return pkRow && *pkRow ? pkRow->GetType() : -1;
}

} // namespace

// The handle 0xFFFF means nobody and is answered with null without a search. Null also comes back
// while there is no character manager, so callers must test the result.
Char* FindCharOfHandle(std::uint16_t usHandle) {
    const CharacterManager* pkManager = CharacterManager::GetInstance();
    return pkManager && usHandle != 0xFFFF ? pkManager->FindByHandle(usHandle) : nullptr;
}

namespace {

std::string TargetLevelText(std::int32_t iLevel) {
    // Level 0 is written as a dash, and any other level as its number: 0 gives "-", 35 gives "35".
    return iLevel == 0 ? std::string("-") : std::to_string(iLevel);
}

} // namespace

MobIconWin* MobIconWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<MobIconWin>([&](MobIconWin& kWin) {
        // The window must exist at its size before the picture is added to it, so a failed
        // CreateSized ends the setup here.
        if (!kWin.CreateSized(x, y, kSide, kSide, pkParent, 0, 0)) {
            return false;
        }
        kWin.CreateIcon(kSide, kSide);
        return true;
    });
}

void MobIconWin::SetIconCell(std::int32_t iCell) {
    // UpdateTypeIcons calls this on each update of a shown target, so an unchanged cell returns
    // early and the picture is set only when the cell changes.
    if (iCell == m_iCell) {
        return;
    }
    m_iCell = iCell;
    if (NiSourceTexture* pkTexture = GetInterfaceTexture(kTargetIconTexture)) {
        SetPictureTexture(pkTexture, iCell, kSide, kSide);
    }
}

GameFrameWork* TargetWin::OwnerGame() const {
    // Gives null when the owner is some other kind of messenger; each caller tests for that before
    // it queues a message or asks for a window.
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

TargetWin* TargetWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<TargetWin>(pkOwner);
}

TargetWin::~TargetWin() = default;

bool TargetWin::GetSavedExpanded() {
    return g_bTargetOfTargetExpanded;
}

// Builds the controls from the layout file and leaves the frame in its empty state. It gives up
// when a bar, a state box, the level text or a fold button cannot be made, because later code uses
// several of these without null checks. Other parts, such as the name text and the icons, may be
// null and are tested where they are used.
bool TargetWin::Create(IDirectMessenger* pkOwner) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Frame", "TargetWin", pkOwner)) {
        return false;
    }
    kLayout.Sprite("EventPanel");
    kLayout.Sprite("Face_Mask");
    m_pkPortrait = NewHudPortrait(kLayout, "FaceCut_Mask", -2);
    for (int i = 0; i < kLevelColours; ++i) {
        m_apLevelColour[static_cast<std::size_t>(i)] = kLayout.Sprite(kTargetLevelColourNodes[i]);
        ShowWin(m_apLevelColour[static_cast<std::size_t>(i)], false);
    }
    m_pkMonsterPicture = kLayout.Sprite("FaceCut_Mon");
    ShowWin(m_pkMonsterPicture, false);
    kLayout.Sprite("Panel01");
    kLayout.Sprite("Panel02");
    m_pkSPGround = kLayout.Sprite("SPground");
    m_pkLPGround = kLayout.Sprite("LPground");
    // The numbers stand over the gauges: their places first, as making a control from a
    // node moves the node's quads.
    std::int32_t aiTextRects[3][4] = {};
    const char* const apcGauges[3] = {"Fill_HP_02", "Fill_SP_02", "Fill_LP_02"};
    for (int i = 0; i < 3; ++i) {
        std::int32_t* r = aiTextRects[i];
        kLayout.NodeRect(apcGauges[i], r[0], r[1], r[2], r[3]);
    }
    m_kHP.m_pkBar = kLayout.Bar("Fill_HP_02", RkWinBar::KEEP_RIGHT);
    m_kHP.m_pkAboveZero = kLayout.Bar("Fill_HP_03", RkWinBar::KEEP_LEFT);
    m_kHP.m_pkFull = kLayout.Bar("Fill_HP_01", RkWinBar::KEEP_LEFT);
    m_kSP.m_pkBar = kLayout.Bar("Fill_SP_02", RkWinBar::KEEP_LEFT);
    m_kSP.m_pkAboveZero = kLayout.Bar("Fill_SP_01", RkWinBar::KEEP_LEFT);
    m_kSP.m_pkFull = kLayout.Bar("Fill_SP_03", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkBar = kLayout.Bar("Fill_LP_02", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkAboveZero = kLayout.Bar("Fill_LP_01", RkWinBar::KEEP_LEFT);
    m_kLP.m_pkFull = kLayout.Bar("Fill_LP_03", RkWinBar::KEEP_LEFT);
    if (!m_kHP.m_pkBar || !m_kSP.m_pkBar || !m_kLP.m_pkBar) {
        return false;
    }
    Gauge* const apGauges[3] = {&m_kHP, &m_kSP, &m_kLP};
    for (int i = 0; i < 3; ++i) {
        const std::int32_t* r = aiTextRects[i];
        // The texts are made after the bars, from the rectangles saved before them; r holds x, y,
        // width and height of the matching gauge.
        apGauges[i]->m_pkText = NewHudText(this, r[0], r[1], r[2], r[3], 2, kHudAlignCentre,
                                           i == 2 ? kHudLPColour : kHudYellow, "0/0");
    }
    for (Gauge* pkGauge : {&m_kHP, &m_kSP, &m_kLP}) {
        ShowWin(pkGauge->m_pkAboveZero, false);
        ShowWin(pkGauge->m_pkFull, false);
        if (pkGauge != &m_kHP) {
            ShowWin(pkGauge->m_pkBar, false);
        }
    }
    for (int i = 0; i < kStateSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        for (int row = 0; row < 2; ++row) {
            char acNode[32];
            // State boxes are numbered from 0, so slot 0 uses CharBuffBox00 and CharDBuffBox00.
            // The soul nodes further down start at 1.
            std::snprintf(acNode, sizeof(acNode), row == 0 ? "CharBuffBox%02d" : "CharDBuffBox%02d", i);
            RkWinSpr*& rpBox = row == 0 ? m_apBuffBox[s] : m_apDebuffBox[s];
            AbstateIcon*& rpIcon = row == 0 ? m_apBuff[s] : m_apDebuff[s];
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            // The place is read first and the sprite made second, because making a control moves
            // the node's quads. A box that lacks its node fails the whole window.
            if (!kLayout.NodeRect(acNode, x, y, w, h) || !(rpBox = kLayout.Sprite(acNode))) {
                return false;
            }
            rpBox->Show(false);
            // The icon sits 2 pixels inside its box on each side: a box 20 wide at x 100 gives an
            // icon 16 wide at x 102. The lower limit of 1 keeps a tiny box from turning into a
            // huge unsigned size.
            rpIcon = AbstateIcon::New(x + 2, y + 2, static_cast<std::uint32_t>(std::max(w - 4, 1)),
                                      static_cast<std::uint32_t>(std::max(h - 4, 1)), this, false);
            if (rpIcon) {
                rpIcon->Enable(false);
                rpIcon->Show(false);
            }
        }
    }
    m_pkNameText = kLayout.Text("CharName", 0, kTargetNameAlign, kHudWhite);
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (kLayout.NodeRect("MonLev_Mask", x, y, w, h)) {
        m_pkGradeIcon = MobIconWin::New(x, y, this);
    }
    if (kLayout.NodeRect("MonClass_Mask", x, y, w, h)) {
        m_pkClassIcon = MobIconWin::New(x, y, this);
    }
    for (MobIconWin* pkIcon : {m_pkGradeIcon, m_pkClassIcon}) {
        if (pkIcon) {
            pkIcon->Enable(false);
            pkIcon->SetTooltipWin(GetSharedTooltipWin());
        }
    }
    m_pkLevelText = kLayout.Text("Level", 1, kHudAlignCentre, kHudWhite);
    m_pkCollapse = kLayout.m_kBuilder.CreateBut(kCollapseCommand, "MinBtnNor", "MinBtnClick", "MinBtnOver", nullptr, nullptr);
    m_pkExpand = kLayout.m_kBuilder.CreateBut(kExpandCommand, "MaxBtnNor", "MaxBtnClick", "MaxBtnOver", nullptr, nullptr);
    m_pkLevelOver = kLayout.Sprite("Level_over");
    if (!m_pkLevelText || !m_pkCollapse || !m_pkExpand) {
        return false;
    }
    for (RkWinBut* pkButton : {m_pkCollapse, m_pkExpand}) {
        pkButton->SetTooltipWin(GetSharedTooltipWin());
        pkButton->SetTooltipText(HudText2(kFoldTip2));
    }
    m_pkExpand->Show(false);
    ShowWin(m_pkLevelOver, false);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < kSoulSlots; ++i) {
            const auto s = static_cast<std::size_t>(i);
            char acNode[32];
            std::snprintf(acNode, sizeof(acNode), row == 0 ? "SoulOff%02d" : "SoulOn%02d", i + 1);
            RkWinSpr*& rpSoul = row == 0 ? m_apSoulOff[s] : m_apSoulOn[s];
            rpSoul = kLayout.Sprite(acNode, true);
            if (rpSoul) {
                rpSoul->SetTooltipWin(GetSharedTooltipWin());
                rpSoul->SetTooltipText(HudText2(kSoulTip2));
            }
            (row == 0 ? m_apSoulUse[s] : m_apSoulAdd[s]) = MakeHudEffect(row == 0 ? "Soul_Use" : "Soul_Add");
        }
    }
    // This needs the soul sprites made just above. It shows each slot as empty and plays nothing.
    SetSoulCount(0, true, false);
    SetBarsShown(false);
    m_ucTargetLevel = 0;
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.53f, 0.0f);
    return true;
}

void TargetWin::Show(bool bShow) {
    // Only the culled flag changes here. Update has to keep running on a hidden frame, as it is
    // the place where the frame shows itself again for a new target.
    SetAppCulled(!bShow);
}

// Lights the first ucCount souls, shows the rest as empty, and on request plays an effect on each
// slot that changed. The count is held nowhere but in the visibility of the sprites. Hiding the
// souls therefore resets it to 0, and a later animated call counts as a gain from 0.
void TargetWin::SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) {
    const int iCount = std::min<int>(ucCount, kSoulSlots);
    // Must be read before the loops below, which change the very sprites it is counted from.
    const int iBefore = GetSoulCount();
    for (int i = 0; i < kSoulSlots; ++i) {
        const auto s = static_cast<std::size_t>(i);
        ShowWin(m_apSoulOn[s], false);
        ShowWin(m_apSoulOff[s], bShown);
    }
    for (int i = 0; i < iCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        ShowWin(m_apSoulOff[s], false);
        ShowWin(m_apSoulOn[s], bShown);
    }
    if (!bShown || !bAnimate || iBefore == iCount) {
        return;
    }
    m_kLastSoulEffects.clear();
    m_bLastSoulGain = iBefore < iCount;
    // The changed slots are those from the smaller count up to, but not including, the larger.
    // Going from 1 to 3 plays the add effect on slots 1 and 2, and going from 3 to 1 plays the use
    // effect on the same two.
    const int iFrom = std::min(iBefore, iCount), iTo = std::max(iBefore, iCount);
    for (int i = iFrom; i < iTo; ++i) {
        const auto s = static_cast<std::size_t>(i);
        m_kLastSoulEffects.push_back(i);
        auto& rpEffect = m_bLastSoulGain ? m_apSoulAdd[s] : m_apSoulUse[s];
        RkWinSpr* pkSprite = m_bLastSoulGain ? m_apSoulOn[s] : m_apSoulOff[s];
        if (rpEffect && pkSprite) {
            rpEffect->Play(pkSprite);
        }
    }
}

std::uint8_t TargetWin::GetSoulCount() const {
    std::uint8_t ucCount = 0;
    for (RkWinSpr* pkSoul : m_apSoulOn) {
        // Counting stops at the first slot that is unlit or has no sprite, which works because
        // SetSoulCount lights the slots from 0 without gaps.
        if (!pkSoul || !pkSoul->IsShown()) {
            break;
        }
        ++ucCount;
    }
    return ucCount;
}

void TargetWin::RestoreTargetOfTargetState(bool bExpanded) {
    // Goes through the button command, so the buttons, the saved flag and the other window all
    // follow just as they do on a click.
    OnCommand(bExpanded ? kExpandCommand : kCollapseCommand, 0);
}

void TargetWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId != kCollapseCommand && iId != kExpandCommand) {
        RkWinFrame::OnCommand(iId, data);
        return;
    }
    const bool bExpand = iId == kExpandCommand;
    // The button that offers the opposite action is the one left visible: after expanding, the
    // collapse button shows.
    m_pkCollapse->Show(bExpand);
    m_pkExpand->Show(!bExpand);
    m_ucExpanded = bExpand ? 1 : 0;
    g_bTargetOfTargetExpanded = bExpand;
    GameFrameWork* pkGame = OwnerGame();
    RkWin* pkOther = pkGame ? pkGame->GetWin(GameWinSlot::TargetOfTheTargetWin) : nullptr;
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // Without a game, a manager or the other window, the new state is still stored and there is
    // merely nothing to open or close.
    if (!pkOther || !pkMgr) {
        return;
    }
    if (!bExpand) {
        // The other window opens only if the selected handle leads to a character; with none, it
        // would close itself again on its next update.
        pkMgr->Close(pkOther);
    } else if (g_pkMainChar && FindCharOfHandle(g_pkMainChar->GetSelectedHandle())) {
        pkMgr->Open(pkOther);
    }
}

void TargetWin::OnChildMouse(std::int32_t a, std::intptr_t b) {
    RkWinFrame::OnChildMouse(a, b);
    Char* pkTarget = g_pkMainChar ? g_pkMainChar->GetTargetChar() : nullptr;
    // The name menu is for players only, so monsters, movers and pets are left out, and so is
    // every mouse event but the release of the right button.
    if (a != CHILD_RBUTTON_RELEASED || !pkTarget || pkTarget->IsMob() || pkTarget->IsMover() || pkTarget->IsPet()) {
        return;
    }
    if (GameFrameWork* pkGame = OwnerGame()) {
        pkGame->QueueMessage(kNameMenuMessage, reinterpret_cast<std::intptr_t>(pkTarget->GetName()), 0);
    }
}

// Shows or hides the HP bar and both icons, and picks one of the SP and LP groups by
// m_ucBaseClass. With bShown false, both groups go away.
void TargetWin::SetBarsShown(bool bShown) {
    ShowWin(m_kHP.m_pkBar, bShown);
    ShowWin(m_pkGradeIcon, bShown);
    ShowWin(m_pkClassIcon, bShown);
    auto showGroup = [](const Gauge& kGauge, RkWinSpr* pkGround, bool bShow) {
        ShowWin(pkGround, bShow);
        ShowWin(kGauge.m_pkBar, bShow);
        // Hiding a group takes its text and its two extra bars along. Showing it brings back only
        // the ground and the main bar, since Update and SetGaugeValues have already decided on the
        // rest.
        if (!bShow) {
            ShowWin(kGauge.m_pkText, false);
            ShowWin(kGauge.m_pkAboveZero, false);
            ShowWin(kGauge.m_pkFull, false);
        }
    };
    if (!bShown) {
        showGroup(m_kSP, m_pkSPGround, false);
        showGroup(m_kLP, m_pkLPGround, false);
        return;
    }
    const bool bLP = IsLPJobClass(m_ucBaseClass) || m_ucBaseClass == kTargetLPClassLine;
    showGroup(m_kLP, m_pkLPGround, bLP);
    showGroup(m_kSP, m_pkSPGround, !bLP);
}

void TargetWin::SetPortrait(Char& kChar) {
    NiTexture* pkTexture = GetCharPortraitTexture(kChar);
    // A metamorphosed character is drawn in the monster picture in place of the masked portrait.
    // Each path hides the other control, so the two never show together.
    if (kChar.IsMetamorphosed()) {
        ShowMonsterPicture(pkTexture);
        return;
    }
    if (m_pkPortrait) {
        m_pkPortrait->SetTexture(pkTexture);
        m_pkPortrait->Show(true);
    }
    ShowWin(m_pkMonsterPicture, false);
}

void TargetWin::ShowMonsterPicture(NiTexture* pkTexture) {
    if (m_pkMonsterPicture) {
        m_pkMonsterPicture->SetSprTexture(pkTexture);
        m_pkMonsterPicture->Show(true);
    }
    ShowWin(m_pkPortrait, false);
}

void TargetWin::SetNameColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Byte channels are scaled to the range 0 to 1: 255, 243, 50 becomes about 1.0, 0.95, 0.20.
    m_kNameColour = NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    if (m_pkNameText) {
        m_pkNameText->SetColor(m_kNameColour);
    }
}

void TargetWin::SetGaugeValues(Gauge& kGauge, std::int64_t iValue, std::int64_t iMax, bool bFullNeedsMax) {
    SetGauge(kGauge.m_pkBar, static_cast<float>(iMax), static_cast<float>(iValue));
    ShowWin(kGauge.m_pkAboveZero, iValue > 0);
    // The flag matters only at 0/0, where value and maximum are equal: with it the full bar stays
    // hidden, without it the bar shows. At 100/100 it shows either way, and at 50/100 it does not.
    ShowWin(kGauge.m_pkFull, iValue == iMax && (!bFullNeedsMax || iMax != 0));
    SetValueText(kGauge.m_pkText, iValue, iMax);
}

// Fills both icons for the kind of target and, for a player, stores the class line that
// SetBarsShown reads afterwards. Each path sets both icons, blank if need be, so that nothing of
// the previous target remains.
void TargetWin::UpdateTypeIcons(Char& kTarget) {
    auto set = [](MobIconWin* pkIcon, std::int32_t iCell, const char* pcTip) {
        if (!pkIcon) {
            return;
        }
        pkIcon->Enable(true);
        pkIcon->SetIconCell(iCell);
        pkIcon->SetTooltipText(pcTip ? pcTip : "");
    };
    const std::int32_t kBlank = MobIconWin::kBlankCell;
    if (kTarget.IsMover()) {
        set(m_pkGradeIcon, kBlank, "");
        set(m_pkClassIcon, kBlank, "");
        return;
    }
    if (kTarget.IsPet()) {
        set(m_pkGradeIcon, kBlank, "");
        set(m_pkClassIcon, 10, HudText3(0xA9AFA8FB));
        return;
    }
    if (kTarget.IsMob()) {
        const MobInfo* pkRow = kTarget.GetMobInfo();
        if (!pkRow || !*pkRow) {
            set(m_pkGradeIcon, kBlank, "");
            set(m_pkClassIcon, kBlank, "");
            return;
        }
        const std::int32_t iGrade = pkRow->I32(95);
        // The range check guards the table lookup. Grade 1 gives cell 19 with the second tooltip,
        // while grade 5 or -1 leaves the icon blank.
        if (iGrade >= 0 && iGrade < 5) {
            set(m_pkGradeIcon, kTargetGradeCells[iGrade], HudText(kTargetGradeTips[iGrade]));
        } else {
            set(m_pkGradeIcon, kBlank, "");
        }
        const std::int32_t iType = pkRow->GetType();
        // Types 0 to 5 come from the tables, so type 1 gives cell 4. Type 6 has its icon only if
        // the mob is also an NPC; otherwise it falls through to the blank cell.
        if (iType >= 0 && iType < 6) {
            set(m_pkClassIcon, kTargetTypeCells[iType], HudText(kTargetTypeTips[iType]));
        } else if (iType == 6 && kTarget.IsNpc()) {
            set(m_pkClassIcon, 7, HudText2(0xF3FA0730));
            // Drops the class line that an earlier player target may have left, before
            // UpdateMonster has SetBarsShown choose a group by it.
            m_ucBaseClass = 0;
        } else if (iType == 8 || iType == 9 || iType == 10 || iType == 21 || iType == 22) {
            set(m_pkClassIcon, 6, HudText2(0xE6062C4C));
        } else if (iType == 16) {
            set(m_pkClassIcon, 8, HudText2(0x99EFF101));
        } else {
            set(m_pkClassIcon, kBlank, "");
        }
        return;
    }
    // A player: the grade icon tells the level gap, the class icon the class line.
    const std::int32_t iOwn = AccountCharData::Instance().GetLevel();
    std::int32_t iGradeCell = kBlank;
    // An unknown level of 0 or a level equal to the own leaves the icon blank.
    if (m_ucTargetLevel != 0 && m_ucTargetLevel != iOwn) {
        const std::int32_t iGap = iOwn - m_ucTargetLevel;
        // The gap is the own level minus the target's. At own level 30, a target of 55 gives -25
        // and cell 49, 35 gives -5 and cell 48, 20 gives 10 and cell 51, and 31 gives -1 and cell
        // 52.
        iGradeCell = iGap < -20 ? 49 : iGap < -2 ? 48 : (iGap >= 3 && iGap <= 20) ? 51 : 52;
    }
    set(m_pkGradeIcon, iGradeCell, "");
    m_ucBaseClass = GetClassGroup(kTarget.GetClassId());
    std::int32_t iClassCell = kBlank;
    switch (m_ucBaseClass) {
    case 1: iClassCell = 32; break;
    case 6: iClassCell = 33; break;
    case 11: iClassCell = 35; break;
    case 16: iClassCell = 34; break;
    case 21: iClassCell = 36; break;
    case 26: iClassCell = 37; break;
    default: break;
    }
    set(m_pkClassIcon, iClassCell, std::string(GetClassNameText(kTarget.GetClassId())).c_str());
}

// Draws the parts that differ for a mob: its picture and the colour of its name. Update must have
// hidden the level-colour sprites beforehand, because this method only ever shows one.
void TargetWin::UpdateMonster(Char& kTarget, const MainChar& kMain) {
    SetBarsShown(true);
    ShowWin(m_pkPortrait, false);
    ShowWin(m_pkMonsterPicture, false);
    const std::uint16_t usMobId = kTarget.GetShape().GetMobId();
    const MobViewInfo kView = FindMobViewInfo(usMobId);
    // 0 stands for a mob without an NPC view, which is drawn with its own mob portrait. Otherwise
    // an NPC view of kind 5 names the mob whose picture is used, and any other view gives a
    // character portrait.
    const std::uint16_t usNpcView = kView ? kView.U16(174) : 0;
    bool bCharPortrait = false;
    if (usNpcView != 0) {
        const NpcViewInfo kNpc = FindNpcViewInfo(usNpcView);
        if (kNpc && kNpc.GetKind() == kTargetPortraitViewKind) {
            ShowMonsterPicture(GetMobPortraitTexture(kNpc.GetMobId()));
        } else {
            SetPortrait(kTarget);
            bCharPortrait = true;
        }
    } else {
        ShowMonsterPicture(GetMobPortraitTexture(usMobId));
    }
    const std::optional<std::uint32_t> oGuild = GetGuildIdMap().Find(kTarget.GetHandle());
    const std::optional<std::uint32_t> oOwnGuild = GetGuildIdMap().Find(kMain.GetHandle());
    // The first match wins: NPC, then a mob of the own guild, then a gather object, then the white
    // mob type. The level gap colours only what is left.
    if (kTarget.IsNpc()) {
        SetNameColour(255, 243, 50);
    } else if (oGuild && oOwnGuild && *oGuild == *oOwnGuild) {
        SetNameColour(255, 255, 255);
    } else if (kTarget.IsGatherObject()) {
        SetNameColour(238, 130, 238);
    } else if (TargetMobType(kTarget) == kTargetWhiteMobType) {
        SetNameColour(255, 255, 255);
    } else {
        const std::int32_t iGrade = kTarget.GetLevelGapGrade(kMain.GetLevel());
        // Grades outside 0 to 3 all fall on the last entry, grey, so both tables are indexed
        // within their five entries.
        const int i = iGrade >= 0 && iGrade < 4 ? iGrade : 4;
        SetNameColour(kTargetGradeColours[i][0], kTargetGradeColours[i][1], kTargetGradeColours[i][2]);
        // The coloured level sprite goes with the monster picture only; beside a character
        // portrait it stays hidden.
        ShowWin(m_apLevelColour[static_cast<std::size_t>(i)], !bCharPortrait);
    }
}

void TargetWin::UpdateStates(Char& kTarget) {
    const auto& kList = kTarget.GetAbStateList();
    bool bSame = m_kStateCache.size() == kList.size();
    std::size_t i = 0;
    for (auto it = kList.begin(); bSame && it != kList.end(); ++it, ++i) {
        const AbStateInst& kState = **it;
        bSame = m_kStateCache[i] == std::pair(kState.m_iSubLevel, kState.m_usId);
    }
    if (bSame) {
        return;
    }
    ++m_uiStateRebuilds;
    m_kStateCache.clear();
    // Both rows are emptied first, counts included, because the filling below touches only the
    // slots it uses.
    for (auto* paRow : {&m_apBuff, &m_apDebuff}) {
        for (AbstateIcon* pkIcon : *paRow) {
            if (pkIcon) {
                pkIcon->Show(false);
                pkIcon->ClearCount();
            }
        }
    }
    for (auto* paRow : {&m_apBuffBox, &m_apDebuffBox}) {
        for (RkWinSpr* pkBox : *paRow) {
            ShowWin(pkBox, false);
        }
    }
    // Puts the states of one display group into a row, starting at iSlot. The slot is passed by
    // reference, so several groups can follow one another in the same row.
    auto fill = [&](auto& aIcons, auto& aBoxes, std::uint32_t uiKind, int& iSlot) {
        for (const auto& spState : kList) {
            const AbStateInst& kState = *spState;
            const DataRow kView = GetAbStateView(kState.m_usId);
            if (!kView || kView.U32(AbStateViewRow::kDisplayGroup) != uiKind) {
                continue;
            }
            m_kStateCache.emplace_back(kState.m_iSubLevel, kState.m_usId);
            // Callers must check iAt against kStateSlots first, as it indexes the arrays directly.
            // The result is null when the slot's icon could not be made.
            auto showSlot = [&](int iAt) {
                const auto s = static_cast<std::size_t>(iAt);
                ShowWin(aBoxes[s], true);
                if (aIcons[s]) {
                    aIcons[s]->Show(true);
                    aIcons[s]->Enable(true);
                }
                return aIcons[s];
            };
            // A state whose view byte is 0, or that finds the row full, takes no slot, and the
            // loop goes on to the next state.
            if (kView.U8(AbStateViewRow::kDisplayGroup + 4) == 0 || iSlot >= kStateSlots) {
                continue;
            }
            if (AbstateIcon* pkIcon = showSlot(iSlot)) {
                pkIcon->SetAbstate(kState.m_usId);
                pkIcon->SetTooltipText(std::string(kView.Text(70, 256)).c_str());
            }
            ++iSlot;
            const DataRow kRow = GetAbState(kState.m_usId);
            // A state with a count takes a second slot for the number if one is left. With
            // sub-level 3 in slot 0, slot 1 carries the 3 and the next state starts at slot 2.
            if (kState.m_iSubLevel > 0 && kRow && kRow.U8(AbStateRow::kCountShown) != 0 && iSlot < kStateSlots) {
                if (AbstateIcon* pkIcon = showSlot(iSlot)) {
                    pkIcon->SetCount(kState.m_iSubLevel);
                }
                ++iSlot;
            }
        }
    };
    int iBuff = 0, iDebuff = 0;
    // The four groups share iBuff and so fill one row without gaps, group 0 last. Group 4 has the
    // debuff row and a counter of its own.
    for (std::uint32_t uiKind : {1u, 2u, 3u, 0u}) {
        fill(m_apBuff, m_apBuffBox, uiKind, iBuff);
    }
    fill(m_apDebuff, m_apDebuffBox, 4u, iDebuff);
}

void TargetWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    for (auto* paEffects : {&m_apSoulUse, &m_apSoulAdd}) {
        for (auto& rpEffect : *paEffects) {
            if (rpEffect) {
                rpEffect->Update(fTime);
            }
        }
    }
    GameFrameWork* pkGame = OwnerGame();
    RkWin* pkOther = pkGame ? pkGame->GetWin(GameWinSlot::TargetOfTheTargetWin) : nullptr;
    // Once this frame is hidden, the window of the target's target must not stay behind. The
    // selected handle is set to 0xFFFF, which FindCharOfHandle answers with null.
    if (!IsShown() && pkOther && pkOther->IsShown()) {
        if (g_pkMainChar) {
            g_pkMainChar->SetSelectedHandle(0xFFFF);
        }
        pkOther->Show(false);
    }
    if (m_pkLevelText) {
        m_pkLevelText->SetText("");
    }
    MainChar* pkMain = g_pkMainChar;
    Char* pkTarget = pkMain ? pkMain->GetTargetChar() : nullptr;
    // A hidden frame does no more than show itself when there is a target, and its contents are
    // filled by a later update.
    if (!IsShownWithParents()) {
        if (pkTarget && !pkTarget->IsNpcOfViewKind5()) {
            Show(true);
        }
        return;
    }
    if (!pkTarget || pkTarget->IsNpcOfViewKind5() || (pkTarget->IsMob() && TargetMobType(*pkTarget) == kTargetHiddenMobType)) {
        if (m_pkNameText) {
            m_pkNameText->SetText("");
        }
        for (Gauge* pkGauge : {&m_kHP, &m_kSP, &m_kLP}) {
            // Empties the bar but keeps its maximum; a bar that does not exist is given 0 instead.
            SetGauge(pkGauge->m_pkBar, pkGauge->m_pkBar ? pkGauge->m_pkBar->GetMax() : 0.0f, 0.0f);
        }
        ShowWin(m_pkMonsterPicture, false);
        if (m_pkPortrait) {
            m_pkPortrait->SetTexture(GetNoPortraitTexture());
            m_pkPortrait->Show(true);
        }
        Show(false);
        return;
    }
    const AccountCharData& kData = AccountCharData::Instance();
    const std::int32_t iOwnLevel = kData.GetLevel();
    // The own character's values come from the account data, with the LP bar alone refusing to
    // look full at 0/0. Any other target is read from the character itself.
    if (pkTarget == pkMain) {
        SetGaugeValues(m_kHP, kData.GetHP(), kData.GetMaxHP(), false);
        SetGaugeValues(m_kSP, kData.GetSP(), kData.GetMaxSP(), false);
        SetGaugeValues(m_kLP, kData.GetLP(), kData.GetMaxLP(), true);
        for (Gauge* pkGauge : {&m_kHP, &m_kSP, &m_kLP}) {
            ShowWin(pkGauge->m_pkText, true);
        }
        ShowWin(m_pkLevelOver, false);
        if (m_pkLevelText) {
            m_pkLevelText->SetText(TargetLevelText(iOwnLevel).c_str());
        }
    } else {
        const bool bMob = pkTarget->IsMob();
        SetGaugeValues(m_kHP, pkTarget->GetHP(), pkTarget->GetMaxHP(), bMob);
        SetGaugeValues(m_kSP, pkTarget->GetStatusValue(1), pkTarget->GetStatusValue(2), true);
        SetGaugeValues(m_kLP, pkTarget->GetStatusValue(5), pkTarget->GetStatusValue(6), true);
        // With m_ucNumbers at 0 the numbers show for every target but mobs; with any other value
        // they show for mobs only. SetBarsShown later hides the text of the group that is not in
        // use.
        const bool bNumbers = bMob == (m_ucNumbers != 0);
        for (Gauge* pkGauge : {&m_kHP, &m_kSP, &m_kLP}) {
            ShowWin(pkGauge->m_pkText, bNumbers);
        }
        // At own level 20, a target of level 30 still shows its number, while 31 shows the
        // Level_over sprite and an empty text.
        const bool bOver = iOwnLevel + 10 < m_ucTargetLevel;
        ShowWin(m_pkLevelOver, bOver);
        if (m_pkLevelText) {
            m_pkLevelText->Show(!bOver);
            m_pkLevelText->SetText(bOver ? "" : TargetLevelText(m_ucTargetLevel).c_str());
        }
    }
    // Clears the colour left by the previous target; it has to come before UpdateMonster, which
    // may show one of these again.
    for (RkWinSpr* pkColour : m_apLevelColour) {
        ShowWin(pkColour, false);
    }
    // Has to run before the branches below, as each of them ends up in SetBarsShown, which reads
    // the class line stored here.
    UpdateTypeIcons(*pkTarget);
    if (pkTarget->IsMob()) {
        UpdateMonster(*pkTarget, *pkMain);
    } else if (pkTarget->IsMover()) {
        // The cast relies on the IsMover test just made, as the one for pets relies on IsPet.
        ShowMonsterPicture(GetMoverPortraitTexture(static_cast<Mover*>(pkTarget)->GetMoverId()));
        SetBarsShown(true);
    } else if (pkTarget->IsPet()) {
        ShowMonsterPicture(GetPetPortraitTexture(static_cast<std::int32_t>(static_cast<Pet*>(pkTarget)->GetPetId())));
        SetBarsShown(true);
    } else {
        if (pkTarget == pkMain) {
            // The own name has a gold colour of its own, while other players are written in white.
            SetNameColour(225, 198, 31);
        } else {
            SetNameColour(255, 255, 255);
        }
        SetBarsShown(true);
        SetPortrait(*pkTarget);
    }
    UpdateStates(*pkTarget);
    if (m_pkNameText) {
        m_pkNameText->SetText(pkTarget->GetName());
    }
    // A target that may no longer be seen, or a dead monster, is let go.
    if (!pkTarget->IsActionBlocked() || (pkTarget->IsMob() && pkTarget->MatchActionCode(kDeathAction))) {
        // Letting go comes last, since the states and the name above are still read from this
        // target.
        pkMain->SetTarget(nullptr);
    }
}
