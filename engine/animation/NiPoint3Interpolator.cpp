/*
 * Evaluates a 3-vector from position keys or from a held constant. One value field serves as pose
 * and as last result, and it works together with the last time and the last key index: whoever
 * swaps the keys has to reset those two, or an answer from the old keys could be reused. Sampling
 * goes through the shared NiInterpolatorOps templates, while cloning shares the key data and a
 * sequence copy replaces it with a trimmed one.
 */
#include "engine/animation/NiPoint3Interpolator.h"

#include "engine/animation/NiInterpolatorOps.h"
#include "engine/animation/NiPosKey.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPoint3Interpolator, NiKeyBasedInterpolator);

namespace {

// Serves both sampling and IsChannelPosed, so the two agree on what a usable point is.
bool IsValidPoint(const NiPoint3& value) {
    return value != NiPoint3::INVALID_POINT;
}

} // namespace

// The index and the kept time both belong to the former data, so they are reset together with it.
void NiPoint3Interpolator::SetPoint3Data(NiPosData* data) {
    m_spPoint3Data = data;
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

void NiPoint3Interpolator::SetPoseValue(const NiPoint3& value) {
    m_spPoint3Data = nullptr;
    m_kPoint3Value = value;
}

void NiPoint3Interpolator::SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    // Emptying keeps the data object itself, so the interpolator still counts as keyed and does
    // not fall back to being posed.
    if (count == 0) {
        if (m_spPoint3Data) {
            m_spPoint3Data->SetKeys(nullptr, 0, NOINTERPKEY);
        }
        return;
    }
    if (!m_spPoint3Data) {
        m_spPoint3Data = new NiPosData;
    }
    m_spPoint3Data->SetKeys(keys, count, type);
    // The index pointed into the former array and could lie past the end of a shorter one.
    m_uiLastIdx = 0;
    // The value kept for the last time came from the former keys.
    m_fLastTime = NI_INVALID_FLOAT;
}

// The value field is passed in as the kept result, so sampling and the stored pose share one
// place.
bool NiPoint3Interpolator::UpdatePoint3(float time, NiObjectNET*, NiPoint3& value) {
    return NiInterpolatorOps::Update<NiPosKey>(
        time, m_fLastTime, m_kPoint3Value, m_spPoint3Data.Get(), m_uiLastIdx, &IsValidPoint, value);
}

void NiPoint3Interpolator::Collapse() {
    NiInterpolatorOps::Collapse<NiPosKey>(m_spPoint3Data, m_kPoint3Value, NiPoint3::INVALID_POINT);
}

void NiPoint3Interpolator::GuaranteeTimeRange(float start, float end) {
    // A constant pose holds at every time, so without data there is no range to extend.
    if (m_spPoint3Data) {
        m_spPoint3Data->InsertBoundaryKeys(start, end);
    }
}

NiPointer<NiInterpolator> NiPoint3Interpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiPoint3Interpolator>(copy.Get());
    if (interp && m_spPoint3Data) {
        // Trimming makes separate data, which leaves the keys of this interpolator as they are.
        // The index restarts because the trimmed array may be shorter.
        interp->m_spPoint3Data = m_spPoint3Data->CreateRangeCopy(start, end);
        interp->m_uiLastIdx = 0;
    }
    return copy;
}

// With a single channel, the channel number is ignored here and in the accessors below.
unsigned int NiPoint3Interpolator::GetKeyCount(unsigned short) const {
    return m_spPoint3Data ? m_spPoint3Data->GetNumKeys() : 0;
}

NiKeyType NiPoint3Interpolator::GetKeyType(unsigned short) const {
    return m_spPoint3Data ? m_spPoint3Data->GetType() : NOINTERPKEY;
}

NiAnimKey* NiPoint3Interpolator::GetKeyArray(unsigned short) const {
    return m_spPoint3Data ? m_spPoint3Data->GetKeys() : nullptr;
}

unsigned char NiPoint3Interpolator::GetKeyStride(unsigned short) const {
    return m_spPoint3Data ? m_spPoint3Data->GetKeySize() : 0;
}

bool NiPoint3Interpolator::IsChannelPosed(unsigned short) const {
    return !m_spPoint3Data && IsValidPoint(m_kPoint3Value);
}

NiObject* NiPoint3Interpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPoint3Interpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

// Copies the link and not the keys, so the clone works on the same data object and the copied
// index still fits it.
void NiPoint3Interpolator::CopyFieldsInto(NiPoint3Interpolator* clone,
                                          NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_kPoint3Value = m_kPoint3Value;
    clone->m_spPoint3Data = m_spPoint3Data;
    clone->m_uiLastIdx = m_uiLastIdx;
}

bool NiPoint3Interpolator::LoadBinary(NiStream& stream) {
    if (!NiKeyBasedInterpolator::LoadBinary(stream) ||
        !m_kPoint3Value.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    // A null link is valid and means a constant pose. Only a linked object of another type damages
    // the stream. The order, value and then link, has to match SaveBinary.
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spPoint3Data = NiDynamicCast<NiPosData>(linked);
    if (linked && !m_spPoint3Data) {
        stream.MarkDamaged("point interpolator data is not position data");
        return false;
    }
    return true;
}

bool NiPoint3Interpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spPoint3Data) {
        m_spPoint3Data->RegisterForSaving(stream);
    }
    return true;
}

bool NiPoint3Interpolator::SaveBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::SaveBinary(stream) &&
           m_kPoint3Value.SaveBinary(*stream.GetOutputStream()) &&
           stream.SaveLinkID(m_spPoint3Data);
}

bool NiPoint3Interpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiPoint3Interpolator*>(other);
    // The value takes part even when there are keys, so the last computed point counts in the
    // comparison.
    if (m_kPoint3Value != interp->m_kPoint3Value) {
        return false;
    }
    // With data missing on either side, the two are equal only if it is missing on both; past this
    // point both pointers can be followed.
    if (!m_spPoint3Data || !interp->m_spPoint3Data) {
        return !m_spPoint3Data && !interp->m_spPoint3Data;
    }
    return m_spPoint3Data->EqualsObject(interp->m_spPoint3Data);
}

void NiPoint3Interpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPoint3Interpolator"));
    strings.push_back(m_kPoint3Value.GetDebugString("m_kPoint3Value"));
    strings.push_back(NiMakeDebugPointer("m_spPoint3Data", m_spPoint3Data.Get()));
}
