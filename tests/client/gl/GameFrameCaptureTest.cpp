// The game screen entered directly on the demo data: after the login screen's first
// frames the game framework replaces it, places the main character in the empty scene
// and runs; a screenshot without the interface is asked for, written by the program two
// frames later and read back from the documents folder; the program then quits.
// (The road through character select and the zone login joins this once both screens
// exist.)

#include "actors/ActionInfoSet.h"
#include "actors/MainChar.h"
#include "app/MainApp.h"
#include "app/RkFrameMgr.h"
#include "client/ProcessEntry.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiRenderer.h"
#include "game/GameFrameWork.h"
#include "platform/D3D9GlDevice.h"
#include "platform/D3D9Module.h"
#include "platform/UserFolders.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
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
GameShotSeen g_kGameShotSeen;

// The files below the folder (any depth) whose names end in ".jpg".
std::vector<std::filesystem::path> GameShotFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".jpg") {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(GameFrameCaptureTest, GameScreenRunsWithThePlayerAndWritesAShotWithoutInterface) {
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    DataFileCheckList::Instance().Reset();
    TestDataRoot data("game_capture");
    std::string error;
    ASSERT_TRUE(WriteDemoData(data.Root().string(), {}, error)) << error;
    platform::PathResolver::Instance().ForgetListings();
    platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
    const std::filesystem::path documents = platform::DocumentsFolder();
    const std::vector<std::filesystem::path> before = GameShotFiles(documents);

    const std::string lock = (data.Root() / "lock/").string();
    std::filesystem::create_directories(lock);
    ProcessEntryOptions options;
    options.m_uiFrameLimit = kGameShotFrames;
    options.m_kLockFolder = lock;
    options.m_pfnBeforeInitialize = [](MainApp& app) {
        app.SetLifeObserver([&app](const char* phase, int step) {
            static unsigned frames = 0;
            if (std::string(phase) != "frame" || step != 13) {
                return;
            }
            ++frames;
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
                g_kGameShotSeen.m_bRunning = true;
                g_kGameShotSeen.m_bMainCharInScene =
                    g_pkMainChar && FieldScene::Instance().HasChar(g_pkMainChar->GetRootNode());
                game->RequestShotWithoutUi();
            }
            if (frames == kGameShotFrames - 1 && game) {
                g_kGameShotSeen.m_uiShots = game->GetShotCount();
                if (NiPixelDataPtr shot = app.GetRenderer()->TakeScreenShot(nullptr)) {
                    g_kGameShotSeen.m_uiWidth = shot->GetWidth();
                    g_kGameShotSeen.m_uiHeight = shot->GetHeight();
                }
            }
        });
    };
    const char* args[] = {"client"};
    const ProcessEntryResult result = RunProcessEntry(1, args, options);
    platform::SetDirect3DBackEnd({});
    ReleaseDataTables();
    ActionInfoSets::ReleaseAll();
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(result.m_uiFrames, kGameShotFrames) << "the program ran to its end and quit";

    const GameShotSeen seen = g_kGameShotSeen;
    EXPECT_TRUE(seen.m_bRunning) << "the game framework replaced the login screen";
    EXPECT_TRUE(seen.m_bMainCharInScene) << "the player stands in the scene";
    EXPECT_EQ(seen.m_uiShots, 1u) << "one shot without the interface";
    EXPECT_GT(seen.m_uiWidth, 0u);
    EXPECT_GT(seen.m_uiHeight, 0u);

    // The shot the program wrote, read back from the player's documents folder.
    std::vector<std::filesystem::path> made;
    for (const auto& file : GameShotFiles(documents)) {
        if (std::find(before.begin(), before.end(), file) == before.end()) {
            made.push_back(file);
        }
    }
    ASSERT_EQ(made.size(), 1u);
    std::error_code fileError;
    EXPECT_GT(std::filesystem::file_size(made[0], fileError), 100u);
    std::filesystem::remove(made[0], fileError);
}

} // namespace
