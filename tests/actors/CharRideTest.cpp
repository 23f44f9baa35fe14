// Riding a ride pet, the seats of a mover, and the ride operations of the action block.

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "actors/SpactralGlowController.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiStringExtraData.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/actors/RideTestModels.h"
#include "world/FieldScene.h"
#include "world/Oscillation.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kRideHorse = 5;
constexpr std::uint16_t kRideNoModel = 6;
constexpr std::uint32_t kRideCart = 7;
constexpr std::uint32_t kRideJump = 100300;
constexpr std::uint32_t kRideCartMaxHP = 500;

// A char whose protected steps and tint the tests reach.
class RideProbe : public Char {
public:
    using Char::UpdateDoorSwitch;
    using Char::UpdateGatherObject;
    using Char::UpdateTargetTracking;
    void ResetShake() { m_kOscillation.Reset(); }
    std::uint32_t GetAbStateFlags() const override { return m_uiTint; }
    std::uint32_t m_uiTint = 0;
};

// A main character whose path the test starts.
class RidePlayer : public MainChar {};

class CharRideTest : public CharModelTest {
protected:
    void SetUp() override {
        CharModelTest::SetUp();
        const CharTestTables& tables = *m_pkTables;
        WriteRideTestModel(tables.Root(), "Horse", {{"#Chair", 30.0f}}, RideTestClips(kRideJump));
        // The cart's seat numbers 1, 3 and 4 (no 2); seat 4 has no slot row.
        WriteRideTestModel(tables.Root(), "Cart",
                           {{"#Chair", 12.0f}, {"#Chair03", 14.0f}, {"HideSlot03", 0.0f},
                            {"#Chair04", 16.0f}, {"#Name", 40.0f}, {"#Name02", 44.0f}},
                           RideTestClips(kRideJump));
        ZrnRowBuilder horse(272);
        horse.U16(0, kRideHorse).Text(66, 32, "RideSit").Text(98, 32, "Horse").Text(164, 32, "-");
        ZrnRowBuilder hollow(272);
        hollow.U16(0, kRideNoModel).Text(98, 32, "Nothing").Text(164, 32, "-");
        tables.Write("Riding", RidePetTable::kTableId, {horse, hollow});
        ASSERT_TRUE(RidePetTable::Load("ResSystem\\Riding.zrn"));
        WriteRideTestMoverTables(tables, kRideCart, "Cart", "CartSeats", {{1, 1}, {3, 0}});
        // The driver's seat: idle with the layer as overlay, walk without an overlay.
        std::vector<ZrnRowBuilder> animations;
        for (const auto& [kind, overlay] : {std::pair{1u, std::uint32_t{CODE_LAYER}}, std::pair{2u, 0u}}) {
            ZrnRowBuilder row(64);
            row.Text(0, 16, "CartSeats").U8(16, 1).U32(17, static_cast<std::uint32_t>(kind))
                .I32(21, static_cast<std::int32_t>(overlay)).I32(25, CODE_IDLE);
            animations.push_back(row);
        }
        tables.Write("MoverSlotCharAni", MoverSlotCharAniTab::kTableId, animations);
        ASSERT_TRUE(MoverSlotCharAniTab::Load("ResSystem\\MoverSlotCharAni.zrn"));
        ZrnRowBuilder ability(64);
        ability.Text(0, 32, "Cart").U32(33, kRideCartMaxHP);
        tables.Write("MoverAbility", MoverAbilityTab::kTableId, {ability});
        ASSERT_TRUE(MoverAbilityTab::Load("ResSystem\\MoverAbility.zrn"));
        ZrnRowBuilder hunger(168);
        hunger.Text(0, 32, "Cart");
        tables.Write("MoverHG", MoverHGTab::kTableId, {hunger});
        ASSERT_TRUE(MoverHGTab::Load("ResSystem\\MoverHG.zrn"));
        // Grades 0 and 1 show nothing, grade 2 the sparkle.
        std::vector<ZrnRowBuilder> grades;
        for (const char* effect : {"-", "-", "Sparkle"}) {
            ZrnRowBuilder grade(64);
            grade.Text(10, 32, effect);
            grades.push_back(grade);
        }
        tables.Write("MoverUpgradeEffect", MoverUpgradeEffectTab::kTableId, grades);
        ASSERT_TRUE(MoverUpgradeEffectTab::Load("ResSystem\\MoverUpgradeEffect.zrn"));
        // A door that swings once each way; a gathering object's four codes.
        WriteRideTestModel(tables.Root(), "Door", {},
                           {{101000, false}, {906020, true}, {906030, true}, {101001, true}}, true);
        WriteRideTestModel(tables.Root(), "Ore", {},
                           {{100, true}, {200, true}, {300, true}, {400, true}}, true);
        m_pkCache = std::make_unique<ActorModelCache>();
    }
    void TearDown() override {
        m_pkCart.reset();
        m_pkCache.reset();
        RidePetTable::ReleaseInstance();
        MoverMainTab::ReleaseInstance();
        MoverViewTab::ReleaseInstance();
        MoverSlotViewTab::ReleaseInstance();
        MoverSlotCharAniTab::ReleaseInstance();
        MoverAbilityTab::ReleaseInstance();
        MoverHGTab::ReleaseInstance();
        MoverUpgradeEffectTab::ReleaseInstance();
        CharModelTest::TearDown();
    }
    void AddActions(ActionFileWriter& writer) override {
        writer.Add("Stand", "ActionStand", -1, CODE_IDLE);
        writer.Add("Swing", "ActionSwing", -1, CODE_SWING);
        writer.Add("RideSit", "ActionRideSit", -1, CODE_LAYER);
        writer.Add("JumpStand_JumpStart", "ActionJump", -1, CODE_STEP);
        writer.Add("Collect", "ActionCollect", -1, CODE_SWORD);
    }
    Mover& Cart() {
        if (!m_pkCart) {
            m_pkCart = std::make_unique<Mover>();
            EXPECT_TRUE(m_pkCart->InitFromMoverRecord(kRideCart, 40, 100));
            EXPECT_TRUE(m_pkCart->LoadModel(true, 0));
        }
        return *m_pkCart;
    }
    // Plays the actor's clips from 0 to the time.
    static void Tick(Char& actor, std::initializer_list<float> times) {
        for (const float t : times) {
            actor.GetActorManager()->Update(t);
            actor.GetActorManager()->GetControllerManager()->Update(t);
        }
    }
    static bool LayerActive(NiActorManager* manager, std::uint32_t code) {
        const auto& layers = manager->GetLayeredSequences();
        return std::find(layers.begin(), layers.end(), code) != layers.end();
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<Mover> m_pkCart;
};

} // namespace

