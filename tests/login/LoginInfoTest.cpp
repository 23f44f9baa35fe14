#include "login/LoginInfo.h"

#include <gtest/gtest.h>

TEST(LoginInfo, ServerTimeBecomesTheClockBase) {
    LoginInfo kInfo;
    kInfo.SetGameClock(1, 30, 15, 100.0f);
    EXPECT_EQ(kInfo.m_fBaseGameSeconds, 5415.0f);
    EXPECT_EQ(kInfo.m_fGameSeconds, 5415.0f);
    EXPECT_EQ(kInfo.m_fBaseRealTime, 100.0f);
    EXPECT_EQ(kInfo.m_ucHour, 1);
    EXPECT_EQ(kInfo.m_ucMinute, 30);
    EXPECT_EQ(kInfo.m_ucSecond, 15);
    kInfo.SetGameClock(255, 255, 255, 0.0f); // whatever the bytes say, no overflow
    EXPECT_EQ(kInfo.m_fBaseGameSeconds, 255.0f + 60 * 255.0f + 3600 * 255.0f);
}
