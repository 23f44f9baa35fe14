// The per-frame values of effect parameters: where each kind takes its value and which
// effect call sends it.
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9TextureManager.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "platform/D3DXEffect.h"
#include "platform/D3DXMath.h"
#include "platform/D3DXVolumeTexture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A volume file larger than this is not read (the biggest the effects use is a few MB).
constexpr unsigned int kEffectVolumeFileMaxBytes = 64u << 20;

// Shared scratch: bone matrices (grown on demand, freed at library shut-down).
std::vector<D3DMATRIX> g_kEffectBoneScratch;

// The geometry has to carry float extra data of this name for the time mappings (ids 82 to 86) to
// have a value.
constexpr const char* kEffectTimeExtraData = "NDL_UpdateTime";

D3DMATRIX EffectIdentity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// D3DX works with row vectors, so the transform in a is applied first and the one in b second;
// world, view and projection are therefore multiplied in that order.
D3DMATRIX EffectMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX out{};
    D3DXMatrixMultiply(&out, &a, &b);
    return out;
}

// A 4 x 4 from a smaller matrix: 3 columns read row-major 3 x 3 (or 4 x 3 with 4 rows);
// otherwise 3 x 4. The missing entries are those of the identity's last row.
D3DMATRIX EffectExpandMatrix(const float* data, std::uint32_t rows, std::uint32_t columns) {
    D3DMATRIX m{};
    // Three-column data is packed without padding, so row r starts at r * 3 and not r * 4. The
    // fourth column stays 0 from the initialisation.
    if (columns == 3) {
        for (std::uint32_t r = 0; r < 3; ++r) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                m.m[r][c] = data[r * 3 + c];
            }
        }
        // The fourth row follows directly after the nine values of the upper part, at indices 9 to
        // 11.
        if (rows == 4) {
            m._41 = data[9];
            m._42 = data[10];
            m._43 = data[11];
        }
    } else {
        // Every shape without three columns comes here and reads 12 floats; the fourth row stays
        // 0, 0, 0 and gets its 1 below.
        for (std::uint32_t r = 0; r < 3; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                m.m[r][c] = data[r * 4 + c];
            }
        }
    }
    m._44 = 1.0f;
    return m;
}

// Floats the smaller shape reads.
std::uint32_t EffectExpandFloats(std::uint32_t rows, std::uint32_t columns) {
    // EffectExpandMatrix does not check its input, so callers must compare their size with this
    // count first: 9 floats for 3 x 3, 12 for 4 x 3 and for anything else.
    return columns == 3 ? (rows == 4 ? 12u : 9u) : 12u;
}

// The skin's skin-to-world transform (the bones' common root in world space).
D3DMATRIX EffectSkinToWorld(NiSkinInstance* skin, const NiTransform& world) {
    NiTransform rootWorldInverse;
    if (const NiAVObject* root = skin->GetRootParent()) {
        root->GetWorldTransform().Invert(rootWorldInverse);
    }
    NiTransform skinToRoot;
    // Without skin data skinToRoot keeps its default-constructed value and the inverse of the
    // root's transform goes unused.
    if (skin->GetSkinData()) {
        skinToRoot = skin->GetSkinData()->GetRootParentToSkin() * rootWorldInverse;
    }
    D3DMATRIX m{};
    NiDX9Renderer::MakeD3DMatrix(m, world * skinToRoot);
    m._44 = 1.0f;
    return m;
}

// Families 0 to 5 are the fixed maps and ignore the index, 6 is the decals and anything higher the
// shader maps. The indexed families are checked against their counts, so an index the property
// does not have yields null and not a read past the end.
NiTexturingProperty::Map* EffectMapOf(NiTexturingProperty* texturing, std::uint32_t family,
                                      std::uint32_t index) {
    if (!texturing) {
        return nullptr;
    }
    if (family < 6) {
        return texturing->GetMap(family);
    }
    if (family == 6) {
        return index < texturing->GetDecalMapCount() ? texturing->GetDecalMap(index) : nullptr;
    }
    return index < texturing->GetShaderArrayCount() ? texturing->GetShaderMap(index) : nullptr;
}

} // namespace

void NiD3DXEffectParameter::ReleaseBoneScratch() {
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity. The next SendBones simply grows the scratch again.
    std::vector<D3DMATRIX>().swap(g_kEffectBoneScratch);
}

