// Laying texts out into glyph quads: a line pass finds where each line starts across the
// rectangle, a drawing pass places one quad per glyph on the geometry of the glyph's page.

#include "engine/core/NiTexturingProperty.h"
#include "ui/CSpFont.h"
#include "ui/ColorMarkup.h"
#include "ui/SpScreenGeometryClip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Positions are summed in 64 bits; a value handed on as an int is cut to the int range instead of
// wrapping round.
int LayoutClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// What a run of the two passes draws with, or only looks for.
struct LayoutJob {
    SpTextPage* m_pkPages = nullptr; // null: nothing is drawn
    int m_iPageCount = 0;
    RECT m_kRect{};
    const char* m_pcText = nullptr;
    bool m_bWrap = false;
    bool m_bMarkup = false;
    bool m_bCarriedPrefix = false; // the drawing pass applies the font's carried prefix
    bool m_bShadow = false;
    long long m_llXOffset = 0;
    long long m_llYOffset = 0;
    int m_iAlign = 0;
    int m_iSpacing = 0;
    NiColorA m_kColor;
    // The composition's bytes within the text and their colours.
    std::size_t m_uiCompStart = 0;
    std::size_t m_uiCompLength = 0;
    const std::uint8_t* m_pucAttributes = nullptr;
    NiColorA m_kCompColor;
    NiColorA m_kClauseColor;
    // Looking for the converted clause: where its first glyph goes.
    bool m_bFindTarget = false;
    bool m_bTargetFound = false;
    long long m_llTargetX = 0;
    long long m_llTargetY = 0;
};

// Reads the text as the drawing pass does: with the colour markup pass (prefix and
// colours), or plainly.
class DrawingReader {
public:
    // With the carried prefix, the markup pass supplies both the text, prefix included, and each
    // glyph's colour. Without it the job's own text is read and the job's colour stands.
    DrawingReader(CSpFont& font, const LayoutJob& job) {
        if (job.m_bCarriedPrefix) {
            m_kPass.emplace(font, job.m_pcText, job.m_bMarkup, job.m_kColor, job.m_bShadow);
            m_kReader.emplace(m_kPass->GetText(), job.m_bMarkup);
        } else {
            m_kReader.emplace(job.m_pcText, job.m_bMarkup);
        }
    }
    // Null means no prefix was applied; Run then falls back on the job's text.
    const char* GetText() const { return m_kPass ? m_kPass->GetText() : nullptr; }
    bool Next(MarkupToken& token) {
        return m_kPass ? m_kPass->Next(token) : m_kReader->Next(token);
    }
    const char* GetPos() const { return m_kPass ? m_kPass->GetPos() : m_kReader->GetPos(); }
    std::optional<NiColorA> GetColor() const {
        return m_kPass ? std::optional<NiColorA>(m_kPass->GetColor()) : std::nullopt;
    }

private:
    std::optional<ColorMarkupDrawingPass> m_kPass;
    std::optional<ColorMarkupReader> m_kReader;
};

// Counted in quads: each has four vertices and two triangles, so one step makes room for 256
// vertices and 128 triangles.
constexpr int kPageGlyphGrowth = 64;

// Returns the page's geometry, making it at the first glyph that lands on the page. The clip
// rectangle and texture are set here only at that moment, so a table laid out again with another
// rectangle needs fresh entries to be clipped by it. The page's smart pointer keeps the geometry
// alive for the plain pointer returned.
SpScreenGeometryClip* MakePageGeometry(CSpFont& font, SpTextPage& page, int pageIndex,
                                       const RECT& rect) {
    if (page.m_spGeometry) {
        return page.m_spGeometry;
    }
    // A page holds the glyphs of whole texts: its arrays grow by many glyphs at a time,
    // since growing by one copies every array at every glyph.
    auto* data = new NiScreenElementsData(false, true, 1, kPageGlyphGrowth, kPageGlyphGrowth,
                                          4 * kPageGlyphGrowth, 4 * kPageGlyphGrowth,
                                          2 * kPageGlyphGrowth, 2 * kPageGlyphGrowth);
    SpScreenGeometryClipPtr geometry = new SpScreenGeometryClip(data);
    geometry->SetClipRect(&rect);
    geometry->AddProperty(SpScreenGeometryClip::GetSharedVertexColorProperty());
    geometry->AddProperty(SpScreenGeometryClip::GetSharedAlphaProperty());
    auto* texturing =
        static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
    if (!texturing) {
        texturing = new NiTexturingProperty();
        geometry->AddProperty(texturing);
    }
    texturing->SetBaseTexture(font.GetPageCache().GetPageTexture(pageIndex));
    // Texels are multiplied by the vertex colours, which lets one cached glyph serve texts of
    // different colours.
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    page.m_spGeometry = geometry;
    return geometry;
}

