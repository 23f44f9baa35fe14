#include "actors/Char.h"
#include "actors/CharShape.h"
#include "engine/animation/NiActorManager.h"
#include "tests/actors/ActorModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

enum ModelLoadItem : std::uint16_t {
    LOAD_SWORD = 300,   // weapon, kind 12
    LOAD_AXE = 301,     // weapon, kind 12
    LOAD_SHIELD = 302,  // shield, kind 10
    LOAD_COSTUME = 303, // off-hand overlay, kind 11
    LOAD_HAT = 304,     // hat, kind 1 (never deferred)
    LOAD_HOE = 305,     // gathering tool, kind 12
};

constexpr std::uint32_t kModelLoadAttack = 301000;

class CharModelLoadFixture : public ModelCacheFixture {
protected:
    void SetUp() override {
        ModelCacheFixture::SetUp();
        const struct {
            std::uint16_t m_usId;
            std::uint32_t m_uiClass;
            std::uint32_t m_uiKind;
        } items[] = {{LOAD_SWORD, 5, 12}, {LOAD_AXE, 5, 12}, {LOAD_SHIELD, 7, 10},
                     {LOAD_COSTUME, 6, 11}, {LOAD_HAT, 6, 1}, {LOAD_HOE, 15, 12}};
        std::vector<ZrnRowBuilder> infos;
        std::vector<ZrnRowBuilder> views;
        for (const auto& item : items) {
            ZrnRowBuilder info(260);
            info.U16(0, item.m_usId).Text(2, 32, "Item").U32(102, item.m_uiClass)
                .U32(110, item.m_uiKind).U32(232, item.m_uiKind == 12 ? 1 : 0);
            infos.push_back(info);
            // Model kind 0: the record only, which is what these tests read.
            ZrnRowBuilder view(400);
            view.U16(0, item.m_usId).Text(2, 32, "Item");
            views.push_back(view);
        }
        Write("ItemInfo", ItemInfoTab::kTableId, infos);
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        Write("ItemViewInfo", ItemViewInfoTab::kTableId, views);
        ItemViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        m_pkChar = std::make_unique<Char>();
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 0, 0, 0};
        m_pkChar->SetShapeData(appearance, nullptr);
        m_pkChar->GetShape().SetClassByte(1);
    }
    void ReleaseExtraTables() override {
        m_pkChar.reset();
        ItemInfoTab::ReleaseInstance();
        NPCViewInfoTab::ReleaseInstance();
    }

    std::unique_ptr<Char> m_pkChar;
};

} // namespace

