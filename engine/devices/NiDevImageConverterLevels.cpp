// Moving pixels between two pixel data of different formats, level by level and face by
// face, through converters chosen by the pair of formats. All channel arithmetic goes
// through 8-bit values; palette sources go through a table of destination pixels.

#include "engine/devices/ChannelShiftTable.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiDevPixelFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Names a pair of source and destination layouts. SelectRoute picks the value once per
// ConvertLevels call and RunLevel acts on it for each level and face, so formats are not compared
// again in the pixel loops.
enum class Route {
    NONE,
    PAL4_TO_24,
    PAL4_TO_32,
    PAL8_TO_16,
    PAL8_TO_24,
    PAL8_TO_32,
    RGB24_TO_MASKED, // 16 or 32 bits
    RGB24_TO_24,
    RGBA32_TO_MASKED,
    RGBA32_TO_24,
    BUMP_TO_MASKED,
    MASKED16_TO_16,
    OTHER_TO_RGBA32,
    OTHER_TO_RGB24,
};

// One level of one face.
struct LevelJob {
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint8_t* m_pucDestination;
    const std::uint8_t* m_pucSource;
    const NiPalette::PaletteEntry* m_pkPalette; // 256 entries
    // When false, the palette's alpha bytes are ignored and 255 is packed instead.
    bool m_bPaletteAlpha;
    // Both tables belong to ConvertLevels and are borrowed for the call: the first packs
    // destination pixels, the second takes source pixels apart.
    const ChannelShiftTable* m_pkDestinationTable;
    const ChannelShiftTable* m_pkSourceTable;
    std::uint32_t m_uiDestinationBits;
    std::uint32_t m_uiSourceBits;
    bool m_bDestinationBGR; // 24-bit destination with red in the high byte
    bool m_bSourceBGR;      // 24-bit source with red in the high byte
    bool m_bSourceLuma;     // BUMPLUMA32 source
};

// Copying bytes avoids any need for alignment. The value starts at 0 so that bytes not read are
// clear; on a little-endian machine 0x34 0x12 loads as 0x1234.
std::uint32_t Load(const std::uint8_t* at, std::uint32_t bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, bytes);
    return value;
}

void Store(std::uint8_t* at, std::uint32_t value, std::uint32_t bytes) {
    // On a little-endian machine these are the low bytes of the value, so a 2-byte pixel drops the
    // upper half.
    std::memcpy(at, &value, bytes);
}

void Put24(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool bgr) {
    out[0] = bgr ? b : r;
    out[1] = g;
    out[2] = bgr ? r : b;
}

// Index i of a 4-bit level: two to a byte, high nibble first; a level that holds an odd
// number of pixels has no byte for its last one, which reads as index 0.
std::uint8_t Index4(const std::uint8_t* level, std::size_t i, std::size_t levelBytes) {
    // A level of 3 pixels has 1 byte, so pixel 2 would read byte 1 and gets index 0 instead. In a
    // byte 0xA3 the first pixel has index 10 and the second index 3.
    if (i / 2 >= levelBytes) {
        return 0;
    }
    return (i & 1) ? (level[i / 2] & 0x0F) : (level[i / 2] >> 4);
}

