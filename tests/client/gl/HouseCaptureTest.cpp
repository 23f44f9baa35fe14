// The mini-house room on the game screen: on the demo data the character is moved into
// the room map MHRoom (a mini house), the house-visit scenario (tools/devserver/scenarios/
// house.txt) furnishes it on the map-ready request (35/10: the information, two chairs,
// a table and the animated lamp, still growing in), and the owner takes the second chair
// in hand. The window is read back a few
// frames later and compared with its reference picture HouseRoom.png (written instead
// when HOUSE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Then, beside it in the reference folder: the first chair's furniture menu at the mouse
// (HouseFurnitureMenu.png: its name, three action icons, use, move, take back and close), the
// chair taken in hand through the menu's move with the turning sign at the mouse
// (HouseMoveSign.png), and the furniture repair window for the chair with the bag's kit
// (HouseRepair.png: 60 hours, "504/720 (70%)" against a house clock set three weeks before
// the chair's end).

#include "app/RkFrameMgr.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "game/GameFrameWork.h"
#include "platform/SdlInputInjection.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/minihouse/mhEmotionWin.h"
#include "windows/minihouse/mhMouseControlWin.h"
#include "windows/minihouse/mhRepairObjWin.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using devserver::DevScenario;

constexpr unsigned kHouseStartFrame = 4;
constexpr unsigned kHouseFrameLimit = 3000;
// The furniture of the scenario is in by then (the talker comes later).
constexpr long long kHouseFurnishedMs = 1000;
constexpr int kHouseSettleFrames = 20;
constexpr int kHouseTolerance = 24;
constexpr double kHouseOutlierShare = 0.02;
constexpr std::uint16_t kRoomMapId = 5;
constexpr std::uint16_t kHeldChair = 12;
constexpr std::uint16_t kMenuChair = 11;
constexpr std::uint16_t kHouseKitId = 6704;
constexpr std::uint8_t kHouseKitCell = 12;
constexpr std::int32_t kHouseMouseX = 560;
constexpr std::int32_t kHouseMouseY = 300;

// The house clock of the repair shot: 2026-12-20 12:00 local, three weeks before the first
// chair's end (2027-01-10 12:00 in the scenario's furniture stores).
std::time_t HouseRepairClock() {
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 20;
    local.tm_hour = 12;
    local.tm_isdst = 0;
    return std::mktime(&local);
}

// One more window of the room: opened (the pointer moved to the shot's mouse when the
// step asks), left to settle, read back.
struct HouseWindowStep {
    const char* m_pcShot;
    std::function<void(GameFrameWork&)> m_kOpen;
    std::function<bool(GameFrameWork&)> m_kSeen;
    bool m_bPointer = false;
};

struct HouseSeen {
    DevScenario m_kScript;
    bool m_bLinked = false;
    bool m_bFurnished = false;
    int m_iSettleFrames = 0;
    std::size_t m_uiPieces = 0;
    bool m_bHeld = false;
    CaptureShot m_kShot;
    std::size_t m_uiStep = 0;
    int m_iStepFrames = -1;
    std::vector<bool> m_abSeen;
    std::vector<CaptureShot> m_akShots;
    std::unique_ptr<platform::SdlInputSession> m_pkInput;
};

std::vector<HouseWindowStep> HouseWindowSteps() {
    const auto menu = [](GameFrameWork& game) {
        return dynamic_cast<mhEmotionWin*>(game.GetWin(GameWinSlot::MHEmotionWin));
    };
    const auto sign = [](GameFrameWork& game) {
        return dynamic_cast<mhMouseControlWin*>(game.GetWin(GameWinSlot::MHMouseControlWin));
    };
    const auto repair = [](GameFrameWork& game) {
        return dynamic_cast<mhRepairObjWin*>(game.GetWin(GameWinSlot::MHRepairObjWin));
    };
    return {
        {"HouseFurnitureMenu.png",
         [](GameFrameWork& game) {
             FieldScene::Instance().ClearMiniHouseSelection();
             RkWin::ms_iMouseX = kHouseMouseX;
             RkWin::ms_iMouseY = kHouseMouseY;
             game.ShowMHEmotionWin(FieldScene::Instance().FindMiniHouseObject(kMenuChair), 1, 1);
         },
         [menu](GameFrameWork& game) {
             mhEmotionWin* win = menu(game);
             return win && win->IsShown() && win->GetActionButton(2)->IsShown() &&
                    !win->GetActionButton(3)->IsShown() && win->GetMenuButton(1)->IsEnabled();
         }},
        {"HouseMoveSign.png",
         [menu, sign](GameFrameWork& game) {
             // The menu's move: the chair in hand, the sign at the mouse, turning.
             menu(game)->OnCommand(mhEmotionWin::CMD_MOVE, 0);
             game.DispatchQueuedMessages();
             if (mhMouseControlWin* win = sign(game)) {
                 win->SetMode(1);
             }
         },
         [sign](GameFrameWork& game) {
             mhMouseControlWin* win = sign(game);
             return win && win->IsShown() && win->IsSpriteShown(mhMouseControlWin::kTurnL) &&
                    FieldScene::Instance().GetMiniHouse().GetPlacing() != nullptr;
         },
         // The room puts the sign at the pointer each frame.
         true},
        {"HouseRepair.png",
         [sign, repair](GameFrameWork& game) {
             FieldScene::Instance().ClearMiniHouseSelection();
             RkWinMgr::GetInstance()->Close(sign(game));
             ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateById(kHouseKitId),
                                                 kHouseKitCell);
             FieldScene::Instance().GetMiniHouse().SetMouseMode(MiniHouseRoom::kRepairMouseMode);
             mhRepairObjWin* win = repair(game);
             win->SetClock(HouseRepairClock());
             win->TakeRepairSlot(kHouseKitCell);
             win->SetTarget(kMenuChair);
             game.ShowMHRepairObjWin(true, true);
         },
         [repair](GameFrameWork& game) {
             mhRepairObjWin* win = repair(game);
             return win && win->IsShown() && std::string(win->GetAmountField()->GetText()) == "60" &&
                    std::string(win->GetDurabilityField()->GetText()) == "504/720 (70%)" &&
                    win->GetOkButton()->IsShown();
         }},
    };
}

