/*
 * Turns effect text into an EffectModel: parameter and annotation values, techniques with their
 * passes, the programs those passes name, and the plain HLSL left for the compiler. Tokenize cuts
 * the text into tokens that are offsets into it. Parse then walks them with one cursor, m_uiPos,
 * and hands each top-level item to a method that leaves the cursor just behind it. The walk goes
 * once from top to bottom, so a name must be declared before a state, a sampler block or bound
 * arguments refer to it. A method that cannot go on records a message through Fail and returns
 * false, which ends the parse. Work that needs the whole file, such as finding the names each
 * program uses, runs after the walk.
 */
#include "platform/D3DXEffectText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform::fx {
namespace {

// Caps the tokens of one effect at 1,048,576. Tokenize also uses it to cap the room it reserves up
// front, so a huge text does not cause a huge allocation.
constexpr std::size_t kFxMaxTokens = 1u << 20;
// Largest array size a parameter may declare. With a 4x4 type this bounds one value to 4096 * 16 =
// 65,536 floats, the same limit that is put on a structure's initial value.
constexpr std::uint32_t kFxMaxElements = 4096;

// The cast matters: the ctype functions have undefined behaviour for negative values, which a
// plain char can hold for bytes above 127.
bool FxIsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool FxIsIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Used for object types, state names and state values. Keywords and the numeric types go through
// exact comparison instead, so "Float4" is not a type while "Texture2D" is.
bool FxEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// One settable state. For the texture and the two shader kinds the kind alone says what is set, so
// m_uiState is 0 there.
struct FxStateName {
    const char* m_pcName;
    StateKind m_eKind;
    std::uint32_t m_uiState;
};

// The states a pass or a sampler block may set (Direct3D 9's numbers).
constexpr FxStateName kFxStates[] = {
    {"ZEnable", StateKind::RENDER, 7},
    {"FillMode", StateKind::RENDER, 8},
    {"ShadeMode", StateKind::RENDER, 9},
    {"ZWriteEnable", StateKind::RENDER, 14},
    {"AlphaTestEnable", StateKind::RENDER, 15},
    {"LastPixel", StateKind::RENDER, 16},
    {"SrcBlend", StateKind::RENDER, 19},
    {"DestBlend", StateKind::RENDER, 20},
    {"CullMode", StateKind::RENDER, 22},
    {"ZFunc", StateKind::RENDER, 23},
    {"AlphaRef", StateKind::RENDER, 24},
    {"AlphaFunc", StateKind::RENDER, 25},
    {"DitherEnable", StateKind::RENDER, 26},
    {"AlphaBlendEnable", StateKind::RENDER, 27},
    {"FogEnable", StateKind::RENDER, 28},
    {"SpecularEnable", StateKind::RENDER, 29},
    {"FogColor", StateKind::RENDER, 34},
    {"FogTableMode", StateKind::RENDER, 35},
    {"StencilEnable", StateKind::RENDER, 52},
    {"StencilFail", StateKind::RENDER, 53},
    {"StencilZFail", StateKind::RENDER, 54},
    {"StencilPass", StateKind::RENDER, 55},
    {"StencilFunc", StateKind::RENDER, 56},
    {"StencilRef", StateKind::RENDER, 57},
    {"StencilMask", StateKind::RENDER, 58},
    {"StencilWriteMask", StateKind::RENDER, 59},
    {"TextureFactor", StateKind::RENDER, 60},
    {"Lighting", StateKind::RENDER, 137},
    {"Ambient", StateKind::RENDER, 139},
    {"ColorVertex", StateKind::RENDER, 141},
    {"NormalizeNormals", StateKind::RENDER, 143},
    {"ColorWriteEnable", StateKind::RENDER, 168},
    {"BlendOp", StateKind::RENDER, 171},
    {"ColorOp", StateKind::STAGE, 1},
    {"ColorArg1", StateKind::STAGE, 2},
    {"ColorArg2", StateKind::STAGE, 3},
    {"AlphaOp", StateKind::STAGE, 4},
    {"AlphaArg1", StateKind::STAGE, 5},
    {"AlphaArg2", StateKind::STAGE, 6},
    {"TexCoordIndex", StateKind::STAGE, 11},
    {"TextureTransformFlags", StateKind::STAGE, 24},
    {"AddressU", StateKind::SAMPLER, 1},
    {"AddressV", StateKind::SAMPLER, 2},
    {"AddressW", StateKind::SAMPLER, 3},
    {"BorderColor", StateKind::SAMPLER, 4},
    {"MagFilter", StateKind::SAMPLER, 5},
    {"MinFilter", StateKind::SAMPLER, 6},
    {"MipFilter", StateKind::SAMPLER, 7},
    {"MaxAnisotropy", StateKind::SAMPLER, 10},
    {"Texture", StateKind::TEXTURE, 0},
    {"VertexShader", StateKind::VERTEX_SHADER, 0},
    {"PixelShader", StateKind::PIXEL_SHADER, 0},
};

// ParseStateValue searches these without looking at the state being set, so "SrcAlpha" and
// "Modulate2x" both simply become 5.
struct FxValueName {
    const char* m_pcName;
    std::uint32_t m_uiValue;
};

// Value names of those states. Several names share a number (the states tell them
// apart in Direct3D; here the name alone is enough).
constexpr FxValueName kFxValues[] = {
    {"Zero", 1},         {"One", 2},          {"SrcColor", 3},     {"InvSrcColor", 4},
    {"SrcAlpha", 5},     {"InvSrcAlpha", 6},  {"DestAlpha", 7},    {"InvDestAlpha", 8},
    {"DestColor", 9},    {"InvDestColor", 10}, {"SrcAlphaSat", 11}, {"None", 1},
    {"CW", 2},           {"CCW", 3},          {"Never", 1},        {"Less", 2},
    {"Equal", 3},        {"LessEqual", 4},    {"Greater", 5},      {"NotEqual", 6},
    {"GreaterEqual", 7}, {"Always", 8},       {"Point", 1},        {"Wireframe", 2},
    {"Solid", 3},        {"Flat", 1},         {"Gouraud", 2},      {"Add", 1},
    {"Subtract", 2},     {"RevSubtract", 3},  {"Min", 4},          {"Max", 5},
    {"Linear", 2},       {"Anisotropic", 3},  {"Wrap", 1},         {"Mirror", 2},
    {"Clamp", 3},        {"Border", 4},       {"Disable", 1},      {"SelectArg1", 2},
    {"SelectArg2", 3},   {"Modulate", 4},     {"Modulate2x", 5},   {"Modulate4x", 6},
    {"Diffuse", 0},      {"Current", 1},      {"Texture", 2},      {"TFactor", 3},      {"Keep", 1},
    {"Replace", 3},      {"Incr", 7},         {"Decr", 8},         {"Invert", 6},
};

} // namespace

