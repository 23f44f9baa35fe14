/*
 * Couples one callback of a test to the window interfaces of the game. New registers a window
 * under a name and gives it the hook; an override describes its call in a RecordedViewCall, and
 * the hook reads that record and answers with a number. An answer that is a text or a set of house
 * values goes through a pointer in the record instead. The record lasts only for the call, so a
 * test that compares calls later keeps copies. Besides the hook, a window holds its input text and
 * a pet name and id, which a test can set directly.
 */
#pragma once
// The game tests' stand-in for every window of the set: a plain window that speaks every
// view the game declares (game/*WinViews.h) and hands each call to the test as a record
// (the call's name, its numbers, its text, its item), so a test sees what the game told
// which window. The answer of a question is the test's (0 when it has none).

#include "game/CastingBarViews.h"
#include "game/CharacterWinViews.h"
#include "game/ChatWinViews.h"
#include "game/DialogWinViews.h"
#include "game/GuildWinViews.h"
#include "game/IndunLevelView.h"
#include "game/ItemRepairTargetView.h"
#include "game/ItemWinViews.h"
#include "game/MapChangeWinView.h"
#include "game/MiniHouseWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "game/SystemWinViews.h"
#include "tests/game/KingdomQuestViewRecorder.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Only a reference to the game is needed in this header, so the declaration is enough. The source
// file that reaches into the game's social lists includes the full type. BlockChatLinesOf changes
// the list of the game it is given and keeps nothing itself, so a test that makes a new game has
// to block its names again.
class GameFrameWork;
// Items appear in this header only as pointers, so their full type is not needed. The calls pass
// them on without taking ownership, and null is a normal value: it is recorded as null and can
// mean that a slot was emptied. A test that compares items therefore compares addresses, and has
// to keep its items alive while it does.
class Item;

// The game keeps the chat block list the windows show: a test blocks the lines of a name
// there (an entry of a kind that hides them).
void BlockChatLinesOf(GameFrameWork& kGame, const std::string& kName);

// One call as the hook sees it. The name, the numbers and the text are copies and stay good in a
// saved record. The pointers are borrowed: the window and the item must still exist when a test
// follows them, and the answer pointers are meant for use during the hook only. Copying the struct
// copies these pointers, not what they point to. The defaults make an unused field empty or null,
// so a sender fills in just what its call carries.
struct RecordedViewCall {
    // The window that was called. Send fills it in just before the hook runs, so it is null in a
    // record that has not been sent, and a value set earlier is overwritten. When several windows
    // share one hook, this is the field that tells their calls apart, which matters because
    // records such as "Refresh" or "SelectPage" can come from unrelated windows.
    RkWin* m_pkWin = nullptr;
    // The name a test matches on, and not always that of the method: Redraw is recorded as
    // "RedrawStore" and Unlock as "UnlockTrade". Different methods can also use one name, as
    // AddRepurchaseEntry and TakeShopRecord do with "TakeRecord". Nothing checks the spelling
    // against the methods, so a changed string in the source file makes hooks that compare the old
    // one fall through to their default answer.
    std::string m_kCall;
    // The call's numbers in the order in which its method lists them, which need not be the order
    // of its parameters. Flags are 1 or 0, byte blocks are represented by a size or a count, if at
    // all, and times given as floats become whole numbers. The length varies with the call and can
    // be zero. Value(i) reads past the end as 0, which is handy in a hook, but it hides the
    // difference between a missing number and a recorded 0; compare the whole vector where that
    // matters.
    std::vector<std::int64_t> m_aiValues;
    // A copy of the call's text, empty when the call has none or was given null. Calls with two
    // names join them with a slash, as "own/partner" for the trade names and "requester/target"
    // for a request. OpenWithFace puts a space between the face and the text. A name that itself
    // contains the separator can't be split again without doubt, so tests do better to compare the
    // whole string.
    std::string m_kText;
    // The item of the call, or null when the call has none or was given none; the name of the call
    // tells which of the two it is. It is const, so a hook can look at the item but not change it
    // through the record. The record does not own it, so a saved record may hold an address whose
    // item has been destroyed: comparing it with a known item that is still alive is the careful
    // use.
    const Item* m_pkItem = nullptr;
    // The answer of a question for a text (the hook may set it).
    std::string* m_pkAnswerText = nullptr;
    // The mini-house values a call carries, or that a question's answer fills (the hook may
    // set them).
    MiniHouseInfoValues* m_pkHouseInfo = nullptr;
    // Like m_pkHouseInfo above, this stays null in each record built by Record, which has no
    // parameter for either. Only a sender that fills a record itself and passes it to Send can set
    // them, so a hook has to look at the call's name or test the pointer before it writes through
    // it. What the pointer refers to belongs to the sender, and a saved copy of the record should
    // not be followed later.
    MiniHouseEditItem* m_pkEditItem = nullptr;

