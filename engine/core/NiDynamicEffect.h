#pragma once
// Lights and texture effects: scene objects that change how other objects are drawn.
// An effect reaches geometry through the nodes it is attached to; nodes listed as
// unaffected keep it away from their subtrees.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiTPointerList.h"

#include <cstdint>

class NiNode;

class NiDynamicEffect : public NiAVObject {
    NiDeclareRTTI;

public:
    enum EffectType : int {
        AMBIENT_LIGHT = 0,
        DIR_LIGHT = 1,
        POINT_LIGHT = 2,
        SPOT_LIGHT = 3,
        TEXTURE_EFFECT = 4,
    };

    NiDynamicEffect();
    ~NiDynamicEffect() override;

    virtual int GetEffectType() const = 0;

    bool GetSwitchState() const { return m_bOn; }
    void SetSwitchState(bool on) { m_bOn = on; }
    // Unique per effect object, in creation order (the first effect gets 1).
    std::int32_t GetIndex() const { return m_iIndex; }
    std::int32_t GetRevision() const { return m_iRevision; }
    void IncRevision() { ++m_iRevision; }

    // The nodes this effect is attached to (kept by the nodes' attach operations).
    void AddAffectedNode(NiNode* node);
    void RemoveAffectedNode(NiNode* node);
    const NiTPointerList<NiNode*>& GetAffectedNodeList() const { return m_kAffectedNodes; }

    void AttachUnaffectedNode(NiNode* node);
    void DetachUnaffectedNode(NiNode* node);
    bool IsUnaffectedNode(const NiNode* node) const;
    const NiTPointerList<NiNode*>& GetUnaffectedNodeList() const { return m_kUnaffectedNodes; }

    // An effect never enters a visible set.
    void OnVisible(NiCullingProcess&) override {}

private:
    bool m_bOn = true;
    std::int32_t m_iIndex;
    std::int32_t m_iRevision = 1;
    NiTPointerList<NiNode*> m_kAffectedNodes;
    NiTPointerList<NiNode*> m_kUnaffectedNodes;
};

NiSmartPointer(NiDynamicEffect);
