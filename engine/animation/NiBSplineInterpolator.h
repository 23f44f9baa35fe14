#pragma once
// Interpolators whose channels are uniform cubic B-splines instead of keys: time maps
// linearly onto the spline parameter, u = (time - start) / (end - start), clamped to
// [0, 1]. The control points live in a shared data object and are selected by a handle
// per channel (INVALID_HANDLE: no curve, the channel keeps its pose value); the basis
// object gives the control point count. B-spline interpolators are not cut into
// sequence copies.

#include "engine/animation/NiAnimValueStream.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiInterpolator.h"

#include <array>

class NiBSplineInterpolator : public NiInterpolator {
    NiDeclareRTTI;

public:
    static constexpr unsigned int INVALID_HANDLE = 65535;

    virtual unsigned short GetChannelCount() const = 0;
    // The basis's count for a channel with a curve (data present, handle set); else 0.
    virtual unsigned int GetControlPointCount(unsigned short channel) const;
    // 0 for a channel that does not exist.
    virtual unsigned int GetDimension(unsigned short channel) const = 0;
    // 3 for an existing channel.
    virtual unsigned int GetDegree(unsigned short channel) const;
    // No control points (the transform also needs a valid pose part); false past the
    // channels.
    virtual bool IsChannelPosed(unsigned short channel) const;
    virtual bool UsesCompactControlPoints() const { return false; }
    // Bytes of the channel's control points: 2 per compact value, 4 per float.
    virtual unsigned int GetAllocatedSize(unsigned short channel) const;
    // INVALID_HANDLE for a channel that does not exist; setting one is ignored.
    virtual unsigned int GetControlHandle(unsigned short channel) const = 0;
    virtual void SetControlHandle(unsigned int handle, unsigned short channel) = 0;

    NiBSplineData* GetData() const { return m_spData; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasisData; }
    void SetTimeRange(float start, float end) {
        m_fStartTime = start;
        m_fEndTime = end;
    }

    // (start, end); (0, 0) while they were never set.
    void GetActiveTimeRange(float& start, float& end) const override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiBSplineInterpolator() = default;
    NiBSplineInterpolator(NiBSplineData* data, NiBSplineBasisData* basis)
        : m_spData(data), m_spBasisData(basis) {}

    void CopyFieldsInto(NiBSplineInterpolator* clone, NiCloneContext& context) const;
    // The spline parameter of a time.
    float ParameterAt(float time) const {
        return (time - m_fStartTime) / (m_fEndTime - m_fStartTime);
    }
    // A channel's curve at u into `out`: compact when the class says so, with that
    // channel's offset and half range. False (out untouched) without a curve.
    bool EvaluateChannel(unsigned short channel, float u, float* out) const;
    // The de-quantisation of a compact channel; (0, 0) in the float classes.
    virtual void GetCompactRange(unsigned short, float& offset, float& halfRange) const {
        offset = 0.0f;
        halfRange = 0.0f;
    }

    float m_fStartTime = FLT_MAX;
    float m_fEndTime = -FLT_MAX;
    NiBSplineDataPtr m_spData;
    NiBSplineBasisDataPtr m_spBasisData;
};

NiSmartPointer(NiBSplineInterpolator);

// The compressed form of a B-spline interpolator class: its control points are compact
// values, and each channel has an offset and a half range (+FLT_MAX until set), which a
// file stores after the base class's fields, channel by channel. `Self` is the concrete
// class, which clones and names itself through this.
template <class Base, unsigned int Channels, class Self> class NiBSplineCompact : public Base {
public:
    using Base::Base;

    bool UsesCompactControlPoints() const override { return true; }
    // Ignored past the channels.
    void SetCompactRange(unsigned short channel, float offset, float halfRange) {
        if (channel < Channels) {
            m_kRanges[2 * channel] = offset;
            m_kRanges[2 * channel + 1] = halfRange;
        }
    }

    bool LoadBinary(NiStream& stream) override {
        bool ok = Base::LoadBinary(stream);
        for (float& value : m_kRanges) {
            ok = ok && NiLoadAnimValue(stream, value);
        }
        return ok;
    }
    bool SaveBinary(NiStream& stream) override {
        bool ok = Base::SaveBinary(stream);
        for (float value : m_kRanges) {
            ok = ok && NiSaveAnimValue(stream, value);
        }
        return ok;
    }
    bool EqualsObject(const NiObject* other) const override {
        return Base::EqualsObject(other) &&
               m_kRanges == static_cast<const NiBSplineCompact*>(other)->m_kRanges;
    }
    NiObject* MakeClone(NiCloneContext& context) override {
        auto* clone = new Self;
        Base::CopyFieldsInto(clone, context);
        clone->m_kRanges = m_kRanges;
        return clone;
    }
    void GetDebugStrings(NiDebugStringArray& strings) const override {
        Base::GetDebugStrings(strings);
        strings.push_back(NiMakeDebugHeader(Self::ms_RTTI.GetName()));
    }

protected:
    void GetCompactRange(unsigned short channel, float& offset, float& halfRange) const override {
        offset = channel < Channels ? m_kRanges[2 * channel] : 0.0f;
        halfRange = channel < Channels ? m_kRanges[2 * channel + 1] : 0.0f;
    }

private:
    static constexpr std::array<float, 2 * Channels> Unset() {
        std::array<float, 2 * Channels> ranges{};
        ranges.fill(FLT_MAX);
        return ranges;
    }

    // Offset and half range of each channel in turn.
    std::array<float, 2 * Channels> m_kRanges = Unset();
};
