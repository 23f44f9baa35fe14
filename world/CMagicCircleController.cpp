/*
 * Keeps a circle decal on the terrain at a given position. Load sets up the circle node and the
 * builder's terrain and scene; the position and active setters only store values, so nothing shows
 * until the next Update.
 */
#include "world/CMagicCircleController.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"

CMagicCircleController::CMagicCircleController() {
    m_kBuilder.Init();
}

CMagicCircleController::~CMagicCircleController() = default;

bool CMagicCircleController::Load(const char* modelPath, RkWdTerrain::CRkTerrain* terrain,
                                  NiNode* targetScene) {
    NiNodePtr model = modelPath ? LoadNifObject(modelPath) : nullptr;
    NiAVObject* plane = model ? model->GetObjectByName(kPropertyObjectName) : nullptr;
    if (!plane) {
        return false;
    }
    // Each successful Load makes a new, unattached node, so the owner must fetch and attach it
    // again.
    m_spCircle = new NiNode;
    GroundDecalBuilder::TakeDecalProperties(*plane, *m_spCircle);
    m_spCircle->UpdateProperties();
    m_kBuilder.SetTerrain(terrain);
    m_kBuilder.SetTargetScene(targetScene);
    return true;
}

NiNode* CMagicCircleController::GetNode() const {
    return m_spCircle;
}

void CMagicCircleController::Update(float time) {
    if (!m_spCircle) {
        return;
    }
    // A hidden circle is not laid out at all.
    if (!m_bActive) {
        m_spCircle->SetAppCulled(true);
        return;
    }
    m_spCircle->SetAppCulled(false);
    m_kBuilder.PlaceAt(0.0f, m_spCircle, m_kPosition);
    m_spCircle->Update(time);
}
