/*
 * Plays sounds by joining a source's stored settings and sample data to a voice of the audio
 * backend. The base class only records settings and runs gain fades; NiMilesSource also passes
 * them on to the device. The path is SetFilename, Load, then Play, which allocates the voice,
 * sends the stored settings and starts it. Stop, Unload or an Update that finds the sound finished
 * releases the voice, and a voice number of 0 means there is none. Update must be called
 * regularly, since fades, clean-up and 3D movement happen there.
 */
#include "engine/devices/NiAudioSource.h"

#include "engine/core/NiSystem.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/AudioBackend.h"
#include "platform/AudioDecode.h"

#include <algorithm>

NiImplementRTTI(NiAudioSource, NiAVObject);
NiImplementRTTI(NiMilesSource, NiAudioSource);

namespace {

platform::AudioVector SourceToDevice(const NiPoint3& v) {
    return {v.x, v.y, -v.z};
}

std::string SourceLocalName(const std::string& path) {
    // Cuts after the last slash, backslash or colon, so "sfx/door.wav" gives "door.wav"; a name
    // without any of them is returned whole.
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sound file that cannot be read (missing, a folder, unreadable, too large) is skipped:
// the source holds no data and gets no voice.
bool ReadSourceFile(const std::string& name, std::vector<std::uint8_t>& bytes) {
    std::string error;
    return platform::ReadSoundFile(name, bytes, error);
}

NiMilesAudioSystem* SourceMilesSystem() {
    // Null when there is no audio system or it is of another class, so callers must test it.
    return NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

} // namespace

NiAudioSource::NiAudioSource(std::uint32_t type) : m_uiType(type) {
    // A source made before the audio system exists is not added to its list, and so is not found
    // by the sharing search in Load.
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->AddSource(this);
    }
}

NiAudioSource::~NiAudioSource() {
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->RemoveSource(this);
    }
}

void NiAudioSource::SetSourceFlag(std::uint16_t bit, bool on) {
    m_usFlags = static_cast<std::uint16_t>(on ? (m_usFlags | bit) : (m_usFlags & ~bit));
}

void NiAudioSource::SetAllowSharing(bool allow) {
    // A streamed source has no decoded data to share, so the request is refused while streaming is
    // on.
    SetSourceFlag(ALLOW_SHARING, allow && !IsStreamed());
}

void NiAudioSource::SetStreamed(bool streamed) {
    // Only 2D sources can stream. Turning streaming on clears sharing, and turning it off again
    // does not bring sharing back.
    const bool on = streamed && m_uiType == NiAudioSystem::TYPE_2D;
    SetSourceFlag(STREAMED, on);
    if (on) {
        SetSourceFlag(ALLOW_SHARING, false);
    }
}

bool NiAudioSource::SetConeData(float inner, float outer, float outsideVolume) {
    m_fConeInner = inner;
    m_fConeOuter = outer;
    m_fConeOutsideVolume = outsideVolume;
    SetConeSet(true);
    // False means no device took the setting. The other base setters that return false follow the
    // same rule, and NiMilesSource returns true once a voice has received the value.
    return false;
}

void NiAudioSource::GetConeData(float& inner, float& outer, float& outsideVolume) const {
    inner = m_fConeInner;
    outer = m_fConeOuter;
    outsideVolume = m_fConeOutsideVolume;
}

bool NiAudioSource::SetMinMaxDistance(float minimum, float maximum) {
    m_fMinDistance = minimum;
    m_fMaxDistance = maximum;
    return false;
}

void NiAudioSource::GetMinMaxDistance(float& minimum, float& maximum) const {
    minimum = m_fMinDistance;
    maximum = m_fMaxDistance;
}

bool NiAudioSource::SetGain(float gain) {
    m_fGain = gain;
    return false;
}

bool NiAudioSource::FadeToGain(float endGain, float startTime, float duration) {
    // GetGain is virtual, so with a live voice the fade starts from the volume the device reports,
    // not from the stored gain. The start time must be on the same clock as the time given to
    // Update.
    m_fFadeStartGain = GetGain();
    m_fFadeEndGain = endGain;
    m_fFadeStartTime = startTime;
    m_fFadeDuration = duration;
    return true;
}

