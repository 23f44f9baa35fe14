#pragma once
// Two timer values that live for one frame: a message sets one while a screen reads its
// connection, the timer windows read it in the same frame's window step, and every screen's
// update clears both at its end. (The kingdom-quest timer's start comes as the first.)

#include <cstddef>
#include <cstdint>

namespace OneFrameTimers {

constexpr int kCount = 2;

// The value at index 0 or 1 (0 for any other index).
std::uint16_t Get(int index);
// Sets the value at index 0 or 1 (nothing for any other index).
void Set(int index, std::uint16_t value);
void ClearAll();

// Message 2/16 as the screens read it: a first byte 1 followed by a 16-bit value sets the
// first value. False for a body too short for what its first byte announces.
bool ApplyTimerMessage(const std::uint8_t* body, std::size_t size);

} // namespace OneFrameTimers
