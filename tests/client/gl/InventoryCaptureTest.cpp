// The inventory on the game screen: the game framework replaces the login screen on the
// demo data; the development server's items scenario (tools/devserver/scenarios/items.txt)
// fills the bag (potions, scrolls, the sword) and puts the sword on. The inventory opens
// as its main-menu key would open it and shows the bag's first page with those items, the
// equipment with the sword and the money. The window is read back and compared with its
// reference picture Inventory.png (written instead when INVENTORY_WRITE_REFERENCE is "1";
// a changed reference is a reviewed change).

#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/InvWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kInventoryStartFrame = 4;
constexpr unsigned kInventoryFrameLimit = 3000;
// The scenario's moment by which the bag is filled and the sword worn.
constexpr long long kInventoryFilledMs = 1600;
constexpr std::uint64_t kInventoryMoney = 123456789012ull;
constexpr float kInventoryEntryX = 3550.0f;
constexpr float kInventoryEntryY = 3634.0f;
constexpr int kInventoryPlaceFrames = 5;
constexpr int kInventorySettleFrames = 20;
constexpr int kInventoryTolerance = 24;
constexpr double kInventoryOutlierShare = 0.02;

struct InventorySeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iPlaceFrames = 0;
    int m_iSettleFrames = 0;
    bool m_bShown = false;
    int m_iItemsShown = 0;
    bool m_bSwordShown = false;
    CaptureShot m_kShot;
};

TEST(InventoryCaptureTest, TheBagTheEquipmentAndTheMoneyShow) {
    const char* pcReference = std::getenv("INVENTORY_REFERENCE");
    const char* pcScript = std::getenv("ITEMS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set INVENTORY_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set ITEMS_SCENARIO to the items scenario";
    InventorySeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("inventory_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kInventoryFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || !g_pkMainChar || frame < kInventoryStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                if (seen.m_iPlaceFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kInventoryEntryX, kInventoryEntryY, 0);
                }
                if (seen.m_iPlaceFrames < kInventoryPlaceFrames) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kInventoryFilledMs);
                AccountCharData::Instance().SetMoney(kInventoryMoney);
                game->ToggleInventoryWin();
                ++seen.m_iStage;
                return;
            default: {
                if (++seen.m_iSettleFrames < kInventorySettleFrames) {
                    return;
                }
                auto* inventory = dynamic_cast<InventoryWin*>(game->GetWin(GameWinSlot::InventoryWin));
                seen.m_bShown = inventory && inventory->IsShown();
                if (inventory) {
                    for (std::int32_t slot = 0; slot < InventoryWin::kPageSlots; ++slot) {
                        const InvWin* icon = inventory->GetBagIcon(slot);
                        seen.m_iItemsShown += icon && icon->IsShown() && icon->GetItem() ? 1 : 0;
                    }
                    const InvWin* weapon = inventory->GetEquipIcon(10);
                    seen.m_bSwordShown = weapon && weapon->IsShown() && weapon->GetItem();
                }
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bShown) << "the inventory opened";
    EXPECT_GE(seen.m_iItemsShown, 6) << "the money items, the recall scroll, the potions and the warp scrolls";
    EXPECT_TRUE(seen.m_bSwordShown) << "the worn sword shows in equipment slot 10";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("INVENTORY_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kInventoryTolerance, kInventoryOutlierShare);
}

} // namespace
