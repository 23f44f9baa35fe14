// The pixel map's predefined mappings: the Taylor blocks, time and material colours.

#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"

std::uint32_t NiD3DSCM_Pixel::SetupDefinedEntry(NiD3DShaderConstantMapEntry* entry) {
    std::uint32_t id = 0;
    std::uint32_t suffix = 0;
    // An id of 0 counts as unknown even when the lookup succeeds, so an entry accepted here has a
    // nonzero id.
    if (!entry || !LookUpPixelPredefinedMapping(entry->GetKey(), id, suffix) || id == 0) {
        return Store(RESULT_UNKNOWN_ENTRY);
    }
    entry->SetAttributeType(NiD3DShaderConstantMapEntry::ATTRIB_POINT4);
    entry->SetMappingId(id);
    // The Taylor blocks are constant, so their data is attached once here and the later send
    // computes nothing.
    if (id == 1 || id == 2) {
        entry->SetData(16, 16, id == 1 ? g_afNiD3DTaylorSin : g_afNiD3DTaylorCos, false);
    }
    return Store(RESULT_OK);
}

std::uint32_t NiD3DSCM_Pixel::DefinedMappingType(const char* key) const {
    return GetPixelPredefinedMappingType(key);
}

bool NiD3DSCM_Pixel::OperandFetchesNothing(std::uint32_t mappingId) const {
    return mappingId == 1 || mappingId == 2;
}

std::uint32_t NiD3DSCM_Pixel::ComputeDefinedValue(const NiD3DShaderConstantMapEntry& entry,
                                                  NiGeometry* geometry, NiSkinInstance*,
                                                  NiPropertyState* properties,
                                                  NiDynamicEffectState*, float* out, bool& set) {
    set = false;
    const std::uint32_t id = entry.GetMappingId();
    // The ids are turned into indices from 0, so id 5 asks TimeValue for index 2. The value counts
    // as set only when TimeValue reports success.
    if (id >= 3 && id <= 7) {
        const std::uint32_t result = TimeValue(geometry, id - 3, out);
        set = result == RESULT_OK;
        return result;
    }
    // Ids 8 to 12 become material indices 0 to 4, and MaterialValue itself decides whether `set`
    // turns true. RESULT_OK with `set` false therefore means there was no value, not that
    // something failed.
    if (id >= 8 && id <= 12) {
        MaterialValue(properties, id - 8, out, set);
    }
    return RESULT_OK;
}

std::uint32_t NiD3DSCM_Pixel::SetDefinedConstant(
    NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
    NiSkinInstance* skin, NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
    NiPropertyState* properties, NiDynamicEffectState* effects, const NiTransform&,
    const NiBound&, std::uint32_t) {
    if (!entry) {
        return Store(RESULT_FAILED);
    }
    if (entry->GetMappingId() == 1 || entry->GetMappingId() == 2) {
        // The null data pointer goes with the block that SetupDefinedEntry attached to the entry.
        return Store(Send(program, entry, nullptr, 1) ? RESULT_OK : RESULT_REFUSED);
    }
    return SendDefinedValue(program, entry, geometry, skin, properties, effects, 1);
}
