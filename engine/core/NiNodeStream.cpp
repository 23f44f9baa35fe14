// Stream, equality, cloning and debug strings of nodes.

#include "engine/core/NiNode.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

// The array gets the source's size so that each copied child can go into the slot of the same
// index.
NiObject* NiNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiNode(m_kChildren.GetSize());
    CopyFieldsInto(clone, context);
    return clone;
}

// Clones the children depth-first and keeps empty slots empty. Effects wait for FinishClone, since
// an effect may sit elsewhere in the tree and have no clone yet.
void NiNode::CopyFieldsInto(NiNode* clone, NiCloneContext& context) const {
    NiAVObject::CopyFieldsInto(clone, context);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            clone->SetAt(i, static_cast<NiAVObject*>(child->MakeClone(context)));
        }
    }
}

// Runs on the source node, not on the clone, once the whole tree has been copied. An effect that
// was cloned too is replaced by its clone; one from outside the tree is shared by both nodes.
void NiNode::FinishClone(NiCloneContext& context) {
    NiAVObject::FinishClone(context);
    NiObject* found = nullptr;
    NiNode* clone = context.m_kCloneMap.Lookup(this, found) ? static_cast<NiNode*>(found) : nullptr;
    if (clone) {
        for (NiDynamicEffect* effect : m_kEffectList) {
            NiObject* effectClone = nullptr;
            clone->AttachEffect(context.m_kCloneMap.Lookup(effect, effectClone)
                                    ? static_cast<NiDynamicEffect*>(effectClone)
                                    : effect);
        }
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->FinishClone(context);
        }
    }
}

bool NiNode::AcceptsLinkedChild(const NiAVObject* child) const {
    // A damaged file may give one child two parents, make a node its own ancestor, or
    // nest so deep that every recursive pass would overflow the stack.
    if (child->GetParent()) {
        return false;
    }
    unsigned int depth = 0;
    for (const NiAVObject* walk = this; walk; walk = walk->GetParent()) {
        // The walk starts at this node, so a link to itself is caught at once. With 1022 ancestors
        // the count ends at 1023 and the child becomes level 1024; with one more ancestor it is
        // refused.
        if (walk == child || ++depth >= kMaxLoadedDepth) {
            return false;
        }
    }
    return true;
}

// The first list holds the children and the second the effects; ResolveLinks must take them in the
// same order.
bool NiNode::LoadBinary(NiStream& stream) {
    return NiAVObject::LoadBinary(stream) && stream.ReadLinkIdList() && stream.ReadLinkIdList();
}

void NiNode::ResolveLinks(NiStream& stream) {
    NiAVObject::ResolveLinks(stream);
    const std::uint32_t childCount = stream.ReadLinkCount();
    if (childCount > m_kChildren.GetAllocatedSize()) {
        m_kChildren.SetSize(childCount);
    }
    // A link is taken for each slot even when it is null or rejected, since skipping one would
    // shift the links after it. A slot with no usable child stays empty and later children keep
    // their indices.
    for (std::uint32_t i = 0; i < childCount; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        NiAVObject* child = NiDynamicCast<NiAVObject>(linked);
        if (linked && !child) {
            stream.MarkDamaged("child link to a non-scene object");
        }
        if (child && !AcceptsLinkedChild(child)) {
            stream.MarkDamaged("child linked twice, into its own subtree or too deep");
            child = nullptr;
        }
        if (child) {
            SetAt(i, child);
        }
    }
    const bool appendEffects = stream.GetFileVersion() <= NiStream::GetVersion(4, 1, 0, 7);
    const std::uint32_t effectCount = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* effect = NiDynamicCast<NiDynamicEffect>(linked);
        if (linked && !effect) {
            stream.MarkDamaged("effect link to another kind of object");
        }
        if (!effect || m_kEffectList.FindPos(effect)) {
            continue;
        }
        if (appendEffects) {
            m_kEffectList.AddTail(effect);
        } else {
            m_kEffectList.AddHead(effect);
        }
        effect->AddAffectedNode(this);
    }
}

bool NiNode::RegisterForSaving(NiStream& stream) {
    if (!NiAVObject::RegisterForSaving(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->RegisterForSaving(stream);
        }
    }
    // From the tail, as SaveBinary writes the effect links.
    for (auto pos = m_kEffectList.GetTailPos(); pos; pos = m_kEffectList.GetPrevPos(pos)) {
        m_kEffectList.GetAt(pos)->RegisterForSaving(stream);
    }
    return true;
}

bool NiNode::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The count includes empty slots, and each of these gets a link too, so children return to the
    // same index after loading.
    bool ok = NiAVObject::SaveBinary(stream) && out.WriteUInt32(m_kChildren.GetSize());
    for (unsigned int i = 0; ok && i < m_kChildren.GetSize(); ++i) {
        ok = stream.SaveLinkID(m_kChildren.GetAt(i));
    }
    ok = ok && out.WriteUInt32(m_kEffectList.GetSize());
    // From the tail: a load puts each effect at the head, restoring this order.
    for (auto pos = m_kEffectList.GetTailPos(); ok && pos; pos = m_kEffectList.GetPrevPos(pos)) {
        ok = stream.SaveLinkID(m_kEffectList.GetAt(pos));
    }
    return ok;
}

bool NiNode::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away null and objects of another type.
    const auto* node = static_cast<const NiNode*>(other);
    if (m_kChildren.GetSize() != node->m_kChildren.GetSize() ||
        m_kEffectList.GetSize() != node->m_kEffectList.GetSize()) {
        return false;
    }
    // Slots are compared in place, so a child in slot 0 does not match the same child in slot 1.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const NiAVObject* mine = m_kChildren.GetAt(i);
        const NiAVObject* theirs = node->m_kChildren.GetAt(i);
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    for (auto a = m_kEffectList.GetHeadPos(), b = node->m_kEffectList.GetHeadPos(); a && b;
         a = m_kEffectList.GetNextPos(a), b = node->m_kEffectList.GetNextPos(b)) {
        const NiDynamicEffect* mine = m_kEffectList.GetAt(a);
        const NiDynamicEffect* theirs = node->m_kEffectList.GetAt(b);
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    return true;
}

void NiNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiNode"));
    // This is not a stored flag: it shows whether the world bound is non-empty.
    strings.push_back(NiMakeDebugBool("m_bVisual", m_kWorldBound.GetRadius() != 0.0f));
    int position = 0;
    for (NiDynamicEffect* effect : m_kEffectList) {
        strings.push_back(NiMakeDebugPointer(NiFormatString("effect[%d]", position++).c_str(), effect));
    }
}
