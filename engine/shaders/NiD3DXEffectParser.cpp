/*
 * Turns the parameters and techniques of a D3DX effect into plain descriptors that hold names,
 * annotations, default values and mapping ids. GetParameterDesc sorts a parameter by type first,
 * then by semantic, then by class, and the helpers above it read the annotations and values for
 * the kind it settles on. Parameters tied to scene objects and textures without a source get
 * running indices from counters shared across calls. ResetObjectCounters therefore has to run
 * before the first parameter of an effect, and the parameters should then be read once each in
 * index order, or the numbering shifts. GetTechniqueDesc uses the same annotation helpers but
 * touches no counters.
 */
#include "engine/shaders/NiD3DXEffectParser.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "platform/D3DXEffect.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Running indices of one file: four light types, projected shadows, projected lights
// and shader maps.
enum : std::uint32_t {
    kFxCounterGeneral = 0,
    kFxCounterPoint,
    kFxCounterDirectional,
    kFxCounterSpot,
    kFxCounterShadow,
    kFxCounterLightMap,
    kFxCounterShaderMap,
    kFxCounterCount
};
// Increased by GetObjectType and by the texture branch of GetParameterDesc, and zeroed by
// ResetObjectCounters. There is one set for the whole process and no lock, so the parsing of two
// effects must not be interleaved.
std::uint32_t g_auiFxObjectCounters[kFxCounterCount] = {};

// A null on either side counts as no match, even null against null, so optional strings such as a
// missing semantic can be passed straight in.
bool FxNoCase(const char* a, const char* b) {
    if (!a || !b) {
        return false;
    }
    for (; *a && *b; ++a, ++b) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the end of the shorter string, so the two are equal only if both stand on
    // their terminator. "min" against "minimum" stops at '\0' against 'i' and gives false.
    return *a == *b;
}

