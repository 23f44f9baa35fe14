#pragma once
// On/off values at a time (above all visibility): from bool keys, or a constant pose
// value when the interpolator holds no key data. The value is a byte: 0 false, 1 true,
// 2 invalid (nothing to say; every update then fails).
//
// NiBoolTimelineInterpolator evaluates the same keys but does not let a short on or off
// phase between two updates go unseen: when the keys passed since the previous update
// hold the opposite of the value now, that opposite is reported for this update.

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiInterpolator.h"

class NiBoolInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // Invalid value, no data.
    NiBoolInterpolator() = default;
    explicit NiBoolInterpolator(NiBoolData* data) : m_spBoolData(data) {}
    explicit NiBoolInterpolator(bool poseValue) : m_bBoolValue(poseValue ? 1 : 0) {}
    static NiObject* CreateObject() { return new NiBoolInterpolator; }

    // 0 false, 1 true, INVALID_BOOL.
    unsigned char GetPoseValue() const { return m_bBoolValue; }
    NiBoolData* GetBoolData() const { return m_spBoolData; }
    void SetBoolData(NiBoolData* data);

    // Drops the key data and holds `value` from now on.
    void SetPoseValue(bool value);
    // Replaces the keys of the data (made when missing; the former array is freed). A
    // count of 0 empties the data.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool IsBoolValueSupported() const override { return true; }
    void Collapse() override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 1; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    NiKeyContent GetKeyContent(unsigned short) const override { return KC_BOOL; }
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    // True only without key data and with a value that is not invalid.
    bool IsChannelPosed(unsigned short channel) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiBoolInterpolator* clone, NiCloneContext& context) const;
    // The value the keys give at `time` (0 or 1); moves the cached key index.
    unsigned char EvaluateKeys(float time);
    // The update shared by both classes; `evaluate` gives the new value from the keys.
    template <class Evaluate> bool Update(float time, bool& value, Evaluate evaluate);

    unsigned char m_bBoolValue = INVALID_BOOL;
    NiBoolDataPtr m_spBoolData;
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiBoolInterpolator);

class NiBoolTimelineInterpolator : public NiBoolInterpolator {
    NiDeclareRTTI;

public:
    NiBoolTimelineInterpolator() = default;
    explicit NiBoolTimelineInterpolator(NiBoolData* data) : NiBoolInterpolator(data) {}
    explicit NiBoolTimelineInterpolator(bool poseValue) : NiBoolInterpolator(poseValue) {}
    static NiObject* CreateObject() { return new NiBoolTimelineInterpolator; }

    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // The value now, or its opposite when a key passed since the previous update holds it.
    unsigned char EvaluateTimeline(float time);

    unsigned int m_uiPreviousIdx = 0;
    unsigned char m_ucPreviousValue = 0;
};

NiSmartPointer(NiBoolTimelineInterpolator);
