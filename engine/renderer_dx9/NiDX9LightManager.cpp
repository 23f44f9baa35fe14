/*
 * Turns a geometry's effect state into device lights, an ambient colour and lighting render
 * states. ApplyLighting picks the mode first and calls UpdateLights when the effect state or the
 * lit flag differs from the last one handled. UpdateLights marks the enabled lights stale, clears
 * the mark on those still wanted, then switches off the rest. Entries outlive being switched off:
 * they keep their device index and record until the light is removed or the manager is destroyed.
 * The remembered effect state must be forgotten whenever lights are changed behind ApplyLighting's
 * back, as the disable, remove and reset methods do.
 */
#include "engine/renderer_dx9/NiDX9LightManager.h"

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/renderer_dx9/NiD3DRenderState.h"

#include <cmath>
#include <limits>

namespace {

// The dimmer scales the colour but not the alpha, and results above 1 are passed on unclamped.
D3DCOLORVALUE Scaled(const NiColor& colour, float dimmer) {
    return D3DCOLORVALUE{colour.r * dimmer, colour.g * dimmer, colour.b * dimmer, 1.0f};
}

D3DVECTOR Vector(const NiPoint3& point) {
    return D3DVECTOR{point.x, point.y, point.z};
}

// A summed ambient component as a byte: truncated, and 255 for anything outside 0..255.
std::uint32_t AmbientByte(float sum) {
    const float scaled = sum * 255.0f;
    // Written as a negated comparison so that NaN is caught as well; converting NaN or an
    // out-of-range float to an integer would be undefined.
    if (!(scaled >= 0.0f) || scaled > 255.0f) {
        return 255;
    }
    return static_cast<std::uint32_t>(scaled);
}

} // namespace

// --- entries ------------------------------------------------------------------------------------

bool NiDX9LightManager::LightEntry::Update(const NiLight* light) {
    if (light->GetRevision() == m_iRevision) {
        return false;
    }
    m_iRevision = light->GetRevision();
    // Cleared first, so that nothing from an earlier fill, such as a cone or an attenuation, stays
    // in the record.
    m_kD3DLight = D3DLIGHT9{};
    D3DLIGHT9& d3d = m_kD3DLight;
    switch (light->GetEffectType()) {
    case NiDynamicEffect::DIR_LIGHT:
        d3d.Type = D3DLIGHT_DIRECTIONAL;
        d3d.Direction = Vector(static_cast<const NiDirectionalLight*>(light)->GetWorldDirection());
        break;
    case NiDynamicEffect::POINT_LIGHT:
    case NiDynamicEffect::SPOT_LIGHT: {
        // Spot lights take this cast too, so NiSpotLight has to derive from NiPointLight.
        const auto* point = static_cast<const NiPointLight*>(light);
        d3d.Type = D3DLIGHT_POINT;
        d3d.Position = Vector(light->GetWorldTranslate());
        d3d.Attenuation0 = point->GetConstantAttenuation();
        d3d.Attenuation1 = point->GetLinearAttenuation();
        d3d.Attenuation2 = point->GetQuadraticAttenuation();
        // The largest range Direct3D 9 accepts, so distance dims the light through the attenuation
        // factors alone.
        d3d.Range = std::sqrt(std::numeric_limits<float>::max());
        if (light->GetEffectType() == NiDynamicEffect::SPOT_LIGHT) {
            const auto* spot = static_cast<const NiSpotLight*>(light);
            d3d.Type = D3DLIGHT_SPOT;
            d3d.Direction = Vector(spot->GetWorldDirection());
            // No fully lit inner cone: the falloff works from the axis outwards. For the outer
            // cone, a spot angle of 45 gives 45 * 3.14159 / 90 = 1.5708 radians, a full cone of 90
            // degrees.
            d3d.Theta = 0.0f;
            // The engine's spot angle is a half angle in degrees; the device wants the
            // full cone in radians.
            d3d.Phi = spot->GetSpotAngle() * 3.14159265358979f / 90.0f;
            d3d.Falloff = spot->GetSpotExponent();
        }
        break;
    }
    default:
        break;
    }
    const float dimmer = light->GetDimmer();
    // The dimmer is baked into the colours, so a new dimmer value reaches the record only along
    // with a new revision.
    d3d.Ambient = Scaled(light->GetAmbientColor(), dimmer);
    d3d.Diffuse = Scaled(light->GetDiffuseColor(), dimmer);
    d3d.Specular = Scaled(light->GetSpecularColor(), dimmer);
    return true;
}

