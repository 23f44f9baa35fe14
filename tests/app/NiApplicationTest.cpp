// The engine application without a window: the frame limiter over a scripted clock, the
// frame-rate metrics, the default camera and the window procedure.

#include "app/NiApplication.h"
#include "engine/core/NiSystem.h"
#include "platform/Clock.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the application on time that moves only when a test moves it. SetUp makes the platform
// clock read this variable, a test calls Advance and then MeasureTime or OnIdle, and TearDown
// takes the fake away again. The seconds source, the message queue and the keyboard focus outlive
// a single test, so whoever changes them has to put them back. The tests that need no time check
// the default camera, the window messages and the way keyboard input takes.
double g_dNow = 0.0;
double FakeSeconds() {
    return g_dNow;
}

class NiApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiGetElapsedSeconds(); // the engine clock's origin is taken before the fake runs
        m_dOrigin = platform::MonotonicSeconds();
        // The engine clock is a float of seconds since its origin: 100 s keeps a step of
        // 1e-5 s, where past 1024 s (earlier tests of a slow run add to the offset) one
        // step is 1.2e-4 s and a 12-ms frame no longer measures to within 1e-4.
        g_dNow = m_dOrigin + 100.0;
        platform::SetSecondsSource(&FakeSeconds);
        m_fBase = NiGetElapsedSeconds();
    }
    void TearDown() override {
        platform::SetSecondsSource(nullptr);
        // Messages still queued here would otherwise be met by a later test that peeks or
        // processes messages.
        platform::ClearWindowMessages();
    }
    void Advance(double seconds) { g_dNow += seconds; }

    double m_dOrigin = 0.0;
    float m_fBase = 0.0f;
};

TEST_F(NiApplicationTest, FrameLimiterKeepsTenMillisecondsBetweenFrames) {
    NiApplication app("test", 640, 480);
    EXPECT_FALSE(app.MeasureTime()) << "the first call starts the clock";
    Advance(0.012);
    ASSERT_TRUE(app.MeasureTime());
    EXPECT_NEAR(app.GetFrameTime(), 0.012f, 1e-4f);
    Advance(0.004);
    EXPECT_FALSE(app.MeasureTime()) << "4 ms later: no frame";
    EXPECT_NEAR(app.GetFrameTime(), 0.012f, 1e-4f) << "the delta keeps its old value";
    // 4 ms of the 10 ms are used, so about 6 ms remain.
    EXPECT_GT(app.GetTimeUntilNextFrame(), 0.005);
    Advance(0.007);
    // 4 ms and 7 ms make 11 ms since the last frame. The refused call must not move the start of
    // the interval, or these 7 ms alone would be refused too.
    EXPECT_TRUE(app.MeasureTime());
    EXPECT_NEAR(app.GetFrameTime(), 0.011f, 1e-4f);
    // A clock that runs backwards adds nothing.
    const float accumulated = app.GetAccumTime();
    Advance(-5.0);
    EXPECT_FALSE(app.MeasureTime());
    EXPECT_EQ(app.GetAccumTime(), accumulated);
    // The backward reading has become the new reference, so 20 ms later a frame runs and adds 0.02
    // s. Measured from the old reference, the clock would still be almost 5 s behind.
    Advance(0.02);
    EXPECT_TRUE(app.MeasureTime());
    EXPECT_NEAR(app.GetAccumTime() - accumulated, 0.02f, 1e-4f);
}

TEST_F(NiApplicationTest, NvperfRunsFramesWhenTheClockStands) {
    NiApplication app("test", 640, 480);
    app.SetNVPerfHUD(true);
    app.MeasureTime();
    Advance(0.02);
    ASSERT_TRUE(app.MeasureTime());
    const float accumulated = app.GetAccumTime();
    EXPECT_TRUE(app.MeasureTime()) << "no time passed: a frame at once";
    EXPECT_EQ(app.GetAccumTime(), accumulated) << "without bookkeeping";
}

TEST_F(NiApplicationTest, MetricsWriteTheRateIntoPaneZero) {
    NiApplication app("test", 640, 480, 0, 1);
    app.GetAppWindow()->ShowStatusBar(false);
    app.MeasureTime();
    app.UpdateMetrics(); // first call: countdown starts at 1
    EXPECT_EQ(app.GetAppWindow()->GetStatusText(0), "fps: 0.0");
    for (int i = 0; i < 30; ++i) {
        // 20 ms is above the 10 ms limit, so each OnIdle counts a frame: 30 frames in 0.6 s give
        // the 50.0 expected below.
        Advance(0.02);
        app.OnIdle(); // no renderer: the frame skeleton does nothing but count
    }
    ASSERT_EQ(app.GetFrameCount(), 30u);
    // After the first write the text is renewed on the 30th call, so 29 calls must leave the old
    // rate standing.
    for (int i = 0; i < 29; ++i) {
        app.UpdateMetrics();
    }
    EXPECT_EQ(app.GetAppWindow()->GetStatusText(0), "fps: 0.0") << "not yet";
    app.UpdateMetrics();
    EXPECT_EQ(app.GetAppWindow()->GetStatusText(0), "fps: 50.0");
    EXPECT_NEAR(app.GetFrameRate(), 50.0f, 0.01f);
}

