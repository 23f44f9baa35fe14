// The engine's properties as device states.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTransform.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"
#include "engine/renderer_dx9/NiD3DRenderState.h"

namespace {

// A colour component 0..1 as a byte, truncated and masked to 8 bits.
std::uint32_t ColourByte(float value) {
    // 0.5 gives 127.5 and so 127. Values above 1 wrap instead of saturating: 2.0 gives 510, which
    // is 0x1FE, and the mask leaves 254.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value * 255.0f)) & 0xFF;
}

} // namespace

// Each step ignores a null property, so a property missing from the state leaves the device with
// what an earlier call set, not with a default.
void NiD3DRenderState::ApplyPropertyState(NiPropertyState* state) {
    if (!state) {
        return;
    }
    ApplyWireframeProperty(state->GetWireframe());
    ApplyShadeProperty(state->GetShade());
    ApplyAlphaProperty(state->GetAlpha());
    ApplyZBufferProperty(state->GetZBuffer());
    ApplyDitherProperty(state->GetDither());
    ApplySpecularProperty(state->GetSpecular());
    ApplyStencilProperty(state->GetStencil());
    ApplyMaterialProperty(state->GetMaterial());
    ApplyFogProperty(state->GetFog());
}

// Blending and testing are switched independently. When one is off, only its enable state is sent;
// its factors or its function and reference keep their old values, which have no effect until it
// is enabled again.
void NiD3DRenderState::ApplyAlphaProperty(NiAlphaProperty* alpha) {
    if (!alpha) {
        return;
    }
    if (alpha->GetAlphaBlending()) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        SetRenderState(D3DRS_SRCBLEND, GetD3DBlend(alpha->GetSrcBlendMode()));
        SetRenderState(D3DRS_DESTBLEND, GetD3DBlend(alpha->GetDestBlendMode()));
    } else {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (alpha->GetAlphaTesting()) {
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAFUNC, GetD3DTest(alpha->GetTestMode()));
        SetRenderState(D3DRS_ALPHAREF, alpha->GetTestRef());
    } else {
        SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

void NiD3DRenderState::ApplyDefaultAlpha() {
    ApplyAlphaProperty(m_spDefaultAlpha);
}

void NiD3DRenderState::ApplyDitherProperty(NiDitherProperty* dither) {
    if (dither) {
        SetRenderState(D3DRS_DITHERENABLE, dither->GetDither() ? 1 : 0);
    }
}

void NiD3DRenderState::ApplyFogProperty(NiFogProperty* fog) {
    if (!fog) {
        return;
    }
    // Disabled fog stops here, so the distances, modes and colour on the device stay as they were.
    if (!fog->GetFog()) {
        SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, 1);
    // Fog starts `range` before the far plane. With near 1, far 1001 and depth 0.5 the range is
    // 500, the density 0.002 and the start 501. An end factor of 1 puts the end at 1501, so linear
    // fog is half thick at the far plane. The range must not be zero, because the density divides
    // by it.
    const float range = (m_fCameraFar - m_fCameraNear) * fog->GetDepth();
    // Render states are 32-bit integers, so float values travel as their bit patterns; a plain
    // conversion would turn 0.002 into 0.
    SetRenderState(D3DRS_FOGDENSITY, D3DFloatBits(1.0f / range));
    SetRenderState(D3DRS_FOGSTART, D3DFloatBits(m_fCameraFar - range));
    SetRenderState(D3DRS_FOGEND, D3DFloatBits(m_fCameraFar + range * m_fFogEndFactor));
    switch (fog->GetFogFunction()) {
    // Depth fog uses the per-pixel table and switches vertex fog off. Without TABLE_FOG_USABLE
    // neither mode is touched, and only the range flag tells the two functions apart.
    case NiFogProperty::FOG_Z_LINEAR:
        if (m_uiFlags & TABLE_FOG_USABLE) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);
        break;
    // Range-based fog is computed per vertex in Direct3D 9, so the modes are swapped: the table
    // goes off and vertex fog becomes linear.
    case NiFogProperty::FOG_RANGE_SQ:
        if (m_uiFlags & TABLE_FOG_USABLE) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 1);
        break;
    default:
        // Fog from the vertices' alpha is not the device's: no fog, the colour still goes.
        SetRenderState(D3DRS_FOGENABLE, 0);
        break;
    }
    const NiColor& colour = fog->GetFogColor();
    // The packed colour is rebuilt only when a component differs from the last one used. Alpha is
    // fixed at 0xFF, so (1, 0.5, 0) becomes 0xFFFF7F00. The three floats and m_uiFogColor must
    // change together, or a stale colour would be sent.
    if (colour.r != m_afFogColor[0] || colour.g != m_afFogColor[1] || colour.b != m_afFogColor[2]) {
        m_afFogColor[0] = colour.r;
        m_afFogColor[1] = colour.g;
        m_afFogColor[2] = colour.b;
        m_uiFogColor = 0xFF000000u | ColourByte(colour.r) << 16 | ColourByte(colour.g) << 8 |
                       ColourByte(colour.b);
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uiFogColor);
}

void NiD3DRenderState::ApplyMaterialProperty(NiMaterialProperty* material) {
    if (!material) {
        return;
    }
    // A material is not a render state, so it bypasses SetRenderState: m_kMaterials takes it first
    // and then sends it to the device.
    m_kMaterials.SetMaterial(material);
    m_kMaterials.SendToDevice(m_pkD3DDevice);
}

