// The default shader's pass builder: texturing maps, vertex colour, texture effects and
// fog turned into fixed-function passes that fit the device's limits.

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "platform/D3D9States.h"

namespace {
using Map = NiTexturingProperty::Map;

// Upper bound for the coordinate sets BuildPasses works with; eight is also the number of texture
// coordinate sets a Direct3D 9 fixed-function vertex can carry.
constexpr std::uint32_t MAX_TEXTURE_SETS = 8;

// A zero op means "leave this one as the stage was built", which works because D3DTOP values start
// at 1. A null stage is accepted, so callers can pass the result of an Add...Stage call straight
// in, even when the pass had no room for it.
void SetOps(NiD3DTextureStage* stage, std::uint32_t colorOp, std::uint32_t alphaOp) {
    if (!stage) {
        return;
    }
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    if (colorOp) {
        group->SetStageState(D3DTSS_COLOROP, colorOp, false);
    }
    if (alphaOp) {
        group->SetStageState(D3DTSS_ALPHAOP, alphaOp, false);
    }
}

// Ignores a null stage for the same reason as SetOps: a map that found no room needs no check at
// the call.
void SetState(NiD3DTextureStage* stage, std::uint32_t state, std::uint32_t value) {
    if (stage) {
        stage->GetTextureStageGroup()->SetStageState(state, value, false);
    }
}

// A range test on the enum, so it depends on the alpha-based modes lying together between these
// two values. Reordering the enum or putting a colour mode between them would change which
// materials count as blending with alpha.
bool BlendsWithAlpha(std::uint32_t mode) {
    return mode >= NiAlphaProperty::ALPHA_SRCALPHA && mode <= NiAlphaProperty::ALPHA_SRCALPHASAT;
}

// Creates the pass's render state group on first use, so states can be written to a pass that had
// none; a group that is already there keeps what it holds.
NiD3DRenderStateGroup* GroupOf(NiD3DPass* pass) {
    NiD3DRenderStateGroup* group = pass->GetRenderStateGroup();
    if (!group) {
        group = NiD3DRenderStateGroup::CreateFromPool();
        pass->SetRenderStateGroup(group);
    }
    return group;
}
} // namespace

// The old passes and the stage counters are cleared before the inputs are checked, so a call that
// returns -1 does not go on with values from the previous geometry. The buffer and the property
// state are required; a null geometry is tolerated and only means that the buffer decides the
// number of texture sets.
std::uint32_t NiD3DDefaultShader::UpdatePipeline(NiGeometry* geometry, NiSkinInstance*,
                                                 NiDX9GeometryBufferData* buffer,
                                                 NiPropertyState* properties,
                                                 NiDynamicEffectState* effects, const NiTransform&,
                                                 const NiBound&) {
    ResetPasses();
    m_bReserveFinalStage = false;
    m_bFirstStageAlphaFromDiffuse = false;
    m_uiRemainingStages = 0;
    m_uiRemainingTextures = 0;
    if (!buffer || !properties) {
        return static_cast<std::uint32_t>(-1);
    }
    return BuildPasses(geometry, buffer, properties, effects) ? 0 : static_cast<std::uint32_t>(-1);
}

