#pragma once
// The framed, translucent text boxes of the store signs and the speech bubbles: the text
// is laid out over at most four lines centred near the bottom of a fixed cell, drawn with
// a one-pixel frame with rounded corners over a key colour into a staging bitmap, and the
// bitmap is then composed into the cell: the key leaves the translucent black backing,
// the frame's shadow pixels become translucent black and everything else opaque.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class TextBitmap;
}
class BoardFont;

class BoardBox {
public:
    static constexpr int kMaxLines = 4;
    // Staging colours (0x00RRGGBB): the key that stays transparent and the frame's
    // shadow marker.
    static constexpr std::uint32_t kKeyPixel = 0x00FF00FF;
    static constexpr std::uint32_t kShadowPixel = 0x00FF01FF;
    // The translucent black of the box and of the frame's shadow.
    static constexpr std::uint32_t kBackingTexel = 0x80000000;

    struct Layout {
        int m_iLineCount = 0;
        std::size_t m_auiLineStart[kMaxLines] = {};
        std::size_t m_auiLineLength[kMaxLines] = {};
        int m_iWidth = 0; // the widest line; after layout the box width
        int m_iBoxHeight = 0;
        int m_iLineHeight = 0;
        int m_iTextX = 0;
        int m_iTextY = 0;
        int m_iFrameLeft = 0;
        int m_iFrameTop = 0;
        int m_iFrameRight = 0;
        int m_iFrameBottom = 0;
    };

    // The lines of a text: whole characters while their widths stay within the limit;
    // with `bLineFeeds` a line feed ends its line and belongs to it. At most `iMaxLines`
    // (up to four) lines: the start and length of each, and the widest width.
    static int SplitLines(std::string_view kText, const BoardFont& kFont, int iLimit,
                          bool bLineFeeds, std::size_t* puiStarts, std::size_t* puiLengths,
                          int iMaxLines, int& iWidest);
    // The text laid out in a cell `iCellWidth` wide: lines of at most `iLineLimit` pixels,
    // the text above row 70, the frame around it down to row 73.
    static Layout LayOut(std::string_view kText, const BoardFont& kFont, int iCellWidth,
                         int iLineLimit, bool bLineFeeds);
    // The staging picture of a box: the key over the cell, the frame in `uiFramePixel`
    // (with the shadow marker at its corners) and the lines in `uiTextPixel` (an empty
    // text draws the frame alone).
    static void Draw(platform::TextBitmap& kStaging, int iCellWidth, int iCellHeight,
                     const Layout& kLayout, std::string_view kText, const BoardFont& kFont,
                     std::uint32_t uiFramePixel, std::uint32_t uiTextPixel);
    // The cell's texels (ARGB, rows packed): transparent, the box's backing, then every
    // staging pixel other than the key as `kRecolour` makes it.
    template <typename Recolour>
    static void Compose(const platform::TextBitmap& kStaging, int iCellWidth, int iCellHeight,
                        const Layout& kLayout, std::vector<std::uint32_t>& kTexels,
                        Recolour kRecolour);

private:
    static void FillBacking(int iCellWidth, int iCellHeight, const Layout& kLayout,
                            std::vector<std::uint32_t>& kTexels);
    static std::uint32_t StagingPixel(const platform::TextBitmap& kStaging, int x, int y);
};

template <typename Recolour>
void BoardBox::Compose(const platform::TextBitmap& kStaging, int iCellWidth, int iCellHeight,
                       const Layout& kLayout, std::vector<std::uint32_t>& kTexels,
                       Recolour kRecolour) {
    FillBacking(iCellWidth, iCellHeight, kLayout, kTexels);
    for (int y = 0; y < iCellHeight; ++y) {
        for (int x = 0; x < iCellWidth; ++x) {
            const std::uint32_t pixel = StagingPixel(kStaging, x, y) & 0x00FFFFFF;
            if (pixel == kKeyPixel) {
                continue;
            }
            std::uint32_t& texel = kTexels[static_cast<std::size_t>(y) * static_cast<std::size_t>(iCellWidth) +
                                           static_cast<std::size_t>(x)];
            texel = pixel == kShadowPixel ? kBackingTexel : kRecolour(pixel);
        }
    }
}
