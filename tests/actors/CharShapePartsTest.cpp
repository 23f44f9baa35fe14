#include "actors/BonePartitionReCreate.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"
#include "data/ItemTables.h"
#include "data/ItemViewDummyIndex.h"
#include "effects/AttachEff.h"
#include "effects/Effect.h"
#include "effects/EffectMgr.h"
#include "world/FieldScene.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "platform/Log.h"
#include "tests/actors/ActorModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

enum PartsTestItem : std::uint16_t {
    PARTS_UPSWORD = 200,  // weapon with effect points, UpEffect key 1
    PARTS_UPCLAWS = 201,  // two-part weapon (class 18), two-part flag set, key 1
    PARTS_ARMOR = 202,    // body armour (set 1) with sub items on both shoulders
    PARTS_HAT = 203,      // hat with a sub item: entered under 27
    PARTS_LOOT = 204,     // mini monster, auto loot
    PARTS_LOOT2 = 205,    // second auto-loot mini monster
    PARTS_MAIL = 206,     // body armour, set 1, no sub items
    PARTS_COSTUME = 207,  // weapon overlay (costume weapon) with effect points, no key
};

struct PartsItemSpec {
    std::uint16_t m_usId;
    const char* m_pcName;
    std::uint32_t m_uiClass;
    std::uint32_t m_uiKind;
    std::uint32_t m_uiWeaponClass;
    std::uint8_t m_ucTwoPartFlag;
    std::uint32_t m_uiModelKind;
    const char* m_pcModel;
    std::uint16_t m_usUpEffect;
};

const PartsItemSpec kPartsItems[] = {
    {PARTS_UPSWORD, "UpSword", 5, 12, 1, 0, 1, "UpSword", 1},
    {PARTS_UPCLAWS, "UpClaws", 5, 12, 18, 1, 1, "UpClaws", 1},
    {PARTS_ARMOR, "Armor", 6, 7, 0, 0, 2, "Armor", 0},
    {PARTS_HAT, "Cap", 6, 1, 0, 0, 1, "Cap", 0},
    {PARTS_LOOT, "Looter", 6, 25, 0, 0, 1, "Looter", 0},
    {PARTS_LOOT2, "Looter2", 6, 25, 0, 0, 1, "Looter", 0},
    {PARTS_MAIL, "Mail", 6, 7, 0, 0, 2, "Mail", 0},
    {PARTS_COSTUME, "Costume", 26, 13, 1, 0, 1, "UpSword", 0},
};

