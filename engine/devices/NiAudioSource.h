#pragma once
// One sound that can hang in the scene graph: a file name, playback parameters and, for
// 3D sources, distances, cone and velocity. A source is registered with the audio system
// for its whole life. NiMilesSource plays it through the platform's sound back end: a 3D
// source and a 2D sample hold the decoded sound (shared between sources that load the
// same file name), a streamed 2D source reads its file while it plays.
//
// Status codes: 1 playing, 2 stopped, 3 voice free, 0 done, 4 released, 6 nothing.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <memory>
#include <string>

class NiProviderInfo;
namespace platform {
struct AudioPcm;
}

// The loaded sound of a source (shared by sources that share).
struct NiAudioSampleData {
    std::uint32_t fileType = 0; // 1 PCM WAV, 2 ADPCM WAV, 13 MP3
    std::shared_ptr<platform::AudioPcm> pcm;
};

class NiAudioSource : public NiAVObject {
    NiDeclareRTTI;

public:
    enum : std::uint16_t { CONE_SET = 1, LOADED = 2, STREAMED = 4, ALLOW_SHARING = 8 };
    enum Status : std::uint32_t {
        DONE = 0, PLAYING = 1, STOPPED = 2, FREE = 3, RELEASED = 4, NOT_PLAYING = 6
    };

    ~NiAudioSource() override;

    std::uint32_t GetType() const { return m_uiType; }
    virtual void SetAllowSharing(bool allow);
    bool GetAllowSharing() const { return (m_usFlags & ALLOW_SHARING) != 0; }
    virtual void SetStreamed(bool streamed);
    bool IsStreamed() const { return (m_usFlags & STREAMED) != 0; }
    virtual void SetFilename(const char* name) = 0;
    const std::string& GetFilename() const { return m_kFilename; }
    const std::string& GetLocalName() const { return m_kLocalName; }
    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    virtual bool SetConeData(float inner, float outer, float outsideVolume);
    virtual void GetConeData(float& inner, float& outer, float& outsideVolume) const;
    void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetUp(const NiPoint3& up) { m_kUp = up; }
    const NiPoint3& GetUp() const { return m_kUp; }
    virtual bool SetMinMaxDistance(float minimum, float maximum);
    virtual void GetMinMaxDistance(float& minimum, float& maximum) const;
    virtual bool SetGain(float gain);
    virtual float GetGain() const { return m_fGain; }
    bool FadeToGain(float endGain, float startTime, float duration);
    virtual bool SetPlaybackRate(std::int32_t rate);
    virtual std::int32_t GetPlaybackRate() const { return m_iPlaybackRate; }
    virtual void SetLoopCount(std::uint32_t count);
    std::uint32_t GetLoopCount() const { return m_uiLoopCount; }
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual void Rewind() = 0;
    virtual std::uint32_t GetStatus() const = 0;
    virtual bool SetPlayTime(float seconds);
    virtual float GetPlayTime() const { return m_fPlayTime; }
    virtual bool GetPlayLength(float& seconds) const = 0;
    virtual bool SetPlayPosition(std::uint32_t position);
    virtual std::uint32_t GetPlayPosition() const { return m_uiPlayPosition; }
    virtual void Update(float time);
    // Kept for the sound device's room effects, which ours does not have.
    bool SetRoomEffectLevel(float level) { m_fRoomEffectLevel = level; return false; }
    float GetRoomEffectLevel() const { return m_fRoomEffectLevel; }
    bool SetOcclusion(float value) { m_fOcclusion = value; return false; }
    float GetOcclusion() const { return m_fOcclusion; }
    bool SetObstruction(float value) { m_fObstruction = value; return false; }
    float GetObstruction() const { return m_fObstruction; }
    void SetVelocity(const NiPoint3& velocity) { m_kVelocity = velocity; }
    const NiPoint3& GetStoredVelocity() const { return m_kVelocity; }
    void SetLoaded(bool loaded) { SetSourceFlag(LOADED, loaded); }
    bool IsLoaded() const { return (m_usFlags & LOADED) != 0; }
    virtual void Release() = 0;
    void SetConeSet(bool set) { SetSourceFlag(CONE_SET, set); }
    bool IsConeSet() const { return (m_usFlags & CONE_SET) != 0; }
    std::uint16_t GetSourceFlags() const { return m_usFlags; }
    float GetFadeStartTime() const { return m_fFadeStartTime; }