// Case-sensitive, unlike FxNoCase, so GetPredefinedMapping lower-cases its text first. The length
// test has to come before the subtraction, which would otherwise wrap around for a text shorter
// than the suffix.
bool FxEndsWith(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// One annotation with its description. The name and the handle belong to the effect, so an entry
// is usable only while that effect is alive.
struct FxAnnotation {
    const char* m_pcName = "";
    D3DXHANDLE m_pkHandle = nullptr;
    D3DXPARAMETER_DESC m_kDesc{};
};

// Annotations that cannot be described or have no name are left out. The list can thus be shorter
// than count, and a position in it is not an annotation index.
std::vector<FxAnnotation> FxAnnotations(ID3DXBaseEffect* effect, D3DXHANDLE object,
                                        std::uint32_t count) {
    std::vector<FxAnnotation> list;
    for (std::uint32_t i = 0; i < count; ++i) {
        FxAnnotation a;
        a.m_pkHandle = effect->GetAnnotation(object, i);
        if (!a.m_pkHandle || Failed(effect->GetParameterDesc(a.m_pkHandle, &a.m_kDesc)) ||
            !a.m_kDesc.Name) {
            continue;
        }
        a.m_pcName = a.m_kDesc.Name;
        list.push_back(a);
    }
    return list;
}

// Copies the text so that the descriptor does not depend on memory owned by the effect. A failed
// read and a null pointer both give an empty string, since building a std::string from null is
// undefined.
std::string FxString(ID3DXBaseEffect* effect, D3DXHANDLE handle) {
    const char* text = nullptr;
    if (Failed(effect->GetString(handle, &text)) || !text) {
        return std::string();
    }
    return text;
}

bool FxBool(ID3DXBaseEffect* effect, D3DXHANDLE handle) {
    std::int32_t value = 0;
    return Succeeded(effect->GetBool(handle, &value)) && value != 0;
}

// The result code is not passed on: a read that fails without writing gives 0, which callers
// cannot tell from a stored 0.
std::int32_t FxInt(ID3DXBaseEffect* effect, D3DXHANDLE handle) {
    std::int32_t value = 0;
    effect->GetInt(handle, &value);
    return value;
}

// Packs four-float vectors to `columns` floats each (1-row vectors only).
void FxPackVectors(const float* vectors, std::uint32_t count, std::uint32_t columns, float* out) {
    // With count 2 and columns 3, element 1 moves from vectors[4..6] to out[3..5]. The input has a
    // fixed step of four floats, the output a step of columns.
    for (std::uint32_t e = 0; e < count; ++e) {
        for (std::uint32_t c = 0; c < columns && c < 4; ++c) {
            out[e * columns + c] = vectors[e * 4 + c];
        }
    }
}

// The values of an array parameter (or of its min/max annotation of the same shape).
void FxReadArray(ID3DXBaseEffect* effect, D3DXHANDLE handle, const NiD3DXEffectParameterDesc& d,
                 float* out) {
    // The out buffer must have room for 80 floats. Clearing all of them first leaves zeros behind
    // the last element of a shorter array.
    std::fill(out, out + 80, 0.0f);
    const std::uint32_t count = std::min(d.m_uiElements, NI_D3DXEFFECT_MAX_ARRAY);
    HRESULT result = D3D_OK;
    // Uses the class as declared, not the adjusted one from GetParameterDesc. An array of
    // one-column vectors therefore skips this branch and goes through the scratch buffer, where it
    // is packed to one float per element.
    if (d.m_uiParameterClass == D3DXPC_SCALAR) {
        result = effect->GetFloatArray(handle, out, count);
    } else if (d.m_uiRows == 1 && d.m_uiColumns == 4) {
        result = effect->GetVectorArray(handle, out, count);
    } else {
        // GetVectorArray writes four floats per element whatever the declared width, so narrower
        // vectors are read here first and then packed. Shapes with more than one row keep the
        // four-float step.
        float scratch[80] = {};
        result = effect->GetVectorArray(handle, scratch, count);
        if (Succeeded(result)) {
            if (d.m_uiRows == 1) {
                FxPackVectors(scratch, count, d.m_uiColumns, out);
            } else {
                std::copy(scratch, scratch + 80, out);
            }
        }
    }
    // A failed call may have written some elements already, so the whole buffer goes back to zero
    // and no partial array is kept.
    if (Failed(result)) {
        std::fill(out, out + 80, 0.0f);
    }
}

bool FxIsColorWord(const std::string& text) {
    return FxNoCase(text.c_str(), "color") || FxNoCase(text.c_str(), "colorswatch");
}

// The annotations every kind reads, and those of its own kind.
void FxReadAnnotations(ID3DXBaseEffect* effect, D3DXHANDLE parameter, std::uint32_t count,
                       NiD3DXEffectParameterDesc& d, bool& hasObject, std::string& objectName,
                       bool& hasObjectIndex) {
    // The caller must have set m_uiKind, and for arrays also rows, columns, elements and class,
    // because the branches below choose their read by them. Entries are handled in effect order,
    // so if two set the same field the later one wins.
    for (const FxAnnotation& a : FxAnnotations(effect, parameter, count)) {
        const char* n = a.m_pcName;
        const std::uint32_t kind = d.m_uiKind;
        if (FxNoCase(n, "desc") || FxNoCase(n, "description") || FxNoCase(n, "uihelp")) {
            d.m_kDescription = FxString(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "hidden")) {
            d.m_bHidden = FxBool(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "uiwidget") || FxNoCase(n, "uitype")) {
            const std::string value = FxString(effect, a.m_pkHandle);
            // Only "uiwidget" can hide a parameter with the value "none"; the same value under
            // "uitype" changes nothing. Both names accept the color words.
            if (FxNoCase(n, "uiwidget") && FxNoCase(value.c_str(), "none")) {
                d.m_bHidden = true;
            } else if (FxIsColorWord(value) &&
                       (kind == NID3DXEFFECTPARAM_VECTOR ||
                        (kind == NID3DXEFFECTPARAM_ARRAY &&
                         (d.m_uiColumns == 4 || d.m_uiRows == 1)))) {
                d.m_bColor = true;
            }
        } else if (FxNoCase(n, "color")) {
            if (kind == NID3DXEFFECTPARAM_VECTOR ||
                (kind == NID3DXEFFECTPARAM_ARRAY && (d.m_uiColumns == 4 || d.m_uiRows == 1))) {
                d.m_bColor = FxBool(effect, a.m_pkHandle);
            }
        } else if (FxNoCase(n, "min") || FxNoCase(n, "uimin") || FxNoCase(n, "max") ||
                   FxNoCase(n, "uimax")) {
            const bool isMin = FxNoCase(n, "min") || FxNoCase(n, "uimin");
            float* target = isMin ? d.m_afMin : d.m_afMax;
            // GetVector writes four floats to the target, while the float kind below fills just
            // the first one.
            if (kind == NID3DXEFFECTPARAM_VECTOR) {
                effect->GetVector(a.m_pkHandle, target);
            } else if (kind == NID3DXEFFECTPARAM_FLOAT) {
                effect->GetFloat(a.m_pkHandle, target);
            } else if (kind == NID3DXEFFECTPARAM_UNSIGNEDINT) {
                (isMin ? d.m_uiIntMin : d.m_uiIntMax) =
                    static_cast<std::uint32_t>(FxInt(effect, a.m_pkHandle));
            } else if (kind == NID3DXEFFECTPARAM_ARRAY) {
                const D3DXPARAMETER_DESC& s = a.m_kDesc;
                // FxReadArray takes its count and layout from d, so a limit of another shape would
                // be read wrongly. For a float3[4] parameter, a float3[2] minimum is ignored and
                // m_bHasMin stays as it was.
                if (s.Rows != d.m_uiRows || s.Columns != d.m_uiColumns ||
                    s.Elements != d.m_uiElements) {
                    continue;
                }
                FxReadArray(effect, a.m_pkHandle, d, target);
            } else {
                // Kinds without a range, such as matrices, bools and textures, skip the line
                // below, so their has-min and has-max flags are not set.
                continue;
            }
            (isMin ? d.m_bHasMin : d.m_bHasMax) = true;
        } else if (kind == NID3DXEFFECTPARAM_TEXTURE) {
            // Reached only by names that no branch above has taken, so "desc", "hidden" or "min"
            // on a texture keep their general meaning.
            if (FxNoCase(n, "name")) {
                d.m_kFileName = FxString(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "function")) {
                d.m_kFunctionName = FxString(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "target")) {
                d.m_kTarget = FxString(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "width")) {
                d.m_iWidth = FxInt(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "height")) {
                d.m_iHeight = FxInt(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "depth")) {
                d.m_iDepth = FxInt(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "type")) {
                const std::string type = FxString(effect, a.m_pkHandle);
                // Any word other than "volume" or "cube" gives the unknown type, and so does an
                // empty string.
                d.m_uiTextureType = FxNoCase(type.c_str(), "volume") ? NID3DXEFFECTTEX_VOLUME
                                    : FxNoCase(type.c_str(), "cube") ? NID3DXEFFECTTEX_CUBE
                                                                     : NID3DXEFFECTTEX_UNKNOWN;
            } else if (FxNoCase(n, "NTM")) {
                d.m_kMapName = FxString(effect, a.m_pkHandle);
                d.m_bHasMapName = true;
            } else if (FxNoCase(n, "NTMIndex")) {
                d.m_iMapIndex = FxInt(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "Object")) {
                // Only noted here and resolved by GetParameterDesc after the loop, because
                // "ObjectIndex" may come later in the list and decides whether a running index is
                // used up.
                hasObject = true;
                objectName = FxString(effect, a.m_pkHandle);
            } else if (FxNoCase(n, "ObjectIndex")) {
                hasObjectIndex = true;
                d.m_uiObjectIndex = static_cast<std::uint32_t>(FxInt(effect, a.m_pkHandle));
            }
        }
    }
}

// An annotation's string value, or empty.
std::string FxAnnotationString(ID3DXBaseEffect* effect, D3DXHANDLE parameter, const char* name,
                               std::uint32_t count, bool* present = nullptr) {
    // The first match wins here, whereas FxReadAnnotations lets the last one win. The present flag
    // tells an empty string from a missing annotation; it is only ever set to true, so the caller
    // must start it at false.
    for (const FxAnnotation& a : FxAnnotations(effect, parameter, count)) {
        if (FxNoCase(a.m_pcName, name)) {
            if (present) {
                *present = true;
            }
            return FxString(effect, a.m_pkHandle);
        }
    }
    return std::string();
}

// When the annotation is missing, value is left untouched and the caller's default stands.
bool FxAnnotationInt(ID3DXBaseEffect* effect, D3DXHANDLE parameter, const char* name,
                     std::uint32_t count, std::int32_t& value) {
    for (const FxAnnotation& a : FxAnnotations(effect, parameter, count)) {
        if (FxNoCase(a.m_pcName, name)) {
            value = FxInt(effect, a.m_pkHandle);
            return true;
        }
    }
    return false;
}

// Id 0 counts as not found even when the lookup succeeds. The suffix it reports is dropped.
bool FxLookUpPredefined(const std::string& key, std::uint32_t& id) {
    std::uint32_t suffix = 0;
    return LookUpPredefinedMapping(key.c_str(), id, suffix) && id != 0;
}

// Object semantics and the object-mapping ids they name.
struct FxObjectSemantic {
    const char* m_pcName;
    std::uint32_t m_uiId;
};
// These are base ids, which FxGetObjectDesc shifts by fixed steps for the "Usage", "Space" and
// "Attenuation" annotations. The gaps after 8, 10, 12, 16, 18 and 20 are the "Model" forms, so a
// changed id needs matching changes there.
constexpr FxObjectSemantic kFxObjectSemantics[] = {
    {"Dimmer", 1},       {"Ambient", 5},     {"Diffuse", 6},
    {"Specular", 7},     {"Position", 8},    {"Direction", 10},
    {"World", 12},       {"Attenuation", 15}, {"Projection", 16},
    {"ProjectionTranslation", 18}, {"ClippingPlane", 20}, {"TexCoordGen", 22},
};

enum class FxObjectMatch { NONE, MATCHED, REFUSED };

// NONE lets the semantic be tried as a predefined one; REFUSED gives no description.
FxObjectMatch FxGetObjectDesc(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                              const D3DXPARAMETER_DESC& pd, NiD3DXEffectParameterDesc& d) {
    bool hasObject = false;
    const std::string objectName =
        FxAnnotationString(effect, parameter, "Object", pd.Annotations, &hasObject);
    if (!hasObject) {
        return FxObjectMatch::NONE;
    }
    std::int32_t explicitIndex = 0;
    const bool hasIndex =
        FxAnnotationInt(effect, parameter, "ObjectIndex", pd.Annotations, explicitIndex);
    std::uint32_t index = static_cast<std::uint32_t>(explicitIndex);
    // Without "ObjectIndex" this call uses up a running index, and it does so before the semantic
    // is checked. Two parameters that both name "PointLight" get indices 0 and 1, so parameters
    // meant for one and the same light need an explicit index.
    const std::uint32_t type = NiD3DXEffectParser::GetObjectType(objectName.c_str(), index, hasIndex);
    if (type == NID3DXEFFECTOBJ_NONE) {
        return FxObjectMatch::NONE;
    }
    std::uint32_t id = 0;
    for (const FxObjectSemantic& s : kFxObjectSemantics) {
        if (FxNoCase(pd.Semantic, s.m_pcName)) {
            id = s.m_uiId;
        }
    }
    if (id == 0) {
        return FxObjectMatch::NONE;
    }
    // The check sees the base id, before any of the shifts below. A mismatch is reported and
    // refused, so it is not tried as a predefined semantic.
    if (!IsObjectMappingValidForType(id, type)) {
        NiShaderFactory::ReportError(1, 0,
                                     "NiD3DXEffectParser Error: Semantic specified for "
                                     "incompatible object type on \"%s\" parameter\n",
                                     pd.Name);
        return FxObjectMatch::REFUSED;
    }
    // "Undimmed" moves the three color ids down by three: Ambient 5 becomes 2, Diffuse 6 becomes 3
    // and Specular 7 becomes 4.
    if (id >= 5 && id <= 7 &&
        FxNoCase(FxAnnotationString(effect, parameter, "Usage", pd.Annotations).c_str(),
                 "Undimmed")) {
        id -= 3;
    } else if ((id == 8 || id == 10 || id == 12 || id == 16 || id == 18 || id == 20) &&
               FxNoCase(FxAnnotationString(effect, parameter, "Space", pd.Annotations).c_str(),
                        "Model")) {
        // The model-space form sits directly after the base id, so Position 8 becomes 9 and World
        // 12 becomes 13.
        id += 1;
    } else if (id == 15 &&
               FxNoCase(FxAnnotationString(effect, parameter, "Attenuation", pd.Annotations)
                            .c_str(),
                        "Spot")) {
        id = 14;
    }
    d.m_uiKind = NID3DXEFFECTPARAM_OBJECT;
    d.m_uiMappingId = id;
    d.m_uiObjectType = type;
    d.m_uiObjectIndex = index;
    return FxObjectMatch::MATCHED;
}

// Writes to d only once a mapping is found, so a false result leaves it unchanged for the caller's
// next attempt.
bool FxGetPredefinedDesc(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                         const D3DXPARAMETER_DESC& pd, NiD3DXEffectParameterDesc& d) {
    std::uint32_t id = 0;
    if (!NiD3DXEffectParser::GetPredefinedMapping(pd.Semantic,
                                                  pd.Class == D3DXPC_MATRIX_COLUMNS, id)) {
        return false;
    }
    d.m_uiKind = NID3DXEFFECTPARAM_PREDEFINED;
    d.m_kSemantic = pd.Semantic;
    d.m_uiMappingId = id;
    // Only ids 33 to 36 take over the declared array length; for the rest the count is 1, even if
    // the parameter is declared as an array.
    d.m_uiPredefinedElements = (id >= 33 && id <= 36) ? pd.Elements : 1;
    std::int32_t mapIndex = 0;
    if (FxAnnotationInt(effect, parameter, "NTMIndex", pd.Annotations, mapIndex)) {
        d.m_iMapIndex = mapIndex;
    }
    return true;
}

} // namespace