// The action block finds codes by entry name and takes records as its current entry; an
// attack record also becomes the last attack.
TEST_F(CharRideTest, ActionBlockEntriesByNameAndRecord) {
    ActionMgr& block = m_pkChar->GetActionMgr(0);
    std::int32_t code = 7;
    EXPECT_TRUE(block.FindCodeByName("RideSit", code));
    EXPECT_EQ(code, static_cast<std::int32_t>(CODE_LAYER));
    code = 7;
    EXPECT_FALSE(block.FindCodeByName("NoSuchEntry", code));
    EXPECT_EQ(code, 7) << "the out value stays untouched";
    EXPECT_FALSE(m_pkChar->GetActionMgr(1).FindCodeByName("RideSit", code)) << "no action set";

    const std::uint8_t* swing = m_pkSet->Find("Swing");
    const std::uint8_t* stand = m_pkSet->Find("Stand");
    block.SetCurrentEntry(swing);
    EXPECT_EQ(block.m_pucCurrentEntry, swing);
    EXPECT_EQ(block.m_iEntryCode, static_cast<std::int32_t>(CODE_SWING));
    EXPECT_EQ(block.m_pucLastAttackEntry, swing);
    block.SetCurrentEntry(stand);
    EXPECT_EQ(block.m_iEntryCode, static_cast<std::int32_t>(CODE_IDLE));
    EXPECT_EQ(block.m_pucLastAttackEntry, swing) << "only attacks replace the last attack";
    block.SetCurrentEntry(nullptr);
    EXPECT_EQ(block.m_pucCurrentEntry, nullptr);
    EXPECT_EQ(block.m_iEntryCode, static_cast<std::int32_t>(CODE_IDLE));
}

