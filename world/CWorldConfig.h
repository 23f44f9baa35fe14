#pragma once
// The field scene's world settings ("WorldSetting" in configuration files): the ground
// light, a light of the scene that lights the map's node only where a configuration
// turns "Ground_DL_Enable" on.

#include "world/CBaseObject.h"

#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiNode.h"

class CWorldConfig : public CRTTIClass<CWorldConfig, CBaseObject> {
public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once (CBaseObject's first): the property "Ground_DL_Enable"
    // (bool).
    static void RegisterClassDesc();

    // Binds the node the light lights. The light goes off. When it already affects the
    // node it is switched on again (and the property reads true); otherwise it becomes a
    // child of the node with the node as its affected node, and stays off.
    void SetNodeAndLight(NiNode* node, NiDynamicEffect* light);

    // "Ground_DL_Enable": without a light nothing changes; otherwise the light is
    // switched on or off and the node's effects are refreshed.
    bool GetGroundLightEnabled() const { return m_bGroundLightEnabled; }
    void SetGroundLightEnabled(bool enabled);

    NiNode* GetNode() const { return m_spNode; }
    NiDynamicEffect* GetLight() const { return m_spLight; }

private:
    NiNodePtr m_spNode;
    NiDynamicEffectPtr m_spLight;
    bool m_bGroundLightEnabled = false;
};
