/*
 * Evaluates a colour over time, from key data or from a single held colour, and clones, streams
 * and compares that state. UpdateColor passes the held colour, the last time and the last key
 * index to NiInterpolatorOps, so code that swaps the key data has to reset the index with it. The
 * channel getters describe the same key data to callers and give matching empty answers when there
 * is none.
 */
#include "engine/animation/NiColorInterpolator.h"

#include "engine/animation/NiColorKey.h"
#include "engine/animation/NiInterpolatorOps.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiColorInterpolator, NiKeyBasedInterpolator);

namespace {

// UpdateColor and IsChannelPosed share this test, so both agree on what counts as a colour.
bool IsValidColor(const NiColorA& value) {
    return value != NiColorA::INVALID_COLOR;
}

} // namespace

// The index belongs to the old key array: 7 would lie outside new data with three keys. Clearing
// the time keeps a colour computed from the old keys from passing as current.
void NiColorInterpolator::SetColorData(NiColorData* data) {
    m_spColorData = data;
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

void NiColorInterpolator::SetPoseValue(const NiColorA& value) {
    m_spColorData = nullptr;
    m_kColorValue = value;
}

bool NiColorInterpolator::UpdateColor(float time, NiObjectNET*, NiColorA& value) {
    return NiInterpolatorOps::Update<NiColorKey>(
        time, m_fLastTime, m_kColorValue, m_spColorData.Get(), m_uiLastIdx, &IsValidColor, value);
}

void NiColorInterpolator::Collapse() {
    NiInterpolatorOps::Collapse<NiColorKey>(m_spColorData, m_kColorValue, NiColorA::INVALID_COLOR);
}

// Works on the key data itself, which clones share, so they get the boundary keys as well.
void NiColorInterpolator::GuaranteeTimeRange(float start, float end) {
    if (m_spColorData) {
        m_spColorData->InsertBoundaryKeys(start, end);
    }
}

NiPointer<NiInterpolator> NiColorInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiColorInterpolator>(copy.Get());
    if (interp && m_spColorData) {
        // The copy gets its own keys for the range. Its index restarts because one taken from the
        // full array, say 5, can lie beyond a shorter range.
        interp->m_spColorData = m_spColorData->CreateRangeCopy(start, end);
        interp->m_uiLastIdx = 0;
    }
    return copy;
}

unsigned int NiColorInterpolator::GetKeyCount(unsigned short) const {
    return m_spColorData ? m_spColorData->GetNumKeys() : 0;
}

NiKeyType NiColorInterpolator::GetKeyType(unsigned short) const {
    return m_spColorData ? m_spColorData->GetType() : NOINTERPKEY;
}

NiAnimKey* NiColorInterpolator::GetKeyArray(unsigned short) const {
    return m_spColorData ? m_spColorData->GetKeys() : nullptr;
}

unsigned char NiColorInterpolator::GetKeyStride(unsigned short) const {
    return m_spColorData ? m_spColorData->GetKeySize() : 0;
}

bool NiColorInterpolator::IsChannelPosed(unsigned short) const {
    return !m_spColorData && IsValidColor(m_kColorValue);
}

NiObject* NiColorInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiColorInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiColorInterpolator::CopyFieldsInto(NiColorInterpolator* clone,
                                         NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_kColorValue = m_kColorValue;
    // Shares the key data instead of copying it, which is why the copied index still fits.
    clone->m_spColorData = m_spColorData;
    clone->m_uiLastIdx = m_uiLastIdx;
}

bool NiColorInterpolator::LoadBinary(NiStream& stream) {
    if (!NiKeyBasedInterpolator::LoadBinary(stream) ||
        !m_kColorValue.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spColorData = NiDynamicCast<NiColorData>(linked);
    // A null link is valid and means no keys; only an object of another type marks the stream
    // damaged.
    if (linked && !m_spColorData) {
        stream.MarkDamaged("colour interpolator data is not colour data");
        return false;
    }
    return true;
}

bool NiColorInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spColorData) {
        m_spColorData->RegisterForSaving(stream);
    }
    return true;
}

// The order here is the layout LoadBinary expects: base part, colour, data link.
bool NiColorInterpolator::SaveBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::SaveBinary(stream) &&
           m_kColorValue.SaveBinary(*stream.GetOutputStream()) && stream.SaveLinkID(m_spColorData);
}

bool NiColorInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiColorInterpolator*>(other);
    if (m_kColorValue != interp->m_kColorValue) {
        return false;
    }
    // With data missing on either side, the two match only if it is missing on both.
    if (!m_spColorData || !interp->m_spColorData) {
        return !m_spColorData && !interp->m_spColorData;
    }
    return m_spColorData->EqualsObject(interp->m_spColorData);
}

void NiColorInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiColorInterpolator"));
    strings.push_back(m_kColorValue.GetDebugString("m_kColorValue"));
    strings.push_back(NiMakeDebugPointer("m_spColorData", m_spColorData.Get()));
}
