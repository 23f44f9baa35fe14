/*
 * Turns the parser's description of one effect parameter into the state that the per-frame sending
 * works from. Initialize copies the description by kind: plain values either register a global
 * shader constant or add an attribute with its default and range to the caller's list, while
 * textures, predefined and object mappings record the codes and indices by which the value is
 * found later. LinkToEffect then fetches the handle through which values are sent, so it must run
 * before the first send and again whenever the effect is replaced. The parameter name is the
 * shared key: it finds the handle, the global constant and the attribute alike.
 */
#include "engine/shaders/NiD3DXEffectParameter.h"

#include "engine/core/NiTexture.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "platform/D3DXEffect.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool ParamNoCase(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    // Comparing lengths first keeps a prefix from matching ("dec" is not "decal") and keeps the
    // loop below within both strings.
    if (a.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // std::tolower is undefined for negative values other than EOF, so characters above 127
        // have to pass through unsigned char.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A new attribute of the name, or null when the list holds one of that name already.
NiShaderAttributeDesc* ParamNewAttribute(NiD3DXEffectAttributeList& list, const std::string& name,
                                         bool hidden) {
    // Names are compared without letter case, so "Tint" blocks a later "tint". The caller then
    // skips its default and range, and those of the first attribute stand.
    for (const auto& attribute : list) {
        if (attribute->GetName() && ParamNoCase(name, attribute->GetName())) {
            return nullptr;
        }
    }
    auto* attribute = new NiShaderAttributeDesc;
    attribute->SetName(name.c_str());
    attribute->SetHidden(hidden);
    // The list's smart pointer takes the reference. The pointer returned is only borrowed, for
    // filling in the value, and must not be deleted by the caller.
    list.push_back(attribute);
    return attribute;
}

// A vector range is valid when no maximum is below its minimum and one is above it.
bool ParamRangeValid(const float* low, const float* high, std::uint32_t count) {
    bool above = false;
    // With two components, (0, 0) to (1, 0) is valid because one maximum is above its minimum; (0,
    // 0) to (0, 0) is not, and neither is (0, 0) to (1, -1). A count of 0 gives false.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (high[i] < low[i]) {
            return false;
        }
        above = above || high[i] > low[i];
    }
    return above;
}

// Element type and byte size of an array's elements.
void ParamArrayElement(const NiD3DXEffectParameterDesc& d, std::uint32_t& type,
                       std::uint32_t& size) {
    // Elements of several rows are described as four-float values whatever their column count;
    // only single-row elements are told apart by columns below.
    if (d.m_uiRows != 1) {
        type = NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
        size = 16;
        return;
    }
    switch (d.m_uiColumns) {
    case 1:
        type = NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT;
        size = 4;
        return;
    case 2:
        type = NiShaderAttributeDesc::ATTRIB_TYPE_POINT2;
        size = 8;
        return;
    case 3:
        type = NiShaderAttributeDesc::ATTRIB_TYPE_POINT3;
        size = 12;
        return;
    default:
        // The colour flag counts only with exactly four columns. Any other count that reaches this
        // case is described as a four-float point.
        type = d.m_uiColumns == 4 && d.m_bColor ? NiShaderAttributeDesc::ATTRIB_TYPE_COLOR
                                                : NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
        size = 16;
        return;
    }
}

} // namespace

NiD3DXEffectParameter::~NiD3DXEffectParameter() {
    ReleaseFileTexture();
    // The release is paired with the registration in Initialize by name alone, so m_kName must not
    // change in between.
    if (m_bGlobal) {
        ReleaseGlobalShaderConstant(m_kName.c_str());
    }
}

void NiD3DXEffectParameter::ReleaseFileTexture() {
    m_spFileTexture = nullptr;
    if (m_pkVolumeTexture) {
        // The raw pointer owns one reference, unlike the smart pointer above. It is cleared after
        // the release because the destructor calls this method again, and because a null pointer
        // is what makes SetVolumeFromFile load the file anew.
        m_pkVolumeTexture->Release();
        m_pkVolumeTexture = nullptr;
    }
}

void NiD3DXEffectParameter::LinkToEffect(ID3DXBaseEffect* effect) {
    // The null parent makes the search run over top-level parameters. The handle belongs to this
    // effect, so passing null drops it when the effect goes away.
    m_pkHandle = effect ? effect->GetParameterByName(nullptr, m_kName.c_str()) : nullptr;
}

