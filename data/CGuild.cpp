/*
 * Keeps the guild as raw bytes in the layout of the messages, so most updates are a length check
 * followed by a block copy at fixed offsets. Each reader fetches all the fields it needs before it
 * writes, so a refused message leaves the model as it was. InitFromCreation and SetGuildRecord set
 * the joined state that the later guild updates require, and Leave ends it. The academy section
 * has an active flag of its own, independent of being joined.
 */
#include "data/CGuild.h"

#include "data/ByteFields.h"
#include "data/WallClock.h"

#include <cstring>

namespace {

constexpr char kUnknownMaster[] = "Unknown";
constexpr std::uint16_t kAcademyDefaultSecond = 50;

// The result code at the start of a reply.
bool IsSuccess(const MessageReader& reader) {
    // A message too short to hold the code counts as a failure.
    std::uint16_t result = 0;
    return reader.U16(0, result) && result == CGuild::kSuccess;
}

// Copies a zero-terminated text of the message into a field, cut to the field's size
// minus one and terminated.
void CopyText(std::uint8_t* field, std::size_t fieldSize, const std::uint8_t* text,
              std::size_t available) {
    std::size_t length = 0;
    while (length < available && length + 1 < fieldSize && text[length] != 0) {
        ++length;
    }
    // Clearing the whole field supplies the terminator and removes the tail of a longer earlier
    // text. For a 512-byte field, 600 non-zero bytes are cut to 511.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, text, length);
}

} // namespace

// Takes no length: the caller must guarantee 234 readable bytes.
GuildWarEntry GuildWarEntry::FromBytes(const std::uint8_t* bytes) {
    GuildWarEntry entry;
    std::memcpy(entry.m_aucBytes.data(), bytes, kSize);
    return entry;
}

std::uint32_t GuildWarEntry::GetOtherGuild() const {
    return GetU32(m_aucBytes.data());
}

std::uint32_t GuildWarEntry::GetTime(std::size_t index) const {
    // Index 2 reads at 26 + 8 = 34, the last time before the breakdowns at 38; a higher index
    // gives 0.
    return index < 3 ? GetU32(m_aucBytes.data() + kTimesOffset + 4 * index) : 0;
}

std::uint32_t GuildWarEntry::GetDeclaringGuild() const {
    return GetU32(m_aucBytes.data() + kDeclaringGuildOffset);
}

void WriteTimeBreakdown(std::uint8_t* out, std::uint32_t time) {
    std::tm fields;
    LocalCalendar(time, fields);
    // The order is the stored layout. Nine values of 4 bytes fill the 36 bytes of a breakdown, so
    // `out` must have room for all of them.
    const int values[9] = {fields.tm_sec,  fields.tm_min,  fields.tm_hour,
                           fields.tm_mday, fields.tm_mon,  fields.tm_year,
                           fields.tm_wday, fields.tm_yday, fields.tm_isdst};
    for (int i = 0; i < 9; ++i) {
        PutI32(out + 4 * i, values[i]);
    }
}

CGuild::CGuild() {
    m_aucRecord.fill(0);
    m_aucAcademy.fill(0);
}

CGuild::~CGuild() = default;

std::uint32_t CGuild::GetGuildNumber() const {
    return GetU32(m_aucRecord.data() + kNumberOffset);
}

std::uint32_t CGuild::GetWarResult(std::size_t outcome) const {
    return outcome < 3 ? GetU32(m_aucRecord.data() + kWarResultsOffset + 4 * outcome) : 0;
}

// Writes both forms together so that the stored number and its calendar fields cannot disagree.
void CGuild::SetTimeField(std::size_t timeOffset, std::size_t breakdownOffset, std::uint32_t time) {
    PutU32(m_aucRecord.data() + timeOffset, time);
    WriteTimeBreakdown(m_aucRecord.data() + breakdownOffset, time);
}

int CGuild::InitFromCreation(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint32_t number = 0;
    std::uint8_t propensity = 0;
    std::uint32_t time = 0;
    // The last field ends at 23 + 4, so at least 27 bytes are needed. Everything is read before
    // the record is cleared, which keeps the old guild intact on a refusal.
    const std::uint8_t* name = reader.At(6, kNameSize);
    if (!IsSuccess(reader) || !reader.U32(2, number) || !name || !reader.U8(22, propensity) ||
        !reader.U32(23, time)) {
        return 0;
    }
    m_aucRecord.fill(0);
    PutU32(m_aucRecord.data() + kNumberOffset, number);
    std::memcpy(m_aucRecord.data() + kNameOffset, name, kNameSize);
    m_aucRecord[kPropensityOffset] = propensity;
    SetTimeField(kFoundingTimeOffset, kFoundingTimeOffset + 4, time);
    // The last pass writes the time at 89 + 8 = 97 and its breakdown at 101 + 72 = 173, ending
    // right before the opposing guild at 209.
    for (std::size_t i = 0; i < 3; ++i) {
        SetTimeField(kOwnWarTimesOffset + 4 * i, kOwnWarBreakdownsOffset + kBreakdownSize * i,
                     time);
    }
    SetTimeField(kEventTimeOffset, kEventTimeOffset + 4, time);
    SetTimeField(kNoticeTimeOffset, kNoticeTimeOffset + 4, time);
    m_kWarList.clear();
    m_uiJoined = 1;
    return 1;
}

int CGuild::OnReply8(const std::uint8_t*, std::size_t) {
    return 1;
}
int CGuild::OnReply17(const std::uint8_t*, std::size_t) {
    return 1;
}
int CGuild::OnReply19(const std::uint8_t*, std::size_t) {
    return 1;
}
int CGuild::OnReply21(const std::uint8_t*, std::size_t) {
    return 1;
}

