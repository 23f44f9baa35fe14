/*
 * Builds the guest book page from a shared page spec and keeps an embedded web view lined up with
 * the page's panel. Create measures the panel once and hands the rectangle to the view; from then
 * on Update places the view again on frames where the page is shown, and closing the window
 * destroys it.
 */
#include "windows/minihouse/mhGuestBookWin.h"

#include "ui/RkLayoutGeometry.h"
#include "ui/UIUtil.h"

namespace {

const MiniHousePageSpec kGuestBookPageSpec = {
    mhGuestBookWin::kLayoutFile, "mhGuestBookWin",         {{"Panel01", "Panel02", "Panel04", nullptr}},
    0x4C494A23,                  mhGuestBookWin::CMD_CLOSE, mhGuestBookWin::CMD_HELP,
    "MiniHomeGuestRecord",       -1,                        true,
};

} // namespace

mhGuestBookWin::~mhGuestBookWin() = default;

mhGuestBookWin* mhGuestBookWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<mhGuestBookWin>(pkOwner);
}

bool mhGuestBookWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    UIUtil kBuilder;
    if (!m_kPage.Build(*this, pkOwner, kGuestBookPageSpec, spLayout, kBuilder)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, x = 0, y = 0, w = 0, h = 0;
    kBuilder.GetOrigin(fx, fy);
    // The view has no place without a panel rectangle, so a failed measurement fails the whole
    // page.
    if (!m_kPage.GetPanelRect(x, y, w, h)) {
        return false;
    }
    m_kWebView.SetPanel(x, y, w, h, false);
    m_kWebView.CalcRect(*this);
    return true;
}

void mhGuestBookWin::OpenWebView(const void* pvKey) {
    m_kWebView.Open(pvKey, *this, false);
}

void mhGuestBookWin::OnClose() {
    RkWinFrame::OnClose();
    m_kWebView.Destroy();
}

void mhGuestBookWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!IsShown()) {
        return;
    }
    // The return keeps Place below from putting the view back in the same frame that moved it off.
    if (MiniHousePage::TakeEscape(*this)) {
        m_kWebView.MoveOff();
        return;
    }
    m_kWebView.Place(*this);
}

void mhGuestBookWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // Tab ids are taken before the switch, so CMD_CLOSE, 6, is reached only while kTabCount is at
    // most 6.
    if (iId >= 0 && iId < MiniHousePage::kTabCount) {
        MiniHousePage::SendPageTab(*this, iId);
        return;
    }
    switch (iId) {
    case CMD_CLOSE:
        MiniHousePage::Fold(*this);
        m_kWebView.MoveOff();
        return;
    case CMD_HELP:
        MiniHousePage::ShowGuide(*this, "MiniHomeGuestRecord");
        return;
    default:
        return;
    }
}
