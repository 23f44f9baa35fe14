/*
 * Keeps a list of named shader constants and, on request, works out their current values and hands
 * them to a shader program. Adding checks for a duplicate key, builds an entry of one of six kinds
 * and puts it in a free slot; SetShaderConstants later walks the slots in order and passes each
 * entry to the setter for its kind. Operator entries name two other slots by index, so slot
 * positions matter. Object, global and operator values are built in buffers shared by all maps, so
 * two such calls must not run at once.
 */
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgram.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"
#include "engine/shaders/NiSCMExtraData.h"
#include "platform/D3D9RefCounted.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// Shared by all maps. It silences only the trace for a missing effect; SetShaderConstants still
// returns false in that case.
bool g_bConstantMapEffectWarning = false;

// The value blocks of object mappings and the operator's operand and result slots.
float g_afConstantMapObject[16];
// Operand slots are filled by ConstantMapFillOperand and read by SetOperatorConstant. They are not
// cleared between operators, so an operand that fills nothing leaves the values of an earlier one
// in place.
float g_aafConstantMapOperandMatrix[2][16];
float g_aafConstantMapOperandVector[2][4];
float g_afConstantMapResult[16];

using MapEntry = NiD3DShaderConstantMapEntry;

// Copies an operand value into its slots: matrices to the matrix slot (a 3 x 3 one
// widened with (0, 0, 0, 1) as its last row), everything else to the vector slot, an
// unsigned int converted to float when asked.
void ConstantMapFillOperand(int slot, std::uint32_t type, const float* value, bool convertInt) {
    if (type == MapEntry::ATTRIB_MATRIX4) {
        std::memcpy(g_aafConstantMapOperandMatrix[slot], value, 16 * sizeof(float));
        return;
    }
    if (type == MapEntry::ATTRIB_MATRIX3) {
        float* m = g_aafConstantMapOperandMatrix[slot];
        // The source is read as three rows of four floats, so twelve floats must be readable. The
        // fourth float of each row is then overwritten with zero, which means padding in the
        // source has no effect.
        std::memcpy(m, value, 12 * sizeof(float));
        m[3] = m[7] = m[11] = 0.0f;
        m[12] = m[13] = m[14] = 0.0f;
        m[15] = 1.0f;
        return;
    }
    float* v = g_aafConstantMapOperandVector[slot];
    const std::uint32_t components = (type == MapEntry::ATTRIB_POINT2)   ? 2
                                     : (type == MapEntry::ATTRIB_POINT3) ? 3
                                     : (type == MapEntry::ATTRIB_POINT4 ||
                                        type == MapEntry::ATTRIB_COLOR)
                                         ? 4
                                         : 1;
    // Only the components the type has are written. A POINT2 sets v[0] and v[1] and leaves v[2]
    // and v[3] as they were.
    for (std::uint32_t i = 0; i < components; ++i) {
        if (convertInt && type == MapEntry::ATTRIB_UNSIGNEDINT) {
            v[i] = static_cast<float>(std::bit_cast<std::uint32_t>(value[i]));
        } else {
            v[i] = value[i];
        }
    }
}

// The entry's register count (0 means one), at most the four registers a value block
// holds: an entry that asks for more gets what the value has, not what lies past it.
std::uint32_t ConstantMapRegisters(const MapEntry& entry) {
    // A count of 0 gives 1, 3 stays 3 and 6 becomes 4. Four registers are 16 floats, the size of
    // the value buffers in this file.
    const std::uint32_t count = entry.GetRegisterCount() ? entry.GetRegisterCount() : 1u;
    return count < 4u ? count : 4u;
}

// The four-float vector slot of an operand as the operator reads it.
float ConstantMapScalar(int slot, std::uint32_t type) {
    const float value = g_aafConstantMapOperandVector[slot][0];
    return type == MapEntry::ATTRIB_UNSIGNEDINT ? static_cast<float>(std::bit_cast<std::uint32_t>(value))
                                                 : value;
}

} // namespace

NiD3DShaderConstantMap::NiD3DShaderConstantMap(NiDX9Renderer* renderer) {
    SetD3DRenderer(renderer);
}

// Each global entry gives back the registration AddGlobalEntry made for it. That has to come
// before RemoveAll, because the key to release is read from the entry itself.
NiD3DShaderConstantMap::~NiD3DShaderConstantMap() {
    for (std::uint32_t i = 0; i < m_kEntries.GetSize(); ++i) {
        MapEntry* entry = m_kEntries.GetAt(i);
        if (entry && entry->GetKind() == MapEntry::SCM_GLOBAL) {
            ReleaseGlobalShaderConstant(entry->GetKey());
        }
    }
    m_kEntries.RemoveAll();
    platform::d3d9::Hold<IDirect3DDevice9>(m_pkD3DDevice, nullptr);
}

// Device and render state are both taken from the renderer, so they change together with it. A
// null renderer clears all three. The device alone goes through Hold, and the destructor passes
// null to Hold to let it go.
void NiD3DShaderConstantMap::SetD3DRenderer(NiDX9Renderer* renderer) {
    m_pkD3DRenderer = renderer;
    platform::d3d9::Hold(m_pkD3DDevice, renderer ? renderer->GetD3DDevice() : nullptr);
    m_pkD3DRenderState = renderer ? renderer->GetRenderState() : nullptr;
}

void NiD3DShaderConstantMap::SetMissingEffectWarning(bool on) {
    g_bConstantMapEffectWarning = on;
}

// --- adding and finding ------------------------------------------------------------------------

