/*
 * Turns shader description text into parsed shader objects by recursive descent with one token of
 * lookahead. NSFParseFile loads a file and passes its bytes to NSFParseText, which empties the
 * caller's list, runs an NSFParser and returns the error count. ParseShader puts a new shader in
 * the list, and the nested Parse methods find what to fill through the m_pk pointers to the open
 * blocks. Grammar errors throw SyntaxAbort up to Run and end the file, while additions the engine
 * objects refuse are reported and parsing goes on. The output function and last line number are
 * globals shared by successive parses.
 */
#include "engine/shaders/NSFParser.h"

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSFFileLoader.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shader description files are text of a few dozen kilobytes.
constexpr std::size_t kNSFMaxFileSize = 16u << 20;

void WriteNSFStandardOutput(const char* text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
}

// Stays non-null, because SetNSFOutputFunction replaces null with the standard writer;
// NSFParseText relies on this and calls it without a check.
NSFOutputFunction g_pfnNSFOutput = &WriteNSFStandardOutput;
int g_iNSFLineNumber = 1;

const char kNSFUnknownFile[] = "*** Unknown File ***";

// Platform names of requirement and program lists (any letter case).
std::uint32_t NSFPlatformFlag(const std::string& name) {
    // Only the characters of name are raised to upper case, so other must be given in capitals.
    // The size test comes first and keeps std::equal from running past the end of other.
    auto same = [&name](const char* other) {
        return name.size() == std::strlen(other) &&
               std::equal(name.begin(), name.end(), other, [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) == b;
               });
    };
    // An unknown name yields no bit rather than an error, so it adds nothing to the flags a list
    // collects.
    return same("DX9") ? 0x2u : same("XENON") ? 0x8u : 0u;
}

// The attribute type a user-data entry of n floats is stored with.
std::uint32_t NSFFloatCountType(std::size_t count) {
    // The counts with a case are exactly those ParseUserDefinedData accepts in a float list, so a
    // count added there needs a case here too. Otherwise the entry would be tagged with type 0.
    switch (count) {
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    case 4:
        return 7;
    case 8:
        return 12;
    case 9:
        return 8;
    case 12:
        return 13;
    case 16:
        return 9;
    default:
        return 0;
    }
}

// Converts through a signed 64-bit integer, because casting a negative float straight to an
// unsigned type is undefined. So 7.9 gives 7 and -1.5 gives 0xFFFFFFFF, while NaN and values
// outside the open interval from -2147483648 to 4294967296 give 0.
std::uint32_t NSFTruncateToUnsigned(float value) {
    if (!(value == value) || value <= -2147483648.0f || value >= 4294967296.0f) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

} // namespace

// --- driver -------------------------------------------------------------------------------

NSFOutputFunction SetNSFOutputFunction(NSFOutputFunction function) {
    // The function in force is handed back so that a caller can restore it later. Null selects
    // standard output.
    const NSFOutputFunction previous = g_pfnNSFOutput;
    g_pfnNSFOutput = function ? function : &WriteNSFStandardOutput;
    return previous;
}

// Gives the line at which the last parse stopped. The global is written after Run returns, so
// while a parse is under way this still reads 1.
int NSFGetLineNumber() {
    return g_iNSFLineNumber;
}

// The list holds owning raw pointers: the shaders must be deleted before RemoveAll drops the only
// record of them. GetNext moves the position on before the delete takes place.
static void ReleaseNSFParsedShaders(NiTPointerList<NSFParsedShader*>& parsed) {
    for (auto position = parsed.GetHeadPos(); position;) {
        delete parsed.GetNext(position);
    }
    parsed.RemoveAll();
}

// Shaders left in the list by an earlier parse are deleted first, so pointers to them end here.
// The return value counts syntax and index errors; after a failure the list still holds the
// shaders begun before the parse stopped.
int NSFParseText(const char* path, const char* text, std::size_t size,
                 NiTPointerList<NSFParsedShader*>& parsed) {
    g_iNSFLineNumber = 1;
    ReleaseNSFParsedShaders(parsed);
    NSFParser parser(path, text, size, parsed, g_pfnNSFOutput);
    const int errors = parser.Run();
    g_iNSFLineNumber = parser.GetLine();
    if (errors != 0) {
        char line[64];
        std::snprintf(line, sizeof(line), "*FAILURE! %d errors found.\n", errors);
        g_pfnNSFOutput(line, std::strlen(line));
        NiShaderFactory::ReportError(1, 0, "* PARSE ERROR: %s\n    FAILED - %d errors found\n",
                                     path ? path : kNSFUnknownFile, errors);
    }
    return errors;
}

// Returns -1 when nothing could be read and otherwise the error count of NSFParseText. A null path
// leaves the list untouched, whereas an unreadable file has already emptied it.
int NSFParseFile(const char* path, NiTPointerList<NSFParsedShader*>& parsed) {
    g_iNSFLineNumber = 1;
    if (!path) {
        return -1;
    }
    ReleaseNSFParsedShaders(parsed);
    // A folder, an unreadable or an oversized file is refused as a missing one is.
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(path, bytes, kNSFMaxFileSize) != platform::FileReadResult::Read) {
        return -1;
    }
    // The lexer keeps a bare pointer into the buffer, so bytes has to outlive the parse; it does,
    // since the parser is gone when NSFParseText returns.
    return NSFParseText(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), parsed);
}

// --- tokens ---------------------------------------------------------------------------------

