/*
 * Turns shader assembly into byte code and byte code into GLSL by calling MojoShader through
 * function pointers bound at run time. Both entry points first ask Mojo() for the bound functions
 * and give up with its error text if binding failed. Results are held in a MojoResult, which frees
 * them, so whatever the caller needs is copied into plain vectors and strings before the function
 * returns. Translation may parse twice: a first failure over relative addressing is retried on a
 * copy of the byte code that carries a made-up constant table.
 */
#include "platform/translator/MojoShaderCalls.h"

#include "platform/SharedLibrary.h"

#include <mojoshader.h>

#include <cstring>

namespace platform {
namespace {

// Compared with the upper half of the version token: 0xFFFE0300 (vs_3_0) masked with 0xFFFF0000
// gives this value, while 0xFFFF0300 (ps_3_0) does not.
constexpr std::uint32_t kTranslatorVertexVersion = 0xFFFE0000u;
// Registers a program can address: vs_3_0 has 256 float registers, ps_3_0 224.
constexpr std::uint32_t kTranslatorVertexFloats = 256;
constexpr std::uint32_t kTranslatorPixelFloats = 224;
// Searched for inside MojoShader's own message text, so it must match the library's wording; with
// other wording the retry in TranslateWithMojoShader would not happen.
constexpr const char* kTranslatorRelativeError = "relative addressing unsupported without a CTAB";

// MojoShader's functions, bound when the first program is assembled or translated.
struct MojoLibrary {
    std::string m_kError; // empty once every function is bound
    decltype(&::MOJOSHADER_assemble) MOJOSHADER_assemble = nullptr;
    decltype(&::MOJOSHADER_parse) MOJOSHADER_parse = nullptr;
    decltype(&::MOJOSHADER_freeParseData) MOJOSHADER_freeParseData = nullptr;
};

const MojoLibrary& Mojo() {
    // The static is initialized once, so a failed bind is remembered too: later calls report the
    // same error and do not try to open the library again.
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
    // Calls through the bound pointer without a check, so a MojoResult may be made only after
    // m_kError was found empty.
    ~MojoResult() { Mojo().MOJOSHADER_freeParseData(m_pkData); }
    // A copy would free the same parse data a second time.
    MojoResult(const MojoResult&) = delete;
    MojoResult& operator=(const MojoResult&) = delete;
    const MOJOSHADER_parseData* operator->() const { return m_pkData; }
};

// Joins the errors with line feeds, without one at the end. An error at position 12 reads "(12)
// message"; a negative position is left out.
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
    // One element per register, so a vertex program gets an array of 256 and a pixel program one
    // of 224.
    all.m_usElements = all.m_usRegisterCount;
    table.m_kConstants.push_back(all);
    std::vector<std::uint32_t> copy;
    // The 64 is only room for the comment's tokens; a longer comment makes the vector grow.
    copy.reserve(used + 64);
    copy.push_back(tokens[0]);
    const std::vector<std::uint32_t> comment = WriteShaderConstantTableComment(table);
    copy.insert(copy.end(), comment.begin(), comment.end());
    // The version token must stay first, so the table goes between it and the rest of the program.
    // This needs at least one token in the input.
    copy.insert(copy.end(), tokens + 1, tokens + used);
    return copy;
}

// The preprocessor would otherwise open whatever file an "#include" names.
int MOJOSHADERCALL RefuseShaderInclude(MOJOSHADER_includeType, const char*, const char*,
                                       const char** data, unsigned int* bytes, MOJOSHADER_malloc,
                                       MOJOSHADER_free, void*) {
    *data = nullptr;
    *bytes = 0;
    // Zero tells MojoShader that the include could not be opened, which makes it an error of the
    // program.
    return 0;
}

// Nothing was allocated on opening, so nothing is released here.
void MOJOSHADERCALL CloseShaderInclude(const char*, MOJOSHADER_malloc, MOJOSHADER_free, void*) {}

// Expects a parse without errors. Names and source are copied into out, which therefore stays
// valid after the parse data is freed.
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
        // Runs after the source was copied, since it works on out's text; pixel programs have no
        // position to adjust.
        AddShaderPositionFixup(out.m_kGlsl);
    }
    // These are the names of the uniform arrays in MojoShader's GLSL, such as vs_uniforms_vec4, so
    // they must be spelled as the library spells them.
    out.m_kFloats.m_kName = std::string(prefix) + "_uniforms_vec4";
    out.m_kInts.m_kName = std::string(prefix) + "_uniforms_ivec4";
    out.m_kBools.m_kName = std::string(prefix) + "_uniforms_bool";
    for (int i = 0; i < data->uniform_count; ++i) {
        const MOJOSHADER_uniform& u = data->uniforms[i];
        ShaderRegisterArray* array = u.type == MOJOSHADER_UNIFORM_INT    ? &out.m_kInts
                                     : u.type == MOJOSHADER_UNIFORM_BOOL ? &out.m_kBools
                                                                         : &out.m_kFloats;
        // An array_count of 0 means a single register. A uniform at index 10 with a count of 3
        // adds registers 10, 11 and 12, in the order MojoShader reports them.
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

} // namespace

bool AssembleWithMojoShader(std::string_view text, const std::string& comment,
                            std::vector<std::uint32_t>& tokens, std::string& errors) {
    tokens.clear();
    errors.clear();
    const MojoLibrary& mojo = Mojo();
    if (!mojo.m_kError.empty()) {
        errors = mojo.m_kError;
        return false;
    }
    const char* comments[] = {comment.c_str()};
    const bool commented = !comment.empty();
    const MojoResult data(mojo.MOJOSHADER_assemble(
        nullptr, text.data(), static_cast<unsigned int>(text.size()),
        commented ? comments : nullptr, commented ? 1 : 0, nullptr, 0, nullptr, 0,
        RefuseShaderInclude, CloseShaderInclude, nullptr, nullptr, nullptr));
    // Two tokens, 8 bytes, are the least a program can have: its version and its end. The length
    // must also be whole tokens, because it is divided by 4 below.
    if (data->error_count > 0 || data->output_len < 8 || (data->output_len % 4) != 0) {
        errors = data->error_count > 0 ? MojoErrors(data.m_pkData) : "the assembler made nothing";
        return false;
    }
    tokens.resize(static_cast<std::size_t>(data->output_len) / 4);
    std::memcpy(tokens.data(), data->output, static_cast<std::size_t>(data->output_len));
    return true;
}

bool TranslateWithMojoShader(const std::uint32_t* tokens, std::size_t used,
                             TranslatedShader& out, std::string& error) {
    const MojoLibrary& mojo = Mojo();
    if (!mojo.m_kError.empty()) {
        error = mojo.m_kError;
        return false;
    }
    // The count is in tokens but MojoShader wants bytes: 10 tokens are passed as 40.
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
    // The retry needs both conditions: the relative addressing error, and no readable table in the
    // program. Otherwise the first error is the answer.
    if (firstError.find(kTranslatorRelativeError) == std::string::npos ||
        ReadShaderConstantTable(tokens, used, existing, ignored)) {
        error = firstError;
        return false;
    }
    // Assembled programs have no constant table; relative addressing then reads the
    // whole register file.
    const std::vector<std::uint32_t> withTable = WithRegisterFileTable(tokens, used);
    // If the retry fails as well, its own errors are reported instead of the first ones.
    const MojoResult second(parse(withTable.data(), withTable.size()));
    if (second->error_count != 0) {
        error = MojoErrors(second.m_pkData);
        return false;
    }
    return FromMojoShader(second.m_pkData, tokens[0], out);
}

} // namespace platform
