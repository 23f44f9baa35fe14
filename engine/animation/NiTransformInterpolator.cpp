/*
 * Samples the keyed channels of a transform data object into m_kTransformValue and returns that
 * value. The same member supplies the constant parts for channels without keys and acts as the
 * cached result for m_fLastTime, so code that swaps the data must also reset that time and the key
 * indices. Collapse and SetPoseValue move a channel from keys to a constant part. The channel
 * queries go through GetChannel, whose null result they turn into empty answers.
 */
#include "engine/animation/NiTransformInterpolator.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiInterpolatorOps.h"
#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiTransformInterpolator, NiKeyBasedInterpolator);

// The cached indices point into the old key arrays and the cached time belongs to the old curves,
// so both are dropped. The pose value stays: a channel that has no keys in the new data goes on
// using its current part.
void NiTransformInterpolator::SetTransformData(NiTransformData* data) {
    m_spTransformData = data;
    m_uiLastTransIdx = m_uiLastRotIdx = m_uiLastScaleIdx = 0;
    m_fLastTime = NI_INVALID_FLOAT;
}

// The keys of a posed part have to go, because the next UpdateTransform would otherwise overwrite
// the part from them. The data object is edited in place, so every other holder of it, such as a
// clone, sees the emptied channel too. m_fLastTime can stay, since a repeated call at that time
// returns m_kTransformValue, which already holds the new part.
void NiTransformInterpolator::SetPoseValue(const NiQuatTransform& pose) {
    if (pose.IsRotateValid()) {
        m_kTransformValue.SetRotate(pose.GetRotate());
        if (m_spTransformData) {
            m_spTransformData->ReplaceRotKeys(nullptr, 0, NOINTERPKEY);
        }
    }
    if (pose.IsScaleValid()) {
        m_kTransformValue.SetScale(pose.GetScale());
        if (m_spTransformData) {
            m_spTransformData->ReplaceScaleKeys(nullptr, 0, NOINTERPKEY);
        }
    }
    if (pose.IsTranslateValid()) {
        m_kTransformValue.SetTranslate(pose.GetTranslate());
        if (m_spTransformData) {
            m_spTransformData->ReplacePosKeys(nullptr, 0, NOINTERPKEY);
        }
    }
}

namespace {

// Writes all three outputs in either case, so callers need not initialise them.
NiAnimKey* ChannelKeys(const NiKeyChannel* channel, unsigned int& count, NiKeyType& type,
                       unsigned char& size) {
    count = channel ? channel->GetNumKeys() : 0;
    type = channel ? channel->GetType() : NOINTERPKEY;
    size = channel ? channel->GetKeySize() : 0;
    return channel ? channel->GetKeys() : nullptr;
}

} // namespace

NiAnimKey* NiTransformInterpolator::GetPosKeys(unsigned int& count, NiKeyType& type,
                                               unsigned char& size) const {
    return ChannelKeys(GetChannel(POSITION), count, type, size);
}

NiAnimKey* NiTransformInterpolator::GetScaleKeys(unsigned int& count, NiKeyType& type,
                                                 unsigned char& size) const {
    return ChannelKeys(GetChannel(SCALE), count, type, size);
}

bool NiTransformInterpolator::UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value) {
    // A repeated call at exactly the same time reuses the stored result without touching the keys.
    if (time == m_fLastTime) {
        value = m_kTransformValue;
        return !m_kTransformValue.IsTransformInvalid();
    }
    // Only channels with keys are written, so the others keep their pose part. With position keys
    // alone and a pose scale of 2, the result has a moving translation and a constant scale of 2.
    // Each channel has its own key index because the channels differ in key count and key times.
    if (m_spTransformData) {
        const NiKeyChannel& pos = m_spTransformData->GetPosChannel();
        if (!pos.IsEmpty()) {
            m_kTransformValue.SetTranslate(
                NiInterpolatorOps::Evaluate<NiPosKey>(time, pos, m_uiLastTransIdx));
        }
        const NiKeyChannel& rot = m_spTransformData->GetRotChannel();
        if (!rot.IsEmpty()) {
            m_kTransformValue.SetRotate(
                NiInterpolatorOps::Evaluate<NiRotKey>(time, rot, m_uiLastRotIdx));
        }
        const NiKeyChannel& scale = m_spTransformData->GetScaleChannel();
        if (!scale.IsEmpty()) {
            m_kTransformValue.SetScale(
                NiInterpolatorOps::Evaluate<NiFloatKey>(time, scale, m_uiLastScaleIdx));
        }
    }
    // Single parts may be invalid: the caller sees them as they are.
    value = m_kTransformValue;
    // The time is not recorded for a wholly invalid transform, so a further call at this time
    // evaluates again instead of taking the cached path.
    if (m_kTransformValue.IsTransformInvalid()) {
        return false;
    }
    m_fLastTime = time;
    return true;
}

