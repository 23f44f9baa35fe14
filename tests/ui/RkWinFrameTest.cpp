// Frame windows: dragging with edge snapping, the consumption of the left button, message
// routing through the owner framework, placement, and the window-file convention.

#include "ui/RkWinFrame.h"
#include "tests/support/TestDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"

namespace {

// A messenger that logs the messages reaching it.
class FrameLogMessenger : public IDirectMessenger {
public:
    FrameLogMessenger(std::vector<std::string>* pkLog, const char* pcName)
        : m_pkLog(pkLog), m_pcName(pcName) {}
    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger*) override {
        m_pkLog->push_back(std::string(m_pcName) + ":msg" + std::to_string(uiId));
    }
    std::vector<std::string>* m_pkLog;
    const char* m_pcName;
};

class LogFrame : public RkWinFrame {
public:
    explicit LogFrame(std::vector<std::string>* pkLog = nullptr) : m_pkLog(pkLog) {}
    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger*) override {
        if (m_pkLog) {
            m_pkLog->push_back(std::string(GetName()) + ":msg" + std::to_string(uiId));
        }
    }
    void SetSnapTop(bool bSnap) { m_bSnapTop = bSnap; }
    std::vector<std::string>* m_pkLog;
};

class WinFrameTest : public SpriteTest {
protected:
    // An open 200 x 100 frame at (x, y).
    LogFrame* OpenFrame(std::int32_t x, std::int32_t y, const char* pcName = "frame") {
        if (!m_spTexture) {
            m_spTexture = MakeRgbaTexture(256, 128);
        }
        auto* pkFrame = new LogFrame(&m_kLog);
        EXPECT_TRUE(m_kMgr.Register(pkFrame));
        EXPECT_TRUE(pkFrame->CreateFromTexture(x, y, m_spTexture, false, 0, 0, 200, 100, nullptr,
                                               nullptr, pcName, 0));
        EXPECT_FALSE(pkFrame->IsShown()) << "frames are created hidden";
        m_kMgr.Open(pkFrame);
        return pkFrame;
    }

    // One frame of the manager's input step with the cursor at (x, y) and the left button
    // going down, held, going up or left alone.
    enum class Left { Press, Hold, Release, None };
    void Step(std::int32_t x, std::int32_t y, Left eLeft) {
        RkWin::ms_iMouseX = x;
        RkWin::ms_iMouseY = y;
        RkWin::ms_kLButtonPressed.Reset(eLeft == Left::Press);
        RkWin::ms_kLButtonDown.Reset(eLeft == Left::Press || eLeft == Left::Hold);
        RkWin::ms_kLButtonReleased.Reset(eLeft == Left::Release);
        m_kMgr.ProcessInput(false);
    }

    NiSourceTexturePtr m_spTexture;
};

TEST_F(WinFrameTest, TheLeftEdgeSticksAndLetsGoAfterFifteenPixels) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    Step(150, 150, Left::Press);
    EXPECT_TRUE(pkFrame->IsDragging());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, pkFrame);
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet()) << "the frame used the press";

    Step(60, 150, Left::Hold); // would stand at x = 10
    EXPECT_EQ(pkFrame->GetX(), 0);
    Step(65, 150, Left::Hold); // would stand 15 pixels off the edge: still stuck
    EXPECT_EQ(pkFrame->GetX(), 0);
    Step(80, 150, Left::Hold); // 30 pixels: lets go where the cursor's movement puts it
    EXPECT_EQ(pkFrame->GetX(), 15);
    Step(81, 152, Left::Hold); // under the cursor with the grab offset of the drag's start
    EXPECT_EQ(pkFrame->GetX(), 31);
    EXPECT_EQ(pkFrame->GetY(), 102);

    Step(81, 152, Left::Release);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
}

TEST_F(WinFrameTest, TheRightEdgeSticksToTheLastPixel) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    Step(150, 150, Left::Press);
    Step(860, 150, Left::Hold); // right edge would be at 1009
    EXPECT_EQ(pkFrame->GetX() + pkFrame->GetWidth() - 1, 1023);
    // The bottom edge likewise.
    Step(860, 720, Left::Hold); // bottom edge would be at 769
    EXPECT_EQ(pkFrame->GetY() + pkFrame->GetHeight() - 1, 767);
}

