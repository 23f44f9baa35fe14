#include "windows/guild/GuildNpcMenuWin.h"

#include "app/NetMgr.h"
#include "ui/RkWinMgr.h"

void GuildNpcMenuWin::OnOpen() {
    RkWinFrame::OnOpen();
    m_bClosedByButton = false;
}

void GuildNpcMenuWin::OnClose() {
    RkWinFrame::OnClose();
    if (!m_bClosedByButton) {
        NetMgr::Instance().SendToZone(kNpcMenuDepartment, kNpcMenuCloseCommand, nullptr, 0);
    }
}

void GuildNpcMenuWin::CloseByButton() {
    m_bClosedByButton = true;
    NetMgr::Instance().SendToZone(kNpcMenuDepartment, kNpcMenuCloseCommand, nullptr, 0);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

void GuildNpcMenuWin::Reset() {
    m_bClosedByButton = false;
    m_bDismissAsked = false;
}
