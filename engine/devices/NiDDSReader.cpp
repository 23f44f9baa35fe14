/*
 * Decodes DirectDraw Surface textures into pixel data with their faces and mipmap levels.
 * ParseHeader settles the file format and the output format, using ParseMasks for plain RGB data;
 * ReadFile then sizes the file's content, obtains an image and calls ReadLevel for each level of
 * each face. When the two formats match, levels are copied as they are; otherwise ReadLevel
 * reorders or widens the channels. The parsed layout and the scratch buffer live in members, so
 * each public read holds the lock from parsing to its last use of them.
 */
#include "engine/devices/NiDDSReader.h"

#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiImageInput.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
constexpr std::uint32_t kFlagsRequired = 0x1007; // caps, height, width, pixel format
constexpr std::uint32_t kFlagDepth = 0x800000;
constexpr std::uint32_t kPixelAlpha = 0x1;
constexpr std::uint32_t kPixelFourCC = 0x4;
constexpr std::uint32_t kPixelRGB = 0x40;
constexpr std::uint32_t kCapsComplex = 0x8;
constexpr std::uint32_t kCapsTexture = 0x1000;
constexpr std::uint32_t kCapsMipmap = 0x400000;
constexpr std::uint32_t kCaps2CubeMap = 0x200;
// One bit for each of the six cube faces, bits 10 to 15; a cube map must have them all.
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kCaps2Volume = 0x200000;

// Puts the first character in the lowest byte, the way a little-endian read delivers the code:
// "DXT1" becomes 0x31545844.
constexpr std::uint32_t FourCC(const char (&text)[5]) {
    return std::uint32_t(std::uint8_t(text[0])) | (std::uint32_t(std::uint8_t(text[1])) << 8) |
           (std::uint32_t(std::uint8_t(text[2])) << 16) |
           (std::uint32_t(std::uint8_t(text[3])) << 24);
}

// Shifts the mask down to bit 0 and tests that adding one carries through the whole run. 0xF800
// becomes 0x1F, and 0x1F & 0x20 is 0, so it passes; 0x5 fails because 5 & 6 is 4. Zero, an absent
// channel, returns early because shifting by its 32 trailing zeros would be undefined.
bool ContiguousMask(std::uint32_t mask) {
    if (mask == 0) {
        return true;
    }
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}
} // namespace

std::uint8_t NiDDSReader::Channel::Widen(std::uint32_t pixel) const {
    if (m_uiBits == 0) {
        return 0;
    }
    // The mask is built in 64 bits because a channel may be 32 bits wide, and shifting a 32-bit
    // one by 32 is undefined.
    const std::uint32_t value = (pixel >> m_uiShift) & ((std::uint64_t{1} << m_uiBits) - 1);
    // Wide channels keep their top eight bits: a 10-bit 1023 becomes 255.
    if (m_uiBits >= 8) {
        return static_cast<std::uint8_t>(value >> (m_uiBits - 8));
    }
    // The value in the top bits, its own bits repeated below: 5-bit 31 gives 255.
    std::uint32_t result = value << (8 - m_uiBits);
    // The filled part doubles on each pass, so even one bit spreads over the byte: 1 gives 128,
    // then 192, 240 and 255. A 5-bit 16 gives 128, then 132 after a single pass.
    for (std::uint32_t filled = m_uiBits; filled < 8; filled *= 2) {
        result |= result >> filled;
    }
    return static_cast<std::uint8_t>(result);
}

bool NiDDSReader::CanReadFile(const char* extension) const {
    return NiImageInput::ExtensionIs(extension, ".dds");
}

// Reads the bit count and four masks, 20 bytes in all, the same amount ParseHeader skips for
// FourCC files. Either path must leave the input at the caps fields.
bool NiDDSReader::ParseMasks(NiImageInput& input, std::uint32_t pixelFlags) {
    if (!input.ReadU32(m_uiBitCount) || !input.ReadU32(m_auiMasks[0]) ||
        !input.ReadU32(m_auiMasks[1]) || !input.ReadU32(m_auiMasks[2]) ||
        !input.ReadU32(m_auiMasks[3])) {
        return false;
    }
    // Without the alpha flag the fourth mask has no meaning; clearing it keeps stray bits out of
    // the overlap test and makes ReadLevel write opaque alpha.
    if ((pixelFlags & kPixelAlpha) == 0) {
        m_auiMasks[3] = 0;
    }
    if (m_uiBitCount != 16 && m_uiBitCount != 24 && m_uiBitCount != 32) {
        return false;
    }
    // Each channel one run of bits inside the pixel, no two sharing a bit.
    std::uint32_t seen = 0;
    // Computed in 64 bits so that a 32-bit pixel gives a full mask without an undefined shift.
    const std::uint64_t inside = (std::uint64_t{1} << m_uiBitCount) - 1;
    for (unsigned int i = 0; i < 4; ++i) {
        const std::uint32_t mask = m_auiMasks[i];
        if (!ContiguousMask(mask) || (mask & ~inside) != 0 || (mask & seen) != 0) {
            return false;
        }
        seen |= mask;
        m_akChannels[i].m_uiShift = mask ? std::countr_zero(mask) : 0;
        m_akChannels[i].m_uiBits = std::popcount(mask);
    }
    m_kFileFormat =
        NiPixelFormat::CreateFromRGBAMasks(static_cast<std::uint8_t>(m_uiBitCount), m_auiMasks[0],
                                           m_auiMasks[1], m_auiMasks[2], m_auiMasks[3]);
    // 32-bit pixels become RGBA32 even without an alpha mask, which lets ReadLevel convert them in
    // place. 16-bit pixels get a fourth byte only if they have alpha.
    if (m_uiBitCount == 24 || (m_uiBitCount == 16 && m_auiMasks[3] == 0)) {
        m_kOutputFormat = NiPixelFormat::RGB24;
    } else {
        m_kOutputFormat = NiPixelFormat::RGBA32;
    }
    return true;
}

