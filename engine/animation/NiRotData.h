#pragma once
// Rotation key data: one curve of quaternion or Euler keys, shared by reference between
// the interpolators that read it (a clone refers to the same object). An Euler curve is
// one key that owns its three axis curves.

#include "engine/animation/NiKeyChannelData.h"

class NiRotData : public NiKeyChannelData<NiRotData, KC_ROT> {
    NiDeclareRTTI;

public:
    NiRotData() = default;
    static NiObject* CreateObject() { return new NiRotData; }
};

NiSmartPointer(NiRotData);
