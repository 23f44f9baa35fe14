#pragma once
// The sound manager: music, interface, field, ambient and voice sounds. So far it holds
// what the application shell drives: the mute switch of an inactive window and the four
// volumes (1.0 = full level). It is made by the start-up list and published while it
// lives.

#include <cstdint>
#include <string>
#include <string_view>

class SoundMgr {
public:
    SoundMgr();
    ~SoundMgr();
    SoundMgr(const SoundMgr&) = delete;
    SoundMgr& operator=(const SoundMgr&) = delete;

    // The one living sound manager, or null.
    static SoundMgr* GetInstance() { return ms_pkInstance; }

    void SetMute(bool mute) { m_bMute = mute; }
    bool IsMute() const { return m_bMute; }
    // Starts the audio system. No audio back end is built yet, so the manager stays
    // silent: no audio system, false. Volumes and the mute switch are still kept.
    bool Init();
    // Stops every sound and drops the audio system (nothing to drop while silent).
    void Shutdown();
    bool HasAudioSystem() const { return m_bHasAudioSystem; }
    bool IsInitialized() const { return m_bInitialized; }
    // Whether an audio system is running (none yet: sound is off).
    bool IsSoundEnabled() const { return m_bSoundEnabled; }
    void SetSoundEnabled(bool enabled) { m_bSoundEnabled = enabled; }

    void SetMasterVolume(float volume) { m_fMasterVolume = volume; }
    void SetBgmVolume(float volume) { m_fBgmVolume = volume; }
    void SetEffectVolume(float volume) { m_fEffectVolume = volume; }
    void SetAmbientVolume(float volume) { m_fAmbientVolume = volume; }
    float GetMasterVolume() const { return m_fMasterVolume; }
    float GetBgmVolume() const { return m_fBgmVolume; }
    float GetEffectVolume() const { return m_fEffectVolume; }
    float GetAmbientVolume() const { return m_fAmbientVolume; }
    // Re-applies the volume of the first sound group's sources (after activation).
    void ReapplyFirstGroupVolume() { ++m_uiReapplyCount; }
    std::uint32_t GetReapplyCount() const { return m_uiReapplyCount; }
    // Plays interface sound `index` of the fixed interface table once (2D, no loop).
    // Without an audio system nothing is heard; the request is still counted.
    void PlayInterfaceSound(std::uint32_t index) {
        m_uiLastInterfaceSound = index;
        ++m_uiInterfaceSoundCount;
    }
    std::uint32_t GetInterfaceSoundCount() const { return m_uiInterfaceSoundCount; }
    std::uint32_t GetLastInterfaceSound() const { return m_uiLastInterfaceSound; }
    // Plays the interface sound "interface\<name>.wav" once.
    void PlayInterfaceSoundByName(std::string_view name);
    // Plays a voice once by the player's account gender: "FemaleVoice\<name>.wav" for 0,
    // "MaleVoice\<name>.wav" for 1; nothing for an empty name.
    void PlayGenderVoice(std::string_view name);
    // The sound files asked for by name (nothing is heard without an audio system): how
    // many, and the last one's key name.
    std::uint32_t GetNamedSoundCount() const { return m_uiNamedSoundCount; }
    const std::string& GetLastNamedSound() const { return m_kLastNamedSound; }

private:
    static SoundMgr* ms_pkInstance;

    bool m_bMute = false;
    bool m_bInitialized = false;
    bool m_bHasAudioSystem = false;
    bool m_bSoundEnabled = false;
    float m_fMasterVolume = 1.0f;
    float m_fBgmVolume = 1.0f;
    float m_fEffectVolume = 1.0f;
    float m_fAmbientVolume = 1.0f;
    std::uint32_t m_uiReapplyCount = 0;
    std::uint32_t m_uiInterfaceSoundCount = 0;
    std::uint32_t m_uiLastInterfaceSound = 0;
    std::uint32_t m_uiNamedSoundCount = 0;
    std::string m_kLastNamedSound;

    void PlayNamedSound(std::string key);
};
