#pragma once
// The player's inventory: the 144-slot bag as six pages of 24, the 30 equipment slots,
// the money, the page tabs and the buttons of the side inventories, auto-arrange, remote
// storage and the mini monster. The window owns no items: every slot icon re-reads its
// container slot each frame, and every action sends a request whose answer (12/1, 12/2)
// changes the container. What a slot does depends on the inventory mode that the window
// open beside it set (GameFrameWork::GetInventoryMode) and on Shift and Ctrl.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class ChargedItemInvenWin;
class CompensationInvWin;
class GameFrameWork;
class IDirectMessenger;
class InvTabButWin;
class InvWin;
class RandomOptCountRecoverWin;
class Item;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class WindowEffect;

class InventoryWin : public RkWinFrame, public IInventoryView {
public:
    static constexpr std::int32_t kBagSlots = 144;
    static constexpr std::int32_t kPageSlots = 24;
    static constexpr std::int32_t kPages = 6;
    static constexpr std::int32_t kEquipSlots = 30;
    static constexpr std::int32_t kEquipNodes = 26;
    // The equipment index each "EquipSlot%03d" node shows (node 12: background only).
    static constexpr std::array<std::int32_t, kEquipNodes> kEquipOfNode = {
        6, 1, 23, 12, 7, 10, 16, 19, 15, 14, 21, 0, 22, 20, 8, 17, 24, 25, 26, 27, 11, 13, 9, 29, 18, 28};
    // The answers of the look-ups when nothing matches.
    static constexpr std::int32_t kNoBagSlot = 145;
    static constexpr std::int32_t kNoEquipSlot = 31;

    // Inventory modes (what a click on a slot means).
    enum Mode : std::int32_t {
        MODE_NORMAL = 0, MODE_NPC_SHOP = 1, MODE_STORAGE = 2, MODE_BUY_STORE = 3, MODE_GUILD_STORAGE = 4,
        MODE_ACADEMY_STORAGE = 5, MODE_REPAIR = 6, MODE_SOCKET = 7, MODE_TOOL = 8, MODE_OPTION_RECOVERY = 9
    };
    // Drag source kinds this window sends or takes.
    enum Source : std::int32_t {
        SRC_BAG = 0, SRC_EQUIP = 1, SRC_COMPENSATION = 3, SRC_NPC_SHOP = 5, SRC_STORAGE = 6, SRC_TRADE = 7,
        SRC_GUILD_STORAGE = 13, SRC_ACADEMY_STORAGE = 19
    };
    // Commands.
    enum Command : std::int32_t {
        CMD_BAG_PRESS = 3, CMD_BAG_RIGHT = 4, CMD_EQUIP_PRESS = 5, CMD_EQUIP_RIGHT = 6, CMD_TAB = 8,
        CMD_COMPENSATION = 14, CMD_CHARGED = 15, CMD_SPLIT_COUNT = 16, CMD_SELL_COUNT = 17, CMD_BUY_COUNT = 18,
        CMD_STORE_SELL_COUNT = 19, CMD_HELP = 21, CMD_MINIMON = 22, CMD_AUTO_ARRANGE = 23, CMD_STORAGE = 24,
        CMD_AUTO_USE = 25, CMD_BAG_VIEW = 28
    };
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kBoxAnswerMessage = 27;

    // Texts: TextData unless named 2 or 3.
    static constexpr std::uint32_t kTitleText = 0xf0f6eef6;
    static constexpr std::uint32_t kTabShownText = 0x3742948e;
    static constexpr std::uint32_t kTabShownExtraText = 0x28537f8a;
    static constexpr std::uint32_t kTabOpenText = 0xdaf8e945;
    static constexpr std::uint32_t kTabOpenExtraText = 0xd6e9fa30;
    static constexpr std::uint32_t kTabClosedText = 0xd9f5404c;
    static constexpr std::uint32_t kNoSellAuthorityText = 0xa49b8177;
    static constexpr std::uint32_t kTermItemText = 0x9e948b81;
    static constexpr std::uint32_t kNoStoreAuthorityText = 0xccde2219;
    static constexpr std::uint32_t kNoMoveText = 0x82b079e9;
    static constexpr std::uint32_t kGuildStorageText = 0x0e2f1c6e;
    static constexpr std::uint32_t kSellConfirmText = 0x4a432a41;
    static constexpr std::uint32_t kStorageFullText = 0x91a8cdce;
    static constexpr std::uint32_t kNoMoneyText = 0x5b531f00;
    static constexpr std::uint32_t kSplitCaption = 0xfbf1412e;
    static constexpr std::uint32_t kSellCaption = 0x4c907c7f;
    static constexpr std::uint32_t kBuyCaption = 0x2c588e90;
    static constexpr std::uint32_t kStoreSellCaption = 0x37494293;
    static constexpr std::uint32_t kNotRepairableText2 = 0xb23a203f;
    static constexpr std::uint32_t kWearRefusedText2 = 0xa6fd0f42;
    static constexpr std::uint32_t kCostumeRefusedText2 = 0x43b5b3c5;
    static constexpr std::uint32_t kNotSocketTargetText2 = 0x569771ca;
    static constexpr std::uint32_t kHasSocketText2 = 0x0e3e2319;
    static constexpr std::uint32_t kSocketConfirmText2 = 0x123b201c;
    static constexpr std::uint32_t kToolConfirmText2 = 0x6f9fcdea;
    static constexpr std::uint32_t kStorageButText2 = 0x79a5adb0;
    static constexpr std::uint32_t kStorageOffText2 = 0xc5fabcf1;
    static constexpr std::uint32_t kMiniMonRefusedText2 = 0xccf8d9cc;
    static constexpr std::uint32_t kOptionEquipText3 = 0x99bef7c3;
    static constexpr std::uint32_t kOptionNoneText3 = 0x98bef7c3;
    // An item whose re-rolls are all left (formatted with the limit).
    static constexpr std::uint32_t kOptionUnusedText3 = 0x96bef7c3;
    static constexpr std::uint32_t kMoneyTips[4] = {0x88af99f5, 0x98b595ef, 0x47a395a3, 0x475f9699};