// Copies the token because its text sits inside the source without a terminating null. The
// returned pointer belongs to `scratch` and lasts until that string is next changed.
const char* TokenText(const Token& token, std::string_view text, std::string& scratch) {
    scratch.assign(text.substr(token.m_uiBegin, token.m_uiEnd - token.m_uiBegin));
    return scratch.c_str();
}

// Appends the tokens of `text` in source order, dropping white space and comments. Tokens hold
// offsets, so they mean something only together with the same text. On failure `errors` gets the
// message and `tokens` keeps what was read up to there.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::string& errors) {
    // Guesses one token per three characters: 300 characters reserve room for 101. A wrong guess
    // costs a reallocation or some memory, nothing else.
    tokens.reserve(std::min(text.size() / 3 + 1, kFxMaxTokens));
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Counts newlines from the start of the text on each call. That is acceptable because it runs
    // just once, when an error is about to end the scan.
    auto line = [&](std::size_t at) {
        std::uint32_t count = 1;
        for (std::size_t k = 0; k < at && k < n; ++k) {
            count += text[k] == '\n';
        }
        return count;
    };
    while (i < n) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos) {
                errors = "line " + std::to_string(line(i)) + ": unterminated comment";
                return false;
            }
            i = close + 2;
            continue;
        }
        // Placed after the white space and comment branches, so blanks or comments behind the last
        // permitted token do not trip the limit.
        if (tokens.size() >= kFxMaxTokens) {
            errors = "the effect is too long";
            return false;
        }
        Token token;
        token.m_uiBegin = static_cast<std::uint32_t>(i);
        if (c == '#') {
            // Preprocessor lines pass to the HLSL compiler as they are.
            token.m_eKind = TokenKind::DIRECTIVE;
            // The token stops before the newline. CopyRange adds one after the copied text, which
            // keeps a top-level directive on a line of its own.
            while (i < n && text[i] != '\n') {
                ++i;
            }
        } else if (FxIsIdentStart(c)) {
            token.m_eKind = TokenKind::IDENT;
            while (i < n && FxIsIdent(text[i])) {
                ++i;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            token.m_eKind = TokenKind::NUMBER;
            // Letters are taken along, so "1.0f" and "0x1F" are single tokens, and a sign joins
            // only straight after an e, as in "1e-3". Looking back at i - 1 is within the token:
            // its first character is a digit or a dot and never reaches the sign test.
            while (i < n && (FxIsIdent(text[i]) || text[i] == '.' ||
                             ((text[i] == '-' || text[i] == '+') &&
                              (text[i - 1] == 'e' || text[i - 1] == 'E')))) {
                ++i;
            }
        } else if (c == '"') {
            token.m_eKind = TokenKind::STRING;
            ++i;
            // There are no escapes, and a string may not run over a line end. The token keeps both
            // quotes and is therefore at least two characters long, which the substr(1, size - 2)
            // calls that strip them rely on.
            while (i < n && text[i] != '"' && text[i] != '\n') {
                ++i;
            }
            if (i >= n || text[i] != '"') {
                errors = "line " + std::to_string(line(token.m_uiBegin)) +
                         ": unterminated string";
                return false;
            }
            ++i;
        } else {
            // Punctuation is cut one character at a time, which is why the parser compares against
            // single characters such as "<" or "{".
            token.m_eKind = TokenKind::PUNCT;
            ++i;
        }
        token.m_uiEnd = static_cast<std::uint32_t>(i);
        tokens.push_back(token);
    }
    return true;
}

// ---- parser ----------------------------------------------------------------------------

Parser::Parser(std::string_view text, EffectModel& model) : m_kText(text), m_kModel(model) {}

// The text of a token as a view into the source, or an empty view past the last token, so callers
// may look ahead without checking the range first.
std::string_view Parser::Text(std::size_t at) const {
    if (at >= m_kTokens.size()) {
        return {};
    }
    const Token& t = m_kTokens[at];
    return m_kText.substr(t.m_uiBegin, t.m_uiEnd - t.m_uiBegin);
}

// False past the end of the tokens. Loops written as "until this token" must therefore test for
// the end themselves, or they would not stop on a file that breaks off.
bool Parser::Is(std::size_t at, std::string_view text) const {
    return at < m_kTokens.size() && Text(at) == text;
}

// Prefixes the line of the token under the cursor, or the last line when the cursor has run off
// the end. Lines are counted in the text the parser was given, which ParseEffectText has already
// run through the preprocessor. It returns false so that callers can return its result directly.
bool Parser::Fail(const std::string& message) {
    std::uint32_t line = 1;
    const std::size_t at = m_uiPos < m_kTokens.size() ? m_kTokens[m_uiPos].m_uiBegin : m_kText.size();
    for (std::size_t k = 0; k < at; ++k) {
        line += m_kText[k] == '\n';
    }
    m_kErrors = "line " + std::to_string(line) + ": " + message;
    return false;
}

// The cursor moves only on a match, so the message names the line of the offending token.
bool Parser::Expect(std::string_view text) {
    if (!Is(m_uiPos, text)) {
        return Fail("'" + std::string(text) + "' expected");
    }
    ++m_uiPos;
    return true;
}

// Takes any identifier token, keywords included, and leaves `out` alone on failure.
bool Parser::Identifier(std::string& out) {
    if (m_uiPos >= m_kTokens.size() || m_kTokens[m_uiPos].m_eKind != TokenKind::IDENT) {
        return Fail("name expected");
    }
    out = std::string(Text(m_uiPos++));
    return true;
}

// The cursor must be on `open` and ends one past the matching `close`. For "( a ( b ) )" the depth
// goes 1, 2, 1, 0. Just this one kind of bracket is counted; brackets inside strings do not
// disturb it, since a string is a single token with its quotes.
bool Parser::SkipBalanced(std::string_view open, std::string_view close) {
    if (!Expect(open)) {
        return false;
    }
    int depth = 1;
    while (m_uiPos < m_kTokens.size()) {
        if (Is(m_uiPos, open)) {
            // The decrement sits behind the && so that it happens just for a closing token; the
            // method returns on the one that brings the depth to 0.
            ++depth;
        } else if (Is(m_uiPos, close) && --depth == 0) {
            ++m_uiPos;
            return true;
        }
        ++m_uiPos;
    }
    return Fail("'" + std::string(close) + "' missing");
}

// Appends the tokens [first, last) to the HLSL as one stretch of source, so spacing, line breaks
// and comments between them survive. An empty range or one past the end adds nothing.
void Parser::CopyRange(std::size_t first, std::size_t last) {
    if (first >= last || last > m_kTokens.size()) {
        return;
    }
    m_kModel.m_kHlsl.append(m_kText.substr(
        m_kTokens[first].m_uiBegin, m_kTokens[last - 1].m_uiEnd - m_kTokens[first].m_uiBegin));
    m_kModel.m_kHlsl += '\n';
}

