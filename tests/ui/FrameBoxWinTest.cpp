// Nine-part boxes: the parts for any size, the smallest size, the edges the mouse finds
// and the edge drag with its limits and its message 14; and the self-sizing message box
// built on them.

#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/FlexMsgBox.h"
#include "ui/FrameBoxWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"

#include <array>
#include <filesystem>

namespace {

// A messenger that keeps every message 14 it hears.
class FrameBoxResizeLog : public IDirectMessenger {
public:
    // Copies the numbers during the call, so the log does not depend on how long the sender's
    // struct lives. The cast fits the payload of MSG_BOX_RESIZED alone, so other ids are passed
    // over before it.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId == FrameBoxWin::MSG_BOX_RESIZED) {
            const auto* pkResize = static_cast<const FrameBoxResize*>(pvData);
            m_kSteps.push_back({pkResize->m_iMoveX, pkResize->m_iMoveY, pkResize->m_iGrowWidth,
                                pkResize->m_iGrowHeight});
        }
    }
    // One entry per message in order of arrival: move x, move y, width growth, height growth. The
    // drag tests compare the whole list, so a message too many fails them just as a wrong number
    // does.
    std::vector<std::array<std::int32_t, 4>> m_kSteps;
};

class FrameBoxWinTest : public DialogTest {
protected:
    // The border height comes before the border width, as in FrameBoxWin::New, although texture
    // size and position are given horizontally first. Returns null when New refuses the border,
    // and then nothing is opened.
    FrameBoxWin* OpenBox(std::uint32_t uiTexW, std::uint32_t uiTexH, std::int32_t iBorderH,
                         std::int32_t iBorderW, std::int32_t x, std::int32_t y) {
        m_spBoxTexture = MakeRgbaTexture(uiTexW, uiTexH);
        FrameBoxWin* pkBox = FrameBoxWin::New(m_spBoxTexture, iBorderH, iBorderW, x, y, nullptr,
                                              nullptr);
        if (pkBox) {
            m_kMgr.Open(pkBox);
        }
        return pkBox;
    }

    // The rectangle of a part as x, y, w, h, and its texture rectangle in texels.
    static std::array<float, 4> Part(FrameBoxWin* pkBox, int iPart) {
        std::array<float, 4> kRect{};
        pkBox->GetParts()->GetScreenData()->GetRectangle(iPart, kRect[0], kRect[1], kRect[2],
                                                         kRect[3]);
        return kRect;
    }
    // Scales the texture coordinates by the texture size. The opposite corners a and c are enough
    // for an upright rectangle: on a texture 32 wide, a.x = 5/32 and c.x = 27/32 give left 5 and
    // width 22.
    static std::array<float, 4> PartTexels(FrameBoxWin* pkBox, int iPart, float fTexW,
                                           float fTexH) {
        NiPoint2 a, b, c, d;
        pkBox->GetParts()->GetScreenData()->GetTextureQuad(iPart, 0, a, b, c, d);
        // Corners run top-left, bottom-left, bottom-right, top-right.
        return {a.x * fTexW, a.y * fTexH, (c.x - a.x) * fTexW, (c.y - a.y) * fTexH};
    }

    NiSourceTexturePtr m_spBoxTexture;
};

// The two borders must leave something between them: in 14 texels, 6 + 6 leaves 2, but 7 + 7
// leaves nothing and New returns null without a window staying registered. One bad direction is
// enough to refuse.
TEST_F(FrameBoxWinTest, ABorderMustLeaveRoomInTheTexture) {
    struct Case {
        std::int32_t m_iBorderH, m_iBorderW;
        bool m_bMade;
    };
    for (const Case& c : {Case{7, 6, false}, Case{6, 7, false}, Case{6, 6, true}, Case{0, 0, true}}) {
        const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
        FrameBoxWin* pkBox = OpenBox(14, 14, c.m_iBorderH, c.m_iBorderW, 0, 0);
        EXPECT_EQ(pkBox != nullptr, c.m_bMade) << c.m_iBorderH << "," << c.m_iBorderW;
        if (pkBox) {
            EXPECT_EQ(pkBox->GetWidth(), 14);
            EXPECT_EQ(pkBox->GetBoxHeight(), 14);
        } else {
            EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
        }
    }
    EXPECT_EQ(FrameBoxWin::New(nullptr, 1, 1, 0, 0, nullptr, nullptr), nullptr);
}

