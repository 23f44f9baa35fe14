/*
 * Runs the update, bound and culling work of a node that shows one child, and puts off work for
 * the hidden ones. While only the active child is updated, each pass raises m_uiRevisionID and
 * stamps that child's slot with the new value. A slot with a different stamp is behind, and
 * CatchUp brings it up to date from the saved time and controller flag before its child is bounded
 * or culled. Changes to the child list set the revision back to 1 and the affected slot to 0,
 * which marks it as behind. With the flag clear, the passes go to NiNode instead.
 */
#include "engine/core/NiSwitchNode.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiSwitchNode, NiNode);

NiSwitchNode::NiSwitchNode() : m_kChildRevisionIDs(1, 1) {}

NiObject* NiSwitchNode::CreateObject() { return new NiSwitchNode; }

NiAVObject* NiSwitchNode::GetActiveChild() const {
    // The sign is tested before the cast, since -1 would become a huge unsigned index.
    return m_iIndex >= 0 ? GetAt(static_cast<unsigned int>(m_iIndex)) : nullptr;
}

void NiSwitchNode::SetUpdateOnlyActiveChild(bool only) {
    // Only the mask bit changes: clearing it in 0x0003 leaves 0x0002.
    m_usSwitchFlags = static_cast<std::uint16_t>(only ? (m_usSwitchFlags | UPDATE_ONLY_ACTIVE_MASK)
                                                      : (m_usSwitchFlags & ~UPDATE_ONLY_ACTIVE_MASK));
}

// --- children -------------------------------------------------------------------------

void NiSwitchNode::AttachChild(NiAVObject* child, bool firstAvailable) {
    if (!child) {
        return;
    }
    // Holds a reference for the whole call, so the child stays alive while its slot is looked up
    // below.
    NiAVObjectPtr held = child;
    NiNode::AttachChild(child, firstAvailable);
    m_uiRevisionID = 1;
    // The base class chooses the slot and does not report it here, so it is found by searching.
    // Stamp 0 then makes the new child due for an update.
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (GetAt(i) == child) {
            if (i >= m_kChildRevisionIDs.GetAllocatedSize()) {
                m_kChildRevisionIDs.SetAllocatedSize(i + 1);
            }
            m_kChildRevisionIDs.SetAt(i, 0);
            break;
        }
    }
}

NiAVObjectPtr NiSwitchNode::DetachChild(NiAVObject* child) {
    // The null test matters: without it, a null child would match the first empty slot.
    for (unsigned int i = 0; child && i < GetArrayCount(); ++i) {
        if (GetAt(i) == child) {
            return DetachChildAt(i);
        }
    }
    return nullptr;
}

NiAVObjectPtr NiSwitchNode::DetachChildAt(unsigned int index) {
    NiAVObjectPtr child = NiNode::DetachChildAt(index);
    if (child) {
        m_uiRevisionID = 1;
        m_kChildRevisionIDs.SetAt(index, 0);
        // Must follow the base call, because the selection is dropped only once the active slot is
        // found empty.
        ForgetMissingActiveChild();
    }
    return child;
}

NiAVObjectPtr NiSwitchNode::SetAt(unsigned int index, NiAVObject* child) {
    NiAVObjectPtr previous = NiNode::SetAt(index, child);
    m_uiRevisionID = 1;
    if (index >= m_kChildRevisionIDs.GetAllocatedSize()) {
        m_kChildRevisionIDs.SetAllocatedSize(index + 1);
    }
    m_kChildRevisionIDs.SetAt(index, 0);
    return previous;
}

void NiSwitchNode::ForgetMissingActiveChild() {
    if (m_iIndex != -1 && !GetActiveChild()) {
        m_iIndex = -1;
    }
}

// --- update passes --------------------------------------------------------------------

void NiSwitchNode::CatchUp(unsigned int index) {
    NiAVObject* child = GetAt(index);
    if (child && m_kChildRevisionIDs.GetAt(index) != m_uiRevisionID) {
        // One pass is enough however many were missed: a child stamped 3 at revision 5 is updated
        // once with the latest time and stamped 5. The controller flag comes from the last
        // UpdateDownPass, as the selective passes save only the time.
        child->UpdateDownPass(m_fSavedTime, m_bUpdateControllers);
        if (index >= m_kChildRevisionIDs.GetAllocatedSize()) {
            m_kChildRevisionIDs.SetAllocatedSize(index + 1);
        }
        m_kChildRevisionIDs.SetAt(index, m_uiRevisionID);
    }
}

void NiSwitchNode::CatchUpChildren() {
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        CatchUp(i);
    }
}

// The slot must hold a child, and that child's own pass must be over, because its world bound is
// copied here as it stands.
void NiSwitchNode::TakeActiveChild(unsigned int index) {
    if (index >= m_kChildRevisionIDs.GetAllocatedSize()) {
        m_kChildRevisionIDs.SetAllocatedSize(index + 1);
    }
    m_kChildRevisionIDs.SetAt(index, m_uiRevisionID);
    m_kWorldBound = GetAt(index)->GetWorldBound();
}

