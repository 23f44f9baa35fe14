/*
 * Keeps a sound device wholly in memory: each voice is a record in a map keyed by its handle, and
 * nothing is played. CreateSample and OpenStream add records and give out handles, the per-voice
 * calls reach them through Find, and ReleaseVoice or Shutdown removes them. Nothing here advances
 * time, so a position moves only through Finish, SetPositionMs or a restart in Start. Lifecycle,
 * provider and listener calls mostly add their name to one shared log, while the per-voice setters
 * and getters leave no trace there.
 */
#include "platform/FakeAudioBackend.h"

#include "platform/AudioDecode.h"

#include <algorithm>

namespace platform {

// The pointer goes into a map node, so adding other voices leaves it valid, but releasing this
// voice or shutting down ends it. Handles are issued from 1, so the 0 of a failed create finds
// nothing.
FakeAudioVoice* FakeAudioBackend::Find(AudioVoice voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

// The loop count is not consulted: one call ends even a looping voice. The Done status also makes
// the next Start rewind.
void FakeAudioBackend::Finish(AudioVoice voice) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->status = kAudioVoiceDone;
        v->positionMs = v->lengthMs;
    }
}

std::size_t FakeAudioBackend::CountCalls(const std::string& name) const {
    // Whole names are compared, so counting "Start" does not pick up "Startup".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
}

bool FakeAudioBackend::Startup() {
    calls.push_back("Startup");
    // Follows the scripted result, so after a failed startup Shutdown neither logs nor clears
    // anything.
    m_bStarted = startupResult;
    return startupResult;
}

void FakeAudioBackend::Shutdown() {
    if (!m_bStarted) {
        return;
    }
    calls.push_back("Shutdown");
    m_bStarted = false;
    // The handle counter is not reset, so a handle kept from before the shutdown cannot match a
    // voice made after it. The log, speaker types and distance factors also stay readable.
    voices.clear();
    openProviders.clear();
    listenerOpen = false;
}

std::vector<std::string> FakeAudioBackend::GetProviderNames() {
    calls.push_back("GetProviderNames");
    return providers;
}

bool FakeAudioBackend::OpenProvider(std::uint32_t provider) {
    calls.push_back("OpenProvider");
    // A provider is an index into the list: with one entry only 0 passes, and even that can be
    // scripted to fail.
    if (provider >= providers.size() || failingProviders.count(provider)) {
        return false;
    }
    openProviders.insert(provider);
    return true;
}

void FakeAudioBackend::CloseProvider(std::uint32_t provider) {
    calls.push_back("CloseProvider");
    openProviders.erase(provider);
}

bool FakeAudioBackend::SetSpeakerType(std::uint32_t provider, std::uint32_t type) {
    calls.push_back("SetSpeakerType");
    // A refused type leaves the one stored earlier in place.
    if (!acceptedSpeakerTypes.count(type)) {
        return false;
    }
    speakerTypes[provider] = type;
    return true;
}

std::uint32_t FakeAudioBackend::GetSpeakerType(std::uint32_t provider) {
    // Indexing the map adds a 0 entry for a provider that has no type yet, so this read can grow
    // speakerTypes.
    return speakerTypes[provider];
}

void FakeAudioBackend::SetDistanceFactor(std::uint32_t provider, float factor) {
    calls.push_back("SetDistanceFactor");
    distanceFactors[provider] = factor;
}

bool FakeAudioBackend::OpenListener(std::uint32_t provider) {
    calls.push_back("OpenListener");
    // Assigned either way: asking for a provider that is not open also clears the flag of a
    // listener opened before.
    listenerOpen = openProviders.count(provider) != 0;
    return listenerOpen;
}

void FakeAudioBackend::CloseListener() {
    calls.push_back("CloseListener");
    listenerOpen = false;
}

void FakeAudioBackend::SetListenerPosition(const AudioVector& position) {
    calls.push_back("SetListenerPosition");
    listenerPosition = position;
}

void FakeAudioBackend::SetListenerOrientation(const AudioVector& forward, const AudioVector& up) {
    calls.push_back("SetListenerOrientation");
    listenerForward = forward;
    listenerUp = up;
}

void FakeAudioBackend::SetListenerVelocity(const AudioVector& velocity) {
    calls.push_back("SetListenerVelocity");
    listenerVelocity = velocity;
}

