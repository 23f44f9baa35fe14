// The trade proposal's box on the window manager: another player's proposal (19/2) shows
// it; its OK pressed with the mouse sends the acceptance (19/6) and nothing more, its
// Cancel the refusal (19/3); a second proposal replaces the box shown, and one time-out
// answers the one box left.

#include "game/GameFrameWork.h"

#include "app/ITimer.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "data/TextData.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kTradeAskText = 0x6B9BE5DE;
constexpr std::uint32_t kFriendAskText = 0xD2302531;

class GameTradeProposalBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{kTradeAskText, "Trade?"}, {kFriendAskText, "%s asks to be a friend."}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        if (std::uint8_t* pucFlag =
                GetGameOptions().FlagAt(GetServerGameOptionOffset(GameFrameWork::kRefuseTradeOption))) {
            *pucFlag = 0;
        }
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        ClearTimers();
    }
    void TearDown() override {
        ClearTimers();
        m_kMgr.DestroyAll();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        DialogTest::TearDown();
    }

    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }

    // The message boxes the manager shows.
    std::vector<MsgBox*> Boxes() const {
        std::vector<MsgBox*> kBoxes;
        for (RkWin* pkWin : m_kMgr.GetOpenWindows()) {
            if (auto* pkBox = NiDynamicCast<MsgBox>(pkWin)) {
                kBoxes.push_back(pkBox);
            }
        }
        return kBoxes;
    }

    // Presses the box's button with the mouse as a player does: the mouse comes onto the
    // button in the frame it is pressed, and lets go the next frame; the game then runs
    // the messages its windows queued.
    void PressWithMouse(MsgBox* pkBox, std::int32_t iCommand) {
        RkWinBut* pkButton = FindButton(pkBox, iCommand);
        ASSERT_NE(pkButton, nullptr);
        std::int32_t x = pkButton->GetWidth() / 2;
        std::int32_t y = pkButton->GetHeight() / 2;
        pkButton->ClientToScreen(x, y);
        ASSERT_TRUE(pkButton->IsInside(x, y));
        RunFrame({x, y, true, true, false});
        m_kMgr.ProcessRequests();
        RunFrame({x, y, false, false, true});
        for (int iPass = 0; iPass < 2; ++iPass) {
            m_kMgr.ProcessRequests();
        }
        m_kGame.DispatchQueuedMessages();
    }

    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(GameTradeProposalBoxTest, OkPressedOnTheBoxAcceptsTheProposal) {
    EXPECT_EQ(m_kGame.OnPacket(19, 2, 0, nullptr), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(m_kGame.IsTradeProposalShown());
    Zone();

    PressWithMouse(Boxes().front(), 1);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{{0x06, 0x4C}}));
    EXPECT_FALSE(m_kGame.IsTradeProposalShown());
    EXPECT_TRUE(Boxes().empty());
    // The time-out answers nothing more.
    TickTimers(GetTimerClock() + 16.0f);
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{});
}

TEST_F(GameTradeProposalBoxTest, CancelRefusesAndASecondProposalReplacesTheBox) {
    m_kGame.OnPacket(19, 2, 0, nullptr);
    TickTimers(GetTimerClock() + 10.0f);
    m_kGame.OnPacket(19, 2, 0, nullptr);
    m_kMgr.ProcessRequests();
    ASSERT_EQ(Boxes().size(), 1u) << "one box at a time";
    Zone();
    // The first proposal's 15 s pass: the second's box stays.
    TickTimers(GetTimerClock() + 5.5f);
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{});
    ASSERT_EQ(Boxes().size(), 1u);

    PressWithMouse(Boxes().front(), 2);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{{0x03, 0x4C}}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(GetArmedTimerCount(), 0u);
}

// A friend request (21/3) a few seconds into the proposal: its box used to open exactly
// over the proposal's (both in the middle of the screen), so the OK the player pressed
// there answered the friend request and the proposal timed out as a refusal. The newer
// box opens clear of the proposal's, whose OK accepts the trade where it is seen.
TEST_F(GameTradeProposalBoxTest, ABoxOpenedLaterLeavesTheProposalsOkToThePlayer) {
    m_kGame.OnPacket(19, 2, 0, nullptr);
    m_kMgr.ProcessRequests();
    ASSERT_EQ(Boxes().size(), 1u);
    MsgBox* pkProposal = Boxes().front();
    std::vector<std::uint8_t> kAsk(40, 0);
    std::memcpy(kAsk.data(), "Me", 2);
    std::memcpy(kAsk.data() + 20, "Talker", 6);
    m_kGame.OnPacket(21, 3, static_cast<std::int32_t>(kAsk.size()), kAsk.data());
    m_kMgr.ProcessRequests();
    ASSERT_EQ(Boxes().size(), 2u);
    Zone();

    PressWithMouse(pkProposal, 1);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{{0x06, 0x4C}}));
    EXPECT_FALSE(m_kGame.IsTradeProposalShown());
    ASSERT_EQ(Boxes().size(), 1u) << "the friend request still waits for its answer";
    EXPECT_EQ(GetArmedTimerCount(), 0u);
}

} // namespace
