// The sounds of a map over the scripted sound device: its music tracks from the
// MapViewInfo row, and its ambience areas from the map's ambience table.

#include "app/ResourcePaths.h"
#include "data/DataFileCheckList.h"
#include "data/MapAmbienceSoundInfoTab.h"
#include "data/WorldTables.h"
#include "effects/SoundGroupAmbient.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundMgr.h"
#include "tests/engine/devices/AudioTestSupport.h"
#include "tools/zrn/AmbienceTableWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <cstdlib>

namespace {

constexpr std::uint16_t kThreeTracks = 7;
constexpr std::uint16_t kNoTrack = 8;
constexpr std::uint16_t kOneTrack = 9;

ZrnRowBuilder MapViewRow(std::uint16_t id, const char* name, const char* first,
                         const char* second, const char* third) {
    ZrnRowBuilder row(216);
    row.U16(0, id).Text(2, 12, name).Text(14, 32, first).Text(46, 32, second).Text(78, 32, third);
    row.U16(110, 2500).U32(164, 50);
    return row;
}

class SoundMapTest : public AudioFakeFixture {
protected:
    void SetUp() override {
        AudioFakeFixture::SetUp();
        InitResourcePaths();
        for (const char* track : {"A.mp3", "B.mp3", "C.mp3", "X_Rou.mp3"}) {
            m_pkFake->streamFiles[std::string("ResSound\\") + track] = 60000;
        }
        ZrnWriter views(MapViewInfoTab::kTableId);
        views.AddRow(MapViewRow(kThreeTracks, "Three", "A.mp3", "B.mp3", "C.mp3"));
        views.AddRow(MapViewRow(kNoTrack, "None", "-", "B.mp3", "C.mp3"));
        views.AddRow(MapViewRow(kOneTrack, "One", "A.mp3", "-", "C.mp3"));
        WriteDataFile("ResSystem\\MapViewInfo.zrn", views.Build());
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(MapViewInfoTab::Load("ResSystem\\MapViewInfo.zrn"));
        ASSERT_TRUE(m_kSound.Init());
        m_pkBgm = m_kSound.GetBgmGroup();
        m_pkBgm->SetFadeTime(0.0f);
    }
    void TearDown() override {
        m_kSound.Shutdown();
        MapViewInfoTab::ReleaseInstance();
        SoundGroup::SetMasterVolumeAll(1.0f);
        AudioFakeFixture::TearDown();
    }
    NiMilesSource* Current() {
        return NiDynamicCast<NiMilesSource>(m_pkBgm->GetCachedSource(m_pkBgm->GetCurrentChannel()));
    }
    // The current track plays to its end and the group notices at `time`.
    void FinishTrack(float time) {
        ASSERT_NE(Current(), nullptr);
        m_pkFake->Finish(Current()->GetVoiceHandle());
        m_kSound.Update(time);
        ASSERT_TRUE(m_pkBgm->IsWaiting());
    }

    SoundMgr m_kSound;
    SoundGroupBgm* m_pkBgm = nullptr;
};

TEST_F(SoundMapTest, MapTracksFollowTheRow) {
    m_kSound.PlayMapBgm(kNoTrack);
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), 0u) << "first track \"-\": none";
    EXPECT_EQ(m_pkBgm->GetMapTrackCount(), 0u);

    for (int seed = 1; seed <= 5; ++seed) {
        std::srand(static_cast<unsigned>(seed));
        m_pkBgm->Stop();
        m_kSound.PlayMapBgm(kOneTrack);
        EXPECT_EQ(m_pkBgm->GetTrackName(), "A.mp3") << "second track \"-\": always the first";
    }
    EXPECT_FLOAT_EQ(m_pkBgm->GetTrackFactor(), 0.5f) << "the row's volume percent";
    EXPECT_NE(Current()->GetLoopCount(), 0u) << "map tracks play once";

    // A pause of 2,500 ms waits whole seconds: more than 2, not 2.5.
    FinishTrack(100.0f);
    const std::size_t opened = m_pkFake->CountCalls("OpenStream");
    m_kSound.Update(102.0f);
    EXPECT_TRUE(m_pkBgm->IsWaiting());
    m_kSound.Update(102.1f);
    EXPECT_FALSE(m_pkBgm->IsWaiting());
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), opened + 1) << "the same pick replays";
    EXPECT_TRUE(m_pkBgm->IsPlaying());
}

