#include "engine/animation/NiBlendColorInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendColorInterpolator, NiBlendInterpolator);

bool NiBlendColorInterpolator::UpdateColor(float time, NiObjectNET* target, NiColorA& value) {
    return UpdateValue(time, m_kColorValue, m_bValidValue, NiColorA::INVALID_COLOR, value,
                       [target](NiInterpolator* interp, float at, NiColorA& result) {
                           return interp->UpdateColor(at, target, result);
                       });
}

NiObject* NiBlendColorInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendColorInterpolator;
    CopyFieldsInto(clone, context);
    clone->m_kColorValue = m_kColorValue;
    clone->m_bValidValue = m_bValidValue;
    return clone;
}

bool NiBlendColorInterpolator::LoadBinary(NiStream& stream) {
    if (!NiBlendInterpolator::LoadBinary(stream) ||
        !m_kColorValue.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    m_bValidValue = m_kColorValue != NiColorA::INVALID_COLOR;
    return true;
}

bool NiBlendColorInterpolator::SaveBinary(NiStream& stream) {
    return NiBlendInterpolator::SaveBinary(stream) &&
           m_kColorValue.SaveBinary(*stream.GetOutputStream());
}

bool NiBlendColorInterpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_kColorValue == static_cast<const NiBlendColorInterpolator*>(other)->m_kColorValue;
}

void NiBlendColorInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendColorInterpolator"));
    strings.push_back(m_kColorValue.GetDebugString("m_kColorValue"));
}
