/*
 * Builds a three-row panel from a layout and fills it with the gem sockets of a weapon. Create
 * makes all the controls once and ends with Clear; after that, SetItem only shows, hides and
 * refills them. Each filling starts from Clear, so a row that is not touched afterwards stays
 * empty and hidden. The socket data and gem titles come from EnchantGemWin, so both windows read
 * an item in the same way.
 */
#include "windows/items/EnchantGemToolTipWin.h"

#include "data/TextData.h"
#include "ui/IconSlotWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/items/EnchantGemWin.h"

#include <cstdio>

namespace {

const NiColorA kGemTipWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Takes null because a control whose layout node is missing may not exist; the rows then work with
// whatever parts they have.
void GemTipShow(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

} // namespace

EnchantGemToolTipWin* EnchantGemToolTipWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<EnchantGemToolTipWin>(
        [&](EnchantGemToolTipWin& kWin) { return kWin.Create(pkOwner); });
}

bool EnchantGemToolTipWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\EnchantToolTip.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // The frame's place (fx, fy) is needed as the origin for everything inside it, so a layout
    // without "Panel01" fails the creation.
    if (!GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "EnchantGemToolTipWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    // The builder subtracts nothing by itself until it has the origin; layout, parent and origin
    // are therefore set before the first control is made.
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    m_apPanels[0] = kBuilder.CreateSpr("Panel02", nullptr);
    m_apPanels[1] = kBuilder.CreateSpr("Panel03", nullptr);
    for (RkWinSpr* pkPanel : m_apPanels) {
        if (pkPanel) {
            pkPanel->Enable(false);
        }
    }
    const char* pcEmptyTip = TextData2::GetText(kEmptySocketTip);
    for (int i = 0; i < kRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        char acNode[32];
        // Node names count from 01 while rows count from 0: row 0 uses "TitleName01", "Slot01" and
        // "RegCancelBtnNor01".
        std::snprintf(acNode, sizeof(acNode), "TitleName%02d", i + 1);
        kRow.m_pkTitle = kBuilder.CreateTextAtNode(acNode, "", kGemTipWhite, 0);
        std::snprintf(acNode, sizeof(acNode), "Slot%02d", i + 1);
        // The place first: making the sprite moves its node's quads.
        std::int32_t x = 0, y = 0;
        const bool bSlot = GetLayoutNodeRect(spLayout, acNode, x, y, w, h);
        kRow.m_pkSlot = kBuilder.CreateSpr(acNode, nullptr);
        if (bSlot) {
            // Layout coordinates are turned into coordinates within the frame: a slot at x 130 in
            // a frame at x 100 gives an icon at 30. Without the slot's node there is no place for
            // an icon, and the row goes without one.
            kRow.m_pkIcon = IconSlotWin::New(x - fx, y - fy, this);
            if (kRow.m_pkIcon) {
                kRow.m_pkIcon->m_iIconX = 1;
                kRow.m_pkIcon->m_iIconY = 1;
                // The icon only displays a gem, so nothing can be dropped on it. The text set
                // below is the tip for an empty socket.
                kRow.m_pkIcon->SetDropTarget(false);
                kRow.m_pkIcon->SetTooltipWin(GetSharedTooltipWin());
                kRow.m_pkIcon->SetTooltipText(pcEmptyTip ? pcEmptyTip : "");
            }
        }
        std::snprintf(acNode, sizeof(acNode), "RegCancelBtnNor%02d", i + 1);
        kRow.m_pkMarker = kBuilder.CreateSpr(acNode, nullptr);
    }
    const char* pcFooter = TextData3::GetText(kFooterText3);
    // No pointer to the footer is kept: its text is fixed, and Clear and ShowRow leave it alone.
    kBuilder.CreateTextAtNode("Text01", pcFooter ? pcFooter : "", kGemTipWhite, 0);
    // Brings the new controls to the same empty, hidden state that SetItem starts from.
    Clear();
    return true;
}