    InventoryWin();
    ~InventoryWin() override;

    // The window of the game framework (the create parameter); null when its layout
    // "Game\ChrInv.nif" or its bag-view button is missing.
    static InventoryWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnClose() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // ---- views -----------------------------------------------------------------------------
    // Marks the bag icons (while the bag is shown) and the equipment icons shown, then page 0.
    void InitSlotView() override;
    // Page 0-5 on display; a higher page does nothing.
    void ShowPage(std::int32_t iPage);
    std::int32_t GetPage() const { return m_iPage; }
    // Pages open by the charged effects of kind 2 (at least 2, at most 6 shown as open).
    static std::int32_t OpenPageCount();
    // Kind 9 (index up to 143), 8 or 2 (index up to 143): the icon shows the item (null
    // clears it); false for any other kind or index.
    bool SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) override;
    // The side inventories whose tabs were looked at show their lists again.
    void RedrawPage() override;
    void Refresh(std::int32_t) override {}
    void FlipBagView();
    bool IsBagShown() const { return m_bBagShown; }
    // The four money numbers as shown: gem, gold, silver, copper.
    static std::array<std::int64_t, 4> SplitMoney(std::int64_t llCopper);

    // ---- look-ups ------------------------------------------------------------------------
    std::int32_t FindSlotByItemId(std::uint16_t usId) const;
    std::int32_t FindSlotByItemName(std::string_view kName) const;
    std::int32_t FindEquipSlotByItemId(std::uint16_t usId) const;
    std::int32_t FindEquipSlotByItemName(std::string_view kName) const;
    std::int32_t CountItemsById(std::uint16_t usId) const;
    // The bag counts of the items whose ItemInfo special-use (tool kind) field is the value.
    std::int32_t CountItemsBySpecialKind(std::int32_t iKind) const;
    std::int32_t CountByToolKind(std::int32_t iKind) const override { return CountItemsBySpecialKind(iKind); }

    // ---- dimming -------------------------------------------------------------------------
    void DimAllSlots() override;
    void UndimAllSlots() override;
    void DimEquipSlots();
    void UndimEquipSlots();
    void SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) override;

    // ---- selections and marks --------------------------------------------------------------
    // Ends the socket-item selection (mode 7) or the random-option selection (mode 9).
    void CancelItemUse();
    void CancelItemUse(bool) override { CancelItemUse(); }
    void CancelItemSelect() override;
    // 2 while the socket-item (use) or random-option (select) selection is pending.
    std::int32_t GetItemUsePick() const override;
    std::int32_t GetItemSelectPick() const override;
    // The bag slot an item task works with (socket item, option item, tool, repair kit):
    // the slot of the selection and of the confirmation effect.
    void MarkCellBusy(std::int32_t iSlot) override;
    bool SetToolSlot(std::int32_t iSlot);
    void SetEffectSlot(std::int32_t iSlot) override { m_iEffectSlot = iSlot; }
    std::int32_t GetEffectSlot() const { return m_iEffectSlot; }
    // The tool use was done: its slot's effect plays and the tool slot is forgotten.
    void ClearToolSelect() override;
    // "PutOnClear" on the effect slot's icon until its countdown ends (then the effect slot
    // is -1 again); nothing while the effect slot is -1.
    void PlaySlotEffect();
    bool IsSlotEffectPlaying() const { return m_pkEffectIcon != nullptr; }
    // The bag was sorted: both sort animations play on the auto-arrange button.
    void HighlightMarkers() override;
    bool IsSortEffectPlaying() const { return m_bSortPlaying; }
    // The option count shows nothing of its own in this window; the quest items are not
    // marked in it.
    // The recovery dialogue's answer (12/108).
    void SetOptionCountResult(bool bSucceeded) override;
    void MarkQuestItems(std::uint32_t, std::uint32_t) override {}
    void MarkSideTabsUnseen();
    void RequestSidePages();
    void AskSidePages() override {
        MarkSideTabsUnseen();
        RequestSidePages();
    }
    void SetCompensationNewMark(bool bOn);
    void SetChargedNewMark(bool bOn);
    bool HasNewMark() const { return m_bCompensationNew || m_bChargedNew; }
    void ShowChargedInventory();
    void ShowCompensationInventory();
    void RefreshCompensationIfSeen();
    void RefreshChargedIfSeen();
    void LowerChargedPage() override;
    // A charged-item or compensation list with items arrived: the tab's new-item mark.
    void ShowChargedTab() override { SetChargedNewMark(true); }
    void ShowCompensationTab() override { SetCompensationNewMark(true); }
    std::int32_t GetChargedPage() const;
    ChargedItemInvenWin* GetChargedWin() const { return m_pkChargedWin; }
    CompensationInvWin* GetCompensationWin() const { return m_pkCompensationWin; }
    void SetMiniMonViewAllowed(bool bAllowed) override { m_bMiniMonViewAllowed = bAllowed; }
    void SetMiniMonAutoUseAllowed(bool bAllowed) override { m_bMiniMonAutoUse = bAllowed; }
    void SetMiniMonSwitch(bool bOn, bool bAnnounce);
    bool GetMiniMonSwitch() const { return m_bMiniMonSwitch; }
    void UpdateViewButtons() override;
    void UpdateAutoUseButtons() override;
    void ShowAutoArrange(bool bShow);

    // ---- item actions ------------------------------------------------------------------------
    // Left press on a bag slot, by mode (drag, split, or a selection of modes 6-9).
    void BeginSlotDrag(std::int32_t iSlot);
    void BeginItemDrag(std::int32_t iSlot, bool bSound);
    void BeginSplitDrag(std::int32_t iSlot, std::int32_t iFlag);
    void BeginEquipDrag(std::int32_t iSlot);
    // Right click on a bag slot or a shortcut's use: use, sell, store or offer by mode.
    void HandleSlotClick(std::int32_t iSlot, bool bForceUse) override;
    void UseItem(std::int32_t iSlot);
    void SellItem(std::int32_t iSlot);
    void StoreItem(std::int32_t iSlot);
    void StoreItemInAcademy(std::int32_t iSlot);
    void OfferItemInStore(std::int32_t iSlot);
    // Decide a drop on a bag or equipment slot; false refuses it.
    bool DropOnBagSlot(const DropContents& kDrop, std::int32_t iTarget);
    bool DropOnEquipSlot(const DropContents& kDrop, std::int32_t iTarget);
    // Right click on an equipment slot: into the first empty bag slot (12/18); the second
    // form uses a worn item's action instead (12/21 with kind 8).
    void UnequipToBag(std::int32_t iEquip) override;
    void UseEquippedAction(std::int32_t iEquip) override;

    // ---- parts (tests) --------------------------------------------------------------------
    InvWin* GetBagIcon(std::int32_t iSlot) const;
    InvWin* GetEquipIcon(std::int32_t iSlot) const;
    RkWinText* GetMoneyText(std::int32_t i) const { return m_apMoneyTexts[static_cast<std::size_t>(i)]; }
    RkWinSpr* GetTabDisabled(std::int32_t i) const { return m_apTabDis[static_cast<std::size_t>(i)]; }
    InvTabButWin* GetTab(std::int32_t i) const { return m_apTabs[static_cast<std::size_t>(i)]; }
    const DropContents& GetDragContents() const { return m_kDragContents; }
    bool IsDragging() const;
    bool IsSplitPending() const { return m_bSplitPending; }
    static std::uint16_t GetPendingLocation() { return ms_usPendingLocation; }

    // The checks of a storage move (modes 2 and 5, and drops on the storage); true when the
    // item may go, else the reason is shown.
    bool MayStore(Item* pkItem);

