// The window manager: registration, stacking by level, modal windows, pop-ups, the
// per-frame input step, updates, the overlay banner and shut-down.

#include "client/ServiceHooks.h"
#include "engine/core/NiTimeController.h"
#include "engine/core/NiVisibleArray.h"
#include "ui/RkWinCullingProcess.h"
#include "tests/support/TimeLogController.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/UIUtil.h"

#include <algorithm>

namespace {

// A mouse whose buttons the test presses and releases (one device update each).
class TestMouse : public NiInputMouse {
public:
    TestMouse() : NiInputMouse(new Description()) {}
    void Press(std::uint32_t uiButton) { m_akButtons[uiButton].Press(255, 0); }
    void Release(std::uint32_t uiButton) { m_akButtons[uiButton].Release(); }
    void Hold(std::uint32_t uiButton) { m_akButtons[uiButton].StorePrevious(); }
};

// A cursor placed by the test (no renderer, no picture).
class TestCursor : public NiCursor {
public:
    TestCursor() : NiCursor(nullptr) {}
    void Place(std::int32_t x, std::int32_t y) {
        m_iX = x;
        m_iY = y;
    }
};

// A controller with fixed key times that records when it is started.
class KeyedController : public NiTimeController {
public:
    explicit KeyedController(float fEnd) { SetEndKeyTime(fEnd); }
    void Update(float) override {}
    bool TargetIsRequiredType() const override { return true; }
};

TEST_F(WinMgrTest, RegistrationHoldsOneReferencePerWindow) {
    EXPECT_FALSE(m_kMgr.Register(nullptr));
    EXPECT_FALSE(m_kMgr.IsRegistered(nullptr));
    LogWin* pkWin = Make("w", 0, 0, 10, 10);
    EXPECT_FALSE(m_kMgr.Register(pkWin)) << "a second entry would never be released";
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 1u);
    m_kMgr.Open(pkWin);

    RkWinPtr spRef;
    m_kMgr.Unregister(spRef, pkWin);
    EXPECT_EQ(spRef, pkWin);
    EXPECT_FALSE(m_kMgr.IsRegistered(pkWin));
    EXPECT_FALSE(m_kMgr.IsOpen(pkWin)) << "taken out of the open list";
    RkWinPtr spNone;
    m_kMgr.Unregister(spNone, pkWin);
    EXPECT_EQ(spNone, nullptr);
}

// Windows leave the registry from any place; the others keep their order (the first
// window of a name is the first registered) and one registered again goes to the end.
TEST_F(WinMgrTest, UnregisteringFromAnyPlaceKeepsTheOthersInOrder) {
    std::vector<LogWin*> kWins;
    for (const char* pcName : {"a", "same", "b", "same", "c"}) {
        kWins.push_back(Make(pcName, 0, 0, 10, 10));
    }
    m_kMgr.Open(kWins[2]);
    struct Step {
        std::size_t uiWin;
        std::uint32_t uiCount;
        std::size_t uiFirstSame;
    };
    const Step akSteps[] = {{1, 4, 3}, {4, 3, 3}, {0, 2, 3}, {2, 1, 3}};
    std::vector<RkWinPtr> kHeld;
    for (const Step& kStep : akSteps) {
        RkWinPtr spRef;
        m_kMgr.Unregister(spRef, kWins[kStep.uiWin]);
        EXPECT_EQ(spRef, kWins[kStep.uiWin]);
        kHeld.push_back(spRef);
        EXPECT_EQ(m_kMgr.GetRegisteredCount(), kStep.uiCount);
        EXPECT_EQ(m_kMgr.FindWindowByName("same"), kWins[kStep.uiFirstSame]);
    }
    EXPECT_TRUE(m_kMgr.GetOpenWindows().empty());
    EXPECT_TRUE(m_kMgr.Register(kWins[1]));
    EXPECT_EQ(m_kMgr.FindWindowByName("same"), kWins[3]);
    RkWinPtr spRef;
    m_kMgr.Unregister(spRef, kWins[3]);
    EXPECT_EQ(m_kMgr.FindWindowByName("same"), kWins[1]);
    kHeld.push_back(spRef);
}

