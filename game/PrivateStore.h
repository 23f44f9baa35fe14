#pragma once
// A player store as the store window shows it: twenty sale slots, the window's mode, whether
// the own store is open, and its title. The framework keeps it; the store messages fill it
// from the server's lists and the open request is written from it.
//
// Modes: 0 browsing another player's sell store, 1 the own sell store, 2 browsing another
// player's buy store, 3 the own buy store.
//
// Sell list entry: u8 length L, u8 store slot, u32 price low, u32 price high, item record
// (u16 item id and its attributes, L - 9 bytes); the next entry follows at 1 + L.
// Buy list entry, 13 bytes: u8 store slot, u16 item id, u32 price low, u32 price high,
// u16 quantity.

#include "data/Item.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class PrivateStore {
public:
    static constexpr std::size_t kSlotCount = 20;
    static constexpr std::size_t kTitleSize = 28;
    static constexpr std::size_t kBuyEntrySize = 13;
    // A sell entry's bytes before its item record (after the length byte).
    static constexpr std::size_t kSellEntryHead = 9;
    // Bag slots run 0-144 in the open request; a higher one ends the list there.
    static constexpr std::uint8_t kLastBagSlot = 144;
    static constexpr std::size_t kOpenEntrySize = 12;

    enum Mode : std::uint8_t { BrowseSell = 0, OwnSell = 1, BrowseBuy = 2, OwnBuy = 3 };

    struct Slot {
        NiPointer<Item> m_spItem;
        std::uint8_t m_ucBagSlot = 0xFF;
        std::uint64_t m_ulPrice = 0;
        std::uint16_t m_usQuantity = 0;
    };

    std::uint8_t GetMode() const { return m_ucMode; }
    void SetMode(std::uint8_t ucMode) { m_ucMode = ucMode; }
    bool IsBrowsing() const { return m_ucMode == BrowseSell || m_ucMode == BrowseBuy; }
    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool bOpen) { m_bOpen = bOpen; }

    // The title: at most 28 bytes of text (cut there) and the value beside it.
    void SetTitle(std::string_view kText, std::uint16_t usValue);
    std::string_view GetTitle() const;
    std::uint16_t GetTitleValue() const { return m_usTitleValue; }

    void ClearSlots();
    void ClearSlot(std::size_t uiSlot);
    const Slot& GetSlot(std::size_t uiSlot) const { return m_akSlots[uiSlot % kSlotCount]; }
    std::size_t CountFilled() const;
    // An own store's slot (items put in by the player): the bag slot it came from.
    void SetOwnSlot(std::size_t uiSlot, Item* pkItem, std::uint8_t ucBagSlot, std::uint64_t ulPrice,
                    std::uint16_t usQuantity);

    // Fills the slots from `ucCount` entries of a sell list (`uiSize` bytes); an entry that
    // does not fit, names a slot of 20 or more, or whose item cannot be made ends the
    // filling (the slots filled so far stay). Returns the entries taken.
    std::size_t FillSellEntries(const std::uint8_t* pucEntries, std::size_t uiSize, std::size_t uiCount);
    // The same for a buy list: each entry's display item is made from its id; a quantity of
    // 0 empties the slot without making an item.
    std::size_t FillBuyEntries(const std::uint8_t* pucEntries, std::size_t uiSize, std::size_t uiCount);
    // A slot's new quantity (0 empties it); slots of 20 or more change nothing.
    void SetSlotQuantity(std::size_t uiSlot, std::uint16_t usQuantity);

    // The open request's body: the 30-byte title, (count << 1) | kind (1 sell, 0 buy),
    // then per filled slot below `uiUsable` {bag slot, store slot, price low, price high,
    // quantity (buy stores; 0 in a sell store)}. A slot whose bag slot is above 144 gives
    // no body at all (empty): a list cut short would disagree with its count.
    std::vector<std::uint8_t> BuildOpenBody(std::size_t uiUsable = kSlotCount) const;
    // The sum of quantity x price over the filled slots (what a buy store may spend).
    std::uint64_t BuyTotal() const;

private:
    std::array<Slot, kSlotCount> m_akSlots{};
    std::array<char, kTitleSize + 1> m_acTitle{};
    std::uint16_t m_usTitleValue = 0;
    std::uint8_t m_ucMode = BrowseSell;
    bool m_bOpen = false;
};
