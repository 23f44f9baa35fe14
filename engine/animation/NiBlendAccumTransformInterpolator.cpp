/*
 * Blends transform interpolators while accumulating their motion, so that looping animations carry
 * their target onward instead of jumping back at each wrap. With one interpolator, the accumulated
 * transform is a base onto which the current value is composed; with several, it is the output
 * itself, and each update adds the slots' weighted motion to it. Adding and removing items
 * converts between these two meanings and requests a re-base through m_bReset. A record per slot
 * remembers the last time, value, motion and reference frame, so the record array must stay
 * parallel to the slot array.
 */
#include "engine/animation/NiBlendAccumTransformInterpolator.h"

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiBlendAccumTransformInterpolator, NiBlendInterpolator);

namespace {

// Stands for "no motion" in a record and is the starting point of the first blend.
const NiQuatTransform kAccumIdentity(NiPoint3::ZERO, NiQuaternion::IDENTITY, 1.0f);

// The interpolator's transform at a time; every component invalid when it has none.
NiQuatTransform AccumEvaluate(NiInterpolator* interp, float time, NiObjectNET* target) {
    NiQuatTransform value;
    // A failed update may still have written to the value, so it is invalidated explicitly. The
    // interpolator must not be null.
    if (!interp->UpdateTransform(time, target, value)) {
        value.MakeInvalid();
    }
    return value;
}

// B applied after the inverse of A's components: the motion from A to B.
NiQuatTransform AccumMotion(const NiQuatTransform& from, const NiQuatTransform& to,
                            const NiMatrix3& frame) {
    NiQuatTransform inverse;
    from.InvertComponents(inverse);
    NiQuatTransform motion;
    inverse.AddComponents(to, motion);
    // Only the translation is turned by the frame: with a frame rotated 90 degrees about z, a
    // motion of (3, 0, 0) ends up along the y axis. Rotation and scale pass through unchanged.
    if (motion.IsTranslateValid()) {
        motion.SetTranslate(frame * motion.GetTranslate());
    }
    return motion;
}

} // namespace

// The invalid last value makes UpdateRecord take a new baseline, and the invalid delta makes the
// single path measure the cycle's motion again.
void NiBlendAccumItem::ClearValues() {
    m_fLastTime = NI_INVALID_FLOAT;
    m_kLastValue.MakeInvalid();
    m_kDeltaValue.MakeInvalid();
    m_kRefFrame = NiMatrix3::IDENTITY;
}

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator(bool managerControlled,
                                                                     float weightThreshold,
                                                                     unsigned char arraySize)
    : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {
    // An empty blend has no record array until GrowInterpArray creates one.
    if (arraySize) {
        m_pkAccumArray.reset(new NiBlendAccumItem[arraySize]);
    }
}

unsigned char NiBlendAccumTransformInterpolator::AddInterpItem(NiInterpolator* interpolator,
                                                               float weight, signed char priority,
                                                               float easeSpinner) {
    // Saved before the base call, because adding an item can change m_ucSingleIdx.
    const unsigned char previousSingle = m_ucSingleIdx;
    const unsigned char index =
        NiBlendInterpolator::AddInterpItem(interpolator, weight, priority, easeSpinner);
    if (index == INVALID_INDEX) {
        return INVALID_INDEX;
    }
    // The slot may have been used before, so whatever its former interpolator left behind is
    // dropped.
    m_pkAccumArray[index].ClearValues();
    if (m_ucInterpCount == 1) {
        // The next update re-bases, so that the output continues from the accumulated transform
        // rather than jumping to the new interpolator's own position.
        m_bReset = true;
    } else if (m_ucInterpCount == 2 && previousSingle != INVALID_INDEX) {
        // Leaving the single state: its current value becomes part of the accumulation.
        NiBlendAccumItem& single = m_pkAccumArray[previousSingle];
        if (!m_kAccumulatedTransform.IsTransformInvalid() &&
            !single.m_kLastValue.IsTransformInvalid()) {
            // Turns the base into the output: with a base at x = 10 and a last value at x = 3,
            // unrotated and unscaled, the accumulated transform becomes x = 13. It is operand and
            // output at once here, which Compose has to support.
            m_kAccumulatedTransform.Compose(single.m_kLastValue, m_kAccumulatedTransform);
        }
        single.ClearValues();
    }
    return index;
}

