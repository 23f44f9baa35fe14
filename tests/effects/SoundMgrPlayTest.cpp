// The sound manager started over the scripted sound device: provider choice, music with
// fades and cross-fades, interface sounds, voices and the mute switch.

#include "effects/SoundGroupBgm.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "engine/core/NiSystem.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "tests/engine/devices/AudioTestSupport.h"

#include <cstdlib>

namespace {

// The engine clock stands still while a test runs: the fades are read at set times after
// the moment the music started, however slowly the machine runs the test.
double g_dSoundClock = 0.0;
double SoundClock() {
    return g_dSoundClock;
}

class SoundMgrPlayFixture : public AudioFakeFixture {
protected:
    void SetUp() override {
        NiGetElapsedSeconds(); // the engine clock's origin is taken before the still clock
        // The clock is frozen at the present reading, not at zero, so that it does not lie before
        // the origin taken above.
        g_dSoundClock = platform::MonotonicSeconds();
        platform::SetSecondsSource(&SoundClock);
        AudioFakeFixture::SetUp();
        InitResourcePaths();
        // Music is streamed, so its tracks are only registered with the fake device; the short
        // sounds below are written as real files.
        m_pkFake->streamFiles["ResSound\\X_Rou.mp3"] = 90000;
        m_pkFake->streamFiles["ResSound\\Other.mp3"] = 60000;
        WriteDataFile("ResSound\\interface\\SFX_CLICK.wav", ToneWav());
        WriteDataFile("ResSound\\interface\\Hello.wav", ToneWav());
        WriteDataFile("ResSound\\MaleVoice\\Hi.wav", ToneWav());
    }
    void TearDown() override {
        // The manager lets go of its sources while the fake device still exists; the base TearDown
        // comes after.
        m_kSound.Shutdown();
        SoundGroup::SetMasterVolumeAll(1.0f);
        AudioFakeFixture::TearDown();
        platform::SetSecondsSource(nullptr);
    }
    NiMilesSource* Channel(std::uint32_t channel) {
        return NiDynamicCast<NiMilesSource>(m_kSound.GetBgmGroup()->GetCachedSource(channel));
    }
    platform::FakeAudioVoice* VoiceOf(NiMilesSource* source) {
        // A null source gives a null voice, so a single check on the result covers an empty
        // channel as well as a closed voice.
        return source ? m_pkFake->Find(source->GetVoiceHandle()) : nullptr;
    }