TEST_F(WinFrameTest, AnEdgeThatDoesNotSnapMayLeaveTheScreenUntilTheCursorDoes) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    pkFrame->SetSnapTop(false);
    EXPECT_FALSE(pkFrame->GetSnapTop());
    Step(150, 110, Left::Press);
    Step(150, 5, Left::Hold);
    EXPECT_EQ(pkFrame->GetY(), -5);
    Step(150, -3, Left::Hold);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    EXPECT_EQ(pkFrame->GetY(), -5);
}

TEST_F(WinFrameTest, APressOnAChildControlStartsNoDrag) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    Make("button", 10, 10, 50, 20, pkFrame);
    Step(120, 120, Left::Press);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    // A frame that cannot move takes the press without dragging.
    pkFrame->SetMovable(false);
    Step(180, 160, Left::Press);
    EXPECT_FALSE(pkFrame->IsDragging());
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet());
}

TEST_F(WinFrameTest, TheDraggedFrameConsumesTheReleaseWhereverItHappens) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    Step(150, 150, Left::Press);
    Step(160, 150, Left::Hold);
    ASSERT_EQ(RkWin::ms_pkCaptureWin, pkFrame);
    // The release comes while the frame still holds the capture, far outside it.
    RkWin::ms_iMouseX = 700;
    RkWin::ms_kLButtonDown.Reset(false);
    RkWin::ms_kLButtonReleased.Reset(true);
    bool bTook = false;
    pkFrame->ProcessInput(bTook);
    EXPECT_FALSE(bTook);
    EXPECT_FALSE(RkWin::ms_kLButtonReleased.IsSet());
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    EXPECT_FALSE(pkFrame->IsDragging());
}

TEST_F(WinFrameTest, ADragEndedElsewhereDoesNotLeaveStaleGrabOffsets) {
    LogFrame* pkFrame = OpenFrame(100, 100);
    Step(150, 150, Left::Press);
    Step(170, 150, Left::Hold);
    EXPECT_EQ(pkFrame->GetX(), 120);
    // The release goes to a window in front while the frame never sees it.
    LogWin* pkFront = Make("front", 0, 0, 1024, 768);
    m_kMgr.Open(pkFront);
    Step(170, 150, Left::Release);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    m_kMgr.Close(pkFront);
    // The next press starts a new drag from where the cursor now takes the frame.
    Step(300, 180, Left::Press);
    Step(310, 180, Left::Hold);
    EXPECT_EQ(pkFrame->GetX(), 130);
    EXPECT_EQ(pkFrame->GetY(), 100);
}

TEST_F(WinFrameTest, MessagesReachTheOwnerFrameworkFirst) {
    FrameLogMessenger kOwner(&m_kLog, "owner");
    FrameLogMessenger kTarget(&m_kLog, "target");
    LogWin* pkParent = Make("parent", 0, 0, 500, 500);
    auto* pkFrame = new LogFrame(&m_kLog);
    m_kMgr.Register(pkFrame);
    ASSERT_TRUE(pkFrame->CreateEmpty(5, 5, pkParent, &kOwner, "frame", 0));
    EXPECT_EQ(pkFrame->GetOwnerFrameWork(), &kOwner);
    pkFrame->SetParentTarget(&kTarget);

    pkFrame->Dispatch(30, nullptr, nullptr);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"owner:msg30", "target:msg30", "frame:msg30"}));
    m_kLog.clear();
    pkFrame->ForwardToParents(31, nullptr, nullptr);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"owner:msg31", "parent:msg31"}));
}

TEST_F(WinFrameTest, PlacingByScreenRatioPutsTheRightEdgeAtTheFraction) {
    LogFrame* pkFrame = OpenFrame(0, 0);
    pkFrame->PlaceAtScreenRatio(1024, 768, 1.0f, 0.0f);
    EXPECT_EQ(pkFrame->GetX(), 825);
    EXPECT_EQ(pkFrame->GetY(), 0);
    pkFrame->PlaceAtScreenRatio(1024, 768, 0.5f, 0.5f);
    EXPECT_EQ(pkFrame->GetX(), 313);
    EXPECT_EQ(pkFrame->GetY(), 384);
}

// --- the window-file convention -------------------------------------------------------------

