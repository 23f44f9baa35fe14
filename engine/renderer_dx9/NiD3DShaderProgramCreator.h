#pragma once
// Creators turn a program file or buffer into a vertex or pixel program; the program
// factory picks one by the file's extension. One instance of each kind lives from the
// renderer library's start-up to its shut-down. The base makes nothing; the assembly,
// byte-code and HLSL creators are registered by the library but do not compile yet, so
// they answer like the base until their compilers exist.

#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include <cstdint>

class NiD3DShaderDeclaration;

class NiD3DShaderProgramCreator {
public:
    NiD3DShaderProgramCreator() = default;
    virtual ~NiD3DShaderProgramCreator() = default;
    NiD3DShaderProgramCreator(const NiD3DShaderProgramCreator&) = delete;
    NiD3DShaderProgramCreator& operator=(const NiD3DShaderProgramCreator&) = delete;

    virtual std::uint32_t GetShaderFlags() const { return m_uiShaderFlags; }
    virtual void SetShaderFlags(std::uint32_t flags) { m_uiShaderFlags = flags; }

    virtual NiD3DVertexShader* CreateVertexShaderFromFile(const char*, const char*, const char*,
                                                          const char*, NiD3DShaderDeclaration*,
                                                          std::uint32_t, bool) {
        return nullptr;
    }
    virtual NiD3DVertexShader* CreateVertexShaderFromBuffer(const void*, std::uint32_t, const char*,
                                                            const char*, const char*,
                                                            NiD3DShaderDeclaration*, std::uint32_t,
                                                            bool) {
        return nullptr;
    }
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char*, const char*, const char*,
                                                        const char*) {
        return nullptr;
    }
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void*, std::uint32_t, const char*,
                                                          const char*, const char*) {
        return nullptr;
    }
    virtual bool RecreateVertexShader(NiD3DVertexShader*) { return false; }
    virtual bool RecreatePixelShader(NiD3DPixelShader*) { return false; }

protected:
    std::uint32_t m_uiShaderFlags = 0;
};

// Assembly sources ("vsh", "psh").
class NiD3DShaderProgramCreatorAsm : public NiD3DShaderProgramCreator {};
// Compiled byte code ("vso", "pso").
class NiD3DShaderProgramCreatorObj : public NiD3DShaderProgramCreatorAsm {};
// HLSL sources ("hlsl").
class NiD3DShaderProgramCreatorHLSL : public NiD3DShaderProgramCreator {};
