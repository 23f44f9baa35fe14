// The game screen's window factory: each class of the window set made through its own New,
// the children the set holds, and the class-specific steps of its set-up and layout.

#include "client/GameWindowFactory.h"

#include "app/RkFrameWork.h"
#include "client/FeatureWinUpdates.h"
#include "client/DialogWinCalls.h"
#include "client/ItemWinCalls.h"
#include "client/StoreWinCalls.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/DialogWinCall.h"
#include "game/FeatureWinUpdate.h"
#include "game/GameServices.h"
#include "game/SocialWinUpdate.h"
#include "game/ItemWinCall.h"
#include "gameapp/MainApp.h"
#include "game/StoreWinCall.h"
#include "ui/BasicInfoTipWin.h"
#include "ui/CalculatorWin.h"
#include "ui/EditWin.h"
#include "ui/InputBox.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinMgr.h"
#include "windows/character/ActionWin.h"
#include "windows/character/CastingProgressWin.h"
#include "windows/character/CharInfoWin.h"
#include "windows/character/ClassChangeWin.h"
#include "windows/character/FeedMoverWin.h"
#include "windows/character/MainCharHPBarWin.h"
#include "windows/character/MainMenuWin.h"
#include "windows/character/MoveModeWin.h"
#include "windows/character/PetNameEditWin.h"
#include "windows/character/PkRealTiemRankWin.h"
#include "windows/character/PrisonTimeWin.h"
#include "windows/character/RebirthMenuWin.h"
#include "windows/character/ReviveMenuWin.h"
#include "windows/character/RidePetWin.h"
#include "windows/character/ServerTimeWin.h"
#include "windows/character/ShortCutWin.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/character/SkillWin.h"
#include "windows/character/StatusBuffWin.h"
#include "windows/character/StatusWin.h"
#include "windows/character/TargetOfTheTargetWin.h"
#include "windows/character/TargetWin.h"
#include "windows/character/ToolTipWin.h"
#include "windows/character/WaitingForLogoutWin.h"
#include "windows/character/WeaponTitleDeleteWin.h"
#include "windows/character/WeaponTitleWin.h"
#include "windows/guild/GTInformWin.h"
#include "windows/guild/GuildAcademyWin.h"
#include "windows/guild/GuildEmblemWin.h"
#include "windows/guild/GuildWarInformWin.h"
#include "windows/guild/GuildWarStateWin.h"
#include "windows/guild/GuildWin.h"
#include "windows/guild/WeddingInfoWin.h"
#include "windows/items/ChargedItemListWin.h"
#include "windows/items/DivideWin.h"
#include "windows/items/EnchantGemDeleteWin.h"
#include "windows/items/EnchantGemToolTipWin.h"
#include "windows/items/EnchantGemWin.h"
#include "windows/character/GatheringWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ItemInfoWin.h"
#include "windows/items/ItemMallMenuWin.h"
#include "windows/items/ItemMixWin.h"
#include "windows/items/ItemShopWin.h"
#include "windows/items/ItemUpgradeWin.h"
#include "windows/items/MakeKarisWin.h"
#include "windows/items/MarketSearchWin.h"
#include "windows/items/MiniHouseInventoryWin.h"
#include "windows/items/MinimonAutoItemUseWin.h"
#include "windows/items/MoneyWin.h"
#include "windows/items/MoverUpgradeWin.h"
#include "windows/items/NPCItemWin.h"
#include "windows/items/NPCSkillWin.h"
#include "windows/items/NPCSoulWin.h"
#include "windows/items/PrivateStoreWin.h"
#include "windows/items/ProductionWin.h"
#include "windows/items/RandomOptionWin.h"
#include "windows/items/ShopWin.h"
#include "windows/items/SoulStoneInfoWin.h"
#include "windows/items/StorageWin.h"
#include "windows/items/TermExtendWin.h"
#include "windows/items/UserTradeWin.h"
#include "windows/minihouse/CoinExchangeWin.h"
#include "windows/minihouse/GBSlotHelpWin.h"
#include "windows/minihouse/GBSlotRankWin.h"
#include "windows/minihouse/GambleDiceGameWin.h"
#include "windows/minihouse/GambleHouseCardWin.h"
#include "windows/minihouse/GambleMiniWin.h"
#include "windows/minihouse/GambleWin.h"
#include "windows/minihouse/ItemRepairWin.h"
#include "windows/minihouse/MHDiceRewardMoneyWin.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"
#include "windows/minihouse/MiniHouseMenuWin.h"
#include "windows/minihouse/MiniSlotMachineWin.h"
#include "windows/minihouse/SlotMachineWin.h"
#include "windows/minihouse/mhDiceHelpWin.h"
#include "windows/minihouse/mhDiceRankWin.h"
#include "windows/minihouse/mhDiceRateSheetWin.h"
#include "windows/minihouse/mhEditRoomWin.h"
#include "windows/minihouse/mhEmotionWin.h"
#include "windows/minihouse/mhGuestBookWin.h"
#include "windows/minihouse/mhInfoWin.h"
#include "windows/minihouse/mhInputPassWordWin.h"
#include "windows/minihouse/mhJoinWin.h"
#include "windows/minihouse/mhMinimizeDiceGameWin.h"
#include "windows/minihouse/mhMinimizeWin.h"
#include "windows/minihouse/mhMouseControlWin.h"
#include "windows/minihouse/mhPortalListWin.h"
#include "windows/minihouse/mhRepairObjWin.h"
#include "windows/minihouse/mhSettingWin.h"
#include "windows/quest/AnnounceWin.h"
#include "windows/quest/AttendCheckWin.h"
#include "windows/quest/AttendIconWin.h"
#include "windows/quest/AttendRewardWin.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/CollectCardWin.h"
#include "windows/quest/CollectWin.h"
#include "windows/quest/EventRankWin.h"
#include "windows/quest/EventTimeWin.h"
#include "windows/quest/GateChannelWin.h"
#include "windows/quest/IDTimeWin.h"
#include "windows/quest/IndunLevelMsgWin.h"
#include "windows/quest/IndunLevelSelectWin.h"
#include "windows/quest/KDTeamScoreWin.h"
#include "windows/quest/KQScoreWin.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/KingdomQuestPlayerListWin.h"
#include "windows/quest/KingdomQuestWin.h"
#include "windows/quest/MysteryVaultWin.h"
#include "windows/quest/NpcDialogWin.h"
#include "windows/quest/PkKqRankingWin.h"
#include "windows/quest/PlayGuideMinWin.h"
#include "windows/quest/PlayGuideWin.h"
#include "windows/quest/PuzzleTimeWin.h"
#include "windows/quest/QuestFinishWin.h"
#include "windows/quest/QuestNewsWin.h"
#include "windows/quest/QuestStartItemWin.h"
#include "windows/quest/RewardWin.h"
#include "windows/quest/RoarWin.h"
#include "windows/quest/VoteWin.h"
#include "windows/quest/WingStoneMapWin.h"
#include "windows/quest/WingStoneWin.h"
#include "windows/social/CPartyMatchWin.h"
#include "windows/social/PartyJoinProposeWin.h"
#include "windows/social/ChatBlockListWin.h"
#include "windows/social/ExpeditionMemberAddWin.h"
#include "windows/social/ExpeditionPartyWin.h"
#include "windows/social/ExpeditionWin.h"
#include "windows/social/FriendAddWin.h"
#include "windows/social/FriendCallWin.h"
#include "windows/social/FriendWin.h"
#include "windows/social/HolyPromiseAddWin.h"
#include "windows/social/HolyPromiseWin.h"
#include "windows/items/HolyRewardMoneyWin.h"
#include "windows/social/MiniPartyWin.h"
#include "windows/social/PartyLootSetupWin.h"
#include "windows/social/PartyWin.h"
#include "windows/social/PartyWinSet.h"
#include "windows/social/RollingDiceMsgWin.h"
#include "windows/social/RollingDiceWin.h"
#include "windows/social/SpeechBubbleWin.h"
#include "windows/social/SysMsgDisplayWin.h"
#include "windows/social/chat/ChatDisplayWin2.h"
#include "windows/system/ChatColorSpinWin.h"
#include "windows/system/DesktopWin.h"
#include "windows/system/GMCommandWin.h"
#include "windows/system/GMPrisonWin.h"
#include "windows/system/KeyRemappingWin.h"
#include "windows/system/MapLinkGateWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/OptionBaseWin.h"
#include "windows/system/OptionGraphicWin.h"
#include "windows/system/OptionPageWin.h"
#include "windows/system/OptionSoundWin.h"
#include "windows/system/OptionSystemWin.h"
#include "windows/system/ReportWin.h"
#include "windows/system/ServerMenuWin.h"
#include "windows/system/SystemWin.h"

