// Push buttons: the looks of each state, clicks in the three fire modes, what a button
// consumes of the mouse, disabled and toggled buttons, commands and the click sound.

#include "tests/ui/ButtonTestSupport.h"

namespace {

// One frame of a sequence: the mouse handed to RunFrame, then the state and picture frame the
// button must have once that frame has run. The tables use four-frame buttons, where the two
// numbers are equal.
struct Step {
    MouseFrame kMouse;
    std::uint32_t uiState;
    // Signed because GetFrame answers -1 for a button without frames.
    std::int32_t iFrame;
};

struct ClickCase {
    const char* pcName;
    // A plain integer, so that a row can pass a value such as 7 that names neither firing on
    // release nor on press.
    std::uint32_t uiFireMode;
    std::vector<Step> kSteps;
    std::uint32_t uiCommands; // commands posted over the whole sequence
};

// Firing on release asks only where the release happens: a press begun outside and let go inside
// still posts one command, while a press inside let go outside posts none. Dragging out with the
// button held keeps look 2 until the release drops it to 0.
TEST_F(ButtonTest, ClicksFollowTheFireModeAndTheLooksFollowTheMouse) {
    const ClickCase akCases[] = {
        {"click inside",
         RkWinBut::FIRE_ON_RELEASE,
         {{{kIn, kIn}, 2, 2},
          {{kIn, kIn, true, true}, 1, 1},
          {{kIn, kIn, true}, 1, 1},
          {{kIn, kIn, false, false, true}, 2, 2}},
         1},
        {"press inside, release outside",
         RkWinBut::FIRE_ON_RELEASE,
         {{{kIn, kIn, true, true}, 1, 1},
          {{kOut, kOut, true}, 2, 2},
          {{kOut, kOut, false, false, true}, 0, 0}},
         0},
        {"press elsewhere, release inside",
         RkWinBut::FIRE_ON_RELEASE,
         {{{kOut, kOut, true, true}, 0, 0},
          {{kIn, kIn, true}, 2, 2},
          {{kIn, kIn, false, false, true}, 2, 2}},
         1},
        {"fire on press",
         RkWinBut::FIRE_ON_PRESS,
         {{{kIn, kIn, true, true}, 2, 2},
          {{kIn, kIn, true}, 2, 2},
          {{kIn, kIn, false, false, true}, 2, 2}},
         1},
        {"never fires",
         7,
         {{{kIn, kIn, true, true}, 1, 1}, {{kIn, kIn, false, false, true}, 2, 2}},
         0},
    };
    for (const ClickCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        RkWinBut* pkBut = RkWinBut::New(10, 10, Frames(4), m_pkParent, 42, "but", 3);
        ASSERT_NE(pkBut, nullptr);
        pkBut->SetFireMode(kCase.uiFireMode);
        pkBut->SetCommandData(0x1234);
        // The sound counter runs on from case to case, so only the growth is compared. The third
        // case starts at 1 because the first one clicked, and must end at 2.
        const std::uint32_t uiSounds = m_kSound.GetInterfaceSoundCount();
        std::uint32_t uiCommands = 0;
        for (const Step& kStep : kCase.kSteps) {
            RunFrame(kStep.kMouse);
            EXPECT_EQ(pkBut->GetState(), kStep.uiState) << kStep.kMouse.x;
            EXPECT_EQ(pkBut->GetFrame(), kStep.iFrame) << kStep.kMouse.x;
            // Events are drained after every step but only their total is compared, so a row
            // states how many commands come, not at which step.
            for (const EventWin::Event& kEvent : Deliver()) {
                EXPECT_EQ(kEvent, (EventWin::Event{RkWin::EVENT_COMMAND, 42, 0x1234}));
                ++uiCommands;
            }
        }
        EXPECT_EQ(uiCommands, kCase.uiCommands);
        EXPECT_EQ(m_kSound.GetInterfaceSoundCount() - uiSounds, kCase.uiCommands)
            << "one click sound per command";
        // A case that posts nothing would still see the last sound of an earlier case, so the
        // check is made only after a click.
        if (kCase.uiCommands) {
            EXPECT_EQ(m_kSound.GetLastInterfaceSound(), RkWinBut::kClickSound);
        }
        EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr) << "the release ends the capture";
        // The next case puts its button on the same spot, so this one is destroyed and the request
        // pass run before the loop goes on.
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
}

// Calls ProcessInput directly instead of RunFrame, so that the static mouse counts and the capture
// can be read right after the button has dealt with them.
TEST_F(ButtonTest, APressIsCapturedAndConsumedOnlyWhenTheButtonActsOnIt) {
    RkWinBut* pkBut = RkWinBut::New(10, 10, Frames(4), m_pkParent, 1, "but", 0);
    ASSERT_NE(pkBut, nullptr);

    // Outside: the press and the held state pass on unchanged.
    ResetWinInput(kOut, kOut);
    PressLeft();
    // Passed by reference. The first call must leave it false, so a true after the second call can
    // only come from the press inside.
    bool bTook = false;
    pkBut->ProcessInput(bTook);
    EXPECT_FALSE(bTook);
    EXPECT_EQ(RkWin::ms_kLButtonPressed.m_iCount, 1);
    EXPECT_EQ(RkWin::ms_kLButtonDown.m_iCount, 1);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);

