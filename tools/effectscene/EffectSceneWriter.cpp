/*
 * Turns an EffectSceneDesc into a scene tree and, on request, into file bytes. The Demo functions
 * only fill descriptions with fixed values, which BuildEffectScene reads part by part, hanging
 * each requested part under a single root. WriteEffectSceneNif passes that tree to
 * SaveLayoutScene. The helpers receive the root and attach to it themselves, so an absent part
 * leaves no node behind.
 */
#include "tools/effectscene/EffectSceneWriter.h"

#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/layout/LayoutWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// A hidden flat diamond whose bound is centred at the origin with exactly this radius.
NiPointer<NiTriShape> EffectSceneDiamond(float radius) {
    // The four corners lie on the axes at distance radius, so a radius of 2 spans -2 to 2 in x and
    // y. Both arrays are handed over to the shape and are not freed here.
    auto* positions = new NiPoint3[4]{NiPoint3(radius, 0.0f, 0.0f), NiPoint3(0.0f, radius, 0.0f),
                                      NiPoint3(-radius, 0.0f, 0.0f), NiPoint3(0.0f, -radius, 0.0f)};
    // The two triangles share the edge from corner 0 to corner 2 and wind the same way,
    // counter-clockwise seen from +z.
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiPointer<NiTriShape> shape =
        new NiTriShape(4, positions, nullptr, nullptr, nullptr, 0, 0, 2, triangles);
    shape->SetAppCulled(true);
    return shape;
}

// Adds one child node with the keys as extra data named "Cues". The keys keep the caller's order
// and are not sorted by time.
void EffectSceneKeys(NiNode& root, const char* nodeName, const EffectSceneDesc::Keys& keys) {
    if (keys.empty()) {
        return;
    }
    NiNodePtr node = new NiNode;
    node->SetName(nodeName);
    std::vector<NiTextKey> textKeys;
    for (const auto& [time, text] : keys) {
        textKeys.emplace_back(time, text.c_str());
    }
    NiPointer<NiTextKeyExtraData> extra = new NiTextKeyExtraData;
    extra->SetKeys(std::move(textKeys));
    node->AddExtraData("Cues", extra);
    root.AttachChild(node);
}

// Builds the trail node with its look first and its dummies after it; an empty parameter text
// means no trail.
void EffectSceneTrail(NiNode& root, const EffectSceneDesc& desc) {
    if (desc.m_kTrailParams.empty()) {
        return;
    }
    NiNodePtr trail = new NiNode;
    trail->SetName("AfterImg000");
    NiPointer<NiTriShape> look = EffectSceneDiamond(1.0f);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    // The trail colour is split: red, green and blue become the emittance, and the fourth
    // component becomes the material's alpha.
    material->SetEmittance(NiColor(desc.m_kTrailColor.r, desc.m_kTrailColor.g, desc.m_kTrailColor.b));
    material->SetAlpha(desc.m_kTrailColor.a);
    look->AddProperty(material);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    // This is additive blending weighted by alpha: a source value of 0.5 at alpha 0.8 adds 0.4 to
    // what is behind it.
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    look->AddProperty(alpha);
    trail->AttachChild(look);
    // The parameter text decides the dummies by an exact substring match. "Type 0 Width 12" gives
    // two, at heights 0 and m_fTrailLength, while "Type 1 Width 6" gives one at the origin.
    const bool twoDummies = desc.m_kTrailParams.find("Type 0") != std::string::npos;
    for (int i = 0; i < (twoDummies ? 2 : 1); ++i) {
        NiNodePtr dummy = new NiNode;
        dummy->SetName(i == 0 ? "AftImgDummy0" : "AftImgDummy1");
        dummy->SetTranslate(NiPoint3(0.0f, 0.0f, i == 0 ? 0.0f : desc.m_fTrailLength));
        trail->AttachChild(dummy);
    }
    // The parameters must stay the first key, so the cues are appended after them. DemoSwingDesc
    // yields its parameters at 0, "on" at 0.05 and "off" at 0.6.
    std::vector<NiTextKey> keys{NiTextKey(0.0f, desc.m_kTrailParams.c_str())};
    for (const auto& [time, text] : desc.m_kTrailCues) {
        keys.emplace_back(time, text.c_str());
    }
    NiPointer<NiTextKeyExtraData> extra = new NiTextKeyExtraData;
    extra->SetKeys(std::move(keys));
    trail->AddExtraData("Trail", extra);
    root.AttachChild(trail);
}

} // namespace

// Birth rate times life span is 60 x 0.3 = 18 particles, which stays under the cap of 24. No cues
// are set, so the trail carries its parameter key alone.
EffectSceneDesc DemoArrowDesc() {
    EffectSceneDesc desc;
    desc.m_kRootName = "DemoArrow";
    ParticleSceneDesc& glow = desc.m_kParticles;
    glow.m_kRootName = "Bolt";
    glow.m_usMaxParticles = 24;
    glow.m_fSpeed = 2.0f;
    glow.m_fLifeSpan = 0.3f;
    glow.m_fRadius = 3.0f;
    glow.m_fBirthRate = 60.0f;
    glow.m_kColor = NiColorA(0.6f, 0.9f, 1.0f, 1.0f);
    glow.m_bAgeDeath = true;
    glow.m_bLoop = true;
    glow.m_fEndKeyTime = 1.0f;
    desc.m_kTrailParams = "Type 1 Width 6";
    desc.m_kTrailColor = NiColorA(0.5f, 0.8f, 1.0f, 0.8f);
    return desc;
}

