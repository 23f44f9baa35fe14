// The sounds of an effect heard through the sound manager's field group: a due sound cue
// plays its row's sound once at the effect, and a repeating effect plays its sound after
// the first delay and at every restart until its total time is used up.

#include "app/ResourcePaths.h"
#include "data/WorldTables.h"
#include "effects/Effect.h"
#include "effects/SoundGroupInterface.h"
#include "effects/SoundMgr.h"
#include "tests/engine/devices/AudioTestSupport.h"
#include "tools/effectscene/EffectSceneWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <memory>

namespace {

class EffectSoundTest : public AudioFakeFixture {
protected:
    void SetUp() override {
        AudioFakeFixture::SetUp();
        InitResourcePaths();
        WriteDataFile("ResSound\\Boom.wav", ToneWav());
        WriteDataFile("ResSound\\Hum.wav", ToneWav());
        ZrnWriter actions(ActionEffectInfoTab::kTableId);
        actions.AddRow(ZrnRowBuilder(92).U16(0, 17).Text(56, 32, "Boom"));
        WriteDataFile("ResSystem\\ActionEffectInfo.zrn", actions.Build());
        ASSERT_TRUE(ActionEffectInfoTab::Load("ResSystem\\ActionEffectInfo.zrn"));
        m_pkSound = std::make_unique<SoundMgr>();
        ASSERT_TRUE(m_pkSound->Init());
    }
    void TearDown() override {
        m_pkSound->Shutdown();
        m_pkSound.reset();
        ActionEffectInfoTab::ReleaseInstance();
        AudioFakeFixture::TearDown();
    }
    std::size_t Heard() const { return m_pkSound->GetFieldEffectGroup()->GetPlaying().size(); }
    std::string LastHeard() const {
        const auto& playing = m_pkSound->GetFieldEffectGroup()->GetPlaying();
        return playing.empty() ? std::string() : playing.back()->GetLocalName();
    }
    // A scene whose controllers run `length` seconds, with the sound cues.
    static EffectPtr Made(float length, const EffectSceneDesc::Keys& cues) {
        EffectSceneDesc desc;
        desc.m_kParticles.m_fEndKeyTime = length;
        desc.m_kSoundKeys = cues;
        return new Effect(BuildEffectScene(desc));
    }

    std::unique_ptr<SoundMgr> m_pkSound;
};

TEST_F(EffectSoundTest, ADueCuePlaysItsRowsSoundOnce) {
    EffectPtr effect = Made(2.0f, {{0.5f, "AE00017"}});
    effect->Start(10.0f);
    effect->Update(10.4f);
    EXPECT_EQ(Heard(), 0u);
    effect->Update(10.5f);
    ASSERT_EQ(Heard(), 1u);
    EXPECT_EQ(LastHeard(), "Boom.wav");
    effect->Update(10.9f);
    EXPECT_EQ(Heard(), 1u) << "handled once";
}

TEST_F(EffectSoundTest, ARepeatingEffectPlaysAfterItsDelayAndAtEachRestart) {
    EffectPtr effect = Made(2.0f, {});
    effect->Start(0.0f);
    effect->SetLoopSound("Hum", 6.0f, 1.0f, 0.0f);
    const struct {
        float m_fTime;
        std::size_t m_uiHeard;
    } steps[] = {{0.5f, 0}, {1.1f, 1}, {3.0f, 1}, {3.2f, 2}, {5.3f, 3}, {6.5f, 3}, {9.0f, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.m_fTime);
        effect->Update(step.m_fTime);
        EXPECT_EQ(Heard(), step.m_uiHeard);
    }
    EXPECT_EQ(LastHeard(), "Hum.wav");
}

} // namespace
