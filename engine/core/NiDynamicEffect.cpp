/*
 * Keeps an effect paired with the nodes it acts on, and moves its switch and its unaffected nodes
 * through streams. Attaching and detaching update the effect's own list before calling the node,
 * and a membership test ends the exchange when the node calls back. Loading takes two passes:
 * LoadBinary reads link ids, and ResolveLinks later turns them into nodes. The affected nodes are
 * not part of what is written here.
 */
#include "engine/core/NiDynamicEffect.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

#include <atomic>

NiImplementRTTI(NiDynamicEffect, NiAVObject);

namespace {
// Shared by all effects; the atomic increment gives effects made on different threads distinct
// numbers. NiDynamicEffectState sorts its lists and spots duplicates by this number.
std::atomic<std::int32_t> g_nextEffectIndex{1};

using DynamicEffectVersion = std::uint32_t;
constexpr DynamicEffectVersion kSwitchVersion = NiStream::GetVersion(10, 1, 0, 102);
constexpr DynamicEffectVersion kOldValuesVersion = NiStream::GetVersion(4, 1, 0, 0);
constexpr DynamicEffectVersion kUnaffectedVersion = NiStream::GetVersion(10, 0, 1, 14);

// Both lists as long, and position by position both entries null or both not.
bool SameShape(const NiTPointerList<NiNode*>& a, const NiTPointerList<NiNode*>& b) {
    if (a.GetSize() != b.GetSize()) {
        return false;
    }
    for (auto pa = a.GetHeadPos(), pb = b.GetHeadPos(); pa && pb;
         pa = a.GetNextPos(pa), pb = b.GetNextPos(pb)) {
        // The pointers themselves are not compared, so two lists that each hold two nodes match
        // even when the nodes differ.
        if ((a.GetAt(pa) == nullptr) != (b.GetAt(pb) == nullptr)) {
            return false;
        }
    }
    return true;
}
} // namespace

NiDynamicEffect::NiDynamicEffect() : m_iIndex(g_nextEffectIndex.fetch_add(1)) {}

NiDynamicEffect::~NiDynamicEffect() {
    NiRenderer::ReleaseEffectData(this);
    // Nodes still carrying this effect must forget it.
    while (!m_kAffectedNodes.IsEmpty()) {
        // RemoveAffectedNode takes the head off the list before it calls the node, so each turn
        // shortens the list and the loop ends.
        RemoveAffectedNode(m_kAffectedNodes.GetHead());
    }
    m_kUnaffectedNodes.RemoveAll();
}

void NiDynamicEffect::AddAffectedNode(NiNode* node) {
    if (node && !m_kAffectedNodes.FindPos(node)) {
        // Listed before the node is told: if AttachEffect calls back here, the node is found and
        // the call stops instead of recursing.
        m_kAffectedNodes.AddHead(node);
        node->AttachEffect(this);
    }
}

void NiDynamicEffect::RemoveAffectedNode(NiNode* node) {
    if (node && m_kAffectedNodes.FindPos(node)) {
        m_kAffectedNodes.RemoveValue(node);
        node->DetachEffect(this);
    }
}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* node) {
    if (node && !m_kUnaffectedNodes.FindPos(node)) {
        m_kUnaffectedNodes.AddHead(node);
    }
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* node) { m_kUnaffectedNodes.RemoveValue(node); }

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* node) const {
    for (NiNode* unaffected : m_kUnaffectedNodes) {
        if (unaffected == node) {
            return true;
        }
    }
    return false;
}

// --- stream ---------------------------------------------------------------------------

bool NiDynamicEffect::LoadBinary(NiStream& stream) {
    if (!NiAVObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const DynamicEffectVersion version = stream.GetFileVersion();
    // An older file has no switch and leaves m_bOn as it was, which is true for a new effect.
    if (version >= kSwitchVersion && !stream.ReadBool(m_bOn)) {
        return false;
    }
    if (version < kOldValuesVersion) {
        // Values of an obsolete kind: read past them, one at a time, so a lying count
        // ends at the end of the data.
        std::uint32_t count = 0;
        if (!in.ReadUInt32(count)) {
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t ignored = 0;
            if (!in.ReadUInt32(ignored)) {
                return false;
            }
        }
    }
    // Only the ids are read here. ResolveLinks uses the same version test, and the two must agree
    // or it would take links belonging to other data.
    return version < kUnaffectedVersion || stream.ReadLinkIdList();
}

void NiDynamicEffect::ResolveLinks(NiStream& stream) {
    NiAVObject::ResolveLinks(stream);
    if (stream.GetFileVersion() < kUnaffectedVersion) {
        return;
    }
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Taken even when the object turns out to be of the wrong kind, so that the next turn gets
        // the next link. A null link is skipped without marking the stream damaged.
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* node = NiDynamicCast<NiNode>(linked);
        if (linked && !node) {
            stream.MarkDamaged("unaffected-node link to another kind of object");
        }
        if (node) {
            // With a list A, B, C the file holds C, B, A; adding each at the head gives A, B, C
            // again.
            m_kUnaffectedNodes.AddHead(node);
        }
    }
}

bool NiDynamicEffect::SaveBinary(NiStream& stream) {
    // Only the nodes saved with this file: a link to a node left out would load as
    // nothing, and the count would no longer match the list.
    std::uint32_t saved = 0;
    for (NiNode* node : m_kUnaffectedNodes) {
        saved += stream.GetLinkIDFromObject(node) != NiStream::NULL_LINKID ? 1u : 0u;
    }
    bool ok = NiAVObject::SaveBinary(stream) && stream.WriteBool(m_bOn) &&
              stream.GetOutputStream()->WriteUInt32(saved);
    // From the tail: a load prepends each node, restoring this order.
    for (auto pos = m_kUnaffectedNodes.GetTailPos(); ok && pos;
         pos = m_kUnaffectedNodes.GetPrevPos(pos)) {
        NiNode* node = m_kUnaffectedNodes.GetAt(pos);
        if (stream.GetLinkIDFromObject(node) != NiStream::NULL_LINKID) {
            ok = stream.SaveLinkID(node);
        }
    }
    return ok;
}

bool NiDynamicEffect::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    const auto* effect = static_cast<const NiDynamicEffect*>(other);
    return SameShape(m_kAffectedNodes, effect->m_kAffectedNodes) &&
           SameShape(m_kUnaffectedNodes, effect->m_kUnaffectedNodes);
}

void NiDynamicEffect::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObject::GetDebugStrings(strings);
    if (m_kAffectedNodes.IsEmpty()) {
        return;
    }
    int position = 0;
    for (NiNode* node : m_kAffectedNodes) {
        strings.push_back(
            NiMakeDebugPointer(NiFormatString("affected node[%d]", position++).c_str(), node));
    }
    for (NiNode* node : m_kUnaffectedNodes) {
        strings.push_back(
            NiMakeDebugPointer(NiFormatString("unaffected node[%d]", position++).c_str(), node));
    }
}

void NiDynamicEffect::CopyFieldsInto(NiDynamicEffect* clone, NiCloneContext& context) const {
    NiAVObject::CopyFieldsInto(clone, context);
    // The index is left as the clone's constructor set it, since NiDynamicEffectState would take
    // two lights with one index for the same light.
    clone->m_bOn = m_bOn;
    clone->m_uiRendererValue = m_uiRendererValue;
    clone->m_iRevision = m_iRevision;
}