NSFParser::NSFParser(const char* path, const char* text, std::size_t size,
                     NiTPointerList<NSFParsedShader*>& parsed, NSFOutputFunction output)
    : m_kPath(path ? path : ""), m_kLexer(text, size, output), m_kParsed(parsed),
      m_pfnOutput(output) {
    // AppendFloat stops at kMaxFloats, so with this reservation the three lists do not reallocate
    // while parsing.
    m_kFloats.reserve(kMaxFloats);
    m_kRangeLow.reserve(kMaxFloats);
    m_kRangeHigh.reserve(kMaxFloats);
}

const char* NSFParser::Path() const {
    return m_kPath.empty() ? kNSFUnknownFile : m_kPath.c_str();
}

void NSFParser::Output(const std::string& text) {
    if (m_pfnOutput) {
        m_pfnOutput(text.data(), text.size());
    }
}

// The one place where SyntaxAbort is caught. The count can also be above zero without an abort,
// because ExpectIndex records an error and carries on.
int NSFParser::Run() {
    try {
        ParseShaderFile();
    } catch (const SyntaxAbort&) {
        // The rest of the file is skipped; the error is counted.
    }
    return m_iErrors;
}

// Scans only when no token is waiting, so repeated calls return the same token. The reference
// refers to the single lookahead slot: its contents are moved out by Take and overwritten by the
// next scan, so copy what must last longer.
const NSFTokenValue& NSFParser::Peek() {
    if (!m_bHasLookahead) {
        m_kLookahead = m_kLexer.Next();
        m_bHasLookahead = true;
        // The error is counted directly instead of through Error, since the lexer has already
        // written its own message about the comment.
        if (m_kLexer.CommentUnterminated()) {
            // The unterminated comment fails the file here; the program goes on.
            ++m_iErrors;
            throw SyntaxAbort{};
        }
    }
    return m_kLookahead;
}

// Moving the value out is sound because the cleared flag makes the next Peek refill the slot
// before anyone reads it again.
NSFTokenValue NSFParser::Take() {
    Peek();
    m_bHasLookahead = false;
    return std::move(m_kLookahead);
}

// Relies on the token constants from first to last being consecutive, as do the table lookups and
// offsets that follow such a test.
bool NSFParser::AtRange(int first, int last) {
    const int token = Peek().m_iToken;
    return token >= first && token <= last;
}

// SyntaxError throws and does not return, so Take is reached with a matching token only. The same
// holds for ExpectOneOf and ExpectRange.
NSFTokenValue NSFParser::Expect(int token) {
    if (!At(token)) {
        SyntaxError({token});
    }
    return Take();
}

NSFTokenValue NSFParser::ExpectOneOf(TokenSet tokens) {
    const int token = Peek().m_iToken;
    if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) {
        SyntaxError(tokens);
    }
    return Take();
}

NSFTokenValue NSFParser::ExpectRange(int first, int last) {
    if (!AtRange(first, last)) {
        SyntaxErrorRange(first, last);
    }
    return Take();
}

std::string NSFParser::ExpectStringOrQuote() {
    return ExpectOneOf({NSF_N_STRING, NSF_N_QUOTE}).m_kText;
}

// Builds the message from the waiting token and the expected ones, sorted by token number with
// duplicates removed. Up to four are named, as in "unexpected X, expecting A or B"; with five or
// more, the expected part is left out entirely.
void NSFParser::SyntaxErrorMessage(const std::vector<int>& expected) {
    std::vector<int> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::string message = "syntax error";
    message += ", unexpected ";
    message += NSFTokenName(Peek().m_iToken);
    if (!sorted.empty() && sorted.size() <= 4) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            message += i == 0 ? ", expecting " : " or ";
            message += NSFTokenName(sorted[i]);
        }
    }
    Error(message.c_str());
}

void NSFParser::SyntaxError(TokenSet expected) {
    SyntaxErrorMessage(std::vector<int>(expected));
    throw SyntaxAbort{};
}

void NSFParser::SyntaxErrorRange(int first, int last) {
    std::vector<int> expected;
    for (int token = first; token <= last; ++token) {
        expected.push_back(token);
    }
    SyntaxErrorMessage(expected);
    throw SyntaxAbort{};
}

// Keeps a running depth that blocks raise on entry and lower with Pop on exit. In a packing
// definition it stands at 1 for the file, 4 for the shader and 4 for the definition, 9 in all. A
// SyntaxAbort skips the Pops, which does no harm because the parser stops there.
void NSFParser::Push(int entries) {
    m_iDepth += entries;
    if (m_iDepth > kMaxStackDepth) {
        Error("parser stack overflow");
        throw SyntaxAbort{};
    }
}

// Accepts 0 to limit - 1. A value outside that range counts as an error but does not stop the
// parse, so later mistakes in the file are found as well. The number is returned as written even
// then, with -1 becoming 4294967295.
std::uint32_t NSFParser::ExpectIndex(const char* what, std::uint32_t limit) {
    const std::int32_t value = Expect(NSF_N_INT).m_iInt;
    if (value < 0 || static_cast<std::uint32_t>(value) >= limit) {
        char message[128];
        std::snprintf(message, sizeof(message), "%s %d is past the %u a device offers", what,
                      static_cast<int>(value), limit);
        Error(message);
    }
    return static_cast<std::uint32_t>(value);
}

// Counts the error and sends it to the output function, the debug log and the error reporter. The
// quoted text is that of the token scanned last, so call this before another token is read. The
// local line is cut at 1023 characters.
void NSFParser::Error(const char* message) {
    ++m_iErrors;
    const char* text = m_kLexer.GetTokenText().c_str();
    char line[1024];
    std::snprintf(line, sizeof(line), "* ERROR: Invalid identifier '%s' at line %d (%s)\n", text,
                  GetLine(), message);
    Output(line);
    ShaderDebugMessage("%s", line);
    NiShaderFactory::ReportError(1, 0, "* ERROR: %s\nInvalid identifier '%s' at line %d (%s)\n",
                                 Path(), text, GetLine(), message);
}

