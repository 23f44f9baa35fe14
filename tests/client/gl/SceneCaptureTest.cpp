// A scripted scene on the game screen: the game framework replaces the login screen on the
// demo data; the development server's scene scenario (tools/devserver/scenarios/scene.txt,
// its timers run on their own clock and its messages handed to the game framework as the
// zone connection would) turns the main light a dusky blue and closes a fog in, brings the
// demo door into sight (placed before the player) and opens it, shows the O and then the X
// quiz mark, and later sets the location marker beside the player. The window is read
// back once the fog has come (SceneFog.png), once the door stands open (SceneDoorOpen.png)
// and while each quiz mark shows (SceneMarkO.png, SceneMarkX.png), and each is compared
// with its reference picture (written instead when SCENE_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change). The door's cells of the map's door table close with the
// door and open with it; the marker's looping part must stand under its key.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "effects/EffectMgr.h"
#include "engine/core/NiNode.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"
#include "world/InstantBlock.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using devserver::DevReply;
using devserver::DevScenario;

constexpr unsigned kSceneSwitchFrame = 2;
constexpr unsigned kSceneStartFrame = 4;
constexpr unsigned kSceneFrameLimit = 4000;
// The scenario's moments: the fog has come; the door comes, then opens; the O mark, the X
// mark; the marker stands.
constexpr long long kSceneFogMs = 4000;
constexpr long long kSceneDoorMs = 5000;
constexpr long long kSceneDoorOpenMs = 6000;
constexpr long long kSceneMarkOMs = 12000;
constexpr long long kSceneMarkXMs = 18000;
constexpr long long kSceneMarkerMs = 24000;
constexpr std::uint16_t kSceneDoor = 3300;
constexpr const char* kSceneDoorName = "Gate";
constexpr float kSceneShotAge = 1.0f;
// A quiz mark is read back this long after it shows (its plate fully in view).
constexpr float kSceneMarkAge = 1.2f;
constexpr int kSceneDoorSettleFrames = 10;
constexpr float kSceneMarkerOffset = 60.0f;
// For the door the player stands south of its passage (the script puts the door in the
// passage west of the entry point of "Rou"), the camera behind the player looking north.
constexpr float kScenePlayerX = 3380.0f;
constexpr float kScenePlayerY = 3470.0f;
constexpr float kSceneDoorX = 3400.0f;
constexpr float kSceneDoorY = 3625.0f;
constexpr int kScenePlaceFrames = 5;
constexpr int kSceneTolerance = 24;
constexpr double kSceneOutlierShare = 0.02;

enum class SceneStage { Fog, FogShot, Place, DoorComes, DoorOpens, DoorShot, MarkO, MarkX, Marker, Done };

struct SceneSeen {
    DevScenario m_kScript;
    SceneStage m_eStage = SceneStage::Fog;
    float m_fStageTime = 0.0f;
    int m_iMarkPhase = 0;
    float m_fMarkTime = 0.0f;
    int m_iSettleFrames = 0;
    bool m_bGateClosedFirst = false;
    bool m_bGateOpened = false;
    bool m_bDoorShownOpen = false;
    bool m_bMarkerKept = false;
    CaptureShot m_kFog;
    CaptureShot m_kDoorOpen;
    CaptureShot m_kMarkO;
    CaptureShot m_kMarkX;
};

// The script's messages due by `ms`: the camera's moves stay out of the pictures (their
// fades darken the screen for a while); the marker stands beside the player.
void SceneHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](DevReply& message) {
        if (message.department == 27 && message.command == 20) {
            return false;
        }
        if (message.department == 27 && message.command == 30) {
            PlaceBesidePlayer(message.payload, 0, kSceneMarkerOffset, kSceneMarkerOffset);
        }
        return true;
    });
}

// Whether every cell of the door's record in the map's door table is walk-blocked (true)
// or free (false); unset when the table has no such door.
std::optional<bool> SceneGateClosed() {
    FieldScene& scene = FieldScene::Instance();
    const InstantBlock& doors = scene.GetDoorBlocks();
    for (std::size_t i = 0; i < doors.GetCount(); ++i) {
        const DoorBlockRecord& record = doors.GetRecord(i);
        if (std::string(record.m_acName.data()) != kSceneDoorName) {
            continue;
        }
        bool all = true;
        bool none = true;
        for (std::int32_t y = record.m_iY0; y <= record.m_iY1; ++y) {
            for (std::int32_t x = record.m_iX0; x <= record.m_iX1; ++x) {
                const bool blocked = scene.GetPathFinder().IsCellBlocked(static_cast<std::uint32_t>(x),
                                                                         static_cast<std::uint32_t>(y));
                all = all && blocked;
                none = none && !blocked;
            }
        }
        if (all == none) {
            return std::nullopt;
        }
        return all;
    }
    return std::nullopt;
}

// Whether the overlay layer shows something (a quiz mark).
bool SceneOverlayShows() {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    NiNode* overlay = windows ? windows->GetOverlay() : nullptr;
    if (!overlay) {
        return false;
    }
    for (unsigned int i = 0; i < overlay->GetArrayCount(); ++i) {
        if (overlay->GetAt(i)) {
            return true;
        }
    }
    return false;
}

