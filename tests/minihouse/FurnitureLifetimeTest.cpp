// A furniture item's hours left and durability from its packed expiry date, in the local
// time of a pinned zone.

#include "minihouse/FurnitureLifetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Checks how many hours a packed expiry date has left and what durability percentage follows from
// it. Packed builds the dates, with the year since 2000 in the low byte and month, day, hour and
// minute from bits 8, 13, 19 and 25. The fixture pins TZ to UTC around each test, because the
// dates are read as local time.
std::uint32_t Packed(int year, int month, int day, int hour, int minute) {
    return static_cast<std::uint32_t>((year - 2000) | month << 8 | day << 13 | hour << 19 | minute << 25);
}

class FurnitureLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_bHadZone = zone != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        m_kZone = zone ? zone : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_bHadZone) {
            setenv("TZ", m_kZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    bool m_bHadZone = false;
    std::string m_kZone;
};

} // namespace

TEST_F(FurnitureLifetimeTest, HoursLeftAndTheTwoMarks) {
    // 2026-12-18 05:00:30 UTC.
    const std::time_t now = 1797570030;
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiDate;
        std::uint32_t m_uiHours;
    };
    const Case cases[] = {
        {"never ends", 255, kFurnitureForever},
        {"no date", 0, kFurnitureUndated},
        {"a day and a half", Packed(2026, 12, 19, 17, 0), 36},
        {"rounded toward zero", Packed(2026, 12, 18, 6, 59), 1},
        {"passed", Packed(2026, 12, 18, 4, 0), 0},
        {"this very minute", Packed(2026, 12, 18, 5, 0), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FurnitureHoursLeft(c.m_uiDate, now), c.m_uiHours) << c.m_pcWhat;
    }
    EXPECT_EQ(FurnitureDurabilityPercent(255, now, 720), 100u);
    // 36 hours left of 72 make 50 percent.
    EXPECT_EQ(FurnitureDurabilityPercent(Packed(2026, 12, 19, 17, 0), now, 72), 50u);
    EXPECT_EQ(FurnitureDurabilityPercent(Packed(2026, 12, 19, 17, 0), now, 0), 0u) << "no lifetime";
}
