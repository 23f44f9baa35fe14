#pragma once
// The item factory: turns an item record of a server message into the Item subclass of
// the id's item class (ItemInfo.zrn), and reports how many bytes the record occupied so
// that lists of records can be walked. Record forms (little-endian):
//
//   packed record     0 u16 item id (0xFFFF none), 2 attribute block
//   slot record       0 u8 attribute length, 1 u16 location, 3 u16 item id,
//                     5 attribute block
//   storage record    the same bytes as a slot record
//
// The attribute block's size depends on the class (data/ItemClasses.h); for the classes
// with an option block, a bind list or a chest list it is read from the block itself.
// Every reader is given the bytes that remain in its message: a record that does not fit
// in them gives no item and the consumed count kTruncated, so a list walk stops there.
//
// A returned item has a reference count of 0: whoever stores it holds it; a caller that
// stores it nowhere deletes it.

#include "data/Item.h"

#include <cstddef>
#include <cstdint>

namespace ItemFactory {

// The consumed count of a record that runs past the bytes given.
constexpr int kTruncated = -1;
constexpr int kPackedHeaderSize = 2;
constexpr int kSlotHeaderSize = 5;

Item* CreateFromPacked(const std::uint8_t* record, std::size_t size, int* consumed);
// Writes the record's location first (0xFFFF when the record is too short to hold one).
Item* CreateFromSlotRecord(const std::uint8_t* record, std::size_t size, std::uint16_t* location,
                           int* consumed);
Item* CreateFromStorageRecord(const std::uint8_t* record, std::size_t size, std::uint16_t* location,
                              int* consumed);
// The subclass for a complete record already in memory; null for no record, id 0xFFFF,
// an id without ItemInfo row, class 32 or a class above 38.
Item* CreateFromInfo(const ItemRecord* record);
// A display item of the id (shops, rewards, tooltips): a zero record, weapon licences
// set to none, and the random-option head set to 1 (flag set, no entries).
Item* CreateById(std::uint16_t id);

// The subclass of an item class for a record; null for class 32 and classes above 38.
// The costume classes get their maximum durability.
Item* MakeItemOfClass(std::uint32_t itemClass, const ItemRecord& record);

// The attribute block size of the class for the block at `block` (with `available` bytes
// there); -1 when the class has no subclass or the bytes that give the size are missing.
int GetAttributeBlockSize(std::uint32_t itemClass, const std::uint8_t* block,
                          std::size_t available);

} // namespace ItemFactory
