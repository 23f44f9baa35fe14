/*
 * Builds a window of item icons, page buttons and a page number, all placed relative to the
 * layout's "Frame" node. A derived class calls CreateSide with a function that makes its icons,
 * and supplies RequestPage. OnCommand changes the page and asks for it, but leaves the number on
 * display to ShowPageNumber.
 */
#include "windows/items/SideInventoryWin.h"

#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kSideHelpTexture = 4;
constexpr int kSidePageFont = 2;
constexpr int kSidePageAlign = 2;

} // namespace

void SideInventoryWin::ShowPageNumber() {
    // The text is null when the layout has no "PageNum". Pages count from 0, so page 0 shows as
    // "1".
    if (m_pkPageText) {
        char acPage[16];
        std::snprintf(acPage, sizeof(acPage), "%d", m_iPage + 1);
        m_pkPageText->SetText(acPage);
    }
}

void SideInventoryWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_PREV_PAGE:
        if (m_iPage > 0) {
            --m_iPage;
        }
        // Also sent on page 0, where the button simply asks for the same page again.
        RequestPage();
        return;
    case CMD_HELP:
        // The play guide's "ChrInv" page waits for the play guide window.
        return;
    default:
        // CMD_NEXT_PAGE ends up here too, since this class knows no last page; a derived class has
        // to catch it before passing commands on.
        RkWin::OnCommand(iId, data);
        return;
    }
}

bool SideInventoryWin::CreateSide(const char* pcName, const char* pcFirstPage, const IconMaker& kMakeIcon) {
    if (!RkWin::Create(0, 0, 1, 1, nullptr, pcName, 0)) {
        return false;
    }
    NiNodePtr spLayout;
    if (!RkWinFrame::LoadLayout("Game\\ChrInv.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h)) {
        return false;
    }
    for (std::int32_t n = 0; n < kIcons; ++n) {
        char acNode[32];
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03d", n + 1);
        std::int32_t x = 0, y = 0;
        if (!GetLayoutNodeRect(spLayout, acNode, x, y, w, h)) {
            // A missing slot node only leaves its icon out, while an icon that cannot be made
            // fails the whole creation.
            continue;
        }
        // With the frame at x 100 and the slot at 120, the icon goes to 21.
        ItemIcon* pkIcon = kMakeIcon(n, x - fx + 1, y - fy + 1);
        if (!pkIcon) {
            return false;
        }
        pkIcon->SetItem(nullptr, true);
        pkIcon->SetMarked(true);
        pkIcon->SetDropTarget(false);
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    kBuilder.CreateBut(CMD_PREV_PAGE, "PrePageNor", "PrePageClick", "PrePageOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_NEXT_PAGE, "NextPageNor", "NextPageClick", "NextPageOver", nullptr, nullptr);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                       GetInterfaceTexture(kSideHelpTexture));
    // The place first: making the sprite moves its node's quads.
    std::int32_t x = 0, y = 0;
    const bool bPageNum = GetLayoutNodeRect(spLayout, "PageNum", x, y, w, h);
    kBuilder.CreateSpr("PageNum", nullptr);
    // Without "PageNum" the window is still created, just with no page text.
    if (bPageNum) {
        m_pkPageText = RkWinText::New(x - fx - 2, y - fy + 2, static_cast<std::uint32_t>(std::max(w, 1)),
                                      static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(kSidePageFont), this,
                                      nullptr, 0);
        if (m_pkPageText) {
            m_pkPageText->SetAlign(kSidePageAlign);
            m_pkPageText->SetText(pcFirstPage);
            m_pkPageText->Enable(false);
        }
    }
    SetDropTarget(false);
    m_iPage = 0;
    return true;
}
