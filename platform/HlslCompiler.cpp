/*
 * Turns HLSL source into a Direct3D 9 style token stream that carries GLSL. CompileHlsl checks the
 * profile and asks the program cache first; on a miss the source goes to the translator process
 * for SPIR-V, SPIRV-Cross reflects it here, and the constants, samplers and inputs found are
 * recorded while variables are renamed. The GLSL is made after the renaming, patched as text, and
 * packed with the constant table between the version and end tokens. SPIRV-Cross is reached
 * through one table of function pointers, filled on first use.
 */
#include "platform/HlslCompiler.h"

#include "platform/HlslProgramCache.h"
#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslationWire.h"
#include "platform/ShaderTranslator.h"
#include "platform/ShaderTranslatorProcess.h"
#include "platform/SharedLibrary.h"

#include <spirv_cross_c.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// GLSL 3.30 with the compatibility profile's built-ins still at hand.
constexpr unsigned kHlslGlslVersion = 330;
// Uniform block bindings of the two program kinds, so that both can be linked together.
constexpr unsigned kHlslVertexBlockBinding = 0;
constexpr unsigned kHlslPixelBlockBinding = 1;
// SPIRV-Cross's functions, bound when the first HLSL program is translated.
#define CLIENT_SPIRV_CROSS_FUNCTIONS(X)                                                            \
    X(spvc_compiler_compile)                                                                       \
    X(spvc_compiler_create_compiler_options)                                                       \
    X(spvc_compiler_create_shader_resources)                                                       \
    X(spvc_compiler_get_active_buffer_ranges)                                                      \
    X(spvc_compiler_get_declared_struct_member_size)                                               \
    X(spvc_compiler_get_declared_struct_size)                                                      \
    X(spvc_compiler_get_decoration)                                                                \
    X(spvc_compiler_get_decoration_string)                                                         \
    X(spvc_compiler_get_member_name)                                                               \
    X(spvc_compiler_get_type_handle)                                                               \
    X(spvc_compiler_has_decoration)                                                                \
    X(spvc_compiler_install_compiler_options)                                                      \
    X(spvc_compiler_options_set_bool)                                                              \
    X(spvc_compiler_options_set_uint)                                                              \
    X(spvc_compiler_set_decoration)                                                                \
    X(spvc_compiler_set_name)                                                                      \
    X(spvc_compiler_type_struct_member_offset)                                                     \
    X(spvc_context_create)                                                                         \
    X(spvc_context_create_compiler)                                                                \
    X(spvc_context_destroy)                                                                        \
    X(spvc_context_parse_spirv)                                                                    \
    X(spvc_context_set_error_callback)                                                             \
    X(spvc_resources_get_resource_list_for_type)                                                   \
    X(spvc_type_array_dimension_is_literal)                                                        \
    X(spvc_type_get_array_dimension)                                                               \
    X(spvc_type_get_basetype)                                                                      \
    X(spvc_type_get_columns)                                                                       \
    X(spvc_type_get_member_type)                                                                   \
    X(spvc_type_get_num_array_dimensions)                                                          \
    X(spvc_type_get_num_member_types)                                                              \
    X(spvc_type_get_vector_size)

// One function pointer per entry of the list above, which is expanded twice: here for the members
// and in SpirvCross to bind them by name. A function has to be in that list before code here can
// call it through this table.
struct SpirvCrossLibrary {
    std::string m_kError; // empty once every function is bound
#define CLIENT_SPIRV_CROSS_MEMBER(name) decltype(&::name) name = nullptr;
    CLIENT_SPIRV_CROSS_FUNCTIONS(CLIENT_SPIRV_CROSS_MEMBER)
#undef CLIENT_SPIRV_CROSS_MEMBER
};

// The static is filled once, on the first call, and C++ makes other threads wait until it is done.
// A failed load is kept as well: m_kError stays set and no later call tries again.
const SpirvCrossLibrary& SpirvCross() {
    static const SpirvCrossLibrary library = [] {
        SpirvCrossLibrary api;
        SharedLibrary file(CLIENT_SPIRV_CROSS_LIBRARY);
#define CLIENT_SPIRV_CROSS_BIND(name) file.Bind(api.name, #name);
        CLIENT_SPIRV_CROSS_FUNCTIONS(CLIENT_SPIRV_CROSS_BIND)
#undef CLIENT_SPIRV_CROSS_BIND
        api.m_kError = file.Error();
        return api;
    }();
    return library;
}

