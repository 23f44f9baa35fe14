/*
 * Builds each extra format at compile time in two steps. Small helpers describe one channel from
 * its component type, width and representation, and the struct's constants combine up to four of
 * them with a format code and the total bits per pixel. That total has to equal the sum of the
 * channel widths, as nothing here checks it.
 */
#pragma once
// The predefined pixel formats the image readers and the device converter use beyond
// those every library knows: 4-bit palette indices and the floating-point formats that
// DDS files may hold. Native byte order, renderer hint -1, channels from bit 0.

#include "engine/core/NiPixelFormat.h"

#include <cstdint>

namespace NiDevPixelFormatChannels {
constexpr std::uint32_t REP_HALF = 1;
constexpr std::uint32_t REP_FLOAT = 2;
// One 4-bit index can name 16 palette entries, 0 to 15, and two pixels fit in a byte.
constexpr NiPixelFormat::NiComponentSpec Index4 =
    NiPixelFormatChannels::Channel(NiPixelFormat::COMP_INDEX, 4, 1, NiPixelFormat::REP_INDEX);
// The caller picks only the component type; width and representation are fixed together, so a
// 16-bit channel cannot be marked as a 32-bit float by mistake.
constexpr NiPixelFormat::NiComponentSpec Half(std::uint32_t type) {
    return NiPixelFormatChannels::Channel(type, 16, 1, REP_HALF);
}
constexpr NiPixelFormat::NiComponentSpec Float(std::uint32_t type) {
    return NiPixelFormatChannels::Channel(type, 32, 1, REP_FLOAT);
}
} // namespace NiDevPixelFormatChannels

struct NiDevPixelFormat {
    // Format codes not named by NiPixelFormat::Format.
    static constexpr std::uint32_t FORMAT_ONE_CHANNEL = 11;
    static constexpr std::uint32_t FORMAT_TWO_CHANNEL = 12;

    static constexpr NiPixelFormat PAL4{NiPixelFormat::FORMAT_PAL, 4,
                                        NiDevPixelFormatChannels::Index4};
    // Same bits and channel as PAL4, so only the format code tells the two apart.
    static constexpr NiPixelFormat PALA4{NiPixelFormat::FORMAT_PALALPHA, 4,
                                         NiDevPixelFormatChannels::Index4};
    static constexpr NiPixelFormat R16F{FORMAT_ONE_CHANNEL, 16,
                                        NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_RED)};
    // 32 bits per pixel, as R32F also has: the pixel size alone does not identify a format, the
    // code and the channels are needed too.
    static constexpr NiPixelFormat RG16F{FORMAT_TWO_CHANNEL, 32,
                                         NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_RED),
                                         NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_GREEN)};
    // 4 channels of 16 bits make 64: red takes bits 0-15, green 16-31, blue 32-47 and alpha 48-63.
    static constexpr NiPixelFormat RGBA16F{
        NiPixelFormat::FORMAT_RGBA,
        64,
        NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_RED),
        NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_GREEN),
        NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_BLUE),
        NiDevPixelFormatChannels::Half(NiPixelFormat::COMP_ALPHA)};
    static constexpr NiPixelFormat R32F{FORMAT_ONE_CHANNEL, 32,
                                        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_RED)};
    static constexpr NiPixelFormat RG32F{
        FORMAT_TWO_CHANNEL, 64, NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_RED),
        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_GREEN)};
    static constexpr NiPixelFormat RGBA32F{
        NiPixelFormat::FORMAT_RGBA,
        128,
        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_RED),
        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_GREEN),
        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_BLUE),
        NiDevPixelFormatChannels::Float(NiPixelFormat::COMP_ALPHA)};

    // Names the engine's other libraries give differently.
    static constexpr const NiPixelFormat& RGBA5551 = NiPixelFormat::RGBA16;
    // A reference, not a copy, so both names stand for one object.
    static constexpr const NiPixelFormat& BGRA5551 = NiPixelFormat::BGRA16;
    static constexpr const NiPixelFormat& BGRA32 = NiPixelFormat::BGRA8888;
};
