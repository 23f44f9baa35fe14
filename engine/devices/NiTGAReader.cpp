/*
 * Decodes TGA images into engine pixel data, or copies 32-bit pixels straight into memory supplied
 * by the caller. Header parsing comes first: it fills the members that describe the file and picks
 * a row converter, and the colour map must then be read, because it lies between the header and
 * the pixels. Both read paths next compare the stream with the least data the header implies, then
 * take rows in file order and place them top row first. Header fields, row buffer, palette and
 * packet state belong to the reader and are overwritten by later reads, so the public reading
 * methods hold the lock throughout.
 */
#include "engine/devices/NiTGAReader.h"

#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiImageInput.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint8_t kDescriptorTopDown = 0x20;
// Exclusive bound on first entry plus length: a sum of 16382 passes, 16383 is refused.
constexpr std::uint32_t kColorMapLimit = 16383;

// A 5-5-5 value widened by shifting (31 gives 248).
void Expand555(std::uint16_t value, std::uint8_t* rgb) {
    rgb[0] = static_cast<std::uint8_t>(((value >> 10) & 0x1F) << 3);
    rgb[1] = static_cast<std::uint8_t>(((value >> 5) & 0x1F) << 3);
    rgb[2] = static_cast<std::uint8_t>((value & 0x1F) << 3);
}
} // namespace

bool NiTGAReader::CanReadFile(const char* extension) const {
    return NiImageInput::ExtensionIs(extension, ".tga") ||
           NiImageInput::ExtensionIs(extension, ".targa");
}

// Rebases indices so that the map's first entry becomes palette slot 0. With firstEntry 16, index
// 18 becomes 2, while index 3 wraps to 243; the cast to a byte does the wrapping.
void NiTGAReader::UnpackColorMapped8(const std::uint8_t* source, std::uint8_t* destination,
                                     std::uint32_t width, std::uint16_t firstEntry) {
    for (std::uint32_t x = 0; x < width; ++x) {
        destination[x] = static_cast<std::uint8_t>(source[x] - firstEntry);
    }
}

// Rebases each nibble on its own, so a borrow from one cannot reach the other. With firstEntry 2,
// the byte 0x53 becomes 0x31. An odd width would lose its last index, which is why ParseHeader
// refuses odd widths at this depth.
void NiTGAReader::UnpackColorMapped4(const std::uint8_t* source, std::uint8_t* destination,
                                     std::uint32_t width, std::uint16_t firstEntry) {
    for (std::uint32_t i = 0; i < width / 2; ++i) {
        const unsigned int high = ((source[i] >> 4) - firstEntry) & 0x0F;
        const unsigned int low = ((source[i] & 0x0F) - firstEntry) & 0x0F;
        destination[i] = static_cast<std::uint8_t>((high << 4) | low);
    }
}

void NiTGAReader::ConvertIndices4(const std::uint8_t* source, std::uint8_t* destination) const {
    UnpackColorMapped4(source, destination, m_usWidth, m_usColorMapFirst);
}

void NiTGAReader::ConvertIndices8(const std::uint8_t* source, std::uint8_t* destination) const {
    UnpackColorMapped8(source, destination, m_usWidth, m_usColorMapFirst);
}

void NiTGAReader::ConvertGrey(const std::uint8_t* source, std::uint8_t* destination) const {
    for (std::uint32_t x = 0; x < m_usWidth; ++x, destination += 3) {
        destination[0] = destination[1] = destination[2] = source[x];
    }
}

// Each pixel is assembled low byte first, so the bytes 00 7C make 0x7C00 and give 248, 0, 0. The
// top bit is ignored and yields no alpha.
void NiTGAReader::Convert16(const std::uint8_t* source, std::uint8_t* destination) const {
    for (std::uint32_t x = 0; x < m_usWidth; ++x, source += 2, destination += 3) {
        Expand555(static_cast<std::uint16_t>(source[0] | (source[1] << 8)), destination);
    }
}

void NiTGAReader::Convert24(const std::uint8_t* source, std::uint8_t* destination) const {
    for (std::uint32_t x = 0; x < m_usWidth; ++x, source += 3, destination += 3) {
        destination[0] = source[2];
        destination[1] = source[1];
        destination[2] = source[0];
    }
}

