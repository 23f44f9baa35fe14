// Riding a ride pet, the seats of a mover, and the ride operations of the action block.

#include "actors/ActorModelCache.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "engine/animation/NiControllerSequence.h"
#include "tests/actors/CharTestSupport.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kRideHorse = 5;
constexpr std::uint16_t kRideNoModel = 6;
constexpr std::uint32_t kRideCart = 7;
constexpr std::uint32_t kRideJump = 100300;

// "ResChar/<folder>/<folder>.kfm" over a model whose root holds the animated "Bip01" and
// the named nodes (each at its height), with the ride codes idle, walk, run and a jump
// that plays once.
void WriteRideTestModel(const TestDataRoot& root, const std::string& folder,
                        const std::vector<std::pair<const char*, float>>& nodes) {
    const std::string base = "ResChar/" + folder + "/";
    std::filesystem::create_directories(root.Root() / base);
    platform::PathResolver::Instance().ForgetListings();
    {
        NiNodePtr model = MakeCharTestBoneModel();
        float x = 0.0f;
        for (const auto& [name, height] : nodes) {
            NiNode* node = new NiNode;
            node->SetName(name);
            node->SetTranslate(NiPoint3(x, 4.0f, height));
            x += 10.0f;
            model->AttachChild(node);
        }
        NiStream stream;
        stream.InsertObject(model);
        ASSERT_TRUE(stream.Save((base + "model.nif").c_str()));
    }
    std::vector<KfWriter> clips;
    for (const char* name : {"idle", "walk", "run", "jump"}) {
        KfWriter clip(name);
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Bip01";
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 1)}};
        clip.AddChannel(channel);
        clip.SetKeyRange(0.0f, 1.0f);
        if (std::string(name) == "jump") {
            clip.SetCycleType(NiControllerSequence::CLAMP);
        }
        clips.push_back(std::move(clip));
    }
    ASSERT_TRUE(KfmWriter::WriteSequences(base + "all.kf",
                                          {&clips[0], &clips[1], &clips[2], &clips[3]}));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    const std::uint32_t codes[] = {101000, 201000, 202000, kRideJump};
    for (int i = 0; i < 4; ++i) {
        set.AddSequence(codes[i], "all.kf", i);
    }
    ASSERT_TRUE(KfmWriter::WriteFile(base + folder + ".kfm", set.SaveBinary("2.0.0.0")));
}

class CharRideTest : public CharModelTest {
protected:
    void SetUp() override {
        CharModelTest::SetUp();
        const CharTestTables& tables = *m_pkTables;
        WriteRideTestModel(tables.Root(), "Horse", {{"#Chair", 30.0f}});
        // The cart's seat numbers 1, 3 and 4 (no 2); seat 4 has no slot row.
        WriteRideTestModel(tables.Root(), "Cart",
                           {{"#Chair", 12.0f}, {"#Chair03", 14.0f}, {"HideSlot03", 0.0f},
                            {"#Chair04", 16.0f}});
        ZrnRowBuilder horse(272);
        horse.U16(0, kRideHorse).Text(66, 32, "RideSit").Text(98, 32, "Horse").Text(164, 32, "-");
        ZrnRowBuilder hollow(272);
        hollow.U16(0, kRideNoModel).Text(98, 32, "Nothing").Text(164, 32, "-");
        tables.Write("Riding", RidePetTable::kTableId, {horse, hollow});
        ASSERT_TRUE(RidePetTable::Load("ResSystem\\Riding.zrn"));
        ZrnRowBuilder main(168);
        main.U32(0, kRideCart).Text(4, 32, "Cart");
        tables.Write("MoverMain", MoverMainTab::kTableId, {main});
        ASSERT_TRUE(MoverMainTab::Load("ResSystem\\MoverMain.zrn"));
        ZrnRowBuilder view(260);
        view.Text(0, 32, "Cart").Text(64, 32, "Cart").Text(96, 32, "-").Text(224, 32, "CartSeats");
        tables.Write("MoverView", MoverViewTab::kTableId, {view});
        ASSERT_TRUE(MoverViewTab::Load("ResSystem\\MoverView.zrn"));
        std::vector<ZrnRowBuilder> slots;
        for (const auto& [number, animated] : {std::pair{1, 1}, std::pair{3, 0}}) {
            ZrnRowBuilder slot(64);
            slot.Text(0, 32, "CartSeats").U8(32, static_cast<std::uint8_t>(number))
                .U8(33, static_cast<std::uint8_t>(animated));
            slots.push_back(slot);
        }
        tables.Write("MoverSlotView", MoverSlotViewTab::kTableId, slots);
        ASSERT_TRUE(MoverSlotViewTab::Load("ResSystem\\MoverSlotView.zrn"));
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
        CharModelTest::TearDown();
    }
    void AddActions(ActionFileWriter& writer) override {
        writer.Add("Stand", "ActionStand", -1, CODE_IDLE);
        writer.Add("Swing", "ActionSwing", -1, CODE_SWING);
        writer.Add("RideSit", "ActionRideSit", -1, CODE_LAYER);
        writer.Add("JumpStand_JumpStart", "ActionJump", -1, CODE_STEP);
    }
    Mover& Cart() {
        if (!m_pkCart) {
            m_pkCart = std::make_unique<Mover>();
            EXPECT_TRUE(m_pkCart->InitFromMoverRecord(kRideCart, 40, 100));
            EXPECT_TRUE(m_pkCart->LoadModel(true, 0));
        }
        return *m_pkCart;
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
