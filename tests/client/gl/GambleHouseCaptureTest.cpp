// The gamble house as a player sees it on entering: on the demo data the character is sent
// to the map GBHouse (a gamble-house map, kind 7), where the money window opens by itself;
// the gamble scenario (tools/devserver/scenarios/gamble.txt) then places the dice table and
// the slot machine in the hall and sends the balances and the balance card. The window is
// read back once both objects are in and compared with GambleHouse.png beside the other
// references (GAMBLE_REFERENCE_DIR; written instead when GAMBLE_HOUSE_WRITE_REFERENCE is
// "1"; a changed reference is a reviewed change).

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "game/GambleHouseMessages.h"
#include "game/MHDiceGameTask.h"
#include "platform/DisplayModeSource.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinMgr.h"
#include "windows/minihouse/GambleHouseCardWin.h"
#include "windows/minihouse/GambleWin.h"
#include "windows/minihouse/SlotMachineWin.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using devserver::DevScenario;

constexpr unsigned kGambleHouseStartFrame = 4;
constexpr unsigned kGambleHouseFrameLimit = 3000;
// The objects, the balances and the card are in by then (the exchange comes later).
constexpr long long kGambleHouseSceneMs = 1500;
constexpr int kGambleHouseSettleFrames = 20;
constexpr std::uint16_t kGambleHouseMapId = 6;
constexpr std::uint16_t kGambleDiceTable = 0x7011;
constexpr std::uint16_t kGambleSlotMachine = 0x7012;


