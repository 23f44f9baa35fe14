// Effect files (".fx") come from the shader folder, and the engine reads what the effect
// front end makes of them: whatever the text, compiling the file either fails (reported
// through the shader factory) or gives a file whose parameters are sorted into their kinds
// and whose techniques, grouped into sets by shader name and implementation, make their
// engine shaders on the device or refuse to, without reading past the effect's tables.
//
// Input: one byte (bit 0: compiled for the device of the recording null renderer, else
// with the effect compiler before a renderer exists, as the start-up does), then the file.
// The compiled-program cache lives in the run's private folder, so programs that an input
// leaves unchanged are not compiled again.

#include "engine/core/NiShaderFactory.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectParser.h"
#include "engine/shaders/NiD3DXEffectTechnique.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace effect_files_target {

namespace {

using fuzzing::Check;

std::uint32_t SilentEffectError(const char*, std::uint32_t, std::uint32_t) {
    return 0;
}

void WalkEffectFile(NiD3DXEffectFile& file, NiDX9Renderer* renderer) {
    for (const auto& parameter : file.GetParameters()) {
        Check(parameter != nullptr && file.GetParameter(parameter->GetName()) != nullptr);
        Check(parameter->GetKind() <= NID3DXEFFECTPARAM_ARRAY);
    }
    for (NiD3DXEffectTechnique* technique : file.GetTechniques()) {
        Check(technique != nullptr && technique->GetFile() == &file);
        const char* set =
            technique->GetShaderName() ? technique->GetShaderName() : technique->GetTechniqueName();
        Check(file.GetTechniqueSet(set) != nullptr);
        file.GetTechnique(set, technique->GetImplementation());
        file.GetTechnique(set, 0xFFFFFFFFu);
        for (std::uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
            technique->HasVertexShaderInPass(pass);
        }
        if (renderer) {
            file.GetShader(renderer, set, technique->GetImplementation());
        }
    }
    if (renderer) {
        file.OnLostDevice();
        file.OnResetDevice();
    }
}

} // namespace

// Longest input: a large effect file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NiDX9Renderer* const renderer = [] {
        setenv("XDG_CACHE_HOME", (fuzzing::PrivateFolder() / "cache").string().c_str(), 1);
        NiDX9Renderer* made = fuzzing::NullRenderer("modern");
        NiShaderFactory::SetErrorCallback(&SilentEffectError);
        return made;
    }();
    if (size == 0) {
        return 0;
    }
    const bool onDevice = (data[0] & 1) != 0;
    NiD3DXEffectFactory::SetRenderer(onDevice ? renderer : nullptr);
    const auto path = fuzzing::PrivateDataRoot() / "shader" / "Fuzz.fx";
    fuzzing::WriteFile(path, data + 1, size - 1);

    NiD3DXEffectFile* compiled = nullptr;
    if (!NiD3DXEffectFactory::CompileEffectFile(path.string().c_str(), compiled)) {
        Check(compiled == nullptr);
        return 0;
    }
    Check(compiled != nullptr);
    std::unique_ptr<NiD3DXEffectFile> file(compiled);
    WalkEffectFile(*file, onDevice ? renderer : nullptr);
    return 0;
}

} // namespace effect_files_target