// The file holds blue, green, red, alpha; red and blue trade places and alpha is copied unchanged.
void NiTGAReader::Convert32(const std::uint8_t* source, std::uint8_t* destination) const {
    for (std::uint32_t x = 0; x < m_usWidth; ++x, source += 4, destination += 4) {
        destination[0] = source[2];
        destination[1] = source[1];
        destination[2] = source[0];
        destination[3] = source[3];
    }
}

// Reads the fixed header, skips the image ID and derives everything the row functions rely on. On
// success the stream stands at the colour map, or at the pixels if there is none. On failure the
// members may be partly updated, so they must not be used.
bool NiTGAReader::ParseHeader(NiImageInput& input) {
    input.SetSwap(false);
    if (!input.ReadU8(m_ucIdLength) || !input.ReadU8(m_ucColorMapType) ||
        !input.ReadU8(m_ucImageType) || !input.ReadU16(m_usColorMapFirst) ||
        !input.ReadU16(m_usColorMapLength) || !input.ReadU8(m_ucColorMapEntrySize) ||
        !input.ReadU16(m_usOriginX) || !input.ReadU16(m_usOriginY) || !input.ReadU16(m_usWidth) ||
        !input.ReadU16(m_usHeight) || !input.ReadU8(m_ucPixelDepth) ||
        !input.ReadU8(m_ucDescriptor) || !input.Skip(m_ucIdLength)) {
        return false;
    }
    m_bBottomUp = (m_ucDescriptor & kDescriptorTopDown) == 0;
    switch (m_ucImageType) {
    case 1:
    case 9:
        m_bColorMapped = true;
        break;
    case 2:
    case 3:
    case 10:
    case 11:
        m_bColorMapped = false;
        break;
    default:
        return false;
    }
    // Types 9, 10 and 11 are the packet-encoded counterparts of 1, 2 and 3, and the switch above
    // has already refused everything else.
    m_bRunLength = m_ucImageType >= 9;
    if (!NiImageInput::SizeAllowed(m_usWidth, m_usHeight)) {
        return false;
    }
    // The entry size is checked even for images that don't use their map, because ReadColorMap
    // needs it to work out how many bytes to read past.
    if (m_ucColorMapType != 0) {
        switch (m_ucColorMapEntrySize) {
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
        }
    } else if (m_bColorMapped) {
        return false; // indices without colours
    }
    // For true colour this flag describes the pixels themselves rather than a palette; it selects
    // RGBA32 over RGB24 below.
    m_bPaletteAlpha = (m_bColorMapped ? m_ucColorMapEntrySize : m_ucPixelDepth) == 32;

    const bool grey = m_ucImageType == 3 || m_ucImageType == 11;
    if (m_bColorMapped) {
        // 4-bit indices are two to a byte: only whole bytes per row, and no packets.
        if (m_ucPixelDepth == 4 && (m_bRunLength || (m_usWidth & 1) != 0)) {
            return false;
        }
        if (m_ucPixelDepth == 4) {
            m_kFormat = m_bPaletteAlpha ? NiDevPixelFormat::PALA4 : NiDevPixelFormat::PAL4;
            m_pfnConvert = &NiTGAReader::ConvertIndices4;
        } else if (m_ucPixelDepth == 8) {
            m_kFormat = m_bPaletteAlpha ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8;
            m_pfnConvert = &NiTGAReader::ConvertIndices8;
        } else {
            return false;
        }
    } else {
        m_kFormat = m_bPaletteAlpha ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
        if (grey && m_ucPixelDepth != 8) {
            return false;
        }
        // Depth alone picks the converter here, so an 8-bit image of type 2 or 10 is expanded as
        // grey too.
        switch (m_ucPixelDepth) {
        case 8:
            m_pfnConvert = &NiTGAReader::ConvertGrey;
            break;
        case 15:
        case 16:
            m_pfnConvert = &NiTGAReader::Convert16;
            break;
        case 24:
            m_pfnConvert = &NiTGAReader::Convert24;
            break;
        case 32:
            m_pfnConvert = &NiTGAReader::Convert32;
            break;
        default:
            return false;
        }
    }
    // Rounds up to whole bytes, so 15 bits take 2. A depth of 4 also gives 1, hence the separate
    // row size below: 10 indices fill 5 bytes.
    m_uiBytesPerPixel = (m_ucPixelDepth + 7u) / 8u;
    m_uiRowBytes = m_ucPixelDepth == 4 ? m_usWidth / 2u : m_usWidth * m_uiBytesPerPixel;
    return true;
}

