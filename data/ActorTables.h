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

// Row view of "MobInfo.zrn".
class MobInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::size_t kIdNameSize = 32;
    static constexpr std::size_t kNameSize = 32;

    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIdName() const { return Text(2, kIdNameSize); }
    std::string_view GetDisplayName() const { return Text(34, kNameSize); }
    std::int32_t GetLevel() const { return I32(66); }
    std::uint32_t GetMaxHP() const { return U32(70); }
    std::uint32_t GetWalkSpeed() const { return U32(74); }
    std::uint32_t GetRunSpeed() const { return U32(78); }
    bool IsNpc() const { return U8(82) != 0; }
    std::uint32_t GetScale() const { return U32(83); }
    std::int32_t GetWeaponClass() const { return I32(87); }
    std::int32_t GetArmorType() const { return I32(91); }
    std::int32_t GetType() const { return I32(99); }
    std::uint8_t GetNpcKind() const { return U8(103); }
    std::uint32_t GetSize() const { return U32(104); }
};

// Row view of "MobViewInfo.zrn".
class MobViewInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    // The model folder, also the name of the mob's action file.
    std::string_view GetModelFolder() const { return Text(34, 32); }
    std::uint16_t GetRangedWord() const { return U16(98); }
    std::uint32_t GetViewKind() const { return U32(170); }
};

// The MobInfo row of a mob id; empty for 0xFFFF, an unknown id or no table.
MobInfo GetMobInfo(std::uint16_t id);
// The MobViewInfo row of a mob id; empty for 0xFFFF, an unknown id or no table.
MobViewInfo FindMobViewInfo(std::uint16_t id);

// "MobRandomIdleAni.zrn" rows: the mob id name (32 bytes) at 0, the action code at 32.
// "MobConditionView.zrn" rows: the mob name (32 bytes) at 0, motion kind at 32,
// condition at 36, action code at 40.
namespace mob_anim_rows {
constexpr std::size_t kRandomIdleNameSize = 32;
constexpr std::size_t kRandomIdleCode = 32;
constexpr std::size_t kConditionNameSize = 32;
constexpr std::size_t kConditionMotion = 32;
constexpr std::size_t kConditionKey = 36;
constexpr std::size_t kConditionCode = 40;
} // namespace mob_anim_rows
