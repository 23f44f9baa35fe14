#pragma once
// The sound manager: the one object through which the game makes sound. It starts the
// audio system with a 3D provider, creates the sound groups and shares a budget of voices
// among them, moves the listener to the camera each frame, and offers the play, stop and
// volume operations that windows, frameworks and effects call. It is made by the
// start-up list and published while it lives. Without a sound device every group stays
// disabled and the game runs silent; the volumes and the mute switch are still kept.

#include <cstdint>
#include <string>
#include <string_view>

class DataRow;
class NiAVObject;
class NiAudioListener;
class NiAudioSystem;
class NiCamera;
class NiPoint3;
class SoundGroup;
class SoundGroup3DAmbient;
class SoundGroupAmbient;
class SoundGroupBgm;
class SoundGroupDynamic;
class SoundGroupFieldEffect;
class SoundGroupInterface;
class SoundGroupMainChar;
class SoundGroupNPCVoice;

// The nodes an action sound can be placed at: a character's scene node and its five
// attachment nodes (any may be null; a missing attachment node falls back to the scene
// node).
struct SoundActorNodes {
    const NiAVObject* m_pkSceneNode = nullptr;
    const NiAVObject* m_apkAttach[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

// The sound part of an action record: two sound names, where each plays and whether
// one of the two is drawn at random.
struct ActionSoundEntry {
    std::string m_akNames[2];
    std::int32_t m_aiPositionKinds[2] = {0, 0};
    bool m_bRandom = false;

    // From an action record of the action files (352 bytes); null or short: empty.
    static ActionSoundEntry FromRecord(const std::uint8_t* record, std::size_t size);
};

class SoundMgr {
public:
    static constexpr std::int32_t kVoiceBudget = 100;
    // The audio provider asked for first (any provider whose name holds it); any other is
    // the fallback.
    static constexpr const char* kPreferredProvider = "Miles Fast 2D Positional Audio";
    // Finished field sounds whose images stay loaded for the next play.
    static constexpr std::int32_t kFieldEffectCacheLimit = 10;

    SoundMgr();
    ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // The one living sound manager, or null.
    static SoundMgr* GetInstance() { return ms_pkInstance; }

    // Creates the groups, starts the audio system and opens the listener. False: no
    // sound (no audio system, a group without its voices, no device or no provider).
    bool Init();
    // Stops every sound, deletes the groups and shuts the audio system down.
    void Shutdown();
    bool HasAudioSystem() const { return m_bEnabled; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsSoundEnabled() const { return m_bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetSoundEnabled(bool enabled) { SetEnabled(enabled); }
    void SetEnabled(bool enabled);

    // The per-frame step: the listener follows the camera (none: it stays), then the
    // audio system and every group run at the frame time.
    void Update(float time, NiCamera* camera = nullptr);
    void SetListenerScale(float scale) { m_fListenerScale = scale; }
    NiAudioListener* GetListener() const { return m_pkListener; }

    // --- voice budget of the groups.
    std::int32_t TakeVoices(std::int32_t wanted);
    void ReturnVoices(std::int32_t count) { m_iVoiceBudget += count; }
    std::int32_t GetVoiceBudget() const { return m_iVoiceBudget; }

    // --- groups (null before Init or after Shutdown).
    SoundGroupBgm* GetBgmGroup() const { return m_pkBgm; }
    SoundGroupInterface* GetInterfaceGroup() const { return m_pkInterface; }
    SoundGroupFieldEffect* GetFieldEffectGroup() const { return m_pkFieldEffect; }
    SoundGroupMainChar* GetMainCharGroup() const { return m_pkMainChar; }
    SoundGroupNPCVoice* GetNpcVoiceGroup() const { return m_pkNpcVoice; }
    SoundGroupAmbient* GetAmbientGroup() const { return m_pkAmbient; }
    SoundGroup3DAmbient* GetPositionalAmbientGroup() const { return m_pkAmbient3D; }

    // --- music.
    bool PlayBgm(const char* name);
    bool PlayBgmEx(const char* name, bool loop);
    // The music of the map with this id (its MapViewInfo row's tracks), single pass.
    void PlayMapBgm(std::uint16_t mapId);
    // A map is entered: every sound stops, then the map's ambience areas are built.
    bool LoadMapAmbience(std::string_view mapName);
    // Where the player stands, for the ambience areas.
    void SetPlayerPosition(const NiPoint3& position);
    void StopBgm();
    void StopAll();

    // --- volumes and mute. Mute saves the master volume and silences every group;
    // unmute restores the saved one.
    void SetMute(bool mute);
    bool IsMute() const { return m_bMute; }
    void SetMasterVolume(float volume);
    void SetBgmVolume(float volume);
    void SetEffectVolume(float volume);
    void SetAmbientVolume(float volume);
    // Re-applies the ambience volume to every ambience loop with its own factor.
    void RefreshAmbientVolumes();
    float GetMasterVolume() const { return m_fMasterVolume; }
    float GetBgmVolume() const { return m_fBgmVolume; }
    float GetEffectVolume() const { return m_fEffectVolume; }
    float GetAmbientVolume() const { return m_fAmbientVolume; }
    // Re-applies the volume of the first sound group's sources (after activation).
    void ReapplyFirstGroupVolume();
    std::uint32_t GetReapplyCount() const { return m_uiReapplyCount; }

    // --- interface sounds and voices. The requests are counted whether or not a sound
    // is heard.
    // Plays interface sound `index` of the fixed interface table once (2D, no loop).
    void PlayInterfaceSound(std::uint32_t index);
    std::uint32_t GetInterfaceSoundCount() const { return m_uiInterfaceSoundCount; }
    std::uint32_t GetLastInterfaceSound() const { return m_uiLastInterfaceSound; }
    // Plays the interface sound "interface\<name>.wav" once.
    void PlayInterfaceSoundByName(std::string_view name);
    // Plays a voice once by the player's account gender: "FemaleVoice\<name>.wav" for 0,
    // "MaleVoice\<name>.wav" for 1; nothing for an empty name or another gender.
    void PlayGenderVoice(std::string_view name);
    // The sound files asked for by name: how many, and the last one's key name.
    std::uint32_t GetNamedSoundCount() const { return m_uiNamedSoundCount; }
    const std::string& GetLastNamedSound() const { return m_kLastNamedSound; }
    // A field sound "<name>.wav" at a world position, once.
    void PlaySoundAt(const char* name, const NiPoint3& position);
    // The sound of an ActionEffectInfo row at a position; nothing for no row or a name
    // that begins with a blank, "-" or "0".
    void PlayTextKeySound(const DataRow& actionEffectInfo, const NiPoint3& position);
    // The same name rule; the sound plays at the actor's scene node.
    void PlayActorSound(const char* name, const NiAVObject* actorNode);
    // One of an action's two sounds at the node its position kind names (kinds above 10
    // play at the actor's scene node); a null target means the actor.
    void PlayActionSound(const ActionSoundEntry& entry, std::uint32_t index,
                         const SoundActorNodes& actor, const SoundActorNodes* target);
    // The item's move, equip (interface sounds by name) and drop sound (a field sound).
    void PlayItemMoveSound(std::uint16_t itemId);
    void PlayItemEquipSound(std::uint16_t itemId);
    void PlayItemDropSound(std::uint16_t itemId, const NiPoint3& position);
    // A mob's voice: one of "resvoice\<name>\<name>NN.wav" (NN from 01 up, without gaps),
    // drawn at random; only when the sound folder has a "resvoice" folder.
    void PlayNpcVoice(std::uint16_t mobId);
    bool HasVoiceFolder() const { return m_bVoiceFolder; }
    // How many of "<stem>01.wav", "<stem>02.wav", ... exist under the sound folder,
    // counting up to the first missing one.
    static std::uint32_t CountNumberedFiles(const std::string& stem);

private:
    static SoundMgr* ms_pkInstance;

    std::int32_t m_iVoiceBudget = 0;
    SoundGroupBgm* m_pkBgm = nullptr;
    SoundGroupFieldEffect* m_pkFieldEffect = nullptr;
    SoundGroupInterface* m_pkInterface = nullptr;
    SoundGroupMainChar* m_pkMainChar = nullptr;
    SoundGroupNPCVoice* m_pkNpcVoice = nullptr;
    SoundGroupAmbient* m_pkAmbient = nullptr;
    SoundGroup3DAmbient* m_pkAmbient3D = nullptr;
    NiAudioSystem* m_pkAudioSystem = nullptr;
    NiAudioListener* m_pkListener = nullptr;
    bool m_bEnabled = false;
    float m_fSavedMasterVolume = 0.0f;
    float m_fListenerScale = 1.0f;
    bool m_bVoiceFolder = false;

    bool m_bMute = false;
    bool m_bInitialized = false;
    float m_fMasterVolume = 1.0f;
    float m_fBgmVolume = 1.0f;
    float m_fEffectVolume = 1.0f;
    float m_fAmbientVolume = 1.0f;
    std::uint32_t m_uiReapplyCount = 0;
    std::uint32_t m_uiInterfaceSoundCount = 0;
    std::uint32_t m_uiLastInterfaceSound = 0;
    std::uint32_t m_uiNamedSoundCount = 0;
    std::string m_kLastNamedSound;

    bool CreateGroups();
    void DeleteGroups();
    bool HasGroups() const { return m_pkBgm != nullptr; }
    bool FailStartup();
    static bool IsPlayableSoundName(const std::string& name);
};