// Only the header is parsed, so the colour map and pixels stay unread and a success here doesn't
// mean that ReadFile will succeed.
bool NiTGAReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return false;
    }
    info.m_kFormat = m_kFormat;
    info.m_uiWidth = m_usWidth;
    info.m_uiHeight = m_usHeight;
    info.m_bMipmapped = false;
    info.m_uiFaces = 1;
    return true;
}

// Leaves the stream at the first pixel byte. The palette is cleared first, so no colours from an
// earlier file survive.
bool NiTGAReader::ReadColorMap(NiImageInput& input) {
    m_kPalette.clear();
    if (m_ucColorMapType == 0) {
        return true;
    }
    if (std::uint32_t{m_usColorMapFirst} + m_usColorMapLength >= kColorMapLimit) {
        return false;
    }
    const std::uint32_t entryBytes = (m_ucColorMapEntrySize + 7u) / 8u;
    std::vector<std::uint8_t> bytes(std::size_t{m_usColorMapLength} * entryBytes);
    if (!input.Read(bytes.data(), bytes.size())) {
        return false;
    }
    if (!m_bColorMapped) {
        return true; // read past, not used
    }
    // Every index the pixels can hold gets a colour: entries the map lacks are opaque
    // black.
    const std::uint32_t indices = m_ucPixelDepth == 4 ? 16u : 256u;
    m_kPalette.assign(indices, NiPalette::PaletteEntry{0, 0, 0, 255});
    // Entries beyond what the pixel depth can address are dropped: a 256-entry map on a 4-bit
    // image keeps its first 16. Slot 0 is the map's first entry, matching the rebased indices.
    const std::uint32_t count = std::min<std::uint32_t>(m_usColorMapLength, indices);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + std::size_t{i} * entryBytes;
        NiPalette::PaletteEntry& out = m_kPalette[i];
        std::uint8_t rgb[3];
        switch (m_ucColorMapEntrySize) {
        case 8:
            out = {entry[0], entry[0], entry[0], 255};
            break;
        case 15:
        case 16:
            Expand555(static_cast<std::uint16_t>(entry[0] | (entry[1] << 8)), rgb);
            out = {rgb[0], rgb[1], rgb[2], 255};
            break;
        case 24:
            out = {entry[2], entry[1], entry[0], 255};
            break;
        // Only 32-bit entries get here, as ParseHeader admits no other size; they alone carry
        // their own alpha.
        default:
            out = {entry[2], entry[1], entry[0], entry[3]};
            break;
        }
    }
    return true;
}

// Produces exactly one row, keeping any unfinished packet in the members for the next call, so
// rows must be decoded in file order. With a width of 5, header 0x87 starts a run of 8: the first
// row takes 5 pixels and the next begins with the remaining 3.
bool NiTGAReader::DecodeRunLengthRow(NiImageInput& input, std::uint8_t* out) {
    const std::uint32_t pixelBytes = m_uiBytesPerPixel;
    std::uint32_t x = 0;
    while (x < m_usWidth) {
        if (m_uiPacketLeft == 0) {
            std::uint8_t header = 0;
            if (!input.ReadU8(header)) {
                return false;
            }
            m_bPacketIsRun = (header & 0x80) != 0;
            m_uiPacketLeft = (header & 0x7Fu) + 1u;
            // The repeated pixel is stored once per packet, in a member, because the run may
            // continue after this call returns. Its 4 bytes suffice for the deepest pixel
            // ParseHeader accepts.
            if (m_bPacketIsRun && !input.Read(m_aucRunValue, pixelBytes)) {
                return false;
            }
        }
        const std::uint32_t count = std::min<std::uint32_t>(m_uiPacketLeft, m_usWidth - x);
        std::uint8_t* at = out + std::size_t{x} * pixelBytes;
        if (m_bPacketIsRun) {
            for (std::uint32_t i = 0; i < count; ++i) {
                std::memcpy(at + i * pixelBytes, m_aucRunValue, pixelBytes);
            }
        } else if (!input.Read(at, std::size_t{count} * pixelBytes)) {
            return false;
        }
        x += count;
        m_uiPacketLeft -= count;
    }
    return true;
}

bool NiTGAReader::ReadRow(NiImageInput& input, std::uint8_t* out) {
    return m_bRunLength ? DecodeRunLengthRow(input, out) : input.Read(out, m_uiRowBytes);
}

