// The field scene's per-frame character pass: which characters are drawn, under the plain
// character root or under a coloured light group, the hostile characters in front of the
// camera, the animated placed objects that join their quad scene once their effect has
// run, the far quads that stop updating, and the pooled blob shadows under the nearest
// characters.

#include "world/FieldScene.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiFrustumPlanes.h"
#include "engine/core/NiLight.h"
#include "world/CMagicCircleController.h"
#include "world/CRkTerrain.h"
#include "world/Shadow.h"
#include "world/WdFadeNode.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kFramePassMinLength = 0.000001f;

// The unit vector along v; a vector shorter than the minimum counts as zero.
NiPoint3 FramePassUnit(const NiPoint3& v) {
    const float length = v.Length();
    return length < kFramePassMinLength ? NiPoint3(0.0f, 0.0f, 0.0f) : v * (1.0f / length);
}

// Whether the point lies within the angle (degrees) of the view direction. An angle within
// a ten-thousandth of a degree of the limit counts as on it: a char placed right on the
// limit stays out whichever way the rounding of its position went.
bool FramePassInView(const NiPoint3& kEye, const NiPoint3& kView, const NiPoint3& kPoint,
                     float fDegrees) {
    constexpr double kLimitSlack = 0.0001;
    const NiPoint3 view = FramePassUnit(kView);
    const NiPoint3 to = FramePassUnit(kPoint - kEye);
    const double cosine = static_cast<double>(view.x) * to.x + static_cast<double>(view.y) * to.y +
                          static_cast<double>(view.z) * to.z;
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    return angle < static_cast<double>(fDegrees) - kLimitSlack;
}

// Whether the sphere lies wholly behind one of the planes.
bool FramePassOutside(const NiFrustumPlanes& kPlanes, const NiPoint3& kCentre, float fRadius) {
    for (unsigned int i = 0; i < NiFrustumPlanes::MAX_PLANES; ++i) {
        if (kPlanes.GetPlane(i).Distance(kCentre) <= -fRadius) {
            return true;
        }
    }
    return false;
}

} // namespace

void FieldScene::ClearLightGroups() {
    for (LightGroup& group : m_akLightGroups) {
        DetachAllChildren(group.m_spLightNode);
        if (group.m_spGroup && group.m_spGroup->GetParent()) {
            group.m_spGroup->GetParent()->DetachChild(group.m_spGroup);
        }
        group = LightGroup();
    }
}

void FieldScene::HangCharInGroup(NiAVObject* pkNode, std::uint32_t uiKey) {
    if (uiKey == 0) {
        m_spCharRoot->AttachChild(pkNode);
        return;
    }
    LightGroup* pkFree = nullptr;
    for (LightGroup& group : m_akLightGroups) {
        if (group.m_uiKey == uiKey) {
            group.m_spLightNode->AttachChild(pkNode);
            return;
        }
        if (!pkFree && group.m_uiKey == 0) {
            pkFree = &group;
        }
    }
    if (!pkFree || !m_spCharLightRoot) {
        // Every slot has a colour of its own this map: the char is drawn plain.
        m_spCharRoot->AttachChild(pkNode);
        return;
    }
    // The key's lowest byte is red, the next green, the third blue.
    auto* light = new NiAmbientLight;
    light->SetDimmer(1.0f);
    light->SetAmbientColor(NiColor(static_cast<float>(uiKey & 0xFF) / 255.0f,
                                   static_cast<float>((uiKey >> 8) & 0xFF) / 255.0f,
                                   static_cast<float>((uiKey >> 16) & 0xFF) / 255.0f));
    light->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    light->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    light->SetSwitchState(true);
    pkFree->m_uiKey = uiKey;
    pkFree->m_spGroup = new NiNode;
    pkFree->m_spLightNode = new NiNode;
    light->AddAffectedNode(pkFree->m_spGroup);
    m_spCharLightRoot->AttachChild(pkFree->m_spGroup);
    pkFree->m_spGroup->AttachChild(light);
    pkFree->m_spGroup->AttachChild(pkFree->m_spLightNode);
    pkFree->m_spLightNode->AttachChild(pkNode);
    pkFree->m_spGroup->UpdateEffects();
    pkFree->m_spGroup->UpdateProperties();
    pkFree->m_spGroup->Update(0.0f);
}

