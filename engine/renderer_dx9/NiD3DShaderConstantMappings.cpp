/*
 * Turns mapping names into numbers, types and register layouts, and computes values for the object
 * mappings, texture transforms, attributes and stored constants. The vertex, pixel and object
 * vocabularies are separate tables with their own numbering, so a number means something only
 * together with its table. A lookup yields the number first, and the type, layout and value
 * routines then switch on it, so tables and switches have to change together. Object values come
 * from an effect picked out of the effect state and fall back to defaults when there is none.
 * Attribute and constant values are widened to whole registers in one shared scratch block, which
 * the next such call overwrites.
 */
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"

#include "engine/core/NiBound.h"
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTextureTransform.h"
#include "engine/core/NiTransform.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMapEntry.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <strings.h>

// Written as bit patterns so that each float is fixed to the last bit, and constinit so that the
// values are in place before any dynamic initialisation runs.
constinit const float g_afNiD3DTaylorSin[4] = {
    std::bit_cast<float>(0x3F800000u), std::bit_cast<float>(0xBE257EB5u),
    std::bit_cast<float>(0x3C088865u), std::bit_cast<float>(0xB9500C47u)};
constinit const float g_afNiD3DTaylorCos[4] = {
    std::bit_cast<float>(0xBF000000u), std::bit_cast<float>(0xBD2AAAAAu),
    std::bit_cast<float>(0xBAB60B61u), std::bit_cast<float>(0x37D00D01u)};

