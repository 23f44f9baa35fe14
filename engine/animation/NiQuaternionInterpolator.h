#pragma once
// A rotation at a time: from rotation keys (quaternion or Euler), or a constant pose
// rotation when the interpolator holds no key data. The value field is both the pose and
// the last computed value, and that is what a save writes. A quaternion is invalid only
// when all four components hold the marker.

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiRotData.h"

class NiQuaternionInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // Invalid pose, no data.
    NiQuaternionInterpolator() = default;
    explicit NiQuaternionInterpolator(NiRotData* data) : m_spQuaternionData(data) {}
    explicit NiQuaternionInterpolator(const NiQuaternion& poseValue)
        : m_kQuaternionValue(poseValue) {}
    static NiObject* CreateObject() { return new NiQuaternionInterpolator; }

    const NiQuaternion& GetPoseValue() const { return m_kQuaternionValue; }
    NiRotData* GetQuaternionData() const { return m_spQuaternionData; }
    void SetQuaternionData(NiRotData* data);

    // Drops the key data and holds `value` from now on.
    void SetPoseValue(const NiQuaternion& value);

    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool IsQuaternionValueSupported() const override { return true; }
    void Collapse() override;
    // From the first to the last key; over the axes with keys for an Euler curve; (0, 0)
    // without keys.
    void GetActiveTimeRange(float& start, float& end) const override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_ROT; }
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    // True only without any key data and with a valid pose rotation.
    bool IsChannelPosed(unsigned short channel) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiQuaternionInterpolator* clone, NiCloneContext& context) const;

    NiQuaternion m_kQuaternionValue = NiQuaternion::INVALID_QUATERNION;
    NiRotDataPtr m_spQuaternionData;
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiQuaternionInterpolator);
