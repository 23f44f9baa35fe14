/*
 * Keeps the start-up sequence as data: each row of kSteps is one step, and two loops walk the same
 * rows, LoadDataTables to run them and GetDataTableFilePaths to list their files without loading
 * anything. A row's position is all that expresses a dependency, so an index step has to stand
 * behind the table it is derived from. Loaders share one signature, a path in and success out, and
 * work with another signature is wrapped in a small adapter. The sequence itself sees only a
 * loader's true or false, not the table.
 */
#include "data/DataTableCatalogue.h"

#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/CharacterTitleTable.h"
#include "data/ChargedEffectTable.h"
#include "data/DataServices.h"
#include "data/FaceCutMsgTab.h"
#include "data/GameInfoTables.h"
#include "data/ItemAuthority.h"
#include "data/ItemInfoTab.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemTables.h"
#include "data/ItemViewDummyIndex.h"
#include "data/MiniHouseTable.h"
#include "data/MiniHouseTables.h"
#include "data/ProduceNameIndex.h"
#include "data/RowScanTables.h"
#include "data/SingleDataTable.h"
#include "data/SkillTables.h"
#include "data/SmallIdTables.h"
#include "data/TextFilterTable.h"
#include "data/UseClassType.h"
#include "data/WeaponTitleTable.h"
#include "data/WorldTables.h"
#include "platform/MessageBox.h"

#include <string>

