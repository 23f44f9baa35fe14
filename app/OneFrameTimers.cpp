/*
 * Keeps a fixed array of 16-bit values behind range-checked access and fills the first from a
 * message body.
 */
#include "app/OneFrameTimers.h"

#include <array>
#include <cstddef>

namespace OneFrameTimers {
namespace {

std::array<std::uint16_t, kCount>& Values() {
    static std::array<std::uint16_t, kCount> values{};
    return values;
}

constexpr std::uint8_t kSetFirstKind = 1;

} // namespace

std::uint16_t Get(int index) {
    return index >= 0 && index < kCount ? Values()[static_cast<std::size_t>(index)] : 0;
}

void Set(int index, std::uint16_t value) {
    if (index >= 0 && index < kCount) {
        Values()[static_cast<std::size_t>(index)] = value;
    }
}

void ClearAll() {
    Values().fill(0);
}

bool ApplyTimerMessage(const std::uint8_t* body, std::size_t size) {
    if (!body || size < 1) {
        return false;
    }
    // Other first bytes count as handled and change nothing, even in a one-byte body.
    if (body[0] != kSetFirstKind) {
        return true;
    }
    if (size < 3) {
        return false;
    }
    // Low byte first: 0x2C then 0x01 gives 0x012C, or 300.
    Set(0, static_cast<std::uint16_t>(body[1] | body[2] << 8));
    return true;
}

} // namespace OneFrameTimers
