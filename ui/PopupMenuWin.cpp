/*
 * Keeps a column of entries in a fixed array beside the window's child list and sizes the frame
 * around them. AddItem places an entry from the one before it, so entries go in from top to
 * bottom, and FitToItems then measures what was added. Commands pass on to the owner framework,
 * and Escape becomes a close event posted to the menu itself.
 */
#include "ui/PopupMenuWin.h"

#include "app/RkFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkWinFactory.h"

#include <algorithm>

NiImplementRTTI(PopupMenuWin, FrameBoxWin);

PopupMenuWin::PopupMenuWin() = default;

PopupMenuWin::~PopupMenuWin() = default;

PopupMenuWin* PopupMenuWin::New(NiSourceTexture* pkFrameTexture, std::int32_t x, std::int32_t y,
                                RkFrameWork* pkOwner) {
    return NewRegisteredWindow<PopupMenuWin>([&](PopupMenuWin& kMenu) {
        if (!kMenu.CreateBox(pkFrameTexture, kBorder, kBorder, x, y, nullptr, pkOwner)) {
            return false;
        }
        kMenu.m_pkOwnerFrameWork = pkOwner;
        kMenu.SetBoxSize(2 * kMenu.GetBorderWidth() + 128, 2 * kMenu.GetBorderHeight() + 12);
        return true;
    });
}

PopupMenu* PopupMenuWin::GetItem(std::uint32_t uiIndex) const {
    return uiIndex < m_uiItemCount ? m_aspItems[uiIndex].Get() : nullptr;
}

bool PopupMenuWin::AddItem(PopupMenu* pkItem) {
    if (!pkItem || m_uiItemCount >= kMaxItems) {
        return false;
    }
    // A shared entry moves from the menu it was last added to.
    if (RkWin* pkOldParent = pkItem->GetParentWin(); pkOldParent && pkOldParent != this) {
        pkOldParent->DetachChild(pkItem);
    }
    std::int32_t y = PopupMenu::kInset;
    if (m_uiItemCount > 0) {
        const PopupMenu* pkPrevious = m_aspItems[m_uiItemCount - 1];
        // After an entry at y 5 with height 12 the next one stands at 5 + 12 + 4 = 21.
        y = pkPrevious->GetY() + pkPrevious->GetHeight() + kItemGap;
    }
    AttachChildWin(pkItem);
    pkItem->SetPos(pkItem->GetX(), y);
    m_aspItems[m_uiItemCount++] = pkItem;
    return true;
}

void PopupMenuWin::RemoveAllItems() {
    for (std::uint32_t i = 0; i < m_uiItemCount; ++i) {
        // An entry since moved to another menu is still in this array but is that menu's child, so
        // only the slot is cleared.
        if (m_aspItems[i]->GetParentWin() == this) {
            DetachChild(m_aspItems[i]);
        }
        m_aspItems[i] = nullptr;
    }
    m_uiItemCount = 0;
}

void PopupMenuWin::FitToItems(std::int32_t iMinWidth) {
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    std::int32_t iTotal = 0;
    for (std::uint32_t i = 0; i < m_uiItemCount; ++i) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        m_aspItems[i]->GetItemSize(w, h);
        iWidth = std::max(iWidth, w);
        iHeight = std::max(iHeight, h);
        iTotal += h + kItemGap;
    }
    for (std::uint32_t i = 0; i < m_uiItemCount; ++i) {
        m_aspItems[i]->SetItemSize(iWidth, iHeight);
    }
    // The minimum widens the box alone, as the entries already have their size. Entries of 60 x 12
    // and 90 x 12 with borders of 7 give a box of 90 + 14 + 10 = 114 by 32 + 14 + 10 = 56.
    iWidth = std::max(iWidth, iMinWidth);
    if (iWidth != 0) {
        SetBoxSize(iWidth + 2 * GetBorderWidth() + 10, iTotal + 2 * GetBorderHeight() + 10);
    }
}

bool PopupMenuWin::HasVisibleItemWithTag(std::int32_t iTag) const {
    if (!IsShown()) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_uiItemCount; ++i) {
        if (m_aspItems[i]->GetTag() == iTag) {
            return true;
        }
    }
    return false;
}

void PopupMenuWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // The owner is held as a plain pointer, so it must outlive the menu or be replaced first.
    if (m_pkOwnerFrameWork) {
        m_pkOwnerFrameWork->HandleMessage(iId, data, 0);
    }
}

void PopupMenuWin::Update(float fTime) {
    FrameBoxWin::Update(fTime);
    // This Escape closes the menu and nothing else.
    if (!TakeEscapePress()) {
        return;
    }
    // The press is used up by now, even if the menu is not registered and gets no event.
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance(); pkMgr->IsRegistered(this)) {
        RkWin::PostEvent(this, EVENT_CLOSE, 0, 0);
    }
}