// Fills class, type and dimensions from a type name and returns false for a name it does not know,
// without a message, because ParseDeclaration still tries structures. A failed call may already
// have set m_eType and m_kHlslType, as "floatish" does; the structure branch there overwrites
// both.
bool Parser::ParseType(std::string_view name, Value& value) {
    static const struct {
        const char* m_pcName;
        D3DXPARAMETER_TYPE m_eType;
    } kObjects[] = {{"texture", D3DXPT_TEXTURE},       {"texture1D", D3DXPT_TEXTURE1D},
                    {"texture2D", D3DXPT_TEXTURE2D},   {"texture3D", D3DXPT_TEXTURE3D},
                    {"textureCUBE", D3DXPT_TEXTURECUBE}, {"sampler", D3DXPT_SAMPLER},
                    {"sampler1D", D3DXPT_SAMPLER1D},   {"sampler2D", D3DXPT_SAMPLER2D},
                    {"sampler3D", D3DXPT_SAMPLER3D},   {"samplerCUBE", D3DXPT_SAMPLERCUBE},
                    {"string", D3DXPT_STRING}};
    // Object types are matched first and leave m_kHlslType unset. ParseDeclaration writes sampler
    // declarations from m_eType and writes nothing for textures and strings.
    for (const auto& object : kObjects) {
        if (FxEqualNoCase(name, object.m_pcName)) {
            value.m_eClass = D3DXPC_OBJECT;
            value.m_eType = object.m_eType;
            value.m_uiRows = value.m_uiColumns = 1;
            return true;
        }
    }
    // The two aliases are replaced before matching, so the HLSL written later says "float4x4" or
    // "float4".
    if (name == "matrix") {
        name = "float4x4";
    } else if (name == "vector") {
        name = "float4";
    }
    static const struct {
        const char* m_pcBase;
        D3DXPARAMETER_TYPE m_eType;
    } kScalars[] = {{"float", D3DXPT_FLOAT}, {"half", D3DXPT_FLOAT}, {"double", D3DXPT_FLOAT},
                    {"int", D3DXPT_INT},     {"uint", D3DXPT_INT},   {"bool", D3DXPT_BOOL}};
    for (const auto& scalar : kScalars) {
        const std::size_t length = std::strlen(scalar.m_pcBase);
        // A prefix match: "float4x3" matches "float" and leaves "4x3". No base name is the
        // beginning of another, so the order of the table does not matter and a bad remainder can
        // fail at once.
        if (name.substr(0, length) != scalar.m_pcBase) {
            continue;
        }
        const std::string_view rest = name.substr(length);
        value.m_eType = scalar.m_eType;
        value.m_kHlslType = std::string(name);
        if (rest.empty()) {
            value.m_eClass = D3DXPC_SCALAR;
            value.m_uiRows = value.m_uiColumns = 1;
            return true;
        }
        // "float3" leaves "3": one row of three columns. "float1" is likewise a vector, not a
        // scalar.
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
            value.m_eClass = D3DXPC_VECTOR;
            value.m_uiRows = 1;
            value.m_uiColumns = static_cast<std::uint32_t>(rest[0] - '0');
            return true;
        }
        if (rest.size() == 3 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == 'x' &&
            rest[2] >= '1' && rest[2] <= '4') {
            // "float4x3" gives 4 rows and 3 columns. Matrices start out in the column class;
            // ParseDeclaration changes it when it has seen row_major.
            value.m_eClass = D3DXPC_MATRIX_COLUMNS;
            value.m_uiRows = static_cast<std::uint32_t>(rest[0] - '0');
            value.m_uiColumns = static_cast<std::uint32_t>(rest[2] - '0');
            return true;
        }
        return false;
    }
    return false;
}

// Numbers of an initialiser or annotation value: "1", "-0.5", "{1, 2}", "float2(1, 2)",
// "true"; at most `limit` of them.
bool Parser::ParseNumbers(std::vector<float>& out, std::size_t limit) {
    // Brackets are checked for nesting depth but give no structure: "{float2(1, 2), 3}" yields 1,
    // 2, 3. The cursor stops on the closing ';' without taking it, so the caller has to expect it.
    // An empty value succeeds with no numbers.
    int depth = 0;
    while (m_uiPos < m_kTokens.size()) {
        const std::string_view text = Text(m_uiPos);
        if (text == ";" && depth == 0) {
            return true;
        }
        if (text == "{" || text == "(") {
            ++depth;
        } else if (text == "}" || text == ")") {
            if (--depth < 0) {
                return Fail("unbalanced value");
            }
        } else if (text == ",") {
        } else if (text == "-" || text == "+") {
            // The tokenizer makes the sign a token of its own, so a sign has to be followed
            // directly by a number, and both are consumed here.
            if (m_uiPos + 1 >= m_kTokens.size() ||
                m_kTokens[m_uiPos + 1].m_eKind != TokenKind::NUMBER) {
                return Fail("number expected");
            }
            const std::string number(Text(m_uiPos + 1));
            float v = std::strtof(number.c_str(), nullptr);
            out.push_back(text == "-" ? -v : v);
            ++m_uiPos;
        } else if (m_kTokens[m_uiPos].m_eKind == TokenKind::NUMBER) {
            // Copied into a string because strtof needs a terminating null. It stops at a suffix,
            // so "1.0f" reads as 1.
            const std::string number(text);
            out.push_back(std::strtof(number.c_str(), nullptr));
        } else if (text == "true" || text == "false") {
            out.push_back(text == "true" ? 1.0f : 0.0f);
        } else if (m_kTokens[m_uiPos].m_eKind == TokenKind::IDENT && Is(m_uiPos + 1, "(")) {
            // A constructor such as float4(...): the numbers inside count.
        } else {
            return Fail("value expected");
        }
        // Tested after each token, so `out` never holds more than one number above the limit and a
        // long list is cut off early.
        if (out.size() > limit) {
            return Fail("too many values");
        }
        ++m_uiPos;
    }
    return Fail("';' missing");
}

