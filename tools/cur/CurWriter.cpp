/*
 * Packs an RGBA picture into the bytes of a one-image Windows cursor, held in one growing vector.
 * Both writers check the picture, let CurBegin lay down headers with sizes worked out in advance,
 * then append the palette if there is one, the colour rows and the AND mask. Nothing is patched
 * afterwards, so what a writer appends must match the depth and palette size it gave CurBegin.
 */
#include "tools/cur/CurWriter.h"

#include <cstddef>

namespace {

void CurPutU16(std::vector<std::uint8_t>& kOut, std::uint32_t v) {
    kOut.push_back(static_cast<std::uint8_t>(v));
    kOut.push_back(static_cast<std::uint8_t>(v >> 8));
}

void CurPutU32(std::vector<std::uint8_t>& kOut, std::uint32_t v) {
    CurPutU16(kOut, v & 0xFFFFu);
    CurPutU16(kOut, v >> 16);
}

// Rows are padded to 32 bits: at 1 bit a texel, width 32 takes 4 bytes and width 33 takes 8.
std::size_t CurStride(std::uint32_t uiWidth, std::uint32_t uiBits) {
    return ((std::size_t{uiWidth} * uiBits + 31) / 32) * 4;
}

// The directory has one byte for each side, hence the limit of 256. CurTexel checks no bounds, so
// the size match here keeps its reads inside the vector.
bool CurPictureFits(const CurPicture& kPicture) {
    return kPicture.m_uiWidth > 0 && kPicture.m_uiWidth <= 256 && kPicture.m_uiHeight > 0 &&
           kPicture.m_uiHeight <= 256 &&
           kPicture.m_kRgba.size() == std::size_t{kPicture.m_uiWidth} * kPicture.m_uiHeight * 4;
}

const std::uint8_t* CurTexel(const CurPicture& kPicture, std::uint32_t x, std::uint32_t y) {
    return &kPicture.m_kRgba[(std::size_t{y} * kPicture.m_uiWidth + x) * 4];
}

// Header, one directory entry and the bitmap header; the palette and rows follow.
std::vector<std::uint8_t> CurBegin(const CurPicture& kPicture, std::uint32_t uiBits,
                                   std::uint32_t uiPaletteSize) {
    // Colour and mask rows together: 32 x 32 in monochrome gives (4 + 4) * 32 = 256 bytes, 304
    // with bitmap header and palette.
    const std::size_t uiRows =
        (CurStride(kPicture.m_uiWidth, uiBits) + CurStride(kPicture.m_uiWidth, 1)) *
        kPicture.m_uiHeight;
    const auto uiImageSize = static_cast<std::uint32_t>(40 + uiPaletteSize * 4 + uiRows);
    std::vector<std::uint8_t> kOut;
    CurPutU16(kOut, 0);
    CurPutU16(kOut, 2); // cursor
    CurPutU16(kOut, 1);
    kOut.push_back(static_cast<std::uint8_t>(kPicture.m_uiWidth & 0xFF)); // 256 is 0
    kOut.push_back(static_cast<std::uint8_t>(kPicture.m_uiHeight & 0xFF));
    kOut.push_back(uiBits == 1 ? 2 : 0);
    kOut.push_back(0);
    CurPutU16(kOut, kPicture.m_usHotSpotX);
    CurPutU16(kOut, kPicture.m_usHotSpotY);
    CurPutU32(kOut, uiImageSize);
    CurPutU32(kOut, 6 + 16);
    CurPutU32(kOut, 40);
    CurPutU32(kOut, kPicture.m_uiWidth);
    // The height counts the colour rows and the mask rows stacked on each other.
    CurPutU32(kOut, kPicture.m_uiHeight * 2);
    CurPutU16(kOut, 1);
    CurPutU16(kOut, uiBits);
    CurPutU32(kOut, 0); // uncompressed
    CurPutU32(kOut, static_cast<std::uint32_t>(uiRows));
    CurPutU32(kOut, 0);
    CurPutU32(kOut, 0);
    CurPutU32(kOut, uiPaletteSize);
    CurPutU32(kOut, 0);
    return kOut;
}

// One row of bits, most significant bit first, padded to whole words.
void CurPutBitRow(std::vector<std::uint8_t>& kOut, const CurPicture& kPicture, std::uint32_t y,
                  bool (*pfnBit)(const std::uint8_t*)) {
    std::vector<std::uint8_t> kRow(CurStride(kPicture.m_uiWidth, 1), 0);
    for (std::uint32_t x = 0; x < kPicture.m_uiWidth; ++x) {
        if (pfnBit(CurTexel(kPicture, x, y))) {
            kRow[x >> 3] = static_cast<std::uint8_t>(kRow[x >> 3] | (0x80u >> (x & 7)));
        }
    }
    kOut.insert(kOut.end(), kRow.begin(), kRow.end());
}

bool CurTransparent(const std::uint8_t* pucTexel) {
    return pucTexel[3] < 128;
}

// Transparent texels must give 0: a set colour bit under a set mask bit would invert the screen.
// The sum 255 + 128 + 0 = 383 is still black.
bool CurWhite(const std::uint8_t* pucTexel) {
    return !CurTransparent(pucTexel) && (pucTexel[0] + pucTexel[1] + pucTexel[2]) >= 3 * 128;
}

void CurPutMask(std::vector<std::uint8_t>& kOut, const CurPicture& kPicture) {
    // Bitmap rows run bottom to top, so the last picture row goes out first.
    for (std::uint32_t i = 0; i < kPicture.m_uiHeight; ++i) {
        CurPutBitRow(kOut, kPicture, kPicture.m_uiHeight - 1 - i, CurTransparent);
    }
}

} // namespace

std::vector<std::uint8_t> WriteMonochromeCur(const CurPicture& kPicture) {
    if (!CurPictureFits(kPicture)) {
        return {};
    }
    std::vector<std::uint8_t> kOut = CurBegin(kPicture, 1, 2);
    CurPutU32(kOut, 0x00000000u);
    CurPutU32(kOut, 0x00FFFFFFu);
    for (std::uint32_t i = 0; i < kPicture.m_uiHeight; ++i) {
        CurPutBitRow(kOut, kPicture, kPicture.m_uiHeight - 1 - i, CurWhite);
    }
    CurPutMask(kOut, kPicture);
    return kOut;
}

std::vector<std::uint8_t> WriteColorCur(const CurPicture& kPicture) {
    if (!CurPictureFits(kPicture)) {
        return {};
    }
    std::vector<std::uint8_t> kOut = CurBegin(kPicture, 32, 0);
    for (std::uint32_t i = 0; i < kPicture.m_uiHeight; ++i) {
        for (std::uint32_t x = 0; x < kPicture.m_uiWidth; ++x) {
            const std::uint8_t* p = CurTexel(kPicture, x, kPicture.m_uiHeight - 1 - i);
            // Four bytes a texel already fill whole words, so these rows need no padding.
            kOut.insert(kOut.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    CurPutMask(kOut, kPicture);
    return kOut;
}