// Particles are on by default in the description, so they are switched off here to leave the trail
// alone under the root.
EffectSceneDesc DemoSwingDesc() {
    EffectSceneDesc desc;
    desc.m_kRootName = "DemoSwing";
    desc.m_bParticles = false;
    desc.m_kTrailParams = "Type 0 Width 12";
    desc.m_kTrailCues = {{0.05f, "on"}, {0.6f, "off"}};
    desc.m_fTrailLength = 40.0f;
    desc.m_kTrailColor = NiColorA(1.0f, 0.95f, 0.8f, 0.7f);
    return desc;
}

// Birth rate times life span is 30 x 2.5 = 75, under the cap of 96; raising either value needs a
// look at the cap too.
EffectSceneDesc DemoEffectObjectDesc() {
    EffectSceneDesc desc;
    desc.m_kRootName = "DemoEffectObject";
    ParticleSceneDesc& sparks = desc.m_kParticles;
    sparks.m_kRootName = "Sparks";
    sparks.m_usMaxParticles = 96;
    sparks.m_eVolume = ParticleSceneDesc::CYLINDER;
    sparks.m_afVolume[0] = 6.0f;
    sparks.m_afVolume[1] = 1.0f;
    sparks.m_fSpeed = 18.0f;
    sparks.m_fSpeedVar = 6.0f;
    sparks.m_fDeclinationVar = 0.3f;
    sparks.m_fLifeSpan = 2.5f;
    sparks.m_fRadius = 1.6f;
    sparks.m_fBirthRate = 30.0f;
    sparks.m_kColor = NiColorA(1.0f, 0.75f, 0.2f, 1.0f);
    // The last key has alpha 0, so the sparks fade out as they redden.
    sparks.m_kColorKeys = {{0.0f, NiColorA(1.0f, 0.9f, 0.4f, 1.0f)},
                           {1.0f, NiColorA(0.9f, 0.2f, 0.1f, 0.0f)}};
    sparks.m_bAgeDeath = true;
    sparks.m_bMove = true;
    sparks.m_bLoop = true;
    sparks.m_fEndKeyTime = 4.0f;
    desc.m_fDecalRadius = 20.0f;
    desc.m_kDecalLook.m_kObjectName = "Plane01";
    desc.m_kDecalLook.m_bRing = true;
    desc.m_kDecalLook.m_bAlphaBlend = true;
    desc.m_kDecalLook.m_aucInner[0] = 255;
    desc.m_kDecalLook.m_aucInner[1] = 200;
    desc.m_kDecalLook.m_aucInner[2] = 60;
    desc.m_kDecalLook.m_aucOuter[0] = 255;
    desc.m_kDecalLook.m_aucOuter[1] = 120;
    desc.m_kDecalLook.m_aucOuter[2] = 20;
    return desc;
}

// Attaches the parts in a fixed order: particles, sound node, shake node, size marker, decal,
// trail, fillers. A radius of zero or below leaves its part out.
NiNodePtr BuildEffectScene(const EffectSceneDesc& desc) {
    NiNodePtr root = new NiNode;
    root->SetName(desc.m_kRootName.c_str());
    if (desc.m_bParticles) {
        root->AttachChild(BuildParticleScene(desc.m_kParticles));
    }
    EffectSceneKeys(*root, "AEEffNode", desc.m_kSoundKeys);
    EffectSceneKeys(*root, "CamEffNode", desc.m_kShakeKeys);
    if (desc.m_fSizeBoundRadius > 0.0f) {
        NiNodePtr bound = new NiNode;
        bound->SetName("SizeBound");
        bound->AttachChild(EffectSceneDiamond(desc.m_fSizeBoundRadius));
        root->AttachChild(bound);
    }
    if (desc.m_fDecalRadius > 0.0f) {
        // The look's square has corners at half a unit: scaled so its bound has the radius.
        NiNodePtr decal = BuildDecalModel(desc.m_kDecalLook);
        decal->SetName("#Decal");
        // A corner at (0.5, 0.5) is sqrt(0.5), about 0.707, from the centre. A radius of 20 thus
        // gives a scale of about 28.28, and 0.707 x 28.28 is 20 again.
        decal->SetScale(desc.m_fDecalRadius / std::sqrt(0.5f));
        root->AttachChild(decal);
    }
    EffectSceneTrail(*root, desc);
    char name[32];
    for (std::uint32_t i = 0; i < desc.m_uiFillerNodes; ++i) {
        NiNodePtr filler = new NiNode;
        // Three digits are a minimum width: 7 gives "Filler007" and 1000 gives "Filler1000". The
        // longest 32-bit index still fits the buffer.
        std::snprintf(name, sizeof(name), "Filler%03u", i);
        filler->SetName(name);
        root->AttachChild(filler);
    }
    // Runs once everything is attached, so that world transforms and bounds take in all the
    // children.
    root->Update(0.0f);
    return root;
}

bool WriteEffectSceneNif(const EffectSceneDesc& desc, std::vector<std::uint8_t>& bytes,
                         std::string& error) {
    return SaveLayoutScene(BuildEffectScene(desc), bytes, error);
}
