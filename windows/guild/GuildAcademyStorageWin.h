#pragma once
// The guild academy storage ("Game\NPCBank.nif"): two pages of 36 slots of the academy
// storage and the academy's money, a deposit and a withdraw button. Any guild member puts
// items and money in; only the guild master takes them out, moves them between slots or
// splits stacks. Every move is a request: the store changes only with the server's
// messages (38/110, 12/1), after which the window shows it.

#include "ui/DropContents.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFrame.h"
#include "windows/items/StorageTabButWin.h"

#include <array>
#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class Item;
class MoneyWin;
class RkWinSpr;
class RkWinText;

// A slot of the shown page: clicks carry its index, drops go to the storage window.
class GuildAcademyStorageInvWin : public ItemIcon {
public:
    static GuildAcademyStorageInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iIndex, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iIndex, NiNode* pkParent);
    std::int32_t GetSlotIndex() const { return m_iSlotIndex; }

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;

private:
    std::int32_t m_iSlotIndex = -1;
};

// A page tab: an item dragged over it turns the page and stays on the cursor.
using GuildAcademyStorageTabWin = StorageTabButWin;

class GuildAcademyStorageWin : public RkWinFrame {
public:
    static constexpr std::size_t kSlotCount = 36;
    static constexpr std::size_t kPageCount = 2;
    // The inventory's mode while the storage is open: a right click stores an item.
    static constexpr std::int32_t kInventoryMode = 5;
    // Drag sources: a bag slot and an academy storage slot.
    static constexpr std::int32_t kSourceBag = 0;
    static constexpr std::int32_t kSourceStorage = 19;
    static constexpr std::uint16_t kDepartment = 38;
    static constexpr std::uint16_t kGiveUpRequest = 111;
    enum Command : std::int32_t {
        CMD_SLOT = 10,
        CMD_SLOT_RIGHT = 11,
        CMD_CLOSE_OTHER = 14,
        CMD_CLOSE = 15,
        CMD_PAGE = 16,  // 16, 17
        CMD_DEPOSIT = 18,
        CMD_WITHDRAW = 19,
        CMD_DEPOSIT_AMOUNT = 20,
        CMD_WITHDRAW_AMOUNT = 21,
        CMD_SPLIT_AMOUNT = 23,
        CMD_HELP = 24,
    };
    static constexpr std::uint32_t kTitleText = 0x1F46265A;
    static constexpr std::uint32_t kWithdrawText = 0x89B68F88;
    static constexpr std::uint32_t kDepositText = 0x2CB89180;
    static constexpr std::uint32_t kDepositMessage = 0x382C423D;
    static constexpr std::uint32_t kWithdrawMessage = 0xD5F0EF45;
    static constexpr std::uint32_t kNotMasterText = 0x6BCCC8E3;
    static constexpr std::uint32_t kSplitCaption = 0xFBF1412E;
    static constexpr std::uint32_t kBagFullText = 0x91A8CDCE;
    static constexpr std::uint32_t kNoAuthorityText = 0x82B079E9;
    static constexpr std::uint32_t kBoundText = 0xCCDE2219;
    static constexpr std::uint32_t kLockedText = 0x9E948B81;
    static constexpr std::uint32_t kShownPageTip = 0x4142947C;
    static constexpr std::uint32_t kOtherPageTip = 0xE4F8E933;

    GuildAcademyStorageWin();
    ~GuildAcademyStorageWin() override;
    static GuildAcademyStorageWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Page 0 on every opening.
    void OnOpen() override;
    // Gives the storage up (38/111 with byte 0) and ends the inventory's storage mode.
    void OnClose() override;
    // The money texts and the tabs' tooltips.
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}

    void SelectPage(std::int32_t iPage);
    // The icons show the page's slots of the store.
    void RefreshSlots();
    // A drag dropped on icon t: true when a request went out.
    bool DropOnSlot(const DropContents& kContents, std::int32_t iIndex);

    std::int32_t GetPage() const { return m_iPage; }
    GuildAcademyStorageInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apkSlot[i] : nullptr; }
    RkWinBut* GetPageTab(std::size_t i) const { return i < kPageCount ? m_apkPageTab[i] : nullptr; }
    RkWinSpr* GetPageOn(std::size_t i) const { return i < kPageCount ? m_apkPageOn[i] : nullptr; }
    // Gem, gold, silver, copper.
    RkWinText* GetMoneyText(std::size_t i) const { return i < 4 ? m_apkMoneyText[i] : nullptr; }
    MoneyWin* GetMoneyWin() const { return m_pkMoneyWin; }
    const DropContents& GetDragContents() const { return m_kDropContents; }

private:
    void Tell(const char* pcText);
    std::uint16_t SlotLocation(std::int32_t iIndex) const;
    Item* IconItem(std::int32_t iIndex) const;
    void StartDrag(std::int32_t iIndex, std::uint32_t uiCount);
    void PressSlot(std::int32_t iIndex);
    void MoveToBag(std::int32_t iIndex);
    void AskMoney(std::int32_t iOkCommand, std::uint32_t uiCaption, std::uint32_t uiMessage);
    // A bag item the academy storage may not take: the reason's text shown.
    bool RefuseBagItem(const Item& kItem);

    std::int32_t m_iPage = 0;
    std::array<GuildAcademyStorageInvWin*, kSlotCount> m_apkSlot{};
    std::array<RkWinBut*, kPageCount> m_apkPageTab{};
    std::array<RkWinSpr*, kPageCount> m_apkPageOn{};
    std::array<RkWinSpr*, kPageCount> m_apkPageDis{};
    MoneyWin* m_pkMoneyWin = nullptr;
    RkWinDrop m_kDrop;
    DropContents m_kDropContents;
    std::array<RkWinText*, 4> m_apkMoneyText{};
    // The slot a Shift + click asked to split (-1 none).
    std::int32_t m_iSplitSlot = -1;
};
