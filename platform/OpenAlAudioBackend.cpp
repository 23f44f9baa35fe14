// The sound device over OpenAL Soft. One provider; samples are single buffers (queued
// once per pass for a counted loop); streams decode their file a quarter second at a
// time into a ring of buffers that Update refills. While no voice sounds, the device is
// paused: OpenAL Soft otherwise mixes silence in its own thread all the time.

#include "platform/AudioBackend.h"
#include "platform/AudioDecode.h"
#include "platform/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>

namespace platform {

namespace {

// One map of voices carries all playback: CreateSample and OpenStream add a voice with a source of
// its own, Start, Stop and the setters drive that source, and ReleaseVoice takes it down. No voice
// can be made before Startup has succeeded. Streams depend on regular Update calls, which take
// back played buffers and have FillStream decode into the free ones; with calls further apart than
// the queued sound lasts, a stream falls silent until the next call. Start wakes a resting device,
// and Update rests it again once no voice has sounded for the given time.
constexpr std::size_t kOpenAlStreamBuffers = 4;
// Each counted pass of a sample is one more queue entry on its source, so this bounds the queue: a
// count of 3 queues 3 entries, a count of 100 queues 64.
constexpr std::uint32_t kOpenAlSampleLoopCap = 64;

// Decoding runs ahead of playing: queuedFrames counts what was decoded and handed over,
// playedFrames only what Update has taken back since.
struct OpenAlStream {
    // An MP3 stream keeps its bytes here for its whole life, because each new pass decodes them
    // again from the start. A WAV stream empties it once pcm is filled.
    std::vector<std::uint8_t> file;
    bool mp3 = false;
    AudioPcm pcm;                     // WAV streams: the whole decoded sound
    std::unique_ptr<Mp3FeedDecoder> decoder;
    std::size_t fed = 0;              // MP3 bytes given to the decoder
    std::vector<std::int16_t> pending; // decoded, not yet queued
    std::size_t wavFrame = 0;          // next frame of a WAV stream
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint64_t queuedFrames = 0;   // frames handed to OpenAL during this pass
    std::uint64_t playedFrames = 0;   // frames of processed buffers during this pass
    std::uint64_t totalFrames = 0;    // known once a pass has ended
    std::array<ALuint, kOpenAlStreamBuffers> buffers{};
    // Also the record of which buffers are in use: a buffer with an entry is queued on the source,
    // one without is free for FillStream. An entry must go exactly when its buffer leaves the
    // queue.
    std::map<ALuint, std::uint64_t> bufferFrames;
    bool ended = false;               // no more data in this pass
};

struct OpenAlVoice {
    ALuint source = 0;
    ALuint buffer = 0; // samples
    // Set only by CreateSample, so the position, velocity, direction, distance and cone setters
    // pass over streams.
    bool positional = false;
    std::unique_ptr<OpenAlStream> stream;
    std::uint32_t rate = 0;
    std::uint64_t frames = 0;
    std::uint32_t loopCount = 1;
    // Used by streams only: Start loads it from loopCount, and FillStream lowers it at the end of
    // a pass while it is above 1.
    std::uint32_t passesLeft = 1;
    std::int32_t playbackRate = 0;
    float volume = 1.0f;
    // Start sets started and nothing clears it, so it stays true after the sound has ended. A
    // voice that was stopped keeps both flags set until the next Start.
    bool started = false;
    bool stopped = false;
};

// Negating z turns a left-handed system into OpenAL's right-handed one: (1, 2, 3) becomes (1, 2,
// -3). Listener and voices must both go through it, or front and back would disagree between them.
AudioVector OpenAlFlip(const AudioVector& v) { return {v.x, v.y, -v.z}; }

class OpenAlAudioBackend : public AudioBackend {
public:
    explicit OpenAlAudioBackend(double restAfterSilence) : m_dRestAfterSilence(restAfterSilence) {}
    ~OpenAlAudioBackend() override { Shutdown(); }

