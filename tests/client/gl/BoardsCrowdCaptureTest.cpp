// The overhead boards of a crowd on the game screen: the game framework replaces the login
// screen on the demo data, and the boards scenario's messages (tools/devserver/scenarios/
// boards.txt) are handed to it: the own guild, twenty players in four rows in front of the
// character (moved from the server's entry point to where the character stands), the
// answers naming their three guilds with their emblems, the war on the Bears, two shouts
// and two says. Once all twenty have faded in and show their names (frame clock), the
// window is read back in the small board style, then, the board-style option switched,
// in the large style with the guild emblems, then with the emblem picker open on a chosen
// symbol. Each picture is compared with its reference (written instead when
// BOARDS_CROWD_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/RkFrameMgr.h"
#include "app/ServerOptions.h"
#include "data/ByteFields.h"
#include "engine/core/NiCamera.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "windows/guild/GuildEmblemWin.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using devserver::DevReply;
using devserver::DevScenario;

constexpr unsigned kCrowdSwitchFrame = 2;
constexpr unsigned kCrowdFirstFrame = 4;
constexpr unsigned kCrowdFrameLimit = 4000;
// The server's entry point of "Rou", where the scenario's places are counted from.
constexpr std::int64_t kEntryX = 3550;
constexpr std::int64_t kEntryY = 3634;
constexpr std::uint16_t kFirstHandle = 3200;
// Where the character stands for the shots: the crowd's left columns need room.
const NiPoint3 kCrowdPlace(600.0f, 200.0f, 0.0f);
// The camera stands back so that the four rows and their boards are in the picture.
constexpr float kCrowdCameraDistance = 420.0f;
constexpr std::size_t kCrowdCount = 20;
constexpr std::size_t kRecordSize = 235;
// Frames between the shots: the boards are built again and placed.
constexpr unsigned kCrowdSettleFrames = 30;
constexpr int kCrowdTolerance = 24;
constexpr double kCrowdOutlierShare = 0.01;

// The step of the run.
enum class CrowdStep { Send, Arrive, Small, Large, Picker, Done };

struct CrowdSeen {
    CrowdStep m_eStep = CrowdStep::Send;
    unsigned m_uiStepFrame = 0;
    std::vector<DevReply> m_kTimed; // the scenario's timed messages, in order
    std::vector<DevReply> m_kNames; // the answers to the guild name requests
    bool m_bNamesSent = false;
    std::size_t m_uiSmallBoards = 0;
    std::size_t m_uiGuildLines = 0;
    std::size_t m_uiEmblems = 0;
    bool m_bPickerOpen = false;
    CaptureShot m_kSmall;
    CaptureShot m_kLarge;
    CaptureShot m_kPicker;
};

void Hand(GameFrameWork& game, const DevReply& reply) {
    game.OnPacket(reply.department, reply.command, static_cast<std::int32_t>(reply.payload.size()),
                  reply.payload.data());
}

// The player list moved from the entry point to the main character's place, turned so
// that the scenario's north (its rows) runs away from the camera and its east (its
// columns) to the camera's right, whichever way the camera looks.
void MovePlayers(DevReply& list, const NiPoint3& place, const NiCamera& camera) {
    NiPoint3 ahead = camera.GetWorldDirection();
    ahead.z = 0.0f;
    const float length = ahead.Length();
    ahead = length > 0.0f ? ahead * (1.0f / length) : NiPoint3(0.0f, 1.0f, 0.0f);
    const NiPoint3 right(ahead.y, -ahead.x, 0.0f);
    for (std::size_t at = 1; at + kRecordSize <= list.payload.size(); at += kRecordSize) {
        std::uint8_t* record = list.payload.data() + at;
        const auto east = static_cast<float>(std::int64_t{GetU32(record + 22)} - kEntryX);
        const auto north = static_cast<float>(std::int64_t{GetU32(record + 26)} - kEntryY);
        const NiPoint3 to = place + right * east + ahead * north;
        PutU32(record + 22, static_cast<std::uint32_t>(std::max(0.0f, to.x)));
        PutU32(record + 26, static_cast<std::uint32_t>(std::max(0.0f, to.y)));
    }
}