std::uint32_t NiD3DShaderConstantMap::AddEntry(const char* key, std::uint32_t flags,
                                               std::uint32_t extra, std::uint32_t shaderRegister,
                                               std::uint32_t registerCount,
                                               const char* variableName, std::uint32_t dataSize,
                                               std::uint32_t dataStride, const void* data,
                                               bool copyData) {
    // Reset first, so that a result left by an earlier call is not mistaken for this one's.
    m_uLastResult = RESULT_OK;
    // Keys are compared without regard to case, so "Glow" is refused when "GLOW" is already
    // present. A null key finds nothing and therefore passes this check.
    if (GetEntry(key)) {
        return Store(RESULT_DUPLICATE_KEY);
    }
    // The kind sits in the top bits of flags and decides which arguments count. Defined entries
    // drop flags, register count and data; object entries take their object index from extra and
    // their object type from flags; operator entries ignore the data arguments.
    switch (flags >> MapEntry::KIND_SHIFT) {
    case MapEntry::SCM_CONSTANT:
        return AddConstantEntry(key, flags, extra, shaderRegister, registerCount, variableName,
                                dataSize, dataStride, data, copyData);
    case MapEntry::SCM_DEFINED:
        return AddDefinedEntry(key, extra, shaderRegister, variableName);
    case MapEntry::SCM_ATTRIBUTE:
        return AddAttributeEntry(key, flags, extra, shaderRegister, registerCount, variableName,
                                 dataSize, dataStride, data, copyData);
    case MapEntry::SCM_GLOBAL:
        return AddGlobalEntry(key, flags, extra, shaderRegister, registerCount, variableName,
                              dataSize, dataStride, data, copyData);
    case MapEntry::SCM_OPERATOR:
        return AddOperatorEntry(key, flags, extra, shaderRegister, registerCount, variableName);
    case MapEntry::SCM_OBJECT:
        return AddObjectEntry(key, shaderRegister, variableName, extra,
                              (flags & MapEntry::OBJECT_TYPE_MASK) >> MapEntry::OBJECT_TYPE_SHIFT);
    default:
        return Store(RESULT_UNKNOWN_ENTRY);
    }
}

// The entry is set up before it is inserted, so a key that SetupDefinedEntry rejects leaves the
// slots untouched and the new entry goes away with the local pointer.
std::uint32_t NiD3DShaderConstantMap::AddDefinedEntry(const char* key, std::uint32_t extra,
                                                      std::uint32_t shaderRegister,
                                                      const char* variableName) {
    NiD3DShaderConstantMapEntryPtr entry =
        new MapEntry(key, MapEntry::SCM_DEFINED << MapEntry::KIND_SHIFT, extra, shaderRegister, 0,
                     variableName);
    const std::uint32_t result = SetupDefinedEntry(entry);
    if (result != RESULT_OK) {
        return Store(result);
    }
    return InsertEntry(entry);
}

// The kind bits are cleared and set again, so the entry is an attribute whatever kind the caller's
// flags held.
std::uint32_t NiD3DShaderConstantMap::AddAttributeEntry(
    const char* key, std::uint32_t flags, std::uint32_t extra, std::uint32_t shaderRegister,
    std::uint32_t registerCount, const char* variableName, std::uint32_t dataSize,
    std::uint32_t dataStride, const void* data, bool copyData) {
    NiD3DShaderConstantMapEntryPtr entry = new MapEntry(
        key, (flags & ~MapEntry::KIND_MASK) | (MapEntry::SCM_ATTRIBUTE << MapEntry::KIND_SHIFT),
        extra, shaderRegister, registerCount, variableName);
    // Data is optional here. When given, it serves as the default that SetAttributeConstant sends
    // if the geometry has no extra data under this key.
    if (data) {
        entry->SetData(dataSize, dataStride, data, copyData);
    }
    return InsertEntry(entry);
}

// The attribute type comes from the byte size, since the caller passes plain data. For example, 16
// bytes are four floats and give POINT4, while 48 bytes are twelve floats, three registers' worth,
// and give MATRIX4. Any other size adds no type bits; the entry is still stored, because
// SetConstantValue does not look at the type.
std::uint32_t NiD3DShaderConstantMap::AddConstantEntry(
    const char* key, std::uint32_t flags, std::uint32_t extra, std::uint32_t shaderRegister,
    std::uint32_t registerCount, const char* variableName, std::uint32_t dataSize,
    std::uint32_t dataStride, const void* data, bool copyData) {
    std::uint32_t type = 0;
    switch (dataSize) {
    case 8:
        type = MapEntry::ATTRIB_POINT2;
        break;
    case 12:
        type = MapEntry::ATTRIB_POINT3;
        break;
    case 16:
        type = MapEntry::ATTRIB_POINT4;
        break;
    case 36:
        type = MapEntry::ATTRIB_MATRIX3;
        break;
    // Two, three or four full rows all count as MATRIX4. When such an entry is an operand, the
    // rows it lacks are zero: 32 bytes fill rows 0 and 1 and leave rows 2 and 3 at zero.
    case 32:
    case 48:
    case 64:
        type = MapEntry::ATTRIB_MATRIX4;
        break;
    default:
        break;
    }
    NiD3DShaderConstantMapEntryPtr entry = new MapEntry(
        key, (flags & ~MapEntry::KIND_MASK) | (MapEntry::SCM_CONSTANT << MapEntry::KIND_SHIFT) | type,
        extra, shaderRegister, registerCount, variableName);
    entry->SetData(dataSize, dataStride, data, copyData);
    return InsertEntry(entry);
}