// Owns a SPIRV-Cross context and collects its messages.
class HlslCrossContext {
public:
    // With the library not loaded, the context stays null and the load error becomes this object's
    // message. Open then returns null, and callers report m_kErrors as for any other failure.
    HlslCrossContext() {
        if (!SpirvCross().m_kError.empty()) {
            m_kErrors = SpirvCross().m_kError;
            return;
        }
        SpirvCross().spvc_context_create(&m_pkContext);
        // The callback gets the address of m_kErrors, so the object has to stay where it is while
        // the context lives. Messages are joined with line breaks, with none after the last.
        SpirvCross().spvc_context_set_error_callback(
            m_pkContext,
            [](void* data, const char* text) {
                auto* errors = static_cast<std::string*>(data);
                if (!errors->empty()) {
                    *errors += '\n';
                }
                *errors += text;
            },
            &m_kErrors);
    }
    ~HlslCrossContext() {
        if (m_pkContext) {
            SpirvCross().spvc_context_destroy(m_pkContext);
        }
    }
    HlslCrossContext(const HlslCrossContext&) = delete;
    HlslCrossContext& operator=(const HlslCrossContext&) = delete;

    // A GLSL compiler over the SPIR-V with our options; null on failure.
    spvc_compiler Open(const std::vector<std::uint32_t>& spirv) {
        if (!m_pkContext) {
            return nullptr;
        }
        spvc_parsed_ir ir = nullptr;
        spvc_compiler compiler = nullptr;
        spvc_compiler_options options = nullptr;
        // The steps depend on each other, and || stops at the first that fails. Taking ownership
        // hands the parsed program to the compiler instead of copying it. Neither is freed here:
        // the context owns both, so the returned compiler is good only until this object is
        // destroyed.
        if (SpirvCross().spvc_context_parse_spirv(m_pkContext, spirv.data(), spirv.size(), &ir) !=
                SPVC_SUCCESS ||
            SpirvCross().spvc_context_create_compiler(m_pkContext, SPVC_BACKEND_GLSL, ir,
                                                      SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                                      &compiler) != SPVC_SUCCESS ||
            SpirvCross().spvc_compiler_create_compiler_options(compiler, &options) !=
                SPVC_SUCCESS) {
            return nullptr;
        }
        SpirvCross().spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION,
                                                    kHlslGlslVersion);
        SpirvCross().spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES,
                                                    SPVC_FALSE);
        SpirvCross().spvc_compiler_install_compiler_options(compiler, options);
        return compiler;
    }

    std::string m_kErrors;

private:
    spvc_context m_pkContext = nullptr;
};

using HlslResourceList = std::pair<const spvc_reflected_resource*, std::size_t>;

HlslResourceList HlslResources(spvc_resources resources, spvc_resource_type type) {
    const spvc_reflected_resource* list = nullptr;
    std::size_t count = 0;
    SpirvCross().spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return {list, count};
}

// The semantic glslang recorded for a variable, upper case, with a missing index read
// as 0 ("COLOR" is "COLOR0").
std::string HlslSemanticOf(spvc_compiler compiler, SpvId id) {
    const char* text =
        SpirvCross().spvc_compiler_get_decoration_string(compiler, id, SpvDecorationUserSemantic);
    std::string semantic = text ? text : "";
    for (char& c : semantic) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // A variable without a recorded semantic gives an empty string, which stays empty: no 0 is
    // appended to it.
    if (!semantic.empty() && !std::isdigit(static_cast<unsigned char>(semantic.back()))) {
        semantic += '0';
    }
    return semantic;
}

