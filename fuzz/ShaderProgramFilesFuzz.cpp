// Shader program files (assembly ".vsh"/".psh", byte code ".vso"/".pso") come from the
// shader folder: whatever a file holds, its creator either refuses it (reported through
// the shader factory) or reads its code, one byte block of the size it reports, and the
// program factory makes a vertex or pixel program of it on the device, or refuses it,
// without reading outside the file.
//
// Input: one byte choosing the file's kind (0 ".vsh", 1 ".psh", 2 ".vso", 3 ".pso"), then
// the file. Programs are made on the recording null device.

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using fuzzing::Check;

const char* const kProgramFiles[] = {"Fuzz.vsh", "Fuzz.psh", "Fuzz.vso", "Fuzz.pso"};

std::uint32_t SilentShaderError(const char*, std::uint32_t, std::uint32_t) {
    return 0;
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
        const auto folder = fuzzing::PrivateDataRoot() / "shader";
        std::filesystem::create_directories(folder);
        NiD3DShaderProgramFactory::SetProgramDirectory(folder.string().c_str());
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
        }
    } else {
        NiD3DPixelShaderPtr program =
            NiD3DShaderProgramFactory::CreatePixelShaderFromFile(file, "Fuzz", nullptr, nullptr);
        if (program) {
            NiD3DShaderProgramFactory::RecreatePixelShader(program);
        }
    }
    return 0;
}
