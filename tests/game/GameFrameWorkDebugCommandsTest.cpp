// The client-side debug commands once the server has granted them: what each does to the
// scene, the camera, the clock, the sounds and the actors, and which lines go on to the
// server as chat as well.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "effects/CharDecal.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/SoundGroup.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "game/QuestUiTriggers.h"
#include "login/LoginInfo.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/game/SightTestSupport.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Types debug chat lines into the game object the way a player would and checks what each one
// leaves behind. The fixture builds a scene, a block map, sound groups and a standing main
// character, then has debug commands granted. Each test submits lines through one helper, which
// returns the system message shown, and collects the newly sent bytes through another. Much of the
// checked state sits in singletons that outlive a test, so tear-down or the test itself puts it
// back.
const NiPoint3 kDebugHome(1000.0f, 1000.0f, 0.0f);

// The body is one length byte and then the text without a terminator, so "$goto 1200 1100" starts
// with the byte 15. The count is cast to a byte, so a text must stay within 255 characters.
GameTestBytes DebugChatLine(const std::string& kText) {
    GameTestBytes kBody(1, static_cast<std::uint8_t>(kText.size()));
    kBody.insert(kBody.end(), kText.begin(), kText.end());
    return GameTestMessage(8, 1, kBody);
}

class GameFrameWorkDebugCommandsTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-built scene. TearDown still runs after such a failure.
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        ASSERT_TRUE(FieldScene::Instance().InitLights());
        FieldScene::Instance().SetMapName("DebugField");
        const std::vector<std::uint8_t> kBlocks = BlockMapWriter(64).Build();
        ASSERT_TRUE(FieldScene::Instance().GetPathFinder().LoadBlockBytes(kBlocks.data(), kBlocks.size()));
        m_kSounds.Init(); // no audio system: the groups are there, nothing plays
        g_pkMainChar->SetPositionAndHeading(kDebugHome, NiPoint3::UNIT_X);
        g_pkMainChar->SetState(2);
        // The wording of this notice is what grants the debug commands. The assertion after it
        // stops the test at once if the grant did not take.
        m_kGame.ApplyAdminNotice("Admin level is 100");
        ASSERT_TRUE(m_kGame.IsDebugPermitted());
        // Discards whatever set-up sent, so that a test's first TakeSent holds only its own
        // messages.
        TakeSent();
    }
    // The effects switch is static and the decal manager is shared, so both are reset for the next
    // test. The rest goes in roughly the reverse order of SetUp: sounds, path finder and scene
    // before the base fixture.
    void TearDown() override {
        EffectMgr::SetEffectsEnabled(true);
        DecalMgr::Instance().RemoveAll();
        m_kSounds.Shutdown();
        FieldScene::Instance().GetPathFinder().Release();
        FieldScene::Instance().Release();
        GameSightTest::TearDown();
    }
    // Submits the typed line and gives the system message it showed ("" for none).
    std::string Submit(const std::string& kLine) {
        // Blanks the last message first; otherwise a line that shows nothing would return the text
        // of the line before it.
        m_kGame.ShowSystemMessage("");
        m_kGame.SubmitChatInput(kLine.c_str(), nullptr, nullptr);
        return m_kGame.GetLastSystemMessage();
    }
    // Sent() gives the whole history and m_uiTaken counts how much of it was already handed out.
    // With three messages taken and one more sent, only the fourth comes back. This relies on the
    // history never shrinking during a test.
    std::vector<GameTestBytes> TakeSent() {
        const std::vector<GameTestBytes> kAll = Sent();
        std::vector<GameTestBytes> kNew(kAll.begin() + static_cast<long>(m_uiTaken), kAll.end());
        m_uiTaken = kAll.size();
        return kNew;
    }
    static FieldScene& Scene() { return FieldScene::Instance(); }

    SoundMgr m_kSounds;
    std::size_t m_uiTaken = 0;
};

// A line, what it leaves behind, and whether it also went to the server as chat.
struct DebugCase {
    std::string m_kLine;
    std::function<void()> m_kCheck;
    // False is checked too: the line must then send nothing at all.
    bool m_bAlsoChat = false;
};

