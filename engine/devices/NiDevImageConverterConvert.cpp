// Format conversion as a whole: which pairs convert, decompression on the way, mipmap
// chains, bump maps and images assembled from one file per level.

#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiDevPixelFormat.h"

#include <cstring>

namespace {

// A single set bit leaves nothing when ANDed with the value below it: 8 & 7 is 0, while 6 & 5 is
// 4. Zero would pass that test too, so it is ruled out first.
bool IsPowerOfTwo(std::uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

bool ConvertIsOneOf(const NiPixelFormat& format, const NiPixelFormat& a, const NiPixelFormat& b) {
    return format == a || format == b;
}

bool CodeIn(const NiPixelFormat& format, std::initializer_list<std::uint32_t> codes) {
    for (std::uint32_t code : codes) {
        if (format.GetFormat() == code) {
            return true;
        }
    }
    return false;
}

bool BitsIn(const NiPixelFormat& format, std::initializer_list<std::uint32_t> bits) {
    for (std::uint32_t b : bits) {
        if (format.GetBitsPerPixel() == b) {
            return true;
        }
    }
    return false;
}

// Level n from level n - 1 of one face, `channels` bytes per pixel.
void HalveLevel(const std::uint8_t* in, std::uint32_t w, std::uint32_t h, std::uint8_t* out,
                std::uint32_t outW, std::uint32_t outH, std::uint32_t channels) {
    // With one side already at 1 there is no second row or column to average, so a 4x1 level gives
    // pixel 0 from pixels 0 and 1, and pixel 1 from pixels 2 and 3. The shift rounds down: 10 and
    // 13 give 11.
    if (w == 1 || h == 1) {
        // A line: pairs of consecutive pixels.
        const std::size_t count = std::size_t{outW} * outH;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* a = in + 2 * i * channels;
            for (std::uint32_t c = 0; c < channels; ++c) {
                out[i * channels + c] = static_cast<std::uint8_t>((a[c] + a[channels + c]) >> 1);
            }
        }
        return;
    }
    // Rows are packed without padding. Output pixel (x, y) averages the 2x2 source block at (2x,
    // 2y); the four bytes are summed as int, so 10, 11, 12 and 14 give 47 >> 2 = 11.
    const std::size_t pitch = std::size_t{w} * channels;
    for (std::uint32_t y = 0; y < outH; ++y) {
        const std::uint8_t* top = in + 2 * y * pitch;
        const std::uint8_t* bottom = top + pitch;
        std::uint8_t* row = out + std::size_t{y} * outW * channels;
        for (std::uint32_t x = 0; x < outW; ++x) {
            const std::size_t at = 2 * std::size_t{x} * channels;
            for (std::uint32_t c = 0; c < channels; ++c) {
                row[x * channels + c] =
                    static_cast<std::uint8_t>((top[at + c] + top[at + channels + c] +
                                               bottom[at + c] + bottom[at + channels + c]) >>
                                              2);
            }
        }
    }
}

// The stride is the bytes per pixel: with w 4 and stride 3, pixel (1, 2) starts at byte (2 * 4 +
// 1) * 3 = 27.
std::uint8_t Height(const std::uint8_t* level, std::uint32_t w, std::uint32_t x, std::uint32_t y,
                    std::uint32_t stride) {
    return level[(std::size_t{y} * w + x) * stride];
}

} // namespace

