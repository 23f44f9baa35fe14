#pragma once
// The engine's bases for shaders and shader libraries: geometry may be drawn with a
// named shader instead of the fixed pipeline. The renderer's shader classes and the
// shader libraries derive from them.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRTTI.h"
#include "engine/core/NiRefObject.h"

#include <cstdint>

class NiStream;

class NiShader : public NiRefObject {
    NiDeclareRootRTTI;

public:
    NiShader() = default;
    NiShader(const char* name, std::uint32_t implementation);
    ~NiShader() override = default;

    // Null when unnamed. A null or empty name leaves the shader unnamed.
    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    std::uint32_t GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(std::uint32_t implementation) { m_uiImplementation = implementation; }

    // True in the base; implementations decide.
    virtual bool IsInitialized() { return true; }

    // How geometry names its shader in a file: the name (uint32 length, characters; 0 for
    // none) and the uint32 implementation. Loading always makes a shader holding both.
    static NiPointer<NiShader> LoadReference(NiStream& stream, bool& ok);
    static bool SaveReference(NiStream& stream, const NiShader* shader);

private:
    NiHeapString m_kName;
    std::uint32_t m_uiImplementation = 0;
};

using NiShaderPtr = NiPointer<NiShader>;

class NiShaderLibrary : public NiRefObject {
public:
    explicit NiShaderLibrary(const char* name);
    ~NiShaderLibrary() override = default;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);

private:
    NiHeapString m_kName;
};

using NiShaderLibraryPtr = NiPointer<NiShaderLibrary>;
