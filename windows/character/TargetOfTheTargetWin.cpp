/*
 * Draws the small frame for the character named by the main character's selected handle, and turns
 * a click on its portrait into a change of target. Create builds the controls from the layout, and
 * Update then looks the handle up afresh on each call, so no character pointer is kept between
 * frames. The level is the one value fed from outside, through SetLevel. Either the portrait or
 * the monster picture is visible once Update has drawn a character, never both.
 */
#include "windows/character/TargetOfTheTargetWin.h"

#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/character/HudGauge.h"
#include "windows/character/TargetWin.h"

#include <string>

namespace {

constexpr std::uint32_t kOppositePortraitViewKind = 5;

// Monsters of these MobInfo types cannot be picked from this frame.
bool IsOppositeUnselectableMob(const Char& kChar) {
    const MobInfo* pkRow = kChar.IsMob() ? kChar.GetMobInfo() : nullptr;
    // A character that is no mob, or a mob without a table row, gets -1, which matches none of the
    // types below, so it can be picked.
    const std::int32_t iType = pkRow && *pkRow ? pkRow->GetType() : -1;
    return iType == 12 || iType == 13 || iType == 27 || iType == 29;
}

} // namespace

TargetOfTheTargetWin* TargetOfTheTargetWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<TargetOfTheTargetWin>(pkOwner);
}

bool TargetOfTheTargetWin::Create(IDirectMessenger* pkOwner) {
    HudLayout kLayout;
    if (!kLayout.Build(*this, kLayoutFile, "Frame", "TargetOfTheTargetWin", pkOwner)) {
        return false;
    }
    kLayout.Sprite("EventPanel");
    kLayout.Sprite("Face_Mask");
    m_pkPortrait = NewHudPortrait(kLayout, "FaceCut_Mask", 0);
    m_pkMonsterPicture = kLayout.Sprite("FaceCut_Mon");
    ShowWin(m_pkMonsterPicture, false);
    kLayout.Sprite("Panel01");
    kLayout.Sprite("Panel02");
    kLayout.Sprite("Panel03");
    m_pkHPBar = kLayout.Bar("Fill_HP_02", RkWinBar::KEEP_LEFT);
    m_pkAboveZero = kLayout.Bar("Fill_HP_01", RkWinBar::KEEP_LEFT);
    m_pkFull = kLayout.Bar("Fill_HP_03", RkWinBar::KEEP_LEFT);
    m_pkLevelText = kLayout.Text("Level", 2, kHudAlignLeftMiddle, kHudWhite, -5, 0);
    m_pkNameText = kLayout.Text("CharName", 2, kHudAlignLeftMiddle, kHudWhite, 0, 2);
    m_pkLevelOver = kLayout.Sprite("Level_over");
    ShowWin(m_pkLevelOver, false);
    // Update uses the name and level texts without null checks, so the window must not come into
    // being without them.
    return m_pkHPBar && m_pkLevelText && m_pkNameText;
}

bool TargetOfTheTargetWin::SelectShown() {
    Char* pkChar = g_pkMainChar ? FindCharOfHandle(g_pkMainChar->GetSelectedHandle()) : nullptr;
    if (!pkChar || IsOppositeUnselectableMob(*pkChar)) {
        return false;
    }
    g_pkMainChar->SetTarget(pkChar);
    const std::uint16_t usHandle = pkChar->GetHandle();
    // The handle goes out low byte first whatever the machine's byte order: 0x1234 is sent as
    // 0x34, 0x12.
    const std::uint8_t aucBody[2] = {static_cast<std::uint8_t>(usHandle), static_cast<std::uint8_t>(usHandle >> 8)};
    NetMgr::Instance().SendToZone(kTargetDepartment, kTargetCommand, aucBody, sizeof(aucBody));
    return true;
}

void TargetOfTheTargetWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    Char* pkChar = g_pkMainChar ? FindCharOfHandle(g_pkMainChar->GetSelectedHandle()) : nullptr;
    // The click is handled before anything is drawn, and this update ends there even if
    // SelectShown refuses.
    if (pkChar && m_pkPortrait && ms_kLButtonReleased.IsSet() && m_pkPortrait->IsInside(ms_iMouseX, ms_iMouseY)) {
        SelectShown();
        return;
    }
    if (!pkChar || pkChar->IsNpcOfViewKind5()) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    }
    m_pkNameText->SetText(pkChar->GetName());
    const AccountCharData& kData = AccountCharData::Instance();
    // With an own level of 20, level 30 is still written as a number, while 31 shows the
    // Level_over sprite instead.
    const bool bOver = kData.GetLevel() + 10 < m_iLevel;
    ShowWin(m_pkLevelOver, bOver);
    m_pkLevelText->Show(!bOver);
    // The temporary string lives until the SetText call ends, so its c_str() is valid for the
    // call.
    m_pkLevelText->SetText(bOver ? "" : m_iLevel == 0 ? "-" : std::to_string(m_iLevel).c_str());
    std::int64_t iHP = 0, iMax = 0;
    if (pkChar == g_pkMainChar) {
        iHP = kData.GetHP();
        iMax = kData.GetMaxHP();
    } else {
        iHP = pkChar->GetStatusValue(7);
        iMax = pkChar->GetStatusValue(8);
    }
    SetGauge(m_pkHPBar, static_cast<float>(iMax), static_cast<float>(iHP));
    ShowWin(m_pkAboveZero, iHP > 0);
    // The test for a maximum of 0 keeps 0/0, as before any HP is known, from looking like a full
    // gauge.
    ShowWin(m_pkFull, iHP == iMax && iMax != 0);
    auto showMonster = [this](NiTexture* pkTexture) {
        if (m_pkMonsterPicture) {
            m_pkMonsterPicture->SetSprTexture(pkTexture);
            m_pkMonsterPicture->Show(true);
        }
        ShowWin(m_pkPortrait, false);
    };
    auto showPortrait = [this, &showMonster](Char& kChar) {
        NiTexture* pkTexture = GetCharPortraitTexture(kChar);
        if (kChar.IsMetamorphosed()) {
            showMonster(pkTexture);
            return;
        }
        if (m_pkPortrait) {
            m_pkPortrait->SetTexture(pkTexture);
            m_pkPortrait->Show(true);
        }
        ShowWin(m_pkMonsterPicture, false);
    };
    if (!pkChar->IsMob()) {
        showPortrait(*pkChar);
        return;
    }
    const std::uint16_t usMobId = pkChar->GetShape().GetMobId();
    const MobViewInfo kView = FindMobViewInfo(usMobId);
    // A view without an NPC entry gives 0 and leads to the mob's own portrait; otherwise the NPC
    // view's kind decides between a mob picture and a character portrait.
    const std::uint16_t usNpcView = kView ? kView.U16(174) : 0;
    if (usNpcView == 0) {
        showMonster(GetMobPortraitTexture(usMobId));
        return;
    }
    const NpcViewInfo kNpc = FindNpcViewInfo(usNpcView);
    if (kNpc && kNpc.GetKind() == kOppositePortraitViewKind) {
        showMonster(GetMobPortraitTexture(kNpc.GetMobId()));
    } else {
        showPortrait(*pkChar);
    }
}