// Judges by the two formats alone, so ConvertPixelData can still return null for a pair accepted
// here, for instance when a palette source that has to be expanded carries no palette.
bool NiDevImageConverter::CanConvertPixelData(const NiPixelFormat& s, const NiPixelFormat& d) {
    if (s == d) {
        return true;
    }
    if (!s.GetLittleEndian() || !d.GetLittleEndian() || d.IsCompressed()) {
        return false;
    }
    // 24-bit pixels are written byte by byte with green in the middle, so red has to be the low
    // byte (0xFF) or the high byte (0xFF0000).
    if (d.GetBitsPerPixel() == 24) {
        const std::uint32_t red = d.GetMask(NiPixelFormat::COMP_RED);
        if (d.GetMask(NiPixelFormat::COMP_GREEN) != 0xFF00 || (red != 0xFF && red != 0xFF0000)) {
            return false;
        }
    }
    const bool rgbCode = CodeIn(d, {NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA});
    // 4-bit palettes expand to 24 or 32 bits but not to 16, unlike the 8-bit ones below. A palette
    // target has to keep the index depth, since indices are copied as they are.
    if (ConvertIsOneOf(s, NiDevPixelFormat::PAL4, NiDevPixelFormat::PALA4)) {
        return rgbCode ? BitsIn(d, {24, 32})
                       : ConvertIsOneOf(d, NiDevPixelFormat::PAL4, NiDevPixelFormat::PALA4);
    }
    if (ConvertIsOneOf(s, NiPixelFormat::PAL8, NiPixelFormat::PALA8)) {
        return rgbCode ? BitsIn(d, {16, 24, 32})
                       : ConvertIsOneOf(d, NiPixelFormat::PAL8, NiPixelFormat::PALA8);
    }
    // Compressed sources sit with the plain formats because ConvertPixelData decompresses them
    // first. Bump targets can be reached because it also runs CreateBumpMap, which ConvertLevels
    // alone does not do.
    if (s == NiPixelFormat::RGB24 || s == NiPixelFormat::RGBA32 || s.IsCompressed()) {
        return CodeIn(d, {NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA,
                          NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA}) &&
               BitsIn(d, {16, 24, 32});
    }
    if (ConvertIsOneOf(s, NiPixelFormat::BUMP16, NiPixelFormat::BUMPLUMA32)) {
        return CodeIn(d, {NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA}) &&
               BitsIn(d, {16, 24, 32});
    }
    if (ConvertIsOneOf(s, NiDevPixelFormat::RGBA5551, NiDevPixelFormat::BGRA5551)) {
        const std::uint32_t red = d.GetMask(NiPixelFormat::COMP_RED);
        const std::uint32_t blue = d.GetMask(NiPixelFormat::COMP_BLUE);
        return d.GetBitsPerPixel() == 16 && d.GetMask(NiPixelFormat::COMP_ALPHA) == 0x8000 &&
               d.GetMask(NiPixelFormat::COMP_GREEN) == 0x3E0 &&
               ((red == 0x1F && blue == 0x7C00) || (red == 0x7C00 && blue == 0x1F));
    }
    // Other masked sources widen to the two plain formats, as ConvertLevels does.
    if (CodeIn(s, {NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA}) &&
        (d == NiPixelFormat::RGBA32 || d == NiPixelFormat::RGB24)) {
        if (s.GetBitsPerPixel() == 24) {
            const std::uint32_t red = s.GetMask(NiPixelFormat::COMP_RED);
            return s.GetMask(NiPixelFormat::COMP_GREEN) == 0xFF00 &&
                   (red == 0xFF || red == 0xFF0000);
        }
        return BitsIn(s, {16, 32});
    }
    return false;
}

