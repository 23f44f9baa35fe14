// The marked full map, the server menu and the report form on the game screen (the shared
// game, GameScreenCapture.h). The maps scenario (tools/devserver/scenarios/maps.txt) brings
// its NPCs of every mark kind, the kingdom quest's boss, its timed marks and its two
// tracked quests (its party is left out: the party panels would stay); the full map opens
// from the minimap's button with the quest list beside the map, and the list's boar line
// is chosen (its mark and its two areas show).
// Then the scenario's three-answer server menu and a blank report form (the state reply
// "none", 32/6 3936) open together. Each picture is compared with its reference (written
// instead when MAP_MARKS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// The last step takes the marks and the quests away again.

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "windows/quest/QuestHelperMgr.h"
#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/ReportWin.h"
#include "windows/system/ServerMenuWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kMarksFrameLimit = 3000;
constexpr long long kMarksDueMs = 2000;
constexpr long long kMenuDueMs = 2600;
constexpr int kMarksSettleFrames = 30;
constexpr int kMarksTolerance = 24;
constexpr double kMarksOutlierShare = 0.02;
// The scenario's tracked quests and the list row of the hunt's boars (after its title).
constexpr std::uint16_t kMarksQuests[] = {6621, 6622};
constexpr std::int32_t kMarksBoarRow = 1;

struct MarksSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    std::size_t m_uiNpcMarks = 0;
    std::size_t m_uiTimedMarks = 0;
    std::size_t m_uiQuestMarks = 0;
    std::size_t m_uiAreaMarks = 0;
    bool m_bQuestList = false;
    bool m_bMenuOpen = false;
    bool m_bReportOpen = false;
    CaptureShot m_kMapShot;
    CaptureShot m_kMenuShot;
};

// Every scenario message but the party's.
bool MarksWithoutParty(devserver::DevReply& message) {
    return message.department != 14;
}

TEST_F(GameScreenCapture, TheMarkedFullMapTheServerMenuAndTheReportForm) {
    const char* pcDir = std::getenv("MAP_MARKS_REFERENCE_DIR");
    const char* pcScript = std::getenv("MAP_MARKS_SCENARIO");
    ASSERT_NE(pcDir, nullptr) << "set MAP_MARKS_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set MAP_MARKS_SCENARIO to the maps scenario";
    MarksSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kMarksFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* miniMap = dynamic_cast<MiniMapWin*>(game.GetWin(GameWinSlot::MiniMapWin));
        FullMapWin* fullMap = miniMap ? miniMap->GetFullMapWin() : nullptr;
        RkWinMgr* windows = RkWinMgr::GetInstance();
        if (!fullMap || !windows) {
            return;
        }
        switch (seen.m_iStage) {
        case 0:
            seen.m_kScript.Start(1, 0);
            miniMap->EnterMap();
            HandScriptMessages(game, seen.m_kScript, kMarksDueMs, MarksWithoutParty);
            ++seen.m_iStage;
            return;
        case 1:
            // The NPCs' actors come in over a few frames; their marks then.
            if (++seen.m_iSettleFrames < kMarksSettleFrames) {
                return;
            }
            miniMap->OnCommand(MiniMapWin::CMD_FULL_MAP, 0);
            seen.m_iSettleFrames = 0;
            ++seen.m_iStage;
            return;
        case 2:
            if (++seen.m_iSettleFrames < kMarksSettleFrames) {
                return;
            }
            seen.m_uiNpcMarks = fullMap->GetNpcMarks().size();
            seen.m_uiTimedMarks = fullMap->GetMapMarkCount();
            seen.m_uiQuestMarks = fullMap->GetQuestMarks().size();
            seen.m_uiAreaMarks = fullMap->GetAreaMarks().size();
            seen.m_bQuestList = fullMap->IsQuestListShown();
            fullMap->OnCommand(FullMapWin::CMD_QUEST_ROW, kMarksBoarRow);
            seen.m_iSettleFrames = 0;
            ++seen.m_iStage;
            return;
        case 3:
            if (++seen.m_iSettleFrames < kMarksSettleFrames) {
                return;
            }
            seen.m_kMapShot = ReadBackWindow(app);
            windows->Close(fullMap);
            HandScriptMessages(game, seen.m_kScript, kMenuDueMs, MarksWithoutParty);
            {
                const std::uint8_t none[2] = {static_cast<std::uint8_t>(3936 & 0xFF),
                                              static_cast<std::uint8_t>(3936 >> 8)};
                game.OnPacket(32, 6, sizeof(none), none);
            }
            seen.m_iSettleFrames = 0;
            ++seen.m_iStage;
            return;
        default:
            if (++seen.m_iSettleFrames < kMarksSettleFrames) {
                return;
            }
            seen.m_bMenuOpen = windows->IsOpen(game.GetWin(GameWinSlot::ServerMenuWin));
            seen.m_bReportOpen = windows->IsOpen(game.GetWin(GameWinSlot::ReportWin));
            seen.m_kMenuShot = ReadBackWindow(app);
            // The marks and the quests go with this capture (17/1 action 5 drops a record).
            miniMap->ClearForMapChange();
            for (const std::uint16_t quest : kMarksQuests) {
                const std::uint8_t drop[17] = {static_cast<std::uint8_t>(quest & 0xFF), static_cast<std::uint8_t>(quest >> 8), 5, 0,
                                               0, 0, 0, static_cast<std::uint8_t>(quest & 0xFF),
                                               static_cast<std::uint8_t>(quest >> 8)};
                game.OnPacket(17, 1, sizeof(drop), drop);
                QuestHelperMgr::GetInstance()->RemoveQuest(quest);
            }
            fullMap->RebuildQuestMarks();
            EndCapture();
            return;
        }
    }));
    EXPECT_EQ(seen.m_uiNpcMarks, 11u) << "ten NPC kinds with marks and the boss";
    EXPECT_EQ(seen.m_uiTimedMarks, 3u);
    EXPECT_EQ(seen.m_uiQuestMarks, 3u) << "boars, bats and spiders";
    EXPECT_EQ(seen.m_uiAreaMarks, 4u) << "the boars live in two places";
    EXPECT_TRUE(seen.m_bQuestList);
    EXPECT_TRUE(seen.m_bMenuOpen);
    EXPECT_TRUE(seen.m_bReportOpen);
    ASSERT_FALSE(seen.m_kMapShot.m_kRgb.empty());
    ASSERT_FALSE(seen.m_kMenuShot.m_kRgb.empty());
    const std::string mapReference = std::string(pcDir) + "/MapMarks.png";
    const std::string menuReference = std::string(pcDir) + "/ServerMenuAndReport.png";
    if (CaptureWriteAsked("MAP_MARKS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(mapReference.c_str(), seen.m_kMapShot));
        ASSERT_TRUE(WriteCaptureReference(menuReference.c_str(), seen.m_kMenuShot));
        GTEST_SKIP() << "references written to " << pcDir;
    }
    ExpectNearReference(mapReference.c_str(), seen.m_kMapShot, kMarksTolerance, kMarksOutlierShare);
    ExpectNearReference(menuReference.c_str(), seen.m_kMenuShot, kMarksTolerance, kMarksOutlierShare);
}

} // namespace