namespace {

// One row of a name table. Number 0 belongs to "Invalid", which the type lookups treat the same as
// an unknown name.
struct MappingName {
    const char* m_pcName;
    std::uint32_t m_uiId;
};

// The vertex map's names in their order; several names share a number.
constexpr MappingName kVertexMappings[] = {
    {"Invalid", 0},
    {"Proj", 1},
    {"Projection", 1},
    {"InvProj", 2},
    {"InvProjection", 2},
    {"View", 3},
    {"InvView", 4},
    {"World", 5},
    {"InvWorld", 6},
    {"WorldView", 7},
    {"InvWorldView", 8},
    {"ViewProj", 9},
    {"ViewProjection", 9},
    {"InvViewProj", 10},
    {"InvViewProjection", 10},
    {"WorldViewProj", 11},
    {"WorldViewProjection", 11},
    {"InvWorldViewProj", 12},
    {"InvWorldViewProjection", 12},
    {"ProjTranspose", 13},
    {"ProjectionTranspose", 13},
    {"InvProjTranspose", 14},
    {"InvProjectionTranspose", 14},
    {"ViewTranspose", 15},
    {"InvViewTranspose", 16},
    {"WorldTranspose", 17},
    {"InvWorldTranspose", 18},
    {"WorldViewTranspose", 19},
    {"InvWorldViewTranspose", 20},
    {"ViewProjTranspose", 21},
    {"ViewProjectionTranspose", 21},
    {"InvViewProjTranspose", 22},
    {"InvViewProjectionTranspose", 22},
    {"WorldViewProjTranspose", 23},
    {"WorldViewProjectionTranspose", 23},
    {"InvWorldViewProjTranspose", 24},
    {"InvWorldViewProjectionTranspose", 24},
    {"SkinWorldView", 25},
    {"InvSkinWorldView", 26},
    {"SkinWorldViewTranspose", 27},
    {"InvSkinWorldViewTranspose", 28},
    {"SkinWorldViewProj", 29},
    {"SkinWorldViewProjection", 29},
    {"InvSkinWorldViewProj", 30},
    {"InvSkinWorldViewProjection", 30},
    {"SkinWorldViewProjTranspose", 31},
    {"SkinWorldViewProjectionTranspose", 31},
    {"InvSkinWorldViewProjTranspose", 32},
    {"InvSkinWorldViewProjectionTranspose", 32},
    {"BoneMatrix3", 33},
    {"BoneMatrix4", 34},
    {"SkinBoneMatrix3", 35},
    {"SkinBoneMatrix4", 36},
    {"TexTransformBase", 37},
    {"InvTexTransformBase", 38},
    {"TexTransformBaseTranspose", 39},
    {"InvTexTransformBaseTranspose", 40},
    {"TexTransformDark", 41},
    {"InvTexTransformDark", 42},
    {"TexTransformDarkTranspose", 43},
    {"InvTexTransformDarkTranspose", 44},
    {"TexTransformDetail", 45},
    {"InvTexTransformDetail", 46},
    {"TexTransformDetailTranspose", 47},
    {"InvTexTransformDetailTranspose", 48},
    {"TexTransformGloss", 49},
    {"InvTexTransformGloss", 50},
    {"TexTransformGlossTranspose", 51},
    {"InvTexTransformGlossTranspose", 52},
    {"TexTransformGlow", 53},
    {"InvTexTransformGlow", 54},
    {"TexTransformGlowTranspose", 55},
    {"InvTexTransformGlowTranspose", 56},
    {"TexTransformBump", 57},
    {"InvTexTransformBump", 58},
    {"TexTransformBumpTranspose", 59},
    {"InvTexTransformBumpTranspose", 60},
    {"TexTransformDecal", 61},
    {"InvTexTransformDecal", 62},
    {"TexTransformDecalTranspose", 63},
    {"InvTexTransformDecalTranspose", 64},
    {"TexTransformShader", 65},
    {"InvTexTransformShader", 66},
    {"TexTransformShaderTranspose", 67},
    {"InvTexTransformShaderTranspose", 68},
    {"LightPosWS", 69},
    {"LightDirWS", 70},
    {"LightPosOS", 71},
    {"LightDirOS", 72},
    {"MaterialDiffuse", 73},
    {"Diffuse", 73},
    {"MaterialAmbient", 74},
    {"Ambient", 74},
    {"MaterialSpecular", 75},
    {"Specular", 75},
    {"MaterialEmissive", 76},
    {"MaterialPower", 77},
    {"SpecularPower", 77},
    {"EyePos", 78},
    {"EyeDir", 79},
    {"TaylorSin", 80},
    {"TaylorCos", 81},
    {"time", 82},
    {"sin_time", 83},
    {"cos_time", 84},
    {"tan_time", 85},
    {"time_sin_cos_tan", 86},
    {"AmbientLight", 87},
};
// Counts rows, aliases included, while the numbers themselves end at 87. Renumbering also means
// changing the ranges tested in GetPredefinedMappingType.
static_assert(sizeof(kVertexMappings) / sizeof(kVertexMappings[0]) == 108);

// The pixel numbers are independent of the vertex ones: "TaylorSin" is 1 here and 80 there. The
// short name "Emissive" exists only in this table.
constexpr MappingName kPixelMappings[] = {
    {"Invalid", 0},          {"TaylorSin", 1},        {"TaylorCos", 2},      {"time", 3},
    {"sin_time", 4},         {"cos_time", 5},         {"tan_time", 6},       {"time_sin_cos_tan", 7},
    {"MaterialDiffuse", 8},  {"Diffuse", 8},          {"MaterialAmbient", 9}, {"Ambient", 9},
    {"MaterialSpecular", 10}, {"Specular", 10},       {"MaterialEmissive", 11}, {"Emissive", 11},
    {"MaterialPower", 12},   {"SpecularPower", 12},
};
static_assert(sizeof(kPixelMappings) / sizeof(kPixelMappings[0]) == 18);

// The position decides the number: index plus one, so "Dimmer" is 1 and "TexCoordGen" is 22.
// Reordering or inserting a name would shift the cases of every routine that switches on an object
// mapping.
constexpr const char* kObjectMappings[] = {
    "Dimmer",        "UndimmedAmbient",        "UndimmedDiffuse",       "UndimmedSpecular",
    "Ambient",       "Diffuse",                "Specular",              "WorldPosition",
    "ModelPosition", "WorldDirection",         "ModelDirection",        "WorldTransform",
    "ModelTransform", "SpotAttenuation",       "Attenuation",           "WorldProjectionMatrix",
    "ModelProjectionMatrix", "WorldProjectionTranslation", "ModelProjectionTranslation",
    "WorldClippingPlane", "ModelClippingPlane", "TexCoordGen",
};
// The same 22 is written out in LookUpObjectMapping, GetObjectMappingLayout and
// IsObjectMappingValidForType, so a longer table needs those bounds changed as well.
static_assert(sizeof(kObjectMappings) / sizeof(kObjectMappings[0]) == 22);

// A directional light's position: far along the opposite of its direction.
constexpr float kMappingDirectionalDistance = -1048576.0f;

// Linear search that ignores case and takes the first match. On a miss id keeps its old value, and
// name must not be null.
template <std::size_t N>
bool FindMappingName(const MappingName (&table)[N], const char* name, std::uint32_t& id) {
    for (const MappingName& entry : table) {
        if (strcasecmp(entry.m_pcName, name) == 0) {
            id = entry.m_uiId;
            return true;
        }
    }
    return false;
}

// The scratch block the value routines return.
float g_afMappingScratch[16];

void MappingIdentity(float* out) {
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = out[5] = out[10] = out[15] = 1.0f;
}

void MappingSet4(float* out, float x, float y, float z, float w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

// A 3 x 3 block laid out as the device wants rotations: element [i][j] is the engine
// matrix's [j][i]; zero translation, last column (0, 0, 0, 1).
void MappingRotationBlock(float* out, const NiMatrix3& m, float scale) {
    MappingIdentity(out);
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j) {
            // For i = 0 and j = 1 this writes out[1] from entry (1, 0). The fourth float of each
            // row is skipped and keeps its value from the identity.
            out[i * 4 + j] = m.GetEntry(j, i) * scale;
        }
    }
}

