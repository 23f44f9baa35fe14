// The demo tables of items: an item of every item class (ids 100 + class), the items the
// item container looks for by name, the charged effects, the mini house, item actions,
// class masks, belong types, weapon titles, item view dummies, recipes and item mixes, the
// potions and the cast scroll, the ore vein's gathering row and the item texts.

#include "tools/dds/DdsWriter.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/IconPictures.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kClassItemFirstId = 100;
constexpr std::uint16_t kDemoCostumeRepairKitId = 62500;
constexpr std::uint16_t kExtraItemFirstId = 1000;
constexpr std::uint32_t kNotWorn = 255;
// The plain weapon with a model the player can be seen to hold ("ResItem\DemoSword.nif").
constexpr std::uint16_t kDemoSwordId = 143;
constexpr char kDemoSwordModel[] = "DemoSword";
// Two more swords whose models mark a part as an effect: a sheath of light run as an
// effect while worn ("NOOUTLINE"), and a flame drawn without the outline ("#EF").
constexpr std::uint16_t kDemoGlowSwordId = 144;
constexpr char kDemoGlowSwordModel[] = "DemoGlowSword";
constexpr std::uint16_t kDemoFlameSwordId = 145;
constexpr char kDemoFlameSwordModel[] = "DemoFlameSword";

// The model a worn item shows at the weapon link; null for none.
const char* WeaponModelOf(std::uint16_t id) {
    switch (id) {
    case kDemoSwordId: return kDemoSwordModel;
    case kDemoGlowSwordId: return kDemoGlowSwordModel;
    case kDemoFlameSwordId: return kDemoFlameSwordModel;
    default: return nullptr;
    }
}
// The ore vein (a gathering object, DemoActionObjects.cpp) gives ore lumps to a player who
// carries the pick; its gathering takes five seconds.
constexpr std::uint16_t kDemoPickId = 214;
constexpr char kDemoPickName[] = "MiningPick";
constexpr char kDemoOreLumpName[] = "DemoOreLump";
// The skill scroll usable by the class lines 6 and 11 only, and its use class.
constexpr std::uint16_t kDemoLineScrollId = 284;
constexpr std::uint32_t kDemoLineScrollUseClass = 5;
constexpr std::uint16_t kDemoVaultKeyId = 203;
constexpr std::uint32_t kDemoVaultKeyLevel = 30;
constexpr std::uint16_t kDemoGatherSkill = 20; // "Herbing", a gathering skill
constexpr std::uint32_t kDemoGatherMs = 5000;
// Every demo item may be used by every class (class mask row 1).
constexpr std::uint32_t kEveryClass = 1;
// The sword's upgrade table (its attack grows by 2 a level) and the armour's set.
constexpr std::uint16_t kDemoUpgradeTable = 1;
constexpr char kDemoSetName[] = "DemoGuardSet";
// The recipe that brews health potions from ore; its skill row holds the brewing time.
constexpr std::uint16_t kDemoBrewRecipe = 20100;
constexpr std::uint16_t kDemoManaBrewRecipe = 20101;
constexpr std::uint16_t kDemoWarpBrewRecipe = 20102;
constexpr std::uint16_t kDemoProdReloadId = 234;
// The use kind of an item whose use the game screen handles itself.
constexpr std::uint32_t kDemoOwnUseKind = 4;
// The gems: each one's enchant record is its ActionEffectItem.zrn row {item id, description
// id, level flag}.
constexpr std::uint16_t kDemoRubyGemId = 230;
constexpr std::uint16_t kDemoOnyxGemId = 231;
// The quest item of class 3 starts the demo's letter quest (DemoQuests.cpp).
constexpr std::uint16_t kDemoQuestItemId = 103;
constexpr std::uint32_t kQuestItemUse = 4;
// The travel items (the travel scenario puts them in the bag): the wing item whose record
// keeps the saved positions (class 13), a wing stone it flies with, and the chat colour
// item (its charged effect of kind 36 is in DemoTravel.cpp).
constexpr std::uint16_t kDemoGoddessWingId = 260;
// The shout item: using it opens the shout window (its view name "Roar").
constexpr std::uint16_t kDemoShoutItemId = 30069;
constexpr std::uint16_t kDemoWingStoneId = 261;
constexpr std::uint16_t kDemoChatColorId = 262;

// Index names by item class (class 32 has no subclass, but an item of it still exists).
const char* const kClassItemNames[39] = {
    "DemoByteLot",       "DemoWordLot",       "DemoDwrdLot",
    "DemoQuest",         "DemoAmulet",        "DemoWeapon",
    "DemoArmor",         "DemoShield",        "DemoBoot",
    "DemoFurniture",     "DemoDecoration",    "DemoSkillScroll",
    "DemoRecallScroll",  "DemoBind",          "DemoUpgradeSource",
    "DemoChest",         "DemoTitleLicense",  "DemoKQ",
    "DemoHouseSkin",     "DemoUpRed",         "DemoUpBlue",
    "DemoKQStep",        "DemoFeed",          "DemoRiding",
    "DemoAmount",        "DemoUpGold",        "DemoCostumeWeapon",
    "DemoChargedAction", "DemoGBCoin",        "DemoCapsule",
    "DemoCloseCard",     "DemoOpenCard",      "DemoNoSubclass",
    "DemoNoEffect",      "DemoEnchant",       "DemoActiveSkill",
    "DemoPet",           "DemoCostumeShield", "DemoBracelet",
};

struct ItemSpec {
    std::uint16_t m_usId;
    const char* m_pcIndexName;
    const char* m_pcName; // UTF-8
    std::uint32_t m_uiClass;
    std::uint32_t m_uiMaxStack;
    std::uint32_t m_uiEquipSlot;
    std::uint8_t m_ucStyle;
    std::uint32_t m_uiWeaponKind;
    const char* m_pcSkill = nullptr; // the skill its use casts (none: the item's own use)
    // The item rights' kind (a belong type); 0 free.
    std::uint32_t m_uiAuthorityKind = 0;
};

bool IsStackClass(std::uint32_t itemClass) {
    switch (itemClass) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 12:
    case 14:
    case 19:
    case 20:
    case 21:
    case 22:
    case 25:
    case 33:
    case 34:
    case 35:
        return true;
    default:
        return false;
    }
}

