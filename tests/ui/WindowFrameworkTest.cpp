// The window framework's start-up and shut-down: the socket library, the window manager
// and the framework manager come up in this order and stop at the first failure, and go
// down with the framework manager first and the sockets last.

#include "ui/WindowFramework.h"
#include "app/RkFrameMgr.h"
#include "app/RkSocket.h"
#include "tests/ui/WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_kOrder;
bool g_bSocketsStart = true;

bool RecordingStartup() {
    // Logged before the flag is returned, so a start that fails appears in the order too.
    g_kOrder.emplace_back("sockets.start");
    return g_bSocketsStart;
}
void RecordingCleanup() {
    g_kOrder.emplace_back("sockets.cleanup");
}

class OrderFrameWork : public RkFrameWork {
public:
    static const NiRTTI ms_RTTI;
    const NiRTTI* GetType() const override { return &ms_RTTI; }
    void Stop() override {
        g_kOrder.emplace_back("framework.stop");
        RkFrameWork::Stop();
    }
    // The log entry shows that the manager deletes a framework registered with it; the test itself
    // never does.
    ~OrderFrameWork() override { g_kOrder.emplace_back("framework.deleted"); }
};
// The address of this object is the key by which the test starts the framework and looks it up
// again.
const NiRTTI OrderFrameWork::ms_RTTI("OrderFrameWork", &RkFrameWork::ms_RTTI);

class WindowFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinInput();
        g_kOrder.clear();
        g_bSocketsStart = true;
        // The socket functions are process-wide, so the previous pair is kept and put back in
        // TearDown.
        m_kPrevious = SetWindowFrameworkSockets({RecordingStartup, RecordingCleanup});
        // A quit is left pending on purpose. Starting the framework manager clears it, so
        // IsQuitRequested tells later whether that manager was started: false after a full start,
        // still true when an earlier step failed.
        RkFrameMgr::Instance().RequestQuit(0);
    }
    void TearDown() override {
        m_kMgr.Shutdown();
        RkFrameMgr::Instance().Shutdown();
        SetWindowFrameworkSockets(m_kPrevious);
        ResetWinInput();
    }

    WindowFrameworkSockets m_kPrevious{};
    // Constructing it makes it the instance that RkWinMgr::GetInstance returns, which the start-up
    // needs.
    RkWinMgr m_kMgr;
};

TEST_F(WindowFrameworkTest, StartsAllThreeAndStopsThemFrameworksFirstSocketsLast) {
    ASSERT_TRUE(StartupWindowFramework());
    EXPECT_EQ(g_kOrder, std::vector<std::string>{"sockets.start"});
    EXPECT_TRUE(m_kMgr.IsInitialized());
    EXPECT_FALSE(RkFrameMgr::Instance().IsQuitRequested());

    // A running framework and an open window, to see which goes first.
    RkFrameMgr::Instance().Register(new OrderFrameWork());
    ASSERT_TRUE(RkFrameMgr::Instance().Start(&OrderFrameWork::ms_RTTI, nullptr));
    LogWin* pkWin = new LogWin(&g_kOrder, "win");
    ASSERT_TRUE(m_kMgr.Register(pkWin));
    pkWin->Create(0, 0, 10, 10, nullptr, "win", 0);
    ASSERT_TRUE(m_kMgr.Open(pkWin));
    // Drops the start entry and whatever opening the window logged, so the comparison below sees
    // the shut-down alone.
    g_kOrder.clear();
    ShutdownWindowFramework();
    EXPECT_EQ(g_kOrder, (std::vector<std::string>{"framework.stop", "framework.deleted",
                                                  "win:close", "win:destroy", "sockets.cleanup"}));
    EXPECT_FALSE(m_kMgr.IsInitialized());
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), 0u);
    EXPECT_EQ(RkFrameMgr::Instance().GetFrameWork(&OrderFrameWork::ms_RTTI), nullptr);
}

TEST_F(WindowFrameworkTest, ASocketLibraryThatCannotStartLeavesBothManagersAlone) {
    g_bSocketsStart = false;
    EXPECT_FALSE(StartupWindowFramework());
    // The failed start stays the sole entry: no cleanup follows it.
    EXPECT_EQ(g_kOrder, std::vector<std::string>{"sockets.start"});
    EXPECT_FALSE(m_kMgr.IsInitialized());
    EXPECT_TRUE(RkFrameMgr::Instance().IsQuitRequested());
}

TEST(WindowFrameworkNoManagerTest, WithoutAWindowManagerTheFrameworkManagerIsNotStarted) {
    // This test uses no fixture, because the fixture's member would itself be the window manager
    // that has to be absent here.
    ASSERT_EQ(RkWinMgr::GetInstance(), nullptr);
    RkFrameMgr::Instance().RequestQuit(0);
    EXPECT_FALSE(StartupWindowFramework());
    EXPECT_TRUE(RkFrameMgr::Instance().IsQuitRequested());
    // The default socket functions: started once, cleaned up by the shut-down.
    EXPECT_TRUE(IsWinsockStarted());
    // The sockets came up before the missing manager stopped the start-up, and they stay up. A
    // caller must therefore shut down even after a failed start.
    ShutdownWindowFramework();
    EXPECT_FALSE(IsWinsockStarted());
}

} // namespace