// Where lines start across the rectangle, one offset per line.
class LineOffsets {
public:
    LineOffsets(int align, long long width)
        : m_iAcross(align & CSpFont::kAlignAcrossMask), m_llWidth(width) {}
    // Ends a line and fixes its offset. In a rectangle 100 wide, a line of 61 starts at 19 when
    // centred and at 39 when right aligned; other alignment values give 0. A line wider than the
    // rectangle gets a negative offset, such as -10 for a centred line of 120, and sticks out on
    // both sides.
    void Close(long long lineWidth) {
        long long offset = 0;
        if (m_iAcross == CSpFont::kAlignCentre) {
            offset = (m_llWidth - lineWidth) / 2;
        } else if (m_iAcross == CSpFont::kAlignRight) {
            offset = m_llWidth - lineWidth;
        }
        m_kOffsets.push_back(offset);
    }
    std::size_t GetCount() const { return m_kOffsets.size(); }
    // Lines past the list (a drawing pass that opened more lines than were found) start
    // at the left.
    long long At(std::size_t line) const { return line < m_kOffsets.size() ? m_kOffsets[line] : 0; }

private:
    int m_iAcross;
    long long m_llWidth;
    std::vector<long long> m_kOffsets;
};

// A missing glyph may mean that the cache was emptied and this very text laid out again inside the
// call, so callers pass the result up at once and touch no page afterwards. The page test guards
// the table index used by DrawGlyph.
int GlyphOf(CSpFont& font, const MarkupToken& token, int pageCount, const FontBucket*& glyph) {
    glyph = font.GetGlyph(
        std::string_view(token.m_pcChar, static_cast<std::size_t>(token.m_iCharBytes)));
    if (!glyph) {
        return CSpFont::LAYOUT_MISSING_GLYPH;
    }
    if (glyph->m_ucPage >= pageCount) {
        return CSpFont::LAYOUT_PAGE_BEYOND;
    }
    return CSpFont::LAYOUT_DONE;
}

// Finds the line breaks without drawing and records one offset per line, which alignment needs
// before the first quad can be placed. It also fetches the text's glyphs, so one that cannot be
// had or lies beyond the table normally ends the layout before anything is drawn. Its break rules
// must stay in step with the drawing loop in Run, or glyphs would take the offset of another line.
int LinePass(CSpFont& font, const LayoutJob& job, const char* text, LineOffsets& lines) {
    const long long width = static_cast<long long>(job.m_kRect.right) - job.m_kRect.left;
    ColorMarkupReader reader(text, job.m_bMarkup);
    MarkupToken token;
    long long lineWidth = 0;
    while (reader.Next(token)) {
        // Tested at each token as well as at the end, so an overlong text is given up early.
        if (lines.GetCount() > static_cast<std::size_t>(CSpFont::kMaxLayoutLines)) {
            return CSpFont::LAYOUT_NOTHING;
        }
        switch (token.m_eKind) {
        case MarkupToken::SPACE:
            lineWidth += font.GetSpaceWidth();
            // A space that overflows stays on the line it ends and adds nothing to the next. This
            // test comes before WordFits because a negative room counts as fitting there, which
            // would leave the line unbroken.
            if (job.m_bWrap && lineWidth > width) {
                lines.Close(lineWidth);
                lineWidth = 0;
            }
            // Looks ahead to the next word: with a width of 100 and 70 used after the space, a
            // word of 40 starts a new line.
            if (job.m_bWrap &&
                !font.WordFits(reader.GetPos(), LayoutClampToInt(width - lineWidth))) {
                lines.Close(lineWidth);
                lineWidth = 0;
            }
            break;
        case MarkupToken::LINE_FEED:
            lines.Close(lineWidth);
            lineWidth = 0;
            break;
        case MarkupToken::CHARACTER: {
            const FontBucket* glyph = nullptr;
            if (const int result = GlyphOf(font, token, job.m_iPageCount, glyph)) {
                return result;
            }
            // Breaks inside a word, as for one wider than the whole rectangle, where no space
            // offers a break.
            if (job.m_bWrap && lineWidth + glyph->m_ucWidth > width) {
                lines.Close(lineWidth);
                lineWidth = 0;
            }
            lineWidth += glyph->m_ucWidth;
            break;
        }
        default:
            break;
        }
    }
    if (lines.GetCount() > static_cast<std::size_t>(CSpFont::kMaxLayoutLines)) {
        return CSpFont::LAYOUT_NOTHING;
    }
    // The last line has no line feed to close it, so even an empty text counts as one line.
    lines.Close(lineWidth);
    return CSpFont::LAYOUT_DONE;
}

