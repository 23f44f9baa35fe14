#include "tests/ui/LayoutTestSupport.h"
#include "ui/SlideBar.h"

namespace {

// A vertical bar (track at top 20, 100 high) and a horizontal track (at x 10, 100 wide),
// with their buttons and sliders.
constexpr const char* kSlideBarLayout = R"(root SlideBarTest
texture bar color 100 100 100 255 size 32 32
quad SlideBar 100 20 16 100 texture bar
button SlideBar_UpBtn 100 0 16 16 states Nor Click Over
button SlideBar_DnBtn 100 124 16 16 states Nor Click Over
quad SlideBar_SlideBtnMiddle 0 0 16 20
quad HTrack 10 300 100 10 texture bar
button HUp 0 300 10 10 states Nor Click Over
button HDown 110 300 10 10 states Nor Click Over
quad HSlider 0 0 20 10
quad NoOver 0 400 10 10
)";

constexpr std::int32_t kSlideBarCommand = 4;
constexpr std::int32_t kSlideBarData = 33;

class SlideBarTest : public LayoutButtonTest {
protected:
    const char* GetLayoutDescription() const override { return kSlideBarLayout; }

    SlideBar* MakeBar(const char* pcTrack, const char* pcUp, const char* pcDown,
                      const char* pcSlider, std::int32_t iOrientation) {
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spSlider = CreateSprDataFromLayout(m_spLayout, pcSlider, x, y);
        SlideBar* pkBar =
            SlideBar::New(m_spLayout, pcTrack, pcUp, pcDown, spSlider, kSlideBarData, m_pkParent);
        if (pkBar) {
            pkBar->SetCommandId(kSlideBarCommand);
            pkBar->SetOrientation(iOrientation);
        }
        return pkBar;
    }
    SlideBar* MakeVertical() {
        return MakeBar("SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", "SlideBar_SlideBtnMiddle",
                       SlideBar::VERTICAL);
    }

    // The commands the parent heard (sent at once, without a request pass).
    std::vector<EventWin::Event> Heard() { return m_pkParent->TakeEvents(RkWin::EVENT_COMMAND); }
    const std::vector<EventWin::Event> kOneCommand = {
        {RkWin::EVENT_COMMAND, kSlideBarCommand, kSlideBarData}};
};

TEST_F(SlideBarTest, PositionsAreClampedAndPlaceTheSlider) {
    SlideBar* pkBar = MakeBar("HTrack", "HUp", "HDown", "HSlider", SlideBar::HORIZONTAL);
    ASSERT_TRUE(pkBar);
    // Free length 100 - 20 = 80 over range - 1 steps (one step for ranges 0 to 2).
    const struct {
        std::int32_t m_iRange, m_iAsked, m_iPos, m_iX;
    } kCases[] = {
        {10, 25, 9, 90}, {10, -3, 0, 10}, {10, 4, 4, 45}, {0, 5, 0, 10}, {1, 3, 0, 10},
        {2, 1, 1, 90},   {2, 7, 1, 90},   {5, 4, 4, 90},  {5, 2, 2, 50},
    };
    for (const auto& kCase : kCases) {
        pkBar->SetRange(kCase.m_iRange);
        pkBar->SetPos(kCase.m_iAsked);
        EXPECT_EQ(pkBar->GetScrollPos(), kCase.m_iPos) << kCase.m_iRange << "/" << kCase.m_iAsked;
        EXPECT_EQ(pkBar->GetSlider()->GetX(), kCase.m_iX) << kCase.m_iRange << "/" << kCase.m_iAsked;
        EXPECT_EQ(pkBar->GetSlider()->GetY(), 300);
    }
    EXPECT_TRUE(Heard().empty()) << "placing sends nothing";
}

TEST_F(SlideBarTest, AVerticalBarStepsDownTheTrackAndTellsTheParentAtOnce) {
    SlideBar* pkBar = MakeVertical();
    ASSERT_TRUE(pkBar);
    EXPECT_EQ(pkBar->GetParentWin(), m_pkParent);
    EXPECT_FALSE(pkBar->GetSlider()->IsEnabled());
    pkBar->SetRange(5);
    m_pkParent->m_kEvents.clear();
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pkBar->GetScrollPos(), i);
        EXPECT_EQ(pkBar->GetSlider()->GetX(), 100);
        EXPECT_EQ(pkBar->GetSlider()->GetY(), 20 + 20 * i);
        pkBar->StepDown();
        EXPECT_EQ(Heard(), kOneCommand);
    }
    // At the last position a step keeps it and still tells the parent.
    EXPECT_EQ(pkBar->GetScrollPos(), 4);
    pkBar->StepUp();
    EXPECT_EQ(pkBar->GetScrollPos(), 3);
    EXPECT_EQ(Heard(), kOneCommand);

    // A smaller range pulls the position back in silence.
    pkBar->SetRange(2);
    EXPECT_EQ(pkBar->GetScrollPos(), 1);
    EXPECT_EQ(pkBar->GetSlider()->GetY(), 100);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SlideBarTest, TheDownButtonStepsAndTheTrackFollowsTheMouse) {
    SlideBar* pkBar = MakeVertical();
    ASSERT_TRUE(pkBar);
    pkBar->SetRange(5);
    pkBar->SetPos(4);
    m_pkParent->m_kEvents.clear();

    // A click on the down button at the last position: the position stays, the command
    // still comes.
    RunFrame({105, 130, true, true});
    RunFrame({105, 130, false, false, true});
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkBar->GetScrollPos(), 4);
    EXPECT_EQ(Heard(), kOneCommand);

    // The left button held over the track's last pixel row: ratio just below 1.
    RunFrame({105, 119, true, false});
    pkBar->SetPos(0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkBar->GetScrollPos(), 4);
    EXPECT_EQ(Heard(), kOneCommand);
    RunFrame({105, 45, true, false});
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkBar->GetScrollPos(), 1);
    EXPECT_EQ(pkBar->GetSlider()->GetY(), 40);

    // A hidden bar does not follow.
    pkBar->Show(false);
    pkBar->TrackMouse(); // direct calls still work
    EXPECT_EQ(pkBar->GetScrollPos(), 1);
    m_pkParent->m_kEvents.clear();
    pkBar->OnChildMouse(RkWin::CHILD_LBUTTON_DOWN, reinterpret_cast<std::intptr_t>(pkBar->GetTrack()));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SlideBarTest, AMissingPartMakesNoBar) {
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_FALSE(MakeBar("Nope", "HUp", "HDown", "HSlider", 0));
    EXPECT_FALSE(MakeBar("HTrack", "Nope", "HDown", "HSlider", 0));
    EXPECT_FALSE(MakeBar("HTrack", "HUp", "NoOver", "HSlider", 0)) << "a button lacks its frames";
    EXPECT_FALSE(MakeBar("HTrack", "HUp", "HDown", "Nope", 0)) << "no slider";
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

} // namespace
