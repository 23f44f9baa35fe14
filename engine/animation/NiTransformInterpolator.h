#pragma once
// The transform of a scene object at a time: translation, rotation and scale from the
// position, rotation and scale curves of a transform data object, or constant pose parts
// for channels without keys. Each part may be invalid on its own; the pose transform is
// also where every update stores what it computes, and what a save writes.

#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiTransformData.h"

class NiTransformInterpolator : public NiKeyBasedInterpolator {
    NiDeclareRTTI;

public:
    // The channel numbers of GetKeyCount and its siblings.
    enum Channel : unsigned short { POSITION = 0, ROTATION = 1, SCALE = 2 };

    // Every pose part invalid, no data.
    NiTransformInterpolator() = default;
    explicit NiTransformInterpolator(NiTransformData* data) : m_spTransformData(data) {}
    explicit NiTransformInterpolator(const NiQuatTransform& pose) : m_kTransformValue(pose) {}
    static NiObject* CreateObject() { return new NiTransformInterpolator; }

    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    NiTransformData* GetTransformData() const { return m_spTransformData; }
    void SetTransformData(NiTransformData* data);

    // Each valid part of `pose` becomes the pose part, and the keys of that part are
    // emptied; invalid parts leave the pose part and its keys alone.
    void SetPoseValue(const NiQuatTransform& pose);
    // The position or scale array of the data with its count, type and key size; null and
    // zeros without data.
    NiAnimKey* GetPosKeys(unsigned int& count, NiKeyType& type, unsigned char& size) const;
    NiAnimKey* GetScaleKeys(unsigned int& count, NiKeyType& type, unsigned char& size) const;

    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    // Over every channel with keys (each Euler axis with keys on its own); (0, 0) when
    // none has keys.
    void GetActiveTimeRange(float& start, float& end) const override;
    void GuaranteeTimeRange(float start, float end) override;
    NiPointer<NiInterpolator> GetSequenceInterpolator(float start, float end) override;

    unsigned short GetChannelCount() const override { return 3; }
    unsigned int GetKeyCount(unsigned short channel) const override;
    NiKeyType GetKeyType(unsigned short channel) const override;
    // KC_POS, KC_ROT, KC_FLOAT; KC_NUMCONTENTS (no content) past the channels.
    NiKeyContent GetKeyContent(unsigned short channel) const override;
    NiAnimKey* GetKeyArray(unsigned short channel) const override;
    unsigned char GetKeyStride(unsigned short channel) const override;
    // True when the channel has no keys and its pose part is valid.
    bool IsChannelPosed(unsigned short channel) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiTransformInterpolator* clone, NiCloneContext& context) const;
    // The data's channel of a channel number; null without data or past the channels.
    const NiKeyChannel* GetChannel(unsigned short channel) const;

    NiQuatTransform m_kTransformValue;
    NiTransformDataPtr m_spTransformData;
    unsigned int m_uiLastTransIdx = 0;
    unsigned int m_uiLastRotIdx = 0;
    unsigned int m_uiLastScaleIdx = 0;
};

NiSmartPointer(NiTransformInterpolator);
