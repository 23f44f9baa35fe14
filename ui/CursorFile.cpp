/*
 * Decodes one picture of a Windows cursor file held in memory into 32-bit pixels with a hot spot.
 * ReadCursorFile picks a directory entry, checks the bitmap header, palette and row sizes against
 * the bytes available, and only then reads pixels. The order matters: the pixel loop has no bounds
 * checks on its row reads and relies on the earlier ones. A failure returns false with a message
 * and leaves the image in its default state, since it is filled only after the last check.
 */
#include "ui/CursorFile.h"

#include <array>

namespace {

constexpr std::size_t kCursorFileHeaderSize = 6;
constexpr std::size_t kCursorFileEntrySize = 16;
constexpr std::size_t kCursorFileInfoSize = 40;
constexpr std::uint16_t kCursorFileType = 2;

// Assembles little-endian values byte by byte, so the fields may lie at any alignment.
std::uint16_t CursorFileU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t CursorFileU32(const std::uint8_t* p) {
    // Each byte is widened before the shift; a top byte of 0x80 or more shifted by 24 as an int
    // would run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Bytes of one bitmap row: whole 32-bit words.
std::uint64_t CursorFileStride(std::uint64_t width, std::uint64_t bits) {
    // Rounds up to a multiple of 4 bytes: 33 pixels at 1 bit need 64 bits, so 8 bytes, and 32
    // pixels at 24 bits need 96 bytes.
    return ((width * bits + 31) / 32) * 4;
}

// Returns false so that a caller can set the message and leave in one statement.
bool CursorFileFail(std::string& kError, const char* pcWhat) {
    kError = pcWhat;
    return false;
}

} // namespace

bool ReadCursorFile(const std::uint8_t* pucBytes, std::size_t uiSize, CursorImage& kImage,
                    std::string& kError) {
    kImage = CursorImage();
    if (!pucBytes || uiSize < kCursorFileHeaderSize) {
        return CursorFileFail(kError, "cursor file: shorter than its header");
    }
    if (CursorFileU16(pucBytes) != 0 || CursorFileU16(pucBytes + 2) != kCursorFileType) {
        return CursorFileFail(kError, "cursor file: not a cursor");
    }
    const std::uint16_t usCount = CursorFileU16(pucBytes + 4);
    if (usCount == 0) {
        return CursorFileFail(kError, "cursor file: no image");
    }
    // Checked before the search below, which may read every entry of the directory.
    if (kCursorFileHeaderSize + std::size_t{usCount} * kCursorFileEntrySize > uiSize) {
        return CursorFileFail(kError, "cursor file: directory beyond the end");
    }
    // The 32 x 32 entry (the size the cursor is drawn at), else the first.
    const std::uint8_t* pucEntry = pucBytes + kCursorFileHeaderSize;
    for (std::uint16_t i = 0; i < usCount; ++i) {
        const std::uint8_t* p = pucBytes + kCursorFileHeaderSize + i * kCursorFileEntrySize;
        if (p[0] == 32 && p[1] == 32) {
            pucEntry = p;
            break;
        }
    }
    const std::uint32_t uiImageSize = CursorFileU32(pucEntry + 8);
    const std::uint32_t uiOffset = CursorFileU32(pucEntry + 12);
    // The offset is tested first so that the subtraction cannot wrap. With 100 bytes in all and an
    // offset of 90, an image of 20 bytes is refused because only 10 remain.
    if (uiOffset > uiSize || uiImageSize > uiSize - uiOffset) {
        return CursorFileFail(kError, "cursor file: image beyond the end");
    }
    const std::uint8_t* pucImage = pucBytes + uiOffset;
    // Comes before the header size check so that a PNG image gets its own message, however short
    // it is.
    if (uiImageSize >= 4 && pucImage[0] == 0x89 && pucImage[1] == 'P' && pucImage[2] == 'N' &&
        pucImage[3] == 'G') {
        return CursorFileFail(kError, "cursor file: compressed (PNG) images are not read");
    }
    if (uiImageSize < kCursorFileInfoSize) {
        return CursorFileFail(kError, "cursor file: image shorter than its header");
    }
    const std::uint32_t uiInfoSize = CursorFileU32(pucImage);
    const auto iWidth = static_cast<std::int32_t>(CursorFileU32(pucImage + 4));
    const auto iHeight = static_cast<std::int32_t>(CursorFileU32(pucImage + 8));
    const std::uint16_t usPlanes = CursorFileU16(pucImage + 12);
    const std::uint16_t usBits = CursorFileU16(pucImage + 14);
    const std::uint32_t uiCompression = CursorFileU32(pucImage + 16);
    const std::uint32_t uiColoursUsed = CursorFileU32(pucImage + 32);
    // A header longer than 40 bytes is accepted, because the palette is located by this stored
    // size and not by the constant.
    if (uiInfoSize < kCursorFileInfoSize || uiInfoSize > uiImageSize) {
        return CursorFileFail(kError, "cursor file: bad image header size");
    }
    if (usPlanes != 1 || uiCompression != 0) {
        return CursorFileFail(kError, "cursor file: compressed or planar image");
    }
    if (usBits != 1 && usBits != 4 && usBits != 8 && usBits != 24 && usBits != 32) {
        return CursorFileFail(kError, "cursor file: unsupported bits per pixel");
    }
    // The bitmap holds the colour rows and the mask rows: twice the picture's height.
    if (iWidth <= 0 || iHeight <= 0 || (iHeight & 1) != 0 ||
        static_cast<std::uint32_t>(iWidth) > kCursorFileMaxSide ||
        static_cast<std::uint32_t>(iHeight / 2) > kCursorFileMaxSide) {
        return CursorFileFail(kError, "cursor file: bad picture size");
    }
    // A stored height of 64 means a picture 32 rows high. Both sides are positive and limited by
    // now, so the casts and the size sums below are sound.
    const auto uiWidth = static_cast<std::uint32_t>(iWidth);
    const auto uiHeight = static_cast<std::uint32_t>(iHeight / 2);

    std::array<std::uint32_t, 256> auiPalette{};
    std::uint64_t uiPaletteSize = 0;
    if (usBits <= 8) {
        // A count of 0 in the header stands for the full palette, 16 entries at 4 bits. The limit
        // also keeps the count within the 256 slots of the array.
        const std::uint32_t uiMaxColours = 1u << usBits;
        if (uiColoursUsed > uiMaxColours) {
            return CursorFileFail(kError, "cursor file: palette larger than its bit depth");
        }
        uiPaletteSize = uiColoursUsed != 0 ? uiColoursUsed : uiMaxColours;
    }
    const std::uint64_t uiColourStride = CursorFileStride(uiWidth, usBits);
    const std::uint64_t uiMaskStride = CursorFileStride(uiWidth, 1);
    // Header, palette, colour rows and mask rows in the order they are stored. A 32 x 32 picture
    // at 4 bits with a full palette needs 40 + 64 + (16 + 4) x 32 = 744 bytes.
    const std::uint64_t uiNeeded =
        uiInfoSize + uiPaletteSize * 4 + (uiColourStride + uiMaskStride) * uiHeight;
    if (uiNeeded > uiImageSize) {
        return CursorFileFail(kError, "cursor file: pixel rows beyond the image");
    }
    for (std::uint64_t i = 0; i < uiPaletteSize; ++i) {
        // Entries are stored blue, green, red and a spare byte, so the little-endian read gives
        // 0x00RRGGBB once the spare byte is masked off.
        auiPalette[i] = CursorFileU32(pucImage + uiInfoSize + i * 4) & 0x00FFFFFFu;
    }
    const std::uint8_t* pucColour = pucImage + uiInfoSize + uiPaletteSize * 4;
    const std::uint8_t* pucMask = pucColour + uiColourStride * uiHeight;

    kImage.m_uiWidth = uiWidth;
    kImage.m_uiHeight = uiHeight;
    // In a cursor file the directory entry itself holds the hot spot, at bytes 4 and 6.
    kImage.m_iHotSpotX = CursorFileU16(pucEntry + 4);
    kImage.m_iHotSpotY = CursorFileU16(pucEntry + 6);
    kImage.m_usBitCount = usBits;
    // Starts as all zero, which is fully transparent, so the loop can simply skip masked pixels.
    kImage.m_kPixels.assign(std::size_t{uiWidth} * uiHeight, 0);
    for (std::uint32_t y = 0; y < uiHeight; ++y) {
        // Rows are stored bottom to top.
        const std::uint8_t* pucRow = pucColour + uiColourStride * (uiHeight - 1 - y);
        const std::uint8_t* pucMaskRow = pucMask + uiMaskStride * (uiHeight - 1 - y);
        for (std::uint32_t x = 0; x < uiWidth; ++x) {
            // The highest bit is the leftmost pixel: x = 10 is in byte 1, shifted right by 5. A
            // set bit leaves the pixel transparent whatever its colour bits hold.
            if ((pucMaskRow[x >> 3] >> (7 - (x & 7))) & 1) {
                continue; // transparent
            }
            std::uint32_t uiColour = 0;
            switch (usBits) {
            case 1:
                // A monochrome cursor's second half is black or white, whatever its
                // palette says.
                uiColour = ((pucRow[x >> 3] >> (7 - (x & 7))) & 1) ? 0x00FFFFFFu : 0;
                break;
            case 4: {
                // Two pixels share a byte, the even one in the high half: x = 5 is the low half of
                // byte 2.
                const unsigned uIndex = (pucRow[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
                // An index past a shortened palette gives black.
                uiColour = uIndex < uiPaletteSize ? auiPalette[uIndex] : 0;
                break;
            }
            case 8: {
                const unsigned uIndex = pucRow[x];
                uiColour = uIndex < uiPaletteSize ? auiPalette[uIndex] : 0;
                break;
            }
            case 24:
                uiColour = static_cast<std::uint32_t>(pucRow[x * 3]) |
                           (static_cast<std::uint32_t>(pucRow[x * 3 + 1]) << 8) |
                           (static_cast<std::uint32_t>(pucRow[x * 3 + 2]) << 16);
                break;
            default:
                // The fourth byte is dropped; at this depth too, transparency comes from the mask
                // alone.
                uiColour = CursorFileU32(pucRow + x * 4) & 0x00FFFFFFu;
                break;
            }
            // Pixels that pass the mask are made fully opaque, with the alpha in the top byte.
            kImage.m_kPixels[std::size_t{y} * uiWidth + x] = 0xFF000000u | uiColour;
        }
    }
    kError.clear();
    return true;
}
