#pragma once
// The process-wide login information handed from one login framework to the next. So far
// it holds the game clock: the server's time of day taken from its time message and
// advanced from the application's own clock.

#include <cstdint>

class LoginInfo {
public:
    // The process-wide login information.
    static LoginInfo& Instance();

    LoginInfo() = default;

    // Takes the server's time of day and the application's current time as the clock's
    // base.
    void SetGameClock(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                      float fNow);

    std::uint8_t m_ucHour = 0;
    std::uint8_t m_ucMinute = 0;
    std::uint8_t m_ucSecond = 0;
    float m_fBaseGameSeconds = 0.0f; // game seconds at the base moment
    float m_fBaseRealTime = 0.0f;    // the application's time at the base moment
    float m_fGameSeconds = 0.0f;     // seconds into the current game day
};
