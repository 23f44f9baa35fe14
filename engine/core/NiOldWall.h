#pragma once
// A wall of an old file: a node carrying a plane, listed by its room. Loading turns it
// into a wall plane of the room; it is never written back.

#include "engine/core/NiNode.h"
#include "engine/core/NiPlane.h"

class NiOldWall : public NiNode {
    NiDeclareRTTI;

public:
    NiOldWall() = default;
    static NiObject* CreateObject();

    void SetPlane(const NiPlane& plane) { m_kPlane = plane; }
    const NiPlane& GetPlane() const { return m_kPlane; }
    // The plane in the frame of the wall's parent: its local transform applied.
    NiPlane GetPlaneInParentFrame() const;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    // Walls are carried by their rooms: the wall itself is not saved, and links to it
    // are written as empty links.
    bool RegisterForSaving(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiOldWall* clone, NiCloneContext& context) const;

private:
    NiPlane m_kPlane;
};

NiSmartPointer(NiOldWall);
