/*
 * Turns the calls the game makes on its windows into records for a test. A method packs its
 * numbers, item and text into Record, which builds a RecordedViewCall and passes it to Send; Send
 * adds the window and runs the hook. The hook's number comes back the same way: questions cast it
 * to their own return type, other methods drop it. With no hook the number is 0, so questions read
 * as false or 0. Recorded names can differ from method names, and several methods may share one,
 * so expectations must match the strings written here.
 */
#include "tests/game/GameViewRecorder.h"

#include "data/ChatBlockList.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinFactory.h"

#include <algorithm>
#include <array>

#include <utility>

// Builds the raw entry by hand: the name comes first, padded with zeros by the value-initialised
// array, and the kind byte follows at index kNameSize. AddOrUpdate gets only a pointer, so the
// array must span the full ChatBlockEntry::kSize.
void BlockChatLinesOf(GameFrameWork& kGame, const std::string& kName) {
    std::array<std::uint8_t, ChatBlockEntry::kSize> aucEntry{};
    // A name longer than kNameSize is cut there; without the limit it would run into the kind
    // byte, or past the end of the array. A name of exactly kNameSize bytes fills its field with
    // no zero after it.
    std::copy_n(kName.begin(), std::min(kName.size(), ChatBlockEntry::kNameSize), aucEntry.begin());
    aucEntry[ChatBlockEntry::kNameSize] = 2; // a kind other than 1 hides the lines
    kGame.GetSocialLists().m_kChatBlocks.AddOrUpdate(aucEntry.data());
}

// Creates a window with no parent, 100 by 40 at the origin, and gives it the hook. The result is
// null when the window could not be made, so the caller has to check it before use.
RecordingGameWin* RecordingGameWin::New(const char* pcName, Hook kHook) {
    RecordingGameWin* pkWin = NewRegisteredWindow<RecordingGameWin>(
        [&](RecordingGameWin& kWin) { return kWin.Create(0, 0, 100, 40, nullptr, pcName, 0); });
    if (pkWin) {
        // The hook is installed only once creation is over. A view call made during Create finds
        // no hook, returns 0 and leaves no record, so a test's list starts with what the game did
        // afterwards.
        pkWin->m_kHook = std::move(kHook);
    }
    return pkWin;
}

// Every shown recording method ends up here. The values are listed in braces as 64-bit integers,
// and C++ refuses a narrowing conversion there; that is why callers cast floats, sizes and 64-bit
// unsigned numbers explicitly, while bools and 32-bit numbers widen by themselves.
std::int64_t RecordingGameWin::Record(const char* pcCall, std::initializer_list<std::int64_t> aiValues,
                                      const Item* pkItem, const char* pcText, std::string* pkAnswerText) const {
    // Leaves before any string or vector is built when nobody listens.
    if (!m_kHook) {
        return 0;
    }
    // The record is local to this call, so a hook that drives the game into further view calls
    // gets a separate record for each of them. It is gone when Record returns, and a hook that
    // wants to keep it must copy it.
    RecordedViewCall kCall;
    kCall.m_kCall = pcCall;
    // Copies the numbers out of the initializer list, whose storage ends with the caller's
    // statement.
    kCall.m_aiValues = aiValues;
    kCall.m_pkItem = pkItem;
    // A null text is stored as an empty one, because a std::string can't be built from null. A
    // test therefore can't tell SetMessage(nullptr) from SetMessage("").
    kCall.m_kText = pcText ? pcText : "";
    // Non-null only when the caller asks for a text; the hook answers by writing through it, apart
    // from the number it returns.
    kCall.m_pkAnswerText = pkAnswerText;
    return Send(kCall);
}

// The last step before the test, also for a record that was filled without Record, for example one
// that carries house values. The hook gets the record as const but can still write through the
// pointers in it.
std::int64_t RecordingGameWin::Send(RecordedViewCall& kCall) const {
    // Calling an empty std::function throws, so this check is needed for records that did not pass
    // the one in Record.
    if (!m_kHook) {
        return 0;
    }
    // Const questions such as GetPage are recorded too, so `this` is const here, while the record
    // holds a plain RkWin pointer for tests that want to act on the window.
    kCall.m_pkWin = const_cast<RecordingGameWin*>(this);
    return m_kHook(kCall);
}

// ---- items (the names are the operations' names in the tests' expectations) ----

