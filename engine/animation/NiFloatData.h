#pragma once
// The key data objects of one float curve (NiFloatData) and one colour curve
// (NiColorData).

#include "engine/animation/NiKeyChannelData.h"

class NiFloatData : public NiKeyChannelData<NiFloatData, KC_FLOAT, true> {
    NiDeclareRTTI;

public:
    NiFloatData() = default;
    static NiObject* CreateObject() { return new NiFloatData; }

    // As ReplaceKeys without freeing the current keys (their new owner took them).
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
        SetChannelKeys(keys, count, type);
    }
};

NiSmartPointer(NiFloatData);

// Colour keys need no key type to be replaced and have no derived values to fill.
class NiColorData : public NiKeyChannelData<NiColorData, KC_COLOR, false, false> {
    NiDeclareRTTI;

public:
    NiColorData() = default;
    static NiObject* CreateObject() { return new NiColorData; }
};

NiSmartPointer(NiColorData);
