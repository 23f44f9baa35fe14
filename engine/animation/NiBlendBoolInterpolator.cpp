#include "engine/animation/NiBlendBoolInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendBoolInterpolator, NiBlendInterpolator);

bool NiBlendBoolInterpolator::UpdateBool(float time, NiObjectNET* target, bool& value) {
    // The mean of 1 (true) and 0 (false) over the slots that gave a value.
    float share = 0.0f;
    const BlendOutcome outcome =
        EvaluateValue(time, share, [target](NiInterpolator* interp, float at, float& result) {
            bool flag = false;
            if (!interp->UpdateBool(at, target, flag)) {
                return false;
            }
            result = flag ? 1.0f : 0.0f;
            return true;
        });
    if (outcome == BlendOutcome::Untouched) {
        return false;
    }
    const bool valid = outcome == BlendOutcome::Valid;
    value = valid && share >= 0.5f;
    m_bBoolValue = valid ? (value ? 1 : 0) : INVALID_BOOL;
    return valid;
}

NiObject* NiBlendBoolInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendBoolInterpolator;
    CopyFieldsInto(clone, context);
    clone->m_bBoolValue = m_bBoolValue;
    return clone;
}

bool NiBlendBoolInterpolator::LoadBinary(NiStream& stream) {
    std::uint8_t value = 0;
    if (!NiBlendInterpolator::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt8(value)) {
        return false;
    }
    // Any other non-zero byte means true, as a key's byte does.
    m_bBoolValue = value == INVALID_BOOL ? INVALID_BOOL : (value != 0 ? 1 : 0);
    return true;
}

bool NiBlendBoolInterpolator::SaveBinary(NiStream& stream) {
    return NiBlendInterpolator::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt8(m_bBoolValue);
}

bool NiBlendBoolInterpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_bBoolValue == static_cast<const NiBlendBoolInterpolator*>(other)->m_bBoolValue;
}

void NiBlendBoolInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendBoolInterpolator"));
    strings.push_back(NiMakeDebugByte("m_bBoolValue", m_bBoolValue));
}