    SoundMgr m_kSound;
};

using SoundMgrPlayTest = SoundMgrPlayFixture;

TEST_F(SoundMgrPlayTest, StartsWithThePreferredProviderElseTheFirst) {
    struct Case {
        std::vector<std::string> m_kProviders;
        const char* m_pcChosen; // null: no sound
    };
    // A later version of the preferred provider still holds its name.
    const std::string preferred = std::string(SoundMgr::kPreferredProvider) + " v2";
    // The first case keeps a pointer into this string, so it has to outlive the table.
    const Case cases[] = {
        {{"Other", preferred}, preferred.c_str()},
        {{"OpenAL Soft", "Other"}, "OpenAL Soft"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        // Init chooses from this list, so it is set before each start. An empty list makes Init
        // fail and leaves the music group disabled.
        m_pkFake->providers = c.m_kProviders;
        const bool started = m_kSound.Init();
        EXPECT_EQ(started, c.m_pcChosen != nullptr);
        EXPECT_EQ(m_kSound.IsEnabled(), started);
        EXPECT_EQ(m_kSound.GetBgmGroup()->IsEnabled(), started);
        if (c.m_pcChosen) {
            ASSERT_NE(m_pkSystem->GetCurrentProvider(), nullptr);
            EXPECT_EQ(m_pkSystem->GetCurrentProvider()->GetName(), c.m_pcChosen);
            EXPECT_TRUE(m_pkFake->listenerOpen);
            EXPECT_EQ(m_kSound.GetVoiceBudget(), SoundMgr::kVoiceBudget - 32) << "2 + 6 + 5 + 6 + 3 + 5 + 3 + 1 + 1";
        }
        // Each round ends with a shutdown, so the next Init chooses a provider afresh and the
        // voice budget comes out the same again.
        m_kSound.Shutdown();
    }
}

TEST_F(SoundMgrPlayTest, MusicFadesInAndCrossFadesToTheNextTrack) {
    ASSERT_TRUE(m_kSound.Init());
    SoundGroupBgm* bgm = m_kSound.GetBgmGroup();
    // The clock stands still, so this is also the moment at which PlayBgm starts the fade.
    const float now = NiGetElapsedSeconds();
    EXPECT_TRUE(m_kSound.PlayBgm("X_Rou.mp3"));
    NiMilesSource* first = Channel(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(VoiceOf(first), nullptr);
    EXPECT_TRUE(VoiceOf(first)->stream);
    EXPECT_EQ(VoiceOf(first)->loopCount, 0u) << "PlayBgm loops";
    EXPECT_TRUE(bgm->IsPlaying());
    EXPECT_EQ(bgm->GetState(), SoundGroupBgm::PLAYING);
    m_kSound.Update(now + 3.0f);
    EXPECT_NEAR(first->GetGain(), 0.5f, 0.05f) << "half way through the 6 s fade";
    // Ten seconds is past the end of the 6 s fade, and the gain stays at 1 instead of growing
    // further.
    m_kSound.Update(now + 10.0f);
    EXPECT_FLOAT_EQ(first->GetGain(), 1.0f);

    // The same track in other letters does nothing.
    const std::size_t streams = m_pkFake->CountCalls("OpenStream");
    // Track names are compared without regard to case, so no second stream is opened and the music
    // is not restarted.
    m_kSound.PlayBgm("x_rou.MP3");
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), streams);

    // A new track starts on the other channel; the old one fades out and is released.
    const float later = NiGetElapsedSeconds();
    m_kSound.PlayBgm("Other.mp3");
    EXPECT_EQ(bgm->GetCurrentChannel(), 1u);
    NiMilesSource* second = Channel(1);
    ASSERT_NE(VoiceOf(second), nullptr);
    EXPECT_EQ(VoiceOf(second)->path, "ResSound\\Other.mp3");
    // Seven seconds is more than the 6 s fade, so both halves of the cross-fade are over: the old
    // track is silent and the new one is at full gain.
    m_kSound.Update(later + 7.0f);
    EXPECT_EQ(Channel(0), nullptr) << "the silent old channel is released";
    EXPECT_FLOAT_EQ(second->GetGain(), 1.0f);
    EXPECT_EQ(bgm->GetState(), SoundGroupBgm::IDLE) << "idle while the new track plays on";
    EXPECT_TRUE(bgm->IsPlaying());
}

TEST_F(SoundMgrPlayTest, WithoutFadeTimeANewTrackReplacesTheOldAtOnce) {
    ASSERT_TRUE(m_kSound.Init());
    SoundGroupBgm* bgm = m_kSound.GetBgmGroup();
    bgm->SetFadeTime(0.0f);
    m_kSound.PlayBgm("X_Rou.mp3");
    m_kSound.Update(NiGetElapsedSeconds());
    EXPECT_FLOAT_EQ(Channel(0)->GetGain(), 1.0f) << "no fade";
    m_kSound.PlayBgm("Other.mp3");
    // With nothing to overlap, the new track takes over channel 0; with a fade it would start on
    // channel 1.
    EXPECT_EQ(bgm->GetCurrentChannel(), 0u);
    EXPECT_EQ(VoiceOf(Channel(0))->path, "ResSound\\Other.mp3");
    EXPECT_EQ(m_pkFake->voices.size(), 1u) << "the old stream is closed";
    m_kSound.StopBgm();
    EXPECT_EQ(bgm->GetState(), SoundGroupBgm::IDLE);
    EXPECT_FALSE(bgm->IsPlaying());
    // Stopping also clears the name. A name left behind would make the next PlayBgm of the same
    // track look like a repeat and be ignored.
    EXPECT_TRUE(bgm->GetTrackName().empty());
}

TEST_F(SoundMgrPlayTest, AMissingTrackLeavesTheMusicIdle) {
    ASSERT_TRUE(m_kSound.Init());
    m_kSound.PlayBgm("Missing.mp3");
    // A stream opens at play time: the next frame finds it silent.
    m_kSound.Update(NiGetElapsedSeconds());
    EXPECT_EQ(m_kSound.GetBgmGroup()->GetState(), SoundGroupBgm::IDLE);
    EXPECT_FALSE(m_kSound.GetBgmGroup()->IsPlaying());
}

// Screens stop and start their music every frame while it does not play (no sound
// device): the log names a track once per change, not once per frame.
TEST_F(SoundMgrPlayTest, TheLogNamesEachTrackOncePerChange) {
    std::vector<std::string> kLogged;
    // The sink writes into a local vector, so the old sink has to be put back before the test
    // ends. Other log lines are left out by their prefix.
    platform::LogSink kOld = platform::SetLogSink([&](platform::LogLevel, std::string_view text) {
        if (text.starts_with("music: ")) {
            kLogged.emplace_back(text);
        }
    });
    ASSERT_TRUE(m_kSound.Init());
    m_kSound.SetEnabled(false);
    for (int frame = 0; frame < 5; ++frame) {
        // A stop clears the track name but does not make the same track count as new for the log,
        // so five rounds give one line.
        m_kSound.StopBgm();
        m_kSound.PlayBgm("X_Rou.mp3");
    }
    m_kSound.PlayBgm("Other.mp3");
    m_kSound.StopBgm();
    m_kSound.PlayBgm("X_Rou.mp3");
    platform::SetLogSink(std::move(kOld));
    // The five rounds give the first line and Other.mp3 the second. X_Rou.mp3 is logged again
    // because another track was named in between.
    const std::vector<std::string> kExpected = {"music: X_Rou.mp3", "music: Other.mp3",
                                                "music: X_Rou.mp3"};
    EXPECT_EQ(kLogged, kExpected);
}

TEST_F(SoundMgrPlayTest, DisabledMusicKeepsTheNameAndIgnoresItLater) {
    ASSERT_TRUE(m_kSound.Init());
    m_kSound.SetEnabled(false);
    m_kSound.PlayBgm("X_Rou.mp3");
    EXPECT_EQ(m_kSound.GetBgmGroup()->GetTrackName(), "X_Rou.mp3");
    m_kSound.SetEnabled(true);
    // The name was stored while sound was off, so this call counts as a repeat of the current
    // track and starts nothing, even though sound is on again.
    m_kSound.PlayBgm("X_Rou.mp3");
    EXPECT_FALSE(m_kSound.GetBgmGroup()->IsPlaying());
}

TEST_F(SoundMgrPlayTest, AFinishedSinglePassTrackComesBackAfterThreeMinutesByChance) {
    ASSERT_TRUE(m_kSound.Init());
    SoundGroupBgm* bgm = m_kSound.GetBgmGroup();
    bgm->SetFadeTime(0.0f);
    m_kSound.PlayBgmEx("X_Rou.mp3", false);
    m_pkFake->Finish(Channel(0)->GetVoiceHandle());
    // The end of the track is noticed in this Update, so the wait is counted from 100.
    m_kSound.Update(100.0f);
    EXPECT_TRUE(bgm->IsWaiting());
    const std::size_t opened = m_pkFake->CountCalls("OpenStream");
    // 280 - 100 is exactly 180, and the wait has to be longer than that before a draw is made.
    m_kSound.Update(280.0f);
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), opened) << "180 s have not passed yet";
    // Each further 180 s brings one draw; one in three replays the track.
    std::srand(7);
    float time = 280.0f;
    // Steps of 180.5 s pass the wait each time, so each round brings a draw. At one chance in
    // three, sixty misses in a row are next to impossible, and the limit keeps the loop from
    // running forever.
    for (int draws = 0; draws < 60 && bgm->IsWaiting(); ++draws) {
        time += 180.5f;
        m_kSound.Update(time);
    }
    EXPECT_FALSE(bgm->IsWaiting());
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), opened + 1);
    EXPECT_TRUE(bgm->IsPlaying());
}

