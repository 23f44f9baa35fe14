#pragma once
// A float at a time (alpha, a texture transform member, a flip frame, a morph weight, an
// extra-data value, a look-at roll or scale): from float keys, or a constant pose value
// when the interpolator holds no key data. The value field is both the pose and the
// last computed value, and that is what a save writes.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiInterpolator.h"

class NiFloatInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // Invalid pose, no data.
    NiFloatInterpolator() = default;
    explicit NiFloatInterpolator(NiFloatData* data) : m_spFloatData(data) {}
    explicit NiFloatInterpolator(float poseValue) : m_fFloatValue(poseValue) {}
    static NiObject* CreateObject() { return new NiFloatInterpolator; }

    float GetPoseValue() const { return m_fFloatValue; }
    NiFloatData* GetFloatData() const { return m_spFloatData; }
    void SetFloatData(NiFloatData* data);

    // Drops the key data and holds `value` from now on.
    void SetPoseValue(float value);
    // The key array of the data with its count, type and key size; null and zeros
    // without data.
    NiAnimKey* GetKeys(unsigned int& count, NiKeyType& type, unsigned char& size) const;
    // Installs keys in the data (made when missing) without freeing the data's former
    // array: its new owner took it. A count of 0 empties the data.
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // As SetKeys, but the data's former array is freed.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool IsFloatValueSupported() const override { return true; }
    void Collapse() override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_FLOAT; }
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
    void CopyFieldsInto(NiFloatInterpolator* clone, NiCloneContext& context) const;

    float m_fFloatValue = NI_INVALID_FLOAT;
    NiFloatDataPtr m_spFloatData;
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiFloatInterpolator);
