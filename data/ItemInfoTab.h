#pragma once
// The item tables: "ItemInfo.zrn" (what an item is: class, stack size, equipment slot,
// weapon kind) and "ItemViewInfo.zrn" (how it looks), both found by the 16-bit item id;
// the index of ItemInfo rows by index name; and the classification of an item row that
// the actor code and the inventory windows use to choose a weapon stance.

#include "data/ITableBase.h"

#include <string_view>

// Row view of "ItemInfo.zrn".
class ItemInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::size_t kIndexNameOffset = 2;
    static constexpr std::size_t kIndexNameSize = 32;
    static constexpr std::size_t kNameOffset = 34;
    static constexpr std::size_t kNameSize = 64;

    std::uint16_t GetId() const { return U16(0); }
    // The index name ("EnchantSocketAdd").
    std::string_view GetIndexName() const { return Text(kIndexNameOffset, kIndexNameSize); }
    std::string_view GetName() const { return Text(kNameOffset, kNameSize); }
    // The item type; its low byte takes part in Item::IsSameKind.
    std::uint32_t GetItemType() const { return U32(98); }
    // The item class, 0-38 (selects the Item subclass).
    std::uint32_t GetItemClass() const { return U32(102); }
    std::uint32_t GetMaxStack() const { return U32(106); }
    // The equipment slot the item is worn in.
    std::uint32_t GetEquipSlot() const { return U32(110); }
    // The weapon style byte (0 one-handed, non-zero two-handed).
    std::uint8_t GetWeaponStyle() const { return U8(122); }
    // The weapon class (the weapon kind).
    std::uint32_t GetWeaponKind() const { return U32(232); }
    // The title a weapon's licences are compared with (the weapon title word).
    std::uint16_t GetWeaponTitleId() const { return U16(278); }
    // The prices other than copper: points, guild money, coins (0: not sold for them).
    std::uint32_t GetPointPrice() const { return U32(220); }
    std::uint32_t GetGuildPrice() const { return U32(224); }
    std::uint32_t GetCoinPrice() const { return U32(228); }
    // The item rights' kind (ItemAuthority).
    std::uint32_t GetAuthorityKind() const { return U32(274); }
    // The item-use fields: the linked skill's index name ("-" none), the tool kind (3
    // revive items, 6 tools used on another item), the sub-kind, the use class (1
    // equipment, 2 mini-house repair kit, 4 and 5 name items, 6 used on another item),
    // the use kind (0 or 4), the confirm flag and the LP the use needs. The use class is
    // how the item is used, not who may use it: that is GetUseClassTypeId.
    std::string_view GetUseSkillName() const { return Text(310, 32); }
    std::uint8_t GetToolKind() const { return U8(187); }
    std::uint32_t GetSubKind() const { return U32(191); }
    std::uint32_t GetUseClass() const { return U32(195); }
    std::uint32_t GetUseKind() const { return U32(199); }
    std::uint32_t GetConfirmFlag() const { return U32(243); }
    std::uint32_t GetLpRequirement() const { return U32(254); }
    // The upgrade fields: the upgrade grade of an item, or of a stone or material the grade
    // it serves (0: any); on equipment the highest upgrade level, on a stone or material
    // the lowest upgrade level of the items it serves; on a stone or material the highest.
    std::uint32_t GetUpgradeGrade() const { return U32(131); }
    std::uint8_t GetUpgradeLimit() const { return U8(240); }
    std::uint8_t GetUpgradeLevelTo() const { return U8(247); }
    // The job classes that may use or wear the item: a UseClassTypeInfo id
    // (GetUseClassMask turns it into one bit per class).
    static constexpr std::size_t kUseClassTypeIdOffset = 207;
    std::uint32_t GetUseClassTypeId() const { return U32(kUseClassTypeIdOffset); }
};

class ItemInfoTab : public IIDTableBase<ItemInfo, ItemInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 19303;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

protected:
    // The name index points into the rows: it goes with them.
    void ClearIndex() override;
};

// Row view of "ItemViewInfo.zrn".
class ItemViewInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, 32); }
    // The icon's cell in its atlas and the atlas file ("Icon\<name>.dds" of the menu folder).
    std::uint32_t GetIconIndex() const { return U32(34); }
    std::string_view GetIconName() const { return Text(38, 32); }
    // The scale of the item's model lying on the ground.
    float GetGroundScale() const { return F32(242); }
};

class ItemViewInfoTab : public IIDTableBase<ItemViewInfo, ItemViewInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 14454;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The ItemInfo row of the id; empty for 0xFFFF, an unknown id or no table.
ItemInfo GetItemInfo(std::uint16_t id);
// The ItemViewInfo row of the id; empty likewise.
ItemViewInfo GetItemViewInfo(std::uint16_t id);

// Builds the index of ItemInfo rows by index name (after the table is loaded); a name
// keeps its first row. The index is replaced when built again.
void BuildItemNameIndex();
// The first ItemInfo row with the index name; empty when none (and for an empty name,
// which no row is looked up by).
ItemInfo GetItemInfoByName(std::string_view name);
void ClearItemNameIndex();

// Weapons, shields, costume weapons and costume shields (classes 5, 7, 26, 37).
bool IsHandItemClass(const ItemInfo& row);

// Weapon stance predicates over a row; the actor code tries them in the order 10, 20,
// 40, 50, 60, 70, 80, 90 and takes the first that matches (30 on another path).
bool IsWeaponStance10(const ItemInfo& row);
bool IsWeaponStance20(const ItemInfo& row);
bool IsWeaponStance30(const ItemInfo& row);
bool IsWeaponStance40(const ItemInfo& row);
bool IsWeaponStance50(const ItemInfo& row);
bool IsWeaponStance60(const ItemInfo& row);
bool IsWeaponStance70(const ItemInfo& row);
bool IsWeaponStance80(const ItemInfo& row);
bool IsWeaponStance90(const ItemInfo& row);

// Asks the view table whether the id is valid and answers 0 whatever it says.
int IsItemViewInfoIdValid(std::uint16_t id);
