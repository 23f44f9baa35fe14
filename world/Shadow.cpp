/*
 * Loads the shadow model once and passes it to the ground decal builder at each placement, after
 * giving the builder its terrain and target scene.
 */
#include "world/Shadow.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"

Shadow::Shadow(RkWdTerrain::CRkTerrain* terrain, NiNode* targetScene) {
    m_kBuilder.Init();
    m_kBuilder.SetTerrain(terrain);
    m_kBuilder.SetTargetScene(targetScene);
    m_spModel = LoadNifObject(kModelPath);
    if (!m_spModel) {
        return;
    }
    // A model without the named object gives the builder no size here.
    if (NiAVObject* source = m_spModel->GetObjectByName(kPropertyObjectName)) {
        GroundDecalBuilder::TakeDecalProperties(*source, *m_spModel);
        m_kBuilder.SetSize(kSize, kSize);
    }
}

Shadow::~Shadow() {
    m_kBuilder.Release();
    m_spModel = nullptr;
}

bool Shadow::Place(NiAVObject* owner, const NiPoint3& point) {
    if (!owner) {
        return false;
    }
    return m_kBuilder.PlaceAt(0.0f, m_spModel, point);
}

NiNode* Shadow::GetModel() const {
    return m_spModel;
}
