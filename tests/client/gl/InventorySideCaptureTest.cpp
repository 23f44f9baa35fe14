// The inventory's side tabs, the gem window and the tooltips of the soul stones on the
// game screen: the game framework replaces the login screen on the demo data and the
// development server's inventory scenario (tools/devserver/scenarios/inventory.txt) fills
// the bag with a socketed sword and gems; the requests the windows send are answered by
// the scenario's rules as the zone would. Four pictures are read back and compared with
// their references in INVENTORY_SIDE_REFERENCE_DIR (written instead when
// INVENTORY_SIDE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change):
// InventoryCharged.png (the charged-goods tab with two goods), InventoryCompensation.png
// (the compensation tab with its potions and recall scroll), EnchantGem.png (the 3-row gem
// window for the sword, a ruby in its first socket and the third row locked, with the
// socket panel beside it) and SoulStoneInfo.png (the HP stone's tooltip).

#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "engine/devices/InputKeyCode.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "platform/SdlInputInjection.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWinMgr.h"
#include "windows/items/ChargedItemInvenWin.h"
#include "windows/items/CompensationInvWin.h"
#include "windows/items/EnchantGemWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/SoulStoneInfoWin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using devserver::DevScenario;

constexpr unsigned kSideStartFrame = 4;
constexpr unsigned kSideFrameLimit = 3000;
constexpr long long kSideFilledMs = 1600;
constexpr std::uint64_t kSideMoney = 1234567;
constexpr float kSideEntryX = 3550.0f;
constexpr float kSideEntryY = 3634.0f;
constexpr int kSidePlaceFrames = 5;
constexpr int kSideSettleFrames = 20;
constexpr int kSideTolerance = 24;
constexpr double kSideOutlierShare = 0.02;
constexpr std::size_t kSideSoulTip = 3; // the soul-stone tooltip among the shared tooltips
const char* const kSideShots[] = {"InventoryCharged.png", "InventoryCompensation.png", "EnchantGem.png",
                                  "SoulStoneInfo.png"};

struct SideSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iPlaceFrames = 0;
    int m_iSettleFrames = 0;
    int m_iChargedShown = 0;
    int m_iCompensationShown = 0;
    int m_iGemRows = 0;
    bool m_bSoulShown = false;
    bool m_bPanelShown = false;
    std::unique_ptr<platform::SdlInputSession> m_spInput;
    std::array<CaptureShot, 4> m_akShots;
};

// The scenario's answer to what the window sent, handed to the game as the zone would.
void SideAnswer(GameFrameWork& game, DevScenario& script, unsigned department, unsigned command,
                const std::vector<std::uint8_t>& body) {
    for (DevScenario::Fired& fired : script.OnMessage(department, command, body, 1, kSideFilledMs)) {
        std::vector<std::uint8_t>& reply = fired.reply.payload;
        game.OnPacket(fired.reply.department, fired.reply.command, static_cast<std::int32_t>(reply.size()),
                      reply.data());
    }
}

