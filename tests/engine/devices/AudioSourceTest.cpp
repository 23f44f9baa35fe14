// Audio sources over the scripted sound device: loading and sharing, playing and status,
// parameters stored without a voice, fades and the 3D update.

#include "AudioTestSupport.h"

#include "engine/devices/NiAudioSource.h"

namespace {

using AudioSourceTest = AudioFakeFixture;

// Sample data and voice handles are read through the Miles class, so the tests cast down to it.
// The pointer is borrowed: the caller's smart pointer must outlive its use.
NiMilesSource* AudioSourceMiles(NiAudioSource* source) {
    return NiDynamicCast<NiMilesSource>(source);
}

// The first source stays loaded through the whole loop, so its image is there to be shared. Each
// case then makes a fresh source and checks the load result, the loaded flag and whether both
// sources point at one image.
TEST_F(AudioSourceTest, LoadsDecodesAndSharesByLocalName) {
    StartWithProvider();
    WriteDataFile("a\\hit.wav", ToneWav());
    // This file has 100 frames against the 2205 of the one in folder a. The contents differ, so a
    // shared image proves that the match goes by local name and not by path or by bytes.
    WriteDataFile("b\\hit.wav", ToneWav(100));
    WriteDataFile("b\\hit.mp3", wav::WriteSilentMp3(4));
    WriteDataFile("adpcm.wav", wav::WriteImaAdpcmWav(1, 22050, wav::MakeTone(22050, 1000, 300.0f)));
    WriteDataFile("junk.wav", std::vector<std::uint8_t>(40, 7));
    std::vector<std::uint8_t> cut = ToneWav();
    cut.resize(30); // cut inside its format chunk
    WriteDataFile("cut.wav", cut);
    // A folder where a sound file is named: opened, its read fails (and once threw).
    WriteDataFile("folder.wav/inside", {1});

    NiAudioSourcePtr first = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    first->SetFilename("a\\hit.wav");
    EXPECT_EQ(first->GetLocalName(), "hit.wav");
    ASSERT_TRUE(first->Load());
    EXPECT_FALSE(first->Load()) << "already loaded";
    float seconds = 0.0f;
    ASSERT_TRUE(first->GetPlayLength(seconds));
    // 2205 frames at 22050 per second last 0.1 s.
    EXPECT_NEAR(seconds, 0.1f, 1e-4f);

    struct Case {
        const char* m_pcFile;
        std::uint32_t m_uiType;
        bool m_bLoads;
        bool m_bShares;
    };
    const Case cases[] = {
        {"b\\hit.wav", NiAudioSystem::TYPE_3D, true, true},   // same name, other folder
        {"b\\hit.mp3", NiAudioSystem::TYPE_3D, true, false},  // other extension
        {"b\\hit.wav", NiAudioSystem::TYPE_2D, true, false},  // other type
        {"adpcm.wav", NiAudioSystem::TYPE_3D, true, false},
        {"junk.wav", NiAudioSystem::TYPE_3D, false, false},
        {"missing.wav", NiAudioSystem::TYPE_3D, false, false},
        {"cut.wav", NiAudioSystem::TYPE_3D, false, false},
        {"folder.wav", NiAudioSystem::TYPE_3D, false, false},
        // A 2D sample counts as loaded without data, and gets no voice.
        {"folder.wav", NiAudioSystem::TYPE_2D, true, false},
    };
    for (const Case& c : cases) {
        NiAudioSourcePtr source = m_pkSystem->CreateSource(c.m_uiType);
        source->SetFilename(c.m_pcFile);
        EXPECT_EQ(source->Load(), c.m_bLoads) << c.m_pcFile;
        EXPECT_EQ(source->IsLoaded(), c.m_bLoads) << c.m_pcFile;
        // Sharing means the same image pointer, not equal samples. A source without data counts as
        // not sharing.
        const bool shares = AudioSourceMiles(source)->GetSampleData() &&
                            AudioSourceMiles(source)->GetSampleData() == AudioSourceMiles(first)->GetSampleData();
        EXPECT_EQ(shares, c.m_bShares) << c.m_pcFile;
        // This also covers the 2D folder case, which reports itself loaded yet has no data to
        // play.
        if (!AudioSourceMiles(source)->GetSampleData()) {
            EXPECT_FALSE(source->Play()) << c.m_pcFile;
        }
    }
}

// A streamed source opens its file at Play, not at Load. The test therefore loads while the file
// is absent, sees Play fail, then adds the file to the fake device and plays the same source
// without loading it again.
TEST_F(AudioSourceTest, StreamedSourcesReadNothingAtLoadAndNeverShare) {
    StartWithProvider();
    NiAudioSourcePtr threeD = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    threeD->SetStreamed(true);
    EXPECT_FALSE(threeD->IsStreamed()) << "only 2D sources stream";

    NiAudioSourcePtr stream = m_pkSystem->CreateSource(NiAudioSystem::TYPE_2D);
    EXPECT_TRUE(stream->GetAllowSharing());
    // Turning streaming on also turns sharing off, and a later request to share is ignored while
    // the source streams.
    stream->SetStreamed(true);
    EXPECT_FALSE(stream->GetAllowSharing());
    stream->SetAllowSharing(true);
    EXPECT_FALSE(stream->GetAllowSharing());
    stream->SetFilename("ResSound\\X_Rou.mp3");
    ASSERT_TRUE(stream->Load()) << "nothing is read";
    EXPECT_EQ(AudioSourceMiles(stream)->GetSampleData(), nullptr);
    EXPECT_FALSE(stream->Play()) << "the file is not there";
    // The fake lists the stream under the same name the source was given. The length counts
    // milliseconds: 120000 comes back as 120 seconds.
    m_pkFake->streamFiles["ResSound\\X_Rou.mp3"] = 120000;
    ASSERT_TRUE(stream->Play());
    float seconds = 0.0f;
    ASSERT_TRUE(stream->GetPlayLength(seconds));
    EXPECT_FLOAT_EQ(seconds, 120.0f);
    EXPECT_EQ(stream->GetStatus(), NiAudioSource::PLAYING);
}

// The status goes from NOT_PLAYING through PLAYING to DONE. Asking for the status does not free a
// finished voice; Update does, and the status must stay DONE afterwards although no voice is left
// to ask.
TEST_F(AudioSourceTest, StatusFollowsTheVoiceAndAFinishedVoiceIsReleased) {
    StartWithProvider();
    WriteDataFile("click.wav", ToneWav());
    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_2D);
    EXPECT_EQ(source->GetStatus(), NiAudioSource::NOT_PLAYING) << "not loaded";
    source->SetFilename("click.wav");
    ASSERT_TRUE(source->Load());
    EXPECT_EQ(source->GetStatus(), NiAudioSource::NOT_PLAYING) << "never played";
    ASSERT_TRUE(source->Play());
    // The handle is copied while the voice lives, because the source answers 0 once the voice is
    // released.
    const std::uint32_t voice = AudioSourceMiles(source)->GetVoiceHandle();
    EXPECT_EQ(source->GetStatus(), NiAudioSource::PLAYING);
    m_pkFake->Finish(voice);
    EXPECT_EQ(source->GetStatus(), NiAudioSource::DONE);
    source->Update(0.0f);
    EXPECT_EQ(AudioSourceMiles(source)->GetVoiceHandle(), 0u) << "released";
    EXPECT_EQ(source->GetStatus(), NiAudioSource::DONE);
    EXPECT_TRUE(source->IsLoaded()) << "the data stays";
    // The sample data outlived the first voice, so Play needs no second Load.
    ASSERT_TRUE(source->Play()) << "a new voice";
    EXPECT_TRUE(source->Stop());
    EXPECT_EQ(AudioSourceMiles(source)->GetVoiceHandle(), 0u);
    EXPECT_FALSE(source->Stop()) << "no voice";

