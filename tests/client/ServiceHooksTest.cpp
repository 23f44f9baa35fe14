// The service hooks of the lower layers, as the client's start-up leaves them on the demo
// data: every hook whose answering class exists is installed and reaches that class;
// the others stay empty until their class is built; shut-down empties them all.

#include "StartupTestSupport.h"

#include "actors/CarToonShader.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/DataServices.h"
#include "effects/SoundMgr.h"
#include "effects/WorldConfigList.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "login/LoginInfo.h"
#include "login/LoginServices.h"
#include "login/ScreenAspect.h"
#include "ui/UIUtil.h"
#include "ui/UiServices.h"
#include "ui/WindowEffect.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutRecord.h"
#include "windows/character/ToolTipWin.h"

#include <optional>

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
    const UiServices& ui = GetUiServices();
    const LoginServices& login = GetLoginServices();
    const GameServices& game = GetGameServices();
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
        {"SetGameClock", true, bool(app.m_kSetGameClock)},
        {"SetMainCharacterMaxHP", true, bool(data.m_kSetMainCharacterMaxHP)},
        {"IsMainCharacterInArea", true, bool(data.m_kIsMainCharacterInArea)},
        {"LoadClassActionSets", true, bool(data.m_kLoadClassActionSets)},
        {"IsMarketSearchRecent", true, bool(ui.m_kIsMarketSearchRecent)},
        {"SetEscapeToGame", true, bool(ui.m_kSetEscapeToGame)},
        {"SendAbStateRequest", true, bool(ui.m_kSendAbStateRequest)},
        {"ShowSystemMessage", true, bool(ui.m_kShowSystemMessage)},
        {"StartControllers", true, bool(ui.m_kStartControllers)},
        {"MakeWindowEffect", true, bool(ui.m_kMakeWindowEffect)},
        {"AppModeName", true, bool(login.m_kAppModeName)},
        {"MakeSharedToolTip", true, bool(login.m_kMakeSharedToolTip)},
        {"DestroySharedToolTip", true, bool(login.m_kDestroySharedToolTip)},
        {"ClearShortCuts", true, bool(login.m_kClearShortCuts)},
        {"LoadShortCuts", true, bool(login.m_kLoadShortCuts)},
        {"LoadShortCutList", true, bool(login.m_kLoadShortCutList)},
        {"ResolveItemShortCuts", true, bool(login.m_kResolveItemShortCuts)},
        {"IsApplicationActive", true, bool(game.m_kIsApplicationActive)},
        {"TakeScreenshotOfWindow", true, bool(game.m_kTakeScreenshotOfWindow)},
        {"SendShortCutChanges", true, bool(game.m_kSendShortCutChanges)},
        {"RemoveInvalidSkillShortCuts", true, bool(game.m_kRemoveInvalidSkillShortCuts)},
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

        // The server's time of day sets the login information's game clock.
        app.m_kSetGameClock(1, 30, 15, 100.0f);
        EXPECT_EQ(LoginInfo::Instance().m_fBaseGameSeconds, 5415.0f);
        EXPECT_EQ(LoginInfo::Instance().m_fBaseRealTime, 100.0f);

        // The account store reaches the main character; the area test stands on it.
        ASSERT_NE(g_pkMainChar, nullptr);
        data.m_kSetMainCharacterMaxHP(1234);
        EXPECT_EQ(g_pkMainChar->GetMaxHP(), 1234u);
        EXPECT_EQ(data.m_kIsMainCharacterInArea("NoSuchArea"), std::optional<bool>(false));
        EXPECT_TRUE(data.m_kLoadClassActionSets());

        // The windows reach the registered game framework, the world and the effects.
        const UiServices& ui = GetUiServices();
        GameFrameWork* game = GameFrameWork::Find();
        ASSERT_NE(game, nullptr);
        ui.m_kSetEscapeToGame(true);
        EXPECT_TRUE(game->IsEscapeToGame());
        ui.m_kSetEscapeToGame(false);
        EXPECT_FALSE(game->IsEscapeToGame());
        EXPECT_EQ(ui.m_kIsMarketSearchRecent(g_fAppTime), game->IsMarketSearchRecent(g_fAppTime));
        NiNodePtr node = new NiNode;
        EXPECT_EQ(ui.m_kStartControllers(node, 5.0f), 0.0f) << "nothing to run";
        EXPECT_EQ(ui.m_kMakeWindowEffect("NoSuchEffect"), nullptr);

        // The login screens reach the game application, the shared tooltip window and the
        // shortcut model.
        const LoginServices& login = GetLoginServices();
        EXPECT_EQ(login.m_kAppModeName(), GetMainApp()->GetAppModeName());
        RkWin* tooltip = login.m_kMakeSharedToolTip();
        EXPECT_NE(NiDynamicCast<ToolTipWin>(tooltip), nullptr);
        EXPECT_EQ(GetSharedTooltipWin(), tooltip);
        login.m_kDestroySharedToolTip();
        EXPECT_EQ(GetSharedTooltipWin(), nullptr);
        ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
        ASSERT_NE(shortcuts, nullptr);
        const std::vector<ShortCutRecord> records = {{40, ShortCutRecord::kCodeInvPos, 7}};
        login.m_kLoadShortCutList(ShortCutWire::WriteListBody(records));
        EXPECT_NE(shortcuts->GetShortCut(40), nullptr);
        login.m_kClearShortCuts();
        EXPECT_EQ(shortcuts->GetShortCut(40), nullptr);

        // The game framework reaches the game application.
        EXPECT_EQ(GetGameServices().m_kIsApplicationActive(), GetMainApp()->IsActive());
    };
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(checked);
    for (const ServiceHookCase& hook : ServiceHookStates()) {
        EXPECT_FALSE(hook.m_bAnswered) << hook.m_pcName << " is emptied at shut-down";
    }
}

} // namespace