// Chooses the source by which member Initialize filled in, and the order of the tests matters. An
// object parameter has both an object mapping and an object type, so the mapping must be tested
// before the object type, which by itself means a scene texture. File textures come after scene
// textures because both can be of the texture kind.
std::uint32_t NiD3DXEffectParameter::SetParameter(ID3DXEffect* effect,
                                                  const NiD3DXEffectDrawInputs& in) {
    if (!effect) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    if (m_uiPredefinedMapping) {
        return SetPredefinedValue(effect, in) ? NI_D3DXEFFECT_OK : NI_D3DXEFFECT_REFUSED;
    }
    if (m_uiObjectMapping) {
        return SetObjectValue(effect, in);
    }
    if (m_uiObjectType || m_uiTextureMap) {
        return SetTextureFromScene(effect, in);
    }
    if (m_uiKind == NID3DXEFFECTPARAM_NONE) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    if (m_uiKind == NID3DXEFFECTPARAM_TEXTURE) {
        return SetTextureFromFile(effect, in);
    }
    // SetAttributeValue uses the geometry without a check of its own, so this test must stay ahead
    // of it. Global constants are held back by it as well, although they do not read the geometry.
    if (!in.m_pkGeometry) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    return m_bGlobal ? SetGlobalValue(effect) : SetAttributeValue(effect, in);
}

// Gathers the matrices of one skin partition into the shared scratch and sends them as one array.
// Entry b of the array is the matrix of skin bone m_pusBones[b], so the shader sees the
// partition's own numbering and not the skin's. The matrix block must already have been filled for
// this skin; without it nothing is sent and the answer is false.
bool NiD3DXEffectParameter::SendBones(ID3DXEffect* effect, const NiD3DXEffectDrawInputs& in,
                                      bool threeRows) {
    if (!in.m_pkSkin || !in.m_pkPartition) {
        return false;
    }
    const NiSkinInstance::RendererSkinData& state = in.m_pkSkin->GetRendererSkinData();
    const std::uint32_t bones = in.m_pkPartition->m_usBones;
    if (!state.m_pvBoneMatrices || !in.m_pkPartition->m_pusBones) {
        return false;
    }
    // The partition's bones in its order; room for at least all of them.
    const std::uint32_t capacity = std::max(m_uiPredefinedElements, bones);
    // The scratch only grows and is shared by all parameters, so it may hold matrices of an
    // earlier draw. That does no harm, because at most the entries written below are sent.
    if (g_kEffectBoneScratch.size() < capacity) {
        g_kEffectBoneScratch.assign(capacity, D3DMATRIX{});
    }
    // The layout sets the stride in the block: with 3 rows a bone takes 12 floats and bone 5
    // starts at float 60; with 4 rows it takes 16 and bone 5 starts at float 80.
    const std::uint32_t rows = state.m_uiMatrixLayout == 3 ? 3 : 4;
    const auto* block = static_cast<const float*>(state.m_pvBoneMatrices);
    for (std::uint32_t b = 0; b < bones; ++b) {
        const std::uint32_t bone = in.m_pkPartition->m_pusBones[b];
        D3DMATRIX& m = g_kEffectBoneScratch[b];
        m = D3DMATRIX{};
        // A bone number beyond the block gets the identity, which keeps the array's numbering
        // intact without reading past the matrices.
        if (bone >= state.m_uiBoneMatrixCount) {
            m = EffectIdentity();
            continue;
        }
        const float* source = block + std::size_t{bone} * rows * 4;
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                m.m[r][c] = source[r * 4 + c];
            }
        }
        // A three-row source has no fourth row to copy, and the three-row mappings ignore one that
        // is there; both need 0, 0, 0, 1 to complete the matrix.
        if (threeRows || rows == 3) {
            m._41 = m._42 = m._43 = 0.0f;
            m._44 = 1.0f;
        }
    }
    // The effect's declared size limits what is sent: 20 bones into 16 declared elements send 16,
    // and 10 bones send 10. A declared size of 0 counts as 1.
    const std::uint32_t count = std::min(bones, std::max(m_uiPredefinedElements, 1u));
    return Succeeded(effect->SetMatrixTransposeArray(m_pkHandle, g_kEffectBoneScratch.data(), count));
}

