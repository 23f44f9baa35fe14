#pragma once
// Colour markup inside texts. "{color,<colour word>," opens a colour that the following
// characters take, "}" closes it. Tag and colour words are compared without regard to
// case, spaces in them are dropped, and only their first 64 bytes count. Colour words:
// red, blue, yellow, lightblue, lightgreen, orange, violet, green, pink, and "#" with
// six hexadecimal digits (RRGGBB). Tags that are not colour tags are shown as text.
//
// Once a text has opened a colour, every later "}" of it is hidden and ends the colour.
// A colour word that is not known, in a tag read after a first colour tag, hides its
// tag header but shows the "{".
//
// Texts are zero-terminated code page 949 bytes; reading never goes past the terminator.

#include "engine/core/NiColor.h"

#include <cstddef>

class CSpFont;

namespace ColorMarkup {

inline constexpr std::size_t kMaxWordBytes = 64;
// Room for the carried prefix and the text it is put in front of.
inline constexpr std::size_t kJoinedSize = 256;

// Bytes of the character at `p`: 2 for a lead byte followed by a byte other than the
// terminator, 1 for any other byte, 0 at the terminator.
int CharLength(const char* p);

// Reads one word at `p`: spaces are dropped, the word ends at "," or at the terminator,
// its first 64 bytes are kept in `acWord`. Returns the position after the "," (at the
// terminator when there was none).
const char* ReadWord(const char* p, char (&acWord)[kMaxWordBytes + 1]);

// The colour of a colour word (alpha 1); false for a word that is not one.
bool LookUpColor(const char* pcWord, NiColorA& kColor);
// Colour words that a text left open hands on to the next text of its font.
bool IsCarriedColor(const char* pcWord);

} // namespace ColorMarkup

struct MarkupToken {
    enum Kind {
        CHARACTER,       // a character with a glyph (m_pcChar, m_iCharBytes)
        SPACE,           // " " or a tab
        CARRIAGE_RETURN, // skipped by every reader
        LINE_FEED,       // ends a line
        COLOR_TAG,       // a recognised colour tag header (m_kColor, m_acWord)
        COLOR_END,       // a hidden closing brace
    };
    Kind m_eKind = CHARACTER;
    const char* m_pcChar = nullptr;
    int m_iCharBytes = 0;
    // Bytes of the text the token took (a tag header's, or the character's).
    int m_iConsumed = 0;
    NiColorA m_kColor;
    char m_acWord[ColorMarkup::kMaxWordBytes + 1] = {};
};

// Reads a text one token at a time, as the measuring and drawing operations see it. With
// markup off, braces are ordinary characters.
class ColorMarkupReader {
public:
    ColorMarkupReader(const char* pcText, bool bMarkup);

    bool AtEnd() const { return !m_pcPos || *m_pcPos == '\0'; }
    // The next token; false at the end of the text.
    bool Next(MarkupToken& kToken);
    // Where the next token starts.
    const char* GetPos() const { return m_pcPos; }
    bool GetColorTagSeen() const { return m_bColorTagSeen; }

private:
    void ReadOpenBrace(MarkupToken& kToken);

    const char* m_pcPos;
    bool m_bMarkup;
    bool m_bColorTagSeen = false;
};

// One drawing pass over a text: the reader plus the glyph colour and the font's carried
// prefix. A colour left open at the end of a text is carried to the next text the font
// draws: when that text closes a colour before it opens one, it is drawn with the colour
// tag in front (and both pass offsets 0), so its first characters keep the colour. The
// prefix is emptied by every pass that finds it, and by every hidden closing brace.
class ColorMarkupDrawingPass {
public:
    // `kColor` is the text's own colour. In a shadow pass tags change no colour.
    ColorMarkupDrawingPass(CSpFont& kFont, const char* pcText, bool bMarkup, const NiColorA& kColor,
                           bool bShadow);
    ColorMarkupDrawingPass(const ColorMarkupDrawingPass&) = delete;
    ColorMarkupDrawingPass& operator=(const ColorMarkupDrawingPass&) = delete;

    // The text the pass reads: the given one, or the carried prefix joined with it.
    const char* GetText() const { return m_pcText; }
    bool IsJoined() const { return m_bJoined; }
    // The next token; colour tags and hidden closing braces also set the glyph colour
    // and the font's carried prefix.
    bool Next(MarkupToken& kToken);
    const char* GetPos() const { return m_kReader.GetPos(); }
    const NiColorA& GetColor() const { return m_kColor; }

private:
    const char* JoinPrefix(const char* pcText, bool bMarkup);

    CSpFont& m_kFont;
    char m_acJoined[ColorMarkup::kJoinedSize] = {};
    bool m_bJoined = false;
    const char* m_pcText;
    ColorMarkupReader m_kReader;
    NiColorA m_kTextColor;
    NiColorA m_kColor;
    bool m_bShadow;
};
