/*
 * Unpacks the calendar body into the shared instance and stamps it with both of the caller's
 * clocks.
 */
#include "game/ServerCalendar.h"

#include "data/ByteFields.h"

ServerCalendar& ServerCalendar::Instance() {
    static ServerCalendar s_kCalendar;
    return s_kCalendar;
}

void ServerCalendar::Read(const std::uint8_t* pucBody, float fFrameTime, double dCounterSeconds) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        m_aiFields[i] = GetI32(pucBody + i * 4);
    }
    // The last byte, at offset 36, is signed: 0xFF reads as -1.
    m_cGmtOffset = static_cast<std::int8_t>(pucBody[kFieldCount * 4]);
    m_fArrivalFrameTime = fFrameTime;
    m_dArrivalCounter = dCounterSeconds;
    m_bSet = true;
}