// The uniform scale is folded into the 3 x 3 part and the translation fills floats 12 to 14, the
// fourth row, which suits row vectors multiplied from the left.
void MappingTransformBlock(float* out, const NiTransform& t) {
    MappingRotationBlock(out, t.m_kRotate, t.m_fScale);
    out[12] = t.m_kTranslate.x;
    out[13] = t.m_kTranslate.y;
    out[14] = t.m_kTranslate.z;
}

// The effect's world transform, a directional light's placed far against its direction.
NiTransform MappingEffectTransform(const NiDynamicEffect& effect) {
    NiTransform t = effect.GetWorldTransform();
    // The test is for the exact class, and t is a copy, so the light itself is not moved. A
    // direction of (0, 0, -1) gives the position (0, 0, 1048576).
    if (IsExactKindOf(&NiDirectionalLight::ms_RTTI, &effect)) {
        t.m_kTranslate = static_cast<const NiDirectionalLight&>(effect).GetWorldDirection() *
                         kMappingDirectionalDistance;
    }
    return t;
}

// Fills the value an object mapping has when there is no effect, or when the effect is of a kind
// that cannot supply it. Numbers without a case, such as 1 and 22, stay all zero.
void MappingDefaults(float* block, std::uint32_t mappingId) {
    std::memset(block, 0, 16 * sizeof(float));
    switch (mappingId) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 18: case 19:
        // Colours, positions and projection translations default to (0, 0, 0, 1): black, or the
        // origin as a point.
        block[3] = 1.0f;
        break;
    case 10: case 11:
        MappingSet4(block, 1.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 12: case 13: case 16: case 17:
        MappingIdentity(block);
        break;
    case 14:
        // A real spot light puts 1 in the first float, so a shader can recognise the missing one
        // by the -1.
        MappingSet4(block, -1.0f, -1.0f, 0.0f, 0.0f);
        break;
    case 15: case 20: case 21:
        block[0] = 1.0f;
        break;
    default:
        break;
    }
}

// Gives the world direction in which an effect shines on the bound. Effects that are none of the
// three light kinds report known as false and get the x axis.
NiPoint3 MappingDirection(const NiDynamicEffect& effect, const NiBound& bound, bool& known) {
    known = true;
    if (IsExactKindOf(&NiPointLight::ms_RTTI, &effect)) {
        // A point light has no direction of its own, so the one from the light to the bound's
        // centre is used: a light at (0, 0, 10) and a centre at (0, 0, 4) give (0, 0, -1). When
        // both coincide the zero vector is returned, which avoids a division by zero.
        NiPoint3 d = bound.GetCenter() - effect.GetWorldTranslate();
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return length > 0.0f ? d * (1.0f / length) : d;
    }
    if (IsExactKindOf(&NiDirectionalLight::ms_RTTI, &effect)) {
        return static_cast<const NiDirectionalLight&>(effect).GetWorldDirection();
    }
    if (const auto* spot = NiDynamicCast<const NiSpotLight>(&effect)) {
        return spot->GetWorldDirection();
    }
    known = false;
    return NiPoint3(1.0f, 0.0f, 0.0f);
}

} // namespace

// Copies the key to out and cuts off a one-digit suffix: "World_3" becomes "World" with suffix 3.
// Without such a suffix the value in suffix is left alone, so callers preset their default. A null
// key, a key over the maximum length or too small a buffer fails.
bool SplitIndexedKey(const char* key, char* out, std::size_t outSize, std::uint32_t& suffix) {
    if (!key || !out || outSize < NI_D3D_MAX_KEY_LENGTH + 1) {
        return false;
    }
    // Looking one character past the limit is enough to detect an overlong key without walking all
    // of it.
    const std::size_t length = strnlen(key, NI_D3D_MAX_KEY_LENGTH + 1);
    if (length > NI_D3D_MAX_KEY_LENGTH) {
        return false;
    }
    std::memcpy(out, key, length + 1);
    // Only the first underscore is examined, and exactly one digit must follow it. Names such as
    // "sin_time" and "time_sin_cos_tan" therefore come through whole.
    const char* underscore = std::strchr(out, '_');
    if (underscore && underscore[1] >= '0' && underscore[1] <= '9' && underscore[2] == '\0') {
        suffix = static_cast<std::uint32_t>(underscore[1] - '0');
        out[underscore - out] = '\0';
    }
    return true;
}

bool LookUpPredefinedMapping(const char* key, std::uint32_t& mappingId, std::uint32_t& suffix) {
    char name[NI_D3D_MAX_KEY_LENGTH + 1];
    // The suffix is split into a local, so the caller's value changes only when the name is found
    // too.
    std::uint32_t split = suffix;
    if (!SplitIndexedKey(key, name, sizeof(name), split) ||
        !FindMappingName(kVertexMappings, name, mappingId)) {
        return false;
    }
    suffix = split;
    return true;
}

