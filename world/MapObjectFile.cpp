/*
 * Parses a line-based map text into the fields of MapObjectFile and, as a second path, scans a
 * text for fog depths. Load fetches the text through ReadText and gives it to Read, which clears
 * the object and runs a MapObjectParser; that pulls tokenised lines from a LineReader and writes
 * values straight into the object as it goes. The sections must come in one order, because the
 * parser does not look back or skip ahead. A failing step returns false through Fail, which stores
 * the fault and its line, so the first failure ends the read with the earlier values still in
 * place.
 */
#include "world/MapObjectFile.h"

#include "data/WdTextCodeV0_3.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PathResolver.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace {

using Section = MapObjectFile::Section;

// The lines of the text, one at a time, each split into its tokens.
class LineReader {
public:
    // Keeps a view, as do the tokens it hands out, so the text must outlive the reader.
    explicit LineReader(std::string_view text) : m_kText(text) {}

    // The next line's tokens; false at the end of the text or for a line that is too
    // long (then `tooLong` is set).
    bool Next(bool& tooLong) {
        tooLong = false;
        m_kTokens.clear();
        if (m_uiPosition >= m_kText.size()) {
            return false;
        }
        // Counted before the length check, so a line that is too long is already the one GetLine
        // names.
        ++m_uiLine;
        const std::size_t end = m_kText.find('\n', m_uiPosition);
        const std::size_t stop = end == std::string_view::npos ? m_kText.size() : end;
        std::string_view line = m_kText.substr(m_uiPosition, stop - m_uiPosition);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1); // text reading drops it
        }
        // The line feed counts, a dropped carriage return does not: 254 characters and a line feed
        // give 255 and pass, 255 and a line feed give 256 and fail.
        const std::size_t length = line.size() + (end == std::string_view::npos ? 0 : 1);
        // Moved on before the length check, so a caller that ignores the failure, as LightLines
        // does, gets the following line next time.
        m_uiPosition = end == std::string_view::npos ? m_kText.size() : end + 1;
        if (length > MapObjectFile::kMaxLineLength) {
            tooLong = true;
            return false;
        }
        // A line's text ends at a zero character, as a C string would.
        line = line.substr(0, line.find('\0'));
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
            }
            const std::size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
            }
            if (i > start) {
                m_kTokens.push_back(line.substr(start, i - start));
            }
        }
        return true;
    }

    const std::vector<std::string_view>& Tokens() const { return m_kTokens; }
    std::string_view Token(std::size_t index) const {
        return index < m_kTokens.size() ? m_kTokens[index] : std::string_view();
    }
    std::size_t GetLine() const { return m_uiLine; }
    // The line the next read will return.
    std::size_t GetNextLine() const { return m_uiLine + 1; }

private:
    std::string_view m_kText;
    std::size_t m_uiPosition = 0;
    std::size_t m_uiLine = 0;
    std::vector<std::string_view> m_kTokens;
};

// The token's leading integer (an optional sign, then digits); false without a digit or
// outside the 32-bit range.
bool ParseInt(std::string_view token, std::int32_t& value) {
    std::size_t i = 0;
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
        ++i;
    }
    std::int64_t magnitude = 0;
    const std::size_t first = i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
        magnitude = magnitude * 10 + (token[i] - '0');
        // The bound lets 2147483648 through so that -2147483648 can be read; the positive case is
        // turned away below. Stopping here also keeps a long run of digits from overflowing the
        // 64-bit sum.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return false;
        }
        ++i;
    }
    // A token such as "12ab" gives 12, while "-" or "ab" ends here with false.
    if (i == first) {
        return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

// The token's leading number as strtof reads it; false when it starts with none.
bool ParseFloat(std::string_view token, float& value) {
    // strtof needs a terminated copy; tokens are never longer than a line.
    std::array<char, MapObjectFile::kMaxLineLength + 1> buffer;
    const std::size_t size =
        token.size() < MapObjectFile::kMaxLineLength ? token.size() : MapObjectFile::kMaxLineLength;
    token.copy(buffer.data(), size);
    buffer[size] = '\0';
    char* end = nullptr;
    const float parsed = std::strtof(buffer.data(), &end);
    if (end == buffer.data()) {
        return false;
    }
    value = parsed;
    return true;
}

// `count` numbers from the tokens behind the first `skip`.
bool ParseFloats(const LineReader& lines, std::size_t skip, float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Token returns an empty view past the last token, and strtof finds no number in it, so a
        // line with too few numbers fails here too.
        if (!ParseFloat(lines.Token(skip + i), values[i])) {
            return false;
        }
    }
    return true;
}