// A window that opens another while it is destroyed.
class OpeningOnDestroyWin : public LogWin {
public:
    using LogWin::LogWin;
    void OnDestroy() override {
        LogWin::OnDestroy();
        if (m_pkOpen) {
            RkWinMgr::GetInstance()->Open(m_pkOpen);
        }
    }
    RkWin* m_pkOpen = nullptr;
};

// Every window leaves the open list with the registry: one opened by another's OnDestroy
// would otherwise stay in it, released.
TEST_F(WinMgrTest, DestroyingEveryWindowLeavesNoneOpen) {
    auto* pkOpener = new OpeningOnDestroyWin(&m_kLog, "opener");
    ASSERT_TRUE(m_kMgr.Register(pkOpener));
    pkOpener->Create(0, 0, 10, 10, nullptr, "opener", 0);
    pkOpener->m_pkOpen = Make("late", 0, 0, 10, 10);
    m_kMgr.DestroyAll();
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 0u);
    EXPECT_TRUE(m_kMgr.GetOpenWindows().empty());
}

TEST_F(WinMgrTest, OpenWindowsStackByLevelAndBringToFrontMovesTheTopLevelWindow) {
    LogWin* pkA = Make("A", 0, 0, 10, 10);
    LogWin* pkB = Make("B", 0, 0, 10, 10);
    LogWin* pkC = Make("C", 0, 0, 10, 10);
    LogWin* pkD = Make("D", 0, 0, 10, 10);
    LogWin* pkAChild = Make("a", 0, 0, 5, 5, pkA);
    EXPECT_EQ(m_kMgr.GetTopWindow(), nullptr);
    for (RkWin* pkWin : {pkA, pkB, pkC}) {
        pkWin->Show(false);
        EXPECT_TRUE(m_kMgr.OpenNormal(pkWin));
        EXPECT_TRUE(pkWin->IsShown());
    }
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_kMgr.GetTopWindow(), pkC);
    EXPECT_TRUE(m_kMgr.Open(pkB)) << "already open: no change";
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"A", "B", "C"}));

    m_kLog.clear();
    EXPECT_TRUE(m_kMgr.BringToFront(pkAChild)); // the top-level window moves
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"A:front"}));
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_FALSE(m_kMgr.BringToFront(pkA)) << "already in front";
    EXPECT_FALSE(m_kMgr.BringToFront(nullptr));

    EXPECT_TRUE(m_kMgr.OpenBehind(pkD));
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_TRUE(m_kMgr.BringToFront(pkD));
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"D", "B", "C", "A"}));

    // A normal window opened later still goes in front; a behind window stays behind.
    EXPECT_TRUE(m_kMgr.Close(pkB));
    EXPECT_FALSE(m_kMgr.Close(pkB));
    EXPECT_FALSE(pkB->IsShown());
    EXPECT_EQ(pkB->GetParent(), nullptr);
    EXPECT_TRUE(m_kMgr.Open(pkB));
    EXPECT_EQ(Names(m_kMgr.GetOpenWindows()), (std::vector<std::string>{"D", "C", "A", "B"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"D", "C", "A", "B"}));
}

TEST_F(WinMgrTest, ClosingTheModalWindowHandsModalityBack) {
    LogWin* pkB = Make("B", 0, 0, 10, 10);
    LogWin* pkC = Make("C", 0, 0, 10, 10);
    EXPECT_FALSE(m_kMgr.DoModal(nullptr));
    EXPECT_TRUE(m_kMgr.DoModal(pkB));
    EXPECT_TRUE(m_kMgr.DoModal(pkC));
    EXPECT_EQ(m_kMgr.GetModal(), pkC);
    EXPECT_EQ(m_kMgr.GetModalDepth(), 2u);
    m_kMgr.Close(pkC);
    EXPECT_EQ(m_kMgr.GetModal(), pkB);
    m_kMgr.Close(pkB);
    EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    EXPECT_EQ(m_kMgr.GetModalDepth(), 0u);

    // A destroyed modal window leaves the stack as well.
    EXPECT_TRUE(m_kMgr.DoModal(pkB));
    m_kMgr.Destroy(pkB);
    EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    EXPECT_EQ(m_kMgr.GetModalDepth(), 0u);
}

