/*
 * Blends rotations one slot at a time into a running unit quaternion. With no slot occupied the
 * stored value and the output stay untouched; otherwise both receive the same result, invalid on
 * failure.
 */
#include "engine/animation/NiBlendQuaternionInterpolator.h"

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
        // An unset time counts as a failure here, so the output becomes invalid.
        valid = single != NI_INVALID_FLOAT &&
                m_pkSingleInterpolator->UpdateQuaternion(single, target, m_kValue);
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
            // The mean has unit length, so total gives it back the weight of the slots already
            // merged: with shares 0.5 and 0.3 merged, a third slot of 0.2 is added to mean * 0.8.
            mean = mean * total + rotation * item.m_fNormalizedWeight;
            mean.Normalize();
            total += item.m_fNormalizedWeight;
            valid = true;
        }
        m_kValue = mean;
    }
    m_bValidValue = valid;
    if (!valid) {
        m_kValue = NiQuaternion::INVALID_QUATERNION;
    }
    value = m_kValue;
    return valid;
}
