// The costume repair dialog on the game screen (the shared game, GameScreenCapture.h), from
// the repair scenario (tools/devserver/scenarios/repair.txt): the bag's kit (40 points) and
// its costume weapon at 460 of 500 fill the dialog: the weapon's icon, "40" and
// "(460/500) (92%)" (ItemRepair.png, written instead when ITEM_REPAIR_WRITE_REFERENCE is
// "1"). The worn weapon of the scenario is left out; the dialog and the bag are put back.

#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"
#include "windows/minihouse/ItemRepairWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kRepairFrameLimit = 600;
constexpr long long kRepairBagMs = 1050;
// The counter is raised before it is compared, so 19 frames after the staging frame return early
// and the 20th reads the dialog.
constexpr int kRepairSettleFrames = 20;
constexpr std::uint32_t kRepairKitCell = 10;
constexpr std::uint32_t kRepairWeaponCell = 11;

// Lives outside the callback, which runs anew on each frame and holds it by reference, so the
// stage and the readings last from frame to frame and can be checked once Play returns.
struct RepairSeen {
    devserver::DevScenario m_kScript;
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    std::string m_kAmount;
    std::string m_kDurability;
    std::uint16_t m_usIcon = 0;
    CaptureShot m_kShot;
};

} // namespace

TEST_F(GameScreenCapture, TheCostumeRepairDialogShowsTheKitAndTheWeapon) {
    const char* pcReference = std::getenv("ITEM_REPAIR_REFERENCE");
    const char* pcScript = std::getenv("ITEM_REPAIR_SCENARIO");
    ASSERT_NE(pcReference, nullptr) << "set ITEM_REPAIR_REFERENCE to the reference picture";
    ASSERT_NE(pcScript, nullptr) << "set ITEM_REPAIR_SCENARIO to the repair scenario";
    RepairSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kRepairFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        // Until the slot holds the dialog the stage stays 0, and the next frame tries again.
        auto* dialog = dynamic_cast<ItemRepairWin*>(game.GetWin(GameWinSlot::ItemRepairWin));
        if (!dialog) {
            return;
        }
        if (seen.m_iStage == 0) {
            seen.m_kScript.Start(1, 0);
            // The messages come before SetKit and SetTarget because they fill the two bag cells
            // that those calls name. The kit is given as a bare cell number, the target as a
            // location joining the bag and the cell.
            HandScriptMessages(game, seen.m_kScript, kRepairBagMs);
            dialog->SetKit(static_cast<std::int32_t>(kRepairKitCell));
            dialog->SetTarget(ItemLocation::Make(ItemLocation::kBag, kRepairWeaponCell));
            game.OpenSlot(GameWinSlot::ItemRepairWin);
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kRepairSettleFrames) {
            return;
        }
        // Texts, icon and picture are taken while the dialog is still open and filled; the lines
        // after them undo that state for the tests sharing the game.
        seen.m_kAmount = dialog->GetAmountField()->GetText();
        seen.m_kDurability = dialog->GetDurabilityField()->GetText();
        seen.m_usIcon = dialog->GetIcon()->GetItemId();
        seen.m_kShot = ReadBackWindow(app);
        game.CloseSlot(GameWinSlot::ItemRepairWin);
        dialog->SetKit(-1);
        dialog->SetTarget(0xFFFF);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, kRepairKitCell);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, kRepairWeaponCell);
        // Without this the next frame would pass the settle check again (21 is not below 20) and
        // overwrite the readings with those of the emptied dialog.
        GameScreenCapture::EndCapture();
    }));
    EXPECT_EQ(seen.m_kAmount, "40");
    // 460 / 500 = 0.92, hence 92%.
    EXPECT_EQ(seen.m_kDurability, "(460/500) (92%)");
    EXPECT_EQ(seen.m_usIcon, 126);
    // Empty if the frame limit ran out before the read-back; stopping here also keeps an empty
    // picture from being written as the reference.
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("ITEM_REPAIR_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, 24, 0.02);
}
