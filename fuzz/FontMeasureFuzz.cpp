// Texts reach the font's measuring and line breaking from data tables, chat and the
// server: any bytes, cut double-byte characters, tags left open. Every operation stays
// inside the text, line breaking always moves on, and reading markup takes every byte
// once. The font's pages are small, so its cache fills and is emptied while a text that
// uses it is registered.
//
// Input: one byte of switches (markup, wrap, alignment, shadow; bits 4 and 5 the vertical
// alignment; bit 7 lays the text out: drawing passes, the registered screen text and the
// composition, which cost more than all the rest), two bytes of width, then the text.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "ui/ColorMarkup.h"
#include "ui/RkFont.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinText.h"
#include "ui/SpScreenText.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace font_measure_target {

namespace {

struct FuzzFont {
    NiPointer<RkFont> m_spFont;
    NiPointer<SpScreenText> m_spText;
    NiPointer<RkImeEditTextGeometry> m_spIme;
    NiPointer<RkWinAbbreviateText> m_spAbbreviate;
};

FuzzFont& Font() {
    // Made once and kept for the life of the process.
    static FuzzFont* font = [] {
        auto* made = new FuzzFont;
        made->m_spFont = new RkFont();
        made->m_spFont->Init("verdana", 12, 0, 400, 0, 1, 0, 0, 0, 1, 64, 2);
        made->m_spText = new SpScreenText();
        made->m_spText->SetFont(made->m_spFont);
        made->m_spText->SetMarkup(true);
        made->m_spIme = new RkImeEditTextGeometry(made->m_spFont);
        made->m_spAbbreviate = new RkWinAbbreviateText();
        made->m_spAbbreviate->Create(0, 0, 120, 20, made->m_spFont, nullptr, "name", 0, 0, true,
                                     nullptr, RkWinAbbreviateText::kDefaultWidthReserve);
        return made;
    }();
    return *font;
}

void ReadMarkup(const std::string& text, bool markup) {
    ColorMarkupReader reader(text.c_str(), markup);
    MarkupToken token;
    std::size_t consumed = 0;
    while (reader.Next(token)) {
        fuzzing::Check(token.m_iConsumed > 0);
        consumed += static_cast<std::size_t>(token.m_iConsumed);
        fuzzing::Check(consumed <= text.size());
    }
    fuzzing::Check(consumed == text.size());
}

// Drawing passes, the registered screen text and the composition: the text laid out as
// the windows lay it out.
void LayOutFontText(FuzzFont& fuzz, const std::uint8_t* data, const char* begin, int length,
                    const RECT& box, bool markup, bool wrap, int align, bool shadow) {
    RkFont& font = *fuzz.m_spFont;
    // Two drawing passes: the first may leave a colour open for the second.
    for (int pass = 0; pass < 2; ++pass) {
        ColorMarkupDrawingPass drawing(font, begin, markup, NiColorA(1, 1, 1, 1), shadow);
        fuzzing::Check(std::strlen(drawing.GetText()) < ColorMarkup::kJoinedSize ||
                       !drawing.IsJoined());
        MarkupToken token;
        while (drawing.Next(token)) {
        }
        fuzzing::Check(std::strlen(font.GetCarriedPrefix()) < CSpFont::kCarriedPrefixSize);
    }

    // The registered text is laid out again whenever the small pages fill.
    fuzz.m_spText->SetText(begin);
    fuzz.m_spText->SetWrap(wrap);
    fuzz.m_spText->SetClipRect(box);
    fuzz.m_spText->SetAlignFlags((data[0] & 0x70) | align);
    fuzz.m_spText->SetShadow(shadow ? 2 : 0);
    fuzz.m_spText->Layout();
    fuzzing::Check(fuzz.m_spText->GetPageCount() == font.GetMaxPages());

    // The second half of the text as a composition inside the first, caret anywhere.
    const std::string first(begin, static_cast<std::size_t>(length / 2));
    const std::string composition(begin + length / 2);
    const std::vector<std::uint8_t> attributes(composition.size(), data[1] & 1);
    RkImeEditTextGeometry& ime = *fuzz.m_spIme;
    ime.SetWrap(wrap);
    ime.SetClipRect(box);
    ime.SetShadow(shadow ? 1 : 0);
    ime.SetComposition(first.c_str(), composition.c_str(), static_cast<int>(data[2]) - 8,
                       attributes.data());
    ime.Layout();
}

} // namespace

// Longest input: a chat or window text (windows keep 256 bytes), with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    FuzzFont& fuzz = Font();
    RkFont& font = *fuzz.m_spFont;
    if (!font.IsReady()) {
        return 0;
    }
    const bool markup = data[0] & 1;
    const bool wrap = data[0] & 2;
    const int align = data[0] & 4 ? 3 : 1;
    const bool shadow = data[0] & 8;
    const int width = static_cast<int>(data[1] | data[2] << 8) - 64;
    // The text ends at its first zero byte, as every caller's does.
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    const char* begin = text.c_str();
    const int length = static_cast<int>(std::strlen(begin));
    const RECT box{0, 0, width, 1000};

    ReadMarkup(begin, markup);

    SpSize size2;
    if (font.MeasureText(begin, length, size2, 1, wrap, markup, &box)) {
        fuzzing::Check(size2.cx >= 0 && size2.cy >= 0);
        fuzzing::Check(length > 0 || (size2.cx == 0 && size2.cy == 0));
    } else {
        fuzzing::Check(size2.cx == 0 && size2.cy == 0);
    }
    SpPoint caret;
    font.GetCaretPos(begin, length / 2, caret, 1, wrap, markup, &box, align);
    font.GetTextExtent(begin, length, size2);
    font.WordFits(begin, width);

    // Line breaking moves on and stays inside the text.
    const char* end = begin + length;
    const char* p = begin;
    int lines = 0;
    while (*p) {
        const char* next = font.FindLineEnd(p, width, markup);
        if (!next) {
            break;
        }
        fuzzing::Check(next > p && next <= end);
        p = next;
        fuzzing::Check(++lines <= length);
    }

    if (data[0] & 0x80) {
        LayOutFontText(fuzz, data, begin, length, box, markup, wrap, align, shadow);
    }

    // Fitting to a width stays inside its buffer and keeps characters whole.
    char fitted[RkWinText::kTextBufferSize];
    if (const platform::FontDC* dc = font.GetDC()) {
        const std::uint32_t taken = FitTextToWidth(fitted, sizeof(fitted), begin, *dc,
                                                   static_cast<std::uint32_t>(width + 64));
        fuzzing::Check(taken < sizeof(fitted) && taken <= static_cast<std::uint32_t>(length));
    }

    // Names are shortened within their buffer, by width or by a byte limit.
    char shortened[RkWinAbbreviateText::kBufferSize];
    RkWinAbbreviateText& abbreviate = *fuzz.m_spAbbreviate;
    abbreviate.SetWidth(static_cast<std::uint32_t>(width + 64));
    if (abbreviate.Abbreviate(begin, shortened)) {
        fuzzing::Check(std::strlen(shortened) < sizeof(shortened));
    }
    abbreviate.SetText(begin);
    fuzzing::Check(std::strcmp(abbreviate.GetText(), begin) == 0);
    return 0;
}

} // namespace font_measure_target