std::uint32_t NiD3DShaderConstantMap::AddGlobalEntry(
    const char* key, std::uint32_t flags, std::uint32_t extra, std::uint32_t shaderRegister,
    std::uint32_t registerCount, const char* variableName, std::uint32_t dataSize,
    std::uint32_t dataStride, const void* data, bool copyData) {
    NiD3DShaderConstantMapEntryPtr entry = new MapEntry(
        key, (flags & ~MapEntry::KIND_MASK) | (MapEntry::SCM_GLOBAL << MapEntry::KIND_SHIFT),
        extra, shaderRegister, registerCount, variableName);
    entry->SetData(dataSize, dataStride, data, copyData);
    const std::uint32_t result = InsertEntry(entry);
    // The global is registered only once the entry has a slot. RemoveEntry and the destructor
    // release one registration per stored global entry, so registering a refused entry would leave
    // a registration that nothing here gives back.
    if (result == RESULT_OK) {
        RegisterGlobalShaderConstant(key, entry->GetAttributeType(), dataSize, data);
    }
    return result;
}

// The operands are not checked here. The extra value holds their slot indices, which
// SetOperatorConstant resolves at each upload, so operands may be added after the operator as long
// as they land in the expected slots.
std::uint32_t NiD3DShaderConstantMap::AddOperatorEntry(const char* key, std::uint32_t flags,
                                                       std::uint32_t extra,
                                                       std::uint32_t shaderRegister,
                                                       std::uint32_t registerCount,
                                                       const char* variableName) {
    NiD3DShaderConstantMapEntryPtr entry = new MapEntry(
        key, (flags & ~MapEntry::KIND_MASK) | (MapEntry::SCM_OPERATOR << MapEntry::KIND_SHIFT),
        extra, shaderRegister, registerCount, variableName);
    return InsertEntry(entry);
}

// The object type is shifted into its field and masked, so bits that do not fit are dropped
// instead of spilling into the kind. The register count starts at 0 and is filled in by
// SetupObjectEntry, which also has to accept the key before the entry is inserted.
std::uint32_t NiD3DShaderConstantMap::AddObjectEntry(const char* key,
                                                     std::uint32_t shaderRegister,
                                                     const char* variableName,
                                                     std::uint32_t objectIndex,
                                                     std::uint32_t objectType) {
    NiD3DShaderConstantMapEntryPtr entry =
        new MapEntry(key,
                     (MapEntry::SCM_OBJECT << MapEntry::KIND_SHIFT) |
                         ((objectType << MapEntry::OBJECT_TYPE_SHIFT) & MapEntry::OBJECT_TYPE_MASK),
                     objectIndex, shaderRegister, 0, variableName);
    const std::uint32_t result = SetupObjectEntry(entry);
    if (result != RESULT_OK) {
        return Store(result);
    }
    return InsertEntry(entry);
}

std::uint32_t NiD3DShaderConstantMap::RemoveEntry(const char* key) {
    const std::int32_t index = GetEntryIndex(key);
    if (index < 0) {
        return Store(RESULT_INVALID_MAPPING);
    }
    MapEntry* entry = m_kEntries.GetAt(static_cast<std::uint32_t>(index));
    // The release needs the entry's key, so it must happen before the slot is emptied.
    if (entry->GetKind() == MapEntry::SCM_GLOBAL) {
        ReleaseGlobalShaderConstant(entry->GetKey());
    }
    // The slot is set to null and the later entries stay where they are, because operators refer
    // to their operands by index. InsertEntry may fill the hole later, and an operator that names
    // this slot will then read the new entry.
    m_kEntries.SetAt(static_cast<std::uint32_t>(index), nullptr);
    return Store(RESULT_OK);
}

NiD3DShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntry(const char* key) {
    const std::int32_t index = GetEntryIndex(key);
    return index < 0 ? nullptr : m_kEntries.GetAt(static_cast<std::uint32_t>(index));
}

NiD3DShaderConstantMapEntry* NiD3DShaderConstantMap::GetEntryAtIndex(std::uint32_t index) {
    return m_kEntries.GetAt(index);
}

