/*
 * Applies the server's repair replies and durability updates to the costume pieces, and warns the
 * player when a worn piece runs low. OnPacket sorts the messages: a reply goes to OnRepairReply,
 * which writes the new durability and then ends the repair window's flow, while an update is
 * written straight to the worn piece. Update separately reads the worn pieces and passes each to
 * Warn with its own warning state. The texts go through ShowText to the framework found from the
 * task's parent target.
 */
#include "windows/minihouse/ItemRepairTask.h"

#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "windows/minihouse/ItemRepairWin.h"

#include <string>

NiPointer<ItemRepairTask> ItemRepairTask::ms_spInstance;

namespace {

// The failure texts of the replies: TextData2 unless marked.
struct RepairFailure {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
// Several results may share one text, as 6785, 6787 and 6788 do. A result not listed here still
// cancels the repair but adds no text of its own.
constexpr RepairFailure kRepairFailures[] = {
    {6785, 0xB2F6D62F, true}, {6787, 0xB2F6D62F, true}, {6788, 0xB2F6D62F, true},
    {6786, 0xF0406790, true}, {6790, 0x6DD186D7, true}, {6791, 0x1D603E91, true},
    {6792, 0xC11AD1D7, true}, {6793, 0xD4D93C40, false},
};

// A missing text becomes an empty string, so the formatting and message calls never get a null
// pointer from here.
const char* RepairTaskText(std::uint32_t uiId, bool bSecond = true) {
    const char* pcText = bSecond ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// The framework the task reports to: its messenger target, else the registered one.
GameFrameWork* RepairTaskGame(IDirectMessenger* pkTarget) {
    if (auto* pkGame = dynamic_cast<GameFrameWork*>(pkTarget)) {
        return pkGame;
    }
    return GameFrameWork::Find();
}

} // namespace

ItemRepairTask::ItemRepairTask() = default;
ItemRepairTask::~ItemRepairTask() = default;

// A second call keeps the existing task and its warning states and changes only the target. The
// static pointer holds the task, so the caller must not delete the result.
ItemRepairTask* ItemRepairTask::New(IDirectMessenger* pkFrameWork) {
    if (!ms_spInstance) {
        ms_spInstance = new ItemRepairTask();
    }
    ms_spInstance->SetParentTarget(pkFrameWork);
    return ms_spInstance;
}

void ItemRepairTask::Release() {
    if (ms_spInstance) {
        // Finishing comes before the pointer is dropped, since that may be the last reference to
        // the task. A second Release finds no instance and does nothing.
        ITask::FinishTree(ms_spInstance);
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

void ItemRepairTask::ShowText(const char* pcText) {
    if (GameFrameWork* pkGame = RepairTaskGame(GetParentTarget())) {
        pkGame->ShowSystemMessage(pcText);
    }
}

bool ItemRepairTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                              const void* pvPayload) {
    if (iDepartment != kDepartment) {
        return false;
    }
    const auto* pucBody = static_cast<const std::uint8_t*>(pvPayload);
    // A null payload or a length of zero or less counts as zero bytes, so the size checks below
    // also cover those cases.
    const std::size_t uiLength = pucBody && iLength > 0 ? static_cast<std::size_t>(iLength) : 0;
    switch (iCommand) {
    case kWeaponReply:
        OnRepairReply(pucBody, uiLength, ItemRepairWin::kWeaponClass);
        return true;
    case kShieldReply:
        OnRepairReply(pucBody, uiLength, ItemRepairWin::kShieldClass);
        return true;
    case kWeaponUpdate:
    case kShieldUpdate: {
        // A short update is dropped but still counts as handled, because the command belongs to
        // this task.
        if (uiLength < kUpdateSize) {
            return true;
        }
        const ItemContainer& kItems = ItemContainer::Instance();
        Item* pkWorn =
            iCommand == kWeaponUpdate ? kItems.GetEquippedCostumeWeapon() : kItems.GetEquippedCostumeShield();
        if (pkWorn) {
            ItemRepairWin::SetDurability(pkWorn, GetU32(pucBody));
        }
        return true;
    }
    default:
        return false;
    }
}

void ItemRepairTask::OnRepairReply(const std::uint8_t* pucBody, std::size_t uiLength, std::uint8_t ucClass) {
    if (!pucBody || uiLength < kReplySize) {
        return;
    }
    const std::uint32_t uiDurability = GetU32(pucBody);
    const std::uint16_t usLocation = GetU16(pucBody + 4);
    const std::uint16_t usResult = GetU16(pucBody + 6);
    GameFrameWork* pkGame = RepairTaskGame(GetParentTarget());
    auto* pkWin = pkGame ? dynamic_cast<ItemRepairWin*>(pkGame->GetWin(GameWinSlot::ItemRepairWin)) : nullptr;
    if (usResult == kRepaired) {
        // The item is looked up again from the location in the reply, not taken from the window,
        // so the repair is applied even when no window exists. An item of another class at that
        // place is left untouched.
        Item* pkItem = ItemRepairWin::ItemAt(usLocation);
        if (!pkItem || pkItem->GetItemClass() != ucClass) {
            return;
        }
        // The durability is written before Finish, which may reopen the inventory and clears the
        // window's own item.
        ItemRepairWin::SetDurability(pkItem, uiDurability);
        if (pkWin) {
            pkWin->Finish();
        }
        return;
    }
    // Cancel shows its own message, so the reason found below follows it in the system messages.
    if (pkWin) {
        pkWin->Cancel();
    }
    for (const RepairFailure& kFailure : kRepairFailures) {
        if (kFailure.m_usResult == usResult) {
            ShowText(RepairTaskText(kFailure.m_uiText, kFailure.m_bSecondTable));
            return;
        }
    }
}

void ItemRepairTask::Update(float fTime) {
    const ItemContainer& kItems = ItemContainer::Instance();
    Warn(kItems.GetEquippedCostumeWeapon(), m_kWeapon, fTime);
    Warn(kItems.GetEquippedCostumeShield(), m_kShield, fTime);
}

void ItemRepairTask::Warn(const Item* pkItem, Warning& kWarning, float fTime) {
    // An empty slot leaves the state as it was, so a piece put back at the same value does not set
    // off the value text again.
    if (!pkItem) {
        return;
    }
    const std::uint32_t uiValue = ItemRepairWin::GetDurability(pkItem);
    const std::uint32_t uiMaximum = ItemRepairWin::GetMaxDurability(pkItem);
    const std::string kName(pkItem->GetInfo().GetName());
    const int iValue = static_cast<int>(uiValue);
    // The value texts appear on a change, not on each update: 11, 10, 10, 9 gives one message at
    // 10 and one at 9. The last value starts at -1, so a piece that is already low or at 0 is
    // reported on the first call.
    if (uiValue == 0) {
        if (kWarning.m_llLastValue != 0) {
            ShowText(FormatChecked(RepairTaskText(kBrokenText), {iValue, kName.c_str()}).c_str());
        }
    } else if (uiValue <= 10 && static_cast<std::int64_t>(uiValue) != kWarning.m_llLastValue) {
        ShowText(FormatChecked(RepairTaskText(kLowValueText), {iValue, kName.c_str()}).c_str());
    }
    kWarning.m_llLastValue = uiValue;
    // Without a maximum there is no percent to warn about.
    if (uiMaximum == 0) {
        return;
    }
    // The fraction is cut off, so 309 of 1000 counts as 30 percent. Percents other than the four
    // tested return before the repeat state is touched: going from 30 to 29 and back to 30 starts
    // no new run.
    const int iPercent = static_cast<int>(static_cast<double>(uiValue) / uiMaximum * 100.0);
    if (iPercent != 30 && iPercent != 10 && iPercent != 1 && iPercent != 0) {
        return;
    }
    bool bShow = false;
    if (iPercent != kWarning.m_iLastPercent) {
        // A new percent starts its own run of repeats.
        kWarning.m_bRepeat = true;
        kWarning.m_iLastPercent = iPercent;
        kWarning.m_iCount = 0;
        bShow = true;
    } else if (kWarning.m_bRepeat && kWarning.m_iCount < kRepeatLimit &&
               fTime - kWarning.m_fLastTime > kRepeatSeconds) {
        bShow = true;
    } else if (kWarning.m_iCount >= kRepeatLimit) {
        // The run is over: the percent stays quiet until it changes.
        kWarning.m_iCount = 0;
        kWarning.m_bRepeat = false;
    }
    if (!bShow) {
        return;
    }
    if (iPercent == 0) {
        ShowText(FormatChecked(RepairTaskText(kBrokenText), {iValue, kName.c_str()}).c_str());
    } else {
        // The name comes first and the percent second here, while the two other texts take the
        // value first and then the name.
        ShowText(FormatChecked(RepairTaskText(kLowPercentText), {kName.c_str(), iPercent}).c_str());
    }
    ++kWarning.m_iCount;
    kWarning.m_fLastTime = fTime;
}
