// The dice board's bet and chip buttons: a right click takes a chip back only while the
// button takes input, a lost kind fades out and back on its third frame, a won one blinks
// its highlight, and a chip's looks follow the frames it has.

#include "windows/minihouse/BettingBut.h"
#include "windows/minihouse/ToggleBut.h"

#include "tests/ui/ButtonTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each bet button is made at 10, 10 under the same parent with id 7, so the events that Deliver()
// returns are told by that id. The one place also makes a single mouse point, kIn, serve the whole
// group, which is why a test destroys its button before it makes the next.
class DiceButtonsTest : public ButtonTest {
protected:
    BettingBut* MakeBet(std::uint32_t uiFrames) {
        BettingBut* pkBut = BettingBut::New(10, 10, Frames(uiFrames), m_pkParent, 7);
        EXPECT_NE(pkBut, nullptr);
        return pkBut;
    }
    // The button's Update at a 0.1 s step until `fUntil`, from `fFrom`.
    static void Run(BettingBut& kBut, float fFrom, float fUntil) {
        // The small tolerance keeps the last step: 0.1 has no exact float value, so the summed
        // time may land just above fUntil.
        for (float t = fFrom; t <= fUntil + 1e-4f; t += 0.1f) {
            kBut.Update(t);
        }
    }
};

} // namespace

TEST_F(DiceButtonsTest, ARightClickTakesBackOnceOnlyInModesZeroAndOne) {
    const std::vector<EventWin::Event> kTakeBack = {{RkWin::EVENT_COMMAND, 7, 0}};
    // The loop counts through the modes as numbers, so the order of the constants matters here:
    // the modes up to MODE_STAKED give the chip back, the ones after it up to MODE_FROZEN send
    // nothing.
    for (std::int32_t iMode = BettingBut::MODE_NORMAL; iMode <= BettingBut::MODE_FROZEN; ++iMode) {
        SCOPED_TRACE(iMode);
        BettingBut* pkBut = MakeBet(4);
        pkBut->SetMode(iMode);
        // Four frames make one right click: press, hold, release, and an idle frame. The idle
        // frame shows that the release is reported once, since the expected list holds a single
        // event with data 0.
        RunRightFrame({kIn, kIn, true, true});
        RunRightFrame({kIn, kIn, true, false});
        RunRightFrame({kIn, kIn, false, false, true});
        RunRightFrame({kIn, kIn, false, false});
        EXPECT_EQ(Deliver(), iMode <= BettingBut::MODE_STAKED ? kTakeBack : std::vector<EventWin::Event>{});
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
    // The left click places a chip: data 1.
    ASSERT_NE(MakeBet(4), nullptr);
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 7, 1}}));
}

TEST_F(DiceButtonsTest, ALostKindFadesToATenthAndBackOnItsThirdFrame) {
    BettingBut* pkBut = MakeBet(4);
    pkBut->Update(0.0f);
    pkBut->SetMode(BettingBut::MODE_LOST);
    float fLowest = 1.0f;
    float t = 0.0f;
    // The loop ends at the update that reaches the fade floor. The 1.2 s bound ends it for a
    // button that does not fade, and the check after it then fails.
    while (t < 1.2f) {
        t += 0.1f;
        pkBut->Update(t);
        fLowest = std::min(fLowest, pkBut->GetButAlpha());
        EXPECT_EQ(pkBut->GetFrame(), 0) << "the first frame while fading out, t " << t;
        if (pkBut->GetButAlpha() <= BettingBut::kFadeFloor) {
            break;
        }
    }
    EXPECT_LE(fLowest, BettingBut::kFadeFloor + 1e-4f);
    EXPECT_GT(fLowest, 0.0f);
    // The frame changes one update after the floor is reached: in the loop the frame was still 0
    // at the lowest alpha, and this next step shows frame 2 while the alpha starts to rise.
    pkBut->Update(t + 0.1f);
    EXPECT_EQ(pkBut->GetFrame(), 2) << "faded out: the third frame";
    Run(*pkBut, t + 0.2f, t + 1.2f);
    EXPECT_FLOAT_EQ(pkBut->GetButAlpha(), 1.0f);
    EXPECT_EQ(pkBut->GetFrame(), 2);
    EXPECT_FALSE(pkBut->IsOverlayShown());
}

TEST_F(DiceButtonsTest, AWonKindBlinksItsHighlightEveryPointEightSeconds) {
    BettingBut* pkBut = MakeBet(4);
    pkBut->Update(0.0f);
    pkBut->SetHighlight(true);
    pkBut->SetMode(BettingBut::MODE_WON);
    // The highlight needs all three calls here: allowed by SetHighlight, a mode that blinks, and
    // the face with the overlay on it.
    pkBut->SetFace(1);
    EXPECT_TRUE(pkBut->IsOverlayShown());
    std::vector<bool> kShown;
    for (int i = 1; i <= 20; ++i) {
        pkBut->Update(0.1f * static_cast<float>(i));
        kShown.push_back(pkBut->IsOverlayShown());
    }
    // Toggled once the timer passes 0.8 s: at 0.9 s and 1.8 s.
    std::vector<bool> kExpected(20, true);
    // Entry i belongs to the time 0.1 x (i + 1). Entry 7 (0.8 s) is still lit because the timer
    // has to pass 0.8, entries 8 to 16 (0.9 s to 1.7 s) are dark, and entry 17 (1.8 s) is lit
    // again.
    for (std::size_t i = 8; i < 17; ++i) {
        kExpected[i] = false;
    }
    EXPECT_EQ(kShown, kExpected);
    EXPECT_EQ(pkBut->GetFrame(), 1);

    // Back to the start: no highlight, frame 0, full alpha, input again.
    pkBut->ResetLook();
    EXPECT_FALSE(pkBut->IsOverlayShown());
    EXPECT_EQ(pkBut->GetMode(), BettingBut::MODE_NORMAL);
    EXPECT_FLOAT_EQ(pkBut->GetButAlpha(), 1.0f);
}