    // Inside: the press is consumed, the held state is not, and the button captures.
    ResetWinInput(kIn, kIn);
    PressLeft();
    pkBut->ProcessInput(bTook);
    EXPECT_TRUE(bTook);
    EXPECT_EQ(RkWin::ms_kLButtonPressed.m_iCount, 0);
    EXPECT_EQ(RkWin::ms_kLButtonDown.m_iCount, 1);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, pkBut);
    EXPECT_TRUE(pkBut->IsPressed());

    // The capture holder consumes the release even outside, and fires nothing there.
    ResetWinInput(kOut, kOut);
    // Set by hand, so this step does not depend on what ResetWinInput does with the capture taken
    // above.
    RkWin::ms_pkCaptureWin = pkBut;
    RkWin::ms_kLButtonReleased.Reset(true);
    bTook = false;
    pkBut->ProcessInput(bTook);
    EXPECT_EQ(RkWin::ms_kLButtonReleased.m_iCount, 0);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    EXPECT_FALSE(pkBut->IsPressed());
    EXPECT_TRUE(Deliver().empty());
}

// A state shows the frame of its own number if the picture has one, otherwise frame 0. With two
// frames state 1 shows frame 1, but state 2 shows frame 0. Disabled buttons follow the same rule
// with frame 3.
TEST_F(ButtonTest, TheFrameOfEachStateFallsBackToTheFirstWhenMissing) {
    struct FrameCase {
        std::uint32_t uiFrames;
        std::int32_t aiFrame[4];    // frame shown for states 0..3 while enabled
        std::int32_t iDisabled;     // frame shown once disabled
        // The leave stores 3 only when a fourth frame exists; with fewer frames it stores 0.
        std::uint32_t uiAfterLeave; // stored state after a mouse-leave while disabled
    };
    const FrameCase akCases[] = {
        {1, {0, 0, 0, 0}, 0, 0},
        {2, {0, 1, 0, 0}, 0, 0},
        {3, {0, 1, 2, 0}, 0, 0},
        {4, {0, 1, 2, 3}, 3, 3},
    };
    for (const FrameCase& kCase : akCases) {
        SCOPED_TRACE(kCase.uiFrames);
        RkWinBut* pkBut = RkWinBut::New(10, 10, Frames(kCase.uiFrames), m_pkParent, 1, "b", 0);
        ASSERT_NE(pkBut, nullptr);
        EXPECT_EQ(pkBut->GetFrameCount(), kCase.uiFrames);
        // State 0 comes last so that the frame really has to change back: with four frames it goes
        // from 3 to 0.
        for (std::uint32_t s : {1u, 2u, 3u, 0u}) {
            pkBut->SetState(s);
            EXPECT_EQ(pkBut->GetFrame(), kCase.aiFrame[s]) << "state " << s;
        }
        pkBut->SetState(2);
        // State 2 is set first to tell "stays" from "falls back": with three frames the look must
        // remain 2, whereas a fallback would show 0.
        pkBut->SetState(9); // beyond the states: stored, the look stays
        EXPECT_EQ(pkBut->GetState(), 9u);
        EXPECT_EQ(pkBut->GetFrame(), kCase.aiFrame[2]);

        pkBut->Enable(false);
        EXPECT_EQ(pkBut->GetFrame(), kCase.iDisabled);
        // The stored state is still 9 here, so the value read next must have been written by the
        // leave itself.
        pkBut->OnMouseLeave();
        EXPECT_EQ(pkBut->GetState(), kCase.uiAfterLeave);
        EXPECT_EQ(pkBut->GetFrame(), kCase.iDisabled);
        m_kMgr.Destroy(pkBut);
    }
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheMouseUntilEnabledAgain) {
    RkWinBut* pkBut = RkWinBut::New(10, 10, Frames(4), m_pkParent, 5, "but", 0);
    ASSERT_NE(pkBut, nullptr);
    // Disabled through the parent, which shows that the switch reaches a button made as its child.
    m_pkParent->EnableChildButtons(false);
    EXPECT_FALSE(pkBut->IsEnabled());
    EXPECT_EQ(pkBut->GetFrame(), 3);

    // A complete click inside the button; the same two frames make an enabled button post its
    // command.
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_TRUE(Deliver().empty());
    EXPECT_EQ(pkBut->GetFrame(), 3);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 0u);

    m_pkParent->EnableChildButtons(true);
    EXPECT_EQ(pkBut->GetFrame(), 3) << "the next input step sets the look";
    RunFrame({kIn, kIn});
    EXPECT_EQ(pkBut->GetState(), 2u);
    EXPECT_EQ(pkBut->GetFrame(), 2);
}