TEST_F(WinMgrTest, OnlyTheModalTreeGetsTheMouse) {
    LogWin* pkBehind = Make("behind", 0, 0, 500, 500);
    LogWin* pkModal = Make("modal", 600, 600, 100, 100);
    LogWin* pkButton = Make("button", 10, 10, 20, 20, pkModal);
    m_kMgr.Open(pkBehind);
    m_kMgr.DoModal(pkModal);
    ResetWinInput(100, 100); // over the window behind
    PressLeft();
    m_kLog.clear();
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"behind:msg9", "modal:msg9"}))
        << "only the broadcast reaches the window behind";
    EXPECT_TRUE(RkWin::ms_kLButtonPressed.IsSet());
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), nullptr);

    ResetWinInput(615, 615);
    PressLeft();
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkButton);
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet());
}

TEST_F(WinMgrTest, PopupsAreClampedIntoTheScreenAndChainClosed) {
    LogWin* pkP1 = Make("P1", -20, -5, 100, 50);
    LogWin* pkP2 = Make("P2", 1000, 740, 100, 50);
    LogWin* pkP3 = Make("P3", 300, 300, 100, 50);
    m_kMgr.OpenPopup(nullptr, pkP1);
    EXPECT_EQ(pkP1->GetX(), 0);
    EXPECT_EQ(pkP1->GetY(), 0);
    m_kMgr.OpenPopup(pkP2, pkP2); // a window that is no pop-up yet closes none
    EXPECT_EQ(pkP2->GetX(), 924) << "moved left by the overflow";
    EXPECT_EQ(pkP2->GetY(), 718);
    EXPECT_EQ(Names(m_kMgr.GetPopups()), (std::vector<std::string>{"P1", "P2"}));
    m_kMgr.OpenPopup(nullptr, pkP1);
    EXPECT_EQ(Names(m_kMgr.GetPopups()), (std::vector<std::string>{"P1"})) << "null closes all";
    m_kMgr.OpenPopup(pkP2, pkP2);

    m_kMgr.OpenPopup(pkP3, pkP2); // P3 is no pop-up: nothing closes, P2 is open already
    EXPECT_EQ(Names(m_kMgr.GetPopups()), (std::vector<std::string>{"P1", "P2"}))
        << "reopened, listed once";
    m_kMgr.ClosePopups(pkP3); // not a pop-up: closes none
    EXPECT_EQ(m_kMgr.GetPopups().size(), 2u);

    m_kMgr.OpenPopup(pkP1, pkP3);
    EXPECT_EQ(Names(m_kMgr.GetPopups()), (std::vector<std::string>{"P3"}));
    EXPECT_FALSE(m_kMgr.IsOpen(pkP1));
    EXPECT_FALSE(m_kMgr.IsOpen(pkP2));
    EXPECT_EQ(m_kMgr.GetTopWindow(), pkP3);
    m_kMgr.OpenPopup(nullptr, nullptr);
}

TEST_F(WinMgrTest, ALeftReleaseOutsideEveryPopupClosesThemAll) {
    LogWin* pkOther = Make("other", 0, 0, 200, 200);
    LogWin* pkMenu = Make("menu", 500, 500, 100, 100);
    LogWin* pkSub = Make("sub", 600, 500, 100, 100);
    m_kMgr.Open(pkOther);
    m_kMgr.OpenPopup(nullptr, pkMenu);
    m_kMgr.OpenPopup(pkSub, pkSub);

    ResetWinInput(650, 550); // inside the sub-menu
    RkWin::ms_kLButtonReleased.Reset(true);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetPopups().size(), 2u);

    ResetWinInput(50, 50); // on another window
    RkWin::ms_kLButtonReleased.Reset(true);
    m_kMgr.ProcessInput(true);
    EXPECT_TRUE(m_kMgr.GetPopups().empty());
    EXPECT_FALSE(m_kMgr.IsOpen(pkMenu));
    EXPECT_TRUE(m_kMgr.IsOpen(pkOther));
}

