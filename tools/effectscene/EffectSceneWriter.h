#pragma once
// Writes effect scenes the way the effect manager reads them, for tests, fuzz seeds and
// the demo data: a top node holding, on request, a particle system (its controllers'
// key range is the effect's length), the cue nodes "AEEffNode" (sound keys) and
// "CamEffNode" (camera-shake keys) with their text keys, a "SizeBound" marker of a given
// radius, a "#Decal" node of a given radius carrying a decal look, and plain filler
// nodes (a scene of many objects).

#include "engine/core/NiNode.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct EffectSceneDesc {
    using Keys = std::vector<std::pair<float, std::string>>;

    std::string m_kRootName = "EffectScene";
    // A particle system under the root; its controllers run over [0, its end key time].
    bool m_bParticles = true;
    ParticleSceneDesc m_kParticles;
    // Text keys on "AEEffNode" (sound cues, "AE" and five digits) and on "CamEffNode"
    // (a shake kind's name, with a two-digit shake id at the same time). No keys: no node.
    Keys m_kSoundKeys;
    Keys m_kShakeKeys;
    // The radius of the "SizeBound" marker (0: none).
    float m_fSizeBoundRadius = 0.0f;
    // The radius of the "#Decal" node (0: none) and the look it carries.
    float m_fDecalRadius = 0.0f;
    DecalModelSpec m_kDecalLook;
    // Plain child nodes added under the root ("Filler%03d").
    std::uint32_t m_uiFillerNodes = 0;
    // A trail node "AfterImg000" (none for an empty text): its first text key holds the
    // parameters, then the node's "on"/"off" cues; it carries a ribbon look (a hidden
    // geometry of that colour, blended) and the dummies "AftImgDummy0" at its origin and,
    // for "Type 0" trails, "AftImgDummy1" this far up.
    std::string m_kTrailParams;
    Keys m_kTrailCues;
    float m_fTrailLength = 20.0f;
    NiColorA m_kTrailColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// The demo's shot: a bright bolt dragging a one-dummy trail ("DemoArrow"), and a swing
// effect whose two-dummy trail follows a blade ("DemoSwing").
EffectSceneDesc DemoArrowDesc();
EffectSceneDesc DemoSwingDesc();

// The demo's effect object by the spawn: a slow column of sparks with a ground mark.
EffectSceneDesc DemoEffectObjectDesc();

NiNodePtr BuildEffectScene(const EffectSceneDesc& desc);
bool WriteEffectSceneNif(const EffectSceneDesc& desc, std::vector<std::uint8_t>& bytes,
                         std::string& error);