// The toggle overrides the look only. These four mouse steps would otherwise show frames 0, 2, 1
// and 2; toggled, each shows 1, and the release still fires.
TEST_F(ButtonTest, AToggledButtonLooksPressedAndStillFires) {
    RkWinBut* pkBut = RkWinBut::New(10, 10, Frames(4), m_pkParent, 8, "but", 0);
    ASSERT_NE(pkBut, nullptr);
    pkBut->SetToggle(true);
    for (const MouseFrame& kMouse :
         {MouseFrame{kOut, kOut}, MouseFrame{kIn, kIn}, MouseFrame{kIn, kIn, true, true},
          MouseFrame{kIn, kIn, false, false, true}}) {
        RunFrame(kMouse);
        EXPECT_EQ(pkBut->GetFrame(), 1) << kMouse.x;
    }
    // Delivered once after the whole loop, so exactly one command came out of the four frames. Its
    // data is 0 because SetCommandData was not called.
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 8, 0}}));
    pkBut->SetToggle(false);
    // The frame is read after another input step with the mouse outside, which gives the normal
    // look 0.
    RunFrame({kOut, kOut});
    EXPECT_EQ(pkBut->GetFrame(), 0);
}

TEST_F(ButtonTest, CommandsNeedARegisteredParentWindowAndTheSoundCanBeOff) {
    // No parent window: a click plays the sound but posts nothing.
    RkWinBut* pkAlone = RkWinBut::New(10, 10, Frames(4), nullptr, 1, "alone", 0);
    ASSERT_NE(pkAlone, nullptr);
    // Without a parent to carry it, the button is opened as a window of its own and brought to the
    // front, over the fixture's parent, to receive the mouse.
    m_kMgr.Open(pkAlone);
    m_kMgr.BringToFront(pkAlone);
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    // The queue is counted directly, since nothing may have been put in it at all.
    EXPECT_EQ(m_kMgr.GetRequests().Count(), 0u);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 1u);
    m_kMgr.Destroy(pkAlone);
    m_kMgr.ProcessRequests();

    // The sound switched off: the command alone.
    RkWinBut* pkQuiet = RkWinBut::New(10, 10, Frames(4), m_pkParent, 2, "quiet", 0);
    ASSERT_NE(pkQuiet, nullptr);
    pkQuiet->SetClickSound(false);
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 2, 0}}));
    // Still the one sound of the button without a parent; the quiet click added none.
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 1u);

    // A parent window that is not registered receives nothing.
    RkWinPtr spStray = new RkWin;
    // Created but never handed to the manager's Register or Open, which is the condition under
    // test.
    spStray->Create(0, 0, 50, 50, nullptr, "stray", 0);
    RkWinBut* pkChild = RkWinBut::NewSized(0, 0, 5, 5, spStray, 3, "child", 0);
    ASSERT_NE(pkChild, nullptr);
    const std::uint32_t uiQueued = m_kMgr.GetRequests().Count();
    // Fired directly, because mouse frames go through the manager, which does not know this
    // parent.
    pkChild->FireCommand();
    EXPECT_EQ(m_kMgr.GetRequests().Count(), uiQueued);
    m_kMgr.Destroy(pkChild);
}

