#pragma once
// The interface sounds: a fixed table of 67 "interface\<name>.wav" entries played by
// index, and an embedded dynamic group for interface sounds played by name.

#include "effects/SoundGroupDynamic.h"

class SoundGroupInterface : public SoundGroupStatic {
public:
    static constexpr std::int32_t kInterfaceSoundCount = 67;

    void SetVolume(float volume) override;
    void SetEnabled(bool enabled) override;
    bool Init(SoundMgr* manager, std::int32_t voices) override;

    // Plays "interface\<name>.wav" once through the embedded group.
    NiAudioSource* PlayByName(const char* name);
    SoundGroupDynamic& GetNamedGroup() { return m_kNamed; }

private:
    SoundGroupDynamic m_kNamed;
};

// Field and actor sounds: when every voice is busy, a sound nearer to the listener than
// the farthest playing one takes that one's voice.
class SoundGroupFieldEffect : public SoundGroupDynamic {
public:
    bool CanPlayAt(const NiPoint3& position) override;
};

// Positional ambience loops: field-effect voice stealing, so the nearest areas are heard.
class SoundGroup3DAmbient : public SoundGroupFieldEffect {};
