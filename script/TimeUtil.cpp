/*
 * Turns seconds into whole minutes, hours or days through one shared, saturating division, and
 * range-checks the fields of a calendar record.
 */
#include "script/TimeUtil.h"

#include <cmath>
#include <limits>

namespace {

std::int32_t WholeUnits(double dSeconds, double dDivisor) {
    // Cuts toward zero: 90000 seconds over 3600 give 25, and -90 over 60 gives -1.
    const double dQuotient = std::trunc(dSeconds / dDivisor);
    // Not a number would pass both bound tests below, and converting it to an integer is
    // undefined, so it leaves here.
    if (std::isnan(dQuotient)) {
        return 0;
    }
    if (dQuotient >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (dQuotient <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(dQuotient);
}

bool InRange(std::int32_t iValue, std::int32_t iLow, std::int32_t iHigh) {
    return iValue >= iLow && iValue <= iHigh;
}

} // namespace

std::int32_t SecondsToMinutes(double dSeconds) {
    return WholeUnits(dSeconds, 60.0);
}

std::int32_t SecondsToHours(double dSeconds) {
    return WholeUnits(dSeconds, 3600.0);
}

std::int32_t SecondsToDays(double dSeconds) {
    return WholeUnits(dSeconds, 86400.0);
}

bool IsValidDateTime(const CalendarTime* pkTime) {
    return pkTime && InRange(pkTime->m_iSecond, 0, 59) && InRange(pkTime->m_iMinute, 0, 59) &&
           InRange(pkTime->m_iHour, 0, 23) && InRange(pkTime->m_iDay, 1, 31) &&
           InRange(pkTime->m_iMonth, 0, 11) && InRange(pkTime->m_iWeekDay, 0, 6) &&
           InRange(pkTime->m_iYearDay, 0, 365);
}