TEST_F(NiApplicationTest, DefaultCameraAndScene) {
    NiApplication app("", 640, 480);
    EXPECT_EQ(app.GetAppWindow()->GetTitle(), "Lodestar Application");
    ASSERT_TRUE(app.CreateCamera());
    const NiFrustum& frustum = app.GetCamera()->GetViewFrustum();
    // The half angle is 10 degrees: top is about 0.1763 and right, 4/3 of it, about 0.2351.
    const float top = std::tan(10.0f * 3.14159265f / 180.0f);
    EXPECT_FLOAT_EQ(frustum.m_fTop, top);
    EXPECT_FLOAT_EQ(frustum.m_fBottom, -top);
    EXPECT_FLOAT_EQ(frustum.m_fRight, top * 1.3333334f);
    EXPECT_FLOAT_EQ(frustum.m_fLeft, -frustum.m_fRight);
    EXPECT_EQ(frustum.m_fNear, 1.0f);
    EXPECT_EQ(frustum.m_fFar, 1000.0f);
    EXPECT_FALSE(frustum.m_bOrtho);
    ASSERT_TRUE(app.CreateScene());
    EXPECT_NE(app.GetScene(), nullptr);
    EXPECT_FALSE(app.CreateRenderer()) << "no device back end";
    EXPECT_EQ(app.GetLastError(), "DX9 Renderer Creation Failed");
    EXPECT_EQ(NiApplication::GetApplication(), &app);
}

TEST_F(NiApplicationTest, WindowProcedure) {
    NiApplication app("test", 640, 480);
    EXPECT_TRUE(app.WindowProcedure(nullptr, platform::WM_SIZE, platform::SIZE_RESTORED,
                                    platform::MakeLParam(800, 600)));
    EXPECT_EQ(app.GetAppWindow()->GetCurrentWidth(), 800u);
    EXPECT_EQ(app.GetAppWindow()->GetCurrentHeight(), 600u);
    EXPECT_FALSE(app.WindowProcedure(nullptr, platform::WM_PAINT, 0, 0));
    // The destroy message counts as unhandled, yet it still queues the quit message peeked below.
    EXPECT_FALSE(app.WindowProcedure(nullptr, platform::WM_DESTROY, 0, 0));
    platform::WindowMessage message;
    ASSERT_TRUE(platform::PeekWindowMessage(message));
    EXPECT_EQ(message.m_uiMessage, platform::WM_QUIT);
}

class NiApplicationKeyboardTarget : public platform::KeyboardTarget {
public:
    bool OnKeyboardMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
        m_kMessages.push_back(message);
        return true;
    }
    std::vector<std::uint32_t> m_kMessages;
};

TEST_F(NiApplicationTest, KeyboardMessagesGoToTheFocusedControlAndItsForwardsToTheWindow) {
    NiApplication app("test", 640, 480);
    NiApplicationKeyboardTarget control;
    platform::SetKeyboardFocus(&control);
    // Anything the control received while taking the focus is dropped, so that the later
    // comparison sees the posted messages only.
    control.m_kMessages.clear();
    platform::PostWindowMessage(nullptr, platform::WM_CHAR, 'a', 0);
    platform::PostWindowMessage(nullptr, platform::WM_SIZE, platform::SIZE_RESTORED,
                                platform::MakeLParam(800, 600));
    EXPECT_TRUE(app.ProcessMessages());
    EXPECT_TRUE(app.ProcessMessages());
    EXPECT_EQ(control.m_kMessages, std::vector<std::uint32_t>{platform::WM_CHAR});
    EXPECT_EQ(app.GetAppWindow()->GetCurrentWidth(), 800u);
    // What a control sends on reaches the application's window procedure.
    EXPECT_TRUE(platform::SendToMainWindow(platform::WM_SIZE, platform::SIZE_RESTORED,
                                           platform::MakeLParam(320, 200)));
    EXPECT_EQ(app.GetAppWindow()->GetCurrentWidth(), 320u);
    // The control is a local object, so the focus must let go of it before the test returns.
    platform::ResetKeyboardFocusState();
}

} // namespace
