// The window framework's place in the program's life on the demo data (recording null
// device): it comes up after the first loading point and before the input window is
// bound, goes down in the middle of the shut-down, and a socket library that cannot start
// ends the start-up with its error while the shut-down still runs in full. The UI camera
// clips texts from the font step to the window framework's shut-down.

#include "StartupTestSupport.h"

#include "app/RkFrameMgr.h"
#include "app/RkSocket.h"
#include "login/AccountFrameWork.h"
#include "ui/RkWinMgr.h"
#include "ui/SpScreenGeometryClip.h"
#include "ui/WindowFramework.h"

#include <numeric>

namespace {

// The window manager and the socket library, and the framework manager's two signs: its
// quit request cleared by the start and its frameworks released by the shut-down.
struct FrameworkState {
    bool m_bWindows = false;
    bool m_bSockets = false;
    bool operator==(const FrameworkState&) const = default;
};

FrameworkState ReadState() {
    const RkWinMgr* pkWindows = RkWinMgr::GetInstance();
    return FrameworkState{pkWindows && pkWindows->IsInitialized(), IsWinsockStarted()};
}

void PrintTo(const FrameworkState& kState, std::ostream* pkOut) {
    *pkOut << "{windows " << kState.m_bWindows << ", sockets " << kState.m_bSockets << "}";
}

class WindowFrameworkStartupTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // As in a fresh process, the framework manager starts with its quit request set.
        RkFrameMgr::Instance().RequestQuit(0);
        m_kRecord.m_kOnStep = [this](const std::string& kPhase, int iStep) {
            const std::string kName = kPhase + std::to_string(iStep);
            m_kStates.emplace_back(kName, ReadState());
            m_kQuit.emplace_back(kName, RkFrameMgr::Instance().IsQuitRequested());
            m_kHeld.emplace_back(
                kName, RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI) != nullptr);
            const RkWinMgr* pkWindows = RkWinMgr::GetInstance();
            m_kClip.emplace_back(kName, pkWindows && pkWindows->GetCamera() &&
                                            SpScreenGeometryClip::GetClipCamera() ==
                                                pkWindows->GetCamera());
        };
    }
    template <class T>
    static T At(const std::vector<std::pair<std::string, T>>& kList, const std::string& kStep) {
        for (const auto& [kName, kState] : kList) {
            if (kName == kStep) {
                return kState;
            }
        }
        ADD_FAILURE() << "no step " << kStep;
        return {};
    }
    // The steps at which the state changed, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> kChanges;
        FrameworkState kLast;
        for (const auto& [kName, kState] : m_kStates) {
            if (!(kState == kLast)) {
                kChanges.push_back(kName);
                kLast = kState;
            }
        }
        return kChanges;
    }

    std::vector<std::pair<std::string, FrameworkState>> m_kStates;
    std::vector<std::pair<std::string, bool>> m_kQuit;
    std::vector<std::pair<std::string, bool>> m_kHeld;
    std::vector<std::pair<std::string, bool>> m_kClip;
};

TEST_F(WindowFrameworkStartupTest, ComesUpAfterTheFirstLoadingPointAndGoesDownBeforeTheOptions) {
    const ProcessEntryResult kResult = Run(1);
    ASSERT_TRUE(kResult.m_bInitialized) << ::testing::PrintToString(m_kRecord.m_kLog);
    const FrameworkState kDown{};
    const FrameworkState kUp{true, true};
    EXPECT_EQ(At(m_kStates, "loading10"), kDown);
    EXPECT_EQ(At(m_kStates, "init7"), kDown);
    EXPECT_EQ(At(m_kStates, "init8"), kUp);
    EXPECT_EQ(At(m_kStates, "terminate11"), kUp);
    EXPECT_EQ(At(m_kStates, "terminate12"), kDown);
    // Nothing else brings the window manager or the sockets up or down.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"init8", "terminate12"}));
    // The framework manager starts in the same step and lets its frameworks go in the
    // same step of the shut-down.
    EXPECT_TRUE(At(m_kQuit, "init7"));
    EXPECT_FALSE(At(m_kQuit, "init8"));
    EXPECT_TRUE(At(m_kHeld, "terminate11"));
    EXPECT_FALSE(At(m_kHeld, "terminate12"));
    // Clipped texts get the UI camera once the fonts are in and give it back with it.
    EXPECT_FALSE(At(m_kClip, "init10"));
    EXPECT_TRUE(At(m_kClip, "init11"));
    EXPECT_TRUE(At(m_kClip, "terminate11"));
    EXPECT_EQ(SpScreenGeometryClip::GetClipCamera(), nullptr);
    EXPECT_NE(kResult.m_kReport.find("Application has no object leaks."), std::string::npos)
        << kResult.m_kReport;
}

bool FailingSockets() {
    return false;
}

TEST_F(WindowFrameworkStartupTest, ASocketLibraryThatCannotStartEndsTheStartUp) {
    const WindowFrameworkSockets kPrevious =
        SetWindowFrameworkSockets({FailingSockets, CleanupWinsock});
    const ProcessEntryResult kResult = Run(1);
    SetWindowFrameworkSockets(kPrevious);
    EXPECT_FALSE(kResult.m_bInitialized);
    EXPECT_EQ(kResult.m_iExitCode, 0);
    EXPECT_TRUE(m_kRecord.Logged("Application Initialize Error!: RkInstance Initialize Fail!"))
        << ::testing::PrintToString(m_kRecord.m_kLog);
    ASSERT_FALSE(m_kRecord.Steps("init").empty());
    EXPECT_EQ(m_kRecord.Steps("init").back(), 7);
    // Neither manager was started; the shut-down still ran in full and left nothing.
    EXPECT_TRUE(Changes().empty());
    EXPECT_TRUE(At(m_kQuit, "terminate1"));
    std::vector<int> kAll(17);
    std::iota(kAll.begin(), kAll.end(), 1);
    EXPECT_EQ(m_kRecord.Steps("terminate"), kAll);
    EXPECT_NE(kResult.m_kReport.find("Application has no object leaks."), std::string::npos)
        << kResult.m_kReport;
}

} // namespace