bool NiAudioSource::SetPlaybackRate(std::int32_t rate) {
    m_iPlaybackRate = rate;
    return false;
}

void NiAudioSource::SetLoopCount(std::uint32_t count) {
    m_uiLoopCount = count;
}

bool NiAudioSource::SetPlayTime(float seconds) {
    m_fPlayTime = seconds;
    return false;
}

bool NiAudioSource::SetPlayPosition(std::uint32_t position) {
    m_uiPlayPosition = position;
    return false;
}

void NiAudioSource::Update(float time) {
    // A start time of -1 marks that no fade is set; a fade whose start lies ahead simply waits.
    if (m_fFadeStartTime == -1.0f || m_fFadeStartTime > time) {
        return;
    }
    // Fading from 1 to 0 from time 10 over 4 seconds gives 1 + (0 - 1) * 1 / 4 = 0.75 at time 11.
    // The duration test also keeps a zero length from dividing by zero; such a fade jumps to its
    // end gain.
    if (time <= m_fFadeStartTime + m_fFadeDuration && m_fFadeDuration > 0.0f) {
        SetGain(m_fFadeStartGain +
                (m_fFadeEndGain - m_fFadeStartGain) * (time - m_fFadeStartTime) / m_fFadeDuration);
        return;
    }
    // Sets the exact end gain, since updates rarely land on the last moment, and then marks the
    // fade as finished.
    SetGain(m_fFadeEndGain);
    m_fFadeStartTime = -1.0f;
    m_fFadeDuration = 0.0f;
}

NiMilesSource::NiMilesSource(std::uint32_t type) : NiAudioSource(type) {
    SetAllowSharing(true);
}

NiMilesSource::~NiMilesSource() {
    // Has to happen in this destructor, while the voice number and sample data still exist; the
    // base destructor then leaves the system's list.
    Unload();
}

void NiMilesSource::SetFilename(const char* name) {
    NiMilesAudioSystem* system = SourceMilesSystem();
    SetFilename(name, system ? system->GetCurrentProvider() : nullptr);
}

void NiMilesSource::SetFilename(const char* name, NiProviderInfo* provider) {
    if (name) {
        // Another name unloads the old sound first. The same name with a live voice returns at
        // once, so playback goes on and the new provider is not taken over.
        if (m_kFilename != name) {
            Unload();
        } else if (m_uiVoice) {
            return;
        }
    }
    SetLoaded(false);
    m_kFilename = name ? name : "";
    m_kLocalName = SourceLocalName(m_kFilename);
    m_pkProvider = provider;
    // Anything but 0 makes GetStatus answer NOT_PLAYING instead of DONE while there is no voice.
    m_uiPlayMemo = 6;
}

