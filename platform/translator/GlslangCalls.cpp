#include "platform/translator/GlslangCalls.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cstring>
#include <limits>

namespace platform {
namespace {

// Where glslang numbers the constant block while it gives samplers their units.
constexpr unsigned kHlslBlockBindingShift = 64;

// glslang builds its tables of built-in names once per process; the translator keeps
// them for every program after its first.
void StartGlslang() {
    static const bool started = glslang::InitializeProcess();
    (void)started;
}

} // namespace

bool CompileHlslWithGlslang(std::string_view source, const std::string& entryPoint, bool vertex,
                            std::vector<std::uint32_t>& spirv, std::string& errors) {
    spirv.clear();
    if (source.empty() ||
        source.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        errors = "no shader source";
        return false;
    }
    StartGlslang();
    const EShLanguage stage = vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(stage);
    const char* strings[] = {source.data()};
    const int lengths[] = {static_cast<int>(source.size())};
    shader.setStringsWithLengths(strings, lengths, 1);
    shader.setEntryPoint(entryPoint.c_str());
    shader.setSourceEntryPoint(entryPoint.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    // Samplers without a register() get the lowest units the others leave free (as
    // Direct3D's compiler gives them), instead of all sharing the first; the constant
    // block is kept out of the samplers' numbering.
    shader.setAutoMapBindings(true);
    shader.setShiftUboBinding(kHlslBlockBindingShift);
    if (vertex) {
        // Direct3D 9's vertex position output is the clip-space position.
        shader.setPreamble("#define POSITION SV_Position\n");
    }
    const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules |
                                                   EShMsgReadHlsl | EShMsgHlslDX9Compatible);
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        errors = shader.getInfoLog();
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    // glslang only warns about a missing entry point; the program would be empty.
    if (!program.link(messages) || !program.getIntermediate(stage) ||
        std::strstr(program.getInfoLog(), "Entry point not found") || !program.mapIO()) {
        errors = program.getInfoLog();
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(stage), spirv, &logger, &options);
    if (spirv.empty()) {
        errors = logger.getAllMessages();
        return false;
    }
    return true;
}

} // namespace platform