// A missing list counts as success. Each annotation becomes a Value in the model and `annotations`
// receives its index. Annotations do not enter m_kParameters, so ParseReference cannot find them
// and they may share names with parameters.
bool Parser::ParseAnnotations(std::vector<std::uint32_t>& annotations) {
    if (!Is(m_uiPos, "<")) {
        return true;
    }
    ++m_uiPos;
    while (!Is(m_uiPos, ">")) {
        if (m_uiPos >= m_kTokens.size()) {
            return Fail("'>' missing");
        }
        Value value;
        std::string type;
        if (!Identifier(type)) {
            return false;
        }
        // Numeric types and strings may be annotations; textures and samplers are refused because
        // an annotation has nowhere to keep them.
        if (!ParseType(type, value) ||
            (value.m_eClass == D3DXPC_OBJECT && value.m_eType != D3DXPT_STRING)) {
            return Fail("annotation type not supported: " + type);
        }
        if (!Identifier(value.m_kName) || !Expect("=")) {
            return false;
        }
        if (value.m_eType == D3DXPT_STRING) {
            if (m_uiPos >= m_kTokens.size() || m_kTokens[m_uiPos].m_eKind != TokenKind::STRING) {
                return Fail("string expected");
            }
            const std::string_view quoted = Text(m_uiPos++);
            value.m_kString = std::string(quoted.substr(1, quoted.size() - 2));
        } else {
            std::vector<float> numbers;
            if (!ParseNumbers(numbers, 16)) {
                return false;
            }
            // Sized by the type, not by the numbers given: "float3 a = 1;" stores 1, 0, 0. Numbers
            // beyond the type's size, up to the 16 accepted above, are dropped.
            value.m_kFloats.assign(value.m_uiRows * value.m_uiColumns, 0.0f);
            for (std::size_t k = 0; k < numbers.size() && k < value.m_kFloats.size(); ++k) {
                value.m_kFloats[k] = numbers[k];
            }
        }
        if (!Expect(";")) {
            return false;
        }
        // The index is the size before the push, which is where the value lands. The owner is
        // stored after its annotations, so theirs are the lower indices.
        annotations.push_back(static_cast<std::uint32_t>(m_kModel.m_kValues.size()));
        m_kModel.m_kValues.push_back(std::move(value));
    }
    ++m_uiPos;
    return true;
}

// "<name>" or "(name)" or "name": the parameter's index.
bool Parser::ParseReference(std::uint32_t& index) {
    // Remembers which bracket opened so that the same kind must close it; with neither, the bare
    // name is enough.
    const bool angled = Is(m_uiPos, "<");
    const bool round = Is(m_uiPos, "(");
    if (angled || round) {
        ++m_uiPos;
    }
    std::string name;
    if (!Identifier(name)) {
        return false;
    }
    if ((angled && !Expect(">")) || (round && !Expect(")"))) {
        return false;
    }
    // Searches the parameters read so far. The resulting index refers to m_kValues, not to a
    // position in m_kParameters.
    for (const std::uint32_t p : m_kModel.m_kParameters) {
        if (m_kModel.m_kValues[p].m_kName == name) {
            index = p;
            return true;
        }
    }
    return Fail("unknown parameter " + name);
}

// Reads the part between "=" and ";" according to the state's kind: a parameter for a texture, a
// program index for a shader, a 32-bit value for the rest. The cursor is left on the ";" for
// ParseState.
bool Parser::ParseStateValue(StateKind kind, State& state) {
    if (kind == StateKind::TEXTURE) {
        if (!ParseReference(state.m_uiReference)) {
            return false;
        }
        state.m_bReference = true;
        return true;
    }
    if (kind == StateKind::VERTEX_SHADER || kind == StateKind::PIXEL_SHADER) {
        // No program is a value of its own, kNoProgram, because 0 is the index of the first
        // program.
        if (Is(m_uiPos, "NULL") || Is(m_uiPos, "null")) {
            ++m_uiPos;
            state.m_uiProgram = kNoProgram;
            return true;
        }
        std::string profile;
        std::string entry;
        if (!Expect("compile") || !Identifier(profile) || !Identifier(entry) || !Is(m_uiPos, "(")) {
            // Expect and Identifier have already recorded a message when they fail. An empty
            // m_kErrors means the last test failed, the one that looks at "(" without reporting.
            return m_kErrors.empty() ? Fail("'(' expected") : false;
        }
        // The arguments, each as its text; they bind the entry point's uniform parameters.
        std::vector<std::string> arguments;
        std::vector<std::string> argumentNames;
        const std::size_t open = m_uiPos;
        // Used to find the closing bracket and to prove it exists. The cursor is then one past it,
        // so the arguments are the tokens between open and m_uiPos - 1.
        if (!SkipBalanced("(", ")")) {
            return false;
        }
        int depth = 0;
        for (std::size_t t = open + 1; t + 1 < m_uiPos; ++t) {
            const std::string_view text = Text(t);
            depth += text == "(" || text == "{" ? 1 : text == ")" || text == "}" ? -1 : 0;
            // Only a comma outside nested brackets separates arguments: "a, float2(1, 2)" gives
            // "a" and "float2 ( 1 , 2 )". The pieces are joined with single spaces, so spacing in
            // the source makes no difference when argument lists are compared below.
            if (text == "," && depth == 0) {
                arguments.emplace_back();
                continue;
            }
            if (arguments.empty()) {
                arguments.emplace_back();
            }
            arguments.back() += (arguments.back().empty() ? "" : " ") + std::string(text);
            // Identifiers in the arguments are kept because a parameter passed this way appears
            // nowhere in the entry's own text; without them CollectUsedNames would miss it.
            if (m_kTokens[t].m_eKind == TokenKind::IDENT) {
                argumentNames.emplace_back(text);
            }
        }
        bool vertex = false;
        std::uint32_t version = 0;
        // The profile decides whether a program is a vertex program, and it must agree with the
        // state that the program is assigned to.
        if (!ParseShaderProfile(profile.c_str(), vertex, version) ||
            vertex != (kind == StateKind::VERTEX_SHADER)) {
            return Fail("profile " + profile + " does not suit " +
                        (kind == StateKind::VERTEX_SHADER ? "a vertex" : "a pixel") + " program");
        }
        // Passes that compile the same entry with the same profile and arguments share one program
        // instead of adding it again.
        for (std::uint32_t p = 0; p < m_kModel.m_kPrograms.size(); ++p) {
            if (m_kModel.m_kPrograms[p].m_kSourceEntry == entry &&
                m_kModel.m_kPrograms[p].m_kProfile == profile &&
                m_kModel.m_kPrograms[p].m_kArguments == arguments) {
                state.m_uiProgram = p;
                return true;
            }
        }
        Program program;
        program.m_kEntry = entry;
        program.m_kSourceEntry = entry;
        program.m_kArguments = arguments;
        program.m_kUsedNames = argumentNames;
        if (!arguments.empty()) {
            // The index of the new program makes the name unique: "main" bound as the third
            // program becomes "main_fxargs2". Without arguments the entry keeps its name and is
            // not looked up here.
            program.m_kEntry = entry + "_fxargs" + std::to_string(m_kModel.m_kPrograms.size());
            if (!BindArguments(entry, program.m_kEntry, arguments)) {
                return false;
            }
        }
        program.m_kProfile = profile;
        program.m_bVertex = vertex;
        program.m_uiVersion = version;
        state.m_uiProgram = static_cast<std::uint32_t>(m_kModel.m_kPrograms.size());
        m_kModel.m_kPrograms.push_back(std::move(program));
        return true;
    }
    if (Is(m_uiPos, "<") || Is(m_uiPos, "(")) {
        std::uint32_t index = 0;
        if (!ParseReference(index)) {
            return false;
        }
        const Value& v = m_kModel.m_kValues[index];
        // Takes the parameter's initial value as it stands now, so 5.0 gives 5, and 0 for a
        // parameter that holds no floats. The reference is kept beside it, so the link to the
        // parameter is not lost.
        state.m_uiValue = v.m_kFloats.empty() ? 0 : static_cast<std::uint32_t>(v.m_kFloats[0]);
        state.m_bReference = true;
        state.m_uiReference = index;
        return true;
    }
    if (m_uiPos < m_kTokens.size() && m_kTokens[m_uiPos].m_eKind == TokenKind::IDENT) {
        const std::string_view name = Text(m_uiPos++);
        if (name == "true" || name == "TRUE") {
            state.m_uiValue = 1;
            return true;
        }
        if (name == "false" || name == "FALSE") {
            state.m_uiValue = 0;
            return true;
        }
        for (const FxValueName& value : kFxValues) {
            if (FxEqualNoCase(name, value.m_pcName)) {
                state.m_uiValue = value.m_uiValue;
                return true;
            }
        }
        // Steps back onto the name so that the message reports its line.
        --m_uiPos;
        return Fail("unknown state value " + std::string(name));
    }
    std::vector<float> numbers;
    // Exactly one number is wanted. An empty value passes ParseNumbers without a message, hence
    // the message of its own below.
    if (!ParseNumbers(numbers, 1) || numbers.size() != 1) {
        return m_kErrors.empty() ? Fail("state value expected") : false;
    }
    const std::string text(Text(m_uiPos - 1));
    // A number with a dot or an exponent is stored as the bits of its float, so "1.0" becomes
    // 0x3F800000 rather than 1. The test for "0x" keeps hexadecimal digits such as the E in "0x1E"
    // from looking like an exponent.
    if (text.find_first_of(".eE") != std::string::npos && text.find("0x") == std::string::npos) {
        std::memcpy(&state.m_uiValue, &numbers[0], 4);
    } else {
        // Read from the text again because a float cannot hold every 32-bit integer exactly. Base
        // 0 accepts hexadecimal, and long long has room for 0xFFFFFFFF before the cast.
        state.m_uiValue = static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 0));
    }
    return true;
}

