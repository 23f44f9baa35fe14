#pragma once
// The NPC storage ("bank"): four tabs of 36 slots of the player's stored items, the stored
// money in its four coins, a deposit and a withdraw button, and item moves between the
// storage and the bag by drag and drop or by a right click. Which tabs exist comes from the
// storage data message, which are usable from the player's paid storage extensions. Every
// move is a request: the storage (ItemStorage) changes only with the server's messages.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include "ui/DropContents.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class Item;
class MoneyWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class StorageInvWin;

class StorageWin : public RkWinFrame, public IStorageView {
public:
    static constexpr std::size_t kSlotCount = 36;
    static constexpr std::size_t kTabCount = 4;
    // Tabs every player may use; the storage extensions add to them.
    static constexpr std::uint32_t kBaseUsableTabs = 2;
    static constexpr std::uint32_t kStorageExtensionEffect = 3;
    // Drag sources: the bag's items and the storage's own; the premium action window's.
    static constexpr std::int32_t kSourceBag = 0;
    static constexpr std::int32_t kSourceStorage = 6;
    static constexpr std::int32_t kSourcePremiumAction = 21;
    enum Command : std::int32_t {
        CMD_SLOT = 10,          // left click (data: the slot)
        CMD_SLOT_RIGHT = 11,    // right click (data: the slot)
        CMD_CLOSE_OTHER = 14,
        CMD_CLOSE = 15,
        CMD_TAB = 16,           // 16..19: tabs 0..3
        CMD_DEPOSIT = 20,
        CMD_WITHDRAW = 21,
        CMD_DEPOSIT_AMOUNT = 22,  // money dialog answer (data: the 64-bit amount)
        CMD_WITHDRAW_AMOUNT = 23,
        CMD_SPLIT_AMOUNT = 25,  // quantity dialog answer (data: the count)
        CMD_HELP = 26,
    };
    // TextData unless named 2.
    static constexpr std::uint32_t kTitleText = 0x378CA581;
    static constexpr std::uint32_t kWithdrawText = 0x89B68F88;
    static constexpr std::uint32_t kDepositText = 0x2CB89180;
    static constexpr std::uint32_t kDepositMessage = 0x382C423D;
    static constexpr std::uint32_t kWithdrawMessage = 0xD5F0EF45;
    static constexpr std::uint32_t kSplitCaption = 0xFBF1412E;
    static constexpr std::uint32_t kBagFullText = 0x91A8CDCE;
    static constexpr std::uint32_t kPremiumRefusedText2 = 0x91F6E0D8;
    static constexpr std::uint32_t kCurrentTabTip = 0x4142947C;
    static constexpr std::uint32_t kCurrentExtraTabTip = 0x32537F78;
    static constexpr std::uint32_t kOtherTabTip = 0xE4F8E933;
    static constexpr std::uint32_t kOtherExtraTabTip = 0xE0E9FA1E;
    static constexpr std::uint32_t kLockedTabTip = 0xE3F5403A;

    StorageWin();
    ~StorageWin() override;

    // Registered and built from "Game\NPCBank.nif"; null without the layout or "WinTitle".
    static StorageWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The storage data of a tab key came: a closed window starts on tab 0; a shown one
    // turns to tab (key mod 4) for a key above 3, else shows its slots anew.
    void OnStorageData(std::int32_t iTabKey) override;
    void SelectTab(std::int32_t iTab);
    // The 36 slots show the stored items of the tab.
    void Refresh() override;
    // A drag dropped on a slot: true when it was taken (a request went out).
    bool OnDrop(const DropContents& kDrop, std::int32_t iSlot);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    void OnOpen() override;
    void Update(float fTime) override;

    // The tabs the storage has and the player may use (for the tab buttons).
    static std::uint32_t GetUsableTabs();
    std::int32_t GetTab() const { return m_iTab; }
    StorageInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    RkWinBut* GetTabButton(std::size_t i) const { return i < kTabCount ? m_apTabs[i] : nullptr; }
    RkWinSpr* GetTabLock(std::size_t i) const { return i < kTabCount ? m_apTabLocks[i] : nullptr; }
    RkWinSpr* GetTabOn(std::size_t i) const { return i < kTabCount ? m_apTabOn[i] : nullptr; }
    // Gem, gold, silver, copper.
    RkWinText* GetMoneyText(std::size_t i) const { return i < 4 ? m_apMoneyTexts[i] : nullptr; }
    MoneyWin* GetMoneyWin() const { return m_pkMoneyWin; }
    const DropContents& GetDragContents() const { return m_kDragContents; }

private:
    GameFrameWork* Game() const;
    void Tell(const char* pcText);
    std::uint16_t StorageLocation(std::int32_t iSlot) const;
    Item* SlotItem(std::int32_t iSlot) const;
    void StartDrag(std::int32_t iSlot, std::uint32_t uiCount);
    void PressSlot(std::int32_t iSlot);
    void MoveToBag(std::int32_t iSlot);
    void AskMoney(std::int32_t iOkCommand, std::uint32_t uiCaption, std::uint32_t uiMessage);

    std::array<StorageInvWin*, kSlotCount> m_apSlots{};
    std::array<RkWinBut*, kTabCount> m_apTabs{};
    std::array<RkWinSpr*, kTabCount> m_apTabLocks{};
    std::array<RkWinSpr*, kTabCount> m_apTabOn{};
    std::array<RkWinText*, 4> m_apMoneyTexts{};
    MoneyWin* m_pkMoneyWin = nullptr;
    RkWinDrop m_kDrag;
    DropContents m_kDragContents;
    std::int32_t m_iTab = 0;
    std::int32_t m_iSplitSlot = -1;
};
