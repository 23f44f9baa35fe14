#pragma once
// A node with two children separated by a plane: child 0 on the positive side, child 1
// on the negative side. It culls them front to back as seen from the camera, so the
// visible array lists the nearer side first.

#include "engine/core/NiNode.h"
#include "engine/core/NiPlane.h"

class NiBSPNode : public NiNode {
    NiDeclareRTTI;

public:
    NiBSPNode();
    static NiObject* CreateObject();

    void SetModelPlane(const NiPlane& plane) { m_kModelPlane = plane; }
    const NiPlane& GetModelPlane() const { return m_kModelPlane; }
    const NiPlane& GetWorldPlane() const { return m_kWorldPlane; }

    void ComputeWorldTransform() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                        bool applyHere) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiBSPNode* clone, NiCloneContext& context) const;

private:
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};

NiSmartPointer(NiBSPNode);