TEST_F(WinMgrTest, TheDevicesAreReadOnlyWhileTheCursorIsOnTheScreen) {
    NiPointer<TestMouse> spMouse = new TestMouse();
    TestCursor kCursor;
    m_kMgr.SetInputDevices(nullptr, spMouse);
    m_kMgr.SetCursor(&kCursor);

    kCursor.Place(10, 10);
    spMouse->Press(0);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(RkWin::ms_iMouseX, 10);
    EXPECT_TRUE(RkWin::ms_kLButtonPressed.IsSet());
    EXPECT_TRUE(RkWin::ms_kLButtonDown.IsSet());

    kCursor.Place(-1, 10); // outside: the states of the last frame stay
    spMouse->Release(0);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(RkWin::ms_iMouseX, -1);
    EXPECT_TRUE(RkWin::ms_kLButtonPressed.IsSet());
    EXPECT_FALSE(RkWin::ms_kLButtonReleased.IsSet());

    kCursor.Place(1023, 767); // the last pixel is inside
    m_kMgr.ProcessInput(true);
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet());
    EXPECT_TRUE(RkWin::ms_kLButtonReleased.IsSet());
    kCursor.Place(1024, 767);
    spMouse->Hold(0);
    m_kMgr.ProcessInput(true);
    EXPECT_TRUE(RkWin::ms_kLButtonReleased.IsSet());

    m_kMgr.ProcessInput(false); // frameworks that skip the devices keep the states too
    EXPECT_TRUE(RkWin::ms_kLButtonReleased.IsSet());
    m_kMgr.SetCursor(nullptr);
}

TEST_F(WinMgrTest, FrontWindowsTakeTheMouseFirstAndTheLastOneHearsItLeave) {
    LogWin* pkBack = Make("back", 0, 0, 300, 300);
    LogWin* pkBackChild = Make("backchild", 0, 0, 10, 10, pkBack);
    LogWin* pkFront = Make("front", 100, 100, 100, 100);
    m_kMgr.Open(pkBack);
    m_kMgr.Open(pkFront);

    ResetWinInput(150, 150); // both contain the point: the front one takes it
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkFront);
    EXPECT_TRUE(m_kMgr.IsMouseOverUI());
    EXPECT_EQ(RkWinMgr::ms_pkHoverWin, pkFront);

    m_kLog.clear();
    ResetWinInput(20, 20);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkBack);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"front:leave"}));
    EXPECT_EQ(RkWinMgr::ms_pkHoverWin, pkBack);

    m_kLog.clear();
    ResetWinInput(900, 900);
    m_kMgr.ProcessInput(true);
    EXPECT_FALSE(m_kMgr.IsMouseOverUI());
    EXPECT_EQ(RkWinMgr::ms_pkHoverWin, pkBack) << "kept while nothing takes the mouse";
    EXPECT_TRUE(m_kLog.empty());

    ResetWinInput(150, 150);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"backchild:leave", "back:leave"}));

    // Switched off: no window step at all.
    m_kMgr.Render(nullptr);
    m_kMgr.SetInputEnabled(false);
    ResetWinInput(20, 20);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), nullptr);
    m_kMgr.SetInputEnabled(true);
    (void)pkBackChild;
}

TEST_F(WinMgrTest, TheCaptureWindowRunsFirstAndIsReleasedWithTheButtons) {
    LogWin* pkFront = Make("front", 0, 0, 100, 100);
    LogWin* pkDragged = Make("dragged", 0, 0, 100, 100);
    m_kMgr.Open(pkDragged);
    m_kMgr.Open(pkFront);
    ResetWinInput(50, 50);
    RkWin::ms_pkCaptureWin = pkDragged;
    RkWin::ms_kRButtonDown.Reset(true); // held: no bring-to-front
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkDragged);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, pkDragged);

    RkWin::ms_kRButtonDown.Reset(false);
    m_kMgr.Render(nullptr);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkFront);
}

