/*
 * Supplies a rotation for a given time, sampled from rotation keys or taken from a constant when
 * there are none. UpdateQuaternion passes the key data, the value field, the last time and the key
 * cursor to a shared update helper; the cursor and last time belong to one particular curve and
 * are reset when SetQuaternionData replaces it. Clones share the key object, while a sequence copy
 * gets its own cut of the keys. Loading and saving must keep one order: base fields, value, then
 * the link to the data.
 */
#include "engine/animation/NiQuaternionInterpolator.h"

#include "engine/animation/NiInterpolatorOps.h"
#include "engine/animation/NiRotKey.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiQuaternionInterpolator, NiKeyBasedInterpolator);

namespace {

// One component that differs from the marker is enough to count as valid, unlike NiQuatTransform,
// which looks at x alone.
bool IsValidQuaternion(const NiQuaternion& value) {
    return value != NiQuaternion::INVALID_QUATERNION;
}

} // namespace

void NiQuaternionInterpolator::SetQuaternionData(NiRotData* data) {
    m_spQuaternionData = data;
    // The cursor is an index into the old keys and could lie beyond the end of a shorter new
    // array. The marker in the last time keeps a time evaluated on the old curve from standing for
    // the new one.
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

void NiQuaternionInterpolator::SetPoseValue(const NiQuaternion& value) {
    m_spQuaternionData = nullptr;
    m_kQuaternionValue = value;
}

bool NiQuaternionInterpolator::UpdateQuaternion(float time, NiObjectNET*, NiQuaternion& value) {
    return NiInterpolatorOps::Update<NiRotKey>(time, m_fLastTime, m_kQuaternionValue,
                                               m_spQuaternionData.Get(), m_uiLastIdx,
                                               &IsValidQuaternion, value);
}

void NiQuaternionInterpolator::Collapse() {
    NiInterpolatorOps::Collapse<NiRotKey>(m_spQuaternionData, m_kQuaternionValue,
                                          NiQuaternion::INVALID_QUATERNION);
}

void NiQuaternionInterpolator::GetActiveTimeRange(float& start, float& end) const {
    // The range starts inverted, so the first key time found replaces both ends. Without data it
    // reaches FinishTimeRange still inverted, which is the case reported as (0, 0).
    start = FLT_MAX;
    end = -FLT_MAX;
    if (m_spQuaternionData) {
        NiInterpolatorOps::ExtendTimeRange(m_spQuaternionData->GetChannel(), start, end);
    }
    NiInterpolatorOps::FinishTimeRange(start, end);
}

void NiQuaternionInterpolator::GuaranteeTimeRange(float start, float end) {
    if (m_spQuaternionData) {
        // The keys go into the data object itself, so other interpolators that share it see them
        // too.
        m_spQuaternionData->InsertBoundaryKeys(start, end);
    }
}

NiPointer<NiInterpolator> NiQuaternionInterpolator::GetSequenceInterpolator(float start,
                                                                            float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiQuaternionInterpolator>(copy.Get());
    if (interp && m_spQuaternionData) {
        // The copy must not keep pointing at the shared curve, so it takes a new data object for
        // the range. Its cursor restarts because indices into the full key array do not fit the
        // cut one.
        interp->m_spQuaternionData = m_spQuaternionData->CreateRangeCopy(start, end);
        interp->m_uiLastIdx = 0;
    }
    return copy;
}

unsigned int NiQuaternionInterpolator::GetKeyCount(unsigned short) const {
    return m_spQuaternionData ? m_spQuaternionData->GetNumKeys() : 0;
}

NiKeyType NiQuaternionInterpolator::GetKeyType(unsigned short) const {
    return m_spQuaternionData ? m_spQuaternionData->GetType() : NOINTERPKEY;
}

NiAnimKey* NiQuaternionInterpolator::GetKeyArray(unsigned short) const {
    return m_spQuaternionData ? m_spQuaternionData->GetKeys() : nullptr;
}

unsigned char NiQuaternionInterpolator::GetKeyStride(unsigned short) const {
    return m_spQuaternionData ? m_spQuaternionData->GetKeySize() : 0;
}

bool NiQuaternionInterpolator::IsChannelPosed(unsigned short) const {
    // The value field also holds the last computed rotation, so a valid value alone does not prove
    // a pose; the key data must be absent as well.
    return !m_spQuaternionData && IsValidQuaternion(m_kQuaternionValue);
}

NiObject* NiQuaternionInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiQuaternionInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiQuaternionInterpolator::CopyFieldsInto(NiQuaternionInterpolator* clone,
                                              NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_kQuaternionValue = m_kQuaternionValue;
    clone->m_spQuaternionData = m_spQuaternionData;
    // The cursor can be carried over because the clone reads the same key array.
    clone->m_uiLastIdx = m_uiLastIdx;
}

bool NiQuaternionInterpolator::LoadBinary(NiStream& stream) {
    if (!NiKeyBasedInterpolator::LoadBinary(stream) ||
        !m_kQuaternionValue.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spQuaternionData = NiDynamicCast<NiRotData>(linked);
    // A null link is legal and leaves a pose-only interpolator. Only an object of another type is
    // damage, which the cast shows by giving null for a link that is not null.
    if (linked && !m_spQuaternionData) {
        stream.MarkDamaged("quaternion interpolator data is not rotation data");
        return false;
    }
    return true;
}

bool NiQuaternionInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spQuaternionData) {
        // The data has to be registered here so that SaveBinary can write a link ID for it.
        m_spQuaternionData->RegisterForSaving(stream);
    }
    return true;
}

bool NiQuaternionInterpolator::SaveBinary(NiStream& stream) {
    // The saved copy is snapped (near-zero components written as 0), not the value.
    NiQuaternion value = m_kQuaternionValue;
    return NiKeyBasedInterpolator::SaveBinary(stream) &&
           value.SaveBinary(*stream.GetOutputStream()) && stream.SaveLinkID(m_spQuaternionData);
}

bool NiQuaternionInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    // The cast is unchecked and relies on the base comparison having refused objects of another
    // class.
    const auto* interp = static_cast<const NiQuaternionInterpolator*>(other);
    // Since updates store their result in this field, two interpolators with equal keys can
    // compare unequal after being evaluated at different times.
    if (m_kQuaternionValue != interp->m_kQuaternionValue) {
        return false;
    }
    if (!m_spQuaternionData || !interp->m_spQuaternionData) {
        // With data missing on at least one side, they are equal only if it is missing on both.
        return !m_spQuaternionData && !interp->m_spQuaternionData;
    }
    return m_spQuaternionData->EqualsObject(interp->m_spQuaternionData);
}

void NiQuaternionInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiQuaternionInterpolator"));
    strings.push_back(m_kQuaternionValue.GetDebugString("m_kQuaternionValue"));
    strings.push_back(NiMakeDebugPointer("m_spQuaternionData", m_spQuaternionData.Get()));
}
