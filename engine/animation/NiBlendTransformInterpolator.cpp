/*
 * Blends whole transforms: UpdateTransform passes a single slot's transform straight through, or
 * feeds the used slots' transforms and shares to a NiTransformBlendSum and reads the result once
 * at the end. Translation, rotation and scale are tracked apart, so a slot may supply some of them
 * and lack others. With no slot occupied the output is left alone.
 */
#include "engine/animation/NiBlendTransformInterpolator.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendTransformInterpolator, NiBlendInterpolator);

void NiTransformBlendSum::Add(const NiQuatTransform& transform, float weight) {
    if (transform.IsTranslateValid()) {
        m_kTranslate += transform.GetTranslate() * weight;
        m_bTranslate = true;
    } else {
        // The divisor starts at 1 and loses the share of a slot without a translation: with shares
        // 0.6 and 0.4 and the second lacking one, 0.6 * t is divided by 0.6, which gives t back.
        m_fTranslateTotal -= weight;
    }
    if (transform.IsRotateValid()) {
        NiQuaternion rotate = transform.GetRotate();
        // The first rotation has no sum to compare with; later ones are flipped where needed so
        // that opposite signs of near rotations don't cancel out.
        if (m_bRotate && NiQuaternion::Dot(rotate, m_kRotate) < 0.0f) {
            rotate = -rotate;
        }
        m_kRotate = m_kRotate + rotate * weight;
        m_bRotate = true;
    }
    if (transform.IsScaleValid()) {
        m_fScale += transform.GetScale() * weight;
        m_bScale = true;
    } else {
        m_fScaleTotal -= weight;
    }
}

NiQuatTransform NiTransformBlendSum::GetResult() const {
    NiQuatTransform result;
    if (m_bTranslate) {
        result.SetTranslate(m_kTranslate * (1.0f / m_fTranslateTotal));
    }
    if (m_bRotate) {
        NiQuaternion rotate = m_kRotate;
        // Normalising removes the total weight, so rotations need no divisor of their own.
        rotate.Normalize();
        result.SetRotate(rotate);
    }
    if (m_bScale) {
        result.SetScale(m_fScale / m_fScaleTotal);
    }
    return result;
}

bool NiBlendTransformInterpolator::UpdateTransform(float time, NiObjectNET* target,
                                                   NiQuatTransform& value) {
    m_fLastTime = time;
    if (m_ucInterpCount == 0) {
        return false;
    }
    if (m_ucInterpCount == 1) {
        const float single = SingleTime(time);
        if (single == NI_INVALID_FLOAT ||
            !m_pkSingleInterpolator->UpdateTransform(single, target, value)) {
            // Clears whatever the slot's interpolator may have written before it failed.
            value.MakeInvalid();
            return false;
        }
        return true;
    }
    ComputeNormalizedWeights();
    NiTransformBlendSum sum;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        if (!IsUsed(item)) {
            continue;
        }
        const float at = SlotTime(item, time);
        NiQuatTransform transform;
        if (at == NI_INVALID_FLOAT ||
            !item.m_spInterpolator->UpdateTransform(at, target, transform)) {
            sum.AddMissing(item.m_fNormalizedWeight);
            continue;
        }
        sum.Add(transform, item.m_fNormalizedWeight);
    }
    value = sum.GetResult();
    return !value.IsTransformInvalid();
}

NiObject* NiBlendTransformInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendTransformInterpolator;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiBlendTransformInterpolator::LoadBinary(NiStream& stream) {
    if (!NiBlendInterpolator::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() < NiStream::GetVersion(10, 1, 0, 110)) {
        NiQuatTransform unused;
        // The read moves the stream past the old transform, and its failure fails the whole load.
        return unused.LoadBinary(stream);
    }
    return true;
}

void NiBlendTransformInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendTransformInterpolator"));
}
