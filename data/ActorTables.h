#pragma once
// The tables of the actors: races, mobs, NPC views, riding pets and movers, pets, hair
// and faces, mob idle and condition animations, and the starting equipment.

#include "data/CatalogueTable.h"

#include <string>
#include <string_view>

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
    // The gathering kind of a gathering object (a row of Gather.zrn of that kind).
    std::uint32_t GetGatherKind() const { return U32(108); }
};

// Row view of "MobViewInfo.zrn".
class MobViewInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    // The model folder, also the name of the mob's action file.
    std::string_view GetModelFolder() const { return Text(34, 32); }
    std::uint16_t GetRangedWord() const { return U16(98); }
    // The side of the ground mark and of the blob shadow; 0: no shadow.
    std::uint32_t GetMarkSize() const { return U32(166); }
    std::uint32_t GetViewKind() const { return U32(170); }
    // Non-zero: the monster stops the camera.
    std::uint16_t GetCameraBlockWord() const { return U16(176); }
};

// Row view of "NPCViewInfo.zrn": how an NPC with an NPC view is drawn. The table's files
// give the id, the kind word and the portrait mob id; the rest of the row is this
// program's own layout (600-byte rows, written so by the demo data):
//   0 u16 id              2 u32 kind (0-3 the class lines 1, 6, 11, 16; 4 the local
//   6 u16 mob id (kind 5)       player's looks; 5 the mob of the mob id)
//   6 u8 gender (1 male)  8 u8 hair   9 u8 hair colour   10 u8 face   (kinds 0-4)
//  12 18 x char[32] item index names (shape record positions 0-17; empty: none)
// 588 i32 idle action code (0: none)   592 u32 idle interval (ms)
// 596 u8 flags (bit 0: the server drives the NPC's actions by script)
class NpcViewInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::uint32_t kRowSize = 600;
    static constexpr int kItemNameCount = 18;
    static constexpr std::size_t kItemNameSize = 32;
    static constexpr std::size_t kItemNames = 12;
    static constexpr std::size_t kIdleCode = 588;
    static constexpr std::size_t kIdleInterval = 592;
    static constexpr std::size_t kFlags = 596;

    std::uint16_t GetId() const { return U16(0); }
    std::uint32_t GetKind() const { return U32(2); }
    std::uint16_t GetMobId() const { return U16(6); }
    std::uint8_t GetGender() const { return U8(6); }
    std::uint8_t GetHairId() const { return U8(8); }
    std::uint8_t GetHairColor() const { return U8(9); }
    std::uint8_t GetFaceId() const { return U8(10); }
    // Empty outside 0-17.
    std::string_view GetItemName(int index) const {
        return index >= 0 && index < kItemNameCount
                   ? Text(kItemNames + static_cast<std::size_t>(index) * kItemNameSize,
                          kItemNameSize)
                   : std::string_view();
    }
    std::int32_t GetIdleCode() const { return I32(kIdleCode); }
    std::uint32_t GetIdleInterval() const { return U32(kIdleInterval); }
    std::uint8_t GetFlags() const { return U8(kFlags); }
    bool IsScripted() const { return (GetFlags() & 1) != 0; }
};

// The MobInfo row of a mob id; empty for 0xFFFF, an unknown id or no table.
MobInfo GetMobInfo(std::uint16_t id);
// The MobViewInfo row of a mob id; empty for 0xFFFF, an unknown id or no table.
MobViewInfo FindMobViewInfo(std::uint16_t id);
// The first NPCViewInfo row whose id is `id`; empty for 0, an unknown id or no table.
NpcViewInfo FindNpcViewInfo(std::uint16_t id);
// The Riding row whose name (32 characters at row offset 2) equals `name`; empty for an
// empty name, no match or no table.
DataRow FindRidingInfoByName(std::string_view name);
// Rows of "Riding.zrn"; 0 before it is loaded.
std::uint32_t GetRidingCount();
// A mob title: the mob's display name with the prefix and title of its WeaponTitleData
// row of that level, "prefix name title" or "name title" without a prefix; empty when the
// mob or the row is missing.
std::string FormatMobDisplayName(std::uint16_t mobId, std::uint8_t level);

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
