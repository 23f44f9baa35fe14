/*
 * Turns the text of a layout into a LayoutDescription in one pass, line by line.
 * ParseLayoutDescription cuts the text into lines, SplitLayoutWords cuts a line into words, and
 * LayoutParser reads those words through a LayoutWordReader and appends textures and elements to
 * the result. One parser serves the whole text, because the names in use, the open nodes and a
 * waiting "repeat" carry over from line to line. A texture must therefore be defined before the
 * line that refers to it. The first error stops the reading, and Finish must run after the last
 * line to catch a "repeat" or "node" left open.
 */
#include "tools/layout/LayoutDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace {

// Limits that keep a description's mistakes from becoming huge files.
constexpr std::uint32_t kLayoutMaxTextureSide = 4096;
// Bounds both the count and the columns of a "repeat". Together with the limit on "first" it keeps
// the highest copy number, 999999999 + 9999, well inside 32 bits.
constexpr std::uint32_t kLayoutMaxRepeat = 10000;
// Applies to every number read by LayoutWordReader::Float, so also to camera values, borders,
// steps and turns, and again to the places of repeated copies.
constexpr float kLayoutMaxCoordinate = 1.0e6f;
constexpr std::uint32_t kLayoutMaxPatternWidth = 9;

// ParsePicture copies this list into a button before reading its options, so a "states" option has
// to clear it first. The order counts, since each state takes the texel rectangle right of the
// previous one.
const std::vector<std::string>& LayoutDefaultButtonStates() {
    static const std::vector<std::string> states = {"Nor", "Click", "Over", "Disable"};
    return states;
}

// The words of one line: blanks separate them, double quotes keep blanks and backslashes
// inside one word, and '#' outside quotes ends the line.
bool SplitLayoutWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // The caller reuses one vector for all lines, so the words of the previous line must go first.
    words.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        // The carriage return counts as a blank, so text with CRLF line ends gives the same words
        // as text with plain line feeds.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++pos;
            continue;
        }
        if (c == '#') {
            break;
        }
        // A quote opens a quoted word only where a word starts; inside an unquoted word it is an
        // ordinary character. Two quotes in a row add an empty word, which a button needs for a
        // state without a suffix. There is no escape character, so a quoted word cannot hold a
        // quote.
        if (c == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                error = "a quoted word is not closed";
                return false;
            }
            words.emplace_back(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
            continue;
        }
        const std::size_t start = pos;
        // A '#' ends an unquoted word even without a blank before it: "skin#old" gives the word
        // "skin", and the outer loop then stops at the '#'.
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r' &&
               line[pos] != '#') {
            ++pos;
        }
        words.emplace_back(line.substr(start, pos - start));
    }
    return true;
}

// Reads the words of one line in order; the first failure keeps its message.
class LayoutWordReader {
public:
    // Keeps a reference to the words, not a copy, so the vector must outlive the reader and stay
    // unchanged while it is in use.
    explicit LayoutWordReader(const std::vector<std::string>& words) : m_kWords(words) {}

    bool AtEnd() const { return m_uiNext >= m_kWords.size(); }
    const std::string& GetError() const { return m_kError; }
    // Returns false in every case, so callers can write "return Fail(...)" or put it at the end of
    // an || chain. Keeping the first message means that a later, more general failure cannot hide
    // the real cause.
    bool Fail(const std::string& message) {
        if (m_kError.empty()) {
            m_kError = message;
        }
        return false;
    }