bool RecordingGameWin::SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) {
    // Shares its record name with the void SetSlotItem and differs in that the hook's answer is
    // returned: any non-zero number means the item was taken, and with no hook it was not.
    return Record("SetSlotItem", {iKind, iIndex}, pkItem) != 0;
}
// The item travels in its own field, so the numbers are {kind, index} although the item stands
// between them in the parameters. A null item is recorded as null.
void RecordingGameWin::SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) {
    Record("SetSlotItem", {iKind, iIndex}, pkItem);
}
void RecordingGameWin::InitSlotView() { Record("InitSlotView"); }
void RecordingGameWin::RedrawPage() { Record("RedrawPage"); }
// Several methods record "Refresh", so the number list tells them apart. Refresh(0) gives {0} and
// Refresh() gives an empty list, yet Value(0) returns 0 for both; a test that cares must look at
// the size of m_aiValues.
void RecordingGameWin::Refresh(std::int32_t iValue) { Record("Refresh", {iValue}); }
void RecordingGameWin::Refresh() { Record("Refresh"); }
// Recorded under another name than the method's: expectations must look for "ShowPageTab".
void RecordingGameWin::ShowCompensationTab() { Record("ShowPageTab"); }
void RecordingGameWin::ShowChargedTab() { Record("ShowChargedTab"); }
void RecordingGameWin::LowerChargedPage() { Record("LowerChargedPage"); }
void RecordingGameWin::AskSidePages() { Record("AskSidePages"); }
// A const question: the hook gets the kind as value 0 and returns the count, which is cut from 64
// to 32 bits.
std::int32_t RecordingGameWin::CountByToolKind(std::int32_t iKind) const {
    return static_cast<std::int32_t>(Record("CountByToolKind", {iKind}));
}
void RecordingGameWin::DimAllSlots() { Record("DimAllSlots"); }
void RecordingGameWin::UndimAllSlots() { Record("UndimAllSlots"); }
// The flag picks the record's name and is not among the values: slot 7 with true gives
// "DimBagSlot" {7}, with false "UndimBagSlot" {7}.
void RecordingGameWin::SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) {
    Record(bDimmed ? "DimBagSlot" : "UndimBagSlot", {iSlot});
}
void RecordingGameWin::MarkCellBusy(std::int32_t iSlot) { Record("MarkCellBusy", {iSlot}); }
// Appears as "SelectSlot" in the records.
void RecordingGameWin::SetEffectSlot(std::int32_t iSlot) { Record("SelectSlot", {iSlot}); }
void RecordingGameWin::ClearToolSelect() { Record("ClearToolSelect"); }
void RecordingGameWin::CancelItemUse(bool bSucceeded) { Record("CancelItemUse", {bSucceeded ? 1 : 0}); }
void RecordingGameWin::CancelItemSelect() { Record("CancelItemSelect"); }
// The answer is signed, so a hook can return -1 and the game receives -1. Without a hook the game
// sees 0, which may not mean the same to it as no pick.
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
// Unsigned 32-bit numbers keep their value in the 64-bit list: 0xFFFFFFFF is recorded as
// 4294967295, not as -1.
void RecordingGameWin::MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue) {
    Record("MarkQuestItems", {uiKey, uiValue});
}
// Recorded as "ClickBagSlot" with the forced use as 1 or 0 behind the slot.
void RecordingGameWin::HandleSlotClick(std::int32_t iSlot, bool bForceUse) {
    Record("ClickBagSlot", {iSlot, bForceUse ? 1 : 0});
}
void RecordingGameWin::UnequipToBag(std::int32_t iEquip) { Record("UnequipSlot", {iEquip}); }
void RecordingGameWin::UseEquippedAction(std::int32_t iEquip) { Record("UseEquipAction", {iEquip}); }
// The bool is passed without the 1 or 0 choice used elsewhere; widening gives the same two
// numbers.
void RecordingGameWin::SetMiniMonViewAllowed(bool bAllowed) { Record("SetMiniMonViewAllowed", {bAllowed}); }
void RecordingGameWin::SetMiniMonAutoUseAllowed(bool bAllowed) {
    Record("SetMiniMonAutoUseAllowed", {bAllowed});
}
void RecordingGameWin::UpdateViewButtons() { Record("UpdateViewButtons"); }
void RecordingGameWin::UpdateAutoUseButtons() { Record("UpdateAutoUseButtons"); }
// A record has room for one text, so both names are joined with a slash: "A" and "B" give "A/B",
// and "A" with a null partner gives "A/". The joined string is a temporary that lives until the
// statement ends, by which time Record has copied it.
void RecordingGameWin::SetNames(const char* pcOwn, const char* pcPartner) {
    Record("SetTradeNames", {}, nullptr, (std::string(pcOwn ? pcOwn : "") + "/" + (pcPartner ? pcPartner : "")).c_str());
}
// The cast is needed since not every unsigned 64-bit value fits the signed list. Amounts up to
// 2^63 - 1 are recorded unchanged; larger ones show up as negative numbers.
void RecordingGameWin::SetPartnerMoney(std::uint64_t ulMoney) {
    Record("SetPartnerMoney", {static_cast<std::int64_t>(ulMoney)});
}
void RecordingGameWin::Unlock() { Record("UnlockTrade"); }
// Recorded as a bare "Refresh" and so the same as Refresh() and RefreshPage. The record
// "RefreshSlots" comes from RedrawSlots instead.
void RecordingGameWin::RefreshSlots() { Record("Refresh"); }
// Shares "SelectPage" with SelectPage and ShowTab; the window in the record has to tell which of
// them was meant.
void RecordingGameWin::OnStorageData(std::int32_t iTabKey) { Record("SelectPage", {iTabKey}); }
void RecordingGameWin::Reset() { Record("Reset"); }
// Only the byte count is kept. AddRepurchaseEntry, TakeShopRecord and TakeRecord all give
// "TakeRecord" {size}, so a test can check the length of a record but not its contents.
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
// Recorded as "RedrawStore", which keeps it apart from the "RedrawPage" and "Refresh" records.
void RecordingGameWin::Redraw() { Record("RedrawStore"); }
void RecordingGameWin::RebuildList() { Record("RebuildList"); }
void RecordingGameWin::CloseLocateBox() { Record("CloseLocateBox"); }
void RecordingGameWin::ResetForMapChange() { Record("ResetForMapChange"); }
void RecordingGameWin::TakeRepairSlot(std::int32_t iSlot) { Record("TakeRepairSlot", {iSlot}); }
void RecordingGameWin::SetTarget(std::uint16_t usLocation) { Record("SetTarget", {usLocation}); }
void RecordingGameWin::TakeRecord(const std::uint8_t*, std::size_t uiSize) {
    Record("TakeRecord", {static_cast<std::int64_t>(uiSize)});
}
// With no hook, or one that answers 0 by default, closing is not refused.
bool RecordingGameWin::IsCloseRefused() const { return Record("IsCloseRefused") != 0; }
// Asked under the name "GetRepairPickMode"; a hook that waits for "GetPickMode" would never be
// reached by this question.
std::int32_t RecordingGameWin::GetPickMode() const {
    return static_cast<std::int32_t>(Record("GetRepairPickMode"));
}
void RecordingGameWin::CancelPick() { Record("CancelPick"); }
// The three OnResult overloads share one name. A code of 1 and a bool of true both give {1}, so
// such records look alike; the overload with a grade is known by its three values.
void RecordingGameWin::OnResult(std::uint16_t usCode) { Record("OnResult", {usCode}); }
void RecordingGameWin::OnResult(std::uint8_t ucGrade, bool bFirst, bool bSecond) {
    Record("OnResult", {ucGrade, bFirst ? 1 : 0, bSecond ? 1 : 0});
}
void RecordingGameWin::ClearSubSlot() { Record("ClearSubSlot"); }
// The item's name is not recorded, only {hours, bag slot}.
void RecordingGameWin::SetExtensionItem(const char*, std::uint16_t usHours, std::int32_t iBagSlot) {
    Record("SetExtensionItem", {usHours, iBagSlot});
}
void RecordingGameWin::OnResult(bool bSucceeded) { Record("OnResult", {bSucceeded ? 1 : 0}); }
void RecordingGameWin::ClearBusy() { Record("ClearBusy"); }
// The location goes into the values and the item into m_pkItem, so clearing the target with a null
// item still records where it happened.
void RecordingGameWin::SetTargetItem(std::uint16_t usLocation, Item* pkItem) {
    Record("SetTargetItem", {usLocation}, pkItem);
}
void RecordingGameWin::ClearSlotOfLocation(std::uint16_t usLocation) {
    Record("ClearSlotOfLocation", {usLocation});
}
void RecordingGameWin::SetGemTipItem(Item* pkItem) { Record("SetGemTipItem", {}, pkItem); }

