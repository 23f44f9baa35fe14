/*
 * Reads a node with a plane from a stream and can express that plane in its parent's frame.
 */
#include "engine/core/NiOldWall.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiOldWall, NiNode);

NiObject* NiOldWall::CreateObject() {
    return new NiOldWall;
}

// A plane holds the points whose dot product with the normal equals the constant. With no
// rotation, scale 2, translation (0, 0, 5), normal (0, 0, 1) and constant 3, the result is 5 + 2 *
// 3 = 11.
NiPlane NiOldWall::GetPlaneInParentFrame() const {
    const NiPoint3 normal = m_kLocal.m_kRotate * m_kPlane.m_kNormal;
    return NiPlane(normal,
                   normal.Dot(m_kLocal.m_kTranslate) + m_kLocal.m_fScale * m_kPlane.m_fConstant);
}

NiObject* NiOldWall::MakeClone(NiCloneContext& context) {
    auto* clone = new NiOldWall;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiOldWall::CopyFieldsInto(NiOldWall* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
    clone->m_kPlane = m_kPlane;
}

bool NiOldWall::LoadBinary(NiStream& stream) {
    return NiNode::LoadBinary(stream) && m_kPlane.LoadBinary(*stream.GetInputStream());
}

// The base is not called, so nothing below the wall is registered through it either.
bool NiOldWall::RegisterForSaving(NiStream&) {
    return false;
}

bool NiOldWall::EqualsObject(const NiObject* other) const {
    return NiNode::EqualsObject(other) &&
           m_kPlane == static_cast<const NiOldWall*>(other)->m_kPlane;
}

void NiOldWall::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiOldWall"));
    strings.push_back(NiMakeDebugPlane("m_kPlane", m_kPlane));
}
