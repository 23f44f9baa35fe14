/*
 * Turns item records, from message bytes or built in memory, into objects of the class that the
 * item's data row names. The byte readers meet in ReadRecord, which looks up the row, measures the
 * attribute block, copies it into an ItemRecord cut to capacity, and has MakeItemOfClass construct
 * the object. They also report how many bytes the record took, or kTruncated, so that a caller can
 * walk a list even past records that yield no item. CreateFromInfo and CreateById skip the parsing
 * and start from a record or a bare id. A null result therefore does not by itself mean a failed
 * read: an empty slot gives null too.
 */
#include "data/ItemFactory.h"

#include "data/ItemClasses.h"

#include <algorithm>
#include <cstring>

namespace ItemFactory {

namespace {

constexpr std::uint32_t kLastItemClass = 38;
// Lies inside the table's range but has no item type, so it is tested for separately wherever the
// class is checked.
constexpr std::uint32_t kNoSubclass = 32;

// Fixed block sizes by class; -1 for the classes whose size is read from the block.
constexpr int kFixedBlockSize[kLastItemClass + 1] = {
    1, 2, 4, 2,  -1, -1, -1, -1, -1, 36, 8, 1, 1,  -1, 1, -1, 1,  0, 4,  1,
    1, 2, 1, 19, 4,  1,  4,  4,  1,  12, 9, 5, -1, 1,  1, 2,  26, 4, -1,
};

// Where the random-option head lies in the block of the option classes, and the fixed
// part before the entries; 0 for other classes.
std::size_t OptionHeadOffset(std::uint32_t itemClass) {
    // The head byte sits directly after the fixed part: class 5 has 64 fixed bytes, its head at
    // offset 64 and its entries from offset 65.
    switch (itemClass) {
    case 4:
        return 37;
    case 5:
        return 64;
    case 6:
    case 7:
    case 8:
    case 38:
        return 12;
    default:
        return 0;
    }
}

// Copies the block into the record as the class keeps it. Lists longer than the record
// holds are cut to what fits, and the stored count says so.
void CopyBlock(std::uint32_t itemClass, const std::uint8_t* block, int blockSize,
               ItemRecord& record) {
    std::uint8_t* out = record.m_aucBytes + ItemRecord::kAttributeOffset;
    switch (itemClass) {
    // These classes have a one-byte block that is consumed from the message but not kept in the
    // record.
    case 11:
    case 16:
    case 28:
        return;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 38: {
        const std::size_t head = OptionHeadOffset(itemClass);
        // The head packs the entry count above a flag in bit 0, so 0x07 means three entries with
        // the flag set.
        const int count = std::min(block[head] >> 1, ItemOptionBlock::kMaxEntries);
        const std::size_t length = head + 1 + ItemOptionBlock::kEntrySize * count;
        std::memcpy(out, block, length);
        // Must follow the copy, which brings in the sender's count. The head is packed again with
        // the count that was really stored, so later readers do not run past the entries, and bit
        // 0 is preserved.
        out[head] = static_cast<std::uint8_t>(count << 1 | (block[head] & 1));
        return;
    }
    case 13: {
        // Here the whole first byte is the count, with no flag bits to keep.
        const int count = std::min<int>(block[0], ItemBind::kMaxEntries);
        std::memcpy(out, block, 1 + ItemBind::kEntrySize * count);
        out[0] = static_cast<std::uint8_t>(count);
        return;
    }
    case 15: {
        // Only the low four bits are the count: 0x35 means five entries, and the upper 0x30 is
        // carried over unchanged below.
        const int count = std::min(block[0] & 0x0F, ItemChest::kMaxEntries);
        std::memcpy(out, block, 1 + ItemChest::kEntrySize * count);
        out[0] = static_cast<std::uint8_t>((block[0] & 0xF0) | count);
        return;
    }
    default:
        // Only classes with a fixed size get here. The largest is 36 bytes, for class 9, and the
        // record must have room for that after its attribute offset.
        std::memcpy(out, block, static_cast<std::size_t>(blockSize));
        return;
    }
}

std::uint16_t ReadU16(const std::uint8_t* bytes) {
    // Low byte first, read bytewise so that alignment does not matter: 0x34 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// The procedure the three record readers share. `headerSize` bytes precede the block;
// `skipLength` is what an unusable record occupies (by its length byte, or just the
// header for packed records).
Item* ReadRecord(std::uint16_t id, const std::uint8_t* block, std::size_t available, int headerSize,
                 int skipLength, int* consumed) {
    int used = headerSize;
    Item* item = nullptr;
    const ItemInfo info = GetItemInfo(id);
    // An empty slot is the header alone; no block follows it and the length byte is not consulted.
    if (id == kNoItemId) {
        used = headerSize;
    } else if (!info) {
        used = skipLength;
    } else {
        const std::uint32_t itemClass = info.GetItemClass();
        const int blockSize = GetAttributeBlockSize(itemClass, block, available);
        // Has to precede the size test. GetAttributeBlockSize also answers -1 for these classes,
        // and a record that can be skipped would otherwise be reported as truncated and end the
        // caller's walk.
        if (itemClass > kLastItemClass || itemClass == kNoSubclass) {
            used = skipLength;
        } else if (blockSize < 0 || static_cast<std::size_t>(blockSize) > available) {
            used = kTruncated;
        } else {
            ItemRecord record;
            record.SetItemId(id);
            CopyBlock(itemClass, block, blockSize, record);
            item = MakeItemOfClass(itemClass, record);
            // Uses the full block size from the message, not the shortened copy, so the next
            // record is found at the right place even when entries were cut.
            used = headerSize + blockSize;
        }
    }
    // Catches a skip length that reaches past the data. A constructed item cannot be lost here,
    // because its block was already checked against the available bytes.
    if (used != kTruncated && static_cast<std::size_t>(used - headerSize) > available) {
        used = kTruncated;
    }
    if (consumed) {
        *consumed = used;
    }
    return item;
}

Item* ReadSlotRecord(const std::uint8_t* record, std::size_t size, std::uint16_t* location,
                     int* consumed) {
    // The location is filled in before the header check, so a caller can learn it from a record
    // that is otherwise too short. It is 0xFFFF when even those three bytes are absent.
    if (location) {
        *location = record && size >= 3 ? ReadU16(record + 1) : 0xFFFF;
    }
    if (!record || size < static_cast<std::size_t>(kSlotHeaderSize)) {
        if (consumed) {
            *consumed = kTruncated;
        }
        return nullptr;
    }
    // The first byte gives the length after the header, which lets a record with an unknown id be
    // stepped over: a value of 10 skips the header and ten more bytes.
    const int skip = kSlotHeaderSize + record[0];
    return ReadRecord(ReadU16(record + 3), record + kSlotHeaderSize, size - kSlotHeaderSize,
                      kSlotHeaderSize, skip, consumed);
}

} // namespace

int GetAttributeBlockSize(std::uint32_t itemClass, const std::uint8_t* block,
                          std::size_t available) {
    // Also protects the table lookup below from an index above 38.
    if (itemClass > kLastItemClass || itemClass == kNoSubclass) {
        return -1;
    }
    const int fixed = kFixedBlockSize[itemClass];
    if (fixed >= 0) {
        return fixed;
    }
    if (itemClass == 13 || itemClass == 15) {
        // The count byte itself must be present before the size can be worked out. The result may
        // still exceed the available bytes; ReadRecord compares the two.
        if (available < 1) {
            return -1;
        }
        return itemClass == 13 ? 1 + static_cast<int>(ItemBind::kEntrySize) * block[0]
                               : 1 + static_cast<int>(ItemChest::kEntrySize) * (block[0] & 0x0F);
    }
    const std::size_t head = OptionHeadOffset(itemClass);
    // The head byte must be readable, so class 5 needs at least 65 bytes here.
    if (available <= head) {
        return -1;
    }
    // The fixed part, the head byte and the entries: class 5 with a head of 0x07 gives 64 + 1 + 3
    // * kEntrySize.
    return static_cast<int>(head) + 1 +
           static_cast<int>(ItemOptionBlock::kEntrySize) * (block[head] >> 1);
}

// Returns a new object, or null for class 32 and anything above 38. A new item class needs a case
// here as well as an entry in the size table, and a head offset if it carries random options.
Item* MakeItemOfClass(std::uint32_t itemClass, const ItemRecord& record) {
    switch (itemClass) {
    case 0:
        return new ItemByteLot(record);
    case 1:
        return new ItemWordLot(record);
    case 2:
        return new ItemDwrdLot(record);
    case 3:
        return new ItemQuest(record);
    case 4:
        return new ItemAmulet(record);
    case 5:
        return new ItemWeapon(record);
    case 6:
        return new ItemArmor(record);
    case 7:
        return new ItemShield(record);
    case 8:
        return new ItemBoot(record);
    case 9:
        return new ItemFurniture(record);
    case 10:
        return new ItemDecoration(record);
    case 11:
        return new ItemSkillScroll(record);
    case 12:
        return new ItemRecallScroll(record);
    case 13:
        return new ItemBind(record);
    case 14:
        return new ItemUpgradeSource(record);
    case 15:
        return new ItemChest(record);
    case 16:
        return new ItemWeaponTitleLicense(record);
    case 17:
        return new ItemKQ(record);
    case 18:
        return new ItemHouseSkin(record);
    case 19:
        return new ItemUpRed(record);
    case 20:
        return new ItemUpBlue(record);
    case 21:
        return new ItemKQStep(record);
    case 22:
        return new ItemFeed(record);
    case 23:
        return new ItemRiding(record);
    case 24:
        return new ItemAmount(record);
    case 25:
        return new ItemUpGold(record);
    case 26: {
        auto* item = new ItemCostumeWeapon(record);
        // The two costume classes, 26 and 37, need this second step after construction; every path
        // that creates items gets it by coming through here.
        item->InitMaxDurability();
        return item;
    }
    case 27:
        return new ItemChargedAction(record);
    case 28:
        return new ItemGBCoin(record);
    case 29:
        return new ItemCapsule(record);
    case 30:
        return new ItemCollectCloseCard(record);
    case 31:
        return new ItemCollectOpenCard(record);
    case 33:
        return new ItemNoEffect(record);
    case 34:
        return new ItemEnchant(record);
    case 35:
        return new ItemActiveskill(record);
    case 36:
        return new ItemPet(record);
    case 37: {
        auto* item = new ItemCostumeShield(record);
        item->InitMaxDurability();
        return item;
    }
    case 38:
        return new ItemBracelet(record);
    default:
        return nullptr;
    }
}

Item* CreateFromPacked(const std::uint8_t* record, std::size_t size, int* consumed) {
    if (!record || size < static_cast<std::size_t>(kPackedHeaderSize)) {
        if (consumed) {
            *consumed = kTruncated;
        }
        return nullptr;
    }
    // Packed records have no length byte, so an unknown id can only be skipped by its header, and
    // whatever follows is then read as the next record.
    return ReadRecord(ReadU16(record), record + kPackedHeaderSize, size - kPackedHeaderSize,
                      kPackedHeaderSize, kPackedHeaderSize, consumed);
}

Item* CreateFromSlotRecord(const std::uint8_t* record, std::size_t size, std::uint16_t* location,
                           int* consumed) {
    return ReadSlotRecord(record, size, location, consumed);
}

Item* CreateFromStorageRecord(const std::uint8_t* record, std::size_t size, std::uint16_t* location,
                              int* consumed) {
    return ReadSlotRecord(record, size, location, consumed);
}

// The record is taken as it is, without a size check or cutting of lists, so it must already have
// the layout that CopyBlock produces.
Item* CreateFromInfo(const ItemRecord* record) {
    if (!record || record->GetItemId() == kNoItemId) {
        return nullptr;
    }
    const ItemInfo info = GetItemInfo(record->GetItemId());
    if (!info) {
        return nullptr;
    }
    return MakeItemOfClass(info.GetItemClass(), *record);
}

Item* CreateById(std::uint16_t id) {
    ItemRecord record;
    record.SetItemId(id);
    const ItemInfo info = GetItemInfo(id);
    if (info && info.GetItemClass() == 5) {
        // A new weapon gets 0xFFFF in the three u16 fields at record offsets 9, 15 and 21, six
        // bytes apart.
        for (std::size_t offset : {9u, 15u, 21u}) {
            record.m_aucBytes[offset] = 0xFF;
            record.m_aucBytes[offset + 1] = 0xFF;
        }
    }
    Item* item = CreateFromInfo(&record);
    if (item && item->GetRandomOptions()) {
        // Turns the options pointer back into an offset, which requires it to point into the
        // item's own record bytes. In the packing CopyBlock uses for a head byte, 1 is no entries
        // with the flag bit set.
        const std::size_t offset =
            static_cast<std::size_t>(item->GetRandomOptions() - item->GetRecord().m_aucBytes);
        item->GetRecord().m_aucBytes[offset] = 1;
    }
    return item;
}

} // namespace ItemFactory
