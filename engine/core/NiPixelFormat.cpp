/*
 * Describes how a pixel's bits divide into channels, and converts between that description,
 * channel masks and the file form. Channels are listed from the lowest bit up, each with a width
 * but no position, so a position is the sum of the widths before it. CreateFromRGBAMasks sorts its
 * masks to establish this order and GetMask relies on it. FromOldFile instead matches older
 * descriptions to predefined formats.
 */
#include "engine/core/NiPixelFormat.h"

#include "engine/core/NiBinaryStream.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

bool NiPixelFormat::IsCompressed() const {
    return m_eFormat == FORMAT_DXT1 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
}

// Bytes per compressed 4 x 4 block; 0 tells the caller that the format has no blocks.
std::uint32_t NiPixelFormat::GetBlockSize() const {
    if (m_eFormat == FORMAT_DXT1) {
        return 8;
    }
    return IsCompressed() ? 16 : 0;
}

// Adds up channel widths until the wanted type turns up; the first match wins, and 0 means there
// is none. With widths 5, 6, 5 the third channel starts at bit 11 and gives 31 << 11 = 0xF800.
std::uint32_t NiPixelFormat::GetMask(std::uint32_t component) const {
    std::uint64_t shift = 0;
    for (const NiComponentSpec& channel : m_akComponents) {
        if (channel.m_eComponent == component) {
            // Channels of a loaded format may claim any width: bits past 32 are not there.
            const std::uint64_t bits = std::min<std::uint64_t>(channel.m_ucBPC, 32);
            // Done in 64 bits because a 32-bit wide channel needs 1 << 32. Starts at bit 32 or
            // beyond give an empty mask, which also keeps the shift in range.
            const std::uint64_t mask =
                shift >= 32 ? 0 : (((std::uint64_t{1} << bits) - 1) << shift);
            auto result = static_cast<std::uint32_t>(mask);
            // For big-endian pixels the mask's bytes are swapped within the pixel's own size: at
            // 16 bits 0xF800 swaps to 0x00F80000, then moves down 16 to 0x00F8. The bounds keep
            // that last shift between 0 and 31.
            if (!GetLittleEndian() && m_ucBitsPerPixel > 0 && m_ucBitsPerPixel <= 32) {
                result = __builtin_bswap32(result) >> (32 - m_ucBitsPerPixel);
            }
            return result;
        }
        shift += channel.m_ucBPC;
    }
    return 0;
}

bool NiPixelFormat::operator==(const NiPixelFormat& other) const {
    if (m_eFormat != other.m_eFormat || m_ucFlags != other.m_ucFlags ||
        m_uiTiling != other.m_uiTiling || m_ucBitsPerPixel != other.m_ucBitsPerPixel) {
        return false;
    }
    // A hint of -1 matches any other, so equality does not carry over: hints 1 and 2 each equal -1
    // but not one another. The extra data is not compared.
    if (m_iRendererHint != -1 && other.m_iRendererHint != -1 &&
        m_iRendererHint != other.m_iRendererHint) {
        return false;
    }
    for (unsigned int i = 0; i < NUM_COMPS; ++i) {
        if (!(m_akComponents[i] == other.m_akComponents[i])) {
            return false;
        }
    }
    return true;
}

// Masks must be unbroken and fill the pixel from bit 0 without gaps, as only their widths are
// kept.
NiPixelFormat NiPixelFormat::CreateFromRGBAMasks(std::uint8_t bitsPerPixel, std::uint32_t red,
                                                 std::uint32_t green, std::uint32_t blue,
                                                 std::uint32_t alpha) {
    NiPixelFormat format(alpha != 0 ? FORMAT_RGBA : FORMAT_RGB, bitsPerPixel);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> masks; // (mask, channel type)
    for (auto [mask, type] :
         {std::pair{red, std::uint32_t{COMP_RED}}, std::pair{green, std::uint32_t{COMP_GREEN}},
          std::pair{blue, std::uint32_t{COMP_BLUE}}, std::pair{alpha, std::uint32_t{COMP_ALPHA}}}) {
        if (mask != 0) {
            masks.emplace_back(mask, type);
        }
    }
    // Puts the lowest mask first. Red 0xF800, green 0x07E0 and blue 0x001F become blue 5, green 6,
    // red 5, from which GetMask works out the same three masks.
    std::stable_sort(masks.begin(), masks.end(), [](const auto& a, const auto& b) {
        return std::countr_zero(a.first) < std::countr_zero(b.first);
    });
    for (unsigned int i = 0; i < masks.size(); ++i) {
        format.m_akComponents[i] =
            NiComponentSpec{masks[i].second, REP_NORM_INT,
                            static_cast<std::uint8_t>(std::popcount(masks[i].first)), 1};
    }
    return format;
}

