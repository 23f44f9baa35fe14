#pragma once
// What the item working windows' tests share: the game screen with the data tables loaded
// before its windows are made (they read the game constants then), bag items made from a
// record, a drag of a bag slot onto a window's slot, and the demo texts by id.

#include "data/DataFileCheckList.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/DropContents.h"
#include "ui/RkWin.h"

#include <cstdint>
#include <memory>
#include <string>

// A demo potion: no upgrade limit, no random options.
inline constexpr std::uint16_t kWorkPotionId = 211;

// An item of the id with its first attribute byte (a stack's count, a weapon's upgrade
// level) in bag slot `slot`; the bag's own item.
inline Item* WorkBagItem(std::uint16_t id, std::uint8_t ucFirst, std::uint32_t slot) {
    ItemRecord kRecord;
    kRecord.SetItemId(id);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = ucFirst;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
    return ItemContainer::Instance().GetBagItem(slot);
}

// A drag of bag slot `slot` (or of another source kind) dropped on the window.
inline bool WorkDrop(RkWin* pkSlot, std::uint32_t slot, std::int32_t iFrom = 0) {
    DropContents kContents;
    kContents.m_iLocation = iFrom;
    kContents.m_iSlot = static_cast<std::int32_t>(slot);
    kContents.m_iKind = DropContents::KIND_ITEM;
    kContents.m_pkItem = ItemContainer::Instance().GetBagItem(slot);
    RkWinDrop kDrag{nullptr, &kContents};
    return pkSlot && pkSlot->CanDropHere(&kDrag, 0, 0);
}

inline std::string WorkText1(std::uint32_t id) {
    return TextData::GetText(id) ? TextData::GetText(id) : "?";
}
inline std::string WorkText3(std::uint32_t id) {
    return TextData3::GetText(id) ? TextData3::GetText(id) : "?";
}

class ItemWorkTest : public CharacterWinTest {
protected:
    void BeforeWindows() override {
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
    }
    // The real inventory instead of its stand-in (for the windows it opens or feeds).
    static void WithRealInventory() {
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [made = services.m_kMakeWindow](const GameWinRequest& request) -> RkWin* {
            return request.m_eClass == GameWinClass::InventoryWin ? MakeGameWindow(request) : made(request);
        };
    }
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        CharacterWinTest::TearDown();
    }
};

// The same with the effect manager made before the windows (the windows that play a scene
// need theirs to be made) and the scenes running on the test's frame clock `m_fNow`.
class ItemWorkSceneTest : public ItemWorkTest {
protected:
    void BeforeWindows() override {
        ItemWorkTest::BeforeWindows();
        m_upEffects = std::make_unique<EffectMgr>();
        m_upEffects->Initialize();
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
    }
    void TearDown() override {
        ItemWorkTest::TearDown();
        m_upEffects.reset();
        GetDataServices().m_kApplicationTime = nullptr;
    }

    std::unique_ptr<EffectMgr> m_upEffects;
    float m_fNow = 100.0f;
};
