/*
 * Builds the frame, controls and tab strip that the house pages have in common, and handles tab
 * choice, folding, Escape, lists and scroll bars for them. Build loads the layout, sets up the
 * caller's builder and ends in BuildTabs, which fills the tab array that GetTab, PressOwnTab and
 * KeepTabLook read. The static helpers keep no state here; they work on the window, builder or
 * controls passed in. MiniHouseWebView only does bookkeeping: CalcRect turns the panel given to
 * SetPanel into a position, and two flags tell whether the view exists and whether it is marked
 * shown.
 */
#include "windows/minihouse/MiniHousePage.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/minihouse/HouseFrameLayout.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kHousePageThemeTexture = 19;
constexpr std::uint32_t kHousePageHelpTexture = 4;
constexpr int kHousePageTitleFont = 7;
const NiColorA kHousePageTitleColour(1.0f, 1.0f, 0.0f, 1.0f);
constexpr int kHousePageTabFont = 3;
const NiColorA kHousePageTabColour(1.0f, 1.0f, 1.0f, 1.0f);

// One tab of the strip from "BtnNor0n" with its further frames; null without the nodes.
RkWinBut* HousePageTab(NiNode* pkLayout, RkWin& kParent, std::int32_t fx, std::int32_t fy, int iTab, bool bPlain) {
    char acNor[32], acClick[32], acOver[32];
    // Node numbers start at one while tab indices start at zero, so tab 0 looks for "BtnNor01" and
    // tab 5 for "BtnNor06".
    std::snprintf(acNor, sizeof(acNor), "BtnNor%02d", iTab + 1);
    std::snprintf(acClick, sizeof(acClick), "BtnClick%02d", iTab + 1);
    std::snprintf(acOver, sizeof(acOver), "BtnOver%02d", iTab + 1);
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, acNor, x, y);
    if (!spData) {
        return nullptr;
    }
    // The click node is required of a plain tab only; a ColumnBut tab is made from the normal and
    // over frames, so a layout without click nodes still yields it.
    if (bPlain && !spData->AddFrame(pkLayout, acClick)) {
        return nullptr;
    }
    if (!spData->AddFrame(pkLayout, acOver)) {
        return nullptr;
    }
    NiNode* pkParentNode = &kParent;
    if (bPlain) {
        return RkWinBut::New(x - fx, y - fy, spData, pkParentNode, iTab, nullptr, 0);
    }
    // Layout positions become window positions by subtracting the frame's corner: a node at x 130
    // with the frame at 100 lands at 30.
    return ColumnBut::New(x - fx, y - fy, spData, pkParentNode, iTab, iTab);
}

} // namespace

bool MiniHousePage::Build(RkWinFrame& kWin, IDirectMessenger* pkOwner, const MiniHousePageSpec& kSpec,
                          NiNodePtr& spLayout, UIUtil& kBuilder) {
    HouseFrameLayout head;
    if (!LoadHouseFrame(kWin, pkOwner, kSpec.m_pcLayoutFile, kSpec.m_pcWindowName, head)) {
        return false;
    }
    spLayout = head.m_spLayout;
    const std::int32_t fx = head.m_iFrameX, fy = head.m_iFrameY;
    const std::int32_t tx = head.m_iTitleX, ty = head.m_iTitleY, tw = head.m_iTitleWidth, th = head.m_iTitleHeight;
    // The builder gets its layout, parent and origin before the first CreateSpr; the page goes on
    // using it afterwards, and MakeBar reads the same three values back.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateSpr("Theme", GetInterfaceTexture(kHousePageThemeTexture));
    // A panel made into a sprite leaves the layout: the web view's panel is measured first.
    std::int32_t px = 0, py = 0, pw = 0, ph = 0;
    m_bPanel = GetLayoutNodeRect(spLayout, "Panel02", px, py, pw, ph);
    m_aiPanel = {px - fx, py - fy, pw, ph};
    for (const char* pcPanel : kSpec.m_apcPanels) {
        if (pcPanel) {
            kBuilder.CreateSpr(pcPanel, nullptr);
        }
    }
    // The size is raised to at least 1 before the cast, since a negative width such as -1 would
    // turn into 4294967295 as an unsigned value.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)),
                                            GetFontByIndex(kHousePageTitleFont), &kWin, nullptr, 0)) {
        const char* pcTitle = TextData2::GetText(kSpec.m_uiTitleText);
        pkTitle->SetAlign(1);
        pkTitle->SetColor(kHousePageTitleColour);
        pkTitle->SetText(pcTitle ? pcTitle : "");
        pkTitle->Enable(false);
    }
    kBuilder.CreateBut(kSpec.m_iCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The help button is optional: a layout without this node gets none, and Build still succeeds.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(kSpec.m_iHelpCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kHousePageHelpTexture));
    }
    BuildTabs(kWin, spLayout, fx, fy, kSpec.m_iOwnTab, kSpec.m_bPlainTabs);
    return true;
}

