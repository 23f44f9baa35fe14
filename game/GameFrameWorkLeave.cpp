// The ways out of the game screen: leaving the zone, the logout wait and its three exits
// (login screen, character select, quit), the return to character select on the world
// manager's character list, the hair shop, and the blocks of the character that go to the
// world manager on the way out.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/GameFrameClock.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "login/CHairShopFrameWork.h"
#include "login/CharSelectFrameWork.h"

namespace {

constexpr std::uint32_t kLeaveMapDepartment = 6;
constexpr std::uint32_t kLeaveMapCommand = 28;
constexpr std::uint32_t kLeaveUserDepartment = 3;
constexpr std::uint32_t kLeaveWorldCommand = 31;
constexpr std::uint32_t kLeaveHairShopCommand = 50;
constexpr std::uint32_t kLeaveBackToLoginCommand = 51;
constexpr std::uint32_t kLeaveCharDepartment = 4;
constexpr std::uint32_t kLeaveLogoutCommand = 113;
constexpr std::uint32_t kLeaveLogoutCancelCommand = 114;

enum LeaveKind : std::int32_t { LEAVE_LOGIN = 0, LEAVE_SELECT = 1, LEAVE_QUIT = 2 };

// The skill lists, cooldowns and the main character's abnormal states do not outlive the
// stay in the game.
void ClearStayState() {
    ClearSkillLists();
    ClearSkillCooldowns();
    ClearNewSkillList();
    if (g_pkMainChar) {
        g_pkMainChar->RemoveAll(true);
    }
}

// 3/31 carries one byte that nothing gives a meaning; zero.
void SendWorldLeave() {
    const std::uint8_t ucUnused = 0;
    NetMgr::Instance().SendToWorld(kLeaveUserDepartment, kLeaveWorldCommand, &ucUnused, 1);
}

} // namespace

void GameFrameWork::RequestLeaveZone() {
    NetMgr::Instance().SendToZone(kLeaveMapDepartment, kLeaveMapCommand, nullptr, 0);
    LeaveWorld();
}

void GameFrameWork::LeaveWorld() {
    NetMgr::Instance().LeaveZone();
    m_bLeaving = true;
    SendWorldLeave();
}

void GameFrameWork::SendLayoutsAndOptions() {
    SendShortcutBarLayout();
    SendWindowLayout();
    SendGameOptions();
    SendOptionsReq();
}

namespace {

// The main character stands still where it is, and the zone server learns where.
void StopMainCharForLeaving(GameFrameWork& kGame) {
    if (!g_pkMainChar) {
        return;
    }
    g_pkMainChar->StopMoving(0);
    NiPoint3 kPosition;
    g_pkMainChar->GetPosition(kPosition);
    kGame.SendPositionReq(kPosition.x, kPosition.y);
}

} // namespace

void GameFrameWork::RequestLogoutToLogin() {
    StartLogoutWait(LEAVE_LOGIN);
}

void GameFrameWork::RequestLogoutToCharSelect() {
    StartLogoutWait(LEAVE_SELECT);
}

void GameFrameWork::RequestQuitGame() {
    StartLogoutWait(LEAVE_QUIT);
}

void GameFrameWork::StartLogoutWait(std::int32_t iKind) {
    StopMainCharForLeaving(*this);
    // One exit at a time: a second request restarts the count for its own kind.
    m_iLogoutKind = iKind;
    m_fLogoutStart = g_fAppTime;
    if (const auto& open = GetGameServices().m_kOpenLogoutWait) {
        open(iKind);
    }
    SendZoneMessage(kLeaveCharDepartment, kLeaveLogoutCommand, nullptr, 0);
    if (iKind != LEAVE_SELECT) {
        SendLayoutsAndOptions();
        SaveFriendPartyList();
    }
}

void GameFrameWork::CancelLogoutWait() {
    if (m_iLogoutKind < 0) {
        return;
    }
    m_iLogoutKind = -1;
    SendZoneMessage(kLeaveCharDepartment, kLeaveLogoutCancelCommand, nullptr, 0);
    if (const auto& close = GetGameServices().m_kCloseLogoutWait) {
        close();
    }
}

float GameFrameWork::GetLogoutSecondsLeft(float fNow) const {
    if (m_iLogoutKind < 0) {
        return 0.0f;
    }
    const float fLeft = kLogoutWaitSeconds - (fNow - m_fLogoutStart);
    return fLeft > 0.0f ? fLeft : 0.0f;
}

void GameFrameWork::UpdateLogoutWait(float fNow) {
    if (m_iLogoutKind < 0 || fNow - m_fLogoutStart < kLogoutWaitSeconds) {
        return;
    }
    const std::int32_t iKind = m_iLogoutKind;
    m_iLogoutKind = -1;
    if (const auto& close = GetGameServices().m_kCloseLogoutWait) {
        close();
    }
    FinishLogoutWait(iKind);
}

void GameFrameWork::FinishLogoutWait(std::int32_t iKind) {
    switch (iKind) {
    case LEAVE_LOGIN:
        ClearStayState();
        // The world manager answers with 3/52, which leads back to the login screen.
        NetMgr::Instance().SendToWorld(kLeaveUserDepartment, kLeaveBackToLoginCommand, nullptr, 0);
        return;
    case LEAVE_SELECT:
        // The world manager answers with the character list (3/20).
        LeaveWorld();
        return;
    case LEAVE_QUIT:
        ClearStayState();
        QuitGameNow();
        return;
    default:
        return;
    }
}

void GameFrameWork::ReturnToCharSelect() {
    ClearStayState();
    SendLayoutsAndOptions();
    SaveFriendPartyList();
    m_iLogoutKind = -1;
    SwitchTo(&CharSelectFrameWork::ms_RTTI);
}

void GameFrameWork::GoToHairShop() {
    StopMainCharForLeaving(*this);
    if (!m_spZoneNet) {
        ShowSystemMessage(TextData::GetText(kZoneLostText));
        return;
    }
    // The hair-shop request's opcode stays in the zone connection's message, and the quit
    // notice appends its own opcode and byte to it: the zone server gets one message 3/50
    // whose body is the 3/24 opcode and 1, which it expects; the world manager gets a
    // plain 3/24.
    BeginZoneMessage(kLeaveUserDepartment, kLeaveHairShopCommand);
    NetMgr::Instance().LeaveZone();
    m_bLeaving = true;
    ClearStayState();
    SendLayoutsAndOptions();
    SwitchTo(&CHairShopFrameWork::ms_RTTI);
}

void GameFrameWork::QuitGame() {
    SendLayoutsAndOptions();
    ClearStayState();
    QuitGameNow();
}

void GameFrameWork::QuitGameNow() {
    NetMgr::Instance().DisconnectAll();
    RkFrameMgr::Instance().RequestQuit(0);
}