// Works as a pipeline: `current` points at the latest image, and each stage that makes a new one
// moves it on. Decompression comes first because the later stages read plain pixels; mipmaps come
// before the bump map, so heights are averaged and not their differences. ConvertLevels does the
// last move.
NiPixelDataPtr NiDevImageConverter::ConvertPixelData(const NiPixelData& source,
                                                     const NiPixelFormat& target,
                                                     NiPixelData* existing, bool mipmap) {
    if (!source.GetPixelFormat().GetLittleEndian() || !target.GetLittleEndian() ||
        source.GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    // Intermediate images are released with these references.
    NiPixelDataPtr decompressed;
    NiPixelDataPtr mipmapped;
    NiPixelDataPtr bumped;
    const NiPixelData* current = &source;
    // A target with the same compression code skips this and can be copied as it stands. Another
    // compressed target ends in null, because ConvertLevels refuses a compressed destination whose
    // format differs.
    if (current->GetPixelFormat().IsCompressed() &&
        current->GetPixelFormat().GetFormat() != target.GetFormat()) {
        decompressed = m_kDecoder.Decompress(*current);
        if (!decompressed) {
            return nullptr;
        }
        current = decompressed;
    }
    // A source that already has a chain keeps it. Sides that are not powers of two are no error:
    // the image goes on with one level.
    if (mipmap && current->GetNumMipmapLevels() == 1 && IsPowerOfTwo(current->GetWidth(0)) &&
        IsPowerOfTwo(current->GetHeight(0)) &&
        CodeIn(target, {NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA,
                        NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA})) {
        // Offering `existing` lets the chain be built in place when its format fits. Null is no
        // failure here; the image goes on unchanged.
        mipmapped = GenerateMipmaps(*current, existing);
        if (mipmapped) {
            current = mipmapped;
        }
    }
    // A one-level `existing` cannot serve when mipmaps were asked for. If the chain was just built
    // in it, it equals `current` and nothing is left to move; if ConvertLevels cannot fill it, a
    // new image is tried below.
    if (existing && existing->GetPixelFormat() == target &&
        (existing->GetNumMipmapLevels() > 1 || !mipmap) &&
        (existing == current || ConvertLevels(*existing, *current, -1))) {
        return existing;
    }
    // ConvertLevels has no route from RGB24 or RGBA32 to a bump format, so such a height map
    // becomes a bump map here first. For a source that is one already, CreateBumpMap returns null
    // and ConvertLevels repacks it directly.
    if (CodeIn(target, {NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA})) {
        bumped = CreateBumpMap(*current, target);
        if (bumped) {
            current = bumped;
        }
    }
    NiPixelDataPtr result = new NiPixelData(current->GetWidth(0), current->GetHeight(0), target,
                                            current->GetNumMipmapLevels(), current->GetNumFaces());
    if (!ConvertLevels(*result, *current, -1)) {
        return nullptr;
    }
    return result;
}

bool NiDevImageConverter::IsAlphaMipmapFormat(const NiPixelFormat& format) {
    return format == NiDevPixelFormat::PALA4 || format == NiPixelFormat::PALA8 ||
           format == NiPixelFormat::RGBA32;
}

bool NiDevImageConverter::IsOpaqueMipmapFormat(const NiPixelFormat& format) {
    return format == NiDevPixelFormat::PAL4 || format == NiPixelFormat::PAL8 ||
           format == NiPixelFormat::RGB24;
}

bool NiDevImageConverter::CanGenerateMipmaps(const NiPixelFormat& format) {
    return IsAlphaMipmapFormat(format) || IsOpaqueMipmapFormat(format);
}

// Expands level 0 to plain channels through ConvertLevels, then halves each level into the next,
// in rising order. Palette sources need the expansion because averaging indices would not average
// colours.
NiPixelDataPtr NiDevImageConverter::GenerateMipmaps(const NiPixelData& source,
                                                    NiPixelData* destination) {
    NiPixelFormat format;
    if (IsOpaqueMipmapFormat(source.GetPixelFormat())) {
        format = NiPixelFormat::RGB24;
    } else if (IsAlphaMipmapFormat(source.GetPixelFormat())) {
        format = NiPixelFormat::RGBA32;
    } else {
        return nullptr;
    }
    if (source.GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    NiPixelDataPtr target;
    // The size is not compared here: when it differs, ConvertLevels refuses the pair below and
    // null is returned. A level count of 0 asks the new image for a full chain.
    if (destination && destination->GetPixelFormat() == format &&
        destination->GetNumMipmapLevels() >= 2 &&
        destination->GetNumFaces() == source.GetNumFaces()) {
        target = destination;
    } else {
        target = new NiPixelData(source.GetWidth(0), source.GetHeight(0), format, 0,
                                 source.GetNumFaces());
    }
    if (target != &source && !ConvertLevels(*target, source, 0)) {
        return nullptr;
    }
    const std::uint32_t channels = format.GetBitsPerPixel() / 8;
    for (std::uint32_t face = 0; face < target->GetNumFaces(); ++face) {
        for (std::uint32_t level = 1; level < target->GetNumMipmapLevels(); ++level) {
            HalveLevel(target->GetPixels(level - 1, face), target->GetWidth(level - 1),
                       target->GetHeight(level - 1), target->GetPixels(level, face),
                       target->GetWidth(level), target->GetHeight(level), channels);
        }
    }
    // The mark ConvertLevels sets came before the lower levels were written, and is absent when
    // the source is its own destination, so the image is marked here.
    target->MarkAsChanged();
    return target;
}

NiPixelDataPtr NiDevImageConverter::CreateBumpMap(const NiPixelData& heightMap,
                                                  const NiPixelFormat& format) {
    const NiPixelFormat& source = heightMap.GetPixelFormat();
    const bool rgba = source == NiPixelFormat::RGBA32;
    if (!rgba && source != NiPixelFormat::RGB24) {
        return nullptr;
    }
    if (heightMap.GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    // RGBA32 yields BUMPLUMA32 even when BUMP16 is asked for; ConvertPixelData then repacks the
    // result into the wanted format.
    const bool luma = rgba || format == NiPixelFormat::BUMPLUMA32;
    NiPixelDataPtr result =
        new NiPixelData(heightMap.GetWidth(0), heightMap.GetHeight(0),
                        luma ? NiPixelFormat::BUMPLUMA32 : NiPixelFormat::BUMP16,
                        heightMap.GetNumMipmapLevels(), 1);
    const std::uint32_t inBytes = source.GetBitsPerPixel() / 8;
    const std::uint32_t outBytes = luma ? 4 : 2;
    for (std::uint32_t level = 0; level < result->GetNumMipmapLevels(); ++level) {
        const std::uint32_t w = heightMap.GetWidth(level);
        const std::uint32_t h = heightMap.GetHeight(level);
        const std::uint8_t* in = heightMap.GetPixels(level, 0);
        std::uint8_t* out = result->GetPixels(level, 0);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const int here = Height(in, w, x, y, inBytes);
                int du = 0;
                int dv = 0;
                // The last column has no right neighbour and takes the difference to the left one,
                // so a row of 10, 14, 11 gives 4, -3, -3. A width of 1 keeps 0; without the test x
                // - 1 would wrap round.
                if (w > 1) {
                    du = x + 1 < w ? Height(in, w, x + 1, y, inBytes) - here
                                   : here - Height(in, w, x - 1, y, inBytes);
                }
                if (h > 1) {
                    dv = y + 1 < h ? Height(in, w, x, y + 1, inBytes) - here
                                   : here - Height(in, w, x, y - 1, inBytes);
                }
                const std::uint8_t* pixel = in + (std::size_t{y} * w + x) * inBytes;
                std::uint8_t* to = out + (std::size_t{y} * w + x) * outBytes;
                // Differences are kept as the low byte in two's complement, so -3 is stored as
                // 0xFD.
                to[0] = static_cast<std::uint8_t>(du);
                to[1] = static_cast<std::uint8_t>(dv);
                if (luma) {
                    // The source's alpha serves as luminance, and a source without alpha gets 255.
                    // ConvertLevels reads this third byte back when it repacks BUMPLUMA32.
                    to[2] = rgba ? pixel[3] : 255;
                    to[3] = pixel[0];
                }
            }
        }
    }
    return result;
}

// The header of the first file fixes size and format for the whole chain, so that name is needed
// even when `first` supplies the pixels.
NiPixelDataPtr NiDevImageConverter::CreateFromFileList(const char* const* fileNames,
                                                       std::uint32_t levels, NiPixelData* first) {
    if (!fileNames || !fileNames[0]) {
        return nullptr;
    }
    NiImageInfo info;
    if (!ReadImageFileInfo(fileNames[0], info) || info.m_uiFaces != 1) {
        return nullptr;
    }
    NiPixelDataPtr result =
        new NiPixelData(info.m_uiWidth, info.m_uiHeight, info.m_kFormat, levels, 1);
    if (result->GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    if (levels == 0) {
        return result;
    }
    // The count comes from the result and not from `levels`, so the loop stays within the levels
    // that exist. Names are tested in order, so the list is not read past its null.
    const std::uint32_t wanted = result->GetNumMipmapLevels();
    for (std::uint32_t level = 0; level < wanted; ++level) {
        if (!fileNames[level]) {
            return nullptr; // the names ran out
        }
        NiPixelDataPtr image = (level == 0 && first) ? NiPixelDataPtr(first)
                                                     : ReadImageFile(fileNames[level], nullptr);
        if (!image || image->GetPixelFormat() != result->GetPixelFormat() ||
            image->GetSizeInBytes(0) != result->GetSizeInBytes(level)) {
            return nullptr;
        }
        std::memcpy(result->GetPixels(level, 0), image->GetPixels(0, 0),
                    result->GetSizeInBytes(level));
        // One palette serves the whole image, so the indices of later files are read against the
        // colours of level 0.
        if (level == 0 && image->GetPalette()) {
            result->SetPalette(image->GetPalette());
        }
    }
    return result;
}