    // True (and the word taken) when the next word is `keyword`.
    bool Take(std::string_view keyword) {
        // A mismatch consumes nothing and records no error, which lets the option loops try one
        // keyword after another on the same word.
        if (!AtEnd() && m_kWords[m_uiNext] == keyword) {
            ++m_uiNext;
            return true;
        }
        return false;
    }
    bool Word(std::string& out, const char* what) {
        if (AtEnd()) {
            return Fail(std::string("missing ") + what);
        }
        out = m_kWords[m_uiNext++];
        return true;
    }
    // Unlike Word, this refuses the empty word that "" produces. Button states are read with Word
    // instead, because an empty suffix is valid there.
    bool Name(std::string& out) {
        if (!Word(out, "name")) {
            return false;
        }
        return !out.empty() || Fail("empty name");
    }
    bool Float(float& value, const char* what) {
        std::string word;
        if (!Word(word, what)) {
            return false;
        }
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        // The whole word must be a number: "12px" stops before the end and is refused.
        // std::from_chars also accepts "inf" and "nan", which the isfinite test turns away. It
        // ignores the locale, so the decimal sign is a point on every machine.
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
            std::fabs(value) > kLayoutMaxCoordinate) {
            return Fail(std::string("bad ") + what + " \"" + word + "\"");
        }
        return true;
    }
    // Both bounds are inclusive, and the message quotes them. A minus sign is no part of an
    // unsigned number for std::from_chars, so "-1" fails instead of wrapping to a huge value.
    bool UInt(std::uint32_t& value, const char* what, std::uint32_t low, std::uint32_t high) {
        std::string word;
        if (!Word(word, what)) {
            return false;
        }
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end || value < low || value > high) {
            return Fail(std::string("bad ") + what + " \"" + word + "\" (" + std::to_string(low) +
                        " to " + std::to_string(high) + ")");
        }
        return true;
    }
    bool Colour(std::uint8_t (&rgba)[4]) {
        for (std::uint8_t& channel : rgba) {
            // The channel is read into 32 bits first, so that 256 is refused by the range check
            // instead of becoming 0 in the byte.
            std::uint32_t value = 0;
            if (!UInt(value, "colour value", 0, 255)) {
                return false;
            }
            channel = static_cast<std::uint8_t>(value);
        }
        return true;
    }
    bool Rect(LayoutRect& rect, bool positiveSize) {
        if (!Float(rect.m_fX, "x") || !Float(rect.m_fY, "y") || !Float(rect.m_fW, "width") ||
            !Float(rect.m_fH, "height")) {
            return false;
        }
        if (positiveSize && (rect.m_fW <= 0.0f || rect.m_fH <= 0.0f)) {
            return Fail("width and height must be positive");
        }
        return true;
    }
    bool Point(float (&point)[3], const char* what) {
        return Float(point[0], what) && Float(point[1], what) && Float(point[2], what);
    }
    // Needs a word that is still unread, since it quotes that word; callers check AtEnd first.
    bool Unexpected() { return Fail("unexpected \"" + m_kWords[m_uiNext] + "\""); }

private:
    const std::vector<std::string>& m_kWords;
    std::size_t m_uiNext = 0;
    std::string m_kError;
};

// A name pattern with one integer conversion ("IconSlot%03d"): the text before and after
// it, the zero flag and the width. "%%" stands for "%".
struct LayoutNamePattern {
    std::string m_kBefore;
    std::string m_kAfter;
    bool m_bZeros = false;
    std::uint32_t m_uiWidth = 0;

    bool Parse(const std::string& pattern, std::string& error) {
        int conversions = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            // Text goes to m_kBefore until the conversion has been seen and to m_kAfter from then
            // on. For "Slot%02dBack" that gives "Slot" and "Back", with the zero flag set and
            // width 2.
            std::string& out = conversions == 0 ? m_kBefore : m_kAfter;
            if (pattern[i] != '%') {
                out += pattern[i];
                continue;
            }
            if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            // Only a zero directly after the percent sign is the flag; the digits after it form
            // the width. "%03d" pads with zeros to 3, "%3d" pads with blanks to 3.
            if (j < pattern.size() && pattern[j] == '0') {
                m_bZeros = true;
                ++j;
            }
            std::uint32_t width = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                width = width * 10 + static_cast<std::uint32_t>(pattern[j] - '0');
                // Checked after each digit, so a long run of digits stops at the second or third
                // step and cannot overflow the width.
                if (width > kLayoutMaxPatternWidth) {
                    error = "the width in \"" + pattern + "\" is too large";
                    return false;
                }
                ++j;
            }
            if (j >= pattern.size() || pattern[j] != 'd') {
                error = "\"" + pattern + "\" may hold only %d, %Nd or %0Nd";
                return false;
            }
            m_uiWidth = width;
            ++conversions;
            // Leaves i on the 'd'; the loop's own increment then moves past it.
            i = j;
        }
        // Without a conversion all copies would get the same name, and with two there would be no
        // single place for the number.
        if (conversions != 1) {
            error = "the repeated name \"" + pattern + "\" needs exactly one %d";
            return false;
        }
        return true;
    }

    std::string Format(std::uint32_t value) const {
        std::string digits = std::to_string(value);
        // The width is a minimum: with width 3, 7 becomes "007" or "  7", while 1234 keeps its
        // four digits.
        if (digits.size() < m_uiWidth) {
            digits.insert(0, m_uiWidth - digits.size(), m_bZeros ? '0' : ' ');
        }
        return m_kBefore + digits + m_kAfter;
    }
};