std::string GambleHouseText(const RkWinAbbreviateText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// One frame of the way in: the zone's map change to the gamble house (6/9: map id, x, y),
// then, once the money window opened there, the scenario's messages up to the scene's
// moment. True once both objects stand in the hall.
struct GambleHouseEntry {
    bool m_bLinked = false;
    bool m_bPlaced = false;
};

bool EnterGambleHouse(GameFrameWork& game, DevScenario& script, GambleHouseEntry& entry) {
    if (!entry.m_bLinked) {
        const std::vector<std::uint8_t> link = {kGambleHouseMapId, 0, 0x20, 0x03, 0, 0, 0x30, 0x02, 0, 0};
        game.OnPacket(6, 9, static_cast<std::int32_t>(link.size()), link.data());
        entry.m_bLinked = true;
        return false;
    }
    if (!entry.m_bPlaced) {
        RkWin* money = game.GetWin(GameWinSlot::GambleWin);
        if (FieldScene::Instance().GetMapName() != "GBHouse" || !money || !RkWinMgr::GetInstance()->IsOpen(money)) {
            return false;
        }
        script.Start(1, 0, "GBHouse");
        HandScriptMessages(game, script, kGambleHouseSceneMs);
        entry.m_bPlaced = true;
        return false;
    }
    return CaptureActorIn(kGambleDiceTable) && CaptureActorIn(kGambleSlotMachine);
}

// The references' folder, with the gamble scenario loaded into the script; empty (after a
// test failure) when either is missing.
std::string GambleHouseSetUp(DevScenario& script) {
    const char* pcDir = std::getenv("GAMBLE_REFERENCE_DIR");
    const char* pcScript = std::getenv("GAMBLE_SCENARIO");
    std::string error;
    if (!pcDir || !pcScript) {
        ADD_FAILURE() << "set GAMBLE_REFERENCE_DIR to the references and GAMBLE_SCENARIO to the gamble scenario";
        return "";
    }
    if (!script.LoadFile(pcScript, error)) {
        ADD_FAILURE() << error;
        return "";
    }
    return pcDir;
}

struct GambleHouseSeen {
    DevScenario m_kScript;
    GambleHouseEntry m_kEntry;
    bool m_bMoneyWindow = false;
    int m_iSettleFrames = 0;
    std::string m_kCoins;
    std::string m_kGambleCoins;
    bool m_bCard = false;
    CaptureShot m_kShot;
};

TEST(GambleHouseCaptureTest, TheHallWithItsTableItsMachineAndTheMoneyWindows) {
    GambleHouseSeen seen;
    const std::string kDir = GambleHouseSetUp(seen.m_kScript);
    ASSERT_FALSE(kDir.empty());
    CaptureRun run("gamble_house_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);
    const ProcessEntryResult result =
        run.Run({"client"}, kGambleHouseFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kGambleHouseStartFrame) {
                return;
            }
            RkWinMgr* manager = RkWinMgr::GetInstance();
            const bool in = EnterGambleHouse(*game, seen.m_kScript, seen.m_kEntry);
            seen.m_bMoneyWindow = seen.m_kEntry.m_bPlaced;
            if (!in) {
                return;
            }
            if (++seen.m_iSettleFrames < kGambleHouseSettleFrames) {
                return;
            }
            if (auto* money = dynamic_cast<GambleWin*>(game->GetWin(GameWinSlot::GambleWin))) {
                seen.m_kCoins = GambleHouseText(money->GetBalances().m_pkCoins);
                seen.m_kGambleCoins = GambleHouseText(money->GetBalances().m_pkGambleCoins);
            }
            RkWin* card = game->GetWin(GameWinSlot::GambleHouseCardWin);
            seen.m_bCard = card && manager->IsOpen(card);
            seen.m_kShot = ReadBackWindow(app);
            RkFrameMgr::Instance().RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bMoneyWindow) << "the money window opens on a gamble-house map";
    EXPECT_EQ(seen.m_kCoins, "5,000");
    EXPECT_EQ(seen.m_kGambleCoins, "1,234,567");
    EXPECT_TRUE(seen.m_bCard);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty()) << "both objects came into sight";
    const std::string path = kDir + "/GambleHouse.png";
    if (CaptureWriteAsked("GAMBLE_HOUSE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(path, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << path;
    }
    ExpectNearReference(path, seen.m_kShot, 24, 0.02);
}

// The same hall in an 800 x 600 window, the smallest screen the program runs at: the dice
// table targeted (furniture without hit points: its name over empty gauges), then the
// player seated at the slot machine, which opens centred on the screen in front of the
// minimap in its corner and the money window at the right edge. Compared with
// GambleHouse800Slot.png (written instead when GAMBLE_HOUSE_WRITE_REFERENCE is "1").
struct GambleSmallSeen {
    DevScenario m_kScript;
    GambleHouseEntry m_kEntry;
    bool m_bTargeted = false;
    bool m_bSeated = false;
    int m_iSettleFrames = 0;
    bool m_bMachineInFront = false;
    std::uint32_t m_uiScreenWidth = 0;
    CaptureShot m_kShot;
};

TEST(GambleHouseCaptureTest, TheSlotMachineInAnEightHundredWindowStandsInFrontOfTheHallsWindows) {
    GambleSmallSeen seen;
    const std::string kDir = GambleHouseSetUp(seen.m_kScript);
    ASSERT_FALSE(kDir.empty());
    CaptureRun run("gamble_house_800_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);
    // A desktop of 1024 x 768 that also lists 800 x 600, and options asking for that window.
    const D3DDISPLAYMODE kDesktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    auto spModes = std::make_shared<platform::FakeDisplayModeSource>();
    spModes->AddAdapter(kDesktop, {D3DDISPLAYMODE{800, 600, 60, D3DFMT_X8R8G8B8}, kDesktop});
    run.SetDisplayModes(spModes);
    const std::string kOptionFile = GetUserOptionFilePath(kSystemOptionFile);
    std::error_code kIgnored;
    ASSERT_FALSE(std::filesystem::exists(kOptionFile, kIgnored)) << "options left by another run";
    LoadSystemOptions();
    GetSystemOptions().m_ucFullScreen = 0;
    GetSystemOptions().m_uiScreenWidth = 800;
    GetSystemOptions().m_uiScreenHeight = 600;
    ASSERT_TRUE(SaveSystemOptions());
    const ProcessEntryResult result =
        run.Run({"client"}, kGambleHouseFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kGambleHouseStartFrame) {
                return;
            }
            RkWinMgr* manager = RkWinMgr::GetInstance();
            if (!EnterGambleHouse(*game, seen.m_kScript, seen.m_kEntry)) {
                return;
            }
            if (!seen.m_bTargeted) {
                // The targeting's answer as the scenario gives it: no HP, SP or LP.
                std::vector<std::uint8_t> info(30, 0);
                info[1] = static_cast<std::uint8_t>(kGambleDiceTable);
                info[2] = static_cast<std::uint8_t>(kGambleDiceTable >> 8);
                game->OnPacket(9, 2, static_cast<std::int32_t>(info.size()), info.data());
                seen.m_bTargeted = true;
                return;
            }
            MHDiceGameTask* task = MHDiceGameTask::Find();
            if (!seen.m_bSeated) {
                // The machine's start (47/201: a bet unit of 10, 10432), as sitting down brings it.
                const std::vector<std::uint8_t> start = {10, 0, 0xC0, 0x28};
                if (!task || !task->OnPacket(47, 201, static_cast<std::int32_t>(start.size()), start.data())) {
                    return;
                }
                seen.m_bSeated = true;
                return;
            }
            // The machine fades in over a second.
            if (++seen.m_iSettleFrames < 45) {
                return;
            }
            RkWin* slot = game->GetWin(GameWinSlot::SlotMachineWin);
            seen.m_bMachineInFront = slot && manager->GetTopWindow() == slot;
            seen.m_uiScreenWidth = RkWin::ms_uiScreenWidth;
            seen.m_kShot = ReadBackWindow(app);
            if (task) {
                EndSlotGame(*task, false);
            }
            RkFrameMgr::Instance().RequestQuit(0);
        });
    std::filesystem::remove(kOptionFile, kIgnored);
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty()) << "the machine opened in the hall";
    EXPECT_EQ(seen.m_uiScreenWidth, 800u);
    EXPECT_EQ(seen.m_kShot.m_uiWidth, 800u);
    EXPECT_EQ(seen.m_kShot.m_uiHeight, 600u);
    EXPECT_TRUE(seen.m_bMachineInFront);
    const std::string path = kDir + "/GambleHouse800Slot.png";
    if (CaptureWriteAsked("GAMBLE_HOUSE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(path, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << path;
    }
    ExpectNearReference(path, seen.m_kShot, 24, 0.02);
}

} // namespace