// Colour parts are fractions of 255, so a typed 51 is expected as 51 / 255 = 0.2; the tolerance
// absorbs the float rounding.
void ExpectMainLight(float fRed, float fGreen, float fBlue) {
    const NiColor& kColour = FieldScene::Instance().GetMainLight()->GetDiffuseColor();
    EXPECT_NEAR(kColour.r, fRed, 1e-5f);
    EXPECT_NEAR(kColour.g, fGreen, 1e-5f);
    EXPECT_NEAR(kColour.b, fBlue, 1e-5f);
}

} // namespace

TEST_F(GameFrameWorkDebugCommandsTest, ClientCommandsChangeTheSceneCameraAndClock) {
    // The $onedaytime row overwrites this shared value, so it is kept here and put back at the
    // end.
    const float fDayLength = LoginInfo::Instance().m_fGameDayLength;
    // The rows run in order on one scene and lean on each other: $showchr undoes $hidechr, and
    // $fogon undoes $fogoff. The rows with extra words follow the plain command, expect its state
    // unchanged and expect the line as chat.
    const std::vector<DebugCase> kCases = {
        {"$hidechr", [] { EXPECT_TRUE(g_pkMainChar->GetRootNode()->GetAppCulled()); }},
        {"$showchr", [] { EXPECT_FALSE(g_pkMainChar->GetRootNode()->GetAppCulled()); }},
        {"$onedaytime 60", [] { EXPECT_FLOAT_EQ(LoginInfo::Instance().m_fGameDayLength, 60.0f); }},
        {"$amblight 255 51 0", [] { ExpectMainLight(1.0f, 0.2f, 0.0f); }},
        // A value above a byte is a full byte; missing values are 0.
        {"$amblight 300", [] { ExpectMainLight(1.0f, 0.0f, 0.0f); }},
        {"$fogoff", [] { EXPECT_FALSE(Scene().GetFogProperty()->GetFog()); }},
        {"$fogon", [] { EXPECT_TRUE(Scene().GetFogProperty()->GetFog()); }},
        {"$zoomrate 2.5", [] { EXPECT_FLOAT_EQ(Scene().GetCameraZoomStep(), 2.5f); }},
        {"$zoommin 30", [] { EXPECT_FLOAT_EQ(Scene().GetCameraMinDistance(), 30.0f); }},
        {"$zoommax 900", [] { EXPECT_FLOAT_EQ(Scene().GetCameraMaxDistance(), 900.0f); }},
        {"$effectoff", [] { EXPECT_FALSE(EffectMgr::AreEffectsEnabled()); }},
        {"$effectoff now", [] { EXPECT_FALSE(EffectMgr::AreEffectsEnabled()); }, true},
        {"$effecton", [] { EXPECT_TRUE(EffectMgr::AreEffectsEnabled()); }},
        {"$effecton x", [] { EXPECT_TRUE(EffectMgr::AreEffectsEnabled()); }, true},
        {"$run15",
         [] { EXPECT_EQ(QuestUiTriggerMgr::GetInstance()->GetRunningCount(), 1u) << "scenario 15 runs"; }},
        {"$run15 again",
         [] { EXPECT_EQ(QuestUiTriggerMgr::GetInstance()->GetRunningCount(), 1u) << "only the whole text"; },
         true},
    };
    for (const DebugCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_kLine);
        EXPECT_EQ(Submit(kCase.m_kLine), "");
        kCase.m_kCheck();
        const std::vector<GameTestBytes> kChat =
            kCase.m_bAlsoChat ? std::vector<GameTestBytes>{DebugChatLine(kCase.m_kLine)}
                              : std::vector<GameTestBytes>{};
        // Taking the bytes for each row also keeps one row's messages out of the next row's
        // comparison.
        EXPECT_EQ(TakeSent(), kChat);
    }
    // The scenario puts the clock back after its ten seconds.
    QuestUiTriggerMgr::GetInstance()->UpdateScenarios(g_fAppTime + Scenario_15::kSeconds + 1.0f);
    EXPECT_EQ(QuestUiTriggerMgr::GetInstance()->GetRunningCount(), 0u);
    // Comes after the scenario has ended, since its end sets the clock too; the saved length must
    // be the last one written.
    LoginInfo::Instance().SetGameDayLength(fDayLength, g_fAppTime);
}