std::uint32_t EquipSlotOfClass(std::uint32_t itemClass) {
    switch (itemClass) {
    case 4:
        return 4;
    case 5:
        return 12;
    case 6:
        return 0;
    case 7:
        return 10;
    case 8:
        return 3;
    case 26:
        return 13;
    case 37:
        return 29;
    case 38:
        return 5;
    default:
        return kNotWorn;
    }
}

using namespace icon_colour;

constexpr DemoColour kPink{240, 130, 200, 255};
constexpr DemoColour kRawMeat{176, 72, 60, 255};

// The picture of the item of each class (ids 100 + class).
IconSpec ClassItemIcon(std::uint32_t itemClass) {
    static const IconSpec kClassIcons[39] = {
        {IconPicture::Pouch, kLeather},   {IconPicture::Pouch, kGreen},
        {IconPicture::Pouch, kPurple},    {IconPicture::Letter, kRed},
        {IconPicture::Necklace, kRed},    {IconPicture::Axe, kSteel},
        {IconPicture::Armour, kSteel},    {IconPicture::Shield, kBlue},
        {IconPicture::Boot, kLeather},    {IconPicture::Chair, kRed},
        {IconPicture::Vase, kBlue},       {IconPicture::Scroll, kBlue},
        {IconPicture::Scroll, kGreen},    {IconPicture::Key, kGold},
        {IconPicture::Ore, kBlue},        {IconPicture::Chest, kWood},
        {IconPicture::Medal, kGold},      {IconPicture::Flag, kRed},
        {IconPicture::House, kBlue},      {IconPicture::Gem, kRed},
        {IconPicture::Gem, kBlue},        {IconPicture::Flag, kBlue},
        {IconPicture::Meat, kRawMeat},    {IconPicture::Horseshoe, kSteel},
        {IconPicture::Coins, kGold},      {IconPicture::Gem, kGold},
        {IconPicture::Sword, kPink},      {IconPicture::Star, kGold},
        {IconPicture::Medal, kSteel},     {IconPicture::Capsule, kRed},
        {IconPicture::CardBack, kBlue},   {IconPicture::Card, kRed},
        {IconPicture::Crate, kWood},      {IconPicture::Crate, kDarkSteel},
        {IconPicture::Star, kPurple},     {IconPicture::Book, kBlue},
        {IconPicture::Paw, kLeather},     {IconPicture::Shield, kPink},
        {IconPicture::Ring, kBlue},
    };
    return kClassIcons[itemClass % 39];
}

