#pragma once
// Writes Windows cursor files (".cur") of one image: monochrome (a 1-bit colour half of
// black and white and the AND mask) or 32-bit (blue, green, red, alpha and the AND mask).
// Pictures are given as RGBA bytes, top row first; a texel with alpha below 128 is
// transparent (its mask bit set).

#include <cstdint>
#include <vector>

struct CurPicture {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint16_t m_usHotSpotX = 0;
    std::uint16_t m_usHotSpotY = 0;
    std::vector<std::uint8_t> m_kRgba;
};

// An opaque texel whose red, green and blue average at least 128 is white, any other
// black. Empty when a side is 0 or above 256 or the texel count does not match.
std::vector<std::uint8_t> WriteMonochromeCur(const CurPicture& kPicture);
// Empty on the same faults.
std::vector<std::uint8_t> WriteColorCur(const CurPicture& kPicture);
