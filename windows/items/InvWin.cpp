#include "windows/items/InvWin.h"

#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <algorithm>

NiImplementRTTI(InvWin, RkWin);

std::vector<InvWin*> InvWin::ms_kSlotIcons;

InvWin::~InvWin() {
    ms_kSlotIcons.erase(std::remove(ms_kSlotIcons.begin(), ms_kSlotIcons.end(), this),
                        ms_kSlotIcons.end());
}

InvWin* InvWin::New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    return NewRegisteredWindow<InvWin>(
        [&](InvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
}

bool InvWin::CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
    if (!ItemIcon::Create(x, y, pkParent)) {
        return false;
    }
    m_iSlot = iSlot;
    if (std::find(ms_kSlotIcons.begin(), ms_kSlotIcons.end(), this) == ms_kSlotIcons.end()) {
        ms_kSlotIcons.push_back(this);
    }
    return true;
}

Item* InvWin::FindHoveredItem(std::int32_t& iRight, std::int32_t& iTop) {
    const RkWinMgr* windows = RkWinMgr::GetInstance();
    const RkWin* over = windows ? windows->GetMouseOverWin() : nullptr;
    if (!over) {
        return nullptr;
    }
    for (InvWin* icon : ms_kSlotIcons) {
        if (icon != over || !icon->m_bSlotShown || icon->m_bDimmed || !icon->IsShown()) {
            continue;
        }
        Item* item = icon->GetItem();
        if (!item) {
            return nullptr;
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        icon->GetScreenPos(x, y);
        iRight = x + icon->GetWidth();
        iTop = y;
        return item;
    }
    return nullptr;
}
