// Riding the demo cart on the game screen: the game framework replaces the login screen on
// the demo data; the development server's ride scenario (tools/devserver/scenarios/ride.txt,
// its timers run on their own clock and its messages handed to the game framework as the
// zone connection would) brings the cart beside the player (placed next to wherever the
// player stands), seats the player in the driver's seat and, once a second player has come
// into sight, that player on the seat under the canopy; the driver's seat opens the
// mover's status window at the left edge (the cart of grade 3 with its hunger). When both
// sit and their models are in, the window is read back and compared with its reference picture (written
// instead when RIDE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "tools/devserver/DevSight.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kRideSwitchFrame = 2;
constexpr unsigned kRideStartFrame = 4;
constexpr unsigned kRideFrameLimit = 3000;
constexpr std::uint16_t kRideCart = 3200;
constexpr std::uint16_t kRidePassenger = 1003;
// The scenario's moments: the cart appears; the player boards; the passenger boards.
constexpr long long kRideCartMs = 1000;
constexpr long long kRideBoardMs = 2000;
constexpr long long kRidePassengerMs = 4000;
constexpr float kRideCartOffsetX = 70.0f;
// The entry point of "Rou" in the demo data, and the frames the camera takes to follow.
constexpr float kRideEntryX = 3550.0f;
constexpr float kRideEntryY = 3634.0f;
constexpr int kRidePlaceFrames = 5;
constexpr int kRideSettleFrames = 20;
constexpr int kRideTolerance = 24;
constexpr double kRideOutlierShare = 0.02;

struct RideSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iPlaceFrames = 0;
    int m_iSettleFrames = 0;
    bool m_bDriving = false;
    bool m_bPassengerSeated = false;
    bool m_bCanopyShown = false;
    CaptureShot m_kShot;
};

// Hands the script's messages due by `ms`; the cart's record is placed beside the player.
void RideHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](devserver::DevReply& message) {
        if (message.department == 7 && message.command == 26) {
            PlaceBesidePlayer(message.payload, 10, kRideCartOffsetX, 0.0f);
        }
        return true;
    });
}

TEST(RideCaptureTest, ThePlayerDrivesTheCartWithAPassenger) {
    const char* pcReference = std::getenv("RIDE_REFERENCE");
    const char* pcScript = std::getenv("RIDE_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set RIDE_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set RIDE_SCENARIO to the ride scenario";
    RideSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("ride_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    // The frames run on the frame clock, so the mover window's faces and the models' poses
    // do not depend on the machine's speed.
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kRideFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kRideSwitchFrame);
            if (!game || frame < kRideStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                // The player stands at the entry point of "Rou", on its ground, as the
                // zone login would place it.
                if (seen.m_iPlaceFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kRideEntryX, kRideEntryY, 0);
                }
                if (seen.m_iPlaceFrames < kRidePlaceFrames) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                RideHand(*game, seen.m_kScript, kRideCartMs);
                ++seen.m_iStage;
                return;
            case 1: {
                if (!CaptureActorIn(kRideCart)) {
                    return;
                }
                RideHand(*game, seen.m_kScript, kRideBoardMs);
                seen.m_bDriving = g_pkMainChar->GetVehicle() != nullptr && g_pkMainChar->GetSeat() == 0;
                // The passenger comes into sight behind the cart.
                const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
                const auto body = devserver::DevSight::PlayerRecordOf(
                    kRidePassenger, "Rider", static_cast<std::uint32_t>(std::max(place.x, 0.0f)),
                    static_cast<std::uint32_t>(std::max(place.y + 60.0f, 0.0f)), 0, 6, false);
                game->OnPacket(7, 6, static_cast<std::int32_t>(body.size()), body.data());
                ++seen.m_iStage;
                return;
            }
            case 2:
                if (!CaptureActorIn(kRidePassenger)) {
                    return;
                }
                RideHand(*game, seen.m_kScript, kRidePassengerMs);
                ++seen.m_iStage;
                return;
            default: {
                if (++seen.m_iSettleFrames < kRideSettleFrames) {
                    return;
                }
                auto* cart = static_cast<Mover*>(CharacterManager::GetInstance()->FindByHandle(kRideCart));
                Char* passenger = CharacterManager::GetInstance()->FindByHandle(kRidePassenger);
                seen.m_bPassengerSeated = cart && passenger && cart->GetOccupant(1) == passenger;
                const MoverSlot* seat = cart ? cart->GetSlot(1) : nullptr;
                seen.m_bCanopyShown = seat && seat->GetHideNode() && !seat->GetHideNode()->GetAppCulled();
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_GE(seen.m_iStage, 3) << "the cart came and the passenger came into sight";
    EXPECT_TRUE(seen.m_bDriving) << "the player took the driver's seat";
    EXPECT_TRUE(seen.m_bPassengerSeated) << "the passenger sits on the second seat";
    EXPECT_TRUE(seen.m_bCanopyShown) << "the taken seat shows its canopy";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("RIDE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kRideTolerance, kRideOutlierShare);
}

} // namespace
