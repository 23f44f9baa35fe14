#include "tests/game/GameViewRecorder.h"

#include "ui/RkWinFactory.h"

#include <utility>

RecordingGameWin* RecordingGameWin::New(const char* pcName, Hook kHook) {
    RecordingGameWin* pkWin = NewRegisteredWindow<RecordingGameWin>(
        [&](RecordingGameWin& kWin) { return kWin.Create(0, 0, 100, 40, nullptr, pcName, 0); });
    if (pkWin) {
        pkWin->m_kHook = std::move(kHook);
    }
    return pkWin;
}

std::int64_t RecordingGameWin::Record(const char* pcCall, std::initializer_list<std::int64_t> aiValues,
                                      const Item* pkItem, const char* pcText) const {
    if (!m_kHook) {
        return 0;
    }
    RecordedViewCall kCall;
    kCall.m_pkWin = const_cast<RecordingGameWin*>(this);
    kCall.m_kCall = pcCall;
    kCall.m_aiValues = aiValues;
    kCall.m_pkItem = pkItem;
    kCall.m_kText = pcText ? pcText : "";
    return m_kHook(kCall);
}

// ---- items (the names are the operations' names in the tests' expectations) ----

bool RecordingGameWin::SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) {
    return Record("SetSlotItem", {iKind, iIndex}, pkItem) != 0;
}
void RecordingGameWin::SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) {
    Record("SetSlotItem", {iKind, iIndex}, pkItem);
}
void RecordingGameWin::InitSlotView() { Record("InitSlotView"); }
void RecordingGameWin::RedrawPage() { Record("RedrawPage"); }
void RecordingGameWin::Refresh(std::int32_t iValue) { Record("Refresh", {iValue}); }
void RecordingGameWin::Refresh() { Record("Refresh"); }
void RecordingGameWin::ShowCompensationTab() { Record("ShowPageTab"); }
void RecordingGameWin::ShowChargedTab() { Record("ShowChargedTab"); }
void RecordingGameWin::LowerChargedPage() { Record("LowerChargedPage"); }
std::int32_t RecordingGameWin::CountByToolKind(std::int32_t iKind) const {
    return static_cast<std::int32_t>(Record("CountByToolKind", {iKind}));
}
void RecordingGameWin::DimAllSlots() { Record("DimAllSlots"); }
void RecordingGameWin::UndimAllSlots() { Record("UndimAllSlots"); }
void RecordingGameWin::SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) {
    Record(bDimmed ? "DimBagSlot" : "UndimBagSlot", {iSlot});
}
void RecordingGameWin::MarkCellBusy(std::int32_t iSlot) { Record("MarkCellBusy", {iSlot}); }
void RecordingGameWin::SetEffectSlot(std::int32_t iSlot) { Record("SelectSlot", {iSlot}); }
void RecordingGameWin::ClearToolSelect() { Record("ClearToolSelect"); }
void RecordingGameWin::CancelItemUse(bool bSucceeded) { Record("CancelItemUse", {bSucceeded ? 1 : 0}); }
void RecordingGameWin::CancelItemSelect() { Record("CancelItemSelect"); }
std::int32_t RecordingGameWin::GetItemUsePick() const {
    return static_cast<std::int32_t>(Record("GetItemUsePick"));
}
std::int32_t RecordingGameWin::GetItemSelectPick() const {
    return static_cast<std::int32_t>(Record("GetItemSelectPick"));
}
void RecordingGameWin::HighlightMarkers() { Record("HighlightMarkers"); }
void RecordingGameWin::SetOptionCountResult(bool bSucceeded) {
    Record("SetOptionCountResult", {bSucceeded ? 1 : 0});
}
void RecordingGameWin::MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue) {
    Record("MarkQuestItems", {uiKey, uiValue});
}
void RecordingGameWin::HandleSlotClick(std::int32_t iSlot, bool bForceUse) {
    Record("ClickBagSlot", {iSlot, bForceUse ? 1 : 0});
}
void RecordingGameWin::UnequipToBag(std::int32_t iEquip) { Record("UnequipSlot", {iEquip}); }
void RecordingGameWin::UseEquippedAction(std::int32_t iEquip) { Record("UseEquipAction", {iEquip}); }
void RecordingGameWin::SetMiniMonViewAllowed(bool bAllowed) { Record("SetMiniMonViewAllowed", {bAllowed}); }
void RecordingGameWin::SetMiniMonAutoUseAllowed(bool bAllowed) {
    Record("SetMiniMonAutoUseAllowed", {bAllowed});
}
void RecordingGameWin::UpdateViewButtons() { Record("UpdateViewButtons"); }
void RecordingGameWin::UpdateAutoUseButtons() { Record("UpdateAutoUseButtons"); }
void RecordingGameWin::SetNames(const char* pcOwn, const char* pcPartner) {
    Record("SetTradeNames", {}, nullptr, (std::string(pcOwn ? pcOwn : "") + "/" + (pcPartner ? pcPartner : "")).c_str());
}
void RecordingGameWin::SetPartnerMoney(std::uint64_t ulMoney) {
    Record("SetPartnerMoney", {static_cast<std::int64_t>(ulMoney)});
}
void RecordingGameWin::Unlock() { Record("UnlockTrade"); }
void RecordingGameWin::RefreshSlots() { Record("Refresh"); }
void RecordingGameWin::OnStorageData(std::int32_t iTabKey) { Record("SelectPage", {iTabKey}); }
void RecordingGameWin::Reset() { Record("Reset"); }
void RecordingGameWin::AddRepurchaseEntry(const std::uint8_t*, std::size_t uiSize) {
    Record("TakeRecord", {static_cast<std::int64_t>(uiSize)});
}
void RecordingGameWin::RemoveRepurchaseEntry(std::uint16_t usKey) { Record("RemoveRepurchaseEntry", {usKey}); }
void RecordingGameWin::SetShopKind(std::int32_t iKind) { Record("SetShopKind", {iKind}); }
void RecordingGameWin::ShowTabGroup(std::int32_t iGroup, bool bShown) {
    Record("ShowTabGroup", {iGroup, bShown ? 1 : 0});
}
void RecordingGameWin::TakeShopRecord(const std::uint8_t*, std::size_t uiSize) {
    Record("TakeRecord", {static_cast<std::int64_t>(uiSize)});
}
void RecordingGameWin::RefreshPage() { Record("Refresh"); }
void RecordingGameWin::DestroyBrowser() { Record("DestroyBrowser"); }
void RecordingGameWin::ApplyOpenState(bool bOpen) { Record("ApplyOpenState", {bOpen ? 1 : 0}); }
void RecordingGameWin::Redraw() { Record("RedrawStore"); }
void RecordingGameWin::RebuildList() { Record("RedrawResults"); }
void RecordingGameWin::CloseLocateBox() { Record("CloseLocateBox"); }
void RecordingGameWin::TakeRepairSlot(std::int32_t iSlot) { Record("TakeRepairSlot", {iSlot}); }
void RecordingGameWin::TakeRecord(const std::uint8_t*, std::size_t uiSize) {
    Record("TakeRecord", {static_cast<std::int64_t>(uiSize)});
}
bool RecordingGameWin::IsCloseRefused() const { return Record("IsCloseRefused") != 0; }
std::int32_t RecordingGameWin::GetPickMode() const {
    return static_cast<std::int32_t>(Record("GetRepairPickMode"));
}
void RecordingGameWin::CancelPick() { Record("CancelRepairPick"); }
void RecordingGameWin::OnResult(std::uint16_t usCode) { Record("OnResult", {usCode}); }
void RecordingGameWin::OnResult(std::uint8_t ucGrade, bool bFirst, bool bSecond) {
    Record("OnResult", {ucGrade, bFirst ? 1 : 0, bSecond ? 1 : 0});
}
void RecordingGameWin::OnResult(bool bSucceeded) { Record("OnResult", {bSucceeded ? 1 : 0}); }
void RecordingGameWin::ClearBusy() { Record("ClearBusy"); }
void RecordingGameWin::SetTargetItem(std::uint16_t usLocation, Item* pkItem) {
    Record("SetTargetItem", {usLocation}, pkItem);
}
void RecordingGameWin::ClearSlotOfLocation(std::uint16_t usLocation) {
    Record("ClearSlotOfLocation", {usLocation});
}
void RecordingGameWin::SetGemTipItem(Item* pkItem) { Record("SetGemTipItem", {}, pkItem); }