void FieldScene::SortFrontEnemies() {
    // Only the nearest few are wanted in order; strictly nearer comes first.
    const auto sorted =
        static_cast<std::ptrdiff_t>(std::min(kFrontEnemySorted, m_kFrontEntries.size()));
    std::partial_sort(m_kFrontEntries.begin(), m_kFrontEntries.begin() + sorted,
                      m_kFrontEntries.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : m_kFrontEntries) {
        m_kFrontEnemies.push_back(entry.second);
    }
}

void FieldScene::UpdateCharacters(float fTime) {
    if (!m_spCharRoot) {
        return;
    }
    DetachAllChildren(m_spCharRoot);
    for (LightGroup& group : m_akLightGroups) {
        DetachAllChildren(group.m_spLightNode);
    }
    // The chars the last pass hung, sorted: one hung now that was not then may have had
    // its effects updated while it hung nowhere.
    m_kHungBefore.swap(m_kHungNow);
    m_kHungNow.clear();
    m_kFrontEnemies.clear();
    m_kFrontEntries.clear();

    NiFrustumPlanes planes;
    NiPoint3 eye(0.0f, 0.0f, 0.0f);
    NiPoint3 view(1.0f, 0.0f, 0.0f);
    if (m_spCamera) {
        planes.Set(m_spCamera->GetViewFrustum(), m_spCamera->GetWorldTransform());
        eye = m_spCamera->GetWorldLocation();
        view = m_spCamera->GetWorldDirection();
    }

    const WorldServices& services = GetWorldServices();
    // The aimed skill's area: its target kind, centre and reach.
    int areaKind = -1;
    NiPoint3 areaCentre;
    float areaReach = 0.0f;
    if (m_spSkillAreaMark && m_spSkillAreaMark->IsActive() && services.m_kAimedSkillTargetKind) {
        areaKind = services.m_kAimedSkillTargetKind();
        areaCentre = m_spSkillAreaMark->GetPosition();
        areaReach = m_spSkillAreaMark->GetSize() * 0.5f;
    }

    for (const NiAVObject* constNode : m_kCharNodes) {
        auto* node = const_cast<NiAVObject*>(constNode);
        FieldPassChar pass;
        if (!services.m_kPassCharOfNode || !services.m_kPassCharOfNode(node, pass) ||
            !pass.m_pkChar || !pass.m_bVisible) {
            continue;
        }
        // One sphere per char against the frustum, of a radius of at least 30.
        const NiBound& bound = node->GetWorldBound();
        const float radius = std::max(kCharMinCullRadius, bound.GetRadius());
        NiPoint3 centre = pass.m_kPosition;
        if (bound.GetRadius() != 0.0f) {
            centre.z = bound.GetCenter().z;
        }
        // A char whose drawn bound still reaches into the view is not hidden: a hidden
        // char's tree keeps its pose, which the view must not show.
        const bool outside = m_spCamera && FramePassOutside(planes, centre, radius) &&
                             (bound.GetRadius() == 0.0f ||
                              FramePassOutside(planes, bound.GetCenter(), bound.GetRadius()));
        const bool hidden = outside || pass.m_bHiddenBySkill;
        if (services.m_kSetCharHidden) {
            services.m_kSetCharHidden(pass.m_pkChar, hidden);
        }

        std::uint32_t key = pass.m_uiTint;
        if (areaKind >= 0) {
            const bool qualifies =
                (areaKind == 0 && pass.m_bHostile) || (areaKind == 2 && pass.m_bPartyMember);
            if (qualifies && (pass.m_kHeadPoint - areaCentre).Length() < areaReach) {
                key = kSkillAreaKey;
            }
        }
        HangCharInGroup(node, key);
        m_kHungNow.push_back(node);
        if (services.m_kSetCharEffectRoot) {
            const bool rehung =
                !std::binary_search(m_kHungBefore.begin(), m_kHungBefore.end(), constNode);
            services.m_kSetCharEffectRoot(pass.m_pkChar, node->GetParent(), rehung);
        }

        if (!hidden && pass.m_bHostile && !pass.m_bNpc && !pass.m_bGatherObject && !pass.m_bDying &&
            m_spCamera && FramePassInView(eye, view, pass.m_kPosition, kFrontEnemyDegrees)) {
            m_kFrontEntries.emplace_back((node->GetTranslate() - eye).Length(), pass.m_pkChar);
        }
    }
    if (!m_kFrontEntries.empty()) {
        SortFrontEnemies();
    }

    if (m_spShadowRoot) {
        m_spShadowRoot->Update(fTime);
    }
    UpdateCullSet(fTime);
    if (services.m_kUpdateEffects) {
        services.m_kUpdateEffects(fTime);
    }
    // The characters' trees were updated by their chars, on each char's own clock (the
    // drawn pose is the one its actions, their rates and its effects follow; a second pass
    // on the frame clock drew every char at another point of its animation). Only their
    // fades run on the frame clock: they must end even while a char's own clock stands
    // (an idle return sets it back to 0).
    for (const NiAVObject* constNode : m_kHungNow) {
        auto* fade = NiDynamicCast<WdFadeNode>(const_cast<NiAVObject*>(constNode));
        if (fade && fade->GetFadeState() != WdFadeNode::FADE_NONE) {
            fade->StepFade(fTime);
        }
    }
    // The roots are culled by their bounds, and a char hung this frame may have been updated
    // while it hung nowhere or under the other root: their bounds take this frame's chars.
    // Each group's own bounds first, then each root once up the tree.
    for (LightGroup& group : m_akLightGroups) {
        if (group.m_spLightNode && group.m_spGroup) {
            group.m_spLightNode->ComputeWorldBound();
            group.m_spGroup->ComputeWorldBound();
        }
    }
    m_spCharRoot->UpdateUpPass();
    if (m_spCharLightRoot) {
        m_spCharLightRoot->UpdateUpPass();
    }
    for (NiNode* branch : {m_spDropItemRoot.Get(), m_spHouseObjectRoot.Get(), m_spWaterRoot.Get(),
                           m_spEffectRoot.Get()}) {
        if (branch) {
            branch->Update(fTime);
        }
    }
}