// --- shaders --------------------------------------------------------------------------------

void NSFParser::ParseShaderFile() {
    Push(1);
    // At least one shader is required, so an empty text is a syntax error and not an empty result.
    if (!At(NSF_NSFSHADER)) {
        SyntaxError({NSF_NSFSHADER});
    }
    while (At(NSF_NSFSHADER)) {
        ParseShader();
    }
    if (!At(NSF_END)) {
        SyntaxError({NSF_END, NSF_NSFSHADER});
    }
}

// Joins neighbouring quoted strings without a separator, so "ab" "cd" gives abcd. Past
// kMaxDescription the text is cut, yet the loop keeps taking the remaining quotes so that the next
// section starts at the right token. Without a quote the result is empty.
std::string NSFParser::ParseOptionalDescription() {
    std::string description;
    while (At(NSF_N_QUOTE)) {
        description += Take().m_kText;
        if (description.size() > kMaxDescription) {
            description.resize(kMaxDescription);
        }
    }
    return description;
}

void NSFParser::ParseShader() {
    Expect(NSF_NSFSHADER);
    const std::string name = Expect(NSF_N_STRING).m_kText;
    Expect(NSF_L_ACCOLADE);
    Push(4);
    // Every shader starts from a fresh context.
    m_pkAttributeList = nullptr;
    m_pkObjectTable = nullptr;
    m_pkPackingDef = nullptr;
    m_pkImplementation = nullptr;
    m_pkRequirements = nullptr;
    m_pkConstantMap = nullptr;
    m_pkPass = nullptr;
    m_pkStage = nullptr;
    m_pkStateGroup = nullptr;
    m_pkUserBlock = nullptr;
    // The stream number is reset per shader and not per packing definition, so it carries over
    // from one definition to the next until a new stream entry changes it.
    m_uiStream = 0;
    m_uiPassIndex = 0;
    m_uiNextImplementation = 0;
    // The holder joins the list before its body is parsed, so the list owns it from here on. If a
    // syntax error ends the file, the partly filled shader is still there and is freed with the
    // rest.
    auto* holder = new NSFParsedShader;
    m_kParsed.AddTail(holder);
    m_pkShader = holder->GetShader();
    m_pkShader->SetName(name.c_str());

    const std::string description = ParseOptionalDescription();
    m_pkShader->SetDescription(description.c_str());

    // Sections may come in any order and be repeated. Each section's continue restarts this loop;
    // the closing brace breaks out of the switch and so reaches the break that ends the loop. A
    // new section needs its own continue, or it would end the shader early.
    for (;;) {
        switch (Peek().m_iToken) {
        case NSF_ATTRIBUTES:
            ParseAttributeList(false);
            continue;
        case NSF_GLOBALATTRIBUTES:
            ParseAttributeList(true);
            continue;
        case NSF_OBJECTS:
            ParseObjectList();
            continue;
        case NSF_PACKINGDEF:
            ParsePackingDefinition();
            continue;
        case NSF_IMPLEMENTATION:
            ParseImplementation();
            continue;
        case NSF_USERDEFINEDDATA:
            ParseUserDefinedData();
            continue;
        case NSF_R_ACCOLADE:
            break;
        default:
            SyntaxError({NSF_R_ACCOLADE, NSF_ATTRIBUTES, NSF_GLOBALATTRIBUTES, NSF_PACKINGDEF,
                         NSF_IMPLEMENTATION, NSF_USERDEFINEDDATA, NSF_OBJECTS});
        }
        break;
    }
    Take();
    Pop(4);
    m_pkShader = nullptr;
}

// --- attributes -----------------------------------------------------------------------------

void NSFParser::ResetFloatLists() {
    // The three lists are scratch space shared by attributes and user data, and the parse helpers
    // append to them. Whoever starts a new value must clear them first or it would begin with old
    // numbers.
    m_kFloats.clear();
    m_kRangeLow.clear();
    m_kRangeHigh.clear();
}

// Floats past kMaxFloats are dropped silently. This limit is what keeps the copies into the fixed
// arrays of ParseAttributeValue within bounds.
void NSFParser::AppendFloat(std::vector<float>& list, float value) {
    if (list.size() < kMaxFloats) {
        list.push_back(value);
    }
}

// Reads exactly count floats with commas between them; a comma after the last one is left for the
// caller.
void NSFParser::ParseFloats(std::vector<float>& list, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            Expect(NSF_COMMA);
        }
        AppendFloat(list, Expect(NSF_N_FLOAT).m_fFloat);
    }
}

// The last element of counts is taken as the maximum, so the set must be non-empty and ascending.
// With {3, 4}, three floats and no further comma return 3, a comma after the third demands a
// fourth, and two floats alone are a syntax error.
std::size_t NSFParser::ParseFloatList(std::vector<float>& list, TokenSet counts) {
    // Comma-separated floats whose number must be one of `counts` (ascending).
    const std::size_t most = static_cast<std::size_t>(*(counts.end() - 1));
    std::size_t count = 0;
    for (;;) {
        AppendFloat(list, Expect(NSF_N_FLOAT).m_fFloat);
        ++count;
        const bool allowed =
            std::find(counts.begin(), counts.end(), static_cast<int>(count)) != counts.end();
        // Returns at the maximum without looking at the next token, so a comma there is left for
        // the caller to judge.
        if (count == most) {
            return count;
        }
        if (!At(NSF_COMMA)) {
            if (allowed) {
                return count;
            }
            SyntaxError({NSF_COMMA});
        }
        Take();
    }
}