// Mounting hangs the body holder on the ride's chair, raises the name board and lays the
// seated action over the rider; the ride plays its own walk, run and jump; dismounting
// undoes it all. A ride without a model leaves the char dismounted.
TEST_F(CharRideTest, MountRideAndDismount) {
    Char& rider = *m_pkChar;
    rider.Mount(kRideHorse);
    ASSERT_TRUE(rider.IsRiding());
    NiActorManager* ride = rider.GetRideModel();
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->GetNIFRoot()->GetParent(), rider.GetNodeD());
    EXPECT_STREQ(rider.GetNodeB()->GetParent()->GetName(), "#Chair");
    EXPECT_FLOAT_EQ(rider.GetNameBoardOffset(), 30.0f);
    EXPECT_EQ(rider.GetShape().GetRideId(), kRideHorse);
    EXPECT_TRUE(LayerActive(m_spActor, CODE_LAYER)) << "the seated action lies over the rider";

    struct Step {
        bool (Char::*m_pfnPlay)();
        std::uint32_t m_uiRideCode;
    };
    const Step steps[] = {{&Char::PlayWalk, 201000}, {&Char::PlayRun, 202000},
                          {&Char::PlayRideIdle, 101000}};
    for (const Step& step : steps) {
        EXPECT_TRUE((rider.*step.m_pfnPlay)());
        EXPECT_EQ(ride->GetTargetSequenceID(), step.m_uiRideCode);
    }
    // The jump plays once; when it ends the ride returns to its idle.
    rider.SetRideAction(static_cast<std::int32_t>(kRideJump));
    ride->SetTargetSequence(kRideJump);
    // One frame: the ride, then the scene below the char's root (where the ride hangs).
    const auto tick = [&rider](float t) {
        rider.UpdateRide(t);
        rider.GetRootNode()->Update(t);
    };
    tick(0.0f);
    tick(0.1f);
    ASSERT_EQ(ride->GetCurrentSequenceID(), kRideJump);
    tick(0.5f);
    EXPECT_EQ(ride->GetTargetSequenceID(), kRideJump) << "still jumping";
    tick(1.5f);
    tick(1.6f);
    EXPECT_EQ(ride->GetTargetSequenceID(), 101000u);

    rider.Dismount();
    EXPECT_FALSE(rider.IsRiding());
    EXPECT_EQ(rider.GetRideModel(), nullptr);
    EXPECT_EQ(rider.GetNodeB()->GetParent(), rider.GetNodeA());
    EXPECT_EQ(rider.GetNodeD()->GetChildCount(), 0u);
    EXPECT_FLOAT_EQ(rider.GetNameBoardOffset(), 0.0f);
    EXPECT_FALSE(LayerActive(m_spActor, CODE_LAYER));

    rider.Mount(kRideHorse);
    ASSERT_TRUE(rider.IsRiding());
    rider.Mount(kRideNoModel);
    EXPECT_FALSE(rider.IsRiding()) << "the old ride goes even when the new one has no model";
    EXPECT_EQ(rider.GetNodeB()->GetParent(), rider.GetNodeA());
    EXPECT_EQ(rider.GetNodeD()->GetChildCount(), 0u);
}

