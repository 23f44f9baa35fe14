/*
 * Implements the packed expiry word, the bounded view of option blocks and the base behaviour of
 * items. An Item looks up its info rows once, at construction, and afterwards reads its fields
 * from the record bytes on demand. The attribute helpers at the end assemble values byte by byte,
 * so they need no alignment.
 */
#include "data/Item.h"

#include <cstdio>

#include <cstring>

// For example, 0x3C61E318 gives 2024-03-15 12:30. Fields are not range-checked, and 0 decodes to
// month 0 and day 0.
ItemExpiryTime ItemExpiryTime::Decode(std::uint32_t value) {
    ItemExpiryTime time;
    time.m_iYear = static_cast<int>(value & 0xFF) + 2000;
    time.m_iMonth = static_cast<int>(value >> 8 & 0x1F);
    time.m_iDay = static_cast<int>(value >> 13 & 0x3F);
    time.m_iHour = static_cast<int>(value >> 19 & 0x3F);
    time.m_iMinute = static_cast<int>(value >> 25 & 0x7F);
    return time;
}

// Each part is masked to its field, so only years 2000 to 2255 survive a round trip.
std::uint32_t ItemExpiryTime::Encode(int year, int month, int day, int hour, int minute) {
    return (static_cast<std::uint32_t>(year - 2000) & 0xFF) |
           (static_cast<std::uint32_t>(month) & 0x1F) << 8 |
           (static_cast<std::uint32_t>(day) & 0x3F) << 13 |
           (static_cast<std::uint32_t>(hour) & 0x3F) << 19 |
           (static_cast<std::uint32_t>(minute) & 0x7F) << 25;
}

std::string FormatItemExpiryTime(std::uint32_t value) {
    const ItemExpiryTime time = ItemExpiryTime::Decode(value);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", time.m_iYear, time.m_iMonth,
                  time.m_iDay, time.m_iHour, time.m_iMinute);
    return text;
}

int ItemOptionBlock::GetCount() const {
    // A head of 7 means three entries with the flag set; 0xFF announces 127 and is cut to 8.
    const int count = GetHead() >> 1;
    return count < kMaxEntries ? count : kMaxEntries;
}

std::uint8_t ItemOptionBlock::GetKind(int i) const {
    // A null block counts zero entries, so this test also prevents reading through a null head.
    if (i < 0 || i >= GetCount()) {
        return 0;
    }
    return m_pucHead[1 + kEntrySize * static_cast<std::size_t>(i)];
}

std::uint16_t ItemOptionBlock::GetValue(int i) const {
    if (i < 0 || i >= GetCount()) {
        return 0;
    }
    // Entry 2 has its kind at byte 7 and its value at bytes 8 and 9.
    return ReadItemU16(m_pucHead + 2 + kEntrySize * static_cast<std::size_t>(i));
}

Item::Item(const ItemRecord& record)
    : m_kRecord(record), m_kInfo(GetItemInfo(record.GetItemId())),
      m_kViewInfo(GetItemViewInfo(record.GetItemId())) {}

void Item::SetCount(std::uint8_t) {}

std::uint32_t Item::GetMaxStack() const {
    return m_kInfo.GetMaxStack();
}

bool Item::IsSameKind(const Item* other) const {
    if (!other || !m_kInfo || !other->m_kInfo) {
        return false;
    }
    // Higher type bits are ignored: 0x0105 and 0x0205 compare equal.
    return GetItemId() == other->GetItemId() &&
           (m_kInfo.GetItemType() & 0xFF) == (other->m_kInfo.GetItemType() & 0xFF);
}

std::uint32_t Item::GetBelongState(const Item* item) {
    if (!item) {
        return 0;
    }
    // Offsets count from the attributes, so attribute 3 begins at record byte 5.
    switch (item->GetItemClass()) {
    case 5:
    case 6:
    case 7:
    case 8:
        return item->AttrU32(3);
    case 4:
    case 10:
        return item->AttrU32(4);
    case 23:
        return item->AttrU32(8);
    default:
        return 0;
    }
}

std::optional<std::uint32_t> Item::ReadExpiryTime() const {
    const std::uint8_t* field = GetExpiryTime();
    // No field is kept distinct from a stored 0, which means no time limit.
    if (!field) {
        return std::nullopt;
    }
    return ReadItemU32(field);
}

float Item::AttrF32(std::size_t offset) const {
    const std::uint32_t bits = AttrU32(offset);
    float value;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void Item::SetAttrU16(std::size_t offset, std::uint16_t value) {
    std::uint8_t* p = Attribute(offset);
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// The low byte goes first, matching AttrU32. The last offset that fits is 97, covering attribute
// bytes 97 to 100.
void Item::SetAttrU32(std::size_t offset, std::uint32_t value) {
    std::uint8_t* p = Attribute(offset);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
