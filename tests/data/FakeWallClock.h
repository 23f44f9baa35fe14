#pragma once
// Pins the data models' wall clock and the time zone (UTC) for one test.

#include "data/WallClock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

class FakeWallClock {
public:
    explicit FakeWallClock(std::int64_t now) {
        setenv("TZ", "UTC0", 1);
        tzset();
        ms_iNow = now;
        SetWallClockSource(&Now);
    }
    ~FakeWallClock() { SetWallClockSource(nullptr); }
    FakeWallClock(const FakeWallClock&) = delete;
    FakeWallClock& operator=(const FakeWallClock&) = delete;

    void Set(std::int64_t now) { ms_iNow = now; }
    void Advance(std::int64_t seconds) { ms_iNow += seconds; }
    static std::int64_t Now() { return ms_iNow; }

    // Seconds since 1970 of a UTC date and time.
    static std::int64_t At(int year, int month, int day, int hour = 0, int minute = 0) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        return static_cast<std::int64_t>(timegm(&fields));
    }

private:
    static inline std::int64_t ms_iNow = 0;
};