NiInterpolatorPtr NiBlendAccumTransformInterpolator::RemoveInterpItem(unsigned char index) {
    // This must run before the base removes the item, while the count and single index still
    // describe it. Folding in the last value keeps the final output in the accumulated transform
    // once no item is left.
    if (m_ucInterpCount == 1 && index == m_ucSingleIdx) {
        const NiQuatTransform& value = m_pkAccumArray[index].m_kLastValue;
        if (!m_kAccumulatedTransform.IsTransformInvalid() && !value.IsTransformInvalid()) {
            m_kAccumulatedTransform.Compose(value, m_kAccumulatedTransform);
        }
    }
    NiInterpolatorPtr removed = NiBlendInterpolator::RemoveInterpItem(index);
    // Dropping from several items to one changes the accumulated transform's meaning from output
    // to base. The reset makes the next update do that conversion, and the cleared record makes it
    // evaluate afresh. Nothing is reset when no item was removed.
    if (m_ucInterpCount == 1 && removed) {
        m_bReset = true;
        m_pkAccumArray[m_ucSingleIdx].ClearValues();
    }
    return removed;
}

bool NiBlendAccumTransformInterpolator::GrowInterpArray() {
    // Read before the base call, which updates m_ucArraySize; only this many old records exist to
    // copy.
    const unsigned char oldSize = m_ucArraySize;
    if (!NiBlendInterpolator::GrowInterpArray()) {
        return false;
    }
    std::unique_ptr<NiBlendAccumItem[]> grown(new NiBlendAccumItem[m_ucArraySize]);
    for (unsigned char i = 0; i < oldSize; ++i) {
        grown[i] = m_pkAccumArray[i];
    }
    m_pkAccumArray = std::move(grown);
    return true;
}

// Gives the rotation from the interpolator's own space to the accumulated one, by undoing the
// value's rotation and then applying the accumulated rotation. About one axis, an accumulated 90
// degrees and an own 30 give a frame of 60. An invalid rotation counts as identity.
NiMatrix3 NiBlendAccumTransformInterpolator::FrameFor(const NiQuatTransform& value) const {
    const NiQuaternion accumulated = m_kAccumulatedTransform.IsRotateValid()
                                         ? m_kAccumulatedTransform.GetRotate()
                                         : NiQuaternion::IDENTITY;
    const NiQuaternion own =
        value.IsRotateValid() ? value.GetRotate().Conjugate() : NiQuaternion::IDENTITY;
    NiMatrix3 frame;
    (accumulated * own).ToRotation(frame);
    return frame;
}

void NiBlendAccumTransformInterpolator::UpdateRecord(NiInterpolator* interp,
                                                     NiBlendAccumItem& record, float time,
                                                     NiObjectNET* target) {
    // No time has passed, so the motion is set to identity; keeping the former delta would add the
    // same motion again.
    if (!interp || time == record.m_fLastTime) {
        record.m_kDeltaValue = kAccumIdentity;
        record.m_fLastTime = time;
        return;
    }
    // Takes the present value as the baseline, so on the forward path below the first delta is no
    // motion. The first record to get here clears the flag; a record with an invalid last value
    // takes a new baseline regardless of it.
    if (m_bReset || record.m_kLastValue.IsTransformInvalid()) {
        m_bReset = false;
        record.m_kLastValue = AccumEvaluate(interp, time, target);
        record.m_kRefFrame = FrameFor(record.m_kLastValue);
    }
    const NiQuatTransform current = AccumEvaluate(interp, time, target);
    if (record.m_fLastTime <= time) {
        record.m_kDeltaValue = AccumMotion(record.m_kLastValue, current, record.m_kRefFrame);
    } else {
        // The animation wrapped: the motion to the end of the cycle, then the motion
        // from its start to now, each in the frame it happened in.
        float start = 0.0f;
        float end = 0.0f;
        interp->GetActiveTimeRange(start, end);
        const NiQuatTransform last = AccumEvaluate(interp, end, target);
        const NiQuatTransform first = AccumEvaluate(interp, start, target);
        // With x running from 0 to 10 over a cycle, a last value of 9 and a current one of 1.5,
        // the two parts are 1 and 1.5. The delta is 2.5, where a plain difference would give -7.5.
        const NiQuatTransform toEnd = AccumMotion(record.m_kLastValue, last, record.m_kRefFrame);
        // The frame is renewed from the cycle's first value, because the animation's own rotation
        // restarts there. Later updates in this cycle keep using it.
        record.m_kRefFrame = FrameFor(first);
        const NiQuatTransform fromStart = AccumMotion(first, current, record.m_kRefFrame);
        toEnd.AddComponents(fromStart, record.m_kDeltaValue);
    }
    record.m_fLastTime = time;
    record.m_kLastValue = current;
}

