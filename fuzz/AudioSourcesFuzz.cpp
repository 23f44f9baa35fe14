// Sound files come from the data folder and reach the player through the sound groups:
// whatever a file holds, a one-shot decode either refuses it with a reason or gives whole
// frames of one or two channels; a group's 3D or 2D source either refuses it or plays it
// (decoded at once, or streamed while it plays, as the background music is) through the
// OpenAL back end, which is asked for its length, moved and stopped.
//
// Input: one byte of switches (bit 0: a 3D source, else a 2D one; bit 1: the 2D source
// streamed; bit 2: looped), then the file.
// The OpenAL back end runs on OpenAL Soft's silent output device (ALSOFT_DRIVERS=null
// unless the environment chose another), made once for the run.

#include "app/ResourcePaths.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "engine/devices/NiAudioLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/AudioDecode.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace audio_sources_target {

namespace {

using fuzzing::Check;

constexpr const char* kAudioSourceName = "Fuzz.snd";

SoundMgr& Sound() {
    static SoundMgr* sound = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        fuzzing::PrivateDataRoot();
        InitResourcePaths();
        NiAudioInit();
        auto* made = new SoundMgr; // lives for the process, as the client's does
        made->Init();
        return made;
    }();
    return *sound;
}

void CheckOneShot(std::span<const std::uint8_t> image) {
    platform::AudioPcm pcm;
    std::string error;
    if (!platform::DecodeAudio(image, pcm, error)) {
        Check(!error.empty());
        return;
    }
    Check(pcm.channels >= 1 && pcm.channels <= 2 && pcm.samples.size() % pcm.channels == 0);
}

void Play(SoundMgr& sound, NiAudioSource& source, bool looped, float& time) {
    float length = 0.0f;
    source.GetPlayLength(length);
    source.SetLoopCount(looped ? 0 : 1);
    source.Play();
    for (int frame = 0; frame < 3; ++frame) {
        sound.Update(time += 0.05f);
    }
    source.SetPlayTime(length > 0.0f ? length / 2 : 0.25f);
    sound.Update(time += 0.05f);
    source.GetStatus();
    source.Stop();
    source.Rewind();
}

} // namespace

// Longest input: a short interface sound.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundMgr& sound = Sound();
    if (size == 0) {
        return 0;
    }
    const std::uint8_t switches = data[0];
    const std::span<const std::uint8_t> image(data + 1, size - 1);
    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "ResSound" / kAudioSourceName, image.data(),
                       image.size());
    CheckOneShot(image);

    SoundGroup* group = sound.GetInterfaceGroup();
    if (!group || !sound.HasAudioSystem()) {
        return 0; // no sound device: only the one-shot decode runs
    }
    float time = 0.0f;
    {
        NiAudioSourcePtr source = (switches & 1)
                                      ? group->LoadSource3D(kAudioSourceName, false)
                                      : group->LoadSource2D(kAudioSourceName, (switches & 2) != 0);
        if (source) {
            Play(sound, *source, (switches & 4) != 0, time);
            source->Unload();
        }
    }
    return 0;
}

} // namespace audio_sources_target
