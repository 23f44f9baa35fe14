#pragma once
// A shader declaration: which vertex data a shader wants, in which vertex streams, in
// which element types and with which usages. Each entry names its source in the
// geometry (positions, normals, colours, texture sets, tangents, binormals, a skin
// partition's blend weights and indices, or an additional-data stream) and the packer
// converts the source element by element into the entry's type through a table of
// conversion functions indexed by (output type, source data type), dispatched once per
// entry. The Direct3D side (elements, the device's declaration) is NiDX9ShaderDeclaration.

#include "engine/core/NiObject.h"
#include "engine/core/NiTArray.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>

class NiDX9Renderer;
class NiGeometryData;
class NiSkinInstance;
class NiVBChip;

class NiD3DShaderDeclaration : public NiObject {
    NiDeclareRTTI;

public:
    // What an entry carries.
    enum VertexInput : std::uint32_t {
        IP_POSITION = 0,
        IP_BLENDWEIGHTS = 1,
        IP_BLENDINDICES = 2,
        IP_NORMAL = 3,
        IP_COLOR = 4,
        IP_TEXCOORD0 = 5,
        IP_TEXCOORD1 = 6,
        IP_TEXCOORD2 = 7,
        IP_TEXCOORD3 = 8,
        IP_TEXCOORD4 = 9,
        IP_TEXCOORD5 = 10,
        IP_TEXCOORD6 = 11,
        IP_TEXCOORD7 = 12,
        IP_TANGENT = 13,
        IP_BINORMAL = 14,
        // Stream n of the geometry's additional data: IP_EXTRA_DATA | n.
        IP_EXTRA_DATA = 0x80000000,
        IP_NONE = 0xFFFFFFFF,
    };
    // Element types, numbered like Direct3D's declaration types; 17 is none.
    enum ShaderParameterType : std::uint32_t {
        SPTYPE_FLOAT1 = 0,
        SPTYPE_FLOAT2 = 1,
        SPTYPE_FLOAT3 = 2,
        SPTYPE_FLOAT4 = 3,
        SPTYPE_UBYTECOLOR = 4,
        SPTYPE_UBYTE4 = 5,
        SPTYPE_SHORT2 = 6,
        SPTYPE_SHORT4 = 7,
        SPTYPE_NORMUBYTE4 = 8,
        SPTYPE_NORMSHORT2 = 9,
        SPTYPE_NORMSHORT4 = 10,
        SPTYPE_NORMUSHORT2 = 11,
        SPTYPE_NORMUSHORT4 = 12,
        SPTYPE_UDEC3 = 13,
        SPTYPE_NORMDEC3 = 14,
        SPTYPE_FLOAT16_2 = 15,
        SPTYPE_FLOAT16_4 = 16,
        SPTYPE_NONE = 17,
        SPTYPE_COUNT = 18,
    };
    // What a source array holds; the component count is the position in the group of 4.
    enum SourceDataType : std::uint32_t {
        SDT_NONE = 0,
        SDT_FLOAT1 = 1,
        SDT_FLOAT2,
        SDT_FLOAT3,
        SDT_FLOAT4,
        SDT_INT32_1 = 5,
        SDT_INT32_2,
        SDT_INT32_3,
        SDT_INT32_4,
        SDT_UINT32_1 = 9,
        SDT_UINT32_2,
        SDT_UINT32_3,
        SDT_UINT32_4,
        SDT_INT16_1 = 13,
        SDT_INT16_2,
        SDT_INT16_3,
        SDT_INT16_4,
        SDT_UINT16_1 = 17,
        SDT_UINT16_2,
        SDT_UINT16_3,
        SDT_UINT16_4,
        SDT_INT8_1 = 21,
        SDT_INT8_2,
        SDT_INT8_3,
        SDT_INT8_4,
        SDT_UINT8_1 = 25,
        SDT_UINT8_2,
        SDT_UINT8_3,
        SDT_UINT8_4,
        SDT_BLEND1 = 29,
        SDT_BLEND2,
        SDT_BLEND3,
        SDT_BLEND4,
        SDT_COUNT = 33,
    };
    static constexpr std::uint32_t PACKER_SLOTS = 38;

    // The geometry data's change marks PackVertexStream reads.
    static constexpr std::uint32_t DIRTY_POSITIONS = 0x1;
    static constexpr std::uint32_t DIRTY_NORMALS = 0x2;
    static constexpr std::uint32_t DIRTY_COLORS = 0x4;
    static constexpr std::uint32_t DIRTY_TEXCOORDS = 0x8;
    static constexpr std::uint32_t DIRTY_ALL = 0xFFF;

    struct ShaderRegisterEntry {
        std::uint32_t m_uiRegister = 0;
        std::uint32_t m_uiPackingOffset = 0;
        std::uint32_t m_eInput = IP_NONE;
        std::uint32_t m_eType = SPTYPE_NONE;
        std::uint32_t m_eMethod = 0;
        std::uint32_t m_eUsage = 0;
        std::uint32_t m_uiUsageIndex = 0;