class ShapePartsFixture : public ModelCacheFixture {
protected:
    void SetUp() override {
        ModelCacheFixture::SetUp();
        std::vector<ZrnRowBuilder> infos;
        std::vector<ZrnRowBuilder> views;
        for (const PartsItemSpec& spec : kPartsItems) {
            ZrnRowBuilder info(260);
            info.U16(0, spec.m_usId).Text(2, 32, spec.m_pcName).U32(102, spec.m_uiClass)
                .U32(110, spec.m_uiKind).U32(232, spec.m_uiWeaponClass)
                .U8(240, spec.m_ucTwoPartFlag);
            infos.push_back(info);
            ZrnRowBuilder view(400);
            view.U16(0, spec.m_usId).Text(2, 32, spec.m_pcName).U32(166, spec.m_uiModelKind)
                .Text(170, 32, spec.m_pcModel).Text(202, 32, spec.m_pcModel).U16(234, 1)
                .U16(238, 1).U16(278, spec.m_usUpEffect);
            views.push_back(view);
        }
        Write("ItemInfo", ItemInfoTab::kTableId, infos);
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        Write("ItemViewInfo", ItemViewInfoTab::kTableId, views);
        ItemViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        ZrnRowBuilder none(16);
        Write("ItemViewEquipTypeInfo", ItemViewEquipTypeInfoTab::kTableId, {none});
        ASSERT_TRUE(ItemViewEquipTypeInfoTab::Load("ResSystem\\ItemViewEquipTypeInfo.zrn"));
        // Level 1 names effect 5 (never shown below level 2); level 2 effect 7 and texture
        // effect 1; level 3 neither.
        ZrnRowBuilder up(40);
        up.U16(0, 1).U8(2, 5).U8(3, 7).U8(4, 255).U8(14, 1).U8(15, 1).U8(16, 255);
        Write("UpEffect", UpEffectTab::kTableId, {up});
        ASSERT_TRUE(UpEffectTab::Load("ResSystem\\UpEffect.zrn"));
        ZrnRowBuilder loot(44);
        loot.Text(0, 32, "Looter").U32(36, 1);
        ZrnRowBuilder loot2(44);
        loot2.Text(0, 32, "Looter2").U32(36, 1);
        Write("MinimonInfo", MinimonInfoTable::kTableId, {loot, loot2});
        ASSERT_TRUE(MinimonInfoTable::Load("ResSystem\\MinimonInfo.zrn"));
        // Sub items: the armour's for men on both shoulders (kind 11), for women at the
        // back; the hat's at the mouth.
        std::vector<ZrnRowBuilder> dummies;
        const struct {
            const char* m_pcName;
            std::uint8_t m_ucGender;
            std::uint32_t m_uiPosition;
        } rows[] = {{"Armor", 1, 11}, {"Armor", 0, 7}, {"Cap", 1, 5}};
        for (const auto& row : rows) {
            ZrnRowBuilder dummy(101);
            dummy.Text(0, 32, row.m_pcName).U8(32, row.m_ucGender).U32(33, row.m_uiPosition)
                .Text(37, 32, charmodel::kSubItemModel).Text(69, 32, "-");
            dummies.push_back(dummy);
        }
        Write("ItemViewDummy", ItemViewDummyTab::kTableId, dummies);
        ASSERT_TRUE(LoadItemViewDummy("ResSystem\\ItemViewDummy.zrn"));

        m_pkRoot->WriteBytes("ResItem/UpSword.nif", charmodel::BuildUpgradeItemNif("UpSword", false));
        m_pkRoot->WriteBytes("ResItem/UpClaws.nif", charmodel::BuildUpgradeItemNif("UpClaws", true));
        m_pkRoot->WriteBytes("ResItem/Male/Cap.nif", charmodel::BuildPartNif("Cap", false));
        m_pkRoot->WriteBytes("ResItem/Looter.nif", charmodel::BuildMiniMonsterNif("Looter"));
        m_pkRoot->WriteBytes("ResItem/UpgradeTexEff01.nif", charmodel::BuildUpgradeTexEffectNif());
        m_pkRoot->WriteBytes("ResEffect/itemeffect007.nif", charmodel::BuildPartNif("itemeffect007", false));
        m_pkRoot->WriteBytes("ResEffect/MiniMon_Auto.nif", charmodel::BuildPartNif("MiniMon_Auto", false));
        m_pkEffects = std::make_unique<EffectMgr>();
        m_pkEffects->Initialize();
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());

        m_spActor = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        ASSERT_NE(m_spActor, nullptr);
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 1, 0, 0};
        m_kShape.SetAppearanceBytes(appearance);
        m_spActor->GetNIFRoot()->Update(0.0f, true);
        m_kShape.BindBody(m_spActor->GetNIFRoot());
    }
    void TearDown() override {
        for (int slot = 0; slot < CharShape::kEffectSlotCount; ++slot) {
            m_kShape.ClearItemEffectSlot(slot);
        }
        m_kShape.RefreshAutoLootEffect(false);
        m_pkEffects.reset();
        FieldScene::Instance().Release();
        ModelCacheFixture::TearDown();
    }
    void ReleaseExtraTables() override {
        m_spActor = nullptr;
        ItemViewDummyIndex::Instance().Clear();
        ItemViewDummyTab::ReleaseInstance();
        MinimonInfoTable::ReleaseInstance();
        UpEffectTab::ReleaseInstance();
        ItemInfoTab::ReleaseInstance();
        ItemViewEquipTypeInfoTab::ReleaseInstance();
    }

    NiNode* Link(int index) const { return m_kShape.GetLink(index); }

    std::unique_ptr<EffectMgr> m_pkEffects;
    NiPointer<NiActorManager> m_spActor;
    CharShape m_kShape;
};

// The node an item effect follows.
NiNode* PartsAttachNodeOf(Effect* effect) {
    const AttachEff* attached = NiDynamicCast<AttachEff>(effect);
    return attached ? NiDynamicCast<NiNode>(attached->GetFollowNode()) : nullptr;
}

