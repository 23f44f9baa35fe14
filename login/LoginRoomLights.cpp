/*
 * Makes both lights children of the node they light, so the returned pointer carries the whole
 * set-up.
 */
#include "login/LoginRoomLights.h"

#include "engine/core/NiLight.h"

NiNodePtr LoginRoomLights::MakeLitNode(float fAmbientGrey) {
    NiNodePtr spLit = new NiNode;
    auto* pkAmbient = new NiAmbientLight;
    pkAmbient->SetAmbientColor(NiColor(fAmbientGrey, fAmbientGrey, fAmbientGrey));
    auto* pkDirectional = new NiDirectionalLight;
    // The directional light adds no ambient part, so the grey passed in comes from the ambient
    // light alone and is not counted twice.
    pkDirectional->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    for (NiLight* pkLight : {static_cast<NiLight*>(pkAmbient), static_cast<NiLight*>(pkDirectional)}) {
        pkLight->SetDimmer(1.0f);
        pkLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        pkLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
        pkLight->SetSwitchState(true);
        pkLight->AddAffectedNode(spLit);
        spLit->AttachChild(pkLight);
    }
    return spLit;
}
