// Buttons of small button bars: the press offset instead of a pressed frame, the drag-off
// flag, and no click sound.

#include "tests/ui/ButtonTestSupport.h"

namespace {

class ButExtTest : public ButtonTest {
protected:
    RkWinButExt* MakeExt(std::uint32_t uiFrames) {
        RkWinButExt* pkBut = RkWinButExt::New(10, 10, Frames(uiFrames), m_pkParent, 9, "ext", 0);
        EXPECT_NE(pkBut, nullptr);
        // The offset is added to the rest position, so a pressed button stands at (10 + 1, 10 + 2)
        // = (11, 12) and returns to (10, 10). The rest position repeats the place given to New, or
        // the button would jump on its first move.
        pkBut->SetRestPos(10, 10);
        pkBut->SetPressOffset(1, 2);
        pkBut->SetMoveOnPress(true);
        return pkBut;
    }
};

struct ExtStep {
    // The flags after the coordinates are, in order: button held, pressed in this frame, released
    // in this frame.
    MouseFrame kMouse;
    std::int32_t iFrame;
    std::int32_t iX, iY;
};

TEST_F(ButExtTest, TheButtonMovesByTheOffsetInsteadOfShowingAPressedFrame) {
    struct Case {
        std::uint32_t uiFrames;
        std::vector<ExtStep> kSteps;
    };
    // With four frames the button shows frame 2 and is shifted as soon as the mouse is over it,
    // before any press.
    const Case akCases[] = {
        {4,
         {{{kIn, kIn}, 2, 11, 12},
          {{kIn, kIn, true, true}, 2, 11, 12},
          {{kIn, kIn, false, false, true}, 2, 11, 12},
          {{kOut, kOut}, 0, 10, 10}}},
        // Without an over frame: frame 0 throughout; down only while pressed.
        {2,
         {{{kIn, kIn}, 0, 10, 10},
          {{kIn, kIn, true, true}, 0, 11, 12},
          {{kIn, kIn, false, false, true}, 0, 10, 10},
          {{kOut, kOut}, 0, 10, 10}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiFrames);
        RkWinButExt* pkBut = MakeExt(kCase.uiFrames);
        for (const ExtStep& kStep : kCase.kSteps) {
            // The steps build on each other: the release gives a click only because the press ran
            // before it on the same button.
            RunFrame(kStep.kMouse);
            EXPECT_EQ(pkBut->GetFrame(), kStep.iFrame) << kStep.kMouse.x;
            EXPECT_EQ(pkBut->GetX(), kStep.iX) << kStep.kMouse.x;
            EXPECT_EQ(pkBut->GetY(), kStep.iY) << kStep.kMouse.x;
        }
        // One command with the button's id 9 for the whole sequence, also for the button with two
        // frames.
        EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 9, 0}}));
        EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 0u) << "no click sound";
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
}

TEST_F(ButExtTest, DraggingOffWhilePressedIsReportedWhenDetectionIsOn) {
    for (const bool bDetect : {true, false}) {
        SCOPED_TRACE(bDetect);
        RkWinButExt* pkBut = MakeExt(4);
        pkBut->SetDragOutDetect(bDetect);
        RunFrame({kIn, kIn, true, true});
        RunFrame({kOut, kOut, true});
        EXPECT_EQ(pkBut->IsDraggedOut(), bDetect);
        EXPECT_EQ(pkBut->GetState(), 1u) << "held outside: the look stays pressed";
        // The offset stays as well, with detection on or off; only the drag flag depends on the
        // switch.
        EXPECT_EQ(pkBut->GetX(), 11);

        RunFrame({kOut, kOut, false, false, true});
        EXPECT_FALSE(pkBut->IsDraggedOut());
        EXPECT_EQ(pkBut->GetState(), 0u);
        EXPECT_EQ(pkBut->GetX(), 10);
        // A release outside clears the flag and the pressed look but is no click, so no command is
        // queued.
        EXPECT_TRUE(Deliver().empty());
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
}

TEST_F(ButExtTest, TheDisabledLookNeedsItsFrame) {
    for (const std::uint32_t uiFrames : {3u, 4u}) {
        RkWinButExt* pkBut = MakeExt(uiFrames);
        pkBut->Enable(false);
        EXPECT_EQ(pkBut->GetState(), 3u);
        // Three frames are numbered 0 to 2, so the disabled frame 3 doesn't exist and frame 0 is
        // shown. The state is 3 all the same, so the look can't be used to tell whether the button
        // is disabled.
        EXPECT_EQ(pkBut->GetFrame(), uiFrames > 3 ? 3 : 0);
        EXPECT_EQ(pkBut->GetX(), 10);
        m_kMgr.Destroy(pkBut);
    }
}

} // namespace