bool CrowdIn() {
    CharacterManager* chars = CharacterManager::GetInstance();
    if (!chars || chars->GetPendingLoadCount() != 0) {
        return false;
    }
    for (std::uint16_t i = 0; i < kCrowdCount; ++i) {
        Char* actor = chars->FindByHandle(static_cast<std::uint16_t>(kFirstHandle + i));
        if (!actor || !actor->GetRootNode() ||
            actor->GetRootNode()->GetFadeState() != WdFadeNode::FADE_NONE) {
            return false;
        }
    }
    return true;
}

void CountBoards(const ScreenBoardManager& boards, std::size_t& named, std::size_t& guilds,
                 std::size_t& emblems) {
    named = guilds = emblems = 0;
    for (std::uint16_t i = 0; i < kCrowdCount; ++i) {
        const auto* board = dynamic_cast<const CharScreenBoardUserChar*>(
            boards.FindCharBoard(static_cast<std::uint16_t>(kFirstHandle + i)));
        if (!board || !board->IsShown() || !board->GetNameLine()) {
            continue;
        }
        ++named;
        guilds += board->GetGuildLine() ? 1 : 0;
        emblems += board->GetEmblemIcon() && board->GetEmblemIcon()->IsShown() ? 1 : 0;
    }
}

void SetBoardStyleOption(bool large) {
    if (std::uint8_t* flag = GetGameOptions().FlagAt(
            GetServerGameOptionOffset(ScreenBoardManager::kOptionBoardStyle))) {
        *flag = large ? 1 : 0;
    }
}

