// The game screen's window factory: each class of the window set made through its own New,
// and the children the set holds.

#include "client/GameWindowFactory.h"

#include "app/RkFrameWork.h"
#include "client/GameWindowClassIncludes.h"
#include "game/GameServices.h"
#include "gameapp/MainApp.h"
#include "ui/InterfaceTexture.h"

// Turns a window request into a window: the request's class picks a case, and that case calls the
// class's creation function with just the request fields it takes. The request is only read, and
// the pointer goes back to the caller unchecked. Windows that live inside a parent are not made
// here; GameWindowChild fetches them from the parent once that exists. InstallGameWindowFactory
// stores this function, the class check and the child lookup in the shared GameServices table,
// through which the game asks for windows, so it has to run before the first request.
RkWin* MakeGameWindow(const GameWinRequest& r) {
    // There is no default label, so a compiler that warns about unhandled enumerators can name a
    // class that was added to the enum but not here. Without a case such a class would drop to the
    // nullptr at the end. Request fields a case does not read are ignored, so filling them in has
    // no effect.
    switch (r.m_eClass) {
    case GameWinClass::ItemUpgradeWin:
        // The plain form, used where a window needs nothing but its owner. Whatever New returns is
        // passed on as it is, so a caller has to be ready for a null result. This window is also
        // the parent that GameWindowChild asks for the upgrade message.
        return ItemUpgradeWin::New(r.m_pkOwner);
    case GameWinClass::ItemUpgradeMsgWin:
    // This enumerator's name is also that of a quest record list in the data code; the window
    // behind it is KingdomQuestPlayerListWin. A call written as KingdomQuestPlayerList::New would
    // therefore address the record list, not the window.
    case GameWinClass::KingdomQuestPlayerList:
    case GameWinClass::KingdomQuestTeamList:
        // To reach one of these, make the parent first and pass it to GameWindowChild:
        // ItemUpgradeWin for the message, KingdomQuestWin for the two lists.
        // IsGameWindowClassBuilt still answers true for all three, so a null from here does not
        // mean that the class is unknown.
        return nullptr; // held as their parent's children
    case GameWinClass::MoverUpgradeWin:
        return MoverUpgradeWin::New(r.m_pkOwner);
    case GameWinClass::ItemMixWin:
        return ItemMixWin::New(r.m_pkOwner);
    case GameWinClass::InventoryWin:
        return InventoryWin::New(r.m_pkOwner);
    case GameWinClass::EnchantGemWin:
        // m_iValue is a general number whose meaning belongs to the class being made. It is handed
        // on without a range check, here and in the other cases that pass it, so the code filling
        // the request must give a value that class accepts.
        return EnchantGemWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::EnchantGemDeleteWin:
        return EnchantGemDeleteWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::EnchantGemToolTipWin:
        return EnchantGemToolTipWin::New(r.m_pkOwner);
    case GameWinClass::MiniHouseInventoryWin:
        return MiniHouseInventoryWin::New(r.m_pkOwner);
    case GameWinClass::PrivateStoreWin:
        return PrivateStoreWin::New(r.m_pkOwner);
    case GameWinClass::DivideWin:
        return DivideWin::New(r.m_pkOwner);
    case GameWinClass::InputTextWin:
        return InputTextWin::New(r.m_pkOwner);
    case GameWinClass::MoneyWin:
        return MoneyWin::New(r.m_pkOwner);
    case GameWinClass::ItemShopWin:
        return ItemShopWin::New(r.m_pkOwner);
    case GameWinClass::UserTradeWin:
        return UserTradeWin::New(r.m_pkOwner);
    case GameWinClass::NPCSoulWin:
        return NPCSoulWin::New(r.m_pkOwner);
    case GameWinClass::NPCSkillWin:
        return NPCSkillWin::New(r.m_pkOwner);
    case GameWinClass::ChargedItemListWin:
        return ChargedItemListWin::New(r.m_pkOwner);
    case GameWinClass::NPCItemWin:
        return NPCItemWin::New(r.m_pkOwner);
    case GameWinClass::StorageWin:
        return StorageWin::New(r.m_pkOwner);
    case GameWinClass::ItemMallMenuWin:
        return ItemMallMenuWin::New(r.m_pkOwner);
    case GameWinClass::ShopWin:
        return ShopWin::New(r.m_pkOwner);
    case GameWinClass::MakeKarisWin:
        return MakeKarisWin::New(r.m_pkOwner);
    case GameWinClass::MarketSearchWin:
        return MarketSearchWin::New(r.m_pkOwner);
    case GameWinClass::RandomOptionWin:
        return RandomOptionWin::New(r.m_pkOwner);
    case GameWinClass::TermExtendWin:
        return TermExtendWin::New(r.m_pkOwner);
    case GameWinClass::MinimonAutoItemUseWin:
        return MinimonAutoItemUseWin::New(r.m_pkOwner);
    case GameWinClass::CalculatorWin:
        return CalculatorWin::New(r.m_pkOwner);
    case GameWinClass::SoulStoneInfoWin:
        // The request holds a texture number, which GetInterfaceTexture turns into the texture New
        // takes. The one border value serves for both border arguments, so a request with
        // m_iBorder 8 gives New(texture, 8, 8). The owner is not passed, and setting it in the
        // request changes nothing.
        return SoulStoneInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::ItemInfoWin:
        return ItemInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::MainCharHPBarWin:
        // The number is used as a switch: 0 becomes false and any other value, 1 or -1 alike,
        // becomes true. No owner is passed.
        return MainCharHPBarWin::New(r.m_iValue != 0);
    case GameWinClass::StatusWin:
        return StatusWin::New(r.m_pkOwner);
    case GameWinClass::TargetWin:
        return TargetWin::New(r.m_pkOwner);
    case GameWinClass::ShortCutWin:
        // The one case that reads m_iIndex. The value goes before the index, and both have to be
        // set in the request, since nothing here tells one shortcut window from another except
        // these two numbers.
        return ShortCutWin::New(r.m_pkOwner, r.m_iValue, r.m_iIndex);
    case GameWinClass::MainMenuWin:
        return MainMenuWin::New(r.m_pkOwner);
    case GameWinClass::CharInfoWin:
        return CharInfoWin::New(r.m_pkOwner);
    case GameWinClass::WeaponTitleWin:
        return WeaponTitleWin::New(r.m_pkOwner);
    case GameWinClass::WeaponTitleDeleteWin:
        return WeaponTitleDeleteWin::New(r.m_pkOwner);
    case GameWinClass::StatusBuffWin:
        return StatusBuffWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::SkillWin:
        return SkillWin::New(r.m_pkOwner);
    case GameWinClass::ActionWin:
        return ActionWin::New(r.m_pkOwner);
    case GameWinClass::ReviveMenuWin:
        return ReviveMenuWin::New(r.m_pkOwner);
    case GameWinClass::RebirthMenuWin:
        return RebirthMenuWin::New(r.m_pkOwner);
    case GameWinClass::RidePetWin:
        return RidePetWin::New(r.m_pkOwner);
    case GameWinClass::CastingProgressWin:
        return CastingProgressWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::TargetOfTheTargetWin:
        return TargetOfTheTargetWin::New(r.m_pkOwner);
    case GameWinClass::MoveModeWin:
        return MoveModeWin::New(r.m_pkOwner);
    case GameWinClass::ServerTimeWin:
        // Unlike the other on/off case, MainCharHPBarWin, this one takes the owner as well;
        // m_iValue again counts as true for anything but 0.
        return ServerTimeWin::New(r.m_pkOwner, r.m_iValue != 0);
    case GameWinClass::FeedMoverWin:
        return FeedMoverWin::New(r.m_pkOwner);
    case GameWinClass::PetNameEditWin:
        return PetNameEditWin::New(r.m_pkOwner);
    case GameWinClass::ToolTipWin:
        // The only window made through something other than New. It takes nothing from the
        // request, so neither an owner nor a texture given there reaches it.
        return ToolTipWin::MakeShared();
    case GameWinClass::SkillInfoWin:
        // Built the same way as SoulStoneInfoWin and ItemInfoWin: texture, then the border twice,
        // and no owner.
        return SkillInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::ClassChangeWin:
        return ClassChangeWin::New(r.m_pkOwner);
    case GameWinClass::PkRealTiemRankWin:
        return PkRealTiemRankWin::New(r.m_pkOwner);
    case GameWinClass::WaitingForLogoutWin:
        // Here the size comes first and the owner last. Only this class and DesktopWin read
        // m_uiWidth and m_uiHeight, so a request for either must carry the size, while for other
        // classes it is ignored.
        return WaitingForLogoutWin::New(r.m_uiWidth, r.m_uiHeight, r.m_pkOwner);
    case GameWinClass::PrisonTimeWin:
        return PrisonTimeWin::New(r.m_pkOwner);
    case GameWinClass::ChatDisplayWin2:
        return ChatDisplayWin2::New(r.m_pkOwner);
    case GameWinClass::SysMsgDisplayWin:
        return SysMsgDisplayWin::New(r.m_pkOwner);
    case GameWinClass::FriendWin:
        return FriendWin::New(r.m_pkOwner);
    case GameWinClass::CPartyMatchWin:
        return CPartyMatchWin::New(r.m_pkOwner);
    case GameWinClass::FriendAddWin:
        return FriendAddWin::New(r.m_pkOwner);
    case GameWinClass::ChatBlockListWin:
        return ChatBlockListWin::New(r.m_pkOwner);
    case GameWinClass::FriendCallWin:
        return FriendCallWin::New(r.m_pkOwner);
    case GameWinClass::RollingDiceMsgWin:
        return RollingDiceMsgWin::New(r.m_pkOwner);
    case GameWinClass::RollingDiceWin:
        return RollingDiceWin::New(r.m_pkOwner);
    case GameWinClass::PartyLootSetupWin:
        return PartyLootSetupWin::New(r.m_pkOwner);
    case GameWinClass::ExpeditionPartyWin:
        return ExpeditionPartyWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::ExpeditionWin:
        return ExpeditionWin::New(r.m_pkOwner);
    case GameWinClass::ExpeditionMemberAddWin:
        return ExpeditionMemberAddWin::New(r.m_pkOwner);
    case GameWinClass::ExpeditionLootOptionWin:
        return ExpeditionLootOptionWin::New(r.m_pkOwner);
    case GameWinClass::ExpeditionLootSelectWin:
        return ExpeditionLootSelectWin::New(r.m_pkOwner);
    case GameWinClass::SpeechBubbleWin:
        return SpeechBubbleWin::New(r.m_pkOwner);
    case GameWinClass::HolyPromiseWin:
        return HolyPromiseWin::New(r.m_pkOwner);
    case GameWinClass::HolyPromiseAddWin:
        return HolyPromiseAddWin::New(r.m_pkOwner);
    case GameWinClass::HolyRewardMoneyWin:
        return HolyRewardMoneyWin::New(r.m_pkOwner);
    case GameWinClass::PartyWin:
        return PartyWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::MiniPartyWin:
        return MiniPartyWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::GuildWin:
        return GuildWin::New(r.m_pkOwner);
    case GameWinClass::GuildAcademyWin:
        return GuildAcademyWin::New(r.m_pkOwner);
    case GameWinClass::WeddingInfoWin:
        return WeddingInfoWin::New(r.m_pkOwner);
    case GameWinClass::GuildWarStateWin:
        return GuildWarStateWin::New(r.m_pkOwner);
    case GameWinClass::GuildWarInformWin:
        return GuildWarInformWin::New(r.m_pkOwner);
    case GameWinClass::GTInformWin:
        // Made without an owner whatever the request says, unlike the guild windows around it. A
        // caller cannot attach this window to an owner through m_pkOwner.
        return GTInformWin::New(nullptr);
    case GameWinClass::GuildEmblemWin:
        return GuildEmblemWin::New(r.m_pkOwner);
    case GameWinClass::GuildNpcMenuWin:
        return GuildNpcMenuWin::New(r.m_pkOwner);
    case GameWinClass::GuildMenuWin:
        return GuildMenuWin::New(r.m_pkOwner);
    case GameWinClass::GuildSelectWin:
        return GuildSelectWin::New(r.m_pkOwner);
    case GameWinClass::GuildTournamentBaseWin:
        return GuildTournamentBaseWin::New(r.m_pkOwner);
    case GameWinClass::GuildTournamentScheduleWin:
        return GuildTournamentScheduleWin::New(r.m_pkOwner);
    case GameWinClass::GuildTournamentStorageWin:
        return GuildTournamentStorageWin::New(r.m_pkOwner);
    case GameWinClass::GTTDiceWin:
        return GTTDiceWin::New(r.m_pkOwner);
    case GameWinClass::GTTSkillWin:
        return GTTSkillWin::New(r.m_pkOwner);
    case GameWinClass::GTTMiniSkillWin:
        return GTTMiniSkillWin::New(r.m_pkOwner);
    case GameWinClass::GTStatusWin:
        return GTStatusWin::New(r.m_pkOwner);
    case GameWinClass::GTStatusMiniWin:
        return GTStatusMiniWin::New(r.m_pkOwner);
    case GameWinClass::GTIFlagWin:
        return GTIFlagWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::NpcDialogWin:
        // The one case that reads m_pcName. The pointer is passed on as it is, with no copy and no
        // null check here, so the text has to stay valid at least until this call returns.
        return NpcDialogWin::New(r.m_pkOwner, r.m_pcName, r.m_iValue);
    case GameWinClass::CQuestWin2:
        return CQuestWin2::New(r.m_pkOwner);
    case GameWinClass::RewardWin:
        return RewardWin::New(r.m_pkOwner);
    case GameWinClass::QuestNewsWin:
        return QuestNewsWin::New(r.m_pkOwner);
    case GameWinClass::QuestFinishWin:
        return QuestFinishWin::New(r.m_pkOwner);
    case GameWinClass::QuestStartItemWin:
        return QuestStartItemWin::New(r.m_pkOwner);
    case GameWinClass::KingdomQuestWin:
        // The parent of the participant and team lists. GameWindowChild finds them by casting to
        // this class, so they can be reached only through a window made here, and a null or
        // different parent gives null.
        return KingdomQuestWin::New(r.m_pkOwner);
    case GameWinClass::KQuestTimeWin:
        return KQuestTimeWin::New(r.m_pkOwner);
    case GameWinClass::IDTimeWin:
        return IDTimeWin::New(r.m_pkOwner);
    case GameWinClass::KQScoreWin:
        return KQScoreWin::New(r.m_pkOwner);
    case GameWinClass::KDTeamScoreWin:
        return KDTeamScoreWin::New(r.m_pkOwner);
    case GameWinClass::PkKqRankingWin:
        return PkKqRankingWin::New(r.m_pkOwner);
    case GameWinClass::EventRankWin:
        return EventRankWin::New(r.m_pkOwner);
    case GameWinClass::EventTimeWin:
        return EventTimeWin::New(r.m_pkOwner);
    case GameWinClass::VoteWin:
        return VoteWin::New(r.m_pkOwner);
    case GameWinClass::IndunLevelSelectWin:
        return IndunLevelSelectWin::New(r.m_pkOwner);
    case GameWinClass::IndunLevelMsgWin:
        return IndunLevelMsgWin::New(r.m_pkOwner);
    case GameWinClass::PuzzleTimeWin:
        return PuzzleTimeWin::New(r.m_pkOwner);
    case GameWinClass::CollectWin:
        return CollectWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::CollectCardWin:
        return CollectCardWin::New(r.m_pkOwner);
    case GameWinClass::MonsterCardInventoryWin:
        return MonsterCardInventoryWin::New(r.m_pkOwner);
    case GameWinClass::AttendIconWin:
        return AttendIconWin::New(r.m_pkOwner);
    case GameWinClass::AttendRewardWin:
        return AttendRewardWin::New(r.m_pkOwner);
    case GameWinClass::AttendCheckWin:
        return AttendCheckWin::New(r.m_pkOwner);
    case GameWinClass::PlayGuideMinWin:
        return PlayGuideMinWin::New(r.m_pkOwner);
    case GameWinClass::PlayGuideWin:
        return PlayGuideWin::New(r.m_pkOwner);
    case GameWinClass::BasicInfoTipWin:
        // The one case that reads m_fSeconds; a length of time set in a request for another class
        // has no effect.
        return BasicInfoTipWin::New(r.m_pkOwner, r.m_fSeconds);
    case GameWinClass::MysteryVaultWin:
        return MysteryVaultWin::New(r.m_pkOwner);
    case GameWinClass::WingStoneWin:
        return WingStoneWin::New(r.m_pkOwner);
    case GameWinClass::WingStoneMapWin:
        return WingStoneMapWin::New(r.m_pkOwner);
    case GameWinClass::GateChannelWin:
        return GateChannelWin::New(r.m_pkOwner);
    case GameWinClass::RoarWin:
        return RoarWin::New(r.m_pkOwner);
    case GameWinClass::AnnounceWin:
        return AnnounceWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::MiniMapWin:
        return MiniMapWin::New(r.m_pkOwner);
    // The braces give the local variable its own scope. Without them the later case labels would
    // jump past its initialisation, which C++ does not allow.
    case GameWinClass::SystemWin: {
        SystemWin* system = SystemWin::New(r.m_pkOwner);
        // The graphic options cannot change while the program runs in a host's window.
        if (const MainApp* app = GetMainApp(); system && app && app->IsHostedWindowMode()) {
            // Reached only if the window was made, the application object exists and it runs in
            // hosted mode. In other cases the button keeps the state New gave it. Testing the
            // window first matters, because New's result is used here and not merely returned.
            system->EnableGraphicButton(false);
        }
        // Outside the test, so the window is returned in both modes, and a null from New still
        // reaches the caller.
        return system;
    }
    case GameWinClass::HelpWin:
        return HelpWin::New(r.m_pkOwner);
    case GameWinClass::KeyRemappingWin:
        return KeyRemappingWin::New(r.m_pkOwner);
    case GameWinClass::OptionBaseWin:
        return OptionBaseWin::New(r.m_pkOwner);
    case GameWinClass::OptionGraphicWin:
        return OptionGraphicWin::New(r.m_pkOwner);
    case GameWinClass::OptionSystemWin:
        return OptionSystemWin::New(r.m_pkOwner);
    case GameWinClass::OptionSoundWin:
        return OptionSoundWin::New(r.m_pkOwner);
    case GameWinClass::PopupMenuWin:
        // This New wants the frame work and not a general owner, so the owner is cast. If the
        // owner is null or of another type the cast gives nullptr, and the menu is still
        // requested, just without a frame work.
        return PopupMenuWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder,
                                 dynamic_cast<RkFrameWork*>(r.m_pkOwner));
    case GameWinClass::DesktopWin:
        return DesktopWin::New(r.m_uiWidth, r.m_uiHeight, r.m_pkOwner);
    case GameWinClass::ServerMenuWin:
        return ServerMenuWin::New(r.m_pkOwner);
    case GameWinClass::ReportWin:
        return ReportWin::New(r.m_pkOwner);
    case GameWinClass::MapLinkGateWin:
        return MapLinkGateWin::New(r.m_pkOwner);
    case GameWinClass::ChatColorSpinWin:
        return ChatColorSpinWin::New(r.m_pkOwner);
    case GameWinClass::MHDiceRewardMoneyWin:
        return MHDiceRewardMoneyWin::New(r.m_pkOwner, r.m_iValue);
    case GameWinClass::MiniHouseDiceGameWin:
        return MiniHouseDiceGameWin::New(r.m_pkOwner);
    case GameWinClass::mhMinimizeDiceGameWin:
        return mhMinimizeDiceGameWin::New(r.m_pkOwner);
    case GameWinClass::mhDiceHelpWin:
        return mhDiceHelpWin::New(r.m_pkOwner);
    case GameWinClass::mhDiceRankWin:
        return mhDiceRankWin::New(r.m_pkOwner);
    case GameWinClass::mhDiceRateSheetWin:
        return mhDiceRateSheetWin::New(r.m_pkOwner);
    case GameWinClass::GambleMiniWin:
        return GambleMiniWin::New(r.m_pkOwner);
    case GameWinClass::GambleWin:
        return GambleWin::New(r.m_pkOwner);
    case GameWinClass::CoinExchangeWin:
        return CoinExchangeWin::New(r.m_pkOwner);
    case GameWinClass::GambleHouseCardWin:
        return GambleHouseCardWin::New(r.m_pkOwner);
    case GameWinClass::GambleDiceGameWin:
        return GambleDiceGameWin::New(r.m_pkOwner);
    case GameWinClass::SlotMachineWin:
        return SlotMachineWin::New(r.m_pkOwner);
    case GameWinClass::GBSlotHelpWin:
        return GBSlotHelpWin::New(r.m_pkOwner);
    case GameWinClass::GBSlotRankWin:
        return GBSlotRankWin::New(r.m_pkOwner);
    case GameWinClass::MiniSlotMachineWin:
        return MiniSlotMachineWin::New(r.m_pkOwner);
    case GameWinClass::MiniHouseMenuWin:
        return MiniHouseMenuWin::New(r.m_pkOwner);
    case GameWinClass::mhInputPassWordWin:
        return mhInputPassWordWin::New(r.m_pkOwner);
    case GameWinClass::mhRepairObjWin:
        return mhRepairObjWin::New(r.m_pkOwner);
    case GameWinClass::mhEmotionWin:
        return mhEmotionWin::New(r.m_pkOwner);
    case GameWinClass::mhMinimizeWin:
        return mhMinimizeWin::New(r.m_pkOwner);
    case GameWinClass::mhInfoWin:
        return mhInfoWin::New(r.m_pkOwner);
    case GameWinClass::mhPortalListWin:
        return mhPortalListWin::New(r.m_pkOwner);
    case GameWinClass::mhGuestBookWin:
        return mhGuestBookWin::New(r.m_pkOwner);
    case GameWinClass::mhEditRoomWin:
        return mhEditRoomWin::New(r.m_pkOwner);
    case GameWinClass::mhSettingWin:
        return mhSettingWin::New(r.m_pkOwner);
    case GameWinClass::mhJoinWin:
        return mhJoinWin::New(r.m_pkOwner);
    case GameWinClass::mhMouseControlWin:
        return mhMouseControlWin::New(r.m_pkOwner);
    case GameWinClass::ItemRepairWin:
        return ItemRepairWin::New(r.m_pkOwner);
    case GameWinClass::PartyJoinProposeWin:
        return PartyJoinProposeWin::New(r.m_pkOwner);
    case GameWinClass::GatheringWin:
        return GatheringWin::New(r.m_pkOwner);
    case GameWinClass::ProductionWin:
        return ProductionWin::New(r.m_pkOwner);
    case GameWinClass::GMCommandWin:
        return GMCommandWin::New(r.m_pkOwner);
    case GameWinClass::GMPrisonWin:
        return GMPrisonWin::New(r.m_pkOwner);
    case GameWinClass::NpcQuestWin:
        return NpcQuestWin::New(r.m_pkOwner);
    case GameWinClass::EventFriendCountWin:
        return EventFriendCountWin::New(r.m_pkOwner);
    // The end marker of the enum and not a window. Listing it keeps the switch complete without a
    // default label, and it leaves by the same nullptr as an unknown number.
    // IsGameWindowClassBuilt agrees, since it accepts only values below Count.
    case GameWinClass::Count:
        break;
    }
    // Also catches a number cast to GameWinClass that matches no case.
    return nullptr;
}

// Called from InstallGameServiceHooks along with the other service slots. It only stores function
// pointers and makes no window, so running it again would write the same values.
void InstallGameWindowFactory() {
    GameServices& game = GetGameServices();
    game.m_kMakeWindow = &MakeGameWindow;
    // This answers from the enum's range alone and does not try to make anything. A true answer is
    // thus no promise that m_kMakeWindow returns a window.
    game.m_kIsWindowClassBuilt = &IsGameWindowClassBuilt;
    // Completes the pair with m_kMakeWindow: the classes for which the factory returns null as
    // children are fetched through this slot, using a GameWinChild value and the parent already
    // made.
    game.m_kWindowChild = &GameWindowChild;
}