// Consumes the magic and the 124-byte header, 128 bytes in all, leaving the input at the first
// level. Reads and skips must keep adding up to that, or the pixel data would be read from the
// wrong place.
bool NiDDSReader::ParseHeader(NiImageInput& input) {
    input.SetSwap(false);
    std::uint32_t magic = 0;
    if (!input.ReadU32(magic)) {
        return false;
    }
    // The magic is read unswapped first; finding it reversed turns swapping on for the header
    // values that follow.
    if (magic == __builtin_bswap32(MAGIC)) {
        input.SetSwap(true);
    } else if (magic != MAGIC) {
        return false;
    }
    std::uint32_t size = 0, flags = 0, pitch = 0, depth = 0, mipmaps = 0;
    // The pitch is read only to move past it; level sizes are computed from the dimensions. A
    // depth is refused only when its flag is set and it is not zero.
    if (!input.ReadU32(size) || size != HEADER_SIZE || !input.ReadU32(flags) ||
        (flags & kFlagsRequired) != kFlagsRequired || !input.ReadU32(m_uiHeight) ||
        !input.ReadU32(m_uiWidth) || !input.ReadU32(pitch) || !input.ReadU32(depth) ||
        ((flags & kFlagDepth) != 0 && depth != 0) || !input.ReadU32(mipmaps) || !input.Skip(44)) {
        return false;
    }
    if (!NiImageInput::SizeAllowed(m_uiWidth, m_uiHeight)) {
        return false;
    }
    std::uint32_t pixelSize = 0, pixelFlags = 0, fourCC = 0;
    if (!input.ReadU32(pixelSize) || !input.ReadU32(pixelFlags) || !input.ReadU32(fourCC)) {
        return false;
    }
    if (pixelFlags & kPixelFourCC) {
        static const std::pair<std::uint32_t, NiPixelFormat> kFourCCs[] = {
            {FourCC("DXT1"), NiPixelFormat::DXT1}, {FourCC("DXT3"), NiPixelFormat::DXT3},
            {FourCC("DXT5"), NiPixelFormat::DXT5}, {111, NiDevPixelFormat::R16F},
            {112, NiDevPixelFormat::RG16F},        {113, NiDevPixelFormat::RGBA16F},
            {114, NiDevPixelFormat::R32F},         {115, NiDevPixelFormat::RG32F},
            {116, NiDevPixelFormat::RGBA32F},
        };
        bool known = false;
        for (const auto& [code, format] : kFourCCs) {
            if (code == fourCC) {
                m_kFileFormat = format;
                known = true;
            }
        }
        if (!known || !input.Skip(20)) {
            return false;
        }
        // Equal formats make ReadLevel copy the data untouched. The bit count is cleared because
        // the reader may still hold the one of an earlier file with masks.
        m_kOutputFormat = m_kFileFormat;
        m_uiBitCount = 0;
    } else if (pixelFlags & kPixelRGB) {
        if (!ParseMasks(input, pixelFlags)) {
            return false;
        }
    } else {
        return false;
    }
    std::uint32_t caps = 0, caps2 = 0;
    if (!input.ReadU32(caps) || !input.ReadU32(caps2) || !input.Skip(12)) {
        return false;
    }
    if ((caps & (kCapsComplex | kCapsMipmap | kCapsTexture)) == 0 || (caps2 & kCaps2Volume)) {
        return false;
    }
    m_uiFaces = 1;
    if (caps2 & kCaps2CubeMap) {
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) {
            return false;
        }
        m_uiFaces = 6;
    }
    // A count of 0 with both caps bits set still means mipmapped: it stays 0 in m_uiLevels, passes
    // the limit below, and ReadFile replaces it with the full chain.
    m_bMipmapped = (caps & kCapsComplex) && (caps & kCapsMipmap) && mipmaps != 1;
    m_uiLevels = m_bMipmapped ? mipmaps : 1;
    // A chain longer than halving down to 1 x 1 describes levels that cannot exist.
    return m_uiLevels <= NiPixelData::ComputeMipmapLevels(m_uiWidth, m_uiHeight);
}