// What a "repeat" line asks for, kept by the parser until the picture line after it is read.
// m_uiLine is the line of the "repeat" itself, so that Finish can name it when nothing follows.
struct LayoutRepeat {
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiColumns = 0;
    float m_fStepX = 0.0f;
    float m_fStepY = 0.0f;
    std::uint32_t m_uiFirst = 0;
    std::uint32_t m_uiLine = 0;
};

// Holds the state that lasts longer than one line and writes straight into the caller's
// description, which must outlive the parser.
class LayoutParser {
public:
    explicit LayoutParser(LayoutDescription& description) : m_kOut(description) {}

    bool ParseLine(const std::vector<std::string>& words, std::uint32_t line, std::string& error) {
        LayoutWordReader reader(words);
        m_uiLine = line;
        // The commands read only the words they know, so leftover words are caught here for all of
        // them. Unexpected returns false, which makes the second half of the condition true
        // exactly when a word is left.
        if (!ParseCommand(reader) || (!reader.AtEnd() && !reader.Unexpected())) {
            error = reader.GetError();
            return false;
        }
        return true;
    }

    // Checks what can only be known after the last line. It is meant to be called once, after all
    // ParseLine calls have succeeded.
    bool Finish(std::string& error) {
        if (m_bRepeatPending) {
            error = "line " + std::to_string(m_kRepeat.m_uiLine) + ": \"repeat\" has no line to repeat";
            return false;
        }
        if (m_iOpenNodes != 0) {
            error = "a \"node\" has no \"end\"";
            return false;
        }
        return true;
    }

private:
    bool ParseCommand(LayoutWordReader& in) {
        std::string command;
        if (!in.Word(command, "command")) {
            return false;
        }
        // A waiting "repeat" must meet its picture on the very next line that holds words. Blank
        // lines and comment lines may stand between them, because they never reach the parser.
        if (m_bRepeatPending && command != "quad" && command != "button" && command != "frame") {
            return in.Fail("\"repeat\" must be followed by a quad, button or frame");
        }
        if (command == "root") {
            return in.Name(m_kOut.m_kRootName) && Claim(in, m_kOut.m_kRootName);
        }
        if (command == "texture") {
            return ParseTexture(in);
        }
        if (command == "paint") {
            return ParsePaint(in);
        }
        if (command == "quad" || command == "button" || command == "frame") {
            const LayoutElement::Kind kind = command == "quad"     ? LayoutElement::QUAD
                                             : command == "button" ? LayoutElement::BUTTON
                                                                   : LayoutElement::FRAME;
            return ParsePicture(in, kind);
        }
        if (command == "camera") {
            return ParseCamera(in);
        }
        if (command == "node") {
            LayoutElement node = NewElement(LayoutElement::NODE);
            if (!in.Name(node.m_kName) || !Claim(in, node.m_kName)) {
                return false;
            }
            if (in.Take("turn") && !in.Float(node.m_fTurn, "turn")) {
                return false;
            }
            if (!in.AtEnd()) {
                return in.Fail("unexpected words after the node's name");
            }
            // Groups are not built as a tree: NODE and END go into the same flat list as the other
            // elements, and this counter only makes sure that they match. It cannot drop below
            // zero, since "end" is refused when no node is open.
            ++m_iOpenNodes;
            m_kOut.m_kElements.push_back(node);
            return true;
        }
        if (command == "end") {
            if (m_iOpenNodes == 0) {
                return in.Fail("\"end\" without \"node\"");
            }
            --m_iOpenNodes;
            m_kOut.m_kElements.push_back(NewElement(LayoutElement::END));
            return true;
        }
        if (command == "repeat") {
            return ParseRepeat(in);
        }
        return in.Fail("unknown command \"" + command + "\"");
    }

    // Stamps the element with the current line, which the copies of a repeated picture then share.
    LayoutElement NewElement(LayoutElement::Kind kind) const {
        LayoutElement element;
        element.m_eKind = kind;
        element.m_uiLine = m_uiLine;
        return element;
    }

    // Names are unique in a layout: a window finds its controls by them.
    bool Claim(LayoutWordReader& in, const std::string& name) {
        if (!m_kNames.insert(name).second) {
            return in.Fail("the name \"" + name + "\" is used twice");
        }
        return true;
    }

