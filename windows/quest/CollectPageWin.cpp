/*
 * Runs a strip of page numbers and arrows over a current page and a last page, both counted from
 * zero. Create takes the button places from the layout, and Refresh rebuilds the visible numbers
 * from m_uiCurrent and m_uiLast. A click changes m_uiCurrent, refreshes the strip and then posts
 * the event that SetPages stored. That event does not carry the page number, so a receiver has to
 * ask GetCurrentPage.
 */
#include "windows/quest/CollectPageWin.h"

#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstdio>

namespace {

// The order matters: the index becomes the arrow's command data, which OnCommand switches on.
constexpr const char* kPageArrowNames[4] = {"First", "Front", "Next", "Last"};
constexpr int kPageLabelAlign = 9;
constexpr int kPageHighlightFont = 6;
const NiColorA kPageNormalColour(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kPageHighlightColour(1.0f, 0.82f, 0.3f, 1.0f);

// Places the button relative to (ox, oy), the layout point of the strip's corner. Null frame names
// are skipped, as the number buttons need.
RkWinBut* PageButton(NiNode* pkLayout, const char* pcNode, const char* pcClick, const char* pcOver,
                     std::int32_t ox, std::int32_t oy, RkWin* pkParent, std::int32_t iCommand) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, pcNode, x, y);
    if (!spData) {
        return nullptr;
    }
    if (pcClick) {
        spData->AddFrame(pkLayout, pcClick);
    }
    if (pcOver) {
        spData->AddFrame(pkLayout, pcOver);
    }
    return RkWinBut::New(x - ox, y - oy, spData, pkParent, iCommand, pcNode, 0);
}

} // namespace

CollectPageWin* CollectPageWin::New(NiNode* pkLayout, std::int32_t x, std::int32_t y, std::uint32_t w,
                                    std::uint32_t h, RkWin* pkParent) {
    return NewRegisteredWindow<CollectPageWin>(
        [&](CollectPageWin& kWin) { return kWin.Create(pkLayout, x, y, w, h, pkParent); });
}

CollectPageWin* CollectPageWin::NewFromLayout(NiNode* pkLayout, std::int32_t ox, std::int32_t oy,
                                              RkWin* pkParent) {
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0, lx = 0, ly = 0, lw = 0, lh = 0;
    // A right edge at or before the left one is refused, since the width below is cast to
    // unsigned. With First at 100 and Last at 260, 20 wide, the strip is 180 wide.
    if (!pkLayout || !GetLayoutNodeRect(pkLayout, "FirstPageNor", fx, fy, fw, fh) ||
        !GetLayoutNodeRect(pkLayout, "LastPageNor", lx, ly, lw, lh) || lx + lw <= fx) {
        return nullptr;
    }
    return New(pkLayout, fx - ox, fy - oy, static_cast<std::uint32_t>(lx + lw - fx),
               static_cast<std::uint32_t>(std::max(fh, lh)), pkParent);
}

// All five number buttons are required, while arrows and labels may stay null. Refresh relies on
// this when it uses m_apkPages without testing each entry.
bool CollectPageWin::Create(NiNode* pkLayout, std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                            RkWin* pkParent) {
    if (!pkLayout || !RkWin::Create(x, y, w, h, pkParent, "CollectPageWin", 0)) {
        return false;
    }
    // Layout points of this strip's corner.
    std::int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    GetLayoutNodeRect(pkLayout, "FirstPageNor", ox, oy, ow, oh);
    for (std::uint32_t i = 0; i < kPageButtons; ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "PageBtn%02u", i + 1);
        RkWinBut* pkButton = PageButton(pkLayout, acNode, nullptr, nullptr, ox, oy, this, kPageCommand);
        if (!pkButton) {
            return false;
        }
        // The button is fully transparent and only takes the clicks; the number is drawn by the
        // label placed over the same rectangle.
        pkButton->SetAlpha(0.0f);
        pkButton->Show(false);
        m_apkPages[i] = pkButton;
        m_apkLabels[i] = RkWinText::New(pkButton->GetX(), pkButton->GetY(), pkButton->GetWidth(),
                                        pkButton->GetHeight(), GetFontByIndex(0), this, "PageLabel", 0);
        if (m_apkLabels[i]) {
            m_apkLabels[i]->SetAlign(kPageLabelAlign);
            m_apkLabels[i]->Enable(false);
        }
    }
    m_iFirstX = m_apkPages[0]->GetX();
    // The gap comes from the first two buttons and is used for the whole row: 20 wide at x 40 and
    // 65 gives 65 - 40 - 20 = 5.
    m_iGap = m_apkPages[1]->GetX() - m_iFirstX - m_apkPages[0]->GetWidth();
    for (std::uint32_t i = 0; i < 4; ++i) {
        char acNor[24], acClick[24], acOver[24];
        std::snprintf(acNor, sizeof(acNor), "%sPageNor", kPageArrowNames[i]);
        std::snprintf(acClick, sizeof(acClick), "%sPageClick", kPageArrowNames[i]);
        std::snprintf(acOver, sizeof(acOver), "%sPageOver", kPageArrowNames[i]);
        m_apkArrows[i] = PageButton(pkLayout, acNor, acClick, acOver, ox, oy, this, kArrowCommand);
        if (m_apkArrows[i]) {
            m_apkArrows[i]->SetCommandData(static_cast<std::intptr_t>(i));
        }
    }
    return true;
}

