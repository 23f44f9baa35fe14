// Placeholder images: what the renderer shows for a texture it cannot make (no file, a
// format or size it cannot use). Two-colour checkers of 32 x 32 pixels, cached.

#include "engine/core/NiPixelData.h"

#include <algorithm>
#include <bit>

namespace {

struct Colour {
    float r, g, b;
};
constexpr Colour kRed{1, 0, 0};
constexpr Colour kGreen{0, 1, 0};
constexpr Colour kBlue{0, 0, 1};
constexpr Colour kYellow{1, 1, 0};
constexpr Colour kCyan{0, 1, 1};
constexpr Colour kMagenta{1, 0, 1};

// The two colours of a checker and its face count, 6 making a cube map. Equal colours give a plain
// image.
struct Kind {
    Colour m_kFirst;
    Colour m_kSecond;
    std::uint32_t m_uiFaces;
};
// Indexed by kind AND 0x7FFFFFFF.
constexpr Kind kKinds[] = {
    {kMagenta, kMagenta, 1}, {kBlue, kYellow, 1},     {kGreen, kRed, 6}, {kCyan, kYellow, 1},
    {kRed, kYellow, 1},      {kMagenta, kMagenta, 1}, {kCyan, kCyan, 1}, {kGreen, kYellow, 6},
    {kGreen, kMagenta, 6},   {kGreen, kCyan, 6},
};
constexpr std::uint32_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);
constexpr std::uint32_t kSize = 32;

NiPixelFormat g_kProceduralFormat = NiPixelFormat::RGBA32;
// One image per kind, made on first request in the procedural format of that moment and kept until
// ReleaseProceduralImages.
NiPixelDataPtr g_aspCache[kKindCount];
NiPixelData::ProceduralImageGenerator g_pfnGenerator = &NiPixelData::BuiltInProceduralImage;

// Builds one pixel as an integer whose lowest byte is stored first. Each colour channel is scaled
// from 0..1 to a byte and then fitted to its mask. With mask 0xF800 the width is 5 and the shift
// 11, so full red becomes 255 >> 3 = 31, and 31 << 11 = 0xF800.
std::uint32_t PackColour(const Colour& colour, const NiPixelFormat& format) {
    auto channel = [&](float value, std::uint32_t component) {
        const std::uint32_t mask = format.GetMask(component);
        // A channel the format lacks adds nothing. Leaving here also avoids shifting by 32, the
        // trailing zero count of an empty mask.
        if (mask == 0) {
            return 0u;
        }
        const auto byte = static_cast<std::uint32_t>(value * 255.0f);
        // The byte's top bits land in the channel's bits.
        const int width = std::popcount(mask);
        const int shift = std::countr_zero(mask);
        const std::uint32_t scaled = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
        return (scaled << shift) & mask;
    };
    return channel(colour.r, NiPixelFormat::COMP_RED) |
           channel(colour.g, NiPixelFormat::COMP_GREEN) |
           channel(colour.b, NiPixelFormat::COMP_BLUE) | channel(1.0f, NiPixelFormat::COMP_ALPHA);
}

} // namespace

NiPixelData* NiPixelData::GetProceduralImage(NiTexture* texture, std::uint32_t kind) {
    // The top bit marks a placeholder kind and the rest is the index: 0x80000002 asks for entry 2,
    // the green and red cube map.
    if ((kind & 0x80000000u) == 0) {
        return nullptr;
    }
    return g_pfnGenerator(texture, kind);
}

NiPixelData::ProceduralImageGenerator
NiPixelData::SetProceduralImageGenerator(ProceduralImageGenerator generator) {
    ProceduralImageGenerator old = g_pfnGenerator;
    // The pointer is never left null, so GetProceduralImage can call it unchecked. Passing the
    // returned generator back in restores the earlier one.
    g_pfnGenerator = generator ? generator : &NiPixelData::BuiltInProceduralImage;
    return old;
}

// The texture is ignored, so all textures asking for the same kind share one image, and writing to
// its pixels would change it for all of them. Null comes back for an index outside the table or a
// format that cannot be filled pixel by pixel.
NiPixelData* NiPixelData::BuiltInProceduralImage(NiTexture*, std::uint32_t kind) {
    const std::uint32_t index = kind & 0x7FFFFFFFu;
    if (index >= kKindCount) {
        return nullptr;
    }
    if (g_aspCache[index]) {
        return g_aspCache[index];
    }
    const NiPixelFormat& format = g_kProceduralFormat;
    const std::uint32_t stride = format.GetBitsPerPixel() / 8u;
    // PackColour yields 32 bits, so a pixel must take 1 to 4 whole bytes.
    if (stride == 0 || stride > 4 || format.IsCompressed()) {
        return nullptr;
    }
    const Kind& entry = kKinds[index];
    auto* image = new NiPixelData(kSize, kSize, format, 1, entry.m_uiFaces);
    const std::uint32_t first = PackColour(entry.m_kFirst, format);
    const std::uint32_t second = PackColour(entry.m_kSecond, format);
    for (std::uint32_t face = 0; face < entry.m_uiFaces; ++face) {
        // Rows follow one another without padding, so a single pointer can run through all 32 x 32
        // pixels of a face.
        std::uint8_t* pixel = image->GetPixels(0, face);
        for (std::uint32_t row = 0; row < kSize; ++row) {
            for (std::uint32_t column = 0; column < kSize; ++column) {
                // Top-left and bottom-right quadrants take the first colour.
                const bool firstQuadrant = (row < kSize / 2) == (column < kSize / 2);
                const std::uint32_t value = firstQuadrant ? first : second;
                for (std::uint32_t byte = 0; byte < stride; ++byte) {
                    *pixel++ = static_cast<std::uint8_t>(value >> (8 * byte));
                }
            }
        }
    }
    g_aspCache[index] = image;
    return image;
}

void NiPixelData::SetProceduralFormat(const NiPixelFormat& format) {
    g_kProceduralFormat = format;
    // Cached images are still in the former format. Emptying the cache makes the next request
    // build them in the new one.
    ReleaseProceduralImages();
}

const NiPixelFormat& NiPixelData::GetProceduralFormat() {
    return g_kProceduralFormat;
}

void NiPixelData::ReleaseProceduralImages() {
    for (NiPixelDataPtr& image : g_aspCache) {
        image = nullptr;
    }
}
