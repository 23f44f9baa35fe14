// The item container's checks of the worn weapon and costume pieces, and the weapon
// licence kill counter.

#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/WeaponTitleTable.h"

namespace {

constexpr std::uint8_t kWeaponClass = 5;
constexpr std::uint8_t kShieldClass = 7;
constexpr std::uint8_t kCostumeWeaponClass = 26;
constexpr std::uint8_t kCostumeShieldClass = 37;
constexpr std::uint8_t kRidingClass = 23;

// Accepts null, so an empty equipment slot can be passed straight in and counts as no match.
bool IsOfClass(const Item* item, std::uint8_t itemClass) {
    return item && item->GetItemClass() == itemClass;
}

} // namespace

Item* ItemContainer::WornWeapon() const {
    // The class is checked as well as the slot, so a shield or other item in slot 12 does not hide
    // a weapon in slot 10.
    if (IsOfClass(m_aspEquipment[kSecondWeaponSlot], kWeaponClass)) {
        return m_aspEquipment[kSecondWeaponSlot];
    }
    if (IsOfClass(m_aspEquipment[kWeaponSlot], kWeaponClass)) {
        return m_aspEquipment[kWeaponSlot];
    }
    return nullptr;
}

Item* ItemContainer::GetEquippedWeapon() const {
    return WornWeapon();
}

Item* ItemContainer::GetEquippedCostumeWeapon() const {
    // Slot 13 takes precedence over slot 11, in the same way as WornWeapon prefers 12 to 10.
    if (IsOfClass(m_aspEquipment[kSecondCostumeWeaponSlot], kCostumeWeaponClass)) {
        return m_aspEquipment[kSecondCostumeWeaponSlot];
    }
    if (IsOfClass(m_aspEquipment[kCostumeWeaponSlot], kCostumeWeaponClass)) {
        return m_aspEquipment[kCostumeWeaponSlot];
    }
    return nullptr;
}

Item* ItemContainer::GetEquippedCostumeShield() const {
    Item* item = m_aspEquipment[kCostumeShieldSlot];
    return IsOfClass(item, kCostumeShieldClass) ? item : nullptr;
}

std::uint16_t ItemContainer::GetRideItemId() const {
    // No cell is set aside for rides: the first worn riding item is the one ridden.
    for (const NiPointer<Item>& item : m_aspEquipment) {
        if (IsOfClass(item, kRidingClass)) {
            return item->GetItemId();
        }
    }
    return 0;
}

std::uint32_t ItemContainer::GetEquippedWeaponKind() const {
    const Item* weapon = WornWeapon();
    return weapon ? weapon->GetInfo().GetWeaponKind() : 0;
}

bool ItemContainer::EquippedWeaponMatches(std::uint32_t code) const {
    const Item* weapon = WornWeapon();
    // With no weapon the row is empty and kind and style both fall back to 0. As 0 is also a style
    // that code 0 accepts, the test for an empty row has to come before the switch.
    const ItemInfo row = weapon ? weapon->GetInfo() : ItemInfo();
    const std::uint32_t w = row ? row.GetWeaponKind() : 0;
    const std::uint8_t s = row ? row.GetWeaponStyle() : 0;
    // Comes before every code, so a weapon of kind 16 fails even codes 2 and 6, which otherwise
    // accept anything.
    if (row && w == 16) {
        return false;
    }
    // The only code that asks for a shield. It looks at slot 10 alone and is decided before the
    // empty row test, so it can hold with no weapon worn.
    if (code == 7) {
        return IsOfClass(m_aspEquipment[kWeaponSlot], kShieldClass);
    }
    if (!row) {
        return code == 2 || code == 6;
    }
    switch (code) {
    case 0:
        return s == 0;
    case 1:
        return s == 1;
    case 2:
    case 6:
        return true;
    case 3:
        // A broad group: style 0 or 1, or one of the listed kinds. A weapon of kind 13 and style 4
        // passes here and for code 4, but fails code 5.
        return s == 0 || s == 1 || w == 2 || w == 3 || w == 5 || w == 10 || w == 11 || w == 13 ||
               w == 17 || w == 18 || w == 19;
    // Codes 4, 5 and 8 to 14 each ask for one exact kind, and the code is not the kind's number:
    // code 8 wants kind 2 and code 12 wants kind 18.
    case 4:
        return w == 13;
    case 5:
        return w == 5;
    case 8:
        return w == 2;
    case 9:
        return w == 10;
    case 10:
        return w == 3;
    case 11:
        return w == 11;
    case 12:
        return w == 18;
    case 13:
        return w == 17;
    case 14:
        return w == 19;
    default:
        return false;
    }
}

