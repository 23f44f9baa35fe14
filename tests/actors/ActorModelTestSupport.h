#pragma once
// Fixture of the model cache and character shape tests: engine libraries, a DDS-reading
// image converter, a private data root with the class folders of line 1 (Fighter, both
// genders) written by the character model generator, and the tables the cache reads.

#include "actors/ActorModelCache.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The first texturing property's base texture below an object, depth first.
inline NiTexture* ModelCacheBaseTexture(NiAVObject* object) {
    if (!object) {
        return nullptr;
    }
    if (auto* texturing =
            static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING))) {
        if (NiTexture* texture = texturing->GetBaseTexture()) {
            return texture;
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiTexture* texture = ModelCacheBaseTexture(node->GetAt(i))) {
                return texture;
            }
        }
    }
    return nullptr;
}

// Whether the object's base map is still the one its generated model file carries (the
// body's flat colour), not a texture the cache put on it.
inline bool ModelCacheKeepsFileTexture(NiAVObject* object) {
    const auto* texture = NiDynamicCast<NiSourceTexture>(ModelCacheBaseTexture(object));
    const NiPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
    return pixels && pixels->GetPixels() &&
           std::equal(charmodel::kBodyTextureColour, charmodel::kBodyTextureColour + 3,
                      pixels->GetPixels());
}

// A 43-byte shape record with every position empty and every level 0; Put fills one.
struct ShapeTestRecord {
    ShapeTestRecord() {
        std::fill(m_aucBytes, m_aucBytes + 40, std::uint8_t{0xFF});
    }
    void Put(int position, std::uint16_t id) {
        m_aucBytes[2 * position] = static_cast<std::uint8_t>(id);
        m_aucBytes[2 * position + 1] = static_cast<std::uint8_t>(id >> 8);
    }
    std::uint8_t m_aucBytes[43] = {};
};

inline std::vector<std::uint8_t> ModelCacheTable(std::uint32_t tableId, const std::vector<ZrnRowBuilder>& rows) {
    ZrnWriter writer(tableId);
    for (const ZrnRowBuilder& row : rows) {
        writer.AddRow(row);
    }
    return writer.Build();
}

// Engine libraries, a DDS-reading image converter, a private data root with the class
// folders of line 1 (Fighter, both genders) and the tables the cache reads.
class ModelCacheFixture : public ::testing::Test {
protected:
    // Tables a derived fixture loaded, released before the engine goes.
    virtual void ReleaseExtraTables() {}
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_pkRoot = std::make_unique<TestDataRoot>("model_cache");
        DataFileCheckList::Instance().Reset();
        for (bool male : {true, false}) {
            for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", male)) {
                m_pkRoot->WriteBytes(file.m_kPath, file.m_kBytes);
            }
        }
        m_pkRoot->WriteBytes("ResCtrl/CharDamageShake.nif", charmodel::BuildDamageShakeNif());
        std::vector<ZrnRowBuilder> classes;
        for (std::uint8_t i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, i).Text(5, 16, i == 1 ? "Fighter" : i == 6 ? "Cleric" : "");
            classes.push_back(row);
        }
        Write("ClassName", CharClass::kTableId, classes);
        ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
        ZrnRowBuilder basic(44);
        basic.U32(0, 0).U8(4, 2).U8(5, 3);
        Write("ChrBasicEquip", ChrBasicEquipTab::kTableId, {basic});
        ASSERT_TRUE(ChrBasicEquipTab::Load("ResSystem\\ChrBasicEquip.zrn"));
        // Mobs: 1 with its info row (scale 1500) and a texture, 2 without an info row and
        // with the texture "-", 3 without a view row.
        ZrnRowBuilder info1(120);
        info1.U16(0, 1).U32(83, 1500);
        ZrnRowBuilder info3(120);
        info3.U16(0, 3).U32(83, 1000);
        Write("MobInfo", MobInfoTab::kTableId, {info1, info3});
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        ZrnRowBuilder view1(200);
        view1.U16(0, 1).Text(34, 32, "Fighter-m").Text(66, 32, "Fighter-m-face001");
        ZrnRowBuilder view2(200);
        view2.U16(0, 2).Text(34, 32, "Fighter-m").Text(66, 32, "-");
        Write("MobViewInfo", MobViewInfoTab::kTableId, {view1, view2});
        ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
        ZrnRowBuilder pet(80);
        pet.U32(0, 9).Text(4, 32, "Puppy");
        Write("PupMain", PetMainTab::kTableId, {pet});
        ASSERT_TRUE(PetMainTab::Load("ResSystem\\PupMain.zrn"));
        ZrnRowBuilder petView(200);
        petView.Text(0, 32, "Puppy").Text(96, 32, "Fighter-f").Text(128, 32, "-").U16(160, 1500);
        Write("PupView", PetViewTab::kTableId, {petView});
        ASSERT_TRUE(PetViewTab::Load("ResSystem\\PupView.zrn"));
        // Item view 50: "_Cape" (shared) and 51: "Sword" (by gender).
        ZrnRowBuilder cape(400);
        cape.U16(0, 50).Text(2, 32, "Cape").Text(170, 32, "_Cape").Text(202, 32, "_Cape");
        ZrnRowBuilder sword(400);
        sword.U16(0, 51).Text(2, 32, "Sword").Text(170, 32, "Sword").Text(202, 32, "Sword");
        Write("ItemViewInfo", ItemViewInfoTab::kTableId, {cape, sword});
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
    }
    void TearDown() override {
        m_pkCache.reset();
        ReleaseExtraTables();
        CharClass::ReleaseInstance();
        ChrBasicEquipTab::ReleaseInstance();
        MobInfoTab::ReleaseInstance();
        MobViewInfoTab::ReleaseInstance();
        PetMainTab::ReleaseInstance();
        PetViewTab::ReleaseInstance();
        ItemViewInfoTab::ReleaseInstance();
        m_pkRoot.reset();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    void Write(const std::string& name, std::uint32_t tableId, const std::vector<ZrnRowBuilder>& rows) {
        m_pkRoot->WriteBytes("ResSystem/" + name + ".zrn", ModelCacheTable(tableId, rows));
    }
    void Remove(const std::string& path) {
        std::filesystem::remove(m_pkRoot->Root() / path);
        platform::PathResolver::Instance().ForgetListings();
    }

    std::unique_ptr<TestDataRoot> m_pkRoot;
    std::unique_ptr<ActorModelCache> m_pkCache;
};

