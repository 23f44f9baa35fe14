/*
 * Finds the time-limited items by walking the containers anew on each call; nothing is cached.
 * Counting and indexing share that walk, so a count from CountTimedItems fits GetTimedItem as long
 * as the items have not changed in between.
 */
#include "data/TimedItems.h"

#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kTimedGrade = 4;
constexpr std::size_t kTimedGradeAt = 118;
// Sixteen characters of "YYYY-MM-DD HH:MM" and the terminator.
constexpr std::size_t kDateChars = 17;

// Equipment and bag; with `bHouse` the mini house's arrays after them.
std::vector<Item*> TimedItemsOf(bool bHouse) {
    std::vector<Item*> kItems;
    const ItemContainer& kContainer = ItemContainer::Instance();
    const auto take = [&kItems](Item* pkItem) {
        if (pkItem && IsTimedItem(*pkItem)) {
            kItems.push_back(pkItem);
        }
    };
    for (std::uint32_t i = 0; i < ItemContainer::kEquipSlots; ++i) {
        take(kContainer.GetEquipItem(i));
    }
    for (std::uint32_t i = 0; i < ItemContainer::kBagSlots; ++i) {
        take(kContainer.GetBagItem(i));
    }
    if (bHouse) {
        // One index runs on through both mini house arrays.
        for (std::uint32_t i = 0; i < ItemContainer::kMiniHouseSlots + ItemContainer::kMiniHouseItemSlots; ++i) {
            take(kContainer.GetMiniHouseItem(i));
        }
    }
    return kItems;
}

} // namespace

void FormatPackedDateTime(std::uint32_t uiDate, char* pcBuffer, std::size_t uiSize) {
    if (!pcBuffer || uiSize < kDateChars) {
        return;
    }
    if ((uiDate & 0xFF) == 0xFF) {
        pcBuffer[0] = '\0';
        return;
    }
    // 0x3C6A2518 gives "2024-05-17 13:30": the low byte 0x18 is 24, and the higher bits hold 5,
    // 17, 13 and 30. The fields are not range-checked; a minute above 99 takes a 17th character,
    // which snprintf cuts off in a 17-byte buffer.
    std::snprintf(pcBuffer, uiSize, "%04u-%02u-%02u %02u:%02u", (uiDate & 0xFF) + 2000, (uiDate >> 8) & 0x1F,
                  (uiDate >> 13) & 0x3F, (uiDate >> 19) & 0x3F, (uiDate >> 25) & 0x7F);
}

bool IsTimedItem(const Item& kItem) {
    if (kItem.GetInfo().U32(kTimedGradeAt) != kTimedGrade) {
        return false;
    }
    const std::optional<std::uint32_t> oTerm = kItem.ReadExpiryTime();
    // A missing expiry value counts as year 0 and so as not timed.
    const std::uint32_t uiYear = oTerm ? (*oTerm & 0xFF) : 0;
    return uiYear != 0 && uiYear != 0xFF;
}

std::size_t CountTimedItems() {
    return TimedItemsOf(false).size();
}

Item* GetTimedItem(std::size_t n) {
    const std::vector<Item*> kItems = TimedItemsOf(false);
    return n < kItems.size() ? kItems[n] : nullptr;
}

std::vector<Item*> CollectAllTimedItems() {
    return TimedItemsOf(true);
}

std::size_t CountAllTimedItems() {
    return TimedItemsOf(true).size();
}