bool NiMilesSource::Load() {
    // A source that is already loaded answers false too, so false does not by itself mean that the
    // file failed.
    if (IsLoaded() || m_kFilename.empty()) {
        return false;
    }
    m_uiPlayMemo = 6;
    // Looks for another source of the same type and local name that already holds data, which
    // saves reading and decoding the file again. The full path is not compared.
    if (GetAllowSharing() && !IsStreamed()) {
        if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
            for (NiAudioSource* other : system->GetSources()) {
                NiMilesSource* miles = NiDynamicCast<NiMilesSource>(other);
                if (miles && miles != this && miles->GetAllowSharing() && miles->m_spData &&
                    miles->GetType() == GetType() && miles->GetLocalName() == GetLocalName()) {
                    if (miles->IsStreamed()) {
                        break;
                    }
                    // Shared ownership keeps the samples alive until the last source using them
                    // lets go, so one source may unload while another plays.
                    m_spData = miles->m_spData;
                    SetLoaded(true);
                    return true;
                }
            }
        }
    }
    // A 3D source is strict: a file that is missing, empty, of unknown type or not decodable
    // returns false and leaves the source unloaded.
    if (m_uiType == NiAudioSystem::TYPE_3D) {
        std::vector<std::uint8_t> image;
        if (!ReadSourceFile(m_kFilename, image) || image.empty()) {
            return false;
        }
        const platform::AudioFileType type = platform::DetectAudioFileType(image);
        if (type == platform::AudioFileType::Unknown) {
            return false;
        }
        auto data = std::make_shared<NiAudioSampleData>();
        data->fileType = static_cast<std::uint32_t>(type);
        data->pcm = std::make_shared<platform::AudioPcm>();
        std::string error;
        if (!platform::DecodeAudio(image, *data->pcm, error)) {
            return false;
        }
        m_spData = std::move(data);
        SetLoaded(true);
        return true;
    }
    if (m_uiType == NiAudioSystem::TYPE_2D) {
        // A streamed source reads nothing here; AllocateVoice opens the file by name.
        if (!IsStreamed()) {
            // A 2D sample is decoded here too; a file that does not read or decode still
            // counts as loaded, but holds no data and gets no voice.
            std::vector<std::uint8_t> image;
            auto pcm = std::make_shared<platform::AudioPcm>();
            std::string error;
            if (ReadSourceFile(m_kFilename, image) && platform::DecodeAudio(image, *pcm, error)) {
                auto data = std::make_shared<NiAudioSampleData>();
                data->fileType = static_cast<std::uint32_t>(platform::DetectAudioFileType(image));
                data->pcm = std::move(pcm);
                m_spData = std::move(data);
            }
        }
        SetLoaded(true);
        return true;
    }
    return true;
}

bool NiMilesSource::Unload() {
    if (!IsLoaded()) {
        return false;
    }
    // The voice goes before the samples it was made from, and before the loaded flag that Play and
    // Stop test.
    Release();
    m_spData.reset();
    SetLoaded(false);
    return true;
}

void NiMilesSource::Release() {
    if (!m_uiVoice) {
        return;
    }
    platform::AudioBackend& backend = platform::GetAudioBackend();
    if (IsStreamed()) {
        backend.Stop(m_uiVoice);
    }
    backend.ReleaseVoice(m_uiVoice);
    // Zero is what the other methods test for, so later setters only store their values until a
    // new voice exists.
    m_uiVoice = 0;
}

bool NiMilesSource::AllocateVoice() {
    // An existing voice is reused, so calling Play again restarts the settings on the same voice
    // instead of taking a second one.
    if (!IsLoaded() || m_uiVoice) {
        return m_uiVoice != 0;
    }
    platform::AudioBackend& backend = platform::GetAudioBackend();
    if (m_uiType == NiAudioSystem::TYPE_2D) {
        if (IsStreamed()) {
            m_uiVoice = backend.OpenStream(m_kFilename);
        } else if (m_spData && m_spData->pcm) {
            m_uiVoice = backend.CreateSample(*m_spData->pcm, false);
        }
    } else if (m_uiType == NiAudioSystem::TYPE_3D) {
        // A 3D voice needs an open provider, which is opened on first use; without one Play fails
        // although the data is loaded.
        if (!m_pkProvider || (!m_pkProvider->IsOpen() && !m_pkProvider->Open())) {
            return false;
        }
        if (m_spData && m_spData->pcm) {
            m_uiVoice = backend.CreateSample(*m_spData->pcm, true);
        }
    }
    return m_uiVoice != 0;
}

