// The vertex map's predefined mappings: transforms in four forms, skinning, texture
// transforms, material colours, time, the Taylor blocks and the ambient light.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMappings.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3DXMath.h"

#include <algorithm>
#include <cstring>

namespace {

using VertexMapEntry = NiD3DShaderConstantMapEntry;

// The renderer's current transform of a base: 0 P, 1 V, 2 W, 3 W x V, 4 V x P, 5 W x V x P.
D3DMATRIX VertexMapBaseMatrix(const NiDX9Renderer& renderer, std::uint32_t base) {
    const D3DMATRIX& w = renderer.GetD3DWorld();
    const D3DMATRIX& v = renderer.GetD3DView();
    const D3DMATRIX& p = renderer.GetD3DProj();
    D3DMATRIX r;
    switch (base) {
    case 0:
        return p;
    case 1:
        return v;
    case 2:
        return w;
    case 3:
        return *D3DXMatrixMultiply(&r, &w, &v);
    case 4:
        return *D3DXMatrixMultiply(&r, &v, &p);
    default:
        // W x V is built in `r` and then multiplied by P in place, which D3DXMatrixMultiply
        // permits. The order follows the row-vector convention: world first, projection last.
        D3DXMatrixMultiply(&r, &w, &v);
        return *D3DXMatrixMultiply(&r, &r, &p);
    }
}

// The skin's root matrix, which the renderer keeps after the bone matrices.
const float* VertexMapSkinRoot(NiSkinInstance* skin) {
    if (!skin) {
        return nullptr;
    }
    const NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
    const auto* block = static_cast<const float*>(state.m_pvBoneMatrices);
    if (!block) {
        return nullptr;
    }
    // Layout 3 stores a bone in three rows of four floats, other layouts in a full 4x4. With 20
    // bones in layout 3 the root begins at float 240.
    const std::uint32_t floatsPerBone = state.m_uiMatrixLayout == 3 ? 12 : 16;
    return block + static_cast<std::size_t>(state.m_uiBoneMatrixCount) * floatsPerBone;
}

// The map of a texture-transform mapping's slot (0 base ... 5 bump, 6 decal, 7 shader).
NiTexturingProperty::Map* VertexMapTextureMap(NiPropertyState* properties, std::uint32_t slot,
                                              std::uint32_t extra) {
    NiTexturingProperty* texturing = properties ? properties->GetTexturing() : nullptr;
    if (!texturing) {
        return nullptr;
    }
    // Decal and shader maps are numbered lists, so `extra` picks the map within them; the other
    // slots name a single map and ignore it.
    if (slot == 6) {
        return texturing->GetDecalMap(extra);
    }
    if (slot == 7) {
        return texturing->GetShaderMap(extra);
    }
    return texturing->GetMap(slot);
}

} // namespace

std::uint32_t NiD3DSCM_Vertex::SetupDefinedEntry(NiD3DShaderConstantMapEntry* entry) {
    std::uint32_t id = 0;
    std::uint32_t suffix = 4;
    if (!entry || !LookUpPredefinedMapping(entry->GetKey(), id, suffix) || id == 0) {
        return Store(RESULT_UNKNOWN_ENTRY);
    }
    entry->SetAttributeType(GetPredefinedMappingType(entry->GetKey()));
    entry->SetMappingId(id);
    // The bone count sits in the upper 16 bits of the extra value. For 0x00140000 it is 20, which
    // gives 60 registers for ids 33 and 35 and 80 for ids 34 and 36.
    const std::uint32_t bones = entry->GetExtra() >> 16;
    // Here the register count comes from the key's suffix, with 4 as the starting value; the
    // skin-root matrices below take 4 whatever the key says.
    if ((id >= 1 && id <= 24) || (id >= 37 && id <= 68)) {
        entry->SetRegisterCount(suffix);
    } else if (id >= 25 && id <= 32) {
        entry->SetRegisterCount(4);
    } else if (id == 33 || id == 35) {
        entry->SetRegisterCount(3 * bones);
    } else if (id == 34 || id == 36) {
        entry->SetRegisterCount(4 * bones);
    }
    if (id == 80 || id == 81) {
        entry->SetData(16, 16, id == 80 ? g_afNiD3DTaylorSin : g_afNiD3DTaylorCos, false);
    }
    return Store(RESULT_OK);
}

