/*
 * Turns block-compressed pixel data into RGBA bytes, one 4 x 4 tile at a time. Decompress
 * validates the source and walks its faces and levels; DecompressLevel picks the block decoders
 * for the format, lets them fill a tile and copies out the part that lies inside the image. Where
 * a format has a separate alpha block, it comes before the colour block, and the two decoders
 * write different bytes of the same tile. The nibble table must be filled before explicit alpha is
 * decoded, which the constructor takes care of.
 */
#include "engine/devices/NiDXTDecoder.h"

#include "engine/devices/NiDevPixelFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Channels are 32 bits wide so the weighted sums do not wrap: 2 * 248 + 248 is 744, far beyond a
// byte.
struct Rgb {
    std::uint32_t r, g, b;
};

// Assembles the value low byte first whatever the host's byte order: the bytes 00 F8 give 0xF800.
std::uint16_t Read16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Each field is moved to the top of its byte and the low bits stay zero. Full green, 0x07E0,
// shifted right by 3 gives 0xFC, or 252.
Rgb Expand565(std::uint16_t c) {
    return Rgb{static_cast<std::uint32_t>((c >> 8) & 0xF8),
               static_cast<std::uint32_t>((c >> 3) & 0xFC),
               static_cast<std::uint32_t>((c << 3) & 0xF8)};
}

void PutColor(std::uint8_t* pixel, const Rgb& c) {
    pixel[0] = static_cast<std::uint8_t>(c.r);
    pixel[1] = static_cast<std::uint8_t>(c.g);
    pixel[2] = static_cast<std::uint8_t>(c.b);
}

