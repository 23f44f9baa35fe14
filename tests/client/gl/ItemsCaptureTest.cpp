// Wearing a weapon on the game screen: the game framework replaces the login screen on the
// demo data; the development server's items scenario (tools/devserver/scenarios/items.txt,
// its timers run on their own clock and its messages handed to the game framework as the
// zone connection would) fills the bag, picks up a drop and puts the demo sword on with
// 12/2. Once the sword hangs at the player's weapon link the window is read back and
// compared with its reference picture (written instead when ITEMS_WRITE_REFERENCE is "1";
// a changed reference is a reviewed change).

#include "actors/CharShape.h"
#include "actors/MainChar.h"
#include "app/RkFrameMgr.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kItemsStartFrame = 4;
constexpr unsigned kItemsFrameLimit = 3000;
// The scenario's moment by which the bag is filled and the sword worn.
constexpr long long kItemsWornMs = 1600;
constexpr std::uint16_t kItemsSword = 143;
constexpr std::uint32_t kItemsWeaponCell = 10;
constexpr const char* kItemsSwordMesh = "DemoSwordMesh";
// The entry point of "Rou" in the demo data, and the frames the camera takes to follow.
constexpr float kItemsEntryX = 3550.0f;
constexpr float kItemsEntryY = 3634.0f;
constexpr int kItemsPlaceFrames = 5;
constexpr int kItemsSettleFrames = 20;
constexpr int kItemsTolerance = 24;
constexpr double kItemsOutlierShare = 0.02;

struct ItemsSeen {
    DevScenario m_kScript;
    int m_iStage = 0;
    int m_iPlaceFrames = 0;
    int m_iSettleFrames = 0;
    bool m_bWorn = false;
    bool m_bSwordShown = false;
    CaptureShot m_kShot;
};

bool SwordAtTheHand() {
    NiNode* link = g_pkMainChar->GetShape().GetLink(CharShape::LINK_WEAPON);
    return link && link->GetObjectByName(kItemsSwordMesh) != nullptr;
}

TEST(ItemsCaptureTest, TheWornSwordShowsInThePlayersHand) {
    const char* pcReference = std::getenv("ITEMS_REFERENCE");
    const char* pcScript = std::getenv("ITEMS_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set ITEMS_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set ITEMS_SCENARIO to the items scenario";
    ItemsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("items_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kItemsFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            if (!game || !g_pkMainChar || frame < kItemsStartFrame || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            switch (seen.m_iStage) {
            case 0:
                // The player stands at the entry point of "Rou", on its ground, as the
                // zone login would place it.
                if (seen.m_iPlaceFrames++ == 0) {
                    g_pkMainChar->SetGroundPosition(kItemsEntryX, kItemsEntryY, 0);
                }
                if (seen.m_iPlaceFrames < kItemsPlaceFrames) {
                    return;
                }
                seen.m_kScript.Start(1, 0);
                HandScriptMessages(*game, seen.m_kScript, kItemsWornMs);
                ++seen.m_iStage;
                return;
            case 1: {
                const Item* worn = ItemContainer::Instance().GetEquipItem(kItemsWeaponCell);
                seen.m_bWorn = worn && worn->GetItemId() == kItemsSword;
                if (!SwordAtTheHand()) {
                    return;
                }
                seen.m_bSwordShown = true;
                ++seen.m_iStage;
                return;
            }
            default:
                if (++seen.m_iSettleFrames < kItemsSettleFrames) {
                    return;
                }
                seen.m_kShot = ReadBackWindow(app);
                RkFrameMgr::Instance().RequestQuit(0);
                return;
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bWorn) << "12/2 put the sword into the weapon cell";
    EXPECT_TRUE(seen.m_bSwordShown) << "the sword hangs at the weapon link";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("ITEMS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kItemsTolerance, kItemsOutlierShare);
}

} // namespace
