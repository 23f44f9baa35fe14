// A scripted scene on the game screen: the game framework replaces the login screen on the
// demo data; the development server's scene scenario (tools/devserver/scenarios/scene.txt,
// its timers run on their own clock and its messages handed to the game framework as the
// zone connection would) turns the main light a dusky blue and closes a fog in, and later
// sets the location marker beside the player. The window is read back once the fog has
// come (SceneFog.png) and compared with its reference picture (written instead when
// SCENE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change); the marker's
// looping part must then stand under its key.

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "data/ByteFields.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kSceneSwitchFrame = 2;
constexpr unsigned kSceneStartFrame = 4;
constexpr unsigned kSceneFrameLimit = 3000;
// The scenario's moments: the fog has come; the marker stands.
constexpr long long kSceneFogMs = 4000;
constexpr long long kSceneMarkerMs = 22000;
constexpr float kSceneShotAge = 1.0f;
constexpr float kSceneMarkerOffset = 60.0f;
constexpr int kSceneTolerance = 24;
constexpr double kSceneOutlierShare = 0.02;

struct SceneSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    float m_fStageTime = 0.0f;
    bool m_bMarkerKept = false;
    CaptureShot m_kFog;
    bool m_bDone = false;
};

// Hands the script's messages due by `ms`; the marker is placed beside the player. The
// camera's moves stay out of the pictures (their fades darken the screen for a while).
void SceneHand(GameFrameWork& game, DevScenario& script, long long ms) {
    for (auto& [connection, fired] : script.Tick(ms)) {
        (void)connection;
        std::vector<std::uint8_t>& body = fired.reply.payload;
        if (fired.reply.department == 27 && fired.reply.command == 20) {
            continue;
        }
        if (fired.reply.department == 27 && fired.reply.command == 30 && body.size() >= 8) {
            const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
            PutU32(body.data(), static_cast<std::uint32_t>(std::max(place.x + kSceneMarkerOffset, 0.0f)));
            PutU32(body.data() + 4, static_cast<std::uint32_t>(std::max(place.y + kSceneMarkerOffset, 0.0f)));
        }
        game.OnPacket(fired.reply.department, fired.reply.command, static_cast<std::int32_t>(body.size()),
                      body.data());
    }
}

bool SceneWrite(const char* pcFolder, const char* pcName, const CaptureShot& kShot) {
    return WriteCaptureReference((std::string(pcFolder) + "/" + pcName).c_str(), kShot);
}

TEST(SceneCaptureTest, LightAndFogOfAScriptedScene) {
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
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kSceneSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            if (!game || !game->IsRunning() || !g_pkMainChar || frame < kSceneStartFrame ||
                seen.m_bDone) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                seen.m_kScript.Start(1, 0);
                SceneHand(*game, seen.m_kScript, kSceneFogMs);
                seen.m_fStageTime = g_fAppTime;
                ++seen.m_iStage;
                return;
            case 1:
                if (g_fAppTime - seen.m_fStageTime < kSceneShotAge) {
                    return;
                }
                seen.m_kFog = ReadBackWindow(app);
                SceneHand(*game, seen.m_kScript, kSceneMarkerMs);
                seen.m_fStageTime = g_fAppTime;
                ++seen.m_iStage;
                return;
            default:
                if (g_fAppTime - seen.m_fStageTime < kSceneShotAge) {
                    return;
                }
                if (EffectMgr* effects = EffectMgr::GetInstance()) {
                    seen.m_bMarkerKept = effects->GetKeyedCount(GameFrameWork::kLocationMarkerKey) == 1;
                }
                seen.m_bDone = true;
                manager.RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bMarkerKept) << "the marker's looping part stands under its key";
    ASSERT_FALSE(seen.m_kFog.m_kRgb.empty());
    if (CaptureWriteAsked("SCENE_WRITE_REFERENCE")) {
        ASSERT_TRUE(SceneWrite(pcReferences, "SceneFog.png", seen.m_kFog));
        GTEST_SKIP() << "reference written to " << pcReferences;
    }
    ExpectNearReference(std::string(pcReferences) + "/SceneFog.png", seen.m_kFog, kSceneTolerance,
                        kSceneOutlierShare);
}

} // namespace