bool NiMilesSource::Play() {
    // The voice must exist before the settings below, because the setters reach the device only
    // through it. They were stored earlier and are sent again for each new voice.
    if (!IsLoaded() || !AllocateVoice()) {
        return false;
    }
    if (IsConeSet()) {
        SetConeData(m_fConeInner, m_fConeOuter, m_fConeOutsideVolume);
    }
    // A minimum distance of about 0 counts as not set, and the voice keeps what the backend gave
    // it. Rate, play time and position are skipped in the same way.
    if (m_fMinDistance > 0.0001f) {
        SetMinMaxDistance(m_fMinDistance, m_fMaxDistance);
    }
    // Uses the stored gain, as GetGain would now answer with the new voice's own volume.
    SetGain(m_fGain);
    if (m_iPlaybackRate > 0) {
        SetPlaybackRate(m_iPlaybackRate);
    }
    if (m_fPlayTime > 0.0001f) {
        SetPlayTime(m_fPlayTime);
    }
    // Sent after the play time, so a stored position wins when both are set.
    if (m_uiPlayPosition != 0) {
        SetPlayPosition(m_uiPlayPosition);
    }
    platform::AudioBackend& backend = platform::GetAudioBackend();
    // Goes straight to the backend because SetLoopCount forwards only while the voice is playing,
    // and this one has not started yet.
    backend.SetLoopCount(m_uiVoice, m_uiLoopCount);
    backend.Start(m_uiVoice);
    return true;
}

bool NiMilesSource::Stop() {
    if (!IsLoaded() || !m_uiVoice) {
        return false;
    }
    platform::GetAudioBackend().Stop(m_uiVoice);
    // Stopping gives the voice up, so this is no pause: the next Play takes a new voice and begins
    // from the stored time or position.
    Release();
    return true;
}

void NiMilesSource::Rewind() {
    if (IsLoaded() && m_uiVoice) {
        platform::GetAudioBackend().SetPositionMs(m_uiVoice, 0);
    }
}

std::uint32_t NiMilesSource::GetStatus() const {
    if (!IsLoaded()) {
        return NOT_PLAYING;
    }
    if (!m_uiVoice) {
        // With the voice gone, the memo that Update sets to 0 is what still tells a sound that ran
        // to its end from one that was not played.
        return m_uiPlayMemo == 0 ? DONE : NOT_PLAYING;
    }
    switch (platform::GetAudioBackend().GetStatus(m_uiVoice)) {
    case platform::kAudioVoiceFree:
        return FREE;
    case platform::kAudioVoiceDone:
        return DONE;
    case platform::kAudioVoicePlaying:
        return PLAYING;
    case platform::kAudioVoiceStopped:
        return STOPPED;
    case 16:
        return RELEASED;
    default:
        return NOT_PLAYING;
    }
}

bool NiMilesSource::SetConeData(float inner, float outer, float outsideVolume) {
    // Stored first, so a value set without a voice is kept for the next Play.
    NiAudioSource::SetConeData(inner, outer, outsideVolume);
    if (!m_uiVoice || m_uiType != NiAudioSystem::TYPE_3D) {
        return false;
    }
    platform::GetAudioBackend().SetCone(m_uiVoice, inner, outer, outsideVolume);
    return true;
}

bool NiMilesSource::SetMinMaxDistance(float minimum, float maximum) {
    NiAudioSource::SetMinMaxDistance(minimum, maximum);
    if (!m_uiVoice || m_uiType != NiAudioSystem::TYPE_3D) {
        return false;
    }
    // The backend takes the maximum before the minimum, the reverse of this method's order.
    platform::GetAudioBackend().SetDistances(m_uiVoice, maximum, minimum);
    return true;
}

bool NiMilesSource::SetGain(float gain) {
    NiAudioSource::SetGain(gain);
    if (!m_uiVoice) {
        return false;
    }
    // Only the device value is limited: a gain of 1.5 is stored as 1.5 but sent as 1.
    platform::GetAudioBackend().SetVolume(m_uiVoice, std::clamp(gain, 0.0f, 1.0f));
    return true;
}

float NiMilesSource::GetGain() const {
    return m_uiVoice ? platform::GetAudioBackend().GetVolume(m_uiVoice) : m_fGain;
}

bool NiMilesSource::SetPlaybackRate(std::int32_t rate) {
    NiAudioSource::SetPlaybackRate(rate);
    if (!m_uiVoice) {
        return false;
    }
    platform::GetAudioBackend().SetPlaybackRate(m_uiVoice, rate);
    return true;
}