// Parts are numbered corners first (top-left, top-right, bottom-left, bottom-right), then the top,
// left, right and bottom edges, then the middle as part 8. Corners keep their size and the rest
// stretches: at 40 x 20 with borders 5 and 3, the middle is 40 - 10 = 30 by 20 - 6 = 14.
TEST_F(FrameBoxWinTest, TheNinePartsFillTheBoxAndKeepTheirTexels) {
    struct Case {
        std::int32_t W, H, bw, bh;
        std::array<std::array<float, 4>, 9> m_akParts;
    };
    const Case kCases[] = {
        {40, 20, 5, 3,
         {{{0, 0, 5, 3},
           {35, 0, 5, 3},
           {0, 17, 5, 3},
           {35, 17, 5, 3},
           {5, 0, 30, 3},
           {0, 3, 5, 14},
           {35, 3, 5, 14},
           {5, 17, 30, 3},
           {5, 3, 30, 14}}}},
        {11, 7, 5, 3,
         {{{0, 0, 5, 3},
           {6, 0, 5, 3},
           {0, 4, 5, 3},
           {6, 4, 5, 3},
           {5, 0, 1, 3},
           {0, 3, 5, 1},
           {6, 3, 5, 1},
           {5, 4, 1, 3},
           {5, 3, 1, 1}}}},
    };
    // The texels of a 32 x 16 texture cut at 5 and 3.
    const std::array<std::array<float, 4>, 9> kTexels = {{{0, 0, 5, 3},
                                                          {27, 0, 5, 3},
                                                          {0, 13, 5, 3},
                                                          {27, 13, 5, 3},
                                                          {5, 0, 22, 3},
                                                          {0, 3, 5, 10},
                                                          {27, 3, 5, 10},
                                                          {5, 13, 22, 3},
                                                          {5, 3, 22, 10}}};
    for (const Case& c : kCases) {
        // The table row lists the border width first, but OpenBox takes the height first, hence bh
        // before bw.
        FrameBoxWin* pkBox = OpenBox(32, 16, c.bh, c.bw, 0, 0);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetBoxSize(c.W, c.H);
        EXPECT_EQ(pkBox->GetWidth(), c.W);
        EXPECT_EQ(pkBox->GetHeight(), c.H);
        for (int i = 0; i < FrameBoxWin::kPartCount; ++i) {
            EXPECT_EQ(Part(pkBox, i), c.m_akParts[static_cast<std::size_t>(i)])
                << c.W << "x" << c.H << " part " << i;
            // Resizing changes the rectangles but not the cuts in the texture, so both boxes are
            // held to the same kTexels. These values are fractions multiplied back, which is why
            // they get a tolerance.
            const std::array<float, 4> kGot = PartTexels(pkBox, i, 32.0f, 16.0f);
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(kGot[static_cast<std::size_t>(k)],
                            kTexels[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)],
                            1e-4)
                    << "part " << i;
            }
        }
    }
}

// SetBoxSize raises a size that is too small instead of refusing it. With borders of 7 the floor
// is 2 x 7 + 1 = 15, which keeps one pixel for the middle part.
TEST_F(FrameBoxWinTest, TheSmallestBoxIsTwiceTheBorderAndOne) {
    FrameBoxWin* pkBox = OpenBox(32, 32, 7, 7, 0, 0);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetBoxSize(1, 1);
    EXPECT_EQ(pkBox->GetWidth(), 15);
    EXPECT_EQ(pkBox->GetHeight(), 15);
    EXPECT_EQ(Part(pkBox, 8), (std::array<float, 4>{7, 7, 1, 1}));
    // The clamped variant has narrower limits of its own: 1000 comes down to 500, and 10 goes up
    // to 60, well above the 15 that the borders demand.
    pkBox->SetBoxSizeClamped(1000, 10);
    EXPECT_EQ(pkBox->GetWidth(), 500);
    EXPECT_EQ(pkBox->GetHeight(), 60);
}

// The box covers x 100 to 149 and y 100 to 139. Seven more pixels on each side make it 93 to 156
// across and 93 to 146 down, so 157 and 147 are the first misses.
TEST_F(FrameBoxWinTest, TheBoxTakesTheMouseSevenPixelsBeyondItsEdges) {
    FrameBoxWin* pkBox = OpenBox(32, 32, 7, 7, 100, 100);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetBoxSize(50, 40);
    struct Case {
        std::int32_t x, y;
        bool m_bIn;
    };
    for (const Case& c : {Case{93, 100, true}, Case{92, 100, false}, Case{156, 139, true},
                          Case{157, 120, false}, Case{120, 146, true}, Case{120, 147, false}}) {
        EXPECT_EQ(pkBox->HitTestAt(c.x, c.y), c.m_bIn) << c.x << "," << c.y;
    }
}