// Posts nothing, so the parent can call it while handling a page event without setting off another
// one.
void CollectPageWin::SetPages(std::uint32_t uiCurrent, std::uint32_t uiLast, std::int32_t iEventId,
                              std::intptr_t eventData) {
    m_uiCurrent = uiCurrent;
    m_uiLast = uiLast;
    m_iEventId = iEventId;
    m_eventData = eventData;
    Refresh();
}

// Starts by clearing every label and hiding every button, because the count, the places and the
// highlighted number can all differ from the last call. SetCurrentPage does not call this, so its
// change shows only after a separate Refresh.
void CollectPageWin::Refresh() {
    for (std::uint32_t i = 0; i < kPageButtons; ++i) {
        if (m_apkLabels[i]) {
            m_apkLabels[i]->SetText("");
            m_apkLabels[i]->SetFont(GetFontByIndex(0));
            m_apkLabels[i]->SetColor(kPageNormalColour);
        }
        if (m_apkPages[i]) {
            m_apkPages[i]->Show(false);
        }
    }
    if (!m_apkPages[0]) {
        return;
    }
    const std::uint32_t uiGroup = m_uiCurrent / kPageButtons;
    const std::uint32_t uiPages = m_uiLast + 1;
    // A full group shows five buttons and the last one the remainder. With 12 pages, page index 7
    // is in group 1 and shows 6 to 10; index 10 is in group 2 and shows 11 and 12.
    const std::uint32_t uiCount = uiGroup < uiPages / kPageButtons ? kPageButtons : uiPages % kPageButtons;
    const std::int32_t iStep = m_apkPages[0]->GetWidth() + m_iGap;
    // Half the room of the missing buttons moves the row to the centre. With a step of 25 and
    // three buttons the offset is 2 * 25 / 2 = 25, so a row that starts at 40 starts at 65.
    const std::int32_t iOffset = static_cast<std::int32_t>(kPageButtons - uiCount) * iStep / 2;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const std::int32_t x = m_iFirstX + iOffset + static_cast<std::int32_t>(i) * iStep;
        if (m_apkLabels[i]) {
            m_apkLabels[i]->SetTextFormat("%u", uiGroup * kPageButtons + i + 1);
            m_apkLabels[i]->SetPos(x, m_apkLabels[i]->GetY());
        }
        m_apkPages[i]->SetPos(x, m_apkPages[i]->GetY());
        // The data is the zero-based page, one less than the number on the label.
        m_apkPages[i]->SetCommandData(static_cast<std::intptr_t>(uiGroup * kPageButtons + i));
        m_apkPages[i]->Show(true);
    }
    if (RkWinText* pkCurrent = m_apkLabels[m_uiCurrent % kPageButtons]) {
        pkCurrent->SetFont(GetFontByIndex(kPageHighlightFont));
        pkCurrent->SetColor(kPageHighlightColour);
    }
}

void CollectPageWin::PostPage() {
    if (RkWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, m_iEventId, m_eventData);
    }
}

void CollectPageWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == kPageCommand) {
        // A negative value becomes a large page number in the cast and fails the test against
        // m_uiLast.
        const auto uiPage = static_cast<std::uint32_t>(data);
        if (uiPage != m_uiCurrent && uiPage <= m_uiLast) {
            m_uiCurrent = uiPage;
            Refresh();
            PostPage();
        }
        return;
    }
    if (iId != kArrowCommand) {
        return;
    }
    switch (data) {
    case 0:
        m_uiCurrent = 0;
        break;
    case 1:
        m_uiCurrent = m_uiCurrent > 0 ? m_uiCurrent - 1 : 0;
        break;
    case 2:
        // Held at the last page, so Next on that page changes nothing but still posts.
        m_uiCurrent = std::min(m_uiCurrent + 1, m_uiLast);
        break;
    case 3:
        m_uiCurrent = m_uiLast;
        break;
    default:
        return;
    }
    // m_uiCurrent is settled before the post, so the receiver reads the new page.
    Refresh();
    PostPage();
}