bool ItemContainer::CanEquipBesideCostume(const ItemInfo& row) const {
    if (!row) {
        // Without a row there is no class to judge by.
        return false;
    }
    // Null when neither costume weapon slot holds one, in which case weapons and shields are not
    // restricted.
    const Item* costume = GetEquippedCostumeWeapon();
    const ItemInfo costumeRow = costume ? costume->GetInfo() : ItemInfo();
    switch (row.GetItemClass()) {
    case kWeaponClass:
        // A weapon must share both kind and style with the worn costume weapon.
        return !costume || (costumeRow.GetWeaponKind() == row.GetWeaponKind() &&
                            costumeRow.GetWeaponStyle() == row.GetWeaponStyle());
    case kShieldClass:
        // A shield is compared by style only, as its kind would not match that of a weapon.
        return !costume || costumeRow.GetWeaponStyle() == row.GetWeaponStyle();
    case kCostumeWeaponClass:
        // The reverse check: the new costume weapon is held against what is really worn in slots
        // 10 and 12. An empty slot sets no condition, and one mismatch refuses.
        for (std::uint32_t slot : {kWeaponSlot, kSecondWeaponSlot}) {
            const Item* held = m_aspEquipment[slot];
            if (!held) {
                continue;
            }
            // Kind is compared only with a weapon. A shield in slot 10 has to agree in style
            // alone, by the test that follows.
            if (held->GetItemClass() == kWeaponClass &&
                held->GetInfo().GetWeaponKind() != row.GetWeaponKind()) {
                return false;
            }
            if (held->GetInfo().GetWeaponStyle() != row.GetWeaponStyle()) {
                return false;
            }
        }
        return true;
    case kCostumeShieldClass: {
        const Item* slot10 = m_aspEquipment[kWeaponSlot];
        // Slot 10 may be empty or hold a shield; a weapon there rules out a costume shield.
        if (slot10 && slot10->GetItemClass() != kShieldClass) {
            return false;
        }
        const Item* slot12 = m_aspEquipment[kSecondWeaponSlot];
        // The styles of the slot 12 item and of the worn costume weapon must both agree with the
        // new piece.
        if (slot12 && slot12->GetInfo().GetWeaponStyle() != row.GetWeaponStyle()) {
            return false;
        }
        return !costume || costumeRow.GetWeaponStyle() == row.GetWeaponStyle();
    }
    default:
        return true;
    }
}

void ItemContainer::CountWeaponLicenceKill(std::uint16_t mobId) {
    Item* worn = WornWeapon();
    if (!worn) {
        return;
    }
    // The cast relies on WornWeapon returning class 5 only, the class that ItemFactory builds as
    // ItemWeapon.
    auto* weapon = static_cast<ItemWeapon*>(worn);
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        // The loop goes on after a match, so each licence of this mob on the weapon gets the kill.
        if (weapon->GetLicenceMobId(i) != mobId) {
            continue;
        }
        const std::uint32_t count = weapon->GetLicenceKillCount(i);
        int level = 0;
        const DataRow row = WeaponTitleTable::Instance().FindLevelRow(mobId, count, level);
        // Without a title row nothing is counted. If the row found has a threshold of 100, a count
        // of 99 becomes 100 and a count of 100 stays.
        if (row && count < WeaponTitleTable::GetThreshold(row)) {
            weapon->SetLicenceKillCount(i, count + 1);
        }
    }
}
