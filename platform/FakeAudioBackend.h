#pragma once
// A scripted sound device for tests: the test sets the providers and what fails, the
// engine's calls are logged by name, and each voice's state can be read and moved on
// (a test finishes a voice as if it had played to its end).

#include "platform/AudioBackend.h"

#include <map>
#include <set>

namespace platform {

struct FakeAudioVoice {
    bool positional = false;
    bool stream = false;
    std::string path;      // streams
    std::size_t frames = 0; // samples
    std::uint32_t rate = 0;
    std::uint32_t status = kAudioVoiceDone;
    std::uint32_t loopCount = 1;
    std::uint32_t starts = 0;
    float volume = 1.0f;
    std::int32_t playbackRate = 0;
    std::int32_t positionMs = 0;
    std::int32_t lengthMs = 0;
    AudioVector position;
    AudioVector velocity;
    AudioVector forward;
    AudioVector up;
    float maximum = 0.0f;
    float minimum = 0.0f;
    float coneInner = 0.0f;
    float coneOuter = 0.0f;
    float coneOutside = 0.0f;
};

class FakeAudioBackend : public AudioBackend {
public:
    // --- Script.
    bool startupResult = true;
    std::vector<std::string> providers{"Fake 3D Provider"};
    std::set<std::uint32_t> failingProviders;  // OpenProvider fails
    std::set<std::uint32_t> acceptedSpeakerTypes{0, 1, 2, 3, 4, 5};
    // Streams open only on these paths (as asked, before resolving); the length in ms.
    std::map<std::string, std::int32_t> streamFiles;

    // --- What the engine did.
    std::vector<std::string> calls;
    std::map<AudioVoice, FakeAudioVoice> voices; // live voices
    std::set<std::uint32_t> openProviders;
    bool listenerOpen = false;
    AudioVector listenerPosition;
    AudioVector listenerForward;
    AudioVector listenerUp;
    AudioVector listenerVelocity;
    std::map<std::uint32_t, std::uint32_t> speakerTypes;
    std::map<std::uint32_t, float> distanceFactors;

    FakeAudioVoice* Find(AudioVoice voice);
    // The voice plays to its end.
    void Finish(AudioVoice voice);
    std::size_t CountCalls(const std::string& name) const;

    bool Startup() override;
    void Shutdown() override;
    std::vector<std::string> GetProviderNames() override;
    bool OpenProvider(std::uint32_t provider) override;
    void CloseProvider(std::uint32_t provider) override;
    bool SetSpeakerType(std::uint32_t provider, std::uint32_t type) override;
    std::uint32_t GetSpeakerType(std::uint32_t provider) override;
    void SetDistanceFactor(std::uint32_t provider, float factor) override;
    bool OpenListener(std::uint32_t provider) override;
    void CloseListener() override;
    void SetListenerPosition(const AudioVector& position) override;
    void SetListenerOrientation(const AudioVector& forward, const AudioVector& up) override;
    void SetListenerVelocity(const AudioVector& velocity) override;
    AudioVoice CreateSample(const AudioPcm& pcm, bool positional) override;
    AudioVoice OpenStream(const std::string& path) override;
    void ReleaseVoice(AudioVoice voice) override;
    void SetLoopCount(AudioVoice voice, std::uint32_t count) override;
    void Start(AudioVoice voice) override;
    void Stop(AudioVoice voice) override;
    std::uint32_t GetStatus(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    float GetVolume(AudioVoice voice) override;
    void SetPlaybackRate(AudioVoice voice, std::int32_t rate) override;
    std::int32_t GetPlaybackRate(AudioVoice voice) override;
    void SetPositionMs(AudioVoice voice, std::int32_t ms) override;
    std::int32_t GetPositionMs(AudioVoice voice) override;
    std::int32_t GetLengthMs(AudioVoice voice) override;
    void SetPosition(AudioVoice voice, const AudioVector& position) override;
    void SetVelocity(AudioVoice voice, const AudioVector& velocity) override;
    void SetOrientation(AudioVoice voice, const AudioVector& forward,
                        const AudioVector& up) override;
    void SetDistances(AudioVoice voice, float maximum, float minimum) override;
    void SetCone(AudioVoice voice, float inner, float outer, float outsideVolume) override;
    void Update() override;

private:
    AudioVoice m_uiNextVoice = 1;
    bool m_bStarted = false;
};

} // namespace platform
