#include "engine/animation/NiBlendFloatInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendFloatInterpolator, NiBlendInterpolator);

bool NiBlendFloatInterpolator::UpdateFloat(float time, NiObjectNET* target, float& value) {
    bool valid = false;
    return UpdateValue(time, m_fFloatValue, valid, NI_INVALID_FLOAT, value,
                       [target](NiInterpolator* interp, float at, float& result) {
                           return interp->UpdateFloat(at, target, result);
                       });
}

NiObject* NiBlendFloatInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendFloatInterpolator;
    CopyFieldsInto(clone, context);
    clone->m_fFloatValue = m_fFloatValue;
    return clone;
}

bool NiBlendFloatInterpolator::LoadBinary(NiStream& stream) {
    return NiBlendInterpolator::LoadBinary(stream) &&
           stream.GetInputStream()->ReadFloat(m_fFloatValue);
}

bool NiBlendFloatInterpolator::SaveBinary(NiStream& stream) {
    return NiBlendInterpolator::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteFloat(m_fFloatValue);
}

bool NiBlendFloatInterpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_fFloatValue == static_cast<const NiBlendFloatInterpolator*>(other)->m_fFloatValue;
}

void NiBlendFloatInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendFloatInterpolator"));
    strings.push_back(NiMakeDebugFloat("m_fFloatValue", m_fFloatValue));
}