void NiD3DRenderState::ApplyShadeProperty(NiShadeProperty* shade) {
    if (shade) {
        SetRenderState(D3DRS_SHADEMODE, shade->GetSmooth() ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    }
}

void NiD3DRenderState::ApplySpecularProperty(NiSpecularProperty* specular) {
    if (specular) {
        SetRenderState(D3DRS_SPECULARENABLE, specular->GetSpecular() ? 1 : 0);
    }
}

void NiD3DRenderState::ApplyStencilProperty(NiStencilProperty* stencil) {
    if (!stencil) {
        return;
    }
    // Codes outside the property's enumerations take the harmless end of each table.
    auto action = [this](std::uint32_t code) {
        return code < 6 ? m_auiStencilAction[code] : D3DSTENCILOP_KEEP;
    };
    // Turning the stencil off sends the enable state alone; the function, reference, mask and
    // actions are sent again when it is next turned on.
    if (stencil->GetStencilOn()) {
        const std::uint32_t test = stencil->GetStencilFunction();
        SetRenderState(D3DRS_STENCILENABLE, 1);
        SetRenderState(D3DRS_STENCILFUNC, test < 8 ? m_auiStencilTest[test] : D3DCMP_ALWAYS);
        SetRenderState(D3DRS_STENCILREF, stencil->GetStencilReference());
        SetRenderState(D3DRS_STENCILMASK, stencil->GetStencilMask());
        SetRenderState(D3DRS_STENCILFAIL, action(stencil->GetStencilFailAction()));
        SetRenderState(D3DRS_STENCILZFAIL, action(stencil->GetStencilPassZFailAction()));
        SetRenderState(D3DRS_STENCILPASS, action(stencil->GetStencilPassAction()));
    } else {
        SetRenderState(D3DRS_STENCILENABLE, 0);
    }
    // The draw mode belongs to the stencil property but applies even with the stencil off, so
    // culling is set in both cases. The second index picks the column for mirrored culling: mode 2
    // while mirrored reads m_aauiCull[2][1], and an out-of-range mode 7 reads m_aauiCull[0][1].
    const std::uint32_t mode = stencil->GetDrawMode();
    SetRenderState(D3DRS_CULLMODE, mode < 4 ? m_aauiCull[mode][m_bMirroredCulling ? 1 : 0]
                                            : m_aauiCull[0][m_bMirroredCulling ? 1 : 0]);
}

void NiD3DRenderState::ApplyWireframeProperty(NiWireframeProperty* wireframe) {
    if (wireframe) {
        SetRenderState(D3DRS_FILLMODE,
                       wireframe->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    }
}

void NiD3DRenderState::ApplyZBufferProperty(NiZBufferProperty* zbuffer) {
    if (!zbuffer) {
        return;
    }
    if (zbuffer->GetZBufferTest()) {
        const std::uint32_t test = zbuffer->GetTestFunction();
        SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        SetRenderState(D3DRS_ZFUNC, test < 8 ? m_auiDepthTest[test] : D3DCMP_LESSEQUAL);
    } else {
        SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    }
    // Depth writing is sent whether or not the test is on, so it always follows the property.
    SetRenderState(D3DRS_ZWRITEENABLE, zbuffer->GetZBufferWrite() ? 1 : 0);
}

void NiD3DRenderState::SetBlendBoneCount(std::uint32_t count) {
    // Counts above 4 use the last entry, so 6 bones per vertex are treated as 4. NiD3DShader
    // passes 0 for geometry drawn without a skin partition.
    SetRenderState(D3DRS_VERTEXBLEND, m_auiBlendBones[count < 5 ? count : 4]);
}

void NiD3DRenderState::SetNormalizeFromTransform(const NiTransform& transform) {
    const float scale = transform.m_fScale;
    // A scaled transform would stretch the normals and falsify lighting, so the device
    // renormalizes unless the scale is within one percent of 1. A scale of 1.005 skips it and 2.0
    // asks for it; either of the two flags forces it at any scale.
    const bool unit = scale >= 0.99f && scale <= 1.01f;
    SetRenderState(D3DRS_NORMALIZENORMALS,
                   (unit && !m_bAlwaysNormalize && !m_bNormalizeOverride) ? 0 : 1);
}

void NiD3DRenderState::SetFarFogAmount(float amount) {
    // The clamp avoids dividing by zero below. An amount of 1 gives factor 0, which ends the fog
    // at the far plane; 0.5 gives 1, which ends it one fog range further out. The factor reaches
    // the device with the next ApplyFogProperty.
    if (amount <= 0.0f) {
        amount = 0.00001f;
    }
    m_fFarFogAmount = amount;
    m_fFogEndFactor = 1.0f / amount - 1.0f;
}

// ApplyFogProperty places the fog from these values, so the range must be set before the fog of a
// new camera is applied.
void NiD3DRenderState::SetCameraDepthRange(float nearDepth, float farDepth) {
    m_fCameraNear = nearDepth;
    m_fCameraFar = farDepth;
    m_fCameraDepthRange = farDepth - nearDepth;
}

void NiD3DRenderState::ReleaseMaterialData(NiMaterialProperty* material) {
    m_kMaterials.ReleaseMaterialData(material);
}