// Without this call before an effect, numbering goes on from the previous one: if that used two
// point lights, the next file's first would get index 2 instead of 0.
void NiD3DXEffectParser::ResetObjectCounters() {
    std::fill(std::begin(g_auiFxObjectCounters), std::end(g_auiFxObjectCounters), 0u);
}

// With explicitIndex set, index is input and stays as given, and no counter moves. Otherwise it
// receives the next running number of that type. An unknown or null name returns
// NID3DXEFFECTOBJ_NONE and changes neither index nor counters.
std::uint32_t NiD3DXEffectParser::GetObjectType(const char* name, std::uint32_t& index,
                                                bool explicitIndex) {
    static const struct {
        const char* m_pcName;
        std::uint32_t m_uiType;
        // A counter of -1 marks types that are not numbered; without an explicit index they get 0.
        int m_iCounter;
    } kTypes[] = {{"GeneralLight", NID3DXEFFECTOBJ_GENERALLIGHT, kFxCounterGeneral},
                  {"PointLight", NID3DXEFFECTOBJ_POINTLIGHT, kFxCounterPoint},
                  {"DirectionalLight", NID3DXEFFECTOBJ_DIRECTIONALLIGHT, kFxCounterDirectional},
                  {"SpotLight", NID3DXEFFECTOBJ_SPOTLIGHT, kFxCounterSpot},
                  {"EnvironmentMap", NID3DXEFFECTOBJ_ENVIRONMENTMAP, -1},
                  {"ProjectedShadowMap", NID3DXEFFECTOBJ_PROJECTEDSHADOWMAP, kFxCounterShadow},
                  {"ProjectedLightMap", NID3DXEFFECTOBJ_PROJECTEDLIGHTMAP, kFxCounterLightMap},
                  {"FogMap", NID3DXEFFECTOBJ_FOGMAP, -1}};
    for (const auto& type : kTypes) {
        if (!FxNoCase(name, type.m_pcName)) {
            continue;
        }
        if (!explicitIndex) {
            index = type.m_iCounter < 0 ? 0 : g_auiFxObjectCounters[type.m_iCounter]++;
        }
        return type.m_uiType;
    }
    return NID3DXEFFECTOBJ_NONE;
}

