#pragma once
// What the one-channel B-spline interpolators share (float, 3-vector, colour): one curve
// of T's dimension selected by one handle, and a value that is the pose without a curve
// and holds the result of every update. Their updates always answer true. `Self` is the
// concrete class, which clones and names itself through this.

#include "engine/animation/NiBSplineInterpolator.h"

// T's dimension, a value of T from the floats of one control point, and T's debug lines.
template <class T> struct NiBSplineValueTraits;

template <class T, class Self> class NiBSplineValueInterpolator : public NiBSplineInterpolator {
public:
    using Traits = NiBSplineValueTraits<T>;

    const T& GetPoseValue() const { return m_kValue; }
    void SetPoseValue(const T& value) { m_kValue = value; }

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetDimension(unsigned short channel) const override {
        return channel == 0 ? Traits::DIMENSION : 0;
    }
    unsigned int GetControlHandle(unsigned short channel) const override {
        return channel == 0 ? m_uiHandle : INVALID_HANDLE;
    }
    void SetControlHandle(unsigned int handle, unsigned short channel) override {
        if (channel == 0) {
            m_uiHandle = handle;
        }
    }

    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new Self;
        CopyFieldsInto(clone, context);
        return clone;
    }
    // The base fields, the value, the handle.
    bool LoadBinary(NiStream& stream) override {
        return NiBSplineInterpolator::LoadBinary(stream) && NiLoadAnimValue(stream, m_kValue) &&
               NiLoadAnimValue(stream, m_uiHandle);
    }
    bool SaveBinary(NiStream& stream) override {
        return NiBSplineInterpolator::SaveBinary(stream) && NiSaveAnimValue(stream, m_kValue) &&
               NiSaveAnimValue(stream, m_uiHandle);
    }
    bool EqualsObject(const NiObject* other) const override {
        if (!NiBSplineInterpolator::EqualsObject(other)) {
            return false;
        }
        const auto* interp = static_cast<const NiBSplineValueInterpolator*>(other);
        return m_kValue == interp->m_kValue && m_uiHandle == interp->m_uiHandle;
    }
    void GetDebugStrings(NiDebugStringArray& strings) const override {
        NiBSplineInterpolator::GetDebugStrings(strings);
        strings.push_back(NiMakeDebugHeader(Self::ms_RTTI.GetName()));
        Traits::AddDebugStrings(strings, m_kValue, m_uiHandle);
    }

protected:
    NiBSplineValueInterpolator() = default;
    NiBSplineValueInterpolator(NiBSplineData* data, unsigned int handle, NiBSplineBasisData* basis)
        : NiBSplineInterpolator(data, basis), m_uiHandle(handle) {}

    // The curve's value at `time`, or the value kept, into `out`.
    bool UpdateValue(float time, T& out) {
        if (time != m_fLastTime) {
            float values[4];
            if (EvaluateChannel(0, ParameterAt(time), values)) {
                m_kValue = Traits::FromFloats(values);
            }
            m_fLastTime = time;
        }
        out = m_kValue;
        return true;
    }
    void CopyFieldsInto(NiBSplineValueInterpolator* clone, NiCloneContext& context) const {
        NiBSplineInterpolator::CopyFieldsInto(clone, context);
        clone->m_kValue = m_kValue;
        clone->m_uiHandle = m_uiHandle;
    }

    T m_kValue = T();
    unsigned int m_uiHandle = INVALID_HANDLE;
};

template <> struct NiBSplineValueTraits<float> {
    static constexpr unsigned int DIMENSION = 1;
    static float FromFloats(const float* values) { return values[0]; }
    static void AddDebugStrings(NiDebugStringArray& strings, float value, unsigned int handle) {
        strings.push_back(NiAnimValueDebugString("m_fFloatValue", value));
        strings.push_back(NiMakeDebugUInt("m_kFloatCPHandle", handle));
    }
};

template <> struct NiBSplineValueTraits<NiPoint3> {
    static constexpr unsigned int DIMENSION = 3;
    static NiPoint3 FromFloats(const float* values) {
        return NiPoint3(values[0], values[1], values[2]);
    }
    static void AddDebugStrings(NiDebugStringArray& strings, const NiPoint3&, unsigned int handle) {
        strings.push_back(NiMakeDebugUInt("m_kPoint3CPHandle", handle));
    }
};

template <> struct NiBSplineValueTraits<NiColorA> {
    static constexpr unsigned int DIMENSION = 4;
    static NiColorA FromFloats(const float* values) {
        return NiColorA(values[0], values[1], values[2], values[3]);
    }
    static void AddDebugStrings(NiDebugStringArray& strings, const NiColorA&, unsigned int handle) {
        strings.push_back(NiMakeDebugUInt("m_kColorACPHandle", handle));
    }
};