// --- the manager --------------------------------------------------------------------------------

NiDX9LightManager::NiDX9LightManager(NiD3DRenderState* renderState, IDirect3DDevice9* device)
    : m_pkD3DDevice(device), m_pkRenderState(renderState) {
    if (m_pkD3DDevice) {
        m_pkD3DDevice->AddRef();
    }
    ResetLighting();
}

NiDX9LightManager::~NiDX9LightManager() {
    for (auto pos = m_kLights.GetFirstPos(); pos;) {
        NiDynamicEffect* light = nullptr;
        LightEntry* entry = nullptr;
        m_kLights.GetNext(pos, light, entry);
        // Cleared so that no light keeps an index of a manager that is gone. GetNext has already
        // moved the position on, and the map itself is emptied after the walk.
        if (light) {
            light->SetRendererValue(0);
        }
        if (entry) {
            FreeIndex(entry->m_uiIndex);
        }
        delete entry;
    }
    m_kLights.RemoveAll();
    m_kActiveLights.RemoveAll();
    if (m_pkD3DDevice) {
        m_pkD3DDevice->Release();
    }
}

void NiDX9LightManager::ResetLighting() {
    if (m_pkRenderState) {
        m_pkRenderState->SetRenderState(D3DRS_AMBIENT, 0);
        m_pkRenderState->SetRenderState(D3DRS_LIGHTING, 0);
    }
    m_bLighting = false;
    m_uiApplyMode = 0;
    // Must agree with the three material source states sent below, because ApplyLighting sends
    // them again only when the wanted mode differs from this one.
    m_uiSourceMode = NiVertexColorProperty::SOURCE_IGNORE;
    if (m_pkRenderState) {
        m_pkRenderState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
        m_pkRenderState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
        m_pkRenderState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    }
    m_bLastLighting = false;
    // Enabled lights and their entries are left alone here; forgetting the state makes the next
    // lit geometry walk its lights again.
    m_bHaveLastEffectState = false;
    m_spLastEffectState = nullptr;
}

// Modes other than the two tested take all colours from the material. The mode is recorded so that
// a later geometry with the same one sends nothing. The render state must not be null, which
// ApplyLighting has checked.
void NiDX9LightManager::SendColourSources(std::uint32_t mode) {
    std::uint32_t emissive = D3DMCS_MATERIAL;
    std::uint32_t ambientDiffuse = D3DMCS_MATERIAL;
    if (mode == NiVertexColorProperty::SOURCE_EMISSIVE) {
        emissive = D3DMCS_COLOR1;
    } else if (mode == NiVertexColorProperty::SOURCE_AMB_DIFF) {
        ambientDiffuse = D3DMCS_COLOR1;
    }
    m_pkRenderState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, emissive);
    m_pkRenderState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, ambientDiffuse);
    m_pkRenderState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, ambientDiffuse);
    m_uiSourceMode = mode;
}

void NiDX9LightManager::ApplyLighting(const NiDynamicEffectState* effects,
                                      const NiTexturingProperty* texturing,
                                      const NiVertexColorProperty* vertexColors) {
    if (!m_pkRenderState) {
        return;
    }
    m_uiApplyMode = texturing ? texturing->GetApplyMode() : NiTexturingProperty::APPLY_MODULATE;
    // The base texture replaces the lit colour, so lighting is turned off and the lights are not
    // touched. The remembered effect state stays valid for the next lit geometry.
    if (texturing && texturing->GetBaseTexture() &&
        m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE) {
        m_pkRenderState->SetRenderState(D3DRS_LIGHTING, 0);
        return;
    }
    // Without a vertex-colour property the engine's default applies: lit, colours ignored.
    const std::uint32_t lightingMode =
        vertexColors ? vertexColors->GetLightingMode() : NiVertexColorProperty::LIGHTING_E_A_D;
    const std::uint32_t sourceMode =
        vertexColors ? vertexColors->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    if (lightingMode == NiVertexColorProperty::LIGHTING_E_A_D) {
        if (sourceMode != m_uiSourceMode) {
            SendColourSources(sourceMode);
        }
        m_bLighting = true;
    } else {
        // With lighting off the device shows the vertex colours directly, which is what an
        // emissive source without lights amounts to.
        if (sourceMode == NiVertexColorProperty::SOURCE_EMISSIVE) {
            m_pkRenderState->SetRenderState(D3DRS_LIGHTING, 0);
            return;
        }
        // Device lighting still goes on below, but this flag makes UpdateLights take no lights and
        // send a black ambient, which leaves the emissive colour alone.
        m_bLighting = false;
        // An emissive source left by an earlier geometry would read vertex colours here. An
        // ambient and diffuse source can stay, as there is no light for it to act on.
        if (m_uiSourceMode == NiVertexColorProperty::SOURCE_EMISSIVE) {
            SendColourSources(NiVertexColorProperty::SOURCE_IGNORE);
        }
    }
    m_pkRenderState->SetRenderState(D3DRS_LIGHTING, 1);
    // A null effect state is a state like any other, hence the separate flag for having one. While
    // the same state and lit flag return, light revisions are not looked at.
    if (m_bHaveLastEffectState && effects == m_spLastEffectState.Get() &&
        m_bLighting == m_bLastLighting) {
        return;
    }
    UpdateLights(effects);
    m_bHaveLastEffectState = true;
    // The state's reference count is bookkeeping, not its value.
    m_spLastEffectState = const_cast<NiDynamicEffectState*>(effects);
    m_bLastLighting = m_bLighting;
}