    // m_pContext being set is the sign of a started backend that the other methods test, so each
    // failure path leaves it null and closes the device. A second call while started changes
    // nothing.
    bool Startup() override {
        if (m_pContext) {
            return true;
        }
        m_pDevice = alcOpenDevice(nullptr);
        if (!m_pDevice) {
            Log(LogLevel::Warning, "audio: no OpenAL device");
            return false;
        }
        m_pContext = alcCreateContext(m_pDevice, nullptr);
        if (!m_pContext || !alcMakeContextCurrent(m_pContext)) {
            if (m_pContext) {
                alcDestroyContext(m_pContext);
                m_pContext = nullptr;
            }
            alcCloseDevice(m_pDevice);
            m_pDevice = nullptr;
            return false;
        }
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // Without the extension both function pointers stay null, and PauseDevice then leaves the
        // device mixing.
        if (alcIsExtensionPresent(m_pDevice, "ALC_SOFT_pause_device")) {
            m_pfnPauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                alcGetProcAddress(m_pDevice, "alcDevicePauseSOFT"));
            m_pfnResumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                alcGetProcAddress(m_pDevice, "alcDeviceResumeSOFT"));
        }
        m_bDevicePaused = false;
        m_kSilentSince.reset();
        return true;
    }

    // Sources and buffers belong to the context and its device, so the voices are released while
    // the context is still current. The context is then made non-current before it is destroyed,
    // and the device is closed last. A repeated call, as from the destructor, returns at once.
    void Shutdown() override {
        if (!m_pContext) {
            return;
        }
        while (!m_kVoices.empty()) {
            ReleaseVoice(m_kVoices.begin()->first);
        }
        ResumeDevice();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
        alcCloseDevice(m_pDevice);
        m_pContext = nullptr;
        m_pDevice = nullptr;
        m_pfnPauseDevice = nullptr;
        m_pfnResumeDevice = nullptr;
    }

    std::vector<std::string> GetProviderNames() override {
        return m_pContext ? std::vector<std::string>{"OpenAL Soft"} : std::vector<std::string>{};
    }
    bool OpenProvider(std::uint32_t provider) override { return m_pContext && provider == 0; }
    void CloseProvider(std::uint32_t) override {}
    bool SetSpeakerType(std::uint32_t, std::uint32_t type) override {
        m_uiSpeakerType = type;
        return true;
    }
    std::uint32_t GetSpeakerType(std::uint32_t) override { return m_uiSpeakerType; }
    void SetDistanceFactor(std::uint32_t, float) override {}

    bool OpenListener(std::uint32_t provider) override { return OpenProvider(provider); }
    void CloseListener() override {}
    void SetListenerPosition(const AudioVector& position) override {
        const AudioVector p = OpenAlFlip(position);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
    }
    void SetListenerOrientation(const AudioVector& forward, const AudioVector& up) override {
        const AudioVector f = OpenAlFlip(forward);
        const AudioVector u = OpenAlFlip(up);
        const ALfloat values[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListenerfv(AL_ORIENTATION, values);
    }
    void SetListenerVelocity(const AudioVector& velocity) override {
        const AudioVector v = OpenAlFlip(velocity);
        alListener3f(AL_VELOCITY, v.x, v.y, v.z);
    }

    AudioVoice CreateSample(const AudioPcm& pcm, bool positional) override {
        if (!m_pContext || pcm.FrameCount() == 0 || pcm.rate == 0) {
            return 0;
        }
        OpenAlVoice voice;
        voice.positional = positional;
        voice.rate = pcm.rate;
        voice.frames = pcm.FrameCount();
        alGenBuffers(1, &voice.buffer);
        // OpenAL copies the samples here, so the caller's pcm need not outlive the call. The size
        // is in bytes at 2 per 16-bit sample: 1000 stereo frames give 4000.
        alBufferData(voice.buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     pcm.samples.data(),
                     static_cast<ALsizei>(pcm.FrameCount() * pcm.channels * 2),
                     static_cast<ALsizei>(pcm.rate));
        return AddVoice(std::move(voice));
    }

    // The two file types differ in what is ready at once: a WAV is decoded whole, so its length is
    // known from the start, while an MP3 is decoded only far enough to learn its channels and
    // rate, and its length stays 0 until a pass has ended.
    AudioVoice OpenStream(const std::string& path) override {
        if (!m_pContext) {
            return 0;
        }
        auto stream = std::make_unique<OpenAlStream>();
        std::string error;
        if (!ReadSoundFile(path, stream->file, error)) {
            Log(LogLevel::Warning, "audio: %s", error.c_str());
            return 0;
        }
        const AudioFileType type = DetectAudioFileType(stream->file);
        if (type == AudioFileType::Mp3) {
            stream->mp3 = true;
            if (!StartMp3Pass(*stream)) {
                return 0;
            }
        } else if (type != AudioFileType::Unknown && DecodeWav(stream->file, stream->pcm, error)) {
            stream->channels = stream->pcm.channels;
            stream->rate = stream->pcm.rate;
            stream->totalFrames = stream->pcm.FrameCount();
            stream->file.clear();
        } else {
            return 0;
        }
        OpenAlVoice voice;
        // The rate and the buffer names must be taken before the stream is moved into the voice.
        voice.rate = stream->rate;
        alGenBuffers(static_cast<ALsizei>(kOpenAlStreamBuffers), stream->buffers.data());
        voice.stream = std::move(stream);
        return AddVoice(std::move(voice));
    }

    void ReleaseVoice(AudioVoice id) override {
        auto it = m_kVoices.find(id);
        if (it == m_kVoices.end()) {
            return;
        }
        OpenAlVoice& voice = it->second;
        // OpenAL refuses to delete a buffer that is still attached to a source. The source is
        // therefore stopped, its queue detached and the source deleted before the buffers go.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        if (voice.buffer) {
            alDeleteBuffers(1, &voice.buffer);
        }
        if (voice.stream) {
            alDeleteBuffers(static_cast<ALsizei>(kOpenAlStreamBuffers), voice.stream->buffers.data());
        }
        m_kVoices.erase(it);
    }

