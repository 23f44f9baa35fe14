/*
 * Plays music on two channels, which are name slots 0 and 1 set up by Init. Play fades the running
 * track out and either starts the new one on the other channel at once or leaves its start to
 * Update. Update must run regularly: it ends faded tracks, notices when a track has finished and
 * starts the next one after a wait. m_eState tells which fade is pending, m_bPlaying that a
 * started track has not yet been seen to end, and m_bWaiting that a pause is running since
 * m_fEndTime.
 */
#include "effects/SoundGroupBgm.h"

#include "data/WorldTables.h"
#include "engine/core/NiSystem.h"
#include "platform/Log.h"

#include <cstdlib>
#include <strings.h>

namespace {
// A gain below this counts as faded out. The start gain of a cross-fade is ten times higher, so a
// track that has just begun is not taken for a silent one.
constexpr float kBgmSilentGain = 0.00001f;
constexpr float kBgmStartGain = 0.0001f;

// The MapViewInfo row's music fields.
constexpr std::size_t kBgmTrackOffsets[] = {14, 46, 78};
// The three names lie back to back: 14 + 32 = 46, 46 + 32 = 78, and 78 + 32 = 110, where the pause
// field begins.
constexpr std::size_t kBgmTrackSize = 32;
constexpr std::size_t kBgmPauseOffset = 110;
constexpr std::size_t kBgmVolumeOffset = 164;
constexpr std::uint16_t kBgmNoMap = 0xFFFF;

DataRow BgmMapRow(std::uint16_t mapId) {
    const MapViewInfoTab* table = MapViewInfoTab::GetInstance();
    return table ? table->GetRowById(mapId) : DataRow();
}

std::string BgmTrackName(const DataRow& row, std::uint32_t index) {
    return std::string(row.Text(kBgmTrackOffsets[index], kBgmTrackSize));
}

// Tracks are named in order; the first name beginning with "-" ends the list.
std::uint32_t BgmTrackCount(const DataRow& row) {
    std::uint32_t count = 0;
    // The count is tested first, so the offset table is not read past its third entry. Names "a",
    // "b", "-" give 2.
    while (count < 3 && row.U8(kBgmTrackOffsets[count]) != '-') {
        ++count;
    }
    return count;
}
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
    // A repeat, compared without regard to case, returns before the factor is touched, so the
    // running track keeps its volume.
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
            // The new name waits in m_kTrackName; Update calls PlayCurrent once the old track is
            // silent.
            m_eState = SWITCHING;
            return;
        }
        // After the swap the old track goes on fading as m_uiOther, where Update stops and
        // releases it.
        std::swap(m_uiCurrent, m_uiOther);
        const SoundKey key = SoundKey::Index(m_uiCurrent);
        SetName(static_cast<std::int32_t>(m_uiCurrent), name);
        // The channel may still cache the track it held before. It has to go, or the load below
        // could return that one instead of the new name.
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
        // With m_bPlaying false, Update does not take the failed load for a finished track and
        // starts no wait.
        m_eState = IDLE;
        m_bPlaying = false;
        return;
    }
    source->SetGain(0.0f);
    // The fade ends at the product of the three volumes: 0.5 for the group, 0.8 for the track and
    // 1.0 for the master give 0.4.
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
        // Both channels are faded, since a cross-fade may still be running. The sources play on
        // until Update finds them silent.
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
    // Play ignores the name it already holds, so it is cleared to let the same track be started
    // again after a stop.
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
    // m_bPlaying makes the end count once. Stop clears it, so a track stopped on purpose starts no
    // wait.
    if (current && current->GetStatus() != NiAudioSource::PLAYING && m_bPlaying) {
        m_bWaiting = true;
        m_bPlaying = false;
        m_fEndTime = time;
        m_eState = IDLE;
    }
    // Ends the outgoing half of a cross-fade.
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
    // For a track ended at second 100 the first draw comes after 280. A lost draw moves m_fEndTime
    // to the present, so the next comes 180 seconds later.
    if (m_bWaiting && m_usMapId == kBgmNoMap && time - m_fEndTime > kReplayWait) {
        if (std::rand() % 3 == 1) {
            PlayCurrent(false);
            m_bWaiting = false;
        } else {
            m_fEndTime = time;
        }
    } else if (m_bWaiting && m_usMapId != kBgmNoMap) {
        PlayNextMapTrack(time);
    }
    SoundGroup::Update(time);
}

void SoundGroupBgm::PlayMapTracks(std::uint16_t mapId, bool loop) {
    if (!m_bEnabled) {
        return;
    }
    m_fTrackFactor = 1.0f;
    const DataRow row = BgmMapRow(mapId);
    if (!row) {
        return;
    }
    // Kept even when the map has no tracks, so that Update takes the map branch from then on.
    m_usMapId = mapId;
    m_uiMapTrackCount = BgmTrackCount(row);
    if (m_uiMapTrackCount == 0) {
        return;
    }
    m_fTrackFactor = static_cast<float>(row.U32(kBgmVolumeOffset)) / 100.0f;
    // The zero count was turned away above, so the remainder is defined and lies between 0 and
    // count - 1.
    m_uiLastPick = static_cast<std::uint32_t>(std::rand()) % m_uiMapTrackCount;
    Play(BgmTrackName(row, m_uiLastPick).c_str(), loop, m_fTrackFactor);
}

void SoundGroupBgm::PlayNextMapTrack(float time) {
    const DataRow row = BgmMapRow(m_usMapId);
    if (!row) {
        return;
    }
    // A map without tracks draws nothing: the music stays silent, as when it was entered.
    if (m_uiMapTrackCount == 0) {
        m_bWaiting = false;
        return;
    }
    // The division is done in whole numbers, so fractions of a second are dropped: 2500 gives 2
    // seconds.
    const float pause = static_cast<float>(row.U16(kBgmPauseOffset) / 1000);
    if (time - m_fEndTime <= pause) {
        return;
    }
    const std::uint32_t pick = static_cast<std::uint32_t>(std::rand()) % m_uiMapTrackCount;
    // Play would ignore the name it already holds, so a repeated pick is restarted through
    // PlayCurrent.
    if (pick == m_uiLastPick) {
        PlayCurrent(false);
    } else {
        m_uiLastPick = pick;
        Play(BgmTrackName(row, pick).c_str(), false, 1.0f);
    }
    m_bWaiting = false;
}