// A linear search that returns the first match, ignoring case, or -1 for a null or unknown key.
// Slots emptied by RemoveEntry and entries without a key are skipped.
std::int32_t NiD3DShaderConstantMap::GetEntryIndex(const char* key) {
    if (!key) {
        return -1;
    }
    for (std::uint32_t i = 0; i < m_kEntries.GetSize(); ++i) {
        const MapEntry* entry = m_kEntries.GetAt(i);
        if (entry && entry->GetKey() && strcasecmp(entry->GetKey(), key) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Takes the first free slot, so an entry's position depends on earlier removals and need not
// follow the order of adding. A null entry and a full array give the same RESULT_NOT_STORED.
std::uint32_t NiD3DShaderConstantMap::InsertEntry(NiD3DShaderConstantMapEntry* entry) {
    if (!entry || m_kEntries.AddInFirstFreeSlot(entry) == decltype(m_kEntries)::INVALID_INDEX) {
        return Store(RESULT_NOT_STORED);
    }
    return Store(RESULT_OK);
}

// This is the bound for slot indices and not the number of live entries: slots emptied by
// RemoveEntry are counted too. Callers that loop up to it must expect empty slots.
std::uint32_t NiD3DShaderConstantMap::GetEntryCount() const {
    return m_kEntries.GetSize();
}

// For an empty slot it returns false and leaves the three outputs as they were, so callers should
// give them values beforehand. The key pointer is the entry's own, not a copy made here.
bool NiD3DShaderConstantMap::GetEntry(std::uint32_t index, const char*& key,
                                      std::uint32_t& shaderRegister, std::uint32_t& flags) const {
    const MapEntry* entry = m_kEntries.GetAt(index);
    if (!entry) {
        return false;
    }
    key = entry->GetKey();
    shaderRegister = entry->GetShaderRegister();
    flags = entry->GetFlags();
    return true;
}

std::uint32_t NiD3DShaderConstantMap::GetAttributeEntryCount() const {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < GetEntryCount(); ++i) {
        const char* key = nullptr;
        std::uint32_t shaderRegister = 0;
        std::uint32_t flags = 0;
        // The top four bits of flags hold the kind, and a slot without an entry fails the first
        // test and is not counted.
        if (GetEntry(i, key, shaderRegister, flags) && (flags >> 28) == ATTRIBUTE_KIND) {
            ++count;
        }
    }
    return count;
}

// --- setting --------------------------------------------------------------------------------

bool NiD3DShaderConstantMap::Send(NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry,
                                  const void* data, std::uint32_t registerCount) {
    // A missing program counts as a failed send, which the setters turn into RESULT_REFUSED.
    if (!program) {
        return false;
    }
    return IsVertexMap() ? program->SetVertexShaderConstant(entry, data, registerCount)
                         : program->SetPixelShaderConstant(entry, data, registerCount);
}

// Computes into a local block of 16 floats and sends it, so registers must not exceed four.
std::uint32_t NiD3DShaderConstantMap::SendDefinedValue(
    NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
    NiSkinInstance* skin, NiPropertyState* properties, NiDynamicEffectState* effects,
    std::uint32_t registers) {
    float value[16] = {};
    bool set = false;
    const std::uint32_t result =
        ComputeDefinedValue(*entry, geometry, skin, properties, effects, value, set);
    // A result of RESULT_OK with set still false is a success without an upload: the program is
    // not called and the shader register keeps its previous value.
    if (result != RESULT_OK || !set) {
        return Store(result);
    }
    return Store(Send(program, entry, value, registers) ? RESULT_OK : RESULT_REFUSED);
}

// Array counterpart of Send, with the same choice between vertex and pixel calls. Here count is
// the number of elements, each taking registersPerElement registers.
bool NiD3DShaderConstantMap::SendArray(NiD3DShaderProgram* program,
                                       NiD3DShaderConstantMapEntry* entry, const void* data,
                                       std::uint32_t count, std::uint32_t registersPerElement,
                                       const std::uint16_t* indices) {
    if (!program) {
        return false;
    }
    return IsVertexMap() ? program->SetVertexShaderConstantArray(entry, data, count,
                                                                 registersPerElement, indices)
                         : program->SetPixelShaderConstantArray(entry, data, count,
                                                                registersPerElement, indices);
}

bool NiD3DShaderConstantMap::SetShaderConstants(
    NiD3DShaderProgram* program, NiGeometry* geometry, NiSkinInstance* skin,
    NiSkinPartition::Partition* partition, NiDX9GeometryBufferData* buffer,
    NiPropertyState* properties, NiDynamicEffectState* effects, const NiTransform& world,
    const NiBound& bound, std::uint32_t pass, bool) {
    m_pkLastProgram = program;
    // The cache holds attribute extra data already looked up for this geometry. It is optional;
    // without it SetAttributeConstant searches the geometry by name.
    NiSCMExtraData* cache =
        geometry ? NiDynamicCast<NiSCMExtraData>(geometry->GetExtraData(NiSCMExtraData::CACHE_NAME))
                 : nullptr;
    bool ok = true;
    for (std::uint32_t i = 0; i < m_kEntries.GetSize(); ++i) {
        MapEntry* entry = m_kEntries.GetAt(i);
        // An entry with neither a register nor a variable name has no destination in the shader.
        // It may still serve as an operand, because operators fetch operands by slot and do not
        // pass through this test.
        if (!entry ||
            (entry->GetShaderRegister() == MapEntry::NO_REGISTER && !entry->GetVariableName())) {
            continue;
        }
        std::uint32_t result = RESULT_OK;
        switch (entry->GetKind()) {
        case MapEntry::SCM_CONSTANT:
            result = SetConstantValue(program, entry);
            break;
        case MapEntry::SCM_DEFINED:
            result = SetDefinedConstant(program, entry, geometry, skin, partition, buffer,
                                        properties, effects, world, bound, pass);
            break;
        case MapEntry::SCM_ATTRIBUTE:
            result = SetAttributeConstant(program, entry, geometry, pass, cache);
            break;
        case MapEntry::SCM_GLOBAL:
            result = SetGlobalConstant(program, entry);
            break;
        case MapEntry::SCM_OPERATOR:
            result = SetOperatorConstant(program, entry, geometry, skin, partition, buffer,
                                         properties, effects, world, bound, pass);
            break;
        case MapEntry::SCM_OBJECT:
            result = SetObjectConstant(program, entry, effects, world, bound);
            break;
        default:
            result = RESULT_UNKNOWN_ENTRY;
            break;
        }
        if (result == RESULT_OK) {
            continue;
        }
        // A failure is remembered but does not end the loop, so the remaining constants are still
        // sent. The return value is true only if every entry that was tried gave RESULT_OK.
        ok = false;
        const char* key = entry->GetKey() ? entry->GetKey() : "";
        switch (result) {
        case RESULT_INVALID_MAPPING:
            NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has invalid "
                       "mapping 0x%8x\n",
                       key, entry->GetFlags() & MapEntry::KIND_MASK);
            break;
        case RESULT_UNKNOWN_ENTRY:
            NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s has unknown "
                       "entry 0x%8x\n",
                       key, entry->GetMappingId());
            break;
        case RESULT_REFUSED:
            NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be "
                       "set\n",
                       key);
            break;
        // The constant has been uploaded by now, with default values, so this is a notice and not
        // a lost constant. It is traced only on request, though the overall result is false either
        // way.
        case RESULT_NO_EFFECT:
            if (g_bConstantMapEffectWarning) {
                NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s references "
                           "a nonexistent NiDynamicEffect object. Default values used.\n",
                           key);
            }
            break;
        default:
            NiDX9Trace("NiD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set "
                       "with unknown error\n",
                       key);
            break;
        }
    }
    return ok;
}

