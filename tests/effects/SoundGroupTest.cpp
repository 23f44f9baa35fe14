// Sound groups over the scripted sound device: voices, range, volumes, the static cache
// and the dynamic groups' reuse of loaded sounds.

#include "effects/SoundGroup.h"
#include "effects/SoundGroupDynamic.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "app/ResourcePaths.h"
#include "engine/devices/NiAudioListener.h"
#include "tests/engine/devices/AudioTestSupport.h"

namespace {

// Drives sound groups directly, without starting the manager that lends them voices, and checks
// which plays they accept, refuse or cut short. A group takes its voices from the manager's budget
// in Init and must be enabled before it plays. Each play adds an entry to the playing list, and
// the entry stays after the sound ends until RemoveStopped or Update clears it. For that reason
// the tests finish voices on the fake device first and update the group afterwards.
class SoundGroupFixture : public AudioFakeFixture {
protected:
    void SetUp() override {
        AudioFakeFixture::SetUp();
        InitResourcePaths();
        StartWithProvider();
        // The manager is not started here, so its budget is filled by hand; without this, Init in
        // the tests would have no voices to take.
        m_kManager.ReturnVoices(SoundMgr::kVoiceBudget);
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
            WriteDataFile(std::string("ResSound\\") + name, ToneWav());
        }
    }
    void TearDown() override {
        // The master volume is shared by all groups, so a value such as 0.5 would carry over into
        // the next test.
        SoundGroup::SetMasterVolumeAll(1.0f);
        AudioFakeFixture::TearDown();
    }
    // A static group with the four test sounds.
    void Prepare(SoundGroupStatic& group, std::int32_t voices) {
        ASSERT_TRUE(group.Init(&m_kManager, voices));
        group.AllocNameTable(4);
        const char* names[] = {"a.wav", "b.wav", "c.wav", "d.wav"};
        for (std::int32_t i = 0; i < 4; ++i) {
            group.SetName(i, names[i]);
        }
        group.SetEnabled(true);
    }
    void FinishAll(const SoundGroup& group) {
        // Finishing a voice on the device leaves the group's list as it is, so the loop can walk
        // that list; the entries go at the next Update.
        for (NiAudioSource* source : group.GetPlaying()) {
            m_pkFake->Finish(NiDynamicCast<NiMilesSource>(source)->GetVoiceHandle());
        }
    }

    SoundMgr m_kManager;
};

using SoundGroupTest = SoundGroupFixture;

TEST_F(SoundGroupTest, VoicesLimitPlaysUntilFinishedSoundsAreRemoved) {
    SoundGroupStatic group;
    Prepare(group, 1);
    NiAudioSource* first = group.PlayByKey(SoundKey::Index(0), false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(group.PlayByKey(SoundKey::Index(1), false, false), nullptr) << "one voice";
    // The sound still runs, so nothing is removed and the only voice stays taken.
    group.RemoveStopped();
    EXPECT_EQ(group.PlayByKey(SoundKey::Index(1), false, false), nullptr) << "still playing";
    FinishAll(group);
    group.Update(0.0f);
    EXPECT_TRUE(group.GetPlaying().empty());
    EXPECT_NE(group.PlayByKey(SoundKey::Index(1), false, false), nullptr);
}

TEST_F(SoundGroupTest, ReplayingACachedSoundRestartsItAndCountsTwice) {
    SoundGroupStatic group;
    Prepare(group, 4);
    NiAudioSource* first = group.PlayByKey(SoundKey::Index(2), false, false);
    NiAudioSource* again = group.PlayByKey(SoundKey::Index(2), true, false);
    ASSERT_EQ(first, again);
    // The list has an entry for each play, so one source that is started twice stands in it twice.
    EXPECT_EQ(group.GetPlaying().size(), 2u);
    const platform::FakeAudioVoice* voice =
        m_pkFake->Find(NiDynamicCast<NiMilesSource>(first)->GetVoiceHandle());
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->starts, 2u);
    EXPECT_EQ(voice->loopCount, 0u) << "the second play loops";
    EXPECT_EQ(group.GetOrLoadCached2D(SoundKey::Name("a.wav"), false), nullptr) << "names are refused";
    // The name table has four entries, 0 to 3, so index 9 names nothing.
    EXPECT_EQ(group.PlayByKey(SoundKey::Index(9), false, false), nullptr);
}