// Adds one quad to the geometry of the glyph's page; GlyphOf must have checked that page against
// the table first. The offsets move only the quad: line breaks and the clip rectangle stay those
// of the unshifted text.
void DrawGlyph(CSpFont& font, LayoutJob& job, const FontBucket& glyph, long long x, long long y,
               const NiColorA& color) {
    SpTextPage& page = job.m_pkPages[glyph.m_ucPage];
    SpScreenGeometryClip* geometry = MakePageGeometry(font, page, glyph.m_ucPage, job.m_kRect);
    NiScreenElementsData* data = geometry->GetScreenData();
    const int handle = data ? data->InsertPolygon(4) : -1;
    if (handle < 0) {
        return; // the page's geometry is full: the glyph is left out
    }
    data->SetRectangle(handle, static_cast<float>(x + job.m_llXOffset),
                       static_cast<float>(y + job.m_llYOffset), glyph.m_ucWidth, glyph.m_ucHeight);
    data->SetTextureQuad(
        handle, 0, NiPoint2(glyph.m_fLeft, glyph.m_fTop), NiPoint2(glyph.m_fLeft, glyph.m_fBottom),
        NiPoint2(glyph.m_fRight, glyph.m_fBottom), NiPoint2(glyph.m_fRight, glyph.m_fTop));
    data->SetColors(handle, color);
    page.m_bUsed = true;
}

