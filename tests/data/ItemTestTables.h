#pragma once
// Item tables for the item model's tests: ItemInfo and ItemViewInfo rows from specs
// (one item of every class by default, ids 100 + class), the charged effects and the
// mini house, written with the .zrn writer into a private data root and loaded.

#include "data/ChargedEffectTable.h"
#include "data/DataTableRegistry.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/ItemStorage.h"
#include "data/MiniHouseTable.h"
#include "data/WeaponTitleTable.h"
#include "engine/core/NiRefObject.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ItemRowSpec {
    std::uint16_t m_usId;
    std::string m_kIndexName;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiMaxStack = 1;
    std::uint32_t m_uiEquipSlot = 255;
    std::uint8_t m_ucStyle = 0;
    std::uint32_t m_uiWeaponKind = 0;
    std::uint32_t m_uiItemType = 0;
};

constexpr std::uint16_t kClassItem = 100; // the item of class c has id 100 + c

inline std::vector<ItemRowSpec> OneItemOfEveryClass() {
    std::vector<ItemRowSpec> rows;
    for (std::uint32_t c = 0; c <= 38; ++c) {
        rows.push_back({static_cast<std::uint16_t>(kClassItem + c), "Class" + std::to_string(c), c,
                        c <= 3 ? 99u : 1u});
    }
    return rows;
}

class ItemTablesTest : public ::testing::Test {
protected:
    void SetUp() override { m_uiLiveObjects = NiRefObject::GetLiveObjectCount(); }
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        ItemStorage::Instance().FreeHighPages();
        for (std::uint8_t page = 0; page < ItemStorage::kFixedPages; ++page) {
            ItemStorage::Instance().ClearPage(page);
        }
        ClearChargedEffects();
        ReleaseDataTables();
        // Every item the test made is gone with the containers.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveObjects);
    }

    void LoadItems(std::vector<ItemRowSpec> rows = OneItemOfEveryClass()) {
        ZrnWriter info(ItemInfoTab::kTableId);
        ZrnWriter view(ItemViewInfoTab::kTableId);
        for (const ItemRowSpec& spec : rows) {
            ZrnRowBuilder row(400);
            row.U16(0, spec.m_usId)
                .Text(2, 32, spec.m_kIndexName)
                .Text(34, 64, spec.m_kIndexName)
                .U32(98, spec.m_uiItemType)
                .U32(102, spec.m_uiClass)
                .U32(106, spec.m_uiMaxStack)
                .U32(110, spec.m_uiEquipSlot)
                .U8(122, spec.m_ucStyle)
                .U32(232, spec.m_uiWeaponKind);
            info.AddRow(row);
            ZrnRowBuilder viewRow(64);
            viewRow.U16(0, spec.m_usId).Text(2, 32, spec.m_kIndexName);
            view.AddRow(viewRow);
        }
        m_kRoot.Write("ResSystem/ItemInfo.zrn", info);
        m_kRoot.Write("ResSystem/ItemViewInfo.zrn", view);
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        BuildItemNameIndex();
    }

    struct ChargedSpec {
        std::uint16_t m_usId;
        std::string m_kName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiValue;
    };
    void LoadChargedEffects(const std::vector<ChargedSpec>& rows) {
        ZrnWriter writer(ChargedEffectTable::kTableId);
        for (const ChargedSpec& spec : rows) {
            ZrnRowBuilder row(64);
            row.U16(0, spec.m_usId).Text(2, 32, spec.m_kName).U32(36, spec.m_uiKind).U32(40, spec.m_uiValue);
            writer.AddRow(row);
        }
        m_kRoot.Write("ResSystem/ChargedEffect.zrn", writer);
        ASSERT_TRUE(ChargedEffectTable::Load("ResSystem\\ChargedEffect.zrn"));
    }
    // An active charged effect of the row id.
    static void Activate(std::uint16_t effectId, std::uint32_t key) {
        ChargedEffectRecord record;
        record.m_uiKey = key;
        record.m_usEffectId = effectId;
        AddChargedEffect(record);
    }

    DataTestRoot m_kRoot;
    std::uint32_t m_uiLiveObjects = 0;
};

// Record bytes: the item id, then the attribute bytes.
inline ItemRecord MakeRecord(std::uint16_t id, const std::vector<std::uint8_t>& attributes = {}) {
    ItemRecord record;
    record.SetItemId(id);
    for (std::size_t i = 0; i < attributes.size() && i < ItemRecord::kAttributeSize; ++i) {
        record.m_aucBytes[ItemRecord::kAttributeOffset + i] = attributes[i];
    }
    return record;
}

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
// A slot record: attribute length, location, item id, attribute block.
inline std::vector<std::uint8_t> SlotRecord(std::uint16_t location, std::uint16_t id,
                                            const std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(block.size()),
                                       static_cast<std::uint8_t>(location),
                                       static_cast<std::uint8_t>(location >> 8),
                                       static_cast<std::uint8_t>(id),
                                       static_cast<std::uint8_t>(id >> 8)};
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}
#pragma GCC diagnostic pop

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
inline void Append(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}
#pragma GCC diagnostic pop
