#pragma once
// The font the boards measure and draw their texts in, made from the description of one
// of the window fonts' slots. Boards measure character by character (a double-byte
// character is one), as they cut and wrap. The speech bubbles and store signs key their
// texts out against a colour, so their font draws without smoothing (monochrome).

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class PlatformFont;
class TextBitmap;
} // namespace platform

class BoardFont {
public:
    struct Style {
        bool m_bMonochrome = false;
        bool m_bNoItalic = false;
    };

    // The slot's font is made at once; a slot outside the window fonts gives no font
    // (tests measure with fonts of their own).
    explicit BoardFont(int iSlot);
    BoardFont(int iSlot, Style kStyle);
    virtual ~BoardFont();
    BoardFont(const BoardFont&) = delete;
    BoardFont& operator=(const BoardFont&) = delete;

    // The extent of one character (one or two bytes); false without a font.
    virtual bool MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const;
    // Draws a text line with its cell's top-left at (x, y) in the bitmap colour
    // (0x00RRGGBB) over what the bitmap holds; nothing without a font.
    virtual void DrawText(platform::TextBitmap& kBitmap, int iX, int iY, std::string_view kText,
                          std::uint32_t uiPixel) const;
    int GetSlot() const { return m_iSlot; }
    bool HasFont() const { return m_spFont != nullptr; }

private:
    int m_iSlot;
    std::unique_ptr<platform::PlatformFont> m_spFont;
};