// Works by ranges of mapping ids, each range encoding its variants in the id itself. False means
// that an input was missing or that the effect refused the value, which SetParameter reports as
// refused. Ids that no range handles, such as 69 to 72, answer true and leave the effect's value
// untouched.
bool NiD3DXEffectParameter::SetPredefinedValue(ID3DXEffect* effect,
                                               const NiD3DXEffectDrawInputs& in) {
    const std::uint32_t id = m_uiPredefinedMapping;
    NiDX9Renderer* renderer = in.m_pkRenderer;
    // The matrix is taken by value because the inverse may replace it.
    auto send = [&](D3DMATRIX m, std::uint32_t family) {
        // Within a family of four: plain, inverse, transpose, inverse transpose.
        const std::uint32_t form = (id - family) % 4;
        if (form == 1 || form == 3) {
            D3DMATRIX inverse{};
            // D3DXMatrixInverse returns null for a matrix that has no inverse; the plain matrix is
            // then sent instead of the zeros.
            if (D3DXMatrixInverse(&inverse, nullptr, &m)) {
                m = inverse;
            }
        }
        return Succeeded(form >= 2 ? effect->SetMatrixTranspose(m_pkHandle, &m)
                                   : effect->SetMatrix(m_pkHandle, &m));
    };
    if (id >= 1 && id <= 24) {
        if (!renderer) {
            return false;
        }
        const D3DMATRIX& w = renderer->GetD3DWorld();
        const D3DMATRIX& v = renderer->GetD3DView();
        const D3DMATRIX& p = renderer->GetD3DProj();
        // Ids 1-12 pair plain and inverse; 13-24 their transposes.
        const std::uint32_t base = id <= 12 ? id : id - 12;
        const std::uint32_t group = (base - 1) / 2;
        // The result is a copy, so the inversion below does not touch the matrices the renderer
        // holds.
        D3DMATRIX m = group == 0   ? p
                      : group == 1 ? v
                      : group == 2 ? w
                      : group == 3 ? EffectMultiply(w, v)
                      : group == 4 ? EffectMultiply(v, p)
                                   : EffectMultiply(EffectMultiply(w, v), p);
        if ((base - 1) % 2 == 1) {
            D3DMATRIX inverse{};
            // A matrix without an inverse is sent plain, as in the lambda above.
            if (D3DXMatrixInverse(&inverse, nullptr, &m)) {
                m = inverse;
            }
        }
        return Succeeded(id > 12 ? effect->SetMatrixTranspose(m_pkHandle, &m)
                                 : effect->SetMatrix(m_pkHandle, &m));
    }
    if (id >= 25 && id <= 32) {
        if (!in.m_pkSkin || !renderer || !in.m_pkWorld) {
            return false;
        }
        // Ids 25 to 28 stop at view space, and 29 to 32 add the projection. Both start from the
        // skin's transform and not from the renderer's world matrix, which is why a skin and a
        // world transform are required.
        D3DMATRIX m = EffectMultiply(EffectSkinToWorld(in.m_pkSkin, *in.m_pkWorld),
                                     renderer->GetD3DView());
        if (id >= 29) {
            m = EffectMultiply(m, renderer->GetD3DProj());
        }
        return send(m, id >= 29 ? 29 : 25);
    }
    if (id >= 33 && id <= 36) {
        // The four bone ids differ only in this flag: 33 and 35 force the last row, 34 and 36 keep
        // a fourth row if the skin's layout has one.
        return SendBones(effect, in, id == 33 || id == 35);
    }
    if (id >= 37 && id <= 68) {
        // Eight map families of four ids each: id 58 is 21 past the start, hence family 5 with
        // form 1, and id 63 is 26 past it, hence family 6 (decals) with form 2. For families 6 and
        // 7, m_uiIndex picks the map.
        const std::uint32_t family = (id - 37) / 4;
        NiTexturingProperty* texturing =
            in.m_pkProperties ? in.m_pkProperties->GetTexturing() : nullptr;
        NiTexturingProperty::Map* map = EffectMapOf(texturing, family, m_uiIndex);
        const std::uint32_t form = (id - 37) % 4;
        D3DMATRIX m{};
        if (map && map->GetTextureTransform()) {
            BuildTextureTransformMatrix(m, map->GetTextureTransform(), form == 1 || form == 3,
                                        false);
        } else {
            // A missing map or one without a transform sends the identity, so texture coordinates
            // pass unchanged and no transform of an earlier draw lingers in the effect.
            m = EffectIdentity();
        }
        return Succeeded(form >= 2 ? effect->SetMatrixTranspose(m_pkHandle, &m)
                                   : effect->SetMatrix(m_pkHandle, &m));
    }
    if (id >= 73 && id <= 77) {
        NiMaterialProperty* material =
            in.m_pkProperties ? in.m_pkProperties->GetMaterial() : nullptr;
        // A missing material is not an error: nothing is sent, the effect keeps the value it has
        // and the answer is still true.
        if (!material) {
            return true;
        }
        if (id == 77) {
            return Succeeded(effect->SetFloat(m_pkHandle, material->GetShineness()));
        }
        const NiColor& c = id == 73   ? material->GetDiffuseColor()
                           : id == 74 ? material->GetAmbientColor()
                           : id == 75 ? material->GetSpecularColor()
                                      : material->GetEmittance();
        // The material keeps alpha apart from its colours, so each of the four colours is sent
        // with the same alpha as its fourth component.
        const float v[4] = {c.r, c.g, c.b, material->GetAlpha()};
        return Succeeded(effect->SetVector(m_pkHandle, v));
    }
    if (id == 80 || id == 81) {
        return Succeeded(
            effect->SetVector(m_pkHandle, id == 80 ? g_afNiD3DTaylorSin : g_afNiD3DTaylorCos));
    }
    if (id >= 82 && id <= 86) {
        const auto* time = in.m_pkGeometry ? NiDynamicCast<NiFloatExtraData>(
                                                 in.m_pkGeometry->GetExtraData(kEffectTimeExtraData))
                                           : nullptr;
        // Unlike a missing material, a missing time value answers false, and SetParameter reports
        // it as refused.
        if (!time) {
            return false;
        }
        const float t = time->GetValue();
        // Id 86 packs the time with its sine, cosine and tangent into one vector; ids 82 to 85
        // send the same four values singly, in the same order.
        if (id == 86) {
            const float v[4] = {t, std::sin(t), std::cos(t), std::tan(t)};
            return Succeeded(effect->SetVector(m_pkHandle, v));
        }
        const float value = id == 82 ? t : id == 83 ? std::sin(t) : id == 84 ? std::cos(t) : std::tan(t);
        return Succeeded(effect->SetFloat(m_pkHandle, value));
    }
    if (id == 87) {
        // The sum starts from black with a fourth component of 1, and this is what gets sent when
        // there is no effect state or no ambient light.
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (in.m_pkEffects) {
            for (auto pos = in.m_pkEffects->GetLightHeadPos(); pos;) {
                // GetNextLight moves pos on as it returns the light, so it must be called exactly
                // once per pass. Lights of other classes come back null from the cast and are
                // skipped.
                const auto* light = NiDynamicCast<NiAmbientLight>(in.m_pkEffects->GetNextLight(pos));
                // A switched-off ambient light adds nothing, as the other lights.
                if (light && light->GetSwitchState()) {
                    // Each light counts with its dimmer, and the sum is not clamped: a red of 0.2
                    // dimmed to 0.5 and a red of 0.4 at full strength add up to 0.5.
                    v[0] += light->GetAmbientColor().r * light->GetDimmer();
                    v[1] += light->GetAmbientColor().g * light->GetDimmer();
                    v[2] += light->GetAmbientColor().b * light->GetDimmer();
                }
            }
        }
        return Succeeded(effect->SetVector(m_pkHandle, v));
    }
    // Light positions and directions and the eye: nothing is computed for them.
    return true;
}

