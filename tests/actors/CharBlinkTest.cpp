// The eye blink: two to four seconds open, just over 120 ms closed, closed while sitting
// or dead, and started again after a model load.

#include "actors/Char.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t g_uiCharBlinkTick = 0;
std::uint32_t CharBlinkTick() {
    return g_uiCharBlinkTick;
}

class CharBlinkProbe : public Char {
public:
    void SetCode(std::int32_t code) { m_iCurrentCode = code; }
};

class CharBlinkTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetTickSource(&CharBlinkTick); }
    void TearDown() override { platform::SetTickSource(nullptr); }
    // The blink state after a frame at `tick`.
    int At(std::uint32_t tick) {
        g_uiCharBlinkTick = tick;
        m_kChar.UpdateBlink();
        return m_kChar.GetBlinkState();
    }
    CharBlinkProbe m_kChar;
};

TEST_F(CharBlinkTest, EyesCloseEveryTwoToFourSecondsForJustOver120Ms) {
    // The first frame only starts the clock.
    EXPECT_EQ(At(10000), 0);
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t opened = g_uiCharBlinkTick;
        SCOPED_TRACE(round);
        EXPECT_EQ(At(opened + 2000), 0) << "never before two seconds";
        EXPECT_EQ(At(opened + 4001), 1) << "always after four";
        const std::uint32_t closed = g_uiCharBlinkTick;
        EXPECT_EQ(At(closed + 120), 1);
        EXPECT_EQ(At(closed + 121), 0);
    }
}

TEST_F(CharBlinkTest, SittingOrDeadCharKeepsItsEyesClosedAndResetStartsOver) {
    EXPECT_EQ(At(5000), 0);
    for (const std::int32_t code : {401000, 501000}) {
        SCOPED_TRACE(code);
        m_kChar.SetCode(code);
        EXPECT_EQ(At(5001), 1);
        EXPECT_EQ(At(9000), 1) << "no opening while the action lasts";
    }
    m_kChar.SetCode(101000);
    EXPECT_EQ(At(9200), 0);

    // A reset opens the eyes and counts the open time from now.
    g_uiCharBlinkTick = 9100;
    EXPECT_EQ(At(9300), 0);
    EXPECT_EQ(At(14000), 1);
    g_uiCharBlinkTick = 20000;
    m_kChar.ResetBlink();
    EXPECT_EQ(m_kChar.GetBlinkState(), 0);
    EXPECT_EQ(m_kChar.GetShape().GetEyeFlags(), 17) << "the closed frame counts as shown";
    EXPECT_EQ(At(21999), 0);
    EXPECT_EQ(At(24001), 1);
}

} // namespace