std::int32_t NiMilesSource::GetPlaybackRate() const {
    return m_uiVoice ? platform::GetAudioBackend().GetPlaybackRate(m_uiVoice) : m_iPlaybackRate;
}

void NiMilesSource::SetLoopCount(std::uint32_t count) {
    NiAudioSource::SetLoopCount(count);
    // In any other state the count is only stored, and Play sends it.
    if (GetStatus() == PLAYING) {
        platform::GetAudioBackend().SetLoopCount(m_uiVoice, count);
    }
}

bool NiMilesSource::SetPlayTime(float seconds) {
    NiAudioSource::SetPlayTime(seconds);
    if (!IsLoaded() || !m_uiVoice) {
        return false;
    }
    // Seconds become whole milliseconds, with the rest cut off: 2.5 gives 2500.
    platform::GetAudioBackend().SetPositionMs(m_uiVoice, static_cast<std::int32_t>(seconds * 1000.0f));
    return true;
}

float NiMilesSource::GetPlayTime() const {
    if (!m_uiVoice) {
        return m_fPlayTime;
    }
    return static_cast<float>(platform::GetAudioBackend().GetPositionMs(m_uiVoice)) / 1000.0f;
}

bool NiMilesSource::GetPlayLength(float& seconds) const {
    if (!IsLoaded()) {
        return false;
    }
    // The length of a stream is known only to its open voice, so it cannot be asked before Play.
    // On false the output is left untouched.
    if (IsStreamed()) {
        if (!m_uiVoice) {
            return false;
        }
        seconds = static_cast<float>(platform::GetAudioBackend().GetLengthMs(m_uiVoice)) / 1000.0f;
        return true;
    }
    if (!m_spData || !m_spData->pcm || m_spData->pcm->rate == 0) {
        return false;
    }
    // Frames divided by rate: 66150 frames at 44100 per second give 1.5 seconds. The test above
    // keeps a zero rate from reaching the division.
    seconds = static_cast<float>(m_spData->pcm->FrameCount()) / static_cast<float>(m_spData->pcm->rate);
    return true;
}

// Positions count milliseconds of sound on our device.
bool NiMilesSource::SetPlayPosition(std::uint32_t position) {
    NiAudioSource::SetPlayPosition(position);
    if (!m_uiVoice) {
        return false;
    }
    platform::GetAudioBackend().SetPositionMs(m_uiVoice, static_cast<std::int32_t>(position));
    return true;
}

std::uint32_t NiMilesSource::GetPlayPosition() const {
    return m_uiVoice ? static_cast<std::uint32_t>(platform::GetAudioBackend().GetPositionMs(m_uiVoice))
                     : m_uiPlayPosition;
}

void NiMilesSource::Update(float time) {
    // The fade runs first, so its last gain still reaches a voice that is about to be released.
    NiAudioSource::Update(time);
    const std::uint32_t status = GetStatus();
    // Finished voices are given back here; the memo is set to 0 so that GetStatus goes on
    // answering DONE.
    if (m_uiVoice && (status == DONE || status == FREE)) {
        m_uiPlayMemo = 0;
        Release();
    }
    if (!m_uiVoice || m_uiType != NiAudioSystem::TYPE_3D) {
        return;
    }
    const NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    // The same scale as the listener uses, so both velocities reach the device in one unit.
    const float scale = (system ? system->GetUnitsPerMeter() : 1.0f) * 1000.0f;
    platform::AudioBackend& backend = platform::GetAudioBackend();
    backend.SetPosition(m_uiVoice, SourceToDevice(GetWorldTranslate()));
    backend.SetVelocity(m_uiVoice, SourceToDevice(m_kVelocity / scale));
    // The orientation is sent only for a source with cone data, which is what gives it a facing.
    if (IsConeSet()) {
        backend.SetOrientation(m_uiVoice, SourceToDevice(GetWorldRotate() * m_kDirection),
                               SourceToDevice(GetWorldRotate() * m_kUp));
    }
}