// Computes one value from a light or texture effect and sends it by its float count: 1 as a float,
// 4 as a vector, 12 or 16 as a matrix. When the value cannot be computed, whatever the buffer then
// holds is still sent, and the result code tells the caller that defaults went out.
std::uint32_t NiD3DXEffectParameter::SetObjectValue(ID3DXEffect* effect,
                                                    const NiD3DXEffectDrawInputs& in) {
    NiDynamicEffect* dynamic = FindDynamicEffect(in.m_pkEffects, m_uiObjectType, m_uiIndex);
    std::uint32_t registers = 0;
    std::uint32_t floats = 0;
    // A layout of 0 means that the mapping is not known. The test must come before the
    // computation, which needs the register count.
    if (GetObjectMappingLayout(m_uiObjectMapping, registers, floats) == 0) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    float value[16] = {};
    // The last element starts at 1 so that a matrix has a usable corner even if the computation
    // does not write that far.
    value[15] = 1.0f;
    const NiTransform world = in.m_pkWorld ? *in.m_pkWorld : NiTransform();
    const NiBound bound = in.m_pkWorldBound ? *in.m_pkWorldBound : NiBound();
    std::uint32_t result = NI_D3DXEFFECT_OK;
    // A register is four floats, so three registers let the computation write 12 values; the limit
    // of 16 keeps a larger count inside the buffer.
    if (!ComputeObjectMappingValue(value, std::min<std::size_t>(16, 4 * registers),
                                   m_uiObjectMapping, dynamic, world, bound)) {
        result = NI_D3DXEFFECT_DEFAULTS_SENT;
    }
    // A 12-float mapping covers only three rows, so the fourth is set to 0, 0, 0, 1 before the
    // whole buffer is sent as a 4 x 4 matrix.
    if (floats == 12) {
        value[12] = value[13] = value[14] = 0.0f;
        value[15] = 1.0f;
    }
    HRESULT sent = D3D_OK;
    if (floats == 1) {
        sent = effect->SetFloat(m_pkHandle, value[0]);
    } else if (floats == 4) {
        sent = effect->SetVector(m_pkHandle, value);
    } else if (floats == 12 || floats == 16) {
        D3DMATRIX m{};
        std::memcpy(m.m, value, sizeof(value));
        sent = effect->SetMatrix(m_pkHandle, &m);
    } else {
        return NI_D3DXEFFECT_REFUSED;
    }
    // A refusal by the effect outranks the note that defaults were sent.
    return Succeeded(sent) ? result : NI_D3DXEFFECT_REFUSED;
}

