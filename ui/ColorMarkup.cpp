/*
 * Splits a text into tokens, recognises colour tags and tracks the glyph colour while a font
 * draws. ColorMarkupReader walks the bytes and turns a brace into a tag, a hidden end or a plain
 * character; it relies on ReadWord and LookUpColor for the colour word. ColorMarkupDrawingPass
 * wraps the reader, applies the colours and keeps the font's carried prefix up to date. That
 * prefix is state shared between passes over the same font, so the order in which texts are drawn
 * affects their colours.
 */
#include "ui/ColorMarkup.h"

#include "platform/Cp949.h"
#include "ui/CSpFont.h"

#include <cstring>

namespace {

// A row of the colour table; m_bCarried says whether the word may become the font's carried
// prefix.
struct NamedColor {
    const char* m_pcName;
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
    bool m_bCarried;
};

constexpr float Byte(float value) {
    return value / 255.0f;
}

constexpr NamedColor kColors[] = {
    {"red", 1.0f, 0.0f, 0.0f, true},
    {"blue", 0.0f, 0.0f, 1.0f, true},
    {"yellow", 1.0f, 1.0f, 0.0f, true},
    {"lightblue", Byte(13), Byte(194), Byte(254), true},
    {"lightgreen", Byte(64), Byte(251), Byte(107), true},
    {"orange", 1.0f, 0.5f, 0.0f, false},
    {"violet", 1.0f, 0.0f, 1.0f, false},
    {"green", 0.0f, 1.0f, 0.0f, false},
    {"pink", Byte(253), Byte(32), Byte(239), false},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The loop stops at the shorter word's end, so the last comparison is true only when both ended
// together: "red" does not match "redder".
bool MarkupEqualsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) {
            return false;
        }
    }
    return *a == *b;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// True when the tag word at `p` is "color" (as ReadWord would read it); `after` is then
// where the colour word starts. Stops as soon as the word cannot be "color".
bool ReadColorTagWord(const char* p, const char*& after) {
    static constexpr char kColorWord[] = "color";
    std::size_t kept = 0;
    for (; *p && *p != ','; ++p) {
        if (*p == ' ') {
            continue;
        }
        // The count is tested first, so a sixth letter, as in "colors", fails before the word is
        // indexed past its end. Spaces were skipped above, so "co lor" still matches.
        if (kept >= 5 || Lower(*p) != kColorWord[kept]) {
            return false;
        }
        ++kept;
    }
    after = *p == ',' ? p + 1 : p;
    return kept == 5;
}

const NamedColor* FindNamed(const char* pcWord) {
    for (const NamedColor& color : kColors) {
        if (MarkupEqualsNoCase(pcWord, color.m_pcName)) {
            return &color;
        }
    }
    return nullptr;
}

} // namespace

namespace ColorMarkup {

int CharLength(const char* p) {
    if (*p == '\0') {
        return 0;
    }
    // A lead byte right before the terminator counts as one byte, so stepping by this length
    // cannot jump over the end of the text.
    return platform::IsCp949Lead(*p) && p[1] != '\0' ? 2 : 1;
}

const char* ReadWord(const char* p, char (&acWord)[kMaxWordBytes + 1]) {
    std::size_t kept = 0;
    for (; *p && *p != ','; ++p) {
        // Letters past the limit are dropped but still read, so the returned position is after the
        // whole word and not in its middle.
        if (*p != ' ' && kept < kMaxWordBytes) {
            acWord[kept++] = *p;
        }
    }
    acWord[kept] = '\0';
    return *p == ',' ? p + 1 : p;
}

// A word starting with "#" always succeeds, even when digits are missing or wrong: "#FF8000" gives
// 1, 128/255 and 0, while "#1" gives 1/255, 0 and 0. On false the colour passed in is left
// untouched.
bool LookUpColor(const char* pcWord, NiColorA& kColor) {
    if (pcWord[0] == '#') {
        // Each pair of characters is one base-16 byte; a character that is no digit ends
        // the byte, and missing characters count as 0.
        const std::size_t length = std::strlen(pcWord);
        float bytes[3] = {};
        for (std::size_t i = 0; i < 3; ++i) {
            int value = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                const std::size_t at = 1 + 2 * i + k;
                const int digit = at < length ? HexDigit(pcWord[at]) : -1;
                if (digit < 0) {
                    break;
                }
                value = value * 16 + digit;
            }
            bytes[i] = Byte(static_cast<float>(value));
        }
        kColor = NiColorA(bytes[0], bytes[1], bytes[2], 1.0f);
        return true;
    }
    if (const NamedColor* named = FindNamed(pcWord)) {
        kColor = NiColorA(named->m_fRed, named->m_fGreen, named->m_fBlue, 1.0f);
        return true;
    }
    return false;
}

bool IsCarriedColor(const char* pcWord) {
    if (pcWord[0] == '#') {
        return true;
    }
    const NamedColor* named = FindNamed(pcWord);
    return named && named->m_bCarried;
}

} // namespace ColorMarkup

// --- ColorMarkupReader ---

ColorMarkupReader::ColorMarkupReader(const char* pcText, bool bMarkup)
    : m_pcPos(pcText), m_bMarkup(bMarkup) {}

