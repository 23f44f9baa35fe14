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

    // The number of passes when consecutive geometry drawn at once with this shader may
    // be drawn pass-major (every geometry's first pass, then every geometry's second...)
    // with the same picture: every pass writes depth behind a less or less-equal test and
    // none blends. 0 (the base) when the shader's passes must stay together.
    virtual std::uint32_t GetPassMajorPassCount() { return 0; }
    // The passes the next draws with this shader carry out: `count` passes from `first`
    // (passes past the shader's last are not drawn). A count of 0 means every pass again.
    virtual void SetPassWindow(std::uint32_t /*first*/, std::uint32_t /*count*/) {}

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