bool PartsIsBelow(const NiAVObject* object, const NiNode* ancestor) {
    for (const NiAVObject* up = object; up; up = up->GetParent()) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// A body-set part is bound to the body's own bone, never to a node of the same name inside
// the equipment at a link; a bone the body lacks refuses the exchange and is logged.
TEST_F(ShapePartsFixture, SwapPartBindsTheBodysOwnBonesAndRefusesMissingOnes) {
    NiNodePtr body = new NiNode;
    body->SetName("Body Root");
    NiNode* weapon = new NiNode;
    weapon->SetName("Weapon");
    NiNode* fake = new NiNode;
    fake->SetName(charmodel::kBoneRoot);
    weapon->AttachChild(fake);
    body->AttachChild(weapon);
    NiNodePtr model;
    const std::vector<std::uint8_t> setBytes = charmodel::BuildSetNif();
    ASSERT_TRUE(LoadNifNodeFromMemory(setBytes.data(), static_cast<std::uint32_t>(setBytes.size()),
                                      "body.nif", model));
    body->AttachChild(model);
    NiAVObject* realBone = model->GetObjectByName(charmodel::kBoneRoot);
    ASSERT_NE(realBone, nullptr);
    body->Update(0.0f, true);
    CharShape shape;
    const std::uint8_t appearance[4] = {1 << 2 | 0x80, 1, 0, 0};
    shape.SetAppearanceBytes(appearance);
    shape.BindBody(body);
    ASSERT_EQ(shape.GetLink(CharShape::LINK_WEAPON), weapon);
    ASSERT_EQ(shape.GetLink(CharShape::LINK_SHIELD), nullptr);
    NiAVObject* before = shape.GetCurrentPart(CharShape::PART_BODY);
    ASSERT_NE(before, nullptr);

    CharSet* set = m_pkCache->GetCharSet(1, 1, 1);
    ASSERT_NE(set, nullptr);
    // Missing inputs change nothing.
    EXPECT_FALSE(shape.SwapPart(CharShape::PART_BODY, nullptr));
    CharShape unbound;
    EXPECT_FALSE(unbound.SwapPart(CharShape::PART_BODY, set->GetPart(CharSet::PART_BODY)));
    EXPECT_EQ(shape.GetCurrentPart(CharShape::PART_BODY), before);

    ASSERT_TRUE(shape.ReplaceBodyPart(set));
    auto* swapped = NiDynamicCast<NiGeometry>(shape.GetCurrentPart(CharShape::PART_BODY));
    ASSERT_NE(swapped, nullptr);
    EXPECT_NE(swapped, before);
    EXPECT_EQ(shape.GetLevelPart(CharShape::PART_BODY, 0), nullptr);
    auto* skin = NiDynamicCast<NiSkinInstance>(swapped->GetSkinInstance());
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->GetBones().size(), 1u);
    EXPECT_EQ(skin->GetBones()[0], realBone);
    // The copy hangs where the old part's holder was; the cached set keeps its part.
    EXPECT_EQ(swapped->GetParent()->GetParent(), model->GetObjectByName("LOD0"));
    EXPECT_NE(set->GetPart(CharSet::PART_BODY), swapped);

    // Without the bone (only the one inside the weapon is left) the swap is refused.
    realBone->SetName("Renamed");
    std::vector<std::string> lines;
    platform::LogSink previous = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view text) { lines.emplace_back(text); });
    EXPECT_FALSE(shape.SwapPart(CharShape::PART_LEGS, set->GetPart(CharSet::PART_LEG)));
    platform::SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SwapPart"), std::string::npos);
    EXPECT_EQ(shape.GetCurrentPart(CharShape::PART_LEGS)->GetName(),
              std::string(charmodel::kPartNames[1]) + "Mesh0");
    shape.BindBody(nullptr);
}

