#pragma once
// The further tables of items: equipment views, item actions and their effects, sets,
// upgrades, abnormal states, production and gathering, options, dismantling, the shop
// view, charged items, money items, term extension, minimons and accessory upgrades.

#include "data/CatalogueTable.h"

#include <cstdint>
#include <string_view>

class ItemViewEquipTypeInfoTab : public CatalogueTable<ItemViewEquipTypeInfoTab, 1082> {};
class ActiveSkillGroupTab : public CatalogueTable<ActiveSkillGroupTab, 18> {};
class ItemActionConditionTab : public CatalogueTable<ItemActionConditionTab, 279> {};
class ActionEffectItemTab : public CatalogueTable<ActionEffectItemTab, 14> {};
class ItemActionEffectTab : public CatalogueTable<ItemActionEffectTab, 154> {};
class SetEffectTab : public CatalogueTable<SetEffectTab, 16> {};
class ItemActionEffectDescTab : public CatalogueTable<ItemActionEffectDescTab, 538> {};
class SetItemNameTab : public CatalogueTable<SetItemNameTab, 76> {};
class UpGradeInfoTab : public CatalogueIdTable<UpGradeInfoTab, 2603> {};
class WeaponAttribTab : public CatalogueTable<WeaponAttribTab, 308> {};
class AbnormalStateInfoTab : public CatalogueIdTable<AbnormalStateInfoTab, 4042> {};
class AbnormalStateViewInfoTab : public CatalogueIdTable<AbnormalStateViewInfoTab, 5642> {};
class SubAbStateInfoTab : public CatalogueIdTable<SubAbStateInfoTab, 1068> {};
class ProduceViewInfoTable : public CatalogueTable<ProduceViewInfoTable, 1014> {};
class GatherInfoTable : public CatalogueTable<GatherInfoTable, 959> {};
class GradeItemOptionTab : public CatalogueTable<GradeItemOptionTab, 616> {};
class UpEffectTab : public CatalogueTable<UpEffectTab, 14887> {};
class ItemDismantleTab : public CatalogueTable<ItemDismantleTab, 9530> {};
class ItemShopViewTable : public CatalogueTable<ItemShopViewTable, 4146> {};
class ChargedIconItemTab : public CatalogueIdTable<ChargedIconItemTab, 741> {};
class ChargedMsgItemTab : public CatalogueIdTable<ChargedMsgItemTab, 44> {};
class ChargedDeletableBuffTab : public CatalogueTable<ChargedDeletableBuffTab, 1> {};
class ItemMoneyTab : public CatalogueTable<ItemMoneyTab, 55> {};
class TermExtendMatchTable : public CatalogueTable<TermExtendMatchTable, 44> {};
class TermExtendMatchGroupDescTable : public CatalogueTable<TermExtendMatchGroupDescTable, 140> {};
class MinimonInfoTable : public CatalogueTable<MinimonInfoTable, 51> {};
class MinimonAutoUseItemTable : public CatalogueTable<MinimonAutoUseItemTable, 44> {};
// The mini-monster kind of the MinimonInfo row named as the item (1 auto loot, 2 auto item
// use); 0 without a row, a table or a name.
std::uint32_t FindMinimonKind(std::string_view kItemName);
class MarketSearchInfoTab : public CatalogueTable<MarketSearchInfoTab, 18> {};
class BRAccUpgradeInfoTab : public CatalogueIdTable<BRAccUpgradeInfoTab, 6860> {};
