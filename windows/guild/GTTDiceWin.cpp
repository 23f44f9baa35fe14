/*
 * Runs the dice window from its layout, the throw button, the frame clock and the results passed
 * to ShowResult. A die is a set of six face sprites of which ShowFace shows at most one, so
 * rolling and settling are both a matter of choosing a face number. Throw starts the roll, Update
 * cycles the faces of each die still flagged unsettled and runs the countdown, and ShowResult
 * clears those flags and takes the final values from the match record in GuildTask. Create must
 * succeed before the rest has sprites to work on, though missing ones are tolerated.
 */
#include "windows/guild/GTTDiceWin.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildTask.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::uint16_t kDiceDepartment = 29;
constexpr std::uint32_t kDiceHelpTexture = 4;
constexpr std::uint32_t kDiceThemeTexture = 19;
constexpr int kDiceNameAlign = 6;
constexpr std::int32_t kDiceLastCount = 5;
const NiColorA kDiceWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Zero stands for no main character as well as for no guild, so callers test for 0 before
// comparing it with a side of the match.
std::uint32_t DiceOwnGuild() {
    return g_pkMainChar ? g_pkMainChar->GetGuildId() : 0;
}

// Points into the guild task's own record rather than at a copy, so the values read are those the
// task holds at that moment. Null when there is no task.
const GuildTask::TournamentMatch* DiceMatch() {
    const GuildTask* pkGuild = GuildTask::GetInstance();
    return pkGuild ? &pkGuild->GetMatch() : nullptr;
}

} // namespace

GTTDiceWin* GTTDiceWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GTTDiceWin>(pkOwner);
}

bool GTTDiceWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The order of the tests matters: the layout has to be loaded before the frame's rectangle can
    // be read from it, and that rectangle gives the origin (fx, fy) for the controls built below.
    if (!GetInterfaceTexture(kDiceHelpTexture) || !LoadLayout("Game\\GuildTDiceWin.nif", spLayout) ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GTTDiceWin")) {
        return false;
    }
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinSpr* pkTheme = kBuilder.CreateSpr("Theme", GetInterfaceTexture(kDiceThemeTexture))) {
        pkTheme->Enable(false);
    }
    for (const char* pcPanel : {"Panel01", "Panel03", "Panel02", "Panel05"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    m_pOwnGuildText = kBuilder.CreateSprWithText("Text01", "", 0, kDiceWhite, kDiceNameAlign, nullptr, 1, 0);
    m_pOtherGuildText = kBuilder.CreateSprWithText("Text02", "", 0, kDiceWhite, kDiceNameAlign, nullptr, 1, 0);
    // Nodes Dice01 to Dice06 are the own die's faces 1 to 6, Dice07 to Dice12 the other's. For i =
    // 9 the name is "Dice10" and the sprite goes to m_pOtherFaces[3], which is face 4. A missing
    // node leaves a null entry, which ShowFace and GetShownFace skip.
    for (int i = 0; i < 12; ++i) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), i + 1 < 10 ? "Dice0%d" : "Dice%d", i + 1);
        RkWinSpr* pkFace = kBuilder.CreateSpr(acNode, nullptr);
        if (pkFace) {
            pkFace->Enable(false);
        }
        (i < 6 ? m_pOwnFaces : m_pOtherFaces)[static_cast<std::size_t>(i % 6)] = pkFace;
    }
    kBuilder.CreateBut(CMD_THROW, "BtnNor", "BtnClick", "BtnOver", nullptr, nullptr);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.6f);
    m_RollTimer.m_fInterval = kRollInterval;
    m_RollTimer.Restart(g_fAppTime);
    m_CountTimer.m_fInterval = kCountInterval;
    m_CountTimer.Restart(g_fAppTime);
    // Has to follow the loop above, since it shows and hides the face sprites made there.
    ResetFaces();
    return true;
}