// Once the overlay layer is clear (an earlier mark has gone), hands the script up to `ms`,
// waits for the quiz mark it brings and reads it back once it has shown for a while. True
// when the shot is taken.
bool SceneMarkShot(MainApp& app, GameFrameWork& game, SceneSeen& seen, long long ms, CaptureShot& shot) {
    switch (seen.m_iMarkPhase) {
    case 0:
        if (SceneOverlayShows()) {
            return false;
        }
        SceneHand(game, seen.m_kScript, ms);
        seen.m_iMarkPhase = 1;
        return false;
    case 1:
        if (SceneOverlayShows()) {
            seen.m_fMarkTime = g_fAppTime;
            seen.m_iMarkPhase = 2;
        }
        return false;
    default:
        if (g_fAppTime - seen.m_fMarkTime < kSceneMarkAge) {
            return false;
        }
        shot = ReadBackWindow(app);
        seen.m_iMarkPhase = 0;
        return true;
    }
}

void SceneStep(MainApp& app, GameFrameWork& game, SceneSeen& seen) {
    switch (seen.m_eStage) {
    case SceneStage::Fog:
        seen.m_kScript.Start(1, 0);
        SceneHand(game, seen.m_kScript, kSceneFogMs);
        seen.m_fStageTime = g_fAppTime;
        seen.m_eStage = SceneStage::FogShot;
        return;
    case SceneStage::FogShot:
        if (g_fAppTime - seen.m_fStageTime < kSceneShotAge) {
            return;
        }
        seen.m_kFog = ReadBackWindow(app);
        g_pkMainChar->SetGroundPosition(kScenePlayerX, kScenePlayerY, 0);
        g_pkMainChar->FacePoint(NiPoint3(kSceneDoorX, kSceneDoorY, g_pkMainChar->GetRootNode()->GetTranslate().z));
        seen.m_eStage = SceneStage::Place;
        return;
    case SceneStage::Place:
        if (++seen.m_iSettleFrames < kScenePlaceFrames) {
            return;
        }
        seen.m_iSettleFrames = 0;
        SceneHand(game, seen.m_kScript, kSceneDoorMs);
        seen.m_bGateClosedFirst = SceneGateClosed() == true;
        seen.m_eStage = SceneStage::DoorComes;
        return;
    case SceneStage::DoorComes:
        // The door opens once its model is in, so that its opening plays.
        if (!CaptureActorIn(kSceneDoor)) {
            return;
        }
        SceneHand(game, seen.m_kScript, kSceneDoorOpenMs);
        seen.m_bGateOpened = SceneGateClosed() == false;
        seen.m_eStage = SceneStage::DoorOpens;
        return;
    case SceneStage::DoorOpens: {
        Char* door = CaptureActorIn(kSceneDoor);
        if (!door || door->IsDoorSwitchPending() || ++seen.m_iSettleFrames < kSceneDoorSettleFrames) {
            return;
        }
        seen.m_bDoorShownOpen = door->GetIdleKind() == 1;
        seen.m_kDoorOpen = ReadBackWindow(app);
        seen.m_eStage = SceneStage::MarkO;
        return;
    }
    case SceneStage::MarkO:
        if (SceneMarkShot(app, game, seen, kSceneMarkOMs, seen.m_kMarkO)) {
            seen.m_eStage = SceneStage::MarkX;
        }
        return;
    case SceneStage::MarkX:
        if (SceneMarkShot(app, game, seen, kSceneMarkXMs, seen.m_kMarkX)) {
            SceneHand(game, seen.m_kScript, kSceneMarkerMs);
            seen.m_fStageTime = g_fAppTime;
            seen.m_eStage = SceneStage::Marker;
        }
        return;
    case SceneStage::Marker:
        if (g_fAppTime - seen.m_fStageTime < kSceneShotAge) {
            return;
        }
        if (EffectMgr* effects = EffectMgr::GetInstance()) {
            seen.m_bMarkerKept = effects->GetKeyedCount(GameFrameWork::kLocationMarkerKey) == 1;
        }
        seen.m_eStage = SceneStage::Done;
        RkFrameMgr::Instance().RequestQuit(0);
        return;
    default:
        return;
    }
}

TEST(SceneCaptureTest, LightFogDoorAndQuizMarksOfAScriptedScene) {
    const char* pcReferences = std::getenv("SCENE_REFERENCE_DIR");
    const char* pcScript = std::getenv("SCENE_SCENARIO");
    ASSERT_NE(pcReferences, nullptr) << "set SCENE_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set SCENE_SCENARIO to the scene scenario";
    SceneSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("scene_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kSceneFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kSceneSwitchFrame);
            if (game && frame >= kSceneStartFrame) {
                SceneStep(app, *game, seen);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_eStage, SceneStage::Done) << "the scene played to its end";
    EXPECT_TRUE(seen.m_bGateClosedFirst) << "the door came closed and closed its cells";
    EXPECT_TRUE(seen.m_bGateOpened) << "opening the door opened its cells";
    EXPECT_TRUE(seen.m_bDoorShownOpen) << "the door ended its opening standing open";
    EXPECT_TRUE(seen.m_bMarkerKept) << "the marker's looping part stands under its key";
    const struct {
        const char* m_pcName;
        const CaptureShot& m_kShot;
    } shots[] = {{"SceneFog.png", seen.m_kFog},
                 {"SceneDoorOpen.png", seen.m_kDoorOpen},
                 {"SceneMarkO.png", seen.m_kMarkO},
                 {"SceneMarkX.png", seen.m_kMarkX}};
    const bool write = CaptureWriteAsked("SCENE_WRITE_REFERENCE");
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.m_pcName);
        ASSERT_FALSE(shot.m_kShot.m_kRgb.empty());
        const std::string path = std::string(pcReferences) + "/" + shot.m_pcName;
        if (write) {
            EXPECT_TRUE(WriteCaptureReference(path, shot.m_kShot));
        } else {
            ExpectNearReference(path, shot.m_kShot, kSceneTolerance, kSceneOutlierShare);
        }
    }
    if (write) {
        GTEST_SKIP() << "references written to " << pcReferences;
    }
}

} // namespace