TEST(InventorySideCaptureTest, TheSideTabsTheGemWindowAndTheSoulStoneTooltipShow) {
    const char* pcDir = std::getenv("INVENTORY_SIDE_REFERENCE_DIR");
    const char* pcScript = std::getenv("INVENTORY_SCENARIO");
    ASSERT_NE(pcDir, nullptr) << "set INVENTORY_SIDE_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set INVENTORY_SCENARIO to the inventory scenario";
    SideSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("inventory_side_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kSideFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || !g_pkMainChar || frame < kSideStartFrame || seen.m_iStage > 4) {
                return;
            }
            auto* inventory = dynamic_cast<InventoryWin*>(game->GetWin(GameWinSlot::InventoryWin));
            if (seen.m_iStage == 0) {
                if (seen.m_iPlaceFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kSideEntryX, kSideEntryY, 0);
                }
                if (seen.m_iPlaceFrames < kSidePlaceFrames || !inventory) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kSideFilledMs);
                AccountCharData::Instance().SetMoney(kSideMoney);
                game->ToggleInventoryWin();
                inventory->OnCommand(InventoryWin::CMD_CHARGED, 0);
                SideAnswer(*game, seen.m_kScript, 12, 32, {0, 0});
                ++seen.m_iStage;
                return;
            }
            if (++seen.m_iSettleFrames < kSideSettleFrames) {
                return;
            }
            seen.m_iSettleFrames = 0;
            const std::size_t shot = static_cast<std::size_t>(seen.m_iStage - 1);
            seen.m_akShots[shot] = ReadBackWindow(app);
            RkWinMgr* windows = RkWinMgr::GetInstance();
            switch (seen.m_iStage++) {
            case 1:
                for (std::int32_t n = 0; n < SideInventoryWin::kIcons; ++n) {
                    const ChargedItemIcon* icon = inventory->GetChargedWin()->GetIcon(n);
                    seen.m_iChargedShown += icon && icon->IsShown() ? 1 : 0;
                }
                inventory->OnCommand(InventoryWin::CMD_COMPENSATION, 0);
                SideAnswer(*game, seen.m_kScript, 12, 44, {0, 0});
                return;
            case 2: {
                for (std::int32_t n = 0; n < SideInventoryWin::kIcons; ++n) {
                    const CompensationItemIcon* icon = inventory->GetCompensationWin()->GetIcon(n);
                    seen.m_iCompensationShown += icon && icon->GetItem() ? 1 : 0;
                }
                // The sword of cell 0 in the 3-row gem window; with left Ctrl held over
                // the sword (the hover answered here) the game shows the socket panel.
                Item* sword = ItemContainer::Instance().GetBagItem(0);
                auto* gems = dynamic_cast<EnchantGemWin*>(game->GetWin(GameWinSlot::EnchantGemWin, 2));
                if (gems && windows && sword) {
                    windows->Open(gems);
                    gems->SetTargetItem(0x2400, sword);
                    seen.m_iGemRows = gems->GetRows();
                    const std::int32_t right = gems->GetX() + gems->GetWidth() + 8;
                    const std::int32_t top = gems->GetY();
                    GetGameServices().m_kHoveredSlotItem = [sword, right, top](std::int32_t& x, std::int32_t& y) {
                        x = right;
                        y = top;
                        return sword;
                    };
                    seen.m_spInput = CaptureFocusedInput(app);
                    if (seen.m_spInput) {
                        seen.m_spInput->PushKey(CaptureScancode(KEY_LCONTROL), true);
                    }
                }
                return;
            }
            case 3: {
                const RkWin* panel = game->GetWin(GameWinSlot::EnchantGemToolTipWin);
                seen.m_bPanelShown = panel && panel->IsShown();
                if (seen.m_spInput) {
                    seen.m_spInput->PushKey(CaptureScancode(KEY_LCONTROL), false);
                }
                GetGameServices().m_kHoveredSlotItem = nullptr;
                auto* soul = dynamic_cast<SoulStoneInfoWin*>(GameFrameWork::GetSharedTipWin(kSideSoulTip));
                if (soul && windows) {
                    soul->ShowHPStone(3, 250, 1500);
                    soul->OnTooltipShown();
                    soul->SetPos(300, 200);
                    windows->Open(soul);
                    soul->Show(true);
                    seen.m_bSoulShown = true;
                }
                return;
            }
            default:
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_EQ(seen.m_iChargedShown, 2) << "two charged goods";
    EXPECT_EQ(seen.m_iCompensationShown, 2) << "the potions and the recall scroll";
    EXPECT_EQ(seen.m_iGemRows, 3) << "two sockets and a further one possible";
    EXPECT_TRUE(seen.m_bPanelShown) << "the socket panel beside the sword under left Ctrl";
    EXPECT_TRUE(seen.m_bSoulShown);
    for (std::size_t i = 0; i < seen.m_akShots.size(); ++i) {
        SCOPED_TRACE(kSideShots[i]);
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + kSideShots[i];
        if (CaptureWriteAsked("INVENTORY_SIDE_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
            continue;
        }
        ExpectNearReference(path, seen.m_akShots[i], kSideTolerance, kSideOutlierShare);
    }
}

} // namespace