bool NiDDSReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return false;
    }
    info.m_kFormat = m_kOutputFormat;
    info.m_uiWidth = m_uiWidth;
    info.m_uiHeight = m_uiHeight;
    info.m_bMipmapped = m_bMipmapped;
    info.m_uiFaces = m_uiFaces;
    return true;
}

// The size is that of the level in the output format. It equals the bytes in the file except for
// 16-bit pixels, which grow to 3 or 4 bytes each.
bool NiDDSReader::ReadLevel(NiImageInput& input, std::uint8_t* out, std::uint32_t width,
                            std::uint32_t height, std::uint32_t size) {
    if (m_kOutputFormat == m_kFileFormat) {
        return input.Read(out, size);
    }
    const std::size_t pixels = std::size_t{width} * height;
    if (m_uiBitCount == 24) {
        if (!input.Read(out, size)) {
            return false;
        }
        // Red in the third byte means the file stores B, G, R; swapping the outer bytes gives R,
        // G, B.
        if (m_auiMasks[0] == 0xFF0000) {
            for (std::size_t i = 0; i < pixels; ++i) {
                std::swap(out[3 * i], out[3 * i + 2]);
            }
        }
        return true;
    }
    const std::uint32_t fileBytes = m_uiBitCount / 8;
    const std::uint32_t outBytes = m_kOutputFormat.GetBitsPerPixel() / 8;
    const std::uint8_t* in = out;
    // Two-byte pixels go through the scratch buffer because the wider output would overwrite input
    // not yet read.
    if (fileBytes == 2) {
        m_kBuffer.resize(pixels * 2);
        if (!input.Read(m_kBuffer.data(), m_kBuffer.size())) {
            return false;
        }
        in = m_kBuffer.data();
    } else if (!input.Read(out, size)) {
        return false;
    }
    // Rebuilt in place for 32 bits: each pixel is read before it is written.
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixels are assembled from bytes, lowest first, so the result does not depend on the
        // machine's byte order.
        std::uint32_t pixel = in[i * fileBytes] | (in[i * fileBytes + 1] << 8);
        if (fileBytes == 4) {
            pixel |= (std::uint32_t{in[i * 4 + 2]} << 16) | (std::uint32_t{in[i * 4 + 3]} << 24);
        }
        std::uint8_t* to = out + i * outBytes;
        to[0] = m_akChannels[0].Widen(pixel);
        to[1] = m_akChannels[1].Widen(pixel);
        to[2] = m_akChannels[2].Widen(pixel);
        if (outBytes == 4) {
            to[3] = m_auiMasks[3] ? m_akChannels[3].Widen(pixel) : 255;
        }
    }
    return true;
}

NiPixelDataPtr NiDDSReader::ReadFile(NiBinaryStream& file, NiPixelData* existing) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return nullptr;
    }
    // What the file must hold: every level of every face, rows without padding.
    const std::uint32_t levels =
        m_uiLevels == 0 ? NiPixelData::ComputeMipmapLevels(m_uiWidth, m_uiHeight) : m_uiLevels;
    const NiPixelFormat& stored = m_kFileFormat;
    std::uint64_t faceBytes = 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
        // Sizes use the file's format, not the output's: a 4 x 4 level of 16-bit pixels takes 32
        // bytes here but 48 as RGB24. Each side stops at 1, so 8 x 2 continues as 4 x 1, 2 x 1 and
        // 1 x 1.
        faceBytes += NiPixelData::ComputeLevelSize(std::max(m_uiWidth >> level, 1u),
                                                   std::max(m_uiHeight >> level, 1u), stored);
    }
    if (!input.MayHold(faceBytes * m_uiFaces)) {
        return nullptr;
    }
    NiPixelDataPtr image = NiImageInput::ReuseOrCreate(existing, m_uiWidth, m_uiHeight,
                                                       m_kOutputFormat, levels, m_uiFaces);
    if (!image) {
        return nullptr;
    }
    // The file stores the whole chain of one face before the next face, so the loops must stay
    // nested this way.
    for (std::uint32_t face = 0; face < m_uiFaces; ++face) {
        for (std::uint32_t level = 0; level < levels; ++level) {
            if (!ReadLevel(input, image->GetPixels(level, face), image->GetWidth(level),
                           image->GetHeight(level), image->GetSizeInBytes(level))) {
                return nullptr;
            }
        }
    }
    return image;
}