// This implementation accepts no defined mapping, so with it AddDefinedEntry reports
// RESULT_UNKNOWN_ENTRY and stores nothing.
std::uint32_t NiD3DShaderConstantMap::SetupDefinedEntry(NiD3DShaderConstantMapEntry*) {
    return Store(RESULT_UNKNOWN_ENTRY);
}

std::uint32_t NiD3DShaderConstantMap::SetDefinedConstant(
    NiD3DShaderProgram*, NiD3DShaderConstantMapEntry*, NiGeometry*, NiSkinInstance*,
    NiSkinPartition::Partition*, NiDX9GeometryBufferData*, NiPropertyState*,
    NiDynamicEffectState*, const NiTransform&, const NiBound&, std::uint32_t) {
    return Store(RESULT_UNKNOWN_ENTRY);
}

// Gives SetOperatorConstant the type of a defined operand, which is looked up by key instead of
// being read from the entry. A type of 0 makes the operator fail.
std::uint32_t NiD3DShaderConstantMap::DefinedMappingType(const char* key) const {
    return GetPredefinedMappingType(key);
}

// Clearing set tells callers that the value block was not filled. SendDefinedValue then skips the
// upload, and SetOperatorConstant leaves the operand slot alone.
std::uint32_t NiD3DShaderConstantMap::ComputeDefinedValue(const NiD3DShaderConstantMapEntry&,
                                                          NiGeometry*, NiSkinInstance*,
                                                          NiPropertyState*,
                                                          NiDynamicEffectState*, float*,
                                                          bool& set) {
    set = false;
    return RESULT_UNKNOWN_ENTRY;
}

// Both ends of each range are included, so 33 and 36 match while 32 and 37 do not. For these
// mapping ids SetOperatorConstant skips the computation and does not write the operand's slot.
bool NiD3DShaderConstantMap::OperandFetchesNothing(std::uint32_t mappingId) const {
    return (mappingId >= 33 && mappingId <= 36) || (mappingId >= 69 && mappingId <= 72) ||
           (mappingId >= 78 && mappingId <= 81);
}

// Sends the stored data as it is. The number of registers comes from the entry's count alone,
// limited to one to four, and not from the attribute type.
std::uint32_t NiD3DShaderConstantMap::SetConstantValue(NiD3DShaderProgram* program,
                                                       NiD3DShaderConstantMapEntry* entry) {
    const void* value = entry ? GetEntryDataValue(*entry) : nullptr;
    if (!value) {
        return Store(RESULT_FAILED);
    }
    return Store(Send(program, entry, value, ConstantMapRegisters(*entry)) ? RESULT_OK
                                                                          : RESULT_REFUSED);
}

std::uint32_t NiD3DShaderConstantMap::SetAttributeConstant(NiD3DShaderProgram* program,
                                                           NiD3DShaderConstantMapEntry* entry,
                                                           NiGeometry* geometry,
                                                           std::uint32_t pass,
                                                           NiSCMExtraData* cache) {
    if (!geometry || !entry) {
        return Store(RESULT_FAILED);
    }
    const NiExtraData* extra = nullptr;
    // Cached items are expected in the order in which the entries are visited, with separate
    // cursors for vertex and pixel maps. Only the item at the cursor is examined, which avoids a
    // search by name.
    if (cache) {
        const bool vertex = IsVertexMap();
        const std::uint32_t cursor = vertex ? cache->GetVertexCursor() : cache->GetPixelCursor();
        const NiSCMExtraData::Item* item =
            vertex ? cache->GetVertexItem(cursor) : cache->GetPixelItem(cursor);
        // The item's key packs the pass above the register: pass 2 and register 5 give 0x20005.
        // The register has to fit in the low 16 bits for this to stay unambiguous.
        if (item && item->m_spExtraData &&
            item->m_uiKey == ((pass << 16) | entry->GetShaderRegister())) {
            extra = item->m_spExtraData;
            // The cursor moves only on a match. If the item belongs to a later entry, it stays
            // current until that entry is reached, and this one falls back to the lookup by name.
            vertex ? cache->SetVertexCursor(cursor + 1) : cache->SetPixelCursor(cursor + 1);
        }
    }
    if (!extra && entry->GetKey()) {
        extra = geometry->GetExtraData(entry->GetKey());
    }
    const void* value = nullptr;
    if (extra) {
        // Extra data that exists but cannot be read as the entry's type is an error. The default
        // is not used in its place, so a mismatch shows up in the trace.
        value = GetAttributeValue(*entry, extra);
        if (!value) {
            return Store(RESULT_UNKNOWN_ENTRY);
        }
    } else {
        value = GetEntryDataValue(*entry);
        if (!value) {
            return Store(RESULT_INVALID_MAPPING);
        }
    }
    std::uint32_t registers = 0;
    // Matrices send a fixed four or three registers and ignore the entry's count; the other listed
    // types use the count. An unlisted type sends nothing and still reports RESULT_OK.
    switch (entry->GetAttributeType()) {
    case MapEntry::ATTRIB_MATRIX4:
        registers = 4;
        break;
    case MapEntry::ATTRIB_MATRIX3:
        registers = 3;
        break;
    case MapEntry::ATTRIB_POINT2:
    case MapEntry::ATTRIB_POINT3:
    case MapEntry::ATTRIB_POINT4:
    case MapEntry::ATTRIB_COLOR:
    case MapEntry::ATTRIB_FLOAT:
    case MapEntry::ATTRIB_UNSIGNEDINT:
    case MapEntry::ATTRIB_BOOL:
        registers = ConstantMapRegisters(*entry);
        break;
    default:
        return Store(RESULT_OK);
    }
    return Store(Send(program, entry, value, registers) ? RESULT_OK : RESULT_REFUSED);
}

