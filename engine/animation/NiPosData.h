#pragma once
// Position key data: one curve of points. The path interpolators use it as their path.

#include "engine/animation/NiKeyChannelData.h"

class NiPosData : public NiKeyChannelData<NiPosData, KC_POS> {
    NiDeclareRTTI;

public:
    NiPosData() = default;
    static NiObject* CreateObject() { return new NiPosData; }

    // As ReplaceKeys without freeing the current keys (their new owner took them).
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
        SetChannelKeys(keys, count, type);
    }
};

NiSmartPointer(NiPosData);
