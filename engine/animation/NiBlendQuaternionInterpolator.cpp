#include "engine/animation/NiBlendQuaternionInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendQuaternionInterpolator, NiBlendInterpolator);

bool NiBlendQuaternionInterpolator::UpdateQuaternion(float time, NiObjectNET* target,
                                                     NiQuaternion& value) {
    m_fLastTime = time;
    if (m_ucInterpCount == 0) {
        return false;
    }
    bool valid = false;
    if (m_ucInterpCount == 1) {
        const float single = SingleTime(time);
        valid = single != NI_INVALID_FLOAT &&
                m_pkSingleInterpolator->UpdateQuaternion(single, target, m_kQuaternionValue);
    } else {
        ComputeNormalizedWeights();
        NiQuaternion mean(0.0f, 0.0f, 0.0f, 0.0f);
        float total = 0.0f;
        for (unsigned char i = 0; i < m_ucArraySize; ++i) {
            const NiBlendInterpItem& item = m_pkInterpArray[i];
            const float at = SlotTime(item, time);
            NiQuaternion rotation;
            if (!IsUsed(item) || at == NI_INVALID_FLOAT ||
                !item.m_spInterpolator->UpdateQuaternion(at, target, rotation)) {
                continue;
            }
            if (total > 0.0f && NiQuaternion::Dot(mean, rotation) < 0.0f) {
                rotation = -rotation;
            }
            mean = mean * total + rotation * item.m_fNormalizedWeight;
            mean.Normalize();
            total += item.m_fNormalizedWeight;
            valid = true;
        }
        m_kQuaternionValue = mean;
    }
    if (!valid) {
        m_kQuaternionValue = NiQuaternion::INVALID_QUATERNION;
    }
    value = m_kQuaternionValue;
    return valid;
}

NiObject* NiBlendQuaternionInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendQuaternionInterpolator;
    CopyFieldsInto(clone, context);
    clone->m_kQuaternionValue = m_kQuaternionValue;
    return clone;
}

bool NiBlendQuaternionInterpolator::LoadBinary(NiStream& stream) {
    return NiBlendInterpolator::LoadBinary(stream) &&
           m_kQuaternionValue.LoadBinary(*stream.GetInputStream());
}

bool NiBlendQuaternionInterpolator::SaveBinary(NiStream& stream) {
    NiQuaternion value = m_kQuaternionValue; // the save snaps tiny components
    return NiBlendInterpolator::SaveBinary(stream) && value.SaveBinary(*stream.GetOutputStream());
}

bool NiBlendQuaternionInterpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_kQuaternionValue ==
               static_cast<const NiBlendQuaternionInterpolator*>(other)->m_kQuaternionValue;
}

void NiBlendQuaternionInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendQuaternionInterpolator"));
    strings.push_back(m_kQuaternionValue.GetDebugString("m_kQuaternionValue"));
}