// Each path returns false without writing the output when it has no valid transform to give. The
// single path composes base and value; the other sums the motion of the weighted slots.
bool NiBlendAccumTransformInterpolator::UpdateTransform(float time, NiObjectNET* target,
                                                        NiQuatTransform& value) {
    m_fLastTime = time;
    if (m_ucInterpCount == 0) {
        return false;
    }
    if (m_ucInterpCount == 1) {
        const float at = SingleTime(time);
        if (at == NI_INVALID_FLOAT) {
            return false;
        }
        NiBlendAccumItem& record = m_pkAccumArray[m_ucSingleIdx];
        NiInterpolator* interp = m_pkSingleInterpolator;
        // At an unchanged time the stored last value is used again without evaluating the
        // interpolator.
        if (at != record.m_fLastTime) {
            if (at < record.m_fLastTime) {
                // The animation wrapped: add one whole cycle's motion, measured once.
                if (record.m_kDeltaValue.IsTransformInvalid()) {
                    float start = 0.0f;
                    float end = 0.0f;
                    interp->GetActiveTimeRange(start, end);
                    const NiQuatTransform first = AccumEvaluate(interp, start, target);
                    const NiQuatTransform last = AccumEvaluate(interp, end, target);
                    NiQuatTransform inverse;
                    first.Invert(inverse);
                    // Composing the last value with the inverse of the first makes the wrap
                    // seamless: base * (last * inverse(first)) * first equals base * last, the
                    // output at the end of the cycle.
                    last.Compose(inverse, record.m_kDeltaValue);
                }
                if (!m_kAccumulatedTransform.IsTransformInvalid()) {
                    m_kAccumulatedTransform.Compose(record.m_kDeltaValue, m_kAccumulatedTransform);
                }
            }
            record.m_kLastValue = AccumEvaluate(interp, at, target);
        }
        record.m_fLastTime = at;
        if (m_bReset || m_kAccumulatedTransform.IsTransformInvalid()) {
            // Re-base: the accumulated transform continues from where the output was.
            NiQuatTransform rebase;
            // The inverse cancels the current value, so the output composed below equals the
            // former accumulated transform. With that at x = 13 and a value at x = 4, the base
            // becomes 9 and the output is 13 again. Without a former transform the output starts
            // at identity.
            record.m_kLastValue.Invert(rebase);
            if (!m_kAccumulatedTransform.IsTransformInvalid()) {
                m_kAccumulatedTransform.Compose(rebase, rebase);
            }
            m_kAccumulatedTransform = rebase;
            m_bReset = false;
        }
        if (m_kAccumulatedTransform.IsTransformInvalid()) {
            return false;
        }
        m_kAccumulatedTransform.Compose(record.m_kLastValue, value);
        return true;
    }

    // Both loops below read the normalized weights, so these have to be computed first.
    ComputeNormalizedWeights();
    // All records are updated before the accumulated transform changes, because FrameFor reads it
    // and every slot must see the same state.
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        const float at = SlotTime(item, time);
        if (item.m_spInterpolator && item.m_fNormalizedWeight != 0.0f && at != NI_INVALID_FLOAT) {
            UpdateRecord(item.m_spInterpolator, m_pkAccumArray[i], at, target);
        }
    }
    // The first blend sets the accumulated transform from the slots' values; later ones
    // add the slots' motion.
    const bool fromValues = m_kAccumulatedTransform.IsTransformInvalid();
    if (fromValues) {
        m_kAccumulatedTransform = kAccumIdentity;
    }
    NiTransformBlendSum sum;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        if (!IsUsed(item)) {
            continue;
        }
        if (SlotTime(item, time) == NI_INVALID_FLOAT) {
            // A slot without a usable time has no motion to give, but its weight is still reported
            // to the sum.
            sum.AddMissing(item.m_fNormalizedWeight);
            continue;
        }
        const NiBlendAccumItem& record = m_pkAccumArray[i];
        sum.Add(fromValues ? record.m_kLastValue : record.m_kDeltaValue, item.m_fNormalizedWeight);
    }
    const NiQuatTransform blended = sum.GetResult();
    if (blended.IsTransformInvalid()) {
        return false;
    }
    // The translations were already turned into the accumulated space by their reference frames,
    // so the blend is added by components instead of composed, which would rotate it a second
    // time.
    m_kAccumulatedTransform.AddComponents(blended, m_kAccumulatedTransform);
    if (m_kAccumulatedTransform.IsTransformInvalid()) {
        return false;
    }
    value = m_kAccumulatedTransform;
    return true;
}

