/*
 * Walks back-to-back storage records of varying length, each starting where the factory stopped
 * reading the last.
 */
#include "game/StorageItems.h"

#include "data/ItemFactory.h"

bool ReadStorageItems(const std::uint8_t* pucRecords, std::size_t uiSize, std::size_t uiCount,
                      std::uint16_t usKind, std::uint16_t usSlots, StorageItems& kItems) {
    kItems.clear();
    std::size_t uiAt = 0;
    for (std::size_t i = 0; i < uiCount; ++i) {
        if (uiAt >= uiSize) {
            return false;
        }
        std::uint16_t usLocation = 0xFFFF;
        int iConsumed = 0;
        NiPointer<Item> spItem =
            ItemFactory::CreateFromStorageRecord(pucRecords + uiAt, uiSize - uiAt, &usLocation, &iConsumed);
        // Without a positive length the next record cannot be found.
        if (iConsumed <= 0) {
            return false;
        }
        uiAt += static_cast<std::size_t>(iConsumed);
        // Location 0x0C05 splits into kind 3 and slot 5. Filtered records still advance uiAt.
        const std::uint16_t usSlot = usLocation & 0x3FF;
        if (spItem && (usLocation >> 10) == usKind && usSlot < usSlots) {
            kItems.emplace_back(usSlot, spItem);
        }
    }
    return true;
}
