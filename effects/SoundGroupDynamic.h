#pragma once
// Sound groups whose sounds are not known in advance (field effects, voices, interface
// sounds by name): each play loads a source, finished sources go back to a pool. A
// finished source that alone holds its sound stays loaded, so that the next play of the
// same file shares it; a most-recently-used list bounded by the cache limit decides when
// such holders are let go.

#include "effects/SoundGroup.h"

#include <deque>

struct NiAudioSampleData;

class SoundGroupDynamic : public SoundGroup {
public:
    ~SoundGroupDynamic() override;

    NiAudioSourcePtr CreateSource(std::uint32_t type) override;
    bool IsUniqueSource(const NiAudioSource* source) const override;
    NiAudioSource* PlayByKey(const SoundKey& key, bool loop, bool streamed) override;
    NiAudioSource* PlayOnObject(const SoundKey& key, NiNode* node, bool loop) override;
    NiAudioSource* PlayAtPosition(const SoundKey& key, const NiPoint3& position,
                                  bool loop) override;
    void Update(float time) override;
    void RemoveStopped() override;
    void FreeNameTable() override;
    void ReleaseAll() override;
    void DetachAll() override;

    void SetCacheLimit(std::int32_t limit) { m_iCacheLimit = limit; }
    std::int32_t GetCacheLimit() const { return m_iCacheLimit; }
    void Trim(std::int32_t limit);
    std::size_t GetLiveCount() const { return m_kLive.size(); }
    std::size_t GetNotedDataCount() const { return m_kDataList.size(); }

protected:
    void Recycle(NiAudioSource* source);
    void NoteSampleData(NiAudioSource* source);
    void RemoveLive(NiAudioSource* source);
    NiAudioSource* StartLoaded(NiAudioSourcePtr source);

    std::deque<const NiAudioSampleData*> m_kDataList; // most recent first
    std::vector<NiAudioSourcePtr> m_kLive;
    std::deque<NiAudioSourcePtr> m_kPool2D;
    std::deque<NiAudioSourcePtr> m_kPool3D;
    // Without a limit set, finished holders are never let go by the cache.
    std::int32_t m_iCacheLimit = 0x7FFFFFFF;
};

class SoundGroupNPCVoice : public SoundGroupDynamic {};