// An exchanged body part is worn at every level of detail, in place of the body's own
// part of each level, and the bone level-of-detail controller never touches the part that
// left the scene (a second exchange, then every level switched: AddressSanitizer sees any
// write to the freed part).
TEST_F(ShapePartsFixture, AnExchangedPartIsWornAtEveryLevelOfDetail) {
    NiBoneLODController* levels = m_spActor->GetBoneLODController();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->GetBoneLOD(), 0);
    NiAVObject* own[3][3];
    for (int part = 0; part < 3; ++part) {
        for (int level = 0; level < 3; ++level) {
            own[part][level] = m_kShape.GetLevelPart(part, level);
            ASSERT_NE(own[part][level], nullptr) << part << " " << level;
        }
    }
    // Far away the body's own lowest level shows: one shape of the three parts.
    ASSERT_TRUE(levels->SetBoneLOD(2));
    EXPECT_TRUE(own[CharShape::PART_BODY][0]->GetAppCulled());
    EXPECT_FALSE(own[CharShape::PART_BODY][2]->GetAppCulled());
    EXPECT_EQ(own[CharShape::PART_LEGS][2], own[CharShape::PART_BODY][2]);
    EXPECT_EQ(own[CharShape::PART_SHOES][2], own[CharShape::PART_BODY][2]);

    CharSet* set = m_pkCache->GetCharSet(1, 1, 1);
    ASSERT_NE(set, nullptr);
    for (int exchange = 0; exchange < 2; ++exchange) {
        SCOPED_TRACE(exchange);
        ASSERT_TRUE(m_kShape.ReplaceBodyPart(set));
        NiAVObject* worn = m_kShape.GetCurrentPart(CharShape::PART_BODY);
        // The merged lowest level is taken apart: far away the legs and shoes show their
        // shapes of level 1 beside the worn part.
        for (const int level : {2, 0, 1}) {
            levels->SetBoneLOD(level);
            EXPECT_FALSE(worn->GetAppCulled()) << level;
            EXPECT_TRUE(own[CharShape::PART_BODY][1]->GetAppCulled()) << level;
            EXPECT_TRUE(own[CharShape::PART_BODY][2]->GetAppCulled()) << level;
            for (const int part : {CharShape::PART_LEGS, CharShape::PART_SHOES}) {
                for (int lower = 0; lower < 2; ++lower) {
                    EXPECT_EQ(own[part][lower]->GetAppCulled(), lower != std::min(level, 1))
                        << level << " part " << part << " " << lower;
                }
                EXPECT_EQ(m_kShape.GetLevelPart(part, 2), own[part][1]) << part;
            }
        }
        levels->SetBoneLOD(2);
    }
}

// Sub items go to the links of their position kind, by gender; a hat's are entered under
// kind 27 so that a hat overlay takes them away.
TEST_F(ShapePartsFixture, SubItemsFollowTheirPositionKindAndGoWithTheirKind) {
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_ARMOR, 0));
    // Position kind 11: the model's "Left" at "LeftShoulder" and its "Right" at
    // "RightShoulder", both named after kind 7.
    EXPECT_EQ(m_kShape.GetSubItemCount(7), 2u);
    NiAVObject* left = Link(9)->GetObjectByName("_SubItem07");
    NiAVObject* right = Link(10)->GetObjectByName("_SubItem07");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left->GetObjectByName("LeftMesh"), nullptr);
    EXPECT_EQ(left->GetObjectByName("RightMesh"), nullptr);
    EXPECT_NE(right->GetObjectByName("RightMesh"), nullptr);
    // The women's record (at the back) is not used for a man.
    EXPECT_EQ(Link(CharShape::LINK_BACK)->GetObjectByName("_SubItem07"), nullptr);
    // Another body armour removes them.
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_MAIL, 0));
    ASSERT_TRUE(m_kShape.UnequipItem(7));
    EXPECT_EQ(m_kShape.GetSubItemCount(7), 0u);
    EXPECT_EQ(Link(9)->GetObjectByName("_SubItem07"), nullptr);

    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_HAT, 0));
    EXPECT_EQ(m_kShape.GetSubItemCount(1), 0u);
    ASSERT_EQ(m_kShape.GetSubItemCount(27), 1u);
    EXPECT_NE(Link(CharShape::LINK_MOUTH)->GetObjectByName("_SubItem27"), nullptr);
    m_kShape.RemoveSubItems(27);
    EXPECT_EQ(Link(CharShape::LINK_MOUTH)->GetObjectByName("_SubItem27"), nullptr);

    // The position table: none for 0 (false), nothing but true for 8 and unknown kinds.
    struct Case {
        int m_iPositionKind;
        bool m_bResult;
        std::size_t m_uiNodes;
    };
    const Case cases[] = {{0, false, 0}, {8, true, 0}, {40, true, 0}, {1, true, 1},
                          {17, true, 2}, {29, true, 1}};
    for (const Case& c : cases) {
        m_kShape.RemoveSubItems(18);
        EXPECT_EQ(m_kShape.PlaceSubItem(18, c.m_iPositionKind, charmodel::kSubItemModel, "-",
                                        "_SubItem18"),
                  c.m_bResult)
            << c.m_iPositionKind;
        EXPECT_EQ(m_kShape.GetSubItemCount(18), c.m_uiNodes) << c.m_iPositionKind;
    }
}