void NiDX9LightManager::UpdateLights(const NiDynamicEffectState* effects) {
    // First pass: all enabled lights are presumed unwanted until the effect state names them
    // again.
    for (auto pos = m_kActiveLights.GetHeadPos(); pos;) {
        LightEntry* entry = nullptr;
        if (m_kLights.Lookup(m_kActiveLights.GetNext(pos), entry) && entry) {
            entry->m_bStale = true;
        }
    }
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t taken = 0;
    if (m_bLighting && effects) {
        // Ambient and skipped lights do not count towards the eight. The walk ends at the eighth
        // light taken, so an ambient light listed after it adds nothing.
        for (auto pos = effects->GetLightHeadPos(); pos && taken < MAX_ACTIVE_LIGHTS;) {
            NiDynamicEffect* effect = effects->GetNextLight(pos);
            // Relies on the light types coming first in the effect type enum, with the spot light
            // last; the cast below is valid because of this test.
            if (!effect || effect->GetEffectType() > NiDynamicEffect::SPOT_LIGHT) {
                continue;
            }
            auto* light = static_cast<NiLight*>(effect);
            const float dimmer = light->GetDimmer();
            // A light skipped here keeps its stale mark, so the last pass switches it off if it
            // was enabled.
            if (!light->GetSwitchState() || dimmer < 0.01f) {
                continue;
            }
            if (light->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT) {
                const NiColor& colour = light->GetAmbientColor();
                ambient[0] += dimmer * colour.r;
                ambient[1] += dimmer * colour.g;
                ambient[2] += dimmer * colour.b;
                continue;
            }
            LightEntry* entry = nullptr;
            if (!m_kLights.Lookup(light, entry) || !entry) {
                // The index is claimed before the entry is made, so a refusal leaves nothing to
                // undo.
                const std::uint32_t index = ClaimIndex();
                if (index == NO_INDEX) {
                    // Every device index is held by another light: this one stays dark.
                    ++m_uiRefused;
                    continue;
                }
                entry = new LightEntry;
                entry->m_uiIndex = index;
                entry->Update(light);
                m_kLights.SetAt(light, entry);
                // Stored one higher than the index, since 0 stands for no index: index 0 is stored
                // as 1.
                light->SetRendererValue(index + 1);
                m_pkD3DDevice->SetLight(index, &entry->m_kD3DLight);
            } else if (entry->Update(light)) {
                m_pkD3DDevice->SetLight(entry->m_uiIndex, &entry->m_kD3DLight);
            }
            // The flag and the active list change together, which keeps a light from being listed
            // twice. The light's record has been sent by now, so the device enables a light it
            // knows.
            if (!entry->m_bEnabled) {
                m_pkD3DDevice->LightEnable(entry->m_uiIndex, 1);
                entry->m_bEnabled = true;
                m_kActiveLights.AddHead(light);
            }
            entry->m_bStale = false;
            ++taken;
        }
    }
    // Last pass: lights still marked are switched off but keep their entry, so bringing one back
    // unchanged costs a single LightEnable. The loop counts on RemovePos to move the position on,
    // so only the other branch steps.
    for (auto pos = m_kActiveLights.GetHeadPos(); pos;) {
        NiDynamicEffect* light = m_kActiveLights.GetAt(pos);
        LightEntry* entry = nullptr;
        if (m_kLights.Lookup(light, entry) && entry && entry->m_bStale) {
            m_pkD3DDevice->LightEnable(entry->m_uiIndex, 0);
            entry->m_bEnabled = false;
            entry->m_bStale = false;
            m_kActiveLights.RemovePos(pos);
        } else {
            pos = m_kActiveLights.GetNextPos(pos);
        }
    }
    // Sent even when nothing was taken, so an earlier ambient does not linger. One ambient light
    // with dimmer 0.5 and red 0.5 sums to 0.25, which is 63.75 as a byte, cut to 63, giving
    // 0xFF3F0000.
    m_pkRenderState->SetRenderState(D3DRS_AMBIENT, 0xFF000000u | AmbientByte(ambient[0]) << 16 |
                                                       AmbientByte(ambient[1]) << 8 |
                                                       AmbientByte(ambient[2]));
}

