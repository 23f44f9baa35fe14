/*
 * Holds a shader's name and implementation number, and reads and writes that pair as a geometry's
 * shader reference.
 */
#include "engine/core/NiShader.h"

#include "engine/core/NiStream.h"

NiImplementRootRTTI(NiShader);

NiShader::NiShader(const char* name, std::uint32_t implementation)
    : m_uiImplementation(implementation) {
    SetName(name);
}

// Null and empty both end as null, so callers need one test for an unnamed shader.
void NiShader::SetName(const char* name) {
    m_kName.Set(name && *name ? name : nullptr);
}

NiShaderPtr NiShader::LoadReference(NiStream& stream, bool& ok) {
    NiHeapString name;
    std::uint32_t implementation = 0;
    ok = stream.ReadCString(name) && stream.GetInputStream()->ReadUInt32(implementation);
    return ok ? new NiShader(name.Get(), implementation) : nullptr;
}

// A null shader is written as no name and 0, which LoadReference turns into an unnamed shader, not
// null.
bool NiShader::SaveReference(NiStream& stream, const NiShader* shader) {
    return stream.WriteCString(shader ? shader->GetName() : nullptr) &&
           stream.GetOutputStream()->WriteUInt32(shader ? shader->GetImplementation() : 0);
}

NiShaderLibrary::NiShaderLibrary(const char* name) {
    SetName(name);
}

void NiShaderLibrary::SetName(const char* name) {
    m_kName.Set(name && *name ? name : nullptr);
}