    // The count is taken up by the next Start from the beginning. A running stream looks at it
    // again at the end of a pass, but only to see whether it is 0 (endless).
    void SetLoopCount(AudioVoice id, std::uint32_t count) override {
        if (OpenAlVoice* voice = Find(id)) {
            voice->loopCount = count;
        }
    }

    // Continues a voice that Stop paused; any other voice starts from the beginning, even one that
    // is playing.
    void Start(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        if (!voice) {
            return;
        }
        // Comes before the play calls, because a paused device mixes nothing and the voice would
        // stay silent.
        ResumeDevice();
        ALint state = AL_INITIAL;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        // Both conditions are needed: Stop on a voice that had already ended sets the flag but
        // leaves the source in its stopped state, and such a voice has to start over.
        const bool resume = voice->stopped && state == AL_PAUSED;
        voice->stopped = false;
        voice->started = true;
        if (resume) {
            alSourcePlay(voice->source);
            return;
        }
        // OpenAL accepts detaching buffers only from a source that is not playing or paused, so
        // the stop comes first. Setting buffer 0 empties the whole queue, which frees a stream's
        // buffers for refilling.
        alSourceStop(voice->source);
        alSourcei(voice->source, AL_BUFFER, 0);
        voice->passesLeft = voice->loopCount;
        if (voice->stream) {
            RestartStream(*voice);
            FillStream(*voice);
        } else {
            // An endless sample is one queue entry with looping on. A counted one has looping off
            // and the same buffer queued once per pass, which takes no further sample memory.
            alSourcei(voice->source, AL_LOOPING, voice->loopCount == 0 ? AL_TRUE : AL_FALSE);
            const std::uint32_t passes =
                voice->loopCount == 0 ? 1 : std::min(voice->loopCount, kOpenAlSampleLoopCap);
            for (std::uint32_t i = 0; i < passes; ++i) {
                alSourceQueueBuffers(voice->source, 1, &voice->buffer);
            }
        }
        alSourcePlay(voice->source);
    }

    // Pausing rather than stopping the source keeps its offset and its queue, and that is what
    // lets Start carry on from the same place.
    void Stop(AudioVoice id) override {
        if (OpenAlVoice* voice = Find(id)) {
            alSourcePause(voice->source);
            voice->stopped = true;
        }
    }

    std::uint32_t GetStatus(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        if (!voice) {
            return kAudioVoiceFree;
        }
        // The flag is tested before the source, since a paused source would otherwise fall through
        // to the playing or done answers below.
        if (voice->stopped) {
            return kAudioVoiceStopped;
        }
        if (!voice->started) {
            return kAudioVoiceDone;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            return kAudioVoicePlaying;
        }
        // A stream that ran dry before Update refilled it still has sound to give.
        if (voice->stream && !StreamFinished(*voice)) {
            return kAudioVoicePlaying;
        }
        return kAudioVoiceDone;
    }