// A player loads its class model into node B with its shape bound; a metamorphosis shows
// the mob and saves the class; the next load first turns back.
TEST_F(CharModelLoadFixture, PlayerModelMetamorphosisAndBack) {
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.LoadModel(false, 0));
    const NiPointer<NiActorManager> player = actor.GetActorManager();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetNIFRoot()->GetParent(), actor.GetNodeB());
    EXPECT_EQ(actor.GetNodeB()->GetParent(), actor.GetNodeA());
    EXPECT_TRUE(actor.IsShapeReady());
    EXPECT_EQ(actor.GetShape().GetBodyRoot(), player->GetNIFRoot());
    EXPECT_NE(actor.GetShape().GetCurrentPart(CharShape::PART_BODY), nullptr);

    // Layers other than the four body layers stop.
    ASSERT_NE(actor.FindActionSequence(801000), nullptr);
    ASSERT_TRUE(player->ActivateLayeredSequence(801000, 2, false, 1.0f, 0.0f,
                                                NiActorManager::SEQUENCE_NONE));
    ASSERT_EQ(player->GetLayeredSequences().size(), 1u);
    player->Update(0.0f);
    player->Update(0.5f);
    actor.StopOtherLayers();
    EXPECT_TRUE(player->GetLayeredSequences().empty());

    EXPECT_FALSE(actor.Metamorphose(77)); // no model: nothing changes
    EXPECT_EQ(actor.GetActorManager(), player);
    ASSERT_TRUE(actor.Metamorphose(1));
    EXPECT_TRUE(actor.IsMetamorphosed());
    EXPECT_EQ(actor.GetSavedClass(), 1);
    EXPECT_EQ(actor.GetShape().GetClassByte(), 0);
    EXPECT_EQ(actor.GetShape().GetMobId(), 1);
    // Held, so that the manager made next cannot take its freed address.
    const NiPointer<NiActorManager> mob = actor.GetActorManager();
    ASSERT_NE(mob, player);
    EXPECT_EQ(mob->GetNIFRoot()->GetParent(), actor.GetNodeB());
    EXPECT_FALSE(actor.Metamorphose(1)) << "already metamorphosed";

    ASSERT_TRUE(actor.LoadModel(false, 0));
    EXPECT_FALSE(actor.IsMetamorphosed());
    EXPECT_EQ(actor.GetShape().GetClassByte(), 1);
    EXPECT_EQ(actor.GetSavedClass(), 0);
    EXPECT_EQ(actor.GetShape().GetMobId(), 0xFFFF);
    EXPECT_NE(actor.GetActorManager(), mob);
    EXPECT_EQ(actor.GetActorManager()->GetNIFRoot()->GetParent(), actor.GetNodeB());

    // State 5 shows the mode model in node C and keeps the actor manager.
    NiActorManager* before = actor.GetActorManager();
    actor.ChangeState(true, 5);
    EXPECT_TRUE(actor.LoadModel(false, 0));
    EXPECT_EQ(actor.GetActorManager(), before);
    EXPECT_EQ(actor.GetNodeB()->GetParent(), nullptr);
    EXPECT_EQ(actor.GetNodeC()->GetParent(), actor.GetNodeA());
    actor.ShowBody(true);
    EXPECT_EQ(actor.GetNodeC()->GetParent(), nullptr);
    EXPECT_EQ(actor.GetNodeB()->GetParent(), actor.GetNodeA());
}

// Weapons arriving during an attack wait (the last one wins) until the deferred set is
// applied; kinds that cannot wait are applied at once; unknown items are ignored.
TEST_F(CharModelLoadFixture, EquipmentWaitsForTheAttackToEnd) {
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.LoadModel(false, 0));
    CharShape& shape = actor.GetShape();
    actor.EquipById(LOAD_SHIELD);
    ASSERT_EQ(shape.GetItemId(CharShape::POS_SHIELD), LOAD_SHIELD);
    ASSERT_TRUE(actor.PlayAction(kModelLoadAttack, false, false));

    actor.EquipByIdWithUpgrade(LOAD_SWORD, 3);
    actor.EquipByIdWithUpgrade(LOAD_AXE, 5);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_WEAPON), CharShape::kNoItem);
    const Char::EquipmentChangeSet& deferred = actor.GetDeferredEquipment();
    EXPECT_EQ(deferred.m_usPending, 1);
    EXPECT_EQ(deferred.m_ausIds[Char::EquipmentChangeSet::IndexOf(12)], LOAD_AXE);
    actor.EquipById(LOAD_HAT);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_HAT), LOAD_HAT);
    actor.EquipById(999);
    // A removal during the attack waits too and is applied with the rest.
    actor.Unequip(10);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_SHIELD), LOAD_SHIELD);

    actor.ApplyDeferredEquipment();
    std::uint8_t level = 0;
    EXPECT_EQ(shape.GetWeaponItem(level), LOAD_AXE);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_SHIELD), CharShape::kNoItem);
    EXPECT_EQ(deferred.m_usPending, 0);
    EXPECT_EQ(deferred.m_ausIds[Char::EquipmentChangeSet::IndexOf(12)], CharShape::kNoItem);

    // Outside an attack a change is applied at once.
    actor.ClearCurrentAction();
    ASSERT_TRUE(actor.PlayAction(101000, false, false));
    actor.EquipByIdWithUpgrade(LOAD_SWORD, 2);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_WEAPON), LOAD_SWORD);
}