void FieldScene::ClearAnimatedObjects() {
    m_kAnimatedObjects.clear();
    m_kAnimatedTimings.clear();
    m_kSavedBounds.clear();
    m_kInterimBounds.clear();
    for (NiNode* quad : m_kCulledQuads) {
        quad->SetFlags(
            static_cast<std::uint16_t>(quad->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK));
    }
    m_kCulledQuads.clear();
}

const NiBound* FieldScene::FindInterimBound(NiAVObject* pkObject) const {
    const auto it = m_kInterimBounds.find(pkObject);
    return it == m_kInterimBounds.end() ? nullptr : &it->second;
}

void FieldScene::UpdateCullSet(float fTime) {
    bool joined = false;
    for (auto it = m_kAnimatedObjects.begin(); it != m_kAnimatedObjects.end();) {
        NiAVObject* object = *it;
        NiBound target = object->GetWorldBound();
        if (const auto saved = m_kSavedBounds.find(object); saved != m_kSavedBounds.end()) {
            target = saved->second;
        }
        const auto timing = m_kAnimatedTimings.find(object);
        const bool running = timing != m_kAnimatedTimings.end() &&
                             fTime - timing->second.m_fStart < timing->second.m_fDuration;
        if (running) {
            const auto [interim, fresh] = m_kInterimBounds.try_emplace(object, target);
            if (!fresh) {
                interim->second.Merge(target);
            }
            ++it;
            continue;
        }
        object->SetWorldBound(target);
        m_kAnimatedQuads.Insert(object);
        m_kSavedBounds.erase(object);
        m_kInterimBounds.erase(object);
        if (timing != m_kAnimatedTimings.end()) {
            m_kAnimatedTimings.erase(timing);
        }
        it = m_kAnimatedObjects.erase(it);
        joined = true;
    }
    if (joined && m_spAnimatedObjectRoot) {
        m_spAnimatedObjectRoot->UpdateProperties();
        m_spAnimatedObjectRoot->UpdateEffects();
        m_spAnimatedObjectRoot->Update(fTime);
    }

    // The quads far from the player stop updating; last frame's come back first.
    NiPoint3 centre(0.0f, 0.0f, 0.0f);
    if (const auto& nodeOf = GetWorldServices().m_kMainCharNode) {
        if (NiAVObject* player = nodeOf()) {
            centre = player->GetTranslate();
        }
    }
    for (NiNode* quad : m_kCulledQuads) {
        quad->SetFlags(
            static_cast<std::uint16_t>(quad->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK));
    }
    m_kCulledQuads.clear();
    if (!m_spObjectRoot) {
        return;
    }
    FindCullUpdateNode walk;
    FindCullUpdateNode::Context context;
    context.m_pkFound = &m_kCulledQuads;
    context.m_fCenterX = centre.x;
    context.m_fCenterY = centre.y;
    context.m_fHalfSize = kCullViewRange;
    walk.Traverse(m_spObjectRoot, &NiNode::ms_RTTI, &context);
    m_spObjectRoot->Update(fTime);
}