TEST_F(SoundMapTest, OnlyTheFirstPickTakesTheRowVolume) {
    std::srand(3);
    m_kSound.PlayMapBgm(kThreeTracks);
    EXPECT_FLOAT_EQ(m_pkBgm->GetTrackFactor(), 0.5f);
    const std::string first = m_pkBgm->GetTrackName();
    float time = 10.0f;
    for (int i = 0; i < 40 && m_pkBgm->GetTrackName() == first; ++i) {
        FinishTrack(time);
        m_kSound.Update(time + 3.0f);
        time += 10.0f;
    }
    ASSERT_NE(m_pkBgm->GetTrackName(), first);
    EXPECT_FLOAT_EQ(m_pkBgm->GetTrackFactor(), 1.0f);
}

TEST_F(SoundMapTest, AMapWithoutTracksDrawsNothingWhenATrackEnds) {
    m_kSound.PlayBgmEx("X_Rou.mp3", false);
    m_kSound.PlayMapBgm(kNoTrack); // the map is stored, with no track
    const std::size_t opened = m_pkFake->CountCalls("OpenStream");
    m_pkFake->Finish(Current()->GetVoiceHandle());
    m_kSound.Update(50.0f); // the end is seen, and no pick is made modulo 0
    EXPECT_FALSE(m_pkBgm->IsWaiting());
    m_kSound.Update(60.0f);
    EXPECT_EQ(m_pkFake->CountCalls("OpenStream"), opened);
}

// --- ambience -----------------------------------------------------------------------

class SoundAmbienceTest : public SoundMapTest {
protected:
    void SetUp() override {
        SoundMapTest::SetUp();
        for (const char* loop : {"amb\\a.wav", "amb\\b.wav", "amb\\c.wav", "amb\\d.wav"}) {
            m_pkFake->streamFiles[std::string("ResSound\\") + loop] = 5000;
        }
        WriteDataFile("ResSound\\amb\\wind.wav", ToneWav());
        WriteDataFile("ResSound\\amb\\water.wav", ToneWav());
        // Four nested 2D areas round the origin, a row that is no circle, and three
        // positional areas up the y axis (two of them with the same sound).
        const std::vector<AmbienceAreaSpec> areas = {
            {"amb\\a.wav", 0, 0, 100, 0, 50, 0},
            {"amb\\b.wav", 0, 0, 200, 0, 100, 0},
            {"amb\\c.wav", 0, 0, 300, 0, 40, 0},
            {"amb\\d.wav", 0, 0, 400, 0, 100, 0},
            {"amb\\a.wav", 0, 0, 4000, 0.5f, 100, 0},
            {"amb\\wind.wav", 0, 2000, 256, 0, 100, 1},
            {"amb\\water.wav", 0, 2300, 256, 0, 100, 1},
            {"amb\\wind.wav", 0, 2010, 256, 0, 100, 1},
        };
        WriteDataFile("ResSystem\\AmbienceSound\\Field.zrn", WriteAmbienceTable(areas));
        m_pkAmbient = m_kSound.GetAmbientGroup();
        ASSERT_NE(m_pkAmbient, nullptr);
        ASSERT_TRUE(m_kSound.LoadMapAmbience("Field"));
    }
    void StandAt(float x, float y) {
        m_kSound.SetPlayerPosition(NiPoint3(x, y, 5.0f));
        m_fTime += 0.1f;
        m_kSound.Update(m_fTime);
    }
    std::int32_t Handle(std::size_t area) const {
        return m_pkAmbient->GetAreas()[area]->GetHandle();
    }

    SoundGroupAmbient* m_pkAmbient = nullptr;
    float m_fTime = 1.0f;
};

