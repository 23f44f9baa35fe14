/*
 * Chooses a level of detail from how large a node's bounding sphere looks on the screen.
 * UpdateWorldData places the sphere in the world, GetLODLevel compares its size with a list of
 * proportions, and GetLODIndex limits a level to the valid range. A level is a position in that
 * list; one past its end stands for a sphere smaller than all of them. GetLODLevel reads the
 * stored world bound as it is, so the update has to come first.
 */
#include "engine/core/NiScreenLODData.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

#include <algorithm>

NiImplementRTTI(NiScreenLODData, NiLODData);

NiObject* NiScreenLODData::CreateObject() {
    return new NiScreenLODData;
}

void NiScreenLODData::SetProportionCount(unsigned int count) {
    // Added entries are 0, which any positive size reaches: growing {0.5} to three gives {0.5, 0,
    // 0}, and level 1 then takes all sizes below 0.5 until the entries are set.
    m_kProportions.resize(count);
    if (count == 0) {
        m_kProportions.shrink_to_fit();
    }
}

bool NiScreenLODData::SetProportion(unsigned int index, float proportion) {
    if (index >= m_kProportions.size()) {
        return false;
    }
    m_kProportions[index] = proportion;
    return true;
}

float NiScreenLODData::GetProportion(unsigned int index) const {
    return index < m_kProportions.size() ? m_kProportions[index] : 0.0f;
}

// --- level selection ------------------------------------------------------------------

void NiScreenLODData::UpdateWorldData(NiLODNode& node) {
    // A zero radius means that no model bound is known yet. Once ComputeBoundFromChildren has
    // stored one, later updates take this branch and no longer look at the children.
    if (m_kBound.GetRadius() != 0.0f) {
        m_kWorldBound.SetTransformed(m_kBound, node.GetWorldTransform());
    } else {
        ComputeBoundFromChildren(node);
    }
}

void NiScreenLODData::ComputeBoundFromChildren(NiLODNode& node) {
    node.CatchUpChildren();
    m_kWorldBound = NiBound();
    for (unsigned int i = 0; i < node.GetArrayCount(); ++i) {
        const NiAVObject* child = node.GetAt(i);
        if (!child || child->GetWorldBound().GetRadius() == 0.0f) {
            continue;
        }
        // The empty start value is replaced, not merged, so its centre has no say in the result.
        if (m_kWorldBound.GetRadius() == 0.0f) {
            m_kWorldBound = child->GetWorldBound();
        } else {
            m_kWorldBound.Merge(child->GetWorldBound());
        }
    }
    // A node scaled to nothing has no model space to keep the bound in.
    if (node.GetWorldScale() == 0.0f) {
        return;
    }
    // Kept in model space so that the next update can place it by the node's transform alone: at
    // scale 2, a world radius of 10 is stored as 5.
    NiTransform inverse;
    node.GetWorldTransform().Invert(inverse);
    m_kBound.SetTransformed(m_kWorldBound, inverse);
}

int NiScreenLODData::GetLODLevel(const NiCamera& camera, NiLODNode&) {
    const float distance = (camera.GetWorldLocation() - m_kWorldBound.GetCenter()).Length();
    float radius = m_kWorldBound.GetRadius();
    if (radius > distance || distance <= 1e-6f) {
        return 0; // the camera is inside the sphere
    }
    const NiFrustum& frustum = camera.GetViewFrustum();
    // In perspective the apparent size falls with distance; in an orthographic view it does not,
    // so the radius stays as it is.
    if (!frustum.m_bOrtho) {
        radius /= distance;
    }
    if (m_kProportions.empty()) {
        return 0;
    }
    // The narrower side of the view decides. Radius 10 at distance 100 gives 0.1; a view 1 high
    // and 1.6 wide gives a factor of 2, so with an adjustment of 1 the size is 0.2.
    const float size = camera.GetLODAdjust() * radius *
                       std::max(2.0f / (frustum.m_fTop - frustum.m_fBottom),
                                2.0f / (frustum.m_fRight - frustum.m_fLeft));
    // Proportions have to fall from first to last. With {0.5, 0.15}, a size of 0.2 gives level 1
    // and 0.1 gives level 2; in rising order the later entries could not be chosen.
    for (size_t i = 0; i < m_kProportions.size(); ++i) {
        if (m_kProportions[i] <= size) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(m_kProportions.size());
}

int NiScreenLODData::GetLODIndex(int level) const {
    if (level < 0) {
        return 0;
    }
    // There is one more level than there are proportions: with two of them, a level of 5 becomes
    // 2.
    return std::min(level, static_cast<int>(m_kProportions.size()));
}

NiLODData* NiScreenLODData::Duplicate() const {
    // The world bound is not copied, so the copy needs UpdateWorldData before GetLODLevel.
    auto* copy = new NiScreenLODData;
    copy->m_kBound = m_kBound;
    copy->m_kProportions = m_kProportions;
    return copy;
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiScreenLODData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenLODData;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiScreenLODData::CopyFieldsInto(NiScreenLODData* clone, NiCloneContext& context) const {
    NiLODData::CopyFieldsInto(clone, context);
    clone->m_kBound = m_kBound;
    clone->m_kProportions = m_kProportions;
}

bool NiScreenLODData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    // The model bound comes before the world bound, then the count and its values; SaveBinary
    // writes the same order.
    if (!NiLODData::LoadBinary(stream) || !m_kBound.LoadBinary(in) ||
        !m_kWorldBound.LoadBinary(in) || !in.ReadUInt32(count)) {
        return false;
    }
    return in.ReadArray(m_kProportions, count);
}

bool NiScreenLODData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiLODData::SaveBinary(stream) && m_kBound.SaveBinary(out) &&
           m_kWorldBound.SaveBinary(out) && out.WriteUInt32(GetProportionCount()) &&
           out.WriteValues(m_kProportions.data(), GetProportionCount());
}

bool NiScreenLODData::EqualsObject(const NiObject* other) const {
    if (!NiLODData::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiScreenLODData*>(other);
    // The world bound takes part, so the same data on nodes in different places compares unequal.
    return m_kBound == data->m_kBound && m_kWorldBound == data->m_kWorldBound &&
           m_kProportions == data->m_kProportions;
}

void NiScreenLODData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiLODData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenLODData"));
    strings.push_back(NiMakeDebugBound("Bound", m_kBound));
    strings.push_back(NiMakeDebugBound("World Bound", m_kWorldBound));
    for (size_t i = 0; i < m_kProportions.size(); ++i) {
        strings.push_back(
            NiFormatString("Proportion[%d] = %g", static_cast<int>(i), m_kProportions[i]));
    }
}