// ---- chat, community, party, expedition ----

void RecordingGameWin::SetTabFilter(std::uint32_t uiMask, int iTab) { Record("SetTabFilter", {uiMask, iTab}); }
bool RecordingGameWin::IsInputShown() const { return Record("IsInputShown") != 0; }
void RecordingGameWin::OpenInput(const char* pcText) { Record("OpenInput", {}, nullptr, pcText); }
// The numeric answer is ignored: the text is what counts. The returned pointer belongs to
// m_kInputText and stays valid only until that string changes, for example through SetInputText or
// a later question whose hook writes a new text.
const char* RecordingGameWin::GetInputText() const {
    // Hands the stored string itself to the hook. A hook that leaves it alone makes the window
    // answer with its last input text; one that writes to it also changes what later calls return.
    Record("GetInputText", {}, nullptr, nullptr, &m_kInputText);
    return m_kInputText.c_str();
}
// Stores the text before recording it, so a hook that reads the input back during this call
// already finds the new text. The text is stored without a hook too.
void RecordingGameWin::SetInputText(const char* pcText) {
    m_kInputText = pcText ? pcText : "";
    Record("SetInputText", {}, nullptr, pcText);
}
void RecordingGameWin::SelectNextTab() { Record("SelectNextTab"); }
void RecordingGameWin::SetWhisperName(const char* pcName) { Record("SetWhisperName", {}, nullptr, pcName); }
void RecordingGameWin::AddChatLine(const char* pcText) { Record("AddChatLine", {}, nullptr, pcText); }
void RecordingGameWin::AddSystemText(const char* pcText) { Record("AddSystemText", {}, nullptr, pcText); }
// The line's fields are recorded as {mask, styled, own, style}, with the two flags as 1 or 0. The
// text is copied, so the record does not depend on the line's pointer.
void RecordingGameWin::AddLineOfKind(const GameChatLine& kLine) {
    Record("AddLineOfKind", {kLine.m_uiMask, kLine.m_bStyled ? 1 : 0, kLine.m_bOwn ? 1 : 0, kLine.m_ucStyle}, nullptr,
           kLine.m_pcText);
}
void RecordingGameWin::SetChannelMask(std::uint32_t uiMask) { Record("SetChannelMask", {uiMask}); }
std::int32_t RecordingGameWin::GetPage() const { return static_cast<std::int32_t>(Record("GetPage")); }
void RecordingGameWin::ShowFinderPage() { Record("ShowFinderPage"); }
void RecordingGameWin::RebuildFinder() { Record("RebuildFinder"); }
void RecordingGameWin::SetPoints(std::int32_t iPoints) { Record("SetPoints", {iPoints}); }
// The hook must answer non-zero for a window that takes requests; without one, the game is told
// that requests are not accepted.
bool RecordingGameWin::IsAcceptingRequests() { return Record("IsAcceptingRequests") != 0; }
void RecordingGameWin::RebuildLists() { Record("RebuildLists"); }
// Both names share the text as "requester/target". The std::string conversions allow the joining
// and make sure that the text ends with a zero, as the const char* parameter needs.
void RecordingGameWin::AddRequest(const CharName& kRequester, const CharName& kTarget, std::uint32_t uiNumber) {
    Record("AddRequest", {uiNumber}, nullptr,
           (std::string(CharNameText(kRequester)) + "/" + std::string(CharNameText(kTarget))).c_str());
}
// Gives "Refresh" {1} or {0}, which looks the same as Refresh(1) or Refresh(0) with a number.
void RecordingGameWin::Refresh(bool bFromTop) { Record("Refresh", {bFromTop ? 1 : 0}); }
void RecordingGameWin::SetRequestName(const char* pcText) { Record("SetName", {}, nullptr, pcText); }
void RecordingGameWin::RefreshParty() { Record("RefreshParty"); }
void RecordingGameWin::ToggleStyle() { Record("ToggleStyle"); }
void RecordingGameWin::MarkMember(const char* pcName) { Record("MarkMember", {}, nullptr, pcName); }
// Recorded in milliseconds so that fractions survive in a whole number: 1.5 seconds gives 1500.
// What is left below a millisecond is cut off. Of the Start overloads, only this one is recorded
// as "Start".
void RecordingGameWin::Start(float fSeconds) {
    Record("Start", {static_cast<std::int64_t>(fSeconds * 1000.0f)});
}
void RecordingGameWin::SetGainMethod(std::uint32_t uiValue) { Record("SetGainMethod", {uiValue}); }
void RecordingGameWin::SetItemGrade(std::uint32_t uiValue) { Record("SetItemGrade", {uiValue}); }
// Takes the name as raw bytes and brings it into a CharName first, so it is recorded like the
// names that arrive as CharName. With a null pointer the name stays zeroed.
void RecordingGameWin::SetLootMasterText(const std::uint8_t* pucName) {
    CharName kName{};
    if (pucName) {
        // Reads the full width of a CharName whatever the name's length, so a non-null pointer
        // must have that many readable bytes behind it.
        std::copy(pucName, pucName + kName.size(), kName.begin());
    }
    Record("SetLootMasterText", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::ShowGainMethod(std::uint32_t uiValue) { Record("ShowGainMethod", {uiValue}); }
void RecordingGameWin::ShowItemGrade(std::uint32_t uiValue) { Record("ShowItemGrade", {uiValue}); }
void RecordingGameWin::SetRaidSlot(std::uint8_t ucSlot, std::int32_t iValue) { Record("SetRaidSlot", {ucSlot, iValue}); }
void RecordingGameWin::ClearRaidSlots() { Record("ClearRaidSlots"); }
void RecordingGameWin::RefreshRaidParty() { Record("RefreshRaidParty"); }
void RecordingGameWin::OpenRaidFilterMenu(std::uint8_t ucSlot) { Record("OpenRaidFilterMenu", {ucSlot}); }
// The other view is not identified; the third value only says whether one was given. Slots 2 and 5
// with another view give {2, 5, 1}, without one {2, 5, 0}.
void RecordingGameWin::SwapRaidSlot(std::uint8_t ucSlot, std::uint8_t ucOtherSlot, IExpeditionPartyView* pkOther) {
    Record("SwapRaidSlot", {ucSlot, ucOtherSlot, pkOther ? 1 : 0});
}
// The answer is cut to 16 bits, so 65537 would reach the game as page 1.
std::uint16_t RecordingGameWin::GetMatchPage() const { return static_cast<std::uint16_t>(Record("GetMatchPage")); }
void RecordingGameWin::SetMatchPages(std::uint16_t usPage, std::uint16_t usPages, bool bRegistered,
                                     const char* pcButtonText) {
    Record("SetMatchPages", {usPage, usPages, bRegistered ? 1 : 0}, nullptr, pcButtonText);
}
// Keeps the entry's length only; the bytes are not copied.
void RecordingGameWin::AddMatchEntry(const std::uint8_t*, std::size_t uiSize) {
    Record("AddMatchEntry", {static_cast<std::int64_t>(uiSize)});
}
void RecordingGameWin::FinishMatchList() { Record("FinishMatchList"); }
void RecordingGameWin::RemoveMatchEntry(const CharName& kName) {
    Record("RemoveMatchEntry", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::ClearMatchList() { Record("ClearMatchList"); }
// Recorded as "SetRoll" {handle, seconds}, here in whole seconds and not in the milliseconds of
// Start(float).
void RecordingGameWin::Start(std::uint16_t usHandle, std::uint32_t uiSeconds) {
    Record("SetRoll", {usHandle, uiSeconds});
}

// ---- the minimap ----

void RecordingGameWin::AddPartyMark(const CharName& kName) {
    // The temporary string is alive until Record returns, and Record copies it, so the record's
    // text does not depend on the caller's name.
    Record("AddPartyMark", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::RemovePartyMark(const CharName& kName) {
    Record("RemovePartyMark", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::RemoveAllPartyMarks() { Record("RemoveAllPartyMarks"); }
void RecordingGameWin::AddRaidMark(const CharName& kName) {
    Record("AddRaidMark", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::RemoveRaidMark(const CharName& kName) {
    Record("RemoveRaidMark", {}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::RemoveAllRaidMarks() { Record("RemoveAllRaidMarks"); }
// The values are the entry count and the size as they were passed; the mark bytes are left out.
void RecordingGameWin::TakeMapMarks(const std::uint8_t*, std::size_t uiCount, std::size_t uiSize) {
    Record("TakeMapMarks", {static_cast<std::int64_t>(uiCount), static_cast<std::int64_t>(uiSize)});
}
void RecordingGameWin::RefreshQuestMarks() { Record("RefreshQuestMarks"); }
void RecordingGameWin::StopRoute() { Record("StopRoute"); }
void RecordingGameWin::EnterMap() { Record("EnterMap"); }
void RecordingGameWin::ToggleFullMap() { Record("ToggleFullMap"); }
void RecordingGameWin::ForwardFullMapCommand() { Record("ForwardFullMapCommand"); }
void RecordingGameWin::CloseWorldMap() { Record("CloseWorldMap"); }
// Another source of "OnResult" records, told apart by its two values {code, detail}.
void RecordingGameWin::OnWorldLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) {
    Record("OnResult", {usCode, ucDetail});
}

// ---- the character windows ----

void RecordingGameWin::RefreshBars() { Record("RefreshBars"); }
void RecordingGameWin::RefreshPortrait() { Record("RefreshPortrait"); }
void RecordingGameWin::SetBlinkEnabled(bool bEnabled) { Record("SetBlinkEnabled", {bEnabled ? 1 : 0}); }
bool RecordingGameWin::UseHPStone() { return Record("UseHPStone") != 0; }
bool RecordingGameWin::UseSPStone() { return Record("UseSPStone") != 0; }
// Both stones share "RefreshStones", and the value says which one: 0 for HP, 1 for SP.
void RecordingGameWin::StartHPStoneCooldown() { Record("RefreshStones", {0}); }
void RecordingGameWin::StartSPStoneCooldown() { Record("RefreshStones", {1}); }
void RecordingGameWin::SetTargetLevel(std::uint8_t ucLevel) { Record("SetTargetLevel", {ucLevel}); }
bool RecordingGameWin::IsTargetOfTargetExpanded() const { return Record("IsTargetOfTargetExpanded") != 0; }
void RecordingGameWin::SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) {
    Record("SetSoulCount", {ucCount, bShown ? 1 : 0, bAnimate ? 1 : 0});
}
void RecordingGameWin::SetNumbersShown(bool bShown) { Record("SetNumbersShown", {bShown ? 1 : 0}); }
void RecordingGameWin::SetLevel(std::int32_t iLevel) { Record("SetLevel", {iLevel}); }
// The page is recorded but not stored. GetPageShown asks the hook, so a test that wants the two to
// agree has to remember the page itself.
void RecordingGameWin::SetPage(std::uint32_t uiPage) { Record("SetPage", {uiPage}); }
std::uint32_t RecordingGameWin::GetPageShown() const { return static_cast<std::uint32_t>(Record("GetPageShown")); }
void RecordingGameWin::PlaceHandle() { Record("PlaceHandle"); }
void RecordingGameWin::RefreshKeyLabels() { Record("RefreshKeyLabels"); }
void RecordingGameWin::LockInvPosIcons() { Record("LockInvPosIcons"); }
void RecordingGameWin::UnlockInvPosIcons() { Record("UnlockInvPosIcons"); }
// Recorded as "RefreshSlots"; the method that is called RefreshSlots records "Refresh".
void RecordingGameWin::RedrawSlots() { Record("RefreshSlots"); }
void RecordingGameWin::SetSlotMarks(bool bOn) { Record("SetSlotMarks", {bOn ? 1 : 0}); }
void RecordingGameWin::RefreshIcons(std::uint32_t uiId) { Record("RefreshIcons", {uiId}); }
void RecordingGameWin::RefreshStoneIcons(std::int32_t iStone) { Record("RefreshStoneIcons", {iStone}); }
void RecordingGameWin::PlaceChargedAction(std::uint32_t uiIconIndex, const Item* pkItem) {
    Record("PlaceChargedAction", {uiIconIndex}, pkItem);
}
void RecordingGameWin::DimActionsForMiniHouse(bool bOn, std::int32_t iHouseKey) {
    Record("DimActionsForMiniHouse", {bOn ? 1 : 0, iHouseKey});
}
void RecordingGameWin::DimForMiniHouse(bool bOn, std::int32_t iHouseKey) {
    Record("DimForMiniHouse", {bOn ? 1 : 0, iHouseKey});
}
// Works like SetItemAt: {kind, slot} in the values, the item in its own field, and a non-zero
// answer means success.
bool RecordingGameWin::SetPremiumSlot(std::int32_t iKind, Item* pkItem, std::int32_t iSlot) {
    return Record("SetPremiumSlot", {iKind, iSlot}, pkItem) != 0;
}
void RecordingGameWin::RefreshSkillList() { Record("RefreshSkillList"); }
void RecordingGameWin::RefreshEmpowerPage() { Record("RefreshEmpowerPage"); }
void RecordingGameWin::RemoveSummonSkill(std::uint16_t usSkill) { Record("RemoveSummonSkill", {usSkill}); }
void RecordingGameWin::SelectPage(std::int32_t iPage) { Record("SelectPage", {iPage}); }
void RecordingGameWin::OpenProductSkillSelect() { Record("OpenProductSkillSelect"); }
void RecordingGameWin::CloseProductSkillSelect() { Record("CloseProductSkillSelect"); }
void RecordingGameWin::OpenSkillInitWin(std::uint8_t ucValue) { Record("OpenSkillInitWin", {ucValue}); }
void RecordingGameWin::NotifySkillPower(std::uint8_t ucResult) { Record("NotifySkillPower", {ucResult}); }
// Looks the same in the records as the float overload: 9 here and 9.9 there both give {9}.
void RecordingGameWin::SetCountdownSeconds(std::uint8_t ucSeconds) { Record("SetCountdownSeconds", {ucSeconds}); }
// The fraction is cut off, so 12.75 is recorded as 12.
void RecordingGameWin::SetStartTime(float fTime) { Record("SetStartTime", {static_cast<std::int64_t>(fTime)}); }
void RecordingGameWin::SetMenuPriority(std::uint8_t ucPriority) { Record("SetMenuPriority", {ucPriority}); }
void RecordingGameWin::SetButtonEnabled(int iIndex, bool bEnabled) {
    Record("SetButtonEnabled", {iIndex, bEnabled ? 1 : 0});
}
// The recorded name says "Revive" where the method says "Revival".
void RecordingGameWin::SetRevivalItemCount(std::int32_t iCount) { Record("SetReviveItemCount", {iCount}); }
void RecordingGameWin::SetItemReviveAllowed(std::uint8_t ucAllowed) { Record("SetItemReviveAllowed", {ucAllowed}); }
void RecordingGameWin::SetCountdownSeconds(float fSeconds) {
    Record("SetCountdownSeconds", {static_cast<std::int64_t>(fSeconds)});
}
// Recorded as "SetTitleEntry" with {id, level, value}.
void RecordingGameWin::SetCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usValue) {
    Record("SetTitleEntry", {ucId, ucLevel, usValue});
}
void RecordingGameWin::SetTitleLabel(const char* pcText) { Record("SetTitleLabel", {}, nullptr, pcText); }
void RecordingGameWin::RefreshTitles() { Record("RefreshTitles"); }
void RecordingGameWin::ShowTitle() { Record("ShowTitle"); }
// The entries themselves are dropped; their number is the third value, after the skill and the
// step width.
void RecordingGameWin::AddPassiveBonus(std::uint16_t usSkill, std::uint16_t usStepWidth, const std::uint8_t*,
                                       std::size_t count) {
    Record("AddPassiveBonus", {usSkill, usStepWidth, static_cast<std::int64_t>(count)});
}
void RecordingGameWin::StartBar(std::uint32_t uiMs) { Record("StartBar", {uiMs}); }
void RecordingGameWin::Finish() { Record("FinishBar"); }
void RecordingGameWin::ClearTimer() { Record("ClearTimer"); }
// The third Start overload has a name of its own, "StartGatherBar", and its counterpart Stop is
// recorded as "ResetGather".
void RecordingGameWin::Start(std::uint32_t uiPeriodMs, std::uint32_t uiCount, std::int32_t iGrade) {
    Record("StartGatherBar", {uiPeriodMs, uiCount, iGrade});
}
void RecordingGameWin::Stop() { Record("ResetGather"); }
void RecordingGameWin::ClearUpdateFlag() { Record("ClearUpdateFlag"); }
void RecordingGameWin::ShowNewItemMark(bool bOn) { Record("ShowNewItemMark", {bOn ? 1 : 0}); }
void RecordingGameWin::TakeClassChange(std::uint8_t ucKind, std::uint32_t uiFirst, std::uint32_t uiSecond) {
    Record("TakeClassChange", {ucKind, uiFirst, uiSecond});
}
void RecordingGameWin::StartFeedEating() { Record("StartFeedEating"); }
void RecordingGameWin::SetMover(std::uint32_t uiMoverId, std::uint8_t ucGrade) {
    Record("SetMover", {uiMoverId, ucGrade});
}
void RecordingGameWin::SetMoverFeed(std::int32_t iValue) { Record("SetMoverFeed", {iValue}); }
bool RecordingGameWin::IsMoverWalking() const { return Record("IsMoverWalking") != 0; }
void RecordingGameWin::SetPetValue(std::int32_t iValue) { Record("SetPetValue", {iValue}); }
void RecordingGameWin::SetRideValue(std::uint16_t usValue) { Record("SetRideValue", {usValue}); }
bool RecordingGameWin::IsRideHungry() const { return Record("IsRideHungry") != 0; }
void RecordingGameWin::SetPrisonTime(std::uint32_t uiSeconds) { Record("SetPrisonTime", {uiSeconds}); }
void RecordingGameWin::ShowWeapon(Item* pkItem) { Record("ShowWeapon", {}, pkItem); }
void RecordingGameWin::ClearLicenceSlots(std::uint16_t usLocation) { Record("ClearLicenceSlots", {usLocation}); }
void RecordingGameWin::SetDeleteValue(std::uint16_t usValue) { Record("SetDeleteValue", {usValue}); }
// The three numbers keep the order of the parameters, and the name becomes the text.
void RecordingGameWin::PutRank(const CharName& kName, std::int32_t iA, std::int32_t iB, std::int32_t iC) {
    Record("PutRealTimeRank", {iA, iB, iC}, nullptr, std::string(CharNameText(kName)).c_str());
}
void RecordingGameWin::SortRanks() { Record("SortRealTimeRanks"); }
void RecordingGameWin::SetReady(std::uint32_t uiCaptionText) { Record("SetReady", {uiCaptionText}); }
void RecordingGameWin::SelectRecipe(std::uint16_t usRecipe) { Record("SelectRecipe", {usRecipe}); }
void RecordingGameWin::RefreshSelection() { Record("RefreshSelection"); }
// Has no argument to record, so it sends a fixed 1 under "OnResult", the same record as
// OnResult(true). Unlike the OnResult overloads it returns the hook's answer, false when there is
// none.
bool RecordingGameWin::OnProduced() { return Record("OnResult", {1}) != 0; }

// ---- dialogs, options, reports, scenario and guild windows ----

void RecordingGameWin::SetRequesterFlag(std::int32_t iFlag) { Record("SetRequesterFlag", {iFlag}); }
// This overload and the next differ only in whether the third argument is signed. A call with 5u
// arrives here as "OpenDivide", one with 5 arrives there as "OpenMoney", so changing a caller's
// type changes the record. The requesting window is not recorded.
void RecordingGameWin::Open(RkWin*, std::int32_t iKind, std::uint32_t uiBound, const char* pcCaption) {
    Record("OpenDivide", {iKind, uiBound}, nullptr, pcCaption);
}
void RecordingGameWin::Open(RkWin*, std::int32_t iOkCommand, std::int32_t iCancelCommand, const char* pcCaption) {
    Record("OpenMoney", {iOkCommand, iCancelCommand}, nullptr, pcCaption);
}
void RecordingGameWin::SetMessage(const char* pcText) { Record("SetMessage", {}, nullptr, pcText); }
// A record holds one text, and only the first is kept; a difference in the second does not show in
// a test.
void RecordingGameWin::Open(std::int32_t iValue1, std::int32_t iValue2, const char* pcText1, const char*) {
    Record("OpenHolyReward", {iValue1, iValue2}, nullptr, pcText1);
}
void RecordingGameWin::SetAmount(std::uint64_t uiAmount) {
    Record("SetHolyRewardAmount", {static_cast<std::int64_t>(uiAmount)});
}
// Asked as "ApplyKeyTable" with the data's size. The hook decides whether the table counts as
// taken, and without a hook the answer is false.
bool RecordingGameWin::TakeServerDefaults(const std::uint8_t*, std::size_t uiSize) {
    return Record("ApplyKeyTable", {static_cast<std::int64_t>(uiSize)}) != 0;
}
void RecordingGameWin::ServerDefaultsArrived() { Record("ApplyGameOptions"); }
void RecordingGameWin::ShowReportNumber(std::uint32_t uiNumber) { Record("ShowReportNumber", {uiNumber}); }
void RecordingGameWin::ResetReport() { Record("ResetReport"); }
void RecordingGameWin::ShowReportRegistered(std::uint8_t ucState, const std::uint8_t*, std::size_t uiSize) {
    Record("ShowReportRegistered", {ucState, static_cast<std::int64_t>(uiSize)});
}
void RecordingGameWin::ShowReportWriting() { Record("ShowReportWriting"); }
void RecordingGameWin::OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bCloseButton) {
    Record("OpenForNpc", {iNpcId, bCloseButton ? 1 : 0}, nullptr, pcText);
}
// Whole seconds only: 2.5 is recorded as 2, and anything below one second as 0.
void RecordingGameWin::CloseAfter(float fSeconds) { Record("CloseAfter", {static_cast<std::int64_t>(fSeconds)}); }
// Joins face and text with a space into the record's one text. Both pointers must be non-null,
// since they go into the string without the checks that SetNames makes. The close-button flag is
// not recorded.
void RecordingGameWin::OpenWithFace(const char* pcFace, const char* pcText, bool) {
    Record("OpenWithFace", {}, nullptr, (std::string(pcFace) + " " + pcText).c_str());
}
void RecordingGameWin::StartCountDown(std::uint32_t uiSeconds) { Record("StartCountDown", {uiSeconds}); }
void RecordingGameWin::AddRank(std::int32_t iList, std::uint8_t ucRank, std::uint32_t uiScore, const std::uint8_t*,
                               std::size_t) {
    // The name behind the score is left out, so ranks can be told apart only by list, rank and
    // score.
    Record("AddRank", {iList, ucRank, uiScore});
}
void RecordingGameWin::StartEventTimer(std::int64_t iNowMs) { Record("StartEventTimer", {iNowMs}); }
void RecordingGameWin::StartEventCountDown(std::int64_t iNowMs, std::uint32_t uiSeconds) {
    Record("StartEventCountDown", {iNowMs, uiSeconds});
}
void RecordingGameWin::ShowInform(const char* pcText) { Record("ShowInform", {}, nullptr, pcText); }

// ---- quest, guild, system and mini-house windows (the names are the operations' names in
// the tests' expectations) ----

bool RecordingGameWin::OpenQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId,
                                       std::uint8_t ucValue, bool bMenu) {
    // The values do not follow the parameters: the quest comes first and the NPC third. NPC 10,
    // dialog 20, quest 30, value 1 and a menu give {30, 20, 10, 1, 1}.
    return Record("ShowQuestDialog", {iQuestId, uiDialogId, uiNpcId, ucValue, bMenu ? 1 : 0}) != 0;
}
// Keeps the quest first, as the record of OpenQuestDialog does, so Value(0) is the quest in both.
// The last parameter is not recorded.
void RecordingGameWin::OpenQuestDialogNoFace(std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t) {
    Record("ShowDialogStep", {iQuestId, uiDialogId});
}
void RecordingGameWin::ShowTab(std::int32_t iKind) { Record("SelectPage", {iKind}); }
void RecordingGameWin::SelectQuest(std::int32_t iQuest) { Record("SelectQuest", {iQuest}); }
void RecordingGameWin::UpdateFinishableQuests() { Record("UpdateFinishableQuests"); }
std::int32_t RecordingGameWin::GetPendingDay() const { return static_cast<std::int32_t>(Record("GetPendingDay")); }
void RecordingGameWin::TakeItemValue(std::int32_t iValue) { Record("TakeValue", {iValue}); }
void RecordingGameWin::ClearLines() { Record("ClearLines"); }
void RecordingGameWin::ShowAnnouncement(const char* pcText, const GameColor& kColour, bool bClear,
                                        float fSeconds) {
    // The colour is spread over the first three values, then come the clear flag and the seconds
    // without their fraction: 2.9 becomes 2.
    Record("ShowAnnouncement",
           {kColour.r, kColour.g, kColour.b, bClear ? 1 : 0, static_cast<std::int64_t>(fSeconds)}, nullptr,
           pcText);
}
void RecordingGameWin::MarkNextTimed() { Record("MarkNextTimed"); }
void RecordingGameWin::MarkNextDefaultColour() { Record("MarkNextDefaultColour"); }
void RecordingGameWin::SetWingStoneValue(std::int32_t iValue) { Record("SetWingStoneValue", {iValue}); }
// Gives the same record as Refresh with a number.
void RecordingGameWin::RefreshList(std::int32_t iList) { Record("Refresh", {iList}); }
void RecordingGameWin::RefreshItems() { Record("Refresh"); }
void RecordingGameWin::TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) {
    Record("StorageValues", {iFirst, iSecond});
}
// Only the number of answers is recorded; neither the body nor its size is.
void RecordingGameWin::FillServerMenu(std::int32_t iAnswers, const std::uint8_t*, std::size_t) {
    Record("FillServerMenu", {iAnswers});
}
// Only the low 8 bits of the answer are kept, so a hook that returns 256 gives kind 0.
std::uint8_t RecordingGameWin::GetKind() const {
    return static_cast<std::uint8_t>(Record("GetKind"));
}
std::uint8_t RecordingGameWin::GetMenuPriority() const {
    return static_cast<std::uint8_t>(Record("GetMenuPriority"));
}
// One of the few methods here that does more than record. The hook runs first, while the window is
// still open, so a test can still look at it.
void RecordingGameWin::AnswerCancel() {
    Record("AnswerCancel");
    // With no window manager the call is recorded and the window stays as it is.
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        // Must stay the last step: nothing here touches the window after Close, and nothing should
        // be added that does.
        pkManager->Close(this);
    }
}
void RecordingGameWin::TakeColour(std::uint8_t ucColour) { Record("TakeColour", {ucColour}); }
void RecordingGameWin::SetServerTime(std::uint32_t uiSeconds) { Record("SetServerTime", {uiSeconds}); }
// Every frame: not recorded, so frames leave the recorded calls as they were.
void RecordingGameWin::StepClock(std::uint32_t) {}

// The way in for callers that know the recorder only through this virtual method. It takes no
// item, so such records have a null m_pkItem.
std::int64_t RecordingGameWin::RecordView(const char* pcCall, std::initializer_list<std::int64_t> aiValues,
                                          const char* pcText, std::string* pkAnswerText) const {
    return Record(pcCall, aiValues, nullptr, pcText, pkAnswerText);
}

// Expects a command number, not a tab index, as its parameter says; the number is recorded
// unchanged.
void RecordingGameWin::SelectTabForced(std::int32_t iCommand) { Record("SelectTabForced", {iCommand}); }
void RecordingGameWin::ScrollOneLine(bool bUp) { Record("ScrollOneLine", {bUp ? 1 : 0}); }
// False without a hook, so a timer counts as not running until the test says otherwise.
bool RecordingGameWin::IsRunning() const { return Record("IsRunning") != 0; }
