#include "platform/ShaderTranslator.h"

#include "platform/ShaderSourceLimits.h"
#include "platform/SharedLibrary.h"

#include <mojoshader.h>

#include <cstring>
#include <sstream>

namespace platform {
namespace {

constexpr std::uint32_t kTranslatorVertexVersion = 0xFFFE0000u;
constexpr std::uint32_t kTranslatorPixelVersion = 0xFFFF0000u;
// Registers a program can address: vs_3_0 has 256 float registers, ps_3_0 224.
constexpr std::uint32_t kTranslatorVertexFloats = 256;
constexpr std::uint32_t kTranslatorPixelFloats = 224;
constexpr const char* kTranslatorRelativeError = "relative addressing unsupported without a CTAB";

// MojoShader's functions, bound when the first program is assembled or translated.
struct MojoLibrary {
    std::string m_kError; // empty once every function is bound
    decltype(&::MOJOSHADER_assemble) MOJOSHADER_assemble = nullptr;
    decltype(&::MOJOSHADER_parse) MOJOSHADER_parse = nullptr;
    decltype(&::MOJOSHADER_freeParseData) MOJOSHADER_freeParseData = nullptr;
};

const MojoLibrary& Mojo() {
    static const MojoLibrary library = [] {
        MojoLibrary api;
        SharedLibrary file(CLIENT_MOJOSHADER_LIBRARY);
        file.Bind(api.MOJOSHADER_assemble, "MOJOSHADER_assemble");
        file.Bind(api.MOJOSHADER_parse, "MOJOSHADER_parse");
        file.Bind(api.MOJOSHADER_freeParseData, "MOJOSHADER_freeParseData");
        api.m_kError = file.Error();
        return api;
    }();
    return library;
}

// Frees MojoShader's results however the function returns.
struct MojoResult {
    const MOJOSHADER_parseData* m_pkData;
    explicit MojoResult(const MOJOSHADER_parseData* data) : m_pkData(data) {}
    ~MojoResult() { Mojo().MOJOSHADER_freeParseData(m_pkData); }
    MojoResult(const MojoResult&) = delete;
    MojoResult& operator=(const MojoResult&) = delete;
    const MOJOSHADER_parseData* operator->() const { return m_pkData; }
};

std::string MojoErrors(const MOJOSHADER_parseData* data) {
    std::string text;
    for (int i = 0; i < data->error_count; ++i) {
        const MOJOSHADER_error& e = data->errors[i];
        if (!text.empty()) {
            text += '\n';
        }
        if (e.error_position >= 0) {
            text += '(';
            text += std::to_string(e.error_position);
            text += ") ";
        }
        text += e.error ? e.error : "unknown error";
    }
    return text;
}

// The tokens up to and including the end token; false when it does not come within the
// count or the version token is neither a vertex nor a pixel program's.
bool CheckByteCode(const std::uint32_t* tokens, std::size_t tokenCount, std::size_t& used,
                   std::string& error) {
    if (!tokens || tokenCount < 2) {
        error = "the byte code is empty";
        return false;
    }
    const std::uint32_t kind = tokens[0] & 0xFFFF0000u;
    if (kind != kTranslatorVertexVersion && kind != kTranslatorPixelVersion) {
        error = "the byte code does not start with a vertex or pixel version token";
        return false;
    }
    for (std::size_t i = 1; i < tokenCount; ++i) {
        if ((tokens[i] & 0xFFFFu) == kShaderCommentOpcode) {
            const std::size_t length = (tokens[i] >> 16) & 0x7FFFu;
            if (length > tokenCount - i - 1) {
                break;
            }
            i += length;
            continue;
        }
        if (tokens[i] == kShaderEndToken) {
            used = i + 1;
            return true;
        }
    }
    error = "the byte code has no end token";
    return false;
}

// A copy of the byte code with a constant table naming every float register as one
// array, so that relatively addressed reads can reach any register.
std::vector<std::uint32_t> WithRegisterFileTable(const std::uint32_t* tokens, std::size_t used) {
    const bool vertex = (tokens[0] & 0xFFFF0000u) == kTranslatorVertexVersion;
    ShaderConstantTable table;
    table.m_uiVersion = tokens[0];
    ShaderConstantInfo all;
    all.m_kName = "ls_c";
    all.m_usRegisterCount =
        static_cast<std::uint16_t>(vertex ? kTranslatorVertexFloats : kTranslatorPixelFloats);
    all.m_usClass = 1;
    all.m_usType = 3;
    all.m_usColumns = 4;
    all.m_usElements = all.m_usRegisterCount;
    table.m_kConstants.push_back(all);
    std::vector<std::uint32_t> copy;
    copy.reserve(used + 64);
    copy.push_back(tokens[0]);
    const std::vector<std::uint32_t> comment = WriteShaderConstantTableComment(table);
    copy.insert(copy.end(), comment.begin(), comment.end());
    copy.insert(copy.end(), tokens + 1, tokens + used);
    return copy;
}

// The preprocessor would otherwise open whatever file an "#include" names.
int MOJOSHADERCALL RefuseShaderInclude(MOJOSHADER_includeType, const char*, const char*,
                                       const char** data, unsigned int* bytes, MOJOSHADER_malloc,
                                       MOJOSHADER_free, void*) {
    *data = nullptr;
    *bytes = 0;
    return 0;
}

void MOJOSHADERCALL CloseShaderInclude(const char*, MOJOSHADER_malloc, MOJOSHADER_free, void*) {}

bool FromMojoShader(const MOJOSHADER_parseData* data, std::uint32_t version,
                    TranslatedShader& out) {
    out = TranslatedShader{};
    out.m_uiVersion = version;
    out.m_eKind = data->shader_type == MOJOSHADER_TYPE_VERTEX ? ShaderKind::VERTEX
                                                              : ShaderKind::PIXEL;
    const char* prefix = out.m_eKind == ShaderKind::VERTEX ? "vs" : "ps";
    out.m_kGlsl.assign(data->output, static_cast<std::size_t>(data->output_len));
    if (out.m_eKind == ShaderKind::VERTEX) {
        for (int i = 0; i < data->attribute_count; ++i) {
            const MOJOSHADER_attribute& a = data->attributes[i];
            out.m_kInputs.push_back({static_cast<std::uint8_t>(a.usage),
                                     static_cast<std::uint8_t>(a.index), a.name ? a.name : ""});
        }
        AddShaderPositionFixup(out.m_kGlsl);
    }
    out.m_kFloats.m_kName = std::string(prefix) + "_uniforms_vec4";
    out.m_kInts.m_kName = std::string(prefix) + "_uniforms_ivec4";
    out.m_kBools.m_kName = std::string(prefix) + "_uniforms_bool";
    for (int i = 0; i < data->uniform_count; ++i) {
        const MOJOSHADER_uniform& u = data->uniforms[i];
        ShaderRegisterArray* array = u.type == MOJOSHADER_UNIFORM_INT    ? &out.m_kInts
                                     : u.type == MOJOSHADER_UNIFORM_BOOL ? &out.m_kBools
                                                                         : &out.m_kFloats;
        const int slots = u.array_count > 0 ? u.array_count : 1;
        for (int k = 0; k < slots; ++k) {
            array->m_kRegisters.push_back(static_cast<std::uint32_t>(u.index + k));
        }
    }
    for (int i = 0; i < data->sampler_count; ++i) {
        const MOJOSHADER_sampler& s = data->samplers[i];
        out.m_kSamplers.push_back({static_cast<std::uint32_t>(s.index), s.name ? s.name : ""});
    }
    return true;
}

const char* SetName(ShaderRegisterSet set) {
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

bool SetFromName(const std::string& name, ShaderRegisterSet& set) {
    static const char* const kNames[] = {"b", "i", "f", "s"};
    for (std::uint16_t i = 0; i < 4; ++i) {
        if (name == kNames[i]) {
            set = static_cast<ShaderRegisterSet>(i);
            return true;
        }
    }
    return false;
}

void WriteRegisterArray(std::ostringstream& text, const char* label,
                        const ShaderRegisterArray& array) {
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

void AddShaderPositionFixup(std::string& glsl) {
    const std::string::size_type at = glsl.find("void main()");
    if (at == std::string::npos) {
        return;
    }
    glsl.replace(at, std::strlen("void main()"), "void ls_program_main()");
    glsl += "\nuniform vec4 ";
    glsl += kShaderPositionFixup;
    glsl += ";\nvoid main()\n{\n\tls_program_main();\n\tgl_Position.x += gl_Position.w * ";
    glsl += kShaderPositionFixup;
    glsl += ".x;\n\tgl_Position.y = gl_Position.w * ";
    glsl += kShaderPositionFixup;
    glsl += ".y - gl_Position.y;\n}\n";
}

bool AssembleShader(const char* source, std::size_t size, std::vector<std::uint32_t>& tokens,
                    std::string& errors, const char* comment) {
    tokens.clear();
    errors.clear();
    if (!source || size == 0 || size > 0x7FFFFFFFu) {
        errors = "no shader source";
        return false;
    }
    if (!CheckShaderSourceLimits(std::string_view(source, size), errors)) {
        return false;
    }
    // The assembler's lexer never ends on a quote left open at the end of the text; a
    // final line end closes every literal.
    std::string text(source, size);
    if (text.back() != '\n') {
        text += '\n';
    }
    const MojoLibrary& mojo = Mojo();
    if (!mojo.m_kError.empty()) {
        errors = mojo.m_kError;
        return false;
    }
    const char* comments[] = {comment};
    const MojoResult data(mojo.MOJOSHADER_assemble(
        nullptr, text.data(), static_cast<unsigned int>(text.size()), comment ? comments : nullptr,
        comment ? 1 : 0, nullptr, 0, nullptr, 0, RefuseShaderInclude, CloseShaderInclude, nullptr,
        nullptr, nullptr));
    if (data->error_count > 0 || data->output_len < 8 || (data->output_len % 4) != 0) {
        errors = data->error_count > 0 ? MojoErrors(data.m_pkData) : "the assembler made nothing";
        return false;
    }
    tokens.resize(static_cast<std::size_t>(data->output_len) / 4);
    std::memcpy(tokens.data(), data->output, static_cast<std::size_t>(data->output_len));
    return true;
}

bool TranslateShader(const std::uint32_t* tokens, std::size_t tokenCount, TranslatedShader& out,
                     std::string& error) {
    std::size_t used = 0;
    if (!CheckByteCode(tokens, tokenCount, used, error)) {
        return false;
    }
    const std::uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
    if (FindShaderComment(tokens, used, kShaderGlslTag, payload, payloadSize)) {
        if (!ReadTranslatedShader(payload, payloadSize, out, error)) {
            return false;
        }
        const bool vertex = (tokens[0] & 0xFFFF0000u) == kTranslatorVertexVersion;
        if (vertex != (out.m_eKind == ShaderKind::VERTEX)) {
            error = "the program's text is of the other kind";
            return false;
        }
        out.m_uiVersion = tokens[0];
        return true;
    }
    const MojoLibrary& mojo = Mojo();
    if (!mojo.m_kError.empty()) {
        error = mojo.m_kError;
        return false;
    }
    auto parse = [&mojo](const std::uint32_t* code, std::size_t count) {
        return mojo.MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL, nullptr,
                                     reinterpret_cast<const unsigned char*>(code),
                                     static_cast<unsigned int>(count * sizeof(std::uint32_t)),
                                     nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    };
    const MojoResult first(parse(tokens, used));
    if (first->error_count == 0) {
        return FromMojoShader(first.m_pkData, tokens[0], out);
    }
    const std::string firstError = MojoErrors(first.m_pkData);
    ShaderConstantTable existing;
    std::string ignored;
    if (firstError.find(kTranslatorRelativeError) == std::string::npos ||
        ReadShaderConstantTable(tokens, used, existing, ignored)) {
        error = firstError;
        return false;
    }
    // Assembled programs have no constant table; relative addressing then reads the
    // whole register file.
    const std::vector<std::uint32_t> withTable = WithRegisterFileTable(tokens, used);
    const MojoResult second(parse(withTable.data(), withTable.size()));
    if (second->error_count != 0) {
        error = MojoErrors(second.m_pkData);
        return false;
    }
    return FromMojoShader(second.m_pkData, tokens[0], out);
}

std::vector<std::uint32_t> WriteTranslatedShaderComment(const TranslatedShader& shader) {
    std::ostringstream text;
    text << "kind " << (shader.m_eKind == ShaderKind::VERTEX ? 'v' : 'p') << '\n';
    for (const ShaderInput& input : shader.m_kInputs) {
        text << "input " << static_cast<unsigned>(input.m_ucUsage) << ' '
             << static_cast<unsigned>(input.m_ucIndex) << ' ' << input.m_kName << '\n';
    }
    WriteRegisterArray(text, "floats", shader.m_kFloats);
    WriteRegisterArray(text, "ints", shader.m_kInts);
    WriteRegisterArray(text, "bools", shader.m_kBools);
    if (!shader.m_kBlockName.empty()) {
        text << "block " << shader.m_kBlockName << ' ' << shader.m_uiBlockSize << '\n';
        for (const ShaderBlockMember& m : shader.m_kBlockMembers) {
            text << "member " << SetName(m.m_eSet) << ' ' << m.m_uiRegister << ' '
                 << m.m_uiRegisterCount << ' ' << m.m_uiOffset << ' ' << m.m_uiBytes << '\n';
        }
    }
    for (const ShaderSampler& s : shader.m_kSamplers) {
        text << "sampler " << s.m_uiUnit << ' ' << s.m_kName << '\n';
    }
    text << "glsl\n" << shader.m_kGlsl;
    const std::string bytes = text.str();
    return WriteShaderComment(kShaderGlslTag, bytes.data(), bytes.size());
}

bool ReadTranslatedShader(const std::uint8_t* payload, std::size_t size, TranslatedShader& out,
                          std::string& error) {
    out = TranslatedShader{};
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
                ok = reg < 4096 && array.m_kRegisters.size() < 4096;
                array.m_kRegisters.push_back(reg);
            }
        } else if (word == "block") {
            ok = static_cast<bool>(fields >> out.m_kBlockName >> out.m_uiBlockSize) &&
                 out.m_uiBlockSize <= 65536;
        } else if (word == "member") {
            std::string set;
            ShaderBlockMember m;
            ok = static_cast<bool>(fields >> set >> m.m_uiRegister >> m.m_uiRegisterCount >>
                                   m.m_uiOffset >> m.m_uiBytes) &&
                 SetFromName(set, m.m_eSet) && m.m_uiRegister < 4096 &&
                 m.m_uiRegisterCount <= 4096 && m.m_uiOffset <= out.m_uiBlockSize &&
                 m.m_uiBytes <= out.m_uiBlockSize - m.m_uiOffset;
            out.m_kBlockMembers.push_back(m);
        } else if (word == "sampler") {
            ShaderSampler s;
            ok = static_cast<bool>(fields >> s.m_uiUnit >> s.m_kName) && s.m_uiUnit < 16;
            out.m_kSamplers.push_back(std::move(s));
        } else if (word == "glsl") {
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
    if (!haveKind || out.m_kGlsl.empty()) {
        error = "the program description has no kind or no text";
        return false;
    }
    return true;
}

} // namespace platform
