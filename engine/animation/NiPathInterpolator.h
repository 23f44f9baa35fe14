#pragma once
// Moves an object along a path (see NiPathCurve): yields the translation and, when
// following, the rotation of a transform for a transform controller or a sequence. The
// scale is never touched. Asked twice at the same time it answers the values it kept.

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiPathCurve.h"

class NiPathInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    NiPathInterpolator() = default;
    NiPathInterpolator(NiPosData* pathData, NiFloatData* percentData);
    ~NiPathInterpolator() override;
    static NiObject* CreateObject() { return new NiPathInterpolator; }

    NiPathCurve& GetPath() { return m_kPath; }
    const NiPathCurve& GetPath() const { return m_kPath; }

    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    // The span of the percentage keys; (0, 0) without them.
    void GetActiveTimeRange(float& start, float& end) const override;
    // Boundary keys go into the percentage data only.
    void GuaranteeTimeRange(float start, float end) override;
    // A clone whose percentage data keeps the range (the path data is shared).
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    // Channel 0 the path, channel 1 the percentages.
    unsigned short GetChannelCount() const override { return 2; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short channel) const override;
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    bool IsChannelPosed(unsigned short) const override { return false; }

    NiObject* MakeClone(NiCloneContext& context) override;
    // Flags, bank direction, maximum bank angle, smoothing, follow axis, then the links
    // of the path and percentage data.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiPathCurve m_kPath;
    NiQuaternion m_kRotation = NiQuaternion(NI_INVALID_FLOAT, NI_INVALID_FLOAT, NI_INVALID_FLOAT,
                                            NI_INVALID_FLOAT);
    NiPoint3 m_kPosition = NiPoint3(NI_INVALID_FLOAT, NI_INVALID_FLOAT, NI_INVALID_FLOAT);
};

NiSmartPointer(NiPathInterpolator);