    // --- stream (the block layout is shared by every kind of source) ------------------
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // Floats are equal within 0.1 % of this source's value.
    bool EqualsObject(const NiObject* other) const override;

protected:
    explicit NiAudioSource(std::uint32_t type);
    void SetSourceFlag(std::uint16_t bit, bool on);
    virtual bool HasVoice() const = 0;
    // The fields a clone takes, after the scene-object part; the file name goes through
    // the clone's SetFilename.
    void CopySourceFieldsInto(NiAudioSource* clone, NiCloneContext& context) const;

    std::uint16_t m_usFlags = 0;
    std::string m_kFilename;
    std::string m_kLocalName;
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiLoopCount = 1;
    float m_fConeInner = 0.0f;
    float m_fConeOuter = 0.0f;
    float m_fConeOutsideVolume = 0.0f;
    NiPoint3 m_kDirection{-1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUp{0.0f, 1.0f, 0.0f};
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 0.0f;
    float m_fGain = 0.0f;
    std::int32_t m_iPlaybackRate = 0;
    float m_fPlayTime = 0.0f;
    std::uint32_t m_uiPlayPosition = 0;
    float m_fRoomEffectLevel = 0.0f;
    float m_fOcclusion = 0.0f;
    float m_fObstruction = 0.0f;
    float m_fFadeStartGain = 0.0f;
    float m_fFadeEndGain = 0.0f;
    float m_fFadeStartTime = -1.0f;
    float m_fFadeDuration = 0.0f;
    NiPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
};

class NiMilesSource : public NiAudioSource {
    NiDeclareRTTI;

public:
    explicit NiMilesSource(std::uint32_t type);
    ~NiMilesSource() override;

    // The class loader: a new 3D source.
    static NiObject* CreateObject();
    NiObject* MakeClone(NiCloneContext& context) override;
    // A 3D source's block ends with its provider's name, which picks the first provider
    // whose name contains it.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // Also the same provider and the same loaded sound.
    bool EqualsObject(const NiObject* other) const override;

    void SetFilename(const char* name) override;
    void SetFilename(const char* name, NiProviderInfo* provider);
    bool Load() override;
    bool Unload() override;
    bool Play() override;
    bool Stop() override;
    void Rewind() override;
    std::uint32_t GetStatus() const override;
    bool SetConeData(float inner, float outer, float outsideVolume) override;
    bool SetMinMaxDistance(float minimum, float maximum) override;
    bool SetGain(float gain) override;
    float GetGain() const override;
    bool SetPlaybackRate(std::int32_t rate) override;
    std::int32_t GetPlaybackRate() const override;
    void SetLoopCount(std::uint32_t count) override;
    bool SetPlayTime(float seconds) override;
    float GetPlayTime() const override;
    bool GetPlayLength(float& seconds) const override;
    bool SetPlayPosition(std::uint32_t position) override;
    std::uint32_t GetPlayPosition() const override;
    void Update(float time) override;
    void Release() override;

    std::uint32_t GetVoiceHandle() const { return m_uiVoice; }
    const std::shared_ptr<NiAudioSampleData>& GetSampleData() const { return m_spData; }
    NiProviderInfo* GetProvider() const { return m_pkProvider; }

protected:
    bool HasVoice() const override { return m_uiVoice != 0; }

private:
    bool AllocateVoice();

    NiProviderInfo* m_pkProvider = nullptr;
    std::uint32_t m_uiVoice = 0;
    std::shared_ptr<NiAudioSampleData> m_spData;
    std::uint32_t m_uiPlayMemo = 6;
};

NiSmartPointer(NiAudioSource);
