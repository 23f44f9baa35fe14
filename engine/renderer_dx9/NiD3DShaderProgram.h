#pragma once
// Shader programs: one compiled vertex or pixel program with its byte code, its names and
// the means to write constants into its registers. Assembly and byte-code programs
// place each constant at the register its map entry names; HLSL programs keep the
// compiler's constant table and place constants by variable name, where the compiler
// put them. Every constant write goes through the renderer's shader constant manager,
// except SetMatrixArray of HLSL tables, which writes the device directly.
//
// A program is built by a creator (NiD3DShaderProgramCreator) with the renderer the
// creators are bound to; the passes hold it, and the program factory caches it by name
// until it is destroyed.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>
#include <string>

class ID3DXConstantTable;
class NiD3DShaderConstantMapEntry;
class NiD3DShaderDeclaration;
class NiD3DShaderProgramCreator;
class NiDX9Renderer;
class NiDX9RenderState;

class NiD3DShaderProgram : public NiRefObject {
public:
    ~NiD3DShaderProgram() override;
    NiD3DShaderProgram(const NiD3DShaderProgram&) = delete;
    NiD3DShaderProgram& operator=(const NiD3DShaderProgram&) = delete;

    // The name is the program's key in the factory's cache; null when unnamed. Setters
    // copy; a null or empty text clears.
    virtual const char* GetName() const { return TextOrNull(m_kName); }
    virtual void SetName(const char* name) { m_kName = name ? name : ""; }
    // The file name exactly as the creator was given it; null for programs made from
    // memory.
    virtual const char* GetProgramFileName() const { return TextOrNull(m_kProgramFileName); }
    virtual void SetProgramFileName(const char* name) { m_kProgramFileName = name ? name : ""; }
    virtual std::uint32_t GetCodeSize() const { return m_uiCodeSize; }
    virtual const void* GetCode() const { return m_pkCode.get(); }
    // The program takes the block.
    virtual void SetCode(std::uint32_t size, std::unique_ptr<std::uint8_t[]> code);
    virtual NiD3DShaderProgramCreator* GetCreator() const { return m_pkCreator; }
    virtual void SetCreator(NiD3DShaderProgramCreator* creator) { m_pkCreator = creator; }

    // Constant writes (true when every register write succeeded). Null data means the
    // entry's own data; a count of 0 the entry's register count. Vertex programs answer
    // the vertex pair, pixel programs the pixel pair; the other pair is false.
    virtual bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry*, const void*,
                                         std::uint32_t) {
        return false;
    }
    // The bone palette: element indices[i] of `data` (registersPerElement registers
    // each) goes to the entry's register + i x registersPerElement.
    virtual bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry*, const void*,
                                              std::uint32_t, std::uint32_t,
                                              const std::uint16_t*) {
        return false;
    }
    virtual bool SetPixelShaderConstant(NiD3DShaderConstantMapEntry*, const void*, std::uint32_t) {
        return false;
    }
    virtual bool SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry*, const void*,
                                             std::uint32_t, std::uint32_t,
                                             const std::uint16_t*) {
        return false;
    }

    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    NiDX9RenderState* GetD3DRenderState() const { return m_pkD3DRenderState; }

protected:
    // Bound to the creators' renderer of the moment.
    NiD3DShaderProgram();
    static const char* TextOrNull(const std::string& text) {
        return text.empty() ? nullptr : text.c_str();
    }
    // The write path of assembly and byte-code programs (vertex or pixel registers).
    bool SetRegisterConstant(bool vertex, NiD3DShaderConstantMapEntry* entry, const void* data,
                             std::uint32_t registerCount);
    bool SetRegisterConstantArray(bool vertex, NiD3DShaderConstantMapEntry* entry,
                                  const void* data, std::uint32_t count,
                                  std::uint32_t registersPerElement,
                                  const std::uint16_t* indices);
    // The write path of HLSL programs, through the constant table.
    bool SetTableConstant(bool vertex, ID3DXConstantTable* table, const char* method,
                          NiD3DShaderConstantMapEntry* entry, const void* data);
    bool SetTableConstantArray(bool vertex, ID3DXConstantTable* table, const char* method,
                               NiD3DShaderConstantMapEntry* entry, const void* data,
                               std::uint32_t count, std::uint32_t registersPerElement,
                               const std::uint16_t* indices, bool boneMatrices);

    std::string m_kName;
    std::string m_kProgramFileName;
    std::uint32_t m_uiCodeSize = 0;
    std::unique_ptr<std::uint8_t[]> m_pkCode;
    NiD3DShaderProgramCreator* m_pkCreator = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr; // one reference held
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderState* m_pkD3DRenderState = nullptr;
};