namespace {

// Its row stands directly behind ItemInfo.zrn and must not move ahead of it, since the index is
// derived from loaded tables. The build reports no result, so the step cannot fail and its row
// needs no failure text.
bool BuildItemNameIndexStep(std::string_view) {
    BuildItemNameIndex();
    return true;
}

// Loads the skill tables as one step and ignores the path, which is empty for this row. The
// function's address also identifies the step: GetDataTableFilePaths compares m_pfnLoad with it to
// add the skill files, so putting another wrapper in the row would drop those files from the list.
// The row has no failure text, so a false here ends the loading without a message box from
// LoadDataTables.
bool LoadSkillTablesStep(std::string_view) {
    return LoadSkillTables();
}

// Passes the work to a service that a higher layer installs. The row sits between the 40 and 50
// percent steps, after ActionViewInfo.zrn, and like the skill step it has no failure text.
bool LoadActionInfoSetsStep(std::string_view) {
    const auto& load = GetDataServices().m_kLoadClassActionSets;
    // Calling an empty std::function would throw, so the test must come first. With no service
    // installed the step counts as done and is not tried again later, so the service has to be in
    // place before LoadDataTables runs if the sets are to be loaded.
    return !load || load();
}

// Stands directly behind Produce.zrn in kSteps for the same reason as the item name index, and
// likewise cannot fail.
bool BuildProduceNameIndexStep(std::string_view) {
    BuildProduceNameIndex();
    return true;
}

// The only step without a file that does carry a failure text: when the check returns false,
// LoadDataTables shows "FilterSlander InitError!!" and stops, so the tables listed after it are
// not loaded.
bool CheckSlanderFilterStep(std::string_view) {
    return CheckSlanderFilterFile();
}

// clang-format off
const DataTableStep kSteps[] = {
    {"ClassName.zrn", 196, CharClass::Load, "ClassName.zrn InitError!!"},
    {"RaceNameInfo.zrn", 148, CharRace::Load, "RaceNameInfo.zrn InitError!!"},
    {"MobInfo.zrn", 1193, MobInfoTab::Load, "MobInfo.zrn InitError!!"},
    {"MobViewInfo.zrn", 3601, MobViewInfoTab::Load, "MobViewInfo.zrn InitError!!"},
    {"NPCViewInfo.zrn", 15448, NPCViewInfoTab::Load, "NPCViewInfo.zrn InitError!!"},
    {"Riding.zrn", 5585, RidePetTable::Load, "Riding.zrn InitError!!"},
    {"MoverMain.zrn", 186, MoverMainTab::Load, "MoverMain.zrn InitError!!"},
    {"MoverUseSkill.zrn", 44, MoverUseSkillTab::Load, "MoverUseSkill.zrn InitError!!"},
    {"MoverHG.zrn", 149, MoverHGTab::Load, "MoverHG.zrn InitError!!"},
    {"MoverView.zrn", 1072, MoverViewTab::Load, "MoverView.zrn InitError!!"},
    {"MoverSlotView.zrn", 12, MoverSlotViewTab::Load, "MoverSlotView.zrn InitError!!"},
    {"MoverSlotCharAni.zrn", 96, MoverSlotCharAniTab::Load, "MoverSlotCharAni.zrn InitError!!"},
    {"MoverAbility.zrn", 904, MoverAbilityTab::Load, "MoverAbility.zrn InitError!!"},
    {"MoverItem.zrn", 44, MoverItemTab::Load, "MoverItem.zrn InitError!!"},
    {"PupMain.zrn", 145, PetMainTab::Load, "PupMain.zrn InitError!!"},
    {"PupView.zrn", 277, PetViewTab::Load, "PupView.zrn InitError!!"},
    {"MoverUpgradeEffect.zrn", 541, MoverUpgradeEffectTab::Load, "MoverUpgradeEffect.zrn InitError!!"},
    {"MapInfo.zrn", 504, MapInfoTab::Load, "MapInfo.zrn InitError!!"},
    {"MapViewInfo.zrn", 3107, MapViewInfoTab::Load, "MapViewInfo.zrn InitError!!"},
    {"MobCoordinate.zrn", 257, MobCoordinateTab::Load, "MobCoordinate.zrn InitError!!"},
    {"ItemInfo.zrn", 19303, ItemInfoTab::Load, "ItemInfo.zrn InitError!!"},
    {nullptr, 0, BuildItemNameIndexStep, nullptr},
    {"ItemViewInfo.zrn", 14454, ItemViewInfoTab::Load, "ItemViewInfo.zrn InitError!!"},
    {"ItemViewEquipTypeInfo.zrn", 1082, ItemViewEquipTypeInfoTab::Load, "ItemViewEquipTypeInfo.zrn InitError!!"},
    {"ItemViewDummy.zrn", 334, LoadItemViewDummy, "ItemViewDummy.zrn InitError!!"},
    {"ActiveSkillGroup.zrn", 18, ActiveSkillGroupTab::Load, "ActiveSkillGroup.zrn InitError!!"},
    {"ItemActionCondition.zrn", 279, ItemActionConditionTab::Load, "ItemActionCondition.zrn InitError!!"},
    {"ActionEffectItem.zrn", 14, ActionEffectItemTab::Load, "ActionEffectItem.zrn InitError!!"},
    {"ItemActionEffect.zrn", 154, ItemActionEffectTab::Load, "ItemActionEffect.zrn InitError!!"},
    {"SetEffect.zrn", 16, SetEffectTab::Load, "SetEffect.zrn InitError!!"},
    {"ItemActionEffectDesc.zrn", 538, ItemActionEffectDescTab::Load, "ItemActionEffectDesc.zrn InitError!!"},
    {"SetItemName.zrn", 76, SetItemNameTab::Load, "SetItemName.zrn InitError!!"},
    {"ItemAction.zrn", 64, ItemActionTab::Load, "ItemAction.zrn InitError!!"},
    {"UpgradeInfo.zrn", 2603, UpGradeInfoTab::Load, "UpgradeInfo.zrn InitError!!"},
    {nullptr, 0, LoadSkillTablesStep, nullptr},
    {"ActionViewInfo.zrn", 587, ActionViewTable::Load, "ActionViewInfo.zrn InitError!!"},
    {nullptr, 0, nullptr, nullptr, 40},
    {nullptr, 0, LoadActionInfoSetsStep, nullptr},
    {nullptr, 0, nullptr, nullptr, 50},
    {"KingdomQuestDesc.zrn", 68, KQDescTable::Load, "KingdomQuestDesc.zrn InitError!!"},
    {"HairInfo.zrn", 14925, HairInfoTab::Load, "HairInfo.zrn InitError!!"},
    {"HairColorInfo.zrn", 197, HairColorInfoTab::Load, "HairColorInfo.zrn InitError!!"},
    {"FaceInfo.zrn", 1119, FaceInfoTab::Load, "FaceInfo.zrn InitError!!"},
    {"WeaponAttrib.zrn", 308, WeaponAttribTab::Load, "WeaponAttrib.zrn InitError!!"},
    {"AbState.zrn", 4042, AbnormalStateInfoTab::Load, "AbState.zrn InitError!!"},
    {"AbStateView.zrn", 5642, AbnormalStateViewInfoTab::Load, "AbStateView.zrn InitError!!"},
    {"SubAbState.zrn", 1068, SubAbStateInfoTab::Load, "SubAbState.zrn InitError!!"},
    {"DamageSoundInfo.zrn", 3829, DmgSndTab::Load, "DamageSoundInfo.zrn InitError!!"},
    {"WeaponTitleData.zrn", 1728, LoadWeaponTitleData, "WeaponTitleData.zrn InitError!!"},
    {"CharacterTitleData.zrn", 2456, LoadCharacterTitleData, "CharacterTitleData.zrn InitError!!"},
    {"Produce.zrn", 6309, ProduceInfoTable::Load, "Produce.zrn InitError!!"},
    {nullptr, 0, BuildProduceNameIndexStep, nullptr},
    {"ProduceView.zrn", 1014, ProduceViewInfoTable::Load, "ProduceView.zrn InitError!!"},
    {"Gather.zrn", 959, GatherInfoTable::Load, "Gather.zrn InitError!!"},
    {"NpcDialogData.zrn", 101, NpcDialogDataTable::Load, "NpcDialogData.zrn InitError!!"},
    {"GradeItemOption.zrn", 616, GradeItemOptionTab::Load, "GradeItemOption.zrn InitError!!"},
    {"UpEffect.zrn", 14887, UpEffectTab::Load, "UpEffect.zrn InitError!!"},
    {"ItemDismantle.zrn", 9530, ItemDismantleTab::Load, "ItemDismantle.zrn InitError!!"},
    {nullptr, 0, nullptr, nullptr, 60},
    {"ColorInfo.zrn", 22, ColorInfoTable::Load, "ColorInfo.zrn InitError!!"},
    {"MiniHouse.zrn", 488, MiniHouseTable::Load, "MiniHouse.zrn InitError!!"},
    {"ItemShopView.zrn", 4146, ItemShopViewTable::Load, "ItemShopView.zrn InitError!!"},
    {"ChargedEffect.zrn", 141, ChargedEffectTable::Load, "ChargedEffect.zrn InitError!!"},
    {"ItemMix.zrn", 44, LoadItemMixData, "ItemMix.zrn InitError!!"},
    {nullptr, 0, CheckSlanderFilterStep, "FilterSlander InitError!!"},
    {"MiniHouseFurniture.zrn", 1017, MiniHouseFuritureInfoTab::Load, "MiniHouseFurniture.zrn InitError!!"},
    {"MiniHouseObjAni.zrn", 625, MiniHouseObjAniInfoTab::Load, "MiniHouseObjAni.zrn InitError!!"},
    {"MiniHouseEndure.zrn", 251, MiniHouseEndureInfoTable::Load, "MiniHouseEndure.zrn InitError!!"},
    {"WorldMapAvatarInfo.zrn", 37, WorldMapAvatarInfoTab::Load, "WorldMapAvatarInfo.zrn InitError!!"},
    {"MiniHouseFurnitureObjEffect.zrn", 4627, MHFurnitureObjEffectTab::Load, "MiniHouseFurnitureObjEffect.zrn InitError!!"},
    {"TownPortal.zrn", 213, TownPortalInfoTable::Load, "TownPortal.zrn InitError!!"},
    {"EffectViewInfo.zrn", 117, ShakeEffectViewInfoTab::Load, "EffectViewInfo.zrn InitError!!"},
    {"GuildTournamentSkillDesc.zrn", 691, GuildTournamentStateDescTab::Load, "GuildTournamentSkillDesc.zrn InitError!!"},
    {"GuildTournamentSkill.zrn", 251, GuildTournamentStateTab::Load, "GuildTournamentSkill.zrn InitError!!"},
    {"GuildTournamentRequire.zrn", 24, GTRequireTab::Load, "GuildTournamentRequire.zrn InitError!!"},
    {"ActionEffectInfo.zrn", 391, ActionEffectInfoTab::Load, "ActionEffectInfo.zrn InitError!!"},
    {"DiceDividind.zrn", 2686, DiceDividIndTab::Load, "DiceDividind.zrn InitError!!"},
    {"MobRandomIdleAni.zrn", 10, MobRandomIdleAniTab::Load, "MobRandomIdleAni.zrn InitError!!"},
    {"GBHouse.zrn", 40, GBHouseTab::Load, "GBHouse.zrn InitError!!"},
    {"GBDICEDividind.zrn", 2686, GBDiceDividIndTab::Load, "GBDICEDividind.zrn InitError!!"},
    {"CharacterTitleStateView.zrn", 538, CharacterTitleStateViewTab::Load, "CharacterTitleStateView.zrn InitError!!"},
    {"MHEmotion.zrn", 483, MiniHouseEmotionTab::Load, "MHEmotion.zrn!!"},
    {"MobKillAnnounceText.zrn", 140, MobKillAnnounceTextTab::Load, "MobKillAnnounceText.zrn InitError!!"},
    {"GTIView.zrn", 140, GTIViewInfoTab::Load, "GTIView.zrn InitError!!"},
    {"DamageEffect.zrn", 134, DamageEffectTab::Load, "DamageEffect.zrn InitError!!"},
    {"MapWayPoint.zrn", 37, MapWayPointTab::Load, "MapWayPoint.zrn InitError!!"},
    {"MapLinkPoint.zrn", 43, MapLinkPointTab::Load, "MapLinkPoint.zrn InitError!!"},
    {"BasicInfoTitle.zrn", 268, BasicInfoTitleTab::Load, "BasicInfoTitle.zrn InitError!!"},
    {"BasicInfoLink.zrn", 2260, BasicInfoLinkTab::Load, "BasicInfoLink.zrn InitError!!"},
    {"BasicInfoTip.zrn", 285, BasicInfoTipTab::Load, "BasicInfoTip.zrn InitError!!"},
    {"BasicInfoTipCycle.zrn", 1, BasicInfoTipCycleTab::Load, "BasicInfoTipCycle.zrn InitError!!"},
    {"BasicInfoFind.zrn", 18, BasicInfoFindTab::Load, "BasicInfoFind.zrn InitError!!"},
    {"BasicInfoFindUI.zrn", 51, BasicInfoFindUITab::Load, "BasicInfoFindUI.zrn InitError!!"},
    {"BasicInfoFindWord.zrn", 76, BasicInfoFindWordTab::Load, "BasicInfoFindWord.zrn InitError!!"},
    {"BelongTypeInfo.zrn", 70, BelongTypeInfoTab::Load, "BelongTypeInfo.zrn InitError!!"},
    {"ChargedIconItem.zrn", 741, ChargedIconItemTab::Load, "ChargedIconItem.zrn InitError!!"},
    {"ChargedMessageItem.zrn", 44, ChargedMsgItemTab::Load, "ChargedMessageItem.zrn InitError!!"},
    {"ChargedDeletableBuff.zrn", 1, ChargedDeletableBuffTab::Load, "ChargedDeletableBuff.zrn InitError!!"},
    {"CollectCard.zrn", 126, CollectCardTab::Load, "CollectCard.zrn InitError!!"},
    {"CollectCardView.zrn", 1177, CollectCardViewTab::Load, "CollectCardView.zrn InitError!!"},
    {"CollectCardGroupDesc.zrn", 76, CollectCardGroupDescTab::Load, "CollectCardGroupDesc.zrn InitError!!"},
    {"CollectCardReward.zrn", 273, CollectCardRewardTab::Load, "CollectCardReward.zrn InitError!!"},
    {"CollectCardTitle.zrn", 44, CollectCardTitleTab::Load, "CollectCardTitle.zrn InitError!!"},
    {"ScriptMsg.zrn", 1273, ScriptMsgTab::Load, "ScriptMsg.zrn InitError!!"},
    {"FaceCutMsg.zrn", 51, LoadFaceCutMsg, "FaceCutMsg.zrn InitError!!"},
    {"AttendReward.zrn", 152, AttendRewardTab::Load, "AttendReward.zrn InitError!!"},
    {"KQVoteDesc.zrn", 609, KQVoteDescTable::Load, "KQVoteDesc.zrn InitError!!"},
    {"KQVoteMajorityRate.zrn", 1, KQVoteMajorityRateTable::Load, "KQVoteMajorityRate.zrn InitError!!"},
    {"KQIsVote.zrn", 5, KQIsVoteTable::Load, "KQIsVote.zrn. InitError!!"},
    {"KQTeam.zrn", 241, KQTeamTable::Load, "KQTeam.zrn. InitError!!"},
    {"SingleData.zrn", 7, SingleDataTable::Load, "SingleData.zrn InitError!!"},
    {"MobConditionView.zrn", 50, MobConditionViewTab::Load, "MobConditionView.zrn InitError!!"},
    {"MobNoFadeIn.zrn", 1, MobNoFadeInTab::Load, "MobNoFadeIn.zrn InitError!!"},
    {"MarketSearchInfo.zrn", 18, MarketSearchInfoTab::Load, "MarketSearchInfo.zrn InitError!!"},
    {"ChrCreateEquip.zrn", 1145, ChrCreateEquipTab::Load, "ChrCreateEquip.zrn InitError!!"},
    {"ItemMoney.zrn", 55, ItemMoneyTab::Load, "ItemMoney.zrn InitError!!"},
    {"ChatColor.zrn", 22, ChatColorTab::Load, "ChatColor.zrn InitError!!"},
    {"TermExtendMatch.zrn", 44, TermExtendMatchTable::Load, "TermExtendMatch.zrn InitError!!"},
    {"TermExtendMatchGroupDesc.zrn", 140, TermExtendMatchGroupDescTable::Load, "TermExtendMatchGroupDesc.zrn InitError!!"},
    {"MinimonInfo.zrn", 51, MinimonInfoTable::Load, "MinimonInfo.zrn InitError!!"},
    {"MinimonAutoUseItem.zrn", 44, MinimonAutoUseItemTable::Load, "MinimonAutoUseItem.zrn InitError!!"},
    {"UseClassTypeInfo.zrn", 1162, UseCalssTypeTable::Load, "UseClassTypeInfo.zrn InitError!!"},
    {"ChrBasicEquip.zrn", 12, ChrBasicEquipTab::Load, "ChrBasicEquip.zrn InitError!!"},
    {"BRAccUpgradeInfo.zrn", 6860, BRAccUpgradeInfoTab::Load, "BRAccUpgradeInfo.zrn InitError!!"},
};
// clang-format on

} // namespace