// Builds the passes in drawing order: lights, base, detail and vertex colour, then decals,
// shadows, environment map, glow and fog maps. The order carries the meaning, since later passes
// multiply, cover or add to what earlier ones left. A step may leave its pass open so that the
// next can join it if the blend modes match and stages remain; m_spCurrentPass and the two
// remaining counters carry that state from step to step.
bool NiD3DDefaultShader::BuildPasses(NiGeometry* geometry, NiDX9GeometryBufferData* buffer,
                                     NiPropertyState* properties, NiDynamicEffectState* effects) {
    // 1. Effects and texture coordinates.
    SetDynamicEffectState(effects);
    // The packed buffer's count serves static geometry. With any other consistency the model data
    // is asked instead, as its count is the one that applies there.
    std::uint32_t sets = buffer->GetTextureSetCount();
    if (geometry && geometry->GetModelData()) {
        const NiGeometryData* data = geometry->GetModelData();
        if (data->GetConsistency() != NiGeometryData::STATIC) {
            sets = data->GetTextureSetCount();
        }
    }
    // The cap comes before the highest index is derived: 10 sets become 8 and give index 7, 3 sets
    // give 2. Zero sets also give 0 rather than wrapping round, so useMaps is what tells "no
    // coordinates" from "one set".
    sets = sets > MAX_TEXTURE_SETS ? MAX_TEXTURE_SETS : sets;
    m_usHighestTextureSet = static_cast<std::uint16_t>(sets ? sets - 1 : 0);
    const bool useMaps = sets > 0;

    // 2. What there is to draw.
    NiTexturingProperty* texturing = properties->GetTexturing();
    // Without coordinate sets no map counts as present, whatever the property holds. Projected
    // effects do not go through this test and can still be drawn.
    const auto textured = [&](Map* map) { return useMaps && map && map->GetTexture(); };
    // The map array may be shorter than the slot asked for, so the size is checked before the
    // access.
    const auto mapAt = [&](unsigned int slot) -> Map* {
        return texturing && slot < texturing->GetMaps().GetSize() ? texturing->GetMap(slot)
                                                                  : nullptr;
    };
    Map* base = mapAt(NiTexturingProperty::BASE_INDEX);
    Map* dark = mapAt(NiTexturingProperty::DARK_INDEX);
    Map* detail = mapAt(NiTexturingProperty::DETAIL_INDEX);
    Map* gloss = mapAt(NiTexturingProperty::GLOSS_INDEX);
    Map* glow = mapAt(NiTexturingProperty::GLOW_INDEX);
    NiTexturingProperty::BumpMap* bump = texturing ? texturing->GetBumpMap() : nullptr;
    const bool basePresent = textured(base);
    const bool darkPresent = textured(dark);
    const bool detailPresent = textured(detail);
    const bool glossPresent = textured(gloss);
    const bool glowPresent = textured(glow);
    const bool bumpPresent = textured(bump);
    Map* baseMap = basePresent ? base : nullptr;
    const std::uint32_t decalSlots = texturing ? texturing->GetDecalMapCount() : 0;
    std::uint32_t decalCount = 0;
    // Slots can be empty or lack a texture, so the number of slots and the number of drawable
    // decals are kept apart.
    for (std::uint32_t i = 0; i < decalSlots; ++i) {
        decalCount += textured(texturing->GetDecalMap(i)) ? 1 : 0;
    }
    const std::uint32_t apply =
        texturing ? texturing->GetApplyMode() : std::uint32_t(NiTexturingProperty::APPLY_MODULATE);
    const std::uint32_t clippedLights = m_kClippedProjLights.GetSize();
    const std::uint32_t unclippedLights = m_kUnclippedProjLights.GetSize();

    // 3. Alpha.
    const NiAlphaProperty* alpha = properties->GetAlpha();
    const bool blending = alpha && alpha->GetAlphaBlending();
    // One alpha-based factor on either side is enough. Blending with colour factors or constants
    // alone does not make the passes carry alpha, unless alpha testing asks for it.
    const bool blendWithAlpha = blending && (BlendsWithAlpha(alpha->GetSrcBlendMode()) ||
                                             BlendsWithAlpha(alpha->GetDestBlendMode()));
    const bool alphaTest = alpha && alpha->GetAlphaTesting();
    const std::uint32_t mappedSrc = alpha && m_pkD3DRenderState
                                        ? m_pkD3DRenderState->GetD3DBlend(alpha->GetSrcBlendMode())
                                        : D3DBLEND_ONE;
    // Source factor of the additive passes: a material that blends with alpha has its lights,
    // environment and glow weighted by its own source factor, others add them at full strength.
    const std::uint32_t alphaAwareSrc = blendWithAlpha ? mappedSrc : D3DBLEND_ONE;
    const bool anyAlpha = blendWithAlpha || alphaTest;
    // Asks for a base map object, not for a texture in it, unlike basePresent. The two flags go to
    // OpenPass with most passes, because a pass without the base map or vertex colour would
    // otherwise lack the alpha that blending or testing relies on.
    const bool needBaseAlpha = anyAlpha && base && apply != NiTexturingProperty::APPLY_DECAL;
    const bool needDiffuseAlpha = anyAlpha && apply != NiTexturingProperty::APPLY_REPLACE;

    // 4. Counters.
    const std::uint32_t baseStages = (basePresent ? 1 : 0) + (detailPresent ? 1 : 0);
    // A clipped light costs two stages, the projection and its clipping texture; other lights and
    // the dark map cost one. Two clipped lights, one unclipped light and a dark map make 4 + 1 + 1
    // = 6 stages but only 4 lights.
    std::uint32_t lightStages = 2 * clippedLights + unclippedLights + (darkPresent ? 1 : 0);
    const std::uint32_t allLights = clippedLights + unclippedLights + (darkPresent ? 1 : 0);
    // True until some stage has brought in the vertex colour. It must enter the product once, so
    // whichever stage takes it clears the flag.
    bool vertexColorPending = apply != NiTexturingProperty::APPLY_REPLACE;
    const std::uint32_t maxTextures = NiD3DPass::GetMaxSimultaneousTextures();
    const auto stagesHere = [&]() {
        return m_spCurrentPass ? m_spCurrentPass->GetStageCount() : 0;
    };

    // A light-like stage: added after another one, else modulating the vertex colour
    // when it is the only light.
    const auto lightRule = [&](NiD3DTextureStage* stage, std::uint32_t prior) {
        if (prior > 0) {
            SetOps(stage, D3DTOP_ADD, 0);
        } else if (vertexColorPending && allLights < 2) {
            SetOps(stage, D3DTOP_MODULATE, D3DTOP_SELECTARG2);
            SetState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            SetState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            vertexColorPending = false;
        }
    };

    // 5. Base loop: light passes first, then the pass that holds the base map.
    std::uint32_t clipped = 0;
    std::uint32_t unclipped = 0;
    bool darkDone = !darkPresent;
    bool stalled = false;
    for (;;) {
        std::uint32_t m = baseStages;
        const std::uint32_t o = lightStages;
        if (vertexColorPending) {
            // Counts an extra stage when the vertex colour cannot be folded into another one:
            // several light stages must be summed first, or there is no base or detail map to
            // carry it.
            if (clipped < clippedLights || o > 1 || m == 0) {
                ++m;
            }
        } else if (m + o == 0) {
            break;
        }
        bool several = false;
        if (m_uiPassCount == 0) {
            // A pass takes at most one clipped light, so two or more force several passes.
            // Otherwise all light stages are counted with the base: with a dark map, one clipped
            // light, a base map and pending vertex colour, m is 2 + 3 = 5, which fits 8 textures
            // in one pass but not 4.
            if (clippedLights - clipped > 1) {
                several = true;
            } else {
                m += o;
            }
        } else if (lightStages > 0) {
            several = true;
        }
        // A pass without lights left, or one after a pass that placed nothing, is the
        // last of the group (the stages that do not fit are dropped, never retried).
        const bool final = stalled || (!several && (m <= maxTextures || lightStages == 0));
        // Passes opened with lights left add up in the frame buffer; the pass after them
        // multiplies that sum, since ZERO and SRCCOLOR give destination times source. A light sum
        // of 0.6 under a base of 0.5 ends as 0.3. Only passes before the final one ask for the
        // alpha reserve, as the final one places the base map itself.
        OpenPass(lightStages > 0 ? alphaAwareSrc : D3DBLEND_ZERO,
                 lightStages > 0 ? D3DBLEND_ONE : D3DBLEND_SRCCOLOR, !final && needBaseAlpha,
                 !final && needDiffuseAlpha);
        const std::uint32_t lightStagesBefore = lightStages;
        if (clipped < clippedLights) {
            // The index moves on even if no stage was free, so a clipped light that does not fit
            // is dropped. Its two stages leave the count either way, which keeps the loop moving.
            NiTextureEffect* effect = m_kClippedProjLights.GetAt(clipped++);
            if (AddProjectedTextureStage(effect)) {
                NiD3DTextureStage* clip = AddClippingStage(effect);
                SetOps(clip, D3DTOP_MODULATE, D3DTOP_SELECTARG2);
            }
            lightStages = lightStages >= 2 ? lightStages - 2 : 0;
        }
        if (!darkDone) {
            const std::uint32_t prior = stagesHere();
            // A dark map that finds no room stays pending and is tried again in the next pass, as
            // are the unclipped lights below.
            if (NiD3DTextureStage* stage = AddMapStage(dark, dark->GetTextureIndex())) {
                lightRule(stage, prior);
                darkDone = true;
                --lightStages;
            }
        }
        while (unclipped < unclippedLights) {
            const std::uint32_t prior = stagesHere();
            NiD3DTextureStage* stage =
                AddProjectedTextureStage(m_kUnclippedProjLights.GetAt(unclipped));
            if (!stage) {
                break;
            }
            lightRule(stage, prior);
            ++unclipped;
            --lightStages;
        }
        if (!final) {
            // A pass that placed no light would be followed by others just like it, without end.
            // The flag makes the next pass the final one.
            stalled = lightStages == lightStagesBefore;
            ClosePass(baseMap);
            continue;
        }
        if (basePresent) {
            const std::uint32_t prior = stagesHere();
            NiD3DTextureStage* stage = AddMapStage(base, base->GetTextureIndex());
            // After lights the base multiplies them. Diffuse alpha is left out of this stage when
            // it is not wanted or when the vertex colour is still pending, because the stage that
            // brings the colour follows.
            if (prior > 0) {
                SetOps(stage, D3DTOP_MODULATE,
                       (!needDiffuseAlpha || vertexColorPending) ? D3DTOP_SELECTARG1
                                                                 : D3DTOP_MODULATE);
            } else if (stage && vertexColorPending) {
                SetOps(stage, D3DTOP_MODULATE, D3DTOP_MODULATE);
                SetState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                SetState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                vertexColorPending = false;
            } else {
                SetOps(stage, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
            }
        }
        if (detailPresent) {
            const std::uint32_t prior = stagesHere();
            if (NiD3DTextureStage* stage = AddMapStage(detail, detail->GetTextureIndex())) {
                // Doubling makes mid grey neutral: a detail of 0.5 over 0.8 gives 0.5 * 0.8 * 2 =
                // 0.8, darker texels darken and lighter ones brighten. As first stage of the pass
                // it has no earlier result to scale, so it works on the vertex colour and uses it
                // up.
                SetOps(stage, D3DTOP_MODULATE2X, 0);
                if (prior == 0) {
                    SetOps(stage, 0, D3DTOP_MODULATE2X);
                    SetState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                    vertexColorPending = false;
                }
            }
        }
        if (vertexColorPending) {
            const std::uint32_t prior = stagesHere();
            // Multiplying needs an earlier stage in the same pass; in an empty pass the colour is
            // selected as it is.
            const std::uint32_t op = prior > 0 && apply == NiTexturingProperty::APPLY_MODULATE
                                         ? D3DTOP_MODULATE
                                         : D3DTOP_SELECTARG1;
            SetOps(AddMapStage(nullptr, 0), op, op);
            vertexColorPending = false;
        }
        break;
    }

    // 6. Decals.
    if (decalCount > 0) {
        std::uint32_t slot = 0;
        const auto nextDecal = [&]() -> Map* {
            while (slot < decalSlots) {
                Map* map = texturing->GetDecalMap(slot++);
                if (textured(map)) {
                    return map;
                }
            }
            return nullptr;
        };
        // Decals can be layered onto the open first pass only if the frame buffer blend is not
        // tied to the material's alpha and no vertex colour is involved. Each stage then gives
        // decal * a + current * (1 - a), so alpha 0.25 keeps three quarters of what lies below.
        const bool singlePass = m_bBlendTextureAlpha && m_bSinglePassDecals && m_uiPassCount == 0 &&
                                !blendWithAlpha && !alphaTest &&
                                apply == NiTexturingProperty::APPLY_REPLACE;
        if (singlePass) {
            while (m_uiRemainingStages > 0 && m_uiRemainingTextures > 0) {
                // nextDecal has already moved past the decal when AddMapStage fails. Restoring the
                // slot hands that decal to the multipass loop instead of losing it.
                const std::uint32_t saved = slot;
                Map* map = nextDecal();
                if (!map) {
                    break;
                }
                NiD3DTextureStage* stage = AddMapStage(map, map->GetTextureIndex());
                if (!stage) {
                    slot = saved;
                    break;
                }
                SetOps(stage, D3DTOP_BLENDTEXTUREALPHA, 0);
            }
        }
        Map* map = nextDecal();
        if (map) {
            // The single-pass case excludes alpha blending and testing, so that pass needs no base
            // alpha and is closed without the base map.
            ClosePass(singlePass ? nullptr : baseMap);
            const bool joined = m_bBlendTextureAlpha && m_bSinglePassDecals &&
                                apply == NiTexturingProperty::APPLY_REPLACE;
            const bool modulated = m_bBlendTextureAlpha && m_bSinglePassDecals && !joined;
            while (map) {
                const bool opened = !m_spCurrentPass;
                if (opened) {
                    OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
                }
                NiD3DTextureStage* stage = AddMapStage(map, map->GetTextureIndex());
                if (joined) {
                    // The same decal is tried again in a fresh pass. If it finds no stage even
                    // there, opened is true and the code goes on to the next decal, so the loop
                    // ends.
                    if (!stage && !opened) {
                        ClosePass(nullptr); // no room: the decal opens the next pass
                        continue;
                    }
                    if (opened) {
                        // The first decal of a shared pass multiplies its colour by its own alpha
                        // and passes that alpha on. Later ones blend over it and add their alpha,
                        // so 0.5 and 0.25 reach the frame buffer blend as 0.75.
                        SetOps(stage, D3DTOP_MODULATE, D3DTOP_SELECTARG1);
                        SetState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
                    } else {
                        SetOps(stage, D3DTOP_BLENDTEXTUREALPHA, D3DTOP_ADD);
                    }
                    map = nextDecal();
                    // Closes a full pass only if another decal is waiting. The last pass stays
                    // open, and fog maps can join it when no step between them closes it.
                    if (map && (m_uiRemainingStages == 0 || m_uiRemainingTextures == 0)) {
                        ClosePass(nullptr);
                    }
                    continue;
                }
                if (modulated || apply != NiTexturingProperty::APPLY_REPLACE) {
                    SetOps(stage, D3DTOP_MODULATE, D3DTOP_MODULATE);
                    SetState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                    SetState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                } else {
                    SetOps(stage, 0, D3DTOP_SELECTARG1);
                }
                // Without joining, a decal has a pass to itself, because its own alpha has to
                // drive the frame buffer blend.
                ClosePass(nullptr);
                map = nextDecal();
            }
        }
    }

    // 7. Projected shadows.
    const std::uint32_t clippedShadows = m_kClippedProjShadows.GetSize();
    const std::uint32_t unclippedShadows = m_kUnclippedProjShadows.GetSize();
    if (clippedShadows + unclippedShadows > 0) {
        // Unclipped shadows may join an open pass that already multiplies the frame buffer. A
        // clipped shadow is placed only as the first stages of a new pass, so its presence closes
        // the current one.
        if (clippedShadows > 0 || !CurrentPassBlendIs(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR)) {
            ClosePass(baseMap);
        }
        std::uint32_t cs = 0;
        std::uint32_t us = 0;
        while (cs < clippedShadows || us < unclippedShadows) {
            const bool opened = !m_spCurrentPass;
            const std::uint32_t placedBefore = cs + us;
            if (opened) {
                OpenPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, needBaseAlpha, needDiffuseAlpha);
                if (cs < clippedShadows) {
                    NiTextureEffect* effect = m_kClippedProjShadows.GetAt(cs++);
                    if (AddProjectedTextureStage(effect)) {
                        // The clipping texture is added here but multiplied for lights, since the
                        // neutral value differs: a factor of 1 leaves a multiplying pass without
                        // effect, while an additive pass needs 0.
                        SetOps(AddClippingStage(effect), D3DTOP_ADD, 0);
                    }
                }
            }
            while (us < unclippedShadows) {
                const std::uint32_t prior = stagesHere();
                NiD3DTextureStage* stage =
                    AddProjectedTextureStage(m_kUnclippedProjShadows.GetAt(us));
                if (!stage) {
                    break;
                }
                // Shadows in one pass multiply each other, so two of 0.5 leave a quarter of the
                // light.
                if (prior > 0) {
                    SetOps(stage, D3DTOP_MODULATE, 0);
                }
                ++us;
            }
            // The pass is closed only while shadows remain. If an already open pass had no room,
            // the next round tries again in a fresh one.
            if (cs < clippedShadows || us < unclippedShadows) {
                ClosePass(baseMap);
                if (opened && cs + us == placedBefore) {
                    break; // a fresh pass with no room for a shadow: the rest cannot fit
                }
            }
        }
    }

    // 8. The environment map (the first one only), with bump and gloss when they fit.
    if (m_kEnvironmentMaps.GetSize() > 0) {
        NiTextureEffect* environment = m_kEnvironmentMaps.GetAt(0);
        bool useBump = bumpPresent && m_uiBumpOp != D3DTOP_DISABLE;
        bool useGloss = glossPresent;
        std::uint32_t count = 1 + (useGloss ? 1 : 0) + (useBump ? 1 : 0);
        std::uint32_t withBase = count + (needBaseAlpha ? 1 : 0);
        // Gloss is given up before bump. With both, plus the environment map and the base alpha, 4
        // stages are wanted; if both limits are 3, dropping gloss is enough and bump stays.
        while (withBase > NiD3DPass::GetMaxTextureStages() && withBase > maxTextures &&
               (useGloss || useBump)) {
            (useGloss ? useGloss : useBump) = false;
            --count;
            --withBase;
        }
        // Gloss multiplies the result so far, so in a shared pass it would also dim whatever that
        // pass had already added. It therefore forces a new pass, while an environment map without
        // gloss may join an additive one.
        if (useGloss || !CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) ||
            m_uiRemainingStages < count || m_uiRemainingTextures < count) {
            ClosePass(baseMap);
        }
        const bool wasOpen = m_spCurrentPass;
        if (!wasOpen) {
            OpenPass(alphaAwareSrc, D3DBLEND_ONE, needBaseAlpha, needDiffuseAlpha);
        }
        // Two free places are required because a bump stage shifts the coordinates of the stage
        // after it. It has to stand directly before the environment map and is useless without it.
        if (useBump && m_uiRemainingStages > 1 && m_uiRemainingTextures > 1) {
            AddBumpStage(bump, bump->GetTextureIndex());
        }
        NiD3DTextureStage* stage = AddProjectedTextureStage(environment);
        if (wasOpen) {
            SetOps(stage, D3DTOP_ADD, 0);
        }
        if (useGloss) {
            SetOps(AddMapStage(gloss, gloss->GetTextureIndex()), D3DTOP_MODULATE, 0);
        }
    }

    // 9. Glow.
    if (glowPresent) {
        // Glow is a plain addition, so it can share the environment map's pass: ADD behind
        // existing stages, SELECTARG1 when it starts the pass.
        if (!CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) || m_uiRemainingStages == 0 ||
            m_uiRemainingTextures == 0) {
            ClosePass(baseMap);
        }
        const bool opened = !m_spCurrentPass;
        if (opened) {
            OpenPass(alphaAwareSrc, D3DBLEND_ONE, needBaseAlpha, needDiffuseAlpha);
        }
        SetOps(AddMapStage(glow, glow->GetTextureIndex()), opened ? D3DTOP_SELECTARG1 : D3DTOP_ADD,
               0);
    }

    // 10. Fog maps.
    const std::uint32_t fogMaps = m_kFogMaps.GetSize();
    if (fogMaps > 0) {
        std::uint32_t f = 0;
        // While no pass has been finished, fog maps can be blended over the open pass by their
        // texture alpha. Those that do not fit go on to blended passes below, starting at the same
        // index f.
        const bool singlePass = m_bBlendTextureAlpha && m_uiPassCount == 0;
        if (singlePass) {
            while (f < fogMaps) {
                NiD3DTextureStage* stage = AddProjectedTextureStage(m_kFogMaps.GetAt(f));
                if (!stage) {
                    break;
                }
                SetOps(stage, D3DTOP_BLENDTEXTUREALPHA, 0);
                ++f;
            }
        }
        // When the single-pass attempt ran out of room, the open pass is the full main pass and
        // must be closed. Otherwise an open pass with the same blend, such as the last decal pass,
        // can take the first fog map.
        if (f < fogMaps) {
            if (singlePass || !CurrentPassBlendIs(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) {
                ClosePass(nullptr);
            }
            for (; f < fogMaps; ++f) {
                if (m_spCurrentPass && (m_uiRemainingStages == 0 || m_uiRemainingTextures == 0)) {
                    ClosePass(nullptr);
                }
                if (!m_spCurrentPass) {
                    OpenPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, needBaseAlpha,
                             needDiffuseAlpha);
                }
                // Only the alpha op is set: the map's own alpha decides how much of the picture it
                // covers. The pass is closed after each map, so two maps never share one of these
                // passes.
                SetOps(AddProjectedTextureStage(m_kFogMaps.GetAt(f)), 0, D3DTOP_SELECTARG1);
                ClosePass(nullptr);
            }
        }
    }

    // 11.
    ClosePass(baseMap);

    // 12. Fog over several passes.
    const NiFogProperty* fog = properties->GetFog();
    // With one pass ordinary fog is enough. With several additive passes it would add the fog
    // colour once per pass.
    if (m_uiPassCount > 1 && fog && fog->GetFog()) {
        AddMultipassFog(properties, useMaps);
    }
    return true;
}

