#pragma once
// A 3-vector at a time (a position, or a colour without alpha): from position keys, or a
// constant pose value when the interpolator holds no key data. The value field is both
// the pose and the last computed value, and that is what a save writes. A point is
// invalid only when all three components hold the marker.

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiPosData.h"

class NiPoint3Interpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // Invalid pose, no data.
    NiPoint3Interpolator() = default;
    explicit NiPoint3Interpolator(NiPosData* data) : m_spPoint3Data(data) {}
    explicit NiPoint3Interpolator(const NiPoint3& poseValue) : m_kPoint3Value(poseValue) {}
    static NiObject* CreateObject() { return new NiPoint3Interpolator; }

    const NiPoint3& GetPoseValue() const { return m_kPoint3Value; }
    NiPosData* GetPoint3Data() const { return m_spPoint3Data; }
    void SetPoint3Data(NiPosData* data);

    // Drops the key data and holds `value` from now on.
    void SetPoseValue(const NiPoint3& value);
    // Installs keys in the data (made when missing) without freeing the data's former
    // array: its new owner took it. A count of 0 empties the data.
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool IsPoint3ValueSupported() const override { return true; }
    void Collapse() override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_POS; }
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    // True only without any key data and with a valid pose value.
    bool IsChannelPosed(unsigned short channel) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiPoint3Interpolator* clone, NiCloneContext& context) const;

    NiPoint3 m_kPoint3Value = NiPoint3::INVALID_POINT;
    NiPosDataPtr m_spPoint3Data;
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiPoint3Interpolator);
