/*
 * Picks the visible child of a switch node by camera and keeps the node's bound usable while no
 * child is shown. A world update refreshes the LOD data in ComputeWorldTransform and corrects the
 * bound in KeepTestableBound; the culling pass calls OnVisible, which asks the data for a level
 * and sets the switch index before the base class uses it. In files the data is a linked object,
 * or inline ranges in older ones, while a clone gets its own duplicate.
 */
#include "engine/core/NiLODNode.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiStream.h"

#include <algorithm>

NiImplementRTTI(NiLODNode, NiSwitchNode);

namespace {
// Older files carry the ranges inline instead of linking a data object.
constexpr std::uint32_t kLinkedDataVersion = NiStream::GetVersion(10, 0, 1, 12);
} // namespace

NiObject* NiLODNode::CreateObject() {
    return new NiLODNode;
}

// The base call has to come first: UpdateWorldData works from the node's new world transform.
void NiLODNode::ComputeWorldTransform() {
    NiSwitchNode::ComputeWorldTransform();
    if (m_spLODData) {
        m_spLODData->UpdateWorldData(*this);
    }
}

void NiLODNode::UpdateDownPass(float time, bool runControllers) {
    NiSwitchNode::UpdateDownPass(time, runControllers);
    KeepTestableBound();
}

void NiLODNode::UpdateSelectedPass(float time) {
    NiSwitchNode::UpdateSelectedPass(time);
    KeepTestableBound();
}

void NiLODNode::UpdateRigidPass(float time) {
    NiSwitchNode::UpdateRigidPass(time);
    KeepTestableBound();
}

void NiLODNode::ComputeWorldBound() {
    NiSwitchNode::ComputeWorldBound();
    KeepTestableBound();
}

// Reads m_kWorld and m_kWorldBound, so it runs after the switch node's own step. The bound is
// remembered in model space because the node may move while no child is shown.
void NiLODNode::KeepTestableBound() {
    if (!GetUpdateOnlyActiveChild() || m_kWorld.m_fScale == 0.0f) {
        return; // every child is bounded already, or there is no model space
    }
    NiTransform inverse;
    m_kWorld.Invert(inverse);
    if (GetActiveChild()) {
        // An empty bound is not remembered: radius 0 in m_kShownModelBound stands for nothing
        // stored yet.
        if (m_kWorldBound.GetRadius() != 0.0f) {
            m_kShownModelBound.SetTransformed(m_kWorldBound, inverse);
        }
        return;
    }
    if (m_kShownModelBound.GetRadius() == 0.0f) {
        // Nothing shown so far: the children are brought up to date first, and NiNode's version is
        // called, past the switch node's, to bound all of them.
        CatchUpChildren();
        NiNode::ComputeWorldBound();
        m_kShownModelBound.SetTransformed(m_kWorldBound, inverse);
        return;
    }
    m_kWorldBound.SetTransformed(m_kShownModelBound, m_kWorld);
}

void NiLODNode::OnVisible(NiCullingProcess& culler) {
    const NiCamera* camera = culler.GetCamera();
    if (m_bLODActive && m_spLODData && camera) {
        // With 3 slots, level 5 becomes 2, and drops to 1 if slot 2 is empty. Level -1 skips the
        // loop and shows nothing. The cast to int comes before the subtraction, so a node without
        // slots gives -1 instead of a wrapped unsigned value.
        int index = m_spLODData->GetLODLevel(*camera, *this);
        // Past the children or at an empty slot: the nearest lower child.
        index = std::min(index, static_cast<int>(GetArrayCount()) - 1);
        while (index >= 0 && !GetAt(static_cast<unsigned int>(index))) {
            --index;
        }
        SetIndex(index);
    }
    NiSwitchNode::OnVisible(culler);
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiLODNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiLODNode;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiLODNode::CopyFieldsInto(NiLODNode* clone, NiCloneContext& context) const {
    NiSwitchNode::CopyFieldsInto(clone, context);
    // Duplicate returns an object without a reference added, so this assignment takes the clone's
    // own reference.
    clone->m_spLODData = m_spLODData ? m_spLODData->Duplicate() : nullptr;
    clone->m_bLODActive = m_bLODActive;
}

bool NiLODNode::LoadBinary(NiStream& stream) {
    if (!NiSwitchNode::LoadBinary(stream)) {
        return false;
    }
    // Newer files hold just a link id here. ResolveLinks must test the same version, or it would
    // take a link that was not read.
    if (stream.GetFileVersion() >= kLinkedDataVersion) {
        return stream.ReadLinkId();
    }
    NiRangeLODDataPtr ranges = new NiRangeLODData;
    m_spLODData = ranges.Get();
    return ranges->LoadCenterAndRanges(*stream.GetInputStream());
}

void NiLODNode::ResolveLinks(NiStream& stream) {
    NiSwitchNode::ResolveLinks(stream);
    // The link is taken after the base class has taken its own, the order in which LoadBinary read
    // the ids. For older files the ranges already loaded stay in place.
    if (stream.GetFileVersion() >= kLinkedDataVersion) {
        NiObject* linked = stream.TakeNextLinkedObject();
        m_spLODData = NiDynamicCast<NiLODData>(linked);
        if (linked && !m_spLODData) {
            stream.MarkDamaged("LOD data link to another kind of object");
        }
    }
}

bool NiLODNode::RegisterForSaving(NiStream& stream) {
    if (!NiSwitchNode::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spLODData) {
        m_spLODData->RegisterForSaving(stream);
    }
    return true;
}

bool NiLODNode::SaveBinary(NiStream& stream) {
    return NiSwitchNode::SaveBinary(stream) && stream.SaveLinkID(m_spLODData);
}

// m_bLODActive is neither compared nor saved, so a loaded node starts active.
bool NiLODNode::EqualsObject(const NiObject* other) const {
    if (!NiSwitchNode::EqualsObject(other)) {
        return false;
    }
    const NiLODData* theirs = static_cast<const NiLODNode*>(other)->m_spLODData;
    if (!m_spLODData || !theirs) {
        return !m_spLODData && !theirs;
    }
    // Data of different kinds differ (the object comparison checks the class first).
    return m_spLODData->EqualsObject(theirs);
}

void NiLODNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSwitchNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLODNode"));
    if (m_spLODData) {
        m_spLODData->GetDebugStrings(strings);
    } else {
        strings.push_back("NULL LOD Data");
    }
}