// Fogs the existing passes towards black and adds the fog colour once in a last pass. With fog
// factor 0.75, passes of 0.4 and 0.2 and fog colour 0.8, the passes leave 0.3 + 0.15 and the last
// adds 0.25 * 0.8 = 0.2. The sum, 0.65, equals fogging 0.6 in one go. Needs at least one finished
// pass, which the caller's test for more than one ensures.
void NiD3DDefaultShader::AddMultipassFog(NiPropertyState* properties, bool useMaps) {
    const NiAlphaProperty* alpha = properties->GetAlpha();
    NiTexturingProperty* texturing = properties->GetTexturing();
    const bool anyAlpha = alpha && (alpha->GetAlphaBlending() || alpha->GetAlphaTesting());
    const std::uint32_t apply =
        texturing ? texturing->GetApplyMode() : std::uint32_t(NiTexturingProperty::APPLY_MODULATE);
    Map* base = texturing ? texturing->GetBaseMap() : nullptr;
    const bool baseAlpha = anyAlpha && base && apply != NiTexturingProperty::APPLY_DECAL;
    const bool diffuseAlpha = anyAlpha && apply != NiTexturingProperty::APPLY_REPLACE;

    // The array is kept between calls and only grows. Its old contents are not copied, because the
    // loop below writes an entry for each pass.
    if (m_uiFogPassCapacity < m_uiPassCount) {
        delete[] m_pbFogPasses;
        m_uiFogPassCapacity = m_uiPassCount;
        m_pbFogPasses = new bool[m_uiFogPassCapacity];
    }
    // Passes that multiply what is below must not add fog again; a pass that replaces
    // what is below takes the fog for all of them.
    m_pbFogPasses[0] = true;
    for (std::uint32_t i = 1; i < m_uiPassCount; ++i) {
        // Zero is no D3DBLEND value, so a pass without a group matches none of the tests below and
        // stays fogged.
        std::uint32_t s = 0;
        std::uint32_t d = 0;
        bool save = false;
        const NiD3DRenderStateGroup* group = m_kPasses.GetAt(i)->GetRenderStateGroup();
        if (group) {
            group->GetRenderState(D3DRS_SRCBLEND, s, save);
            group->GetRenderState(D3DRS_DESTBLEND, d, save);
        }
        bool fogged = true;
        if (s == D3DBLEND_SRCCOLOR || s == D3DBLEND_INVSRCCOLOR || d == D3DBLEND_INVSRCCOLOR ||
            d == D3DBLEND_DESTCOLOR) {
            // The order of these tests matters. A ZERO and SRCCOLOR pass, as used for the base map
            // over lights and for shadows, must stop at the source test; the destination test
            // would take the fog away from the light passes beneath. Scaling an already fogged
            // value is right without more fog: (f * c) * m equals f * (c * m).
            fogged = true;
        } else if (s == D3DBLEND_ZERO || s == D3DBLEND_DESTCOLOR) {
            fogged = false;
        } else if (d == D3DBLEND_ZERO || d == D3DBLEND_SRCCOLOR) {
            for (std::uint32_t j = 0; j < i; ++j) {
                m_pbFogPasses[j] = false;
            }
        }
        m_pbFogPasses[i] = fogged;
    }
    const std::uint32_t fogColor =
        m_pkD3DRenderState ? m_pkD3DRenderState->GetRenderState(D3DRS_FOGCOLOR) : 0;
    for (std::uint32_t i = 0; i < m_uiPassCount; ++i) {
        NiD3DRenderStateGroup* group = GroupOf(m_kPasses.GetAt(i));
        // Written for fogged and unfogged passes alike, so no pass depends on the fog setting left
        // by the one before.
        group->SetRenderState(D3DRS_FOGENABLE, m_pbFogPasses[i] ? 1 : 0, false);
        if (m_pbFogPasses[i]) {
            group->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000, false);
        }
    }

    // The fog itself: black geometry, fogged in the real colour, added on top.
    const std::uint32_t mappedSrc = alpha && m_pkD3DRenderState
                                        ? m_pkD3DRenderState->GetD3DBlend(alpha->GetSrcBlendMode())
                                        : D3DBLEND_ONE;
    if (!OpenPass(mappedSrc, D3DBLEND_ONE, false, false)) {
        return;
    }
    // The texture is here only for its alpha, so that the added fog follows the material's
    // transparency and cut-outs; the colour comes from the black texture factor set below.
    NiD3DTextureStage* stage = baseAlpha
                                   ? AddMapStage(useMaps ? base : nullptr, base->GetTextureIndex())
                                   : AddMapStage(nullptr, 0);
    NiD3DRenderStateGroup* group = GroupOf(m_spCurrentPass);
    group->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000, false);
    SetOps(stage, D3DTOP_SELECTARG1, 0);
    SetState(stage, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    if (diffuseAlpha) {
        // Uses the same alpha sources as the material: base times diffuse when both count, diffuse
        // alone without a base, and the first argument when vertex alpha plays no part.
        SetOps(stage, 0, baseAlpha ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        SetState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else {
        SetOps(stage, 0, D3DTOP_SELECTARG1);
    }
    // This pass was opened after the loop above had run, so it has no entry in m_pbFogPasses and
    // sets its fog states itself, with the real colour instead of black.
    group->SetRenderState(D3DRS_FOGENABLE, 1, false);
    group->SetRenderState(D3DRS_FOGCOLOR, fogColor, false);
    ClosePass(nullptr);
}
