/*
 * Turns a time into a position, and a rotation when following is on, by driving an NiPathCurve.
 * UpdateTransform looks up the percentage for the time, maps it to a segment and a parameter, and
 * evaluates the curve there, keeping the result so that a repeated time needs no second
 * evaluation. The key accessors show the path and percentage data as two channels. Cloning,
 * streaming and comparison run the base class step first and then pass on to the curve.
 */
#include "engine/animation/NiPathInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiPathInterpolator, NiKeyBasedInterpolator);

NiPathInterpolator::NiPathInterpolator(NiPosData* pathData, NiFloatData* percentData) {
    m_kPath.SetPathData(pathData);
    m_kPath.SetPercentData(percentData);
}

NiPathInterpolator::~NiPathInterpolator() = default;

bool NiPathInterpolator::UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value) {
    const bool follow = m_kPath.GetFlag(NiPathCurve::FOLLOW);
    // A repeated time is answered from the kept values. The position is stored as a whole, so its
    // x alone shows whether one has been computed.
    if (time == m_fLastTime) {
        if (m_kPosition.x == NI_INVALID_FLOAT) {
            value.SetTranslateInvalid();
            value.SetRotateInvalid();
            value.SetScaleInvalid();
            return false;
        }
        value.SetTranslate(m_kPosition);
        if (follow) {
            value.SetRotate(m_kRotation);
        }
        return true;
    }
    // MapPercentage fails only without path keys, so this check is what allows its result to be
    // ignored below.
    if (!m_kPath.HasKeys()) {
        return false;
    }
    unsigned int i1 = 0;
    unsigned int i2 = 0;
    float t = 0.0f;
    // The mapping has to come first: both Frame and Position take the segment and parameter it
    // fills in.
    m_kPath.MapPercentage(m_kPath.PercentageAt(time), i1, i2, t);
    if (follow) {
        m_kRotation.FromRotation(m_kPath.Frame(i1, i2, t));
    }
    m_kPosition = m_kPath.Position(i1, i2, t);
    value.SetTranslate(m_kPosition);
    if (follow) {
        value.SetRotate(m_kRotation);
    }
    // Recorded only after a full evaluation, so a call that found no keys does not pass for a
    // computed time.
    m_fLastTime = time;
    return true;
}

void NiPathInterpolator::GetActiveTimeRange(float& start, float& end) const {
    m_kPath.GetActiveTimeRange(start, end);
}

void NiPathInterpolator::GuaranteeTimeRange(float start, float end) {
    m_kPath.GuaranteeTimeRange(start, end);
}

NiPointer<NiInterpolator> NiPathInterpolator::GetSequenceInterpolator(float start, float end) {
    NiPointer<NiInterpolator> copy = NiKeyBasedInterpolator::GetSequenceInterpolator(start, end);
    auto* path = NiDynamicCast<NiPathInterpolator>(copy.Get());
    // Only the percentage keys run on time; the path keys are matched by percentage or arc length,
    // so trimming them to a time range would change the route. SetPercentData also drops the table
    // and indices that belonged to the former data.
    if (path && m_kPath.GetPercentData()) {
        path->m_kPath.SetPercentData(m_kPath.GetPercentData()->CreateRangeCopy(start, end));
    }
    return copy;
}

// Absent data counts as 0 keys, and so does a channel other than 0 and 1. The other accessors
// answer such cases with their own neutral value.
unsigned int NiPathInterpolator::GetKeyCount(unsigned short channel) const {
    if (channel == 0) {
        return m_kPath.GetPathData() ? m_kPath.GetPathData()->GetNumKeys() : 0;
    }
    if (channel == 1) {
        return m_kPath.GetPercentData() ? m_kPath.GetPercentData()->GetNumKeys() : 0;
    }
    return 0;
}

NiKeyType NiPathInterpolator::GetKeyType(unsigned short channel) const {
    if (channel == 0 && m_kPath.GetPathData()) {
        return m_kPath.GetPathData()->GetType();
    }
    if (channel == 1 && m_kPath.GetPercentData()) {
        return m_kPath.GetPercentData()->GetType();
    }
    return NOINTERPKEY;
}

NiKeyContent NiPathInterpolator::GetKeyContent(unsigned short channel) const {
    if (channel == 0) {
        return KC_POS;
    }
    return channel == 1 ? KC_FLOAT : KC_NUMCONTENTS;
}

NiAnimKey* NiPathInterpolator::GetKeyArray(unsigned short channel) const {
    if (channel == 0 && m_kPath.GetPathData()) {
        return m_kPath.GetPathData()->GetKeys();
    }
    if (channel == 1 && m_kPath.GetPercentData()) {
        return m_kPath.GetPercentData()->GetKeys();
    }
    return nullptr;
}

// The array is handed out as base-class keys, so a caller must step by this many bytes and not by
// the size of NiAnimKey.
unsigned char NiPathInterpolator::GetKeyStride(unsigned short channel) const {
    if (channel == 0 && m_kPath.GetPathData()) {
        return m_kPath.GetPathData()->GetKeySize();
    }
    if (channel == 1 && m_kPath.GetPercentData()) {
        return m_kPath.GetPercentData()->GetKeySize();
    }
    return 0;
}

NiObject* NiPathInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPathInterpolator;
    CopyFieldsInto(clone, context);
    m_kPath.CopyInto(clone->m_kPath);
    return clone;
}

// The base part comes first in the stream. True makes the curve read its flags from its own
// settings.
bool NiPathInterpolator::LoadBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::LoadBinary(stream) && m_kPath.LoadSettings(stream, true);
}

void NiPathInterpolator::ResolveLinks(NiStream& stream) {
    NiKeyBasedInterpolator::ResolveLinks(stream);
    m_kPath.ResolveLinks(stream);
}

bool NiPathInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiKeyBasedInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    m_kPath.RegisterForSaving(stream);
    return true;
}

bool NiPathInterpolator::SaveBinary(NiStream& stream) {
    return NiKeyBasedInterpolator::SaveBinary(stream) && m_kPath.SaveSettings(stream);
}

// The cast relies on the base comparison having succeeded first, so the order of the two operands
// matters.
bool NiPathInterpolator::EqualsObject(const NiObject* other) const {
    return NiKeyBasedInterpolator::EqualsObject(other) &&
           m_kPath.Equals(static_cast<const NiPathInterpolator*>(other)->m_kPath);
}

void NiPathInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiKeyBasedInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPathInterpolator"));
}

// Either data object may be absent; those present get the same closing step as the interpolator.
void NiPathInterpolator::FinishClone(NiCloneContext& context) {
    NiKeyBasedInterpolator::FinishClone(context);
    if (m_kPath.GetPathData()) {
        m_kPath.GetPathData()->FinishClone(context);
    }
    if (m_kPath.GetPercentData()) {
        m_kPath.GetPercentData()->FinishClone(context);
    }
}
