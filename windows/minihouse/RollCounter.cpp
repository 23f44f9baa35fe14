/*
 * Rolls a displayed amount toward its target one decimal step per call: RollCounter asks
 * RollCounterStep for the next amount, stores it in the caller's variable and passes it to
 * WriteCounter, which gets the digits from CounterDigits and sets the sprite frames.
 */
#include "windows/minihouse/RollCounter.h"

#include "ui/RkWinSpr.h"

#include <array>

std::int64_t RollCounterStep(std::int64_t shown, std::int64_t target) {
    if (shown == target) {
        return shown;
    }
    // Subtracting as unsigned values keeps the gap exact even between amounts of opposite sign,
    // where signed subtraction could overflow.
    const std::uint64_t uiGap = shown > target ? static_cast<std::uint64_t>(shown) - static_cast<std::uint64_t>(target)
                                               : static_cast<std::uint64_t>(target) - static_cast<std::uint64_t>(shown);
    std::int64_t step = static_cast<std::int64_t>(uiGap);
    // A gap of 2500 closes in two steps of 1000, four of 100 and ten of 10, since a gap of exactly
    // 100 already steps by 10.
    if (uiGap >= 1000001) {
        step = 1000000;
    } else if (uiGap >= 100001) {
        step = 100000;
    } else if (uiGap >= 10001) {
        step = 10000;
    } else if (uiGap >= 1001) {
        step = 1000;
    } else if (uiGap > 100) {
        step = 100;
    } else if (uiGap > 10) {
        step = 10;
    }
    const std::int64_t next = shown > target ? shown - step : shown + step;
    return next < 0 ? 0 : next;
}

void CounterDigits(std::int64_t value, std::span<std::uint8_t> digits) {
    std::uint64_t uiRest = value < 0 ? 0 : static_cast<std::uint64_t>(value);
    // Filled from the last place backwards: 305 in five places gives 0, 0, 3, 0, 5.
    for (std::size_t i = digits.size(); i-- > 0;) {
        digits[i] = static_cast<std::uint8_t>(uiRest % 10);
        uiRest /= 10;
    }
}

void WriteCounter(std::int64_t value, std::span<RkWinSpr* const> digits) {
    std::array<std::uint8_t, 20> aucDigits{};
    const std::size_t uiCount = digits.size() < aucDigits.size() ? digits.size() : aucDigits.size();
    CounterDigits(value, std::span<std::uint8_t>(aucDigits.data(), uiCount));
    for (std::size_t i = 0; i < uiCount; ++i) {
        if (digits[i]) {
            digits[i]->SetFrame(aucDigits[i]);
        }
    }
}

void RollCounter(std::int64_t& shown, std::int64_t target, std::span<RkWinSpr* const> digits) {
    if (shown == target) {
        return;
    }
    shown = RollCounterStep(shown, target);
    WriteCounter(shown, digits);
}
