// Effect files (".fx") come from the shader folder: whatever the text says, the front
// end answers with plain HLSL or a reason, and an effect it accepts describes its
// parameters, annotations, techniques and passes without reading past its own tables.
// Programs are not compiled here (the HLSL compiler is far slower than the front end);
// texts that name none are built into an effect compiler and walked.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/D3DXEffect.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace effect_text_target {

namespace {

void WalkEffectValue(ID3DXBaseEffect* effect, D3DXHANDLE handle) {
    D3DXPARAMETER_DESC desc{};
    fuzzing::Check(effect->GetParameterDesc(handle, &desc) == D3D_OK && desc.Name);
    float values[64] = {};
    effect->GetFloatArray(handle, values, 64);
    effect->GetVectorArray(handle, values, 16);
    D3DMATRIX matrix{};
    effect->GetMatrix(handle, &matrix);
    const char* text = nullptr;
    effect->GetString(handle, &text);
    for (std::uint32_t a = 0; a < desc.Annotations; ++a) {
        D3DXHANDLE annotation = effect->GetAnnotation(handle, a);
        fuzzing::Check(annotation != nullptr);
        WalkEffectValue(effect, annotation);
    }
}

} // namespace

// Longest input: a large effect file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::string hlsl;
    std::string errors;
    if (!platform::ParseEffectText(text, size, hlsl, errors)) {
        fuzzing::Check(!errors.empty());
        return 0;
    }
    if (std::string(text, size).find("compile") != std::string::npos) {
        return 0;
    }
    ID3DXEffectCompiler* compiler = nullptr;
    if (D3DXCreateEffectCompiler(text, static_cast<std::uint32_t>(size), &compiler, nullptr) !=
        D3D_OK) {
        return 0;
    }
    D3DXEFFECT_DESC desc{};
    fuzzing::Check(compiler->GetDesc(&desc) == D3D_OK);
    for (std::uint32_t p = 0; p < desc.Parameters; ++p) {
        WalkEffectValue(compiler, compiler->GetParameter(nullptr, p));
    }
    fuzzing::Check(compiler->GetParameter(nullptr, desc.Parameters) == nullptr);
    for (std::uint32_t t = 0; t < desc.Techniques; ++t) {
        D3DXHANDLE technique = compiler->GetTechnique(t);
        D3DXTECHNIQUE_DESC td{};
        fuzzing::Check(compiler->GetTechniqueDesc(technique, &td) == D3D_OK);
        for (std::uint32_t a = 0; a < td.Annotations; ++a) {
            WalkEffectValue(compiler, compiler->GetAnnotation(technique, a));
        }
        for (std::uint32_t p = 0; p < td.Passes; ++p) {
            D3DXPASS_DESC pd{};
            fuzzing::Check(compiler->GetPassDesc(compiler->GetPass(technique, p), &pd) == D3D_OK);
        }
    }
    compiler->Release();
    return 0;
}

} // namespace effect_text_target
