#include "game/ServerCalendar.h"

ServerCalendar& ServerCalendar::Instance() {
    static ServerCalendar s_kCalendar;
    return s_kCalendar;
}

void ServerCalendar::Read(const std::uint8_t* pucBody, float fFrameTime, double dCounterSeconds) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::uint8_t* pucField = pucBody + i * 4;
        m_aiFields[i] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(pucField[0]) | static_cast<std::uint32_t>(pucField[1]) << 8 |
            static_cast<std::uint32_t>(pucField[2]) << 16 |
            static_cast<std::uint32_t>(pucField[3]) << 24);
    }
    m_cGmtOffset = static_cast<std::int8_t>(pucBody[kFieldCount * 4]);
    m_fArrivalFrameTime = fFrameTime;
    m_dArrivalCounter = dCounterSeconds;
    m_bSet = true;
}
