#pragma once
// Vertex and pixel shader programs as the passes hold them: a device program object
// with a plain reference count on the program record. Only what the passes need is
// here: the device handle, the software-vertex-processing flag and the two device
// hooks run around a device loss.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/D3D9Interfaces.h"

#include <string>

class NiD3DShaderProgramCreator;

class NiD3DShaderProgram : public NiRefObject {
public:
    NiD3DShaderProgram() = default;
    ~NiD3DShaderProgram() override = default;
    NiD3DShaderProgram(const NiD3DShaderProgram&) = delete;
    NiD3DShaderProgram& operator=(const NiD3DShaderProgram&) = delete;

    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool software) { m_bSoftwareVP = software; }

    // The program's name is its key in the program factory's cache (null when unnamed).
    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* name) { m_kName = name ? name : ""; }
    NiD3DShaderProgramCreator* GetCreator() const { return m_pkCreator; }
    void SetCreator(NiD3DShaderProgramCreator* creator) { m_pkCreator = creator; }

    // Lets go of the device object (device lost); made again by RecreateRendererData.
    virtual void DestroyRendererData() {}
    virtual void RecreateRendererData() {}

private:
    bool m_bSoftwareVP = false;
    std::string m_kName;
    NiD3DShaderProgramCreator* m_pkCreator = nullptr;
};

class NiD3DVertexShader : public NiD3DShaderProgram {
public:
    NiD3DVertexShader() = default;
    // Leaves the program factory's cache, then lets go of the device object.
    ~NiD3DVertexShader() override;
    IDirect3DVertexShader9* GetShaderHandle() const { return m_pkShader; }
    // Holds one device reference.
    void SetShaderHandle(IDirect3DVertexShader9* shader);
    void DestroyRendererData() override { SetShaderHandle(nullptr); }
    // Asks the program factory to make the device object again from the program's code.
    void RecreateRendererData() override;

private:
    IDirect3DVertexShader9* m_pkShader = nullptr;
};

class NiD3DPixelShader : public NiD3DShaderProgram {
public:
    NiD3DPixelShader() = default;
    ~NiD3DPixelShader() override;
    IDirect3DPixelShader9* GetShaderHandle() const { return m_pkShader; }
    void SetShaderHandle(IDirect3DPixelShader9* shader);
    void DestroyRendererData() override { SetShaderHandle(nullptr); }
    void RecreateRendererData() override;

private:
    IDirect3DPixelShader9* m_pkShader = nullptr;
};

using NiD3DVertexShaderPtr = NiPointer<NiD3DVertexShader>;
using NiD3DPixelShaderPtr = NiPointer<NiD3DPixelShader>;