int Run(CSpFont& font, LayoutJob& job) {
    const RECT& rect = job.m_kRect;
    const long long width = static_cast<long long>(rect.right) - rect.left;
    // This test and the alignment test come before the drawing reader is made, so a refusal here
    // leaves the font's carried prefix alone. A rectangle with its edges reversed has a negative
    // width and is refused too.
    if (width < font.GetSpaceWidth()) {
        return CSpFont::LAYOUT_NOTHING;
    }
    int down = job.m_iAlign & CSpFont::kAlignDownMask;
    if (down == 0) {
        down = CSpFont::kAlignMiddle;
    }
    // Of the vertical values only 0x10, 0x20 and 0x30 pass; 0x40, for instance, is refused. The
    // low bits are not tested, and unknown ones act as left.
    if (down != CSpFont::kAlignTop && down != CSpFont::kAlignMiddle &&
        down != CSpFont::kAlignBottom) {
        return CSpFont::LAYOUT_NOTHING;
    }

    // The drawing reader is made first: it takes the carried prefix, and the line pass
    // reads the same text.
    DrawingReader drawing(font, job);
    const char* text = drawing.GetText() ? drawing.GetText() : job.m_pcText;
    LineOffsets lines(job.m_iAlign, width);
    if (const int result = LinePass(font, job, text, lines)) {
        return result;
    }

    // With spacing 2, line height 18 and three lines, the step is 20 and the height 60. Between
    // top 100 and bottom 200 the first line then starts at 120 for middle and 140 for bottom. A
    // text taller than the rectangle starts above its top in both cases.
    const long long step = static_cast<long long>(job.m_iSpacing) + font.GetLineHeight();
    const long long height = step * static_cast<long long>(lines.GetCount());
    std::size_t line = 0;
    long long x = rect.left + lines.At(0);
    long long y = rect.top;
    if (down == CSpFont::kAlignMiddle) {
        y = (static_cast<long long>(rect.bottom) - rect.top - height) / 2 + rect.top;
    } else if (down == CSpFont::kAlignBottom) {
        y = rect.bottom - height;
    }
    const auto nextLine = [&] {
        ++line;
        x = rect.left + lines.At(line);
        y += step;
    };

    MarkupToken token;
    while (drawing.Next(token)) {
        switch (token.m_eKind) {
        case MarkupToken::SPACE:
            x += font.GetSpaceWidth();
            if (job.m_bWrap && x > rect.right) {
                nextLine();
            }
            // Here x includes the line's offset, so the room can be smaller than in the line pass,
            // yet the break falls at the same word. A centred line of 60 in a width of 100 runs
            // from 20 to 80 and leaves 20 where the line pass saw 40; a word too wide for 40 fails
            // here as well.
            if (job.m_bWrap && !font.WordFits(drawing.GetPos(), LayoutClampToInt(rect.right - x))) {
                nextLine();
            }
            break;
        case MarkupToken::LINE_FEED:
            nextLine();
            break;
        case MarkupToken::CHARACTER: {
            const FontBucket* glyph = nullptr;
            if (const int result = GlyphOf(font, token, job.m_iPageCount, glyph)) {
                return result;
            }
            if (job.m_bWrap && x + glyph->m_ucWidth > rect.right) {
                nextLine();
            }
            NiColorA color = drawing.GetColor().value_or(job.m_kColor);
            // The byte index into the text read. It matches the composition's range because
            // composition jobs apply no prefix, which would shift the bytes. For "abcd" with "xyz"
            // at caret 2, the text is "abxyzcd", the composition covers bytes 2 to 4, and byte 3
            // looks up attribute 1. A double-byte character goes by its lead byte.
            const auto at = static_cast<std::size_t>(token.m_pcChar - text);
            const bool inComposition = job.m_uiCompLength > 0 && at >= job.m_uiCompStart &&
                                       at < job.m_uiCompStart + job.m_uiCompLength;
            const bool inClause = inComposition && job.m_pucAttributes &&
                                  job.m_pucAttributes[at - job.m_uiCompStart] == 1;
            // When searching, nothing is drawn and the walk stops at the first clause glyph. The
            // position kept is the one before the glyph's width is added, without the drawing
            // offsets.
            if (job.m_bFindTarget) {
                if (inClause) {
                    job.m_bTargetFound = true;
                    job.m_llTargetX = x;
                    job.m_llTargetY = y;
                    return CSpFont::LAYOUT_DONE;
                }
            } else {
                if (inComposition) {
                    color = inClause ? job.m_kClauseColor : job.m_kCompColor;
                }
                DrawGlyph(font, job, *glyph, x, y, color);
            }
            // The position moves on even if DrawGlyph left the glyph out, so the glyphs after it
            // keep their places.
            x += glyph->m_ucWidth;
            break;
        }
        default:
            break;
        }
    }
    // Bounds once per page rather than per glyph: a long text stays linear.
    for (int page = 0; job.m_pkPages && page < job.m_iPageCount; ++page) {
        SpTextPage& entry = job.m_pkPages[page];
        if (entry.m_bUsed && entry.m_spGeometry && entry.m_spGeometry->GetScreenData()) {
            entry.m_spGeometry->GetScreenData()->UpdateBound();
        }
    }
    return CSpFont::LAYOUT_DONE;
}

// The text with the composition inserted at the caret (cut to the text's length).
std::string JoinComposition(const char* text, const char* composition, int caret,
                            std::size_t& compStart) {
    const std::string_view before = text ? std::string_view(text) : std::string_view();
    // A negative caret inserts at the start and one past the end appends. The caret counts bytes,
    // so it must not fall between the two bytes of a character, or the insertion would split it.
    compStart = std::min(static_cast<std::size_t>(std::max(caret, 0)), before.size());
    std::string joined(before.substr(0, compStart));
    joined += composition ? composition : "";
    joined += before.substr(compStart);
    return joined;
}

} // namespace

