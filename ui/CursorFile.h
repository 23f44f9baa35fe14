#pragma once
// The reader of Windows cursor files (".cur"): a directory of images, each a device-
// independent bitmap of double height (the colour rows, then the AND mask). The picture
// of the 32 x 32 entry (else the first) is turned into 32-bit A8R8G8B8 pixels, top row
// first: fully transparent (0) where the AND mask is set, the colour with alpha 255
// elsewhere. A monochrome image gives black or white; 4- and 8-bit ones go through their
// palette; 24- and 32-bit ones keep blue, green and red.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CursorImage {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::int32_t m_iHotSpotX = 0;
    std::int32_t m_iHotSpotY = 0;
    // m_uiWidth x m_uiHeight pixels, 0xAARRGGBB, top row first.
    std::vector<std::uint32_t> m_kPixels;
    // Bits per pixel of the colour rows (1 for a monochrome cursor).
    std::uint16_t m_usBitCount = 0;
};

// The largest side a cursor picture may have.
inline constexpr std::uint32_t kCursorFileMaxSide = 256;

// False with `error` saying what is wrong for anything that is not a readable cursor.
bool ReadCursorFile(const std::uint8_t* pucBytes, std::size_t uiSize, CursorImage& kImage,
                    std::string& kError);
