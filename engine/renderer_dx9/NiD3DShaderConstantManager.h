#pragma once
// Shadow copies of the device's shader constant registers. Shader programs and the effect
// state manager write their constants here; each kind (vertex/pixel x float/integer/
// boolean) remembers the one range written since the last upload, and a commit, once per
// draw, uploads every such range with one device call.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <vector>

class NiDX9Renderer;

class NiD3DShaderConstantManager : public NiRefObject {
public:
    // The six register files, in the order of the shadow buffers.
    enum Kind : std::uint32_t {
        VERTEX_FLOAT = 0,
        PIXEL_FLOAT = 1,
        VERTEX_INT = 2,
        PIXEL_INT = 3,
        VERTEX_BOOL = 4,
        PIXEL_BOOL = 5,
        KIND_COUNT = 6,
    };

    ~NiD3DShaderConstantManager() override;

    // Each writes `count` registers from `first` (float and integer registers are four
    // values each, boolean registers one) into the current copy, first saving the values
    // they replace when asked. False, with nothing changed, past the kind's capacity.
    bool SetVertexShaderConstantF(std::uint32_t first, const float* data, std::uint32_t count,
                                  bool save = false);
    bool SetPixelShaderConstantF(std::uint32_t first, const float* data, std::uint32_t count,
                                 bool save = false);
    bool SetVertexShaderConstantI(std::uint32_t first, const std::int32_t* data,
                                  std::uint32_t count, bool save = false);
    bool SetPixelShaderConstantI(std::uint32_t first, const std::int32_t* data, std::uint32_t count,
                                 bool save = false);
    bool SetVertexShaderConstantB(std::uint32_t first, const std::int32_t* data,
                                  std::uint32_t count, bool save = false);
    bool SetPixelShaderConstantB(std::uint32_t first, const std::int32_t* data, std::uint32_t count,
                                 bool save = false);

    // Uploads the written ranges (nothing in this base).
    virtual void CommitShaderConstants() {}

    std::uint32_t GetCapacity(Kind kind) const { return m_akFiles[kind].m_uiCapacity; }
    // The current and saved values of one register (four words; a boolean register uses
    // only the first). Null past the capacity.
    const std::uint32_t* GetCurrent(Kind kind, std::uint32_t reg) const;
    const std::uint32_t* GetSaved(Kind kind, std::uint32_t reg) const;
    // The range written since the last commit: [first, end), empty when first >= end.
    std::uint32_t GetDirtyFirst(Kind kind) const { return m_akFiles[kind].m_uiFirst; }
    std::uint32_t GetDirtyEnd(Kind kind) const { return m_akFiles[kind].m_uiEnd; }
    bool UsesSoftwareConstants() const { return m_bSoftwareConstants; }

protected:
    struct RegisterFile {
        std::uint32_t m_uiCapacity = 0;
        std::uint32_t m_uiWords = 0; // 32-bit words per register: 4, or 1 for booleans
        std::vector<std::uint32_t> m_kCurrent;
        std::vector<std::uint32_t> m_kSaved;
        std::uint32_t m_uiFirst = 0;
        std::uint32_t m_uiEnd = 0;
        bool IsDirty() const { return m_uiFirst < m_uiEnd; }
        void ResetRange() {
            m_uiFirst = m_uiCapacity;
            m_uiEnd = 0;
        }
    };

    NiD3DShaderConstantManager(NiDX9Renderer* renderer, IDirect3DDevice9* device);
    // Sizes one register file (zero-filled current and saved copies).
    void Allocate(Kind kind, std::uint32_t capacity);
    bool Write(Kind kind, std::uint32_t first, const void* data, std::uint32_t count, bool save);

    RegisterFile m_akFiles[KIND_COUNT];
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    bool m_bSoftwareConstants = false;
};

class NiDX9ShaderConstantManager : public NiD3DShaderConstantManager {
public:
    // Capacities from the device's shader versions and constant counts.
    static NiDX9ShaderConstantManager* Create(NiDX9Renderer* renderer, const D3DCAPS9& caps);

    // One device call per written kind (vertex float, pixel float, vertex boolean, pixel
    // boolean, vertex integer, pixel integer), then every range is empty again. Vertex
    // float writes held in software constants are dropped while hardware vertex
    // processing is in force.
    void CommitShaderConstants() override;

protected:
    NiDX9ShaderConstantManager(NiDX9Renderer* renderer, IDirect3DDevice9* device)
        : NiD3DShaderConstantManager(renderer, device) {}
};

NiSmartPointer(NiD3DShaderConstantManager);
NiSmartPointer(NiDX9ShaderConstantManager);
