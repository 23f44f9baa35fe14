#pragma once
// A leaf that keeps the render state reaching it, as geometry does: its own properties
// pushed onto the inherited property state, and the inherited effect state.

#include "engine/core/NiAVObject.h"

class StateLeaf : public NiAVObject {
public:
    void PropagatePropertiesDown(NiPropertyState* state) override {
        m_spProperties = PushLocalProperties(state, true);
    }
    void PropagateEffectsDown(NiDynamicEffectState* state) override { m_spEffects = state; }

    NiPropertyStatePtr m_spProperties;
    NiDynamicEffectStatePtr m_spEffects;
};
