#pragma once
// Sound groups: one per kind of sound. A group hands out a fixed number of voices, keeps
// the sources it started, gives them its volume times the master volume shared by all
// groups, refuses or stops 3D sounds too far from the listener, and finds sound files by
// name under the sound folder. SoundGroupStatic keeps one cached source per slot of its
// name table, so the same few sounds load once and replay.

#include "engine/core/NiPoint3.h"
#include "engine/devices/NiAudioSource.h"

#include <cstdint>
#include <string>
#include <vector>

class NiAudioSystem;
class NiNode;
class SoundMgr;

// One sound of a group: the name when set, else the index into the name table.
struct SoundKey {
    std::uint32_t m_uiIndex = 0;
    const char* m_pcName = nullptr;

    static SoundKey Index(std::uint32_t index) { return {index, nullptr}; }
    static SoundKey Name(const char* name) { return {0, name}; }
};

class SoundGroup {
public:
    static constexpr float kGlobalMaxDistance = 1e10f;
    static constexpr float kDefaultMinDistance = 20.0f;

    SoundGroup();
    virtual ~SoundGroup();
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    // --- every group at once.
    static float GetMasterVolume() { return ms_fMasterVolume; }
    static void SetMasterVolumeAll(float volume);
    static void StopAllGroups();
    static void UpdateAllGroups(float time);
    static void EnableAllGroups(bool enabled);
    static void DeleteAllGroups();
    static void ReleaseAllGroups();
    static void DetachAllGroups();
    static const std::vector<SoundGroup*>& GetGroups();

    virtual NiAudioSourcePtr CreateSource(std::uint32_t type);
    virtual NiAudioSourcePtr LoadSource3D(const char* name, bool streamed);
    virtual NiAudioSourcePtr LoadSource2D(const char* name, bool streamed);
    virtual void AllocNameTable(std::int32_t count);
    virtual bool IsUniqueSource(const NiAudioSource* source) const = 0;
    virtual bool CanPlayAt(const NiPoint3& position);
    virtual NiAudioSource* PlayByKey(const SoundKey& key, bool loop, bool streamed) = 0;
    virtual NiAudioSource* PlayOnObject(const SoundKey& key, NiNode* node, bool loop) = 0;
    virtual NiAudioSource* PlayAtPosition(const SoundKey& key, const NiPoint3& position,
                                          bool loop) = 0;
    virtual void StopAll();
    virtual void SetVolume(float volume);
    virtual void Update(float time);
    virtual void RemoveStopped();
    // Takes the audio system and asks the manager for voices; true when all were granted.
    virtual bool Init(SoundMgr* manager, std::int32_t voices);
    virtual void FreeNameTable();
    virtual void ReleaseAll() = 0;
    virtual void DetachAll() = 0;
    virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    bool IsEnabled() const { return m_bEnabled; }
    float GetVolume() const { return m_fVolume; }
    std::int32_t GetCapacity() const { return m_iCapacity; }
    bool IsFull() const { return static_cast<std::int32_t>(m_kPlaying.size()) >= m_iCapacity; }
    const std::vector<NiAudioSource*>& GetPlaying() const { return m_kPlaying; }
    void SetName(std::int32_t index, const char* name);
    const char* GetName(const SoundKey& key) const;
    std::int32_t GetNameCount() const { return static_cast<std::int32_t>(m_kNames.size()); }
    bool IsOutOfRange(const NiPoint3& position) const;
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void GetDistances(float& minimum, float& maximum) const;
    void SetAudibleRadius(float radius) { m_fRadius = radius; }

protected:
    static float ms_fMasterVolume;

    std::int32_t m_iCapacity = 0;
    std::vector<NiAudioSource*> m_kPlaying;
    NiAudioSystem* m_pkAudioSystem = nullptr;
    bool m_bEnabled = false;
    float m_fVolume = 1.0f;
    float m_fMinDistance = kDefaultMinDistance;
    float m_fMaxDistanceOverride = kGlobalMaxDistance;
    std::vector<std::string> m_kNames;
    std::vector<bool> m_kNameSet;
    float m_fRadius = 5000.0f;

    NiAudioSourcePtr LoadSourceOfType(std::uint32_t type, const char* name, bool streamed);
    void DetachFromParent(NiAudioSource* source);
    void RemoveFirstPlaying(const NiAudioSource* source);
};

class SoundGroupStatic : public SoundGroup {
public:
    ~SoundGroupStatic() override;

    void AllocNameTable(std::int32_t count) override;
    bool IsUniqueSource(const NiAudioSource* source) const override;
    NiAudioSource* PlayByKey(const SoundKey& key, bool loop, bool streamed) override;
    NiAudioSource* PlayOnObject(const SoundKey& key, NiNode* node, bool loop) override;
    NiAudioSource* PlayAtPosition(const SoundKey& key, const NiPoint3& position,
                                  bool loop) override;
    void FreeNameTable() override;
    void ReleaseAll() override;
    void DetachAll() override;

    NiAudioSource* GetCachedSource(std::uint32_t index) const;
    NiAudioSource* GetOrLoadCached2D(const SoundKey& key, bool streamed);
    NiAudioSource* GetOrLoadCached3D(const SoundKey& key);
    void ReleaseCached(const SoundKey& key);
    void StopCached(const SoundKey& key);
    void DetachCached(const SoundKey& key);

protected:
    std::vector<NiAudioSourcePtr> m_kCache;
};

// The player character's own sounds.
class SoundGroupMainChar : public SoundGroupStatic {
public:
    bool Init(SoundMgr* manager, std::int32_t voices) override;
};
