#pragma once
// The tables of the actors: races, mobs, NPC views, riding pets and movers, pets, hair
// and faces, mob idle and condition animations, and the starting equipment.

#include "data/CatalogueTable.h"

class CharRace : public CatalogueTable<CharRace, 148> {};
class MobInfoTab : public CatalogueIdTable<MobInfoTab, 1193> {};
class MobViewInfoTab : public CatalogueIdTable<MobViewInfoTab, 3601> {};
class NPCViewInfoTab : public CatalogueTable<NPCViewInfoTab, 15448> {};
class RidePetTable : public CatalogueIdTable<RidePetTable, 5585> {};
class MoverMainTab : public CatalogueTable<MoverMainTab, 186> {};
class MoverUseSkillTab : public CatalogueTable<MoverUseSkillTab, 44> {};
class MoverHGTab : public CatalogueTable<MoverHGTab, 149> {};
class MoverViewTab : public CatalogueTable<MoverViewTab, 1072> {};
class MoverSlotViewTab : public CatalogueTable<MoverSlotViewTab, 12> {};
class MoverSlotCharAniTab : public CatalogueTable<MoverSlotCharAniTab, 96> {};
class MoverAbilityTab : public CatalogueTable<MoverAbilityTab, 904> {};
class MoverItemTab : public CatalogueTable<MoverItemTab, 44> {};
class PetViewTab : public CatalogueTable<PetViewTab, 277> {};
class MoverUpgradeEffectTab : public CatalogueTable<MoverUpgradeEffectTab, 541> {};
class HairInfoTab : public CatalogueTable<HairInfoTab, 14925> {};
class HairColorInfoTab : public CatalogueTable<HairColorInfoTab, 197> {};
class FaceInfoTab : public CatalogueTable<FaceInfoTab, 1119> {};
class MobRandomIdleAniTab : public CatalogueTable<MobRandomIdleAniTab, 10> {};
class MobKillAnnounceTextTab : public CatalogueIdTable<MobKillAnnounceTextTab, 140> {};
class MobConditionViewTab : public CatalogueTable<MobConditionViewTab, 50> {};
class MobNoFadeInTab : public CatalogueTable<MobNoFadeInTab, 1> {};
class ChrCreateEquipTab : public CatalogueTable<ChrCreateEquipTab, 1145> {};
class ChrBasicEquipTab : public CatalogueTable<ChrBasicEquipTab, 12> {};