TEST_F(GameFrameWorkDebugCommandsTest, PositionAndSoundRangeAreShownAsSystemMessages) {
    const struct {
        const char* m_pcLine;
        const char* m_pcShown;
    } kCases[] = {
        {"$getpos", "DebugField 1000.000000  1000.000000 0.000000"},
        {"$sndmin 12.5", "min[ 12.500000 ], max [ "},
        {"$sndmax 800", "min[ 12.500000 ], max [ "},
        {"$sndinfo", "min[ 12.500000 ], max [ "},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLine);
        // Only the start of the message is compared. The minimum set by $sndmin has to survive
        // into the $sndmax and $sndinfo rows, so their order matters.
        EXPECT_TRUE(Submit(kCase.m_pcLine).starts_with(kCase.m_pcShown)) << m_kGame.GetLastSystemMessage();
        EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{}) << "nothing goes to the server";
    }
    float fMin = 0.0f;
    float fMax = 0.0f;
    // Reads the group itself, to show that the command changed the sounds' range and not just the
    // message.
    m_kSounds.GetFieldEffectGroup()->GetDistances(fMin, fMax);
    EXPECT_FLOAT_EQ(fMin, 12.5f);
    // The heading point in the same form.
    NiPoint3 kHeading;
    g_pkMainChar->GetHeadingPoint(kHeading);
    char acExpected[128];
    std::snprintf(acExpected, sizeof(acExpected), "DebugField %f  %f %f", static_cast<double>(kHeading.x),
                  static_cast<double>(kHeading.y), static_cast<double>(kHeading.z));
    EXPECT_EQ(Submit("$getdir"), acExpected);
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
}

TEST_F(GameFrameWorkDebugCommandsTest, GotoWalksToTheGroundPointAndTellsTheServer) {
    Submit("$goto 1200 1100");
    EXPECT_NEAR(g_pkMainChar->GetMoveDestination()->x, 1200.0f, 0.01f);
    EXPECT_NEAR(g_pkMainChar->GetMoveDestination()->y, 1100.0f, 0.01f);
    const std::vector<GameTestBytes> kSent = TakeSent();
    ASSERT_FALSE(kSent.empty());
    // Only the last message is compared, because the walk may send messages of its own before the
    // chat line. The assertion above keeps back() off an empty list.
    EXPECT_EQ(kSent.back(), DebugChatLine("$goto 1200 1100")) << "the line goes on as chat";
}

TEST_F(GameFrameWorkDebugCommandsTest, DecalIsLaidEndlessAtTheNameBoardWhenItsSceneLoads) {
    Submit("$Decal");
    EXPECT_EQ(DecalMgr::Instance().GetCount(), 0u) << "no scene file, no decal";
    ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), "MineArea100", "Mine"));
    // The first $Decal already looked for the scene file, so remembered folder listings are
    // dropped to let the new file be found.
    platform::PathResolver::Instance().ForgetListings();
    Submit("$Decal");
    ASSERT_EQ(DecalMgr::Instance().GetCount(), 1u);
    const CharDecal& kDecal = *DecalMgr::Instance().GetDecals().back();
    // A negative end time means no end; the next check, a million seconds ahead, shows it is not
    // taken for a time long past.
    EXPECT_LT(kDecal.GetEndTime(), 0.0f) << "endless";
    EXPECT_FALSE(kDecal.IsExpired(g_fAppTime + 1.0e6f));
    EXPECT_EQ(kDecal.GetPosition(), g_pkMainChar->GetNameBoardPosition());
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
}

TEST_F(GameFrameWorkDebugCommandsTest, SoundMakesALocalMobOfThatIdBesideTheMainCharacter) {
    // The command returns no handle to the mob, so the characters present beforehand are noted and
    // the new one is found as the pointer not in this set.
    std::set<const Char*> kBefore;
    for (const Char* pkChar : Manager().GetCharList()) {
        kBefore.insert(pkChar);
    }
    Submit("$sound " + std::to_string(MOB_WOLF));
    const Char* pkMade = nullptr;
    for (const Char* pkChar : Manager().GetCharList()) {
        if (!kBefore.count(pkChar)) {
            pkMade = pkChar;
        }
    }
    ASSERT_NE(pkMade, nullptr);
    ASSERT_NE(pkMade->GetMobInfo(), nullptr);
    EXPECT_EQ(pkMade->GetMobInfo()->GetId(), MOB_WOLF);
    // The expected place is exactly the main character's position from SetUp, with no offset.
    EXPECT_EQ(*pkMade->GetNodePosition(), kDebugHome);
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{}) << "the mob is the client's own";
}