// The four colours of a block in four-colour form (thirds).
void FourColors(const Rgb& c0, const Rgb& c1, Rgb (&colors)[4]) {
    colors[0] = c0;
    colors[1] = c1;
    // With reds of 248 and 0, the two in-between reds are 496 / 3 = 165 and 248 / 3 = 82.
    colors[2] = Rgb{(2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3};
    colors[3] = Rgb{(c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3};
}

} // namespace

void NiDXTDecoder::Initialize() {
    for (unsigned int n = 0; n < 256; ++n) {
        // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255. Byte 0xA3 gives 3 * 17 = 51 for
        // the left pixel and 10 * 17 = 170 for the right.
        m_aaucExpand[n][0] = static_cast<std::uint8_t>((n & 0x0F) * 17);
        m_aaucExpand[n][1] = static_cast<std::uint8_t>((n >> 4) * 17);
    }
}

void NiDXTDecoder::DecodeExplicitAlpha(const std::uint8_t* block, Tile& tile,
                                       const std::uint8_t (&expand)[256][2]) {
    // Two bytes per row, the leftmost pixel in the low nibble of the first byte.
    for (unsigned int i = 0; i < 8; ++i) {
        // Byte i covers pixels 2i and 2i + 1, and the alpha is the fourth byte of each pixel. The
        // last byte fills pixels 14 and 15, at offsets 59 and 63.
        tile[(2 * i) * 4 + 3] = expand[block[i]][0];
        tile[(2 * i + 1) * 4 + 3] = expand[block[i]][1];
    }
}

void NiDXTDecoder::DecodeInterpolatedAlpha(const std::uint8_t* block, Tile& tile,
                                           const std::uint8_t (&)[256][2]) {
    const std::uint32_t a0 = block[0];
    const std::uint32_t a1 = block[1];
    std::uint8_t alphas[8];
    alphas[0] = static_cast<std::uint8_t>(a0);
    alphas[1] = static_cast<std::uint8_t>(a1);
    // The order of the endpoints selects the mode. 200 and 60 give six steps between them, the
    // first (6 * 200 + 60) / 7 = 180. Swapped, they give four steps, the first (4 * 60 + 200) / 5
    // = 88, plus fixed 0 and 255. Equal endpoints take the second mode.
    if (a0 > a1) {
        for (std::uint32_t i = 1; i <= 6; ++i) {
            alphas[i + 1] = static_cast<std::uint8_t>(((7 - i) * a0 + i * a1) / 7);
        }
    } else {
        for (std::uint32_t i = 1; i <= 4; ++i) {
            alphas[i + 1] = static_cast<std::uint8_t>(((5 - i) * a0 + i * a1) / 5);
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Two groups of three bytes, each eight 3-bit indices with the first pixel lowest.
    for (unsigned int group = 0; group < 2; ++group) {
        const std::uint8_t* bytes = block + 2 + 3 * group;
        // The three bytes are joined first because an index can cross a byte boundary: the third
        // pixel uses bits 6 to 8.
        const std::uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
        for (unsigned int i = 0; i < 8; ++i) {
            tile[(group * 8 + i) * 4 + 3] = alphas[(bits >> (3 * i)) & 7];
        }
    }
}

// Uses the four-colour form whatever the endpoint order, unlike the DXT1 decoder, and leaves the
// alpha bytes written by the alpha decoder alone.
void NiDXTDecoder::DecodeColorBlock(const std::uint8_t* block, Tile& tile,
                                    const std::uint8_t (&)[256][2]) {
    Rgb colors[4];
    FourColors(Expand565(Read16(block)), Expand565(Read16(block + 2)), colors);
    for (unsigned int row = 0; row < 4; ++row) {
        const std::uint8_t indices = block[4 + row];
        for (unsigned int x = 0; x < 4; ++x) {
            // Two bits per pixel, the leftmost in the lowest bits: index byte 0xE4 selects colours
            // 0, 1, 2, 3 from left to right.
            PutColor(&tile[(row * 4 + x) * 4], colors[(indices >> (2 * x)) & 3]);
        }
    }
}

void NiDXTDecoder::DecodeColorBlockDXT1(const std::uint8_t* block, Tile& tile,
                                        const std::uint8_t (&)[256][2]) {
    const std::uint16_t v0 = Read16(block);
    const std::uint16_t v1 = Read16(block + 2);
    const Rgb c0 = Expand565(v0);
    const Rgb c1 = Expand565(v1);
    Rgb colors[4];
    std::uint8_t alphas[4] = {255, 255, 255, 255};
    // The packed 16-bit values are compared, not the widened channels. Equal endpoints fall into
    // the three-colour form, where index 3 is transparent.
    if (v0 > v1) {
        FourColors(c0, c1, colors);
    } else {
        colors[0] = c0;
        colors[1] = c1;
        colors[2] = Rgb{(c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2};
        // The transparent texel keeps the average colour.
        colors[3] = colors[2];
        alphas[3] = 0;
    }
    for (unsigned int row = 0; row < 4; ++row) {
        const std::uint8_t indices = block[4 + row];
        for (unsigned int x = 0; x < 4; ++x) {
            const unsigned int index = (indices >> (2 * x)) & 3;
            std::uint8_t* pixel = &tile[(row * 4 + x) * 4];
            PutColor(pixel, colors[index]);
            pixel[3] = alphas[index];
        }
    }
}

void NiDXTDecoder::DecompressLevel(std::uint32_t format, const std::uint8_t* blocks,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint8_t* rgba) const {
    BlockDecoder alpha = nullptr;
    BlockDecoder color = &DecodeColorBlock;
    if (format == NiPixelFormat::FORMAT_DXT1) {
        color = &DecodeColorBlockDXT1;
    } else if (format == NiPixelFormat::FORMAT_DXT3) {
        alpha = &DecodeExplicitAlpha;
    } else {
        // Every format other than DXT1 and DXT3 is decoded as DXT5, so callers must pass only
        // those three.
        alpha = &DecodeInterpolatedAlpha;
    }
    const std::size_t pitch = std::size_t{width} * 4;
    // Needs no clearing: for each block the chosen decoders together write all 64 bytes before any
    // are copied.
    Tile tile;
    for (std::uint32_t by = 0; by < height; by += 4) {
        const std::uint32_t rows = std::min(4u, height - by);
        for (std::uint32_t bx = 0; bx < width; bx += 4) {
            // Edge blocks are stored whole but copied in part. At width 6 the second block starts
            // at 4 and supplies 2 columns; the source pointer still moves past the full block.
            const std::uint32_t columns = std::min(4u, width - bx);
            if (alpha) {
                alpha(blocks, tile, m_aaucExpand);
                blocks += 8;
            }
            color(blocks, tile, m_aaucExpand);
            blocks += 8;
            std::uint8_t* out = rgba + by * pitch + std::size_t{bx} * 4;
            for (std::uint32_t row = 0; row < rows; ++row) {
                std::memcpy(out + row * pitch, &tile[row * 16], columns * 4);
            }
        }
    }
}

NiPixelDataPtr NiDXTDecoder::Decompress(const NiPixelData& source) const {
    const NiPixelFormat& format = source.GetPixelFormat();
    if (!format.IsCompressed() || source.GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    NiPixelDataPtr result =
        new NiPixelData(source.GetWidth(0), source.GetHeight(0), NiPixelFormat::RGBA32,
                        source.GetNumMipmapLevels(), source.GetNumFaces());
    // The new object must really have the requested levels and faces, since the loops below index
    // it by the source's counts.
    if (result->GetNumMipmapLevels() != source.GetNumMipmapLevels() ||
        result->GetNumFaces() != source.GetNumFaces()) {
        return nullptr;
    }
    for (std::uint32_t face = 0; face < source.GetNumFaces(); ++face) {
        for (std::uint32_t level = 0; level < source.GetNumMipmapLevels(); ++level) {
            const std::uint32_t width = source.GetWidth(level);
            const std::uint32_t height = source.GetHeight(level);
            // Checked before decoding because DecompressLevel has no length to test against. Extra
            // source bytes are accepted; a failure at any level discards the whole result.
            if (source.GetSizeInBytes(level) <
                    NiPixelData::ComputeLevelSize(width, height, format) ||
                result->GetWidth(level) != width || result->GetHeight(level) != height) {
                return nullptr;
            }
            DecompressLevel(format.GetFormat(), source.GetPixels(level, face), width, height,
                            result->GetPixels(level, face));
        }
    }
    return result;
}