// Item effects need level 2; the five-character "WUP" nodes ending in 01 and 02 get A and
// B, the upgrade texture effect puts its maps on the item's level group, and an unequip
// removes the effects.
TEST_F(ShapePartsFixture, UpgradeEffectsFromLevelTwoOnTheEffectPoints) {
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_UPSWORD, 1));
    EXPECT_EQ(m_kShape.GetItemEffectSlot(12).first, nullptr);
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 0u);

    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_UPSWORD, 2));
    const auto [a, b] = m_kShape.GetItemEffectSlot(12);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 2u);
    ASSERT_NE(PartsAttachNodeOf(a), nullptr);
    EXPECT_STREQ(PartsAttachNodeOf(a)->GetName(), "WUP01");
    EXPECT_STREQ(PartsAttachNodeOf(b)->GetName(), "WUP02");
    EXPECT_NE(a->GetScene()->GetObjectByName("itemeffect007Mesh"), nullptr);
    // Placed hidden: the per-frame update shows them.
    EXPECT_FALSE(a->IsAttachedToScene());
    m_kShape.ShowItemEffects(true);
    EXPECT_EQ(a->GetNode()->GetParent(), FieldScene::Instance().GetEffectRoot());
    EXPECT_TRUE(b->IsVisible());
    // The texture effect's dark, detail and glow maps are on the item's geometry.
    NiAVObject* equipped = Link(CharShape::LINK_WEAPON)->GetObjectByName("EquipedNode");
    ASSERT_NE(equipped, nullptr);
    NiAVObject* mesh = equipped->GetObjectByName("UpSwordMesh");
    ASSERT_NE(mesh, nullptr);
    auto* texturing = static_cast<NiTexturingProperty*>(mesh->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    EXPECT_NE(texturing->GetDarkMap(), nullptr);
    EXPECT_NE(texturing->GetDetailMap(), nullptr);
    EXPECT_NE(texturing->GetGlowMap(), nullptr);

    EXPECT_TRUE(m_kShape.UnequipItem(12));
    EXPECT_EQ(m_kShape.GetItemEffectSlot(12).first, nullptr);
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 0u);

    // A costume weapon over an upgraded weapon shows the weapon's effects on its own
    // model, through a temporary item of the weapon's level that goes afterwards.
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_UPSWORD, 2));
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_COSTUME, 0));
    EXPECT_EQ(m_kShape.GetItemEffectSlot(12).first, nullptr);
    const auto [costumeA, costumeB] = m_kShape.GetItemEffectSlot(13);
    ASSERT_NE(costumeA, nullptr);
    ASSERT_NE(costumeB, nullptr);
    EXPECT_TRUE(PartsIsBelow(PartsAttachNodeOf(costumeA), Link(CharShape::LINK_WEAPON)));
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 2u);
    EXPECT_TRUE(m_kShape.UnequipItem(13));
    EXPECT_EQ(m_kShape.GetItemEffectSlot(13).first, nullptr);
    EXPECT_TRUE(m_kShape.UnequipItem(12));
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 0u);

    // A two-part weapon with its two-part flag places its effects at both hands.
    // "WUP02" is in the "Right" part at "Weapon", "WUP01" in the "Left" part at "Shield".
    ASSERT_TRUE(m_kShape.EquipItemById(PARTS_UPCLAWS, 2));
    EXPECT_EQ(m_kShape.GetItemEffectSlot(12).first, nullptr);
    EXPECT_NE(m_kShape.GetItemEffectSlot(12).second, nullptr);
    EXPECT_NE(m_kShape.GetItemEffectSlot(10).first, nullptr);
    EXPECT_EQ(m_kShape.GetItemEffectSlot(10).second, nullptr);
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 2u);
    EXPECT_TRUE(m_kShape.UnequipItem(12));
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 0u);
}

