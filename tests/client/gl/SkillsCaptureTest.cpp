// Shots and a quest marker on the game screen: the game framework replaces the login
// screen on the demo data; the development server's skills scenario
// (tools/devserver/scenarios/skills.txt, its timers run on their own clock and its
// messages handed to the game framework as the zone connection would) brings the guard
// and a bowman beside the player (placed next to wherever the player stands). Once both
// have faded in, the guard shows the marker of the quest he gives; then the bowman's
// first shot is handed over, and while its arrow flies towards the player the window is
// read back and compared with its reference picture (written instead when
// SKILLS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kSkillsSwitchFrame = 2;
constexpr unsigned kSkillsStartFrame = 4;
constexpr unsigned kSkillsFrameLimit = 3000;
constexpr std::uint16_t kSkillsGuard = 3200;
constexpr std::uint16_t kSkillsBowman = 3201;
// The bowman's first shot (its attack id in the script).
constexpr std::uint16_t kSkillsFirstShot = 1;
// The scenario's moments: the two come; the bowman's first shot.
constexpr long long kSkillsArrivalMs = 1000;
constexpr long long kSkillsShotMs = 4000;
// Where the two stand from the player, in world units.
struct SkillsPlace {
    std::uint16_t m_usHandle;
    float m_fX;
    float m_fY;
};
constexpr SkillsPlace kSkillsPlaces[] = {{kSkillsGuard, -110.0f, 40.0f}, {kSkillsBowman, 130.0f, 0.0f}};
// The character's level as the demo character's zone login gives it: the guard's quest
// (levels 1 to 60) is to be taken.
constexpr std::uint8_t kSkillsPlayerLevel = 1;
constexpr int kSkillsTolerance = 24;
constexpr double kSkillsOutlierShare = 0.02;

struct SkillsSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    bool m_bGuardCame = false;
    bool m_bBowmanCame = false;
    bool m_bMarkerShown = false;
    std::int32_t m_iMarkerKind = 0;
    bool m_bArrowFlying = false;
    CaptureShot m_kShot;
};

// Hands the script's messages due by `ms`; the two that come are placed beside the player.
void SkillsHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](devserver::DevReply& message) {
        if (message.department == 7 && message.command == 8 && message.payload.size() >= 2) {
            for (const SkillsPlace& put : kSkillsPlaces) {
                if (GetU16(message.payload.data()) == put.m_usHandle) {
                    PlaceBesidePlayer(message.payload, 5, put.m_fX, put.m_fY);
                }
            }
        }
        return true;
    });
}

Char* SkillsShown(std::uint16_t handle) {
    return CaptureActorIn(handle);
}

TEST(SkillsCaptureTest, AnArrowFliesPastTheGuardsQuestMarker) {
    const char* pcReference = std::getenv("SKILLS_REFERENCE");
    const char* pcScript = std::getenv("SKILLS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set SKILLS_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set SKILLS_SCENARIO to the skills scenario";
    SkillsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("skills_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kSkillsFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kSkillsSwitchFrame);
            if (!game || frame < kSkillsStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                AccountCharData::Instance().SetLevel(kSkillsPlayerLevel);
                seen.m_kScript.Start(1, 0);
                SkillsHand(*game, seen.m_kScript, kSkillsArrivalMs);
                ++seen.m_iStage;
                return;
            case 1: {
                Char* guard = SkillsShown(kSkillsGuard);
                seen.m_bGuardCame = guard != nullptr;
                seen.m_bBowmanCame = SkillsShown(kSkillsBowman) != nullptr;
                if (!seen.m_bGuardCame || !seen.m_bBowmanCame) {
                    return;
                }
                NiNode* marker = guard->GetQuestMarkerNode();
                seen.m_bMarkerShown = marker && marker->GetParent() && marker->GetChildCount() > 0;
                seen.m_iMarkerKind = guard->GetQuestMarker() ? guard->GetQuestMarker()->GetKind() : 0;
                SkillsHand(*game, seen.m_kScript, kSkillsShotMs);
                ++seen.m_iStage;
                return;
            }
            default: {
                EffectMgr* effects = EffectMgr::GetInstance();
                if (!effects || !effects->FindArrowEffect(kSkillsFirstShot, kSkillsBowman)) {
                    return;
                }
                seen.m_bArrowFlying = true;
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bGuardCame) << "the guard came and faded in";
    EXPECT_TRUE(seen.m_bBowmanCame) << "the bowman came and faded in";
    EXPECT_TRUE(seen.m_bMarkerShown) << "the guard's marker hangs over him with its model";
    EXPECT_EQ(seen.m_iMarkerKind, 5) << "his quest is to be taken";
    EXPECT_TRUE(seen.m_bArrowFlying) << "the bowman's shot flies";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("SKILLS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kSkillsTolerance, kSkillsOutlierShare);
}

} // namespace