TEST_F(WinMgrTest, ADropGoesToTheFrontMostWindowThatTakesIt) {
    struct Slot : public LogWin {
        using LogWin::LogWin;
        bool CanDropHere(RkWinDrop*, std::int32_t, std::int32_t) override { return m_bAccept; }
        void OnDroppedOn(RkWinDrop*) override { Log("dropped"); }
        bool m_bAccept = true;
    };
    TestCursor kCursor;
    m_kMgr.SetCursor(&kCursor);
    LogWin* pkBack = Make("back", 0, 0, 500, 500);
    LogWin* pkFront = Make("front", 0, 0, 100, 100);
    Slot* pkSlot = new Slot(&m_kLog, "slot");
    m_kMgr.Register(pkSlot);
    pkSlot->Create(200, 200, 32, 32, pkBack, "slot", 0);
    pkSlot->SetDropTarget(true);
    m_kMgr.Open(pkBack);
    m_kMgr.Open(pkFront);
    RkWinDrop kDrag;
    kDrag.m_pkSource = pkSlot;

    // Released over the slot: the slot takes it and its source hears the drop.
    RkWinMgr::ms_pkDrag = &kDrag;
    kCursor.Place(210, 210);
    PressLeft();
    RkWin::ms_kLButtonReleased.Reset(true);
    m_kLog.clear();
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_NE(std::find(m_kLog.begin(), m_kLog.end(), "slot:dropped"), m_kLog.end());
    EXPECT_FALSE(RkWin::ms_kLButtonReleased.IsSet()) << "consumed";
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet()) << "consumed";

    // A refused drop is kept when the handler asks for it.
    pkSlot->m_bAccept = false;
    RkWinMgr::ms_pkDrag = &kDrag;
    RkWinMgr::ms_bKeepDrag = true;
    RkWin::ms_kLButtonReleased.Reset(true);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, &kDrag);
    EXPECT_FALSE(RkWinMgr::ms_bKeepDrag);

    // The source window going away ends the drag with it.
    m_kMgr.Destroy(pkBack);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    m_kMgr.SetCursor(nullptr);
    (void)pkFront;
}

TEST_F(WinMgrTest, UpdateRunsEveryOpenTreeBackToFrontThenTheNodes) {
    LogWin* pkBack = Make("back", 0, 0, 10, 10);
    LogWin* pkChild = Make("child", 0, 0, 10, 10, pkBack);
    Make("grandchild", 0, 0, 10, 10, pkChild);
    Make("second", 0, 0, 10, 10, pkBack);
    LogWin* pkFront = Make("front", 0, 0, 10, 10);
    Make("closed", 0, 0, 10, 10);
    m_kMgr.Open(pkBack);
    m_kMgr.Open(pkFront);
    pkFront->SetAutoUpdate(false);
    pkBack->SetX(40);
    pkFront->SetX(40);
    m_kLog.clear();
    m_kMgr.Update(1.0f);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"back:update", "child:update", "grandchild:update",
                                                "second:update", "front:update"}));
    EXPECT_EQ(pkBack->GetWorldTranslate().x, 40.0f);
    EXPECT_EQ(pkFront->GetWorldTranslate().x, 0.0f) << "no automatic node update";
}

// A hidden window's tree skips the frame update; moved while hidden and shown again, its
// children and their geometry stand at the new place before anything draws or hit-tests
// them, and its controllers run at the time of the frame it missed. Shown through Show, by
// clearing the flag directly (caught up when drawn), or before the next frame's update.
TEST_F(WinMgrTest, AHiddenTreeSkipsTheUpdateAndCatchesUpWhenShownAgain) {
    enum class ShowBy { Show, DrawnAfterFlag, NextUpdate };
    for (const ShowBy eShow : {ShowBy::Show, ShowBy::DrawnAfterFlag, ShowBy::NextUpdate}) {
        SCOPED_TRACE(static_cast<int>(eShow));
        LogWin* pkTop = Make("top", 100, 50, 200, 200);
        LogWin* pkPanel = Make("panel", 10, 10, 100, 100, pkTop);
        LogWin* pkChild = Make("child", 5, 6, 20, 20, pkPanel);
        NiNodePtr spQuad = new NiNode();
        spQuad->SetTranslate(NiPoint3(1.0f, 2.0f, 0.0f));
        pkChild->AttachChild(spQuad);
        NiPointer<TimeLogController> spTimes = new TimeLogController();
        spTimes->SetTarget(spQuad);
        // A shown window where the child stands once the panel has moved, with the same
        // geometry: the screen's world transform is the root's, so it gives the expected
        // world positions.
        LogWin* pkWhere = Make("where", 45, 36, 20, 20, pkTop);
        NiNodePtr spWhereQuad = new NiNode();
        spWhereQuad->SetTranslate(NiPoint3(1.0f, 2.0f, 0.0f));
        pkWhere->AttachChild(spWhereQuad);
        m_kMgr.Open(pkTop);
        m_kMgr.Update(1.0f);
        EXPECT_EQ(spQuad->GetWorldTranslate().x, 116.0f);

        pkPanel->Show(false);
        spTimes->m_kTimes.clear();
        m_kMgr.Update(2.0f);
        pkPanel->SetPos(40, 30);
        pkTop->SetPos(200, 100);
        m_kMgr.Update(3.0f);
        EXPECT_TRUE(pkPanel->HasMissedUpdate());
        EXPECT_TRUE(spTimes->m_kTimes.empty()) << "nothing of the hidden tree runs";

        switch (eShow) {
        case ShowBy::Show:
            pkPanel->Show(true);
            break;
        case ShowBy::DrawnAfterFlag: {
            pkPanel->SetAppCulled(false);
            NiVisibleArray kVisible(8, 8);
            RkWinCullingProcess kCuller(&kVisible);
            pkTop->Cull(kCuller);
            break;
        }
        case ShowBy::NextUpdate:
            pkPanel->Show(true);
            m_kMgr.Update(4.0f);
            break;
        }
        EXPECT_FALSE(pkPanel->HasMissedUpdate());
        EXPECT_EQ(pkChild->GetWorldTranslate().x, 245.0f);
        EXPECT_EQ(pkChild->GetWorldTranslate(), pkWhere->GetWorldTranslate());
        EXPECT_EQ(spQuad->GetWorldTranslate(), spWhereQuad->GetWorldTranslate());
        EXPECT_TRUE(pkChild->IsInside(245, 136));
        const float fLast = eShow == ShowBy::NextUpdate ? 4.0f : 3.0f;
        ASSERT_FALSE(spTimes->m_kTimes.empty());
        EXPECT_EQ(spTimes->m_kTimes.back(), fLast);
        m_kMgr.Close(pkTop);
        m_kMgr.Destroy(pkTop);
    }
}