// Index i holds face i + 1, so a value of 4 shows entry 3 and hides the other five. A value
// outside 1 to 6, such as 0, hides the whole die.
void GTTDiceWin::ShowFace(std::array<RkWinSpr*, 6>& kFaces, std::int32_t iValue) {
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
        if (kFaces[i]) {
            kFaces[i]->Show(static_cast<std::int32_t>(i) + 1 == iValue);
        }
    }
}

void GTTDiceWin::ResetFaces() {
    ShowFace(m_pOwnFaces, 1);
    ShowFace(m_pOtherFaces, 1);
    m_bOwnUnsettled = true;
    m_bOtherUnsettled = true;
}

// The own result only ends the countdown and leaves the unsettled flags alone, so a die that is
// still rolling isn't redrawn here. The other side's result sets both flags together: 0 settles
// both dice, any other value keeps them rolling.
void GTTDiceWin::ShowResult(bool bOtherSide, std::int32_t iValue) {
    if (!bOtherSide) {
        m_bCounting = false;
    } else {
        m_bOwnUnsettled = iValue != 0;
        m_bOtherUnsettled = iValue != 0;
    }
    const GuildTask::TournamentMatch* pkMatch = DiceMatch();
    if (!pkMatch) {
        return;
    }
    const std::int32_t iOwn = static_cast<std::int32_t>(DiceOwnGuild());
    std::int32_t iOwnValue = 0;
    std::int32_t iOtherValue = 0;
    // The scores are turned to the viewer's point of view. With guild 7 as side B and scores A =
    // 2, B = 5, the own die gets 5 and the other die 2.
    if (iOwn != 0 && iOwn == pkMatch->m_iSideAGuild) {
        iOwnValue = pkMatch->m_iSideAScore;
        iOtherValue = pkMatch->m_iSideBScore;
    } else if (iOwn != 0 && iOwn == pkMatch->m_iSideBGuild) {
        iOwnValue = pkMatch->m_iSideBScore;
        iOtherValue = pkMatch->m_iSideAScore;
    } else if (!m_bOtherUnsettled) {
        // This branch serves a viewer whose guild is on neither side, and only once the dice are
        // settled. With side A's guild set, the own die takes B's score and the other die A's;
        // with only B's set it is the reverse.
        if (pkMatch->m_iSideAGuild != 0) {
            iOwnValue = pkMatch->m_iSideBScore;
            iOtherValue = pkMatch->m_iSideAScore;
        } else if (pkMatch->m_iSideBGuild != 0) {
            iOwnValue = pkMatch->m_iSideAScore;
            iOtherValue = pkMatch->m_iSideBScore;
        }
    }
    if (!m_bOwnUnsettled) {
        ShowFace(m_pOwnFaces, iOwnValue);
    }
    if (!m_bOtherUnsettled) {
        ShowFace(m_pOtherFaces, iOtherValue);
    }
}

void GTTDiceWin::Throw() {
    const GuildTask::TournamentMatch* pkMatch = DiceMatch();
    const std::int32_t iOwn = static_cast<std::int32_t>(DiceOwnGuild());
    if (!pkMatch || !g_pkMainChar || iOwn == 0) {
        return;
    }
    // Picks the thrower listed for the own guild's side; a guild on neither side ends here without
    // sending.
    std::int16_t sThrower = 0;
    if (iOwn == pkMatch->m_iSideANumber) {
        sThrower = pkMatch->m_sSideAIndex;
    } else if (iOwn == pkMatch->m_iSideBNumber) {
        sThrower = pkMatch->m_sSideBIndex;
    } else {
        return;
    }
    // The index is stored signed, so it is converted to unsigned 16 bits before the comparison; an
    // index stored as -1 compares as 65535.
    if (g_pkMainChar->GetHandle() != static_cast<std::uint16_t>(sThrower)) {
        return;
    }
    // The faces start to turn at once, without waiting for a reply; the values come later through
    // ShowResult.
    m_bRolling = true;
    NetMgr::Instance().SendToZone(kDiceDepartment, kThrowCommand, nullptr, 0);
}

