#pragma once
// The vocabulary of shader constant maps, shared with the shader-file parsers and the
// effect parameters: the predefined ("defined") mappings of vertex and pixel maps, the
// object mappings that read a light or texture effect, and the routines that turn an
// entry's own data, an extra data of the geometry or a dynamic effect into the value a
// program receives.
//
// Values are assembled in process-wide scratch blocks, overwritten by the next call: a
// caller copies (or hands to the program) what it gets before asking for another.

#include "platform/D3D9Structs.h"

#include <cstddef>
#include <cstdint>

class NiBound;
class NiD3DShaderConstantMapEntry;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiExtraData;
class NiTextureTransform;
class NiTransform;

// Keys (and object names) are at most this long; longer ones name nothing.
inline constexpr std::size_t NI_D3D_MAX_KEY_LENGTH = 259;

// The fixed blocks of the TaylorSin and TaylorCos mappings, sent bit for bit.
extern const float g_afNiD3DTaylorSin[4];
extern const float g_afNiD3DTaylorCos[4];

// Copies the key to out; a key whose first '_' is followed by exactly one digit that
// ends it loses the "_<digit>" and sets suffix to the digit ("WorldViewProj_3"). False
// when out is smaller than 260 bytes or the key is longer than 259 characters.
bool SplitIndexedKey(const char* key, char* out, std::size_t outSize, std::uint32_t& suffix);

// The vertex map's predefined mapping of a key (compared without case, suffix split
// off); suffix is left as given unless the key carries one.
bool LookUpPredefinedMapping(const char* key, std::uint32_t& mappingId, std::uint32_t& suffix);
// The attribute type of a vertex predefined mapping (0 for an unknown key).
std::uint32_t GetPredefinedMappingType(const char* key);
// The pixel map's table (the key looked up whole).
bool LookUpPixelPredefinedMapping(const char* key, std::uint32_t& mappingId,
                                  std::uint32_t& suffix);
std::uint32_t GetPixelPredefinedMappingType(const char* key);
// The pixel mapping number of a key, 0 when absent.
std::uint32_t FindPixelPredefinedMapping(const char* key);

bool LookUpObjectMapping(const char* name, std::uint32_t& mappingId);
// The attribute type of an object mapping with its register and float counts (1 and 4
// with type 0 for a number outside 1-22).
std::uint32_t GetObjectMappingLayout(std::uint32_t mappingId, std::uint32_t& registerCount,
                                     std::uint32_t& floatCount);
// Whether an object mapping can read an object of the type (1-4 lights, 5-8 texture
// effects).
bool IsObjectMappingValidForType(std::uint32_t mappingId, std::uint32_t objectType);
// Whether a switched-on effect is of the object type: 1 any light but an ambient one,
// 2 point, 3 directional, 4 spot (exact classes).
bool IsLightOfObjectType(const NiDynamicEffect* effect, std::uint32_t objectType);
// The index-th effect of the object type in the state (lights in list order; 5 the
// environment map, 6 and 7 projected shadows and lights, 8 the fog map); null if none.
NiDynamicEffect* FindDynamicEffect(const NiDynamicEffectState* state, std::uint32_t objectType,
                                   std::uint32_t index);
// Writes the object mapping's value for the effect (at most outFloats floats) as seen
// from a geometry with the world transform and world bound; the defaults and false
// without an effect.
bool ComputeObjectMappingValue(float* out, std::size_t outFloats, std::uint32_t mappingId,
                               const NiDynamicEffect* effect, const NiTransform& world,
                               const NiBound& worldBound);

// A texture transform as a 4 x 4 matrix (identity without one), inverted and/or
// transposed (inverse first).
void BuildTextureTransformMatrix(D3DMATRIX& out, NiTextureTransform* transform, bool invert,
                                 bool transpose);
// The four forms of a matrix: 0 plain, 1 inverse, 2 transpose, 3 inverse transpose (a
// singular matrix keeps its value for the inverse).
void ApplyMatrixForm(D3DMATRIX& matrix, bool invert, bool transpose);

// The entry's value read from an extra data of the geometry, by the entry's type; null
// when the extra data holds no value of that type.
const void* GetAttributeValue(const NiD3DShaderConstantMapEntry& entry, const NiExtraData* extra);
// The entry's own data laid out for registers; null for an element count the layout
// does not know or data shorter than it says.
const void* GetEntryDataValue(const NiD3DShaderConstantMapEntry& entry);