    // The value at i (0 past the end).
    std::int64_t Value(std::size_t i) const { return i < m_aiValues.size() ? m_aiValues[i] : 0; }
};

// One object takes on all the listed interfaces, so a test needs a single class whatever view the
// game asks for. Where two bases declare the same method, one override serves both, and the record
// shows the window but not the interface used. Overloads that differ only in a parameter's type,
// such as the two Open methods that take a window, must match their interface exactly; `override`
// turns a mismatch into a compile error. A new pure virtual method in a base makes this class
// abstract until an override is added.
class RecordingGameWin : public RkWin,
                         public IInventoryView,
                         public IMiniHouseInventoryView,
                         public ITradeView,
                         public IStorageView,
                         public IItemShopView,
                         public INpcItemView,
                         public INpcSkillView,
                         public IChargedItemListView,
                         public IShopView,
                         public IPrivateStoreView,
                         public IMarketSearchView,
                         public IMapChangeResetView,
                         public IRandomOptionView,
                         public IItemRepairView,
                         public IItemRepairTargetView,
                         public IItemUpgradeView,
                         public IMoverUpgradeView,
                         public IItemMixView,
                         public IMakeKarisView,
                         public IEnchantGemView,
                         public IEnchantGemToolTipView,
                         public ITermExtendView,
                         public IChatView,
                         public ISysMsgView,
                         public IFriendView,
                         public IFriendCallView,
                         public IHolyPromiseView,
                         public IChatBlockListView,
                         public INameRequestView,
                         public IPartyView,
                         public IPartyJoinProposeView,
                         public IPartyLootSetupView,
                         public IExpeditionView,
                         public IExpeditionPartyView,
                         public IPartyMatchView,
                         public IRollingDiceView,
                         public IMiniMapView,
                         public IStatusView,
                         public ITargetView,
                         public ITargetOfTargetView,
                         public IShortCutBarView,
                         public IActionView,
                         public ISkillView,
                         public IReviveMenuView,
                         public IRebirthMenuView,
                         public ICharInfoView,
                         public ICastingBarView,
                         public IGatheringView,
                         public IStatusBuffView,
                         public IMainMenuView,
                         public IClassChangeView,
                         public IFeedMoverView,
                         public IPetNameEditView,
                         public IRidePetView,
                         public IPrisonTimeView,
                         public IWeaponTitleView,
                         public IRealTimeRankView,
                         public IProductionView,
                         public IDivideView,
                         public IMoneyView,
                         public IHolyRewardMoneyView,
                         public IKeyRemappingView,
                         public IOptionSystemView,
                         public IReportView,
                         public INpcDialogView,
                         public ITimeCountView,
                         public IEventRankView,
                         public IEventTimeView,
                         public IGuildWarInformView,
                         public IQuestBookView,
                         public IQuestNewsView,
                         public IQuestFinishView,
                         public IAttendCheckView,
                         public IRoarView,
                         public IAnnounceView,
                         public IWingStoneView,
                         public IGuildWarStateView,
                         public IGuildNpcMenuView,
                         public IGuildTournamentStorageView,
                         public IServerMenuView,
                         public IReviveRankView,
                         public IChatColorSpinView,
                         public IMiniHouseResetView,
                         public IRepairObjView,
                         public IOptionBaseView,
                         public IOptionGraphicView,
                         public IGMPrisonView,
                         public IQuestRewardHostView,
                         public IAttendIconView,
                         public ICollectView,
                         public ICollectCardView,
                         public IKingdomQuestPlayersView,
                         public IVoteNamesView,
                         public IMouseControlView,
                         public IChatBoardSizeView,
                         public IGuildListView,
                         public ILargeInformView,
                         public INameListView,
                         public IIndunLevelView,
                         public IMiniHouseTabView,
                         public IMiniHouseMinimizeView,
                         public IGuestBookView,
                         public IEditRoomView,
                         public IMiniHouseMenuView,
                         public IPasswordInputView,
                         public IMiniHouseJoinView,
                         public IMiniHouseInfoView,
                         public IMiniHouseSettingView,
                         public IMiniHouseEmotionView,
                         public IDiceRewardView,
                         public IChatTabView,
                         public IChatBoardView,
                         public ICastingTimerView,
                         public RecordingKingdomQuestViews {
public:
    using Hook = std::function<std::int64_t(const RecordedViewCall&)>;

    // Registered with the window manager like a window of the set, named `pcName`; every
    // call goes to the hook (none: nothing is recorded).
    static RecordingGameWin* New(const char* pcName, Hook kHook);

    // ---- items ----
    bool SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) override;
    void InitSlotView() override;
    void RedrawPage() override;
    void Refresh(std::int32_t iValue) override;
    void ShowCompensationTab() override;
    void ShowChargedTab() override;
    void LowerChargedPage() override;
    void AskSidePages() override;
    std::int32_t CountByToolKind(std::int32_t iKind) const override;
    void DimAllSlots() override;
    void UndimAllSlots() override;
    void SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) override;
    void MarkCellBusy(std::int32_t iSlot) override;
    void SetEffectSlot(std::int32_t iSlot) override;
    void ClearToolSelect() override;
    void CancelItemUse(bool bSucceeded) override;
    void CancelItemSelect() override;
    std::int32_t GetItemUsePick() const override;
    std::int32_t GetItemSelectPick() const override;
    void HighlightMarkers() override;
    void SetOptionCountResult(bool bSucceeded) override;
    void MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue) override;
    void HandleSlotClick(std::int32_t iSlot, bool bForceUse) override;
    void UnequipToBag(std::int32_t iEquip) override;
    void UseEquippedAction(std::int32_t iEquip) override;
    void SetMiniMonViewAllowed(bool bAllowed) override;
    void SetMiniMonAutoUseAllowed(bool bAllowed) override;
    void UpdateViewButtons() override;
    void UpdateAutoUseButtons() override;
    void SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) override;
    void SetNames(const char* pcOwn, const char* pcPartner) override;
    void SetPartnerMoney(std::uint64_t ulMoney) override;
    void Unlock() override;
    void RefreshSlots() override;
    void Refresh() override;
    void OnStorageData(std::int32_t iTabKey) override;
    void Reset() override;
    void AddRepurchaseEntry(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    void RemoveRepurchaseEntry(std::uint16_t usKey) override;
    void SetShopKind(std::int32_t iKind) override;
    void ShowTabGroup(std::int32_t iGroup, bool bShown) override;
    void TakeShopRecord(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    void RefreshPage() override;
    void DestroyBrowser() override;
    void ApplyOpenState(bool bOpen) override;
    void Redraw() override;
    void RebuildList() override;
    void CloseLocateBox() override;
    void ResetForMapChange() override;
    void TakeRepairSlot(std::int32_t iSlot) override;
    void SetTarget(std::uint16_t usLocation) override;
    void TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    bool IsCloseRefused() const override;
    std::int32_t GetPickMode() const override;
    void CancelPick() override;
    void OnResult(std::uint16_t usCode) override;
    void OnResult(std::uint8_t ucGrade, bool bFirst, bool bSecond) override;
    void ClearSubSlot() override;
    void SetExtensionItem(const char* pcName, std::uint16_t usHours, std::int32_t iBagSlot) override;
    void OnResult(bool bSucceeded) override;
    void ClearBusy() override;
    void SetTargetItem(std::uint16_t usLocation, Item* pkItem) override;
    void ClearSlotOfLocation(std::uint16_t usLocation) override;
    void SetGemTipItem(Item* pkItem) override;

    // ---- chat, community, party, expedition ----
    void SetTabFilter(std::uint32_t uiMask, int iTab) override;
    bool IsInputShown() const override;
    void OpenInput(const char* pcText) override;
    const char* GetInputText() const override;
    void SetInputText(const char* pcText) override;
    void SelectNextTab() override;
    void SetWhisperName(const char* pcName) override;
    void AddChatLine(const char* pcText) override;
    void AddSystemText(const char* pcText) override;
    void AddLineOfKind(const GameChatLine& kLine) override;
    void SetChannelMask(std::uint32_t uiMask) override;
    std::int32_t GetPage() const override;
    void ShowFinderPage() override;
    void RebuildFinder() override;
    void SetPoints(std::int32_t iPoints) override;
    bool IsAcceptingRequests() override;
    void RebuildLists() override;
    void AddRequest(const CharName& kRequester, const CharName& kTarget, std::uint32_t uiNumber) override;
    void Refresh(bool bFromTop) override;
    void SetRequestName(const char* pcText) override;
    void RefreshParty() override;
    void ToggleStyle() override;
    void MarkMember(const char* pcName) override;
    void Start(float fSeconds) override;
    void SetGainMethod(std::uint32_t uiValue) override;
    void SetItemGrade(std::uint32_t uiValue) override;
    void SetLootMasterText(const std::uint8_t* pucName) override;
    void ShowGainMethod(std::uint32_t uiValue) override;
    void ShowItemGrade(std::uint32_t uiValue) override;
    void SetRaidSlot(std::uint8_t ucSlot, std::int32_t iValue) override;
    void ClearRaidSlots() override;
    void RefreshRaidParty() override;
    void SwapRaidSlot(std::uint8_t ucSlot, std::uint8_t ucOtherSlot, IExpeditionPartyView* pkOther) override;
    void OpenRaidFilterMenu(std::uint8_t ucSlot) override;
    std::uint16_t GetMatchPage() const override;
    void SetMatchPages(std::uint16_t usPage, std::uint16_t usPages, bool bRegistered,
                       const char* pcButtonText) override;
    void AddMatchEntry(const std::uint8_t* pucEntry, std::size_t uiSize) override;
    void FinishMatchList() override;
    void RemoveMatchEntry(const CharName& kName) override;
    void ClearMatchList() override;
    void Start(std::uint16_t usHandle, std::uint32_t uiSeconds) override;

    // ---- the minimap ----
    void AddPartyMark(const CharName& kName) override;
    void RemovePartyMark(const CharName& kName) override;
    void RemoveAllPartyMarks() override;
    void AddRaidMark(const CharName& kName) override;
    void RemoveRaidMark(const CharName& kName) override;
    void RemoveAllRaidMarks() override;
    void TakeMapMarks(const std::uint8_t* pucEntries, std::size_t uiCount, std::size_t uiSize) override;
    void RefreshQuestMarks() override;
    void StopRoute() override;
    void EnterMap() override;
    void ToggleFullMap() override;
    void ForwardFullMapCommand() override;
    void CloseWorldMap() override;
    void OnWorldLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) override;

    // ---- the character windows ----
    void RefreshBars() override;
    void RefreshPortrait() override;
    void SetBlinkEnabled(bool bEnabled) override;
    bool UseHPStone() override;
    bool UseSPStone() override;
    void StartHPStoneCooldown() override;
    void StartSPStoneCooldown() override;
    void SetTargetLevel(std::uint8_t ucLevel) override;
    bool IsTargetOfTargetExpanded() const override;
    void SetSoulCount(std::uint8_t ucCount, bool bShown, bool bAnimate) override;
    void SetNumbersShown(bool bShown) override;
    void SetLevel(std::int32_t iLevel) override;
    void SetPage(std::uint32_t uiPage) override;
    std::uint32_t GetPageShown() const override;
    void PlaceHandle() override;
    void RefreshKeyLabels() override;
    void LockInvPosIcons() override;
    void UnlockInvPosIcons() override;
    void RedrawSlots() override;
    void SetSlotMarks(bool bOn) override;
    void RefreshIcons(std::uint32_t uiId) override;
    void RefreshStoneIcons(std::int32_t iStone) override;
    void PlaceChargedAction(std::uint32_t uiIconIndex, const Item* pkItem) override;
    void DimActionsForMiniHouse(bool bOn, std::int32_t iHouseKey) override;
    void DimForMiniHouse(bool bOn, std::int32_t iHouseKey) override;
    bool SetPremiumSlot(std::int32_t iKind, Item* pkItem, std::int32_t iSlot) override;
    void RefreshSkillList() override;
    void RefreshEmpowerPage() override;
    void RemoveSummonSkill(std::uint16_t usSkill) override;
    void SelectPage(std::int32_t iPage) override;
    void OpenProductSkillSelect() override;
    void CloseProductSkillSelect() override;
    void OpenSkillInitWin(std::uint8_t ucValue) override;
    void NotifySkillPower(std::uint8_t ucResult) override;
    void SetCountdownSeconds(std::uint8_t ucSeconds) override;
    void SetStartTime(float fTime) override;
    void SetMenuPriority(std::uint8_t ucPriority) override;
    void SetButtonEnabled(int iIndex, bool bEnabled) override;
    void SetRevivalItemCount(std::int32_t iCount) override;
    void SetItemReviveAllowed(std::uint8_t ucAllowed) override;
    void SetCountdownSeconds(float fSeconds) override;
    void SetCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel, std::uint16_t usValue) override;
    void SetTitleLabel(const char* pcText) override;
    void RefreshTitles() override;
    void ShowTitle() override;
    void AddPassiveBonus(std::uint16_t usSkill, std::uint16_t usStepWidth, const std::uint8_t* pucEntries,
                         std::size_t count) override;
    void StartBar(std::uint32_t uiMs) override;
    void Finish() override;
    void ClearTimer() override;
    void Start(std::uint32_t uiPeriodMs, std::uint32_t uiCount, std::int32_t iGrade) override;
    void Stop() override;
    void ClearUpdateFlag() override;
    void ShowNewItemMark(bool bOn) override;
    void TakeClassChange(std::uint8_t ucKind, std::uint32_t uiFirst, std::uint32_t uiSecond) override;
    void StartFeedEating() override;
    void SetMover(std::uint32_t uiMoverId, std::uint8_t ucGrade) override;
    void SetMoverFeed(std::int32_t iValue) override;
    bool IsMoverWalking() const override;
    void SetPetValue(std::int32_t iValue) override;
    const char* GetPetName() const override { return m_kPetName.c_str(); }
    std::uint16_t GetPetId() const override { return m_usPetId; }
    std::string m_kPetName;
    std::uint16_t m_usPetId = 0xFFFF;
    void SetRideValue(std::uint16_t usValue) override;
    bool IsRideHungry() const override;
    void SetPrisonTime(std::uint32_t uiSeconds) override;
    void ShowWeapon(Item* pkItem) override;
    void ClearLicenceSlots(std::uint16_t usLocation) override;
    void SetDeleteValue(std::uint16_t usValue) override;
    void PutRank(const CharName& kName, std::int32_t iA, std::int32_t iB, std::int32_t iC) override;
    void SortRanks() override;
    void SetReady(std::uint32_t uiCaptionText) override;
    void SelectRecipe(std::uint16_t usRecipe) override;
    void RefreshSelection() override;
    bool OnProduced() override;

    // ---- dialogs, options, reports, scenario and guild windows ----
    void SetRequesterFlag(std::int32_t iFlag) override;
    void Open(RkWin* pkRequester, std::int32_t iKind, std::uint32_t uiBound, const char* pcCaption) override;
    void Open(RkWin* pkOwner, std::int32_t iOkCommand, std::int32_t iCancelCommand, const char* pcCaption) override;
    void SetMessage(const char* pcText) override;
    void Open(std::int32_t iValue1, std::int32_t iValue2, const char* pcText1, const char* pcText2) override;
    void SetAmount(std::uint64_t uiAmount) override;
    bool TakeServerDefaults(const std::uint8_t* pucData, std::size_t uiSize) override;
    void ServerDefaultsArrived() override;
    void ShowReportNumber(std::uint32_t uiNumber) override;
    void ShowReportWithdrawn(std::uint32_t uiNumber) override { Record("ShowReportWithdrawn", {uiNumber}); }
    void ResetReport() override;
    void ShowReportRegistered(std::uint8_t ucState, const std::uint8_t* pucText, std::size_t uiSize) override;
    void ShowReportWriting() override;
    void OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bCloseButton) override;
    void OpenWithFace(const char* pcFace, const char* pcText, bool bCloseButton) override;
    void CloseAfter(float fSeconds) override;
    void StartCountDown(std::uint32_t uiSeconds) override;
    void AddRank(std::int32_t iList, std::uint8_t ucRank, std::uint32_t uiScore, const std::uint8_t* pucName,
                 std::size_t uiNameSize) override;
    void StartEventTimer(std::int64_t iNowMs) override;
    void StartEventCountDown(std::int64_t iNowMs, std::uint32_t uiSeconds) override;
    void ShowInform(const char* pcText) override;
    bool OpenQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue,
                         bool bMenu) override;
    void OpenQuestDialogNoFace(std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue) override;
    void ShowTab(std::int32_t iKind) override;
    void SelectQuest(std::int32_t iQuest) override;
    void UpdateFinishableQuests() override;
    std::int32_t GetPendingDay() const override;
    void TakeItemValue(std::int32_t iValue) override;
    void ClearLines() override;
    void ShowAnnouncement(const char* pcText, const GameColor& kColour, bool bClear, float fSeconds) override;
    void MarkNextTimed() override;
    void MarkNextDefaultColour() override;
    void SetWingStoneValue(std::int32_t iValue) override;
    void RefreshList(std::int32_t iList) override;
    void RefreshItems() override;
    void TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) override;
    void FillServerMenu(std::int32_t iAnswers, const std::uint8_t* pucBody, std::size_t uiSize) override;
    std::uint8_t GetKind() const override;
    std::uint8_t GetMenuPriority() const override;
    // The menu sends its own cancel value and closes, as the window does.
    void AnswerCancel() override;
    void TakeColour(std::uint8_t ucColour) override;
    void EndWithError() override { Record("EndWithError", {}); }
    void Setup(std::int32_t iSlot, std::uint16_t usItemId, std::uint32_t uiMode, std::uint32_t uiColour) override {
        // Mode and colour are turned into signed 32-bit numbers first, unlike the other unsigned
        // arguments, which keep their value. From 0x80000000 up they are recorded as negative: a
        // colour of 0xFF000000 gives -16777216, not 4278190080. An expectation has to use the same
        // cast, or it will not match for such colours. The slot and the item id are widened
        // unchanged, so the record reads {slot, item id, mode, colour}.
        Record("Setup", {iSlot, usItemId, static_cast<std::int32_t>(uiMode), static_cast<std::int32_t>(uiColour)});
    }
    void SetServerTime(std::uint32_t uiSeconds) override;
    void StepClock(std::uint32_t uiTickMs) override;

