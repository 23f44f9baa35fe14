/*
 * Checks the state kept for one axis and one button. An axis maps a raw reading to a target range
 * around a dead band, and both kinds keep the previous value beside the current one, so a press or
 * release is seen by comparing the two.
 */
#include "engine/devices/InputButtonState.h"

#include <gtest/gtest.h>

namespace {

InputAxisState Axis(std::int32_t rawMin, std::int32_t rawMax, std::int32_t low, std::int32_t high) {
    InputAxisState axis;
    axis.SetRawRange(rawMin, rawMax);
    axis.SetMappedRange(low, high);
    return axis;
}

TEST(InputAxisState, MapsWithADeadBandAroundTheCentre) {
    struct Case {
        std::int32_t raw;
        std::int32_t value;
    };
    // The dead band is 0.2 of the half range, and the rest is stretched over the full output, cut
    // toward zero: raw 60 gives (60 - 20) / 80 * 100 = 50, and 99 gives 98.75, so 98.
    const Case cases[] = {
        {0, 0},
        {100, 100},
        {-100, -100},
        {20, 0},
        {-20, 0},
        {21, 1},
        {60, 50},
        {-60, -50},
        {-21, -1},
        {99, 98},
        {-99, -98},
        // Outside the raw range: the ends of the mapped range, never beyond.
        {150, 100},
        {-1000, -100},
    };
    for (const Case& c : cases) {
        InputAxisState axis = Axis(-100, 100, -100, 100);
        axis.SetRaw(c.raw, false, 0.2f);
        EXPECT_EQ(axis.m_iValue, c.value) << c.raw;
        EXPECT_EQ(axis.m_iRaw, c.raw);
    }
}

TEST(InputAxisState, InvertedAxisReadsTheOtherEnd) {
    InputAxisState axis = Axis(-100, 100, -100, 100);
    axis.SetRaw(100, true, 0.2f);
    EXPECT_EQ(axis.m_iValue, -100);
    axis.SetRaw(-60, true, 0.2f);
    EXPECT_EQ(axis.m_iValue, 50);
}

// With equal ends there is no span to divide by, so the middle is used: 255 / 2 cut to 127.
TEST(InputAxisState, EmptyRawRangeReadsTheMiddle) {
    InputAxisState axis = Axis(5, 5, 0, 255);
    axis.SetRaw(5, false, 0.2f);
    EXPECT_EQ(axis.m_iValue, 127);
    axis.SetRaw(1000, false, 0.2f);
    EXPECT_EQ(axis.m_iValue, 127);
}

TEST(InputAxisState, DefaultsAndPreviousValues) {
    InputAxisState axis;
    EXPECT_EQ(axis.m_iRawMin, 0);
    EXPECT_EQ(axis.m_iRawMax, 255);
    EXPECT_EQ(axis.m_iLow, -1);
    EXPECT_EQ(axis.m_iHigh, 1);
    axis.SetRaw(255, false, 0.2f);
    EXPECT_EQ(axis.m_iValue, 1);
    axis.SetRaw(0, false, 0.2f);
    EXPECT_EQ(axis.m_iPrevRaw, 255);
    EXPECT_EQ(axis.m_iPrevValue, 1);
    EXPECT_EQ(axis.m_iValue, -1);
}

TEST(InputButtonState, PressAndReleaseAcrossTwoChanges) {
    InputButtonState button;
    std::uint32_t modifiers = 99;
    EXPECT_FALSE(button.WasPressed(modifiers));
    EXPECT_EQ(modifiers, 0u) << "the out argument is always written";

    button.Press(255, 0x4001);
    EXPECT_TRUE(button.WasPressed(modifiers));
    EXPECT_EQ(modifiers, 0x4001u);
    EXPECT_FALSE(button.WasReleased(modifiers));

    button.Release();
    EXPECT_TRUE(button.WasReleased(modifiers));
    EXPECT_EQ(modifiers, 0u);
    EXPECT_EQ(button.m_uiPrevModifiers, 0x4001u);
    EXPECT_EQ(button.m_ucPrevValue, 255);

    // Copying the current state over the previous one ends the change, so one release is not
    // reported twice.
    button.StorePrevious();
    EXPECT_FALSE(button.WasReleased(modifiers));
}

} // namespace
