// The service hooks of the lower layers, as the client's start-up leaves them on the demo
// data: every hook whose answering class exists is installed and reaches that class;
// the others stay empty until their class is built; shut-down empties them all.

#include "StartupTestSupport.h"

#include "actors/CarToonShader.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/DataServices.h"
#include "effects/SoundMgr.h"
#include "effects/WorldConfigList.h"
#include "login/ScreenAspect.h"

namespace {

struct ServiceHookCase {
    const char* m_pcName;
    bool m_bInstalled;
    bool m_bAnswered; // the hook's current state
};

// Every hook by name with its state. A hook whose answering class is built moves to the
// installed side here.
std::vector<ServiceHookCase> ServiceHookStates() {
    const AppServices& app = GetAppServices();
    const DataServices& data = GetDataServices();
    return {
        {"SetGammaRamp", true, bool(app.m_kSetGammaRamp)},
        {"SetWorldConfigBool", true, bool(app.m_kSetWorldConfigBool)},
        {"SetToonOutline", true, bool(app.m_kSetToonOutline)},
        {"PlayStaticSound", true, bool(app.m_kPlayStaticSound)},
        {"PlayGenderVoice", true, bool(data.m_kPlayGenderVoice)},
        {"PlayInterfaceSound", true, bool(data.m_kPlayInterfaceSound)},
        {"SendToZone", true, bool(data.m_kSendToZone)},
        {"ItemNameById", true, bool(data.m_kItemNameById)},
        {"ApplicationTime", true, bool(data.m_kApplicationTime)},
        {"SetIconCoolTimeByKey", true, bool(data.m_kSetIconCoolTimeByKey)},
        {"SetIconCoolTimeByGroup", true, bool(data.m_kSetIconCoolTimeByGroup)},
        {"RefreshSkillIcons", true, bool(data.m_kRefreshSkillIcons)},
        {"ScreenAspect", true, ScreenAspect::HasSource()},
        // Waiting for their answering classes.
        {"MainCharacterState", false, bool(data.m_kMainCharacterState)},
        {"ClearIconCoolingMarks", false, bool(data.m_kClearIconCoolingMarks)},
        {"ShowPlayGuideStep", false, bool(data.m_kShowPlayGuideStep)},
        {"SpendFreeStatPoints", false, bool(data.m_kSpendFreeStatPoints)},
    };
}

TEST_F(StartupTest, InstallsEveryServiceHookWhoseAnswerExists) {
    bool checked = false;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        if (phase != "frame" || step != 1 || checked) {
            return;
        }
        checked = true;
        for (const ServiceHookCase& hook : ServiceHookStates()) {
            EXPECT_EQ(hook.m_bAnswered, hook.m_bInstalled) << hook.m_pcName;
        }
        const AppServices& app = GetAppServices();
        const DataServices& data = GetDataServices();

        // Each installed hook reaches its class.
        GammaRamp ramp{};
        ramp.m_ausGreen[255] = 0xFFFF;
        const std::size_t gammaCalls = m_spDeviceLog->Matching("SetGammaRamp(0, 0x0)").size();
        EXPECT_TRUE(app.m_kSetGammaRamp(ramp));
        EXPECT_EQ(m_spDeviceLog->Matching("SetGammaRamp(0, 0x0)").size(), gammaCalls + 1);

        CWorldConfig* world = GetWorldConfigList()->Find("WorldSetting");
        ASSERT_NE(world, nullptr);
        bool value = false;
        EXPECT_TRUE(app.m_kSetWorldConfigBool("WorldSetting", "Ground_DL_Enable", true));
        EXPECT_TRUE(world->GetBool("Ground_DL_Enable", value) && value);
        EXPECT_FALSE(app.m_kSetWorldConfigBool("WorldSetting", "NoSuchProperty", true));
        EXPECT_FALSE(app.m_kSetWorldConfigBool("NoSuchObject", "Enable", true));

        // The outline switch reaches the actors' shading (off is always granted).
        app.m_kSetToonOutline(false);
        EXPECT_FALSE(CarToonShader::GetInstance().IsOutline());

        SoundMgr* sound = SoundMgr::GetInstance();
        ASSERT_NE(sound, nullptr);
        app.m_kPlayStaticSound(27, 0);
        EXPECT_EQ(sound->GetLastInterfaceSound(), 27u);
        data.m_kPlayInterfaceSound("Click");
        EXPECT_EQ(sound->GetLastNamedSound(), "interface\\Click.wav");
        data.m_kPlayGenderVoice("Hello");
        EXPECT_EQ(sound->GetLastNamedSound(), AccountCharData::Instance().GetGender() == 1
                                                  ? "MaleVoice\\Hello.wav"
                                                  : "FemaleVoice\\Hello.wav");

        EXPECT_EQ(data.m_kItemNameById(105), "DemoWeapon");
        EXPECT_EQ(data.m_kItemNameById(65000), "");
        EXPECT_EQ(data.m_kApplicationTime(), g_fAppTime);
        EXPECT_EQ(GetApplicationTime(), g_fAppTime);
        // No zone connection is open yet: the send goes nowhere.
        const std::uint8_t body[2] = {1, 2};
        data.m_kSendToZone(12, 9, body, sizeof(body));

        // The login screens' cameras follow the game framework's resolution table.
        EXPECT_EQ(ScreenAspect::KindOf(1600, 900), 4);
        EXPECT_EQ(ScreenAspect::KindOf(1601, 900), 0);
    };
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(checked);
    for (const ServiceHookCase& hook : ServiceHookStates()) {
        EXPECT_FALSE(hook.m_bAnswered) << hook.m_pcName << " is emptied at shut-down";
    }
}

} // namespace