// Derives the value type from the key alone, by splitting it, looking up its number and testing
// number ranges. Unknown names and "Invalid" are undefined.
std::uint32_t GetPredefinedMappingType(const char* key) {
    std::uint32_t id = 0;
    // Matrices are 4 x 4 unless the key ends in "_3": "World" gives MATRIX4 and "World_3" gives
    // MATRIX3. Any other digit also means 4 x 4.
    std::uint32_t suffix = 4;
    if (!LookUpPredefinedMapping(key, id, suffix) || id == 0) {
        return NiD3DShaderConstantMapEntry::ATTRIB_UNDEFINED;
    }
    // These ranges are the camera and world transforms and the texture transforms, the only
    // numbers for which the suffix affects the type.
    if ((id >= 1 && id <= 24) || (id >= 37 && id <= 68)) {
        return suffix == 3 ? NiD3DShaderConstantMapEntry::ATTRIB_MATRIX3
                           : NiD3DShaderConstantMapEntry::ATTRIB_MATRIX4;
    }
    if (id == 33 || id == 35) {
        return NiD3DShaderConstantMapEntry::ATTRIB_MATRIX3;
    }
    // Only 25 to 32, 34 and 36 get this far, since the tests above have returned for the other
    // numbers up to 36.
    if (id <= 36) {
        return NiD3DShaderConstantMapEntry::ATTRIB_MATRIX4;
    }
    // What remains is 69 to 87, each sent as one four-float register, even a scalar such as
    // "time".
    return NiD3DShaderConstantMapEntry::ATTRIB_POINT4;
}

// Pixel names take no digit suffix, so the last parameter is ignored and "TaylorSin_1" is not
// found. The length is tested before the search, and a null key fails.
bool LookUpPixelPredefinedMapping(const char* key, std::uint32_t& mappingId, std::uint32_t&) {
    return key && strnlen(key, NI_D3D_MAX_KEY_LENGTH + 1) <= NI_D3D_MAX_KEY_LENGTH &&
           FindMappingName(kPixelMappings, key, mappingId);
}

std::uint32_t GetPixelPredefinedMappingType(const char* key) {
    const std::uint32_t id = FindPixelPredefinedMapping(key);
    return id >= 1 && id <= 12 ? NiD3DShaderConstantMapEntry::ATTRIB_POINT4
                               : NiD3DShaderConstantMapEntry::ATTRIB_UNDEFINED;
}

// Returns 0 for an unknown name and for "Invalid" alike, so callers need only one test.
std::uint32_t FindPixelPredefinedMapping(const char* key) {
    std::uint32_t id = 0;
    std::uint32_t suffix = 0;
    return LookUpPixelPredefinedMapping(key, id, suffix) ? id : 0;
}

// Yields the one-based table position, which leaves 0 free to mean no mapping. On failure
// mappingId is untouched.
bool LookUpObjectMapping(const char* name, std::uint32_t& mappingId) {
    if (!name || strnlen(name, NI_D3D_MAX_KEY_LENGTH + 1) > NI_D3D_MAX_KEY_LENGTH) {
        return false;
    }
    for (std::uint32_t i = 0; i < 22; ++i) {
        if (strcasecmp(kObjectMappings[i], name) == 0) {
            mappingId = i + 1;
            return true;
        }
    }
    return false;
}

// Tells how many registers a mapping fills and how many floats its value has. Both outputs are set
// even for a number out of range, to one register and four floats.
std::uint32_t GetObjectMappingLayout(std::uint32_t mappingId, std::uint32_t& registerCount,
                                     std::uint32_t& floatCount) {
    registerCount = 1;
    floatCount = 4;
    if (mappingId < 1 || mappingId > 22) {
        return NiD3DShaderConstantMapEntry::ATTRIB_UNDEFINED;
    }
    if (mappingId == 12 || mappingId == 13) {
        registerCount = 4;
        floatCount = 16;
        return NiD3DShaderConstantMapEntry::ATTRIB_MATRIX4;
    }
    if (mappingId == 16 || mappingId == 17) {
        // A 3 x 3 matrix takes three registers of four floats, so 12 floats and not 9; the fourth
        // of each row is padding.
        registerCount = 3;
        floatCount = 12;
        return NiD3DShaderConstantMapEntry::ATTRIB_MATRIX3;
    }
    if (mappingId == 1 || mappingId == 22) {
        floatCount = 1;
        return NiD3DShaderConstantMapEntry::ATTRIB_FLOAT;
    }
    return NiD3DShaderConstantMapEntry::ATTRIB_POINT4;
}