bool ParseColor(const LineReader& lines, std::size_t skip, NiColor& color) {
    float rgb[3] = {};
    if (!ParseFloats(lines, skip, rgb, 3)) {
        return false;
    }
    // Set only once all three numbers are read, so a faulty line leaves the colour as it was.
    color = NiColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

// Follows the read through the sections and records where it stopped.
class MapObjectParser {
public:
    MapObjectParser(MapObjectFile& file, std::string_view text) : m_kFile(file), m_kLines(text) {}

    // The reached section is set ahead of each part's reading, so on a fault it still names the
    // part being read. LightLines runs after Complete is set and can no longer change the result.
    MapObjectFile::Result Run() {
        if (!Header()) {
            return m_kResult;
        }
        m_kResult.m_eReached = Section::DataObjects;
        if (!DataObjects()) {
            return m_kResult;
        }
        m_kResult.m_eReached = Section::Complete;
        LightLines();
        return m_kResult;
    }

private:
    // Returns false in every case, so that callers can record the fault and leave in one return
    // statement.
    bool Fail(const char* fault, std::size_t line) {
        m_kResult.m_uiLine = line;
        m_kResult.m_kError = "line " + std::to_string(m_kResult.m_uiLine) + ": " + fault;
        return false;
    }
    bool Fail(const char* fault) { return Fail(fault, m_kLines.GetLine()); }

    // The next line; a missing or too long one fails.
    bool NextLine() {
        bool tooLong = false;
        if (m_kLines.Next(tooLong)) {
            return true;
        }
        // A long line was already counted by the reader; a missing one was not, hence the next
        // line number.
        return tooLong ? Fail("longer than 255 characters")
                       : Fail("missing", m_kLines.GetNextLine());
    }

    // The next line, which must start with the keyword.
    bool KeywordLine(const char* keyword) {
        if (!NextLine()) {
            return false;
        }
        if (m_kLines.Token(0) != keyword) {
            return Fail("another keyword than expected");
        }
        return true;
    }

    bool CountLine(const char* keyword, std::int32_t& count) {
        if (!KeywordLine(keyword)) {
            return false;
        }
        if (!ParseInt(m_kLines.Token(1), count)) {
            return Fail("the count is not a number");
        }
        return true;
    }

    // The keyword and a colour of three numbers.
    bool ColorLine(const char* keyword, NiColor& color) {
        if (!KeywordLine(keyword)) {
            return false;
        }
        return ParseColor(m_kLines, 1, color) || Fail("the colour is not three numbers");
    }

    // A model line: its first token is the model's name.
    bool ModelLine(std::string& name) {
        if (!NextLine()) {
            return false;
        }
        if (m_kLines.Tokens().empty()) {
            return Fail("no model name");
        }
        name = m_kLines.Token(0);
        return true;
    }

    bool ModelLines(std::int32_t count, std::vector<std::string>& names) {
        // A zero or negative count reads no lines and succeeds; the names read before a fault stay
        // in the list.
        for (std::int32_t i = 0; i < count; ++i) {
            std::string name;
            if (!ModelLine(name)) {
                return false;
            }
            names.push_back(std::move(name));
        }
        return true;
    }

    void Enter(Section section) { m_kResult.m_eReached = section; }

    bool Header() {
        Enter(Section::Version);
        if (!NextLine()) {
            return false;
        }
        if (m_kLines.Token(0) != MapObjectFile::kVersionTag) {
            return Fail("not the version tag zrmd0_5");
        }
        Enter(Section::Sky);
        if (!CountLine("Sky", m_kFile.m_iSkyCount)) {
            return false;
        }
        // Here the count works as a flag: 3 or -1 reads one model line just as 1 does, and a
        // second model line would then fail where the Water keyword is expected.
        if (m_kFile.m_iSkyCount != 0 && !ModelLine(m_kFile.m_kSky)) {
            return false;
        }
        Enter(Section::Water);
        std::int32_t count = 0;
        if (!CountLine("Water", count) || !ModelLines(count, m_kFile.m_kWater)) {
            return false;
        }
        Enter(Section::GroundObject);
        if (!CountLine("GroundObject", count) || !ModelLines(count, m_kFile.m_kGroundObjects)) {
            return false;
        }
        Enter(Section::GlobalLight);
        if (!ColorLine("GlobalLight", m_kFile.m_kGlobalLight)) {
            return false;
        }
        Enter(Section::Fog);
        if (!KeywordLine("Fog")) {
            return false;
        }
        // The depth is stored before the colour is tried, so a bad colour can leave the new depth
        // beside an unset fog colour.
        if (!ParseFloat(m_kLines.Token(1), m_kFile.m_fFogDepth) ||
            !ParseColor(m_kLines, 2, m_kFile.m_kFogColor)) {
            return Fail("the depth and colour are not four numbers");
        }
        Enter(Section::BackGroundColor);
        if (!ColorLine("BackGroundColor", m_kFile.m_kBackgroundColor)) {
            return false;
        }
        Enter(Section::Frustum);
        if (!KeywordLine("Frustum")) {
            return false;
        }
        if (!ParseFloat(m_kLines.Token(1), m_kFile.m_fFrustum)) {
            return Fail("the distance is not a number");
        }
        return true;
    }

    bool DataObjects() {
        for (;;) {
            bool tooLong = false;
            if (!m_kLines.Next(tooLong)) {
                // Running out of text between blocks is a normal end, while inside a block
                // NextLine makes it a fault.
                return tooLong ? Fail("longer than 255 characters") : true;
            }
            if (m_kLines.Token(0) == "DataObjectLoadingEnd") {
                m_kFile.m_bEndLine = true;
                return true;
            }
            MapObjectFile::DataObject block;
            // The count has to follow on the same line, so a blank line or a lone name between
            // blocks stops the read.
            if (m_kLines.Tokens().empty() || !ParseInt(m_kLines.Token(1), block.m_iCount)) {
                return Fail("not a model name and a count");
            }
            block.m_kModel = m_kLines.Token(0);
            // The block joins the list before its instances are read, so a fault inside it keeps
            // the lines that came before.
            m_kFile.m_kDataObjects.push_back(std::move(block));
            // The reference stays valid through the loop below, which grows only the block's own
            // instance list and not the list of blocks.
            MapObjectFile::DataObject& added = m_kFile.m_kDataObjects.back();
            for (std::int32_t i = 0; i < added.m_iCount; ++i) {
                if (!NextLine()) {
                    return false;
                }
                float values[8] = {};
                if (!ParseFloats(m_kLines, 0, values, 8)) {
                    return Fail("an instance is not eight numbers");
                }
                MapObjectFile::Instance instance;
                instance.m_kTranslation = NiPoint3(values[0], values[1], values[2]);
                // NiQuaternion takes w first, while the line has it last: values 3 to 5 are x, y,
                // z and value 6 is w.
                instance.m_kRotation = NiQuaternion(values[6], values[3], values[4], values[5]);
                instance.m_fScale = values[7];
                added.m_kInstances.push_back(instance);
            }
        }
    }

    // Each optional line is consumed whatever it holds; only its own keyword with three
    // numbers sets its colour.
    void LightLines() {
        bool tooLong = false;
        // A failed read, at the end or on a long line, skips the keyword test and is not reported.
        if (m_kLines.Next(tooLong) && m_kLines.Token(0) == "DirectionLightAmbient") {
            m_kFile.m_bHasAmbient = ParseColor(m_kLines, 1, m_kFile.m_kAmbient);
        }
        // A diffuse line in first place is used up by the ambient test above and sets nothing, so
        // the two need their order.
        if (m_kLines.Next(tooLong) && m_kLines.Token(0) == "DirectionLightDiffuse") {
            m_kFile.m_bHasDiffuse = ParseColor(m_kLines, 1, m_kFile.m_kDiffuse);
        }
    }

    MapObjectFile& m_kFile;
    LineReader m_kLines;
    MapObjectFile::Result m_kResult;
};

} // namespace

