#include "effects/SoundGroupBgm.h"

#include "engine/core/NiSystem.h"
#include "platform/Log.h"

#include <cstdlib>
#include <strings.h>

namespace {
constexpr float kBgmSilentGain = 0.00001f;
constexpr float kBgmStartGain = 0.0001f;
} // namespace

bool SoundGroupBgm::Init(SoundMgr* manager, std::int32_t voices) {
    const bool granted = SoundGroup::Init(manager, voices);
    AllocNameTable(2);
    SetName(0, "bogus");
    SetName(1, "bogus");
    return granted;
}

bool SoundGroupBgm::ChannelPlaying(std::uint32_t channel) const {
    const NiAudioSource* source = GetCachedSource(channel);
    return source && source->GetStatus() == NiAudioSource::PLAYING;
}

bool SoundGroupBgm::IsPlaying() const {
    return ChannelPlaying(m_uiCurrent);
}

void SoundGroupBgm::Play(const char* name, bool loop, float trackFactor) {
    if (!name || strcasecmp(name, m_kTrackName.c_str()) == 0) {
        return;
    }
    m_fTrackFactor = trackFactor;
    m_kTrackName = name;
    if (strcasecmp(name, m_kLoggedName.c_str()) != 0) {
        m_kLoggedName = name;
        platform::Log(platform::LogLevel::Debug, "music: %s", name);
    }
    if (!m_bEnabled) {
        return;
    }
    const float now = NiGetElapsedSeconds();
    NiAudioSource* current = GetCachedSource(m_uiCurrent);
    if (current && current->GetStatus() == NiAudioSource::PLAYING && m_fFadeTime != 0.0f) {
        current->FadeToGain(0.0f, now, m_fFadeTime);
        if (!m_bCrossFade) {
            m_eState = SWITCHING;
            return;
        }
        std::swap(m_uiCurrent, m_uiOther);
        const SoundKey key = SoundKey::Index(m_uiCurrent);
        SetName(static_cast<std::int32_t>(m_uiCurrent), name);
        ReleaseCached(key);
        NiAudioSource* source = GetOrLoadCached2D(key, true);
        if (!source) {
            return;
        }
        source->SetGain(kBgmStartGain);
        source->FadeToGain(m_fVolume * m_fTrackFactor * ms_fMasterVolume, now, m_fFadeTime);
        PlayByKey(key, loop, true);
        source->SetGain(kBgmStartGain);
        m_eState = PLAYING;
        m_bPlaying = true;
        return;
    }
    PlayCurrent(loop);
}

void SoundGroupBgm::PlayCurrent(bool loop) {
    const SoundKey key = SoundKey::Index(m_uiCurrent);
    ReleaseCached(key);
    SetName(static_cast<std::int32_t>(m_uiCurrent), m_kTrackName.c_str());
    NiAudioSource* source = GetOrLoadCached2D(key, true);
    if (!source) {
        m_eState = IDLE;
        m_bPlaying = false;
        return;
    }
    source->SetGain(0.0f);
    source->FadeToGain(m_fVolume * m_fTrackFactor * ms_fMasterVolume, NiGetElapsedSeconds(),
                       m_fFadeTime);
    PlayByKey(key, loop, true);
    source->SetGain(0.0f);
    m_eState = PLAYING;
    m_bPlaying = true;
}

void SoundGroupBgm::Stop() {
    if (m_fFadeTime != 0.0f) {
        const float now = NiGetElapsedSeconds();
        for (std::uint32_t channel : {m_uiCurrent, m_uiOther}) {
            if (ChannelPlaying(channel)) {
                GetCachedSource(channel)->FadeToGain(0.0f, now, m_fFadeTime);
            }
        }
        m_eState = STOPPING;
    } else {
        StopCached(SoundKey::Index(m_uiCurrent));
        StopCached(SoundKey::Index(m_uiOther));
        m_eState = IDLE;
    }
    m_bWaiting = false;
    m_bPlaying = false;
    m_kTrackName.clear();
}

void SoundGroupBgm::SetVolume(float volume) {
    m_fVolume = volume;
    for (NiAudioSource* source : m_kPlaying) {
        source->SetGain(volume * m_fTrackFactor * ms_fMasterVolume);
    }
}

void SoundGroupBgm::Update(float time) {
    if (!m_bEnabled) {
        return;
    }
    NiAudioSource* current = GetCachedSource(m_uiCurrent);
    if (current && current->GetStatus() != NiAudioSource::PLAYING && m_bPlaying) {
        m_bWaiting = true;
        m_bPlaying = false;
        m_fEndTime = time;
        m_eState = IDLE;
    }
    if (NiAudioSource* other = GetCachedSource(m_uiOther);
        other && other->GetGain() < kBgmSilentGain) {
        other->Stop();
        ReleaseCached(SoundKey::Index(m_uiOther));
        m_eState = IDLE;
    }
    current = GetCachedSource(m_uiCurrent);
    if (m_eState == SWITCHING) {
        if (current && current->GetGain() < kBgmSilentGain) {
            PlayCurrent(false);
        }
    } else if (m_eState == STOPPING) {
        if (current && current->GetGain() < kBgmSilentGain) {
            current->Stop();
            m_eState = IDLE;
        }
    }
    if (m_bWaiting && m_usMapId == 0xFFFF && time - m_fEndTime > kReplayWait) {
        if (std::rand() % 3 == 1) {
            PlayCurrent(false);
            m_bWaiting = false;
        } else {
            m_fEndTime = time;
        }
    }
    SoundGroup::Update(time);
}
