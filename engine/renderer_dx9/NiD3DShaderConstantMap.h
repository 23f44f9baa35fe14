#pragma once
// A shader constant map: the constants one vertex or pixel program of a pass needs and
// how each gets its value at draw time (a constant, a predefined value such as a
// transform or a material colour, an extra data of the geometry, a global constant, a
// light or texture effect, or an arithmetic operator over two other entries). Once per
// drawn geometry and pass, SetShaderConstants computes every value and hands it to the
// program, which writes it through the renderer's constant manager.
//
// Entries keep their array index for life (removal leaves an empty slot the next
// insertion reuses), since operator entries name their operands by index. Every
// operation returns a result code and keeps it as the last result.

#include "engine/core/NiBound.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTransform.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiD3DShaderProgram;
class NiDX9GeometryBufferData;
class NiDX9Renderer;
class NiDX9RenderState;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSCMExtraData;
class NiSkinInstance;

class NiD3DShaderConstantMap : public NiRefObject {
public:
    // Result codes.
    enum Result : std::uint32_t {
        RESULT_OK = 0,
        RESULT_INVALID_MAPPING = 0x80000010,
        RESULT_DUPLICATE_KEY = 0x80000020,
        RESULT_NOT_STORED = 0x80000030,
        RESULT_UNKNOWN_ENTRY = 0x80000040,
        RESULT_REFUSED = 0x80000050,
        RESULT_NO_EFFECT = 0x80000060,
        // Operators and constants that fail report plain 1.
        RESULT_FAILED = 1,
    };
    // Kind bits 28-31 of an entry's flags that mark an attribute entry.
    static constexpr std::uint32_t ATTRIBUTE_KIND = NiD3DShaderConstantMapEntry::SCM_ATTRIBUTE;

    // Bound to the renderer (null: unbound).
    explicit NiD3DShaderConstantMap(NiDX9Renderer* renderer = nullptr);
    ~NiD3DShaderConstantMap() override;
    NiD3DShaderConstantMap(const NiD3DShaderConstantMap&) = delete;
    NiD3DShaderConstantMap& operator=(const NiD3DShaderConstantMap&) = delete;

    // Keeps the renderer, one reference to its device and its render-state object.
    void SetD3DRenderer(NiDX9Renderer* renderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }

    // --- adding entries (a rejected entry is destroyed, the map unchanged) --------------
    virtual std::uint32_t AddEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                                   std::uint32_t shaderRegister, std::uint32_t registerCount,
                                   const char* variableName, std::uint32_t dataSize,
                                   std::uint32_t dataStride, const void* data, bool copyData);
    virtual std::uint32_t AddDefinedEntry(const char* key, std::uint32_t extra,
                                          std::uint32_t shaderRegister, const char* variableName);
    virtual std::uint32_t AddAttributeEntry(const char* key, std::uint32_t flags,
                                            std::uint32_t extra, std::uint32_t shaderRegister,
                                            std::uint32_t registerCount, const char* variableName,
                                            std::uint32_t dataSize, std::uint32_t dataStride,
                                            const void* data, bool copyData);
    virtual std::uint32_t AddConstantEntry(const char* key, std::uint32_t flags,
                                           std::uint32_t extra, std::uint32_t shaderRegister,
                                           std::uint32_t registerCount, const char* variableName,
                                           std::uint32_t dataSize, std::uint32_t dataStride,
                                           const void* data, bool copyData);
    virtual std::uint32_t AddGlobalEntry(const char* key, std::uint32_t flags, std::uint32_t extra,
                                         std::uint32_t shaderRegister, std::uint32_t registerCount,
                                         const char* variableName, std::uint32_t dataSize,
                                         std::uint32_t dataStride, const void* data,
                                         bool copyData);
    virtual std::uint32_t AddOperatorEntry(const char* key, std::uint32_t flags,
                                           std::uint32_t extra, std::uint32_t shaderRegister,
                                           std::uint32_t registerCount, const char* variableName);
    virtual std::uint32_t AddObjectEntry(const char* key, std::uint32_t shaderRegister,
                                         const char* variableName, std::uint32_t objectIndex,
                                         std::uint32_t objectType);
    virtual std::uint32_t RemoveEntry(const char* key);

    // --- finding -------------------------------------------------------------------------
    // The first entry whose key equals the key without case; null when none.
    virtual NiD3DShaderConstantMapEntry* GetEntry(const char* key);
    // The slot's entry; null for an empty slot or an index outside the array.
    virtual NiD3DShaderConstantMapEntry* GetEntryAtIndex(std::uint32_t index);
    virtual std::int32_t GetEntryIndex(const char* key);
    // Stores the entry (one reference) in the first empty slot.
    virtual std::uint32_t InsertEntry(NiD3DShaderConstantMapEntry* entry);

    // Slots of the array (empty ones included), and one slot's key, register and flags
    // (false for an empty slot). The shader's attribute cache walks entries this way.
    virtual std::uint32_t GetEntryCount() const;
    virtual bool GetEntry(std::uint32_t index, const char*& key, std::uint32_t& shaderRegister,
                          std::uint32_t& flags) const;
    // Entries whose kind is the attribute kind.
    std::uint32_t GetAttributeEntryCount() const;

    // --- setting constants -----------------------------------------------------------
    // Sets every entry for the program; false when any entry failed (each failure goes
    // to the debug trace, and the next entry is set all the same).
    virtual bool SetShaderConstants(NiD3DShaderProgram* program, NiGeometry* geometry,
                                    NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                    NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                    NiDynamicEffectState* effects, const NiTransform& world,
                                    const NiBound& bound, std::uint32_t pass, bool global);

    virtual std::uint32_t SetupDefinedEntry(NiD3DShaderConstantMapEntry* entry);
    virtual std::uint32_t SetDefinedConstant(NiD3DShaderProgram* program,
                                             NiD3DShaderConstantMapEntry* entry,
                                             NiGeometry* geometry, NiSkinInstance* skin,
                                             NiSkinPartition::Partition* partition,
                                             NiDX9GeometryBufferData* buffer,
                                             NiPropertyState* properties,
                                             NiDynamicEffectState* effects,
                                             const NiTransform& world, const NiBound& bound,
                                             std::uint32_t pass);
    virtual std::uint32_t SetConstantValue(NiD3DShaderProgram* program,
                                           NiD3DShaderConstantMapEntry* entry);
    virtual std::uint32_t SetAttributeConstant(NiD3DShaderProgram* program,
                                               NiD3DShaderConstantMapEntry* entry,
                                               NiGeometry* geometry, std::uint32_t pass,
                                               NiSCMExtraData* cache);
    virtual std::uint32_t SetGlobalConstant(NiD3DShaderProgram* program,
                                            NiD3DShaderConstantMapEntry* entry);
    virtual std::uint32_t SetOperatorConstant(NiD3DShaderProgram* program,
                                              NiD3DShaderConstantMapEntry* entry,
                                              NiGeometry* geometry, NiSkinInstance* skin,
                                              NiSkinPartition::Partition* partition,
                                              NiDX9GeometryBufferData* buffer,
                                              NiPropertyState* properties,
                                              NiDynamicEffectState* effects,
                                              const NiTransform& world, const NiBound& bound,
                                              std::uint32_t pass);
    virtual std::uint32_t SetupObjectEntry(NiD3DShaderConstantMapEntry* entry);
    virtual std::uint32_t SetObjectConstant(NiD3DShaderProgram* program,
                                            NiD3DShaderConstantMapEntry* entry,
                                            NiDynamicEffectState* effects, const NiTransform& world,
                                            const NiBound& bound);

    std::uint32_t GetLastResult() const { return m_uLastResult; }
    NiD3DShaderProgram* GetLastProgram() const { return m_pkLastProgram; }

    // Whether an entry that names a missing light or texture effect is traced (off).
    static void SetMissingEffectWarning(bool on);

    // The geometry's float extra data that the shader time controllers keep.
    static constexpr const char* TIME_EXTRA_DATA_NAME = "NDL_UpdateTime";