protected:
    std::int64_t RecordView(const char* pcCall, std::initializer_list<std::int64_t> aiValues, const char* pcText,
                            std::string* pkAnswerText) const override;

    // ---- the calls that were the window steps (GameViewRecorderSteps.cpp) ----
    void EnterGame(bool bKeyListReceived) override;
    void AddPageWin(RkWin* pkPage) override;
    void TakeLiveRecord() override;
    void SetResolutionText(std::uint32_t uiWidth, std::uint32_t uiHeight) override;
    void SetTargetName(const char* pcName) override;
    void CloseDialog() override;
    void LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) override;
    void ShowFaceCut(std::uint16_t usNpcId) override;
    void AddPendingButton(const char* pcAction, const char* pcCaption) override;
    void UpdateForLevel(std::uint8_t ucLevel) override;
    void SetRewardChild(RkWin* pkReward) override;
    bool RecomputeForLevel(std::uint8_t ucLevel) override;
    void ClearAvailable() override;
    void ClearCards() override;
    void AddCard(const GameCollectCard& kCard) override;
    void SetSlot(std::uint16_t usSlot, std::uint16_t usValue) override;
    void MarkReward(std::uint32_t uiKey) override;
    void ShowCardPage(std::uint16_t usCardId) override;
    bool HoldsEmptyCard(std::uint16_t usCardId) const override;
    bool IsBusy() override;
    void ShowCardView(const GameCardView& kCard) override;
    void OpenCardView(const GameCardView& kCard) override;
    bool IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const override;
    bool CurrentQuestAllowsVote() const override;
    bool HasQuestPlayer(const char* pcName) const override;
    void SetVoteNames(const char* pcUser, const char* pcTarget) override;
    void PlaceAtCursor(std::int32_t iX, std::int32_t iY) override;
    void SetMode(int iMode) override;
    // The answer holds the width in its high 32 bits, the height in its low ones.
    void GetBoardSize(std::uint32_t& uiWidth, std::uint32_t& uiHeight) const override;
    void SetBoardSize(std::uint32_t uiWidth, std::uint32_t uiHeight) override;
    void ShowLargeInform(const char* pcText, std::uint32_t uiRgba, float fSeconds) override;
    void RemoveName(const CharName& kName) override;
    void RenameName(const CharName& kOld, const CharName& kNew) override;
    void SetIndunLevels(std::uint16_t usDungeon, const char* pcMap, const std::uint32_t* puiLevels,
                        std::size_t uiCount) override;
    void SelectTab() override;
    void SetRestoreFlag(bool bRestore) override;
    void ResetGuestBook() override;
    void RestoreEditRoom() override;
    MiniHouseEditItem GetEditItem() const override;
    void SetTitle(const char* pcTitle) override;
    void ClearPassword() override;
    void ResetJoin(const char* pcCount) override;
    MiniHouseInfoValues GetHouseInfo() const override;
    void SetHouseSettings(const MiniHouseInfoValues& kValues) override;
    void SetPassword(const char* pcPassword) override;
    void SetEmotionObject(std::uint32_t uiObjectId, std::uint8_t ucFirst,
                          std::uint8_t ucSecond) override;
    void SetDiceReward(std::uint32_t uiBuyPrice, std::uint32_t uiSellPrice,
                       std::uint16_t usLocation) override;
    void ForgetObject() override;
    // The answer holds the kit slot above bit 16, the object id below.
    MiniHouseRepairRequest GetRepairRequest() const override;

    // ---- chat tabs and boards, the casting bar's timer ----
    void SelectTabForced(std::int32_t iCommand) override;
    void ScrollOneLine(bool bUp) override;
    bool IsRunning() const override;

private:
    // The call handed to the hook (0 without one).
    std::int64_t Send(RecordedViewCall& kCall) const;
    std::int64_t Record(const char* pcCall, std::initializer_list<std::int64_t> aiValues = {},
                        const Item* pkItem = nullptr, const char* pcText = nullptr,
                        std::string* pkAnswerText = nullptr) const;

    Hook m_kHook;
    mutable std::string m_kInputText;
};