TEST_F(FrameBoxWinTest, EdgeStripsLeftBeforeRightTopBeforeBottom) {
    struct Case {
        std::int32_t m_iWidth, m_iHeight, x, y;
        bool l, r, t, b;
    };
    const Case kCases[] = {
        // A 200 x 100 box at (100, 100).
        {200, 100, 100, 150, true, false, false, false},
        {200, 100, 306, 150, false, true, false, false},
        {200, 100, 150, 93, false, false, true, false},
        {200, 100, 150, 206, false, false, false, true},
        {200, 100, 105, 195, true, false, false, true},
        {200, 100, 150, 150, false, false, false, false},
        // A box narrower than 14 pixels: the mouse over both strips reports only the left.
        {10, 100, 105, 150, true, false, false, false},
        {100, 10, 150, 105, false, false, true, false},
    };
    // The thin border matters: with 7 the smallest box would be 15 pixels, and the rows with a
    // side of 10 could not have both strips under the mouse.
    FrameBoxWin* pkBox = OpenBox(32, 32, 2, 2, 100, 100);
    ASSERT_NE(pkBox, nullptr);
    for (const Case& c : kCases) {
        pkBox->SetBoxSize(c.m_iWidth, c.m_iHeight);
        // HitTestEdges reads the mouse from these statics, so the test sets them directly and
        // needs no frame.
        RkWin::ms_iMouseX = c.x;
        RkWin::ms_iMouseY = c.y;
        EXPECT_EQ(pkBox->HitTestEdges(), c.l || c.r || c.t || c.b);
        EXPECT_EQ(pkBox->GetOverLeft(), c.l) << c.x << "," << c.y;
        EXPECT_EQ(pkBox->GetOverRight(), c.r) << c.x << "," << c.y;
        EXPECT_EQ(pkBox->GetOverTop(), c.t) << c.x << "," << c.y;
        EXPECT_EQ(pkBox->GetOverBottom(), c.b) << c.x << "," << c.y;
    }
}

TEST_F(FrameBoxWinTest, DraggingTheRightEdgeGrowsTheBoxUpToTheMaximum) {
    FrameBoxResizeLog kListener;
    FrameBoxWin* pkBox = OpenBox(32, 32, 7, 7, 300, 100);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetBoxSize(200, 100);
    pkBox->SetResizable(true);
    pkBox->SetParentTarget(&kListener);
    // x = 500 is the right edge, 300 + 200, so this press starts the resize and captures the
    // mouse. The drag then goes on even when the mouse is far outside the box, as at x = 900.
    RunFrame({500, 150, true, true, false});
    EXPECT_TRUE(pkBox->IsResizing());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, pkBox);
    RunFrame({600, 150, true, false, false});
    EXPECT_EQ(pkBox->GetWidth(), 300);
    RunFrame({900, 170, true, false, false});
    EXPECT_EQ(pkBox->GetWidth(), 500) << "the drag stops at the maximum width";
    EXPECT_EQ(pkBox->GetHeight(), 100) << "a side edge changes only the width";
    EXPECT_EQ(pkBox->GetX(), 300);
    RunFrame({900, 170, false, false, true});
    EXPECT_FALSE(pkBox->IsResizing());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    // Each message holds the change since the one before, not since the press: 200 to 300 is 100,
    // then 300 to 500 is 200, although the mouse moved 300. The press itself sends zeros and the
    // release sends nothing.
    const std::vector<std::array<std::int32_t, 4>> kExpected = {
        {0, 0, 0, 0}, {0, 0, 100, 0}, {0, 0, 200, 0}};
    EXPECT_EQ(kListener.m_kSteps, kExpected);
}

// When the left edge is dragged, the box changes its width but keeps its x and reports the shift.
// The listener has to apply that move, or the box would grow to the right instead.
TEST_F(FrameBoxWinTest, DraggingTheLeftEdgeLeavesMovingTheBoxToTheListener) {
    FrameBoxResizeLog kListener;
    FrameBoxWin* pkBox = OpenBox(32, 32, 7, 7, 300, 300);
    ASSERT_NE(pkBox, nullptr);
    pkBox->SetBoxSize(200, 100);
    pkBox->SetResizable(true);
    pkBox->SetParentTarget(&kListener);
    RunFrame({300, 350, true, true, false});
    RunFrame({290, 340, true, false, false});
    EXPECT_EQ(pkBox->GetWidth(), 210);
    EXPECT_EQ(pkBox->GetX(), 300) << "the box does not move itself";
    // Shrinking stops at the minimum width.
    RunFrame({450, 340, true, false, false});
    // The mouse is 150 pixels right of the press, which would leave 200 - 150 = 50.
    EXPECT_EQ(pkBox->GetWidth(), 100);
    RunFrame({450, 340, false, false, true});
    // The move is the growth with its sign turned, so applying both keeps the right side in place:
    // -10 with 10 for 200 to 210, then 110 with -110 for 210 to 100.
    const std::vector<std::array<std::int32_t, 4>> kExpected = {
        {0, 0, 0, 0}, {-10, 0, 10, 0}, {110, 0, -110, 0}};
    EXPECT_EQ(kListener.m_kSteps, kExpected);
}

