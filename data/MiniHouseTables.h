#pragma once
// The further tables of the mini house and the gamble house: furniture, object
// animations, endurance, furniture effects, emotions and the dice dividends.

#include "data/CatalogueTable.h"

#include <cstdint>
#include <string_view>

class MiniHouseFuritureInfoTab : public CatalogueTable<MiniHouseFuritureInfoTab, 1017> {};
class MiniHouseObjAniInfoTab : public CatalogueTable<MiniHouseObjAniInfoTab, 625> {};
class MiniHouseEndureInfoTable : public CatalogueTable<MiniHouseEndureInfoTable, 251> {};
class MHFurnitureObjEffectTab : public CatalogueTable<MHFurnitureObjEffectTab, 4627> {};
class MiniHouseEmotionTab : public CatalogueTable<MiniHouseEmotionTab, 483> {};
class GBHouseTab : public CatalogueTable<GBHouseTab, 40> {};
// "DiceDividind.zrn" and "GBDICEDividind.zrn" share their layout and table id.
class DiceDividIndTab : public CatalogueTable<DiceDividIndTab, 2686> {};
class GBDiceDividIndTab : public CatalogueTable<GBDiceDividIndTab, 2686> {};

// MiniHouseFurniture.zrn rows: u16 key at 0, the item's index name at 2, the kind text at
// 66, a 32-bit value at 98 (1: a game table), the row word at 135, the row byte at 137,
// the movable flag byte at 145.
struct MiniHouseFurnitureRow {
    static constexpr std::size_t kNameOffset = 2;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kKindOffset = 66;
    static constexpr std::size_t kKindSize = 32;
    static constexpr std::size_t kValueOffset = 98;
    // The model's name (its folder and file in the furniture model folder) and whether
    // it is an animated (KFM) model (1).
    static constexpr std::size_t kModelOffset = 103;
    static constexpr std::size_t kModelSize = 32;
    static constexpr std::size_t kAnimatedOffset = 138;
    static constexpr std::size_t kRowWordOffset = 135;
    static constexpr std::size_t kRowByteOffset = 137;
    static constexpr std::size_t kFlagOffset = 145;
    // A character using the piece stands on the ground under its action position (byte
    // 135 set); the number of its action positions.
    static constexpr std::size_t kGroundFlagOffset = 135;
    static constexpr std::size_t kSeatCountOffset = 146;
};

// MiniHouseObjAni.zrn rows: u16 animation id at 0, u16 furniture key (an item id) at 2,
// count byte at 4, u16 kind at 5, u32 sequence at 7, u16 next animation at 11.
struct MiniHouseObjAniRow {
    static constexpr std::size_t kIdOffset = 0;
    static constexpr std::size_t kKeyOffset = 2;
    static constexpr std::size_t kCountOffset = 4;
    static constexpr std::size_t kKindOffset = 5;
    static constexpr std::size_t kSequenceOffset = 7;
    static constexpr std::size_t kNextOffset = 11;
    // The kind of the animations a player starts on a piece of furniture.
    static constexpr std::uint16_t kUseKind = 30000;
};

// The first furniture row whose name field equals the text; empty for an empty text, no
// match or no table.
DataRow FindMiniHouseFurniture(std::string_view name);
// The furniture row of a furniture item (by its item row's index name); empty when either
// row is missing.
DataRow FindMiniHouseFurnitureOfItem(std::uint16_t usItemId);
// The furniture row's key of its lifetime row (u16 at 143) and its emotion group (byte
// at 147).
struct MiniHouseFurnitureMore {
    static constexpr std::size_t kEndureKeyOffset = 143;
    static constexpr std::size_t kEmotionGroupOffset = 147;
};
// MiniHouseEndure.zrn rows: u16 key at 0, the full lifetime in hours (u16) at 2.
struct MiniHouseEndureRow {
    static constexpr std::size_t kKeyOffset = 0;
    static constexpr std::size_t kLifetimeOffset = 2;
};
// The first lifetime row of the key; empty when none.
DataRow FindMiniHouseEndure(std::uint16_t usKey);
// The n-th (from 0) animation row of the furniture key and kind, with its row index in
// `uiIndex` when found; empty when there are fewer.
DataRow FindMiniHouseObjAni(std::uint16_t usKey, std::uint16_t usKind, std::uint32_t uiNth,
                            std::uint32_t* puiIndex = nullptr);
// The animation row of the animation id (offset 0); empty when none.
DataRow FindMiniHouseObjAniById(std::uint16_t usId);
// The animation row at the row index; empty past the table.
DataRow GetMiniHouseObjAni(std::uint32_t uiIndex);

// MHEmotion.zrn rows: u16 house key at 0, the action id byte at 2, the use value after it.
struct MiniHouseEmotionRow {
    static constexpr std::size_t kHouseOffset = 0;
    static constexpr std::size_t kActionOffset = 2;
};
// The emotion row of the house and the action (linear search); empty when none.
DataRow FindMiniHouseEmotion(std::uint16_t usHouse, std::uint8_t ucAction);
// The menu's emotion rows share the table: u16 group at 0, the marker byte at 2 (0xFF for
// a row the furniture menu offers), the action id byte at 3, the name at 12, the icon
// cell byte at 44 and the icon file name at 45.
struct MiniHouseMenuEmotionRow {
    static constexpr std::size_t kGroupOffset = 0;
    static constexpr std::size_t kMarkerOffset = 2;
    static constexpr std::uint8_t kMarker = 0xFF;
    static constexpr std::size_t kActionOffset = 3;
    static constexpr std::size_t kNameOffset = 12;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kCellOffset = 44;
    static constexpr std::size_t kIconOffset = 45;
    static constexpr std::size_t kIconSize = 32;
    static constexpr std::size_t kSize = kIconOffset + kIconSize;
};
// The n-th (from 0, table order) marked row of the group; empty when there are fewer.
DataRow FindMarkedMiniHouseEmotion(std::uint16_t usGroup, std::uint32_t uiNth);
// Rows of MHEmotion.zrn; 0 before it is loaded.
std::uint32_t GetMiniHouseEmotionCount();
// Whether the house (below 0: no current house, which allows nothing) has an emotion row
// for the action.
bool MiniHouseAllowsAction(std::int32_t iHouseKey, std::uint8_t ucAction);
