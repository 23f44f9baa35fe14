// Shader assembly comes from program files (".vsh", ".psh"): whatever the text says, the
// assembler answers with byte code or messages, and byte code it makes translates or is
// refused with a reason. The library runs in the shader translator's process: a text it
// crashes on is refused, and this process goes on.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ShaderTranslator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shader_assembly_target {

// Longest input: the assembly text of large shader programs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Every input is new: nothing is kept in a cache.
    platform::SetShaderTranslationCacheFolder("");
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::vector<std::uint32_t> tokens;
    std::string errors;
    if (!platform::AssembleShader(reinterpret_cast<const char*>(data), size, tokens, errors)) {
        fuzzing::Check(!errors.empty());
        return 0;
    }
    fuzzing::Check(tokens.size() >= 2);
    platform::TranslatedShader shader;
    std::string error;
    if (!platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) {
        fuzzing::Check(!error.empty());
    }
    return 0;
}

} // namespace shader_assembly_target
