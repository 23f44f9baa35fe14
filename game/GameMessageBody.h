#pragma once
// Reading a message body: whether it holds a layout, and its little-endian fields.

#include "platform/Log.h"

#include <cstddef>
#include <cstdint>

// Whether `pucPayload` of `iLength` bytes holds `uiNeed` bytes; a body too short for its
// layout is logged with its operation's name and dropped.
inline bool MessageBodyHolds(const char* pcOperation, std::int32_t iLength,
                             const std::uint8_t* pucPayload, std::size_t uiNeed) {
    if (pucPayload && iLength >= 0 && static_cast<std::size_t>(iLength) >= uiNeed) {
        return true;
    }
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return false;
}

inline std::uint16_t BodyU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t BodyU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
