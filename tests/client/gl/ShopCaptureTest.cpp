// The NPC item shop and the storage on the game screen: the game framework replaces the
// login screen on the demo data; the development server's items scenario
// (tools/devserver/scenarios/items.txt, its timers run on their own clock and its messages
// handed to the game framework as the zone connection would) opens the shop with its
// table of weapons, armour and goods (15/9), and later the storage with one stored item
// and its money (15/8, 12/29). The window is read back once the shop shows its weapons and
// once the storage shows its item, and each picture is compared with its reference
// (ItemShop.png and Storage.png in SHOP_REFERENCE_DIR, written instead when
// SHOP_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "windows/items/ItemShopInvWin.h"
#include "windows/items/ItemShopWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/StorageInvWin.h"
#include "windows/items/StorageWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kShopStartFrame = 4;
constexpr unsigned kShopFrameLimit = 3000;
// The scenario's moments by which the shop shows its whole table and the storage its money.
constexpr long long kShopOpenMs = 3200;
constexpr long long kShopStorageMs = 5300;
constexpr float kShopEntryX = 3550.0f;
constexpr float kShopEntryY = 3634.0f;
constexpr int kShopPlaceFrames = 5;
constexpr int kShopSettleFrames = 20;
constexpr int kShopTolerance = 24;
constexpr double kShopOutlierShare = 0.02;
constexpr std::uint16_t kShopFirstWeapon = 105;
constexpr std::uint16_t kShopStoredItem = 124;

struct ShopSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iFrames = 0;
    bool m_bShopShown = false;
    std::uint16_t m_usFirstWeapon = 0;
    bool m_bStorageShown = false;
    std::uint16_t m_usStored = 0;
    CaptureShot m_kShopShot;
    CaptureShot m_kStorageShot;
};

template <class Win>
Win* ShopWindowOf(GameFrameWork& game, GameWinSlot slot) {
    return dynamic_cast<Win*>(game.GetWin(slot));
}

void ShopCompare(const char* dir, const char* name, const CaptureShot& shot) {
    const std::string path = std::string(dir) + "/" + name;
    if (CaptureWriteAsked("SHOP_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(path, shot));
        return;
    }
    ExpectNearReference(path, shot, kShopTolerance, kShopOutlierShare);
}

TEST(ShopCaptureTest, TheShopShowsItsGoodsAndTheStorageItsItem) {
    const char* pcDir = std::getenv("SHOP_REFERENCE_DIR");
    const char* pcScript = std::getenv("ITEMS_SCENARIO");
    ASSERT_NE(pcDir, nullptr) << "set SHOP_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set ITEMS_SCENARIO to the items scenario";
    ShopSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("shop_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kShopFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || !g_pkMainChar || frame < kShopStartFrame || seen.m_iStage > 4) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                if (seen.m_iFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kShopEntryX, kShopEntryY, 0);
                }
                if (seen.m_iFrames < kShopPlaceFrames) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kShopOpenMs);
                seen.m_iFrames = 0;
                ++seen.m_iStage;
                return;
            case 1: {
                auto* shop = ShopWindowOf<ItemShopWin>(*game, GameWinSlot::ItemShopWin);
                seen.m_bShopShown = shop && shop->IsShown();
                if (shop && shop->GetSlot(0)->GetShopEntry()) {
                    seen.m_usFirstWeapon = shop->GetSlot(0)->GetShopEntry()->GetItemId();
                }
                if (++seen.m_iFrames < kShopSettleFrames) {
                    return;
                }
                seen.m_kShopShot = ReadBackWindow(app);
                // The shop closes; the storage opens at its own moment.
                if (shop) {
                    shop->OnCommand(ItemShopWin::CMD_CLOSE, 0);
                }
                HandScriptMessages(*game, seen.m_kScript, kShopStorageMs);
                seen.m_iFrames = 0;
                ++seen.m_iStage;
                return;
            }
            case 2: {
                auto* storage = ShopWindowOf<StorageWin>(*game, GameWinSlot::StorageWin);
                seen.m_bStorageShown = storage && storage->IsShown();
                if (storage) {
                    seen.m_usStored = storage->GetSlot(0)->GetItemId();
                }
                if (++seen.m_iFrames < kShopSettleFrames) {
                    return;
                }
                seen.m_kStorageShot = ReadBackWindow(app);
                seen.m_iStage = 5;
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
            default:
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bShopShown) << "15/9 opens the shop";
    EXPECT_EQ(seen.m_usFirstWeapon, kShopFirstWeapon) << "the weapon tab's first place";
    EXPECT_TRUE(seen.m_bStorageShown) << "15/8 opens the storage";
    EXPECT_EQ(seen.m_usStored, kShopStoredItem) << "the storage's first place";
    ASSERT_FALSE(seen.m_kShopShot.m_kRgb.empty());
    ASSERT_FALSE(seen.m_kStorageShot.m_kRgb.empty());
    ShopCompare(pcDir, "ItemShop.png", seen.m_kShopShot);
    ShopCompare(pcDir, "Storage.png", seen.m_kStorageShot);
    if (CaptureWriteAsked("SHOP_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}

} // namespace