// An unmatched code, bit count or set of masks leaves the switch and ends as an unknown format.
NiPixelFormat NiPixelFormat::FromOldFile(std::uint32_t format, std::uint32_t bitsPerPixel,
                                         std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                         std::uint32_t alpha) {
    auto masks = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return red == r && green == g && blue == b && alpha == a;
    };
    switch (format) {
    case FORMAT_RGB:
        if (bitsPerPixel == 16 && masks(0xF800, 0x07E0, 0x001F, 0)) {
            return BGR565;
        }
        if (bitsPerPixel == 24 && masks(0x0000FF, 0x00FF00, 0xFF0000, 0)) {
            return RGB24;
        }
        if (bitsPerPixel == 24 && masks(0xFF0000, 0x00FF00, 0x0000FF, 0)) {
            return BGR888;
        }
        break;
    case FORMAT_RGBA:
        if (bitsPerPixel == 16 && masks(0x001F, 0x03E0, 0x7C00, 0x8000)) {
            return RGBA16;
        }
        if (bitsPerPixel == 16 && masks(0x7C00, 0x03E0, 0x001F, 0x8000)) {
            return BGRA16;
        }
        if (bitsPerPixel == 16 && masks(0x0F00, 0x00F0, 0x000F, 0xF000)) {
            return BGRA4444;
        }
        if (bitsPerPixel == 32) {
            // Any 32-bit masks other than this one set are taken as RGBA32, so this case never
            // falls through to unknown.
            return masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000) ? BGRA8888 : RGBA32;
        }
        break;
    case FORMAT_PAL:
        if (bitsPerPixel == 8) {
            return PAL8;
        }
        break;
    case FORMAT_PALALPHA:
        if (bitsPerPixel == 8) {
            return PALA8;
        }
        break;
    // For the block-compressed and bump codes the code alone decides; bit count and masks are
    // ignored.
    case FORMAT_DXT1:
        return DXT1;
    case FORMAT_DXT3:
        return DXT3;
    case FORMAT_DXT5:
        return DXT5;
    case FORMAT_BUMP:
        return BUMP16;
    case FORMAT_BUMPLUMA:
        return BUMPLUMA32;
    default:
        break;
    }
    NiPixelFormat unknown;
    unknown.m_eFormat = FORMAT_UNKNOWN;
    // Capped because the field has 8 bits: 256 would otherwise wrap to 0. The count is kept so
    // that level sizes can still be worked out when it is 8 or more.
    unknown.m_ucBitsPerPixel =
        static_cast<std::uint8_t>(std::min<std::uint32_t>(bitsPerPixel, 255));
    return unknown;
}

// After the first failed read nothing more is read and false is returned, with the format possibly
// half filled. Values are kept as found, which is why GetMask has to cope with odd widths.
bool NiPixelFormat::LoadBinary(NiBinaryStream& stream) {
    std::uint32_t hint = 0;
    bool ok = stream.ReadUInt32(m_eFormat) && stream.ReadUInt8(m_ucBitsPerPixel) &&
              stream.ReadUInt32(hint) && stream.ReadUInt32(m_uiExtraData) &&
              stream.ReadUInt8(m_ucFlags) && stream.ReadUInt32(m_uiTiling);
    // The hint travels as unsigned bits, so 0xFFFFFFFF in the file becomes -1, the value that
    // equality treats as a match for any hint.
    m_iRendererHint = static_cast<std::int32_t>(hint);
    for (NiComponentSpec& channel : m_akComponents) {
        std::uint8_t flag = 0;
        ok = ok && stream.ReadUInt32(channel.m_eComponent) &&
             stream.ReadUInt32(channel.m_eRepresentation) && stream.ReadUInt8(channel.m_ucBPC) &&
             stream.ReadUInt8(flag);
        // Any nonzero byte becomes 1, so saving again writes 1 whatever the file held.
        channel.m_ucSigned = flag != 0 ? 1 : 0;
    }
    return ok;
}

// The fields carry no tags or lengths, so their order and widths must stay the same as in
// LoadBinary.
bool NiPixelFormat::SaveBinary(NiBinaryStream& stream) const {
    bool ok = stream.WriteUInt32(m_eFormat) && stream.WriteUInt8(m_ucBitsPerPixel) &&
              stream.WriteUInt32(static_cast<std::uint32_t>(m_iRendererHint)) &&
              stream.WriteUInt32(m_uiExtraData) && stream.WriteUInt8(m_ucFlags) &&
              stream.WriteUInt32(m_uiTiling);
    for (const NiComponentSpec& channel : m_akComponents) {
        ok = ok && stream.WriteUInt32(channel.m_eComponent) &&
             stream.WriteUInt32(channel.m_eRepresentation) && stream.WriteUInt8(channel.m_ucBPC) &&
             stream.WriteUInt8(channel.m_ucSigned);
    }
    return ok;
}