IDirect3DBaseTexture9* NiD3DXEffectParameter::GetMapTexture(NiDX9Renderer* renderer,
                                                            NiTexturingProperty* texturing,
                                                            std::uint32_t code) const {
    if (!renderer || !texturing) {
        return nullptr;
    }
    // Takes the code apart as Initialize built it: 0x01000003 has class 1 and index 3 and means
    // decal 3, while 0x00500000 has class 0 and fixed number 5 and means map 3.
    const std::uint32_t kind = (code >> 24) & 0xF;
    const std::uint32_t index = code & 0xFFFF;
    NiTexturingProperty::Map* map = nullptr;
    if (kind == 1) {
        map = EffectMapOf(texturing, 6, index);
    } else if (kind == 2) {
        map = EffectMapOf(texturing, 7, index);
    } else if (kind == 0) {
        const std::uint32_t fixed = (code >> 20) & 0xF;
        // Fixed numbers start at 2, so a smaller one would wrap around in the subtraction below,
        // and one above 7 lies past the last fixed map.
        if (fixed < 2 || fixed > 7) {
            return nullptr;
        }
        map = texturing->GetMap(fixed - 2);
    }
    if (!map || !map->GetTexture() || !renderer->GetTextureManager()) {
        return nullptr;
    }
    // The texture manager reports these three flags through references; only the texture itself is
    // of use here.
    bool changed = false;
    bool mipmapped = false;
    bool nonPowerOfTwo = false;
    return renderer->GetTextureManager()->GetDeviceTextureFor(map->GetTexture(), changed, mipmapped,
                                                              nonPowerOfTwo);
}

std::uint32_t NiD3DXEffectParameter::SetTextureFromScene(ID3DXEffect* effect,
                                                         const NiD3DXEffectDrawInputs& in) {
    IDirect3DBaseTexture9* texture = nullptr;
    NiDX9Renderer* renderer = in.m_pkRenderer;
    // Relies on the object types of texture effects being numbered from the environment map
    // upward. Lower types skip this block and can only get a texture through the map code.
    if (in.m_pkEffects && renderer && renderer->GetTextureManager() &&
        m_uiObjectType >= NID3DXEFFECTOBJ_ENVIRONMENTMAP) {
        NiTextureEffect* source = nullptr;
        if (m_uiObjectType == NID3DXEFFECTOBJ_ENVIRONMENTMAP) {
            source = in.m_pkEffects->GetEnvironmentMap();
        } else if (m_uiObjectType == NID3DXEFFECTOBJ_FOGMAP) {
            source = in.m_pkEffects->GetFogMap();
        } else {
            // Any type that is neither an environment nor a fog map and not a projected shadow is
            // looked up among the projected lights.
            const bool shadow = m_uiObjectType == NID3DXEFFECTOBJ_PROJECTEDSHADOWMAP;
            auto pos = shadow ? in.m_pkEffects->GetProjShadowHeadPos()
                              : in.m_pkEffects->GetProjLightHeadPos();
            // Walks the list up to the wanted entry and clears each one before it. For index 2 the
            // first two are dropped and the third is kept; if the list ends sooner, source is left
            // null and not at the last entry seen.
            for (std::uint32_t i = 0; pos && i <= m_uiIndex; ++i) {
                source = shadow ? in.m_pkEffects->GetNextProjShadow(pos)
                                : in.m_pkEffects->GetNextProjLight(pos);
                if (i != m_uiIndex) {
                    source = nullptr;
                }
            }
        }
        if (source && source->GetEffectTexture()) {
            bool changed = false;
            bool mipmapped = false;
            bool nonPowerOfTwo = false;
            texture = renderer->GetTextureManager()->GetDeviceTextureFor(
                source->GetEffectTexture(), changed, mipmapped, nonPowerOfTwo);
        }
    }
    // The map code is tried only when no texture effect supplied a texture. Without a property
    // state GetMapTexture receives null and answers null.
    if (!texture && m_uiTextureMap) {
        texture = GetMapTexture(renderer,
                                in.m_pkProperties ? in.m_pkProperties->GetTexturing() : nullptr,
                                m_uiTextureMap);
    }
    // Nothing is sent here, so the effect keeps the texture it had.
    if (!texture) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    effect->SetTexture(m_pkHandle, texture);
    return NI_D3DXEFFECT_OK;
}

