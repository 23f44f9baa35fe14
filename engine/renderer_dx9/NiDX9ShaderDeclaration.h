#pragma once
// The Direct3D 9 shader declaration: the vertex elements built from the entries (laid
// out back to back per stream, without alignment), the device's vertex declaration made
// from them on demand, and the packing of a geometry's streams.

#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"

#include <memory>

class NiDX9ShaderDeclaration : public NiD3DShaderDeclaration {
    NiDeclareRTTI;

public:
    // Null without a renderer and device, or for more streams than the device has.
    static NiDX9ShaderDeclaration*
    Create(NiDX9Renderer* renderer, std::uint32_t maxEntriesPerStream, std::uint32_t streamCount);
    // An entry for a Direct3D usage: the input and type it carries; false for a usage
    // with no source (or a texture index above 7).
    static bool UsageToInput(std::uint32_t usage, std::uint32_t usageIndex, std::uint32_t& input,
                             std::uint32_t& type, std::uint32_t& outUsage, std::uint32_t& method);

    ~NiDX9ShaderDeclaration() override;

    // False out of range. Unchanged values change nothing; blend weights are always
    // FLOAT3. The register is not stored.
    bool SetEntry(std::uint32_t stream, std::uint32_t entry, std::uint32_t shaderRegister,
                  std::uint32_t input, std::uint32_t type, std::uint32_t usage,
                  std::uint32_t usageIndex, std::uint32_t method) override;
    // Usage and index follow from the input (0 to 14 only).
    bool SetEntry(std::uint32_t entry, std::uint32_t shaderRegister, std::uint32_t input,
                  std::uint32_t type, std::uint32_t stream) override;
    bool RemoveEntry(std::uint32_t entry, std::uint32_t stream) override;
    bool RemoveAllEntries(std::uint32_t stream) override;
    // Rebuilds when modified; the stride of the last successful build.
    std::uint32_t GetVertexStride(std::uint32_t stream) override;
    void SetSoftwareVertexProcessing(bool software) override { m_bSoftwareVB = software; }
    bool GetSoftwareVertexProcessing() const override { return m_bSoftwareVB; }
    // Packs the entries of one stream into the chip (or the locked buffer). Returns the
    // chip used, the given chip when there is nothing to pack, null on failure.
    NiVBChip* PackVertexStream(NiGeometryData* data, NiSkinInstance* skin,
                               NiSkinPartition::Partition* partition, std::uint32_t dirty,
                               NiVBChip* chip, std::uint32_t stream,
                               std::uint8_t* lockedBuffer) override;
    bool GetVertexDeclaration(IDirect3DVertexDeclaration9*& declaration,
                              std::uint32_t& streamCount) override;
    // The device's declaration (owned here), rebuilt when modified; null when no entry
    // is valid or the device refuses it (still modified then, so the next call retries).
    IDirect3DVertexDeclaration9* UpdateD3DDeclaration() override;

    const D3DVERTEXELEMENT9* GetElements() const { return m_pkElements.get(); }

private:
    NiDX9ShaderDeclaration() = default;
    void MarkModified();

    std::unique_ptr<D3DVERTEXELEMENT9[]> m_pkElements;
    IDirect3DVertexDeclaration9* m_pkD3DDecl = nullptr;
    bool m_bSoftwareVB = false;
};

NiSmartPointer(NiDX9ShaderDeclaration);
