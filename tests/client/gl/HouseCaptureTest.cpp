// The mini-house room on the game screen: on the demo data the character is moved into
// the room map MHRoom (a mini house), the house-visit scenario (tools/devserver/scenarios/
// house.txt) furnishes it on the map-ready request (35/10: the information, two chairs,
// a table and the animated lamp, still growing in), and the owner takes the second chair
// in hand. The window is read back a few
// frames later and compared with its reference picture HouseRoom.png (written instead
// when HOUSE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using devserver::DevScenario;

constexpr unsigned kHouseStartFrame = 4;
constexpr unsigned kHouseFrameLimit = 3000;
// The furniture of the scenario is in by then (the talker comes later).
constexpr long long kHouseFurnishedMs = 1000;
constexpr int kHouseSettleFrames = 20;
constexpr int kHouseTolerance = 24;
constexpr double kHouseOutlierShare = 0.02;
constexpr std::uint16_t kRoomMapId = 5;
constexpr std::uint16_t kHeldChair = 12;

struct HouseSeen {
    DevScenario m_kScript;
    bool m_bLinked = false;
    bool m_bFurnished = false;
    int m_iSettleFrames = 0;
    std::size_t m_uiPieces = 0;
    bool m_bHeld = false;
    CaptureShot m_kShot;
};

TEST(HouseCaptureTest, TheFurnishedRoomWithAPieceInHand) {
    const char* pcReference = std::getenv("HOUSE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set HOUSE_REFERENCE to the reference picture";
    const char* pcScript = std::getenv("HOUSE_SCENARIO");
    ASSERT_NE(pcScript, nullptr) << "set HOUSE_SCENARIO to the house scenario";
    HouseSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("house_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kHouseFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kHouseStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            FieldScene& scene = FieldScene::Instance();
            if (!seen.m_bLinked) {
                // The zone's map change to the room (6/9: map id, x, y).
                const std::vector<std::uint8_t> link = {kRoomMapId, 0, 0xF4, 1, 0, 0, 0xF4, 1, 0, 0};
                game->OnPacket(6, 9, static_cast<std::int32_t>(link.size()), link.data());
                seen.m_bLinked = true;
                return;
            }
            if (!seen.m_bFurnished) {
                if (scene.GetMapName() != "MHRoom" || !scene.GetMiniHouse().IsInMiniHouse()) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                for (DevScenario::Fired& fired : seen.m_kScript.OnMessage(35, 10, {}, 1, 0)) {
                    game->OnPacket(fired.reply.department, fired.reply.command,
                                   static_cast<std::int32_t>(fired.reply.payload.size()), fired.reply.payload.data());
                }
                HandScriptMessages(*game, seen.m_kScript, kHouseFurnishedMs);
                seen.m_uiPieces = scene.GetMiniHouse().GetObjectCount();
                if (mhObject* chair = scene.FindMiniHouseObject(kHeldChair)) {
                    scene.GetMiniHouse().SetRole(MiniHouseRoom::kRoleOwner);
                    if (scene.PickMiniHouseObject(chair->GetModel(), 3, false) == 1) {
                        NiAVObject* held = scene.GetMiniHouse().GetPlacing();
                        held->SetTranslate(held->GetTranslate() + NiPoint3(40.0f, -80.0f, 0.0f));
                        seen.m_bHeld = true;
                    }
                }
                seen.m_bFurnished = true;
                return;
            }
            if (++seen.m_iSettleFrames < kHouseSettleFrames) {
                return;
            }
            seen.m_kShot = ReadBackWindow(app);
            RkFrameMgr::Instance().RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_uiPieces, 4u) << "two chairs, the table and the lamp";
    EXPECT_TRUE(seen.m_bHeld) << "the second chair in hand";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("HOUSE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kHouseTolerance, kHouseOutlierShare);
}

} // namespace
