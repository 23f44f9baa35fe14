// Measuring texts with the font's cached glyph widths.

#include "ui/CSpFont.h"
#include "ui/ColorMarkup.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Saturates instead of wrapping: sums are kept in 64 bits and brought back to int only here, so
// 2147483648 becomes 2147483647.
int MeasureClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Widens before subtracting, since right 2147483647 minus left -1 would overflow an int.
int RectWidth(const RECT& rect) {
    return MeasureClampToInt(static_cast<long long>(rect.right) - rect.left);
}

} // namespace

// Returns -1 when there is no glyph, which keeps that case apart from a glyph of width 0. Scan
// fails on it, while WordFits counts it as 0.
int CSpFont::GlyphWidth(std::string_view kChar) {
    const FontBucket* bucket = GetGlyph(kChar);
    return bucket ? bucket->m_ucWidth : -1;
}

// Walks the text token by token, keeping the width of the current line, the widest line so far and
// the line count. MeasureText uses the widest line, GetCaretPos the last one. With no token read
// the line count stays 0; "ab" with a line feed after it gives 2 lines and a last width of 0.
CSpFont::ScanResult CSpFont::Scan(const char* pcText, int n, bool bWrap, bool bMarkup,
                                  int iWrapWidth) {
    ScanResult result;
    if (!pcText) {
        return result;
    }
    ColorMarkupReader reader(pcText, bMarkup);
    MarkupToken token;
    long long width = 0;
    long long lineWidth = 0;
    long long lines = 0;
    for (;;) {
        // Taken at the top of each pass, so a line's width is recorded before the next token can
        // reset it. A space or glyph that causes a wrap is therefore not counted in the line it
        // left.
        width = std::max(width, lineWidth);
        if (reader.AtEnd() || n < 1) {
            break;
        }
        if (lines == 0) {
            lines = 1;
        }
        reader.Next(token);
        // The limit is tested only between tokens, so a token that starts within n is measured
        // whole.
        n -= token.m_iConsumed;
        switch (token.m_eKind) {
        case MarkupToken::SPACE:
            lineWidth += m_iSpaceWidth;
            if (bWrap) {
                if (lineWidth > iWrapWidth) {
                    ++lines;
                    // A space that breaks the line is swallowed: the next line starts at 0. With a
                    // wrap width of 100 and 65 used after the space, a following word of 40
                    // exceeds the room of 35 and moves down whole.
                    lineWidth = 0;
                } else if (!WordFits(reader.GetPos(), MeasureClampToInt(iWrapWidth - lineWidth))) {
                    ++lines;
                    lineWidth = 0;
                }
            }
            break;
        case MarkupToken::LINE_FEED:
            ++lines;
            lineWidth = 0;
            break;
        case MarkupToken::CHARACTER: {
            const int glyph = GlyphWidth(
                std::string_view(token.m_pcChar, static_cast<std::size_t>(token.m_iCharBytes)));
            if (glyph < 0) {
                result.m_bOk = false;
                return result;
            }
            lineWidth += glyph;
            if (bWrap && lineWidth > iWrapWidth) {
                ++lines;
                lineWidth = glyph; // the glyph opens the new line
            }
            break;
        }
        case MarkupToken::CARRIAGE_RETURN:
        case MarkupToken::COLOR_TAG:
        case MarkupToken::COLOR_END:
            break;
        }
    }
    result.m_iWidth = MeasureClampToInt(width);
    result.m_iLineWidth = MeasureClampToInt(lineWidth);
    result.m_iLines = MeasureClampToInt(lines);
    return result;
}

bool CSpFont::MeasureText(const char* pcText, int n, SpSize& kSize, int iSpacing, bool bWrap,
                          bool bMarkup, const RECT* pkRect) {
    kSize = SpSize{};
    if (bWrap && !pkRect) {
        return false;
    }
    const ScanResult scan = Scan(pcText, n, bWrap, bMarkup, bWrap ? RectWidth(*pkRect) : 0);
    if (!scan.m_bOk) {
        return false;
    }
    kSize.cx = scan.m_iWidth;
    // Spacing is added to every line, the last included: spacing 2, line height 16 and 3 lines
    // give 54.
    kSize.cy =
        MeasureClampToInt((static_cast<long long>(iSpacing) + m_iLineHeight) * scan.m_iLines);
    return true;
}

bool CSpFont::GetCaretPos(const char* pcText, int n, SpPoint& kPoint, int iSpacing, bool bWrap,
                          bool bMarkup, const RECT* pkRect, int iAlign) {
    kPoint = SpPoint{};
    // Right alignment is settled first; the wrap and markup flags play no part there.
    if ((iAlign & kAlignAcrossMask) == kAlignRight) {
        return GetCaretPosRightAligned(pcText, n, kPoint, iSpacing, pkRect);
    }
    if (bWrap && !pkRect) {
        return false;
    }
    const ScanResult scan = Scan(pcText, n, bWrap, bMarkup, bWrap ? RectWidth(*pkRect) : 0);
    if (!scan.m_bOk) {
        return false;
    }
    kPoint.x = scan.m_iLineWidth;
    // The top of the last line: with 18 per line, 3 lines give 36. The max keeps y at 0 when no
    // line was counted.
    kPoint.y = MeasureClampToInt((static_cast<long long>(iSpacing) + m_iLineHeight) *
                                 (std::max(scan.m_iLines, 1) - 1));
    return true;
}

bool CSpFont::GetCaretPosRightAligned(const char* pcText, int n, SpPoint& kPoint, int iSpacing,
                                      const RECT* pkRect) {
    kPoint = SpPoint{};
    if (!pcText || *pcText == '\0') {
        return true;
    }
    if (!pkRect) {
        return false;
    }
    const std::size_t length = std::strlen(pcText);
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), length);
    const int width = RectWidth(*pkRect);
    if (at == length) {
        kPoint.x = width;
        return true;
    }
    // Measures what follows the caret and steps back from the right edge: width 100 with 30 still
    // to come gives x = 70.
    SpSize rest;
    const auto restLength = static_cast<int>(std::min<std::size_t>(length - at, INT_MAX));
    if (!MeasureText(pcText + at, restLength, rest, iSpacing, false, false, nullptr)) {
        return false;
    }
    kPoint.x = MeasureClampToInt(static_cast<long long>(width) - rest.cx);
    return true;
}

// Tells whether the word at pcText fits into iRoom. It reads up to a blank, line feed or the
// terminator and knows nothing of Scan's n, so a caret right after a space already moves down if
// the next word will wrap.
bool CSpFont::WordFits(const char* pcText, int iRoom) {
    if (iRoom < 0 || !pcText) {
        return true;
    }
    const char* p = pcText;
    if (*p == ' ') {
        ++p;
    }
    long long sum = 0;
    bool inTag = false;
    int commas = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n') {
        const int bytes = ColorMarkup::CharLength(p);
        bool measured = true;
        if (*p == '\r') {
            measured = false;
        } else if (*p == '{') {
            inTag = true;
            commas = 0;
            measured = false;
        } else if (*p == '}') {
            inTag = false;
            commas = 0;
        } else if (inTag) {
            if (*p == ',') {
                ++commas;
                measured = false;
            } else {
                // Inside a tag only what follows exactly two commas takes up room: of "{1,2,ab"
                // just a and b are measured.
                measured = commas == 2;
            }
        }
        if (measured) {
            // A glyph that cannot be had adds nothing.
            sum += std::max(GlyphWidth(std::string_view(p, static_cast<std::size_t>(bytes))), 0);
            if (sum > iRoom) {
                return false;
            }
        }
        p += bytes;
    }
    return true;
}
