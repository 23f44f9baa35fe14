// The Char as constructed and destroyed: its node tree, lights and defaults, the order of
// its construction and destruction, and the kind tests over the state and player type.

#include "actors/Char.h"
#include "actors/ActorRecords.h"
#include "actors/ObjectChar.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "tests/actors/CharTestSupport.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Walks a freshly built Char from its root node down to its plain fields. The pointer and
// child-count checks are ASSERTs where the next lines dereference or index what they checked; the
// value checks are EXPECTs, so one wrong default does not hide the others.
TEST(CharLifecycle, BuildsItsNodeTreeLightsAndDefaults) {
    // The speeds are static and must be set before the Char is built: the constructor takes them
    // over, which the 60 and 115 read back below confirm.
    Char::SetDefaultSpeeds(60.0f, 115.0f);
    Char actor;
    WdFadeNode* root = actor.GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "_CharZarun_");
    EXPECT_TRUE(root->GetAppCulled()) << "hidden until the visibility pass shows it";
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->GetAt(0), actor.GetNodeA());
    NiNode* a = actor.GetNodeA();
    ASSERT_EQ(a->GetChildCount(), 3u);
    EXPECT_EQ(a->GetAt(0), actor.GetNodeB());
    EXPECT_EQ(a->GetAt(1), actor.GetNodeC());
    EXPECT_EQ(a->GetAt(2), actor.GetNodeD());
    EXPECT_FALSE(actor.GetNodeB()->GetAppCulled());
    EXPECT_TRUE(actor.GetNodeC()->GetAppCulled()) << "the mode-model holder starts hidden";
    EXPECT_FALSE(actor.GetNodeD()->GetAppCulled());
    // Node C is turned half round the vertical axis: +x becomes -x.
    const NiPoint3 turned = actor.GetNodeC()->GetRotate() * NiPoint3(1.0f, 0.0f, 0.0f);
    // A half turn in float arithmetic need not give exact zeros, hence the tolerance on all three
    // axes.
    EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);

    ASSERT_NE(actor.GetAmbientLight(0), nullptr);
    EXPECT_EQ(actor.GetAmbientLight(0)->GetDimmer(), 100.0f);
    EXPECT_EQ(actor.GetAmbientLight(0)->GetAmbientColor(), NiColor(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(actor.GetAmbientLight(1)->GetDimmer(), 1.0f);
    EXPECT_EQ(actor.GetAmbientLight(1)->GetDiffuseColor(), NiColor(0.2f, 1.0f, 0.2f));
    EXPECT_TRUE(actor.GetAmbientLight(1)->GetSwitchState());

    EXPECT_EQ(actor.GetHandle(), 0xFFFF);
    EXPECT_STREQ(actor.GetName(), "");
    EXPECT_EQ(actor.GetCurrentCode(), -2);
    EXPECT_EQ(actor.GetOverlayCode(), -2);
    EXPECT_EQ(actor.GetState(), 1);
    EXPECT_EQ(actor.GetLevel(), -1);
    EXPECT_EQ(actor.GetSightRange(), 1000.0f);
    EXPECT_EQ(actor.GetWalkSpeed(), 60.0f);
    EXPECT_EQ(actor.GetRunSpeed(), 115.0f);
    EXPECT_EQ(actor.GetActorClock(), Char::kNotStarted);
    EXPECT_EQ(actor.GetTeam(), 2);
    EXPECT_FALSE(actor.IsReadyToShow());
    EXPECT_EQ(actor.GetHPSequence(), Char::kNoSequence);
    EXPECT_EQ(actor.GetOwner(), &actor);
    EXPECT_EQ(actor.GetActor(), nullptr);
    // The defaults are shared by the whole process, so they go back to zero and 60 and 115 do not
    // reach later tests.
    Char::SetDefaultSpeeds(0.0f, 0.0f);
}

TEST(CharLifecycle, DestructionReleasesTheTreeAndLights) {
    auto actor = std::make_unique<Char>();
    // These three smart pointers keep the objects alive past the char's end, so their counts can
    // still be read afterwards.
    NiPointer<WdFadeNode> root = actor->GetRootNode();
    NiPointer<NiNode> b = actor->GetNodeB();
    NiPointer<NiAmbientLight> light = actor->GetAmbientLight(0);
    // Gives the char a state to hold, so that its destruction also runs with a state list that is
    // not empty.
    actor->AddAbState(4, -1.0f, true);
    EXPECT_EQ(actor->GetStateCount(), 1u);
    // Counted after the test has taken its own references; the drop of exactly one is then the
    // char's share alone.
    const std::uint32_t rootRefs = root->GetRefCount();
    const std::uint32_t lightRefs = light->GetRefCount();
    actor.reset();
    EXPECT_EQ(root->GetRefCount(), rootRefs - 1) << "the char let its root go";
    EXPECT_EQ(light->GetRefCount(), lightRefs - 1);
    EXPECT_EQ(b->GetParent(), root->GetAt(0)) << "the tree itself stays whole for its holders";
}

TEST(CharKinds, FollowStateModeAndPlayerType) {
    CharTestTables tables;
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucState;
        bool m_bFromMob;
        // Read only when m_bFromMob is set; the 0xFFFF of the player rows is a filler.
        std::uint16_t m_usMob;
        std::uint8_t m_ucModeByte;
        bool m_bMob, m_bAlive, m_bMode45, m_bNpc, m_bViewKind5, m_bGather, m_bPlain;
    };
    const Case cases[] = {
        {"fresh player", 1, false, 0xFFFF, 0, false, true, false, false, false, false, false},
        {"dead player", 3, false, 0xFFFF, 0, false, false, false, false, false, false, false},
        {"player in mode 5", 5, false, 0xFFFF, 0, false, true, true, false, false, false, false},
        {"player with NPC mode byte", 1, false, 0xFFFF, 4, false, true, false, true, false, false,
         false},
        {"wolf", 1, true, MOB_WOLF, 0, true, true, false, false, false, false, false},
        {"wolf in mode 4", 4, true, MOB_WOLF, 0, false, true, true, false, false, false, false},
        {"gate keeper", 1, true, MOB_NPC, 0, true, true, false, true, true, false, true},
        {"herb", 1, true, MOB_HERB, 0, true, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Char actor;
        if (c.m_bFromMob) {
            ASSERT_TRUE(actor.InitFromMobInfo(c.m_usMob, 7));
        }
        // Runs for mobs too, with 0: the gate keeper must still be an NPC then, so its kind comes
        // from its mob data, while the player with byte 4 is an NPC by the byte alone.
        actor.SetModeByte(c.m_ucModeByte);
        // Set last, so the row's state holds whatever the mob setup did. State 4 shows why it
        // matters: the same wolf is a mob in state 1 and no longer one in state 4.
        actor.SetState(c.m_ucState);
        EXPECT_EQ(actor.IsMob(), c.m_bMob);
        EXPECT_EQ(actor.IsAlive(), c.m_bAlive);
        EXPECT_EQ(actor.IsInMode45(), c.m_bMode45);
        EXPECT_EQ(actor.IsNpc(), c.m_bNpc);
        EXPECT_EQ(actor.IsNpcOfViewKind5(), c.m_bViewKind5);
        EXPECT_EQ(actor.IsGatherObject(), c.m_bGather);
        EXPECT_EQ(actor.UsesPlainShader(), c.m_bPlain);
        EXPECT_EQ(actor.IsInMode5(), c.m_ucState == 5);
    }
}

TEST(CharKinds, RelationsToMonstersNpcsAndPlayers) {
    // Declared before the chars so that it is destroyed after them: locals go in reverse order,
    // and its destructor releases the tables.
    CharTestTables tables;
    Char player;
    const auto mob = [](std::uint16_t id) {
        auto actor = std::make_unique<Char>();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a lambda
        // returning a pointer cannot do.
        EXPECT_TRUE(actor->InitFromMobInfo(id, 7));
        return actor;
    };
    const auto wolf = mob(MOB_WOLF);
    const auto keeper = mob(MOB_NPC);
    const auto herb = mob(MOB_HERB);
    Char other;
    Char storeKeeper;
    // The mode byte is all that sets this char apart from `other`, yet it moves the relation from
    // 0 to 3.
    storeKeeper.SetModeByte(5);
    struct Case {
        const char* name;
        // Borrowed: the chars above own the objects and outlive the loop.
        const Char* other;
        std::int32_t relation;
    } const cases[] = {
        {"nobody", nullptr, 0},
        {"itself", &player, 0},
        {"a monster", wolf.get(), 3},
        {"a gathering object may be struck", herb.get(), 3},
        {"a friendly NPC", keeper.get(), 1},
        {"another player", &other, 0},
        {"a player's private store", &storeKeeper, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player.GetRelation(c.other), c.relation);
    }
}

TEST(CharKinds, RangedAttackersMetamorphosisAndTexts) {
    CharTestTables tables;
    Char archer;
    archer.GetShape().SetClassByte(13);
    EXPECT_TRUE(archer.IsRangedAttacker());
    EXPECT_FALSE(archer.IsMetamorphosed());
    // Only the shown mob id changes, with no setup from a MobInfo row. That is what makes the char
    // metamorphosed while IsMob stays false; the archer below, set up from its row, gives the
    // opposite pair.
    archer.SetMobId(MOB_WOLF);
    EXPECT_TRUE(archer.IsMetamorphosed()) << "a player shown as a monster";
    EXPECT_FALSE(archer.IsMob());

    Char mob;
    ASSERT_TRUE(mob.InitFromMobInfo(MOB_ARCHER, 3));
    // The archer's view row is the fixture's only one with a ranged value of 1; no class byte is
    // set here.
    EXPECT_TRUE(mob.IsRangedAttacker());
    EXPECT_TRUE(mob.UsesPlainShaderEx()) << "type 11";
    EXPECT_FALSE(mob.UsesPlainShader());
    EXPECT_FALSE(mob.IsMetamorphosed());

    // Names keep 39 characters; the second text is refused unless the view kind is 5.
    mob.SetName(std::string(60, 'n'));
    EXPECT_EQ(std::string(mob.GetName()), std::string(39, 'n'));
    // The archer's view row has kind 0, so the text is refused and the stored one stays empty. The
    // gate keeper's row has kind 5 and takes it, cut from 50 characters to 41.
    EXPECT_FALSE(mob.SetSecondText("refused"));
    EXPECT_STREQ(mob.GetSecondText(), "");
    Char keeper;
    ASSERT_TRUE(keeper.InitFromMobInfo(MOB_NPC, 4));
    EXPECT_TRUE(keeper.SetSecondText(std::string(50, 's')));
    EXPECT_EQ(std::string(keeper.GetSecondText()), std::string(41, 's'));
    keeper.SetTitle(std::string(300, 't'));
    EXPECT_EQ(std::string(keeper.GetTitle()).size(), 255u);
}

TEST(CharKinds, WeaponGroupAndClassFollowTheShape) {
    CharTestTables tables;
    struct Case {
        std::uint16_t m_usWeapon;
        std::uint16_t m_usShield;
        // Expected results. With a weapon in hand the class is the item's weapon class: 1 for the
        // sword, 0 for the hoe. With an empty weapon slot it is 7, shield or not; the shield's own
        // weapon class is 2, so the 7 is not read from that field.
        std::int32_t m_iKind, m_iGroup, m_iClass;
    };
    const Case cases[] = {
        {ITEM_SWORD, 0xFFFF, 10, 2, 1},      {ITEM_TWO_SWORD, 0xFFFF, 20, 3, 5},
        {ITEM_BOW, 0xFFFF, 60, 3, 3},        {ITEM_CLAW, 0xFFFF, 90, 4, 18},
        {0xFFFF, ITEM_SHIELD, 30, 3, 7},     {0xFFFF, 0xFFFF, 0, 6, 7},
        {ITEM_HOE, 0xFFFF, 0, 6, 0},
    };
    for (const Case& c : cases) {
        // Prints the weapon id only, so the shield row and the empty-handed row both appear as
        // 65535.
        SCOPED_TRACE(c.m_usWeapon);
        Char actor;
        // Ids are stored low byte first, the weapon in bytes 4 and 5, the shield in 8 and 9. The
        // bow, 11, becomes 0x0B 0x00; slots left at 0xFF 0xFF are empty.
        const auto record = CharTestShapeRecord(c.m_usWeapon, c.m_usShield);
        actor.SetShapeData(nullptr, record.data());
        EXPECT_EQ(actor.GetShape().GetWeaponKind(), c.m_iKind);
        EXPECT_EQ(actor.GetWeaponGroup(), c.m_iGroup);
        EXPECT_EQ(actor.GetWeaponClass(), c.m_iClass);
    }
    Char wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    // The wolf carries no item, and an empty-handed player would give 7; the 3 is what the fixture
    // writes into its mob rows.
    EXPECT_EQ(wolf.GetWeaponClass(), 3) << "a mob's weapon class comes from its MobInfo row";
}

} // namespace

namespace {

TEST(ObjectCharTest, FadesInOnIdleAndStaysVisibleWhenDestroyed) {
    ObjectChar gate;
    EXPECT_EQ(gate.GetRootNode()->GetFadeState(), WdFadeNode::FADE_NONE);
    // Replaces the kNotStarted of a new char with a running time before the idle call.
    gate.SetActorClock(3.0f);
    gate.ReturnToIdle(false);
    EXPECT_EQ(gate.GetRootNode()->GetFadeState(), WdFadeNode::FADE_IN);
    EXPECT_EQ(gate.GetEffectRoot(), -1) << "the effect root is forgotten after a fade";
    EXPECT_EQ(gate.GetActionState(), 0) << "no actor manager: no action started";
    // Checked before PlayDead as well, so the flag seen afterwards is known to come from that
    // call.
    EXPECT_FALSE(gate.IsNeverCulled());
    gate.PlayDead();
    EXPECT_TRUE(gate.IsNeverCulled()) << "the wreck stays visible at any distance";
    // Being exempt from distance culling does not block an explicit fade-out.
    gate.FadeOut();
    EXPECT_EQ(gate.GetRootNode()->GetFadeState(), WdFadeNode::FADE_OUT);
}

} // namespace