void MiniHousePage::BuildTabs(RkWinFrame& kWin, NiNode* pkLayout, std::int32_t fx, std::int32_t fy,
                              std::int32_t iOwnTab, bool bPlain) {
    m_iOwnTab = iOwnTab;
    for (int i = 0; i < kTabCount; ++i) {
        RkWinBut* pkTab = HousePageTab(pkLayout, kWin, fx, fy, i, bPlain);
        // Stored even when null, so a missing tab leaves a gap and the later tabs keep their
        // indices; users of GetTab have to check for null.
        m_apTabs[static_cast<std::size_t>(i)] = pkTab;
        if (!pkTab) {
            continue;
        }
        pkTab->SetTooltipWin(GetSharedTooltipWin());
        const char* pcTip = TextData2::GetText(kTabTips[i]);
        pkTab->SetTooltipText(pcTip ? pcTip : "");
        // The tab's name also stands on it, so that a layout whose pictures carry no words
        // still names its tabs.
        if (RkWinText* pkCaption = RkWinText::New(0, 1, pkTab->GetWidth(), pkTab->GetHeight(),
                                                  GetFontByIndex(kHousePageTabFont), pkTab, nullptr, 0)) {
            pkCaption->SetAlign(5);
            pkCaption->SetColor(kHousePageTabColour);
            pkCaption->SetText(pcTip ? pcTip : "");
            pkCaption->Enable(false);
        }
        // The guest book is reached from its own strip only: the other pages keep its tab
        // disabled.
        if (!bPlain && i == kGuestBookTab) {
            pkTab->Enable(false);
        }
    }
}

// The four outputs are written even when the result is false, so a caller has to test the result
// before using them.
bool MiniHousePage::GetPanelRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const {
    x = m_aiPanel[0];
    y = m_aiPanel[1];
    w = m_aiPanel[2];
    h = m_aiPanel[3];
    return m_bPanel;
}

RkWinBut* MiniHousePage::GetTab(std::int32_t iTab) const {
    // The range check lets callers pass the -1 of a page without its own tab; the answer is null,
    // just as for a tab that could not be made.
    return iTab >= 0 && iTab < kTabCount ? m_apTabs[static_cast<std::size_t>(iTab)] : nullptr;
}

void MiniHousePage::PressOwnTab(bool bPressed) {
    // The flag is set before the button is looked up, so IsOwnTabPressed answers even when the tab
    // is missing or is not a ColumnBut. With no own tab (-1) it stays false.
    m_bOwnTabPressed = bPressed && m_iOwnTab >= 0;
    auto* pkTab = dynamic_cast<ColumnBut*>(GetTab(m_iOwnTab));
    if (!pkTab) {
        return;
    }
    pkTab->SetSelected(m_bOwnTabPressed);
    pkTab->SetState(m_bOwnTabPressed ? ColumnBut::STATE_SELECTED : static_cast<std::uint32_t>(RkWinBut::STATE_NORMAL));
}

void MiniHousePage::KeepTabLook() {
    if (auto* pkTab = dynamic_cast<ColumnBut*>(GetTab(m_iOwnTab)); pkTab && m_bOwnTabPressed) {
        pkTab->SetState(ColumnBut::STATE_SELECTED);
    }
}

void MiniHousePage::SendPageTab(RkWinFrame& kWin, std::int32_t iTab) {
    std::int32_t iValue = iTab;
    // The receivers get the address of a local, which is valid only until this function returns,
    // so they have to read the number during the call.
    kWin.Dispatch(kPageMessage, &iValue, &kWin);
    if (IDirectMessenger* pkTarget = kWin.GetParentTarget()) {
        pkTarget->ForwardToParents(kPageMessage, &iValue, &kWin);
    }
    kWin.ForwardToParents(kPageMessage, &iValue, &kWin);
}

GameFrameWork* MiniHousePage::Game(const RkWinFrame& kWin) {
    return dynamic_cast<GameFrameWork*>(kWin.GetOwnerFrameWork());
}

void MiniHousePage::Fold(RkWinFrame& kWin) {
    if (GameFrameWork* pkGame = Game(kWin)) {
        pkGame->QueueMessage(kFoldMessage, 0, 0);
    }
}

