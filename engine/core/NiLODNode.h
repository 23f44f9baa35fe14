#pragma once
// A switch node whose visible child is chosen at every culling pass by its LOD data,
// from the camera of the pass. When the chosen child slot is empty the nearest existing
// child below it is shown.
//
// The node must stay testable against the frustum while it shows no child (not chosen
// yet, or beyond every range), or the choice would never be made again: it then keeps
// the bound of the child it last showed, moved with the node, and before it has shown
// any, the bound of all its children.

#include "engine/core/NiLODData.h"
#include "engine/core/NiSwitchNode.h"

class NiLODNode : public NiSwitchNode {
    NiDeclareRTTI;

public:
    NiLODNode() = default;
    static NiObject* CreateObject();

    // The data may be shared with other holders; null turns selection off.
    void SetLODData(NiLODData* data) { m_spLODData = data; }
    NiLODData* GetLODData() const { return m_spLODData; }
    // With selection off the switch node's index stays as it was last set.
    void SetLODActive(bool active) { m_bLODActive = active; }
    bool GetLODActive() const { return m_bLODActive; }

    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void ComputeWorldTransform() override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiLODNode* clone, NiCloneContext& context) const;

private:
    // After the switch node's bound step: remembers the shown child's bound in model
    // space, or stands in for it when no child is shown.
    void KeepTestableBound();

    NiLODDataPtr m_spLODData;
    NiBound m_kShownModelBound;
    bool m_bLODActive = true;
};

NiSmartPointer(NiLODNode);
