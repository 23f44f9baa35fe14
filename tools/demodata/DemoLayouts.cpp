/*
 * Two fixed lookups, keyed by a table's file name, tell the demo data builder how many bytes a row
 * of that table takes and which table ID belongs to it. The row size comes from one list in this
 * file. The ID is searched first in the start-up catalogue that GetDataTableSteps returns, then in
 * a short list of tables outside it. Both lookups are plain scans that change nothing, need no
 * call order and answer 0 for a name they don't find. A new demo table therefore needs a row size
 * here, and an ID entry too when the catalogue doesn't list it.
 */
#include "tools/demodata/DemoData.h"

#include "data/DataTableCatalogue.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "ui/FontSlots.h"

namespace {

struct FileLayout {
    // Compared as a whole, with upper and lower case kept apart and the extension included, so
    // "mobinfo.zrn" would not find "MobInfo.zrn".
    const char* m_pcFile;
    // Size in bytes, which must reach past the end of the last field written. KingdomQuestDesc.zrn
    // holds one text of 192 bytes at offset 0 and so needs exactly 192; the second text of
    // KQVoteDesc.zrn starts at 65 and takes 256, ending at 321 within its 609.
    std::uint32_t m_uiRowSize;
};

// Row sizes of the demo tables: each covers every field the program reads from the
// table's rows (the client checks the row size of four tables only: WeaponTitleData 64,
// CharacterTitleData 172, ItemMix 64, SingleData 34).
// clang-format off
const FileLayout kLayouts[] = {
    {"ClassName.zrn", 64},
    {"RaceNameInfo.zrn", 64},
    {"MobInfo.zrn", 140},
    {"MobViewInfo.zrn", 320},
    {"NPCViewInfo.zrn", 600},
    {"Riding.zrn", 288},
    {"MoverMain.zrn", 168},
    {"MoverUseSkill.zrn", 64},
    {"MoverHG.zrn", 168},
    {"MoverView.zrn", 260},
    {"MoverSlotView.zrn", 64},
    {"MoverSlotCharAni.zrn", 64},
    {"MoverAbility.zrn", 64},
    {"MoverItem.zrn", 168},
    {"PupMain.zrn", 72},
    {"PupView.zrn", 100},
    {"MoverUpgradeEffect.zrn", 64},
    {"MapInfo.zrn", 140},
    {"MapViewInfo.zrn", 216},
    {"MobCoordinate.zrn", 68},
    {"ItemInfo.zrn", 400},
    {"ItemViewInfo.zrn", 400},
    {"ItemViewEquipTypeInfo.zrn", 16},
    {"ItemViewDummy.zrn", 101},
    {"ActiveSkillGroup.zrn", 64},
    {"ItemActionCondition.zrn", 64},
    {"ActionEffectItem.zrn", 64},
    {"ItemActionEffect.zrn", 64},
    {"SetEffect.zrn", 36},
    {"ItemActionEffectDesc.zrn", 100},
    {"SetItemName.zrn", 96},
    {"ItemAction.zrn", 64},
    {"UpgradeInfo.zrn", 64},
    {"ActionViewInfo.zrn", 140},
    {"KingdomQuestDesc.zrn", 192},
    {"HairInfo.zrn", 488},
    {"HairColorInfo.zrn", 84},
    {"FaceInfo.zrn", 72},
    {"WeaponAttrib.zrn", 44},
    {"AbState.zrn", 560},
    {"AbStateView.zrn", 564},
    {"SubAbState.zrn", 88},
    {"DamageSoundInfo.zrn", 352},
    {"WeaponTitleData.zrn", 64},
    {"CharacterTitleData.zrn", 172},
    {"Produce.zrn", 440},
    {"ProduceView.zrn", 140},
    {"Gather.zrn", 172},
    {"NpcDialogData.zrn", 1060},
    {"GradeItemOption.zrn", 64},
    {"UpEffect.zrn", 36},
    {"ItemDismantle.zrn", 136},
    {"ColorInfo.zrn", 84},
    {"MiniHouse.zrn", 100},
    {"ItemShopView.zrn", 404},
    {"ChargedEffect.zrn", 64},
    {"ItemMix.zrn", 64},
    {"MiniHouseFurniture.zrn", 184},
    {"MiniHouseObjAni.zrn", 48},
    {"MiniHouseEndure.zrn", 180},
    {"WorldMapAvatarInfo.zrn", 168},
    {"MiniHouseFurnitureObjEffect.zrn", 180},
    {"TownPortal.zrn", 40},
    {"EffectViewInfo.zrn", 152},
    {"GuildTournamentSkillDesc.zrn", 200},
    {"GuildTournamentSkill.zrn", 80},
    {"GuildTournamentRequire.zrn", 40},
    {"ActionEffectInfo.zrn", 92},
    {"DiceDividind.zrn", 68},
    {"MobRandomIdleAni.zrn", 64},
    {"GBHouse.zrn", 64},
    {"GBDICEDividind.zrn", 68},
    {"CharacterTitleStateView.zrn", 44},
    {"MHEmotion.zrn", 184},
    {"MobKillAnnounceText.zrn", 72},
    {"GTIView.zrn", 104},
    {"DamageEffect.zrn", 76},
    {"MapWayPoint.zrn", 48},
    {"MapLinkPoint.zrn", 48},
    {"BasicInfoTitle.zrn", 64},
    {"BasicInfoLink.zrn", 909},
    {"BasicInfoTip.zrn", 64},
    {"BasicInfoTipCycle.zrn", 64},
    {"BasicInfoFind.zrn", 40},
    {"BasicInfoFindUI.zrn", 100},
    {"BasicInfoFindWord.zrn", 40},
    {"BelongTypeInfo.zrn", 16},
    {"ChargedIconItem.zrn", 108},
    {"ChargedMessageItem.zrn", 72},
    {"ChargedDeletableBuff.zrn", 64},
    {"CollectCard.zrn", 420},
    {"CollectCardView.zrn", 420},
    {"CollectCardGroupDesc.zrn", 64},
    {"CollectCardReward.zrn", 64},
    {"CollectCardTitle.zrn", 40},
    {"ScriptMsg.zrn", 560},
    {"FaceCutMsg.zrn", 68},
    {"AttendReward.zrn", 40},
    {"KQVoteDesc.zrn", 609},
    {"KQVoteMajorityRate.zrn", 64},
    {"KQIsVote.zrn", 40},
    {"KQTeam.zrn", 40},
    {"SingleData.zrn", 34},
    {"MobConditionView.zrn", 64},
    {"MobNoFadeIn.zrn", 64},
    {"MarketSearchInfo.zrn", 64},
    {"ChrCreateEquip.zrn", 197},
    {"ItemMoney.zrn", 128},
    {"ChatColor.zrn", 36},
    {"TermExtendMatch.zrn", 64},
    {"TermExtendMatchGroupDesc.zrn", 160},
    {"MinimonInfo.zrn", 68},
    {"MinimonAutoUseItem.zrn", 40},
    {"UseClassTypeInfo.zrn", 32},
    {"ChrBasicEquip.zrn", 44},
    {"BRAccUpgradeInfo.zrn", 64},
    {"ActiveSkill.zrn", 600},
    {"ActiveSkillView.zrn", 616},
    {"PassiveSkill.zrn", 80},
    {"PassiveSkillView.zrn", 488},
    {"TextData.zrn", 324},
    {"FontSet.zrn", 71},
    {"TextData2.zrn", 324},
    {"TextData3.zrn", 324},
    {"SlanderFilter.zrn", 64},
    {"EmotionFilter.zrn", 64},
    {"BadNameFilter.zrn", 36},
    {"QuestDialog.zrn", 516},
};
// clang-format on

struct FileTableId {
    const char* m_pcFile;
    // Taken from the kTableId of the class that stands for the table, so a changed ID there
    // reaches the demo data without an edit here.
    std::uint32_t m_uiTableId;
};

// The tables outside the start-up catalogue.
const FileTableId kExtraTableIds[] = {
    {"ActiveSkill.zrn", ActSkillInfoTab::kTableId},
    {"ActiveSkillView.zrn", ActSkillViewInfoTab::kTableId},
    {"PassiveSkill.zrn", PasSkillInfoTab::kTableId},
    {"PassiveSkillView.zrn", PasSkillViewInfoTab::kTableId},
    {"TextData.zrn", TextData::kTableId},
    {"FontSet.zrn", FontSetTab::kTableId},
    {"TextData2.zrn", TextData2::kTableId},
    {"TextData3.zrn", TextData3::kTableId},
    {"SlanderFilter.zrn", SlanderFilterTable::kTableId},
    {"EmotionFilter.zrn", EmotionFilterTable::kTableId},
    {"BadNameFilter.zrn", BadNameFilterTable::kTableId},
};

} // namespace

// Scans kLayouts from the top and returns the first match, so a second entry for the same file
// would have no effect.
std::uint32_t GetDemoRowSize(std::string_view fileName) {
    for (const FileLayout& layout : kLayouts) {
        if (fileName == layout.m_pcFile) {
            return layout.m_uiRowSize;
        }
    }
    // No layout is known under this name. No row size in the list is 0, so a caller can tell this
    // answer from a real size.
    return 0;
}

// The catalogue is asked before kExtraTableIds, so a file named in both gets the catalogue's ID.
std::uint32_t GetDemoTableId(std::string_view fileName) {
    for (const DataTableStep& step : GetDataTableSteps()) {
        // A step may carry no file name. The null test has to stay in front, because comparing a
        // string_view with a null char pointer is undefined behaviour.
        if (step.m_pcFileName && fileName == step.m_pcFileName) {
            return step.m_uiTableId;
        }
    }
    // Reached only when no catalogue step matched, for instance for "TextData2.zrn" if the
    // catalogue doesn't hold it.
    for (const FileTableId& extra : kExtraTableIds) {
        if (fileName == extra.m_pcFile) {
            return extra.m_uiTableId;
        }
    }
    return 0;
}