// The cart's seat nodes 1, 3 and 4 give three entries (no row for 4); a passenger sits on
// its seat node in state 6 and leaves at the cart's place keeping handle and seat.
TEST_F(CharRideTest, MoverSeatsTakeAndReleasePassengers) {
    Mover& cart = Cart();
    ASSERT_EQ(cart.GetSeatCount(), 3u);
    ASSERT_NE(cart.GetSlot(0), nullptr);
    ASSERT_NE(cart.GetSlot(1), nullptr);
    EXPECT_EQ(cart.GetSlot(1)->GetIndex(), 2) << "seat number 3";
    EXPECT_EQ(cart.GetSlot(2), nullptr) << "seat number 4 has no slot row";
    EXPECT_EQ(cart.GetSeatNode(5), nullptr);
    EXPECT_TRUE(cart.IsSlotActive(0, false));
    EXPECT_FALSE(cart.IsSlotActive(1, true));
    NiAVObject* hide = cart.GetSlot(1)->GetHideNode();
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->GetAppCulled());

    Char& rider = *m_pkChar;
    cart.SetPositionAndHeading(NiPoint3(300.0f, 200.0f, 5.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    cart.SeatChar(&rider, 1);
    EXPECT_EQ(cart.GetOccupant(1), &rider);
    EXPECT_EQ(rider.GetVehicle(), &cart);
    EXPECT_EQ(rider.GetState(), 6);
    EXPECT_EQ(rider.GetVehicleHandle(), 40);
    EXPECT_EQ(rider.GetSeat(), 1);
    EXPECT_EQ(rider.GetNodeB()->GetParent(), cart.GetSeatNode(1));
    EXPECT_TRUE(rider.GetNodeB()->GetAppCulled()) << "seat 3 is not animated: hidden rider";
    EXPECT_FALSE(hide->GetAppCulled());
    std::uint32_t free = 9;
    ASSERT_TRUE(cart.FindFreeSeat(free));
    EXPECT_EQ(free, 0u);
    cart.SeatChar(&rider, 2);
    EXPECT_EQ(cart.GetOccupant(2), nullptr) << "a seat without slot only idles";

    cart.ReleaseSeat(1);
    EXPECT_EQ(cart.GetOccupant(1), nullptr);
    EXPECT_EQ(rider.GetVehicle(), nullptr);
    EXPECT_FALSE(rider.IsRiding());
    EXPECT_EQ(rider.GetState(), 1);
    EXPECT_EQ(rider.GetVehicleHandle(), 40) << "handle and seat stay";
    EXPECT_EQ(rider.GetSeat(), 1);
    EXPECT_EQ(rider.GetNodeB()->GetParent(), rider.GetNodeA());
    EXPECT_FALSE(rider.GetNodeB()->GetAppCulled());
    EXPECT_TRUE(hide->GetAppCulled());
    NiPoint3 position;
    rider.GetPosition(position);
    EXPECT_FLOAT_EQ(position.x, 300.0f);
    EXPECT_FLOAT_EQ(position.y, 200.0f);
}

// A seated char's name board stands on the cart's name point of its seat: "#Name" for the
// driver, "#Name" with the seat index after it for a passenger (seat 1: "#Name02").
TEST_F(CharRideTest, SeatedCharsShowTheirNameOnTheirSeatsNamePoint) {
    Mover& cart = Cart();
    Char& rider = *m_pkChar;
    NiAVObject* model = cart.GetActorManager()->GetNIFRoot();
    ASSERT_NE(model, nullptr);
    const struct {
        std::uint32_t m_uiSeat;
        const char* m_pcPoint;
    } kCases[] = {{0, "#Name"}, {1, "#Name02"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcPoint);
        cart.SeatChar(&rider, c.m_uiSeat);
        ASSERT_EQ(rider.GetVehicle(), &cart);
        model->Update(0.0f);
        NiAVObject* point = model->GetObjectByName(c.m_pcPoint);
        ASSERT_NE(point, nullptr);
        const NiPoint3 board = rider.GetNameBoardPosition();
        EXPECT_FLOAT_EQ(board.x, point->GetWorldTranslate().x);
        EXPECT_FLOAT_EQ(board.z, point->GetWorldTranslate().z);
        cart.ReleaseSeat(c.m_uiSeat);
    }
}

// The name board's object is looked up once per model, and again when it changes: the
// object taken out of the model, a new model, a seat on a cart, and back on foot.
TEST_F(CharRideTest, TheNameBoardFollowsItsObjectThroughModelChanges) {
    Char& rider = *m_pkChar;
    const auto onFoot = [&rider] {
        return rider.GetNodePosition()->z + rider.GetShape().GetHeadHeight() + rider.GetNameBoardOffset();
    };
    const auto addNamePoint = [](NiActorManager& actor, float z) {
        auto* root = NiDynamicCast<NiNode>(actor.GetNIFRoot());
        NiNodePtr point = new NiNode();
        point->SetName("#Name");
        point->SetTranslate(NiPoint3(0.0f, 0.0f, z));
        root->AttachChild(point);
        root->Update(0.0f);
        return point;
    };
    ASSERT_NE(NiDynamicCast<NiNode>(m_spActor->GetNIFRoot()), nullptr);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, onFoot()) << "a model without the object";

    NiNodePtr point = addNamePoint(*m_spActor, 50.0f);
    rider.ForgetNameAnchor();
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, point->GetWorldTranslate().z);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, point->GetWorldTranslate().z) << "found again";

    point->GetParent()->DetachChild(point);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, onFoot()) << "the object taken out";

    NiActorManagerPtr spOther = NiActorManager::Create("Char\\actor.kfm");
    ASSERT_NE(spOther, nullptr);
    NiNodePtr otherPoint = addNamePoint(*spOther, 70.0f);
    rider.SetActorManager(spOther);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, otherPoint->GetWorldTranslate().z) << "a new model";

    Mover& cart = Cart();
    NiAVObject* cartModel = cart.GetActorManager()->GetNIFRoot();
    cart.SeatChar(&rider, 0);
    cartModel->Update(0.0f);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, cartModel->GetObjectByName("#Name")->GetWorldTranslate().z);
    cart.ReleaseSeat(0);
    EXPECT_FLOAT_EQ(rider.GetNameBoardPosition().z, otherPoint->GetWorldTranslate().z) << "back on foot";
    rider.SetActorManager(m_spActor);
}

// The driver's seat plays its animations: the body code and the overlay, and a kind
// whose overlay is 0 stops the previous overlay.
TEST_F(CharRideTest, DriverSeatAnimationsPlayBodyAndOverlay) {
    Mover& cart = Cart();
    Char& driver = *m_pkChar;
    cart.SeatChar(&driver, 0);
    EXPECT_EQ(cart.GetDriverCode(), static_cast<std::int32_t>(CODE_STEP));
    EXPECT_FALSE(driver.GetNodeB()->GetAppCulled()) << "the driver's seat is animated";
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), CODE_IDLE);
    EXPECT_TRUE(LayerActive(m_spActor, CODE_LAYER));
    EXPECT_EQ(cart.GetSlot(0)->GetOverlayCode(), static_cast<std::int32_t>(CODE_LAYER));
    cart.PlaySeatAnimations(MoverSlot::ANI_WALK);
    EXPECT_FALSE(LayerActive(m_spActor, CODE_LAYER));
    EXPECT_EQ(cart.GetSlot(0)->GetOverlayCode(), 0);
    cart.PlaySeatAnimations(MoverSlot::ANI_SIT);
    EXPECT_EQ(cart.GetSlot(0)->GetOverlayCode(), 0) << "no row of that kind: nothing";
}

