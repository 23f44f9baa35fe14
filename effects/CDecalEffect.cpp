/*
 * Sets up a decal node and lays ground decals on it through a builder made on demand. Init comes
 * first, as PlaceAt does nothing without the node.
 */
#include "effects/CDecalEffect.h"

#include "world/FieldScene.h"

CDecalEffect::~CDecalEffect() = default;

void CDecalEffect::Init(NiNode* pkDecalRoot, NiNode* pkGroundScene) {
    FieldScene& scene = FieldScene::Instance();
    m_spDecalNode = new NiNode();
    // Both roots are kept as plain pointers, so they must outlive their use here.
    m_pkDecalRoot = pkDecalRoot ? pkDecalRoot : scene.GetEffectRoot();
    m_pkGroundScene = pkGroundScene ? pkGroundScene : scene.GetObjectRoot();
    GroundDecalBuilder& builder = GetBuilder();
    builder.SetTargetScene(m_pkGroundScene);
    builder.SetTerrain(scene.GetOwnTerrain());
}

GroundDecalBuilder& CDecalEffect::GetBuilder() {
    // Later calls return the same builder.
    if (!m_pkBuilder) {
        m_pkBuilder = std::make_unique<GroundDecalBuilder>();
        m_pkBuilder->Init();
    }
    return *m_pkBuilder;
}

void CDecalEffect::PlaceAt(float fTime, const NiPoint3& kPoint) {
    if (!m_spDecalNode) {
        return;
    }
    GetBuilder().PlaceAt(0.0f, m_spDecalNode, kPoint);
    m_spDecalNode->Update(fTime);
}
