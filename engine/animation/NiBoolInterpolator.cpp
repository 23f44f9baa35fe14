/*
 * Gives a bool for a time, from keys or from a held value, and reports failure while there is
 * neither. Both classes go through the same Update, which caches the last time and value and calls
 * a passed-in function when the time changes: EvaluateKeys for the plain class, EvaluateTimeline
 * for the other. EvaluateKeys moves the cached key index, and EvaluateTimeline uses that movement
 * to find the keys passed since the last evaluation. Key data may be shared between interpolators,
 * while the index and the held value belong to each one.
 */
#include "engine/animation/NiBoolInterpolator.h"

#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiInterpolatorOps.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiBoolInterpolator, NiKeyBasedInterpolator);
NiImplementRTTI(NiBoolTimelineInterpolator, NiBoolInterpolator);

// The cached index and time belong to the former keys, so both are reset. The held value stays and
// is still reported if the new data is null or empty.
void NiBoolInterpolator::SetBoolData(NiBoolData* data) {
    m_spBoolData = data;
    m_uiLastIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

// The last time needs no reset: without data, both paths through Update report this value.
void NiBoolInterpolator::SetPoseValue(bool value) {
    m_spBoolData = nullptr;
    m_bBoolValue = value ? 1 : 0;
}

// The keys are replaced inside the data object, so other interpolators that share it read the new
// keys too. With a count of 0 the data object stays but is empty, and Update goes on reporting the
// held value.
void NiBoolInterpolator::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    if (count == 0) {
        if (m_spBoolData) {
            m_spBoolData->ReplaceKeys(nullptr, 0, NOINTERPKEY);
        }
        return;
    }
    if (!m_spBoolData) {
        m_spBoolData = new NiBoolData;
    }
    m_spBoolData->ReplaceKeys(keys, count, type);
    m_uiLastIdx = 0;
    // The value kept for the last time came from the former keys.
    m_fLastTime = NI_INVALID_FLOAT;
}

unsigned char NiBoolInterpolator::EvaluateKeys(float time) {
    return NiInterpolatorOps::Evaluate<NiBoolKey>(time, m_spBoolData->GetChannel(), m_uiLastIdx)
               ? 1
               : 0;
}

template <class Evaluate>
bool NiBoolInterpolator::Update(float time, bool& value, Evaluate evaluate) {
    // A repeated time returns the held value without evaluating again. The timeline class depends
    // on this: a second evaluation at the same time would find no keys passed and lose the
    // opposite value just reported.
    if (time != m_fLastTime) {
        if (m_spBoolData && !m_spBoolData->GetChannel().IsEmpty()) {
            m_bBoolValue = evaluate();
        }
    } else if (m_bBoolValue != INVALID_BOOL) {
        value = m_bBoolValue != 0;
        return true;
    }
    // The time is not stored on failure, so it is not taken for one that has a value.
    if (m_bBoolValue == INVALID_BOOL) {
        value = false;
        return false;
    }
    value = m_bBoolValue != 0;
    m_fLastTime = time;
    return true;
}

bool NiBoolInterpolator::UpdateBool(float time, NiObjectNET*, bool& value) {
    return Update(time, value, [&] { return EvaluateKeys(time); });
}

// Reduces the keys to a held value where possible. If all keys give true, the value becomes 1 and
// the data is dropped; if they differ, the data stays. Empty data is dropped as well and leaves
// the value invalid. Only this interpolator's reference goes, so others sharing the data keep it.
void NiBoolInterpolator::Collapse() {
    if (!m_spBoolData) {
        return;
    }
    const NiKeyChannel& channel = m_spBoolData->GetChannel();
    if (channel.IsEmpty()) {
        m_spBoolData = nullptr;
        m_bBoolValue = INVALID_BOOL;
        return;
    }
    bool constant = false;
    if (NiKeyOps::ConstantValue<NiBoolKey>(channel.GetKeys(), channel.GetNumKeys(),
                                           channel.GetType(), channel.GetKeySize(), constant)) {
        m_bBoolValue = constant ? 1 : 0;
        m_spBoolData = nullptr;
    }
}

void NiBoolInterpolator::GuaranteeTimeRange(float start, float end) {
    if (m_spBoolData) {
        // Works on the data object itself, so interpolators sharing it see the added keys as well.
        m_spBoolData->InsertBoundaryKeys(start, end);
    }
}

NiPointer<NiInterpolator> NiBoolInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiBoolInterpolator>(copy.Get());
    if (interp && m_spBoolData) {
        // The copy gets key data of its own, cut to the range. Its index starts again at 0 because
        // an index into the full key array does not fit the shorter one.
        interp->m_spBoolData = m_spBoolData->CreateRangeCopy(start, end);
        interp->m_uiLastIdx = 0;
    }
    return copy;
}

// Without key data the channel reads as empty throughout: count 0, type NOINTERPKEY, a null array
// and stride 0.
unsigned int NiBoolInterpolator::GetKeyCount(unsigned short) const {
    return m_spBoolData ? m_spBoolData->GetNumKeys() : 0;
}

NiKeyType NiBoolInterpolator::GetKeyType(unsigned short) const {
    return m_spBoolData ? m_spBoolData->GetType() : NOINTERPKEY;
}

NiAnimKey* NiBoolInterpolator::GetKeyArray(unsigned short) const {
    return m_spBoolData ? m_spBoolData->GetKeys() : nullptr;
}

