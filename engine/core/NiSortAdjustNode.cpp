/*
 * Sets or clears the no-sort flag on the geometry that culling its subtree adds to the visible
 * array. The deciding mode is stored after the node's own data. Older files carry a link behind
 * it, which LoadBinary reads and ResolveLinks takes and drops, both under the same version test.
 */
#include "engine/core/NiSortAdjustNode.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiVisibleArray.h"

NiImplementRTTI(NiSortAdjustNode, NiNode);

namespace {
// Files before this hold a link to an accumulator after the mode: read and dropped.
constexpr std::uint32_t kAccumulatorLinkVersion = NiStream::GetVersion(20, 0, 0, 4);
} // namespace

NiObject* NiSortAdjustNode::CreateObject() { return new NiSortAdjustNode; }

void NiSortAdjustNode::OnVisible(NiCullingProcess& culler) {
    NiVisibleArray* visible = culler.GetVisibleSet();
    // Entries below this count were added earlier and keep their flags: with 5 before and 8 after,
    // only entries 5, 6 and 7 are marked.
    const unsigned int before = visible ? visible->GetCount() : 0;
    NiNode::OnVisible(culler);
    visible = culler.GetVisibleSet();
    if (!visible) {
        return;
    }
    for (unsigned int i = before; i < visible->GetCount(); ++i) {
        NiGeometry& geometry = visible->GetAt(i);
        const std::uint16_t flags = geometry.GetFlags();
        // The flag stays on the geometry after culling, so the other mode has to clear it;
        // otherwise geometry once marked would remain unsorted after a switch away from
        // SORTING_OFF.
        geometry.SetFlags(static_cast<std::uint16_t>(m_eSortingMode == SORTING_OFF
                                                         ? (flags | NO_SORT_MASK)
                                                         : (flags & ~NO_SORT_MASK)));
    }
}

NiObject* NiSortAdjustNode::MakeClone(NiCloneContext& context) {
    auto* clone = new NiSortAdjustNode;
    CopyFieldsInto(clone, context);
    // The mode belongs to this class, so the inherited CopyFieldsInto does not carry it over.
    clone->m_eSortingMode = m_eSortingMode;
    return clone;
}

bool NiSortAdjustNode::LoadBinary(NiStream& stream) {
    std::uint32_t mode = 0;
    if (!NiNode::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt32(mode)) {
        return false;
    }
    // An unknown mode, 2 or more, becomes SORTING_INHERIT instead of failing the load.
    m_eSortingMode = mode > SORTING_OFF ? SORTING_INHERIT : static_cast<SortingMode>(mode);
    return stream.GetFileVersion() >= kAccumulatorLinkVersion || stream.ReadLinkId();
}

void NiSortAdjustNode::ResolveLinks(NiStream& stream) {
    NiNode::ResolveLinks(stream);
    if (stream.GetFileVersion() < kAccumulatorLinkVersion) {
        // The object is not used, but its link must be taken, or the next taker would receive it
        // instead of its own.
        stream.TakeNextLinkedObject();
    }
}

bool NiSortAdjustNode::SaveBinary(NiStream& stream) {
    return NiNode::SaveBinary(stream) && stream.GetOutputStream()->WriteUInt32(m_eSortingMode);
}

bool NiSortAdjustNode::EqualsObject(const NiObject* other) const {
    return NiNode::EqualsObject(other) &&
           m_eSortingMode == static_cast<const NiSortAdjustNode*>(other)->m_eSortingMode;
}

void NiSortAdjustNode::GetDebugStrings(NiDebugStringArray& strings) const {
    NiNode::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSortAdjustNode"));
    strings.push_back(NiMakeDebugUInt("m_eSortingMode", m_eSortingMode));
}
