/*
 * Checks the engine's start-up services: a clock that counts seconds from its first call, a
 * replaceable message-box hook, and an init/shutdown pair that runs the installed log behaviour
 * once per cycle. All of this is process-wide state, so tests that swap the presenter, the hook or
 * the log behaviour put the default back before they end, and leave the system shut down.
 */
#include "engine/core/NiSystem.h"
#include "engine/core/NiLog.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// FakeSeconds reads this, so a test moves time by writing here.
double g_fakeSeconds = 0.0;
double FakeSeconds() {
    return g_fakeSeconds;
}

// The clock's origin is set by the first call in the process, so this runs in a fresh
// process of its own.
TEST(NiGetElapsedSecondsDeathTest, StartsAtZeroAndNeverGoesBack) {
    // The threadsafe style runs the test binary again for the child instead of only forking, so no
    // earlier call can have fixed the clock's origin.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed EXPECTs inside the child would not reach the parent, so the three results travel in
    // the exit code.
    EXPECT_EXIT(
        {
            platform::SetSecondsSource(&FakeSeconds);
            g_fakeSeconds = 86400.0 * 365; // far from 0, where float alone would be coarse
            const bool first = NiGetElapsedSeconds() == 0.0f;
            g_fakeSeconds += 2.5;
            const bool later = NiGetElapsedSeconds() == 2.5f;
            platform::SetSecondsSource(nullptr);
            float previous = NiGetElapsedSeconds();
            bool monotonic = true;
            for (int i = 0; i < 10000; ++i) {
                const float now = NiGetElapsedSeconds();
                monotonic = monotonic && now >= previous;
                previous = now;
            }
            std::exit(first && later && monotonic ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(NiGetElapsedSeconds, NeverGoesBack) {
    float previous = NiGetElapsedSeconds();
    for (int i = 0; i < 10000; ++i) {
        const float now = NiGetElapsedSeconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(NiMessageBoxHook, DefaultShowsThroughThePlatformAndCanBeReplaced) {
    ASSERT_EQ(NiMessageBoxHook, &NiDefaultMessageBox);
    std::string shown;
    // The old presenter must go back before the test returns, because the lambda refers to the
    // local string.
    const platform::MessageBoxPresenter old =
        platform::SetMessageBoxPresenter([&](std::string_view text, std::string_view caption) {
            shown = std::string(caption) + ": " + std::string(text);
        });
    EXPECT_EQ(NiMessageBoxHook("scene.nif", "LoadFail", 0), 0);
    EXPECT_EQ(shown, "LoadFail: scene.nif");
    EXPECT_EQ(NiMessageBoxHook(nullptr, nullptr, 0), 0);
    platform::SetMessageBoxPresenter(old);

    // Static, because a lambda stored in a plain function pointer cannot capture a local counter.
    static int s_calls = 0;
    NiMessageBoxHook = [](const char*, const char*, unsigned int) { return ++s_calls; };
    EXPECT_EQ(NiMessageBoxHook("a", "b", 0), 1);
    NiMessageBoxHook = &NiDefaultMessageBox;
}

class CountingBehavior : public NiLogBehavior {
public:
    void Initialize() override { ++m_iCalls; }
    int m_iCalls = 0;
};

TEST(NiSystem, InitRunsOnceUntilShutdown) {
    CountingBehavior counting;
    NiLogBehavior::Set(&counting);
    NiSystemInit();
    // The system is already up, so Initialize must not run again; only a shutdown makes the next
    // init count.
    NiSystemInit();
    EXPECT_TRUE(NiSystemIsInitialized());
    EXPECT_EQ(counting.m_iCalls, 1);
    NiSystemShutdown();
    EXPECT_FALSE(NiSystemIsInitialized());
    NiSystemShutdown(); // harmless
    NiSystemInit();
    EXPECT_EQ(counting.m_iCalls, 2);
    NiSystemShutdown();
    NiLogBehavior::Set(nullptr);
}

TEST(NiSystem, ThePlainBehaviourOpensNoLog) {
    NiLogBehavior::Set(nullptr);
    NiSystemInit();
    EXPECT_EQ(NiLogGetOpenCount(), 0);
    NiSystemShutdown();

    NiMemoryLogBehavior memory;
    NiLogBehavior::Set(&memory);
    NiSystemInit();
    EXPECT_EQ(NiLogGetOpenCount(), 1);
    NiSystemShutdown();
    EXPECT_EQ(NiLogGetOpenCount(), 0);
    NiLogBehavior::Set(nullptr);
    // Removed only after the shutdown has closed the log, since some platforms refuse to delete an
    // open file.
    std::filesystem::remove(platform::LogFolder() + "NiMemory.log");
}

} // namespace