// "Name[index] = value;" of a pass or a sampler block.
bool Parser::ParseState(std::vector<State>& states, bool samplerBlock) {
    std::string name;
    if (!Identifier(name)) {
        return false;
    }
    const FxStateName* found = nullptr;
    for (const FxStateName& entry : kFxStates) {
        if (FxEqualNoCase(name, entry.m_pcName)) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        return Fail("unknown state " + name);
    }
    // A sampler block may set sampler states and its texture; a pass may set any state of the
    // table.
    if (samplerBlock && found->m_eKind != StateKind::SAMPLER &&
        found->m_eKind != StateKind::TEXTURE) {
        return Fail("state " + name + " is not a sampler state");
    }
    State state;
    state.m_eKind = found->m_eKind;
    state.m_uiState = found->m_uiState;
    if (Is(m_uiPos, "[")) {
        ++m_uiPos;
        std::vector<float> index;
        if (m_uiPos >= m_kTokens.size() || m_kTokens[m_uiPos].m_eKind != TokenKind::NUMBER) {
            return Fail("index expected");
        }
        const std::string number(Text(m_uiPos++));
        state.m_uiIndex = static_cast<std::uint32_t>(std::strtoul(number.c_str(), nullptr, 10));
        // Indices run from 0 to 15. The index is optional; without one the state keeps the default
        // it was constructed with.
        if (state.m_uiIndex >= 16) {
            return Fail("stage index out of range");
        }
        if (!Expect("]")) {
            return false;
        }
    }
    // The state is stored only once its closing ';' has been read. States are kept in source
    // order, repeated ones included.
    if (!Expect("=") || !ParseStateValue(found->m_eKind, state) || !Expect(";")) {
        return false;
    }
    states.push_back(state);
    return true;
}

// Builds the technique and its passes in locals and adds them to the model when the last brace is
// closed, so a technique that fails to parse is not listed. Annotations and programs read on the
// way are already in the model by then.
bool Parser::ParseTechnique() {
    ++m_uiPos; // "technique"
    Technique technique;
    if (!Identifier(technique.m_kName) || !ParseAnnotations(technique.m_kAnnotations) ||
        !Expect("{")) {
        return false;
    }
    for (const Technique& other : m_kModel.m_kTechniques) {
        if (other.m_kName == technique.m_kName) {
            return Fail("technique " + technique.m_kName + " declared twice");
        }
    }
    while (!Is(m_uiPos, "}")) {
        // Needed because Is is false at the end of the tokens; it turns a missing brace into a
        // clear message. An empty technique is accepted, and so is an empty pass.
        if (m_uiPos >= m_kTokens.size()) {
            return Fail("'}' missing");
        }
        Pass pass;
        if (!Expect("pass")) {
            return false;
        }
        // A pass may go without a name, while a technique may not.
        if (m_uiPos < m_kTokens.size() && m_kTokens[m_uiPos].m_eKind == TokenKind::IDENT) {
            pass.m_kName = std::string(Text(m_uiPos++));
        }
        if (!ParseAnnotations(pass.m_kAnnotations) || !Expect("{")) {
            return false;
        }
        while (!Is(m_uiPos, "}")) {
            if (m_uiPos >= m_kTokens.size()) {
                return Fail("'}' missing");
            }
            if (!ParseState(pass.m_kStates, false)) {
                return false;
            }
        }
        ++m_uiPos;
        technique.m_kPasses.push_back(std::move(pass));
    }
    ++m_uiPos;
    m_kModel.m_kTechniques.push_back(std::move(technique));
    return true;
}