// Tries the semantic as written first, and a hit there ends the search without looking at
// columnMajor. Otherwise inverse and transpose markers are stripped and the name is rebuilt in one
// standard form. "WorldIT" becomes "InvworldTranspose", or "Invworld" when columnMajor is true.
bool NiD3DXEffectParser::GetPredefinedMapping(const char* semantic, bool columnMajor,
                                              std::uint32_t& mappingId) {
    if (!semantic || !*semantic) {
        return false;
    }
    if (FxLookUpPredefined(semantic, mappingId)) {
        return true;
    }
    std::string rest = semantic;
    for (char& c : rest) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    bool inverse = false;
    bool transpose = false;
    // Transpose endings come off before the inverse ones because they stand last:
    // "WorldITranspose" loses "transpose" and then "i". The size tests keep at least one character
    // of the base name.
    if (rest.size() > 2 && FxEndsWith(rest, "it")) {
        inverse = transpose = true;
        rest.resize(rest.size() - 2);
    } else if (rest.size() > 5 && FxEndsWith(rest, "trans")) {
        transpose = true;
        rest.resize(rest.size() - 5);
    } else if (rest.size() > 9 && FxEndsWith(rest, "transpose")) {
        transpose = true;
        rest.resize(rest.size() - 9);
    }
    // At most one inverse marker is removed here, with the prefix taking precedence. The flag is
    // set rather than toggled, so a name with both "inv" and "it" is still a single inverse.
    if (rest.size() > 3 && rest.compare(0, 3, "inv") == 0) {
        inverse = true;
        rest.erase(0, 3);
    } else if (rest.size() > 1 && FxEndsWith(rest, "i")) {
        inverse = true;
        rest.resize(rest.size() - 1);
    } else if (rest.size() > 7 && FxEndsWith(rest, "inverse")) {
        inverse = true;
        rest.resize(rest.size() - 7);
    }
    // Toggled, not set, so a transpose marker on a column-major matrix cancels out and the plain
    // name is looked up.
    if (columnMajor) {
        transpose = !transpose;
    }
    const std::string candidate =
        std::string(inverse ? "Inv" : "") + rest + (transpose ? "Transpose" : "");
    return FxLookUpPredefined(candidate, mappingId);
}

