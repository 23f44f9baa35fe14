// A click on an item lying on the ground: picked up at once within reach, else the main
// character walks up to it and picks it up when it arrives.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "world/DropItemManager.h"

namespace {

float DropPickDistance(const MainChar& main, const DropItem& item) {
    return (item.GetNode()->GetTranslate() - *main.GetNodePosition()).Length();
}

} // namespace

void GameFrameWork::WalkToDropItem(const DropItem* pkItem) {
    MainChar* main = g_pkMainChar;
    if (!main || !pkItem || !pkItem->GetNode()) {
        return;
    }
    if (DropPickDistance(*main, *pkItem) <= kDropPickReach) {
        m_usApproachedDrop = 0xFFFF;
        PickUpItem(pkItem->GetItemId(), pkItem->GetHandle());
        return;
    }
    m_usApproachedDrop = pkItem->GetHandle();
    m_pkFollowTarget = nullptr;
    ApproachPoint(pkItem->GetNode()->GetTranslate(), kDropStopDistance, kDropApproachKind);
}

void GameFrameWork::PickUpApproachedDrop() {
    const std::uint16_t handle = m_usApproachedDrop;
    m_usApproachedDrop = 0xFFFF;
    MainChar* main = g_pkMainChar;
    DropItemManager* drops = DropItemManager::GetInstance();
    const DropItem* item = drops && handle != 0xFFFF ? drops->FindByHandle(handle) : nullptr;
    if (main && item && item->GetNode() && DropPickDistance(*main, *item) <= kDropPickReach) {
        PickUpItem(item->GetItemId(), item->GetHandle());
    }
}