// A vertex input's usage and index from its semantic; false for a semantic no vertex
// declaration can feed.
bool HlslUsageOf(const std::string& semantic, std::uint8_t& usage, std::uint8_t& index) {
    static const struct {
        const char* m_pcName;
        std::uint8_t m_ucUsage;
    } kUsages[] = {{"SV_POSITION", 0}, {"POSITIONT", 9},   {"POSITION", 0}, {"BLENDWEIGHT", 1},
                   {"BLENDINDICES", 2}, {"NORMAL", 3},     {"PSIZE", 4},    {"TEXCOORD", 5},
                   {"TANGENT", 6},      {"BINORMAL", 7},   {"COLOR", 10},   {"FOG", 11}};
    // TEXCOORD3 has nine characters; the loop stops at 8, which leaves the base TEXCOORD and the
    // number 3, for usage 5 and index 3. TEXCOORD16 is refused by the limit of 16 below.
    std::size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) {
        --digits;
    }
    const std::string base = semantic.substr(0, digits);
    const int number = digits < semantic.size() ? std::atoi(semantic.c_str() + digits) : 0;
    for (const auto& entry : kUsages) {
        if (base == entry.m_pcName && number < 16) {
            usage = entry.m_ucUsage;
            index = static_cast<std::uint8_t>(number);
            return true;
        }
    }
    return false;
}

// Constant-table description of a block member's type.
void HlslDescribeType(spvc_type type, ShaderConstantInfo& info) {
    const spvc_basetype base = SpirvCross().spvc_type_get_basetype(type);
    info.m_usType = base == SPVC_BASETYPE_BOOLEAN                                   ? 1
                    : (base == SPVC_BASETYPE_INT32 || base == SPVC_BASETYPE_UINT32) ? 2
                                                                                    : 3;
    const unsigned columns = SpirvCross().spvc_type_get_columns(type);
    const unsigned size = SpirvCross().spvc_type_get_vector_size(type);
    // SPIR-V's column count goes to the rows and its vector size to the columns. Four columns of
    // three values give class 3 with 4 rows and 3 columns, a plain vector of three gives class 1
    // with 1 row and 3 columns, and a single value gives class 0 with 1 and 1.
    info.m_usClass = columns > 1 ? 3 : size > 1 ? 1 : 0;
    info.m_usRows = static_cast<std::uint16_t>(columns > 1 ? columns : 1);
    info.m_usColumns = static_cast<std::uint16_t>(size);
    info.m_usElements = 1;
    // Dimensions multiply: an array of 2 by 3 has 6 elements. One whose length is not a literal is
    // left out, as the library then returns the id of a constant and not a length.
    for (unsigned d = 0; d < SpirvCross().spvc_type_get_num_array_dimensions(type); ++d) {
        if (SpirvCross().spvc_type_array_dimension_is_literal(type, d)) {
            info.m_usElements = static_cast<std::uint16_t>(
                info.m_usElements * SpirvCross().spvc_type_get_array_dimension(type, d));
        }
    }
}

// Turns a declared input into a plain variable that main fills first.
void HlslReplaceInput(std::string& glsl, const std::string& name, const char* value) {
    // The first match is the declaration, as GLSL declares a name before its use. A program that
    // does not declare the input is left as it is.
    const std::string needle = " " + name + ";";
    const std::string::size_type at = glsl.find(needle);
    if (at == std::string::npos) {
        return;
    }
    // rfind gives npos when the declaration is on the first line, and npos + 1 wraps to 0, the
    // start of the text.
    const std::string::size_type lineStart = glsl.rfind('\n', at) + 1;
    const std::string declaration = glsl.substr(lineStart, at - lineStart);
    // The type is the last word before the name: "in vec2 ls_VPOS;" becomes "vec2 ls_VPOS;",
    // without the in and any layout before it. The variable can then be assigned, which an input
    // cannot.
    const std::string::size_type typeAt = declaration.rfind(' ');
    const std::string type =
        typeAt == std::string::npos ? declaration : declaration.substr(typeAt + 1);
    glsl.replace(lineStart, at + needle.size() - lineStart, type + " " + name + ";");
    // The search relies on this exact text, with the brace on a line of its own. The assignment
    // goes in as the first statement of main, so it runs before the rest of main reads the
    // variable.
    const std::string main = "void main()\n{\n";
    const std::string::size_type body = glsl.find(main);
    if (body == std::string::npos) {
        return;
    }
    std::string assignment = "    " + name + " = ";
    // The declared type picks the constructor: with the value for ls_VPOS, a vec2 gets
    // vec2(gl_FragCoord.xy - vec2(0.5)), and a vec4 gets the same two parts followed by two zeros.
    if (type == "float") {
        assignment += std::string("float(") + value + ");\n";
    } else if (type == "vec2") {
        assignment += std::string("vec2(") + value + ");\n";
    } else {
        assignment += std::string("vec4(") + value + ", 0.0, 0.0);\n";
    }
    glsl.insert(body + main.size(), assignment);
}

