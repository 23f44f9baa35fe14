#pragma once
// Reads an effect's top-level parameters and techniques (through the effect's reflection,
// see platform/D3DXEffect.h) into descriptions: each parameter is classified by its
// semantic, type and annotations into one of nine kinds, which decide where its value
// comes from each frame (NiD3DXEffectParameter). Texture parameters without an object or
// a file become the file's next shader map; light and projected-map objects without an
// explicit index take the next index of their type. These running counters belong to the
// file being parsed and are reset before its parameters are read.

#include <cstdint>
#include <string>

class ID3DXBaseEffect;

enum NiD3DXEffectParameterKind : std::uint32_t {
    NID3DXEFFECTPARAM_NONE = 0,
    NID3DXEFFECTPARAM_MATRIX = 1,
    NID3DXEFFECTPARAM_VECTOR = 2,
    NID3DXEFFECTPARAM_FLOAT = 3,
    NID3DXEFFECTPARAM_BOOL = 4,
    NID3DXEFFECTPARAM_UNSIGNEDINT = 5,
    NID3DXEFFECTPARAM_TEXTURE = 6,
    NID3DXEFFECTPARAM_PREDEFINED = 7,
    NID3DXEFFECTPARAM_OBJECT = 8,
    NID3DXEFFECTPARAM_ARRAY = 9,
};

// Object types of texture and object parameters ("Object" annotation).
enum NiD3DXEffectObjectType : std::uint32_t {
    NID3DXEFFECTOBJ_NONE = 0,
    NID3DXEFFECTOBJ_GENERALLIGHT = 1,
    NID3DXEFFECTOBJ_POINTLIGHT = 2,
    NID3DXEFFECTOBJ_DIRECTIONALLIGHT = 3,
    NID3DXEFFECTOBJ_SPOTLIGHT = 4,
    NID3DXEFFECTOBJ_ENVIRONMENTMAP = 5,
    NID3DXEFFECTOBJ_PROJECTEDSHADOWMAP = 6,
    NID3DXEFFECTOBJ_PROJECTEDLIGHTMAP = 7,
    NID3DXEFFECTOBJ_FOGMAP = 8,
};

// Texture types of texture parameters ("type" annotation; 0 for an unknown value).
enum NiD3DXEffectTextureType : std::uint32_t {
    NID3DXEFFECTTEX_UNKNOWN = 0,
    NID3DXEFFECTTEX_2D = 1,
    NID3DXEFFECTTEX_VOLUME = 2,
    NID3DXEFFECTTEX_CUBE = 3,
};

// Arrays hold at most this many elements of at most four components.
inline constexpr std::uint32_t NI_D3DXEFFECT_MAX_ARRAY = 20;

struct NiD3DXEffectParameterDesc {
    std::uint32_t m_uiKind = NID3DXEFFECTPARAM_NONE;
    bool m_bGlobal = false;
    std::string m_kName;
    std::string m_kDescription;
    bool m_bHidden = false;
    bool m_bColor = false;
    // Values: a matrix's 16 floats row-major, a vector's 4, a float's 1, an array's up to
    // 80 (each element packed to its own component count).
    float m_afValue[80] = {};
    float m_afMin[80] = {};
    float m_afMax[80] = {};
    bool m_bHasMin = false;
    bool m_bHasMax = false;
    std::uint32_t m_uiIntValue = 0;
    std::uint32_t m_uiIntMin = 0;
    std::uint32_t m_uiIntMax = 0;
    bool m_bBoolValue = false;
    std::uint32_t m_uiRows = 0;
    std::uint32_t m_uiColumns = 0;
    std::uint32_t m_uiElements = 0;        // arrays
    std::uint32_t m_uiParameterClass = 0;  // the effect's class of an array (scalar/vector)
    // Textures.
    std::uint32_t m_uiTextureType = NID3DXEFFECTTEX_2D;
    std::string m_kFileName;
    std::string m_kFunctionName;
    std::string m_kTarget;
    std::string m_kMapName;
    bool m_bHasMapName = false;
    std::int32_t m_iMapIndex = -1;
    std::int32_t m_iWidth = -1;
    std::int32_t m_iHeight = -1;
    std::int32_t m_iDepth = -1;
    std::uint32_t m_uiObjectType = NID3DXEFFECTOBJ_NONE;
    std::uint32_t m_uiObjectIndex = 0;
    // Predefined and object mappings.
    std::string m_kSemantic;
    std::uint32_t m_uiMappingId = 0;
    std::uint32_t m_uiPredefinedElements = 1;
};

struct NiD3DXEffectTechniqueDesc {
    std::string m_kTechniqueName;
    std::string m_kShaderName; // empty: none given
    bool m_bHasShaderName = false;
    std::string m_kDescription;
    std::uint32_t m_uiImplementation = 0;
    std::uint32_t m_uiPixelShaderVersion = 0;
    std::uint32_t m_uiVertexShaderVersion = 0;
    std::uint32_t m_uiUserVersion = 0;
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiNBTMethod = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
};

class NiD3DXEffectParser {
public:
    // The parameter at the index, or false for one that gives no parameter (unsupported
    // type or class, the "StandardsGlobal" semantic, an array of more than 20 elements,
    // an object semantic that does not suit its object type, ...).
    static bool GetParameterDesc(ID3DXBaseEffect* effect, std::uint32_t index,
                                 NiD3DXEffectParameterDesc& desc);
    static bool GetTechniqueDesc(ID3DXBaseEffect* effect, std::uint32_t index,
                                 NiD3DXEffectTechniqueDesc& desc);
    static void ResetObjectCounters();

    // The code of an object type name (letter case ignored; 0 for another name). Without
    // an explicit index the index is the type's next counter value.
    static std::uint32_t GetObjectType(const char* name, std::uint32_t& index, bool explicitIndex);
    // The predefined mapping of a semantic, looked up as given and then normalised
    // (suffixes "it", "trans", "transpose"; inverse as "inv" prefix or "i"/"inverse"
    // suffix; a column-major parameter flips the transpose).
    static bool GetPredefinedMapping(const char* semantic, bool columnMajor,
                                     std::uint32_t& mappingId);
};
