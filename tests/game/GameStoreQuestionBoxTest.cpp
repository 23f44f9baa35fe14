// The boxes the key commands open on the window manager: B's private store question
// (framework message 157, asked once at a time, its four answers 158-161) and the charged
// effect's notice (window message 82).

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/TextData.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kStoreQuestionText = 0x42325082;  // TextData
constexpr std::uint32_t kChargedEffectText = 0x6C788FA9;  // TextData3

// Runs a real framework and window manager against text tables written for the test and
// connections whose sockets record into the buffers below. The tests judge the result by the boxes
// found among the manager's open windows.
class GameStoreQuestionBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Each table has to be on disk before its Load below. The second holds no entries, yet
        // must still load.
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{kStoreQuestionText, "Open a store?"}}).Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn", MakeTextTable({}).Build());
        m_kData.WriteBytes("ResSystem/TextData3.zrn", MakeTextTable({{kChargedEffectText, "%s is at work."}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        // A failed ASSERT inside the helper returns only from the helper; this wrapper makes SetUp
        // stop as well, so the framework is not attached to half-made connections.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        m_kMain.SetHP(100);
        g_pkMainChar = &m_kMain;
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before that member is
        // destroyed.
        g_pkMainChar = nullptr;
        // The store box keeps m_kGame as its owner frame, so boxes go while the framework still
        // exists.
        m_kMgr.DestroyAll();
        // The sockets append to buffers this fixture owns, so the manager is released before those
        // are destroyed.
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        DialogTest::TearDown();
    }
    // A snapshot of borrowed pointers: call it again after anything that may open or close a box.
    std::vector<MsgBox*> Boxes() const {
        std::vector<MsgBox*> kBoxes;
        for (RkWin* pkWin : m_kMgr.GetOpenWindows()) {
            if (auto* pkBox = NiDynamicCast<MsgBox>(pkWin)) {
                kBoxes.push_back(pkBox);
            }
        }
        return kBoxes;
    }

    GameFrameWork m_kGame;
    MainChar m_kMain;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
};

TEST_F(GameStoreQuestionBoxTest, BAsksTheStoreQuestionOnceAtATime) {
    m_kGame.HandleMessage(157, 0, 0);
    // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(Boxes().size(), 1u);
    MsgBox* pkBox = Boxes().front();
    EXPECT_EQ(pkBox->GetStyle(), 4);
    EXPECT_STREQ(pkBox->GetLine(0)->GetText(), "Open a store?");
    // Sell, buy, search and cancel come back to the framework.
    for (int i = 0; i < MsgBox::kButtonCount; ++i) {
        // Button 0 carries 158, button 2 carries 160.
        EXPECT_EQ(pkBox->GetButtonMessage(i).m_iKind, 158 + i);
        EXPECT_EQ(pkBox->GetOwnerFrame(), &m_kGame);
    }
    EXPECT_TRUE(m_kGame.IsStoreQuestionPending());
    m_kGame.HandleMessage(157, 0, 0);
    EXPECT_EQ(Boxes().size(), 1u) << "one question at a time";
    // Its cancel lets the question be asked again, and so do the three other answers.
    pkBox->PressButton4();
    // The press takes effect in two steps: the manager works off its requests, then the framework
    // dispatches its queued messages, and only then is the pending state checked.
    m_kMgr.ProcessRequests();
    m_kGame.DispatchQueuedMessages();
    EXPECT_FALSE(m_kGame.IsStoreQuestionPending());
    m_kGame.HandleMessage(157, 0, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    // 160 is the third button's message, given straight to the framework without a press.
    m_kGame.HandleMessage(160, 0, 0);
    EXPECT_FALSE(m_kGame.IsStoreQuestionPending());
}

TEST_F(GameStoreQuestionBoxTest, TheChargedEffectNoticeNamesTheItemInAModalBox) {
    char acItem[] = "Lucky Charm";
    // The name passed by pointer takes the place of %s in the TextData3 entry.
    m_kGame.OnMessage(82, acItem, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(m_kMgr.GetModal(), Boxes().front());
    EXPECT_EQ(Boxes().front()->GetStyle(), 1);
    EXPECT_STREQ(Boxes().front()->GetLine(0)->GetText(), "Lucky Charm is at work.");
}

} // namespace