int CGuild::SetGuildRecord(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    // Needs 2 + 1067 = 1069 bytes; the war lists are not touched.
    const std::uint8_t* record = reader.At(2, kRecordSize);
    if (!IsSuccess(reader) || !record) {
        return 0;
    }
    std::memcpy(m_aucRecord.data(), record, kRecordSize);
    m_uiJoined = 1;
    return 1;
}

int CGuild::CheckResult(const std::uint8_t* message, std::size_t size) {
    return IsSuccess(MessageReader(message, size)) ? 1 : 0;
}

int CGuild::SetScheduledEvent(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    const std::uint8_t* fields = reader.At(16, 1 + 4 + kBreakdownSize);
    if (!IsJoined() || !fields) {
        return 0;
    }
    // Flag, time and breakdown lie back to back in both message and record, so one copy of 41
    // bytes fills offsets 326 to 366. This message carries no result code to test.
    std::memcpy(m_aucRecord.data() + kEventFlagOffset, fields, 1 + 4 + kBreakdownSize);
    return 1;
}

int CGuild::Leave(const std::uint8_t*, std::size_t) {
    if (!IsJoined()) {
        return 0;
    }
    // The record bytes stay in place, so callers must ask IsJoined before relying on them.
    m_uiJoined = 0;
    m_kWarList.clear();
    m_kWarRecords.clear();
    return 1;
}

int CGuild::SetValuesA(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (!IsJoined() || !reader.U32(28, a) || !reader.U32(32, b)) {
        return 0;
    }
    PutU32(m_aucRecord.data() + kValueAOffset, a);
    PutU32(m_aucRecord.data() + kValueBOffset, b);
    return 1;
}

int CGuild::SetValuesB(const std::uint8_t* message, std::size_t size) {
    return SetValuesA(message, size);
}

int CGuild::SetNotice(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    const std::uint8_t* head = reader.At(0, 4 + kBreakdownSize + 20);
    // The head covers only 60 bytes and the text starts at 62, so the separate size test keeps
    // size - 62 from wrapping. A message of exactly 62 bytes is accepted and empties the text.
    if (!IsJoined() || !head || size < 62) {
        return 0;
    }
    std::memcpy(m_aucRecord.data() + kNoticeTimeOffset, head, 4 + kBreakdownSize);
    std::memcpy(m_aucRecord.data() + kNoticeWriterOffset, head + 40, 20);
    CopyText(m_aucRecord.data() + kNoticeTextOffset, kNoticeTextSize, message + 62, size - 62);
    return 1;
}

int CGuild::SetSecondPropensity(const std::uint8_t* message, std::size_t size) {
    std::uint8_t value = 0;
    if (!IsJoined() || !MessageReader(message, size).U8(0, value)) {
        return 0;
    }
    m_aucRecord[kSecondPropensityOffset] = value;
    return 1;
}

int CGuild::CheckWarDeclareResult(const std::uint8_t* message, std::size_t size) {
    return CheckResult(message, size);
}

int CGuild::SetAcademyNotice(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    // Starts at 4 because the academy section stores only the breakdown, without the 32-bit time
    // that SetNotice keeps.
    const std::uint8_t* head = reader.At(4, kBreakdownSize + 20);
    if (!IsAcademyActive() || !head || size < 62) {
        return 0;
    }
    std::memcpy(m_aucAcademy.data() + kAcademyNoticeTimeOffset, head, kBreakdownSize);
    std::memcpy(m_aucAcademy.data() + kAcademyWriterOffset, head + kBreakdownSize, 20);
    CopyText(m_aucAcademy.data() + kAcademyTextOffset, kNoticeTextSize, message + 62, size - 62);
    return 1;
}

void CGuild::AppendWarRecord(const std::uint8_t* entry, std::size_t size) {
    std::array<std::uint8_t, kListEntrySize> record{};
    // An empty entry (a message with nothing left) may come without bytes at all.
    if (entry && size > 0) {
        // A shorter entry is padded with zeros to 42 bytes and a longer one is cut, so every
        // stored record has the same size.
        std::memcpy(record.data(), entry, size < kListEntrySize ? size : kListEntrySize);
    }
    m_kWarRecords.push_back(record);
}

void CGuild::SetUpAcademy(const CharName* masterName) {
    m_uiAcademyActive = 1;
    const CharName name = masterName ? *masterName : MakeCharName(kUnknownMaster);
    std::memcpy(m_aucAcademy.data() + kAcademyMasterOffset, name.data(), name.size());
    // Clears the 12 value bytes at 24 and the first byte of the block at 36.
    std::memset(m_aucAcademy.data() + kAcademyValuesOffset, 0, 12 + 1);
    std::memset(m_aucAcademy.data() + kAcademyTextOffset, 0, kNoticeTextSize);
    PutU16(m_aucAcademy.data() + kAcademyFirstU16Offset, 0);
    PutU16(m_aucAcademy.data() + kAcademySecondU16Offset, kAcademyDefaultSecond);
}

bool CGuild::LoadAcademySection(const std::uint8_t* section, std::size_t size) {
    if (!section || size < kAcademySectionSize) {
        return false;
    }
    // Bytes beyond 736 are ignored. The active flag is not changed here; the caller sets it with
    // SetAcademyActive.
    std::memcpy(m_aucAcademy.data(), section, kAcademySectionSize);
    return true;
}
