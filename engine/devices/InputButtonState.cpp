/*
 * Maps a raw axis reading to a fraction from 0 to 1, with a dead band around 0.5, and then onto
 * the mapped range.
 */
#include "engine/devices/InputButtonState.h"

#include <algorithm>

void InputAxisState::SetRaw(std::int32_t raw, bool inverted, float deadBand) {
    StorePrevious();
    m_iRaw = raw;
    // 64-bit arithmetic keeps the difference of two extreme 32-bit limits from overflowing; an
    // empty range leaves the fraction at the middle.
    const std::int64_t range = static_cast<std::int64_t>(m_iRawMax) - m_iRawMin;
    float fraction = 0.5f;
    if (range != 0) {
        std::int64_t position = inverted ? static_cast<std::int64_t>(m_iRawMax) + m_iRawMin - raw
                                         : static_cast<std::int64_t>(raw);
        // Values outside the raw range count as its ends, so the result stays in range.
        float n = static_cast<float>(position - m_iRawMin) / static_cast<float>(range);
        n = std::clamp(n, 0.0f, 1.0f);
        // With a dead band of 0.2 the limits are 0.6 and 0.4; 0.8 becomes 0.2 * 0.5 / 0.4 + 0.5 =
        // 0.75.
        const float upper = 0.5f + 0.5f * deadBand;
        const float lower = 0.5f - 0.5f * deadBand;
        if (n > upper) {
            fraction = (n - upper) * 0.5f / (1.0f - upper) + 0.5f;
        } else if (n < lower) {
            fraction = n / lower * 0.5f;
        }
    }
    const float value = static_cast<float>(m_iLow) +
                        static_cast<float>(static_cast<std::int64_t>(m_iHigh) - m_iLow) * fraction;
    m_iValue = static_cast<std::int32_t>(value);
}