TEST_F(SoundMgrPlayTest, InterfaceSoundsVoicesAndTheirLimits) {
    ASSERT_TRUE(m_kSound.Init());
    m_kSound.PlayInterfaceSound(10);
    EXPECT_TRUE(m_kSound.GetInterfaceGroup()->GetPlaying().empty()) << "entry 10 is empty";
    m_kSound.PlayInterfaceSound(4);
    ASSERT_EQ(m_kSound.GetInterfaceGroup()->GetPlaying().size(), 1u);
    EXPECT_EQ(m_kSound.GetInterfaceGroup()->GetPlaying()[0]->GetLocalName(), "SFX_CLICK.wav");
    // With the one above, this makes seven requests for six voices; the seventh is dropped.
    for (int i = 0; i < 6; ++i) {
        m_kSound.PlayInterfaceSound(4);
    }
    EXPECT_EQ(m_kSound.GetInterfaceGroup()->GetPlaying().size(), 6u) << "six voices";

    // Sounds played by name go to a nested group with voices of its own, so they still play while
    // the six interface voices are taken. The folder and the .wav ending are added to the name.
    m_kSound.PlayInterfaceSoundByName("Hello");
    EXPECT_EQ(m_kSound.GetInterfaceGroup()->GetNamedGroup().GetPlaying().size(), 1u);

    AccountCharData& account = AccountCharData::Instance();
    // The account data is shared by the whole process, so the gender is saved here and put back at
    // the end.
    const std::uint8_t gender = account.GetGender();
    account.SetGender(2);
    m_kSound.PlayGenderVoice("Hi");
    EXPECT_TRUE(m_kSound.GetNpcVoiceGroup()->GetPlaying().empty()) << "gender 2: nothing";
    account.SetGender(1);
    // Gender 1 reads from the MaleVoice folder, and the sound plays in the NPC voice group.
    m_kSound.PlayGenderVoice("Hi");
    EXPECT_EQ(m_kSound.GetNpcVoiceGroup()->GetPlaying().size(), 1u);
    account.SetGender(gender);
}

TEST_F(SoundMgrPlayTest, UnmuteRestoresTheVolumeSavedAtMute) {
    ASSERT_TRUE(m_kSound.Init());
    m_kSound.SetMasterVolume(0.5f);
    m_kSound.PlayBgm("X_Rou.mp3");
    m_kSound.SetMute(true);
    EXPECT_FLOAT_EQ(SoundGroup::GetMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Channel(0)->GetGain(), 0.0f);
    // A volume set while muted does not replace the saved one: unmuting brings back 0.5, not 0.7.
    m_kSound.SetMasterVolume(0.7f);
    m_kSound.SetMute(false);
    EXPECT_FLOAT_EQ(SoundGroup::GetMasterVolume(), 0.5f);
    // No Update runs in this test, so the fade-in has not scaled the gain and it equals the master
    // volume.
    EXPECT_FLOAT_EQ(Channel(0)->GetGain(), 0.5f);
}

} // namespace
