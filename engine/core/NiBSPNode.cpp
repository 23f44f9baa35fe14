/*
 * Uses a plane kept in model space to choose which of the first two children is culled first.
 * ComputeWorldTransform derives the world plane from it, and OnVisible reads only that derived
 * plane, so a changed model plane has no effect on culling until the world transform is computed
 * again. Cloning, streaming and comparison handle the model plane alone, because the world plane
 * can be rebuilt from it.
 */
#include "engine/core/NiBSPNode.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiPassedTransform.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiBSPNode, NiNode);

// Room for the two sides; the array still grows like any node's, so a third child
// attached by mistake is held (and updated) rather than lost, though never culled.
NiBSPNode::NiBSPNode() : NiNode(2) {}

NiObject* NiBSPNode::CreateObject() {
    return new NiBSPNode;
}

void NiBSPNode::ComputeWorldTransform() {
    // The base call comes first because the plane is built from m_kWorld, which has to be current
    // by then.
    NiNode::ComputeWorldTransform();
    m_kWorldPlane = NiWorldPlane(m_kModelPlane, m_kWorld);
}

void NiBSPNode::OnVisible(NiCullingProcess& culler) {
    // Without a camera this stays false, so child 0 goes first. The flag affects the order only:
    // both sides are culled in either case.
    bool negativeSide = false;
    if (const NiCamera* camera = culler.GetCamera()) {
        const float side = m_kWorldPlane.Distance(camera->GetWorldLocation());
        if (side < 0.0f) {
            negativeSide = true;
        } else if (side == 0.0f) {
            // On the plane: the side the camera looks into comes first.
            negativeSide = m_kWorldPlane.GetNormal().Dot(camera->GetWorldDirection()) < 0.0f;
        }
    }
    // The two indices are always opposite. With the camera at distance -2, child 1 is first and
    // child 0 second; either slot may be empty.
    NiAVObject* first = GetAt(negativeSide ? 1 : 0);
    NiAVObject* second = GetAt(negativeSide ? 0 : 1);
    if (first) {
        first->Cull(culler);
    }
    if (second) {
        second->Cull(culler);
    }
}

void NiBSPNode::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                               bool applyHere) {
    NiNode::ApplyTransform(rotation, translation, applyHere);
    const NiPassedTransform passed =
        NiComputePassedTransform(m_kLocal, rotation, translation, applyHere);
    // The plane lies in this node's model space, so it has to receive the same transform that is
    // passed on below the node, or it would no longer separate the children.
    m_kModelPlane = NiTransformPlane(m_kModelPlane, passed.m_kRotate, passed.m_kTranslate);
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiBSPNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBSPNode;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiBSPNode::CopyFieldsInto(NiBSPNode* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
    clone->m_kModelPlane = m_kModelPlane;
}

bool NiBSPNode::LoadBinary(NiStream& stream) {
    return NiNode::LoadBinary(stream) && m_kModelPlane.LoadBinary(*stream.GetInputStream());
}

bool NiBSPNode::SaveBinary(NiStream& stream) {
    return NiNode::SaveBinary(stream) && m_kModelPlane.SaveBinary(*stream.GetOutputStream());
}

bool NiBSPNode::EqualsObject(const NiObject* other) const {
    // The cast is reached only once the base comparison has accepted the other object.
    return NiNode::EqualsObject(other) &&
           m_kModelPlane == static_cast<const NiBSPNode*>(other)->m_kModelPlane;
}

void NiBSPNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBSPNode"));
    strings.push_back(NiMakeDebugPlane("m_kModelPlane", m_kModelPlane));
    strings.push_back(NiMakeDebugPlane("m_kWorldPlane", m_kWorldPlane));
}