// During an equipment hold an unequip followed by an equip of the same kind leaves only
// the equip; the hold's end applies it and a second end does nothing.
TEST_F(CharModelLoadFixture, HeldEquipmentKeepsTheLastChangeOfAKind) {
    Char& actor = *m_pkChar;
    CharShape& shape = actor.GetShape();
    actor.EquipById(LOAD_COSTUME);
    ASSERT_EQ(shape.GetItemId(CharShape::POS_OFFHAND_OVERLAY), LOAD_COSTUME);
    actor.SetEquipmentHold(1);
    actor.Unequip(11);
    actor.EquipById(LOAD_COSTUME);
    actor.Unequip(12);
    const Char::EquipmentChangeSet& held = actor.GetHeldEquipment();
    EXPECT_EQ(held.m_aucRemove[Char::EquipmentChangeSet::IndexOf(11)], 0);
    EXPECT_EQ(held.m_aucRemove[Char::EquipmentChangeSet::IndexOf(12)], 1);
    actor.EquipById(LOAD_SWORD);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_WEAPON), CharShape::kNoItem);

    actor.ApplyHeldEquipment();
    EXPECT_EQ(actor.GetEquipmentHold(), 0xFFFF);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_OFFHAND_OVERLAY), LOAD_COSTUME);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_WEAPON), LOAD_SWORD);
    // Applied once: a later hold that changes nothing removes nothing.
    actor.SetEquipmentHold(2);
    actor.ApplyHeldEquipment();
    EXPECT_EQ(shape.GetItemId(CharShape::POS_OFFHAND_OVERLAY), LOAD_COSTUME);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_WEAPON), LOAD_SWORD);
}

// A collect holds weapon, shield and overlays and shows the tool; a second collect while
// they are held puts them back first, so the hold's end brings every piece back.
TEST_F(CharModelLoadFixture, CollectHoldsTheHandsAndAnotherCollectLosesNothing) {
    Char& actor = *m_pkChar;
    CharShape& shape = actor.GetShape();
    actor.EquipByIdWithUpgrade(LOAD_SWORD, 4);
    actor.EquipById(LOAD_SHIELD);
    actor.EquipById(LOAD_COSTUME);
    Char herb;
    ASSERT_TRUE(herb.InitFromMobInfo(1, 9));
    actor.StartCollect(nullptr, LOAD_HOE);
    EXPECT_EQ(actor.GetEquipmentHold(), 0xFFFF) << "no object, no collect";

    const auto heldId = [&actor](int kind) {
        return actor.GetHeldEquipment().m_ausIds[Char::EquipmentChangeSet::IndexOf(kind)];
    };
    std::uint8_t level = 0;
    for (const std::uint16_t tool : {LOAD_HOE, LOAD_AXE}) {
        SCOPED_TRACE(tool);
        actor.StartCollect(&herb, tool);
        EXPECT_EQ(actor.GetEquipmentHold(), 9);
        EXPECT_EQ(shape.GetWeaponItem(level), tool);
        EXPECT_EQ(shape.GetItemId(CharShape::POS_SHIELD), CharShape::kNoItem);
        EXPECT_EQ(shape.GetItemId(CharShape::POS_OFFHAND_OVERLAY), CharShape::kNoItem);
        EXPECT_EQ(heldId(12), LOAD_SWORD);
        EXPECT_EQ(actor.GetHeldEquipment().m_aucValues[Char::EquipmentChangeSet::IndexOf(12)], 4);
        EXPECT_EQ(heldId(10), LOAD_SHIELD);
        EXPECT_EQ(heldId(11), LOAD_COSTUME);
    }
    actor.ApplyHeldEquipment();
    EXPECT_EQ(actor.GetEquipmentHold(), 0xFFFF);
    EXPECT_EQ(shape.GetWeaponItem(level), LOAD_SWORD);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_SHIELD), LOAD_SHIELD);
    EXPECT_EQ(shape.GetItemId(CharShape::POS_OFFHAND_OVERLAY), LOAD_COSTUME);
}