// Handles whatever starts with an identifier and is no keyword of Parse: a function, a static
// variable or a parameter. The first token is remembered because functions and statics are copied
// with their modifiers, whereas a parameter's declaration is written anew without modifiers,
// semantic, annotations or initial value.
bool Parser::ParseDeclaration() {
    const std::size_t start = m_uiPos;
    bool isStatic = false;
    static constexpr const char* kModifiers[] = {"static", "uniform", "extern", "shared",
                                                 "const",  "volatile", "row_major",
                                                 "column_major", "inline"};
    bool rowMajor = false;
    // Modifiers may come in any order and number; each round takes one and the first other word
    // ends the loop.
    for (;;) {
        bool modifier = false;
        for (const char* word : kModifiers) {
            if (Is(m_uiPos, word)) {
                isStatic |= Is(m_uiPos, "static");
                rowMajor |= Is(m_uiPos, "row_major");
                modifier = true;
            }
        }
        if (!modifier) {
            break;
        }
        ++m_uiPos;
    }
    std::string type;
    std::string name;
    if (!Identifier(type)) {
        return false;
    }
    if (m_uiPos < m_kTokens.size() && Is(m_uiPos, "<")) {
        return Fail("template types are not supported");
    }
    if (!Identifier(name)) {
        return false;
    }
    if (Is(m_uiPos, "(")) {
        // A function: kept for the compiler up to its body's end.
        if (!SkipBalanced("(", ")")) {
            return false;
        }
        // Passes over a return semantic such as ": COLOR0". A ';' before any '{' means a prototype
        // without a body.
        while (m_uiPos < m_kTokens.size() && !Is(m_uiPos, "{") && !Is(m_uiPos, ";")) {
            ++m_uiPos;
        }
        if (Is(m_uiPos, ";")) {
            ++m_uiPos;
        } else if (!SkipBalanced("{", "}")) {
            return false;
        }
        CopyRange(start, m_uiPos);
        // Prototypes are recorded as well, so one name can have several entries. BindArguments and
        // CollectUsedNames both allow for that.
        m_kModel.m_kFunctions.push_back({name, start, m_uiPos});
        return true;
    }
    // Static variables belong to the HLSL: they are copied with their initial value and do not
    // become parameters. A plain const, by contrast, goes on as a parameter.
    if (isStatic) {
        while (m_uiPos < m_kTokens.size() && !Is(m_uiPos, ";")) {
            ++m_uiPos;
        }
        if (!Expect(";")) {
            return false;
        }
        CopyRange(start, m_uiPos);
        return true;
    }
    Value value;
    value.m_kName = name;
    if (!ParseType(type, value)) {
        const auto structure =
            std::find_if(m_kStructs.begin(), m_kStructs.end(),
                         [&](const std::pair<std::string, std::uint32_t>& s) { return s.first == type; });
        if (structure == m_kStructs.end()) {
            return Fail("parameter type not supported: " + type);
        }
        // A structure: described, kept for the compiler, holds no values of its own.
        value.m_eClass = D3DXPC_STRUCT;
        value.m_eType = D3DXPT_VOID;
        value.m_kHlslType = type;
        value.m_uiStructMembers = structure->second;
    }
    if (rowMajor && value.m_eClass == D3DXPC_MATRIX_COLUMNS) {
        // This class is the only record of row_major, since the declaration written for the
        // compiler carries no modifiers.
        value.m_eClass = D3DXPC_MATRIX_ROWS;
    }
    for (const std::uint32_t p : m_kModel.m_kParameters) {
        if (m_kModel.m_kValues[p].m_kName == name) {
            return Fail("parameter " + name + " declared twice");
        }
    }
    if (Is(m_uiPos, "[")) {
        ++m_uiPos;
        if (m_uiPos >= m_kTokens.size() || m_kTokens[m_uiPos].m_eKind != TokenKind::NUMBER) {
            return Fail("array size expected");
        }
        const std::string count(Text(m_uiPos++));
        const unsigned long elements = std::strtoul(count.c_str(), nullptr, 10);
        // Zero is refused because m_uiElements == 0 stands for "not an array". That also catches
        // text from which strtoul reads no number.
        if (elements == 0 || elements > kFxMaxElements) {
            return Fail("array size out of range");
        }
        value.m_uiElements = static_cast<std::uint32_t>(elements);
        if (!Expect("]")) {
            return false;
        }
    }
    if (Is(m_uiPos, ":")) {
        ++m_uiPos;
        if (!Identifier(value.m_kSemantic)) {
            return false;
        }
        value.m_bHasSemantic = true;
    }
    if (!ParseAnnotations(value.m_kAnnotations)) {
        return false;
    }
    // The number of floats, with a plain parameter counted as one element: "float4 a[3]" gives 1 *
    // 4 * 3 = 12.
    const std::uint32_t size = value.m_uiRows * value.m_uiColumns * std::max(value.m_uiElements, 1u);
    // Relies on the sampler types having consecutive numbers. Each element gets a state list of
    // its own, even when no initial value follows.
    if (value.m_eType >= D3DXPT_SAMPLER && value.m_eType <= D3DXPT_SAMPLERCUBE) {
        value.m_kSamplerElements.resize(std::max(value.m_uiElements, 1u));
    }
    if (value.m_eClass != D3DXPC_OBJECT && value.m_eClass != D3DXPC_STRUCT) {
        // Objects and structures are left without floats, which ParseStateValue recognises by the
        // empty vector.
        value.m_kFloats.assign(size, 0.0f);
        if (value.m_eClass == D3DXPC_MATRIX_COLUMNS || value.m_eClass == D3DXPC_MATRIX_ROWS) {
            // Matrices start as zero, as in Direct3D.
        }
    }
    if (Is(m_uiPos, "=")) {
        ++m_uiPos;
        // Looks one token past the brace, so that only a braced list of sampler_state blocks on an
        // array counts as a list.
        const bool samplerList = value.m_uiElements > 0 && Is(m_uiPos, "{") &&
                                 Is(m_uiPos + 1, "sampler_state");
        if (Is(m_uiPos, "sampler_state") || samplerList) {
            if (value.m_eType < D3DXPT_SAMPLER || value.m_eType > D3DXPT_SAMPLERCUBE) {
                return Fail("sampler_state for a parameter that is not a sampler");
            }
            // One block, or an array's blocks in braces.
            m_uiPos += samplerList;
            // Elements without a block keep an empty state list. A single unbraced block on an
            // array fills element 0 and leaves the loop after one round.
            for (std::size_t element = 0;; ++element) {
                if (element >= value.m_kSamplerElements.size()) {
                    return Fail("too many values");
                }
                if (!Expect("sampler_state") || !Expect("{")) {
                    return false;
                }
                while (!Is(m_uiPos, "}")) {
                    if (m_uiPos >= m_kTokens.size()) {
                        return Fail("'}' missing");
                    }
                    if (!ParseState(value.m_kSamplerElements[element].m_kStates, true)) {
                        return false;
                    }
                }
                ++m_uiPos;
                if (!samplerList || !Is(m_uiPos, ",")) {
                    break;
                }
                ++m_uiPos;
            }
            if (samplerList && !Expect("}")) {
                return false;
            }
        } else if (value.m_eType == D3DXPT_STRING) {
            // One string, or an array's strings in braces.
            const bool list = value.m_uiElements > 0 && Is(m_uiPos, "{");
            m_uiPos += list;
            for (;;) {
                if (m_uiPos >= m_kTokens.size() ||
                    m_kTokens[m_uiPos].m_eKind != TokenKind::STRING) {
                    return Fail("string expected");
                }
                const std::string_view quoted = Text(m_uiPos++);
                value.m_kStrings.emplace_back(quoted.substr(1, quoted.size() - 2));
                // Fewer strings than elements are accepted, so m_kStrings may be shorter than
                // m_uiElements.
                if (value.m_kStrings.size() > std::max(value.m_uiElements, 1u)) {
                    return Fail("too many values");
                }
                if (!list || !Is(m_uiPos, ",")) {
                    break;
                }
                ++m_uiPos;
            }
            if (list && !Expect("}")) {
                return false;
            }
            // The first string doubles as the plain value. The loop above has stored at least one
            // by the time it is left.
            value.m_kString = value.m_kStrings.front();
        } else if (value.m_eClass == D3DXPC_STRUCT) {
            // Read to check the form and move past it; the numbers are discarded, since a
            // structure holds no values here.
            std::vector<float> numbers;
            if (!ParseNumbers(numbers, kFxMaxElements * 16)) {
                return false;
            }
        } else if (value.m_eClass == D3DXPC_OBJECT) {
            return Fail("initial value of " + name + " not supported");
        } else {
            std::vector<float> numbers;
            // The limit is the size of m_kFloats, so the copy below fits. A short list leaves the
            // rest at zero: "float4 c = {1, 2};" holds 1, 2, 0, 0.
            if (!ParseNumbers(numbers, size)) {
                return false;
            }
            std::copy(numbers.begin(), numbers.end(), value.m_kFloats.begin());
        }
    }
    if (!Expect(";")) {
        return false;
    }
    // The compiler sees the plain uniform (a structure its own type); samplers keep their
    // dimension.
    if (value.m_eClass != D3DXPC_OBJECT) {
        // For example, "uniform float3 dir : DIRECTION = {0, 1, 0};" is written as "float3 dir;".
        // The initial value lives on in the Value alone.
        m_kModel.m_kHlsl += value.m_kHlslType + " " + name;
        if (value.m_uiElements) {
            m_kModel.m_kHlsl += "[" + std::to_string(value.m_uiElements) + "]";
        }
        m_kModel.m_kHlsl += ";\n";
    } else if (value.m_eType >= D3DXPT_SAMPLER && value.m_eType <= D3DXPT_SAMPLERCUBE) {
        const char* kind = value.m_eType == D3DXPT_SAMPLER3D     ? "sampler3D"
                           : value.m_eType == D3DXPT_SAMPLERCUBE ? "samplerCUBE"
                                                                 : "sampler2D";
        const std::uint32_t units = std::max(value.m_uiElements, 1u);
        // The 16 registers are shared by all samplers of the file. The test comes before the count
        // is raised, so an array has to fit as a whole.
        if (m_uiSamplers + units > 16) {
            return Fail("more than 16 samplers");
        }
        // Each sampler (each element of an array) gets a register of its own, in
        // declaration order.
        m_kModel.m_kHlsl += std::string(kind) + " " + name +
                            (value.m_uiElements ? "[" + std::to_string(units) + "]" : "") +
                            " : register(s" + std::to_string(m_uiSamplers) + ");\n";
        // "sampler a[3]; sampler b;" puts a at s0 to s2 and b at s3.
        m_uiSamplers += units;
    }
    // Only here does the value become a parameter. Its own annotations are already in m_kValues,
    // so its index is taken at this point and not earlier.
    m_kModel.m_kParameters.push_back(static_cast<std::uint32_t>(m_kModel.m_kValues.size()));
    m_kModel.m_kValues.push_back(std::move(value));
    return true;
}