// Converts the level as a single run of pixels, since rows have no padding. It checks no sizes;
// ConvertLevels has to have compared both levels with ComputeLevelSize first.
void RunLevel(Route route, const LevelJob& job) {
    const std::size_t pixels = std::size_t{job.m_uiWidth} * job.m_uiHeight;
    const ChannelShiftTable& dt = *job.m_pkDestinationTable;
    const ChannelShiftTable& st = *job.m_pkSourceTable;
    const std::uint32_t outBytes = job.m_uiDestinationBits / 8;
    // This is 0 for a 4-bit source; the palette routes index by pixel number and do not use it.
    const std::uint32_t inBytes = job.m_uiSourceBits / 8;
    const std::uint8_t* in = job.m_pucSource;
    std::uint8_t* out = job.m_pucDestination;
    const NiPalette::PaletteEntry* palette = job.m_pkPalette;
    switch (route) {
    case Route::PAL4_TO_24:
    case Route::PAL8_TO_24: {
        const bool four = route == Route::PAL4_TO_24;
        const std::size_t levelBytes = pixels / 2;
        for (std::size_t i = 0; i < pixels; ++i, out += 3) {
            const NiPalette::PaletteEntry& e = palette[four ? Index4(in, i, levelBytes) : in[i]];
            Put24(out, e.m_ucRed, e.m_ucGreen, e.m_ucBlue, job.m_bDestinationBGR);
        }
        break;
    }
    case Route::PAL4_TO_32:
    case Route::PAL8_TO_16:
    case Route::PAL8_TO_32: {
        // Each entry is packed once, and pixels then become table lookups. The table has 256 slots
        // because an 8-bit index can name any of them, even past the end of a short palette.
        std::uint32_t table[256];
        for (unsigned int i = 0; i < 256; ++i) {
            const NiPalette::PaletteEntry& e = palette[i];
            table[i] = dt.Pack(e.m_ucRed, e.m_ucGreen, e.m_ucBlue,
                               job.m_bPaletteAlpha ? e.m_ucAlpha : 255);
        }
        const bool four = route == Route::PAL4_TO_32;
        const std::size_t levelBytes = pixels / 2;
        for (std::size_t i = 0; i < pixels; ++i, out += outBytes) {
            Store(out, table[four ? Index4(in, i, levelBytes) : in[i]], outBytes);
        }
        break;
    }
    case Route::RGB24_TO_MASKED:
        for (std::size_t i = 0; i < pixels; ++i, in += 3, out += outBytes) {
            Store(out, dt.Pack(in[0], in[1], in[2], 255), outBytes);
        }
        break;
    case Route::RGB24_TO_24:
        // Both sides store red first here, so the bytes agree although the formats differ; equal
        // formats were already copied in ConvertLevels.
        if (!job.m_bDestinationBGR) {
            std::memcpy(out, in, pixels * 3);
        } else {
            for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 3) {
                Put24(out, in[0], in[1], in[2], true);
            }
        }
        break;
    case Route::RGBA32_TO_MASKED:
        for (std::size_t i = 0; i < pixels; ++i, in += 4, out += outBytes) {
            Store(out, dt.Pack(in[0], in[1], in[2], in[3]), outBytes);
        }
        break;
    case Route::RGBA32_TO_24:
        for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
            Put24(out, in[0], in[1], in[2], job.m_bDestinationBGR);
        }
        break;
    case Route::BUMP_TO_MASKED:
        for (std::size_t i = 0; i < pixels; ++i, in += inBytes, out += outBytes) {
            // The two differences travel in the red and green places and the luminance in the
            // alpha place; BUMP16 has no luminance, so 255 is passed.
            Store(out, dt.Pack(in[0], in[1], 0, job.m_bSourceLuma ? in[2] : 255), outBytes);
        }
        break;
    case Route::MASKED16_TO_16:
        for (std::size_t i = 0; i < pixels; ++i, in += 2, out += 2) {
            const std::uint32_t p = Load(in, 2);
            // Unpacking by the source's masks and packing by the destination's exchanges red and
            // blue when the two 5551 orders differ.
            Store(out,
                  dt.Pack(st.Get(p, ChannelShiftTable::RED), st.Get(p, ChannelShiftTable::GREEN),
                          st.Get(p, ChannelShiftTable::BLUE), st.Get(p, ChannelShiftTable::ALPHA)),
                  2);
        }
        break;
    case Route::OTHER_TO_RGBA32:
    case Route::OTHER_TO_RGB24: {
        const bool alphaOut = route == Route::OTHER_TO_RGBA32;
        for (std::size_t i = 0; i < pixels; ++i, in += inBytes, out += outBytes) {
            std::uint8_t r, g, b, a = 255;
            // Three-byte pixels are taken byte by byte: red is at byte 2 when its mask is
            // 0xFF0000, else at byte 0. Other widths are loaded whole and split by the source's
            // masks.
            if (inBytes == 3) {
                r = job.m_bSourceBGR ? in[2] : in[0];
                g = in[1];
                b = job.m_bSourceBGR ? in[0] : in[2];
            } else {
                const std::uint32_t p = Load(in, inBytes);
                r = st.Get(p, ChannelShiftTable::RED);
                g = st.Get(p, ChannelShiftTable::GREEN);
                b = st.Get(p, ChannelShiftTable::BLUE);
                // A source without alpha keeps the opaque 255 set above.
                if (st.Has(ChannelShiftTable::ALPHA)) {
                    a = st.Get(p, ChannelShiftTable::ALPHA);
                }
            }
            // The byte order is fixed because SelectRoute gives these two routes to RGB24 and
            // RGBA32 destinations alone.
            out[0] = r;
            out[1] = g;
            out[2] = b;
            if (alphaOut) {
                out[3] = a;
            }
        }
        break;
    }
    case Route::NONE:
        break;
    }
}

