// Shader byte code comes from program files (".vso", ".pso") and from compiled programs:
// whatever it holds, the translation for the OpenGL device and the constant-table reader
// answer without reading past the code.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslator.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace shader_bytecode_target {

// Longest input: the byte code of large shader programs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Every input is new: nothing is kept in a cache.
    platform::SetShaderTranslationCacheFolder("");
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Exactly the tokens the input holds, so that a read past them is caught.
    std::vector<std::uint32_t> tokens(size / 4);
    if (!tokens.empty()) {
        std::memcpy(tokens.data(), data, tokens.size() * 4);
    }
    platform::TranslatedShader shader;
    std::string error;
    if (platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) {
        fuzzing::Check(!shader.m_kGlsl.empty());
    } else {
        fuzzing::Check(!error.empty());
    }
    platform::ShaderConstantTable table;
    platform::ReadShaderConstantTable(tokens.data(), tokens.size(), table, error);
    // The same bytes taken as a table's payload.
    platform::ReadShaderConstantTable(data, size, table, error);
    return 0;
}

} // namespace shader_bytecode_target