// Load is called on the object that Instance() returns, while a row of kSteps holds a plain
// function pointer; this function bridges the two. It is declared in the header, so kSteps can
// name it before this definition.
bool LoadCharacterTitleData(std::string_view path) {
    return CharacterTitleTable::Instance().Load(path);
}

// The same bridge for the ItemMix.zrn row.
bool LoadItemMixData(std::string_view path) {
    return ItemMixDataTab::Instance().Load(path);
}

// The span views the constant array itself, so it stays valid for the whole run and its length
// follows the rows. It includes the steps without a file and the progress steps, so a caller must
// test m_pcFileName and m_pfnLoad for null before using them.
std::span<const DataTableStep> GetDataTableSteps() {
    return kSteps;
}

// Walks the rows without calling a loader, so it can be used before LoadDataTables. Steps that
// build an index, load the action sets, check the filter or draw progress add nothing to the list.
std::vector<std::string> GetDataTableFilePaths() {
    std::vector<std::string> paths;
    for (const DataTableStep& step : kSteps) {
        if (step.m_pcFileName) {
            // For the first row this gives "ResSystem\ClassName.zrn". LoadDataTables joins folder
            // and name in the same way; change both together, or the list no longer names the
            // files that are really read.
            paths.push_back(std::string(kSystemResourceFolder) + step.m_pcFileName);
        } else if (step.m_pfnLoad == LoadSkillTablesStep) {
            // The skill step has no file name of its own, so its files are added at its place in
            // the order, after UpgradeInfo.zrn and before ActionViewInfo.zrn. They are taken as
            // they are, without the folder in front, so GetSkillTableFiles must supply complete
            // paths.
            for (const char* file : GetSkillTableFiles()) {
                paths.emplace_back(file);
            }
        }
    }
    return paths;
}

