/*
 * Turns the 36-byte calendar times of the guild messages into std::tm values and those into text.
 * One range check serves both steps: reading clears its result when the check fails, and
 * formatting tests again, so a time filled in elsewhere is held to the same ranges.
 */
#include "windows/guild/AcademyCalendar.h"

#include "data/ByteFields.h"

#include <vector>

bool IsValidCalendarTime(const std::tm& kTime) {
    return kTime.tm_sec >= 0 && kTime.tm_sec <= 60 && kTime.tm_min >= 0 && kTime.tm_min <= 59 &&
           kTime.tm_hour >= 0 && kTime.tm_hour <= 23 && kTime.tm_mday >= 1 && kTime.tm_mday <= 31 &&
           kTime.tm_mon >= 0 && kTime.tm_mon <= 11 && kTime.tm_year >= 0 && kTime.tm_year <= 1100 &&
           kTime.tm_wday >= 0 && kTime.tm_wday <= 6 && kTime.tm_yday >= 0 && kTime.tm_yday <= 365;
}

bool ReadCalendarTime(const std::uint8_t* pucBytes, std::tm& kTime) {
    kTime = std::tm{};
    if (!pucBytes) {
        return false;
    }
    // The pointers stand in wire order, so field i lies at byte 4 * i; tm_isdst comes last, at
    // byte 32, and has no range check.
    int* const fields[] = {&kTime.tm_sec, &kTime.tm_min, &kTime.tm_hour, &kTime.tm_mday, &kTime.tm_mon,
                           &kTime.tm_year, &kTime.tm_wday, &kTime.tm_yday, &kTime.tm_isdst};
    for (std::size_t i = 0; i < 9; ++i) {
        *fields[i] = static_cast<int>(GetU32(pucBytes + 4 * i));
    }
    if (!IsValidCalendarTime(kTime)) {
        kTime = std::tm{};
        return false;
    }
    return true;
}

std::string FormatCalendarTime(const std::tm& kTime, const char* pcFormat, std::size_t uiLimit) {
    if (!pcFormat || uiLimit == 0 || !IsValidCalendarTime(kTime)) {
        return std::string();
    }
    std::vector<char> text(uiLimit, '\0');
    // strftime returns 0 when the text and its terminator do not fit; building the string from
    // that length gives an empty string, whatever the buffer then holds.
    const std::size_t length = std::strftime(text.data(), text.size(), pcFormat, &kTime);
    return std::string(text.data(), length);
}
