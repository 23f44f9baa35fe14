/*
 * Holds the login data, the character list and the played character's records in one shared
 * object, mostly as raw bytes read and written at fixed offsets. Only the first m_iCharSlotCount
 * list entries count, and a character is identified by the slot number inside its record, not by
 * its array position. The selection is such a number too, looked up again on each request. Setters
 * fed from messages check the byte count before copying.
 */
#include "data/AccountCharData.h"

#include "data/DataServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kAccountNameLength = 256;
constexpr std::size_t kPasswordLength = 16;
constexpr std::size_t kCharNameSize = 20;

} // namespace

std::uint16_t CharSlotInfo::GetEquipmentViewId(int i) const {
    // The bounds check keeps the read inside the twenty ids: slot 2 reads offset 52 and slot 19,
    // the last, offset 86.
    if (i < 0 || i >= kEquipmentViewSlots) {
        return 0xFFFF;
    }
    return U16(48 + 2 * static_cast<std::size_t>(i));
}

AccountCharData& AccountCharData::Instance() {
    static AccountCharData data;
    return data;
}

AccountCharData::AccountCharData() {
    SetCharName("Tester");
    SetMapName("Rou");
    SetMapPosition(3550, 3634);
    SetClass(1);
}

void AccountCharData::SetAccountName(std::string_view name) {
    m_kAccountName.assign(name.substr(0, kAccountNameLength));
}

void AccountCharData::SetPassword(std::string_view password) {
    m_kPassword.assign(password.substr(0, kPasswordLength));
}

bool AccountCharData::SetLoginBlock(const std::uint8_t* block, std::size_t size) {
    // A longer block is accepted, but only its first 64 bytes are copied.
    if (!block || size < static_cast<std::size_t>(kLoginBlockSize)) {
        return false;
    }
    std::memcpy(m_aucLoginBlock, block, kLoginBlockSize);
    return true;
}

void AccountCharData::SetCharSlots(const std::uint8_t* records, std::size_t size, int count) {
    // A partial record at the end is dropped: 300 bytes hold two whole records, so a count of 5
    // keeps 2. Null records or a negative count leave the list empty.
    const std::size_t whole = records ? size / CharSlotInfo::kSize : 0;
    const int kept =
        std::clamp(count, 0, static_cast<int>(std::min<std::size_t>(whole, kMaxCharSlots)));
    for (int i = 0; i < kept; ++i) {
        m_akCharSlots[i].Assign(records + CharSlotInfo::kSize * static_cast<std::size_t>(i),
                                CharSlotInfo::kSize);
    }
    m_iCharSlotCount = kept;
}

bool AccountCharData::AddCharSlot(const CharSlotInfo& record) {
    if (m_iCharSlotCount >= kMaxCharSlots) {
        return false;
    }
    m_akCharSlots[m_iCharSlotCount++] = record;
    return true;
}

void AccountCharData::RemoveCharSlot(std::uint8_t slotNumber) {
    for (int i = 0; i < m_iCharSlotCount; ++i) {
        if (m_akCharSlots[i].GetSlotNumber() == slotNumber) {
            // Closing the gap keeps the list order. A pointer obtained earlier from FindCharSlot
            // may afterwards show a different character, so look it up again after a removal.
            for (int j = i + 1; j < m_iCharSlotCount; ++j) {
                m_akCharSlots[j - 1] = m_akCharSlots[j];
            }
            --m_iCharSlotCount;
            return;
        }
    }
}

const CharSlotInfo* AccountCharData::GetCharSlotByIndex(int index) const {
    return index >= 0 && index < m_iCharSlotCount ? &m_akCharSlots[index] : nullptr;
}

CharSlotInfo* AccountCharData::FindCharSlot(std::uint8_t slotNumber) {
    for (int i = 0; i < m_iCharSlotCount; ++i) {
        if (m_akCharSlots[i].GetSlotNumber() == slotNumber) {
            return &m_akCharSlots[i];
        }
    }
    return nullptr;
}

CharSlotInfo* AccountCharData::FindCharSlotByName(std::string_view name) {
    // A longer name would overrun the padded buffer. A name of exactly 20 bytes fits and has no
    // terminating zero.
    if (name.size() > kCharNameSize) {
        return nullptr;
    }
    std::uint8_t padded[kCharNameSize] = {};
    std::memcpy(padded, name.data(), name.size());
    for (int i = 0; i < m_iCharSlotCount; ++i) {
        // The whole field is compared, padding included, so "Tom" matches only when 17 zero bytes
        // follow it.
        if (std::memcmp(m_akCharSlots[i].Bytes() + 4, padded, kCharNameSize) == 0) {
            return &m_akCharSlots[i];
        }
    }
    return nullptr;
}

