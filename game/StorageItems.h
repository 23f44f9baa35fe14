#pragma once
// The items of a shared storage as a storage message lists them: item records in storage
// form, each with its 16-bit location (kind in the top 6 bits, slot in the low 10). The
// items are counted references: windows showing them take references of their own.

#include "data/Item.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

using StorageItems = std::vector<std::pair<std::uint16_t, NiPointer<Item>>>;

// Reads `uiCount` records from `uiSize` bytes into `kItems` (emptied first), keeping the
// items of location kind `usKind` in slots below `usSlots`; the others are dropped. False
// when a record does not fit in the bytes (the items read before it stay).
bool ReadStorageItems(const std::uint8_t* pucRecords, std::size_t uiSize, std::size_t uiCount,
                      std::uint16_t usKind, std::uint16_t usSlots, StorageItems& kItems);