void NiSwitchNode::UpdateDownPass(float time, bool runControllers) {
    // Saved before the mode is checked, so CatchUp has the right time even if the node is switched
    // to active-only updating later.
    m_fSavedTime = time;
    m_bUpdateControllers = runControllers;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateDownPass(time, runControllers);
        return;
    }
    ++m_uiRevisionID;
    if (runControllers) {
        RunObjectControllers(time, true);
    }
    // Comes after the controllers, which may move the node, and before the child, whose world
    // transform builds on this one.
    ComputeWorldTransform();
    if (NiAVObject* child = GetActiveChild()) {
        child->UpdateDownPass(time, runControllers);
        TakeActiveChild(static_cast<unsigned int>(m_iIndex));
    }
}

void NiSwitchNode::UpdateSelectedPass(float time) {
    m_fSavedTime = time;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateSelectedPass(time);
        return;
    }
    RunActiveSelectivePass(time, /*rigid=*/false);
}

void NiSwitchNode::UpdateRigidPass(float time) {
    m_fSavedTime = time;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateRigidPass(time);
        return;
    }
    RunActiveSelectivePass(time, /*rigid=*/true);
}

void NiSwitchNode::RunActiveSelectivePass(float time, bool rigid) {
    ++m_uiRevisionID;
    RunObjectControllers(time, GetSelectiveUpdatePropertyControllers());
    // When transforms are not updated selectively, the world transform from an earlier pass stays
    // in use.
    if (GetSelectiveUpdateTransforms()) {
        ComputeWorldTransform();
    }
    NiAVObject* child = GetActiveChild();
    if (!child) {
        return;
    }
    if (child->GetSelectiveUpdate()) {
        if (rigid || child->GetSelectiveUpdateRigid()) {
            child->UpdateRigidPass(time);
        } else {
            child->UpdateSelectedPass(time);
        }
    }
    TakeActiveChild(static_cast<unsigned int>(m_iIndex));
}

void NiSwitchNode::ComputeWorldBound() {
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::ComputeWorldBound();
        return;
    }
    NiAVObject* child = GetActiveChild();
    // Without an active child, a default bound replaces the old one, so the bound of a child no
    // longer shown does not linger.
    m_kWorldBound = child ? child->GetWorldBound() : NiBound();
}

void NiSwitchNode::UpdateModelBound() {
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateModelBound();
        return;
    }
    // Unlike the world bound, this takes in every child, shown or not. Each one is caught up first
    // so that no outdated position enters the result.
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (NiAVObject* child = GetAt(i)) {
            CatchUp(i);
            child->UpdateModelBound();
        }
    }
    ComputeModelBoundFromWorld();
}

void NiSwitchNode::OnVisible(NiCullingProcess& culler) {
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::OnVisible(culler);
        return;
    }
    if (NiAVObject* child = GetActiveChild()) {
        // SetIndex changes no stamps, so a newly chosen child gets its overdue update here. If the
        // index moves from 0 to 2 after revision 7 and slot 2 is stamped 4, child 2 is updated
        // before it is culled.
        CatchUp(static_cast<unsigned int>(m_iIndex));
        child->Cull(culler);
    }
}

void NiSwitchNode::UpdateAllControllers(float time) {
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateAllControllers(time);
        return;
    }
    if (NiAVObject* child = GetActiveChild()) {
        RunObjectControllers(time, true);
        child->UpdateAllControllers(time);
    }
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiSwitchNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiSwitchNode;
    CopyFieldsInto(clone, context);
    return clone;
}

// The stamps, saved time and controller flag are not copied; the clone starts with its
// constructor's values for them.
void NiSwitchNode::CopyFieldsInto(NiSwitchNode* clone, NiCloneContext& context) const {
    NiNode::CopyFieldsInto(clone, context);
    clone->m_usSwitchFlags = m_usSwitchFlags;
    clone->m_iIndex = m_iIndex;
}

bool NiSwitchNode::LoadBinary(NiStream& stream) {
    if (!NiNode::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 2)) {
        if (!stream.GetInputStream()->ReadUInt16(m_usSwitchFlags)) {
            return false;
        }
    } else {
        // Older files have no separate field and keep these flags above the low byte of the object
        // flags: 0x0100 becomes 0x0001, which turns on active-only updating.
        m_usSwitchFlags = static_cast<std::uint16_t>(stream.GetLastObjectFlags() >> 8);
    }
    // Read through a fixed 32-bit local, so m_iIndex keeps its old value if the read fails. The
    // number is not checked against the children.
    std::int32_t index = -1;
    if (!stream.GetInputStream()->ReadValue(index)) {
        return false;
    }
    m_iIndex = index;
    return true;
}

bool NiSwitchNode::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiNode::SaveBinary(stream) && out.WriteUInt16(m_usSwitchFlags) &&
           out.WriteValue(static_cast<std::int32_t>(m_iIndex));
}

// Of the switch flags only the active-only bit counts, so nodes with 0x0001 and 0x0003 can still
// be equal.
bool NiSwitchNode::EqualsObject(const NiObject* other) const {
    if (!NiNode::EqualsObject(other)) {
        return false;
    }
    const auto* node = static_cast<const NiSwitchNode*>(other);
    return m_iIndex == node->m_iIndex &&
           GetUpdateOnlyActiveChild() == node->GetUpdateOnlyActiveChild();
}

void NiSwitchNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSwitchNode"));
    strings.push_back(NiMakeDebugInt("m_iIndex", m_iIndex));
    strings.push_back(NiMakeDebugBool("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}
