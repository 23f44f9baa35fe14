/*
 * Decodes uncompressed Windows bitmaps into pixel data. Both public readers take the lock, wrap
 * the stream in an input and let ParseHeader fill the size, format, row order and offset members;
 * ReadHeader copies them out, while ReadFile goes on through palette, gap and rows. Those members
 * and the row buffer are shared by all calls on one reader, so they hold only the last parsed file
 * and mean something only under the lock. The stream is consumed strictly forward, so the steps
 * must keep the order of the file.
 */
#include "engine/devices/NiBMPReader.h"

#include "engine/devices/NiImageInput.h"

#include <algorithm>
#include <climits>

bool NiBMPReader::CanReadFile(const char* extension) const {
    return NiImageInput::ExtensionIs(extension, ".bmp");
}

// Reads 54 bytes in file order, the 14-byte file header and the first 40 bytes of the info header,
// so no read may be moved or dropped. On failure the members may be partly overwritten; callers
// must not use them then.
bool NiBMPReader::ParseHeader(NiImageInput& input) {
    input.SetSwap(false);
    std::uint16_t signature = 0;
    std::uint32_t fileSize = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t planes = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t resolutionX = 0;
    std::uint32_t resolutionY = 0;
    std::uint32_t important = 0;
    if (!input.ReadU16(signature) || signature != SIGNATURE || !input.ReadU32(fileSize) ||
        !input.ReadU16(reserved1) || !input.ReadU16(reserved2) || !input.ReadU32(m_uiDataOffset) ||
        !input.ReadU32(m_uiInfoSize) || !input.ReadU32(width) || !input.ReadU32(height) ||
        !input.ReadU16(planes) || !input.ReadU16(m_usBitsPerPixel) || !input.ReadU32(compression) ||
        !input.ReadU32(imageSize) || !input.ReadU32(resolutionX) || !input.ReadU32(resolutionY) ||
        !input.ReadU32(m_uiColorsUsed) || !input.ReadU32(important)) {
        return false;
    }
    // Older, shorter headers lay their fields out differently.
    if (m_uiInfoSize < INFO_HEADER_SIZE) {
        return false;
    }
    const auto signedWidth = static_cast<std::int32_t>(width);
    const auto signedHeight = static_cast<std::int32_t>(height);
    // Height carries the row order in its sign, so only zero is refused, along with INT_MIN, whose
    // negation does not fit in 32 bits. Width must be positive.
    if (signedWidth <= 0 || signedHeight == 0 || signedHeight == INT_MIN) {
        return false;
    }
    m_bBottomUp = signedHeight > 0;
    m_uiWidth = static_cast<std::uint32_t>(signedWidth);
    m_uiHeight = static_cast<std::uint32_t>(signedHeight > 0 ? signedHeight : -signedHeight);
    if (!NiImageInput::SizeAllowed(m_uiWidth, m_uiHeight) || compression == 1 || compression == 2) {
        return false;
    }
    switch (m_usBitsPerPixel) {
    case 4:
    case 8:
        m_kFormat = NiPixelFormat::PAL8;
        // Zero means a full palette: 16 colours for 4 bits, 256 for 8. The cap of 256 below is
        // what keeps ReadFile's fixed palette arrays from overflowing.
        if (m_uiColorsUsed == 0) {
            m_uiColorsUsed = 1u << m_usBitsPerPixel;
        }
        if (m_uiColorsUsed > 256) {
            return false;
        }
        break;
    case 24:
        m_kFormat = NiPixelFormat::RGB24;
        break;
    case 32:
        m_kFormat = NiPixelFormat::RGBA32;
        break;
    default:
        return false;
    }
    return true;
}

bool NiBMPReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return false;
    }
    info.m_kFormat = m_kFormat;
    info.m_uiWidth = m_uiWidth;
    info.m_uiHeight = m_uiHeight;
    info.m_bMipmapped = true;
    info.m_uiFaces = 1;
    return true;
}

// Rounds the bits up to whole bytes, then up to a multiple of four. A 24-bit row of 5 pixels uses
// 15 bytes and is stored in 16; a 4-bit row of 5 pixels uses 3 and is stored in 4. The 64-bit
// arithmetic keeps a wide row from wrapping.
std::uint64_t NiBMPReader::StoredRowBytes() const {
    const std::uint64_t used = (std::uint64_t{m_uiWidth} * m_usBitsPerPixel + 7) / 8;
    return (used + 3) & ~std::uint64_t{3};
}

