#pragma once
// Background music: one track at a time, streamed from disk, faded in and out, with a
// cross-fade over two channels when the track changes. A single-pass track started by
// name comes back now and then after it ends: each 180 seconds, one chance in three.

#include "effects/SoundGroup.h"

#include <string>

class SoundGroupBgm : public SoundGroupStatic {
public:
    enum State : std::int32_t { SWITCHING = 1, STOPPING = 2, PLAYING = 4, IDLE = 5 };
    static constexpr float kReplayWait = 180.0f;

    bool Init(SoundMgr* manager, std::int32_t voices) override;
    void SetVolume(float volume) override;
    void Update(float time) override;

    void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
    float GetFadeTime() const { return m_fFadeTime; }
    void SetCrossFade(bool crossFade) { m_bCrossFade = crossFade; }
    bool IsPlaying() const;
    // Plays a track (a file under the sound folder); the current track again does nothing.
    void Play(const char* name, bool loop, float trackFactor);
    void PlayCurrent(bool loop);
    void Stop();
    // Plays one of the up to three tracks of the map's MapViewInfo row, at the row's
    // volume percent; after a single-pass track ends the next is drawn among them, after
    // the row's pause.
    void PlayMapTracks(std::uint16_t mapId, bool loop);

    State GetState() const { return m_eState; }
    const std::string& GetTrackName() const { return m_kTrackName; }
    std::uint32_t GetCurrentChannel() const { return m_uiCurrent; }
    bool IsWaiting() const { return m_bWaiting; }
    std::uint16_t GetMapId() const { return m_usMapId; }
    std::uint32_t GetMapTrackCount() const { return m_uiMapTrackCount; }
    std::uint32_t GetLastPick() const { return m_uiLastPick; }
    float GetTrackFactor() const { return m_fTrackFactor; }

private:
    std::string m_kTrackName;
    // The track last written to the log: screens that stop and start their music every
    // frame while it is silent (no sound device) log it once, not every frame.
    std::string m_kLoggedName;
    State m_eState = IDLE;
    float m_fEndTime = -1.0f;
    bool m_bWaiting = false;
    bool m_bPlaying = false;
    std::uint32_t m_uiCurrent = 0;
    std::uint32_t m_uiOther = 1;
    std::uint32_t m_uiMapTrackCount = 0;
    std::uint32_t m_uiLastPick = 0;
    std::uint16_t m_usMapId = 0xFFFF;
    float m_fFadeTime = 6.0f;
    float m_fTrackFactor = 0.0f;
    bool m_bCrossFade = true;

    bool ChannelPlaying(std::uint32_t channel) const;
    // After a single-pass track of a map ended: the next pick once the pause is over.
    void PlayNextMapTrack(float time);
};
