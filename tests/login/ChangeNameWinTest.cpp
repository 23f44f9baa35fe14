// The rename and delete dialog over the message frame's layout: the rename and the delete
// confirmation share the place of the layout's "BtnNor02", and each mode shows its own.

#include "login/ChangeNameWin.h"
#include "login/CharSelectFrameWork.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/RkWinBut.h"

namespace {

using ChangeNameWinTest = DialogTest;

TEST_F(ChangeNameWinTest, BothConfirmButtonsStandAtTheLayoutsPlace) {
    CharSelectFrameWork kScreen;
    ChangeNameWin* pkWin = ChangeNameWin::New(&kScreen);
    ASSERT_NE(pkWin, nullptr);
    RkWinBut* pkRename = pkWin->GetRenameOkBut();
    RkWinBut* pkDelete = pkWin->GetDeleteOkBut();
    ASSERT_NE(pkRename, nullptr);
    ASSERT_NE(pkDelete, nullptr);
    // "BtnNor02" stands at (60, 116) of the frame "Panel01" at (0, 0).
    EXPECT_EQ(pkRename->GetX(), 60);
    EXPECT_EQ(pkRename->GetY(), 116);
    EXPECT_EQ(pkDelete->GetX(), 60);
    EXPECT_EQ(pkDelete->GetY(), 116);

    pkWin->SetMode(ChangeNameWin::MODE_DELETE, true);
    EXPECT_TRUE(pkDelete->IsShown());
    EXPECT_FALSE(pkRename->IsShown());
    pkWin->SetMode(ChangeNameWin::MODE_RENAME, true);
    EXPECT_TRUE(pkRename->IsShown());
    EXPECT_FALSE(pkDelete->IsShown());
    m_kMgr.Destroy(pkWin);
}

} // namespace
