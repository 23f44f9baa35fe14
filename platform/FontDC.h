#pragma once
// Drawing text into memory, shaped like the system's memory device context: a bitmap of
// 32-bit pixels (rows top-down, each pixel 0x00RRGGBB, so blue is the first byte in
// memory) and a context that holds the selected font and bitmap, the text and background
// colours and the background mode. Colours given to the context are colour references
// (0x00BBGGRR, `MakeColourRef`), as the system takes them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class PlatformFont;

// A colour reference: red in the low byte.
constexpr std::uint32_t MakeColourRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}
// The bitmap pixel of a colour reference.
constexpr std::uint32_t ColourRefToPixel(std::uint32_t colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

class TextBitmap {
public:
    // A bitmap of width x height black pixels; sizes below 0 count as 0.
    TextBitmap(int width, int height);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // Bytes from one row to the next.
    int GetPitch() const { return m_iWidth * 4; }
    std::uint32_t* GetPixels() { return m_kPixels.data(); }
    const std::uint32_t* GetPixels() const { return m_kPixels.data(); }

    // The pixel at (x, y); null outside the bitmap.
    std::uint32_t* PixelAt(int x, int y);
    // 0 outside the bitmap.
    std::uint32_t GetPixel(int x, int y) const;
    void Fill(std::uint32_t pixel);
    // Fills the part of the rectangle that lies inside the bitmap.
    void FillRect(int x, int y, int width, int height, std::uint32_t pixel);

private:
    int m_iWidth;
    int m_iHeight;
    std::vector<std::uint32_t> m_kPixels;
};

class FontDC {
public:
    enum BackgroundMode { kTransparent = 1, kOpaque = 2 };

    // Each returns what was selected before.
    const PlatformFont* SelectFont(const PlatformFont* font);
    TextBitmap* SelectBitmap(TextBitmap* bitmap);
    const PlatformFont* GetFont() const { return m_pkFont; }
    TextBitmap* GetBitmap() const { return m_pkBitmap; }

    std::uint32_t SetTextColour(std::uint32_t colourRef);
    std::uint32_t SetBackgroundColour(std::uint32_t colourRef);
    BackgroundMode SetBackgroundMode(BackgroundMode mode);

    // The extent of a text line in the selected font; false without a font.
    bool GetTextExtent(std::string_view text, int& width, int& height) const;
    // Draws a text line with its cell's top-left at (x, y); false without a font or a
    // bitmap.
    bool TextOut(int x, int y, std::string_view text);

private:
    const PlatformFont* m_pkFont = nullptr;
    TextBitmap* m_pkBitmap = nullptr;
    std::uint32_t m_uiTextColour = 0;              // black
    std::uint32_t m_uiBackgroundColour = 0xFFFFFF; // white
    BackgroundMode m_eBackgroundMode = kOpaque;
};

} // namespace platform