// Without an opening bracket nothing is consumed and false is returned. Otherwise the low values
// are appended to m_kRangeLow and the high ones to m_kRangeHigh, which the caller must have
// cleared. No comma stands between the two tuples.
bool NSFParser::ParseRangeTuples(std::size_t count, bool variableCount) {
    // [ ( n floats ) ( n floats ) ]; a colour's tuples hold 3 or 4 values alike.
    if (!At(NSF_L_BRACKET)) {
        return false;
    }
    Take();
    Expect(NSF_L_PARENTHESE);
    // With variableCount the low tuple decides the length and count is ignored; otherwise the
    // comma expression reads count floats and yields count. The high tuple must then have the same
    // length.
    const std::size_t first = variableCount ? ParseFloatList(m_kRangeLow, {3, 4})
                                            : (ParseFloats(m_kRangeLow, count), count);
    Expect(NSF_R_PARENTHESE);
    Expect(NSF_L_PARENTHESE);
    ParseFloats(m_kRangeHigh, first);
    Expect(NSF_R_PARENTHESE);
    Expect(NSF_R_BRACKET);
    return true;
}

void NSFParser::ParseAttributeList(bool global) {
    Take();
    Expect(NSF_L_ACCOLADE);
    Push(3);
    m_pkAttributeList = m_pkShader ? (global ? m_pkShader->GetGlobalAttributeList()
                                             : m_pkShader->GetAttributeList())
                                   : nullptr;
    // Read by ParseAttributeValue, which passes zero bounds for single-valued global attributes.
    m_bGlobalAttributes = global;
    // The test comes after the first entry, so an empty block is a syntax error. Object lists,
    // packing definitions, requirements and user data follow the same pattern.
    do {
        ParseAttributeValue();
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
    m_pkAttributeList = nullptr;
}

// Reads one entry in the order kind, name, artist or hidden, value and, for some kinds, a range.
// The value is parsed even when there is no list to store it in, so the tokens stay in step.
void NSFParser::ParseAttributeValue() {
    const int kind =
        ExpectOneOf({NSF_ATTRIB_BOOL, NSF_ATTRIB_UINT, NSF_ATTRIB_FLOAT, NSF_ATTRIB_POINT2,
                     NSF_ATTRIB_POINT3, NSF_ATTRIB_POINT4, NSF_ATTRIB_MATRIX3, NSF_ATTRIB_TRANSFORM,
                     NSF_ATTRIB_COLOR, NSF_ATTRIB_TEXTURE})
            .m_iToken;
    const std::string name = Expect(NSF_N_STRING).m_kText;
    const bool hidden = ExpectOneOf({NSF_ARTIST, NSF_HIDDEN}).m_iToken == NSF_HIDDEN;
    ResetFloatLists();
    m_bRange = false;
    NSBAttributeList* list = m_pkAttributeList;
    bool added = true;
    const char* operation = "AddAttribDesc_Bool";
    // Ranges of single values are kept for local attributes only.
    auto rangeFirst = [this](const std::vector<float>& range) {
        return m_bRange && !m_bGlobalAttributes && !range.empty() ? range[0] : 0.0f;
    };
    // Zero-filled because points hand these arrays over even when no range was written; both
    // bounds are then 0 in each component. Colours pass null pointers in that case instead.
    float low[kMaxFloats] = {};
    float high[kMaxFloats] = {};
    auto copyRanges = [&]() {
        if (m_bRange) {
            std::copy(m_kRangeLow.begin(), m_kRangeLow.end(), low);
            std::copy(m_kRangeHigh.begin(), m_kRangeHigh.end(), high);
        }
    };
    float values[kMaxFloats] = {};
    auto copyValues = [&]() { std::copy(m_kFloats.begin(), m_kFloats.end(), values); };

    switch (kind) {
    case NSF_ATTRIB_BOOL: {
        const bool value = Expect(NSF_N_BOOL).m_bBool;
        added = !list || list->AddAttribDesc_Bool(name.c_str(), nullptr, hidden, value);
        break;
    }
    case NSF_ATTRIB_UINT: {
        operation = "AddAttribDesc_UnsignedInt";
        const std::uint32_t value = static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt);
        if (At(NSF_L_BRACKET)) {
            Take();
            // Both bounds must be of the same kind, two integers or two floats, with no comma
            // between them. They travel as floats, exact for whole numbers up to 16777216, and are
            // turned back by NSFTruncateToUnsigned, so bounds of 0 and 5 arrive as 0 and 5.
            if (At(NSF_N_INT)) {
                AppendFloat(m_kRangeLow, static_cast<float>(Take().m_iInt));
                AppendFloat(m_kRangeHigh, static_cast<float>(Expect(NSF_N_INT).m_iInt));
            } else if (At(NSF_N_FLOAT)) {
                AppendFloat(m_kRangeLow, Take().m_fFloat);
                AppendFloat(m_kRangeHigh, Expect(NSF_N_FLOAT).m_fFloat);
            } else {
                SyntaxError({NSF_N_FLOAT, NSF_N_INT});
            }
            Expect(NSF_R_BRACKET);
            m_bRange = true;
        }
        added = !list ||
                list->AddAttribDesc_UnsignedInt(name.c_str(), nullptr, hidden, value,
                                                NSFTruncateToUnsigned(rangeFirst(m_kRangeLow)),
                                                NSFTruncateToUnsigned(rangeFirst(m_kRangeHigh)));
        break;
    }
    case NSF_ATTRIB_FLOAT: {
        operation = "AddAttribDesc_Float";
        const float value = Expect(NSF_N_FLOAT).m_fFloat;
        if (At(NSF_L_BRACKET)) {
            Take();
            AppendFloat(m_kRangeLow, Expect(NSF_N_FLOAT).m_fFloat);
            AppendFloat(m_kRangeHigh, Expect(NSF_N_FLOAT).m_fFloat);
            Expect(NSF_R_BRACKET);
            m_bRange = true;
        }
        added =
            !list || list->AddAttribDesc_Float(name.c_str(), nullptr, hidden, value,
                                               rangeFirst(m_kRangeLow), rangeFirst(m_kRangeHigh));
        break;
    }
    case NSF_ATTRIB_POINT2:
    case NSF_ATTRIB_POINT3:
    case NSF_ATTRIB_POINT4: {
        const std::size_t count = kind == NSF_ATTRIB_POINT2 ? 2 : kind == NSF_ATTRIB_POINT3 ? 3 : 4;
        operation = count == 2   ? "AddAttribDesc_Point2"
                    : count == 3 ? "AddAttribDesc_Point3"
                                 : "AddAttribDesc_Point4";
        ParseFloats(m_kFloats, count);
        m_bRange = ParseRangeTuples(count, false);
        copyValues();
        copyRanges();
        if (list) {
            added =
                count == 2
                    ? list->AddAttribDesc_Point2(name.c_str(), nullptr, hidden, values, low, high)
                : count == 3
                    ? list->AddAttribDesc_Point3(name.c_str(), nullptr, hidden, values, low, high)
                    : list->AddAttribDesc_Point4(name.c_str(), nullptr, hidden, values, low, high);
        }
        break;
    }
    case NSF_ATTRIB_MATRIX3:
    case NSF_ATTRIB_TRANSFORM: {
        const bool matrix3 = kind == NSF_ATTRIB_MATRIX3;
        operation = matrix3 ? "AddAttribDesc_Matrix3" : "AddAttribDesc_Matrix4";
        // Matrices have a fixed number of values, 9 or 16, and take no range, so a bracket after
        // them is a syntax error in the list loop.
        ParseFloats(m_kFloats, matrix3 ? 9 : 16);
        copyValues();
        if (list) {
            added = matrix3 ? list->AddAttribDesc_Matrix3(name.c_str(), nullptr, hidden, values)
                            : list->AddAttribDesc_Matrix4(name.c_str(), nullptr, hidden, values);
        }
        break;
    }
    case NSF_ATTRIB_COLOR: {
        // The number of values written picks the attribute type: three make an NiColor entry, four
        // an NiColorA entry.
        const std::size_t count = ParseFloatList(m_kFloats, {3, 4});
        m_bRange = ParseRangeTuples(count, true);
        copyValues();
        copyRanges();
        if (count == 3) {
            operation = "AddAttribDesc_Color";
            const NiColor value(values[0], values[1], values[2]);
            const NiColor lowColor(low[0], low[1], low[2]);
            const NiColor highColor(high[0], high[1], high[2]);
            // Without a written range the colour is not ranged (not ranged to black).
            added = !list || list->AddAttribDesc_Color(name.c_str(), nullptr, hidden, value,
                                                       m_bRange ? &lowColor : nullptr,
                                                       m_bRange ? &highColor : nullptr);
        } else {
            operation = "AddAttribDesc_ColorA";
            const NiColorA value(values[0], values[1], values[2], values[3]);
            const NiColorA lowColor(low[0], low[1], low[2], low[3]);
            const NiColorA highColor(high[0], high[1], high[2], high[3]);
            added = !list || list->AddAttribDesc_ColorA(name.c_str(), nullptr, hidden, value,
                                                        m_bRange ? &lowColor : nullptr,
                                                        m_bRange ? &highColor : nullptr);
        }
        break;
    }
    default: { // NSF_ATTRIB_TEXTURE
        operation = "AddAttribDesc_Texture";
        const std::uint32_t slot = static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt);
        std::string file;
        // The file name is optional and may be quoted or a bare path. When it is missing, an empty
        // string is passed on.
        if (At(NSF_N_QUOTE) || At(NSF_PATH)) {
            file = Take().m_kText;
        }
        added =
            !list || list->AddAttribDesc_Texture(name.c_str(), nullptr, hidden, slot, file.c_str());
        break;
    }
    }
    // A refused attribute is reported but not added to m_iErrors, so it does not make the file
    // fail. Refused objects, packing entries and user data are treated alike.
    if (!added) {
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    %s at line %d\n    Desc name = %s\n",
                                     Path(), operation, GetLine(), name.c_str());
    }
}