// A mob takes the model of its MobInfo id; a mob without a model stays without one.
TEST_F(CharModelLoadFixture, MobModels) {
    Char mob;
    ASSERT_TRUE(mob.InitFromMobInfo(1, 7));
    ASSERT_TRUE(mob.LoadModel(false, 0));
    ASSERT_NE(mob.GetActorManager(), nullptr);
    EXPECT_EQ(mob.GetActorManager()->GetNIFRoot()->GetParent(), mob.GetNodeB());
    EXPECT_EQ(mob.GetShape().GetBodyRoot(), mob.GetActorManager()->GetNIFRoot());
    Char ghost;
    ASSERT_TRUE(ghost.InitFromMobInfo(3, 8));
    EXPECT_FALSE(ghost.LoadModel(false, 0));
    EXPECT_EQ(ghost.GetActorManager(), nullptr);
    EXPECT_EQ(ghost.GetNodeB()->GetChildCount(), 0u);

    // Mob 4 has no model of its own, but its NPC view (kind 5) names mob 1: it draws that.
    ZrnRowBuilder info1(120);
    info1.U16(0, 1).U32(83, 1500);
    ZrnRowBuilder info4(120);
    info4.U16(0, 4).U32(83, 1000);
    Write("MobInfo", MobInfoTab::kTableId, {info1, info4});
    ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
    ZrnRowBuilder view1(200);
    view1.U16(0, 1).Text(34, 32, "Fighter-m").Text(66, 32, "-");
    ZrnRowBuilder view4(200);
    view4.U16(0, 4).Text(34, 32, "Nobody").Text(66, 32, "-").U16(174, 9);
    Write("MobViewInfo", MobViewInfoTab::kTableId, {view1, view4});
    ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
    ZrnRowBuilder npcView(212);
    npcView.U16(0, 9).U32(2, 5).U16(6, 1);
    Write("NPCViewInfo", NPCViewInfoTab::kTableId, {npcView});
    ASSERT_TRUE(NPCViewInfoTab::Load("ResSystem\\NPCViewInfo.zrn"));
    Char keeper;
    ASSERT_TRUE(keeper.InitFromMobInfo(4, 9));
    EXPECT_TRUE(keeper.LoadModel(false, 0));
    ASSERT_NE(keeper.GetActorManager(), nullptr);
    EXPECT_EQ(keeper.GetActorManager()->GetNIFRoot()->GetParent(), keeper.GetNodeB());
    NPCViewInfoTab::ReleaseInstance();
    Char plain;
    ASSERT_TRUE(plain.InitFromMobInfo(4, 10));
    EXPECT_FALSE(plain.LoadModel(false, 0)) << "without the NPC view mob 4 has no model";
}

// Auto item use is on while either option byte is; auto loot follows the server's flag.
TEST_F(CharModelLoadFixture, MiniMonsterSwitches) {
    Char& actor = *m_pkChar;
    struct Case {
        std::uint8_t m_ucA;
        std::uint8_t m_ucB;
        bool m_bUse;
    };
    const Case cases[] = {{1, 0, true}, {0, 0, false}, {0, 3, true}, {2, 3, true}, {0, 0, false}};
    for (const Case& c : cases) {
        actor.SetToggleOptionA(c.m_ucA);
        actor.SetToggleOptionB(c.m_ucB);
        EXPECT_EQ(actor.GetShape().GetAutoUseFlag(), c.m_bUse) << int(c.m_ucA) << int(c.m_ucB);
    }
    actor.SetShapeToggleA(1);
    EXPECT_TRUE(actor.GetShape().GetAutoLootFlag());
    actor.SetShapeToggleA(0);
    EXPECT_FALSE(actor.GetShape().GetAutoLootFlag());
}