// The pictures of the named items, and the cells of those whose id would share its cell
// (the id modulo the atlas's 64 cells) with another item.
struct ItemLook {
    std::uint16_t m_usId;
    IconSpec m_kIcon;
    int m_iCell = -1;
};
const ItemLook kNamedItemLooks[] = {
    {140, {IconPicture::Bow, kWood}},
    {141, {IconPicture::Staff, kPurple}},
    {142, {IconPicture::Claw, kSteel}},
    {143, {IconPicture::Sword, kSteel}},
    // The marked swords share the plain sword's picture.
    {kDemoGlowSwordId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {kDemoFlameSwordId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {200, {IconPicture::Gem, kGreen}, 16},
    {201, {IconPicture::Gem, kPurple}, 17},
    {202, {IconPicture::Scroll, kRed}, 25},
    {203, {IconPicture::Key, kSteel}, 26},
    {204, {IconPicture::Potion, kPurple}, 27},
    {205, {IconPicture::Book, kRed}, 34},
    {206, {IconPicture::Potion, kGold}, 35},
    {210, {IconPicture::House, kRed}},
    {211, {IconPicture::Potion, kRed}},
    {212, {IconPicture::Potion, kBlue}},
    {213, {IconPicture::Scroll, kPurple}},
    {214, {IconPicture::Pickaxe, kSteel}},
    {215, {IconPicture::Ore, kGold}},
    {216, {IconPicture::Ring, kRed}},
    // Cell 4 is the classless item's (132), which no one holds; the wing stone shows as the
    // ore lump's stone and the chat colour item as the hair shop's ticket.
    {kDemoGoddessWingId, {IconPicture::Star, kWhite}, 4},
    // The shout item shares item 202's red scroll.
    {kDemoShoutItemId, {IconPicture::Scroll, kRed}, 25},
    {kDemoWingStoneId, {IconPicture::Ore, kGold}, 215 % 64},
    // The upgrade's swords share the sword's picture, its stones the ore's, the bracelet the
    // ring's and the option roll the warp scroll's.
    {kDemoUpgradeSwordId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {kDemoGrade6SwordId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {kDemoUpgradeStoneId, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoBraceletStoneId, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoGrade6StoneId, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoUpgradeStoneMidId, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoUpgradeStoneG2Id, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoBraceletId, {IconPicture::Ring, kRed}, 216 % 64},
    {kDemoRandomOptionId, {IconPicture::Scroll, kPurple}, 213 % 64},
    {kDemoMixBladeId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {kDemoMixResultId, {IconPicture::Sword, kSteel}, kDemoSwordId % 64},
    {kDemoMixStoneId, {IconPicture::Ore, kGold}, 215 % 64},
    {kDemoMixRingId, {IconPicture::Ring, kRed}, 216 % 64},
    // The mounts show the riding class item's horseshoe.
    {kDemoPonyId, {IconPicture::Horseshoe, kSteel}, (kClassItemFirstId + 23) % 64},
    {kDemoFoalId, {IconPicture::Horseshoe, kSteel}, (kClassItemFirstId + 23) % 64},
    {kDemoMuleId, {IconPicture::Horseshoe, kSteel}, (kClassItemFirstId + 23) % 64},
    {kDemoTermExtendId, {IconPicture::Scroll, kPurple}, 213 % 64},
    {kDemoTermCapeId, {IconPicture::Vase, kBlue}, (kClassItemFirstId + 10) % 64},
    {kDemoTermLampId, {IconPicture::Vase, kBlue}, (kClassItemFirstId + 10) % 64},
    {kDemoAutoMinimonId, {IconPicture::Paw, kLeather}, (kClassItemFirstId + 36) % 64},
    {kDemoBuffScrollId, {IconPicture::Scroll, kRed}, 25},
    {kDemoChargedPotionId, {IconPicture::Potion, kGold}, 35},
    {kDemoChatColorId, {IconPicture::Ticket, IconFillerTint(220)}, 220 % 64},
    // The collection's cards show the card classes' pictures, its rewards those of the gem,
    // the ring, the scrolls, the potion, the medal and the key.
    {kDemoClosedCardId, {IconPicture::CardBack, kBlue}, 130 % 64},
    {kDemoOpenCardWolfId, {IconPicture::Card, kRed}, 131 % 64},
    {kDemoOpenCardSlimeId, {IconPicture::Card, kRed}, 131 % 64},
    {kDemoOpenCardDragonId, {IconPicture::Card, kRed}, 131 % 64},
    {kDemoCardRewardFirstId, {IconPicture::Gem, kGreen}, 16},
    {kDemoCardRewardFirstId + 1, {IconPicture::Ring, kRed}, 216 % 64},
    {kDemoCardRewardFirstId + 2, {IconPicture::Scroll, kPurple}, 213 % 64},
    {kDemoCardRewardFirstId + 3, {IconPicture::Potion, kRed}, 211 % 64},
    {kDemoCardRewardFirstId + 4, {IconPicture::Medal, kGold}, 116 % 64},
    {kDemoCardRewardFirstId + 5, {IconPicture::Key, kSteel}, 26},
};

// The item atlas "ItemIcon01": 64 cells of 32 x 32 texels, each item's picture in its cell.
constexpr std::uint32_t kItemIconCells = 64;
using ItemIconCells = std::vector<std::optional<IconSpec>>;

// The icon looks of a few items: the weapon has a red grade frame and a corner mark, the
// armour a golden fill and a sub-icon (the icons' layers each show once).
void AddItemIconLook(ZrnRowBuilder& view, const ItemSpec& spec) {
    if (spec.m_usId == kClassItemFirstId + 5) {
        view.U8(142, 255).Text(70, 32, "VarItem000").U32(102, 3);
    } else if (spec.m_usId == kClassItemFirstId + 6) {
        view.U8(145, 160).U8(146, 120).U8(147, 20).Text(106, 32, "SubIcon01").U32(138, 2);
    }
}

// What the NPC shop of the items scenario asks for the goods it sells (copper a piece).
void AddShopPrice(ZrnRowBuilder& info, const ItemSpec& spec) {
    switch (spec.m_usId) {
    case 101:
    case 102:
        info.U32(211, 300);
        break;
    case 105:
        info.U32(211, 2500);
        break;
    case 112:
        info.U32(211, 120);
        break;
    case 124:
        info.U32(211, 40);
        break;
    // The special shops' prices: copper at 211, points at 220, guild money at 224, coins
    // at 228.
    case 290:
    case 294:
    case 296:
        info.U32(211, 300);
        break;
    case 280:
    case 281:
    case 282:
    case 283:
    case 284:
    case 285:
    case 286:
        info.U32(211, 200);
        break;
    case 291:
        info.U32(228, 5);
        break;
    case 292:
        info.U32(224, 1000);
        break;
    case 293:
        info.U32(220, 10);
        break;
    default:
        break;
    }
}

// What the item tooltip reads of a few items: the sword's grade, level, attack, delay
// and upgrade table; the armour's defence and its set with the boots; the descriptions
// of the sword and the potions, and the potions' price in shops.
void AddItemTooltipColumns(ZrnRowBuilder& info, ZrnRowBuilder& view, const ItemSpec& spec) {
    switch (spec.m_usId) {
    case kDemoSwordId:
        info.U32(118, 2).U32(127, 5).U32(135, 12).U32(139, 18).U32(123, 1500).U16(241, kDemoUpgradeTable);
        view.Text(380, 20, DemoText("잘 벼린 연습용 검."));
        break;
    case kClassItemFirstId + 6:
        info.U32(143, 20).Text(342, 32, kDemoSetName);
        break;
    case kClassItemFirstId + 8:
        info.U32(143, 6).Text(342, 32, kDemoSetName);
        break;
    case 211:
    case 212:
        info.U32(215, 15);
        view.Text(380, 20, DemoText(spec.m_usId == 211 ? "체력을 회복한다." : "정신력을 회복한다."));
        break;
    default:
        break;
    }
}

// What the item upgrade reads: the grade (+131), on equipment the highest upgrade level and
// on stones and materials the lowest (+240), on stones and materials the highest (+247).
void AddUpgradeColumns(ZrnRowBuilder& info, const ItemSpec& spec) {
    struct Upgrade {
        std::uint16_t m_usId;
        std::uint32_t m_uiGrade;
        std::uint8_t m_ucLimit;
        std::uint8_t m_ucTo;
    };
    const Upgrade upgrades[] = {
        {kDemoUpgradeSwordId, 1, 12, 0}, {kDemoUpgradeStoneId, 0, 0, 12}, {kDemoUpgradeRedId, 1, 0, 12},
        {kDemoUpgradeBlueId, 1, 0, 12}, {kDemoUpgradeGoldId, 1, 0, 12}, {kDemoBraceletId, 2, 9, 0},
        {kDemoBraceletStoneId, 2, 0, 9},   {kDemoGrade6SwordId, 6, 12, 0},  {kDemoGrade6StoneId, 6, 0, 12},
        {kDemoUpgradeStoneMidId, 1, 5, 8}, {kDemoUpgradeStoneG2Id, 2, 0, 12},
    };
    for (const Upgrade& u : upgrades) {
        if (u.m_usId == spec.m_usId) {
            info.U32(131, u.m_uiGrade).U8(240, u.m_ucLimit).U8(247, u.m_ucTo);
        }
    }
}

// The item's cell in the item atlas; its picture goes there (a class item's, a named
// item's; the test items of the options keep the picture found there).
std::uint32_t ItemIconCell(const ItemSpec& spec, ItemIconCells& icons) {
    std::uint32_t cell = spec.m_usId % kItemIconCells;
    std::optional<IconSpec> icon;
    if (spec.m_usId >= kClassItemFirstId && spec.m_usId < kClassItemFirstId + 39) {
        icon = ClassItemIcon(spec.m_uiClass);
    }
    for (const ItemLook& look : kNamedItemLooks) {
        if (look.m_usId == spec.m_usId) {
            icon = look.m_kIcon;
            cell = look.m_iCell >= 0 ? static_cast<std::uint32_t>(look.m_iCell) : cell;
        }
    }
    if (icon) {
        icons[cell] = icon;
    }
    return cell;
}

void AddItem(DemoTables& tables, const ItemSpec& spec, ItemIconCells& icons) {
    ZrnRowBuilder info = tables.NewRow("ItemInfo.zrn");
    info.U16(0, spec.m_usId)
        .Text(2, 32, spec.m_pcIndexName)
        .Text(34, 64, DemoText(spec.m_pcName))
        // What a right click does: worn items are put on (0), the others used (1).
        .U32(98, spec.m_uiEquipSlot == kNotWorn ? 1 : 0)
        .U32(102, spec.m_uiClass)
        .U32(106, spec.m_uiMaxStack)
        .U32(110, spec.m_uiEquipSlot)
        .U32(118, 1)
        .U8(122, spec.m_ucStyle)
        .U32(127, 1)
        .U32(207, kEveryClass)
        .U32(232, spec.m_uiWeaponKind);
    if (spec.m_usId == kDemoVaultKeyId) {
        // The mystery vault key opens at level 30.
        info.U32(127, kDemoVaultKeyLevel);
    }
    if (spec.m_usId == kDemoCostumeRepairKitId) {
        info.U32(195, 1); // used on a worn piece: its use starts the repair selection
    }
    if (spec.m_usId == kDemoLineScrollId) {
        info.U32(207, kDemoLineScrollUseClass);
    }
    if (spec.m_pcSkill) {
        info.Text(310, 32, spec.m_pcSkill);
    }
    if (spec.m_uiAuthorityKind != 0) {
        info.U32(274, spec.m_uiAuthorityKind);
    }
    if (spec.m_usId == kDemoQuestItemId) {
        info.U32(98, kQuestItemUse); // using it shows the quest it starts
    }
    if (spec.m_usId == kDemoProdReloadId || spec.m_usId == kDemoShoutItemId) {
        info.U32(199, kDemoOwnUseKind);
    }
    ZrnRowBuilder view = tables.NewRow("ItemViewInfo.zrn");
    view.U16(0, spec.m_usId)
        .Text(2, 32, spec.m_pcIndexName)
        .U32(34, ItemIconCell(spec, icons))
        .Text(38, 32, "ItemIcon01")
        .Text(70, 32, "-")
        .U32(102, 0xFFFFFFFF)
        .Text(106, 32, "-")
        .U32(138, 0xFFFFFFFF);
    AddItemIconLook(view, spec);
    AddItemTooltipColumns(info, view, spec);
    AddUpgradeColumns(info, spec);
    AddShopPrice(info, spec);
    if (const char* model = WeaponModelOf(spec.m_usId)) {
        // Attached to the weapon link, with its own picture.
        view.U32(166, 1).Text(170, 32, model).Text(202, 32, model);
    }
    tables.Add("ItemInfo.zrn", info);
    tables.Add("ItemViewInfo.zrn", view);
}

void BuildItemRows(DemoTables& tables, const DemoDataOptions& options) {
    ItemIconCells icons(kItemIconCells);
    // The hair shop's coupons (DemoHairShop.cpp, ids 220-225) show tickets.
    for (std::uint32_t id = 220; id < 226; ++id) {
        icons[id % kItemIconCells] = IconSpec{IconPicture::Ticket, IconFillerTint(id)};
    }
    for (std::uint32_t c = 0; c < 39; ++c) {
        // The amount item's maximum is the amount a full one holds.
        const std::uint32_t maxStack = c == 24 ? 200u : IsStackClass(c) ? 99u : 1u;
        AddItem(tables, {static_cast<std::uint16_t>(kClassItemFirstId + c), kClassItemNames[c],
                         kClassItemNames[c], c, maxStack, EquipSlotOfClass(c), 0,
                         c == 5 ? 1u : 0u},
                icons);
    }
    const ItemSpec named[] = {
        {140, "DemoBow", "활", 5, 1, 12, 1, 2},
        {141, "DemoStaff", "지팡이", 5, 1, 12, 1, 3},
        {142, "DemoClaw", "클로", 5, 1, 12, 1, 18},
        {kDemoSwordId, "DemoSword", "검", 5, 1, 12, 1, 1},
        {kDemoGlowSwordId, kDemoGlowSwordModel, "빛나는 검", 5, 1, 12, 1, 1},
        {kDemoFlameSwordId, kDemoFlameSwordModel, "불꽃 검", 5, 1, 12, 1, 1},
        {200, "EnchantSocketAdd", "소켓 추가석", 34, 99, kNotWorn, 0, 0},
        {201, "EnchantSocketReload", "소켓 재설정석", 34, 99, kNotWorn, 0, 0},
        {202, "LicenseClear", "라이선스 초기화", 33, 99, kNotWorn, 0, 0},
        {203, "MVaultKey01", "미스터리 볼트 열쇠", 0, 99, kNotWorn, 0, 0},
        // The costume repair kit: its charged-effect row (kind 27) repairs 40 points.
        {kDemoCostumeRepairKitId, "DemoCostumeRepairKit", "의상 수리 키트", 0, 99, kNotWorn, 0, 0},
        {204, "FreeStatusReloadOne", "스탯 초기화", 0, 99, kNotWorn, 0, 0},
        {205, "SkillReloadbundleOne", "스킬 초기화", 0, 99, kNotWorn, 0, 0},
        {206, "RandomOption_Recover", "옵션 복구", 0, 99, kNotWorn, 0, 0},
        {210, "DemoHouse", "미니 하우스", 10, 1, kNotWorn, 0, 0},
        // The mini house's furniture (its rows and models: DemoMiniHouse.cpp).
        {320, "DemoChair", "의자", 9, 1, kNotWorn, 0, 0},
        {321, "DemoTable", "탁자", 9, 1, kNotWorn, 0, 0},
        // The lamp: an animated piece that grows in, glows and shrinks away.
        {kDemoLampItemId, "DemoLamp", "등불", 9, 1, kNotWorn, 0, 0},
        // The card collection's items: a closed card, opened cards of three collection
        // cards (their index names are the cards'), and the rewards (DemoCollect.cpp).
        {kDemoClosedCardId, "CardPackDemo", "봉인된 몬스터 카드", 30, 1, kNotWorn, 0, 0},
        {kDemoOpenCardWolfId, "CardWolf", "늑대 카드", 31, 1, kNotWorn, 0, 0},
        {kDemoOpenCardSlimeId, "CardSlime", "슬라임 카드", 31, 1, kNotWorn, 0, 0},
        {kDemoOpenCardDragonId, "CardDragon", "드래곤 카드", 31, 1, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId, "CardRewardGem", "수집가의 보석", 0, 99, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId + 1, "CardRewardRing", "수집가의 반지", 0, 99, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId + 2, "CardRewardScroll", "수집가의 주문서", 0, 99, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId + 3, "CardRewardPotion", "수집가의 물약", 0, 99, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId + 4, "CardRewardMedal", "수집가의 훈장", 0, 99, kNotWorn, 0, 0},
        {kDemoCardRewardFirstId + 5, "CardRewardKey", "수집가의 열쇠", 0, 99, kNotWorn, 0, 0},
        // The potions restore at once and cool down; the warp scroll casts for three
        // seconds first (the skills are the demo skills').
        {211, "DemoHPPotion", "체력 물약", 0, 99, kNotWorn, 0, 0, "DemoPotionHeal"},
        {212, "DemoSPPotion", "정신력 물약", 0, 99, kNotWorn, 0, 0, "DemoPotionMana"},
        {213, "DemoWarpScroll", "귀환 주문서", 0, 99, kNotWorn, 0, 0, "DemoWarpCast"},
        // The ore vein's tool and what it gives; the potion recipe takes the ore.
        {kDemoPickId, kDemoPickName, "곡괭이", 0, 1, kNotWorn, 0, 0},
        {215, kDemoOreLumpName, "광석", 0, 99, kNotWorn, 0, 0},
        // A ring that binds to whoever picks it up: picking it up asks first.
        {216, "DemoBoundRing", "귀속 반지", 8, 1, 3, 0, 0, nullptr, 3},
        // The alchemy recipes' products and the herb they take.
        {235, "DemoHealTonic", "회복 강장제", 0, 99, kNotWorn, 0, 0},
        {236, "DemoManaTonic", "정신 강장제", 0, 99, kNotWorn, 0, 0},
        {232, "DemoWarpDust", "귀환 가루", 0, 99, kNotWorn, 0, 0},
        {233, "DemoHerb", "약초", 0, 99, kNotWorn, 0, 0},
        // The trade reset item: using it opens the trade reset window.
        {kDemoProdReloadId, "ProdReload01", "생산 스킬 초기화서", 0, 99, kNotWorn, 0, 0},
        // Two gems for the weapons' sockets (their effects below); the ruby has levels.
        {kDemoRubyGemId, "DemoRubyGem", "루비", 34, 99, kNotWorn, 0, 0},
        {kDemoOnyxGemId, "DemoOnyxGem", "오닉스", 34, 99, kNotWorn, 0, 0},
        // The weapon title licences of the demo monsters ("WTL_" and the monster's name).
        {250, "WTL_Slime", "슬라임 칭호 허가증", 16, 1, kNotWorn, 0, 0},
        {251, "WTL_Wolf", "늑대 칭호 허가증", 16, 1, kNotWorn, 0, 0},
        {252, "WTL_Kebing", "케빙 칭호 허가증", 16, 1, kNotWorn, 0, 0},
        // The demo cart's name in its status window (the mover's ItemInfo row).
        {253, "DemoCart", "수레", 23, 1, kNotWorn, 0, 0},
        // A feed no demo mount eats.
        {254, "DemoOat", "귀리", 22, 99, kNotWorn, 0, 0},
        {kDemoGoddessWingId, "GoddessWing", "여신의 날개", 13, 1, kNotWorn, 0, 0},
        {kDemoShoutItemId, "Roar", "외치기 나팔", 0, 99, kNotWorn, 0, 0},
        {kDemoWingStoneId, "WingStone01_1", "날개석", 0, 99, kNotWorn, 0, 0},
        {kDemoChatColorId, "ChatColor01", "채팅 색상 변경권", 0, 99, kNotWorn, 0, 0},
        // The special shops' goods (DemoSpecialShops.cpp): enchant items priced in copper,
        // coins, guild money and points, a licence, and trade goods paid with ore lumps.
        {290, "DemoEnchantDust", "인챈트 가루", 34, 99, kNotWorn, 0, 0},
        {291, "DemoEnchantCoin", "인챈트 주화", 34, 99, kNotWorn, 0, 0},
        {292, "DemoGuildBanner", "길드 깃발", 34, 10, kNotWorn, 0, 0},
        {293, "DemoPointCharm", "포인트 부적", 34, 20, kNotWorn, 0, 0},
        {294, "DemoTitlePass", "칭호 통행증", 16, 1, kNotWorn, 0, 0},
        {295, "DemoTradeGoods", "교역품", 0, 5, kNotWorn, 0, 0},
        {296, "DemoTravelBread", "여행자의 빵", 0, 2, kNotWorn, 0, 0},
        // The skill trainer's scrolls, named after the skills they teach; the group guard's
        // may be used by the class lines 6 and 11 alone (use class 5).
        {280, "Slash01", "베기 1 교본", 11, 1, kNotWorn, 0, 0},
        {281, "Slash02", "베기 2 교본", 11, 1, kNotWorn, 0, 0},
        {282, "Slash03", "베기 3 교본", 11, 1, kNotWorn, 0, 0},
        {283, "GroupStrike01", "단체 타격 교본", 11, 1, kNotWorn, 0, 0},
        {284, "GroupGuard01", "단체 방어 교본", 11, 1, kNotWorn, 0, 0},
        {285, "SwordMastery01", "검술 1 교본", 11, 1, kNotWorn, 0, 0},
        {286, "SwordMastery02", "검술 2 교본", 11, 1, kNotWorn, 0, 0},
        // The item upgrade's stone and protections (grade 1, upgrade levels 0-12), a
        // bracelet and the stone that only bracelets take, and a sword to upgrade.
        {kDemoUpgradeStoneId, "UpgradeStone01", "강화석", 14, 99, kNotWorn, 0, 0},
        {kDemoUpgradeRedId, "UpgradeRed01", "붉은 보호석", 19, 99, kNotWorn, 0, 0},
        {kDemoUpgradeBlueId, "UpgradeBlue01", "푸른 보호석", 20, 99, kNotWorn, 0, 0},
        {kDemoUpgradeGoldId, "UpgradeGold01", "황금 보호석", 25, 99, kNotWorn, 0, 0},
        {kDemoBraceletId, "DemoBracelet", "은 팔찌", 38, 1, kNotWorn, 0, 0},
        {kDemoBraceletStoneId, "BraceletStone01", "팔찌 강화석", 14, 99, kNotWorn, 0, 0},
        {kDemoUpgradeSwordId, "DemoLongSword", "장검", 5, 1, 12, 1, 1},
        // A sword of grade 6 with its stone; a stone for upgrade levels 5-8 and one of grade 2.
        {kDemoGrade6SwordId, "DemoGrade6Sword", "6등급 검", 5, 1, 12, 1, 1},
        {kDemoGrade6StoneId, "UpgradeStone06", "6등급 강화석", 14, 99, kNotWorn, 0, 0},
        {kDemoUpgradeStoneMidId, "UpgradeStone02", "중급 강화석", 14, 99, kNotWorn, 0, 0},
        {kDemoUpgradeStoneG2Id, "UpgradeStone03", "2등급 강화석", 14, 99, kNotWorn, 0, 0},
        // The random option window's roll item.
        {kDemoRandomOptionId, "RandomOption", "옵션 변경서", 0, 99, kNotWorn, 0, 0},
        // The item mix's blade, its result, its stone and a ring that mixes too.
        {kDemoMixBladeId, "DemoMixBlade", "쌍날 검", 5, 1, 12, 1, 1},
        {kDemoMixResultId, "DemoMixBladePlus", "명품 쌍날 검", 5, 1, 12, 1, 1},
        {kDemoMixStoneId, "MixStone", "조합석", 0, 99, kNotWorn, 0, 0},
        {kDemoMixRingId, "DemoMixRing", "조합 반지", 8, 1, 3, 0, 0},
        // The mount upgrade's mounts (their mount rows: DemoItemWork.cpp).
        {kDemoPonyId, "DemoPony", "조랑말", 23, 1, kNotWorn, 0, 0},
        {kDemoFoalId, "DemoFoal", "망아지", 23, 1, kNotWorn, 0, 0},
        {kDemoMuleId, "DemoMule", "노새", 23, 1, kNotWorn, 0, 0},
        // The term extension item (a charged item of kind 37) and two decorations with a term.
        {kDemoTermExtendId, "TermExtend10", "10일 기간 연장권", 0, 99, kNotWorn, 0, 0},
        {kDemoTermCapeId, "DemoTermCape", "기간제 망토", 10, 1, kNotWorn, 0, 0},
        {kDemoTermLampId, "DemoTermLamp", "기간제 등불", 10, 1, kNotWorn, 0, 0},
        // The minimon of the automatic item use (worn in slot 25) and the items it uses.
        {kDemoAutoMinimonId, "DemoAutoMinimon", "자동 사용 미니몬", 10, 1, 25, 0, 0},
        {kDemoBuffScrollId, "DemoBuffScroll", "힘의 주문서", 0, 99, kNotWorn, 0, 0},
        {kDemoChargedPotionId, "DemoChargedPotion", "고급 물약", 0, 99, kNotWorn, 0, 0},
    };
    for (const ItemSpec& spec : named) {
        AddItem(tables, spec, icons);
    }
    tables.AddFile(std::string("ResItem/") + kDemoSwordModel + ".nif", charmodel::BuildSwordNif(kDemoSwordModel));
    tables.AddFile(std::string("ResItem/") + kDemoSwordModel + ".dds", charmodel::BuildFlatDds(200, 210, 235));
    tables.AddFile(std::string("ResItem/") + kDemoGlowSwordModel + ".nif",
                   charmodel::BuildMarkedSwordNif(kDemoGlowSwordModel, charmodel::SwordMark::NoOutline));
    tables.AddFile(std::string("ResItem/") + kDemoGlowSwordModel + ".dds", charmodel::BuildFlatDds(150, 220, 255));
    tables.AddFile(std::string("ResItem/") + kDemoFlameSwordModel + ".nif",
                   charmodel::BuildMarkedSwordNif(kDemoFlameSwordModel, charmodel::SwordMark::EffectNode));
    tables.AddFile(std::string("ResItem/") + kDemoFlameSwordModel + ".dds", charmodel::BuildFlatDds(255, 150, 60));
    const std::uint32_t extra =
        std::min<std::uint32_t>(options.m_uiExtraItemRows, 0xFFFE - kExtraItemFirstId);
    for (std::uint32_t i = 0; i < extra; ++i) {
        std::uint32_t itemClass = i % 39;
        if (itemClass == 32) {
            itemClass = 0;
        }
        char name[32];
        std::snprintf(name, sizeof(name), "Item%05u", static_cast<unsigned>(i));
        AddItem(tables, {static_cast<std::uint16_t>(kExtraItemFirstId + i), name, name, itemClass,
                         IsStackClass(itemClass) ? 99u : 1u, EquipSlotOfClass(itemClass), 0,
                         itemClass == 5 ? 1u : 0u},
                icons);
    }
    tables.AddFile("ResMenu/Icon/ItemIcon01.dds",
                   WriteDds32(256, 256, PaintIconAtlas(256, 256, 32, icons, &kIconSlot)));
}

void BuildChargedAndHouse(DemoTables& tables) {
    struct Charged {
        std::uint16_t m_usId;
        const char* m_pcName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiValue;
    };
    const Charged charged[] = {
        {1, "DemoCostumeWeapon", 28, 500},
        {2, "DemoCostumeShield", 28, 300},
        {3, "BagExtend", 2, 1},
        {4, "StorageExtend", 3, 1},
        {kDemoCostumeRepairKitId, "DemoCostumeRepairKit", 27, 40},
    };
    for (const Charged& c : charged) {
        ZrnRowBuilder row = tables.NewRow("ChargedEffect.zrn");
        row.U16(0, c.m_usId)
            .Text(2, 32, c.m_pcName)
            .U16(34, 720)
            .U32(36, c.m_uiKind)
            .U32(40, c.m_uiValue);
        tables.Add("ChargedEffect.zrn", row);
    }
    // The costume repair dialog and its warnings (TextData2, the buttons' captions TextData).
    const std::pair<std::uint32_t, const char*> repairTexts[] = {
        {0x308D77B0, "의상 수리"},
        {0x57819E74, "수리량"},
        {0xD8B71D1A, "내구도"},
        {0x6EE2F3B5, "수리를 취소했습니다."},
        {0x2F2F8D8C, "수리를 마쳤습니다."},
        {0x1D603E91, "내구도가 가득 찼습니다."},
        {0x075F1A1C, "수리 중입니다."},
        {0xD8461A2B, "수리량이 부족한 내구도보다 많습니다. 수리하시겠습니까?"},
        {0xB2F6D62F, "수리할 수 없습니다."},
        {0xF0406790, "수리 키트가 없습니다."},
        {0x6DD186D7, "수리할 수 없는 아이템입니다."},
        {0xC11AD1D7, "지금은 수리할 수 없습니다."},
        {0x0F3D5672, "내구도 %d: %s이(가) 부서졌습니다."},
        {0x273D858C, "내구도가 %d 남았습니다: %s"},
        {0x06F72F30, "%s의 내구도가 %d%% 남았습니다."},
    };
    for (const auto& [id, text] : repairTexts) {
        AddDemoText(tables, "TextData2.zrn", id, DemoText(text));
    }
    AddDemoText(tables, "TextData.zrn", 0xD4D93C40, DemoText("수리에 실패했습니다."));
    ZrnRowBuilder house = tables.NewRow("MiniHouse.zrn");
    house.U16(0, 1).Text(2, 32, "DemoHouse").Text(34, 32, "SFX_DemoHouse");
    tables.Add("MiniHouse.zrn", house);
}

void BuildItemActions(DemoTables& tables) {
    struct Action {
        std::uint16_t m_usId;
        std::uint32_t m_uiCooldownMs;
        std::uint16_t m_usGroup;
    };
    const Action actions[] = {{0, 1000, 0}, {1, 3000, 1}, {2, 3000, 1}, {3, 5000, 2}};
    for (const Action& a : actions) {
        ZrnRowBuilder row = tables.NewRow("ItemAction.zrn");
        row.U16(0, a.m_usId).U32(6, a.m_uiCooldownMs).U16(10, a.m_usGroup);
        tables.Add("ItemAction.zrn", row);
    }
}

void BuildRights(DemoTables& tables) {
    // Class masks: 1 every class, 2 the fighter line, 3 class 3 only, 4 classes 4 and 5,
    // 5 the class lines 6 and 11 (the skill trainer's group guard scroll).
    for (std::uint32_t id = 1; id <= kDemoLineScrollUseClass; ++id) {
        ZrnRowBuilder row = tables.NewRow("UseClassTypeInfo.zrn");
        row.U32(0, id);
        for (int n = 1; n <= 27; ++n) {
            const bool allowed = id == 1 || (id == 2 && n <= 5) || (id == 3 && n == 3) ||
                                 (id == 4 && (n == 4 || n == 5)) ||
                                 (id == kDemoLineScrollUseClass && n >= 6 && n <= 15);
            row.U8(3 + static_cast<std::size_t>(n), allowed ? 1 : 0);
        }
        tables.Add("UseClassTypeInfo.zrn", row);
    }
    // Belong types: 0 free; 1 bound to the account (bytes 5, 7, 8); 2 bound on use
    // (bytes 5, 8); 3 bound once equipped (byte 4, judged as type 0 before).
    const std::uint8_t flags[4][6] = {
        {0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 1, 0}, {0, 1, 0, 0, 1, 0}, {1, 1, 1, 1, 1, 0}};
    for (std::uint32_t type = 0; type < 4; ++type) {
        ZrnRowBuilder row = tables.NewRow("BelongTypeInfo.zrn");
        row.U32(0, type);
        for (int b = 0; b < 6; ++b) {
            row.U8(4 + static_cast<std::size_t>(b), flags[type][b]);
        }
        tables.Add("BelongTypeInfo.zrn", row);
    }
}

void BuildWeaponTitlesAndViews(DemoTables& tables) {
    struct Title {
        std::uint16_t m_usMobId;
        std::uint8_t m_ucLevel;
        const char* m_pcName;
        std::uint32_t m_uiThreshold;
    };
    const Title titles[] = {{1, 0, "SlimeHunter", 10},
                            {1, 1, "SlimeSlayer", 50},
                            {1, 2, "SlimeBane", 100},
                            {2, 0, "WolfHunter", 20},
                            {2, 1, "WolfSlayer", 80}};
    for (const Title& t : titles) {
        ZrnRowBuilder row = tables.NewRow("WeaponTitleData.zrn");
        row.U16(0, t.m_usMobId).U8(2, t.m_ucLevel).Text(3, 32, t.m_pcName).U32(35, t.m_uiThreshold);
        tables.Add("WeaponTitleData.zrn", row);
    }
    // Sub items: the weapon's at the back, the armour's on both shoulders.
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucFlag;
        std::uint32_t m_uiPositionKind;
    } dummies[] = {{"DemoWeapon", 0, 7}, {"DemoArmor", 1, 11}, {"DemoArmor", 0, 11}};
    for (const auto& d : dummies) {
        ZrnRowBuilder row = tables.NewRow("ItemViewDummy.zrn");
        row.Text(0, 32, d.m_pcName)
            .U8(32, d.m_ucFlag)
            .U32(33, d.m_uiPositionKind)
            .Text(37, 32, "Dummy01")
            .Text(69, 32, "-");
        tables.Add("ItemViewDummy.zrn", row);
    }
}

void BuildRecipesAndMixes(DemoTables& tables) {
    ZrnRowBuilder recipe = tables.NewRow("Produce.zrn");
    recipe.U16(0, 1).Text(2, 32, "DemoRecipe");
    for (int k = 0; k < 8; ++k) {
        recipe.Text(134 + 36 * static_cast<std::size_t>(k), 36, k == 0 ? "DemoWordLot" : "-");
    }
    recipe.U32(422, 1);
    tables.Add("Produce.zrn", recipe);
    // The alchemy trade's recipes (mastery kind 1), by the mastery they ask: healing tonics
    // from two ore lumps, mana tonics from two ore lumps and a herb, warp dust (grade 2,
    // out of reach of a beginner). A material: its name, then the count it takes.
    const struct {
        std::uint16_t m_usId;
        const char* m_pcName;
        const char* m_pcProduct;
        std::uint32_t m_uiMastery;
        std::pair<const char*, std::uint32_t> m_akMaterials[2];
    } recipes[] = {
        {kDemoBrewRecipe, "DemoPotionBrew", "DemoHealTonic", 0, {{kDemoOreLumpName, 2}, {"-", 0}}},
        {kDemoManaBrewRecipe, "DemoManaBrew", "DemoManaTonic", 1000, {{kDemoOreLumpName, 2}, {"DemoHerb", 1}}},
        {kDemoWarpBrewRecipe, "DemoWarpBrew", "DemoWarpDust", 12000, {{kDemoOreLumpName, 5}, {"-", 0}}},
    };
    for (const auto& r : recipes) {
        ZrnRowBuilder row = tables.NewRow("Produce.zrn");
        // A recipe's index name starts "Recipe_": its skill's tooltip shows the mastery asked.
        row.U16(0, r.m_usId).Text(2, 32, std::string("Recipe_") + r.m_pcName).Text(98, 32, r.m_pcProduct);
        for (int k = 0; k < 8; ++k) {
            const std::size_t at = 134 + 36 * static_cast<std::size_t>(k);
            row.Text(at, 32, k < 2 ? r.m_akMaterials[k].first : "-");
            if (k < 2) {
                row.U32(at + 32, r.m_akMaterials[k].second);
            }
        }
        row.U32(422, 1).U32(434, r.m_uiMastery);
        tables.Add("Produce.zrn", row);
    }
    // The trades the choice window offers, with their mastery kinds.
    const struct {
        std::uint16_t m_usId;
        const char* m_pcName;
        std::uint32_t m_uiKind;
    } trades[] = {{29100, "채집", 0}, {29101, "연금술", 1}, {29102, "대장장이", 2}, {29104, "재봉", 4}, {29105, "목공", 5}};
    for (const auto& t : trades) {
        ZrnRowBuilder row = tables.NewRow("ProduceView.zrn");
        row.U16(0, t.m_usId).Text(34, 32, DemoText(t.m_pcName)).U32(134, t.m_uiKind);
        tables.Add("ProduceView.zrn", row);
    }
    const char* mixes[][2] = {{"DemoWeapon", "DemoEnchant"}, {"DemoArmor", "DemoEnchant"}};
    for (const auto& mix : mixes) {
        ZrnRowBuilder row = tables.NewRow("ItemMix.zrn");
        row.Text(0, 32, mix[0]).Text(32, 32, mix[1]);
        tables.Add("ItemMix.zrn", row);
    }
}

// The ore vein's gathering row, and the texts of gathering, production and item use.
void BuildGatheringAndUseTexts(DemoTables& tables) {
    ZrnRowBuilder gather = tables.NewRow("Gather.zrn");
    gather.U16(0, kDemoGatherSkill)
        .U32(34, kDemoOreGatherKind)
        .Text(38, 32, kDemoPickName)
        .Text(134, 32, kDemoOreLumpName)
        .U32(166, kDemoGatherMs);
    tables.Add("Gather.zrn", gather);
    const struct {
        const char* m_pcFile;
        std::uint32_t m_uiId;
        const char* m_pcText;
    } texts[] = {
        {"TextData.zrn", 0x6C92597B, "채집할 수 없습니다."},
        {"TextData.zrn", 0xFF3B7E8D, "채집 도구가 없습니다."},
        {"TextData.zrn", 0xBFF72827, "채집 도구를 꺼낼 수 없습니다."},
        {"TextData.zrn", 0x0B312958, "지금은 생산할 수 없습니다."},
        {"TextData.zrn", 0xCEF24328, "생산에 실패했습니다."},
        {"TextData.zrn", 0xD8FAF1F6, "생산"},
        {"TextData.zrn", 0x85F7D6D1, "아직 사용할 수 없습니다."},
        {"TextData.zrn", 0xDCEED50E, "%s을(를) 사용하시겠습니까?"},
        {"TextData.zrn", 0x093F290E, "착용 중인 %s와(과) 같은 아이템입니다. 사용하시겠습니까?"},
        {"TextData.zrn", 0xC20BE2ED, "%s %d개를 얻었습니다."},
        {"TextData.zrn", 0xC10BE2ED, "%s을(를) 얻었습니다."},
    };
    for (const auto& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

// The sword's upgrade table, the guard set of armour and boots with its two-piece effect.
void BuildTooltipTables(DemoTables& tables) {
    ZrnRowBuilder upgrade = tables.NewRow("UpgradeInfo.zrn");
    upgrade.U16(0, kDemoUpgradeTable).U32(34, 1);
    for (std::size_t level = 1; level <= 12; ++level) {
        upgrade.U16(36 + 2 * level, static_cast<std::uint16_t>(2 * level));
    }
    tables.Add("UpgradeInfo.zrn", upgrade);
    ZrnRowBuilder set = tables.NewRow("SetItemName.zrn");
    set.Text(0, 32, kDemoSetName).Text(32, 64, DemoText("수호자 세트"));
    tables.Add("SetItemName.zrn", set);
    ZrnRowBuilder effect = tables.NewRow("SetEffect.zrn");
    effect.Text(0, 32, kDemoSetName).U8(32, 2).U16(33, 1);
    tables.Add("SetEffect.zrn", effect);
    ZrnRowBuilder desc = tables.NewRow("ItemActionEffectDesc.zrn");
    desc.U16(0, 1).U8(2, 0).Text(3, 97, DemoText("방어력 +10"));
    tables.Add("ItemActionEffectDesc.zrn", desc);
    const struct {
        std::uint16_t m_usGem;
        std::uint16_t m_usDesc;
        std::uint8_t m_ucLevels;
        const char* m_pcText;
    } gems[] = {{kDemoRubyGemId, 2, 1, "공격력 +5"}, {kDemoOnyxGemId, 3, 0, "방어력 +3"}};
    for (const auto& gem : gems) {
        ZrnRowBuilder record = tables.NewRow("ActionEffectItem.zrn");
        record.U16(0, gem.m_usGem).U16(2, gem.m_usDesc).U8(4, gem.m_ucLevels);
        tables.Add("ActionEffectItem.zrn", record);
        ZrnRowBuilder text = tables.NewRow("ItemActionEffectDesc.zrn");
        text.U16(0, gem.m_usDesc).U8(2, 0).Text(3, 97, DemoText(gem.m_pcText));
        tables.Add("ItemActionEffectDesc.zrn", text);
    }
}

} // namespace

void BuildDemoItems(DemoTables& tables, const DemoDataOptions& options) {
    BuildItemRows(tables, options);
    BuildTooltipTables(tables);
    BuildChargedAndHouse(tables);
    BuildItemActions(tables);
    BuildRights(tables);
    BuildWeaponTitlesAndViews(tables);
    BuildRecipesAndMixes(tables);
    BuildGatheringAndUseTexts(tables);
}