bool NiBMPReader::ReadRows(NiImageInput& input, NiPixelData& image) {
    const std::uint32_t bytesOut = image.GetPixelStride();
    const std::uint64_t stored = StoredRowBytes();
    m_kRow.resize(stored);
    // Output rows are packed without the file's padding, so this stride can be smaller than the
    // stored row.
    const std::size_t stride = std::size_t{m_uiWidth} * bytesOut;
    for (std::uint32_t row = 0; row < m_uiHeight; ++row) {
        if (!input.Read(m_kRow.data(), stored)) {
            return false;
        }
        // The first stored row of a bottom-up file is the last one of the image: with height 4,
        // row 0 lands at 3 and row 3 at 0.
        std::uint8_t* out =
            image.GetPixels(0, 0) + (m_bBottomUp ? m_uiHeight - 1 - row : row) * stride;
        const std::uint8_t* in = m_kRow.data();
        switch (m_usBitsPerPixel) {
        case 4:
            for (std::uint32_t x = 0; x < m_uiWidth; ++x) {
                // The high half of a byte is the left pixel: 0x3A gives index 3, then 10.
                out[x] = (x & 1) ? (in[x / 2] & 0x0F) : (in[x / 2] >> 4);
            }
            break;
        case 8:
            std::copy_n(in, m_uiWidth, out);
            break;
        default:
            // B, G, R(, A) into R, G, B(, A).
            for (std::uint32_t x = 0; x < m_uiWidth; ++x, in += bytesOut, out += bytesOut) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                if (bytesOut == 4) {
                    out[3] = in[3];
                }
            }
            break;
        }
    }
    return true;
}

NiPixelDataPtr NiBMPReader::ReadFile(NiBinaryStream& file, NiPixelData* existing) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    // The palette follows the whole info header, whatever its version.
    if (!ParseHeader(input) || !input.Skip(m_uiInfoSize - INFO_HEADER_SIZE)) {
        return nullptr;
    }
    // For palette images this is at most 1024 bytes, the size of the entries array. True-colour
    // files may also carry a colour table, which is skipped and not used.
    const std::uint64_t colorBytes = std::uint64_t{m_uiColorsUsed} * 4;
    if (!input.MayHold(colorBytes)) {
        return nullptr;
    }
    NiPalettePtr palette;
    if (m_kFormat.IsPalettized()) {
        std::uint8_t entries[256 * 4];
        if (!input.Read(entries, colorBytes)) {
            return nullptr;
        }
        // Indices past the stored colours show opaque black.
        NiPalette::PaletteEntry colors[256];
        std::fill_n(colors, 256, NiPalette::PaletteEntry{0, 0, 0, 255});
        for (std::uint32_t i = 0; i < m_uiColorsUsed; ++i) {
            // File entries are stored as blue, green, red and an unused byte, so red and blue
            // change places and alpha is set to opaque.
            colors[i] = {entries[4 * i + 2], entries[4 * i + 1], entries[4 * i], 255};
        }
        palette = new NiPalette(false, 256, colors);
    } else if (!input.Skip(colorBytes)) {
        return nullptr;
    }
    const std::uint64_t position = input.GetConsumed();
    // The pixels may start after a gap. With 54 header bytes and 256 colours the position is 1078,
    // so an offset of 1078 skips nothing. An offset at or before the position is ignored and rows
    // are read from here.
    if (m_uiDataOffset > position && !input.Skip(m_uiDataOffset - position)) {
        return nullptr;
    }
    // Asked before the image is created, so a short file with a huge claimed size is refused
    // without allocating for it.
    if (!input.MayHold(StoredRowBytes() * m_uiHeight)) {
        return nullptr;
    }
    NiPixelDataPtr image =
        NiImageInput::ReuseOrCreate(existing, m_uiWidth, m_uiHeight, m_kFormat, 1, 1);
    if (!image || !ReadRows(input, *image)) {
        return nullptr;
    }
    // The palette is null for true-colour images.
    image->SetPalette(palette);
    return image;
}
