/*
 * Runs a frame around a separate page window, whose handle is 0 whenever there is none.
 * SetPageAddress has to come before a successful OnOpen, which creates the page window if the
 * handle is 0. From then on Update moves it along with the frame, using the panel offset measured
 * in Create. The close button goes through DestroyBrowser, which gives up the handle before the
 * game is told to close the frame.
 */
#include "windows/items/ShopWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "platform/Log.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "ui/WebCtrlWindow.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMallHelpTexture = 4;

} // namespace

// Covers a frame deleted while its page window still exists; after DestroyBrowser the handle is 0
// and nothing is destroyed twice.
ShopWin::~ShopWin() {
    if (m_iBrowser != 0) {
        DestroyWebCtrlWindow(m_iBrowser);
    }
}

ShopWin* ShopWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<ShopWin>(pkOwner);
}

bool ShopWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\ItemMall.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    std::int32_t px = 0, py = 0, pw = 0, ph = 0;
    // The rectangles are read before CreateFrameFromLayout and the sprites, because making a
    // sprite moves its node's quads.
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) ||
        !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th) ||
        !GetLayoutNodeRect(spLayout, "Panel01", px, py, pw, ph) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "ShopWin")) {
        return false;
    }
    // Kept relative to the frame, so it holds wherever the frame stands: a panel at 140 in a frame
    // at 100 gives 40.
    m_iPanelY = py - fy;
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)), GetFontByIndex(0), this,
                                            nullptr, 0)) {
        pkTitle->SetAlign(1);
        pkTitle->SetColor(NiColorA(1.0f, 1.0f, 0.0f, 1.0f));
        const char* pcTitle = TextData::GetText(kTitleText);
        pkTitle->SetText(pcTitle ? pcTitle : "");
        pkTitle->Enable(false);
    }
    kBuilder.CreateSpr("Panel01", nullptr);
    kBuilder.CreateSpr("Panel02", nullptr);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                       GetInterfaceTexture(kMallHelpTexture));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    SetMovable(false);
    return true;
}

void ShopWin::SetPageAddress(const char* pcBytes, std::size_t uiLength) {
    m_kAddress.clear();
    if (pcBytes) {
        // Exactly uiLength bytes are copied, so no terminator is needed. A null pointer leaves the
        // address empty, and the next OnOpen asks the server again.
        m_kAddress.assign(pcBytes, uiLength);
    }
}

void ShopWin::PlaceBrowser(std::int32_t& x, std::int32_t& y) const {
    x = GetX();
    y = GetY() + m_iPanelY;
}

void ShopWin::OnOpen() {
    auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
    if (m_kAddress.empty()) {
        // The server's answer (2/111) brings the address and opens the frame again.
        if (pkGame) {
            pkGame->SendWorldMessage(2, 110, nullptr, 0);
        }
        // Returning here skips the base OnOpen and the page window; the frame closes through the
        // posted event.
        PostEvent(this, EVENT_CLOSE, 0, 0);
        return;
    }
    RkWinFrame::OnOpen();
    // An existing page window is kept, so a changed address loads only after DestroyBrowser has
    // cleared the handle. After a failed creation the frame stays open without a page, and the
    // next OnOpen tries again.
    if (m_iBrowser == 0) {
        // The page window's class checks the address (http and https, under 256 bytes).
        m_iBrowser = CreateWebCtrlWindow(m_kAddress, 0, 0, kBrowserWidth, kBrowserHeight);
        if (m_iBrowser == 0) {
            platform::Log(platform::LogLevel::Warning, "item mall: CreateWindow Fail");
        }
    }
    m_bBrowserShown = m_iBrowser != 0;
    const auto uiW = static_cast<std::int32_t>(GetWidth());
    const auto uiH = static_cast<std::int32_t>(GetHeight());
    const auto iScreenW = static_cast<std::int32_t>(ms_uiScreenWidth);
    const auto iScreenH = static_cast<std::int32_t>(ms_uiScreenHeight);
    // Centres the frame, but pins a side larger than the screen to 0: on a 1280 wide screen a 1000
    // wide frame starts at 140, a 1300 wide one at 0 instead of -10.
    SetPos(uiW <= iScreenW ? (iScreenW - uiW) / 2 : 0, uiH <= iScreenH ? (iScreenH - uiH) / 2 : 0);
}

void ShopWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (m_iBrowser != 0 && m_bBrowserShown) {
        std::int32_t x = 0, y = 0;
        PlaceBrowser(x, y);
        MoveWebCtrlWindow(m_iBrowser, x, y, kBrowserWidth, kBrowserHeight);
    }
}

void ShopWin::DestroyBrowser() {
    m_bBrowserShown = false;
    if (m_iBrowser != 0 && !DestroyWebCtrlWindow(m_iBrowser)) {
        platform::Log(platform::LogLevel::Warning, "item mall: the page window could not be destroyed");
    }
    // Cleared even when destroying failed, so neither Update nor the destructor uses the old
    // handle again.
    m_iBrowser = 0;
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
        pkGame->CloseShopWin();
    }
}

void ShopWin::OnCommand(std::int32_t iId, std::intptr_t) {
    if (iId == CMD_CLOSE) {
        DestroyBrowser();
    } else if (iId == CMD_HELP) {
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("ItemMall");
        }
    }
    // Command 2 (an external address in the system browser) has no sender and no address.
}