    void SetVolume(AudioVoice id, float volume) override {
        if (OpenAlVoice* voice = Find(id)) {
            voice->volume = volume;
            alSourcef(voice->source, AL_GAIN, volume);
        }
    }
    float GetVolume(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        return voice ? voice->volume : 0.0f;
    }

    void SetPlaybackRate(AudioVoice id, std::int32_t rate) override {
        OpenAlVoice* voice = Find(id);
        if (!voice || rate <= 0 || voice->rate == 0) {
            return;
        }
        // The rate asked for is kept as given, while the pitch sent to OpenAL is a clamped ratio:
        // 22050 on a 44100 Hz voice gives 0.5. GetPlaybackRate returns the kept value, or the
        // sound's own rate when none was set.
        voice->playbackRate = rate;
        alSourcef(voice->source, AL_PITCH,
                  std::clamp(static_cast<float>(rate) / static_cast<float>(voice->rate), 0.01f, 8.0f));
    }
    std::int32_t GetPlaybackRate(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        if (!voice) {
            return 0;
        }
        return voice->playbackRate > 0 ? voice->playbackRate : static_cast<std::int32_t>(voice->rate);
    }

    void SetPositionMs(AudioVoice id, std::int32_t ms) override {
        OpenAlVoice* voice = Find(id);
        if (!voice || ms < 0) {
            return;
        }
        if (!voice->stream) {
            alSourcef(voice->source, AL_SEC_OFFSET, static_cast<float>(ms) / 1000.0f);
            return;
        }
        // Streams decode from the start and drop what lies before the position.
        const std::uint64_t skip = static_cast<std::uint64_t>(ms) * voice->rate / 1000;
        // The state is read before the stop, which would overwrite it, so that only a source that
        // was playing is played again below.
        ALint state = AL_INITIAL;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        alSourceStop(voice->source);
        alSourcei(voice->source, AL_BUFFER, 0);
        RestartStream(*voice);
        // 2500 ms at 44100 Hz is a skip of 110250 frames. Skipping comes after the restart, which
        // zeroes the counters, and before the fill, so that the first buffer queued starts at the
        // new position.
        SkipStreamFrames(*voice->stream, skip);
        FillStream(*voice);
        if (state == AL_PLAYING) {
            alSourcePlay(voice->source);
        }
    }
    std::int32_t GetPositionMs(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        if (!voice || voice->rate == 0) {
            return 0;
        }
        ALint offset = 0;
        alGetSourcei(voice->source, AL_SAMPLE_OFFSET, &offset);
        std::uint64_t frames = static_cast<std::uint64_t>(std::max(offset, 0));
        // For a stream OpenAL's offset counts from the first buffer still in the queue, so the
        // frames of buffers already taken back are added. For a sample it runs on through the
        // queued copies and is folded into one pass: frame 66150 of a 44100-frame sound at 44100
        // Hz becomes 22050, or 500 ms.
        if (voice->stream) {
            frames += voice->stream->playedFrames;
        } else if (voice->frames) {
            frames %= voice->frames;
        }
        return static_cast<std::int32_t>(frames * 1000 / voice->rate);
    }
    std::int32_t GetLengthMs(AudioVoice id) override {
        OpenAlVoice* voice = Find(id);
        if (!voice || voice->rate == 0) {
            return 0;
        }
        const std::uint64_t frames = voice->stream ? voice->stream->totalFrames : voice->frames;
        return static_cast<std::int32_t>(frames * 1000 / voice->rate);
    }