// Runs the rows one after another on the calling thread, so the loading screen changes only when a
// progress row is reached between two loads. Nothing records how far an earlier call came: calling
// again starts from the first row.
bool LoadDataTables(const std::function<void(int percent)>& drawLoadingScreen) {
    for (const DataTableStep& step : kSteps) {
        // A null loader is what marks a progress row, and this test must come before the call
        // through m_pfnLoad below. The percentage is a fixed number in the row, not computed from
        // the steps done, so rows added or moved do not change the values drawn.
        if (!step.m_pfnLoad) {
            if (drawLoadingScreen) {
                drawLoadingScreen(step.m_iProgress);
            }
            continue;
        }
        // The string lives for one pass of the loop and the loader gets a view of it, so a loader
        // that needs the path later must copy it. Only the path is handed over; the row's
        // m_uiTableId is not passed on.
        const std::string path = step.m_pcFileName
                                     ? std::string(kSystemResourceFolder) + step.m_pcFileName
                                     : std::string();
        if (!step.m_pfnLoad(path)) {
            // The index steps cannot fail, so of the rows without a text only the skill tables and
            // the action sets can end the loading silently. The caller then has just the return
            // value to go by.
            if (step.m_pcFailureText) {
                platform::ShowMessageBox(step.m_pcFailureText, kDataTableErrorCaption);
            }
            // Later rows may depend on the failed one, so none of them is run. Nothing is unloaded
            // here either, and a caller that gets false has to expect a partly loaded set of
            // tables.
            return false;
        }
    }
    return true;
}
