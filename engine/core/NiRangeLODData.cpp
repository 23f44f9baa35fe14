/*
 * Picks which child of an LOD node to show from the depth of a centre point in front of the
 * camera. UpdateWorldData turns the centre and each near/far pair into world units, and
 * GetLODLevel reads only those world values, so the update has to run after the node moves or the
 * ranges change and before a level is asked for. GetLODIndex works on the unscaled near distances
 * and needs no update. The stream carries the centre and the near/far pairs; the world values are
 * derived and are not written.
 */
#include "engine/core/NiRangeLODData.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

#include <algorithm>
#include <cmath>
#include <numeric>

NiImplementRTTI(NiRangeLODData, NiLODData);

NiObject* NiRangeLODData::CreateObject() {
    return new NiRangeLODData;
}

void NiRangeLODData::SetRangeCount(unsigned int count) {
    m_kRanges.resize(count);
    // resize(0) drops the elements but keeps the allocation, so giving the memory back is
    // requested separately.
    if (count == 0) {
        m_kRanges.shrink_to_fit();
    }
}

// The world distances of the range stay as they were until the next UpdateWorldData. In a range
// just added by SetRangeCount they are both 0, and since no depth is both >= 0 and < 0,
// GetLODLevel cannot choose it before that update.
bool NiRangeLODData::SetRange(unsigned int index, float nearDistance, float farDistance) {
    if (index >= m_kRanges.size()) {
        return false;
    }
    m_kRanges[index].m_fNear = nearDistance;
    m_kRanges[index].m_fFar = farDistance;
    return true;
}

bool NiRangeLODData::GetRange(unsigned int index, float& nearDistance, float& farDistance) const {
    if (index >= m_kRanges.size()) {
        return false;
    }
    nearDistance = m_kRanges[index].m_fNear;
    farDistance = m_kRanges[index].m_fFar;
    return true;
}

bool NiRangeLODData::GetWorldRange(unsigned int index, float& nearDistance,
                                   float& farDistance) const {
    if (index >= m_kRanges.size()) {
        return false;
    }
    nearDistance = m_kRanges[index].m_fWorldNear;
    farDistance = m_kRanges[index].m_fWorldFar;
    return true;
}

// --- level selection ------------------------------------------------------------------

void NiRangeLODData::UpdateWorldData(NiLODNode& node) {
    const NiTransform& world = node.GetWorldTransform();
    // Scale, then rotation, then translation takes the centre from the node's space to the world.
    // The distances below need the scale alone: with a scale of 2, a range of 10 to 50 becomes 20
    // to 100.
    m_kWorldCenter = world.m_kRotate * (m_kCenter * world.m_fScale) + world.m_kTranslate;
    for (Range& range : m_kRanges) {
        range.m_fWorldNear = world.m_fScale * range.m_fNear;
        range.m_fWorldFar = world.m_fScale * range.m_fFar;
    }
}

int NiRangeLODData::GetLODLevel(const NiCamera& camera, NiLODNode&) {
    // A depth along the view axis, not a straight-line distance: objects to the side of
    // the camera keep their detail.
    const NiPoint3 offset = m_kWorldCenter - camera.GetWorldLocation();
    // The absolute value makes a centre behind the camera count like one the same depth ahead.
    // With direction (1, 0, 0), offset (20, 100, 0) and an adjust of 1 the depth is 20, though the
    // centre is about 102 away.
    const float depth = std::fabs(camera.GetWorldDirection().Dot(offset)) * camera.GetLODAdjust();
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        // Near is inclusive and far exclusive, so with ranges 0 to 10 and 10 to 50 a depth of
        // exactly 10 falls in the second one only. Where ranges overlap, the lowest index wins.
        if (m_kRanges[i].m_fWorldNear <= depth && depth < m_kRanges[i].m_fWorldFar) {
            return static_cast<int>(i);
        }
    }
    // The depth lies in a gap, before the first range or past the last one, or the table is empty.
    return -1;
}