    void SetPosition(AudioVoice id, const AudioVector& position) override {
        if (OpenAlVoice* voice = Find(id); voice && voice->positional) {
            const AudioVector p = OpenAlFlip(position);
            alSource3f(voice->source, AL_POSITION, p.x, p.y, p.z);
        }
    }
    void SetVelocity(AudioVoice id, const AudioVector& velocity) override {
        if (OpenAlVoice* voice = Find(id); voice && voice->positional) {
            const AudioVector v = OpenAlFlip(velocity);
            alSource3f(voice->source, AL_VELOCITY, v.x, v.y, v.z);
        }
    }
    // The second vector goes unused: OpenAL's cone is symmetric around its direction, so a source
    // has no up side.
    void SetOrientation(AudioVoice id, const AudioVector& forward, const AudioVector&) override {
        if (OpenAlVoice* voice = Find(id); voice && voice->positional) {
            const AudioVector f = OpenAlFlip(forward);
            alSource3f(voice->source, AL_DIRECTION, f.x, f.y, f.z);
        }
    }
    // Under the clamped inverse model a voice keeps full gain up to the minimum and grows no
    // quieter beyond the maximum. With a minimum of 10 and OpenAL's default rolloff, distance 20
    // gives a gain of 0.5.
    void SetDistances(AudioVoice id, float maximum, float minimum) override {
        if (OpenAlVoice* voice = Find(id); voice && voice->positional) {
            alSourcef(voice->source, AL_MAX_DISTANCE, std::max(maximum, 0.0f));
            alSourcef(voice->source, AL_REFERENCE_DISTANCE, std::max(minimum, 0.0f));
        }
    }
    void SetCone(AudioVoice id, float inner, float outer, float outsideVolume) override {
        if (OpenAlVoice* voice = Find(id); voice && voice->positional) {
            // OpenAL rejects values outside these ranges and keeps the old setting, so they are
            // clamped to the nearest accepted one.
            alSourcef(voice->source, AL_CONE_INNER_ANGLE, std::clamp(inner, 0.0f, 360.0f));
            alSourcef(voice->source, AL_CONE_OUTER_ANGLE, std::clamp(outer, 0.0f, 360.0f));
            alSourcef(voice->source, AL_CONE_OUTER_GAIN, std::clamp(outsideVolume, 0.0f, 1.0f));
        }
    }

    void Update() override {
        for (auto& [id, voice] : m_kVoices) {
            if (!voice.stream || !voice.started || voice.stopped) {
                continue;
            }
            ALint processed = 0;
            alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
            // Played buffers are taken back before the refill, because OpenAL does not allow new
            // data in a buffer that is still queued. Erasing the entry is what marks the buffer as
            // free; its frame count is added to the position first, as the last buffer of a pass
            // is often shorter than the others.
            while (processed-- > 0) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(voice.source, 1, &buffer);
                voice.stream->playedFrames += voice.stream->bufferFrames[buffer];
                voice.stream->bufferFrames.erase(buffer);
            }
            FillStream(voice);
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            ALint queued = 0;
            alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
            // A source that used up its queue stops by itself and does not go on when buffers are
            // added, so it is played again. With nothing queued the stream is at its end and stays
            // stopped.
            if (state != AL_PLAYING && queued > 0) {
                alSourcePlay(voice.source);
            }
        }
        if (m_bDevicePaused) {
            return;
        }
        // Resting joins the device's mixer thread, which sleeps a whole mixing period at a
        // time: the caller waits up to that long. A short silence (the first frames, the
        // gap between two interface sounds) is not worth the wait.
        const auto now = std::chrono::steady_clock::now();
        if (AnyVoiceSounding()) {
            m_kSilentSince.reset();
        } else if (!m_kSilentSince) {
            m_kSilentSince = now;
        }
        // The silence has to last across updates: one sounding voice clears the start time and the
        // wait begins anew. With a rest time of 0 the device is paused in the first update that
        // finds silence.
        if (m_kSilentSince && std::chrono::duration<double>(now - *m_kSilentSince).count() >=
                                  m_dRestAfterSilence) {
            PauseDevice();
        }
    }

