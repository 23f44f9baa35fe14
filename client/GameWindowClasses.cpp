// What the client knows of each window class of the game screen's set: whether its factory
// makes a window yet, and whether it speaks a view of the game's (game/*WinViews.h), read
// from the class itself.

#include "client/GameWindowFactory.h"

#include "client/GameWindowClassIncludes.h"
#include "game/GameWinView.h"

#include <type_traits>

bool IsGameWindowClassBuilt(GameWinClass eClass) {
    switch (eClass) {
    case GameWinClass::ToolTipWin:
    case GameWinClass::ChatDisplayWin2:
    case GameWinClass::GTInformWin:
    case GameWinClass::KDTeamScoreWin:
    case GameWinClass::KQuestTimeWin:
    case GameWinClass::KQScoreWin:
    case GameWinClass::IDTimeWin:
    case GameWinClass::EventTimeWin:
    case GameWinClass::EventRankWin:
    case GameWinClass::PkKqRankingWin:
    case GameWinClass::PkRealTiemRankWin:
    case GameWinClass::InputTextWin:
    case GameWinClass::CalculatorWin:
    case GameWinClass::BasicInfoTipWin:
    case GameWinClass::HelpWin:
    case GameWinClass::PopupMenuWin:
    case GameWinClass::GMCommandWin:
    case GameWinClass::GMPrisonWin:
    case GameWinClass::mhMouseControlWin:
    case GameWinClass::PrivateStoreWin:
    case GameWinClass::RollingDiceMsgWin:
    case GameWinClass::RollingDiceWin:
    case GameWinClass::KingdomQuestWin:
    case GameWinClass::VoteWin:
    case GameWinClass::DivideWin:
    case GameWinClass::MoneyWin:
    case GameWinClass::HolyRewardMoneyWin:
    case GameWinClass::StatusWin:
    case GameWinClass::TargetWin:
    case GameWinClass::TargetOfTheTargetWin:
    case GameWinClass::MainCharHPBarWin:
    case GameWinClass::CastingProgressWin:
    case GameWinClass::GatheringWin:
    case GameWinClass::ShortCutWin:
    case GameWinClass::SkillInfoWin:
    case GameWinClass::MainMenuWin:
    case GameWinClass::MoveModeWin:
    case GameWinClass::SkillWin:
    case GameWinClass::ActionWin:
    case GameWinClass::DesktopWin:
    case GameWinClass::ItemInfoWin:
    case GameWinClass::SoulStoneInfoWin:
    case GameWinClass::EnchantGemWin:
    case GameWinClass::EnchantGemDeleteWin:
    case GameWinClass::EnchantGemToolTipWin:
    case GameWinClass::InventoryWin:
    case GameWinClass::CharInfoWin:
    case GameWinClass::StatusBuffWin:
    case GameWinClass::ReviveMenuWin:
    case GameWinClass::RebirthMenuWin:
    case GameWinClass::SystemWin:
    case GameWinClass::WaitingForLogoutWin:
    case GameWinClass::OptionBaseWin:
    case GameWinClass::OptionGraphicWin:
    case GameWinClass::OptionSystemWin:
    case GameWinClass::OptionSoundWin:
    case GameWinClass::KeyRemappingWin:
    case GameWinClass::CQuestWin2:
    case GameWinClass::QuestFinishWin:
    case GameWinClass::QuestNewsWin:
    case GameWinClass::QuestStartItemWin:
    case GameWinClass::NpcQuestWin:
    case GameWinClass::UserTradeWin:
    case GameWinClass::MarketSearchWin:
    case GameWinClass::ChargedItemListWin:
    case GameWinClass::FriendWin:
    case GameWinClass::FriendAddWin:
    case GameWinClass::ChatBlockListWin:
    case GameWinClass::FriendCallWin:
    case GameWinClass::HolyPromiseWin:
    case GameWinClass::HolyPromiseAddWin:
    case GameWinClass::ItemShopWin:
    case GameWinClass::StorageWin:
    case GameWinClass::NPCItemWin:
    case GameWinClass::NPCSoulWin:
    case GameWinClass::NPCSkillWin:
    case GameWinClass::MysteryVaultWin:
    case GameWinClass::ItemMallMenuWin:
    case GameWinClass::ShopWin:
    case GameWinClass::PartyWin:
    case GameWinClass::MiniPartyWin:
    case GameWinClass::PartyJoinProposeWin:
    case GameWinClass::PartyLootSetupWin:
    case GameWinClass::ExpeditionMemberAddWin:
    case GameWinClass::ExpeditionWin:
    case GameWinClass::ExpeditionPartyWin:
    case GameWinClass::ExpeditionLootOptionWin:
    case GameWinClass::ExpeditionLootSelectWin:
    case GameWinClass::CPartyMatchWin:
    case GameWinClass::RoarWin:
    case GameWinClass::AnnounceWin:
    case GameWinClass::SysMsgDisplayWin:
    case GameWinClass::ServerTimeWin:
    case GameWinClass::PrisonTimeWin:
    case GameWinClass::WeaponTitleWin:
    case GameWinClass::WeaponTitleDeleteWin:
    case GameWinClass::CollectWin:
    case GameWinClass::CollectCardWin:
    case GameWinClass::MonsterCardInventoryWin:
    case GameWinClass::IndunLevelSelectWin:
    case GameWinClass::IndunLevelMsgWin:
    case GameWinClass::ItemUpgradeWin:
    case GameWinClass::ItemUpgradeMsgWin:
    case GameWinClass::RandomOptionWin:
    case GameWinClass::MakeKarisWin:
    case GameWinClass::ItemMixWin:
    case GameWinClass::MoverUpgradeWin:
    case GameWinClass::TermExtendWin:
    case GameWinClass::MinimonAutoItemUseWin:
    case GameWinClass::RidePetWin:
    case GameWinClass::FeedMoverWin:
    case GameWinClass::AttendIconWin:
    case GameWinClass::AttendRewardWin:
    case GameWinClass::AttendCheckWin:
    case GameWinClass::PuzzleTimeWin:
    case GameWinClass::EventFriendCountWin:
    case GameWinClass::PlayGuideMinWin:
    case GameWinClass::PlayGuideWin:
    case GameWinClass::MiniHouseMenuWin:
    case GameWinClass::mhJoinWin:
    case GameWinClass::mhInputPassWordWin:
    case GameWinClass::MiniHouseInventoryWin:
    case GameWinClass::mhInfoWin:
    case GameWinClass::mhPortalListWin:
    case GameWinClass::mhGuestBookWin:
    case GameWinClass::mhEditRoomWin:
    case GameWinClass::mhSettingWin:
    case GameWinClass::mhMinimizeWin:
    // The dice table's side windows, the help and the hall of fame of the gamble games.
    case GameWinClass::mhMinimizeDiceGameWin:
    case GameWinClass::mhDiceHelpWin:
    case GameWinClass::GBSlotHelpWin:
    case GameWinClass::mhDiceRateSheetWin:
    case GameWinClass::MHDiceRewardMoneyWin:
    case GameWinClass::mhDiceRankWin:
    case GameWinClass::GBSlotRankWin:
    case GameWinClass::MiniHouseDiceGameWin:
    case GameWinClass::ItemRepairWin:
    case GameWinClass::mhRepairObjWin:
    case GameWinClass::mhEmotionWin:
    case GameWinClass::GambleMiniWin:
    case GameWinClass::GambleWin:
    case GameWinClass::CoinExchangeWin:
    case GameWinClass::GambleHouseCardWin:
    case GameWinClass::SlotMachineWin:
    case GameWinClass::MiniSlotMachineWin:
        return true;
    default:
        return false;
    }
}

namespace {

// The window class behind a name of the set. The participant list's name is also the
// game's quest record list (data/KingdomQuestPlayerList.h): its window class is named here.
template <class C> struct WindowClassOf {
    using Type = C;
};
template <> struct WindowClassOf<KingdomQuestPlayerList> {
    using Type = KingdomQuestPlayerListWin;
};

} // namespace

bool GameWinClassSpeaksView(GameWinClass eClass) {
    switch (eClass) {
#define GAME_WIN_CLASS(cls)                                                                        \
    case GameWinClass::cls:                                                                        \
        return std::is_base_of_v<IGameWinView, WindowClassOf<cls>::Type>;
#include "game/GameWindowClasses.inc"
#undef GAME_WIN_CLASS
    case GameWinClass::Count:
        break;
    }
    return false;
}