// Object types 1 to 4 are lights and 5 to 8 are texture effects. Positions and transforms suit
// both, 16 to 22 suit texture effects only, and the rest suit lights only. The check is coarse:
// number 14 passes for a directional light, which then yields the defaults.
bool IsObjectMappingValidForType(std::uint32_t mappingId, std::uint32_t objectType) {
    if (mappingId == 8 || mappingId == 9 || mappingId == 12 || mappingId == 13) {
        return objectType >= 1 && objectType <= 8;
    }
    if (mappingId >= 16 && mappingId <= 22) {
        return objectType >= 5 && objectType <= 8;
    }
    return mappingId >= 1 && mappingId <= 22 && objectType >= 1 && objectType <= 4;
}

bool IsLightOfObjectType(const NiDynamicEffect* effect, std::uint32_t objectType) {
    // An effect that is switched off counts as absent, so it takes up no index in
    // FindDynamicEffect.
    if (!effect || !effect->GetSwitchState()) {
        return false;
    }
    switch (objectType) {
    // Type 1 accepts any light except a plain ambient one, so a point light can be found both as
    // type 1 and as type 2.
    case 1:
        return NiDynamicCast<const NiLight>(effect) &&
               !IsExactKindOf(&NiAmbientLight::ms_RTTI, effect);
    case 2:
        return IsExactKindOf(&NiPointLight::ms_RTTI, effect);
    case 3:
        return IsExactKindOf(&NiDirectionalLight::ms_RTTI, effect);
    case 4:
        return IsExactKindOf(&NiSpotLight::ms_RTTI, effect);
    default:
        return false;
    }
}

// Finds the effect an object entry names by type and by index within that type. The result is null
// when the state is null, the type is unknown or there are too few matches.
NiDynamicEffect* FindDynamicEffect(const NiDynamicEffectState* state, std::uint32_t objectType,
                                   std::uint32_t index) {
    if (!state) {
        return nullptr;
    }
    switch (objectType) {
    case 1: case 2: case 3: case 4: {
        std::uint32_t seen = 0;
        for (auto pos = state->GetLightHeadPos(); pos;) {
            NiDynamicEffect* light = state->GetNextLight(pos);
            // The counter moves only for lights that match. With a point, a directional and a
            // point light all switched on, type 2 with index 1 finds the third.
            if (IsLightOfObjectType(light, objectType) && seen++ == index) {
                return light;
            }
        }
        return nullptr;
    }
    case 5:
        // A state has a single environment map, and likewise a single fog map, so only index 0 can
        // name it.
        return index == 0 ? state->GetEnvironmentMap() : nullptr;
    case 6:
    case 7: {
        std::uint32_t seen = 0;
        // Projected shadows and projected lights are walked by the same loop; each effect in the
        // chosen list counts towards the index.
        auto pos = objectType == 6 ? state->GetProjShadowHeadPos() : state->GetProjLightHeadPos();
        while (pos) {
            NiTextureEffect* effect =
                objectType == 6 ? state->GetNextProjShadow(pos) : state->GetNextProjLight(pos);
            if (seen++ == index) {
                return effect;
            }
        }
        return nullptr;
    }
    case 8:
        return index == 0 ? state->GetFogMap() : nullptr;
    default:
        return nullptr;
    }
}