bool MiniHousePage::TakeEscape(RkWinFrame& kWin) {
    GameFrameWork* pkGame = Game(kWin);
    // The Escape flag is cleared only once the page is known to be shown; a hidden page returns
    // false and leaves the flag set for another taker.
    if (!pkGame || !pkGame->IsEscapeToGame() || !kWin.IsShownWithParents()) {
        return false;
    }
    pkGame->SetEscapeToGame(false);
    pkGame->QueueMessage(kFoldMessage, 0, 0);
    return true;
}

void MiniHousePage::ShowGuide(RkWinFrame& kWin, const char* pcGuide) {
    if (GameFrameWork* pkGame = Game(kWin)) {
        pkGame->ShowPlayGuide(pcGuide);
    }
}

SlideListWin* MiniHousePage::MakeList(UIUtil& kBuilder, std::initializer_list<const char*> kColumns,
                                      std::int32_t iRowGap, std::int32_t iPickCommand) {
    SlideListWin* pkList = MakeLayoutSlideList(kBuilder, nullptr, "ColumnBox",
                                               {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, kColumns, iRowGap);
    if (pkList) {
        pkList->SetAltSelectCommand(iPickCommand);
        pkList->AddRow("");
        pkList->SelectRow(0);
        pkList->SetFirstVisible(0);
        pkList->Refresh();
    }
    return pkList;
}

SlideBar* MiniHousePage::MakeBar(UIUtil& kBuilder, std::int32_t iCommand) {
    NiNode* pkLayout = kBuilder.GetLayout();
    RkWin* pkParent = kBuilder.GetParent();
    if (!pkLayout || !pkParent) {
        return nullptr;
    }
    std::int32_t ox = 0, oy = 0, sx = 0, sy = 0;
    kBuilder.GetOrigin(ox, oy);
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    SlideBar* pkBar = spSlider ? SlideBar::New(pkLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0,
                                               pkParent)
                               : nullptr;
    if (pkBar) {
        pkBar->SetCommandId(iCommand);
        // The bar finds its nodes in layout coordinates: bring it under the window.
        pkBar->RkWin::SetPos(-ox, -oy);
    }
    return pkBar;
}

void MiniHousePage::FollowBar(SlideListWin* pkList, SlideBar* pkBar) {
    if (!pkList || !pkBar) {
        return;
    }
    pkBar->SetRange(pkList->GetScrollRange());
    // A negative position counts as 0; cast to unsigned it would become a huge row number.
    pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, pkBar->GetScrollPos())));
    pkList->Refresh();
}

// ---- the web view --------------------------------------------------------------------------

void MiniHouseWebView::SetPanel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool bInset) {
    m_iPanelX = x;
    m_iPanelY = y;
    m_iPanelW = w;
    m_iPanelH = h;
    m_bInset = bInset;
}

// Adds the page's position to the panel's. With the page at (100, 50) and a panel of 300 by 200 at
// (20, 30), the view stands at (120, 82); inset it measures 292 by 190, otherwise 300 by 200. The
// 2 added to y applies either way.
void MiniHouseWebView::CalcRect(const RkWin& kPage) {
    m_iX = kPage.GetX() + m_iPanelX;
    m_iY = kPage.GetY() + m_iPanelY + 2;
    m_iW = m_bInset ? m_iPanelW - 8 : m_iPanelW;
    m_iH = m_bInset ? m_iPanelH - 10 : m_iPanelH;
}

// A null key still has effects: with bReplace a shown view is destroyed, and the rectangle is
// recalculated, but no flag is set and the count does not rise. A view moved off screen is not
// marked shown, so a key opens it again even without bReplace.
void MiniHouseWebView::Open(const void* pvKey, const RkWin& kPage, bool bReplace) {
    if (m_bShown) {
        if (!bReplace) {
            return;
        }
        Destroy();
    }
    CalcRect(kPage);
    if (pvKey) {
        m_bExists = true;
        m_bShown = true;
        ++m_iOpenCount;
    }
}

// The view still exists afterwards, unlike after Destroy, so Restore can bring it back; with the
// shown mark cleared, Place does not pull it back on screen in the meantime.
void MiniHouseWebView::MoveOff() {
    m_iX = kOffScreen;
    m_iY = kOffScreen;
    m_iW = kOffScreenSize;
    m_iH = kOffScreenSize;
    m_bShown = false;
}

void MiniHouseWebView::Restore(const RkWin& kPage) {
    m_bShown = true;
    CalcRect(kPage);
}

void MiniHouseWebView::Place(const RkWin& kPage) {
    if (m_bExists && m_bShown) {
        CalcRect(kPage);
    }
}

void MiniHouseWebView::Destroy() {
    m_bShown = false;
    m_bExists = false;
}