// Textures named by a file are made once, through the engine's texture loading: a 2D
// texture (of a cube-map file, its first face) or a cube map; volumes come from their DDS
// file on the device. Procedural textures never are made. A failed creation is tried
// again on the next call.
std::uint32_t NiD3DXEffectParameter::SetTextureFromFile(ID3DXEffect* effect,
                                                        const NiD3DXEffectDrawInputs& in) {
    if (m_uiTextureType == NID3DXEFFECTTEX_VOLUME) {
        return SetVolumeFromFile(effect, in);
    }
    // A target marks a procedural function, whose name must not be opened as a file. A texture
    // that is already held skips the creation until ReleaseFileTexture drops it.
    if (!m_spFileTexture && m_kTarget.empty() && !m_kTextureName.empty()) {
        if (m_uiTextureType == NID3DXEFFECTTEX_2D) {
            m_spFileTexture = NiSourceTexture::CreateFromFile(m_kTextureName.c_str(),
                                                              NiTexture::FormatPrefs());
        } else if (m_uiTextureType == NID3DXEFFECTTEX_CUBE) {
            NiSourceCubeMapPtr cube = new NiSourceCubeMap;
            cube->SetFilename(m_kTextureName.c_str());
            // The cube map is stored only after its renderer data exists. On failure the local
            // pointer lets it go and the member stays null, which is what makes the next call try
            // again.
            if (cube->CreateRendererData()) {
                m_spFileTexture = cube.Get();
            }
        }
    }
    if (!m_spFileTexture || !in.m_pkRenderer || !in.m_pkRenderer->GetTextureManager()) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    bool changed = false;
    bool mipmapped = false;
    bool nonPowerOfTwo = false;
    // Only the engine texture is kept between calls; the device texture is asked for at every call
    // and never stored here.
    IDirect3DBaseTexture9* texture = in.m_pkRenderer->GetTextureManager()->GetDeviceTextureFor(
        m_spFileTexture, changed, mipmapped, nonPowerOfTwo);
    if (!texture) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    effect->SetTexture(m_pkHandle, texture);
    return NI_D3DXEFFECT_OK;
}

std::uint32_t NiD3DXEffectParameter::SetVolumeFromFile(ID3DXEffect* effect,
                                                       const NiD3DXEffectDrawInputs& in) {
    IDirect3DDevice9* device = in.m_pkRenderer ? in.m_pkRenderer->GetD3DDevice() : nullptr;
    // Creation needs the device, so without a renderer nothing is read, and a later call with one
    // can still load the file. Once the texture exists, the file is not opened again.
    if (!m_pkVolumeTexture && m_kTarget.empty() && !m_kTextureName.empty() && device) {
        std::unique_ptr<NiBinaryStream> file =
            NiFile::Open(m_kTextureName.c_str(), NiFile::READ_ONLY, 32768);
        // The size query is made on NiFile, so a stream of any other class turns into null here
        // and is not loaded.
        auto* disk = dynamic_cast<NiFile*>(file.get());
        // The size is checked before the buffer is allocated, so an oversized file costs no
        // memory. The limit of 64 << 20 is 67108864 bytes.
        if (disk && disk->IsGood() && disk->GetFileSize() <= kEffectVolumeFileMaxBytes) {
            std::vector<std::uint8_t> bytes(disk->GetFileSize());
            // A short read leaves the texture null, so that a partly filled buffer never reaches
            // the loader.
            if (disk->Read(bytes.data(), static_cast<unsigned int>(bytes.size())) ==
                bytes.size()) {
                // The managed pool lets Direct3D restore the texture after a device reset. The
                // reference written to m_pkVolumeTexture is the one ReleaseFileTexture gives back.
                platform::D3DXCreateVolumeTextureFromFileInMemory(device, bytes.data(),
                                                                  bytes.size(), 1,
                                                                  D3DPOOL_MANAGED,
                                                                  &m_pkVolumeTexture);
            }
        }
    }
    if (!m_pkVolumeTexture) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    effect->SetTexture(m_pkHandle, m_pkVolumeTexture);
    return NI_D3DXEFFECT_OK;
}