// Fills in the guild names each time the window opens, from the match as it stands then. If the
// own guild isn't in the match, the texts keep what they had.
void GTTDiceWin::OnOpen() {
    const GuildTask::TournamentMatch* pkMatch = DiceMatch();
    GuildTask* pkGuild = GuildTask::GetInstance();
    const std::int32_t iOwn = static_cast<std::int32_t>(DiceOwnGuild());
    if (!pkMatch || !pkGuild || iOwn == 0 || (iOwn != pkMatch->m_iSideANumber && iOwn != pkMatch->m_iSideBNumber)) {
        return;
    }
    const bool bOwnIsA = iOwn == pkMatch->m_iSideANumber;
    const auto uiOther = static_cast<std::uint32_t>(bOwnIsA ? pkMatch->m_iSideBNumber : pkMatch->m_iSideANumber);
    if (m_pOwnGuildText) {
        m_pOwnGuildText->SetText(pkGuild->ScheduleName(static_cast<std::uint32_t>(iOwn)).c_str());
    }
    if (m_pOtherGuildText) {
        m_pOtherGuildText->SetText(pkGuild->ScheduleName(uiOther).c_str());
    }
}

void GTTDiceWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_THROW) {
        Throw();
    }
}

void GTTDiceWin::Update(float fTime) {
    if (m_bRolling) {
        // m_iFace runs from 0 to 5 and is wrapped here, before use, because the increment below
        // can leave it at 6. ShowFace therefore gets 1 to 6 and never hides a rolling die.
        if (m_iFace > 5) {
            m_iFace = 0;
        }
        if (m_bOwnUnsettled) {
            ShowFace(m_pOwnFaces, m_iFace + 1);
        }
        if (m_bOtherUnsettled) {
            ShowFace(m_pOtherFaces, m_iFace + 1);
        }
        // IsShown comes first, so the roll timer isn't even polled while the window is hidden.
        if (IsShown() && m_RollTimer.Update(fTime) > 0) {
            m_RollTimer.Restart(fTime);
            ++m_iFace;
        }
    }
    if (!m_bCounting || !IsShown() || m_CountTimer.Update(fTime) == 0) {
        return;
    }
    // Reached one tick after the last number was announced: counts 1 to 5 are sent, m_iCount
    // becomes 6, and the next tick stops the countdown and puts the count back to 1 for another
    // run.
    if (m_iCount > kDiceLastCount) {
        m_bCounting = false;
        m_iCount = 1;
        return;
    }
    m_CountTimer.Restart(fTime);
    // The dice turn twice as fast from the last number on, a face every 0.1 instead of 0.2
    // seconds.
    if (m_iCount == kDiceLastCount) {
        m_RollTimer.m_fInterval = kFastRollInterval;
    } else {
        m_CountTimer.m_fInterval = kCountInterval;
    }
    // A named string keeps the digits alive for the whole Dispatch call, which is given only a
    // pointer to them.
    std::string kCount = std::to_string(m_iCount);
    if (GuildTask* pkGuild = GuildTask::GetInstance()) {
        pkGuild->Dispatch(GuildTask::kPostWarNotice, kCount.data(), this);
    }
    ++m_iCount;
}

std::int32_t GTTDiceWin::GetShownFace(bool bOther) const {
    const std::array<RkWinSpr*, 6>& kFaces = bOther ? m_pOtherFaces : m_pOwnFaces;
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
        if (kFaces[i] && kFaces[i]->IsShown()) {
            return static_cast<std::int32_t>(i) + 1;
        }
    }
    return 0;
}

const char* GTTDiceWin::GetGuildText(bool bOther) const {
    const RkWinText* pkText = bOther ? m_pOtherGuildText : m_pOwnGuildText;
    return pkText ? pkText->GetText() : nullptr;
}
