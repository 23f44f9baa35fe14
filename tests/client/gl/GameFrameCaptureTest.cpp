// The game screen entered directly on the demo data: after the login screen's first
// frames the game framework replaces it, places the main character in the empty scene
// and runs; a screenshot without the interface is asked for, written by the program two
// frames later and read back from the documents folder; the program then quits.
// (The whole road through character select and the zone login is RoadCaptureTest.)

#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "platform/UserFolders.h"
#include "tests/client/gl/CaptureRun.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr unsigned kGameShotSwitchFrame = 2;
constexpr unsigned kGameShotAskFrame = 4;
constexpr unsigned kGameShotFrames = 8;

struct GameShotSeen {
    bool m_bRunning = false;
    bool m_bMainCharInScene = false;
    std::uint32_t m_uiShots = 0;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};

TEST(GameFrameCaptureTest, GameScreenRunsWithThePlayerAndWritesAShotWithoutInterface) {
    CaptureRun run("game_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    const std::filesystem::path documents = platform::DocumentsFolder();
    const std::vector<std::filesystem::path> before = ScreenshotFiles(documents);

    GameShotSeen kSeen;
    const ProcessEntryResult result = run.Run(
        {"client"}, kGameShotFrames, [&kSeen](MainApp& app, unsigned frames) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frames == kGameShotSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            if (frames == kGameShotAskFrame && game && game->IsRunning()) {
                kSeen.m_bRunning = true;
                kSeen.m_bMainCharInScene =
                    g_pkMainChar && FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode());
                game->RequestShotWithoutUi();
            }
            if (frames == kGameShotFrames - 1 && game) {
                kSeen.m_uiShots = game->GetShotCount();
                const CaptureShot shot = ReadBackWindow(app);
                kSeen.m_uiWidth = shot.m_uiWidth;
                kSeen.m_uiHeight = shot.m_uiHeight;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(result.m_uiFrames, kGameShotFrames) << "the program ran to its end and quit";

    const GameShotSeen& seen = kSeen;
    EXPECT_TRUE(seen.m_bRunning) << "the game framework replaced the login screen";
    EXPECT_TRUE(seen.m_bMainCharInScene) << "the player stands in the scene";
    EXPECT_EQ(seen.m_uiShots, 1u) << "one shot without the interface";
    EXPECT_GT(seen.m_uiWidth, 0u);
    EXPECT_GT(seen.m_uiHeight, 0u);

    // The shot the program wrote, read back from the player's documents folder.
    const std::vector<std::filesystem::path> made =
        NewScreenshotFiles(before, ScreenshotFiles(documents));
    ASSERT_EQ(made.size(), 1u);
    std::error_code fileError;
    EXPECT_GT(std::filesystem::file_size(made[0], fileError), 100u);
    std::filesystem::remove(made[0], fileError);
}

} // namespace
