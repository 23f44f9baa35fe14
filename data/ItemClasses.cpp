/*
 * Reads and writes item fields at fixed offsets in the attribute bytes, and looks up a costume's
 * maximum durability. Indexes are checked before an offset is formed, so one out of range gets a
 * neutral value or changes nothing.
 */
#include "data/ItemClasses.h"

#include "data/ChargedEffectTable.h"

// The stored count can exceed 3, hence the second test: i = 3 would read offset 48 + 9 + 2 = 59,
// where the expiry time starts.
std::uint8_t ItemWeapon::GetSocketValue(std::uint8_t i) const {
    if (i >= GetSocketCount() || i >= kSocketCount) {
        return 0;
    }
    return AttrU8(48 + 3 * static_cast<std::size_t>(i) + 2);
}

void ItemWeapon::SetSocketValue(std::uint8_t i, std::uint8_t value) {
    if (i >= GetSocketCount() || i >= kSocketCount) {
        return;
    }
    SetAttrU8(48 + 3 * static_cast<std::size_t>(i) + 2, value);
}

std::uint16_t ItemWeapon::GetSocketGemId(int i) const {
    if (i < 0 || i >= kSocketCount) {
        return kNoItemId;
    }
    return AttrU16(48 + 3 * static_cast<std::size_t>(i));
}

std::uint16_t ItemWeapon::GetLicenceMobId(int i) const {
    if (i < 0 || i >= kLicenceCount) {
        return kNoLicence;
    }
    return AttrU16(LicenceOffset(i));
}

std::uint32_t ItemWeapon::GetLicenceCounter(int i) const {
    if (i < 0 || i >= kLicenceCount) {
        return 0;
    }
    return AttrU32(LicenceOffset(i) + 2);
}

void ItemWeapon::SetLicenceKillCount(int i, std::uint32_t count) {
    if (i < 0 || i >= kLicenceCount) {
        return;
    }
    // Both parts are masked, so a count above 28 bits cannot spill into bits 28-31: 0x30000005
    // with count 9 becomes 0x30000009.
    const std::uint32_t kept = GetLicenceCounter(i) & ~kLicenceCountMask;
    SetAttrU32(LicenceOffset(i) + 2, kept | (count & kLicenceCountMask));
}

void ItemWeapon::SetLicenceMobId(int i, std::uint16_t mobId) {
    if (i < 0 || i >= kLicenceCount) {
        return;
    }
    SetAttrU16(LicenceOffset(i), mobId);
}

std::string_view ItemWeapon::GetMakerName() const {
    constexpr std::size_t kOffset = 27;
    constexpr std::size_t kFieldSize = 21;
    const char* start = reinterpret_cast<const char*>(Attribute(kOffset));
    std::size_t length = 0;
    // The view points into the item's own bytes; without a terminator it ends after 21, just
    // before the sockets at 48.
    while (length < kFieldSize && start[length] != 0) {
        ++length;
    }
    return {start, length};
}

int ItemBind::GetEntryCount() const {
    const int count = AttrU8(0);
    return count < kMaxEntries ? count : kMaxEntries;
}

const std::uint8_t* ItemBind::GetEntry(int i) const {
    if (i < 0 || i >= GetEntryCount()) {
        return nullptr;
    }
    return Attribute(1 + kEntrySize * static_cast<std::size_t>(i));
}

// Four bits reach 15, so 13 to 15 are cut to 12.
int ItemChest::GetEntryCount() const {
    const int count = AttrU8(0) & 0x0F;
    return count < kMaxEntries ? count : kMaxEntries;
}

const std::uint8_t* ItemChest::GetEntry(int i) const {
    if (i < 0 || i >= GetEntryCount()) {
        return nullptr;
    }
    return Attribute(1 + kEntrySize * static_cast<std::size_t>(i));
}

template <std::uint8_t Class> void ItemCostume<Class>::InitMaxDurability() {
    // Cleared first so that a failed lookup leaves 0, not an earlier maximum.
    m_uiMaxDurability = 0;
    if (!this->m_kInfo) {
        return;
    }
    const ChargedEffectInfo row = FindChargedEffectByName(this->m_kInfo.GetIndexName());
    if (row && row.GetEffectKind() == ChargedEffectInfo::kCostumeDurabilityKind) {
        m_uiMaxDurability = row.GetValue16();
    }
}

// The template's body is visible only here, so each class number in use needs its own line.
template class ItemCostume<26>;
template class ItemCostume<37>;