// Starts from the defaults and overwrites them where the effect can supply the mapping. The result
// says only whether an effect was given, so a texture effect asked for a light colour returns true
// with the default in out.
bool ComputeObjectMappingValue(float* out, std::size_t outFloats, std::uint32_t mappingId,
                               const NiDynamicEffect* effect, const NiTransform& world,
                               const NiBound& worldBound) {
    float block[16];
    MappingDefaults(block, mappingId);
    const bool found = effect != nullptr;
    if (found) {
        const auto* light = NiDynamicCast<const NiLight>(effect);
        const auto* texture = NiDynamicCast<const NiTextureEffect>(effect);
        NiTransform inverse;
        // The inverse world transform takes points into the model space of the drawn geometry for
        // the "Model" mappings.
        world.Invert(inverse);
        const NiMatrix3& rotation = world.m_kRotate;
        const float dimmer = light ? light->GetDimmer() : 0.0f;
        switch (mappingId) {
        case 1:
            MappingSet4(block, dimmer, 0.0f, 0.0f, 0.0f);
            break;
        case 2: case 3: case 4: case 5: case 6: case 7: {
            if (!light) {
                break;
            }
            const NiColor& c = (mappingId == 2 || mappingId == 5)   ? light->GetAmbientColor()
                               : (mappingId == 3 || mappingId == 6) ? light->GetDiffuseColor()
                                                                    : light->GetSpecularColor();
            // Numbers 5 to 7 are dimmed and 2 to 4 are not: a diffuse red of 0.8 under a dimmer of
            // 0.5 is sent as 0.4 for 6 and 0.8 for 3. The fourth float stays 1 in both cases.
            const float scale = mappingId >= 5 ? dimmer : 1.0f;
            MappingSet4(block, c.r * scale, c.g * scale, c.b * scale, 1.0f);
            break;
        }
        case 8:
        case 9: {
            NiPoint3 p = MappingEffectTransform(*effect).m_kTranslate;
            if (mappingId == 9) {
                p = inverse * p;
            }
            MappingSet4(block, p.x, p.y, p.z, 1.0f);
            break;
        }
        case 10:
        case 11: {
            bool known = false;
            NiPoint3 d = MappingDirection(*effect, worldBound, known);
            if (mappingId == 11) {
                // A direction must ignore translation and scale, so only the transposed rotation,
                // which is its inverse, is applied and the length is kept.
                d = rotation.MultiplyVectorTransposed(d);
            }
            MappingSet4(block, d.x, d.y, d.z, 1.0f);
            break;
        }
        case 12:
            MappingTransformBlock(block, MappingEffectTransform(*effect));
            break;
        case 13:
            // Combining the inverse world transform with the effect's own gives the effect's
            // placement relative to the geometry.
            MappingTransformBlock(block, inverse * MappingEffectTransform(*effect));
            break;
        case 14:
            if (const auto* spot = NiDynamicCast<const NiSpotLight>(effect);
                spot && IsExactKindOf(&NiSpotLight::ms_RTTI, effect)) {
                // The angle is in degrees and is sent as its cosine, so 60 becomes 0.5, which a
                // shader can compare directly with a dot product.
                MappingSet4(block, 1.0f,
                            std::cos(spot->GetSpotAngle() * 3.14159265358979f / 180.0f),
                            spot->GetSpotExponent(), 0.0f);
            }
            break;
        case 15:
            // Unlike the exact class tests elsewhere, this cast also accepts classes derived from
            // NiPointLight.
            if (const auto* point = NiDynamicCast<const NiPointLight>(effect)) {
                MappingSet4(block, point->GetConstantAttenuation(), point->GetLinearAttenuation(),
                            point->GetQuadraticAttenuation(), 0.0f);
            }
            break;
        case 16:
            if (texture) {
                MappingRotationBlock(block, texture->GetWorldProjectionMatrix(), 1.0f);
            }
            break;
        case 17:
            if (texture) {
                // Multiplying by the transposed world rotation expresses the projection matrix in
                // the model's axes, without the world scale.
                MappingRotationBlock(block, rotation.TransposeTimes(texture->GetWorldProjectionMatrix()),
                                     1.0f);
            }
            break;
        case 18:
        case 19:
            if (texture) {
                NiPoint3 p = texture->GetWorldProjectionTranslation();
                if (mappingId == 19) {
                    p = inverse * p;
                }
                MappingSet4(block, p.x, p.y, p.z, 1.0f);
            }
            break;
        case 20:
        case 21:
            if (texture) {
                if (!texture->GetClippingPlaneEnable()) {
                    // A disabled plane is sent as all zeros, which differs from the (1, 0, 0, 0)
                    // left when there is no texture effect.
                    MappingSet4(block, 0.0f, 0.0f, 0.0f, 0.0f);
                    break;
                }
                const NiPlane& plane = texture->GetWorldClippingPlane();
                const NiPoint3& n = plane.GetNormal();
                if (mappingId == 20) {
                    MappingSet4(block, n.x, n.y, n.z, plane.GetConstant());
                } else {
                    const NiPoint3 m = rotation.MultiplyVectorTransposed(n);
                    // For a unit normal, the normal times the constant is a point on the plane.
                    // That point is moved to model space, and its dot product with the turned
                    // normal is the new constant. With normal (0, 0, 1), constant 5 and a world
                    // offset of (0, 0, 2), the point becomes (0, 0, 3) and the constant 3.
                    const NiPoint3 p = inverse * (n * plane.GetConstant());
                    MappingSet4(block, m.x, m.y, m.z, m.x * p.x + m.y * p.y + m.z * p.z);
                }
            }
            break;
        case 22:
            if (texture) {
                const std::uint32_t mode = texture->GetTextureCoordGen();
                // A 0 stands both for the modes not named here and for a missing effect.
                block[0] = (mode == NiTextureEffect::WORLD_PARALLEL ||
                            mode == NiTextureEffect::WORLD_PERSPECTIVE)
                               ? 2.0f
                           : (mode == NiTextureEffect::SPHERE_MAP ||
                              mode == NiTextureEffect::SPECULAR_CUBE_MAP)
                               ? 3.0f
                           : mode == NiTextureEffect::DIFFUSE_CUBE_MAP ? 1.0f
                                                                       : 0.0f;
            }
            break;
        default:
            break;
        }
    }
    // The caller chooses how much it takes, for example the float count from
    // GetObjectMappingLayout. No more than 16 floats are written, and anything beyond them in out
    // is untouched.
    std::memcpy(out, block, std::min<std::size_t>(outFloats, 16) * sizeof(float));
    return found;
}