TEST_F(WinMgrTest, AnOverlayLeavesOnTheFirstUpdateAfterItsControllersEnd) {
    NiNodePtr spBanner = new NiNode();
    NiNodePtr spPart = new NiNode();
    spBanner->AttachChild(spPart);
    NiPointer<KeyedController> spShort = new KeyedController(1.0f);
    NiPointer<KeyedController> spLong = new KeyedController(2.5f);
    spShort->SetTarget(spBanner);
    spLong->SetTarget(spPart);
    // The world's controller set starts the banner through the client's services.
    InstallUiServiceHooks();

    m_kMgr.ShowOverlay(10.0f, spBanner);
    EXPECT_EQ(spBanner->GetParent(), m_kMgr.GetOverlay());
    EXPECT_EQ(spLong->GetStartTime(), 10.0f) << "started at the given time";
    m_kMgr.Update(12.5f);
    EXPECT_EQ(spBanner->GetParent(), m_kMgr.GetOverlay());
    m_kMgr.Update(12.51f);
    EXPECT_EQ(spBanner->GetParent(), nullptr);
    EXPECT_EQ(m_kMgr.GetOverlay()->GetChildCount(), 0u);

    m_kMgr.ShowOverlay(20.0f, spBanner);
    m_kMgr.HideOverlay(20.1f);
    EXPECT_EQ(spBanner->GetParent(), nullptr);
}

TEST_F(WinMgrTest, DestroyTakesTheWholeTreeAndShutdownEmptiesTheManager) {
    LogWin* pkParent = Make("parent", 0, 0, 10, 10);
    LogWin* pkChild = Make("child", 0, 0, 10, 10, pkParent);
    RkWinPtr spWatch = pkChild;
    m_kMgr.Open(pkParent);
    m_kLog.clear();
    m_kMgr.Destroy(pkParent);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"parent:close", "child:close", "child:destroy",
                                                "parent:destroy"}));
    EXPECT_FALSE(m_kMgr.IsRegistered(pkChild));
    EXPECT_EQ(spWatch->GetParent(), nullptr) << "taken out of the child array";
    EXPECT_EQ(spWatch->GetRefCount(), 1u);

    // A child destroyed on its own leaves its parent.
    LogWin* pkPanel = Make("panel", 0, 0, 10, 10);
    LogWin* pkControl = Make("control", 0, 0, 10, 10, pkPanel);
    RkWin::PostEvent(pkControl, RkWin::EVENT_DESTROY, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkPanel->GetChildCount(), 0u);
    m_kMgr.Destroy(pkPanel);

    Make("one", 0, 0, 10, 10);
    LogWin* pkTwo = Make("two", 0, 0, 10, 10);
    m_kMgr.Open(pkTwo);
    m_kLog.clear();
    m_kMgr.Shutdown();
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"two:close", "one:destroy", "two:destroy"}));
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 0u);
    EXPECT_FALSE(m_kMgr.IsInitialized());
    EXPECT_FALSE(m_kMgr.Open(Make("late", 0, 0, 1, 1))) << "no root after shut-down";
}