// Entries and indices are kept, so a light that returns needs enabling but not a new index.
void NiDX9LightManager::DisableActiveLights() {
    while (!m_kActiveLights.IsEmpty()) {
        NiDynamicEffect* light = m_kActiveLights.RemoveHead();
        LightEntry* entry = nullptr;
        if (m_kLights.Lookup(light, entry) && entry) {
            m_pkD3DDevice->LightEnable(entry->m_uiIndex, 0);
            entry->m_bEnabled = false;
        }
    }
    m_bHaveLastEffectState = false;
    m_spLastEffectState = nullptr;
}

// Leaves the light map alone: RemoveLight takes the key out beforehand, and RemoveAllLights
// empties the map after its walk, which must not lose positions midway.
void NiDX9LightManager::DeleteEntry(NiDynamicEffect* light, LightEntry* entry) {
    if (entry->m_bEnabled) {
        m_pkD3DDevice->LightEnable(entry->m_uiIndex, 0);
    }
    m_kActiveLights.RemoveValue(light);
    light->SetRendererValue(0);
    FreeIndex(entry->m_uiIndex);
    delete entry;
}

void NiDX9LightManager::RemoveLight(NiDynamicEffect* light) {
    LightEntry* entry = nullptr;
    // An effect without an entry returns here, so the remembered effect state survives it.
    if (!light || !m_kLights.Lookup(light, entry)) {
        return;
    }
    m_kLights.RemoveAt(light);
    if (entry) {
        DeleteEntry(light, entry);
    }
    // The state handled last may have held this light.
    m_bHaveLastEffectState = false;
    m_spLastEffectState = nullptr;
}

void NiDX9LightManager::RemoveAllLights() {
    for (auto pos = m_kLights.GetFirstPos(); pos;) {
        NiDynamicEffect* light = nullptr;
        LightEntry* entry = nullptr;
        m_kLights.GetNext(pos, light, entry);
        if (light && entry) {
            DeleteEntry(light, entry);
        }
    }
    m_kLights.RemoveAll();
    m_kActiveLights.RemoveAll();
    m_bHaveLastEffectState = false;
    m_spLastEffectState = nullptr;
}

const NiDX9LightManager::LightEntry* NiDX9LightManager::GetEntry(const NiLight* light) const {
    LightEntry* entry = nullptr;
    // The map's key type is not const, hence the cast; the light is used as an address and is not
    // changed.
    return m_kLights.Lookup(
               const_cast<NiDynamicEffect*>(static_cast<const NiDynamicEffect*>(light)), entry)
               ? entry
               : nullptr;
}

// --- light indices ------------------------------------------------------------------------------

std::uint32_t NiDX9LightManager::ClaimIndex() {
    // At most one full turn: with every index taken there is nothing to find.
    for (std::uint32_t tried = 0; tried < MAX_INDICES; ++tried) {
        // The rover moves on even after a hit, so an index just freed is not handed out again
        // until the rover comes round. Index 37 is bit 5 of word 1, and after 4095 the rover is
        // back at 0.
        const std::uint32_t index = m_uiRover;
        m_uiRover = (m_uiRover + 1) % MAX_INDICES;
        std::uint32_t& word = m_auiUsed[index / 32];
        const std::uint32_t bit = 1u << (index % 32);
        if ((word & bit) == 0) {
            word |= bit;
            ++m_uiUsedIndices;
            return index;
        }
    }
    return NO_INDEX;
}

void NiDX9LightManager::FreeIndex(std::uint32_t index) {
    // NO_INDEX is caught here as well. Below, the bit test makes freeing an index twice harmless
    // to the count.
    if (index >= MAX_INDICES) {
        return;
    }
    std::uint32_t& word = m_auiUsed[index / 32];
    const std::uint32_t bit = 1u << (index % 32);
    if (word & bit) {
        word &= ~bit;
        --m_uiUsedIndices;
    }
}