// A window built from "Game\TestWin.nif": the background from "Frame", an icon from
// "Icon", and a node the test may remove ("Needed").
class TestLayoutWin : public RkWinFrame {
public:
    using RkWinFrame::Create;
    virtual bool Create(IDirectMessenger* pkOwner) {
        NiNodePtr spRoot;
        if (!LoadLayout("Game\\TestWin.nif", spRoot) ||
            !CreateFrameFromLayout(spRoot, "Frame", pkOwner, "TestLayoutWin")) {
            return false;
        }
        m_pkIcon = AddLayoutSprite(spRoot, "Icon", 1);
        if (!m_pkIcon || !AddLayoutSprite(spRoot, "Needed", 2)) {
            return false;
        }
        AlignInParentOffset(1024, 768, 0.5f, 0.5f);
        return true;
    }
    RkWinSpr* m_pkIcon = nullptr;
};

class WinFileTest : public WinFrameTest {
protected:
    void WriteLayout(bool bWithNeeded) {
        NiNodePtr spRoot = new NiNode;
        spRoot->AttachChild(MakeLayoutShape("Frame", {{0, 0, 300, 200}}));
        spRoot->AttachChild(MakeLayoutShape("Icon", {{20, 30, 32, 32}}));
        if (bWithNeeded) {
            spRoot->AttachChild(MakeLayoutShape("Needed", {{60, 30, 16, 16}}));
        }
        m_kRoot.WriteBytes("ResMenu/Game/TestWin.nif", SaveNif(spRoot));
    }
    TestDataRoot m_kRoot{"frame_layouts"};
};

TEST_F(WinFileTest, AWindowBuildsItselfFromItsLayoutFile) {
    WriteLayout(true);
    FrameLogMessenger kOwner(&m_kLog, "owner");
    TestLayoutWin* pkWin = RkWinFrame::NewWindow<TestLayoutWin>(&kOwner);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkWin));
    EXPECT_FALSE(pkWin->IsShown());
    EXPECT_STREQ(pkWin->GetName(), "TestLayoutWin");
    EXPECT_EQ(pkWin->GetOwnerFrameWork(), &kOwner);
    EXPECT_EQ(pkWin->GetWidth(), 300);
    EXPECT_EQ(pkWin->GetX(), 361);
    ASSERT_NE(pkWin->m_pkIcon, nullptr);
    EXPECT_EQ(pkWin->m_pkIcon->GetParentWin(), pkWin);
    EXPECT_EQ(pkWin->m_pkIcon->GetX(), 20);
    EXPECT_EQ(pkWin->m_pkIcon->GetY(), 30);
    EXPECT_EQ(pkWin->m_pkIcon->GetWidth(), 32);
}

TEST_F(WinFileTest, AMissingFileOrNodeLeavesNothingRegistered) {
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(RkWinFrame::NewWindow<TestLayoutWin>(nullptr), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
    // The icon was built before the missing node was found: it goes as well.
    WriteLayout(false);
    EXPECT_EQ(RkWinFrame::NewWindow<TestLayoutWin>(nullptr), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);
    EXPECT_EQ(m_kMgr.FindWindowByName("Icon"), nullptr);
}

TEST_F(WinFileTest, LayoutFilesMustHoldOneTopNode) {
    NiNodePtr spRoot;
    NiPointer<NiTriShape> spShape = MakeLayoutShape("Frame", {{0, 0, 10, 10}});
    const std::vector<std::uint8_t> kShapeOnly = SaveNif(spShape);
    EXPECT_FALSE(RkWinFrame::LoadLayoutFromMemory(
        kShapeOnly.data(), static_cast<std::uint32_t>(kShapeOnly.size()), spRoot));
    NiNodePtr spNode = new NiNode;
    spNode->AttachChild(spShape);
    const std::vector<std::uint8_t> kNode = SaveNif(spNode);
    EXPECT_TRUE(RkWinFrame::LoadLayoutFromMemory(kNode.data(),
                                                 static_cast<std::uint32_t>(kNode.size()), spRoot));
    EXPECT_FALSE(RkWinFrame::LoadLayoutFromMemory(
        kNode.data(), static_cast<std::uint32_t>(kNode.size() / 2), spRoot));
    EXPECT_EQ(spRoot, nullptr);
}

} // namespace