TEST_F(ButtonTest, FactoriesMakeInvisibleAreasAndRefuseMissingPictures) {
    // A sized button has no frames but takes clicks over its area.
    RkWinBut* pkArea = RkWinBut::NewSized(10, 10, 10, 10, m_pkParent, 6, "area", 2);
    ASSERT_NE(pkArea, nullptr);
    EXPECT_EQ(pkArea->GetFrameCount(), 0u);
    EXPECT_EQ(pkArea->GetFrame(), -1);
    EXPECT_EQ(pkArea->GetId(), 2);
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 6, 0}}));
    // Still -1 after hovering and pressing: the fallback to frame 0 needs at least one frame.
    EXPECT_EQ(pkArea->GetFrame(), -1);

    // Without sprite data nothing is made and nothing stays registered.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(RkWinBut::New(0, 0, nullptr, m_pkParent, 1, "none", 0), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);

    // From texture rectangles: one frame each; no texture, no button.
    RkWinButPtr spGrid = new RkWinBut;
    const RkSprRect akRects[] = {{0, 10, 0, 10}, {10, 10, 0, 10}};
    EXPECT_TRUE(spGrid->CreateFromTextureGrid(3, 4, m_spTexture, false, akRects, 2, nullptr, 9));
    EXPECT_EQ(spGrid->GetFrameCount(), 2u);
    EXPECT_EQ(spGrid->GetCommandId(), 9);
    EXPECT_EQ(spGrid->GetX(), 3);
    RkWinButPtr spNone = new RkWinBut;
    EXPECT_FALSE(spNone->CreateFromTextureGrid(0, 0, nullptr, false, akRects, 2, nullptr, 9));
}

} // namespace

namespace {

// The close button takes no command id and reports 0. Its click acts on the parent through the
// manager's request queue, and follows the fire-on-release rule: letting go outside does nothing.
TEST_F(ButtonTest, ACloseButtonClosesItsParentWindowWithTheClick) {
    RkWinCloseBut* pkClose = RkWinCloseBut::New(10, 10, Frames(4), m_pkParent);
    ASSERT_NE(pkClose, nullptr);
    EXPECT_EQ(pkClose->GetCommandId(), 0);
    EXPECT_TRUE(IsKindOf(&RkWinBut::ms_RTTI, pkClose));
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkParent));

    // Pressed and released outside: the parent stays.
    RunFrame({kIn, kIn, true, true});
    RunFrame({kOut, kOut, false, false, true});
    EXPECT_TRUE(Deliver().empty());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkParent));

    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), RkWinBut::kClickSound);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkParent)) << "the close waits for the request pass";
    // Run directly instead of through Deliver, so that the parent can be seen open before the pass
    // and closed after it.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkParent));
    EXPECT_TRUE(m_kMgr.IsRegistered(m_pkParent)) << "closed, not destroyed";
}

} // namespace
