#pragma once
// The NPC item shop: the merchant's goods sorted into a weapon, an armour and a goods tab,
// and a repurchase tab with what the player sold to NPCs, 42 slots a page. A right click on
// a slot buys (the whole stack the NPC sells at once) or buys back; the client checks the
// player's money first, the server decides the sale. Selling is done from the inventory
// while the shop is open. The lists are the NPC shop lists (NpcShopLists).

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class ItemShopInvWin;
class RkWinText;

class ItemShopWin : public RkWinFrame, public IItemShopView {
public:
    static constexpr std::size_t kSlotCount = 42;
    enum Tab : std::int32_t { TAB_WEAPON = 0, TAB_ARMOR = 1, TAB_GOODS = 2, TAB_REPURCHASE = 3 };
    enum Command : std::int32_t {
        CMD_SLOT = 0,        // left click on a slot: nothing
        CMD_BUY = 1,         // right click on a slot (data: the slot)
        CMD_TAB_WEAPON = 2,
        CMD_TAB_ARMOR = 3,
        CMD_TAB_GOODS = 4,
        CMD_TAB_REPURCHASE = 5,
        CMD_PREV_PAGE = 6,
        CMD_NEXT_PAGE = 7,
        CMD_CLOSE = 9,
        CMD_HELP = 11,
        CMD_SET_PAGE = 12,   // data: the page
    };
    // TextData unless named 3.
    static constexpr std::uint32_t kTitleText = 0xF0574438;
    static constexpr std::uint32_t kWeaponTabText = 0xDC05F8EC;
    static constexpr std::uint32_t kArmorTabText = 0x9BF2F7F8;
    static constexpr std::uint32_t kGoodsTabText = 0x8CA0A8EE;
    static constexpr std::uint32_t kRepurchaseTabText3 = 0x02392E3E;
    static constexpr std::uint32_t kPrevPageText3 = 0x6A8A9870;
    static constexpr std::uint32_t kNextPageText3 = 0x25449D82;
    static constexpr std::uint32_t kNoMoneyText = 0x304F413D;

    ~ItemShopWin() override;

    // Registered and built from "Game\NPCItem.nif"; null without the layout or one of the
    // nodes "WinTitle" and "Number01".
    static ItemShopWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;

    // The 42 slots of the current tab and page filled anew.
    void Refresh();
    // Tab 0, page 0, refreshed.
    void Reset() override;
    void SetPage(std::int32_t iPage);
    // Entries of the current tab, and its pages (1 when empty).
    std::size_t GetEntryCount() const;
    std::int32_t GetPageCount() const;
    void WritePageText();

    // 12/92: a sold item comes into the repurchase list (shown on the repurchase tab).
    void AddRepurchaseEntry(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    // 12/93: the entry of the key leaves the list; the slots after it move up.
    void RemoveRepurchaseEntry(std::uint16_t usKey) override;

    ItemShopInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    std::int32_t GetTab() const { return m_iTab; }
    std::int32_t GetPage() const { return m_iPage; }

private:
    GameFrameWork* Game() const;
    void SelectTab(std::int32_t iTab);
    void Buy(std::size_t uiSlot);
    void Tell(const char* pcText);

    std::array<ItemShopInvWin*, kSlotCount> m_apSlots{};
    RkWinText* m_pkPageText = nullptr;
    std::int32_t m_iTab = TAB_WEAPON;
    std::int32_t m_iPage = 0;
};
