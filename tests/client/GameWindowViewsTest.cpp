// The window slots of the game screen whose class speaks no view of the game's yet: the
// game reaches those windows through the client's remaining switchboards, or not at all
// while their classes are still to be built. The list shrinks as each class takes its
// view; a class that gains or loses one changes it.

#include "client/GameWindowFactory.h"

#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(GameWindowViewsTest, ListsTheSlotsWhoseClassSpeaksNoView) {
    RkWinMgr kMgr;
    ASSERT_TRUE(kMgr.Init());
    RkWin::ms_uiScreenWidth = 1024;
    RkWin::ms_uiScreenHeight = 768;
    GameServices& kServices = GetGameServices();
    kServices.m_kMakeWindow = [](const GameWinRequest& kRequest) -> RkWin* {
        return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(kRequest.m_eClass), 0);
    };
    kServices.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
    std::vector<std::string> kWithout;
    {
        GameFrameWork kGame;
        ASSERT_TRUE(kGame.CreateWindows());
        for (std::size_t i = 0; i < kGameWinSlotCount; i += GameWinSlotSize(static_cast<GameWinSlot>(i))) {
            const auto eSlot = static_cast<GameWinSlot>(i);
            const GameWinClass eClass = kGame.GetWinClass(eSlot);
            if (eClass != GameWinClass::Count && !GameWinClassSpeaksView(eClass)) {
                kWithout.push_back(std::string(GameWinSlotName(eSlot)) + ": " + GameWinClassName(eClass));
            }
        }
        kGame.DestroyWindows();
        for (std::size_t i = 0; i < GameFrameWork::kSharedTipCount; ++i) {
            kMgr.Destroy(GameFrameWork::GetSharedTipWin(i));
        }
    }
    GetGameServices() = GameServices();
    kMgr.Shutdown();
    // slot: class
    const std::vector<std::string> kExpected = {
        "MainCharHPBarWin: MainCharHPBarWin",
        "TargetHPBarWin: MainCharHPBarWin",
        "ItemUpgradeMsgWin: ItemUpgradeMsgWin",
        "SystemWin: SystemWin",
        "InputTextWin: InputTextWin",
        "MHMinimizeDiceGameWin: mhMinimizeDiceGameWin",
        "MHDiceHelpWin: mhDiceHelpWin",
        "MHDiceRateSheetWin: mhDiceRateSheetWin",
        "GambleMiniWin: GambleMiniWin",
        "GBSlotHelpWin: GBSlotHelpWin",
        "MiniSlotMachineWin: MiniSlotMachineWin",
        "SpeechBubbleWin: SpeechBubbleWin",
        "OptionSoundWin: OptionSoundWin",
        "CalculatorWin: CalculatorWin",
        "NPCSoulWin: NPCSoulWin",
        "RewardWin: RewardWin",
        "ItemMallMenuWin: ItemMallMenuWin",
        "PopupMenuWin: PopupMenuWin",
        "DesktopWin: DesktopWin",
        "WaitingForLogoutWin: WaitingForLogoutWin",
        "HelpWin: HelpWin",
        "WingStoneMapWin: WingStoneMapWin",
        "PlayGuideMinWin: PlayGuideMinWin",
        "BasicInfoTipWin: BasicInfoTipWin",
        "ExpeditionMemberAddWin: ExpeditionMemberAddWin",
        "ExpeditionLootSelectWin: ExpeditionLootSelectWin",
        "MysteryVaultWin: MysteryVaultWin",
        "MapLinkGateWin: MapLinkGateWin",
        "MoveModeWin: MoveModeWin",
        "RollingDiceMsgWin: RollingDiceMsgWin",
        "GateChannelWin: GateChannelWin",
        "ServerTimeWin: ServerTimeWin",
        "MonsterCardInventoryWin: MonsterCardInventoryWin",
        "AttendRewardWin: AttendRewardWin",
        "MinimonAutoItemUseWin: MinimonAutoItemUseWin",
        "GuildEmblemWin: GuildEmblemWin",
        "GMCommandWin: GMCommandWin",
        "NpcQuestWin: NpcQuestWin",
        "EventFriendCountWin: EventFriendCountWin",
    };
    // Each difference on its own line, so that the list is easy to bring up to date.
    for (const std::string& kSlot : kWithout) {
        if (std::find(kExpected.begin(), kExpected.end(), kSlot) == kExpected.end()) {
            ADD_FAILURE() << "speaks no view but is not listed: \"" << kSlot << "\",";
        }
    }
    for (const std::string& kSlot : kExpected) {
        if (std::find(kWithout.begin(), kWithout.end(), kSlot) == kWithout.end()) {
            ADD_FAILURE() << "listed but speaks a view now (or is gone): " << kSlot;
        }
    }
    EXPECT_EQ(kWithout.size(), kExpected.size());
}

} // namespace
