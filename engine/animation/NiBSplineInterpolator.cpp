/*
 * Holds the common part of the B-spline interpolators: channel queries, curve evaluation, and the
 * copying, streaming and comparison of the time range and the two linked objects. Derived classes
 * supply dimensions and handles; EvaluateChannel combines these with the data and basis objects to
 * produce raw floats. A control point count of zero is the shared signal for "no curve", and the
 * posed test, the size and the evaluation all build on it.
 */
#include "engine/animation/NiBSplineInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBSplineInterpolator, NiInterpolator);

unsigned int NiBSplineInterpolator::GetControlPointCount(unsigned short channel) const {
    // The channel test comes first, so the handle is only asked for on an existing channel.
    if (channel >= GetChannelCount() || !m_spData || GetControlHandle(channel) == INVALID_HANDLE) {
        return 0;
    }
    return m_spBasisData ? m_spBasisData->GetNumControlPoints() : 0;
}

unsigned int NiBSplineInterpolator::GetDegree(unsigned short channel) const {
    return channel < GetChannelCount() ? 3 : 0;
}

bool NiBSplineInterpolator::IsChannelPosed(unsigned short channel) const {
    return channel < GetChannelCount() && GetControlPointCount(channel) == 0;
}

// A compact channel of dimension 4 with 10 control points takes 4 * 10 * 2 = 80 bytes; without a
// curve the count, and so the size, is 0.
unsigned int NiBSplineInterpolator::GetAllocatedSize(unsigned short channel) const {
    return GetDimension(channel) * GetControlPointCount(channel) *
           (UsesCompactControlPoints() ? 2u : 4u);
}

bool NiBSplineInterpolator::EvaluateChannel(unsigned short channel, float u, float* out) const {
    // A non-zero count proves that data, basis and handle are all present, so the pointers below
    // need no further test.
    if (GetControlPointCount(channel) == 0) {
        return false;
    }
    const unsigned int handle = GetControlHandle(channel);
    const unsigned int dimension = GetDimension(channel);
    if (UsesCompactControlPoints()) {
        float offset = 0.0f;
        float halfRange = 0.0f;
        GetCompactRange(channel, offset, halfRange);
        return m_spData->EvaluateCubicCompact(u, out, dimension, m_spBasisData, handle, offset,
                                              halfRange);
    }
    return m_spData->EvaluateCubic(u, out, dimension, m_spBasisData, handle);
}

void NiBSplineInterpolator::GetActiveTimeRange(float& start, float& end) const {
    start = m_fStartTime;
    end = m_fEndTime;
    // Both limits must still hold their initial values; a range with only one of them changed is
    // returned as it stands.
    if (start == FLT_MAX && end == -FLT_MAX) {
        start = end = 0.0f;
    }
}

// The result is null for any range, so a caller has to handle getting no interpolator.
NiPointer<NiInterpolator> NiBSplineInterpolator::GetSequenceInterpolator(float, float) {
    return nullptr;
}

void NiBSplineInterpolator::CopyFieldsInto(NiBSplineInterpolator* clone,
                                           NiCloneContext& context) const {
    NiInterpolator::CopyFieldsInto(clone, context);
    clone->m_fStartTime = m_fStartTime;
    clone->m_fEndTime = m_fEndTime;
    // The clone shares the control point data with the source, while the basis is cloned through
    // the context.
    clone->m_spData = m_spData;
    if (m_spBasisData) {
        clone->m_spBasisData = static_cast<NiBSplineBasisData*>(m_spBasisData->GetClone(context));
    }
}

bool NiBSplineInterpolator::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiInterpolator::LoadBinary(stream) || !in.ReadFloat(m_fStartTime) ||
        !in.ReadFloat(m_fEndTime)) {
        return false;
    }
    NiObject* data = stream.ReadLinkAndResolve();
    NiObject* basis = stream.ReadLinkAndResolve();
    m_spData = NiDynamicCast<NiBSplineData>(data);
    m_spBasisData = NiDynamicCast<NiBSplineBasisData>(basis);
    // The raw pointers are kept to tell a null link, which is accepted, from a link to an object
    // of the wrong type, which damages the stream.
    if ((data && !m_spData) || (basis && !m_spBasisData)) {
        stream.MarkDamaged("B-spline interpolator links are not B-spline data and basis");
        return false;
    }
    return true;
}

bool NiBSplineInterpolator::RegisterForSaving(NiStream& stream) {
    if (!NiInterpolator::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spData) {
        // The results of these nested registrations are not used; only the base call decides the
        // return value.
        m_spData->RegisterForSaving(stream);
    }
    if (m_spBasisData) {
        m_spBasisData->RegisterForSaving(stream);
    }
    return true;
}

// Fields go out in the order LoadBinary reads them: start, end, data, basis.
bool NiBSplineInterpolator::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiInterpolator::SaveBinary(stream) && out.WriteFloat(m_fStartTime) &&
           out.WriteFloat(m_fEndTime) && stream.SaveLinkID(m_spData) &&
           stream.SaveLinkID(m_spBasisData);
}

bool NiBSplineInterpolator::EqualsObject(const NiObject* other) const {
    if (!NiInterpolator::EqualsObject(other)) {
        return false;
    }
    const auto* interp = static_cast<const NiBSplineInterpolator*>(other);
    // Linked objects compare by content, not address; two nulls match, one null does not.
    const auto same = [](const NiObject* a, const NiObject* b) {
        return (!a && !b) || (a && b && a->EqualsObject(b));
    };
    return m_fStartTime == interp->m_fStartTime && m_fEndTime == interp->m_fEndTime &&
           same(m_spData, interp->m_spData) && same(m_spBasisData, interp->m_spBasisData);
}

void NiBSplineInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBSplineInterpolator"));
    strings.push_back(NiMakeDebugFloat("m_fStartTime", m_fStartTime));
    strings.push_back(NiMakeDebugFloat("m_fEndTime", m_fEndTime));
    if (m_spData) {
        m_spData->GetDebugStrings(strings);
    }
    if (m_spBasisData) {
        m_spBasisData->GetDebugStrings(strings);
    }
}