bool LevelsIsOneOf(const NiPixelFormat& format, const NiPixelFormat& a, const NiPixelFormat& b) {
    return format == a || format == b;
}

// Green in the middle with red at either end are the two orders Put24 can write; blue then has the
// remaining byte.
bool Is24Ordered(const NiPixelFormat& format) {
    const std::uint32_t red = format.GetMask(NiPixelFormat::COMP_RED);
    return format.GetMask(NiPixelFormat::COMP_GREEN) == 0xFF00 && (red == 0xFF || red == 0xFF0000);
}

bool IsRgbCode(const NiPixelFormat& format) {
    return format.GetFormat() == NiPixelFormat::FORMAT_RGB ||
           format.GetFormat() == NiPixelFormat::FORMAT_RGBA;
}

bool IsBumpCode(const NiPixelFormat& format) {
    return format.GetFormat() == NiPixelFormat::FORMAT_BUMP ||
           format.GetFormat() == NiPixelFormat::FORMAT_BUMPLUMA;
}

// The tests run from exact formats to the general case, and the order matters: RGBA32 to a 16-bit
// RGB format gets RGBA32_TO_MASKED before the last part, which accepts just RGB24 and RGBA32 as
// destinations, would turn it down.
Route SelectRoute(const NiPixelFormat& s, const NiPixelFormat& d) {
    const std::uint32_t bits = d.GetBitsPerPixel();
    const bool masked = bits == 16 || bits == 32;
    if (LevelsIsOneOf(s, NiDevPixelFormat::PAL4, NiDevPixelFormat::PALA4)) {
        if (!IsRgbCode(d)) {
            return Route::NONE;
        }
        return bits == 24 ? Route::PAL4_TO_24 : bits == 32 ? Route::PAL4_TO_32 : Route::NONE;
    }
    if (LevelsIsOneOf(s, NiPixelFormat::PAL8, NiPixelFormat::PALA8)) {
        if (!IsRgbCode(d)) {
            return Route::NONE;
        }
        return bits == 16   ? Route::PAL8_TO_16
               : bits == 24 ? Route::PAL8_TO_24
               : bits == 32 ? Route::PAL8_TO_32
                            : Route::NONE;
    }
    if (s == NiPixelFormat::RGB24 || s == NiPixelFormat::RGBA32) {
        if (!IsRgbCode(d) || (!masked && bits != 24)) {
            return Route::NONE;
        }
        if (s == NiPixelFormat::RGB24) {
            return bits == 24 ? Route::RGB24_TO_24 : Route::RGB24_TO_MASKED;
        }
        return bits == 24 ? Route::RGBA32_TO_24 : Route::RGBA32_TO_MASKED;
    }
    if (LevelsIsOneOf(s, NiPixelFormat::BUMP16, NiPixelFormat::BUMPLUMA32)) {
        return IsBumpCode(d) && masked ? Route::BUMP_TO_MASKED : Route::NONE;
    }
    // A 5551 source with another destination goes on to the general case below, where it can widen
    // to RGB24 or RGBA32.
    if (LevelsIsOneOf(s, NiDevPixelFormat::RGBA5551, NiDevPixelFormat::BGRA5551)) {
        if (LevelsIsOneOf(d, NiDevPixelFormat::RGBA5551, NiDevPixelFormat::BGRA5551)) {
            return Route::MASKED16_TO_16;
        }
    }
    if (!IsRgbCode(s) || !(d == NiPixelFormat::RGBA32 || d == NiPixelFormat::RGB24)) {
        return Route::NONE;
    }
    const std::uint32_t sourceBits = s.GetBitsPerPixel();
    if (sourceBits == 24 && !Is24Ordered(s)) {
        return Route::NONE;
    }
    if (sourceBits != 16 && sourceBits != 24 && sourceBits != 32) {
        return Route::NONE;
    }
    return d == NiPixelFormat::RGBA32 ? Route::OTHER_TO_RGBA32 : Route::OTHER_TO_RGB24;
}