// The next free register of each set, indexed by ShaderRegisterSet. One object serves the whole
// program: HlslCollectBlock moves the constant sets on, and the sampler loop in CompileHlslAfresh
// its own.
struct HlslRegisterCounters {
    std::uint32_t m_auiNext[4] = {};
};

// Records the global constants in two parallel forms: shader.m_kBlockMembers says where a value
// lies in the uniform block, table.m_kConstants which name and type its registers have. Every
// member kept adds one entry to both, in the same order. False means the program reads a
// structure, which is named in errors.
bool HlslCollectBlock(spvc_compiler compiler, const spvc_reflected_resource& block, bool vertex,
                      TranslatedShader& shader, ShaderConstantTable& table,
                      HlslRegisterCounters& counters, std::string& errors) {
    spvc_type type = SpirvCross().spvc_compiler_get_type_handle(compiler, block.base_type_id);
    std::size_t blockSize = 0;
    SpirvCross().spvc_compiler_get_declared_struct_size(compiler, type, &blockSize);
    // The two kinds get different names and bindings because a linked GLSL program holds both
    // blocks. m_kBlockName has to equal the name set on the type below, which is the block's name
    // in the GLSL.
    shader.m_kBlockName = vertex ? "vs_Global" : "ps_Global";
    shader.m_uiBlockSize = static_cast<std::uint32_t>(blockSize);
    SpirvCross().spvc_compiler_set_name(compiler, block.base_type_id, shader.m_kBlockName.c_str());
    SpirvCross().spvc_compiler_set_name(compiler, block.id, vertex ? "vs_globals" : "ps_globals");
    SpirvCross().spvc_compiler_set_decoration(compiler, block.id, SpvDecorationBinding,
                                              vertex ? kHlslVertexBlockBinding
                                                     : kHlslPixelBlockBinding);
    // The members the program reads (a structure it does not read is left out).
    const spvc_buffer_range* ranges = nullptr;
    std::size_t rangeCount = 0;
    SpirvCross().spvc_compiler_get_active_buffer_ranges(compiler, block.id, &ranges, &rangeCount);
    // Asked only for structures below. A plain member is recorded whether it is read or not, and
    // takes registers as well.
    auto active = [&](unsigned member) {
        for (std::size_t r = 0; r < rangeCount; ++r) {
            if (ranges[r].index == member) {
                return true;
            }
        }
        return false;
    };
    for (unsigned m = 0; m < SpirvCross().spvc_type_get_num_member_types(type); ++m) {
        unsigned offset = 0;
        std::size_t bytes = 0;
        SpirvCross().spvc_compiler_type_struct_member_offset(compiler, type, m, &offset);
        SpirvCross().spvc_compiler_get_declared_struct_member_size(compiler, type, m, &bytes);
        ShaderConstantInfo info;
        const char* name =
            SpirvCross().spvc_compiler_get_member_name(compiler, block.base_type_id, m);
        info.m_kName = name ? name : "";
        HlslDescribeType(SpirvCross().spvc_compiler_get_type_handle(
                             compiler, SpirvCross().spvc_type_get_member_type(type, m)),
                         info);
        if (SpirvCross().spvc_type_get_basetype(SpirvCross().spvc_compiler_get_type_handle(
                compiler, SpirvCross().spvc_type_get_member_type(type, m))) ==
            SPVC_BASETYPE_STRUCT) {
            // Skipping happens before the counters move, so an unread structure takes no register
            // and gets no entry.
            if (!active(m)) {
                continue;
            }
            errors = "structure constants are not supported: " + info.m_kName;
            return false;
        }
        info.m_eRegisterSet = info.m_usType == 1   ? ShaderRegisterSet::BOOL
                              : info.m_usType == 2 ? ShaderRegisterSet::INT4
                                                   : ShaderRegisterSet::FLOAT4;
        ShaderBlockMember member;
        member.m_eSet = info.m_eRegisterSet;
        member.m_uiOffset = offset;
        member.m_uiBytes = static_cast<std::uint32_t>(bytes);
        // Rounded up to whole registers of 16 bytes: 64 bytes take 4, 12 bytes take 1, 20 bytes
        // take 2.
        member.m_uiRegisterCount = static_cast<std::uint32_t>((bytes + 15) / 16);
        // Registers are handed out member by member and do not follow the block's packing. Two
        // FLOAT4 members of 12 and 4 bytes at offsets 0 and 12 get registers 0 and 1 though they
        // share 16 bytes of the block; m_uiOffset keeps the true place.
        std::uint32_t& next = counters.m_auiNext[static_cast<int>(info.m_eRegisterSet)];
        member.m_uiRegister = next;
        next += member.m_uiRegisterCount;
        info.m_usRegisterIndex = static_cast<std::uint16_t>(member.m_uiRegister);
        info.m_usRegisterCount = static_cast<std::uint16_t>(member.m_uiRegisterCount);
        shader.m_kBlockMembers.push_back(member);
        table.m_kConstants.push_back(std::move(info));
    }
    return true;
}

} // namespace

