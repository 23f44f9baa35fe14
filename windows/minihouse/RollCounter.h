#pragma once
// The coin displays of the slot machine: a shown amount rolls toward its target in decimal
// steps, one step a frame, and is written into a row of digit sprites (most significant
// first, frame d showing digit d).

#include <cstdint>
#include <span>

class RkWinSpr;

// One frame's step of `shown` toward `target`: the gap is cut to the largest power of ten
// from 10 to 1000000 that lies below it (a gap of 10 or less is taken whole). The amounts
// are 64-bit throughout, so any gap closes. A negative result becomes 0.
std::int64_t RollCounterStep(std::int64_t shown, std::int64_t target);
// The decimal digits of `value` into `digits`, most significant first: the leading
// positions are 0 and digits that do not fit are dropped.
void CounterDigits(std::int64_t value, std::span<std::uint8_t> digits);
// One frame of a display: the step, then the digits written into the sprites' frames
// (missing sprites skipped). Nothing when shown equals target.
void RollCounter(std::int64_t& shown, std::int64_t target, std::span<RkWinSpr* const> digits);
// The digits of the value written at once (a display snapped to its amount).
void WriteCounter(std::int64_t value, std::span<RkWinSpr* const> digits);