// The token is set up as a one-byte character first, and the cases change only what differs. The
// colour and word fields are not cleared, so in a reused token they hold good only for a
// COLOR_TAG.
bool ColorMarkupReader::Next(MarkupToken& kToken) {
    if (AtEnd()) {
        return false;
    }
    const char* p = m_pcPos;
    kToken.m_pcChar = p;
    kToken.m_iCharBytes = 1;
    kToken.m_iConsumed = 1;
    switch (*p) {
    case ' ':
    case '\t':
        kToken.m_eKind = MarkupToken::SPACE;
        break;
    case '\r':
        kToken.m_eKind = MarkupToken::CARRIAGE_RETURN;
        break;
    case '\n':
        kToken.m_eKind = MarkupToken::LINE_FEED;
        break;
    case '{':
        kToken.m_eKind = MarkupToken::CHARACTER;
        if (m_bMarkup) {
            ReadOpenBrace(kToken);
        }
        break;
    case '}':
        kToken.m_eKind =
            m_bMarkup && m_bColorTagSeen ? MarkupToken::COLOR_END : MarkupToken::CHARACTER;
        break;
    default:
        kToken.m_eKind = MarkupToken::CHARACTER;
        kToken.m_iCharBytes = ColorMarkup::CharLength(p);
        kToken.m_iConsumed = kToken.m_iCharBytes;
        break;
    }
    m_pcPos += kToken.m_iConsumed;
    return true;
}

// Called with the token already set to a plain one-byte "{", so an early return shows the brace
// and reading goes on right after it. For "{color,red," the consumed count becomes 11, which lets
// Next skip the whole header.
void ColorMarkupReader::ReadOpenBrace(MarkupToken& kToken) {
    const char* start = kToken.m_pcChar;
    // In "{{color,red," the first brace is shown and the second is read as a tag on the next call.
    // Looking one byte ahead is in bounds because the current byte is not the terminator.
    if (start[1] == '{') {
        return; // this brace is shown; the next one may open a tag
    }
    const char* pos = nullptr;
    if (!ReadColorTagWord(start + 1, pos)) {
        return; // not a colour tag: the brace and the words are shown
    }
    pos = ColorMarkup::ReadWord(pos, kToken.m_acWord);
    if (ColorMarkup::LookUpColor(kToken.m_acWord, kToken.m_kColor)) {
        kToken.m_eKind = MarkupToken::COLOR_TAG;
        kToken.m_iConsumed = static_cast<int>(pos - start);
        m_bColorTagSeen = true;
    } else if (m_bColorTagSeen) {
        // The header is hidden, the brace shown.
        kToken.m_iConsumed = static_cast<int>(pos - start);
    }
}

// --- ColorMarkupDrawingPass ---

ColorMarkupDrawingPass::ColorMarkupDrawingPass(CSpFont& kFont, const char* pcText, bool bMarkup,
                                               const NiColorA& kColor, bool bShadow)
    : m_kFont(kFont), m_pcText(JoinPrefix(pcText, bMarkup)), m_kReader(m_pcText, bMarkup),
      m_kTextColor(kColor), m_kColor(kColor), m_bShadow(bShadow) {}

// Runs while the constructor is still initialising m_pcText, so it may use only members declared
// before it: m_kFont, m_acJoined and m_bJoined. Declaring the buffer or the flag later would let
// their initialisers wipe the result.
const char* ColorMarkupDrawingPass::JoinPrefix(const char* pcText, bool bMarkup) {
    const char* prefix = m_kFont.GetCarriedPrefix();
    if (prefix[0] == '\0') {
        return pcText;
    }
    // Does the text close a colour before it opens one?
    bool closesFirst = false;
    if (pcText && bMarkup) {
        // Only the first brace decides, and any "{" counts as an opening, colour tag or not.
        // Stepping by whole characters keeps a second byte from being taken for a brace.
        for (const char* p = pcText; *p; p += ColorMarkup::CharLength(p)) {
            if (*p == '{' || *p == '}') {
                closesFirst = *p == '}';
                break;
            }
        }
    }
    if (closesFirst) {
        // The prefix always fits; a text too long for the rest of the buffer is cut at a
        // character boundary.
        const std::size_t prefixLength = std::strlen(prefix);
        std::memcpy(m_acJoined, prefix, prefixLength);
        std::size_t length = prefixLength;
        for (const char* p = pcText; *p;) {
            const auto bytes = static_cast<std::size_t>(ColorMarkup::CharLength(p));
            // The >= keeps a byte for the terminator: at length 254 a one-byte character still
            // fits, a two-byte one is left out whole.
            if (length + bytes >= sizeof(m_acJoined)) {
                break;
            }
            std::memcpy(m_acJoined + length, p, bytes);
            length += bytes;
            p += bytes;
        }
        m_acJoined[length] = '\0';
        m_bJoined = true;
    }
    // Cleared whether or not it was joined, so a prefix reaches at most one pass; the copy above
    // has to come first.
    m_kFont.ClearCarriedPrefix();
    return m_bJoined ? m_acJoined : pcText;
}

// Colours do not nest. A closing brace goes back to the text's own colour, so in
// "{color,red,a{color,blue,b}c" the c is not red. A tag whose colour is not carried leaves the
// font's prefix as it was.
bool ColorMarkupDrawingPass::Next(MarkupToken& kToken) {
    if (!m_kReader.Next(kToken)) {
        return false;
    }
    if (kToken.m_eKind == MarkupToken::COLOR_TAG) {
        if (!m_bShadow) {
            m_kColor = kToken.m_kColor;
        }
        if (ColorMarkup::IsCarriedColor(kToken.m_acWord)) {
            m_kFont.SetCarriedPrefix(kToken.m_acWord);
        }
    } else if (kToken.m_eKind == MarkupToken::COLOR_END) {
        m_kColor = m_kTextColor;
        m_kFont.ClearCarriedPrefix();
    }
    return true;
}