#include <algorithm>
#include <cstdint>
#include <string>

RkWin* MakeGameWindow(const GameWinRequest& r) {
    switch (r.m_eClass) {
    case GameWinClass::ItemUpgradeWin:
        return ItemUpgradeWin::New(r.m_pkOwner);
    case GameWinClass::ItemUpgradeMsgWin:
        return nullptr; // held as its parent's child
    case GameWinClass::MoverUpgradeWin:
        return MoverUpgradeWin::New(r.m_pkOwner);
    case GameWinClass::ItemMixWin:
        return ItemMixWin::New(r.m_pkOwner);
    case GameWinClass::InventoryWin:
        return InventoryWin::New(r.m_pkOwner);
    case GameWinClass::EnchantGemWin:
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
        return SoulStoneInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::ItemInfoWin:
        return ItemInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::MainCharHPBarWin:
        return MainCharHPBarWin::New(r.m_iValue != 0);
    case GameWinClass::StatusWin:
        return StatusWin::New(r.m_pkOwner);
    case GameWinClass::TargetWin:
        return TargetWin::New(r.m_pkOwner);
    case GameWinClass::ShortCutWin:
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
        return ServerTimeWin::New(r.m_pkOwner, r.m_iValue != 0);
    case GameWinClass::FeedMoverWin:
        return FeedMoverWin::New(r.m_pkOwner);
    case GameWinClass::PetNameEditWin:
        return PetNameEditWin::New(r.m_pkOwner);
    case GameWinClass::ToolTipWin:
        return ToolTipWin::MakeShared();
    case GameWinClass::SkillInfoWin:
        return SkillInfoWin::New(GetInterfaceTexture(r.m_uiTexture), r.m_iBorder, r.m_iBorder);
    case GameWinClass::ClassChangeWin:
        return ClassChangeWin::New(r.m_pkOwner);
    case GameWinClass::PkRealTiemRankWin:
        return PkRealTiemRankWin::New(r.m_pkOwner);
    case GameWinClass::WaitingForLogoutWin:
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
        return GTInformWin::New(nullptr);
    case GameWinClass::GuildEmblemWin:
        return GuildEmblemWin::New(r.m_pkOwner);
    case GameWinClass::NpcDialogWin:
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
        return KingdomQuestWin::New(r.m_pkOwner);
    case GameWinClass::KingdomQuestPlayerList:
        return nullptr; // held as its parent's child
    case GameWinClass::KingdomQuestTeamList:
        return nullptr; // held as its parent's child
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
    case GameWinClass::SystemWin: {
        SystemWin* system = SystemWin::New(r.m_pkOwner);
        // The graphic options cannot change while the program runs in a host's window.
        if (const MainApp* app = GetMainApp(); system && app && app->IsHostedWindowMode()) {
            system->EnableGraphicButton(false);
        }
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
    case GameWinClass::Count:
        break;
    }
    return nullptr;
}

bool IsGameWindowClassBuilt(GameWinClass eClass) {
    switch (eClass) {
    case GameWinClass::ToolTipWin:
    case GameWinClass::ChatDisplayWin2:
    case GameWinClass::GTInformWin:
    case GameWinClass::KDTeamScoreWin:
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
    case GameWinClass::PartyWin:
    case GameWinClass::MiniPartyWin:
    case GameWinClass::PartyJoinProposeWin:
    case GameWinClass::PartyLootSetupWin:
    case GameWinClass::ExpeditionMemberAddWin:
    case GameWinClass::ExpeditionWin:
        return true;
    default:
        return false;
    }
}

RkWin* GameWindowChild(GameWinChild eChild, RkWin* pkWin) {
    // The item upgrade window makes no children yet.
    auto* pkKingdom = dynamic_cast<KingdomQuestWin*>(pkWin);
    switch (eChild) {
    case GameWinChild::KingdomQuestPlayerList:
        return pkKingdom ? pkKingdom->GetPlayerList() : nullptr;
    case GameWinChild::KingdomQuestTeamList:
        return pkKingdom ? pkKingdom->GetTeamList() : nullptr;
    default:
        return nullptr;
    }
}

namespace {

// The social windows' updates: the central information window shows the expedition
// notice; the party, community and expedition windows answer once their classes are built.
std::int64_t RunSocialUpdate(RkWin* pkWin, const SocialWinUpdate& kUpdate) {
    if (auto* guild = dynamic_cast<GuildWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::Refresh) {
            guild->Refresh();
        }
        return 0;
    }
    if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::ShowFaceCut) {
            // The NPC's second greeting block; the first close ends it.
            dialog->OpenNpcMenu(static_cast<std::uint16_t>(kUpdate.m_iA), 1);
            dialog->SetKeepOpen(false);
        } else if (kUpdate.m_eKind == SocialWinKind::AddDialogButton && kUpdate.m_pucData) {
            const std::string action(reinterpret_cast<const char*>(kUpdate.m_pucData), kUpdate.m_uiSize);
            dialog->AddPendingButton(action.c_str(), kUpdate.m_pcText);
        }
        return 0;
    }
    switch (kUpdate.m_eKind) {
    case SocialWinKind::ShowLargeInform:
        if (auto* inform = dynamic_cast<GTInformWin*>(pkWin); inform && kUpdate.m_pcText) {
            const auto uiColour = static_cast<std::uint32_t>(kUpdate.m_iA);
            const NiColorA kColour((uiColour >> 24 & 0xFF) / 255.0f, (uiColour >> 16 & 0xFF) / 255.0f,
                                   (uiColour >> 8 & 0xFF) / 255.0f, (uiColour & 0xFF) / 255.0f);
            inform->ShowInform(kUpdate.m_pcText, kColour, false, static_cast<float>(kUpdate.m_iB) / 1000.0f);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

std::int64_t RunGameWindowStep(GameWinStep eStep, RkWin* pkWin, RkWin* pkOther,
                               std::int64_t iValue) {
    (void)pkOther;
    switch (eStep) {
    case GameWinStep::RecomputeQuestNews:
        if (auto* news = dynamic_cast<QuestNewsWin*>(pkWin)) {
            return news->RecomputeForLevel(static_cast<std::uint8_t>(iValue)) ? 1 : 0;
        }
        return 0;
    case GameWinStep::UpdateQuestListLevel:
        if (auto* quests = dynamic_cast<CQuestWin2*>(pkWin)) {
            quests->UpdateForLevel(static_cast<std::uint8_t>(iValue));
        }
        return 0;
    case GameWinStep::ShowGuildWarInform:
        if (auto* inform = dynamic_cast<GuildWarInformWin*>(pkWin)) {
            inform->ShowInform(TextData::GetText(static_cast<std::uint32_t>(iValue)));
        }
        return 0;
    case GameWinStep::SocialUpdate:
        return RunSocialUpdate(pkWin, *reinterpret_cast<const SocialWinUpdate*>(iValue));
    case GameWinStep::SetOptionBase:
        if (auto* page = dynamic_cast<OptionPageWin*>(pkWin)) {
            if (auto* frame = dynamic_cast<OptionBaseWin*>(pkOther)) {
                frame->AddPage(page);
            }
        }
        return 0;
    case GameWinStep::ReloadGraphicOptions:
        if (auto* graphic = dynamic_cast<OptionGraphicWin*>(pkWin)) {
            graphic->TakeLiveRecord();
        }
        return 0;
    case GameWinStep::SetGraphicResolution:
        if (auto* graphic = dynamic_cast<OptionGraphicWin*>(pkWin)) {
            graphic->SetResolutionText(static_cast<std::uint32_t>(static_cast<std::uint64_t>(iValue) >> 32),
                                       static_cast<std::uint32_t>(iValue & 0xFFFFFFFF));
        }
        return 0;
    case GameWinStep::EnterKeyBindings:
        if (auto* keys = dynamic_cast<KeyRemappingWin*>(pkWin)) {
            keys->EnterGame(iValue != 0);
        }
        return 0;
    case GameWinStep::SetPrisonTargetName:
        if (auto* prison = dynamic_cast<GMPrisonWin*>(pkWin)) {
            prison->SetTargetName(reinterpret_cast<const char*>(iValue));
        }
        return 0;
    case GameWinStep::ItemWinCall:
        return RunItemWinCall(pkWin, *reinterpret_cast<const ItemWinCall*>(iValue));
    case GameWinStep::LoadNpcFaceCut:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            dialog->LoadFaceCut(static_cast<std::int32_t>(iValue & 0xFFFFFFFF),
                                static_cast<std::int32_t>(iValue >> 32));
        }
        return 0;
    case GameWinStep::CloseNpcDialog:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            dialog->CloseDialog();
        }
        return 0;
    case GameWinStep::OpenNpcDialogWithFace:
        if (auto* dialog = dynamic_cast<NpcDialogWin*>(pkWin); dialog && iValue) {
            const auto& face = *reinterpret_cast<const GameNpcFace*>(iValue);
            const DataRow pet = FindPupMainRow(face.m_uiPetId);
            const std::string faceName(pet ? pet.Text(4, 32) : std::string_view());
            dialog->OpenWithFace(faceName.c_str(), face.m_pcText, false);
            if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
                manager->Open(dialog);
            }
        }
        return 0;
    case GameWinStep::StoreWinCall:
        return RunStoreWinCall(pkWin, *reinterpret_cast<const StoreWinCall*>(iValue));
    case GameWinStep::FeatureUpdate:
        return RunFeatureUpdate(pkWin, *reinterpret_cast<const FeatureWinUpdate*>(iValue));
    case GameWinStep::DialogWinCall:
        return RunDialogWinCall(pkWin, *reinterpret_cast<const DialogWinCall*>(iValue));
    case GameWinStep::IsCardBusy:
    case GameWinStep::IsCollectCardBusy:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin)) {
            return card->IsBusy() ? 1 : 0;
        }
        return 0;
    case GameWinStep::ResetCollectCard:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin)) {
            card->Reset();
        }
        return 0;
    case GameWinStep::OpenCollectCard:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            card->ShowCard(view.m_uiCardId, view.m_uiStars, view.m_uiSerial, view.m_bUnidentified);
            card->StartFlash();
        }
        return 0;
    case GameWinStep::ShowCardView:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            card->ShowCard(view.m_uiCardId, view.m_uiStars, view.m_uiSerial, view.m_bUnidentified);
        }
        return 0;
    case GameWinStep::IsShowingCardView:
        if (auto* card = dynamic_cast<CollectCardWin*>(pkWin); card && iValue) {
            const auto& view = *reinterpret_cast<const GameCardView*>(iValue);
            return card->IsShowingCard(view.m_uiCardId, view.m_uiSerial) ? 1 : 0;
        }
        return 0;
    case GameWinStep::SetMouseControlMode:
        if (auto* control = dynamic_cast<mhMouseControlWin*>(pkWin)) {
            control->SetMode(static_cast<int>(iValue));
        }
        return 0;
    case GameWinStep::PlaceMouseControl:
        if (auto* control = dynamic_cast<mhMouseControlWin*>(pkWin)) {
            control->SetPos(static_cast<std::int32_t>(iValue >> 32) - control->GetOffsetX(),
                            static_cast<std::int32_t>(iValue & 0xFFFFFFFF) - control->GetOffsetY());
        }
        return 0;
    case GameWinStep::KingdomQuestAllowsVote:
        if (auto* quests = dynamic_cast<KingdomQuestWin*>(pkWin)) {
            return quests->CurrentQuestAllowsVote() ? 1 : 0;
        }
        return 0;
    case GameWinStep::SetVoteNames:
        if (auto* vote = dynamic_cast<VoteWin*>(pkWin); vote && iValue) {
            const auto* names = reinterpret_cast<const char* const*>(iValue);
            vote->SetUserName(names[0]);
            vote->SetTargetName(names[1]);
        }
        return 0;
    case GameWinStep::IsKingdomQuestPlayer:
        if (auto* quests = dynamic_cast<KingdomQuestWin*>(pkWin); quests && quests->GetPlayerList() && iValue) {
            return quests->GetPlayerList()->HasPlayer(reinterpret_cast<const char*>(iValue)) ? 1 : 0;
        }
        return 0;
    default:
        // The steps of the classes still to be built do nothing.
        return 0;
    }
}

void InstallGameWindowFactory() {
    GameServices& game = GetGameServices();
    game.m_kMakeWindow = &MakeGameWindow;
    game.m_kIsWindowClassBuilt = &IsGameWindowClassBuilt;
    game.m_kWindowChild = &GameWindowChild;
    game.m_kWindowStep = &RunGameWindowStep;
}