// Treats level as a rank by near distance, 0 being the closest, and returns the table index
// holding that rank. With near distances 50, 0, 20 the order is 1, 2, 0, so level 0 gives index 1,
// and level 9 is clamped to 2 and gives index 0.
int NiRangeLODData::GetLODIndex(int level) const {
    // This has to come before the clamp: an empty table would make last -1, and std::clamp is
    // undefined when its upper bound is below its lower one.
    if (m_kRanges.empty()) {
        return -1;
    }
    const int last = static_cast<int>(m_kRanges.size()) - 1;
    level = std::clamp(level, 0, last);
    std::vector<int> order(m_kRanges.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than the ranges, because a range's position ties it to the child
    // with the same number. The stable sort keeps ranges with equal near distances in table order.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_kRanges[static_cast<size_t>(a)].m_fNear <
               m_kRanges[static_cast<size_t>(b)].m_fNear;
    });
    return order[static_cast<size_t>(level)];
}

// The ranges bring their world distances along but the world centre is not copied, so the
// duplicate needs UpdateWorldData before GetLODLevel.
NiLODData* NiRangeLODData::Duplicate() const {
    auto* copy = new NiRangeLODData;
    copy->m_kCenter = m_kCenter;
    copy->m_kRanges = m_kRanges;
    return copy;
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiRangeLODData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiRangeLODData;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiRangeLODData::CopyFieldsInto(NiRangeLODData* clone, NiCloneContext& context) const {
    NiLODData::CopyFieldsInto(clone, context);
    clone->m_kCenter = m_kCenter;
    // Copying the world centre along with the ranges lets the clone answer GetLODLevel with the
    // source's last world values until its own update.
    clone->m_kWorldCenter = m_kWorldCenter;
    clone->m_kRanges = m_kRanges;
}

bool NiRangeLODData::LoadCenterAndRanges(NiBinaryStream& in) {
    std::uint32_t count = 0;
    // A failure here leaves the old range table in place, though the centre may already have been
    // read.
    if (!m_kCenter.LoadBinary(in) || !in.ReadUInt32(count)) {
        return false;
    }
    // Two floats per range; a count that large cannot be backed by any stream.
    if (count > 0x7FFFFFFFu) {
        return false;
    }
    std::vector<float> values;
    // The product is computed in 32 bits, which is what the limit above protects: 0x7FFFFFFF
    // doubles to 0xFFFFFFFE, but 0x80000000 would wrap to 0 and pass for an empty table.
    const bool complete = in.ReadArray(values, count * 2);
    // Sized by the values that arrived rather than by count, so the loop cannot index past them.
    // Five floats make two ranges and the odd one is dropped. World distances start at 0 until
    // UpdateWorldData.
    m_kRanges.assign(values.size() / 2, Range{});
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        m_kRanges[i].m_fNear = values[2 * i];
        m_kRanges[i].m_fFar = values[2 * i + 1];
    }
    return complete;
}

bool NiRangeLODData::LoadBinary(NiStream& stream) {
    return NiLODData::LoadBinary(stream) && LoadCenterAndRanges(*stream.GetInputStream());
}

bool NiRangeLODData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The order must match LoadCenterAndRanges: centre, count, then pairs. The first failed write
    // stops all later ones.
    bool ok = NiLODData::SaveBinary(stream) && m_kCenter.SaveBinary(out) &&
              out.WriteUInt32(GetRangeCount());
    for (size_t i = 0; ok && i < m_kRanges.size(); ++i) {
        ok = out.WriteFloat(m_kRanges[i].m_fNear) && out.WriteFloat(m_kRanges[i].m_fFar);
    }
    return ok;
}

bool NiRangeLODData::EqualsObject(const NiObject* other) const {
    if (!NiLODData::EqualsObject(other)) {
        return false;
    }
    // The cast is unchecked and relies on the base comparison having turned away null and objects
    // of other classes.
    const auto* data = static_cast<const NiRangeLODData*>(other);
    if (m_kRanges.size() != data->m_kRanges.size()) {
        return false;
    }
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        // Distances are compared exactly, with no tolerance. The world distances are left out
        // because they depend on the node's transform.
        if (m_kRanges[i].m_fNear != data->m_kRanges[i].m_fNear ||
            m_kRanges[i].m_fFar != data->m_kRanges[i].m_fFar) {
            return false;
        }
    }
    return true;
}

void NiRangeLODData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiLODData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRangeLODData"));
    strings.push_back(m_kCenter.GetDebugString("m_kCenter"));
    strings.push_back(m_kWorldCenter.GetDebugString("m_kWorldCenter"));
    for (size_t i = 0; i < m_kRanges.size(); ++i) {
        strings.push_back(NiFormatString("range[%d] = %g   %g", static_cast<int>(i),
                                         m_kRanges[i].m_fNear, m_kRanges[i].m_fFar));
    }
}