    // The index stays valid for the whole parse, because textures are only appended. Texture ids
    // are checked here and not in m_kNames, so a texture and an element may have the same name.
    int FindTexture(const std::string& id) const {
        for (std::size_t i = 0; i < m_kOut.m_kTextures.size(); ++i) {
            if (m_kOut.m_kTextures[i].m_kId == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool ParseTexture(LayoutWordReader& in) {
        LayoutTexture texture;
        std::string kind;
        if (!in.Name(texture.m_kId) || !in.Word(kind, "\"color\" or \"file\"")) {
            return false;
        }
        if (FindTexture(texture.m_kId) >= 0) {
            return in.Fail("the texture \"" + texture.m_kId + "\" is defined twice");
        }
        if (kind == "color") {
            if (!in.Colour(texture.m_aucRGBA)) {
                return false;
            }
            // The default size of a colour picture, set before "size" is looked for so that the
            // option can replace it. A "file" texture without "size" keeps 0 by 0, which later
            // checks read as an unknown size.
            texture.m_uiWidth = texture.m_uiHeight = 8;
        } else if (kind == "file") {
            if (!in.Name(texture.m_kFile)) {
                return false;
            }
        } else {
            return in.Fail("a texture is \"color\" or \"file\", not \"" + kind + "\"");
        }
        if (in.Take("size") &&
            (!in.UInt(texture.m_uiWidth, "texture width", 1, kLayoutMaxTextureSide) ||
             !in.UInt(texture.m_uiHeight, "texture height", 1, kLayoutMaxTextureSide))) {
            return false;
        }
        m_kOut.m_kTextures.push_back(texture);
        return true;
    }

    bool ParsePaint(LayoutWordReader& in) {
        std::string id;
        if (!in.Name(id)) {
            return false;
        }
        const int index = FindTexture(id);
        // An empty m_kFile marks a picture kept in the file. The test is reliable because
        // ParseTexture refuses an empty file name.
        if (index < 0 || !m_kOut.m_kTextures[static_cast<std::size_t>(index)].m_kFile.empty()) {
            return in.Fail("\"" + id + "\" is not a texture kept in the file");
        }
        LayoutTexture& texture = m_kOut.m_kTextures[static_cast<std::size_t>(index)];
        LayoutPaint paint;
        // Each limit depends on the values read before it, so the order matters and the rectangle
        // cannot leave the picture. In a 64 x 32 picture, x may be 0 to 63, and x = 60 leaves a
        // width of 1 to 4. The subtractions cannot wrap, since a colour picture is at least 1 x 1.
        if (!in.UInt(paint.m_uiX, "x", 0, texture.m_uiWidth - 1) ||
            !in.UInt(paint.m_uiY, "y", 0, texture.m_uiHeight - 1) ||
            !in.UInt(paint.m_uiW, "width", 1, texture.m_uiWidth - paint.m_uiX) ||
            !in.UInt(paint.m_uiH, "height", 1, texture.m_uiHeight - paint.m_uiY) ||
            !in.Colour(paint.m_aucRGBA)) {
            return false;
        }
        texture.m_kPaints.push_back(paint);
        return true;
    }

    // Reads all three picture kinds, since they differ only in "border" and "states". The name is
    // not claimed here: it may still be a repeat pattern or a button's prefix, and
    // ClaimElementNames settles the final names.
    bool ParsePicture(LayoutWordReader& in, LayoutElement::Kind kind) {
        LayoutElement element = NewElement(kind);
        if (!in.Name(element.m_kName) || !in.Rect(element.m_kRect, true)) {
            return false;
        }
        if (kind == LayoutElement::BUTTON) {
            element.m_kStates = LayoutDefaultButtonStates();
        }
        bool border = false;
        while (!in.AtEnd()) {
            if (in.Take("texture")) {
                std::string id;
                if (!in.Name(id)) {
                    return false;
                }
                element.m_iTexture = FindTexture(id);
                if (element.m_iTexture < 0) {
                    return in.Fail("no texture \"" + id + "\"");
                }
            } else if (in.Take("uv")) {
                element.m_bTexels = true;
                if (!in.Rect(element.m_kTexels, true)) {
                    return false;
                }
            } else if (in.Take("alpha")) {
                element.m_bAlpha = true;
            } else if (kind == LayoutElement::FRAME && in.Take("border")) {
                border = true;
                if (!in.Float(element.m_fBorder, "border")) {
                    return false;
                }
            } else if (kind == LayoutElement::BUTTON && in.Take("states")) {
                element.m_kStates.clear();
                std::string state;
                // Takes every remaining word as a state, even one such as "alpha", which is why
                // "states" has to come last on the line.
                while (!in.AtEnd() && in.Word(state, "state")) {
                    element.m_kStates.push_back(state);
                }
                if (element.m_kStates.empty()) {
                    return in.Fail("\"states\" names no state");
                }
            } else {
                return in.Unexpected();
            }
        }
        if (kind == LayoutElement::FRAME && !CheckFrame(in, element, border)) {
            return false;
        }
        // Checked after the loop because the options may come in any order, so "uv" can stand
        // before "texture".
        if (element.m_bTexels) {
            const LayoutTexture* texture =
                element.m_iTexture < 0
                    ? nullptr
                    : &m_kOut.m_kTextures[static_cast<std::size_t>(element.m_iTexture)];
            // Testing the width alone is enough: width and height are set together and are at
            // least 1 when given.
            if (!texture || texture->m_uiWidth == 0) {
                return in.Fail("\"uv\" needs a texture with a size");
            }
        }
        return AddPossiblyRepeated(in, element);
    }

    bool CheckFrame(LayoutWordReader& in, const LayoutElement& frame, bool border) {
        if (!border || frame.m_fBorder <= 0.0f) {
            return in.Fail("a frame needs a positive \"border\"");
        }
        // Two borders have to fit across and down. In a frame 200 x 100 a border of 50 is still
        // accepted and leaves a centre of no height; 51 is refused.
        if (2.0f * frame.m_fBorder > frame.m_kRect.m_fW ||
            2.0f * frame.m_fBorder > frame.m_kRect.m_fH) {
            return in.Fail("the border is wider than half the frame");
        }
        if (frame.m_iTexture >= 0 && !frame.m_bTexels &&
            m_kOut.m_kTextures[static_cast<std::size_t>(frame.m_iTexture)].m_uiWidth == 0) {
            return in.Fail("a frame's texture needs a size or a \"uv\" rectangle");
        }
        // The border has the same number of texels as pixels, so it must fit the texel rectangle
        // too: a 16 x 16 "uv" allows a border of up to 8.
        if (frame.m_bTexels && (2.0f * frame.m_fBorder > frame.m_kTexels.m_fW ||
                                2.0f * frame.m_fBorder > frame.m_kTexels.m_fH)) {
            return in.Fail("the border is wider than half the \"uv\" rectangle");
        }
        return true;
    }

    bool ParseCamera(LayoutWordReader& in) {
        LayoutElement camera = NewElement(LayoutElement::CAMERA);
        if (!in.Name(camera.m_kName) || !Claim(in, camera.m_kName)) {
            return false;
        }
        // Without options the camera stands at the origin, looks at (1, 0, 0) and has +Z up, so
        // the view direction and the up vector are neither zero nor parallel.
        camera.m_afUp[2] = 1.0f;
        camera.m_afLook[0] = 1.0f;
        while (!in.AtEnd()) {
            if (in.Take("at")) {
                if (!in.Point(camera.m_afAt, "position")) {
                    return false;
                }
            } else if (in.Take("look")) {
                if (!in.Point(camera.m_afLook, "target")) {
                    return false;
                }
            } else if (in.Take("up")) {
                if (!in.Point(camera.m_afUp, "up vector")) {
                    return false;
                }
            } else if (in.Take("frustum")) {
                // All six values must follow, in the order of m_afFrustum; a shorter list fails as
                // a missing value.
                for (float& value : camera.m_afFrustum) {
                    if (!in.Float(value, "frustum value")) {
                        return false;
                    }
                }
            } else if (in.Take("ortho")) {
                camera.m_bOrtho = true;
            } else {
                return in.Unexpected();
            }
        }
        m_kOut.m_kElements.push_back(camera);
        return true;
    }

    bool ParseRepeat(LayoutWordReader& in) {
        if (m_bRepeatPending) {
            return in.Fail("\"repeat\" follows \"repeat\"");
        }
        LayoutRepeat repeat;
        repeat.m_uiLine = m_uiLine;
        if (!in.UInt(repeat.m_uiCount, "count", 1, kLayoutMaxRepeat)) {
            return false;
        }
        // With as many columns as copies, i / columns is 0 for every copy, which gives the single
        // row. The lower limit of 1 on count and columns keeps the division in AddPossiblyRepeated
        // valid.
        repeat.m_uiColumns = repeat.m_uiCount;
        while (!in.AtEnd()) {
            if (in.Take("columns")) {
                if (!in.UInt(repeat.m_uiColumns, "columns", 1, kLayoutMaxRepeat)) {
                    return false;
                }
            } else if (in.Take("step")) {
                if (!in.Float(repeat.m_fStepX, "step") || !in.Float(repeat.m_fStepY, "step")) {
                    return false;
                }
            } else if (in.Take("first")) {
                if (!in.UInt(repeat.m_uiFirst, "first number", 0, 999999999)) {
                    return false;
                }
            } else {
                return in.Unexpected();
            }
        }
        // Stored only when the whole line has been read. The copies are made later, in
        // AddPossiblyRepeated.
        m_kRepeat = repeat;
        m_bRepeatPending = true;
        return true;
    }

    // Adds the element, or its copies when a "repeat" line came before it.
    bool AddPossiblyRepeated(LayoutWordReader& in, const LayoutElement& element) {
        if (!m_bRepeatPending) {
            return ClaimElementNames(in, element) && Push(element);
        }
        // A "repeat" counts for one line only, so the flag is cleared before the copies are made.
        m_bRepeatPending = false;
        LayoutNamePattern pattern;
        std::string error;
        if (!pattern.Parse(element.m_kName, error)) {
            return in.Fail(error);
        }
        for (std::uint32_t i = 0; i < m_kRepeat.m_uiCount; ++i) {
            LayoutElement copy = element;
            // With "repeat 12 columns 6 step 36 40 first 1" and the name "IconSlot%03d", copy i =
            // 7 becomes "IconSlot008" in column 1 of row 1, so it moves by 36 in x and 40 in y.
            copy.m_kName = pattern.Format(m_kRepeat.m_uiFirst + i);
            copy.m_kRect.m_fX += static_cast<float>(i % m_kRepeat.m_uiColumns) * m_kRepeat.m_fStepX;
            copy.m_kRect.m_fY += static_cast<float>(i / m_kRepeat.m_uiColumns) * m_kRepeat.m_fStepY;
            // The start and the step each passed the limit when read, but their multiples can
            // still exceed it: a step of 1000 reaches 1000000 at column 1000.
            if (std::fabs(copy.m_kRect.m_fX) > kLayoutMaxCoordinate ||
                std::fabs(copy.m_kRect.m_fY) > kLayoutMaxCoordinate) {
                return in.Fail("a repeated copy lies too far away");
            }
            if (!ClaimElementNames(in, copy) || !Push(copy)) {
                return false;
            }
        }
        return true;
    }

    // A button claims the names of its state quads, not its prefix: "Ok" with the default states
    // claims "OkNor", "OkClick", "OkOver" and "OkDisable". A state listed twice therefore fails as
    // a name used twice.
    bool ClaimElementNames(LayoutWordReader& in, const LayoutElement& element) {
        if (element.m_eKind != LayoutElement::BUTTON) {
            return Claim(in, element.m_kName);
        }
        for (const std::string& state : element.m_kStates) {
            if (!Claim(in, element.m_kName + state)) {
                return false;
            }
        }
        return true;
    }

    // Returns true so that it can stand at the end of the callers' && chains.
    bool Push(const LayoutElement& element) {
        m_kOut.m_kElements.push_back(element);
        return true;
    }

    LayoutDescription& m_kOut;
    std::uint32_t m_uiLine = 0;
    // Holds final names only: repeat patterns are filled in and button states appended before a
    // name gets here.
    std::set<std::string> m_kNames;
    int m_iOpenNodes = 0;
    bool m_bRepeatPending = false;
    LayoutRepeat m_kRepeat;
};

} // namespace

// Reports the first error with its line number, counted from 1 and including blank and comment
// lines. When it returns false, the description still holds what the lines before the error added.
bool ParseLayoutDescription(std::string_view text, LayoutDescription& description,
                            std::string& error) {
    description = LayoutDescription();
    LayoutParser parser(description);
    std::vector<std::string> words;
    std::uint32_t line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further line feed, find gives npos, the largest value, and min turns it into
        // the end of the text. The last line then sets start to size + 1, which ends the loop;
        // text ending in a line feed just gives one more empty line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++line;
        std::string wordError;
        // Lines without words skip the parser, so they leave a waiting "repeat" untouched. Both
        // steps put their message into wordError, and the line number is added in one place below.
        if (!SplitLayoutWords(text.substr(start, end - start), words, wordError) ||
            (!words.empty() && !parser.ParseLine(words, line, wordError))) {
            error = "line " + std::to_string(line) + ": " + wordError;
            return false;
        }
        start = end + 1;
    }
    return parser.Finish(error);
}