// The palette's entries, padded with opaque black to 256.
void PaletteTable(const NiPalette* palette, NiPalette::PaletteEntry (&table)[256]) {
    // Filling first means that an index beyond a short palette reads opaque black and not
    // uninitialised memory. A null palette leaves the table black; sources without a palette take
    // routes that do not read it.
    std::fill_n(table, 256, NiPalette::PaletteEntry{0, 0, 0, 255});
    if (palette) {
        std::copy_n(palette->GetEntries(), std::min<std::uint32_t>(palette->GetNumEntries(), 256),
                    table);
    }
}

// Palette to palette of the same index depth: the indices are copied, and the palette
// follows the destination's alpha variant.
void ConvertPalette(NiPixelData& destination, const NiPixelData& source) {
    // The caller has checked that the source has a palette, that both index depths agree and that
    // the formats differ.
    const NiPalette& from = *source.GetPalette();
    const bool destinationAlpha =
        destination.GetPixelFormat().GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
    if (source.GetPixelFormat().GetFormat() == NiPixelFormat::FORMAT_PAL) {
        // The alpha setting is changed on a local copy, so the source's palette keeps its own.
        NiPalette copy(from);
        copy.SetAlpha(destinationAlpha);
        if (destinationAlpha) {
            // An opaque palette seen with alpha stays opaque.
            for (std::uint32_t i = 0; i < copy.GetNumEntries(); ++i) {
                copy.GetEntries()[i].m_ucAlpha = 255;
            }
        }
        // A palette the destination already has is overwritten in place, so whoever else holds
        // that object sees the new entries.
        if (destination.GetPalette()) {
            *destination.GetPalette() = copy;
        } else {
            destination.SetPalette(new NiPalette(copy));
        }
        return;
    }
    // An alpha source reaches this point, and as equal formats were copied earlier, the
    // destination is the opaque variant. Hence a new palette without alpha, cut to the 16 or 256
    // entries the indices can name.
    const std::uint32_t entries = destination.GetPixelFormat().GetBitsPerPixel() == 4 ? 16 : 256;
    destination.SetPalette(
        new NiPalette(false, std::min(entries, from.GetNumEntries()), from.GetEntries()));
}

} // namespace

