// The monster card inventory on the game screen (the shared game, GameScreenCapture.h): the
// chat line "$MonsterCardInventoryWin" opens it with the items of the item table's rows 3
// to 32; its list button folds out the list of their ids, and a click on the third icon
// shows the main character's portrait with the name of the item table's row 2
// (MonsterCardInventory.png). Compared with its reference picture (written instead when
// MONSTER_CARD_INVENTORY_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "windows/quest/MonsterCardInventoryWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kMonCardFrameLimit = 600;
constexpr int kMonCardSettleFrames = 20;
constexpr int kMonCardTolerance = 24;
constexpr double kMonCardOutlierShare = 0.02;

struct MonCardSeen {
    bool m_bStarted = false;
    int m_iSettleFrames = 0;
    bool m_bOpen = false;
    int m_iRows = 0;
    std::string m_kCaption;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, TheMonsterCardInventoryWithItsListAndAPortrait) {
    const char* pcReference = std::getenv("MONSTER_CARD_INVENTORY_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set MONSTER_CARD_INVENTORY_REFERENCE to the reference picture";
    MonCardSeen seen;
    ASSERT_TRUE(Play(kMonCardFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* win = dynamic_cast<MonsterCardInventoryWin*>(game.GetWin(GameWinSlot::MonsterCardInventoryWin));
        if (!win) {
            return;
        }
        if (!seen.m_bStarted) {
            seen.m_bStarted = true;
            game.RunDebugCommand("MonsterCardInventoryWin");
            win->OnCommand(MonsterCardInventoryWin::CMD_LIST, 0);
            win->OnCommand(MonsterCardInventoryWin::CMD_ICON, 2);
            return;
        }
        if (++seen.m_iSettleFrames < kMonCardSettleFrames) {
            return;
        }
        seen.m_bOpen = RkWinMgr::GetInstance()->IsOpen(win);
        seen.m_iRows = win->GetList()->GetRowCount();
        seen.m_kCaption = win->GetCaption()->GetText() ? win->GetCaption()->GetText() : "";
        seen.m_kShot = ReadBackWindow(app);
        // Folded again, as the next opening would find it.
        win->OnCommand(MonsterCardInventoryWin::CMD_LIST, 0);
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bOpen);
    EXPECT_EQ(seen.m_iRows, 30);
    EXPECT_FALSE(seen.m_kCaption.empty());
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("MONSTER_CARD_INVENTORY_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kMonCardTolerance, kMonCardOutlierShare);
}

} // namespace