// The return code and `set` are separate answers: RESULT_OK with `set` false means that this draw
// has no value for the mapping. `out` must have room for 16 floats, since the matrix mappings fill
// a whole 4x4.
std::uint32_t NiD3DSCM_Vertex::ComputeDefinedValue(const NiD3DShaderConstantMapEntry& entry,
                                                   NiGeometry* geometry, NiSkinInstance* skin,
                                                   NiPropertyState* properties,
                                                   NiDynamicEffectState* effects, float* out,
                                                   bool& set) {
    set = false;
    const std::uint32_t id = entry.GetMappingId();
    // Only ids 1 to 32 read the renderer's matrices; texture transforms, material, time and
    // ambient values work without a renderer.
    if ((id >= 1 && id <= 32) && !m_pkD3DRenderer) {
        return RESULT_INVALID_MAPPING;
    }
    D3DMATRIX matrix;
    if (id >= 1 && id <= 24) {
        // Each block of 12 ids holds six bases in two variants, and the second block repeats them
        // with the last flag on. Id 18 gives k = 5, so base 2 (the world matrix) with both flags
        // true.
        const std::uint32_t k = (id - 1) % 12;
        matrix = VertexMapBaseMatrix(*m_pkD3DRenderer, k / 2);
        ApplyMatrixForm(matrix, (k % 2) != 0, id >= 13);
    } else if (id >= 25 && id <= 32) {
        const float* root = VertexMapSkinRoot(skin);
        // Geometry without a skin or bone matrices is no error; the value just stays unset.
        if (!root) {
            return RESULT_OK;
        }
        D3DMATRIX s;
        // The root is read as a full 4x4 even when the bones before it take 12 floats each.
        std::memcpy(&s, root, sizeof(s));
        D3DXMatrixMultiply(&matrix, &s, &m_pkD3DRenderer->GetD3DView());
        // Ids 25 to 28 stop at root x view; 29 to 32 go on to the projection.
        if (id >= 29) {
            D3DXMatrixMultiply(&matrix, &matrix, &m_pkD3DRenderer->GetD3DProj());
        }
        // The four forms are the pairs of the two flags. Id 31 gives form 2, so only the last flag
        // is on.
        const std::uint32_t form = (id - 25) % 4;
        ApplyMatrixForm(matrix, form == 1 || form == 3, form >= 2);
    } else if (id >= 37 && id <= 68) {
        const std::uint32_t form = (id - 37) % 4;
        // The 32 ids are eight slots of four forms. Id 63 is offset 26, so slot 6 (decal) in form
        // 2. Without a map the matrix is built from a null transform and still counts as set.
        NiTexturingProperty::Map* map =
            VertexMapTextureMap(properties, (id - 37) / 4, entry.GetExtra());
        BuildTextureTransformMatrix(matrix, map ? map->GetTextureTransform() : nullptr,
                                    form == 1 || form == 3, form >= 2);
    } else if (id >= 73 && id <= 77) {
        // This writes straight to `out`, so it must return before the matrix copy at the end.
        MaterialValue(properties, id - 73, out, set);
        return RESULT_OK;
    } else if (id >= 82 && id <= 86) {
        const std::uint32_t result = TimeValue(geometry, id - 82, out);
        set = result == RESULT_OK;
        return result;
    } else if (id == 87) {
        // The ambient lights are summed, each scaled by its dimmer: reds of 0.2 at dimmer 1 and
        // 0.4 at dimmer 0.5 add up to 0.4. The sum is not clamped and the fourth component stays
        // 1. With no effects, black is still set, so the register does not keep the light of an
        // earlier draw.
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = 1.0f;
        if (effects) {
            for (auto pos = effects->GetLightHeadPos(); pos;) {
                const NiDynamicEffect* effect = effects->GetNextLight(pos);
                // A switched-off ambient light adds nothing, as the other lights.
                if (IsExactKindOf(&NiAmbientLight::ms_RTTI, effect) && effect->GetSwitchState()) {
                    const auto* light = static_cast<const NiAmbientLight*>(effect);
                    out[0] += light->GetAmbientColor().r * light->GetDimmer();
                    out[1] += light->GetAmbientColor().g * light->GetDimmer();
                    out[2] += light->GetAmbientColor().b * light->GetDimmer();
                }
            }
        }
        set = true;
        return RESULT_OK;
    } else {
        // Ids handled elsewhere, such as the bone palettes and the Taylor blocks, end here with
        // nothing set.
        return RESULT_OK;
    }
    std::memcpy(out, &matrix, sizeof(matrix));
    set = true;
    return RESULT_OK;
}

std::uint32_t NiD3DSCM_Vertex::SetDefinedConstant(
    NiD3DShaderProgram* program, NiD3DShaderConstantMapEntry* entry, NiGeometry* geometry,
    NiSkinInstance* skin, NiSkinPartition::Partition* partition, NiDX9GeometryBufferData*,
    NiPropertyState* properties, NiDynamicEffectState* effects, const NiTransform&,
    const NiBound&, std::uint32_t) {
    if (!entry) {
        return Store(RESULT_FAILED);
    }
    const std::uint32_t id = entry->GetMappingId();
    // Bone palettes vary in length, so they are sent as an array directly from the skin's data
    // instead of through ComputeDefinedValue. A draw without a skin, partition or matrices sends
    // nothing and still succeeds.
    if (id >= 33 && id <= 36) {
        if (!skin || !partition) {
            return Store(RESULT_OK);
        }
        const NiSkinInstance::RendererSkinData& state = skin->GetRendererSkinData();
        if (!state.m_pvBoneMatrices) {
            return Store(RESULT_OK);
        }
        // Every bone the partition names must have a matrix; a bad index would read past
        // the palette.
        for (std::uint32_t i = 0; i < partition->m_usBones; ++i) {
            // Without a bone list, the partition's bones are the first m_usBones entries of the
            // palette.
            const std::uint32_t bone = partition->m_pusBones ? partition->m_pusBones[i] : i;
            if (bone >= state.m_uiBoneMatrixCount) {
                return Store(RESULT_REFUSED);
            }
        }
        // The stride follows the layout the matrices were stored in, not the mapping id.
        const std::uint32_t registersPerBone = state.m_uiMatrixLayout == 3 ? 3 : 4;
        return Store(SendArray(program, entry, state.m_pvBoneMatrices, partition->m_usBones,
                               registersPerBone, partition->m_pusBones.get())
                         ? RESULT_OK
                         : RESULT_REFUSED);
    }
    if (id == 80 || id == 81) {
        return Store(Send(program, entry, nullptr, 0) ? RESULT_OK : RESULT_REFUSED);
    }
    const bool matrix = (id >= 1 && id <= 32) || (id >= 37 && id <= 68);
    // A matrix mapping may fill up to 4 registers and any other value just 1. A matrix entry
    // asking for 3 sends 3, the ambient light asking for 4 sends 1, and a count of 0 is treated as
    // 1.
    const std::uint32_t asked = entry->GetRegisterCount() ? entry->GetRegisterCount() : 1u;
    return SendDefinedValue(program, entry, geometry, skin, properties, effects,
                            std::min(asked, matrix ? 4u : 1u));
}