// Computes a lower bound, so passing doesn't prove the pixels are complete; the row reads still
// have to be checked. For 200 x 100 at 24 bits, plain rows need 60000 bytes, while packets need at
// least 157 x 4 = 628.
bool NiTGAReader::MayHoldPixels(const NiImageInput& input) const {
    const std::uint64_t pixels = std::uint64_t{m_usWidth} * m_usHeight;
    // Plain rows are stored whole; a packet gives at most 128 pixels for a header byte
    // and at least one pixel value.
    const std::uint64_t least = m_bRunLength ? (pixels + 127) / 128 * (1 + m_uiBytesPerPixel)
                                             : std::uint64_t{m_uiRowBytes} * m_usHeight;
    return input.MayHold(least);
}

NiPixelDataPtr NiTGAReader::ReadFile(NiBinaryStream& file, NiPixelData* existing) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input) || !ReadColorMap(input)) {
        return nullptr;
    }
    // Tested before the image is obtained, so a short file claiming large dimensions fails without
    // that allocation.
    if (!MayHoldPixels(input)) {
        return nullptr;
    }
    NiPixelDataPtr image =
        NiImageInput::ReuseOrCreate(existing, m_usWidth, m_usHeight, m_kFormat, 1, 1);
    if (!image) {
        return nullptr;
    }
    if (m_bColorMapped) {
        image->SetPalette(new NiPalette(
            m_bPaletteAlpha, static_cast<std::uint32_t>(m_kPalette.size()), m_kPalette.data()));
    }
    // Four bytes per pixel covers a file row of any accepted depth. The buffer only grows, so
    // later reads can reuse it.
    m_kRow.resize(std::max<std::size_t>(m_kRow.size(), std::size_t{m_usWidth} * 4));
    // An earlier read may have stopped in the middle of a packet; without this reset its remainder
    // would be decoded as the start of this image.
    m_uiPacketLeft = 0;
    m_bPacketIsRun = false;
    // The row distance is taken from the image's own level size, since the output pixel size can
    // differ from the file's: 16-bit pixels, for instance, become 3 bytes.
    const std::uint32_t stride = image->GetSizeInBytes(0) / m_usHeight;
    std::uint8_t* pixelsOut = image->GetPixels(0, 0);
    for (std::uint32_t row = 0; row < m_usHeight; ++row) {
        if (!ReadRow(input, m_kRow.data())) {
            return nullptr;
        }
        // In a bottom-up file of height 4, file row 0 lands in image row 3 and file row 3 in image
        // row 0.
        const std::uint32_t target = m_bBottomUp ? m_usHeight - 1 - row : row;
        (this->*m_pfnConvert)(m_kRow.data(), pixelsOut + std::size_t{target} * stride);
    }
    return image;
}

// Makes the same checks as ReadFile before deciding whether the file qualifies, so a damaged file
// is reported as failed even if it would have been declined.
NiTGAReader::DirectRead NiTGAReader::ReadFileInto(NiBinaryStream& file,
                                                  const DirectTarget& target) {
    RecursiveLockGuard guard(m_kLock);
    NiImageInput input(file);
    if (!ParseHeader(input) || !ReadColorMap(input) || !MayHoldPixels(input)) {
        return DirectRead::FAILED;
    }
    if (m_bColorMapped || m_ucPixelDepth != 32 || !target) {
        return DirectRead::DECLINED;
    }
    std::uint32_t pitch = 0;
    std::uint8_t* top = target(m_usWidth, m_usHeight, pitch);
    // The pitch starts at 0, so a callback that returns memory without setting it is declined. A
    // larger pitch is fine: the bytes past each row's pixels are left untouched.
    if (!top || pitch < m_uiRowBytes) {
        return DirectRead::DECLINED;
    }
    m_uiPacketLeft = 0;
    m_bPacketIsRun = false;
    for (std::uint32_t row = 0; row < m_usHeight; ++row) {
        const std::uint32_t at = m_bBottomUp ? m_usHeight - 1 - row : row;
        // Rows are decoded in place with no conversion. If the data ends early, the rows already
        // written stay in the caller's memory.
        if (!ReadRow(input, top + std::size_t{at} * pitch)) {
            return DirectRead::FAILED;
        }
    }
    return DirectRead::READ;
}
