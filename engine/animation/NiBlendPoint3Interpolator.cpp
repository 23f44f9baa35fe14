#include "engine/animation/NiBlendPoint3Interpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendPoint3Interpolator, NiBlendInterpolator);

bool NiBlendPoint3Interpolator::UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) {
    return UpdateValue(time, m_kPoint3Value, m_bValidValue, NiPoint3::INVALID_POINT, value,
                       [target](NiInterpolator* interp, float at, NiPoint3& result) {
                           return interp->UpdatePoint3(at, target, result);
                       });
}

NiObject* NiBlendPoint3Interpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendPoint3Interpolator;
    CopyFieldsInto(clone, context);
    clone->m_kPoint3Value = m_kPoint3Value;
    clone->m_bValidValue = m_bValidValue;
    return clone;
}

bool NiBlendPoint3Interpolator::LoadBinary(NiStream& stream) {
    if (!NiBlendInterpolator::LoadBinary(stream) ||
        !m_kPoint3Value.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    m_bValidValue = m_kPoint3Value != NiPoint3::INVALID_POINT;
    return true;
}

bool NiBlendPoint3Interpolator::SaveBinary(NiStream& stream) {
    return NiBlendInterpolator::SaveBinary(stream) &&
           m_kPoint3Value.SaveBinary(*stream.GetOutputStream());
}

bool NiBlendPoint3Interpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_kPoint3Value == static_cast<const NiBlendPoint3Interpolator*>(other)->m_kPoint3Value;
}

void NiBlendPoint3Interpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendPoint3Interpolator"));
    strings.push_back(m_kPoint3Value.GetDebugString("m_kPoint3Value"));
}
