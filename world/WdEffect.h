#pragma once
// The time controllers below a node, collected so that an animation stored in a scene
// file can be started as one unit and its length read. The set does not own the
// controllers; each Attach refills it.

#include "engine/core/NiTimeController.h"

#include <vector>

class NiNode;
class NiObjectNET;

class WdEffect {
public:
    WdEffect() = default;
    virtual ~WdEffect() = default;
    WdEffect(const WdEffect&) = delete;
    WdEffect& operator=(const WdEffect&) = delete;

    // Collects the controllers of the node, its properties, children and dynamic effects
    // (depth first); each is made inactive with its time counted from its start.
    void Attach(NiNode* pkNode);
    // Starts every collected controller at the time.
    void UpdateAll(float fTime);

    NiNode* GetTarget() const { return m_pkTarget; }
    float GetBeginTime() const { return m_fBeginTime; }
    float GetEndTime() const { return m_fEndTime; }
    const std::vector<NiTimeController*>& GetControllers() const { return m_kControllers; }

private:
    void Collect(NiObjectNET* pkObject);

    NiNode* m_pkTarget = nullptr;
    float m_fBeginTime = 0.0f;
    float m_fEndTime = 0.0f;
    std::vector<NiTimeController*> m_kControllers;
};
