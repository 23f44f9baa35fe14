#pragma once
// The guild tournament storage ("Game\GuildTStore.nif"): the 36 slots of the tournament
// storage store, its money in gem, gold, silver and copper and the own guild's two storage
// values. Items only leave it: dragged to the bag, split off, or moved with a right click
// into a free bag slot; money is withdrawn through the money dialog. Nothing is put in,
// except that an NPC shop entry dropped on it is bought. Every move is a request: the
// store changes only with the server's messages. The guild task holds it; the storage
// contents (29/146) open it, and closing it tells the server (29/160).

#include "game/GuildWinViews.h"
#include "ui/DropContents.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameFrameWork;
class IDirectMessenger;
class Item;
class MoneyWin;
class RkWinText;

// One slot: an item icon with its slot index. Its clicks post the storage window's slot
// commands with the index; a drop on it is the storage window's to judge; its tooltip is
// the item information window.
class GTStorageInvWin : public ItemIcon {
public:
    // Registered and created as an item icon at (x, y) under the parent node.
    static GTStorageInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    std::int32_t GetSlotIndex() const { return m_iSlot; }
    // Shows the item (null empties the slot; it stays a drop target).
    void ShowItem(Item* pkItem);
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;

private:
    std::int32_t m_iSlot = -1;
};

class GuildTournamentStorageWin : public RkWinFrame, public IGuildTournamentStorageView {
public:
    static constexpr std::size_t kSlotCount = 36;
    // The drag source of this storage's items (the bag takes them as its guild storage's).
    static constexpr std::int32_t kSourceStorage = 13;
    // An NPC shop list's entry.
    static constexpr std::int32_t kSourceNpcShop = 5;
    // The quantity dialog's mode for this window's questions; a drop while the dialog asks
    // in another mode is refused.
    static constexpr std::int32_t kDivideMode = 3;
    enum Command : std::int32_t {
        CMD_SLOT = 10,        // left click (data: the slot)
        CMD_SLOT_RIGHT = 11,  // right click (data: the slot)
        CMD_CLOSE = 12,
        CMD_TAB = 13,
        CMD_WITHDRAW = 14,
        CMD_WITHDRAW_AMOUNT = 15, // money dialog answer (data: points to the 64-bit amount)
        CMD_SPLIT_COUNT = 16,     // quantity dialog answer (data: the count)
        CMD_BUY_COUNT = 17,
        CMD_HELP = 18,
    };
    // TextData unless named 2.
    static constexpr std::uint32_t kTitleText = 0x378CA581;
    static constexpr std::uint32_t kTabTip = 0x89C2B5DB;
    static constexpr std::uint32_t kWithdrawText = 0x89B68F88;
    static constexpr std::uint32_t kWithdrawMessage = 0xD5F0EF45;
    static constexpr std::uint32_t kValuesText2 = 0x809BDFE9;
    static constexpr std::uint32_t kSplitCaption = 0xFBF1412E;
    static constexpr std::uint32_t kBuyCaption = 0x2C588E90;
    static constexpr std::uint32_t kBagFullText = 0x91A8CDCE;
    static constexpr std::uint32_t kRefusedText = 0x0E2F1C6E;
    // 12/38: withdraw money (the 64-bit amount); 29/160: the storage closed.
    static constexpr std::uint16_t kWithdrawCommand = 38;
    static constexpr std::uint16_t kClosedCommand = 160;

    GuildTournamentStorageWin();
    ~GuildTournamentStorageWin() override;

    // Registered and built from "Game\GuildTStore.nif"; null without interface texture 4,
    // the layout, "WinTitle" or "Text01".
    static GuildTournamentStorageWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Every slot icon shows the store's item anew.
    void RefreshItems() override;
    // The contents' values: the guild task keeps them and the window shows them.
    void TakeStorageValues(std::int32_t iFirst, std::int32_t iSecond) override;
    // The values line shows the two guild storage values.
    void SetValues(std::int32_t iFirst, std::int32_t iSecond);
    // The slot's icon emptied.
    void ClearSlot(std::uint8_t ucSlot);
    // A drag dropped on a slot: true when it was taken (a request went out).
    bool OnDrop(const DropContents& kDrop, std::int32_t iSlot);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    // No opening sound.
    void OnOpen() override {}
    // Back to the plain inventory, and the server told (29/160).
    void OnClose() override;
    void Update(float fTime) override;

    GTStorageInvWin* GetSlot(std::size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    // Gem, gold, silver, copper.
    RkWinText* GetMoneyText(std::size_t i) const { return i < 4 ? m_apMoneyTexts[i] : nullptr; }
    RkWinText* GetValuesText() const { return m_pkValuesText; }
    RkWinText* GetWithdrawLabel() const { return m_pkWithdrawLabel; }
    MoneyWin* GetMoneyWin() const { return m_pkMoneyWin; }
    const DropContents& GetDragContents() const { return m_kDragContents; }
    bool IsSplitPending() const { return m_bSplitPending; }

private:
    GameFrameWork* Game() const;
    void Tell(const char* pcText);
    void StartDrag(std::int32_t iSlot, std::uint32_t uiCount);
    void PickUp(std::int32_t iSlot);
    void MoveToInventory(std::int32_t iSlot);
    void OpenCount(std::int32_t iKind, std::uint32_t uiBound, std::uint32_t uiCaption);

    std::array<GTStorageInvWin*, kSlotCount> m_apSlots{};
    std::array<RkWinText*, 4> m_apMoneyTexts{};
    RkWinText* m_pkValuesText = nullptr;
    RkWinText* m_pkWithdrawLabel = nullptr;
    MoneyWin* m_pkMoneyWin = nullptr;
    RkWinDrop m_kDrag;
    DropContents m_kDragContents;
    bool m_bSplitPending = false;
    std::int32_t m_iSplitSlot = -1;
    std::uint16_t m_usBuyItemId = 0xFFFF;
};