// Whichever of mover and passenger goes first, the other forgets it.
TEST_F(CharRideTest, MoverAndPassengerForgetEachOtherWhenOneGoes) {
    Mover& cart = Cart();
    auto passenger = std::make_unique<Char>();
    passenger->SetActorManager(NiActorManager::Create("Char\\actor.kfm"));
    cart.SeatChar(passenger.get(), 0);
    ASSERT_EQ(cart.GetOccupant(0), passenger.get());
    passenger.reset();
    EXPECT_EQ(cart.GetOccupant(0), nullptr);

    Char& rider = *m_pkChar;
    cart.SeatChar(&rider, 1);
    ASSERT_EQ(rider.GetVehicle(), &cart);
    m_pkCart.reset();
    EXPECT_EQ(rider.GetVehicle(), nullptr);
    EXPECT_EQ(rider.GetNodeB()->GetParent(), rider.GetNodeA());
}

// A map change takes the player out of the mover's seat without placing it: the mover
// keeps no pointer to it.
TEST_F(CharRideTest, MapChangeTakesThePlayerOutOfTheMoversSeat) {
    Mover& cart = Cart();
    MainChar player;
    player.SetActorManager(NiActorManager::Create("Char\\actor.kfm"));
    cart.SeatChar(&player, 0);
    ASSERT_EQ(cart.GetOccupant(0), &player);
    player.ResetForMapChange();
    EXPECT_EQ(player.GetVehicle(), nullptr);
    EXPECT_EQ(cart.GetOccupant(0), nullptr);
}

// A char loaded in state 6 without a vehicle mounts the shape's ride; in another state it
// loads dismounted.
TEST_F(CharRideTest, ModelLoadMountsTheShapesRideInState6) {
    WriteCharOneClipModel(m_pkTables->Root(), "ResChar/Wolf", "Wolf.kfm", false);
    for (const std::uint8_t state : {std::uint8_t{6}, std::uint8_t{1}}) {
        Char wolf;
        ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 9));
        wolf.SetState(state);
        wolf.GetShape().SetRideValue(kRideHorse);
        ASSERT_TRUE(wolf.LoadModel(true, 0));
        EXPECT_EQ(wolf.IsRiding(), state == 6) << int(state);
        EXPECT_EQ(wolf.GetRideModel() != nullptr, state == 6) << int(state);
    }
}

// Death takes a rider off the ride pet, but a passenger stays dead in its seat until the
// vehicle releases it.
TEST_F(CharRideTest, DeathDismountsButKeepsTheVehicleSeat) {
    Char& rider = *m_pkChar;
    rider.Mount(kRideHorse);
    ASSERT_TRUE(rider.IsRiding());
    rider.SetState(3);
    EXPECT_FALSE(rider.IsRiding());
    EXPECT_EQ(rider.GetNodeB()->GetParent(), rider.GetNodeA());

    Mover& cart = Cart();
    Char passenger;
    passenger.SetActorManager(NiActorManager::Create("Char\\actor.kfm"));
    cart.SeatChar(&passenger, 0);
    passenger.SetState(3);
    EXPECT_EQ(passenger.GetState(), 3);
    EXPECT_EQ(cart.GetOccupant(0), &passenger);
    EXPECT_EQ(passenger.GetNodeB()->GetParent(), cart.GetSeatNode(0));
    cart.ReleaseSeat(0);
    EXPECT_EQ(passenger.GetVehicle(), nullptr);
}

// The ability and hunger rows of the mover's name: with the ability row the mover has its
// own hit points and its own tint; without it the first tinted occupant's tint. The seated
// player's path keeps the mover busy.
TEST_F(CharRideTest, MoverRowsGiveHitPointsTintAndAvailability) {
    Mover& cart = Cart();
    EXPECT_TRUE(cart.HasHGRow());
    ASSERT_TRUE(cart.HasAbility());
    EXPECT_EQ(cart.GetHP(), 100);
    EXPECT_EQ(cart.GetMaxHP(), kRideCartMaxHP);
    EXPECT_FALSE(cart.IsMob());
    RideProbe passenger;
    passenger.m_uiTint = 0x55;
    cart.SeatChar(&passenger, 1);
    EXPECT_EQ(cart.GetAbStateFlags(), 0u) << "its own tint";
    cart.ReleaseSeat(1);

    MoverAbilityTab::ReleaseInstance();
    MoverHGTab::ReleaseInstance();
    Mover plain;
    ASSERT_TRUE(plain.InitFromMoverRecord(kRideCart, 41, 100));
    ASSERT_TRUE(plain.LoadModel(true, 0));
    EXPECT_FALSE(plain.HasHGRow());
    EXPECT_FALSE(plain.HasAbility());
    EXPECT_EQ(plain.GetMaxHP(), 0u);
    RideProbe untinted;
    plain.SeatChar(&untinted, 0);
    EXPECT_EQ(plain.GetAbStateFlags(), 0u);
    plain.SeatChar(&passenger, 1);
    EXPECT_EQ(plain.GetAbStateFlags(), 0x55u) << "the first tinted occupant's";
    plain.ReleaseAllSeats();

    Mover unknown;
    EXPECT_FALSE(unknown.InitFromMoverRecord(99, 42, 1)) << "no MoverMain row";

    RidePlayer player;
    MainChar* const previous = g_pkMainChar;
    g_pkMainChar = &player;
    plain.SeatChar(&player, 0);
    plain.Update(0.0f);
    EXPECT_TRUE(plain.IsAvailable());
    player.GetMover().Warp(NiPoint3(0.0f, 0.0f, 0.0f));
    player.SetAutoMoveKind(2);
    player.SetMoveDestination(NiPoint3(600.0f, 0.0f, 0.0f));
    player.StartPendingMove();
    ASSERT_TRUE(player.IsPathActive());
    plain.Update(0.1f);
    EXPECT_FALSE(plain.IsAvailable()) << "the seated player follows a path";
    plain.ReleaseAllSeats();
    plain.Update(0.2f);
    EXPECT_TRUE(plain.IsAvailable()) << "nobody seated follows a path";
    g_pkMainChar = previous;
}

