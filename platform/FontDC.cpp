/*
 * Draws text into 32-bit pixel memory. TextBitmap owns the pixels and keeps access inside its
 * bounds, while FontDC holds the current font, bitmap, colours and mode and hands them to
 * PlatformFont to measure and draw. The context stores plain pointers and owns neither object, so
 * both must live as long as they are selected.
 */
#include "platform/FontDC.h"

#include "platform/PlatformFont.h"

#include <algorithm>

namespace platform {

// The pixel count uses the clamped members, so they must stay declared before m_kPixels. Widening
// before the multiplication keeps large sizes from overflowing int.
TextBitmap::TextBitmap(int width, int height)
    : m_iWidth(std::max(width, 0)), m_iHeight(std::max(height, 0)),
      m_kPixels(static_cast<std::size_t>(m_iWidth) * static_cast<std::size_t>(m_iHeight), 0) {}

std::uint32_t* TextBitmap::PixelAt(int x, int y) {
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) {
        return nullptr;
    }
    // Rows lie one after another: at width 10, pixel (3, 2) is index 23.
    return &m_kPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iWidth) +
                      static_cast<std::size_t>(x)];
}

std::uint32_t TextBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) {
        return 0;
    }
    return m_kPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iWidth) +
                     static_cast<std::size_t>(x)];
}

void TextBitmap::Fill(std::uint32_t pixel) {
    std::fill(m_kPixels.begin(), m_kPixels.end(), pixel);
}

void TextBitmap::FillRect(int x, int y, int width, int height, std::uint32_t pixel) {
    // The edges are 64-bit because x + width can pass the int range. With x -5 and width 20,
    // columns 0 to 14 are filled; a negative size fills nothing.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, m_iWidth);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, m_iHeight);
    for (long long row = top; row < bottom; ++row) {
        for (long long column = left; column < right; ++column) {
            m_kPixels[static_cast<std::size_t>(row * m_iWidth + column)] = pixel;
        }
    }
}

const PlatformFont* FontDC::SelectFont(const PlatformFont* font) {
    // The swap leaves the old font in the parameter, ready to return so the caller can restore it.
    // Null deselects.
    std::swap(font, m_pkFont);
    return font;
}

TextBitmap* FontDC::SelectBitmap(TextBitmap* bitmap) {
    std::swap(bitmap, m_pkBitmap);
    return bitmap;
}

std::uint32_t FontDC::SetTextColour(std::uint32_t colourRef) {
    std::swap(colourRef, m_uiTextColour);
    return colourRef;
}

std::uint32_t FontDC::SetBackgroundColour(std::uint32_t colourRef) {
    std::swap(colourRef, m_uiBackgroundColour);
    return colourRef;
}

FontDC::BackgroundMode FontDC::SetBackgroundMode(BackgroundMode mode) {
    std::swap(mode, m_eBackgroundMode);
    return mode;
}

bool FontDC::GetTextExtent(std::string_view text, int& width, int& height) const {
    if (!m_pkFont) {
        width = 0;
        height = 0;
        return false;
    }
    m_pkFont->MeasureText(text, width, height);
    return true;
}

bool FontDC::TextOut(int x, int y, std::string_view text) {
    if (!m_pkFont || !m_pkBitmap) {
        return false;
    }
    // Colours are stored as references and converted only here: red 0x0000FF becomes pixel
    // 0xFF0000. The background colour is passed in both modes, with the flag telling whether the
    // mode is opaque.
    m_pkFont->DrawText(*m_pkBitmap, x, y, text, ColourRefToPixel(m_uiTextColour),
                       m_eBackgroundMode == kOpaque, ColourRefToPixel(m_uiBackgroundColour));
    return true;
}

} // namespace platform
