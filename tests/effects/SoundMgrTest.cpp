// The sound manager's switches the application shell drives.

#include "effects/SoundMgr.h"
#include "effects/EffectMgr.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundMgrTest, MuteAndVolumesWhileItLives) {
    EXPECT_EQ(SoundMgr::GetInstance(), nullptr);
    {
        SoundMgr sound;
        ASSERT_EQ(SoundMgr::GetInstance(), &sound);
        EXPECT_FALSE(sound.IsMute());
        EXPECT_FALSE(sound.IsSoundEnabled()) << "no audio system yet";
        sound.SetMute(true);
        sound.SetEffectVolume(0.5f);
        EXPECT_TRUE(sound.IsMute());
        EXPECT_FLOAT_EQ(sound.GetEffectVolume(), 0.5f);
        EXPECT_FLOAT_EQ(sound.GetMasterVolume(), 1.0f);
    }
    EXPECT_EQ(SoundMgr::GetInstance(), nullptr);
    {
        EffectMgr effects;
        TextEffMgr texts;
        EXPECT_EQ(EffectMgr::GetInstance(), &effects);
        EXPECT_EQ(TextEffMgr::GetInstance(), &texts);
    }
    EXPECT_EQ(EffectMgr::GetInstance(), nullptr);
}

} // namespace

namespace {

TEST(SoundMgrTest, SilentModeHasNoAudioSystemButKeepsItsSettings) {
    SoundMgr sound;
    EXPECT_FALSE(sound.Init()) << "no audio back end: silent";
    EXPECT_TRUE(sound.IsInitialized());
    EXPECT_FALSE(sound.HasAudioSystem());
    sound.SetBgmVolume(0.25f);
    sound.Shutdown();
    EXPECT_FALSE(sound.IsInitialized());
    EXPECT_FLOAT_EQ(sound.GetBgmVolume(), 0.25f);
}

} // namespace