protected:
    // Vertex maps send through the program's vertex operations, pixel maps through its
    // pixel operations.
    virtual bool IsVertexMap() const { return true; }
    // The attribute type of a defined entry's mapping in this map's vocabulary.
    virtual std::uint32_t DefinedMappingType(const char* key) const;
    // The value a defined mapping would send, into out (16 floats) and the registers it
    // fills; RESULT_OK with set false when the mapping sends nothing (missing inputs).
    virtual std::uint32_t ComputeDefinedValue(const NiD3DShaderConstantMapEntry& entry,
                                              NiGeometry* geometry, NiSkinInstance* skin,
                                              NiPropertyState* properties,
                                              NiDynamicEffectState* effects, float* out,
                                              bool& set);
    // Whether a defined operand of an operator fetches nothing (palettes, lights, eye
    // and Taylor blocks).
    virtual bool OperandFetchesNothing(std::uint32_t mappingId) const;

    // The program's set operation for this map's kind; false when it refuses.
    bool Send(NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry, const void* data,
              std::uint32_t registerCount);
    bool SendArray(NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry,
                   const void* data, std::uint32_t count, std::uint32_t registersPerElement,
                   const std::uint16_t* indices);
    // Computes a defined mapping's value and sends it over `registers` registers; the
    // stored result (nothing sent when the mapping has nothing to send).
    std::uint32_t SendDefinedValue(NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry,
                                   NiGeometry* geometry, NiSkinInstance* skin,
                                   NiPropertyState* properties, NiDynamicEffectState* effects,
                                   std::uint32_t registers);
    std::uint32_t Store(std::uint32_t result) { return m_uLastResult = result; }
    // The time value of a time mapping (0 plain, 1 sin, 2 cos, 3 tan, 4 all four).
    static std::uint32_t TimeValue(NiGeometry* geometry, std::uint32_t form, float* out);
    // A material colour or power (0 diffuse, 1 ambient, 2 specular, 3 emissive, 4 power);
    // set false without a material property.
    static void MaterialValue(NiPropertyState* properties, std::uint32_t which, float* out,
                              bool& set);

    std::uint32_t m_uiUnknown = 2; // kept from the map's layout; nothing reads it
    NiTArray<NiD3DShaderConstantMapEntryPtr> m_kEntries{0, 1};
    bool m_bUnknownFlag = true; // kept from the map's layout; nothing reads it
    NiD3DShaderProgram* m_pkLastProgram = nullptr;
    std::uint32_t m_uLastResult = 0;
    IDirect3DDevice9* m_pkD3DDevice = nullptr; // one reference held
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderState* m_pkD3DRenderState = nullptr;
};

// Vertex-program constants, with the full vocabulary of transforms, skinning, texture
// transforms, materials, time and the ambient light.
class NiD3DSCM_Vertex : public NiD3DShaderConstantMap {
public:
    explicit NiD3DSCM_Vertex(NiDX9Renderer* renderer) : NiD3DShaderConstantMap(renderer) {}

    std::uint32_t SetupDefinedEntry(NiD3DShaderConstantMapEntry* entry) override;
    std::uint32_t SetDefinedConstant(NiD3DShaderProgram* program,
                                     NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
                                     NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound, std::uint32_t pass) override;

protected:
    std::uint32_t ComputeDefinedValue(const NiD3DShaderConstantMapEntry& entry,
                                      NiGeometry* geometry, NiSkinInstance* skin,
                                      NiPropertyState* properties, NiDynamicEffectState* effects,
                                      float* out, bool& set) override;
};

// Pixel-program constants: the Taylor blocks, time and materials.
class NiD3DSCM_Pixel : public NiD3DShaderConstantMap {
public:
    explicit NiD3DSCM_Pixel(NiDX9Renderer* renderer) : NiD3DShaderConstantMap(renderer) {}

    std::uint32_t SetupDefinedEntry(NiD3DShaderConstantMapEntry* entry) override;
    std::uint32_t SetDefinedConstant(NiD3DShaderProgram* program,
                                     NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
                                     NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound, std::uint32_t pass) override;

protected:
    bool IsVertexMap() const override { return false; }
    std::uint32_t DefinedMappingType(const char* key) const override;
    std::uint32_t ComputeDefinedValue(const NiD3DShaderConstantMapEntry& entry,
                                      NiGeometry* geometry, NiSkinInstance* skin,
                                      NiPropertyState* properties, NiDynamicEffectState* effects,
                                      float* out, bool& set) override;
    bool OperandFetchesNothing(std::uint32_t mappingId) const override;
};

using NiD3DShaderConstantMapPtr = NiPointer<NiD3DShaderConstantMap>;
using NiD3DSCM_VertexPtr = NiPointer<NiD3DSCM_Vertex>;
using NiD3DSCM_PixelPtr = NiPointer<NiD3DSCM_Pixel>;
