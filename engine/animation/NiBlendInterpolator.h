#pragma once
// A blend interpolator mixes the values of several interpolators of one kind by weight,
// priority and ease factor. Each playing sequence owns one slot (an item); slot indexes
// stay valid until the slot is removed, and the array grows by ARRAY_GROW_BY slots.
//
// Only the slots of the highest and the next highest priority contribute: the highest
// with the largest ease factor among them (h), the next highest with 1 - h, each slot in
// proportion to weight * ease, and the shares sum to 1. Shares below the weight threshold
// are dropped and the rest scaled back to 1; with only-highest-weight the heaviest slot
// takes everything. Shares are recomputed lazily after a change.
//
// With one occupied slot its interpolator is evaluated directly (weights ignored). A
// manager-controlled blend (driven by a controller sequence) evaluates each slot at the
// slot's own update time instead of the time of the update; a slot whose time is unset
// (-FLT_MAX) contributes nothing.

#include "engine/animation/NiInterpolator.h"

#include <climits>
#include <memory>
#include <type_traits>

class NiBlendInterpItem {
public:
    // The fresh state: no interpolator, weights, priority and ease 0, time unset.
    void ClearValues();

    NiInterpolatorPtr m_spInterpolator; // null marks a free slot
    float m_fWeight = 0.0f;
    float m_fNormalizedWeight = 0.0f;
    signed char m_cPriority = 0;
    float m_fEaseSpinner = 0.0f;
    float m_fUpdateTime = NI_INVALID_FLOAT;
};

class NiBlendInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    // The slot index that names no slot (also the failure of AddInterpItem).
    static constexpr unsigned char INVALID_INDEX = 255;
    // Slots added when the array is full.
    static constexpr unsigned char ARRAY_GROW_BY = 2;
    static constexpr signed char NO_PRIORITY = SCHAR_MIN;

    // Flag bits.
    static constexpr unsigned char MANAGER_CONTROLLED_MASK = 0x01;
    static constexpr unsigned char ONLY_USE_HIGHEST_WEIGHT_MASK = 0x02;
    static constexpr unsigned char COMPUTE_NORMALIZED_WEIGHTS_MASK = 0x04;

    // Fills the first free slot (growing the array when none is free) and returns its
    // index; INVALID_INDEX, with nothing changed, for a null interpolator or when the
    // array cannot grow.
    virtual unsigned char AddInterpItem(NiInterpolator* interpolator, float weight,
                                        signed char priority, float easeSpinner);
    // Empties a slot and hands its interpolator back; null for a free or missing slot.
    virtual NiInterpolatorPtr RemoveInterpItem(unsigned char index);
    // Whether an interpolator yields this blend's kind of value.
    virtual bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const = 0;
    // Adds ARRAY_GROW_BY free slots after the existing ones (fewer up to 255 slots);
    // false at 255 slots.
    virtual bool GrowInterpArray();

    // Recomputes the slots' shares when a change asked for it.
    void ComputeNormalizedWeights();
    // The first slot whose share is above 0 and above every earlier one; the single slot
    // when exactly one is occupied; INVALID_INDEX when none qualifies.
    unsigned char GetHighestWeightIndex() const;

    unsigned char GetArraySize() const { return m_ucArraySize; }
    unsigned char GetInterpCount() const { return m_ucInterpCount; }
    unsigned char GetSingleIdx() const { return m_ucSingleIdx; }
    NiInterpolator* GetSingleInterpolator() const { return m_pkSingleInterpolator; }
    signed char GetHighestPriority() const { return m_cHighPriority; }
    signed char GetNextHighestPriority() const { return m_cNextHighPriority; }

    bool GetManagerControlled() const { return (m_uFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool on) { SetFlag(MANAGER_CONTROLLED_MASK, on); }
    bool GetOnlyUseHighestWeight() const { return (m_uFlags & ONLY_USE_HIGHEST_WEIGHT_MASK) != 0; }
    void SetOnlyUseHighestWeight(bool on);
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float threshold);

    // The slot's values; a missing slot reads as a fresh one and ignores writes. Changing
    // a weight or an ease factor marks the shares for recomputation.
    NiInterpolator* GetInterpolator(unsigned char index) const;
    float GetWeight(unsigned char index) const;
    void SetWeight(unsigned char index, float weight);
    float GetEaseSpinner(unsigned char index) const;
    void SetEaseSpinner(unsigned char index, float easeSpinner);
    signed char GetPriority(unsigned char index) const;
    float GetNormalizedWeight(unsigned char index) const;
    float GetTime(unsigned char index) const;
    void SetTime(unsigned char index, float time);
    // The update time of the only occupied slot while there is one.
    float GetSingleTime() const { return m_fSingleTime; }
    void SetSingleTime(float time) { m_fSingleTime = time; }

    // Forwarded to the single interpolator, else to every occupied slot's.
    void Collapse() override;
    void GuaranteeTimeRange(float start, float end) override;

    NiObject* MakeClone(NiCloneContext& context) override = 0;
    void AppendHeldInterpolators(std::vector<NiInterpolator*>& held) const override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void FinishClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiBlendInterpolator() = default;
    NiBlendInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize);

    void CopyFieldsInto(NiBlendInterpolator* clone, NiCloneContext& context) const;

    // Marks the shares and the cached priority sums for recomputation.
    void InvalidateWeights();
    void SetFlag(unsigned char mask, bool on);
    // The time a slot is evaluated at: its own update time when manager controlled.
    float SlotTime(const NiBlendInterpItem& item, float time) const {
        return GetManagerControlled() ? item.m_fUpdateTime : time;
    }
    float SingleTime(float time) const { return GetManagerControlled() ? m_fSingleTime : time; }
    // A slot that takes part in a blend: an interpolator and a share above 0.
    static bool IsUsed(const NiBlendInterpItem& item) {
        return item.m_spInterpolator && item.m_fNormalizedWeight > 0.0f;
    }

    // The weighted mean of the slots' values for the value blends (float, 3-vector,
    // colour): `evaluate` (interpolator, time, value) gives a slot's value or false. The
    // weights of failing slots leave the divisor. False when no slot gave a value.
    template <class T, class Evaluate> bool BlendValues(float time, T& result, Evaluate evaluate);
    // What an update of a value blend produced: nothing to say (no slot, or the single
    // slot's time unset: the output stays as it was), no value, or a value.
    enum class BlendOutcome { Untouched, Failed, Valid };
    // The single slot's value, else the weighted mean of the used slots.
    template <class T, class Evaluate>
    BlendOutcome EvaluateValue(float time, T& value, Evaluate evaluate);

    unsigned char m_uFlags = 0;
    unsigned char m_ucArraySize = 0;
    unsigned char m_ucInterpCount = 0;
    unsigned char m_ucSingleIdx = INVALID_INDEX;
    signed char m_cHighPriority = NO_PRIORITY;
    signed char m_cNextHighPriority = NO_PRIORITY;
    std::unique_ptr<NiBlendInterpItem[]> m_pkInterpArray;
    // The interpolator of the single occupied slot (that slot holds the reference).
    NiInterpolator* m_pkSingleInterpolator = nullptr;
    float m_fWeightThreshold = 0.0f;
    float m_fSingleTime = NI_INVALID_FLOAT;
    float m_fHighSumOfWeights = NI_INVALID_FLOAT;
    float m_fNextHighSumOfWeights = NI_INVALID_FLOAT;
    float m_fHighEaseSpinner = NI_INVALID_FLOAT;

