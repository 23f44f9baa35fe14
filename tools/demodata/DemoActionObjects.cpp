// The demonstration's objects that act: a mover, a door and a gathering object.
//
// The mover is a cart (mover id 1, "DemoCart") with the driver's seat and a passenger's
// seat under a canopy that shows while it is taken, hit points of its own, the seat poses
// of both seats and two grades, the second with a glow on the cart. It plays with the
// development server's ride scenario (tools/devserver/scenarios/ride.txt): it stands
// beside the player, the player takes the driver's seat and drives it, a scripted player
// boards behind, then both leave. The door stands in the passage that the maps' door
// table calls "Gate" and opens in the scene scenario (tools/devserver/scenarios/scene.txt);
// the ore vein is gathered in the items scenario (tools/devserver/scenarios/items.txt).

#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoTables.h"

#include <tuple>
#include <vector>

namespace {

constexpr std::uint32_t kDemoCartId = 1;
constexpr const char* kDemoCartName = "DemoCart";
constexpr const char* kDemoCartSeats = "DemoCartSeats";
constexpr std::uint32_t kDemoCartMaxHP = 500;
// The seated pose both seats play (the class models' stand_battle) and the passenger's
// greeting overlay while the cart idles.
constexpr std::int32_t kDemoSeatPose = 102000;
constexpr std::int32_t kDemoPassengerOverlay = 911000;

// The door (mob 6) slides open (906020) and shut (906030); closed it stands still (101000),
// open it stays slid aside (102000, the idle an open door plays); the ore vein
// (mob 7, a gathering object of type 8) answers with its four codes: idle 100 and its
// follow-up 200, being worked 300 (once) and its follow-up 400.
constexpr std::uint16_t kDemoDoorMob = 6;
constexpr std::uint16_t kDemoOreMob = 7;
constexpr std::int32_t kDemoOreType = 8;

void BuildDemoMover(DemoTables& tables) {
    ZrnRowBuilder main = tables.NewRow("MoverMain.zrn");
    // Speed 6.5 (tenths); it takes feed (no-feed word 0).
    main.U32(0, kDemoCartId).Text(4, 32, kDemoCartName).U16(44, 65).U16(48, 0);
    tables.Add("MoverMain.zrn", main);
    ZrnRowBuilder view = tables.NewRow("MoverView.zrn");
    view.Text(0, 32, kDemoCartName).Text(64, 32, kDemoCartName).Text(96, 32, "-")
        .Text(128, 32, "CartFace").Text(160, 32, "CartHungry").Text(192, 32, "CartEat")
        .Text(224, 32, kDemoCartSeats);
    tables.Add("MoverView.zrn", view);
    // Seat numbers 1 (the driver's, "#Chair") and 3 ("#Chair03"), both animated.
    for (const std::uint8_t seat : {std::uint8_t{1}, std::uint8_t{3}}) {
        ZrnRowBuilder slot = tables.NewRow("MoverSlotView.zrn");
        slot.Text(0, 32, kDemoCartSeats).U8(32, seat).U8(33, 1);
        tables.Add("MoverSlotView.zrn", slot);
        // Idle, walk and run: the seated pose; the passenger greets while the cart idles.
        for (const std::uint32_t kind : {1u, 2u, 3u}) {
            ZrnRowBuilder pose = tables.NewRow("MoverSlotCharAni.zrn");
            const std::int32_t overlay = seat == 3 && kind == 1 ? kDemoPassengerOverlay : 0;
            pose.Text(0, 16, kDemoCartSeats).U8(16, seat).U32(17, kind).I32(21, overlay)
                .I32(25, kDemoSeatPose);
            tables.Add("MoverSlotCharAni.zrn", pose);
        }
    }
    ZrnRowBuilder ability = tables.NewRow("MoverAbility.zrn");
    ability.Text(0, 32, kDemoCartName).U32(33, kDemoCartMaxHP);
    tables.Add("MoverAbility.zrn", ability);
    ZrnRowBuilder hunger = tables.NewRow("MoverHG.zrn");
    // The cart eats the demo feed and holds 120 of hunger.
    hunger.Text(0, 32, kDemoCartName).Text(32, 32, "DemoFeed").U16(66, 120);
    tables.Add("MoverHG.zrn", hunger);
    // Grades 0 and 1 show nothing; grade 2 hangs the demo effect object on "EFNODE".
    for (const char* effect : {"-", "-", "DemoEffectObject"}) {
        ZrnRowBuilder grade = tables.NewRow("MoverUpgradeEffect.zrn");
        grade.Text(10, 32, effect);
        tables.Add("MoverUpgradeEffect.zrn", grade);
    }
    // Grade 3 only adds to a riding item's tooltip: 2.5 speed (shown 2) and 3 of +8; the
    // zeros show nothing.
    ZrnRowBuilder upgraded = tables.NewRow("MoverUpgradeEffect.zrn");
    upgraded.U16(0, 25).U16(8, 30).Text(10, 32, "-").Text(42, 22, "-");
    tables.Add("MoverUpgradeEffect.zrn", upgraded);
    for (charmodel::File& file : charmodel::BuildMoverFolder(kDemoCartName)) {
        tables.AddFile(std::move(file.m_kPath), std::move(file.m_kBytes));
    }
}

void BuildDemoDoorAndOre(DemoTables& tables) {
    using charmodel::PathKey;
    // A panel as wide as the door's passage, sliding nearly its width aside.
    constexpr float kDoorWidth = 100.0f;
    constexpr float kDoorSlide = 92.0f;
    const std::vector<PathKey> opening = {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {kDoorSlide, 0.0f, 0.0f}}};
    const std::vector<PathKey> closing = {{0.0f, {kDoorSlide, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}};
    const std::vector<PathKey> standingOpen = {{0.0f, {kDoorSlide, 0.0f, 0.0f}}, {1.0f, {kDoorSlide, 0.0f, 0.0f}}};
    const charmodel::PropSpec door{kDoorWidth, 8.0f, 90.0f, {120, 80, 40},
                                   {{101000, "idle", {}},
                                    {102000, "idle_open", {}, false, standingOpen},
                                    {906020, "open", {}, true, opening},
                                    {906030, "close", {}, true, closing}}};
    const charmodel::PropSpec ore{30.0f, 30.0f, 20.0f, {90, 90, 110},
                                  {{100, "idle", {}, true},
                                   {200, "idle_next", {}},
                                   {300, "worked", {}, true},
                                   {400, "worked_next", {}}}};
    for (const auto& [id, name, display, prop] :
         {std::tuple{kDemoDoorMob, "DemoDoor", "문", &door}, std::tuple{kDemoOreMob, "DemoOre", "광맥", &ore}}) {
        ZrnRowBuilder info = tables.NewRow("MobInfo.zrn");
        info.U16(0, id).Text(2, 32, name).Text(34, 32, DemoText(display)).I32(66, 1).U32(70, 100)
            .U8(82, 0).U32(83, 1000).I32(99, id == kDemoOreMob ? kDemoOreType : 0)
            .U32(108, id == kDemoOreMob ? kDemoOreGatherKind : 0);
        tables.Add("MobInfo.zrn", info);
        ZrnRowBuilder view = tables.NewRow("MobViewInfo.zrn");
        view.U16(0, id).Text(2, 32, name).Text(34, 32, name).Text(66, 32, name);
        tables.Add("MobViewInfo.zrn", view);
        for (charmodel::File& file : charmodel::BuildPropFolder(name, *prop)) {
            tables.AddFile(std::move(file.m_kPath), std::move(file.m_kBytes));
        }
    }
}

} // namespace

void BuildDemoActionObjects(DemoTables& tables) {
    BuildDemoMover(tables);
    BuildDemoDoorAndOre(tables);
}