bool NiD3DXEffectParameter::Initialize(const NiD3DXEffectParameterDesc& d,
                                       NiD3DXEffectAttributeList& attributes) {
    // The test treats the kinds as one unbroken range from matrix to array. It runs before any
    // member is written, so a refused description leaves the parameter as it was.
    if (d.m_uiKind < NID3DXEFFECTPARAM_MATRIX || d.m_uiKind > NID3DXEFFECTPARAM_ARRAY) {
        return false;
    }
    m_uiKind = d.m_uiKind;
    m_bGlobal = d.m_bGlobal;
    m_kName = d.m_kName;
    using A = NiShaderAttributeDesc;
    switch (d.m_uiKind) {
    case NID3DXEFFECTPARAM_MATRIX: {
        m_uiColumns = d.m_uiColumns;
        m_uiRows = d.m_uiRows;
        m_uiElementCount = d.m_uiRows * d.m_uiColumns;
        // The parsed values lie four floats to a row, so a 3 x 3 matrix has to be packed: element
        // (1, 0) moves from index 4 to index 3 and (2, 2) from 10 to 8. Other shapes are passed on
        // as they are, as 16 floats.
        const bool three = d.m_uiRows == 3 && d.m_uiColumns == 3;
        float upper[12] = {};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                upper[r * 3 + c] = d.m_afValue[r * 4 + c];
            }
        }
        if (m_bGlobal) {
            // A 3 x 3 global holds its nine values row by row (as its frame values are
            // read), within the 48 bytes it registers.
            RegisterGlobalShaderConstant(m_kName.c_str(),
                                         three ? A::ATTRIB_TYPE_MATRIX3 : A::ATTRIB_TYPE_MATRIX4,
                                         three ? 48u : 64u, three ? upper : d.m_afValue);
        } else if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
            if (three) {
                attribute->SetValue_Matrix3(upper);
            } else {
                attribute->SetValue_Matrix4(d.m_afValue);
            }
        }
        break;
    }
    case NID3DXEFFECTPARAM_VECTOR: {
        // The component count is kept as the element count; SetAttributeValue reads it to tell an
        // RGB colour from an RGBA one.
        const std::uint32_t components = std::min(d.m_uiColumns, 4u);
        m_uiElementCount = components;
        std::uint32_t type = A::ATTRIB_TYPE_POINT4;
        // Only single rows of two or three columns get a smaller type; every other shape is
        // handled as four floats.
        if (d.m_uiRows == 1 && d.m_uiColumns == 2) {
            type = A::ATTRIB_TYPE_POINT2;
        } else if (d.m_uiRows == 1 && d.m_uiColumns == 3) {
            type = A::ATTRIB_TYPE_POINT3;
        }
        // A range needs both ends from the effect file, and only the components in use are
        // checked.
        const bool ranged = d.m_bHasMin && d.m_bHasMax &&
                            ParamRangeValid(d.m_afMin, d.m_afMax, components);
        if (d.m_bColor) {
            if (m_bGlobal) {
                // The size follows the component count: an RGB colour registers 12 bytes, and
                // SetGlobalValue fills its missing alpha with 1.
                RegisterGlobalShaderConstant(m_kName.c_str(), A::ATTRIB_TYPE_COLOR, components * 4,
                                             d.m_afValue);
                break;
            }
            // A colour attribute exists only as RGB or RGBA. With another count nothing is
            // published, yet the parameter is kept and Initialize still answers true.
            if (components != 3 && components != 4) {
                break;
            }
            A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden);
            if (!attribute) {
                break;
            }
            const float* v = d.m_afValue;
            if (components == 3) {
                attribute->SetValue_ColorRGB(NiColor(v[0], v[1], v[2]));
                if (ranged) {
                    attribute->SetRange_ColorRGB(NiColor(d.m_afMin[0], d.m_afMin[1], d.m_afMin[2]),
                                                 NiColor(d.m_afMax[0], d.m_afMax[1], d.m_afMax[2]));
                    attribute->SetRanged(true);
                }
            } else {
                attribute->SetValue_ColorRGBA(NiColorA(v[0], v[1], v[2], v[3]));
                if (ranged) {
                    attribute->SetRange_ColorRGBA(
                        NiColorA(d.m_afMin[0], d.m_afMin[1], d.m_afMin[2], d.m_afMin[3]),
                        NiColorA(d.m_afMax[0], d.m_afMax[1], d.m_afMax[2], d.m_afMax[3]));
                    attribute->SetRanged(true);
                }
            }
            break;
        }
        if (m_bGlobal) {
            // These sizes are what SetGlobalValue later goes by to decide how many components it
            // may read.
            const std::uint32_t bytes = type == A::ATTRIB_TYPE_POINT2   ? 8u
                                        : type == A::ATTRIB_TYPE_POINT3 ? 12u
                                                                        : 16u;
            RegisterGlobalShaderConstant(m_kName.c_str(), type, bytes, d.m_afValue);
            break;
        }
        A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden);
        if (!attribute) {
            break;
        }
        const float* v = d.m_afValue;
        if (type == A::ATTRIB_TYPE_POINT2) {
            attribute->SetValue_Point2(NiPoint2(v[0], v[1]));
            if (ranged) {
                attribute->SetRange_Point2(NiPoint2(d.m_afMin[0], d.m_afMin[1]),
                                           NiPoint2(d.m_afMax[0], d.m_afMax[1]));
                attribute->SetRanged(true);
            }
        } else if (type == A::ATTRIB_TYPE_POINT3) {
            attribute->SetValue_Point3(NiPoint3(v[0], v[1], v[2]));
            if (ranged) {
                attribute->SetRange_Point3(NiPoint3(d.m_afMin[0], d.m_afMin[1], d.m_afMin[2]),
                                           NiPoint3(d.m_afMax[0], d.m_afMax[1], d.m_afMax[2]));
                attribute->SetRanged(true);
            }
        } else {
            attribute->SetValue_Point4(v);
            if (ranged) {
                attribute->SetRange_Point4(d.m_afMin, d.m_afMax);
                attribute->SetRanged(true);
            }
        }
        break;
    }
    case NID3DXEFFECTPARAM_FLOAT:
        m_uiElementCount = 1;
        if (m_bGlobal) {
            RegisterGlobalShaderConstant(m_kName.c_str(), A::ATTRIB_TYPE_FLOAT, 4, d.m_afValue);
        } else if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
            attribute->SetValue_Float(d.m_afValue[0]);
            // A float range counts only with a non-zero maximum.
            if (d.m_bHasMin && d.m_bHasMax && d.m_afMin[0] != d.m_afMax[0] && d.m_afMax[0] != 0.0f) {
                attribute->SetRange_Float(d.m_afMin[0], d.m_afMax[0]);
                attribute->SetRanged(true);
            }
        }
        break;
    case NID3DXEFFECTPARAM_BOOL:
        if (m_bGlobal) {
            // The flag is registered as exactly one byte, the only size SetGlobalValue accepts for
            // this kind.
            const std::uint8_t value = d.m_bBoolValue ? 1 : 0;
            RegisterGlobalShaderConstant(m_kName.c_str(), A::ATTRIB_TYPE_BOOL, 1, &value);
        } else if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
            attribute->SetValue_Bool(d.m_bBoolValue);
        }
        break;
    case NID3DXEFFECTPARAM_UNSIGNEDINT:
        if (m_bGlobal) {
            RegisterGlobalShaderConstant(m_kName.c_str(), A::ATTRIB_TYPE_UNSIGNEDINT, 4,
                                         &d.m_uiIntValue);
        } else if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
            attribute->SetValue_UnsignedInt(d.m_uiIntValue);
            if (d.m_bHasMin && d.m_bHasMax && d.m_uiIntMin != d.m_uiIntMax && d.m_uiIntMax != 0) {
                attribute->SetRange_UnsignedInt(d.m_uiIntMin, d.m_uiIntMax);
                attribute->SetRanged(true);
            }
        }
        break;
    case NID3DXEFFECTPARAM_TEXTURE: {
        m_uiElementCount = 1;
        m_uiObjectType = d.m_uiObjectType;
        m_uiIndex = d.m_uiObjectIndex;
        // A texture tied to a scene object is found through its object type and index at each
        // draw, so neither a map code nor a file name is recorded.
        if (m_uiObjectType != NID3DXEFFECTOBJ_NONE) {
            break;
        }
        if (d.m_bHasMapName) {
            static const char* const kFixedMaps[] = {"base", "dark", "detail", "gloss", "glow",
                                                     "bump"};
            // A missing index, given as a negative number, means 0. The mask keeps the index in
            // the low 16 bits so that it cannot spill into the class bits of the map code.
            const std::uint32_t mapIndex =
                d.m_iMapIndex < 0 ? 0u : static_cast<std::uint32_t>(d.m_iMapIndex) & 0xFFFFu;
            for (std::uint32_t i = 0; i < 6; ++i) {
                if (ParamNoCase(d.m_kMapName, kFixedMaps[i])) {
                    // The fixed map number sits in bits 20-23 and starts at 2: "base" (i = 0)
                    // gives 0x00200000, "gloss" (i = 3) gives 0x00500000 and "bump" (i = 5) gives
                    // 0x00700000.
                    m_uiTextureMap = NI_D3DXEFFECT_MAP_BASE + (i << 20);
                }
            }
            // This reads the member and not a local result, so it relies on the map code still
            // being 0 when Initialize is entered.
            if (m_uiTextureMap) {
                break;
            }
            if (ParamNoCase(d.m_kMapName, "decal")) {
                m_uiTextureMap = NI_D3DXEFFECT_MAP_DECAL | mapIndex;
                break;
            }
            // Any other map name counts as a shader map. It is also published as a texture
            // attribute carrying the map index and, when there is one, the default file name.
            m_uiTextureMap = NI_D3DXEFFECT_MAP_SHADER | mapIndex;
            if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
                attribute->SetValue_Texture(mapIndex,
                                            d.m_kFileName.empty() ? nullptr : d.m_kFileName.c_str());
            }
            break;
        }
        m_uiTextureType = d.m_uiTextureType;
        // A file name wins over a function. Only the function case sets a target, and never an
        // empty one, so SetTextureFromFile can tell the two apart by m_kTarget alone.
        if (!d.m_kFileName.empty()) {
            m_kTextureName = d.m_kFileName;
        } else {
            m_kTextureName = d.m_kFunctionName;
            m_kTarget = d.m_kTarget.empty() ? "tx_1_0" : d.m_kTarget;
        }
        break;
    }
    case NID3DXEFFECTPARAM_PREDEFINED:
        m_uiElementCount = 1;
        m_uiPredefinedMapping = d.m_uiMappingId;
        m_uiPredefinedElements = d.m_uiPredefinedElements;
        // Here the index is kept at full width, as it is not packed into a map code. It selects
        // the decal or shader map for texture transforms.
        m_uiIndex = d.m_iMapIndex < 0 ? 0u : static_cast<std::uint32_t>(d.m_iMapIndex);
        break;
    case NID3DXEFFECTPARAM_OBJECT:
        m_uiElementCount = 1;
        m_uiObjectMapping = d.m_uiMappingId;
        m_uiObjectType = d.m_uiObjectType;
        m_uiIndex = d.m_uiObjectIndex;
        break;
    case NID3DXEFFECTPARAM_ARRAY: {
        m_uiElementCount = d.m_uiElements;
        m_uiRows = d.m_uiRows;
        m_uiColumns = d.m_uiColumns;
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        ParamArrayElement(d, type, size);
        // The range check covers every float of the array but stops at 80. Three elements of one
        // row and four columns check 12 floats.
        const std::uint32_t total = std::min(d.m_uiRows * d.m_uiColumns * d.m_uiElements, 80u);
        const bool ranged = d.m_bHasMin && d.m_bHasMax && ParamRangeValid(d.m_afMin, d.m_afMax, total);
        if (m_bGlobal) {
            // The registered size is that of the packed elements: four elements of three floats
            // take 12 * 4 = 48 bytes.
            RegisterGlobalShaderConstant(m_kName.c_str(), A::ATTRIB_TYPE_ARRAY,
                                         size * d.m_uiElements, d.m_afValue);
        } else if (A* attribute = ParamNewAttribute(attributes, m_kName, d.m_bHidden)) {
            attribute->SetValue_Array(d.m_afValue, type, d.m_uiElements, size);
            if (ranged) {
                attribute->SetRange_Array(d.m_uiElements, size, d.m_afMin, d.m_afMax);
                attribute->SetRanged(true);
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}
