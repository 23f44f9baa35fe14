/*
 * Stores a translated shader inside a shader token stream and gets it back.
 * WriteTranslatedShaderComment turns the description into lines of a keyword and its fields, with
 * the GLSL text last, and wraps them in a comment marked kShaderGlslTag. FindTranslatedShader
 * looks for that comment and hands its bytes to ReadTranslatedShader, which checks each line.
 * Writer and reader share keywords, field order and set letters, so a change to one needs the same
 * change in the other. AddShaderPositionFixup stands apart and edits only GLSL text.
 */
#include "platform/TranslatedShader.h"

#include <cstring>
#include <sstream>

namespace platform {
namespace {

const char* TranslatedSetName(ShaderRegisterSet set) {
    switch (set) {
    case ShaderRegisterSet::BOOL:
        return "b";
    case ShaderRegisterSet::INT4:
        return "i";
    case ShaderRegisterSet::FLOAT4:
        return "f";
    case ShaderRegisterSet::SAMPLER:
        return "s";
    }
    return "f";
}

bool TranslatedSetFromName(const std::string& name, ShaderRegisterSet& set) {
    // The index is cast straight to the enumerator, so the letters must stand in the order of the
    // enumerators' values and match TranslatedSetName.
    static const char* const kNames[] = {"b", "i", "f", "s"};
    for (std::uint16_t i = 0; i < 4; ++i) {
        if (name == kNames[i]) {
            set = static_cast<ShaderRegisterSet>(i);
            return true;
        }
    }
    return false;
}

void TranslatedWriteRegisterArray(std::ostringstream& text, const char* label,
                        const ShaderRegisterArray& array) {
    // An array without registers writes no line, so its name is not kept either; the reader then
    // leaves the array at its default.
    if (array.m_kRegisters.empty()) {
        return;
    }
    text << label << ' ' << array.m_kName;
    for (std::uint32_t r : array.m_kRegisters) {
        text << ' ' << r;
    }
    text << '\n';
}

} // namespace

// Renames the program's main and appends a new one that calls it and then adjusts gl_Position.
// Text without the exact words "void main()" stays unchanged. Run it once per text: a second run
// would rename the wrapper to ls_program_main as well and define that name twice.
void AddShaderPositionFixup(std::string& glsl) {
    const std::string::size_type at = glsl.find("void main()");
    if (at == std::string::npos) {
        return;
    }
    glsl.replace(at, std::strlen("void main()"), "void ls_program_main()");
    glsl += "\nuniform vec4 ";
    glsl += kShaderPositionFixup;
    // The x offset is scaled by w so that it survives the perspective division: w = 2 and a fixup
    // x of 0.5 add 1, which is 0.5 after dividing. The y line also turns the sign, so with a fixup
    // y of 0, y = 0.5 becomes -0.5.
    glsl += ";\nvoid main()\n{\n\tls_program_main();\n\tgl_Position.x += gl_Position.w * ";
    glsl += kShaderPositionFixup;
    glsl += ".x;\n\tgl_Position.y = gl_Position.w * ";
    glsl += kShaderPositionFixup;
    glsl += ".y - gl_Position.y;\n}\n";
}

// Fields are separated by blanks, so a name must be neither empty nor contain white space, or the
// line will not read back as written.
std::vector<std::uint32_t> WriteTranslatedShaderComment(const TranslatedShader& shader) {
    std::ostringstream text;
    text << "kind " << (shader.m_eKind == ShaderKind::VERTEX ? 'v' : 'p') << '\n';
    for (const ShaderInput& input : shader.m_kInputs) {
        // Widened to unsigned because a stream prints a byte-sized integer as a character.
        text << "input " << static_cast<unsigned>(input.m_ucUsage) << ' '
             << static_cast<unsigned>(input.m_ucIndex) << ' ' << input.m_kName << '\n';
    }
    TranslatedWriteRegisterArray(text, "floats", shader.m_kFloats);
    TranslatedWriteRegisterArray(text, "ints", shader.m_kInts);
    TranslatedWriteRegisterArray(text, "bools", shader.m_kBools);
    if (!shader.m_kBlockName.empty()) {
        // The block line goes before its members because the reader checks each member against the
        // block size read so far.
        text << "block " << shader.m_kBlockName << ' ' << shader.m_uiBlockSize << '\n';
        for (const ShaderBlockMember& m : shader.m_kBlockMembers) {
            text << "member " << TranslatedSetName(m.m_eSet) << ' ' << m.m_uiRegister << ' '
                 << m.m_uiRegisterCount << ' ' << m.m_uiOffset << ' ' << m.m_uiBytes << '\n';
        }
    }
    for (const ShaderSampler& s : shader.m_kSamplers) {
        text << "sampler " << s.m_uiUnit << ' ' << s.m_kName << '\n';
    }
    // Must stay last: the reader takes everything after this line as GLSL, whatever its lines look
    // like.
    text << "glsl\n" << shader.m_kGlsl;
    const std::string bytes = text.str();
    return WriteShaderComment(kShaderGlslTag, bytes.data(), bytes.size());
}

// Parses line by line and stops at the first bad one. On false, `out` may hold the part read so
// far and must not be used.
bool ReadTranslatedShader(const std::uint8_t* payload, std::size_t size, TranslatedShader& out,
                          std::string& error) {
    out = TranslatedShader{};
    // The text ends at the first zero byte, or at `size` when there is none, so zero bytes after
    // the text do not get into the GLSL.
    const void* end = std::memchr(payload, 0, size);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - payload) : size;
    std::istringstream text(std::string(reinterpret_cast<const char*>(payload), length));
    std::string line;
    bool haveKind = false;
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        bool ok = true;
        if (word == "kind") {
            std::string kind;
            fields >> kind;
            ok = kind == "v" || kind == "p";
            out.m_eKind = kind == "v" ? ShaderKind::VERTEX : ShaderKind::PIXEL;
            haveKind = ok;
        } else if (word == "input") {
            unsigned usage = 0;
            unsigned index = 0;
            ShaderInput input;
            // Read as unsigned, since a stream would take a byte-sized field as one character; the
            // range tests also ensure that the values fit the narrower fields.
            ok = static_cast<bool>(fields >> usage >> index >> input.m_kName) && usage < 14 &&
                 index < 16;
            input.m_ucUsage = static_cast<std::uint8_t>(usage);
            input.m_ucIndex = static_cast<std::uint8_t>(index);
            out.m_kInputs.push_back(std::move(input));
        } else if (word == "floats" || word == "ints" || word == "bools") {
            ShaderRegisterArray& array = word == "floats" ? out.m_kFloats
                                         : word == "ints" ? out.m_kInts
                                                          : out.m_kBools;
            ok = static_cast<bool>(fields >> array.m_kName);
            std::uint32_t reg = 0;
            while (ok && fields >> reg) {
                // The count is tested before the push, so at most 4096 registers are accepted,
                // each below 4096.
                ok = reg < 4096 && array.m_kRegisters.size() < 4096;
                array.m_kRegisters.push_back(reg);
            }
        } else if (word == "block") {
            ok = static_cast<bool>(fields >> out.m_kBlockName >> out.m_uiBlockSize) &&
                 out.m_uiBlockSize <= 65536;
        } else if (word == "member") {
            std::string set;
            ShaderBlockMember m;
            // The offset is tested first, so the subtraction cannot wrap, as adding offset and
            // length could. In a block of 256 bytes, offset 240 allows 16 bytes but not 32.
            ok = static_cast<bool>(fields >> set >> m.m_uiRegister >> m.m_uiRegisterCount >>
                                   m.m_uiOffset >> m.m_uiBytes) &&
                 TranslatedSetFromName(set, m.m_eSet) && m.m_uiRegister < 4096 &&
                 m.m_uiRegisterCount <= 4096 && m.m_uiOffset <= out.m_uiBlockSize &&
                 m.m_uiBytes <= out.m_uiBlockSize - m.m_uiOffset;
            out.m_kBlockMembers.push_back(m);
        } else if (word == "sampler") {
            ShaderSampler s;
            ok = static_cast<bool>(fields >> s.m_uiUnit >> s.m_kName) && s.m_uiUnit < 16;
            out.m_kSamplers.push_back(std::move(s));
        } else if (word == "glsl") {
            // The position just behind the "glsl" line. It is -1 when the text ended there without
            // a line break; the GLSL then stays empty and the final test refuses it.
            const std::streamoff at = text.tellg();
            if (at >= 0) {
                out.m_kGlsl = text.str().substr(static_cast<std::size_t>(at));
            }
            break;
        } else if (!word.empty()) {
            ok = false;
        }
        if (!ok) {
            error = "malformed program description line: " + line.substr(0, 80);
            return false;
        }
    }
    // Only the kind and the GLSL are required; a program may have no inputs, registers, block or
    // samplers.
    if (!haveKind || out.m_kGlsl.empty()) {
        error = "the program description has no kind or no text";
        return false;
    }
    return true;
}

bool FindTranslatedShader(const std::uint32_t* tokens, std::size_t tokenCount,
                          TranslatedShader& out, std::string& error) {
    const std::uint8_t* payload = nullptr;
    std::size_t size = 0;
    if (!FindShaderComment(tokens, tokenCount, kShaderGlslTag, payload, size)) {
        error = "the program carries no description";
        return false;
    }
    return ReadTranslatedShader(payload, size, out, error);
}

} // namespace platform