TEST_F(SoundAmbienceTest, TheTableBuildsCirclesOnly) {
    EXPECT_EQ(m_pkAmbient->GetAreas().size(), 7u) << "the 0.5 shape row makes no area";
    const CircleAmbientArea& a = *m_pkAmbient->GetAreas()[0];
    EXPECT_FALSE(a.IsInside(100.0f, 0.0f)) << "on the circle is outside";
    EXPECT_TRUE(a.IsInside(99.9f, 0.0f));

    ZrnWriter other(MapAmbienceSoundInfoTab::kTableId + 1);
    other.AddRow(ZrnRowBuilder(156));
    WriteDataFile("ResSystem\\AmbienceSound\\Wrong.zrn", other.Build());
    EXPECT_FALSE(m_kSound.LoadMapAmbience("Wrong"));
    EXPECT_TRUE(m_pkAmbient->GetAreas().empty());
    EXPECT_FALSE(m_kSound.LoadMapAmbience("Missing"));
}

TEST_F(SoundAmbienceTest, LoopsTakeTheFirstFreeSlotAndAFourthIsSilent) {
    StandAt(250.0f, 0.0f); // inside c and d
    EXPECT_EQ(Handle(2), 0);
    EXPECT_EQ(Handle(3), 1);
    StandAt(350.0f, 0.0f); // leaves c: slot 0 is free again
    EXPECT_EQ(m_pkAmbient->GetCachedSource(0), nullptr);
    StandAt(150.0f, 0.0f); // b and c come in
    EXPECT_EQ(Handle(1), 0);
    EXPECT_EQ(Handle(2), 2);
    StandAt(50.0f, 0.0f); // a: three loops already play
    EXPECT_EQ(Handle(0), -1);
    EXPECT_EQ(m_pkAmbient->GetPlaying().size(), 3u);
    StandAt(150.0f, 0.0f); // leaving a stops nothing
    EXPECT_EQ(m_pkAmbient->GetPlaying().size(), 3u);

    // Volumes: the loop of c (slot 2) plays at 40 % of the ambience volume; a volume
    // change alone drops that factor until the refresh.
    EXPECT_FLOAT_EQ(m_pkAmbient->GetCachedSource(2)->GetGain(), 0.4f);
    m_kSound.SetAmbientVolume(0.5f);
    EXPECT_FLOAT_EQ(m_pkAmbient->GetCachedSource(2)->GetGain(), 0.5f);
    m_kSound.RefreshAmbientVolumes();
    EXPECT_FLOAT_EQ(m_pkAmbient->GetCachedSource(2)->GetGain(), 0.2f);
}

TEST_F(SoundAmbienceTest, PositionalLoopsBelongToTheirAreas) {
    SoundGroup3DAmbient& positional = m_pkAmbient->GetPositionalGroup();
    StandAt(0.0f, 2150.0f); // inside wind, water and the second wind
    ASSERT_EQ(positional.GetPlaying().size(), 2u) << "no second copy of the wind";
    const NiAudioSource* wind = m_pkAmbient->GetPlayingAreas()[0].m_pkSource;
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->GetLocalName(), "wind.wav");
    float minimum = 0.0f;
    float maximum = 0.0f;
    wind->GetMinMaxDistance(minimum, maximum);
    EXPECT_FLOAT_EQ(minimum, 20.0f) << "radius 256";
    EXPECT_FLOAT_EQ(maximum, 256.0f);
    EXPECT_EQ(wind->GetWorldTranslate(), NiPoint3(0.0f, 2000.0f, 5.0f));

    // Leaving the water area stops the water, not the first record's wind.
    StandAt(0.0f, 1990.0f);
    ASSERT_EQ(m_pkAmbient->GetPlayingAreas().size(), 1u);
    EXPECT_EQ(m_pkAmbient->GetPlayingAreas()[0].m_pkSource, wind);
    EXPECT_EQ(wind->GetStatus(), NiAudioSource::PLAYING);

    // A map load stops every sound and builds the areas anew.
    ASSERT_TRUE(m_kSound.LoadMapAmbience("Field"));
    EXPECT_NE(wind->GetStatus(), NiAudioSource::PLAYING);
    EXPECT_TRUE(m_pkAmbient->GetPlayingAreas().empty());
    EXPECT_EQ(m_pkAmbient->GetAreas().size(), 7u);
}

} // namespace
