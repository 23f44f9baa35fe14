#pragma once
// The server's calendar time (message 2/73): nine signed 32-bit fields (seconds, minutes,
// hours, day of month, month 0-11, years since 1900, day of week, day of year, summer-time
// flag) and the server's offset from GMT in hours, kept with the frame clock and the
// monotonic clock at its arrival. One process-wide copy, replaced by every 2/73 and kept
// across map changes; the server time window adds the seconds passed since arrival.

#include <array>
#include <cstddef>
#include <cstdint>

class ServerCalendar {
public:
    static constexpr std::size_t kFieldCount = 9;
    static constexpr std::size_t kBodySize = kFieldCount * 4 + 1;

    static ServerCalendar& Instance();

    // Takes the 37 bytes of a 2/73 body.
    void Read(const std::uint8_t* pucBody, float fFrameTime, double dCounterSeconds);
    void Clear() { *this = ServerCalendar(); }

    bool IsSet() const { return m_bSet; }
    const std::array<std::int32_t, kFieldCount>& GetFields() const { return m_aiFields; }
    std::int8_t GetGmtOffset() const { return m_cGmtOffset; }
    float GetArrivalFrameTime() const { return m_fArrivalFrameTime; }
    double GetArrivalCounter() const { return m_dArrivalCounter; }

private:
    std::array<std::int32_t, kFieldCount> m_aiFields{};
    std::int8_t m_cGmtOffset = 0;
    float m_fArrivalFrameTime = 0.0f;
    double m_dArrivalCounter = 0.0;
    bool m_bSet = false;
};