int AccountCharData::GetFreeSlotNumber() const {
    for (int slot = 0; slot < kMaxCharSlots; ++slot) {
        bool held = false;
        // Records needn't be in slot order, so each candidate number is checked against the list.
        // With 0, 1 and 3 held the result is 2.
        for (int i = 0; i < m_iCharSlotCount && !held; ++i) {
            held = m_akCharSlots[i].GetSlotNumber() == slot;
        }
        if (!held) {
            return slot;
        }
    }
    return -1;
}

CharSlotInfo* AccountCharData::GetSelectedChar() {
    // Removing a record leaves the selection as it was, so this also returns null when the
    // selected number is no longer in the list.
    return m_ucSelectedSlot == kNoSlot ? nullptr : FindCharSlot(m_ucSelectedSlot);
}

void AccountCharData::SetSlotFlagByte(std::uint8_t slotNumber) {
    CharSlotInfo* record = FindCharSlot(slotNumber);
    if (record) {
        record->SetU8(41, 6);
    }
}

bool AccountCharData::TestSlotFlagByte(const CharSlotInfo* record) {
    // A null record counts as false, the same answer as a flag byte of 99.
    return record && record->GetFlagByte() != 99;
}

bool AccountCharData::SetMyCharInfo(const std::uint8_t* record, std::size_t size) {
    return m_kBase.Assign(record, size);
}

bool AccountCharData::SetShape(const std::uint8_t* shape, std::size_t size) {
    if (!shape || size < sizeof(m_aucShape)) {
        return false;
    }
    std::memcpy(m_aucShape, shape, sizeof(m_aucShape));
    return true;
}

bool AccountCharData::SetExtraRecords(const std::uint8_t* body, std::size_t size) {
    constexpr std::size_t kHeaderSize = 6;
    if (!body || size < kHeaderSize) {
        return false;
    }
    // The count is little-endian: bytes 0x2C 0x01 announce 300 records, which the limit below cuts
    // to 50.
    const std::size_t announced = static_cast<std::size_t>(body[4] | body[5] << 8);
    // Only complete records count: a body of 106 bytes has 100 after the header, which is two
    // records with 28 bytes left over.
    const std::size_t whole = (size - kHeaderSize) / kExtraRecordSize;
    const std::size_t count =
        std::min({announced, whole, static_cast<std::size_t>(kMaxExtraRecords)});
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(m_aucExtraRecords[i], body + kHeaderSize + kExtraRecordSize * i,
                    kExtraRecordSize);
    }
    m_iExtraRecordCount = static_cast<int>(count);
    return true;
}

const std::uint8_t* AccountCharData::GetExtraRecord(int index) const {
    return index >= 0 && index < m_iExtraRecordCount ? m_aucExtraRecords[index] : nullptr;
}

void AccountCharData::SetCoin(std::uint32_t low, std::uint32_t high) {
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 5 give 4294967301.
    m_ulCoin = static_cast<std::uint64_t>(high) << 32 | low;
}

void AccountCharData::SetGBCoin(std::uint32_t low, std::uint32_t high) {
    m_ulGBCoin = static_cast<std::uint64_t>(high) << 32 | low;
}

void AccountCharData::AddExp(std::uint32_t amount) {
    SetExp(GetExp() + amount);
}

void AccountCharData::SubtractExp(std::uint32_t amount) {
    const std::uint64_t exp = GetExp();
    // The comparison prevents unsigned wrap-around: taking 150 from 100 gives 0 rather than a huge
    // number.
    SetExp(exp > amount ? exp - amount : 0);
}

void AccountCharData::SetHP(std::uint32_t value) {
    // The new HP is stored first, so a guide hook that reads GetHP sees the current value.
    m_kBase.SetU32(42, value);
    // Doubles keep the exact half of an odd maximum: with 101, an HP of 50 triggers the guide and
    // 51 doesn't. The test runs on each call, not just when the HP crosses the half, and a maximum
    // of 0 never triggers it.
    if (static_cast<double>(value) < static_cast<double>(GetMaxHP()) * 0.5) {
        const DataServices& services = GetDataServices();
        if (services.m_kShowPlayGuideStep) {
            services.m_kShowPlayGuideStep(kLowHpPlayGuideEntry);
        }
    }
}

void AccountCharData::SetMapPosition(std::int32_t x, std::int32_t y) {
    m_kBase.SetU32(78, static_cast<std::uint32_t>(x));
    m_kBase.SetU32(82, static_cast<std::uint32_t>(y));
}

void AccountCharData::SetClass(std::uint8_t jobClass) {
    // Mask 0x7C clears bits 2-6 alone, so the gender in bit 7 survives. Class 1 is stored as 0x04,
    // and a class above 31 loses its upper bits.
    m_aucShape[0] = static_cast<std::uint8_t>((m_aucShape[0] & ~0x7C) | (jobClass & 0x1F) << 2);
}

void AccountCharData::SetGender(std::uint8_t gender) {
    // Only the lowest bit of the argument is used, and 0x7F preserves the class: gender 1 turns
    // 0x04 into 0x84.
    m_aucShape[0] = static_cast<std::uint8_t>((m_aucShape[0] & 0x7F) | (gender & 1) << 7);
}