// Accepts exactly six characters, such as vs_3_0 or ps_2_b, in lower case only. The outputs count
// only when the result is true: vertex may already be written when the digits are refused.
bool ParseShaderProfile(const char* profile, bool& vertex, std::uint32_t& versionToken) {
    if (!profile || std::strlen(profile) != 6 || profile[2] != '_' || profile[4] != '_') {
        return false;
    }
    if (profile[0] != 'v' && profile[0] != 'p') {
        return false;
    }
    if (profile[1] != 's') {
        return false;
    }
    vertex = profile[0] == 'v';
    const char major = profile[3];
    const char minor = profile[5];
    std::uint32_t minorValue = 0;
    if (major < '1' || major > '3') {
        return false;
    }
    // The letters are taken with major 2 only and share the minor value 1, so ps_2_a and ps_2_b
    // give the same token.
    if (minor >= '0' && minor <= '4') {
        minorValue = static_cast<std::uint32_t>(minor - '0');
    } else if (major == '2' && (minor == 'a' || minor == 'b' || minor == 'x')) {
        minorValue = 1;
    } else {
        return false;
    }
    // vs_3_0 gives 0xFFFE0300 and ps_2_b gives 0xFFFF0201: the kind in the upper half, then one
    // byte each for major and minor.
    versionToken = (vertex ? 0xFFFE0000u : 0xFFFF0000u) |
                   static_cast<std::uint32_t>(major - '0') << 8 | minorValue;
    return true;
}

// glslang's HLSL front end reads through a null pointer on some malformed programs (a
// name it does not know in a ?: of a return statement is one): a shader file with a typo
// must fail to compile, not end the game. The front end therefore runs in the shader
// translator's process, as MojoShader does; a translator that dies or does not answer in
// time fails the compile.
bool CompileHlslToSpirv(const char* source, std::size_t size, const char* entryPoint, bool vertex,
                        std::vector<std::uint32_t>& spirv, std::string& errors) {
    spirv.clear();
    if (!source || size == 0 || size > 0x7FFFFFFF) {
        errors = "no shader source";
        return false;
    }
    ShaderTranslationMessage request;
    request.m_eKind = vertex ? ShaderTranslationMessage::COMPILE_VERTEX_HLSL
                             : ShaderTranslationMessage::COMPILE_PIXEL_HLSL;
    request.m_kFirst.assign(source, size);
    request.m_kSecond = entryPoint ? entryPoint : "main";
    ShaderTranslationMessage answer;
    if (!ShaderTranslatorProcess::Instance().Ask(request, answer, errors)) {
        return false;
    }
    // MADE with readable, non-empty tokens is the only success. The text of a REFUSED answer is
    // passed on as the error; any other answer gets a general message.
    if (answer.m_eKind != ShaderTranslationMessage::MADE || !answer.TakeTokens(spirv) ||
        spirv.empty()) {
        errors = answer.m_eKind == ShaderTranslationMessage::REFUSED
                     ? answer.m_kFirst
                     : std::string("the HLSL compiler made nothing");
        spirv.clear();
        return false;
    }
    return true;
}

bool CrossCompileToGlsl(const std::vector<std::uint32_t>& spirv, std::string& glsl,
                        std::string& errors) {
    HlslCrossContext context;
    spvc_compiler compiler = context.Open(spirv);
    const char* text = nullptr;
    if (!compiler || SpirvCross().spvc_compiler_compile(compiler, &text) != SPVC_SUCCESS || !text) {
        errors = context.m_kErrors;
        return false;
    }
    // The text belongs to the context, which is destroyed at the return, so it is copied out here.
    glsl = text;
    return true;
}

