#pragma once
// A colour with alpha at a time (the colour of colour extra data): from colour keys, or a
// constant pose colour when the interpolator holds no key data. The value field is both
// the pose and the last computed value, and that is what a save writes. A colour is
// invalid only when all four components hold the marker.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiInterpolator.h"

class NiColorInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // Invalid pose, no data.
    NiColorInterpolator() = default;
    explicit NiColorInterpolator(NiColorData* data) : m_spColorData(data) {}
    explicit NiColorInterpolator(const NiColorA& poseValue) : m_kColorValue(poseValue) {}
    static NiObject* CreateObject() { return new NiColorInterpolator; }

    const NiColorA& GetPoseValue() const { return m_kColorValue; }
    NiColorData* GetColorData() const { return m_spColorData; }
    void SetColorData(NiColorData* data);

    // Drops the key data and holds `value` from now on.
    void SetPoseValue(const NiColorA& value);

    bool UpdateColor(float time, NiObjectNET* target, NiColorA& value) override;
    bool IsColorValueSupported() const override { return true; }
    void Collapse() override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_COLOR; }
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    // True only without any key data and with a valid pose colour.
    bool IsChannelPosed(unsigned short channel) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiColorInterpolator* clone, NiCloneContext& context) const;

    NiColorA m_kColorValue = NiColorA::INVALID_COLOR;
    NiColorDataPtr m_spColorData;
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiColorInterpolator);