TEST(HouseCaptureTest, TheFurnishedRoomWithAPieceInHand) {
    const char* pcReference = std::getenv("HOUSE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set HOUSE_REFERENCE to the reference picture";
    const char* pcScript = std::getenv("HOUSE_SCENARIO");
    ASSERT_NE(pcScript, nullptr) << "set HOUSE_SCENARIO to the house scenario";
    HouseSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("house_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const std::vector<HouseWindowStep> steps = HouseWindowSteps();
    const ProcessEntryResult result =
        run.Run({"client"}, kHouseFrameLimit, [&seen, &steps](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || frame < kHouseStartFrame) {
                return;
            }
            if (!seen.m_kShot.m_kRgb.empty()) {
                const HouseWindowStep& step = steps[seen.m_uiStep];
                if (seen.m_iStepFrames < 0) {
                    step.m_kOpen(*game);
                    seen.m_iStepFrames = 0;
                    return;
                }
                if (step.m_bPointer && seen.m_iStepFrames == 0) {
                    seen.m_pkInput = CaptureFocusedInput(app);
                    if (seen.m_pkInput) {
                        seen.m_pkInput->MovePointer(kHouseMouseX, kHouseMouseY);
                    }
                }
                if (++seen.m_iStepFrames < kHouseSettleFrames) {
                    return;
                }
                seen.m_abSeen.push_back(step.m_kSeen(*game));
                seen.m_akShots.push_back(ReadBackWindow(app));
                seen.m_iStepFrames = -1;
                if (++seen.m_uiStep == steps.size()) {
                    game->ShowMHRepairObjWin(false, false);
                    RkFrameMgr::Instance().RequestQuit(0);
                }
                return;
            }
            FieldScene& scene = FieldScene::Instance();
            if (!seen.m_bLinked) {
                // The zone's map change to the room (6/9: map id, x, y).
                const std::vector<std::uint8_t> link = {kRoomMapId, 0, 0xF4, 1, 0, 0, 0xF4, 1, 0, 0};
                game->OnPacket(6, 9, static_cast<std::int32_t>(link.size()), link.data());
                seen.m_bLinked = true;
                return;
            }
            if (!seen.m_bFurnished) {
                if (scene.GetMapName() != "MHRoom" || !scene.GetMiniHouse().IsInMiniHouse()) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                for (DevScenario::Fired& fired : seen.m_kScript.OnMessage(35, 10, {}, 1, 0)) {
                    game->OnPacket(fired.reply.department, fired.reply.command,
                                   static_cast<std::int32_t>(fired.reply.payload.size()), fired.reply.payload.data());
                }
                HandScriptMessages(*game, seen.m_kScript, kHouseFurnishedMs);
                seen.m_uiPieces = scene.GetMiniHouse().GetObjectCount();
                if (mhObject* chair = scene.FindMiniHouseObject(kHeldChair)) {
                    scene.GetMiniHouse().SetRole(MiniHouseRoom::kRoleOwner);
                    if (scene.PickMiniHouseObject(chair->GetModel(), 3, false) == 1) {
                        NiAVObject* held = scene.GetMiniHouse().GetPlacing();
                        held->SetTranslate(held->GetTranslate() + NiPoint3(40.0f, -80.0f, 0.0f));
                        seen.m_bHeld = true;
                    }
                }
                seen.m_bFurnished = true;
                return;
            }
            if (++seen.m_iSettleFrames < kHouseSettleFrames) {
                return;
            }
            seen.m_kShot = ReadBackWindow(app);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_uiPieces, 4u) << "two chairs, the table and the lamp";
    EXPECT_TRUE(seen.m_bHeld) << "the second chair in hand";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    ASSERT_EQ(seen.m_akShots.size(), steps.size());
    const std::filesystem::path dir = std::filesystem::path(pcReference).parent_path();
    const bool write = CaptureWriteAsked("HOUSE_WRITE_REFERENCE");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].m_pcShot);
        EXPECT_TRUE(seen.m_abSeen[i]);
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = (dir / steps[i].m_pcShot).string();
        if (write) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
        } else {
            ExpectNearReference(path, seen.m_akShots[i], kHouseTolerance, kHouseOutlierShare);
        }
    }
    if (write) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "references written beside " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kHouseTolerance, kHouseOutlierShare);
}

} // namespace