// The grade effect's scale comes from the "Scale NN" text of the effect node, read without
// a fixed buffer; a grade whose row names "-" attaches nothing.
TEST_F(CharRideTest, GradeEffectsHangOnTheEffectNodeAtTheirScale) {
    const struct {
        const char* m_pcText;
        float m_fScale;
    } kScales[] = {{"Scale 150", 1.5f},  {"scale   40 ", 0.4f}, {"SCALE\t-20", -0.2f},
                   {"Scale", 0.0f},      {"Scale x", 0.0f},     {"Size 100", 0.0f},
                   {nullptr, 0.0f},      {"Sc", 0.0f},
                   {"ScaleWithAVeryLongWordThatNoFixedBufferOfThirtyTwoBytesHolds 7", 0.07f}};
    for (const auto& kCase : kScales) {
        EXPECT_FLOAT_EQ(ReadGradeEffectScale(kCase.m_pcText), kCase.m_fScale)
            << (kCase.m_pcText ? kCase.m_pcText : "(null)");
    }

    ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
    ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), "Sparkle", "Sparkle"));
    EffectMgr effects;
    effects.Initialize();
    Mover& cart = Cart();
    NiNodePtr node = new NiNode;
    node->SetName("EFNODE");
    node->AddExtraData("Scale", new NiStringExtraData("Scale 250"));
    cart.GetRootNode()->AttachChild(node);
    cart.SetGradeEffect(true, &cart, 1);
    EXPECT_EQ(cart.GetGradeEffect(), nullptr) << "grade 1 names \"-\"";
    cart.SetGradeEffect(true, &cart, 0);
    EXPECT_EQ(cart.GetGradeEffect(), nullptr);
    cart.SetGradeEffect(true, &cart, 2);
    ASSERT_NE(cart.GetGradeEffect(), nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 1u);
    cart.SetGradeEffect(false, nullptr, 0);
    EXPECT_EQ(cart.GetGradeEffect(), nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 0u);
    m_pkCart.reset();
    FieldScene::Instance().Release();
}