    // The same name again while no voice exists only clears the loaded flag.
    source->SetFilename("click.wav");
    EXPECT_FALSE(source->IsLoaded());
}

// All parameters are set between Load and Play, when no voice exists, so the values found on the
// fake voice can only have been handed over by Play.
TEST_F(AudioSourceTest, ParametersWaitForTheVoiceAndGainIsClampedOnTheDevice) {
    StartWithProvider();
    WriteDataFile("boom.wav", ToneWav());
    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    source->SetFilename("boom.wav");
    ASSERT_TRUE(source->Load());
    // False only says that no voice took the value. The gain is stored all the same, still
    // unclamped at 1.5.
    EXPECT_FALSE(source->SetGain(1.5f)) << "no voice yet";
    EXPECT_FLOAT_EQ(source->GetGain(), 1.5f);
    source->SetMinMaxDistance(20.0f, 900.0f);
    source->SetConeData(30.0f, 90.0f, 0.25f);
    source->SetLoopCount(0);
    ASSERT_TRUE(source->Play());
    const platform::FakeAudioVoice* voice = m_pkFake->Find(AudioSourceMiles(source)->GetVoiceHandle());
    ASSERT_NE(voice, nullptr);
    // Play clamps 1.5 to 1.0 for the device, and the source then reads back the clamped value too.
    EXPECT_FLOAT_EQ(voice->volume, 1.0f);
    EXPECT_FLOAT_EQ(source->GetGain(), 1.0f);
    EXPECT_FLOAT_EQ(voice->maximum, 900.0f);
    EXPECT_FLOAT_EQ(voice->minimum, 20.0f);
    EXPECT_FLOAT_EQ(voice->coneOuter, 90.0f);
    EXPECT_EQ(voice->loopCount, 0u);

    // The 3D update sends position and velocity with z turned, velocity per millimetre.
    source->SetTranslate(NiPoint3(5.0f, 6.0f, 7.0f));
    // A z of 2000 is divided by 1000 and negated, so the voice gets -2.
    source->SetVelocity(NiPoint3(0.0f, 0.0f, 2000.0f));
    // The scene-graph update has to run first: it brings the new translation into the world
    // placement, which the system update then sends to the voice.
    source->NiAVObject::Update(0.0f, true);
    m_pkSystem->UpdateAllSources(0.0f);
    EXPECT_FLOAT_EQ(voice->position.z, -7.0f);
    EXPECT_FLOAT_EQ(voice->velocity.z, -2.0f);
    EXPECT_FLOAT_EQ(voice->forward.x, -1.0f) << "the cone is set: orientation follows";
}

