#pragma once
// The NPC shop with special tabs ("Game\NPCWTitle.nif"): what it offers depends on the
// NPC's shop kind. Kind 14 sells weapon-title licences (tab 0, list B) and enchant items
// (tab 1, list A); kind 3 sells the general list (tab 2) and buys back what the player sold
// (tab 3, the repurchase list); any other kind shows the general list alone. 42 slots a
// page. A right click buys: the client works out how many the player can afford (money,
// an exchange item, guild money, points or coins), caps it at one stack and asks the
// server; with Shift held it asks the player first in the quantity dialog. A press drags
// the slot's shop entry: the bag (or the tournament storage) buys it where it is dropped.

#include "game/ItemWinViews.h"
#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class ItemInfo;
class ItemShopInvWin;
class RkWinBut;
class RkWinText;

class NPCItemWin : public RkWinFrame, public INpcItemView {
public:
    static constexpr std::size_t kSlotCount = 42;
    static constexpr std::int32_t kTitleShopKind = 14;
    static constexpr std::int32_t kGeneralShopKind = 3;
    enum Tab : std::int32_t { TAB_LICENCE = 0, TAB_ENCHANT = 1, TAB_GENERAL = 2, TAB_REPURCHASE = 3 };
    // The two tab groups: A the title shop's (licences, enchant items), B the general
    // shop's (goods, repurchase).
    enum Group : std::int32_t { GROUP_A = 0, GROUP_B = 1 };
    enum Command : std::int32_t {
        CMD_SLOT = 0,      // left click on a slot: drags its shop entry (data: the slot)
        CMD_BUY = 1,       // right click on a slot (data: the slot)
        CMD_TAB_A = 2,     // data: tab 0 or 1
        CMD_TAB_B = 3,     // data: tab 2 or 3
        CMD_PREV_PAGE = 4,
        CMD_NEXT_PAGE = 5,
        CMD_CLOSE = 7,
        CMD_AMOUNT = 9,    // the quantity dialog's answer (data: the amount)
        CMD_HELP = 10,
    };
    // TextData unless the name ends in 2 or 3.
    static constexpr std::uint32_t kTitleText = 0xF557442A;
    static constexpr std::uint32_t kLicenceTabText2 = 0xF602040C;
    static constexpr std::uint32_t kEnchantTabText2 = 0x82B1C1C9;
    static constexpr std::uint32_t kGeneralTabText3 = 0xAFF6D637;
    static constexpr std::uint32_t kRepurchaseTabText3 = 0x02392E3E;
    static constexpr std::uint32_t kPrevPageText3 = 0x6A8A9870;
    static constexpr std::uint32_t kNextPageText3 = 0x25449D82;
    static constexpr std::uint32_t kFewPaymentItemsText3 = 0x5083C8E4;
    static constexpr std::uint32_t kNoMoneyForExchangeText = 0xC1F9E727;
    static constexpr std::uint32_t kNoGuildMoneyText2 = 0xE1FC4A4C;
    static constexpr std::uint32_t kNoMoneyText = 0x354F412F;
    static constexpr std::uint32_t kNoCoinsText2 = 0x4B341F27;
    static constexpr std::uint32_t kNoMoneyToBuyBackText = 0x304F413D;
    static constexpr std::uint32_t kAmountCaption = 0x4A344943;

    // Where a dragged shop entry comes from (the bag's and the storages' drops know it).
    static constexpr std::int32_t kSourceShop = 5;

    NPCItemWin();
    ~NPCItemWin() override;

    // Registered and built from "Game\NPCWTitle.nif"; null without the layout or one of
    // the nodes "Frame", "WinTitle", "Number01" and the 42 slots.
    static NPCItemWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;

    // The shop kind of the NPC: page 0, tab 2 for the general shop (kind 3), else tab 0;
    // shown anew.
    void SetShopKind(std::int32_t iKind) override;
    // Tab group A (0) or B (1) shown or hidden.
    void ShowTabGroup(std::int32_t iGroup, bool bShown) override;
    // 12/93 (the 2-byte key alone: that entry leaves the repurchase list) or 12/92 (the
    // key and an item record: an entry comes in).
    void TakeShopRecord(const std::uint8_t* pucRecord, std::size_t uiSize) override;

    // Nothing when the tab is current; else the tab, page 0, shown anew.
    void SelectTab(std::int32_t iTab);
    // The 42 slots and the tab groups of the kind, tab and page filled anew.
    void Refresh();
    // Entries of the current list, and its pages (1 when empty).
    std::size_t GetEntryCount() const;
    std::int32_t GetPageCount() const;

    // How many of the item one right click asks for: 0 when the player cannot pay (the
    // refusal is `uiRefusal`, a text of `iRefusalTable`), else the affordable amount
    // capped by the item's stack.
    struct Affordable {
        std::uint32_t m_uiAmount = 0;
        std::uint32_t m_uiRefusal = 0;
        std::int32_t m_iRefusalTable = 0;
    };
    static Affordable WorkOutAmount(const ItemInfo& kInfo);

    ItemShopInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    std::int32_t GetShopKind() const { return m_iShopKind; }
    std::int32_t GetTab() const { return m_iTab; }
    std::int32_t GetPage() const { return m_iPage; }
    bool IsTabGroupShown(std::int32_t iGroup) const;
    std::uint16_t GetWaitingItemId() const { return m_usWaitingId; }
    const DropContents& GetDragContents() const { return m_kDragContents; }

private:
    GameFrameWork* Game() const;
    void WritePageText();
    void Buy(std::size_t uiSlot);
    // Unless Shift went down in this input frame: the slot's shop entry becomes the drag.
    void DragEntry(std::size_t uiSlot);
    void Tell(std::int32_t iTable, std::uint32_t uiText);

    std::array<ItemShopInvWin*, kSlotCount> m_apSlots{};
    std::array<std::array<RkWinBut*, 2>, 2> m_apTabs{};
    std::array<bool, 2> m_abGroupShown{};
    RkWinText* m_pkPageText = nullptr;
    std::int32_t m_iShopKind = 0;
    std::int32_t m_iTab = TAB_LICENCE;
    std::int32_t m_iPage = 0;
    std::uint16_t m_usWaitingId = 0xFFFF;
    RkWinDrop m_kDrag;
    DropContents m_kDragContents;
};