// A door swings to its end state once its clip has run: open lets the picking pass it,
// closed lets the picking test its parts. A close that cannot play closes at once, an open
// that cannot play changes nothing, and a char that is no map object is left alone.
TEST_F(CharRideTest, DoorsSwingToTheirEndStates) {
    RideProbe door;
    door.SetActorManager(NiActorManager::Create("ResChar\\Door\\Door.kfm"));
    ASSERT_NE(door.GetActorManager(), nullptr);
    door.SetAlwaysShown(true);
    const auto collision = [](Char& actor) {
        return NiDynamicCast<NiCollisionData>(actor.GetRootNode()->GetCollisionObject());
    };
    door.PlayDoorAction(0.0f, false);
    ASSERT_TRUE(door.IsDoorSwitchPending());
    Tick(door, {0.0f, 0.5f});
    door.UpdateDoorSwitch();
    EXPECT_TRUE(door.IsDoorSwitchPending()) << "still swinging";
    EXPECT_EQ(collision(door), nullptr);
    Tick(door, {1.5f});
    door.UpdateDoorSwitch();
    EXPECT_FALSE(door.IsDoorSwitchPending());
    ASSERT_NE(collision(door), nullptr);
    EXPECT_EQ(collision(door)->GetCollisionMode(), NiCollisionData::NOTEST);
    EXPECT_EQ(collision(door)->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
    EXPECT_EQ(door.GetIdleKind(), 1);

    door.PlayDoorAction(2.0f, true);
    Tick(door, {2.0f, 2.1f, 3.5f});
    door.UpdateDoorSwitch();
    EXPECT_FALSE(door.IsDoorSwitchPending());
    EXPECT_EQ(collision(door)->GetPropagationMode(), NiCollisionData::PROPAGATE_ALWAYS);
    EXPECT_EQ(door.GetIdleKind(), 0);

    // The horse has no door clips.
    RideProbe gate;
    gate.SetActorManager(NiActorManager::Create("ResChar\\Horse\\Horse.kfm"));
    gate.SetAlwaysShown(true);
    gate.ShowDoorOpen();
    gate.PlayDoorAction(0.0f, true);
    EXPECT_FALSE(gate.IsDoorSwitchPending());
    EXPECT_EQ(gate.GetIdleKind(), 0) << "closed at once";
    EXPECT_EQ(collision(gate)->GetPropagationMode(), NiCollisionData::PROPAGATE_ALWAYS);
    gate.PlayDoorAction(0.0f, false);
    EXPECT_EQ(gate.GetIdleKind(), 0) << "an open that cannot play changes nothing";
    EXPECT_EQ(collision(gate)->GetPropagationMode(), NiCollisionData::PROPAGATE_ALWAYS);

    RideProbe wolf;
    wolf.SetActorManager(NiActorManager::Create("ResChar\\Horse\\Horse.kfm"));
    wolf.ShowDoorOpen();
    EXPECT_EQ(wolf.GetIdleKind(), 0);
    EXPECT_EQ(collision(wolf), nullptr);
}

// A gathering object answers with its four codes: being worked (300) goes on to 400 and
// stays there; its idle (100) goes on to 200.
TEST_F(CharRideTest, GatheringObjectsFollowUpTheirCodes) {
    RideProbe ore;
    ASSERT_TRUE(ore.InitFromMobInfo(MOB_HERB, 21));
    ore.SetActorManager(NiActorManager::Create("ResChar\\Ore\\Ore.kfm"));
    ASSERT_NE(ore.GetActorManager(), nullptr);
    ASSERT_TRUE(ore.IsGatherObject());
    EXPECT_FALSE(ore.IsGatherHitPlaying());
    ore.PlayInteractAnimation();
    EXPECT_TRUE(ore.IsGatherHitPlaying());
    Tick(ore, {0.0f, 0.5f});
    ore.UpdateGatherObject();
    EXPECT_EQ(ore.GetActorManager()->GetTargetSequenceID(), 300u) << "still being worked";
    Tick(ore, {1.5f});
    ore.UpdateGatherObject();
    EXPECT_EQ(ore.GetActorManager()->GetTargetSequenceID(), 400u);
    EXPECT_TRUE(ore.IsGatherHitPlaying());
    Tick(ore, {1.6f, 3.0f});
    ore.UpdateGatherObject();
    EXPECT_EQ(ore.GetActorManager()->GetTargetSequenceID(), 400u) << "400 stays";
    EXPECT_EQ(ore.GetActorManager()->GetCurrentSequenceID(), 400u);

    ore.PlayAction(100, false, false);
    Tick(ore, {3.1f, 3.2f, 4.5f});
    ore.UpdateGatherObject();
    EXPECT_EQ(ore.GetActorManager()->GetTargetSequenceID(), 200u);
    EXPECT_FALSE(ore.IsGatherHitPlaying());
}

// The ride's glow stays off for a rider without the stealth state.
TEST_F(CharRideTest, TheRideGlowFollowsTheRidersStealth) {
    Char& rider = *m_pkChar;
    rider.Mount(kRideHorse);
    ASSERT_NE(rider.GetRideGlow(), nullptr);
    EXPECT_FALSE(rider.GetRideGlow()->IsGlowOn());
}

// Each hit key of a collect (0.5 s and 1.0 s) shakes the gathered object once with shake
// record 0; an object gone meanwhile is skipped and the key still passes.
TEST_F(CharRideTest, CollectHitKeysShakeTheObjectOncePerKey) {
    ZrnWriter shakes(ShakeEffectViewInfoTab::kTableId);
    shakes.AddColumn("id", zrn::kColumnU16, 0, 2);
    shakes.SetRowSize(18);
    shakes.AddRow(ZrnRowBuilder(18).U16(0, 0).U32(2, 250).U32(6, 20).U32(10, 150).U32(14, 1));
    m_pkTables->Root().WriteBytes("ResSystem/EffectViewInfo.zrn", shakes.Build());
    ASSERT_TRUE(ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn"));
    RideProbe ore;
    ASSERT_TRUE(ore.InitFromMobInfo(MOB_HERB, 21));
    bool present = true;
    AttackSequenceManager::GetHooks().m_kFindChar = [&ore, &present](std::uint16_t handle) -> Char* {
        return present && handle == 21 ? &ore : nullptr;
    };
    RideProbe gatherer;
    gatherer.SetActorManager(NiActorManager::Create("Char\\actor.kfm"));
    gatherer.SetActionSet(m_pkSet.get());
    gatherer.StartCollect(&ore, CharShape::kNoItem);
    ASSERT_TRUE(gatherer.IsCollecting());
    ASSERT_EQ(gatherer.GetActionEffectCount(0), 2u);
    Tick(gatherer, {0.0f});
    struct Step {
        float m_fTime;
        bool m_bPresent;
        bool m_bShakes;
        std::size_t m_uKeysLeft;
        const char* m_pcWhy;
    };
    const Step steps[] = {
        {0.3f, true, false, 2, "before the first key"},
        {0.6f, true, true, 1, "the key at 0.5 s"},
        {0.7f, true, false, 1, "that key only once"},
        {1.05f, false, false, 0, "the object is gone: no shake, the key passes"},
    };
    for (const Step& step : steps) {
        present = step.m_bPresent;
        ore.ResetShake();
        Tick(gatherer, {step.m_fTime});
        gatherer.UpdateTargetTracking(step.m_fTime);
        EXPECT_EQ(ore.GetOscillation().HasDuration(), step.m_bShakes) << step.m_pcWhy;
        EXPECT_EQ(gatherer.GetActionEffectCount(0), step.m_uKeysLeft) << step.m_pcWhy;
    }
    EXPECT_FALSE(gatherer.GetOscillation().HasDuration()) << "the gatherer itself stays still";
    AttackSequenceManager::GetHooks().m_kFindChar = nullptr;
    ShakeEffectViewInfoTab::ReleaseInstance();
}

// Mover and passenger leave by each removal road of the character manager, either one
// first or both at once; the one left behind holds no link to the other and its seat work
// runs on.
TEST_F(CharRideTest, MoverAndPassengerLeaveByEveryRemovalRoadInEitherOrder) {
    constexpr std::uint16_t kCartHandle = 40;
    constexpr std::uint16_t kPassengerHandle = 5;
    CharacterManager manager;
    ASSERT_TRUE(manager.CreateMainChar());
    struct Road {
        const char* m_pcName;
        std::function<void(CharacterManager&, Char*)> m_kRemove;
    };
    const Road roads[] = {
        {"RemoveChar", [](CharacterManager& m, Char* actor) { m.RemoveChar(actor); }},
        {"RemoveByHandle",
         [](CharacterManager& m, Char* actor) {
             const std::uint16_t handle = actor->GetHandle();
             m.RemoveByHandle(&handle);
         }},
        {"MarkForDeletion",
         [](CharacterManager& m, Char* actor) {
             m.MarkForDeletion(actor->GetHandle());
             m.Update(1.0f);
         }},
    };
    const NiPoint3 at(300.0f, 200.0f, 5.0f);
    const NiPoint3 heading(1.0f, 0.0f, 0.0f);
    for (const Road& road : roads) {
        for (const bool passengerFirst : {true, false}) {
            SCOPED_TRACE(std::string(road.m_pcName) + (passengerFirst ? ", passenger first" : ", mover first"));
            auto* cart = static_cast<Mover*>(manager.CreateMover(kRideCart, kCartHandle, 100, 0, at, heading));
            ASSERT_NE(cart, nullptr);
            Char* passenger = manager.CreatePlayerChar(CharTestPlayerRecord(kPassengerHandle, "Ann"));
            ASSERT_NE(passenger, nullptr);
            cart->SeatChar(passenger, 1);
            ASSERT_EQ(passenger->GetVehicle(), cart);
            if (passengerFirst) {
                road.m_kRemove(manager, passenger);
                EXPECT_EQ(manager.FindByHandle(kPassengerHandle), nullptr);
                EXPECT_EQ(cart->GetOccupant(1), nullptr);
                EXPECT_TRUE(cart->HasFreeSeat());
                cart->UpdateSeats();
                EXPECT_EQ(cart->GetAbStateFlags(), 0u);
                road.m_kRemove(manager, cart);
            } else {
                road.m_kRemove(manager, cart);
                EXPECT_EQ(manager.FindByHandle(kCartHandle), nullptr);
                EXPECT_EQ(passenger->GetVehicle(), nullptr);
                EXPECT_FALSE(passenger->IsRiding());
                EXPECT_EQ(passenger->GetNodeB()->GetParent(), passenger->GetNodeA());
                passenger->ResetRide();
                road.m_kRemove(manager, passenger);
            }
            EXPECT_EQ(manager.GetCharCount(), 1u);
        }
    }
    // Both at once.
    auto* cart = static_cast<Mover*>(manager.CreateMover(kRideCart, kCartHandle, 100, 0, at, heading));
    ASSERT_NE(cart, nullptr);
    Char* passenger = manager.CreatePlayerChar(CharTestPlayerRecord(kPassengerHandle, "Ann"));
    ASSERT_NE(passenger, nullptr);
    cart->SeatChar(passenger, 0);
    manager.RemoveAll();
    EXPECT_EQ(manager.GetCharCount(), 1u);
    manager.ReleaseAll();
    FieldScene::Instance().ClearCharNodes();
}
