// Item records come from the server, inside messages of any length: whatever the bytes,
// the factory and the list readers must refuse what does not fit and never read past the
// message or the 103-byte record. The first input byte chooses the reader; the rest is
// the message. The demo item tables give every item class.

#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemPageRecordList.h"
#include "data/ItemStorage.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace item_records_target {

namespace {

bool LoadDemoItems() {
    bool written = false;
    fuzzing::UseDemoData(false, written);
    return written && ItemInfoTab::Load("ResSystem\\ItemInfo.zrn") &&
           ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
}

// Reads every query of the item, so that a field outside the record shows.
std::uint64_t Touch(const Item* item) {
    if (!item) {
        return 0;
    }
    std::uint64_t sum = item->GetCount() + item->GetUpgradeLevel() + item->GetCardSerial() +
                        item->GetCardValue2() + Item::GetBelongState(item) +
                        item->ReadExpiryTime().value_or(0);
    for (const ItemOptionBlock block : {item->GetRandomOptionBlock(), item->GetBaseOptionBlock()}) {
        for (int i = 0; i < block.GetCount(); ++i) {
            sum += block.GetKind(i) + block.GetValue(i);
        }
    }
    if (item->GetItemClass() == 5) {
        const auto* weapon = static_cast<const ItemWeapon*>(item);
        for (int i = 0; i < 256; ++i) {
            sum += weapon->GetSocketValue(static_cast<std::uint8_t>(i));
        }
        sum += weapon->GetMakerName().size();
    } else if (item->GetItemClass() == 13) {
        const auto* bind = static_cast<const ItemBind*>(item);
        for (int i = 0; i < bind->GetEntryCount(); ++i) {
            sum += bind->GetEntry(i)[ItemBind::kEntrySize - 1];
        }
    } else if (item->GetItemClass() == 15) {
        const auto* chest = static_cast<const ItemChest*>(item);
        for (int i = 0; i < chest->GetEntryCount(); ++i) {
            sum += chest->GetEntry(i)[ItemChest::kEntrySize - 1];
        }
    }
    return sum;
}

// Walks a run of records the way the list readers do.
void WalkRecords(const std::uint8_t* data, std::size_t size, bool packed) {
    std::size_t offset = 0;
    while (offset < size) {
        int consumed = 0;
        std::uint16_t location = 0;
        NiPointer<Item> item =
            packed ? ItemFactory::CreateFromPacked(data + offset, size - offset, &consumed)
                   : ItemFactory::CreateFromSlotRecord(data + offset, size - offset, &location,
                                                       &consumed);
        if (consumed == ItemFactory::kTruncated) {
            if (item) {
                std::abort(); // a refused record makes no item
            }
            return;
        }
        if (consumed <= 0 || static_cast<std::size_t>(consumed) > size - offset) {
            std::abort(); // every record moves the walk on, inside the message
        }
        volatile std::uint64_t sum = Touch(item);
        (void)sum;
        offset += static_cast<std::size_t>(consumed);
    }
}

bool DemoItemsLoaded() {
    static const bool loaded = LoadDemoItems();
    return loaded;
}

} // namespace

// Longest input: one message body (at most 32765 bytes) after the choice.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 32768, [] { DemoItemsLoaded(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (!DemoItemsLoaded() || size < 1) {
        return 0;
    }
    const std::uint8_t* message = data + 1;
    const std::size_t length = size - 1;
    switch (data[0] % 5) {
    case 0:
        WalkRecords(message, length, true);
        break;
    case 1:
        WalkRecords(message, length, false);
        break;
    case 2: {
        const int read = ItemContainer::Instance().ApplyItemList(message, length);
        if (read < 0 || static_cast<std::size_t>(read) > length) {
            std::abort();
        }
        ItemContainer::Instance().ClearAll();
        break;
    }
    case 3:
        ItemStorage::Instance().ApplyStorageList(message, length);
        ItemStorage::Instance().FreeHighPages();
        break;
    default:
        ItemPageRecordList::Instance().ApplyListMessage(message, length);
        break;
    }
    return 0;
}

} // namespace item_records_target