private:
    GameFrameWork* Game() const;
    void Report(const char* pcText);
    void ShowMessage(const char* pcText);
    void OnCountAnswer(std::int32_t iKind, std::uint32_t uiCount);
    void StartDrag(std::int32_t iSource, std::int32_t iIndex, Item* pkItem, std::uint32_t uiCount, bool bSound,
                   bool bActionView);
    void OpenCount(std::int32_t iKind, std::uint32_t uiBound, std::uint32_t uiCaption, std::int32_t iFlag);
    // The wear checks of a use or an equipment drop; false (reported) refuses.
    bool PassesWearChecks(Item* pkItem);
    void SendSell(std::int32_t iSlot, std::uint32_t uiCount);
    void ToRepairWindow(Item* pkItem, std::uint16_t usLocation);
    void SelectSocketTarget(Item* pkItem, std::uint16_t usLocation);
    void ConfirmTool(Item* pkItem, std::int32_t iSlot);
    void RecoverOption(Item* pkItem, std::int32_t iSlot);
    void ApplyBagView();
    // The charged-item (true) or compensation page on display instead of the bag, and its
    // page request (12/32 or 12/44).
    void ShowSideInventory(bool bCharged);
    void SendSidePage(bool bCharged) const;
    void UpdateStorageButton();
    void UpdateTabs();
    void HideSideWindows();
    void SetAllDimmed(bool bEquipment, bool bDimmed);
    bool StorageWindowShown() const;

    std::array<InvWin*, kBagSlots> m_apBag{};
    std::array<InvWin*, kEquipSlots> m_apEquip{};
    std::array<InvTabButWin*, kPages> m_apTabs{};
    std::array<RkWinSpr*, kPages> m_apTabOn{};
    std::array<RkWinSpr*, kPages> m_apTabDis{};
    std::array<RkWinSpr*, kPages> m_apNum{};
    std::array<RkWinSpr*, kPageSlots> m_apSlotBacks{};
    std::array<RkWinText*, 4> m_apMoneyTexts{};
    std::array<RkWinSpr*, 8> m_apMoneySprites{};
    std::array<RkWinSpr*, 9> m_apPanels{};
    InvTabButWin* m_pkCompensationBut = nullptr;
    RkWinSpr* m_pkCompensationOn = nullptr;
    RkWinSpr* m_pkCompensationDis = nullptr;
    RkWinSpr* m_pkCompensationNew = nullptr;
    RkWinBut* m_pkChargedBut = nullptr;
    RkWinSpr* m_pkChargedOn = nullptr;
    RkWinSpr* m_pkChargedDis = nullptr;
    RkWinSpr* m_pkChargedNew = nullptr;
    RkWinBut* m_pkAutoArrangeBut = nullptr;
    RkWinSpr* m_pkAutoArrangeDis = nullptr;
    RkWinBut* m_pkStorageBut = nullptr;
    RkWinBut* m_pkStorageDis = nullptr;
    RkWinBut* m_pkMiniMonBut = nullptr;
    RkWinBut* m_pkMiniMonDis = nullptr;
    RkWinSpr* m_pkMiniMonOn = nullptr;
    RkWinSpr* m_pkMiniMonOff = nullptr;
    RkWinBut* m_pkAutoUseBut = nullptr;
    RkWinBut* m_pkAutoUseDis = nullptr;
    RkWinBut* m_pkBagViewBut = nullptr;

    RkWinDrop m_kDrag;
    DropContents m_kDragContents;
    std::int32_t m_iFirstSlot = 0;
    std::int32_t m_iPage = 0;
    bool m_bBagShown = true;
    bool m_bSplitPending = false;
    std::uint16_t m_usBuyItemId = 0xFFFF;
    std::int32_t m_iToolSlot = -1;
    std::int32_t m_iOptionSlot = -1;
    // The random option recovery dialogue, made on its first use.
    RandomOptCountRecoverWin* m_pkRecoverWin = nullptr;
    std::int32_t m_iEffectSlot = -1;
    // The slot confirmation ("PutOnClear") and the two sort animations; each may be
    // missing, and then plays nothing.
    std::unique_ptr<WindowEffect> m_upSlotEffect;
    std::array<std::unique_ptr<WindowEffect>, 2> m_aupSortEffects;
    RkWin* m_pkEffectIcon = nullptr;
    bool m_bSortPlaying = false;
    std::int32_t m_iSocketSlot = -1;
    std::int32_t m_iStoreSlot = -1;
    RkWin* m_pkSocketBox = nullptr;
    ChargedItemInvenWin* m_pkChargedWin = nullptr;
    CompensationInvWin* m_pkCompensationWin = nullptr;
    bool m_bCompensationUnseen = false;
    bool m_bChargedUnseen = false;
    bool m_bCompensationNew = false;
    bool m_bChargedNew = false;
    bool m_bMiniMonViewAllowed = false;
    bool m_bMiniMonAutoUse = false;
    bool m_bMiniMonSwitch = false;

    // The bag location whose split or sale waits for a dialog.
    static std::uint16_t ms_usPendingLocation;
};