// The shape comes from the effect's own description of the parameter and not from the kind, as the
// array arrives here as bare floats from a global constant or from extra data. Only float scalars
// and float vectors are sent; any other type or class answers no value.
std::uint32_t NiD3DXEffectParameter::SendArray(ID3DXEffect* effect, const float* values,
                                               std::uint32_t floatCount) {
    D3DXPARAMETER_DESC desc{};
    if (Failed(effect->GetParameterDesc(m_pkHandle, &desc)) || desc.Type != D3DXPT_FLOAT) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    if (desc.Class == D3DXPC_SCALAR) {
        effect->SetFloatArray(m_pkHandle, values, floatCount);
        return NI_D3DXEFFECT_OK;
    }
    if (desc.Class != D3DXPC_VECTOR) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    if (desc.Rows == 1 && desc.Columns == 4) {
        // The count is in whole vectors, so one to three floats left over at the end are not sent.
        effect->SetVectorArray(m_pkHandle, values, floatCount / 4);
        return NI_D3DXEFFECT_OK;
    }
    // Packed 1-row vectors spread to four floats each.
    float expanded[80] = {};
    // The effect reports 0 elements for a parameter that is not an array, so at least one element
    // is assumed.
    const std::uint32_t columns = std::max(desc.Columns, 1u);
    const std::uint32_t elements = std::max(desc.Elements, 1u);
    for (std::uint32_t e = 0; e < elements && e < NI_D3DXEFFECT_MAX_ARRAY; ++e) {
        for (std::uint32_t c = 0; c < columns && c < 4; ++c) {
            // With two columns, element 1 reads values 2 and 3 and writes them to slots 4 and 5,
            // while slots 6 and 7 stay 0. Where the source runs out, zeros are sent instead of
            // reading past its end.
            const std::uint32_t at = e * columns + c;
            expanded[e * 4 + c] = at < floatCount ? values[at] : 0.0f;
        }
    }
    effect->SetVectorArray(m_pkHandle, expanded,
                           std::min(elements * desc.Rows, NI_D3DXEFFECT_MAX_ARRAY));
    return NI_D3DXEFFECT_OK;
}

