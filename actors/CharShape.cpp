#include "actors/CharShape.h"

#include "data/ItemInfoTab.h"

#include <cstring>

void CharShape::SetAppearanceBytes(const std::uint8_t* bytes) {
    if (!bytes) {
        return;
    }
    std::memcpy(m_aucAppearance.data(), bytes, m_aucAppearance.size());
    m_ucClassId = static_cast<std::uint8_t>(bytes[0] >> 2 & 0x1F);
    m_ucGender = static_cast<std::uint8_t>(bytes[0] >> 7 & 1);
    m_ucHairId = bytes[1];
    m_ucHairColor = bytes[2];
    m_ucFaceId = bytes[3];
    m_usMobId = 0xFFFF;
}

void CharShape::SetShapeRecord(const std::uint8_t* record) {
    if (!record) {
        ResetShapeRecord();
        return;
    }
    std::memcpy(m_aucRecord.data(), record, kRecordSize);
}

void CharShape::ResetShapeRecord() {
    m_aucRecord.fill(0);
    for (int i = 0; i < kPositionCount; ++i) {
        m_aucRecord[2 * i] = 0xFF;
        m_aucRecord[2 * i + 1] = 0xFF;
    }
}

std::uint16_t CharShape::GetItemId(int position) const {
    if (position < 0 || position >= kPositionCount) {
        return 0xFFFF;
    }
    return static_cast<std::uint16_t>(m_aucRecord[2 * position] |
                                      m_aucRecord[2 * position + 1] << 8);
}

std::int32_t CharShape::GetWeaponKind() const {
    const bool plain = GetItemId(POS_OFFHAND_OVERLAY) == 0xFFFF &&
                       GetItemId(POS_WEAPON_OVERLAY) == 0xFFFF;
    const ItemInfo weapon = GetItemInfo(GetItemId(plain ? POS_WEAPON : POS_WEAPON_OVERLAY));
    if (!weapon) {
        const ItemInfo shield =
            GetItemInfo(GetItemId(plain ? POS_SHIELD : POS_OFFHAND_OVERLAY));
        return shield && shield.GetWeaponKind() == 2 ? 30 : 0;
    }
    const std::uint32_t w = weapon.GetWeaponKind();
    const bool twoHanded = weapon.GetWeaponStyle() != 0;
    if (!twoHanded && (w == 1 || (w >= 4 && w <= 9) || w == 13)) {
        return 10;
    }
    if (twoHanded && (w == 1 || (w >= 5 && w <= 9) || w == 13 || w == 17 || w == 19 || w == 21)) {
        return 20;
    }
    if (w == 10) {
        return 40;
    }
    if (w == 3 || w == 11) {
        return 60;
    }
    if (twoHanded && w == 4) {
        return 70;
    }
    if (twoHanded && w == 16) {
        return 80;
    }
    return w == 18 ? 90 : 0;
}
