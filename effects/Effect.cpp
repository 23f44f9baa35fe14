#include "effects/Effect.h"

NiImplementRootRTTI(Effect);

Effect::Effect() : m_spRoot(new NiNode()), m_spPosNode(new NiNode()) {
    m_spRoot->AttachChild(m_spPosNode);
}

Effect::~Effect() {
    DetachFromScene();
}

void Effect::SetScene(NiAVObject* scene) {
    if (m_spScene) {
        m_spPosNode->DetachChild(m_spScene);
    }
    m_spScene = scene;
    if (scene) {
        m_spPosNode->AttachChild(scene);
    }
}

void Effect::Start(float time) {
    m_fStartTime = time;
    m_bStarted = true;
    m_spRoot->Update(0.0f, true);
}

void Effect::SetVisible(bool visible) {
    m_spRoot->SetAppCulled(!visible);
}

void Effect::AttachToScene() {
    if (m_spAttachNode && m_spRoot->GetParent() != m_spAttachNode) {
        DetachFromScene();
        m_spAttachNode->AttachChild(m_spRoot);
    }
}

void Effect::DetachFromScene() {
    if (NiNode* parent = m_spRoot->GetParent()) {
        parent->DetachChild(m_spRoot);
    }
}
