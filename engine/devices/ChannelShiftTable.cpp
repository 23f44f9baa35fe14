/*
 * Builds the per-channel mask, position and widening shift from a pixel format, once, in the
 * constructor; Get and Put then work from these tables alone.
 */
#include "engine/devices/ChannelShiftTable.h"

#include <bit>

ChannelShiftTable::ChannelShiftTable(const NiPixelFormat& format) {
    const bool bump = format.GetFormat() == NiPixelFormat::FORMAT_BUMP ||
                      format.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA;
    const std::uint32_t types[4] = {
        bump ? std::uint32_t{NiPixelFormat::COMP_OFFSET_U} : std::uint32_t{NiPixelFormat::COMP_RED},
        bump ? std::uint32_t{NiPixelFormat::COMP_OFFSET_V}
             : std::uint32_t{NiPixelFormat::COMP_GREEN},
        bump ? std::uint32_t{NiPixelFormat::COMP_EMPTY} : std::uint32_t{NiPixelFormat::COMP_BLUE},
        bump ? std::uint32_t{NiPixelFormat::COMP_LUMA} : std::uint32_t{NiPixelFormat::COMP_ALPHA}};
    for (unsigned int slot = 0; slot < 4; ++slot) {
        const std::uint32_t mask =
            types[slot] == NiPixelFormat::COMP_EMPTY ? 0 : format.GetMask(types[slot]);
        m_auiMask[slot] = mask;
        // An absent channel keeps position 0 and widening 8, which makes Put give 0.
        if (mask != 0) {
            // A red mask of 0xF800 gives position 11 and, with 5 bits set, widening 3.
            m_aucPosition[slot] = static_cast<std::uint8_t>(std::countr_zero(mask));
            m_acWiden[slot] = static_cast<std::int8_t>(8 - std::popcount(mask));
        }
    }
}
