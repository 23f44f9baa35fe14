/*
 * Exposes a light's on/off state as a named property and binds that light to a node. Binding comes
 * first, since the setter does nothing without a light.
 */
#include "world/CWorldConfig.h"

const CRTTIClassDesc* CWorldConfig::ms_pkClassDesc = nullptr;

void CWorldConfig::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc = CRTTIClassDesc::Make(
        "class CWorldConfig", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Ground_DL_Enable", &CWorldConfig::GetGroundLightEnabled,
                             &CWorldConfig::SetGroundLightEnabled);
        });
}

void CWorldConfig::SetNodeAndLight(NiNode* node, NiDynamicEffect* light) {
    m_spNode = node;
    m_spLight = light;
    m_bGroundLightEnabled = false;
    // With no light the node is still stored and the property reads false.
    if (!light) {
        return;
    }
    light->SetSwitchState(false);
    if (!node) {
        return;
    }
    // A light already bound to this node must not be attached and listed a second time, hence the
    // early return.
    if (light->GetAffectedNodeList().FindPos(node)) {
        m_bGroundLightEnabled = true;
        light->SetSwitchState(true);
        return;
    }
    node->AttachChild(light);
    light->AddAffectedNode(node);
    node->UpdateEffects();
}

void CWorldConfig::SetGroundLightEnabled(bool enabled) {
    if (!m_spLight) {
        return;
    }
    m_bGroundLightEnabled = enabled;
    m_spLight->SetSwitchState(enabled);
    if (m_spNode) {
        m_spNode->UpdateEffects();
    }
}