// Changes the matrix in place. Inverting and transposing commute, so their order does not affect
// the result.
void ApplyMatrixForm(D3DMATRIX& matrix, bool invert, bool transpose) {
    if (invert) {
        D3DMATRIX inverse;
        // D3DXMatrixInverse returns null for a matrix without an inverse, and the matrix then
        // stays as it was. The separate output keeps it intact until success is known.
        if (D3DXMatrixInverse(&inverse, nullptr, &matrix)) {
            matrix = inverse;
        }
    }
    if (transpose) {
        D3DXMatrixTranspose(&matrix, &matrix);
    }
}

void BuildTextureTransformMatrix(D3DMATRIX& out, NiTextureTransform* transform, bool invert,
                                 bool transpose) {
    D3DXMatrixIdentity(&out);
    if (!transform) {
        // Without a transform the identity is already the answer, since its inverse and its
        // transpose are the identity as well.
        return;
    }
    const NiMatrix3& m = transform->GetMatrix(); // rebuilt first when marked changed
    // The engine matrix is written transposed, with its offset column moved to the fourth row. A
    // row vector (u, v, 0, 1) thus gets u' = u * m(0,0) + v * m(0,1) + m(0,2).
    out._11 = m.GetEntry(0, 0);
    out._12 = m.GetEntry(1, 0);
    out._13 = 0.0f;
    out._21 = m.GetEntry(0, 1);
    out._22 = m.GetEntry(1, 1);
    out._23 = 0.0f;
    out._31 = out._32 = out._33 = 0.0f;
    out._41 = m.GetEntry(0, 2);
    out._42 = m.GetEntry(1, 2);
    out._43 = 0.0f;
    out._14 = out._24 = out._34 = out._44 = 0.0f;
    ApplyMatrixForm(out, invert, transpose);
}

// Widens an extra data to the register layout of the entry's attribute type, or returns null when
// its class or size does not fit. The result lies in the shared scratch block, so it must be used
// before the next call here or to GetEntryDataValue; only a 4 x 4 matrix points into the extra
// data itself.
const void* GetAttributeValue(const NiD3DShaderConstantMapEntry& entry, const NiExtraData* extra) {
    float* out = g_afMappingScratch;
    std::memset(out, 0, sizeof(g_afMappingScratch));
    const auto* floats = NiDynamicCast<const NiFloatsExtraData>(extra);
    const auto* vector = NiDynamicCast<const NiVectorExtraData>(extra);
    // Up to n floats from a float array or a vector; false when it holds fewer.
    auto readFloats = [&](std::uint32_t n) {
        if (floats && floats->GetSize() >= n) {
            std::memcpy(out, floats->GetArray(), n * sizeof(float));
            return true;
        }
        // A vector supplies at most four floats, so larger requests can only be met by a float
        // array.
        if (vector && n <= 4) {
            std::memcpy(out, vector->GetValue(), n * sizeof(float));
            return true;
        }
        return false;
    };
    switch (entry.GetAttributeType()) {
    case NiD3DShaderConstantMapEntry::ATTRIB_BOOL: {
        std::int32_t value = 0;
        if (const auto* b = NiDynamicCast<const NiBooleanExtraData>(extra)) {
            value = b->GetValue() ? 1 : 0;
        } else if (const auto* i = NiDynamicCast<const NiIntegerExtraData>(extra)) {
            value = i->GetValue() != 0 ? 1 : 0;
        } else {
            return nullptr;
        }
        // The boolean goes out as the bits of an integer 0 or 1, not as a float. An integer extra
        // data of 5 counts as 1.
        std::memcpy(out, &value, sizeof(value));
        return out;
    }
    case NiD3DShaderConstantMapEntry::ATTRIB_UNSIGNEDINT: {
        const auto* i = NiDynamicCast<const NiIntegerExtraData>(extra);
        if (!i) {
            return nullptr;
        }
        const std::int32_t value = i->GetValue();
        for (int k = 0; k < 4; ++k) {
            // The integer's bits are copied unconverted into all four components, so 3 arrives as
            // integer 3 and not as 3.0.
            std::memcpy(out + k, &value, sizeof(value));
        }
        return out;
    }
    case NiD3DShaderConstantMapEntry::ATTRIB_FLOAT: {
        const auto* f = NiDynamicCast<const NiFloatExtraData>(extra);
        if (!f) {
            return nullptr;
        }
        // Repeating the scalar lets a shader read it from any component.
        MappingSet4(out, f->GetValue(), f->GetValue(), f->GetValue(), f->GetValue());
        return out;
    }
    case NiD3DShaderConstantMapEntry::ATTRIB_POINT2:
        if (!readFloats(2)) {
            return nullptr;
        }
        // The pair is repeated to fill the register: (0.25, 0.5) becomes (0.25, 0.5, 0.25, 0.5).
        out[2] = out[0];
        out[3] = out[1];
        return out;
    case NiD3DShaderConstantMapEntry::ATTRIB_POINT3:
        if (!readFloats(3)) {
            return nullptr;
        }
        // A fourth component of 1 makes the triple a point, so a 4 x 4 transform applies its
        // translation to it.
        out[3] = 1.0f;
        return out;
    case NiD3DShaderConstantMapEntry::ATTRIB_POINT4:
        return readFloats(4) ? out : nullptr;
    case NiD3DShaderConstantMapEntry::ATTRIB_MATRIX3: {
        if (!floats || floats->GetSize() < 9) {
            return nullptr;
        }
        const float* m = floats->GetArray();
        // Nine packed floats are spread over three registers, so m[3] lands in out[4], and the
        // fourth float of each row is 0.
        MappingSet4(out, m[0], m[1], m[2], 0.0f);
        MappingSet4(out + 4, m[3], m[4], m[5], 0.0f);
        MappingSet4(out + 8, m[6], m[7], m[8], 0.0f);
        return out;
    }
    case NiD3DShaderConstantMapEntry::ATTRIB_MATRIX4:
        // No widening is needed here, so the array is returned directly and is usable only as long
        // as the extra data keeps it.
        return floats && floats->GetSize() >= 16 ? floats->GetArray() : nullptr;
    case NiD3DShaderConstantMapEntry::ATTRIB_COLOR: {
        const auto* c = NiDynamicCast<const NiColorExtraData>(extra);
        if (!c) {
            return nullptr;
        }
        MappingSet4(out, c->GetValue().r, c->GetValue().g, c->GetValue().b, c->GetValue().a);
        return out;
    }
    default:
        return nullptr;
    }
}