TEST_F(SoundGroupTest, ThreeDSoundsOutOfRangeAreRefusedOrStopped) {
    SoundGroupStatic group;
    Prepare(group, 4);
    // The listener is at the origin, so x is the distance: 4999 is accepted and 5001 is not.
    EXPECT_NE(group.PlayAtPosition(SoundKey::Index(0), NiPoint3(4999.0f, 0.0f, 0.0f), false), nullptr);
    EXPECT_EQ(group.PlayAtPosition(SoundKey::Index(1), NiPoint3(5001.0f, 0.0f, 0.0f), false), nullptr);
    // The listener walks away from the playing sound.
    NiAudioListener* listener = m_pkSystem->GetListener();
    // The step of 2 away makes the distance 4999 + 2 = 5001, past the limit that refused the
    // second sound. The listener's own Update has to come before the group's, which measures from
    // its world position.
    listener->SetTranslate(NiPoint3(-2.0f, 0.0f, 0.0f));
    listener->Update(0.0f, true);
    group.Update(0.0f);
    EXPECT_TRUE(group.GetPlaying().empty());
}

TEST_F(SoundGroupTest, GainIsGroupVolumeTimesMasterVolume) {
    SoundGroupStatic group;
    Prepare(group, 4);
    SoundGroup::SetMasterVolumeAll(0.5f);
    group.SetVolume(0.8f);
    NiAudioSource* source = group.PlayByKey(SoundKey::Index(0), true, false);
    ASSERT_NE(source, nullptr);
    // 0.8 * 0.5 = 0.4. After the master volume changes, the playing source moves to 0.8 * 1.0 with
    // no Update in between.
    EXPECT_FLOAT_EQ(source->GetGain(), 0.4f);
    SoundGroup::SetMasterVolumeAll(1.0f);
    EXPECT_FLOAT_EQ(source->GetGain(), 0.8f);
}

TEST_F(SoundGroupTest, InitGrantsWhatTheBudgetHolds) {
    SoundMgr manager;
    manager.ReturnVoices(4);
    SoundGroupStatic group;
    // Six voices are asked for and four are there: Init returns false, yet the group keeps the
    // four it got.
    EXPECT_FALSE(group.Init(&manager, 6));
    EXPECT_EQ(group.GetCapacity(), 4);
    EXPECT_EQ(manager.GetVoiceBudget(), 0);
    EXPECT_TRUE(group.Init(&manager, 2)) << "the old grant goes back first";
    // The four come back and two are taken, which leaves 4 - 2 = 2.
    EXPECT_EQ(manager.GetVoiceBudget(), 2);
}

TEST_F(SoundGroupTest, DynamicGroupKeepsRecentSoundsUpToItsCacheLimit) {
    SoundGroupDynamic group;
    ASSERT_TRUE(group.Init(&m_kManager, 4));
    group.SetEnabled(true);
    group.SetCacheLimit(2);
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        ASSERT_NE(group.PlayByKey(SoundKey::Name(name), false, false), nullptr) << name;
    }
    FinishAll(group);
    // All three sounds have ended, so the limit of two applies and a.wav, played first, is
    // dropped.
    group.Update(0.0f);
    EXPECT_EQ(group.GetNotedDataCount(), 2u) << "the oldest sound is let go";
    EXPECT_EQ(group.GetLiveCount(), 2u);
    // A play of a kept sound shares its data instead of reading the file again.
    NiAudioSource* again = group.PlayByKey(SoundKey::Name("c.wav"), false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(group.IsUniqueSource(again));
    EXPECT_EQ(group.PlayByKey(SoundKey::Name("missing.wav"), false, false), nullptr);
}

TEST_F(SoundGroupTest, FieldSoundsNearerThanTheFarthestTakeItsVoice) {
    SoundGroupFieldEffect group;
    // With one voice, a second sound can play only by pushing out the first.
    ASSERT_TRUE(group.Init(&m_kManager, 1));
    group.SetEnabled(true);
    ASSERT_NE(group.PlayAtPosition(SoundKey::Name("a.wav"), NiPoint3(300.0f, 0.0f, 0.0f), false), nullptr);
    EXPECT_EQ(group.PlayAtPosition(SoundKey::Name("b.wav"), NiPoint3(400.0f, 0.0f, 0.0f), false), nullptr)
        << "farther: dropped";
    // 100 is nearer than the 300 of the playing sound, so that one is stopped and its entry
    // replaced, not added to.
    NiAudioSource* near = group.PlayAtPosition(SoundKey::Name("b.wav"), NiPoint3(100.0f, 0.0f, 0.0f), false);
    ASSERT_NE(near, nullptr) << "nearer: takes the voice";
    ASSERT_EQ(group.GetPlaying().size(), 1u);
    EXPECT_EQ(group.GetPlaying()[0], near);
}

} // namespace