AudioVoice FakeAudioBackend::CreateSample(const AudioPcm& pcm, bool positional) {
    calls.push_back("CreateSample");
    // A zero rate would divide by zero below. The 0 result means no voice, and no handle is used
    // up.
    if (pcm.FrameCount() == 0 || pcm.rate == 0) {
        return 0;
    }
    FakeAudioVoice voice;
    voice.positional = positional;
    voice.frames = pcm.FrameCount();
    voice.rate = pcm.rate;
    voice.playbackRate = static_cast<std::int32_t>(pcm.rate);
    // Multiplying first keeps the fraction: 22050 frames at 44100 Hz give 500 ms, where dividing
    // first would give 0. The rest is cut off, so 100 frames give 2 ms.
    voice.lengthMs = static_cast<std::int32_t>(voice.frames * 1000 / pcm.rate);
    const AudioVoice id = m_uiNextVoice++;
    voices[id] = voice;
    return id;
}

AudioVoice FakeAudioBackend::OpenStream(const std::string& path) {
    calls.push_back("OpenStream");
    auto it = streamFiles.find(path);
    if (it == streamFiles.end()) {
        return 0;
    }
    FakeAudioVoice voice;
    voice.stream = true;
    voice.path = path;
    // The rate is fixed and frames stays 0, because a stream's length comes straight from the
    // script.
    voice.rate = 44100;
    voice.playbackRate = 44100;
    voice.lengthMs = it->second;
    const AudioVoice id = m_uiNextVoice++;
    voices[id] = voice;
    return id;
}

void FakeAudioBackend::ReleaseVoice(AudioVoice voice) {
    calls.push_back("ReleaseVoice");
    // An unknown handle erases nothing, yet the call is still logged.
    voices.erase(voice);
}

void FakeAudioBackend::SetLoopCount(AudioVoice voice, std::uint32_t count) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->loopCount = count;
    }
}

void FakeAudioBackend::Start(AudioVoice voice) {
    calls.push_back("Start");
    if (FakeAudioVoice* v = Find(voice)) {
        // Only a Done voice rewinds. One stopped at 300 of 500 ms goes on from 300, one that
        // finished starts at 0. A new voice counts as Done too, so a position set before its first
        // Start is dropped.
        if (v->status == kAudioVoiceDone) {
            v->positionMs = 0;
        }
        v->status = kAudioVoicePlaying;
        ++v->starts;
    }
}

void FakeAudioBackend::Stop(AudioVoice voice) {
    calls.push_back("Stop");
    if (FakeAudioVoice* v = Find(voice)) {
        v->status = kAudioVoiceStopped;
    }
}

std::uint32_t FakeAudioBackend::GetStatus(AudioVoice voice) {
    FakeAudioVoice* v = Find(voice);
    // A released or unknown handle reads as free; the other getters answer 0 for it.
    return v ? v->status : kAudioVoiceFree;
}

void FakeAudioBackend::SetVolume(AudioVoice voice, float volume) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->volume = volume;
    }
}

float FakeAudioBackend::GetVolume(AudioVoice voice) {
    FakeAudioVoice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

void FakeAudioBackend::SetPlaybackRate(AudioVoice voice, std::int32_t rate) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->playbackRate = rate;
    }
}

std::int32_t FakeAudioBackend::GetPlaybackRate(AudioVoice voice) {
    FakeAudioVoice* v = Find(voice);
    return v ? v->playbackRate : 0;
}

void FakeAudioBackend::SetPositionMs(AudioVoice voice, std::int32_t ms) {
    if (FakeAudioVoice* v = Find(voice)) {
        // For a 500 ms voice, -20 becomes 0 and 900 becomes 500. The clamp needs a length of at
        // least 0.
        v->positionMs = std::clamp(ms, 0, v->lengthMs);
    }
}

std::int32_t FakeAudioBackend::GetPositionMs(AudioVoice voice) {
    FakeAudioVoice* v = Find(voice);
    return v ? v->positionMs : 0;
}

std::int32_t FakeAudioBackend::GetLengthMs(AudioVoice voice) {
    FakeAudioVoice* v = Find(voice);
    return v ? v->lengthMs : 0;
}

void FakeAudioBackend::SetPosition(AudioVoice voice, const AudioVector& position) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->position = position;
    }
}

void FakeAudioBackend::SetVelocity(AudioVoice voice, const AudioVector& velocity) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->velocity = velocity;
    }
}

void FakeAudioBackend::SetOrientation(AudioVoice voice, const AudioVector& forward,
                                      const AudioVector& up) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->forward = forward;
        v->up = up;
    }
}

void FakeAudioBackend::SetDistances(AudioVoice voice, float maximum, float minimum) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->maximum = maximum;
        v->minimum = minimum;
    }
}

void FakeAudioBackend::SetCone(AudioVoice voice, float inner, float outer, float outsideVolume) {
    if (FakeAudioVoice* v = Find(voice)) {
        v->coneInner = inner;
        v->coneOuter = outer;
        v->coneOutside = outsideVolume;
    }
}

void FakeAudioBackend::Update() {}

} // namespace platform