// Turns each channel for which ConstantValue finds a single value into a pose part and removes its
// keys. Other channels keep their keys and carry over the current part if it is valid; a part that
// is neither constant nor valid ends up invalid. For example, if the position is constant at (1,
// 2, 3) and the rotation changes, the position keys go, the translation becomes (1, 2, 3), and the
// data object stays for the rotation.
void NiTransformInterpolator::Collapse() {
    if (!m_spTransformData) {
        return;
    }
    NiQuatTransform collapsed;
    NiTransformData& data = *m_spTransformData;

    NiPoint3 translate;
    const NiKeyChannel& pos = data.GetPosChannel();
    if (NiKeyOps::ConstantValue<NiPosKey>(pos.GetKeys(), pos.GetNumKeys(), pos.GetType(),
                                          pos.GetKeySize(), translate)) {
        // The constant is already copied into a local, so it outlives the keys freed here.
        data.ReplacePosKeys(nullptr, 0, NOINTERPKEY);
        collapsed.SetTranslate(translate);
    } else if (m_kTransformValue.IsTranslateValid()) {
        collapsed.SetTranslate(m_kTransformValue.GetTranslate());
    }

    NiQuaternion rotate;
    const NiKeyChannel& rot = data.GetRotChannel();
    if (NiKeyOps::ConstantValue<NiRotKey>(rot.GetKeys(), rot.GetNumKeys(), rot.GetType(),
                                          rot.GetKeySize(), rotate)) {
        data.ReplaceRotKeys(nullptr, 0, NOINTERPKEY);
        collapsed.SetRotate(rotate);
    } else if (m_kTransformValue.IsRotateValid()) {
        collapsed.SetRotate(m_kTransformValue.GetRotate());
    }

    float scale = 0.0f;
    const NiKeyChannel& scales = data.GetScaleChannel();
    if (NiKeyOps::ConstantValue<NiFloatKey>(scales.GetKeys(), scales.GetNumKeys(), scales.GetType(),
                                            scales.GetKeySize(), scale)) {
        data.ReplaceScaleKeys(nullptr, 0, NOINTERPKEY);
        collapsed.SetScale(scale);
    } else if (m_kTransformValue.IsScaleValid()) {
        collapsed.SetScale(m_kTransformValue.GetScale());
    }

    // These are references to the live channels, so they reflect the keys removed above. Data
    // without keys adds nothing to an update, and this interpolator lets go of its reference.
    if (pos.IsEmpty() && rot.IsEmpty() && scales.IsEmpty()) {
        m_spTransformData = nullptr;
    }
    m_kTransformValue = collapsed;
}

void NiTransformInterpolator::GetActiveTimeRange(float& start, float& end) const {
    // The range starts inverted so that the first channel with keys sets both ends. Keys from 0.5
    // to 2 in one channel and from 1 to 3 in another give 0.5 to 3. FinishTimeRange deals with a
    // range that is still inverted.
    start = FLT_MAX;
    end = -FLT_MAX;
    if (m_spTransformData) {
        NiInterpolatorOps::ExtendTimeRange(m_spTransformData->GetPosChannel(), start, end);
        NiInterpolatorOps::ExtendTimeRange(m_spTransformData->GetRotChannel(), start, end);
        NiInterpolatorOps::ExtendTimeRange(m_spTransformData->GetScaleChannel(), start, end);
    }
    NiInterpolatorOps::FinishTimeRange(start, end);
}

void NiTransformInterpolator::GuaranteeTimeRange(float start, float end) {
    // Without data the pose holds at every time, so there is nothing to extend.
    if (m_spTransformData) {
        m_spTransformData->InsertBoundaryKeys(start, end);
    }
}

NiPointer<NiInterpolator> NiTransformInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* interp = NiDynamicCast<NiTransformInterpolator>(copy.Get());
    if (interp && m_spTransformData) {
        // Clones share their data object, so the range goes into a new one and the source keys
        // stay whole. The indices restart because they refer to the full arrays: an index of 7
        // would lie past the end of a range that holds three keys.
        interp->m_spTransformData = m_spTransformData->CreateRangeCopy(start, end);
        interp->m_uiLastTransIdx = interp->m_uiLastRotIdx = interp->m_uiLastScaleIdx = 0;
    }
    return copy;
}