std::uint32_t NiD3DShaderConstantMap::SetGlobalConstant(NiD3DShaderProgram* program,
                                                        NiD3DShaderConstantMapEntry* entry) {
    if (!entry) {
        return Store(RESULT_FAILED);
    }
    // The global's current value (the factory keeps it), else the entry's own copy.
    std::uint32_t size = entry->GetDataSize();
    const void* data = entry->GetData();
    // Both size and data may be replaced by this call, so the length checks below apply to
    // whichever buffer was chosen.
    GetGlobalShaderConstant(entry->GetKey(), size, data);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    float* out = g_afConstantMapResult;
    std::memset(out, 0, sizeof(g_afConstantMapResult));
    // Copies count floats only if the buffer is long enough. With a size of 8, read(2) succeeds
    // and read(3) returns false, leaving the output at zero; the caller then ends with
    // RESULT_INVALID_MAPPING and sends nothing.
    auto read = [&](std::uint32_t count) {
        if (!bytes || size < count * 4u) {
            return false;
        }
        std::memcpy(out, bytes, count * 4u);
        return true;
    };
    bool ok = true;
    switch (entry->GetAttributeType()) {
    case MapEntry::ATTRIB_BOOL: {
        // Only the first byte is looked at, and any nonzero value becomes the integer 1. Its bits
        // go into the float buffer unchanged, so the register receives an integer and not 1.0f.
        const std::int32_t value = bytes && size >= 1 && bytes[0] != 0 ? 1 : 0;
        std::memcpy(out, &value, sizeof(value));
        ok = bytes != nullptr && size >= 1;
        break;
    }
    case MapEntry::ATTRIB_UNSIGNEDINT:
    case MapEntry::ATTRIB_FLOAT:
        ok = read(1);
        // The single value is repeated in all four components, so a shader may read any of them:
        // 0.5 is sent as (0.5, 0.5, 0.5, 0.5).
        out[1] = out[2] = out[3] = out[0];
        break;
    case MapEntry::ATTRIB_POINT2:
        ok = read(2);
        // The pair is repeated to fill the register: (2, 3) is sent as (2, 3, 2, 3).
        out[2] = out[0];
        out[3] = out[1];
        break;
    case MapEntry::ATTRIB_POINT3:
        ok = read(3);
        out[3] = 1.0f;
        break;
    case MapEntry::ATTRIB_POINT4:
    case MapEntry::ATTRIB_COLOR:
        ok = read(4);
        break;
    case MapEntry::ATTRIB_MATRIX3: {
        float m[9] = {};
        ok = bytes && size >= sizeof(m);
        if (ok) {
            std::memcpy(m, bytes, sizeof(m));
        }
        // The stored matrix is nine packed floats, but a register takes four, so each row is
        // padded with a zero; m[3] becomes the first float of the second register. The fourth row
        // is all zero, unlike the (0, 0, 0, 1) that ConstantMapFillOperand adds.
        const float rows[16] = {m[0], m[1], m[2], 0.0f, m[3], m[4], m[5], 0.0f,
                                m[6], m[7], m[8], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        std::memcpy(out, rows, sizeof(rows));
        break;
    }
    case MapEntry::ATTRIB_MATRIX4:
        ok = read(16);
        break;
    default:
        return Store(RESULT_OK);
    }
    if (!ok) {
        return Store(RESULT_INVALID_MAPPING);
    }
    return Store(Send(program, entry, out, ConstantMapRegisters(*entry)) ? RESULT_OK
                                                                        : RESULT_REFUSED);
}

// The mapping name is the part of the key before "@@", so "Name@@1" is looked up as "Name". A key
// without "@@", a name that is too long or an unknown name is rejected before the entry is
// changed.
std::uint32_t NiD3DShaderConstantMap::SetupObjectEntry(NiD3DShaderConstantMapEntry* entry) {
    const char* key = entry ? entry->GetKey() : nullptr;
    const char* at = key ? std::strstr(key, "@@") : nullptr;
    if (!at || static_cast<std::size_t>(at - key) > NI_D3D_MAX_KEY_LENGTH) {
        return Store(RESULT_UNKNOWN_ENTRY);
    }
    // The buffer is one longer than the longest name allowed and starts as zeros, so the copied
    // name is always terminated.
    char name[NI_D3D_MAX_KEY_LENGTH + 1] = {};
    std::memcpy(name, key, static_cast<std::size_t>(at - key));
    std::uint32_t id = 0;
    if (!LookUpObjectMapping(name, id) || id == 0) {
        return Store(RESULT_UNKNOWN_ENTRY);
    }
    std::uint32_t registers = 0;
    std::uint32_t floats = 0;
    // The mapping's layout decides the attribute type and the register count, replacing the 0 that
    // AddObjectEntry passed in.
    entry->SetAttributeType(GetObjectMappingLayout(id, registers, floats));
    entry->SetMappingId(id);
    entry->SetRegisterCount(registers);
    return Store(RESULT_OK);
}

std::uint32_t NiD3DShaderConstantMap::SetObjectConstant(NiD3DShaderProgram* program,
                                                        NiD3DShaderConstantMapEntry* entry,
                                                        NiDynamicEffectState* effects,
                                                        const NiTransform& world,
                                                        const NiBound& bound) {
    if (!entry) {
        return Store(RESULT_FAILED);
    }
    // The entry's object type and its extra value, used as an index among effects of that type,
    // select the effect.
    const NiDynamicEffect* effect =
        FindDynamicEffect(effects, entry->GetObjectType(), entry->GetExtra());
    std::uint32_t registers = 0;
    std::uint32_t floats = 0;
    if (GetObjectMappingLayout(entry->GetMappingId(), registers, floats) == 0) {
        return Store(RESULT_INVALID_MAPPING);
    }
    // The size is passed in floats: four registers make 16, which is exactly what the shared
    // buffer holds, so a layout may not ask for more.
    const bool found = ComputeObjectMappingValue(g_afConstantMapObject, registers * 4u,
                                                 entry->GetMappingId(), effect, world, bound);
    // The block is sent even when no effect was found, so that the shader gets default values and
    // not those of an earlier draw. A refused send takes precedence over RESULT_NO_EFFECT.
    if (!Send(program, entry, g_afConstantMapObject, registers)) {
        return Store(RESULT_REFUSED);
    }
    return Store(found ? RESULT_OK : RESULT_NO_EFFECT);
}

std::uint32_t NiD3DShaderConstantMap::SetOperatorConstant(
    NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
    NiSkinInstance* skin, NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
    NiPropertyState* properties, NiDynamicEffectState* effects, const NiTransform&,
    const NiBound&, std::uint32_t) {
    if (!entry) {
        return Store(RESULT_FAILED);
    }
    const std::uint32_t extra = entry->GetExtra();
    // The extra value packs the first operand's slot in bits 0 to 11, the second's in bits 12 to
    // 23, two matrix flags in bits 24 and 25 and the operation in bits 28 to 31. For example,
    // 0x10005003 multiplies slot 3 by slot 5.
    MapEntry* operands[2] = {GetEntryAtIndex(extra & 0xFFF), GetEntryAtIndex((extra >> 12) & 0xFFF)};
    if (!operands[0] || !operands[1]) {
        NiShaderFactory::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return Store(RESULT_FAILED);
    }
    std::uint32_t types[2] = {};
    for (int i = 0; i < 2; ++i) {
        MapEntry& operand = *operands[i];
        const bool defined = operand.GetKind() == MapEntry::SCM_DEFINED;
        types[i] = defined ? DefinedMappingType(operand.GetKey()) : operand.GetAttributeType();
        switch (operand.GetKind()) {
        case MapEntry::SCM_DEFINED: {
            if (OperandFetchesNothing(operand.GetMappingId())) {
                break;
            }
            bool set = false;
            float value[16] = {};
            // The return code is not used; the set flag alone decides whether the slot is filled.
            ComputeDefinedValue(operand, geometry, skin, properties, effects, value, set);
            if (set) {
                ConstantMapFillOperand(i, types[i], value, false);
            }
            break;
        }
        case MapEntry::SCM_ATTRIBUTE: {
            // Attribute operands are looked up by name and bypass the cache. Its cursors therefore
            // advance only for entries that SetAttributeConstant handles, which keeps them in
            // step.
            const NiExtraData* extraData =
                geometry && operand.GetKey() ? geometry->GetExtraData(operand.GetKey()) : nullptr;
            const void* value = extraData ? GetAttributeValue(operand, extraData) : nullptr;
            if (value) {
                ConstantMapFillOperand(i, types[i], static_cast<const float*>(value), true);
            }
            break;
        }
        case MapEntry::SCM_GLOBAL:
        case MapEntry::SCM_CONSTANT: {
            // The entry's own data, read only as far as it goes.
            float value[16] = {};
            std::memcpy(value, operand.GetData() ? operand.GetData() : value,
                        std::min<std::size_t>(operand.GetDataSize(), sizeof(value)));
            ConstantMapFillOperand(i, types[i], value, false);
            break;
        }
        default:
            break; // operators and objects give no value; the slot keeps what it had
        }
    }
    // Without a type there is no way to tell which slot, vector or matrix, holds the operand, so
    // the operator stops before any arithmetic.
    if (types[0] == 0 || types[1] == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return Store(RESULT_FAILED);
    }

    // Reduces the types to four-component vector, scalar and 4 x 4 matrix. Every other type
    // becomes '?', which no operation below accepts, so such operands end in RESULT_FAILED.
    const auto kind = [](std::uint32_t type) {
        if (type == MapEntry::ATTRIB_POINT4 || type == MapEntry::ATTRIB_COLOR) {
            return 'V';
        }
        if (type == MapEntry::ATTRIB_UNSIGNEDINT || type == MapEntry::ATTRIB_FLOAT) {
            return 's';
        }
        if (type == MapEntry::ATTRIB_MATRIX4) {
            return 'M';
        }
        return '?';
    };
    const char a = kind(types[0]);
    const char b = kind(types[1]);
    const float* v0 = g_aafConstantMapOperandVector[0];
    const float* v1 = g_aafConstantMapOperandVector[1];
    const auto* m0 = reinterpret_cast<const D3DMATRIX*>(g_aafConstantMapOperandMatrix[0]);
    const auto* m1 = reinterpret_cast<const D3DMATRIX*>(g_aafConstantMapOperandMatrix[1]);
    float* r = g_afConstantMapResult;
    std::memset(r, 0, sizeof(g_afConstantMapResult));
    bool matrix = false;
    bool done = true;
    const std::uint32_t operation = extra >> 28;
    const float s0 = ConstantMapScalar(0, types[0]);
    const float s1 = ConstantMapScalar(1, types[1]);
    const auto each4 = [&](auto f) {
        for (int k = 0; k < 4; ++k) {
            r[k] = f(k);
        }
    };
    switch (operation) {
    case 1: // multiply
        // The order of operands matters: a scalar is accepted only as the second one. (1, 2, 3, 4)
        // times 2 gives (2, 4, 6, 8), while a scalar first is refused.
        if (a == 'V' && b == 's') {
            each4([&](int k) { return v0[k] * s1; });
        } else if (a == 'V' && b == 'V') {
            each4([&](int k) { return v0[k] * v1[k]; });
        } else if (a == 'V' && b == 'M') {
            D3DXVec4Transform(r, v0, m1);
        } else if (a == 'M' && b == 's') {
            for (int k = 0; k < 16; ++k) {
                r[k] = g_aafConstantMapOperandMatrix[0][k] * s1;
            }
            matrix = true;
        } else if (a == 'M' && b == 'V') {
            // D3DXVec4Transform treats the vector as a row on the left of the matrix, so matrix
            // times vector gives the same result here as vector times matrix.
            D3DXVec4Transform(r, v1, m0);
        } else if (a == 'M' && b == 'M') {
            D3DXMatrixMultiply(reinterpret_cast<D3DMATRIX*>(r), m0, m1);
            matrix = true;
        } else {
            done = false;
        }
        break;
    case 2: // divide
        if (a == 'V' && b == 's') {
            // A zero divisor is not refused: the division follows floating-point rules and yields
            // infinities or NaNs, which are then sent.
            const float inverse = 1.0f / s1;
            each4([&](int k) { return v0[k] * inverse; });
        } else if (a == 'V' && b == 'V') {
            each4([&](int k) { return v0[k] / v1[k]; });
        } else if (a == 'M' && b == 's') {
            const float inverse = 1.0f / s1;
            for (int k = 0; k < 16; ++k) {
                r[k] = g_aafConstantMapOperandMatrix[0][k] * inverse;
            }
            matrix = true;
        } else {
            done = false;
        }
        break;
    case 3: // add
    case 4: // subtract
    {
        // One sign covers both operations. Scalar 1 minus (0.25, 0.5, 0, 1) becomes 1 + (-1) * v
        // for each component, giving (0.75, 0.5, 1, 0). Matrices are not accepted by either
        // operation.
        const float sign = operation == 3 ? 1.0f : -1.0f;
        if ((a == 's' && b == 's') || (a == 'V' && b == 'V')) {
            each4([&](int k) { return v0[k] + sign * v1[k]; });
        } else if (a == 's' && b == 'V') {
            each4([&](int k) { return s0 + sign * v1[k]; });
        } else if (a == 'V' && b == 's') {
            each4([&](int k) { return v0[k] + sign * s1; });
        } else {
            done = false;
        }
        break;
    }
    default:
        done = false;
        break;
    }
    if (!done) {
        return Store(RESULT_FAILED);
    }
    // The two form flags apply to matrix results only; for a vector result they are ignored.
    if (matrix) {
        ApplyMatrixForm(*reinterpret_cast<D3DMATRIX*>(r), (extra & (1u << 24)) != 0,
                        (extra & (1u << 25)) != 0);
    }
    // The result holds four registers of a matrix or one of a vector.
    const std::uint32_t registers = std::min(ConstantMapRegisters(*entry), matrix ? 4u : 1u);
    return Store(Send(program, entry, r, registers) ? RESULT_OK : RESULT_REFUSED);
}

// --- values shared by both vocabularies ------------------------------------------------------

std::uint32_t NiD3DShaderConstantMap::TimeValue(NiGeometry* geometry, std::uint32_t form,
                                                float* out) {
    // The time is read from float extra data on the geometry. If the geometry or that data is
    // missing, the output is left untouched and RESULT_INVALID_MAPPING is returned.
    const auto* time =
        geometry ? NiDynamicCast<NiFloatExtraData>(geometry->GetExtraData(TIME_EXTRA_DATA_NAME))
                 : nullptr;
    if (!time) {
        return RESULT_INVALID_MAPPING;
    }
    const float t = time->GetValue();
    const float values[4] = {t, std::sin(t), std::cos(t), std::tan(t)};
    for (int k = 0; k < 4; ++k) {
        // Forms 0 to 3 repeat one of the time, its sine, cosine or tangent in all four components,
        // and form 4 delivers the four side by side. At time 0, form 2 gives (1, 1, 1, 1) and form
        // 4 gives (0, 0, 1, 0). The form must not exceed 4, since it indexes the table.
        out[k] = form == 4 ? values[k] : values[form];
    }
    return RESULT_OK;
}

// The set flag reports whether a material was found. Without one the output is not written, so the
// caller must check the flag before using it.
void NiD3DShaderConstantMap::MaterialValue(NiPropertyState* properties, std::uint32_t which,
                                           float* out, bool& set) {
    const NiMaterialProperty* material = properties ? properties->GetMaterial() : nullptr;
    set = material != nullptr;
    if (!material) {
        return;
    }
    // Shininess is a single number and is repeated in all four components, without the material's
    // alpha.
    if (which == 4) {
        const float power = material->GetShineness();
        out[0] = out[1] = out[2] = out[3] = power;
        return;
    }
    // The selector picks diffuse for 0, ambient for 1 and specular for 2; any other value except 4
    // falls through to emittance. All of these take the material's alpha as fourth component.
    const NiColor& c = which == 0   ? material->GetDiffuseColor()
                       : which == 1 ? material->GetAmbientColor()
                       : which == 2 ? material->GetSpecularColor()
                                    : material->GetEmittance();
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = material->GetAlpha();
}