int CSpFont::LayoutText(SpTextPage* pkPages, int iPageCount, const RECT& kRect, const char* pcText,
                        const NiColorA& kColor, bool bWrap, bool bMarkup, int iXOffset,
                        int iYOffset, int iAlign, int iSpacing) {
    // Only a null text stops here. An empty one still goes through Run, because the carried prefix
    // is handled there.
    if (!pcText) {
        return LAYOUT_DONE;
    }
    // Without a table the count becomes 0, so the first glyph ends the line pass with
    // LAYOUT_PAGE_BEYOND and DrawGlyph never indexes the null table.
    if (!pkPages) {
        iPageCount = 0;
    }
    LayoutJob job;
    job.m_pkPages = pkPages;
    job.m_iPageCount = iPageCount;
    job.m_kRect = kRect;
    job.m_pcText = pcText;
    job.m_bWrap = bWrap;
    job.m_bMarkup = bMarkup;
    job.m_bCarriedPrefix = true;
    // A text drawn with any offset is treated as a shadow, and the colour markup pass is told so.
    job.m_bShadow = iXOffset != 0 || iYOffset != 0;
    job.m_llXOffset = iXOffset;
    job.m_llYOffset = iYOffset;
    job.m_iAlign = iAlign;
    job.m_iSpacing = iSpacing;
    job.m_kColor = kColor;
    return Run(*this, job);
}

// Markup and the carried prefix stay off in this job, so braces typed by the user are laid out as
// ordinary characters and the prefix is neither read nor changed by it.
int CSpFont::LayoutTextWithComposition(SpTextPage* pkPages, int iPageCount, const RECT& kRect,
                                       const char* pcText, const NiColorA& kTextColor,
                                       const char* pcComposition, const NiColorA& kCompositionColor,
                                       const NiColorA& kClauseColor, int iCaret,
                                       const std::uint8_t* pucAttributes, bool bWrap, int iXOffset,
                                       int iYOffset, int iAlign, int iSpacing) {
    if (!pcText || !pcComposition || (*pcText == '\0' && *pcComposition == '\0')) {
        return LAYOUT_DONE;
    }
    if (!pkPages) {
        iPageCount = 0;
    }
    LayoutJob job;
    // The job keeps a plain pointer into this string, so it must live until Run returns.
    const std::string joined = JoinComposition(pcText, pcComposition, iCaret, job.m_uiCompStart);
    job.m_uiCompLength = std::strlen(pcComposition);
    job.m_pucAttributes = pucAttributes;
    job.m_pkPages = pkPages;
    job.m_iPageCount = iPageCount;
    job.m_kRect = kRect;
    job.m_pcText = joined.c_str();
    job.m_bWrap = bWrap;
    job.m_llXOffset = iXOffset;
    job.m_llYOffset = iYOffset;
    job.m_iAlign = iAlign;
    job.m_iSpacing = iSpacing;
    job.m_kColor = kTextColor;
    job.m_kCompColor = kCompositionColor;
    job.m_kClauseColor = kClauseColor;
    return Run(*this, job);
}

// Runs the same two passes as drawing but without a page table, so the position found agrees with
// what LayoutTextWithComposition would draw for the same arguments and zero offsets. The page
// count still matters: a glyph beyond it makes the search fail.
bool CSpFont::FindCompositionTarget(int& iX, int& iY, int iPageCount, const RECT& kRect,
                                    const char* pcText, const char* pcComposition, int iCaret,
                                    const std::uint8_t* pucAttributes, bool bWrap, int iXBase,
                                    int iYBase, int iAlign, int iSpacing) {
    iX = 0;
    iY = 0;
    if (!pcText || !pcComposition || *pcComposition == '\0') {
        return false;
    }
    LayoutJob job;
    const std::string joined = JoinComposition(pcText, pcComposition, iCaret, job.m_uiCompStart);
    job.m_uiCompLength = std::strlen(pcComposition);
    job.m_pucAttributes = pucAttributes;
    job.m_iPageCount = iPageCount;
    job.m_kRect = kRect;
    job.m_pcText = joined.c_str();
    job.m_bWrap = bWrap;
    job.m_iAlign = iAlign;
    job.m_iSpacing = iSpacing;
    job.m_bFindTarget = true;
    // On failure both results keep the zeros set at the start.
    if (Run(*this, job) != LAYOUT_DONE) {
        return false;
    }
    // Without attributes, or with none equal to 1, no target is found; the results then stay (0,
    // 0), without the bases added.
    if (job.m_bTargetFound) {
        iX = LayoutClampToInt(iXBase + job.m_llTargetX);
        iY = LayoutClampToInt(iYBase + job.m_llTargetY);
    }
    return true;
}