// With auto-loot mini monsters at "Chest" and "Chest_R", removing the one at "Chest" moves
// the mark to the other's "Mini" node.
TEST_F(ShapePartsFixture, TheAutoLootMarkMovesToTheRemainingMiniMonster) {
    ShapeTestRecord record;
    record.Put(CharShape::POS_MINI_CHEST, PARTS_LOOT);
    record.Put(CharShape::POS_MINI_CHEST_R, PARTS_LOOT2);
    m_kShape.SetShapeRecord(record.m_aucBytes);
    m_kShape.LoadShapeRecord();
    m_kShape.SetAutoLootFlag(true);
    m_kShape.RefreshAutoLootEffect(true);
    Effect* mark = m_kShape.GetAutoLootEffect();
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(PartsAttachNodeOf(mark), nullptr);
    EXPECT_STREQ(PartsAttachNodeOf(mark)->GetName(), "Mini");
    EXPECT_TRUE(PartsIsBelow(PartsAttachNodeOf(mark), Link(CharShape::LINK_CHEST)));

    EXPECT_TRUE(m_kShape.UnequipItem(25));
    Effect* moved = m_kShape.GetAutoLootEffect();
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(m_kShape.GetAutoLootFlag());
    EXPECT_TRUE(PartsIsBelow(PartsAttachNodeOf(moved), Link(CharShape::LINK_CHEST_R)));
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 1u);
    // Switched off, the mark goes and the flag is cleared.
    m_kShape.RefreshAutoLootEffect(false);
    EXPECT_EQ(m_kShape.GetAutoLootEffect(), nullptr);
    EXPECT_FALSE(m_kShape.GetAutoLootFlag());
    EXPECT_EQ(m_pkEffects->GetLiveCount(), 0u);
}

// The partitions of every skinned triangle geometry below the node are made again with
// the given bones per partition.
TEST_F(ShapePartsFixture, BonePartitionReCreateRebuildsEverySkinnedPartition) {
    NiNode* root = NiDynamicCast<NiNode>(m_spActor->GetNIFRoot());
    ASSERT_NE(root, nullptr);
    std::vector<NiSkinInstance*> skins;
    std::vector<unsigned int> triangles;
    std::set<NiAVObject*> seen;
    for (const char* level : charmodel::kLodNames) {
        for (const char* part : charmodel::kPartNames) {
            NiAVObject* geometry = nullptr;
            ASSERT_TRUE(FindFirstGeometry(root->GetObjectByName(level)->GetObjectByName(part), geometry));
            // The lowest level's parts are one shape.
            if (!seen.insert(geometry).second) {
                continue;
            }
            auto* skin = NiDynamicCast<NiSkinInstance>(static_cast<NiGeometry*>(geometry)->GetSkinInstance());
            ASSERT_NE(skin, nullptr);
            // Only skins that have a partition are rebuilt.
            skin->SetSkinPartition(skins.size() % 2 == 0 ? new NiSkinPartition : nullptr);
            skins.push_back(skin);
            auto* data = NiDynamicCast<NiTriBasedGeomData>(static_cast<NiGeometry*>(geometry)->GetModelData());
            ASSERT_NE(data, nullptr);
            triangles.push_back(data->GetTriangleCount());
        }
    }
    BonePartitionReCreate rebuild(20);
    EXPECT_EQ(rebuild.Run(root), (skins.size() + 1) / 2);
    for (std::size_t i = 0; i < skins.size(); ++i) {
        NiSkinPartition* partition = skins[i]->GetSkinPartition();
        if (i % 2 != 0) {
            EXPECT_EQ(partition, nullptr);
            continue;
        }
        ASSERT_NE(partition, nullptr);
        ASSERT_EQ(partition->GetPartitionCount(), 1u);
        EXPECT_LE(partition->GetPartition(0).m_usBones, 20u);
        EXPECT_LE(partition->GetPartition(0).m_usBonesPerVertex, 4u);
        EXPECT_EQ(partition->GetPartition(0).m_usTriangles, triangles[i]);
    }
}