TEST(BoardsCrowdCaptureTest, TwentyNamesInBothStylesAndTheEmblemPicker) {
    const char* pcReferences = std::getenv("BOARDS_CROWD_REFERENCE_DIR");
    const char* pcScenario = std::getenv("BOARDS_SCENARIO");
    ASSERT_NE(pcReferences, nullptr) << "set BOARDS_CROWD_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScenario, nullptr) << "set BOARDS_SCENARIO to tools/devserver/scenarios/boards.txt";
    DevScenario scenario;
    std::string error;
    ASSERT_TRUE(scenario.LoadFile(pcScenario, error)) << error;

    CrowdSeen seen;
    scenario.Start(1, 0);
    for (const auto& [connection, fired] : scenario.Tick(20000)) {
        seen.m_kTimed.push_back(fired.reply);
    }
    for (const std::uint8_t guild : {77, 88, 99}) {
        for (const DevScenario::Fired& fired : scenario.OnMessage(29, 118, {guild, 0, 0, 0})) {
            seen.m_kNames.push_back(fired.reply);
        }
    }
    ASSERT_EQ(seen.m_kNames.size(), 3u);

    CaptureRun run("boards_crowd_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);
    SetBoardStyleOption(false);
    const ProcessEntryResult result =
        run.Run({"client"}, kCrowdFrameLimit, [&seen](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kCrowdSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            ScreenBoardManager* boards = ScreenBoardManager::GetInstance();
            if (!game || !game->IsRunning() || !g_pkMainChar || !boards ||
                frame < kCrowdFirstFrame) {
                return;
            }
            const unsigned since = frame - seen.m_uiStepFrame;
            switch (seen.m_eStep) {
            case CrowdStep::Send: {
                // The character steps away from the map's corner (the wire's places are
                // unsigned: the crowd's left columns need room west of it).
                if (seen.m_uiStepFrame == 0) {
                    g_pkMainChar->SetPositionAndHeading(kCrowdPlace,
                                                        *g_pkMainChar->GetHeadingVector());
                    FieldScene::Instance().SetCameraDistanceNow(kCrowdCameraDistance);
                    seen.m_uiStepFrame = frame;
                    return;
                }
                if (since < 10) {
                    return;
                }
                // Everything but the chat lines, which wait until the crowd stands there.
                const NiPoint3 place = g_pkMainChar->GetRootNode()->GetTranslate();
                const NiCamera* camera = FieldScene::Instance().GetCamera();
                if (!camera) {
                    return;
                }
                for (DevReply reply : seen.m_kTimed) {
                    if (reply.department == 8) {
                        continue;
                    }
                    if (reply.department == 7 && reply.command == 7) {
                        MovePlayers(reply, place, *camera);
                    }
                    Hand(*game, reply);
                }
                seen.m_eStep = CrowdStep::Arrive;
                seen.m_uiStepFrame = frame;
                return;
            }
            case CrowdStep::Arrive:
                // The boards ask for the guilds' names as they are built: the answers go
                // every frame (an answer nobody asked for yet is dropped, a second one for
                // a known guild too).
                if (since >= 2) {
                    for (const DevReply& reply : seen.m_kNames) {
                        Hand(*game, reply);
                    }
                    seen.m_bNamesSent = true;
                }
                if (!seen.m_bNamesSent || !CrowdIn()) {
                    return;
                }
                for (const DevReply& reply : seen.m_kTimed) {
                    if (reply.department == 8) {
                        Hand(*game, reply);
                    }
                }
                seen.m_eStep = CrowdStep::Small;
                seen.m_uiStepFrame = frame;
                return;
            case CrowdStep::Small:
                if (since < kCrowdSettleFrames) {
                    return;
                }
                CountBoards(*boards, seen.m_uiSmallBoards, seen.m_uiGuildLines, seen.m_uiEmblems);
                seen.m_kSmall = ReadBackWindow(app);
                SetBoardStyleOption(true);
                boards->ApplyStyleOption();
                seen.m_eStep = CrowdStep::Large;
                seen.m_uiStepFrame = frame;
                return;
            case CrowdStep::Large: {
                if (since < kCrowdSettleFrames) {
                    return;
                }
                std::size_t named = 0;
                std::size_t guilds = 0;
                CountBoards(*boards, named, guilds, seen.m_uiEmblems);
                seen.m_kLarge = ReadBackWindow(app);
                game->ShowGuildEmblemWin(true);
                if (auto* picker =
                        dynamic_cast<GuildEmblemWin*>(game->GetWin(GameWinSlot::GuildEmblemWin))) {
                    picker->OnCommand(GuildEmblemWin::CMD_SYMBOL, 10);
                    picker->OnCommand(GuildEmblemWin::CMD_COLOUR, 3);
                }
                seen.m_eStep = CrowdStep::Picker;
                seen.m_uiStepFrame = frame;
                return;
            }
            case CrowdStep::Picker: {
                if (since < 5) {
                    return;
                }
                auto* picker =
                    dynamic_cast<GuildEmblemWin*>(game->GetWin(GameWinSlot::GuildEmblemWin));
                seen.m_bPickerOpen =
                    picker && picker->GetSelectedAtlasCell() == 26 && picker->IsShown();
                seen.m_kPicker = ReadBackWindow(app);
                seen.m_eStep = CrowdStep::Done;
                manager.RequestQuit(0);
                return;
            }
            case CrowdStep::Done:
                return;
            }
        });
    SetBoardStyleOption(false);
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_EQ(seen.m_eStep, CrowdStep::Done) << "the crowd came and every shot was taken";
    EXPECT_EQ(seen.m_uiSmallBoards, kCrowdCount) << "every one of the twenty shows its name";
    EXPECT_EQ(seen.m_uiGuildLines, 12u) << "Bears, Lions and two Owls";
    EXPECT_EQ(seen.m_uiEmblems, 12u) << "the large style shows each guild's emblem";
    EXPECT_TRUE(seen.m_bPickerOpen);
    const std::string folder = pcReferences;
    const std::pair<const char*, const CaptureShot*> shots[] = {
        {"/BoardsCrowdSmall.png", &seen.m_kSmall},
        {"/BoardsCrowdLarge.png", &seen.m_kLarge},
        {"/EmblemPicker.png", &seen.m_kPicker},
    };
    for (const auto& [name, shot] : shots) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(shot->m_kRgb.empty());
        if (CaptureWriteAsked("BOARDS_CROWD_WRITE_REFERENCE")) {
            EXPECT_TRUE(WriteCaptureReference(folder + name, *shot));
            continue;
        }
        ExpectNearReference(folder + name, *shot, kCrowdTolerance, kCrowdOutlierShare);
    }
}

} // namespace