// The checks that can fail come before the first write, so a false return leaves the destination's
// pixels as they were. Equal formats are copied, palette pairs of one depth share their indices,
// and other pairs go through a route.
bool NiDevImageConverter::ConvertLevels(NiPixelData& destination, const NiPixelData& source,
                                        std::int32_t level) {
    if (destination.GetWidth(0) != source.GetWidth(0) ||
        destination.GetHeight(0) != source.GetHeight(0) ||
        destination.GetNumFaces() != source.GetNumFaces() ||
        destination.GetNumMipmapLevels() == 0) {
        return false;
    }
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Every destination level needs a counterpart, while surplus source levels are ignored: a
    // 3-level destination takes levels 0 to 2 of a 5-level source.
    if (level == -1) {
        count = destination.GetNumMipmapLevels();
        if (source.GetNumMipmapLevels() < count) {
            return false;
        }
    } else {
        if (level < 0 || static_cast<std::uint32_t>(level) >= destination.GetNumMipmapLevels() ||
            static_cast<std::uint32_t>(level) >= source.GetNumMipmapLevels()) {
            return false;
        }
        first = static_cast<std::uint32_t>(level);
        count = 1;
    }
    const NiPixelFormat& s = source.GetPixelFormat();
    const NiPixelFormat& d = destination.GetPixelFormat();
    const std::uint32_t faces = destination.GetNumFaces();

    // Every selected level must hold what its size needs, in both images.
    for (std::uint32_t i = first; i < first + count; ++i) {
        const std::uint32_t w = destination.GetWidth(i);
        const std::uint32_t h = destination.GetHeight(i);
        // RunLevel walks width * height pixels without bounds, so a level whose buffer is smaller
        // than its size implies is refused here.
        if (source.GetWidth(i) != w || source.GetHeight(i) != h ||
            source.GetSizeInBytes(i) < NiPixelData::ComputeLevelSize(w, h, s) ||
            destination.GetSizeInBytes(i) < NiPixelData::ComputeLevelSize(w, h, d)) {
            return false;
        }
    }

    // Also used between the palette variants of one depth, whose index bytes are the same.
    auto copyLevels = [&] {
        for (std::uint32_t face = 0; face < faces; ++face) {
            for (std::uint32_t i = first; i < first + count; ++i) {
                std::memcpy(destination.GetPixels(i, face), source.GetPixels(i, face),
                            std::min(destination.GetSizeInBytes(i), source.GetSizeInBytes(i)));
            }
        }
        destination.MarkAsChanged();
    };

    // Tested before the compression and byte order checks, so that a DXT image can be copied to
    // its own format.
    if (s == d) {
        copyLevels();
        if (const NiPalette* palette = source.GetPalette()) {
            if (destination.GetPalette()) {
                *destination.GetPalette() = *palette;
            } else {
                destination.SetPalette(new NiPalette(*palette));
            }
        }
        return true;
    }
    if (d.IsCompressed() || !s.GetLittleEndian() || !d.GetLittleEndian()) {
        return false;
    }
    if (d.GetBitsPerPixel() == 24 && !Is24Ordered(d)) {
        return false;
    }
    if (s.IsPalettized()) {
        // Indices carry no colour of their own, so neither a route nor a palette conversion can
        // run without a palette.
        if (!source.GetPalette()) {
            return false;
        }
        if (d.IsPalettized()) {
            const bool sameDepth =
                (LevelsIsOneOf(s, NiDevPixelFormat::PAL4, NiDevPixelFormat::PALA4) &&
                 LevelsIsOneOf(d, NiDevPixelFormat::PAL4, NiDevPixelFormat::PALA4)) ||
                (LevelsIsOneOf(s, NiPixelFormat::PAL8, NiPixelFormat::PALA8) &&
                 LevelsIsOneOf(d, NiPixelFormat::PAL8, NiPixelFormat::PALA8));
            // Indices are copied, not re-encoded, so a 4-bit source cannot fill an 8-bit
            // destination or the reverse.
            if (!sameDepth) {
                return false;
            }
            copyLevels();
            ConvertPalette(destination, source);
            return true;
        }
    }
    const Route route = SelectRoute(s, d);
    if (route == Route::NONE) {
        return false;
    }
    // The palette array and both shift tables are built once for the call and must outlive `job`,
    // which merely points at them.
    NiPalette::PaletteEntry palette[256];
    PaletteTable(source.GetPalette(), palette);
    const ChannelShiftTable destinationTable(d);
    const ChannelShiftTable sourceTable(s);
    const std::uint32_t red = d.GetMask(NiPixelFormat::COMP_RED);
    LevelJob job{};
    job.m_pkPalette = palette;
    job.m_bPaletteAlpha = s.GetFormat() == NiPixelFormat::FORMAT_PALALPHA;
    job.m_pkDestinationTable = &destinationTable;
    job.m_pkSourceTable = &sourceTable;
    job.m_uiDestinationBits = d.GetBitsPerPixel();
    job.m_uiSourceBits = s.GetBitsPerPixel();
    job.m_bDestinationBGR = d.GetBitsPerPixel() == 24 && red == 0xFF0000;
    job.m_bSourceBGR = s.GetBitsPerPixel() == 24 && s.GetMask(NiPixelFormat::COMP_RED) == 0xFF0000;
    job.m_bSourceLuma = s == NiPixelFormat::BUMPLUMA32;
    for (std::uint32_t face = 0; face < faces; ++face) {
        for (std::uint32_t i = first; i < first + count; ++i) {
            job.m_uiWidth = destination.GetWidth(i);
            job.m_uiHeight = destination.GetHeight(i);
            job.m_pucDestination = destination.GetPixels(i, face);
            job.m_pucSource = source.GetPixels(i, face);
            RunLevel(route, job);
        }
    }
    // One mark after the last write covers the levels and faces converted above.
    destination.MarkAsChanged();
    return true;
}
