/*
 * Turns a click or a released item drag over the bare game screen into work for the messenger
 * given at creation. New runs CreateDesktop, which stores that messenger; ProcessInput and
 * CanDropHere both depend on it later. CanDropHere filters the drag, lets DropLocation pack its
 * source into one 16-bit location, and hands that with the player's position to an ItemDropTask.
 */
#include "windows/system/DesktopWin.h"

#include "actors/MainChar.h"
#include "app/RkFrameWork.h"
#include "data/ItemLocation.h"
#include "effects/SoundMgr.h"
#include "ui/CursorState.h"
#include "ui/DropContents.h"
#include "ui/RkWinFactory.h"
#include "windows/system/ItemDropTask.h"

namespace {

constexpr std::uint16_t kNoLocation = 0xFFFF;
constexpr std::int32_t kQuickSlotSource = 4;
constexpr std::int32_t kAcademyRewardSource = 20;

} // namespace

DesktopWin::DesktopWin() {
    SetDropTarget(true);
}

DesktopWin* DesktopWin::New(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<DesktopWin>(
        [&](DesktopWin& kWin) { return kWin.CreateDesktop(uiWidth, uiHeight, pkOwner); });
}

bool DesktopWin::CreateDesktop(std::uint32_t uiWidth, std::uint32_t uiHeight, IDirectMessenger* pkOwner) {
    if (!RkWin::Create(0, 0, uiWidth, uiHeight, nullptr, nullptr, 0)) {
        return false;
    }
    m_pkGame = pkOwner;
    return true;
}

void DesktopWin::ProcessInput(bool& bTook) {
    // The desktop never takes the mouse: the world under it does.
    bTook = false;
    if (!ms_kLButtonReleased.IsSet() || !IsInside(ms_iMouseX, ms_iMouseY) ||
        CursorState::Instance().GetState() != kTargetingCursorState) {
        return;
    }
    // The owner is held only as an IDirectMessenger, so the cast finds out whether it can queue
    // messages; a null or different owner leaves the targeting as it is.
    if (auto* pkFrame = dynamic_cast<RkFrameWork*>(m_pkGame)) {
        pkFrame->QueueMessage(kEndTargetingMessage, 0, 0);
    }
}

std::uint16_t DesktopWin::DropLocation(std::int32_t iSourceKind, std::int32_t iSourceIndex) {
    std::uint8_t ucKind = 0;
    switch (iSourceKind) {
    case 0:
        ucKind = ItemLocation::kBag;
        break;
    case 1:
        ucKind = ItemLocation::kEquipment;
        break;
    case 14:
        ucKind = ItemLocation::kFurnitureRoom;
        break;
    case 15:
        ucKind = ItemLocation::kFurnitureRoom13;
        break;
    case 16:
        ucKind = ItemLocation::kFurnitureRoom14;
        break;
    case 17:
        ucKind = ItemLocation::kFurnitureRoom16;
        break;
    default:
        return kNoLocation;
    }
    // The slot part has ten bits: an index beyond them names no slot.
    if (iSourceIndex < 0 || iSourceIndex > 0x3FF) {
        return kNoLocation;
    }
    // Source kind 1 with index 5 becomes the equipment location of slot 5; index 1024 was refused
    // above because it needs an eleventh bit.
    return ItemLocation::Make(ucKind, static_cast<std::uint16_t>(iSourceIndex));
}

bool DesktopWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    const DropContents* pkContents = pkDrag ? pkDrag->m_pkContents : nullptr;
    if (!pkContents) {
        return false;
    }
    // The sound has to come before the refusals: source 4 has no case in DropLocation, so a
    // quick-slot drag is heard here and still ends in false.
    if (pkContents->m_iLocation == kQuickSlotSource) {
        if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
            pkSound->PlayInterfaceSound(kQuickSlotSound);
        }
    }
    if (pkContents->m_iKind != DropContents::KIND_ITEM || pkContents->m_iLocation == kAcademyRewardSource) {
        return false;
    }
    const std::uint16_t usLocation = DropLocation(pkContents->m_iLocation, pkContents->m_iSlot);
    // Without a main character there is no position to drop at, so the drag is refused before a
    // task exists.
    if (usLocation == kNoLocation || !g_pkMainChar) {
        return false;
    }
    NiPoint3 kPosition;
    g_pkMainChar->GetPosition(kPosition);
    // The task tree holds the task from here on.
    new ItemDropTask(m_pkGame, usLocation, static_cast<std::uint32_t>(pkContents->m_iCount),
                     static_cast<std::int32_t>(kPosition.x), static_cast<std::int32_t>(kPosition.y));
    return true;
}