// Lays out an entry's own stored value by its element count, using the same scratch block as
// GetAttributeValue. No data, a zero stride or a count without a case gives null.
const void* GetEntryDataValue(const NiD3DShaderConstantMapEntry& entry) {
    const auto* data = static_cast<const std::uint8_t*>(entry.GetData());
    const std::uint32_t size = entry.GetDataSize();
    const std::uint32_t stride = entry.GetDataStride();
    if (!data || stride == 0) {
        return nullptr;
    }
    // The division decides the layout: 12 bytes with a stride of 4 are three elements.
    const std::uint32_t count = size / stride;
    float* out = g_afMappingScratch;
    std::memset(out, 0, sizeof(g_afMappingScratch));
    const bool integer = entry.IsUnsignedInt();
    // Every value but a boolean is 4 bytes.
    if (!entry.IsBool() && size < count * 4u) {
        // Elements are read four bytes apart whatever the stride is. Eight bytes with a stride of
        // 2 count as four elements but would need 16 bytes, so they are refused.
        return nullptr;
    }
    auto value = [&](std::uint32_t i) {
        float f;
        // Copying the bytes works for a block of any alignment and carries integer bits through
        // unchanged.
        std::memcpy(&f, data + i * 4u, sizeof(f));
        return f;
    };
    // The filler for a fourth component has to match the element type, so an unsigned entry gets
    // the bits of integer 1.
    const float one = integer ? std::bit_cast<float>(1u) : 1.0f;
    switch (count) {
    case 1:
        if (entry.IsBool()) {
            // A boolean is judged by its first byte alone and widened to a 32-bit 0 or 1.
            const std::int32_t b = data[0] != 0 ? 1 : 0;
            std::memcpy(out, &b, sizeof(b));
        } else {
            MappingSet4(out, value(0), value(0), value(0), value(0));
        }
        return out;
    case 2:
        MappingSet4(out, value(0), value(1), value(0), value(1));
        return out;
    case 3:
        MappingSet4(out, value(0), value(1), value(2), one);
        return out;
    case 4:
    case 8:
    case 12:
    case 16:
        // These counts fill one to four whole registers, so no padding is needed, and 16 floats
        // are exactly the size of the scratch block.
        std::memcpy(out, data, count * 4u);
        return out;
    case 9:
        // A packed 3 x 3 matrix gets the same zero-padded rows as an attribute of type MATRIX3.
        MappingSet4(out, value(0), value(1), value(2), 0.0f);
        MappingSet4(out + 4, value(3), value(4), value(5), 0.0f);
        MappingSet4(out + 8, value(6), value(7), value(8), 0.0f);
        return out;
    default:
        // Any other count, such as 0 or 5, fits no supported layout and is refused rather than
        // padded.
        return nullptr;
    }
}
