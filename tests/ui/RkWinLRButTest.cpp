// Buttons with a right-click command: either button fires its own command, only the left
// one plays the click, and what one button does not act on passes on.

#include "tests/ui/ButtonTestSupport.h"

namespace {

class LRButTest : public ButtonTest {
protected:
    // The raw pointer stays valid after spBut goes because the manager's registration holds a
    // reference. Different ids and data (11 with 1, 22 with 2) show which command fired.
    RkWinLRBut* MakeLR() {
        RkWinLRButPtr spBut = new RkWinLRBut;
        EXPECT_TRUE(m_kMgr.Register(spBut));
        EXPECT_TRUE(spBut->CreateBut(10, 10, Frames(4), m_pkParent, 11, 22));
        spBut->SetCommandData(1);
        spBut->SetRightCommandData(2);
        return spBut;
    }
};

// A press inside sets state 1 and takes the capture; a release inside sets state 2, drops the
// capture and fires the command. A release outside ends in state 0 with no command.
TEST_F(LRButTest, EachMouseButtonFiresItsOwnCommand) {
    struct Case {
        const char* pcName;
        bool bRight;
        EventWin::Event kCommand;
        std::uint32_t uiSounds;
    };
    const Case akCases[] = {
        {"left", false, {RkWin::EVENT_COMMAND, 11, 1}, 1},
        {"right", true, {RkWin::EVENT_COMMAND, 22, 2}, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        RkWinLRBut* pkBut = MakeLR();
        // The sound count runs on across the cases, so each one compares the difference from its
        // own start.
        const std::uint32_t uiSounds = m_kSound.GetInterfaceSoundCount();
        auto run = [&](const MouseFrame& kFrame) {
            kCase.bRight ? RunRightFrame(kFrame) : RunFrame(kFrame);
        };
        run({kIn, kIn, true, true});
        EXPECT_EQ(pkBut->GetState(), 1u);
        EXPECT_EQ(RkWin::ms_pkCaptureWin, pkBut);
        EXPECT_TRUE(Deliver().empty()) << "nothing fires on the press";
        run({kIn, kIn, false, false, true});
        EXPECT_EQ(pkBut->GetState(), 2u);
        EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
        EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{kCase.kCommand}));
        EXPECT_EQ(m_kSound.GetInterfaceSoundCount() - uiSounds, kCase.uiSounds);

        // Pressed inside, released outside: nothing.
        run({kIn, kIn, true, true});
        run({kOut, kOut, false, false, true});
        EXPECT_TRUE(Deliver().empty());
        EXPECT_EQ(pkBut->GetState(), 0u);
        // The next case makes its button at the same place under the same parent, so this one has
        // to go first.
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
}

TEST_F(LRButTest, EventsOutsideTheButtonPassOnUnchanged) {
    RkWinLRBut* pkBut = MakeLR();
    for (RkWin::Bool* pkState : {&RkWin::ms_kLButtonPressed, &RkWin::ms_kLButtonReleased,
                                 &RkWin::ms_kRButtonPressed, &RkWin::ms_kRButtonReleased}) {
        // Clears the input each time round, so just one of the four states is set. Its count
        // staying at 1 shows that the button did not use it up.
        ResetWinInput(kOut, kOut);
        pkState->Reset(true);
        bool bTook = false;
        pkBut->ProcessInput(bTook);
        EXPECT_EQ(pkState->m_iCount, 1);
    }
    // Inside, a right press is used up and captures.
    ResetWinInput(kIn, kIn);
    RkWin::ms_kRButtonPressed.Reset(true);
    bool bTook = false;
    pkBut->ProcessInput(bTook);
    EXPECT_EQ(RkWin::ms_kRButtonPressed.m_iCount, 0);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, pkBut);
}

// A release inside normally leads to state 2, but a toggled button stays on frame 1 through hover
// and click. The right command still fires.
TEST_F(LRButTest, AToggledButtonKeepsItsPressedLookWhileHovered) {
    RkWinLRBut* pkBut = MakeLR();
    pkBut->SetToggle(true);
    RunFrame({kIn, kIn});
    EXPECT_EQ(pkBut->GetFrame(), 1);
    RunRightFrame({kIn, kIn, true, true});
    RunRightFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(pkBut->GetFrame(), 1);
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 22, 2}}));
}

// The factory registers the button itself and gives it no picture frames, yet it still takes
// clicks. No command data is set here, so the event carries 0.
TEST_F(LRButTest, TheSizedFactoryKeepsBothCommands) {
    RkWinLRBut* pkBut = RkWinLRBut::NewSized(10, 10, 10, 10, m_pkParent, 3, 4);
    ASSERT_NE(pkBut, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkBut));
    EXPECT_EQ(pkBut->GetCommandId(), 3);
    EXPECT_EQ(pkBut->GetRightCommandId(), 4);
    EXPECT_EQ(pkBut->GetFrameCount(), 0u);
    RunRightFrame({kIn, kIn, true, true});
    RunRightFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 4, 0}}));
}

} // namespace
