#pragma once
// A shader's table of constants sent to one program before a draw. Here only the side
// the passes and shaders call: sending the constants, and the entries that name a
// geometry attribute (extra data read per geometry, cached on the geometry).

#include "engine/core/NiBound.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTransform.h"
#include "engine/geometry/NiSkinPartition.h"

#include <cstdint>

class NiD3DShaderProgram;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;

class NiD3DShaderConstantMap : public NiRefObject {
public:
    // Kind bits 28-31 of an entry's flags that mark an attribute entry.
    static constexpr std::uint32_t ATTRIBUTE_KIND = 3;

    NiD3DShaderConstantMap() = default;
    ~NiD3DShaderConstantMap() override = default;
    NiD3DShaderConstantMap(const NiD3DShaderConstantMap&) = delete;
    NiD3DShaderConstantMap& operator=(const NiD3DShaderConstantMap&) = delete;

    // Sends the map's constants for the program; 0 on success. `global` marks the
    // shader-wide map of a shader.
    virtual std::uint32_t
    SetShaderConstants(NiD3DShaderProgram* program, NiGeometry* geometry, NiSkinInstance* skin,
                       NiSkinPartition::Partition* partition, NiDX9GeometryBufferData* buffer,
                       NiPropertyState* properties, NiDynamicEffectState* effects,
                       const NiTransform& world, const NiBound& bound, std::uint32_t pass,
                       bool global) {
        (void)program, (void)geometry, (void)skin, (void)partition, (void)buffer;
        (void)properties, (void)effects, (void)world, (void)bound, (void)pass, (void)global;
        return 0;
    }

    // Entries of the map: key (may be null), register and flags.
    virtual std::uint32_t GetEntryCount() const { return 0; }
    virtual bool GetEntry(std::uint32_t index, const char*& key, std::uint32_t& shaderRegister,
                          std::uint32_t& flags) const {
        (void)index, (void)key, (void)shaderRegister, (void)flags;
        return false;
    }
    // Entries whose kind is the attribute kind.
    std::uint32_t GetAttributeEntryCount() const;
};

using NiD3DShaderConstantMapPtr = NiPointer<NiD3DShaderConstantMap>;
