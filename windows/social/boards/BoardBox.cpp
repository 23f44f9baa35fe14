/*
 * Lays out a board's text in a fixed cell, draws it with its frame into a staging bitmap and fills
 * the matching backing texels. LayOut breaks the text through SplitLines and returns a Layout;
 * Draw and FillBacking both take their geometry from it, so they need the same cell width, and
 * Draw the same text and font. The bottom of the box is fixed, so more lines push its top upwards.
 * A layout without lines leaves a cleared cell in both.
 */
#include "windows/social/boards/BoardBox.h"

#include "platform/Cp949.h"
#include "platform/FontDC.h"
#include "windows/social/boards/BoardFont.h"

#include <algorithm>

namespace {

// The frame's corners, rows top to bottom: 1 frame, 2 shadow marker, 0 left alone.
constexpr std::uint8_t kTopLeft[4][4] = {{0, 0, 0, 2}, {0, 0, 2, 1}, {0, 2, 1, 2}, {2, 1, 2, 2}};
// The other three corners are kTopLeft mirrored, so a change to one pattern has to be carried into
// all four.
constexpr std::uint8_t kBottomLeft[4][4] = {{2, 1, 2, 2}, {0, 2, 1, 2}, {0, 0, 2, 1}, {0, 0, 0, 2}};
constexpr std::uint8_t kTopRight[4][4] = {{2, 0, 0, 0}, {1, 2, 0, 0}, {2, 1, 2, 0}, {2, 2, 1, 2}};
constexpr std::uint8_t kBottomRight[4][4] = {{2, 2, 1, 2}, {2, 1, 2, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}};

// Where the text ends above and the frame below, in every cell.
constexpr int kTextBottom = 70;
// The frame top lies 5 above the first text line (70 - 65) and the frame bottom 3 below the end of
// the text area (73 - 70).
constexpr int kFrameTopGap = 65;
constexpr int kFrameBottom = 73;

void PutCorner(platform::TextBitmap& staging, const std::uint8_t (&pattern)[4][4], int left,
               int top, std::uint32_t framePixel) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::uint8_t kind = pattern[row][column];
            // Pixels for which the bitmap gives no address are skipped, so a corner may hang over
            // its edge.
            if (std::uint32_t* pixel = kind ? staging.PixelAt(left + column, top + row) : nullptr) {
                *pixel = kind == 1 ? framePixel : BoardBox::kShadowPixel;
            }
        }
    }
}

} // namespace

// The two arrays need room for the smaller of iMaxLines and kMaxLines entries; text beyond the
// last line is dropped. With a limit of 30 and five characters 12 wide, the lines hold 2, 2 and 1
// characters and iWidest is 24.
int BoardBox::SplitLines(std::string_view kText, const BoardFont& kFont, int iLimit,
                         bool bLineFeeds, std::size_t* puiStarts, std::size_t* puiLengths,
                         int iMaxLines, int& iWidest) {
    iWidest = 0;
    int lines = 0;
    std::size_t pos = 0;
    iMaxLines = std::min(iMaxLines, kMaxLines);
    while (pos < kText.size() && lines < iMaxLines) {
        const std::size_t start = pos;
        int width = 0;
        while (pos < kText.size()) {
            // The line feed counts towards the line's length but not its width, so the next line
            // starts behind it and an empty line has length 1.
            if (bLineFeeds && kText[pos] == '\n') {
                ++pos;
                break;
            }
            // Stepping by whole characters keeps a two-byte character from being split between two
            // lines.
            const std::size_t bytes = platform::Cp949CharLength(kText, pos);
            int w = 0;
            int h = 0;
            kFont.MeasureChar(kText.substr(pos, bytes), w, h);
            // A character wider than a whole line still takes a line of its own.
            if (width + w > iLimit && pos > start) {
                break;
            }
            width += w;
            pos += bytes;
        }
        puiStarts[lines] = start;
        puiLengths[lines] = pos - start;
        iWidest = std::max(iWidest, width);
        ++lines;
    }
    return lines;
}