// Returns false for a parameter that gets no description; d may then already hold a name or other
// fields and should not be used. The order of the tests matters: textures are settled before
// semantics are looked at, and mapped semantics before the value is read by class.
bool NiD3DXEffectParser::GetParameterDesc(ID3DXBaseEffect* effect, std::uint32_t index,
                                          NiD3DXEffectParameterDesc& d) {
    d = NiD3DXEffectParameterDesc();
    if (!effect) {
        return false;
    }
    D3DXHANDLE parameter = effect->GetParameter(nullptr, index);
    D3DXPARAMETER_DESC pd{};
    if (!parameter || Failed(effect->GetParameterDesc(parameter, &pd)) || !pd.Name) {
        return false;
    }
    d.m_kName = pd.Name;
    bool hasObject = false;
    bool hasObjectIndex = false;
    std::string objectName;
    if (pd.Type == D3DXPT_TEXTURE || pd.Type == D3DXPT_TEXTURE2D || pd.Type == D3DXPT_TEXTURE3D ||
        pd.Type == D3DXPT_TEXTURECUBE) {
        d.m_uiKind = NID3DXEFFECTPARAM_TEXTURE;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        // An object binding replaces any map name given by "NTM". An object name that
        // GetObjectType does not know still counts as an object, so such a texture gets no
        // "shader" fallback below.
        if (hasObject) {
            std::uint32_t objectIndex = d.m_uiObjectIndex;
            d.m_uiObjectType = GetObjectType(objectName.c_str(), objectIndex, hasObjectIndex);
            d.m_uiObjectIndex = objectIndex;
            d.m_kMapName.clear();
            d.m_bHasMapName = false;
        }
        // A file that cannot be opened is treated as not named, which lets the texture fall back
        // to a shader map.
        if (!d.m_kFileName.empty() && !NiFile::CanOpen(d.m_kFileName.c_str(), NiFile::READ_ONLY)) {
            d.m_kFileName.clear();
        }
        if (d.m_kFileName.empty() && d.m_kFunctionName.empty() && !hasObject) {
            if (!d.m_bHasMapName) {
                d.m_kMapName = "shader";
                d.m_bHasMapName = true;
            }
            // Two textures without any source become "shader" maps 0 and 1 in turn. An index of
            // zero or more from "NTMIndex" is kept and uses up no number. The comparison is
            // case-sensitive, so a map named "Shader" gets no running index.
            if (d.m_kMapName == "shader" && d.m_iMapIndex < 0) {
                d.m_iMapIndex = static_cast<std::int32_t>(g_auiFxObjectCounters[kFxCounterShaderMap]++);
            }
        }
        return true;
    }
    if (pd.Type != D3DXPT_BOOL && pd.Type != D3DXPT_INT && pd.Type != D3DXPT_FLOAT) {
        return false;
    }
    if (FxNoCase(pd.Semantic, "StandardsGlobal")) {
        return false;
    }
    // These two words must match exactly, in upper case. Another spelling such as "Global" is
    // tried as a mapping and, if that fails, becomes a plain parameter with m_bGlobal false.
    const bool attribute = pd.Semantic && std::strcmp(pd.Semantic, "ATTRIBUTE") == 0;
    const bool global = pd.Semantic && std::strcmp(pd.Semantic, "GLOBAL") == 0;
    if (pd.Semantic && *pd.Semantic && !attribute && !global) {
        const FxObjectMatch object = FxGetObjectDesc(effect, parameter, pd, d);
        if (object == FxObjectMatch::REFUSED) {
            return false;
        }
        if (object == FxObjectMatch::MATCHED || FxGetPredefinedDesc(effect, parameter, pd, d)) {
            return true;
        }
        d = NiD3DXEffectParameterDesc();
        d.m_kName = pd.Name;
    }
    d.m_bGlobal = global;
    std::uint32_t parameterClass = pd.Class;
    // A one-column vector holds a single value and is handled as a scalar from here on.
    if (parameterClass == D3DXPC_VECTOR && pd.Columns == 1) {
        parameterClass = D3DXPC_SCALAR;
    }
    if (pd.Type == D3DXPT_FLOAT && pd.Elements > 1 &&
        (parameterClass == D3DXPC_SCALAR || parameterClass == D3DXPC_VECTOR)) {
        // The value and limit buffers have a fixed size, so an array that is too long is refused
        // rather than cut short.
        if (pd.Elements > NI_D3DXEFFECT_MAX_ARRAY || pd.Columns > 4) {
            return false;
        }
        d.m_uiKind = NID3DXEFFECTPARAM_ARRAY;
        d.m_uiRows = pd.Rows;
        d.m_uiColumns = pd.Columns;
        d.m_uiElements = pd.Elements;
        // Stores the declared class, not the adjusted one, because FxReadArray picks its read call
        // by it.
        d.m_uiParameterClass = pd.Class;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        // Has to follow the shape fields set above, which FxReadArray uses for the count and the
        // packing.
        FxReadArray(effect, parameter, d, d.m_afValue);
        return true;
    }
    // A matrix declared as an array of one element is read as the plain matrix.
    if (parameterClass == D3DXPC_MATRIX_ROWS || parameterClass == D3DXPC_MATRIX_COLUMNS) {
        if (pd.Type != D3DXPT_FLOAT) {
            return false;
        }
        d.m_uiKind = NID3DXEFFECTPARAM_MATRIX;
        d.m_uiRows = pd.Rows;
        d.m_uiColumns = pd.Columns;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        D3DMATRIX m{};
        const HRESULT read = parameterClass == D3DXPC_MATRIX_COLUMNS
                                 ? effect->GetMatrix(parameter, &m)
                                 : effect->GetMatrixTranspose(parameter, &m);
        if (Failed(read)) {
            // A failed read may leave parts of m written, so it is cleared first and then made the
            // identity, which transforms nothing.
            m = D3DMATRIX{};
            for (int i = 0; i < 4; ++i) {
                m.m[i][i] = 1.0f;
            }
        }
        // The 16 floats of the matrix fill the start of m_afValue, in the order D3DMATRIX stores
        // them.
        std::memcpy(d.m_afValue, &m, sizeof(m));
        return true;
    }
    if (parameterClass == D3DXPC_VECTOR) {
        // Only float vectors are described; bool and int vectors with more than one column end
        // here.
        if (pd.Type != D3DXPT_FLOAT || pd.Columns > 4) {
            return false;
        }
        d.m_uiKind = NID3DXEFFECTPARAM_VECTOR;
        d.m_uiRows = pd.Rows;
        d.m_uiColumns = pd.Columns;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        if (Failed(effect->GetVector(parameter, d.m_afValue))) {
            // GetVector fills four floats even for narrower vectors, so all four are cleared on
            // failure.
            std::fill(d.m_afValue, d.m_afValue + 4, 0.0f);
        }
        return true;
    }
    if (parameterClass != D3DXPC_SCALAR) {
        return false;
    }
    if (pd.Type == D3DXPT_FLOAT) {
        // In each scalar branch the kind must be set before the annotations are read, since it
        // decides whether and how "min" and "max" are stored.
        d.m_uiKind = NID3DXEFFECTPARAM_FLOAT;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        if (Failed(effect->GetFloat(parameter, d.m_afValue))) {
            d.m_afValue[0] = 0.0f;
        }
    } else if (pd.Type == D3DXPT_BOOL) {
        d.m_uiKind = NID3DXEFFECTPARAM_BOOL;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        d.m_bBoolValue = FxBool(effect, parameter);
    } else {
        d.m_uiKind = NID3DXEFFECTPARAM_UNSIGNEDINT;
        FxReadAnnotations(effect, parameter, pd.Annotations, d, hasObject, objectName,
                          hasObjectIndex);
        // Negative values wrap in the cast: -1 is stored as 4294967295. Integer limits in
        // FxReadAnnotations are converted in the same way.
        d.m_uiIntValue = static_cast<std::uint32_t>(FxInt(effect, parameter));
    }
    return true;
}