private:
    void ComputeTwoItemWeights();
    // Raises the two priority levels for a slot of `priority`.
    void AddPriority(signed char priority);
    // Both levels from the occupied slots.
    void RecomputePriorities();
    // Recounts the occupied slots and sets the single slot from them.
    void RefreshSingle();
    bool IsValidIndex(unsigned char index) const { return index < m_ucArraySize; }
};

NiSmartPointer(NiBlendInterpolator);

template <class T, class Evaluate>
bool NiBlendInterpolator::BlendValues(float time, T& result, Evaluate evaluate) {
    T sum = T();
    float total = 1.0f;
    bool valid = false;
    for (unsigned char i = 0; i < m_ucArraySize; ++i) {
        const NiBlendInterpItem& item = m_pkInterpArray[i];
        if (!IsUsed(item)) {
            continue;
        }
        const float slotTime = SlotTime(item, time);
        T value = T();
        if (slotTime == NI_INVALID_FLOAT ||
            !evaluate(item.m_spInterpolator.Get(), slotTime, value)) {
            total -= item.m_fNormalizedWeight;
            continue;
        }
        sum += value * item.m_fNormalizedWeight;
        valid = true;
    }
    if (valid) {
        if constexpr (std::is_same_v<T, float>) {
            result = sum / total;
        } else {
            result = sum * (1.0f / total);
        }
    }
    return valid;
}

template <class T, class Evaluate>
NiBlendInterpolator::BlendOutcome NiBlendInterpolator::EvaluateValue(float time, T& value,
                                                                     Evaluate evaluate) {
    m_fLastTime = time;
    bool valid = false;
    if (m_ucInterpCount == 0) {
        return BlendOutcome::Untouched;
    }
    if (m_ucInterpCount == 1) {
        const float single = SingleTime(time);
        if (single == NI_INVALID_FLOAT) {
            return BlendOutcome::Untouched;
        }
        valid = evaluate(m_pkSingleInterpolator, single, value);
    } else {
        ComputeNormalizedWeights();
        valid = BlendValues(time, value, evaluate);
    }
    return valid ? BlendOutcome::Valid : BlendOutcome::Failed;
}