BoardBox::Layout BoardBox::LayOut(std::string_view kText, const BoardFont& kFont, int iCellWidth,
                                  int iLineLimit, bool bLineFeeds) {
    Layout layout;
    if (kText.empty()) {
        return layout;
    }
    int lineWidth = 0;
    // The height of "W" serves for every line, whatever characters the line holds.
    kFont.MeasureChar("W", lineWidth, layout.m_iLineHeight);
    layout.m_iLineCount = SplitLines(kText, kFont, iLineLimit, bLineFeeds, layout.m_auiLineStart,
                                     layout.m_auiLineLength, kMaxLines, layout.m_iWidth);
    const int widest = layout.m_iWidth;
    const int textHeight = layout.m_iLineCount * (layout.m_iLineHeight + 1);
    // The halving is unsigned, so the widest line must fit the cell: a negative difference would
    // become a huge x.
    layout.m_iTextX = static_cast<int>(static_cast<unsigned int>(iCellWidth - widest) / 2);
    layout.m_iTextY = kTextBottom - textHeight;
    layout.m_iFrameLeft = layout.m_iTextX - 5;
    layout.m_iFrameRight = layout.m_iTextX + widest + 4;
    layout.m_iFrameTop = kFrameTopGap - textHeight;
    layout.m_iFrameBottom = kFrameBottom;
    layout.m_iWidth = widest + 9;
    layout.m_iBoxHeight = textHeight + 8;
    return layout;
}

void BoardBox::Draw(platform::TextBitmap& kStaging, int iCellWidth, int iCellHeight,
                    const Layout& kLayout, std::string_view kText, const BoardFont& kFont,
                    std::uint32_t uiFramePixel, std::uint32_t uiTextPixel) {
    kStaging.FillRect(0, 0, iCellWidth, iCellHeight, kKeyPixel);
    if (kLayout.m_iLineCount == 0) {
        return;
    }
    const int left = kLayout.m_iFrameLeft;
    const int top = kLayout.m_iFrameTop;
    const int right = kLayout.m_iFrameRight;
    const int bottom = kLayout.m_iFrameBottom;
    // Each 4 by 4 corner overlaps the ends of two edges: its frame pixels meet the lines drawn
    // below at 2 pixels outside the box, so the offsets and patterns belong together.
    PutCorner(kStaging, kTopLeft, left - 3, top - 3, uiFramePixel);
    PutCorner(kStaging, kBottomLeft, left - 3, bottom, uiFramePixel);
    PutCorner(kStaging, kTopRight, right, top - 3, uiFramePixel);
    PutCorner(kStaging, kBottomRight, right, bottom, uiFramePixel);
    kStaging.FillRect(left, top - 2, right - left + 1, 1, uiFramePixel);
    kStaging.FillRect(left, bottom + 2, right - left + 1, 1, uiFramePixel);
    kStaging.FillRect(left - 2, top, 1, bottom - top + 1, uiFramePixel);
    kStaging.FillRect(right + 2, top, 1, bottom - top + 1, uiFramePixel);
    // The start is checked because substr throws when it lies past the end of the text; a start
    // exactly at the end gives an empty line.
    for (int i = 0; i < kLayout.m_iLineCount && kLayout.m_auiLineStart[i] <= kText.size(); ++i) {
        // A text shorter than the layout's (none at all: only the frame) draws what it has.
        std::string_view line = kText.substr(kLayout.m_auiLineStart[i], kLayout.m_auiLineLength[i]);
        // The line feed that ended a line is not drawn.
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
        }
        kFont.DrawText(kStaging, kLayout.m_iTextX, kLayout.m_iTextY + i * (kLayout.m_iLineHeight + 1),
                       line, uiTextPixel);
    }
}

std::uint32_t BoardBox::StagingPixel(const platform::TextBitmap& kStaging, int x, int y) {
    return kStaging.GetPixel(x, y);
}

void BoardBox::FillBacking(int iCellWidth, int iCellHeight, const Layout& kLayout,
                           std::vector<std::uint32_t>& kTexels) {
    kTexels.assign(static_cast<std::size_t>(iCellWidth) * static_cast<std::size_t>(iCellHeight), 0);
    if (kLayout.m_iLineCount == 0) {
        return;
    }
    // Clips to the cell, so a box reaching over its border does not write outside the vector or
    // into the neighbouring row.
    const auto fill = [&](int x, int y, int width, int height) {
        for (int row = std::max(y, 0); row < std::min(y + height, iCellHeight); ++row) {
            for (int column = std::max(x, 0); column < std::min(x + width, iCellWidth); ++column) {
                kTexels[static_cast<std::size_t>(row) * static_cast<std::size_t>(iCellWidth) +
                        static_cast<std::size_t>(column)] = kBackingTexel;
            }
        }
    };
    const int left = kLayout.m_iFrameLeft;
    const int top = kLayout.m_iFrameTop;
    const int bottom = kLayout.m_iFrameBottom;
    // Three bands make a box with cut corners: the middle one is 3 pixels wider on each side than
    // the strips above and below. For the box from (39, 39) to (88, 73) it covers x 36 to 91 and y
    // 40 to 73, and the strips reach from y 36 down to 76.
    fill(left, top - 3, kLayout.m_iWidth, 4);
    fill(left - 3, top + 1, kLayout.m_iWidth + 7, kLayout.m_iBoxHeight);
    fill(left, bottom, kLayout.m_iWidth, 4);
}