// Returns false for a null effect, an index without a technique or a technique without a name.
// Unknown annotations are skipped, and fields without one keep the defaults set by the reset.
bool NiD3DXEffectParser::GetTechniqueDesc(ID3DXBaseEffect* effect, std::uint32_t index,
                                          NiD3DXEffectTechniqueDesc& d) {
    d = NiD3DXEffectTechniqueDesc();
    D3DXHANDLE technique = effect ? effect->GetTechnique(index) : nullptr;
    D3DXTECHNIQUE_DESC td{};
    if (!technique || Failed(effect->GetTechniqueDesc(technique, &td)) || !td.Name) {
        return false;
    }
    d.m_kTechniqueName = td.Name;
    for (const FxAnnotation& a : FxAnnotations(effect, technique, td.Annotations)) {
        const char* n = a.m_pcName;
        if (FxNoCase(n, "desc") || FxNoCase(n, "description") || FxNoCase(n, "uihelp")) {
            d.m_kDescription = FxString(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "shadername")) {
            d.m_kShaderName = FxString(effect, a.m_pkHandle);
            // Lets the caller tell an empty shader name from a missing annotation.
            d.m_bHasShaderName = true;
        } else if (FxNoCase(n, "implementation")) {
            d.m_uiImplementation = static_cast<std::uint32_t>(FxInt(effect, a.m_pkHandle));
        } else if (FxNoCase(n, "userversion")) {
            d.m_uiUserVersion = static_cast<std::uint32_t>(FxInt(effect, a.m_pkHandle));
        } else if (FxNoCase(n, "bonesperpartition")) {
            d.m_uiBonesPerPartition = static_cast<std::uint32_t>(FxInt(effect, a.m_pkHandle));
        } else if (FxNoCase(n, "nbtmethod")) {
            const std::string method = FxString(effect, a.m_pkHandle);
            // "NDL" and the deprecated "MAX" give the same value, the latter with a warning. Any
            // other word leaves the method as it was.
            if (FxNoCase(method.c_str(), "NDL")) {
                d.m_uiNBTMethod = 0x1000;
            } else if (FxNoCase(method.c_str(), "ATI")) {
                d.m_uiNBTMethod = 0x3000;
            } else if (FxNoCase(method.c_str(), "MAX")) {
                NiShaderFactory::ReportError(1, 1,
                                             "NiD3DXEffectParser Warning: deprecated \"MAX\" "
                                             "value assigned to the \"NBTMethod\" annotation "
                                             "specified on \"%s\" technique",
                                             td.Name);
                d.m_uiNBTMethod = 0x1000;
            }
        } else if (FxNoCase(n, "usesnirenderstate")) {
            d.m_bUsesNiRenderState = FxBool(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "usesnilightstate")) {
            d.m_bUsesNiLightState = FxBool(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "softwarevprequired")) {
            d.m_bSoftwareVPRequired = FxBool(effect, a.m_pkHandle);
        } else if (FxNoCase(n, "softwarevpfallback")) {
            d.m_bSoftwareVPFallback = FxBool(effect, a.m_pkHandle);
        }
    }
    for (std::uint32_t p = 0; p < td.Passes; ++p) {
        D3DXPASS_DESC pass{};
        // A pass that cannot be described is skipped and does not make the technique fail.
        if (Failed(effect->GetPassDesc(effect->GetPass(technique, p), &pass))) {
            continue;
        }
        // Keeps the highest version over all passes: a vs_2_0 pass (0xFFFE0200) and a vs_3_0 pass
        // (0xFFFE0300) give 0xFFFE0300. D3DXGetShaderVersion returns 0 for a null function, so a
        // pass without a shader cannot raise the result.
        d.m_uiVertexShaderVersion =
            std::max(d.m_uiVertexShaderVersion, D3DXGetShaderVersion(pass.pVertexShaderFunction));
        d.m_uiPixelShaderVersion =
            std::max(d.m_uiPixelShaderVersion, D3DXGetShaderVersion(pass.pPixelShaderFunction));
    }
    return true;
}