// SetResizable is not called here, which leaves both boxes fixed: a press on the edge still raises
// the box but starts no drag, so moving on with the button held must not change the width.
TEST_F(FrameBoxWinTest, AClickOnTheEdgeOfAFixedBoxBringsItToTheFrontWithoutResizing) {
    FrameBoxWin* pkBack = OpenBox(32, 32, 7, 7, 300, 300);
    ASSERT_NE(pkBack, nullptr);
    pkBack->SetBoxSize(200, 100);
    FrameBoxWin* pkFront = OpenBox(32, 32, 7, 7, 450, 300);
    ASSERT_NE(pkFront, nullptr);
    pkFront->SetBoxSize(200, 100);
    ASSERT_EQ(m_kMgr.GetTopWindow(), pkFront);
    // The back box's left edge, outside the front box.
    RunFrame({302, 350, true, true, false});
    EXPECT_EQ(m_kMgr.GetTopWindow(), pkBack);
    EXPECT_FALSE(pkBack->IsResizing());
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet()) << "the box took the press";
    RunFrame({250, 350, true, false, false});
    EXPECT_EQ(pkBack->GetWidth(), 200);
}

TEST_F(FrameBoxWinTest, TheSelfSizingBoxFitsItsTextAndPutsTheButtonUnderIt) {
    DialogTestFrameWork kOwner;
    m_spBoxTexture = MakeRgbaTexture(32, 32);
    FlexMsgBox* pkBox = FlexMsgBox::New(m_spBoxTexture, 5, 5, &kOwner);
    ASSERT_NE(pkBox, nullptr);
    RkWinBut* pkOk = pkBox->GetOkButton();
    ASSERT_NE(pkOk, nullptr);
    EXPECT_EQ(pkOk->GetCommandId(), FlexMsgBox::kOkCommand);
    EXPECT_EQ(pkOk->GetWidth(), 80);
    EXPECT_EQ(pkBox->GetWidth(), 2 * 5 + 128);

    // Narrower than the button: the box is the button's width plus the borders, the
    // button at the left border.
    pkBox->SetText("Hi");
    const int th = pkBox->GetTextGeometry()->GetTextHeight();
    EXPECT_EQ(pkBox->GetWidth(), 80 + 10);
    EXPECT_EQ(pkOk->GetX(), 5);
    EXPECT_EQ(pkOk->GetY(), th + 10 + 3);
    EXPECT_EQ(pkBox->GetHeight(), th + 24 + 10 + 6);
    ASSERT_NE(pkBox->GetTheme(), nullptr);
    EXPECT_EQ(pkBox->GetTheme()->GetWidth(), pkBox->GetWidth() - 2 - 1);

    // Wider: the box is the text's width plus the borders, the button under its middle.
    pkBox->SetText("A message wide enough to pass the button");
    const int tw = pkBox->GetTextGeometry()->GetTextWidth();
    // Guards the case itself: if the font made this text no wider than the button, the checks
    // below would test the other layout.
    ASSERT_GT(tw, 80);
    EXPECT_EQ(pkBox->GetWidth(), tw + 10);
    // 40 is half the button's width, and halves are whole pixels: a text 201 wide gives 5 + 100 -
    // 40 = 65.
    EXPECT_EQ(pkOk->GetX(), 5 + tw / 2 - 40);

    // OK answers up the messenger route (the owner hears it) and destroys the box.
    LogWin* pkListener = Make("listener", 0, 0, 1, 1);
    pkBox->SetParentTarget(pkListener);
    m_kLog.clear();
    pkOk->FireCommand();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kLog, std::vector<std::string>{"listener:msg27"});
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg27:0"});
    // The destruction is checked after a second round of requests. From here on pkBox is just a
    // value to look up and must not be dereferenced.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsRegistered(pkBox));
}

TEST_F(FrameBoxWinTest, ShowFlexMsgBoxOpensABoxOrNothing) {
    FlexMsgBox* pkBox = ShowFlexMsgBox("Saved");
    ASSERT_NE(pkBox, nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(pkBox));
    EXPECT_STREQ(pkBox->GetTextGeometry()->GetText(), "Saved");
    m_kMgr.Destroy(pkBox);
    // Without the frame texture there is no box.
    std::filesystem::remove(m_kData.Real("ResMenu/Common/FrameBox.tga"));
    // Removing the file is not enough: a texture still cached or a remembered directory listing
    // could hide that it is gone, so both are dropped before the next call.
    ReleaseInterfaceTextures();
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_EQ(ShowFlexMsgBox("Saved"), nullptr);
}

} // namespace
