#pragma once
// The sound device behind the engine's audio system. Its shape follows what the audio
// system needs: a start-up, a list of 3D providers, one listener, and voices (a 2D or 3D
// sample made from decoded sound, or a stream read from a file while it plays).
//
// Coordinates reach the back end in the left-handed convention of the engine's audio
// classes (z already negated); the OpenAL back end turns them back.
//
// Implementations: the OpenAL Soft back end (OpenAlAudioBackend.cpp) and
// FakeAudioBackend (scripted, for tests).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioPcm;

// Status codes a voice reports, the values the audio classes map to their own.
enum AudioVoiceStatus : std::uint32_t {
    kAudioVoiceFree = 1,
    kAudioVoiceDone = 2,
    kAudioVoicePlaying = 4,
    kAudioVoiceStopped = 8,
};

using AudioVoice = std::uint32_t; // 0 = no voice

struct AudioVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the output device. False: the game stays silent.
    virtual bool Startup() = 0;
    // Releases every voice and the device. Safe to call twice.
    virtual void Shutdown() = 0;

    // --- 3D providers, by index in enumeration order.
    virtual std::vector<std::string> GetProviderNames() = 0;
    virtual bool OpenProvider(std::uint32_t provider) = 0;
    virtual void CloseProvider(std::uint32_t provider) = 0;
    // Answers whether the provider took the speaker type.
    virtual bool SetSpeakerType(std::uint32_t provider, std::uint32_t type) = 0;
    virtual std::uint32_t GetSpeakerType(std::uint32_t provider) = 0;
    virtual void SetDistanceFactor(std::uint32_t provider, float factor) = 0;

    // --- the listener of one provider.
    virtual bool OpenListener(std::uint32_t provider) = 0;
    virtual void CloseListener() = 0;
    virtual void SetListenerPosition(const AudioVector& position) = 0;
    virtual void SetListenerOrientation(const AudioVector& forward, const AudioVector& up) = 0;
    virtual void SetListenerVelocity(const AudioVector& velocity) = 0;

    // --- voices. A sample voice keeps its own copy of the sound.
    virtual AudioVoice CreateSample(const AudioPcm& pcm, bool positional) = 0;
    // Opens a stream on a data file (WAV or MP3); 0 when it cannot be read.
    virtual AudioVoice OpenStream(const std::string& path) = 0;
    virtual void ReleaseVoice(AudioVoice voice) = 0;
    // 0 loops without end; n plays n times.
    virtual void SetLoopCount(AudioVoice voice, std::uint32_t count) = 0;
    // Starts from the current position (again from the start once the voice is done).
    virtual void Start(AudioVoice voice) = 0;
    // Pauses at the current position; the status becomes stopped.
    virtual void Stop(AudioVoice voice) = 0;
    virtual std::uint32_t GetStatus(AudioVoice voice) = 0;
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    virtual float GetVolume(AudioVoice voice) = 0;
    virtual void SetPlaybackRate(AudioVoice voice, std::int32_t rate) = 0;
    virtual std::int32_t GetPlaybackRate(AudioVoice voice) = 0;
    virtual void SetPositionMs(AudioVoice voice, std::int32_t ms) = 0;
    virtual std::int32_t GetPositionMs(AudioVoice voice) = 0;
    virtual std::int32_t GetLengthMs(AudioVoice voice) = 0;
    virtual void SetPosition(AudioVoice voice, const AudioVector& position) = 0;
    virtual void SetVelocity(AudioVoice voice, const AudioVector& velocity) = 0;
    virtual void SetOrientation(AudioVoice voice, const AudioVector& forward,
                                const AudioVector& up) = 0;
    // The maximum first, as the audio classes hand them over.
    virtual void SetDistances(AudioVoice voice, float maximum, float minimum) = 0;
    virtual void SetCone(AudioVoice voice, float inner, float outer, float outsideVolume) = 0;

    // Once a frame: refills the streams.
    virtual void Update() = 0;
};

// The back end the audio system uses: set by the program (or a test); until then the
// OpenAL back end, made on first use.
AudioBackend& GetAudioBackend();
// Replaces the back end; null goes back to the OpenAL one at the next use.
void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
// The OpenAL back end. Its device rests (stops mixing) once no voice has sounded for
// `restAfterSilence` seconds; a voice that starts wakes it.
constexpr double kOpenAlRestAfterSilence = 1.0;
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend(
    double restAfterSilence = kOpenAlRestAfterSilence);

} // namespace platform