        bool IsValid() const { return m_eInput != IP_NONE && m_eType != SPTYPE_NONE; }
    };

    struct StreamDesc {
        bool m_bInUse = false;
        std::unique_ptr<ShaderRegisterEntry[]> m_pkEntries;
        std::uint32_t m_uiStride = 0;
    };

    // What a conversion function is handed.
    struct PackingParameters {
        std::uint32_t m_eOutputType = SPTYPE_NONE;
        std::uint32_t m_eSourceType = SDT_NONE;
        std::uint16_t m_usVertexCount = 0;
        const std::uint16_t* m_pusVertexMap = nullptr;
        const void* m_pvSource = nullptr;
        std::uint32_t m_uiSourceSize = 0;
        std::uint32_t m_uiSourceStride = 0;
        std::uint32_t m_uiOutputSize = 0;
        std::uint32_t m_uiOutputStride = 0;
        void* m_pvDestination = nullptr;
    };
    // Returns the bytes written (vertex count x output size, 0 when nothing was).
    using PackFunction = std::uint32_t (*)(PackingParameters& parameters);

    struct NiPackerEntry {
        std::uint32_t m_eOutputType = SPTYPE_NONE;
        NiTArray<PackFunction> m_kPackers{PACKER_SLOTS, 0};
    };

    // The conversion and size tables: built once (nothing when complete), freed at the
    // library's shut-down.
    static void InitializePackers();
    static void ShutdownPackers();
    static void SetPacker(std::uint32_t outputType, std::uint32_t sourceType);
    // The cell's function; null for an empty cell or before InitializePackers.
    static PackFunction GetPacker(std::uint32_t outputType, std::uint32_t sourceType);
    // Bytes of an element of the type (0 for none or out of range).
    static std::uint32_t GetTypeSize(std::uint32_t type);

    ~NiD3DShaderDeclaration() override;

    // --- the declaration's operations ---------------------------------------------------
    virtual bool SetEntry(std::uint32_t stream, std::uint32_t entry, std::uint32_t shaderRegister,
                          std::uint32_t input, std::uint32_t type, std::uint32_t usage,
                          std::uint32_t usageIndex, std::uint32_t method) = 0;
    virtual bool SetEntry(std::uint32_t entry, std::uint32_t shaderRegister, std::uint32_t input,
                          std::uint32_t type, std::uint32_t stream) = 0;
    virtual bool RemoveEntry(std::uint32_t entry, std::uint32_t stream) = 0;
    // Reserved; has no effect.
    virtual bool ReservedOperation(std::uint32_t, std::uint32_t, std::uint32_t) { return true; }
    virtual bool RemoveAllEntries(std::uint32_t stream) = 0;
    virtual std::uint32_t GetVertexStride(std::uint32_t stream) = 0;
    virtual void SetSoftwareVertexProcessing(bool) {}
    virtual bool GetSoftwareVertexProcessing() const { return false; }
    virtual NiVBChip* PackVertexStream(NiGeometryData* data, NiSkinInstance* skin,
                                       NiSkinPartition::Partition* partition, std::uint32_t dirty,
                                       NiVBChip* chip, std::uint32_t stream,
                                       std::uint8_t* lockedBuffer) = 0;
    virtual bool GetVertexDeclaration(IDirect3DVertexDeclaration9*& declaration,
                                      std::uint32_t& streamCount) = 0;
    virtual IDirect3DVertexDeclaration9* UpdateD3DDeclaration() { return nullptr; }

    std::uint32_t GetStreamCount() const { return m_uiStreamCount; }
    std::uint32_t GetMaxEntriesPerStream() const { return m_uiMaxStreamEntryCount; }
    // The entry record; null out of range.
    const ShaderRegisterEntry* GetEntry(std::uint32_t stream, std::uint32_t entry) const;
    bool IsModified() const { return m_bModified; }
    // The element count of the last build (the end marker not counted).
    std::uint32_t GetElementCount() const { return m_uiCurrDeclIndex; }

    // Packs one entry's data for `count` vertices at `destination` (stream stride
    // `stride`); returns the bytes written.
    std::uint32_t PackEntry(std::uint16_t count, NiGeometryData* data, NiSkinInstance* skin,
                            NiSkinPartition::Partition* partition, const ShaderRegisterEntry& entry,
                            std::uint32_t stride, std::uint8_t* destination) const;

protected:
    NiD3DShaderDeclaration() = default;

    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9VertexBufferManagerPtr m_pkVBManager;
    IDirect3DDevice9* m_pkDevice = nullptr;
    std::uint32_t m_uiDeclSize = 0;
    std::uint32_t m_uiCurrDeclIndex = 0;
    std::uint32_t m_uiMaxStreamEntryCount = 0;
    std::uint32_t m_uiStreamCount = 0;
    std::unique_ptr<StreamDesc[]> m_pkStreamEntries;
    bool m_bModified = false;
};

NiSmartPointer(NiD3DShaderDeclaration);