// The tooltip the windows share goes with its window: destroyed on its own, or with every
// window at the shut-down (a later start of the window framework makes a new one).
TEST_F(WinMgrTest, TheSharedTooltipIsForgottenWithItsWindow) {
    LogWin* pkTip = Make("tip", 0, 0, 10, 10);
    SetSharedTooltipWin(pkTip);
    m_kMgr.Destroy(pkTip);
    EXPECT_EQ(GetSharedTooltipWin(), nullptr);

    SetSharedTooltipWin(Make("tip again", 0, 0, 10, 10));
    m_kMgr.Shutdown();
    EXPECT_EQ(GetSharedTooltipWin(), nullptr);
}

// A pointer kept outside the manager goes null with the window it names: destroyed on its
// own or at the shut-down (in an optimised build the next window is often made at the
// same address, where the pointer would name it). Another window's going leaves it, and
// an unwatched one is left alone.
TEST_F(WinMgrTest, AWatchedPointerIsForgottenWithItsWindow) {
    RkWin* pkKept = Make("kept", 0, 0, 10, 10);
    RkWin* pkOther = Make("other", 0, 0, 10, 10);
    m_kMgr.Watch(&pkKept);
    m_kMgr.Watch(&pkKept);
    m_kMgr.Destroy(pkOther);
    EXPECT_NE(pkKept, nullptr);
    m_kMgr.Destroy(pkKept);
    EXPECT_EQ(pkKept, nullptr);

    RkWin* pkAtEnd = Make("at the end", 0, 0, 10, 10);
    RkWin* pkLoose = Make("loose", 0, 0, 10, 10);
    RkWin* const pkLooseBefore = pkLoose;
    m_kMgr.Watch(&pkAtEnd);
    m_kMgr.Watch(&pkLoose);
    m_kMgr.Unwatch(&pkLoose);
    m_kMgr.Shutdown();
    EXPECT_EQ(pkAtEnd, nullptr);
    EXPECT_EQ(pkLoose, pkLooseBefore) << "no longer watched";
}

TEST_F(WinMgrTest, TheUICameraFitsTheDefaultScreen) {
    RkWinCamera* pkCamera = m_kMgr.GetCamera();
    ASSERT_NE(pkCamera, nullptr);
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    EXPECT_EQ(kFrustum.m_fLeft, 0.5f);
    EXPECT_EQ(kFrustum.m_fRight, 1024.5f);
    EXPECT_EQ(kFrustum.m_fTop, 767.5f);
    EXPECT_EQ(kFrustum.m_fBottom, -0.5f);
    EXPECT_TRUE(kFrustum.m_bOrtho);
    EXPECT_EQ(m_kMgr.GetRoot()->GetTranslate(), NiPoint3(0.0f, -768.0f, 11.0f));
    EXPECT_EQ(m_kMgr.GetTexturePalette() != nullptr, true);
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(WinMgrTest, RenderHidesTheTooltipAndCompactsTheRoot) {
    LogWin* pkTip = Make("tip", 0, 0, 10, 10);
    LogWin* pkOwner = Make("owner", 0, 0, 100, 100);
    pkOwner->SetTooltipWin(pkTip);
    m_kMgr.Open(pkTip);
    m_kMgr.Open(pkOwner);
    std::vector<LogWin*> kMany;
    for (int i = 0; i < 11; ++i) {
        kMany.push_back(Make(("m" + std::to_string(i)).c_str(), 0, 0, 1, 1));
        m_kMgr.Open(kMany.back());
    }
    for (LogWin* pkWin : kMany) {
        m_kMgr.Close(pkWin);
    }
    ResetWinInput(50, 50);
    m_kMgr.ProcessInput(true);
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), pkTip);
    EXPECT_TRUE(pkTip->IsShown());
    m_kMgr.Render(nullptr);
    EXPECT_FALSE(pkTip->IsShown());
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), nullptr);
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), nullptr);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"owner", "tip"})) << "tip brought up";
    EXPECT_EQ(m_kMgr.GetRoot()->GetArrayCount(), 2u);
}
#pragma GCC diagnostic pop

} // namespace