void FieldScene::ClearShadowPool() {
    for (const NiPointer<Shadow>& shadow : m_kShadows) {
        NiNode* model = shadow->GetModel();
        if (model && model->GetParent()) {
            model->GetParent()->DetachChild(model);
        }
    }
    m_kShadows.clear();
}

void FieldScene::CreateShadowPool() {
    ClearShadowPool();
    for (std::size_t i = 0; i < m_uiShadowPoolSize; ++i) {
        NiPointer<Shadow> shadow = new Shadow(m_pkTerrain.get(), m_spObjectRoot);
        if (NiNode* model = shadow->GetModel(); model && m_spShadowRoot) {
            model->SetAppCulled(true);
            m_spShadowRoot->AttachChild(model);
        }
        m_kShadows.push_back(shadow);
    }
    if (m_spShadowRoot) {
        m_spShadowRoot->UpdateProperties();
        m_spShadowRoot->UpdateEffects();
    }
}

void FieldScene::RehangShadows() {
    for (const NiPointer<Shadow>& shadow : m_kShadows) {
        shadow->GetBuilder().SetTerrain(m_pkTerrain.get());
        if (NiNode* model = shadow->GetModel(); model && m_spShadowRoot) {
            m_spShadowRoot->AttachChild(model);
        }
    }
    if (m_spShadowRoot) {
        m_spShadowRoot->UpdateProperties();
        m_spShadowRoot->UpdateEffects();
    }
}

void FieldScene::PlaceShadows(std::vector<FieldShadowCaster>& kCasters, const NiPoint3& kCentre,
                              std::size_t& uiNext) {
    // The nearest first; equal distances keep the order they came in.
    std::vector<std::pair<float, const FieldShadowCaster*>> inRange;
    inRange.reserve(kCasters.size());
    for (const FieldShadowCaster& caster : kCasters) {
        const float distance = (caster.m_kPosition - kCentre).Length();
        if (caster.m_pkOwner && distance <= kShadowRange) {
            inRange.emplace_back(distance, &caster);
        }
    }
    std::stable_sort(inRange.begin(), inRange.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, caster] : inRange) {
        if (uiNext >= m_kShadows.size()) {
            return;
        }
        if (caster->m_bPlainShader) {
            continue;
        }
        Shadow& shadow = *m_kShadows[uiNext++];
        NiNode* model = shadow.GetModel();
        if (!model) {
            continue;
        }
        GroundDecalBuilder& builder = shadow.GetBuilder();
        if (caster->m_fSize != 0.0f &&
            (builder.GetYSize() != caster->m_fSize || builder.GetXSize() != caster->m_fSize)) {
            builder.SetSize(caster->m_fSize, caster->m_fSize);
        }
        if (caster->m_bShown && caster->m_fSize != 0.0f) {
            shadow.Place(caster->m_pkOwner, caster->m_kPosition);
            model->SetAppCulled(false);
        } else {
            model->SetAppCulled(true);
        }
    }
}

void FieldScene::UpdateShadows(float) {
    if (m_kShadows.size() < m_uiShadowPoolSize) {
        CreateShadowPool();
    }
    std::size_t next = 0;
    const WorldServices& services = GetWorldServices();
    NiAVObject* player = services.m_kMainCharNode ? services.m_kMainCharNode() : nullptr;
    if (player) {
        const NiPoint3 centre = player->GetTranslate();
        m_kShadowCasters.clear();
        if (services.m_kShadowCasters) {
            services.m_kShadowCasters(m_kShadowCasters);
        }
        PlaceShadows(m_kShadowCasters, centre, next);
        m_kShadowCasters.clear();
        if (services.m_kShadowHouses) {
            services.m_kShadowHouses(m_kShadowCasters);
        }
        PlaceShadows(m_kShadowCasters, centre, next);
    }
    for (; next < m_kShadows.size(); ++next) {
        if (NiNode* model = m_kShadows[next]->GetModel()) {
            model->SetAppCulled(true);
        }
    }
}