namespace {

// Appends to tokens, and only after the last check has passed; CompileHlsl empties it beforehand.
// Names and decorations reach the GLSL only when set before spvc_compiler_compile, so the passes
// over block, samplers, inputs and outputs come first and the edits of the text after.
bool CompileHlslAfresh(const char* source, std::size_t size, const char* entryPoint,
                       const char* profile, bool vertex, std::uint32_t version,
                       std::vector<std::uint32_t>& tokens, std::string& errors) {
    std::vector<std::uint32_t> spirv;
    if (!CompileHlslToSpirv(source, size, entryPoint, vertex, spirv, errors)) {
        return false;
    }
    HlslCrossContext context;
    spvc_compiler compiler = context.Open(spirv);
    spvc_resources resources = nullptr;
    if (!compiler ||
        SpirvCross().spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS) {
        errors = context.m_kErrors;
        return false;
    }
    TranslatedShader shader;
    shader.m_eKind = vertex ? ShaderKind::VERTEX : ShaderKind::PIXEL;
    shader.m_uiVersion = version;
    ShaderConstantTable table;
    table.m_kCreator = "lodestar hlsl";
    table.m_uiVersion = version;
    table.m_kTarget = profile;
    HlslRegisterCounters counters;

    const HlslResourceList blocks = HlslResources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    if (blocks.second > 1) {
        errors = "constant buffers other than the global constants are not supported";
        return false;
    }
    if (blocks.second == 1 && !HlslCollectBlock(compiler, blocks.first[0], vertex, shader, table,
                                                counters, errors)) {
        return false;
    }
    const HlslResourceList samplers = HlslResources(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
    for (std::size_t i = 0; i < samplers.second; ++i) {
        const spvc_reflected_resource& s = samplers.first[i];
        // A unit set in the program wins; otherwise the one after the sampler handled before is
        // taken, starting at 0.
        const std::uint32_t unit =
            SpirvCross().spvc_compiler_has_decoration(compiler, s.id, SpvDecorationBinding)
                ? SpirvCross().spvc_compiler_get_decoration(compiler, s.id, SpvDecorationBinding)
                : counters.m_auiNext[static_cast<int>(ShaderRegisterSet::SAMPLER)];
        // A sampler array takes one unit per element; each element is bound by its name.
        spvc_type type = SpirvCross().spvc_compiler_get_type_handle(compiler, s.type_id);
        std::uint32_t elements = 1;
        if (SpirvCross().spvc_type_get_num_array_dimensions(type) == 1 &&
            SpirvCross().spvc_type_array_dimension_is_literal(type, 0)) {
            elements = SpirvCross().spvc_type_get_array_dimension(type, 0);
        }
        counters.m_auiNext[static_cast<int>(ShaderRegisterSet::SAMPLER)] = unit + elements;
        // The order matters: unit >= 16 is ruled out first, since 16 - unit would wrap around in
        // unsigned arithmetic. An array of 2 at unit 14 fits, using 14 and 15; one of 3 does not,
        // as 3 > 2.
        if (unit >= 16 || elements == 0 || elements > 16 - unit) {
            errors = "sampler register out of range";
            return false;
        }
        const std::string name = s.name ? s.name : "";
        const bool array = SpirvCross().spvc_type_get_num_array_dimensions(type) > 0;
        // The translated shader lists each element, so an array s of 2 at unit 3 gives s[0] on 3
        // and s[1] on 4, while the constant table below holds one entry s with register 3 and a
        // count of 2.
        for (std::uint32_t e = 0; e < elements; ++e) {
            ShaderSampler sampler;
            sampler.m_uiUnit = unit + e;
            sampler.m_kName = array ? name + "[" + std::to_string(e) + "]" : name;
            shader.m_kSamplers.push_back(std::move(sampler));
        }
        ShaderConstantInfo info;
        info.m_kName = name;
        info.m_eRegisterSet = ShaderRegisterSet::SAMPLER;
        info.m_usRegisterIndex = static_cast<std::uint16_t>(unit);
        info.m_usRegisterCount = static_cast<std::uint16_t>(elements);
        info.m_usElements = static_cast<std::uint16_t>(elements);
        info.m_usClass = 4;
        info.m_usType = 12; // sampler2D
        table.m_kConstants.push_back(std::move(info));
    }

    const HlslResourceList inputs = HlslResources(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT);
    for (std::size_t i = 0; i < inputs.second; ++i) {
        const spvc_reflected_resource& r = inputs.first[i];
        const std::string semantic = HlslSemanticOf(compiler, r.id);
        if (vertex) {
            ShaderInput input;
            if (!HlslUsageOf(semantic, input.m_ucUsage, input.m_ucIndex)) {
                errors = "vertex input semantic not supported: " + semantic;
                return false;
            }
            // The name carries the completed semantic, so POSITION in the source becomes
            // a_POSITION0 both in the GLSL and in m_kInputs, where usage and index stand beside
            // it.
            input.m_kName = "a_" + semantic;
            SpirvCross().spvc_compiler_set_name(compiler, r.id, input.m_kName.c_str());
            shader.m_kInputs.push_back(std::move(input));
        } else if (semantic == "VPOS0" || semantic == "VFACE0") {
            // These two names are what HlslReplaceInput is given after compilation, so they must
            // stay the same in both places.
            SpirvCross().spvc_compiler_set_name(compiler, r.id,
                                                semantic == "VPOS0" ? "ls_VPOS" : "ls_VFACE");
        } else {
            // Has to match the naming of the vertex outputs below: the two programs link by name,
            // so v_TEXCOORD0 written by one is read by the other.
            SpirvCross().spvc_compiler_set_name(compiler, r.id, ("v_" + semantic).c_str());
        }
    }
    if (vertex) {
        const HlslResourceList outputs = HlslResources(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT);
        for (std::size_t i = 0; i < outputs.second; ++i) {
            const std::string semantic = HlslSemanticOf(compiler, outputs.first[i].id);
            SpirvCross().spvc_compiler_set_name(compiler, outputs.first[i].id,
                                                ("v_" + semantic).c_str());
        }
    }
    const char* text = nullptr;
    if (SpirvCross().spvc_compiler_compile(compiler, &text) != SPVC_SUCCESS || !text) {
        errors = context.m_kErrors;
        return false;
    }
    shader.m_kGlsl = text;
    if (!vertex) {
        // Direct3D 9's pixel positions name the top-left corner of the pixel, and its
        // face register is a signed float.
        HlslReplaceInput(shader.m_kGlsl, "ls_VPOS", "gl_FragCoord.xy - vec2(0.5)");
        HlslReplaceInput(shader.m_kGlsl, "ls_VFACE", "gl_FrontFacing ? 1.0 : -1.0");
    } else {
        AddShaderPositionFixup(shader.m_kGlsl);
    }
    const std::vector<std::uint32_t> ctab = WriteShaderConstantTableComment(table);
    const std::vector<std::uint32_t> glsl = WriteTranslatedShaderComment(shader);
    // Both lengths are tested before tokens is touched, so a refused program leaves nothing half
    // written.
    if (ctab.size() > 0x8000 || glsl.size() > 0x8000) {
        errors = "the compiled program is too large";
        return false;
    }
    tokens.push_back(version);
    tokens.insert(tokens.end(), ctab.begin(), ctab.end());
    tokens.insert(tokens.end(), glsl.begin(), glsl.end());
    tokens.push_back(kShaderEndToken);
    return true;
}

} // namespace

bool CompileHlsl(const char* source, std::size_t size, const char* entryPoint,
                 const char* profile, std::vector<std::uint32_t>& tokens, std::string& errors) {
    tokens.clear();
    errors.clear();
    bool vertex = true;
    std::uint32_t version = 0;
    // Comes first because it also turns away a null profile, which the cache and the compile below
    // are then handed without another test.
    if (!ParseShaderProfile(profile, vertex, version)) {
        errors = std::string("invalid shader profile ") + (profile ? profile : "(none)");
        return false;
    }
    const std::string_view text(source ? source : "", source ? size : 0);
    const std::string_view entry(entryPoint ? entryPoint : "");
    const HlslProgramCache cache = HlslProgramCache::ForUser();
    if (cache.Find(text, entry, profile, tokens)) {
        return true;
    }
    if (!CompileHlslAfresh(source, size, entryPoint, profile, vertex, version, tokens, errors)) {
        tokens.clear();
        return false;
    }
    // Only a finished program is kept, so a failing one is compiled afresh on each call and its
    // errors are reported each time.
    cache.Keep(text, entry, profile, tokens);
    return true;
}

} // namespace platform