// --- objects --------------------------------------------------------------------------------

void NSFParser::ParseObjectList() {
    Take();
    Expect(NSF_L_ACCOLADE);
    Push(3);
    m_pkObjectTable = m_pkShader ? m_pkShader->GetObjectTable() : nullptr;
    do {
        // The object type is the token's distance from NSF_EFFECT_GENERALLIGHT plus 1, so that
        // token gives 1 and the following one 2. Reordering those tokens would change the stored
        // types.
        const int type = ExpectRange(NSF_EFFECT_GENERALLIGHT, NSF_EFFECT_FOGMAP).m_iToken;
        const std::uint32_t index = static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt);
        const std::string name = Expect(NSF_N_STRING).m_kText;
        const std::uint32_t objectType =
            static_cast<std::uint32_t>(type - NSF_EFFECT_GENERALLIGHT + 1);
        if (m_pkObjectTable && !m_pkObjectTable->AddObject(name.c_str(), objectType, index)) {
            NiShaderFactory::ReportError(
                1, 1, "* PARSE ERROR: %s\n    AddObject at line %d\n    Object name = %s\n", Path(),
                GetLine(), name.c_str());
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
    m_pkObjectTable = nullptr;
}

// --- packing definitions ----------------------------------------------------------------------

void NSFParser::ParsePackingDefinition() {
    Take();
    const std::string name = Expect(NSF_N_STRING).m_kText;
    Expect(NSF_L_ACCOLADE);
    Push(4);
    // Passing true makes this the defining use of the name; the reference inside an implementation
    // passes false and reports a name that is not found.
    m_pkPackingDef = m_pkShader ? m_pkShader->GetPackingDef(name.c_str(), true) : nullptr;
    m_bFixedFunction = false;
    do {
        ParsePackingEntry();
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(4);
    m_pkPackingDef = nullptr;
}

// Handles either a setting or an element. A stream entry applies to the elements after it, and a
// fixed-function entry goes straight to the definition. An element is an input and a register,
// then an optional type, then an optional group of tesselator, usage and usage index.
void NSFParser::ParsePackingEntry() {
    const int token = Peek().m_iToken;
    if (token == NSF_PD_STREAM) {
        Take();
        m_uiStream = ExpectIndex("stream", NSBPackingDef::kMaxStreams);
        return;
    }
    if (token == NSF_PD_FIXEDFUNCTION) {
        Take();
        m_bFixedFunction = Expect(NSF_N_BOOL).m_bBool;
        if (m_pkPackingDef) {
            m_pkPackingDef->SetFixedFunction(m_bFixedFunction);
        }
        return;
    }
    std::uint32_t input = 0;
    if (token == NSF_PDP_EXTRADATA) {
        Take();
        // The top bit marks extra data and keeps it apart from the inputs of the table below:
        // extra data 2 becomes 0x80000002.
        input = static_cast<std::uint32_t>(Expect(NSF_N_INT).m_iInt) | 0x80000000u;
    } else if (token >= NSF_PDP_POSITION && token <= NSF_PDP_BINORMAL) {
        Take();
        // Indexed by the token's distance from NSF_PDP_POSITION, so it needs an entry for each
        // token up to NSF_PDP_BINORMAL, 19 in all. Distance 5 gives input 4 and distance 18 gives
        // 14. A token inserted in that range needs an entry at the same place.
        static const std::uint32_t kInputs[] = {0, 1, 2,  3,  0,  4, 0, 5,  6, 7,
                                                8, 9, 10, 11, 12, 0, 0, 13, 14};
        input = kInputs[token - NSF_PDP_POSITION];
    } else {
        SyntaxError({NSF_PD_STREAM, NSF_PD_FIXEDFUNCTION, NSF_PDP_POSITION, NSF_PDP_EXTRADATA,
                     NSF_R_ACCOLADE, NSF_PDP_NORMAL});
    }
    const std::uint32_t shaderRegister = ExpectIndex("register", NSBPackingDef::kMaxRegisters);
    // Handed on unchanged when the entry names no type.
    std::uint32_t type = 0x7FFFFFFF;
    if (AtRange(NSF_PDT_FLOAT1, NSF_PDT_FLOAT16_4)) {
        // Token order differs from the engine's numbering for the short and byte types.
        static const std::uint32_t kTypes[] = {0,  1,  2,  3,  4,  6,  7,  8,  9,
                                               5,  10, 11, 12, 13, 14, 15, 16, 17,
                                               18, 19, 20, 21, 22, 23, 24, 25, 26};
        // Indexed by the distance from NSF_PDT_FLOAT1: distance 4 gives 4, distance 5 gives 6 and
        // distance 9 gives 5. The table has to follow the token order, not the engine's.
        type = kTypes[Take().m_iToken - NSF_PDT_FLOAT1];
    }
    std::uint32_t tesselator = 0;
    // These defaults apply when the tesselator group is left out. Once a tesselator token is
    // present, the usage and its index are both mandatory.
    std::uint32_t usage = 14;
    std::uint32_t usageIndex = 0;
    if (AtRange(NSF_PDTESS_DEFAULT, NSF_PDTESS_LOOKUPPRESAMPLED)) {
        tesselator = static_cast<std::uint32_t>(Take().m_iToken - NSF_PDTESS_DEFAULT);
        usage = static_cast<std::uint32_t>(ExpectRange(NSF_PDU_POSITION, NSF_PDU_SAMPLE).m_iToken -
                                           NSF_PDU_POSITION);
        // ExpectIndex treats its limit as exclusive, so the + 1 admits kMaxUsageIndex itself.
        usageIndex = ExpectIndex("usage index", NSBPackingDef::kMaxUsageIndex + 1);
    }
    if (m_pkPackingDef && !m_pkPackingDef->AddPackingEntry(m_uiStream, shaderRegister, input, type,
                                                           tesselator, usage, usageIndex)) {
        NiShaderFactory::ReportError(
            1, 1,
            "* PARSE ERROR: %s\n    PackingDefinition failed AddPackingEntry\n    at line %d\n",
            Path(), GetLine());
    }
}

// --- implementations --------------------------------------------------------------------------

void NSFParser::ParseImplementation() {
    Take();
    const std::string name = Expect(NSF_N_STRING).m_kText;
    Expect(NSF_L_ACCOLADE);
    Push(4);
    if (m_pkShader) {
        // The running number is offered as the index for a new name. If A and B took 0 and 1, the
        // next number is 2; naming A again returns index 0, which differs from 2, so the number
        // stays and the next new name gets 2.
        m_pkImplementation =
            m_pkShader->GetImplementation(name.c_str(), true, m_uiNextImplementation);
        // A name used again continues its implementation without taking a new index.
        if (m_pkImplementation &&
            static_cast<std::uint32_t>(m_pkImplementation->GetIndex()) == m_uiNextImplementation) {
            ++m_uiNextImplementation;
        }
        m_uiPassIndex = 0;
    }
    const std::string description = ParseOptionalDescription();
    if (m_pkImplementation) {
        m_pkImplementation->SetDesc(description.c_str());
    }
    for (;;) {
        switch (Peek().m_iToken) {
        case NSF_RENDERSTATES:
            ParseRenderStates();
            continue;
        // Inside an implementation this keyword refers to a definition by name and opens no block.
        // The definition must therefore come earlier in the shader. An unknown name is reported
        // and leaves the implementation's setting as it was.
        case NSF_PACKINGDEF: {
            Take();
            const std::string packing = Expect(NSF_N_STRING).m_kText;
            if (m_pkShader && m_pkShader->GetPackingDef(packing.c_str(), false)) {
                if (m_pkImplementation) {
                    m_pkImplementation->SetPackingDef(packing.c_str());
                }
            } else {
                NiShaderFactory::ReportError(
                    1, 1,
                    "* PARSE ERROR: %s\n    PackingDefinition %s\n    at line %d\n    NOT FOUND!\n",
                    Path(), packing.c_str(), GetLine());
            }
            continue;
        }
        case NSF_PASS:
            ParsePass();
            continue;
        case NSF_REQUIREMENTS:
            ParseRequirements();
            continue;
        case NSF_VSCONSTANTMAP:
            ParseConstantMap(false);
            continue;
        case NSF_PSCONSTANTMAP:
            ParseConstantMap(true);
            continue;
        case NSF_CLASSNAME: {
            Take();
            Expect(NSF_ASSIGN);
            const std::string className = ExpectStringOrQuote();
            if (m_pkImplementation) {
                m_pkImplementation->SetClassName(className.c_str());
            }
            continue;
        }
        case NSF_USERDEFINEDDATA:
            ParseUserDefinedData();
            continue;
        case NSF_R_ACCOLADE:
            break;
        default:
            SyntaxError({NSF_R_ACCOLADE, NSF_RENDERSTATES, NSF_PACKINGDEF, NSF_PASS,
                         NSF_REQUIREMENTS, NSF_CLASSNAME});
        }
        break;
    }
    Take();
    Pop(4);
    m_pkImplementation = nullptr;
}

// Takes one to four names joined by the OR token and merges their flags: DX9 and XENON together
// give 0x2 | 0x8 = 0xA. A further OR after the fourth name is left unread and fails in the
// requirements loop.
std::uint32_t NSFParser::ParsePlatformList() {
    std::uint32_t flags = NSFPlatformFlag(Expect(NSF_N_STRING).m_kText);
    for (int names = 1; names < 4 && At(NSF_OR); ++names) {
        Take();
        flags |= NSFPlatformFlag(Expect(NSF_N_STRING).m_kText);
    }
    return flags;
}

void NSFParser::ParseRequirements() {
    Take();
    Expect(NSF_L_ACCOLADE);
    Push(3);
    m_pkRequirements = m_pkImplementation ? m_pkImplementation->GetRequirements() : nullptr;
    do {
        // Held as a copy because reading the assignment and value reuses the lookahead slot, while
        // the entry's kind and text are still needed afterwards.
        const NSFTokenValue entry =
            ExpectOneOf({NSF_VSVERSION, NSF_PSVERSION, NSF_USERVERSION, NSF_PLATFORM,
                         NSF_BONESPERPARTITION, NSF_BINORMALTANGENTMETHOD, NSF_N_STRING});
        Expect(NSF_ASSIGN);
        NSBHardwareRequirements* requirements = m_pkRequirements;
        switch (entry.m_iToken) {
        case NSF_VSVERSION:
        case NSF_PSVERSION:
        case NSF_USERVERSION: {
            const std::uint32_t version = Expect(NSF_N_VERSION).m_uiNumber;
            if (!requirements) {
                break;
            }
            if (entry.m_iToken == NSF_VSVERSION) {
                requirements->m_uiVSVersion = version;
            } else if (entry.m_iToken == NSF_PSVERSION) {
                // Keeps the low 16 bits and sets the high half to 0xFFFF, the form of Direct3D
                // pixel shader version tokens: 0x0200 becomes 0xFFFF0200. The vertex and user
                // versions are stored as read.
                requirements->m_uiPSVersion = 0xFFFF0000u | (version & 0xFFFFu);
            } else {
                requirements->m_uiUserVersion = version;
            }
            break;
        }
        case NSF_PLATFORM: {
            const std::uint32_t flags = ParsePlatformList();
            if (requirements) {
                requirements->m_uiPlatformFlags = flags;
            }
            break;
        }
        case NSF_BONESPERPARTITION: {
            const std::int32_t bones = Expect(NSF_N_INT).m_iInt;
            if (requirements) {
                requirements->m_uiBonesPerPartition = static_cast<std::uint32_t>(bones);
            }
            break;
        }
        case NSF_BINORMALTANGENTMETHOD: {
            const int method = ExpectOneOf({NSF_NBTMETHOD_NONE, NSF_NBTMETHOD_NI, NSF_NBTMETHOD_MAX,
                                            NSF_NBTMETHOD_ATI})
                                   .m_iToken;
            // The NI and MAX methods share 0x1000. MAX is still accepted but draws the warning
            // below.
            std::uint32_t value = method == NSF_NBTMETHOD_NONE  ? 0u
                                  : method == NSF_NBTMETHOD_ATI ? 0x3000u
                                                                : 0x1000u;
            if (method == NSF_NBTMETHOD_MAX) {
                NiShaderFactory::ReportError(1, 1,
                                             "* PARSE WARNING: %s\n    Deprecated value for "
                                             "BinormalTangentMethod Requirement\n    at line %d\n",
                                             Path(), GetLine());
            }
            if (requirements) {
                requirements->m_uiBinormalTangentMethod = value;
            }
            break;
        }
        // Reached for NSF_N_STRING alone, since ExpectOneOf admits nothing else without a case.
        // These are named switches that take a boolean; an unknown name is read and ignored
        // without a message.
        default: {
            const bool value = Expect(NSF_N_BOOL).m_bBool;
            if (!requirements) {
                break;
            }
            // Compared in capitals, so the file may write the names in any letter case, and names
            // added to the chain below must be in capitals.
            std::string upper = entry.m_kText;
            for (char& c : upper) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            if (upper == "USESNIRENDERSTATE") {
                requirements->m_bUsesNiRenderState = value;
            } else if (upper == "USESNILIGHTSTATE") {
                requirements->m_bUsesNiLightState = value;
            } else if (upper == "SOFTWAREVPREQUIRED") {
                requirements->m_bSoftwareVPRequired = value;
            } else if (upper == "SOFTWAREVPFALLBACK") {
                requirements->m_bSoftwareVPAcceptable = value;
            }
            break;
        }
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(3);
    // Done at the end of the block, so the shader receives the requirements with the values of
    // this block already filled in.
    if (m_pkShader && m_pkRequirements) {
        m_pkShader->AddRequirements(*m_pkRequirements);
    }
    m_pkRequirements = nullptr;
}

// --- user-defined data ---------------------------------------------------------------------------

void NSFParser::ParseUserDefinedData() {
    // Serves shaders, implementations and passes with the same code. Each entry is a key, an
    // assignment and a value whose token decides the stored type.
    Take();
    const std::string name = Expect(NSF_N_STRING).m_kText;
    Expect(NSF_L_ACCOLADE);
    Push(4);
    ResetFloatLists();
    NSBUserDefinedDataSet* set = nullptr;
    // Generic because the owners have different types. The set is created on first use and handed
    // to its owner, so later blocks of the same owner join the same set.
    auto ownSet = [&set](auto* owner) {
        if (!owner->GetUserDefinedDataSet()) {
            owner->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
        }
        set = owner->GetUserDefinedDataSet();
    };
    // Goes from the innermost block outwards, so data belongs to the closest open owner. This
    // depends on the context pointers being null once their blocks are closed.
    if (m_pkPass) {
        ownSet(m_pkPass);
    } else if (m_pkImplementation) {
        ownSet(m_pkImplementation);
    } else if (m_pkShader) {
        ownSet(m_pkShader);
    }
    m_pkUserBlock = nullptr;
    if (set) {
        // Looks the name up without creating it, so that a repeated name can be told from a new
        // one. A repeat is reported, and its entries then go into the existing block.
        m_pkUserBlock = set->GetBlock(name.c_str(), false);
        if (m_pkUserBlock) {
            NiShaderFactory::ReportError(1, 1,
                                         "* PARSE ERROR: %s\n    UserDefinedDataBlock at line %d\n "
                                         "   Name = %s\n\t ALREADY EXISTS!\n",
                                         Path(), GetLine(), name.c_str());
        } else {
            m_pkUserBlock = set->GetBlock(name.c_str(), true);
        }
    }
    do {
        const std::string key = ExpectStringOrQuote();
        Expect(NSF_ASSIGN);
        bool added = true;
        switch (Peek().m_iToken) {
        case NSF_N_INT: {
            const std::int32_t value = Take().m_iInt;
            added = !m_pkUserBlock ||
                    m_pkUserBlock->AddEntry(key.c_str(), 0x30000003u, 4, 4, &value, true);
            break;
        }
        case NSF_N_BOOL: {
            // Stored as one byte of 0 or 1, matching the size of 1 given to AddEntry whatever the
            // size of bool is.
            const std::uint8_t value = Take().m_bBool ? 1 : 0;
            added = !m_pkUserBlock ||
                    m_pkUserBlock->AddEntry(key.c_str(), 0x30000001u, 1, 1, &value, true);
            break;
        }
        case NSF_N_FLOAT: {
            // The count sets both size and type: three floats give 12 bytes and type 0x30000006.
            // Five floats are a syntax error, as 5 is not in the set.
            const std::size_t count = ParseFloatList(m_kFloats, {1, 2, 3, 4, 8, 9, 12, 16});
            const std::uint32_t size = static_cast<std::uint32_t>(4 * count);
            added = !m_pkUserBlock ||
                    m_pkUserBlock->AddEntry(key.c_str(), 0x30000000u | NSFFloatCountType(count),
                                            size, 4, m_kFloats.data(), true);
            // Without this the next float entry would append behind these values, and its data
            // pointer would begin with the old ones.
            ResetFloatLists();
            break;
        }
        case NSF_N_STRING:
        case NSF_N_QUOTE: {
            const std::string text = Take().m_kText;
            // The size is the text length without a terminating zero, so readers of the entry must
            // go by the size.
            const std::uint32_t size = static_cast<std::uint32_t>(text.size());
            added = !m_pkUserBlock || m_pkUserBlock->AddEntry(key.c_str(), 0x30000002u, size, size,
                                                              text.data(), true);
            break;
        }
        default:
            SyntaxError({NSF_N_FLOAT, NSF_N_INT, NSF_N_STRING, NSF_N_QUOTE, NSF_N_BOOL});
        }
        if (!added) {
            NiShaderFactory::ReportError(1, 1,
                                         "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    "
                                         "Name = %s\n\t Failed to add!\n",
                                         Path(), GetLine(), key.c_str());
        }
    } while (!At(NSF_R_ACCOLADE));
    Take();
    Pop(4);
    m_pkUserBlock = nullptr;
}