// The returned pointer leads into the data object and is valid only while that object lives.
const NiKeyChannel* NiTransformInterpolator::GetChannel(unsigned short channel) const {
    if (!m_spTransformData) {
        return nullptr;
    }
    switch (channel) {
    case POSITION:
        return &m_spTransformData->GetPosChannel();
    case ROTATION:
        return &m_spTransformData->GetRotChannel();
    case SCALE:
        return &m_spTransformData->GetScaleChannel();
    default:
        return nullptr;
    }
}

unsigned int NiTransformInterpolator::GetKeyCount(unsigned short channel) const {
    const NiKeyChannel* keys = GetChannel(channel);
    return keys ? keys->GetNumKeys() : 0;
}

NiKeyType NiTransformInterpolator::GetKeyType(unsigned short channel) const {
    const NiKeyChannel* keys = GetChannel(channel);
    return keys ? keys->GetType() : NOINTERPKEY;
}

// Answers from the channel number alone, so unlike the other key queries it gives the same result
// without data.
NiKeyContent NiTransformInterpolator::GetKeyContent(unsigned short channel) const {
    switch (channel) {
    case POSITION:
        return KC_POS;
    case ROTATION:
        return KC_ROT;
    case SCALE:
        return KC_FLOAT;
    default:
        return KC_NUMCONTENTS;
    }
}

NiAnimKey* NiTransformInterpolator::GetKeyArray(unsigned short channel) const {
    const NiKeyChannel* keys = GetChannel(channel);
    return keys ? keys->GetKeys() : nullptr;
}

unsigned char NiTransformInterpolator::GetKeyStride(unsigned short channel) const {
    const NiKeyChannel* keys = GetChannel(channel);
    return keys ? keys->GetKeySize() : 0;
}

bool NiTransformInterpolator::IsChannelPosed(unsigned short channel) const {
    // The key count comes first because an update also leaves a valid part in m_kTransformValue
    // for a keyed channel. A number past the channels counts zero keys and falls through to the
    // default case.
    if (GetKeyCount(channel) != 0) {
        return false;
    }
    switch (channel) {
    case POSITION:
        return m_kTransformValue.IsTranslateValid();
    case ROTATION:
        return m_kTransformValue.IsRotateValid();
    case SCALE:
        return m_kTransformValue.IsScaleValid();
    default:
        return false;
    }
}

NiObject* NiTransformInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTransformInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiTransformInterpolator::CopyFieldsInto(NiTransformInterpolator* clone,
                                             NiCloneContext& context) const {
    NiKeyBasedInterpolator::CopyFieldsInto(clone, context);
    clone->m_kTransformValue = m_kTransformValue;
    // The data is shared, not duplicated, which is why the key indices can be copied along: they
    // refer to the same arrays.
    clone->m_spTransformData = m_spTransformData;
    clone->m_uiLastTransIdx = m_uiLastTransIdx;
    clone->m_uiLastRotIdx = m_uiLastRotIdx;
    clone->m_uiLastScaleIdx = m_uiLastScaleIdx;
}

bool NiTransformInterpolator::LoadBinary(NiStream& stream) {
    if (!NiKeyBasedInterpolator::LoadBinary(stream) || !m_kTransformValue.LoadBinary(stream)) {
        return false;
    }
    NiObject* linked = stream.ReadLinkAndResolve();
    m_spTransformData = NiDynamicCast<NiTransformData>(linked);
    // The cast yields null both for an empty link and for an object of another type. Only the
    // second is an error; an interpolator without data is a plain pose.
    if (linked && !m_spTransformData) {
        stream.MarkDamaged("transform interpolator data is not transform data");
        return false;
    }
    return true;
}

bool NiTransformInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    // SaveBinary writes just a link to the data, so the data has to be registered to be saved
    // itself.
    if (m_spTransformData) {
        m_spTransformData->RegisterForSaving(stream);
    }
    return true;
}

bool NiTransformInterpolator::SaveBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::SaveBinary(stream) && m_kTransformValue.SaveBinary(stream) &&
           stream.SaveLinkID(m_spTransformData);
}

bool NiTransformInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiKeyBasedInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiTransformInterpolator*>(other);
    if (m_kTransformValue != interp->m_kTransformValue) {
        return false;
    }
    // Two interpolators without data are equal, and one with data never equals one without.
    // Otherwise the key contents decide, so separate data objects with the same keys compare
    // equal.
    if (!m_spTransformData || !interp->m_spTransformData) {
        return !m_spTransformData && !interp->m_spTransformData;
    }
    return m_spTransformData->EqualsObject(interp->m_spTransformData);
}

void NiTransformInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTransformInterpolator"));
    m_kTransformValue.GetDebugStrings(strings);
    if (m_spTransformData) {
        m_spTransformData->GetDebugStrings(strings);
    }
}