unsigned char NiBoolInterpolator::GetKeyStride(unsigned short) const {
    return m_spBoolData ? m_spBoolData->GetKeySize() : 0;
}

bool NiBoolInterpolator::IsChannelPosed(unsigned short) const {
    return !m_spBoolData && m_bBoolValue != INVALID_BOOL;
}

NiObject* NiBoolInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBoolInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiBoolInterpolator::CopyFieldsInto(NiBoolInterpolator* clone, NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_bBoolValue = m_bBoolValue;
    // The data is shared, not copied, so the cached index still fits the clone's keys.
    clone->m_spBoolData = m_spBoolData;
    clone->m_uiLastIdx = m_uiLastIdx;
}

// Bytes 0, 1 and 2 are kept as they are, 2 being the invalid value, and a byte of 5 becomes 1.
bool NiBoolInterpolator::LoadBinary(NiStream& stream) {
    std::uint8_t value = 0;
    if (!NiKeyBasedInterpolator::LoadBinary(stream) || !stream.GetInputStream()->ReadValue(value)) {
        return false;
    }
    // Any other non-zero byte means true, as a key's byte does.
    m_bBoolValue = value == INVALID_BOOL ? INVALID_BOOL : (value != 0 ? 1 : 0);
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spBoolData = NiDynamicCast<NiBoolData>(linked);
    // A null link is valid and means a held value without keys. Only an object of another type
    // counts as damage.
    if (linked && !m_spBoolData) {
        stream.MarkDamaged("bool interpolator data is not bool data");
        return false;
    }
    return true;
}

bool NiBoolInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spBoolData) {
        m_spBoolData->RegisterForSaving(stream);
    }
    return true;
}

// The value byte goes before the link, the order LoadBinary expects.
bool NiBoolInterpolator::SaveBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteValue(static_cast<std::uint8_t>(m_bBoolValue)) &&
           stream.SaveLinkID(m_spBoolData);
}

bool NiBoolInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiBoolInterpolator*>(other);
    if (m_bBoolValue != interp->m_bBoolValue) {
        return false;
    }
    // Two missing data objects match, one missing does not, and two present ones are compared by
    // content. The cached key index takes no part.
    if (!m_spBoolData || !interp->m_spBoolData) {
        return !m_spBoolData && !interp->m_spBoolData;
    }
    return m_spBoolData->EqualsObject(interp->m_spBoolData);
}

void NiBoolInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBoolInterpolator"));
    strings.push_back(NiMakeDebugByte("m_bBoolValue", m_bBoolValue));
    strings.push_back(NiMakeDebugPointer("m_spBoolData", m_spBoolData.Get()));
}

// --- NiBoolTimelineInterpolator --------------------------------------------------------

unsigned char NiBoolTimelineInterpolator::EvaluateTimeline(float time) {
    // Kept before EvaluateKeys moves the index, so that both ends of the passed stretch are known.
    m_uiPreviousIdx = m_uiLastIdx;
    const unsigned int previous = m_uiPreviousIdx;
    const unsigned char now = EvaluateKeys(time);
    const unsigned int current = m_uiLastIdx;
    unsigned char result = now;
    // If the value differs from the previous one, the change shows by itself and no search is
    // needed. Example: keys 0 true, 1 false, 2 true, with the index going from 0 to 2. Both
    // updates read true, but key 1 holds false, so this update reports 0.
    if (now == m_ucPreviousValue) {
        // Look among the keys passed since the previous update for the opposite value;
        // when time ran backwards (a loop restarted) they are the keys to the end and
        // then those from the first key.
        const NiKeyChannel& channel = m_spBoolData->GetChannel();
        const unsigned int count = channel.GetNumKeys();
        const auto holdsOpposite = [&](unsigned int i) {
            const auto* key = static_cast<const NiBoolKey*>(
                NiAnimKey::GetKeyAt(channel.GetKeys(), i, channel.GetKeySize()));
            return (key->m_bValue ? 1 : 0) == 1 - now;
        };
        bool passed = false;
        // The keys at both ends are left out of the search. With 5 keys and the index going back
        // from 3 to 1, key 4 is looked at and then key 0.
        if (current >= previous) {
            for (unsigned int i = previous + 1; i < current && i < count && !passed; ++i) {
                passed = holdsOpposite(i);
            }
        } else {
            for (unsigned int i = previous + 1; i < count && !passed; ++i) {
                passed = holdsOpposite(i);
            }
            for (unsigned int i = 0; i < current && !passed; ++i) {
                passed = holdsOpposite(i);
            }
        }
        if (passed) {
            result = static_cast<unsigned char>(1 - now);
        }
    }
    // Stores the real value, not the reported one. Had the reported opposite been stored, the next
    // update would look like a change and skip its search.
    m_ucPreviousValue = now;
    return result;
}

bool NiBoolTimelineInterpolator::UpdateBool(float time, NiObjectNET*, bool& value) {
    return Update(time, value, [&] { return EvaluateTimeline(time); });
}

// The override makes the copy a timeline interpolator. The previous value is not among the copied
// fields, so it starts at 0 in the clone.
NiObject* NiBoolTimelineInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBoolTimelineInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiBoolTimelineInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBoolInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBoolTimelineInterpolator"));
}
