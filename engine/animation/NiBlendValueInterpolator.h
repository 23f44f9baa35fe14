#pragma once
// What the blends of one plain value share (float, 3-vector, colour, quaternion, bool):
// the last blended value, which a file stores after the blend, and whether the last
// update (or the loaded value) gave one. `Self` is the concrete class, which clones and
// names itself through this.

#include "engine/animation/NiAnimValueStream.h"
#include "engine/animation/NiBlendInterpolator.h"

#include <string>

// Per value type: the invalid value, the debug label, and how the value is stored
// (specialised below for each blend's type).
template <class T> struct NiBlendValueTraits;

// The storage of the values every interpolator stores the same way.
template <class T> struct NiBlendValueStorage {
    static bool Load(NiStream& stream, T& value) { return NiLoadAnimValue(stream, value); }
    static bool Save(NiStream& stream, const T& value) { return NiSaveAnimValue(stream, value); }
    static std::string DebugString(const char* name, const T& value) {
        return NiAnimValueDebugString(name, value);
    }
};

template <class T, class Self> class NiBlendValueInterpolator : public NiBlendInterpolator {
public:
    using Traits = NiBlendValueTraits<T>;

    // The last blended value; the invalid value when there was none.
    const T& GetValue() const { return m_kValue; }
    bool IsValueValid() const { return m_bValidValue; }

    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new Self;
        CopyFieldsInto(clone, context);
        clone->m_kValue = m_kValue;
        clone->m_bValidValue = m_bValidValue;
        return clone;
    }
    bool LoadBinary(NiStream& stream) override {
        if (!NiBlendInterpolator::LoadBinary(stream) || !Traits::Load(stream, m_kValue)) {
            return false;
        }
        m_bValidValue = !(m_kValue == Traits::Invalid());
        return true;
    }
    bool SaveBinary(NiStream& stream) override {
        return NiBlendInterpolator::SaveBinary(stream) && Traits::Save(stream, m_kValue);
    }
    bool EqualsObject(const NiObject* other) const override {
        return NiBlendInterpolator::EqualsObject(other) &&
               m_kValue == static_cast<const NiBlendValueInterpolator*>(other)->m_kValue;
    }
    void GetDebugStrings(NiDebugStringArray& strings) const override {
        NiBlendInterpolator::GetDebugStrings(strings);
        strings.push_back(NiMakeDebugHeader(Self::ms_RTTI.GetName()));
        strings.push_back(Traits::DebugString(Traits::NAME, m_kValue));
    }

protected:
    NiBlendValueInterpolator() = default;
    NiBlendValueInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}

    // The update of the averaging blends (float, 3-vector, colour): the single slot's
    // value, else the weighted mean; the value becomes invalid when a slot was asked and
    // nothing came, and the output then receives the invalid value too. `evaluate`
    // (interpolator, time, value) asks one slot.
    template <class Evaluate> bool UpdateMean(float time, T& out, Evaluate evaluate) {
        T value = T();
        const BlendOutcome outcome = EvaluateValue(time, value, evaluate);
        if (outcome == BlendOutcome::Untouched) {
            return false;
        }
        m_bValidValue = outcome == BlendOutcome::Valid;
        m_kValue = m_bValidValue ? value : Traits::Invalid();
        out = m_kValue;
        return m_bValidValue;
    }

    T m_kValue = Traits::Invalid();
    bool m_bValidValue = false;
};

template <> struct NiBlendValueTraits<float> : NiBlendValueStorage<float> {
    static constexpr const char* NAME = "m_fFloatValue";
    static float Invalid() { return NI_INVALID_FLOAT; }
};

template <> struct NiBlendValueTraits<NiPoint3> : NiBlendValueStorage<NiPoint3> {
    static constexpr const char* NAME = "m_kPoint3Value";
    static const NiPoint3& Invalid() { return NiPoint3::INVALID_POINT; }
};

template <> struct NiBlendValueTraits<NiColorA> : NiBlendValueStorage<NiColorA> {
    static constexpr const char* NAME = "m_kColorValue";
    static const NiColorA& Invalid() { return NiColorA::INVALID_COLOR; }
};

template <> struct NiBlendValueTraits<NiQuaternion> : NiBlendValueStorage<NiQuaternion> {
    static constexpr const char* NAME = "m_kQuaternionValue";
    static const NiQuaternion& Invalid() { return NiQuaternion::INVALID_QUATERNION; }
};

// The bool byte: 0, 1 or NiInterpolator::INVALID_BOOL.
template <> struct NiBlendValueTraits<unsigned char> {
    static constexpr const char* NAME = "m_bBoolValue";
    static unsigned char Invalid() { return NiInterpolator::INVALID_BOOL; }
    // Any other non-zero byte reads as true, as a key's byte does.
    static bool Load(NiStream& stream, unsigned char& value);
    static bool Save(NiStream& stream, unsigned char value);
    static std::string DebugString(const char* name, unsigned char value);
};
