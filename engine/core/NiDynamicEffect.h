#pragma once
// Lights and texture effects: scene objects that change how other objects are drawn.
// An effect reaches geometry through the nodes it is attached to; nodes listed as
// unaffected keep it away from their subtrees.
//
// Neither side of the pairing holds a reference: a node's effect list and an effect's
// affected-node list keep plain pointers, and each side's destructor detaches the other.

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
    // Unique per effect object, in creation order (the first effect gets 1); clones take
    // their own.
    std::int32_t GetIndex() const { return m_iIndex; }
    // Grows whenever the effect's world data is recomputed, so cached light data can be
    // seen to be stale.
    std::int32_t GetRevision() const { return m_iRevision; }
    void IncRevision() { ++m_iRevision; }
    // A value for the renderer's use: 0 at construction, copied into clones.
    std::uint32_t GetRendererValue() const { return m_uiRendererValue; }
    void SetRendererValue(std::uint32_t value) { m_uiRendererValue = value; }

    // The nodes this effect is attached to. Each side adds (removes) the other once,
    // whichever side starts.
    void AddAffectedNode(NiNode* node);
    void RemoveAffectedNode(NiNode* node);
    const NiTPointerList<NiNode*>& GetAffectedNodeList() const { return m_kAffectedNodes; }

    // Nodes whose subtrees do not receive the effect although an ancestor carries it.
    void AttachUnaffectedNode(NiNode* node);
    void DetachUnaffectedNode(NiNode* node);
    void ClearUnaffectedNodes() { m_kUnaffectedNodes.RemoveAll(); }
    bool IsUnaffectedNode(const NiNode* node) const;
    const NiTPointerList<NiNode*>& GetUnaffectedNodeList() const { return m_kUnaffectedNodes; }

    // An effect never enters a visible set.
    void OnVisible(NiCullingProcess&) override {}

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The scene-object part, switch, renderer value and revision; the clone keeps its
    // own index and attaches to no node (nodes attach their effects' clones).
    void CopyFieldsInto(NiDynamicEffect* clone, NiCloneContext& context) const;

private:
    bool m_bOn = true;
    std::int32_t m_iIndex;
    std::uint32_t m_uiRendererValue = 0;
    std::int32_t m_iRevision = 1;
    NiTPointerList<NiNode*> m_kAffectedNodes;
    NiTPointerList<NiNode*> m_kUnaffectedNodes;
};

NiSmartPointer(NiDynamicEffect);