// An entry point compiled with arguments becomes a function of its own under `wrapper`:
// the entry's text without its uniform parameters, which the body declares as constants
// of the arguments' values, in order.
bool Parser::BindArguments(const std::string& entry, const std::string& wrapper,
                           const std::vector<std::string>& arguments) {
    const Function* function = nullptr;
    // Runs to the end on purpose: the last match wins, so a definition is found even when a
    // prototype of the same name stands before it.
    for (const Function& f : m_kModel.m_kFunctions) {
        if (f.m_kName == entry) {
            function = &f;
        }
    }
    if (!function) {
        return Fail("entry point " + entry + " not found for its arguments");
    }
    std::size_t open = function->m_uiFirst;
    // Wants the bracket directly behind the entry's name. Looking at open - 1 is in range because
    // the range's first token is a word, not a bracket, so the first test already fails there.
    while (open < function->m_uiLast && !(Is(open, "(") && Text(open - 1) == entry)) {
        ++open;
    }
    std::size_t close = open + 1;
    for (int depth = 1; close < function->m_uiLast; ++close) {
        depth += Is(close, "(") ? 1 : Is(close, ")") ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    // What lies between the closing bracket and the "{" is the return semantic, which the new
    // function keeps. A prototype has no "{" and fails below.
    std::size_t body = close;
    while (body < function->m_uiLast && !Is(body, "{")) {
        ++body;
    }
    if (open >= function->m_uiLast || body >= function->m_uiLast) {
        return Fail("entry point " + entry + " has no body");
    }
    auto text = [&](std::size_t first, std::size_t last) {
        std::string out;
        for (std::size_t t = first; t < last; ++t) {
            // Appended word by word: g++ 12 takes `"" + std::string(...)` for an
            // overlapping copy when this is inlined (-Wrestrict).
            if (!out.empty()) {
                out += ' ';
            }
            out += Text(t);
        }
        return out;
    };
    std::vector<std::string> kept;
    std::string constants;
    std::size_t bound = 0;
    std::size_t start = open + 1;
    // Splits the parameter list at its outer commas. The loop includes the closing bracket, which
    // acts as a last separator; without it the final parameter would be lost. The depth keeps
    // commas inside a default such as float2(0, 0) from splitting it.
    for (std::size_t t = open + 1, depth = 0; t <= close; ++t) {
        if (t < close && (Is(t, "(") || Is(t, "["))) {
            ++depth;
        } else if (t < close && (Is(t, ")") || Is(t, "]"))) {
            --depth;
        }
        if (t < close && !(Is(t, ",") && depth == 0)) {
            continue;
        }
        // Skips empty pieces, as in a list without parameters.
        if (start < t) {
            if (Is(start, "uniform")) {
                // uniform type name [: semantic] [= default]
                std::size_t end = start + 1;
                while (end < t && !Is(end, ":") && !Is(end, "=")) {
                    ++end;
                }
                // At least three tokens are needed: "uniform", a type and a name. The name is the
                // token before the semantic or default, so an array, which ends in "]", is
                // refused.
                if (end - start < 3 || m_kTokens[end - 1].m_eKind != TokenKind::IDENT) {
                    return Fail("uniform parameter of " + entry + " not understood");
                }
                if (bound < arguments.size()) {
                    // With "uniform float k" and the argument "0.5" this adds "const float k =
                    // (0.5);". The parentheses keep the argument one expression. A default in the
                    // source is not used: each uniform parameter needs an argument.
                    constants += "const " + text(start + 1, end - 1) + " " +
                                 std::string(Text(end - 1)) + " = (" + arguments[bound] + ");\n";
                    ++bound;
                } else {
                    return Fail(entry + " has more uniform parameters than arguments");
                }
            } else {
                kept.push_back(text(start, t));
            }
        }
        start = t + 1;
    }
    // Surplus arguments are an error too, so the two lists must match in number.
    if (bound != arguments.size()) {
        return Fail(entry + " takes " + std::to_string(bound) + " arguments, not " +
                    std::to_string(arguments.size()));
    }
    // Takes the return type but stops before the entry's name, which the wrapper's name replaces.
    // The constants go directly behind the opening brace, ahead of the statements that read them.
    std::string out = text(function->m_uiFirst, open - 1) + " " + wrapper + "(";
    for (std::size_t k = 0; k < kept.size(); ++k) {
        out += (k ? ", " : "") + kept[k];
    }
    out += ") " + text(close + 1, body + 1) + "\n" + constants + text(body + 1, function->m_uiLast);
    // Appended while the technique is being read, so it follows the entry and the functions
    // declared before that technique. The original function stays in the HLSL as well.
    m_kModel.m_kHlsl += out + "\n";
    return true;
}

// Gathers for each program the identifiers in its entry and in the functions reachable from it. It
// goes by words, not by scope, so types and local names are included, and a local variable named
// like a parameter makes that parameter look used.
void Parser::CollectUsedNames() {
    for (Program& program : m_kModel.m_kPrograms) {
        // Starts from the entry's source name, because a wrapper made by BindArguments is not in
        // m_kFunctions. Argument names are queued as well: they already count as used, so the test
        // below would not queue them again.
        std::vector<std::string> pending{program.m_kSourceEntry};
        pending.insert(pending.end(), program.m_kUsedNames.begin(), program.m_kUsedNames.end());
        std::vector<bool> visited(m_kModel.m_kFunctions.size(), false);
        while (!pending.empty()) {
            const std::string name = pending.back();
            pending.pop_back();
            for (std::size_t f = 0; f < m_kModel.m_kFunctions.size(); ++f) {
                const Function& function = m_kModel.m_kFunctions[f];
                if (visited[f] || function.m_kName != name) {
                    continue;
                }
                // Each function is scanned once per program, which ends the search even when
                // functions call each other. All functions of the same name are scanned,
                // prototypes and overloads alike.
                visited[f] = true;
                for (std::size_t t = function.m_uiFirst; t < function.m_uiLast; ++t) {
                    if (m_kTokens[t].m_eKind != TokenKind::IDENT) {
                        continue;
                    }
                    const std::string word(Text(t));
                    if (std::find(program.m_kUsedNames.begin(), program.m_kUsedNames.end(),
                                  word) == program.m_kUsedNames.end()) {
                        program.m_kUsedNames.push_back(word);
                        pending.push_back(word);
                    }
                }
            }
        }
    }
}

// Meant for one call per Parser, since the tokens and the cursor are not reset. On failure
// `errors` holds the message and the model keeps what was read before it.
bool Parser::Parse(std::string& errors) {
    if (!Tokenize(m_kText, m_kTokens, errors)) {
        return false;
    }
    // Every value (parameter or annotation) ends with a ';': room for all of them at once.
    m_kModel.m_kValues.reserve(static_cast<std::size_t>(
        std::count_if(m_kTokens.begin(), m_kTokens.end(), [&](const Token& token) {
            // Counts more than needed, as statements inside functions end with ';' too. The result
            // is an upper bound, so m_kValues does not reallocate while the file is read. A string
            // holding just ";" is longer because of its quotes and is not counted.
            return token.m_uiEnd == token.m_uiBegin + 1 && m_kText[token.m_uiBegin] == ';';
        })));
    while (m_uiPos < m_kTokens.size()) {
        const Token& token = m_kTokens[m_uiPos];
        bool ok = true;
        if (token.m_eKind == TokenKind::DIRECTIVE) {
            CopyRange(m_uiPos, m_uiPos + 1);
            ++m_uiPos;
        } else if (Is(m_uiPos, ";")) {
            ++m_uiPos;
        } else if (Is(m_uiPos, "technique") || Is(m_uiPos, "technique9")) {
            ok = ParseTechnique();
        } else if (Is(m_uiPos, "struct")) {
            const std::size_t start = m_uiPos;
            const std::string name(Text(m_uiPos + 1));
            // Steps over "struct" and the name. If the name is missing or the file ends here, the
            // "{" expected next is not found and the parse fails.
            m_uiPos += 2;
            const std::size_t open = m_uiPos;
            ok = SkipBalanced("{", "}") && Expect(";");
            if (ok) {
                // Members: the declarations directly inside the braces.
                std::uint32_t members = 0;
                int depth = 0;
                // For "{ float3 p; float2 uv; };" the two inner semicolons are at depth 1 and the
                // last one at depth 0, giving two members.
                for (std::size_t t = open; t < m_uiPos; ++t) {
                    depth += Is(t, "{") ? 1 : Is(t, "}") ? -1 : 0;
                    members += depth == 1 && Is(t, ";");
                }
                m_kStructs.emplace_back(name, members);
                CopyRange(start, m_uiPos);
            }
        } else if (Is(m_uiPos, "typedef")) {
            const std::size_t start = m_uiPos;
            while (m_uiPos < m_kTokens.size() && !Is(m_uiPos, ";")) {
                ++m_uiPos;
            }
            ok = Expect(";");
            if (ok) {
                CopyRange(start, m_uiPos);
            }
        } else if (token.m_eKind == TokenKind::IDENT) {
            ok = ParseDeclaration();
        } else {
            ok = Fail("unexpected '" + std::string(Text(m_uiPos)) + "'");
        }
        if (!ok) {
            errors = m_kErrors;
            return false;
        }
    }
    // Has to wait for the end of the walk, because a program may name a function that is declared
    // after its technique.
    CollectUsedNames();
    // Sampler blocks name their texture by reference; resolve it once all are known.
    for (Value& value : m_kModel.m_kValues) {
        for (Value::SamplerElement& element : value.m_kSamplerElements) {
            for (const State& state : element.m_kStates) {
                // When a block sets its texture more than once, the last setting counts.
                if (state.m_eKind == StateKind::TEXTURE) {
                    element.m_uiTexture = state.m_uiReference;
                }
            }
        }
    }
    return true;
}

} // namespace platform::fx

// Clears both outputs first and fills `hlsl` only on success, so a failed call leaves it empty.
bool platform::ParseEffectText(const char* text, std::size_t length, std::string& hlsl,
                               std::string& errors) {
    hlsl.clear();
    errors.clear();
    if (!text) {
        errors = "no effect text";
        return false;
    }
    // Must outlive the parser, whose text and tokens refer into this string rather than holding
    // copies.
    std::string expanded;
    if (!fx::PreprocessEffect(std::string_view(text, length), {}, expanded, errors)) {
        return false;
    }
    fx::EffectModel model;
    fx::Parser parser(expanded, model);
    if (!parser.Parse(errors)) {
        return false;
    }
    hlsl = std::move(model.m_kHlsl);
    return true;
}