private:
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    // Map entries stay where they are when others are added or erased, so a pointer from Find
    // holds until its own voice is released.
    std::map<AudioVoice, OpenAlVoice> m_kVoices;
    // Ids begin at 1 because CreateSample and OpenStream return 0 for failure.
    AudioVoice m_uiNextVoice = 1;
    std::uint32_t m_uiSpeakerType = 0;

    LPALCDEVICEPAUSESOFT m_pfnPauseDevice = nullptr;
    LPALCDEVICERESUMESOFT m_pfnResumeDevice = nullptr;
    bool m_bDevicePaused = false;
    double m_dRestAfterSilence;
    // When the last voice fell silent while the device mixed; empty while one sounds.
    std::optional<std::chrono::steady_clock::time_point> m_kSilentSince;

    // A voice started and not stopped that is playing or still has stream data to give.
    bool AnyVoiceSounding() {
        for (auto& [id, voice] : m_kVoices) {
            if (!voice.started || voice.stopped) {
                continue;
            }
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || (voice.stream && !StreamFinished(voice))) {
                return true;
            }
        }
        return false;
    }
    // Silence needs no mixing: the device's mixer stops until a voice starts.
    void PauseDevice() {
        // Both functions are required, so that a device is not paused without a way to resume it.
        if (m_pfnPauseDevice && m_pfnResumeDevice && !m_bDevicePaused) {
            m_pfnPauseDevice(m_pDevice);
            m_bDevicePaused = true;
        }
    }
    void ResumeDevice() {
        m_kSilentSince.reset();
        if (m_bDevicePaused) {
            m_pfnResumeDevice(m_pDevice);
            m_bDevicePaused = false;
        }
    }

    OpenAlVoice* Find(AudioVoice id) {
        auto it = m_kVoices.find(id);
        return it == m_kVoices.end() ? nullptr : &it->second;
    }

    AudioVoice AddVoice(OpenAlVoice voice) {
        alGenSources(1, &voice.source);
        // A source placed at zero relative to the listener moves along with it, so distance and
        // direction do not change how a voice without a position sounds.
        if (!voice.positional) {
            alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        }
        const AudioVoice id = m_uiNextVoice++;
        m_kVoices.emplace(id, std::move(voice));
        return id;
    }

    // Begins a pass with a fresh decoder and drops samples left from the one before. Feeding stops
    // as soon as the channel count is known, and whatever was decoded by then stays in pending as
    // the start of the pass. False means the data gave no format.
    static bool StartMp3Pass(OpenAlStream& stream) {
        stream.decoder = std::make_unique<Mp3FeedDecoder>();
        stream.fed = 0;
        stream.pending.clear();
        // The format is known after the first frames.
        while (stream.decoder->IsValid() && stream.decoder->GetChannels() == 0 &&
               stream.fed < stream.file.size()) {
            FeedMp3(stream);
        }
        if (stream.decoder->GetChannels() == 0) {
            return false;
        }
        stream.channels = stream.decoder->GetChannels();
        stream.rate = stream.decoder->GetRate();
        return true;
    }

    // Gives the decoder the next 16384 bytes, or the rest of the file if less, and appends what
    // comes out to pending. False means nothing more will come.
    static bool FeedMp3(OpenAlStream& stream) {
        const std::size_t piece = std::min<std::size_t>(16384, stream.file.size() - stream.fed);
        if (piece == 0) {
            return false;
        }
        const std::span<const std::uint8_t> bytes(stream.file.data() + stream.fed, piece);
        stream.fed += piece;
        if (!stream.decoder->Feed(bytes) || !stream.decoder->Drain(stream.pending)) {
            // A decoding error is treated as the end of the file: later calls find no bytes left,
            // while samples already in pending can still be played.
            stream.fed = stream.file.size();
            return false;
        }
        return true;
    }

    // Up to `frames` frames of the current pass; empty at its end.
    static std::vector<std::int16_t> NextStreamPiece(OpenAlStream& stream, std::uint64_t frames) {
        std::vector<std::int16_t> out;
        // Both sources are cut in samples, not frames: 11025 stereo frames are 22050 samples.
        const std::size_t wanted = static_cast<std::size_t>(frames * stream.channels);
        if (stream.mp3) {
            // One piece of the file may decode to fewer samples than wanted, so feeding repeats
            // until there are enough or the data ends. What is left over waits in pending for the
            // next call.
            while (stream.pending.size() < wanted && FeedMp3(stream)) {
            }
            const std::size_t take = std::min(wanted, stream.pending.size());
            out.assign(stream.pending.begin(), stream.pending.begin() + static_cast<std::ptrdiff_t>(take));
            stream.pending.erase(stream.pending.begin(), stream.pending.begin() + static_cast<std::ptrdiff_t>(take));
        } else {
            const std::size_t first = stream.wavFrame * stream.channels;
            const std::size_t take = std::min(wanted, stream.pcm.samples.size() - first);
            out.assign(stream.pcm.samples.begin() + static_cast<std::ptrdiff_t>(first),
                       stream.pcm.samples.begin() + static_cast<std::ptrdiff_t>(first + take));
            stream.wavFrame += take / stream.channels;
        }
        return out;
    }

    // Decodes and discards in pieces of at most 65536 frames, so a long skip needs no buffer of
    // its full length: 110250 frames go as 65536 and then 44714. A skip past the end stops at the
    // first empty piece.
    static void SkipStreamFrames(OpenAlStream& stream, std::uint64_t frames) {
        while (frames > 0) {
            const std::vector<std::int16_t> piece = NextStreamPiece(stream, std::min<std::uint64_t>(frames, 65536));
            if (piece.empty()) {
                break;
            }
            const std::uint64_t got = piece.size() / stream.channels;
            frames -= got;
            // Skipped frames count as played and queued, so the position and the length learned at
            // the end of the pass are both measured from the sound's beginning.
            stream.playedFrames += got;
            stream.queuedFrames += got;
        }
    }

    // For a start or a seek, with the source's queue already detached: clearing bufferFrames
    // declares all buffers free, which would be wrong while any is still queued.
    static void RestartStream(OpenAlVoice& voice) {
        OpenAlStream& stream = *voice.stream;
        stream.wavFrame = 0;
        stream.queuedFrames = 0;
        stream.playedFrames = 0;
        stream.bufferFrames.clear();
        stream.ended = false;
        if (stream.mp3) {
            StartMp3Pass(stream);
        }
    }

    // A stream is finished once its data ended and Update took back every buffer it played:
    // only then does its position count them all. (The device's mixer may finish the last
    // buffer any time between two updates.)
    bool StreamFinished(const OpenAlVoice& voice) const {
        ALint queued = 0;
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        return voice.stream->ended && queued == 0;
    }

    // Fills the free buffers in order and leaves queued ones alone, so it serves both the first
    // fill, when all four are free, and the top-up from Update.
    static void FillStream(OpenAlVoice& voice) {
        OpenAlStream& stream = *voice.stream;
        // A quarter of a second, but at least 1024 frames, which matters for rates below 4096 Hz.
        // At 44100 Hz a buffer holds 11025 frames, and four full ones about one second.
        const std::uint64_t frames = std::max<std::uint32_t>(stream.rate / 4, 1024);
        for (ALuint buffer : stream.buffers) {
            if (stream.bufferFrames.count(buffer)) {
                continue;
            }
            std::vector<std::int16_t> piece = NextStreamPiece(stream, frames);
            if (piece.empty() && !stream.ended) {
                // End of a pass: loop on, or stop feeding.
                if (stream.queuedFrames > 0) {
                    stream.totalFrames = stream.queuedFrames;
                }
                // A count of 3 starts with passesLeft at 3; the ends of the first two passes lower
                // it to 2 and 1, and the third end finds 1 and stops. A count of 0 goes on without
                // end.
                const bool again = voice.loopCount == 0 || voice.passesLeft > 1;
                // A pass that gave no frames is not repeated, since an endless loop over it would
                // never produce sound.
                if (again && stream.queuedFrames > 0) {
                    if (voice.passesLeft > 1) {
                        --voice.passesLeft;
                    }
                    const std::uint64_t played = stream.playedFrames;
                    const std::uint64_t queued = stream.queuedFrames;
                    // Only the reading position starts over here. The next piece goes into the
                    // same free buffer, behind the previous pass's buffers, so the sound loops
                    // without a gap.
                    RestartStreamData(stream);
                    stream.playedFrames = played >= queued ? 0 : played;
                    piece = NextStreamPiece(stream, frames);
                } else {
                    stream.ended = true;
                }
            }
            // Nothing is left to queue, so the remaining buffers stay free. The source plays out
            // what it already has.
            if (piece.empty()) {
                return;
            }
            const std::uint64_t got = piece.size() / stream.channels;
            alBufferData(buffer, stream.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         piece.data(), static_cast<ALsizei>(piece.size() * 2),
                         static_cast<ALsizei>(stream.rate));
            alSourceQueueBuffers(voice.source, 1, &buffer);
            stream.bufferFrames[buffer] = got;
            stream.queuedFrames += got;
        }
    }

    // Unlike RestartStream this keeps bufferFrames, because buffers of the pass just ended may
    // still be queued. Without their entries they would look free and be refilled while OpenAL
    // holds them.
    static void RestartStreamData(OpenAlStream& stream) {
        stream.wavFrame = 0;
        stream.queuedFrames = 0;
        if (stream.mp3) {
            StartMp3Pass(stream);
        }
    }
};

} // namespace

// The time is in seconds of unbroken silence before the device is paused. The backend opens no
// device until Startup is called.
std::unique_ptr<AudioBackend> CreateOpenAlAudioBackend(double restAfterSilence) {
    return std::make_unique<OpenAlAudioBackend>(restAfterSilence);
}

} // namespace platform
