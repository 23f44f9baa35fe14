// The NPC shop lists are filled from server messages of any length: the shop tables (3-byte
// entries), the repurchase list's item records and the soul-stone prices. Whatever the
// bytes, no list grows past its bound and no reader goes past the message. The first input
// byte chooses the reader; the rest is the message body. The demo item tables give every
// item class.

#include "data/ItemInfoTab.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzTarget.h"
#include "windows/items/NpcShopLists.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace npc_shop_lists_target {

namespace {

bool LoadShopItems() {
    bool written = false;
    fuzzing::UseDemoData(false, written);
    return written && ItemInfoTab::Load("ResSystem\\ItemInfo.zrn") &&
           ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn");
}

void CheckBounds() {
    for (const ShopEntryList* list : {&NpcShopLists::GetShopWeaponList(), &NpcShopLists::GetShopArmorList(),
                                      &NpcShopLists::GetShopGoodsList(), &NpcShopLists::GetNpcItemListA(),
                                      &NpcShopLists::GetNpcItemListB(), &NpcShopLists::GetSkillShopSpecialList()}) {
        if (list->GetCount() > ShopEntryList::kCapacity) {
            std::abort();
        }
    }
    if (NpcShopLists::GetShopItemObjectCount() > NpcShopLists::kRepurchaseCapacity) {
        std::abort();
    }
    for (std::size_t i = 0; i < NpcShopLists::GetShopItemObjectCount(); ++i) {
        if (!NpcShopLists::GetShopItemObject(i)) {
            std::abort();
        }
    }
}

bool ShopItemsLoaded() {
    static const bool loaded = LoadShopItems();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 32768, [] { ShopItemsLoaded(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (!ShopItemsLoaded() || size < 1) {
        return 0;
    }
    const std::uint8_t* body = data + 1;
    const std::size_t length = size - 1;
    const std::size_t entries = length / NpcShopLists::kShopEntrySize;
    switch (data[0] % 7) {
    case 0:
        NpcShopLists::FillNpcShopLists(body, entries);
        break;
    case 1:
        NpcShopLists::FillNpcSellLists(body, entries);
        break;
    case 2:
        NpcShopLists::FillSkillShopLists(body, entries);
        break;
    case 3:
        NpcShopLists::FillNpcGeneralList(body, entries);
        break;
    case 4:
        NpcShopLists::FillShopItemObjects(body, length);
        break;
    case 5:
        // A run of additions, each record as long as its first byte says.
        for (std::size_t at = 0; at < length;) {
            const std::size_t record = std::min<std::size_t>(length - at, std::size_t{body[at]} + 2);
            NpcShopLists::AddShopItemObject(body + at, record);
            NpcShopLists::RemoveShopItemObject(NpcShopLists::FindShopItemObject(body[at]));
            at += record;
        }
        break;
    default:
        if (length >= NpcShopLists::kSoulShopSize) {
            NpcShopLists::SetSoulShopInfo(body);
        }
        break;
    }
    CheckBounds();
    return 0;
}

} // namespace npc_shop_lists_target