// No provider is started and nothing is loaded here: a fade changes the stored gain and needs no
// voice.
TEST_F(AudioSourceTest, FadesRunOnTheFrameTime) {
    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_2D);
    source->SetGain(0.8f);
    // The arguments are the end gain, the start time and the duration, so this fade runs from time
    // 10 to 14.
    source->FadeToGain(0.0f, 10.0f, 4.0f);
    struct Step {
        float m_fTime;
        float m_fGain;
    };
    // Before and at the start the gain holds 0.8. At 12 half of the 4 seconds have passed, giving
    // 0.8 * (1 - 2/4) = 0.4. At 14 it reaches 0 and stays there.
    for (const Step step : {Step{5.0f, 0.8f}, Step{10.0f, 0.8f}, Step{12.0f, 0.4f}, Step{14.0f, 0.0f},
                            Step{20.0f, 0.0f}}) {
        source->Update(step.m_fTime);
        EXPECT_NEAR(source->GetGain(), step.m_fGain, 1e-5f) << step.m_fTime;
    }
    // A start time of -1 marks that no fade is pending.
    EXPECT_FLOAT_EQ(source->GetFadeStartTime(), -1.0f) << "done";
    source->FadeToGain(0.6f, 30.0f, 0.0f);
    source->Update(29.0f);
    EXPECT_FLOAT_EQ(source->GetGain(), 0.0f) << "not started yet";
    source->Update(30.5f);
    EXPECT_FLOAT_EQ(source->GetGain(), 0.6f) << "duration 0: the end gain at once";
}

// The test still holds its reference after the shut-down, so the source object must remain usable
// while its voice and its loaded state are gone.
TEST_F(AudioSourceTest, ShutdownUnloadsEverySourceButKeepsThemAlive) {
    StartWithProvider();
    WriteDataFile("loop.wav", ToneWav());
    NiAudioSourcePtr source = m_pkSystem->CreateSource(NiAudioSystem::TYPE_3D);
    source->SetFilename("loop.wav");
    ASSERT_TRUE(source->Load());
    ASSERT_TRUE(source->Play());
    m_pkSystem->Shutdown();
    EXPECT_FALSE(source->IsLoaded());
    EXPECT_EQ(AudioSourceMiles(source)->GetVoiceHandle(), 0u);
    // The fake device stays installed until TearDown, so it can still be asked after the system
    // has shut down.
    EXPECT_TRUE(m_pkFake->voices.empty());
}

} // namespace
