/*
 * Keeps one partner record apart from a packed array of members and applies server updates to them
 * by name. Update, Remove and Find test the partner first, so a name held by both reaches the
 * partner. Rename and the mark, stamp and status setters go through Find and edit the record in
 * place. Load replaces the partner and feeds the members through AddOrUpdateMember, which keeps
 * the count within capacity.
 */
#include "data/HolyPromiseList.h"

#include "data/ByteFields.h"
#include "data/LoginStamp.h"
#include "data/WallClock.h"

HolyPromiseRecord HolyPromiseRecord::FromBytes(const std::uint8_t* bytes) {
    HolyPromiseRecord record;
    std::memcpy(record.m_aucBytes.data(), bytes, kSize);
    return record;
}

void HolyPromiseRecord::SetName(const CharName& name) {
    std::memcpy(m_aucBytes.data(), name.data(), name.size());
}

std::uint32_t HolyPromiseRecord::GetLoginStamp() const {
    return GetU32(m_aucBytes.data() + kStampOffset);
}

void HolyPromiseRecord::SetLoginStamp(std::uint32_t stamp) {
    PutU32(m_aucBytes.data() + kStampOffset, stamp);
}

HolyPromiseList::HolyPromiseList() {
    Reset();
}

// Only the name and stamp change; both status bytes keep their values. The calendar fields go in
// unadjusted, so 2024 is passed as 124 and March as 2.
void HolyPromiseList::ResetPartner() {
    m_kPartner.SetName(CharName{});
    std::tm local;
    LocalCalendar(WallClockNow(), local);
    m_kPartner.SetLoginStamp(PackLoginStamp(m_kPartner.GetLoginStamp(), local.tm_year, local.tm_mon,
                                            local.tm_mday, local.tm_hour));
}

void HolyPromiseList::Reset() {
    ResetPartner();
    m_uiCount = 0;
}

int HolyPromiseList::AddOrUpdateMember(const HolyPromiseRecord& record) {
    if (m_uiCount > kCapacity) {
        return 0;
    }
    const CharName name = record.GetName();
    // The search comes before the full check, so a list of twenty can still refresh a member it
    // holds.
    for (std::uint32_t i = 0; i < m_uiCount; ++i) {
        if (m_akMembers[i].HasName(name)) {
            m_akMembers[i] = record;
            return 2;
        }
    }
    if (m_uiCount == kCapacity) {
        return 0;
    }
    m_akMembers[m_uiCount++] = record;
    return 1;
}

int HolyPromiseList::Update(const HolyPromiseRecord& record) {
    if (IsPartner(record.GetName())) {
        m_kPartner = record;
        return 1;
    }
    return AddOrUpdateMember(record) ? 1 : 0;
}

int HolyPromiseList::Remove(const CharName& name) {
    if (IsPartner(name)) {
        ResetPartner();
        return 1;
    }
    for (std::uint32_t i = 0; i < m_uiCount; ++i) {
        if (m_akMembers[i].HasName(name)) {
            // Closing the gap keeps the order: removing index 1 of 4 moves members 2 and 3 to 1
            // and 2.
            for (std::uint32_t j = i; j + 1 < m_uiCount; ++j) {
                m_akMembers[j] = m_akMembers[j + 1];
            }
            --m_uiCount;
            return 1;
        }
    }
    return 0;
}

// `index` is written only on success. The pointer refers to a slot, so after a Remove it may show
// a different member.
HolyPromiseRecord* HolyPromiseList::Find(const CharName& name, std::int32_t& index) {
    if (IsPartner(name)) {
        index = kPartnerIndex;
        return &m_kPartner;
    }
    for (std::uint32_t i = 0; i < m_uiCount && i < kCapacity; ++i) {
        if (m_akMembers[i].HasName(name)) {
            index = static_cast<std::int32_t>(i);
            return &m_akMembers[i];
        }
    }
    return nullptr;
}

bool HolyPromiseList::Load(const std::uint8_t* message, std::size_t size) {
    constexpr std::size_t kFlagsOffset = HolyPromiseRecord::kSize;
    constexpr std::size_t kCountOffset = kFlagsOffset + 1;
    constexpr std::size_t kMembersOffset = kCountOffset + 2;
    const MessageReader reader(message, size);
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    // Everything is checked before the first change. Members start at byte 29, so two of them need
    // a message of at least 81 bytes.
    if (!reader.U8(kFlagsOffset, flags) || !reader.U16(kCountOffset, count) ||
        !reader.HasEntries(kMembersOffset, count, HolyPromiseRecord::kSize)) {
        return false;
    }
    m_kPartner = HolyPromiseRecord::FromBytes(reader.At(0, HolyPromiseRecord::kSize));
    // Without this bit the records merge into the present list.
    if (flags & 1) {
        m_uiCount = 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* bytes =
            reader.At(kMembersOffset + i * HolyPromiseRecord::kSize, HolyPromiseRecord::kSize);
        // Refusal means a new name met a full list; the remaining records are skipped, even those
        // with known names, and Load still reports success.
        if (!AddOrUpdateMember(HolyPromiseRecord::FromBytes(bytes))) {
            break;
        }
    }
    return true;
}

int HolyPromiseList::Rename(const CharName& from, const CharName& to) {
    std::int32_t index;
    HolyPromiseRecord* record = Find(from, index);
    if (!record) {
        return 0;
    }
    record->SetName(to);
    return 1;
}

int HolyPromiseList::SetMark(const CharName& name) {
    std::int32_t index;
    HolyPromiseRecord* record = Find(name, index);
    if (!record) {
        return 0;
    }
    // The date bits stay; the mark alone makes IsWithinFiveDays true.
    record->SetLoginStamp(record->GetLoginStamp() | kLoginStampMark);
    return 1;
}

int HolyPromiseList::StampLogin(const CharName& name) {
    std::int32_t index;
    HolyPromiseRecord* record = Find(name, index);
    if (!record) {
        return 0;
    }
    // This is the same stamping step the guild member table uses when a member logs out.
    record->SetLoginStamp(StampLoginNow(record->GetLoginStamp()));
    return 1;
}

int HolyPromiseList::SetStatus(const CharName& name, std::uint8_t value) {
    std::int32_t index;
    HolyPromiseRecord* record = Find(name, index);
    if (!record) {
        return 0;
    }
    record->SetStatus(value);
    return 1;
}

bool HolyPromiseList::IsWithinFiveDays(std::uint32_t stamp) {
    if (stamp & kLoginStampMark) {
        return true;
    }
    std::tm fields{};
    // The stamp holds the full year and months from 1, while mktime expects years since 1900 and
    // months from 0: 2024 and 3 become 124 and 2.
    fields.tm_year = LoginStampYear(stamp) - 1900;
    fields.tm_mon = LoginStampMonth(stamp) - 1;
    fields.tm_mday = LoginStampDay(stamp);
    fields.tm_hour = LoginStampHour(stamp);
    // A negative value lets mktime work out whether daylight saving time applies.
    fields.tm_isdst = -1;
    const std::time_t seen = std::mktime(&fields);
    if (seen == static_cast<std::time_t>(-1)) {
        return false;
    }
    constexpr std::int64_t kFiveDays = 120 * 3600;
    // The stamp has no minutes, so one made at 10:59 counts from 10:00. Exactly 432000 seconds
    // later the result is already false.
    return WallClockNow() < static_cast<std::int64_t>(seen) + kFiveDays;
}

const HolyPromiseRecord* HolyPromiseList::GetMember(std::uint32_t index) const {
    return index < m_uiCount ? &m_akMembers[index] : nullptr;
}