class NiD3DVertexShader : public NiD3DShaderProgram {
public:
    NiD3DVertexShader() = default;
    // Leaves the factory's cache, releases its device objects.
    ~NiD3DVertexShader() override;

    bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry* entry, const void* data,
                                 std::uint32_t registerCount) override;
    bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* entry, const void* data,
                                      std::uint32_t count, std::uint32_t registersPerElement,
                                      const std::uint16_t* indices) override;

    virtual std::uint32_t GetUsage() const { return m_uiUsage; }
    virtual void SetUsage(std::uint32_t usage) { m_uiUsage = usage; }
    virtual IDirect3DVertexShader9* GetShaderHandle() const { return m_pkShaderHandle; }
    // Holds one reference (the previous handle is released).
    virtual void SetShaderHandle(IDirect3DVertexShader9* handle);
    // The declaration the program was made for (not owned).
    virtual NiD3DShaderDeclaration* GetVertexDeclaration() const { return m_pkVertexDeclaration; }
    virtual void SetVertexDeclaration(NiD3DShaderDeclaration* declaration) {
        m_pkVertexDeclaration = declaration;
    }
    virtual bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }
    virtual void SetSoftwareVertexProcessing(bool software) {
        m_bSoftwareVertexProcessing = software;
    }
    // Lets go of the device object (nothing without one); the code stays.
    virtual void DestroyRendererData();
    // Asks the program factory to make the device object again.
    virtual bool RecreateRendererData();

protected:
    bool m_bSoftwareVertexProcessing = false;
    std::uint32_t m_uiUsage = 0;
    IDirect3DVertexShader9* m_pkShaderHandle = nullptr;
    NiD3DShaderDeclaration* m_pkVertexDeclaration = nullptr;
};

class NiD3DHLSLVertexShader : public NiD3DVertexShader {
public:
    NiD3DHLSLVertexShader() = default;
    ~NiD3DHLSLVertexShader() override;

    bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry* entry, const void* data,
                                 std::uint32_t registerCount) override;
    bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* entry, const void* data,
                                      std::uint32_t count, std::uint32_t registersPerElement,
                                      const std::uint16_t* indices) override;
    void DestroyRendererData() override;

    virtual const char* GetEntryPoint() const { return TextOrNull(m_kEntryPoint); }
    virtual void SetEntryPoint(const char* entryPoint);
    virtual const char* GetShaderTarget() const { return TextOrNull(m_kShaderTarget); }
    virtual void SetShaderTarget(const char* target);
    virtual ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    // References the new table, releases the old one.
    virtual void SetConstantTable(ID3DXConstantTable* table);

protected:
    std::string m_kEntryPoint;
    std::string m_kShaderTarget;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};

class NiD3DPixelShader : public NiD3DShaderProgram {
public:
    NiD3DPixelShader() = default;
    ~NiD3DPixelShader() override;

    bool SetPixelShaderConstant(NiD3DShaderConstantMapEntry* entry, const void* data,
                                std::uint32_t registerCount) override;
    bool SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* entry, const void* data,
                                     std::uint32_t count, std::uint32_t registersPerElement,
                                     const std::uint16_t* indices) override;

    virtual IDirect3DPixelShader9* GetShaderHandle() const { return m_pkShaderHandle; }
    virtual void SetShaderHandle(IDirect3DPixelShader9* handle);
    virtual void DestroyRendererData();
    virtual bool RecreateRendererData();

protected:
    IDirect3DPixelShader9* m_pkShaderHandle = nullptr;
};

class NiD3DHLSLPixelShader : public NiD3DPixelShader {
public:
    NiD3DHLSLPixelShader() = default;
    ~NiD3DHLSLPixelShader() override;

    bool SetPixelShaderConstant(NiD3DShaderConstantMapEntry* entry, const void* data,
                                std::uint32_t registerCount) override;
    bool SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* entry, const void* data,
                                     std::uint32_t count, std::uint32_t registersPerElement,
                                     const std::uint16_t* indices) override;
    void DestroyRendererData() override;

    virtual const char* GetEntryPoint() const { return TextOrNull(m_kEntryPoint); }
    virtual void SetEntryPoint(const char* entryPoint);
    virtual const char* GetShaderTarget() const { return TextOrNull(m_kShaderTarget); }
    virtual void SetShaderTarget(const char* target);
    virtual ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    virtual void SetConstantTable(ID3DXConstantTable* table);

protected:
    std::string m_kEntryPoint;
    std::string m_kShaderTarget;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};

using NiD3DShaderProgramPtr = NiPointer<NiD3DShaderProgram>;
using NiD3DVertexShaderPtr = NiPointer<NiD3DVertexShader>;
using NiD3DPixelShaderPtr = NiPointer<NiD3DPixelShader>;
