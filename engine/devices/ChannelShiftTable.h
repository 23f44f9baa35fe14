#pragma once
// How the format converters take 8-bit channel values out of a masked pixel and put
// them back: per channel (red, green, blue, alpha) its mask, the position of its lowest
// bit and the shift that widens it to 8 bits. Widening is by shift alone (a 5-bit 31
// reads as 248); narrowing keeps the top bits. Bump formats use the slots for du, dv,
// nothing and luminance. A missing channel reads as 0 and takes nothing.

#include "engine/core/NiPixelFormat.h"

#include <cstdint>

struct ChannelShiftTable {
    enum Slot : unsigned int { RED = 0, GREEN = 1, BLUE = 2, ALPHA = 3 };

    std::uint32_t m_auiMask[4] = {};
    std::uint8_t m_aucPosition[4] = {};
    // 8 minus the channel's width (negative for channels wider than 8 bits).
    std::int8_t m_acWiden[4] = {8, 8, 8, 8};

    explicit ChannelShiftTable(const NiPixelFormat& format);

    std::uint8_t Get(std::uint32_t pixel, unsigned int slot) const {
        const std::uint32_t value = (pixel & m_auiMask[slot]) >> m_aucPosition[slot];
        const int widen = m_acWiden[slot];
        return static_cast<std::uint8_t>(widen >= 0 ? value << widen : value >> -widen);
    }
    std::uint32_t Put(std::uint8_t value, unsigned int slot) const {
        const int widen = m_acWiden[slot];
        const std::uint32_t bits = widen >= 8 ? 0u
                                              : (widen >= 0 ? std::uint32_t{value} >> widen
                                                            : std::uint32_t{value} << -widen);
        return (bits << m_aucPosition[slot]) & m_auiMask[slot];
    }
    // A whole pixel from four 8-bit values.
    std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
        return Put(r, RED) | Put(g, GREEN) | Put(b, BLUE) | Put(a, ALPHA);
    }
    bool Has(unsigned int slot) const { return m_auiMask[slot] != 0; }
};
