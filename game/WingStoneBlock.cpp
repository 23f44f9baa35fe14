/*
 * Copies an item record's bytes into a block of its own and decodes saved positions from that copy
 * on request, so a block can be kept and compared with a later one.
 */
#include "game/WingStoneBlock.h"

#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"

#include <algorithm>
#include <cstring>

WingStoneBlock::WingStoneBlock(const std::uint8_t* pucBytes, std::size_t size) {
    if (pucBytes) {
        std::memcpy(m_aucBytes, pucBytes, std::min(size, kSize));
    }
}

std::optional<WingStoneBlock> WingStoneBlock::OfPlayer() {
    const ItemInfo kInfo = GetItemInfoByName(kItemName);
    const Item* pkItem = kInfo ? ItemContainer::Instance().FindItemById(kInfo.GetId()) : nullptr;
    if (!pkItem) {
        return std::nullopt;
    }
    return WingStoneBlock(pkItem->GetRecord().m_aucBytes, ItemRecord::kSize);
}

std::optional<WingStoneEntry> WingStoneBlock::GetEntry(std::size_t i) const {
    // Entry 9 starts at 3 + 90 = 93 and ends at 103, just inside the record; entry 10 would end at
    // 113 and is refused whatever the count byte says.
    const std::size_t uiAt = kFirstEntry + kEntrySize * i;
    if (i >= GetCount() || uiAt + kEntrySize > kSize) {
        return std::nullopt;
    }
    const std::uint8_t* p = m_aucBytes + uiAt;
    WingStoneEntry kEntry;
    kEntry.m_usMapId = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    // Each byte is widened to unsigned 32 bits before its shift, because a top byte of 0x80 or
    // more shifted by 24 would not fit a signed int.
    kEntry.m_uiX = std::uint32_t{p[2]} | std::uint32_t{p[3]} << 8 | std::uint32_t{p[4]} << 16 |
                   std::uint32_t{p[5]} << 24;
    kEntry.m_uiY = std::uint32_t{p[6]} | std::uint32_t{p[7]} << 8 | std::uint32_t{p[8]} << 16 |
                   std::uint32_t{p[9]} << 24;
    return kEntry;
}

bool WingStoneBlock::operator==(const WingStoneBlock& kOther) const {
    return std::memcmp(m_aucBytes, kOther.m_aucBytes, kSize) == 0;
}
