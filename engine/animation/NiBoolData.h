#pragma once
// Bool key data: one on/off curve (above all the visibility of objects), shared by
// reference between the interpolators that read it (a clone refers to the same object).
// The older name "NiVisData" loads as this class; files older than 10.1.0.104 stream no
// key type, and their keys are step keys.

#include "engine/animation/NiKeyChannelData.h"

class NiBoolData : public NiKeyChannelData<NiBoolData, KC_BOOL> {
    NiDeclareRTTI;

public:
    NiBoolData() = default;
    static NiObject* CreateObject() { return new NiBoolData; }

    // Files before 10.1.0.104 stream no key type: their keys are step keys.
    bool LoadBinary(NiStream& stream) override;
};

NiSmartPointer(NiBoolData);