TEST_F(DiceButtonsTest, TheBetLooksFollowTheModeAndTheFrames) {
    struct Case {
        std::uint32_t m_uiFrames;
        std::int32_t m_iMode;
        std::uint32_t m_uiLook;
        std::int32_t m_iFrame;
    };
    // A look whose frame the button lacks falls back to frame 0. The disabled look is frame 2 with
    // four frames but 0 with three, and the mouse-over look is frame 1 with four but 0 with two.
    const Case cases[] = {
        {4, BettingBut::MODE_NORMAL, RkWinBut::STATE_OVER, 1},
        {4, BettingBut::MODE_NORMAL, RkWinBut::STATE_DISABLED, 2},
        {3, BettingBut::MODE_NORMAL, RkWinBut::STATE_DISABLED, 0},
        {2, BettingBut::MODE_NORMAL, RkWinBut::STATE_OVER, 0},
        {4, BettingBut::MODE_NORMAL, BettingBut::STATE_PLAIN, 0},
        {4, BettingBut::MODE_STAKED, RkWinBut::STATE_OVER, 1},
        {4, BettingBut::MODE_STAKED, RkWinBut::STATE_PRESSED, 1},
        // Three frames: staked keeps frame 0, and there is no highlight to show.
        {3, BettingBut::MODE_STAKED, RkWinBut::STATE_OVER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_uiFrames) + " frames, mode " + std::to_string(c.m_iMode) + ", look " +
                     std::to_string(c.m_uiLook));
        BettingBut* pkBut = MakeBet(c.m_uiFrames);
        pkBut->SetMode(c.m_iMode);
        pkBut->SetHighlight(true);
        pkBut->SetState(c.m_uiLook);
        EXPECT_EQ(pkBut->GetFrame(), c.m_iFrame);
        // Allowing the highlight and changing the look do not show it yet. SetFace does, and just
        // for the button with four frames.
        EXPECT_EQ(pkBut->IsOverlayShown(), false);
        pkBut->SetFace(0);
        EXPECT_EQ(pkBut->IsOverlayShown(), c.m_uiFrames == 4);
        m_kMgr.Destroy(pkBut);
        m_kMgr.ProcessRequests();
    }
    // The plain look is taken back as the normal one.
    BettingBut* pkBut = MakeBet(4);
    pkBut->SetState(RkWinBut::STATE_OVER);
    pkBut->SetState(BettingBut::STATE_PLAIN);
    EXPECT_EQ(pkBut->GetState(), RkWinBut::STATE_NORMAL);
}

namespace {

// Counts the button's look changes.
class CountingToggleBut : public ToggleBut {
public:
    void OnStateChanged(std::uint32_t) override { ++m_iChanges; }
    int m_iChanges = 0;
};

} // namespace

TEST_F(DiceButtonsTest, AChipShowsTheFramesItHas) {
    struct Case {
        std::uint32_t m_uiFrames;
        std::int32_t m_aiFrames[4]; // looks 0-3
    };
    // Look n shows frame n where the chip has it and frame 0 otherwise, so look 3 of a three-frame
    // chip shows frame 0.
    const Case cases[] = {{4, {0, 1, 2, 3}}, {3, {0, 1, 2, 0}}, {1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uiFrames);
        ToggleBut* pkChip = ToggleBut::New(10, 10, Frames(c.m_uiFrames), m_pkParent, 52);
        ASSERT_NE(pkChip, nullptr);
        EXPECT_EQ(pkChip->GetState(), RkWinBut::STATE_PRESSED) << "made in look 1";
        for (std::uint32_t uiLook : {0u, 1u, 2u, 3u}) {
            pkChip->SetState(uiLook);
            EXPECT_EQ(pkChip->GetFrame(), c.m_aiFrames[uiLook]) << "look " << uiLook;
        }
        // The loop ended in look 3, so the chip goes back to look 0 first. Otherwise the frame
        // checked next could be left over from the loop and not come from Enable.
        pkChip->SetState(0);
        pkChip->Enable(false);
        EXPECT_EQ(pkChip->GetFrame(), c.m_aiFrames[3]) << "disabled";
        m_kMgr.Destroy(pkChip);
        m_kMgr.ProcessRequests();
    }

    // The same look again changes nothing; a released chip takes look 1 once the mouse left.
    NiPointer<CountingToggleBut> spChip = new CountingToggleBut;
    ASSERT_TRUE(m_kMgr.Register(spChip));
    ASSERT_TRUE(spChip->Create(10, 10, Frames(4), m_pkParent, 53));
    // The count is taken after Create because making the button may change its look too.
    const int iChanges = spChip->m_iChanges;
    spChip->SetState(spChip->GetState());
    EXPECT_EQ(spChip->m_iChanges, iChanges);
    // A chip held down stands in look 0 and a released one in look 1, although look 1 bears the
    // name STATE_PRESSED.
    spChip->SetReleased(false);
    EXPECT_EQ(spChip->GetFrame(), 0);
    spChip->SetReleased(true);
    EXPECT_EQ(spChip->GetFrame(), 1);
    RunFrame({kIn, kIn, true, true});
    RunFrame({kIn, kIn, false, false, true});
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 53, 1}}));
    RunFrame({kOut, kOut});
    spChip->OnMouseLeave();
    EXPECT_EQ(spChip->GetState(), RkWinBut::STATE_PRESSED);
}
