#pragma once
// The time controllers of one effect's scene, collected once and started together: the
// collection (begin and end key times, each controller waiting for its start) is the
// world's controller set; this adds the count, stopping and the emitter-only variants.

#include "world/WdEffect.h"

class EffectCtrl : public WdEffect {
public:
    // Empties the set and collects the node's controllers again.
    void Reset(NiNode* pkNode) { Attach(pkNode); }
    void StartAll(float fTime) { UpdateAll(fTime); }
    void StopAll();
    // The same, for the particle emitter controllers only.
    void StartEmitters(float fTime);
    void StopEmitters();
    std::size_t GetCount() const { return GetControllers().size(); }
};
