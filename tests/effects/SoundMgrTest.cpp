// The sound manager's switches the application shell drives.

#include "effects/SoundMgr.h"
#include "data/AccountCharData.h"
#include "effects/EffectMgr.h"
#include "effects/TextEffMgr.h"

#include <gtest/gtest.h>

namespace {

// Checks the sound manager with no audio back end present: when its instance pointer is set, which
// settings it keeps, and which file a named sound resolves to. Each test builds its own SoundMgr
// on the stack, and GetInstance follows the life of that object, going back to null when the block
// ends. With nothing audible to observe, the named-sound test reads a counter and the last path
// instead.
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
    // Set after Init has failed and read after Shutdown, so the value has to live in the manager
    // and not in an audio system.
    sound.SetBgmVolume(0.25f);
    sound.Shutdown();
    EXPECT_FALSE(sound.IsInitialized());
    EXPECT_FLOAT_EQ(sound.GetBgmVolume(), 0.25f);
}

} // namespace

namespace {

TEST(SoundMgrTest, NamedSoundsFindTheirFilesByGenderAndFolder) {
    SoundMgr sound;
    AccountCharData& account = AccountCharData::Instance();
    // The account data is shared by the whole process, so its gender is saved here and put back
    // after the loop.
    const std::uint8_t gender = account.GetGender();
    struct Case {
        int m_iGender; // -1: an interface sound
        const char* m_pcName;
        const char* m_pcFile; // null: nothing is played
    };
    const Case cases[] = {
        {0, "Hello", "FemaleVoice\\Hello.wav"},
        {1, "Hello", "MaleVoice\\Hello.wav"},
        {1, "", nullptr},
        {-1, "Click", "interface\\Click.wav"},
    };
    for (const Case& c : cases) {
        const std::uint32_t before = sound.GetNamedSoundCount();
        if (c.m_iGender < 0) {
            sound.PlayInterfaceSoundByName(c.m_pcName);
        } else {
            account.SetGender(static_cast<std::uint8_t>(c.m_iGender));
            sound.PlayGenderVoice(c.m_pcName);
        }
        // An empty name must leave the counter where it was; the path is compared only for rows
        // that name a file.
        EXPECT_EQ(sound.GetNamedSoundCount(), before + (c.m_pcFile ? 1 : 0)) << c.m_pcName;
        if (c.m_pcFile) {
            EXPECT_EQ(sound.GetLastNamedSound(), c.m_pcFile);
        }
    }
    account.SetGender(gender);
}

} // namespace
