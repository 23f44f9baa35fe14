// Shader program files (assembly ".vsh"/".psh", byte code ".vso"/".pso") come from the
// shader folder: whatever a file holds, its creator either refuses it (reported through
// the shader factory) or reads its code (assembling the assembly), one byte block of the
// size it reports, and the program factory makes a vertex or pixel program of it on the
// device, or refuses it, without reading outside the file.
//
// Input: one byte choosing the file's kind (0 ".vsh", 1 ".psh", 2 ".vso", 3 ".pso"), then
// the file, written as "shader\Fuzz.<kind>" of the data folder, the folder the client
// names to the factory. Programs are made on the recording null device, which keeps
// their code as it is; the code of a program made then goes through what the OpenGL
// device does with it (its translation and the constant table it reads).

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"
#include "platform/ShaderConstantTable.h"
#include "platform/ShaderTranslator.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace shader_program_files_target {

namespace {

using fuzzing::Check;

const char* const kProgramFiles[] = {"Fuzz.vsh", "Fuzz.psh", "Fuzz.vso", "Fuzz.pso"};

std::uint32_t SilentShaderError(const char*, std::uint32_t, std::uint32_t) {
    return 0;
}

// The program's code as the OpenGL device takes it: whole tokens, translated, with its
// constant table read; either answers or says why not.
void TranslateAsTheDeviceDoes(const NiD3DShaderProgram& program) {
    std::vector<std::uint32_t> tokens(program.GetCodeSize() / 4);
    if (!tokens.empty()) {
        std::memcpy(tokens.data(), program.GetCode(), tokens.size() * 4);
    }
    platform::TranslatedShader shader;
    std::string error;
    if (platform::TranslateShader(tokens.data(), tokens.size(), shader, error)) {
        Check(!shader.m_kGlsl.empty());
    } else {
        Check(!error.empty());
    }
    platform::ShaderConstantTable table;
    platform::ReadShaderConstantTable(tokens.data(), tokens.size(), table, error);
}

} // namespace

// Longest input: a long assembly program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        fuzzing::NullRenderer("modern");
        NiShaderFactory::SetErrorCallback(&SilentShaderError);
        std::filesystem::create_directories(fuzzing::PrivateDataRoot() / "shader");
        NiD3DShaderProgramFactory::SetProgramDirectory("shader\\");
        // Every program is new: nothing is kept in the translation cache.
        platform::SetShaderTranslationCacheFolder("");
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t kind = data[0] % 4;
    const char* file = kProgramFiles[kind];
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "shader" / file, data + 1, size - 1);

    auto* creator = dynamic_cast<NiD3DShaderProgramCreatorAsm*>(
        NiD3DShaderProgramFactory::FindCreatorForFile(file));
    Check(creator != nullptr);
    std::unique_ptr<std::uint8_t[]> code;
    std::uint32_t codeSize = 0;
    if (creator->LoadShaderCodeFromFile(file, code, codeSize)) {
        Check(code != nullptr && codeSize > 0);
        if (kind >= 2) {
            Check(codeSize == size - 1);
        }
        volatile std::uint8_t last = code[codeSize - 1];
        (void)last;
    }

    if (kind % 2 == 0) {
        NiD3DVertexShaderPtr program = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
            file, "Fuzz", nullptr, nullptr, nullptr, 0, false);
        if (program) {
            NiD3DShaderProgramFactory::RecreateVertexShader(program);
            TranslateAsTheDeviceDoes(*program);
        }
    } else {
        NiD3DPixelShaderPtr program =
            NiD3DShaderProgramFactory::CreatePixelShaderFromFile(file, "Fuzz", nullptr, nullptr);
        if (program) {
            NiD3DShaderProgramFactory::RecreatePixelShader(program);
            TranslateAsTheDeviceDoes(*program);
        }
    }
    return 0;
}

} // namespace shader_program_files_target