bool NiBlendAccumTransformInterpolator::GetAccumulatedTransform(NiQuatTransform& transform) const {
    if (m_kAccumulatedTransform.IsTransformInvalid()) {
        return false;
    }
    // A single item's accumulated transform is only the base, so the value from the last update is
    // composed onto it. Nothing is evaluated here, and on failure the output is left untouched.
    if (m_ucInterpCount == 1) {
        m_kAccumulatedTransform.Compose(m_pkAccumArray[m_ucSingleIdx].m_kLastValue, transform);
    } else {
        transform = m_kAccumulatedTransform;
    }
    return true;
}

NiObject* NiBlendAccumTransformInterpolator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBlendAccumTransformInterpolator;
    CopyFieldsInto(clone, context);
    // The clone gets its own records, so the two objects accumulate independently from here on.
    clone->m_pkAccumArray.reset(m_ucArraySize ? new NiBlendAccumItem[m_ucArraySize] : nullptr);
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        clone->m_pkAccumArray[i] = m_pkAccumArray[i];
    }
    clone->m_kAccumulatedTransform = m_kAccumulatedTransform;
    return clone;
}

bool NiBlendAccumTransformInterpolator::LoadBinary(NiStream& stream) {
    // One record per slot, even when the blend part failed.
    const bool blendRead = NiBlendInterpolator::LoadBinary(stream);
    // Allocated before the failure check, so the array matches m_ucArraySize even in an object
    // that was only partly read.
    m_pkAccumArray.reset(m_ucArraySize ? new NiBlendAccumItem[m_ucArraySize] : nullptr);
    if (!blendRead) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        NiBlendAccumItem& record = m_pkAccumArray[i];
        // A record's last time is not in the file; only its value, delta and frame are, in this
        // order, which SaveBinary must match.
        if (!record.m_kLastValue.LoadBinary(stream) || !record.m_kDeltaValue.LoadBinary(stream) ||
            !record.m_kRefFrame.LoadBinary(in)) {
            return false;
        }
    }
    return m_kAccumulatedTransform.LoadBinary(stream);
}

bool NiBlendAccumTransformInterpolator::SaveBinary(NiStream& stream) {
    if (!NiBlendInterpolator::SaveBinary(stream)) {
        return false;
    }
    NiBinaryStream& out = *stream.GetOutputStream();
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        NiBlendAccumItem& record = m_pkAccumArray[i];
        if (!record.m_kLastValue.SaveBinary(stream) || !record.m_kDeltaValue.SaveBinary(stream) ||
            !record.m_kRefFrame.SaveBinary(out)) {
            return false;
        }
    }
    return m_kAccumulatedTransform.SaveBinary(stream);
}

// Only the accumulated transform is compared on top of the base; differing slot records do not
// make two objects unequal.
bool NiBlendAccumTransformInterpolator::EqualsObject(const NiObject* other) const {
    return NiBlendInterpolator::EqualsObject(other) &&
           m_kAccumulatedTransform == static_cast<const NiBlendAccumTransformInterpolator*>(other)
                                          ->m_kAccumulatedTransform;
}

void NiBlendAccumTransformInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBlendInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBlendAccumTransformInterpolator"));
    m_kAccumulatedTransform.GetDebugStrings(strings);
}
