/*
 * Yields one float for a given time, either from the keys of an NiFloatData or from the constant
 * in m_fFloatValue. UpdateFloat hands both to NiInterpolatorOps together with the last time and
 * the last key index, which cache the previous lookup. Whatever installs other keys therefore has
 * to reset that cache. Key data is held by pointer and shared between an interpolator and its
 * clones, while the pose value belongs to each one.
 */
#include "engine/animation/NiFloatInterpolator.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiInterpolatorOps.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiFloatInterpolator, NiKeyBasedInterpolator);

namespace {

// NI_INVALID_FLOAT marks "no value" and is matched exactly, so 0 and negative values count as
// valid.
bool IsValidFloat(float value) {
    return value != NI_INVALID_FLOAT;
}

} // namespace

// The index and time describe lookups in the former data. With both reset, the next update has to
// search the new keys instead of trusting the old position and value.
void NiFloatInterpolator::SetFloatData(NiFloatData* data) {
    m_spFloatData = data;
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

// With the data gone the channel counts as posed, unless `value` is NI_INVALID_FLOAT itself.
void NiFloatInterpolator::SetPoseValue(float value) {
    m_spFloatData = nullptr;
    m_fFloatValue = value;
}

NiAnimKey* NiFloatInterpolator::GetKeys(unsigned int& count, NiKeyType& type,
                                        unsigned char& size) const {
    return NiFloatData::GetKeysOf(m_spFloatData, count, type, size);
}

void NiFloatInterpolator::SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    // Emptying keeps the data object, so the channel does not become posed; SetPoseValue is the
    // way to get that. Without data there is nothing to empty, and none is made.
    if (count == 0) {
        if (m_spFloatData) {
            m_spFloatData->SetKeys(nullptr, 0, NOINTERPKEY);
        }
        return;
    }
    if (!m_spFloatData) {
        m_spFloatData = new NiFloatData;
    }
    // The data may be shared with clones, which then see the new keys too.
    m_spFloatData->SetKeys(keys, count, type);
    m_uiLastIdx = 0;
    // The value kept for the last time came from the former keys.
    m_fLastTime = NI_INVALID_FLOAT;
}

void NiFloatInterpolator::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    if (count == 0) {
        if (m_spFloatData) {
            m_spFloatData->ReplaceKeys(nullptr, 0, NOINTERPKEY);
        }
        return;
    }
    if (!m_spFloatData) {
        m_spFloatData = new NiFloatData;
    }
    m_spFloatData->ReplaceKeys(keys, count, type);
    // An index kept from a longer array could lie past the end of the new one: index 9 of ten keys
    // has no place among four.
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

bool NiFloatInterpolator::UpdateFloat(float time, NiObjectNET*, float& value) {
    return NiInterpolatorOps::Update<NiFloatKey>(
        time, m_fLastTime, m_fFloatValue, m_spFloatData.Get(), m_uiLastIdx, &IsValidFloat, value);
}

void NiFloatInterpolator::Collapse() {
    NiInterpolatorOps::Collapse<NiFloatKey>(m_spFloatData, m_fFloatValue, NI_INVALID_FLOAT);
}

// A constant pose holds at every time, so without data there is no range to secure.
void NiFloatInterpolator::GuaranteeTimeRange(float start, float end) {
    if (m_spFloatData) {
        m_spFloatData->InsertBoundaryKeys(start, end);
    }
}

// Only the copy receives the cut-down keys, and this interpolator keeps its full data. The copy's
// index restarts because position 0 of the range copy may be a later key of the original.
NiPointer<NiInterpolator> NiFloatInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiFloatInterpolator>(copy.Get());
    if (interp && m_spFloatData) {
        interp->m_spFloatData = m_spFloatData->CreateRangeCopy(start, end);
        interp->m_uiLastIdx = 0;
    }
    return copy;
}

unsigned int NiFloatInterpolator::GetKeyCount(unsigned short) const {
    return m_spFloatData ? m_spFloatData->GetNumKeys() : 0;
}

NiKeyType NiFloatInterpolator::GetKeyType(unsigned short) const {
    return m_spFloatData ? m_spFloatData->GetType() : NOINTERPKEY;
}

NiAnimKey* NiFloatInterpolator::GetKeyArray(unsigned short) const {
    return m_spFloatData ? m_spFloatData->GetKeys() : nullptr;
}

// Step through GetKeyArray by this stride, not by sizeof(NiAnimKey): a Bezier key, for one,
// carries two more floats than a linear one.
unsigned char NiFloatInterpolator::GetKeyStride(unsigned short) const {
    return m_spFloatData ? m_spFloatData->GetKeySize() : 0;
}

// Data with zero keys, as SetKeys leaves it for a count of 0, still makes this false.
bool NiFloatInterpolator::IsChannelPosed(unsigned short) const {
    return !m_spFloatData && IsValidFloat(m_fFloatValue);
}

NiObject* NiFloatInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiFloatInterpolator::CopyFieldsInto(NiFloatInterpolator* clone,
                                         NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_fFloatValue = m_fFloatValue;
    // The clone shares the key data instead of copying it, which is why the cached index holds for
    // the clone as well.
    clone->m_spFloatData = m_spFloatData;
    clone->m_uiLastIdx = m_uiLastIdx;
}

bool NiFloatInterpolator::LoadBinary(NiStream& stream) {
    if (!NiKeyBasedInterpolator::LoadBinary(stream) ||
        !stream.GetInputStream()->ReadFloat(m_fFloatValue)) {
        return false;
    }
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spFloatData = NiDynamicCast<NiFloatData>(linked);
    // A null link is legal and gives a posed interpolator. Only a link to an object of another
    // class fails the load.
    if (linked && !m_spFloatData) {
        stream.MarkDamaged("float interpolator data is not float data");
        return false;
    }
    return true;
}

bool NiFloatInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spFloatData) {
        m_spFloatData->RegisterForSaving(stream);
    }
    return true;
}

bool NiFloatInterpolator::SaveBinary(NiStream& stream) {
    // The order must match LoadBinary: base fields, value, data link. The chain stops at the first
    // failed write.
    return NiKeyBasedInterpolator::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteFloat(m_fFloatValue) && stream.SaveLinkID(m_spFloatData);
}

bool NiFloatInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiFloatInterpolator*>(other);
    // This field also holds the last computed value, so two interpolators with equal keys can
    // differ here after updates at different times.
    if (m_fFloatValue != interp->m_fFloatValue) {
        return false;
    }
    if (!m_spFloatData || !interp->m_spFloatData) {
        return !m_spFloatData && !interp->m_spFloatData;
    }
    return m_spFloatData->EqualsObject(interp->m_spFloatData);
}

void NiFloatInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatInterpolator"));
    strings.push_back(NiMakeDebugFloat("m_fFloatValue", m_fFloatValue));
    strings.push_back(NiMakeDebugPointer("m_spFloatData", m_spFloatData.Get()));
}