// Switches the slot, icon, title and panel of a row together. The lock marker is left out because
// only the row after the last socket shows it, so callers set it themselves. The row index is not
// checked here and must be within 0..kRows - 1.
void EnchantGemToolTipWin::ShowRow(int iRow, bool bShow) {
    Row& kRow = m_akRows[static_cast<std::size_t>(iRow)];
    GemTipShow(kRow.m_pkSlot, bShow);
    GemTipShow(kRow.m_pkIcon, bShow);
    GemTipShow(kRow.m_pkTitle, bShow);
    // The second and third rows stand on their own panels.
    if (iRow > 0) {
        // Row 1 uses panel 0 and row 2 uses panel 1; row 0 has no panel of its own.
        GemTipShow(m_apPanels[static_cast<std::size_t>(iRow - 1)], bShow);
    }
}

void EnchantGemToolTipWin::Clear() {
    for (int i = 0; i < kRows; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        if (kRow.m_pkTitle) {
            kRow.m_pkTitle->SetText("");
        }
        if (kRow.m_pkIcon) {
            kRow.m_pkIcon->RemoveIcon();
        }
        ShowRow(i, false);
        GemTipShow(kRow.m_pkMarker, false);
    }
    for (RkWinSpr* pkPanel : m_apPanels) {
        GemTipShow(pkPanel, false);
    }
    // 0xFFFF stands for no item, the same value the member starts with.
    m_usItemId = 0xFFFF;
}

bool EnchantGemToolTipWin::SetItem(Item* pkItem) {
    if (!pkItem || pkItem->GetItemClass() != EnchantGemWin::kWeaponClass) {
        return false;
    }
    // Needed before filling: a weapon with one socket shown after one with three would otherwise
    // keep the old gems in the other rows.
    Clear();
    const EnchantGemWin::Sockets kSockets = EnchantGemWin::Sockets::Of(pkItem);
    // The socket count is used directly as a row index, so it must not exceed kRows.
    for (int i = 0; i < kSockets.m_iCount; ++i) {
        Row& kRow = m_akRows[static_cast<std::size_t>(i)];
        ShowRow(i, true);
        const std::uint16_t usGem = kSockets.m_ausGem[static_cast<std::size_t>(i)];
        // An empty socket still shows its row, with the icon and title left blank by Clear.
        if (usGem != EnchantGemWin::kNoGem) {
            if (kRow.m_pkIcon) {
                kRow.m_pkIcon->SetItemById(usGem);
            }
            if (kRow.m_pkTitle) {
                kRow.m_pkTitle->SetText(
                    EnchantGemWin::GemTitle(usGem, kSockets.m_aucLevel[static_cast<std::size_t>(i)]).c_str());
            }
            GemTipShow(kRow.m_pkMarker, false);
        }
    }
    // The row after the last socket is shown as locked, with the marker in place of the title.
    // With one socket in use and another possible, that is row 1 on panel 0; with all three rows
    // taken there is no room and no marker.
    if (kSockets.m_bCanExtend && kSockets.m_iCount < kRows) {
        const int iLocked = kSockets.m_iCount;
        ShowRow(iLocked, true);
        GemTipShow(m_akRows[static_cast<std::size_t>(iLocked)].m_pkTitle, false);
        GemTipShow(m_akRows[static_cast<std::size_t>(iLocked)].m_pkMarker, true);
    }
    m_usItemId = pkItem->GetItemId();
    return true;
}

void EnchantGemToolTipWin::SetGemTipItem(Item* pkItem) {
    if (!pkItem) {
        Clear();
        return;
    }
    // The result is not needed here: an item that is not a weapon is turned down inside SetItem.
    SetItem(pkItem);
}

bool EnchantGemToolTipWin::IsRowShown(int iRow) const {
    // The slot sprite answers for the whole row, since ShowRow switches its parts together. A row
    // outside the range, or one without a slot sprite, counts as not shown.
    const RkWinSpr* pkSlot = iRow >= 0 && iRow < kRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkSlot : nullptr;
    return pkSlot && pkSlot->IsShown();
}

RkWinSpr* EnchantGemToolTipWin::GetLockMarker(int iRow) const {
    return iRow >= 0 && iRow < kRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkMarker : nullptr;
}

RkWinText* EnchantGemToolTipWin::GetRowTitle(int iRow) const {
    return iRow >= 0 && iRow < kRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkTitle : nullptr;
}

IconSlotWin* EnchantGemToolTipWin::GetGemIcon(int iRow) const {
    return iRow >= 0 && iRow < kRows ? m_akRows[static_cast<std::size_t>(iRow)].m_pkIcon : nullptr;
}