MapObjectFile::Result MapObjectFile::Read(std::string_view text) {
    *this = MapObjectFile();
    // The text is only viewed during the call; names are copied into strings, so it may go away
    // afterwards.
    return MapObjectParser(*this, text).Run();
}

MapObjectFile::Result MapObjectFile::Load(std::string_view path) {
    std::string text;
    if (!ReadText(path, text)) {
        *this = MapObjectFile();
        Result result;
        result.m_kError = "cannot be read";
        return result;
    }
    Result result = Read(text);
    if (!result.Ok()) {
        platform::Log(platform::LogLevel::Warning, "map-object file %.*s: %s",
                      static_cast<int>(path.size()), path.data(), result.m_kError.c_str());
    }
    return result;
}

float MapObjectFile::GetViewDistance() const {
    // A NaN fails this comparison and so takes the cap; a negative distance passes through
    // unchanged.
    return m_fFrustum <= kMaxViewDistance ? m_fFrustum : kMaxViewDistance;
}

std::vector<float> MapObjectFile::ScanFogDepths(std::string_view text) {
    WdTextCodeV0_3 code;
    code.SetClassesEnabled(true);
    // The explicit lengths keep the zero character in both sets; a view built from the literal
    // alone would end before it.
    code.SetSymbols(std::string_view("#\0", 2));
    code.SetSeparators(std::string_view(" \n\t\r\0", 5));
    code.SetText(text);
    std::vector<float> depths;
    std::string token;
    while (code.NextToken(token)) {
        if (token.size() != 3 || std::tolower(static_cast<unsigned char>(token[0])) != 'f' ||
            std::tolower(static_cast<unsigned char>(token[1])) != 'o' ||
            std::tolower(static_cast<unsigned char>(token[2])) != 'g') {
            continue;
        }
        // The token behind the keyword is always used up as its depth, so "Fog Fog 5" gives a
        // single depth of 0; a keyword at the very end gives none.
        if (!code.NextToken(token)) {
            break;
        }
        // The depth as atof reads it: 0 when the token starts with no number.
        float depth = 0.0f;
        ParseFloat(token, depth);
        depths.push_back(depth);
    }
    return depths;
}

bool MapObjectFile::ScanFogDepthsFile(std::string_view path, std::vector<float>& depths) {
    depths.clear();
    std::string text;
    if (!ReadText(path, text)) {
        return false;
    }
    depths = ScanFogDepths(text);
    return true;
}

bool MapObjectFile::ReadText(std::string_view path, std::string& text) {
    text.clear();
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(resolved.path, bytes, kMaxFileSize) !=
        platform::FileReadResult::Read) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}