// Looks the constant up by name at each call, so a value changed since the last draw is picked up.
// The size stored with it is checked for each kind before reading, because the lookup itself does
// not say what shape the data has.
std::uint32_t NiD3DXEffectParameter::SetGlobalValue(ID3DXEffect* effect) {
    std::uint32_t size = 0;
    const void* data = nullptr;
    if (!GetGlobalShaderConstant(m_kName.c_str(), size, data) || !data) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    const auto* f = static_cast<const float*>(data);
    switch (m_uiKind) {
    case NID3DXEFFECTPARAM_FLOAT:
        if (size != 4) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetFloat(m_pkHandle, f[0]);
        return NI_D3DXEFFECT_OK;
    case NID3DXEFFECTPARAM_VECTOR: {
        if (size < 8) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        // Missing components default to z = 0 and w = 1: 8 bytes send (x, y, 0, 1), 12 bytes send
        // (x, y, z, 1) and 16 bytes send all four.
        float v[4] = {f[0], f[1], 0.0f, 1.0f};
        if (size >= 12) {
            v[2] = f[2];
        }
        if (size >= 16) {
            v[3] = f[3];
        }
        effect->SetVector(m_pkHandle, v);
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_MATRIX: {
        D3DMATRIX m{};
        // A full 64 bytes is copied as it stands, whatever the declared shape. The 48 bytes that
        // Initialize registers for a 3 x 3 matrix pass the second test, which asks for 4 * 9 = 36,
        // and are read as nine packed values.
        if (size == 64) {
            std::memcpy(m.m, f, 64);
        } else if (size >= 4 * EffectExpandFloats(m_uiRows, m_uiColumns)) {
            m = EffectExpandMatrix(f, m_uiRows, m_uiColumns);
        } else {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetMatrix(m_pkHandle, &m);
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_UNSIGNEDINT:
        if (size != 4) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        // The effect interface takes signed integers, so the unsigned value is handed over with
        // its bits unchanged.
        effect->SetInt(m_pkHandle, *static_cast<const std::int32_t*>(data));
        return NI_D3DXEFFECT_OK;
    case NID3DXEFFECTPARAM_BOOL:
        if (size != 1) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetBool(m_pkHandle, *static_cast<const std::uint8_t*>(data) != 0);
        return NI_D3DXEFFECT_OK;
    case NID3DXEFFECTPARAM_ARRAY:
        // The stored size is in bytes, and SendArray counts floats.
        return SendArray(effect, f, size / 4);
    default:
        return NI_D3DXEFFECT_NO_VALUE;
    }
}

// Extra data of another class than the kind reads, or holding fewer values than the
// shape needs, sends nothing.
std::uint32_t NiD3DXEffectParameter::SetAttributeValue(ID3DXEffect* effect,
                                                       const NiD3DXEffectDrawInputs& in) {
    // SetParameter has already made sure that there is a geometry. The lookup uses the parameter's
    // own name, so extra data has to be attached under exactly the name the effect file declares.
    NiExtraData* extra = in.m_pkGeometry->GetExtraData(m_kName.c_str());
    if (!extra) {
        return NI_D3DXEFFECT_NO_VALUE;
    }
    // The cast is made once for the vector, matrix and array cases. It is null for other extra
    // data, and each of them tests for that.
    const auto* floats = NiDynamicCast<NiFloatsExtraData>(extra);
    switch (m_uiKind) {
    case NID3DXEFFECTPARAM_FLOAT: {
        const auto* value = NiDynamicCast<NiFloatExtraData>(extra);
        if (!value) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetFloat(m_pkHandle, value->GetValue());
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_VECTOR: {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // At least two floats are needed. Shorter data fails the colour cast as well and sends
        // nothing; values beyond the fourth are ignored.
        if (floats && floats->GetSize() >= 2) {
            for (std::uint32_t i = 0; i < floats->GetSize() && i < 4; ++i) {
                v[i] = floats->GetValue(i);
            }
            if (floats->GetSize() < 4) {
                v[3] = 1.0f;
            }
        } else if (const auto* color = NiDynamicCast<NiColorExtraData>(extra)) {
            const NiColorA& c = color->GetValue();
            v[0] = c.r;
            v[1] = c.g;
            v[2] = c.b;
            // A parameter declared with three components gets an alpha of 1, so the colour's own
            // alpha does not leak into the shader.
            v[3] = m_uiElementCount == 3 ? 1.0f : c.a;
        } else {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetVector(m_pkHandle, v);
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_MATRIX: {
        if (!floats || !floats->GetArray()) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        D3DMATRIX m{};
        // Sixteen floats are taken as a whole matrix whatever the declared shape. Otherwise a 3 x
        // 3 needs at least 9 floats and the other shapes 12, for example 12 for a 4 x 3 whose last
        // three are its fourth row.
        if (floats->GetSize() == 16) {
            std::memcpy(m.m, floats->GetArray(), 64);
        } else if (floats->GetSize() >= EffectExpandFloats(m_uiRows, m_uiColumns)) {
            m = EffectExpandMatrix(floats->GetArray(), m_uiRows, m_uiColumns);
        } else {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetMatrix(m_pkHandle, &m);
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_UNSIGNEDINT: {
        const auto* value = NiDynamicCast<NiIntegerExtraData>(extra);
        if (!value) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetInt(m_pkHandle, value->GetValue());
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_BOOL: {
        const auto* value = NiDynamicCast<NiBooleanExtraData>(extra);
        if (!value) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        effect->SetBool(m_pkHandle, value->GetValue());
        return NI_D3DXEFFECT_OK;
    }
    case NID3DXEFFECTPARAM_ARRAY:
        if (!floats || !floats->GetArray()) {
            return NI_D3DXEFFECT_NO_VALUE;
        }
        // Extra data counts its size in floats already, so it is passed on undivided, unlike the
        // byte size of a global constant.
        return SendArray(effect, floats->GetArray(), floats->GetSize());
    default:
        return NI_D3DXEFFECT_NO_VALUE;
    }
}
