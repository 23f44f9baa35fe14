/*
 * Tests the guild models, which keep a guild, its members, academy, wars and guild list as raw
 * byte records filled from message bodies. Body builds a message at fixed byte offsets, a model
 * method takes its pointer and size, and the test reads the stored record back at the offsets it
 * expects. The update methods answer 1 for an applied message and 0 for a refused one, and many
 * cases pass a size one byte short to provoke the refusal. A fake clock pinned to UTC gives the
 * date fields known values.
 */
#include "data/ByteFields.h"
#include "data/CGuild.h"
#include "data/CGuildAcademyMember.h"
#include "data/CGuildList.h"
#include "data/CGuildMember.h"
#include "data/CGuildPermission.h"
#include "data/GuildScheduleTable.h"
#include "data/LoginStamp.h"
#include "tests/data/FakeWallClock.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// A message body built field by field.
struct Body {
    // Its size is the end of the furthest field written or grown to, and that is the size the
    // models are told.
    std::vector<std::uint8_t> bytes;
    // Adds zero bytes up to the size and never shrinks, so fields can be set in any order and gaps
    // read as zero. Growing may move the storage, so a pointer from Data() must not be kept across
    // a later setter.
    Body& Grow(std::size_t size) {
        if (bytes.size() < size) {
            bytes.resize(size);
        }
        return *this;
    }
    Body& U8(std::size_t at, std::uint8_t v) {
        Grow(at + 1).bytes[at] = v;
        return *this;
    }
    Body& U16(std::size_t at, std::uint16_t v) {
        // Grow has to run before the data pointer is taken. On an empty body, U16(2, 390) first
        // makes four bytes and then writes the last two.
        PutU16(Grow(at + 2).bytes.data() + at, v);
        return *this;
    }
    Body& U32(std::size_t at, std::uint32_t v) {
        PutU32(Grow(at + 4).bytes.data() + at, v);
        return *this;
    }
    // g++ 12's optimiser takes the vector for the size it had before the bytes were added and
    // reports a write past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wrestrict"
    Body& Text(std::size_t at, const std::string& text) {
        // Writes no terminator. A text is ended by zero bytes only if the message reaches further,
        // so names are followed by Grow: "one" grown to 20 is three letters and 17 zeros.
        Grow(at + text.size());
        std::memcpy(bytes.data() + at, text.data(), text.size());
        return *this;
    }
#pragma GCC diagnostic pop
    Body& Raw(std::size_t at, const std::vector<std::uint8_t>& raw) {
        Grow(at + raw.size());
        std::memcpy(bytes.data() + at, raw.data(), raw.size());
        return *this;
    }
    const std::uint8_t* Data() const { return bytes.data(); }
    std::size_t Size() const { return bytes.size(); }
};

// Builds a member record with the name in bytes 0 to 19, the grade at byte 20 and zeros after it.
// The grade is written last, so a name longer than 20 bytes would lose its 21st to it. Academy
// tests pass their own size, 109.
std::vector<std::uint8_t> MemberRecord(const std::string& name, std::uint8_t grade,
                                       std::size_t size = CGuildMember::kRecordSize) {
    Body record;
    record.Grow(size).Text(0, name).U8(20, grade);
    return record.bytes;
}

// Lists the names in table order; a slot that no message has filled gives an empty string.
std::vector<std::string> Names(const CGuildMember& table) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
        names.emplace_back(CharNameText(CharNameAt(table.GetRecord(i))));
    }
    return names;
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(CGuildMember, TableRangesAndCapacity) {
    auto table = std::make_unique<CGuildMember>();
    Body range;
    // A range message has the start index at byte 2, the count at byte 4 and the records from byte
    // 6. This one would end at 410, so it is refused whole: even the ten records that would fit
    // are not stored.
    range.U16(2, 390).U16(4, 20);
    for (int i = 0; i < 20; ++i) {
        range.Raw(6 + i * CGuildMember::kRecordSize, MemberRecord("r" + std::to_string(i), 3));
    }
    EXPECT_EQ(table->SetRange(range.Data(), range.Size()), 0) << "390 + 20 passes 400";
    EXPECT_EQ(table->GetCount(), 0);

    Body page;
    // Records are 110 bytes, so the second begins at 6 + 110 = 116. The range fills slots 2 and 3
    // and leaves 0 and 1 blank.
    page.U16(2, 2).U16(4, 2).Raw(6, MemberRecord("c", 1)).Raw(116, MemberRecord("d", 2));
    EXPECT_EQ(table->SetRange(page.Data(), page.Size()), 1);
    EXPECT_EQ(table->GetCount(), 4) << "the count becomes start + count";
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"", "", "c", "d"}));
    Body first;
    first.U16(2, 0).U16(4, 1).Raw(6, MemberRecord("a", 0));
    EXPECT_EQ(table->SetRange(first.Data(), first.Size()), 1);
    EXPECT_EQ(table->GetCount(), 4) << "a lower range keeps the count";
    EXPECT_EQ(table->SetRange(page.Data(), page.Size() - 1), 0) << "a record cut short";

    // Four slots already count as used, so 396 more records bring the table to its 400.
    for (int i = 4; i < 400; ++i) {
        const auto record = MemberRecord("m" + std::to_string(i), 4);
        ASSERT_EQ(table->Add(record.data(), record.size()), 1);
    }
    const auto extra = MemberRecord("extra", 4);
    EXPECT_EQ(table->Add(extra.data(), extra.size()), 0) << "the 401st";
    EXPECT_EQ(table->GetCount(), 400);
    EXPECT_EQ(table->Add(extra.data(), extra.size() - 1), 0);
}
#pragma GCC diagnostic pop

TEST(CGuildMember, RemovalKeepsOrder) {
    CGuildMember table;
    for (const char* name : {"one", "two", "three"}) {
        const auto record = MemberRecord(name, 2);
        table.Add(record.data(), record.size());
    }
    Body name;
    name.Text(0, "one").Grow(20);
    // The records behind the removed one move up a slot, so "two" is at index 0 afterwards.
    EXPECT_EQ(table.Remove(name.Data(), name.Size()), 1);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"two", "three"}));
    // The name is already gone, and removing a name that is not in the table answers 0.
    EXPECT_EQ(table.RemoveByName(name.Data(), name.Size()), 0);
    EXPECT_EQ(table.RemoveMember(MakeCharName("three")), 1);
    EXPECT_EQ(table.FindIndex(MakeCharName("two")), 0);
    EXPECT_EQ(table.FindMember(MakeCharName("three")), nullptr);
    EXPECT_EQ(table.Remove(name.Data(), 19), 0) << "a name cut short";

    // An embedded record at byte 20.
    Body embedded;
    embedded.Raw(20, MemberRecord("late", 1));
    EXPECT_EQ(table.AddFromMessage(embedded.Data(), embedded.Size()), 1);
    EXPECT_EQ(Names(table), (std::vector<std::string>{"two", "late"}));
}

TEST(CGuildMember, FieldSettersWriteTheirOffsets) {
    FakeWallClock clock(FakeWallClock::At(2015, 3, 5, 14));
    CGuildMember table;
    const auto record = MemberRecord("Kim", 3);
    table.Add(record.data(), record.size());
    // Points into the table's own storage, so it shows each change made below. That holds because
    // this test adds and removes no further record.
    const std::uint8_t* kim = table.FindMember(MakeCharName("Kim"));
    // Builds a fresh message starting with the 20-byte name that selects the member; the new
    // values follow it. The temporary lives until the end of the full call expression, so passing
    // its Data() straight to a setter is valid.
    const auto named = [] { return Body().Text(0, "Kim").Grow(20); };

    EXPECT_EQ(table.SetGrade(named().U8(20, 1).Data(), 21), 1);
    EXPECT_EQ(kim[20], 1);
    // Offsets in the message and in the record differ: the value sits at byte 20 of the message,
    // behind the name, but at byte 21 of the record, behind the grade.
    EXPECT_EQ(table.SetValueA(named().U32(20, 0xA1A2A3A4).Data(), 24), 1);
    EXPECT_EQ(GetU32(kim + 21), 0xA1A2A3A4u);
    EXPECT_EQ(table.SetValueB(named().U16(20, 0xB1B2).Data(), 22), 1);
    EXPECT_EQ(GetU16(kim + 25), 0xB1B2);
    EXPECT_EQ(table.SetByteC(named().U8(20, 12).Data(), 21), 1);
    EXPECT_EQ(table.SetByteD(named().U8(20, 60).Data(), 21), 1);
    EXPECT_EQ(table.SetByteE(named().U8(20, 9).Data(), 21), 1);
    EXPECT_EQ(kim[95], 12);
    EXPECT_EQ(kim[96], 60);
    EXPECT_EQ(kim[97], 9);
    // The three values go to bytes 98, 102 and 106 of the record, the last ending exactly at its
    // 110 bytes.
    const Body values = named().U32(20, 1).U32(24, 2).U32(28, 3);
    EXPECT_EQ(table.SetValuesFGH(values.Data(), values.Size()), 1);
    EXPECT_EQ(GetU32(kim + 98), 1u);
    EXPECT_EQ(GetU32(kim + 106), 3u);
    EXPECT_EQ(table.SetValuesFGH(values.Data(), values.Size() - 1), 0) << "a value cut short";

    // The text starts at byte 22 of the message and at byte 27 of the record. Its field ends at 27
    // + 64 = 91, where the state word begins, so a longer copy would overwrite the login state.
    const Body text = named().Text(22, std::string(80, 't'));
    EXPECT_EQ(table.SetText(text.Data(), text.Size()), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kim + 27)), std::string(63, 't'))
        << "cut to the 64-byte field, terminated";
    // The message ends right after "hi" without a zero byte. The setter must stop at the message
    // size and add the terminator itself, or the old run of t's would show behind it.
    const Body unterminated = named().Text(22, "hi");
    EXPECT_EQ(table.SetText(unterminated.Data(), unterminated.Size()), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(kim + 27), "hi");

    // Sets the top six bits of the state word by hand, to show that logging in and out leaves them
    // alone.
    PutU32(const_cast<std::uint8_t*>(kim) + 91, 0xFC000000u);
    EXPECT_EQ(table.SetLoggedIn(named().Data(), 20), 1);
    EXPECT_EQ(CGuildMember::GetState(kim), 0xFC000001u);
    // Logging out clears bit 0 and stores the clock's year, month, day and hour in the same word.
    EXPECT_EQ(table.SetLoggedOut(named().Data(), 20), 1);
    const std::uint32_t state = CGuildMember::GetState(kim);
    EXPECT_EQ(state & 1, 0u);
    EXPECT_EQ(LoginStampYear(state), 2015);
    EXPECT_EQ(LoginStampMonth(state), 3);
    EXPECT_EQ(LoginStampDay(state), 5);
    EXPECT_EQ(LoginStampHour(state), 14);
    EXPECT_EQ(state & 0xFC000000u, 0xFC000000u);

    const Body stranger = Body().Text(0, "Lee").Grow(21);
    EXPECT_EQ(table.SetGrade(stranger.Data(), stranger.Size()), 0);
    EXPECT_EQ(table.SetLoggedIn(stranger.Data(), stranger.Size()), 0);
}

TEST(CGuildAcademyMember, FiftyMembersAndTheirOffsets) {
    CGuildAcademyMember table;
    Body range;
    // The academy table holds 50 members and takes the same range layout. 40 + 10 fits exactly and
    // leaves slots 0 to 39 blank.
    range.U16(2, 40).U16(4, 10);
    for (int i = 0; i < 10; ++i) {
        // An academy record is 109 bytes, one less than a guild member's, so the stride differs as
        // well.
        range.Raw(6 + i * 109, MemberRecord("s" + std::to_string(i), 0, 109));
    }
    EXPECT_EQ(table.SetRange(range.Data(), range.Size()), 1);
    EXPECT_EQ(table.GetCount(), 50);
    range.U16(2, 45);
    EXPECT_EQ(table.SetRange(range.Data(), range.Size()), 0) << "45 + 10 passes 50";
    const auto record = MemberRecord("late", 0, 109);
    EXPECT_EQ(table.Add(record.data(), record.size()), 0);

    const Body s3 = Body().Text(0, "s3").Grow(20);
    // "s3" is in slot 43. The pointer is not read after the removal at the end, which shifts
    // records.
    const std::uint8_t* member = table.FindMember(MakeCharName("s3"));
    ASSERT_NE(member, nullptr);
    // Body(s3) is a copy, so s3 itself stays a 20-byte name for the calls further down. The three
    // bytes land at 89 to 91 here, against 95 to 97 in the guild member's record.
    EXPECT_EQ(table.SetByteC(Body(s3).U8(20, 7).Data(), 21), 1);
    EXPECT_EQ(table.SetByteD(Body(s3).U8(20, 8).Data(), 21), 1);
    EXPECT_EQ(table.SetByteE(Body(s3).U8(20, 9).Data(), 21), 1);
    EXPECT_EQ(member[89], 7);
    EXPECT_EQ(member[90], 8);
    EXPECT_EQ(member[91], 9);
    const Body values = Body(s3).U32(20, 4).U32(24, 5).U32(28, 6);
    EXPECT_EQ(table.SetValuesFGH(values.Data(), values.Size()), 1);
    EXPECT_EQ(GetU32(member + 92), 4u);
    EXPECT_EQ(GetU32(member + 100), 6u);
    // The text field starts at byte 21, directly behind the grade, not at 27 as in the guild
    // member's record.
    const Body text = Body(s3).Text(22, "note");
    EXPECT_EQ(table.SetText(text.Data(), text.Size()), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(member + 21), "note");
    EXPECT_EQ(table.SetLoggedIn(s3.Data(), s3.Size()), 1);
    // The 40 blank slots count as offline.
    EXPECT_EQ(table.CountOnline(), 1);
    EXPECT_EQ(table.SetLoggedOut(s3.Data(), s3.Size()), 1);
    EXPECT_EQ(table.CountOnline(), 0);

    // This message carries the name at byte 20, behind 20 bytes left at zero. "s0" leaves slot 40
    // and "s1" moves down into it from 41.
    const Body byRecordName = Body().Text(20, "s0").Grow(40);
    EXPECT_EQ(table.RemoveFromMessage(byRecordName.Data(), byRecordName.Size()), 1);
    EXPECT_EQ(table.GetCount(), 49);
    EXPECT_EQ(CharNameText(CharNameAt(table.GetRecord(40))), "s1");
}

TEST(CGuildPermission, GradeTable) {
    // The grade is byte 20 of a member record, and a lower number ranks higher: 0 is the master, 3
    // a plain member. The arrays end right behind it.
    const std::uint8_t master[21] = {};
    std::uint8_t officer[21] = {};
    officer[20] = 1;
    std::uint8_t senior[21] = {};
    senior[20] = 2;
    std::uint8_t member[21] = {};
    member[20] = 3;
    using Check = std::uint16_t (*)(const std::uint8_t*);
    // A check answers 0 when the action is allowed, one code when there is no member record and
    // another when the grade is too low. For the senior check, null gives 3345, grade 2 gives 0
    // and grade 3 gives 3346.
    const struct {
        const char* name;
        Check check;
        std::uint16_t none, master, officer, senior, member;
    } rows[] = {
        {"dismissal", &CGuildPermission::CheckDismissal, 3329, 0, 3330, 3330, 3330},
        {"master", &CGuildPermission::CheckMasterAction, 3305, 0, 3307, 3307, 3307},
        {"officer", &CGuildPermission::CheckOfficerAction, 3280, 0, 0, 3283, 3283},
        {"window officer", &CGuildPermission::CheckGuildWinOfficerAction, 3313, 0, 0, 3315, 3315},
        {"war", &CGuildPermission::CheckWarAction, 3361, 0, 0, 3362, 3362},
        {"senior", &CGuildPermission::CheckSeniorAction, 3345, 0, 0, 0, 3346},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.check(nullptr), row.none) << row.name;
        EXPECT_EQ(row.check(master), row.master) << row.name;
        EXPECT_EQ(row.check(officer), row.officer) << row.name;
        EXPECT_EQ(row.check(senior), row.senior) << row.name;
        EXPECT_EQ(row.check(member), row.member) << row.name;
    }
    EXPECT_TRUE(CGuildPermission::IsMaster(master));
    EXPECT_FALSE(CGuildPermission::IsMaster(officer));
    EXPECT_FALSE(CGuildPermission::IsMaster(nullptr));
}

// The number Founding gives the guild under test. A war declared by this number is the own war and
// also updates fields of the guild record.
constexpr std::uint32_t kOwnGuild = 7001;

// Builds one 234-byte war entry. The declaring guild at byte 146 identifies the war, while the
// other guild is only data in it. The mark 0xEE sits in the very last byte, so finding it later
// shows that the entry was copied to its end.
std::vector<std::uint8_t> WarEntry(std::uint32_t other, std::uint32_t declaring, std::uint8_t state,
                                   std::uint8_t tag = 0) {
    Body entry;
    entry.Grow(GuildWarEntry::kSize)
        .U32(0, other)
        .Text(4, "Other" + std::to_string(other))
        .U8(20, tag)
        .U8(21, state)
        .U32(26, 100)
        .U32(30, 200)
        .U32(34, 300)
        .U32(146, declaring)
        .U8(233, 0xEE);
    return entry.bytes;
}

// Builds the 27-byte reply to a founding: result, guild number, name, one byte and a time. The
// time is at byte 23, so it is not aligned.
Body Founding(std::uint16_t result) {
    Body body;
    body.U16(0, result).U32(2, kOwnGuild).Text(6, "Falcons").U8(22, 2).U32(23, 1420070400);
    return body;
}

class GuildTest : public ::testing::Test {
protected:
    GuildTest() : m_kClock(1420070400) {}
    // Declared before the guild, so the clock is pinned before the guild is constructed and let go
    // after it is destroyed.
    FakeWallClock m_kClock;
    CGuild m_kGuild;
};

TEST_F(GuildTest, FoundingSetsRecordAndTimes) {
    EXPECT_EQ(m_kGuild.InitFromCreation(Founding(3272).Data(), Founding(3272).Size()), 0);
    EXPECT_FALSE(m_kGuild.IsJoined()) << "a failed founding joins nothing";
    const Body founding = Founding(CGuild::kSuccess);
    // The result is a success but one of the 27 bytes is missing, so the reply is refused.
    EXPECT_EQ(m_kGuild.InitFromCreation(founding.Data(), founding.Size() - 1), 0);
    ASSERT_EQ(m_kGuild.InitFromCreation(founding.Data(), founding.Size()), 1);
    EXPECT_TRUE(m_kGuild.IsJoined());
    EXPECT_EQ(m_kGuild.GetGuildNumber(), kOwnGuild);
    const std::uint8_t* record = m_kGuild.GetRecord();
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 4), "Falcons");
    EXPECT_EQ(record[28], 2);
    // The clock and the message hold the same moment, so either source gives the expected value.
    for (std::size_t offset : {44u, 89u, 93u, 97u, 327u, 495u}) {
        EXPECT_EQ(GetU32(record + offset), 1420070400u) << offset;
    }
    // 2015-01-01 00:00 UTC: day 1, month 0, years since 1900 115, a Thursday.
    EXPECT_EQ(GetI32(record + 48 + 12), 1);
    // The block at byte 48 holds 32-bit fields in the order of std::tm: byte 12 is the fourth,
    // tm_mday, followed by tm_mon, tm_year and tm_wday.
    EXPECT_EQ(GetI32(record + 48 + 16), 0);
    EXPECT_EQ(GetI32(record + 48 + 20), 115);
    EXPECT_EQ(GetI32(record + 48 + 24), 4);
    // A second block of the same layout starts at byte 499.
    EXPECT_EQ(GetI32(record + 499 + 20), 115);
}

TEST_F(GuildTest, UpdatesNeedTheGuildJoined) {
    // The values start at byte 28; the bytes before them stay zero.
    const Body values = Body().U32(28, 11).U32(32, 22);
    EXPECT_EQ(m_kGuild.SetValuesA(values.Data(), values.Size()), 0);
    EXPECT_EQ(m_kGuild.SetSecondPropensity(Body().U8(0, 5).Data(), 1), 0);
    EXPECT_EQ(m_kGuild.Leave(nullptr, 0), 0);
    // Neither this nor the CheckResult call is refused for want of a guild.
    EXPECT_EQ(m_kGuild.OnReply8(nullptr, 0), 1);
    EXPECT_EQ(m_kGuild.CheckResult(Body().U16(0, 3137).Data(), 2), 1);
    EXPECT_EQ(m_kGuild.CheckWarDeclareResult(Body().U16(0, 3138).Data(), 2), 0);

    Body record;
    // The record follows the 2-byte result, so its first field, the guild number, is at byte 2 of
    // the message. Taking a whole record joins the guild just as a founding does.
    record.U16(0, CGuild::kSuccess).U32(2, kOwnGuild).Grow(2 + CGuild::kRecordSize);
    EXPECT_EQ(m_kGuild.SetGuildRecord(record.Data(), record.Size() - 1), 0);
    EXPECT_EQ(m_kGuild.SetGuildRecord(record.Data(), record.Size()), 1);
    EXPECT_TRUE(m_kGuild.IsJoined());

    // The same message was refused by SetValuesA while no guild was joined. Bytes 28 and 32 go to
    // bytes 20 and 24 of the record.
    EXPECT_EQ(m_kGuild.SetValuesB(values.Data(), values.Size()), 1);
    EXPECT_EQ(GetU32(m_kGuild.GetRecord() + 20), 11u);
    EXPECT_EQ(GetU32(m_kGuild.GetRecord() + 24), 22u);
    EXPECT_EQ(m_kGuild.SetSecondPropensity(Body().U8(0, 5).Data(), 1), 1);
    EXPECT_EQ(m_kGuild.GetRecord()[29], 5);

    Body notice;
    // A notice has a time at byte 0, a 36-byte date block at 4, the writer at 40 and the text from
    // 62. Byte 20 of the block is the year field, found again at 499 + 20. The 600 letters are cut
    // to 511 in the record.
    notice.U32(0, 77).U32(4 + 20, 99).Text(40, "Writer").Text(62, std::string(600, 'n'));
    EXPECT_EQ(m_kGuild.SetNotice(notice.Data(), notice.Size()), 1);
    EXPECT_EQ(GetU32(m_kGuild.GetRecord() + 495), 77u);
    EXPECT_EQ(GetU32(m_kGuild.GetRecord() + 499 + 20), 99u);
    EXPECT_STREQ(reinterpret_cast<const char*>(m_kGuild.GetRecord() + 535), "Writer");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_kGuild.GetRecord() + 555)).size(), 511u);

    Body event;
    // The event's date block starts at byte 21 and takes 36 bytes, so the message is complete at
    // 57.
    event.Text(0, "Hawks").U8(16, 1).U32(17, 555).U32(21 + 8, 14).Grow(57);
    EXPECT_EQ(m_kGuild.SetScheduledEvent(event.Data(), event.Size() - 1), 0);
    EXPECT_EQ(m_kGuild.SetScheduledEvent(event.Data(), event.Size()), 1);
    EXPECT_EQ(m_kGuild.GetRecord()[326], 1);
    EXPECT_EQ(GetU32(m_kGuild.GetRecord() + 327), 555u);
    EXPECT_EQ(GetI32(m_kGuild.GetRecord() + 331 + 8), 14);

    EXPECT_EQ(m_kGuild.Leave(nullptr, 0), 1);
    EXPECT_FALSE(m_kGuild.IsJoined());
}

TEST_F(GuildTest, WarListMessages) {
    const Body founding = Founding(CGuild::kSuccess);
    m_kGuild.InitFromCreation(founding.Data(), founding.Size());

    Body list;
    // A war list has the result at byte 0, a flag byte at 2, the entry count at 3 and the entries
    // from byte 5, each 234 bytes long.
    list.U16(0, CGuild::kSuccess).U8(2, 0).U16(3, 3);
    // The third entry names guild 9 as the other side but is declared by guild 1, like the first.
    // It therefore takes the first one's place, and three entries leave two wars.
    list.Raw(5, WarEntry(1, 1, 1)).Raw(5 + 234, WarEntry(2, 2, 1)).Raw(5 + 468, WarEntry(9, 1, 2));
    EXPECT_EQ(m_kGuild.SetWarList(list.Data(), list.Size()), 1);
    ASSERT_EQ(m_kGuild.GetWarList().size(), 2u) << "the same declaring guild replaces";
    EXPECT_EQ(m_kGuild.GetWarList().front().GetOtherGuild(), 9u) << "in place";
    EXPECT_EQ(m_kGuild.GetWarList().front().GetState(), 2);

    Body refused = list;
    refused.U16(0, 3138);
    EXPECT_EQ(m_kGuild.SetWarList(refused.Data(), refused.Size()), 0);
    Body shortList = list;
    // The count promises four entries but the bytes hold three. The whole message is refused and
    // the list keeps its two wars.
    shortList.U16(3, 4);
    EXPECT_EQ(m_kGuild.SetWarList(shortList.Data(), shortList.Size()), 0);
    EXPECT_EQ(m_kGuild.GetWarList().size(), 2u);

    // Declared by the own guild: the own-war fields follow.
    const auto own = WarEntry(5, kOwnGuild, 1, 0x5A);
    // Takes a bare entry without the list header. Besides joining the list, its fields are spread
    // over the guild record: the state goes to byte 88, the other guild to 209 and the closing
    // mark to 313.
    EXPECT_EQ(m_kGuild.OnWarDeclared(own.data(), own.size()), 1);
    const std::uint8_t* record = m_kGuild.GetRecord();
    EXPECT_EQ(record[88], 1);
    EXPECT_EQ(GetU32(record + 89), 100u);
    EXPECT_EQ(GetU32(record + 97), 300u);
    EXPECT_EQ(GetU32(record + 209), 5u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 213), "Other5");
    EXPECT_EQ(record[229], 0x5A);
    EXPECT_EQ(record[313], 0xEE);
    EXPECT_EQ(m_kGuild.GetWarList().size(), 3u);

    Body started;
    // The war is looked up by the declaring guild at byte 16. The start time follows at 20 and its
    // date block at 24, which makes 60 bytes.
    started.Text(0, "Other5").U32(16, kOwnGuild).U32(20, 4444).U32(24 + 8, 3).Grow(60);
    EXPECT_EQ(m_kGuild.OnWarStarted(started.Data(), started.Size()), 1);
    const GuildWarEntry* war = m_kGuild.FindWar(kOwnGuild);
    EXPECT_EQ(war->GetState(), 2);
    EXPECT_EQ(war->GetTime(2), 4444u);
    // The entry has three 36-byte date blocks from byte 38. The start goes into the third, at 38 +
    // 72 = 110, which ends at 146, where the declaring guild is stored.
    EXPECT_EQ(GetI32(war->Bytes() + 38 + 72 + 8), 3);
    started.U32(16, 12345);
    EXPECT_EQ(m_kGuild.OnWarStarted(started.Data(), started.Size()), 0) << "no such war";

    // War over: the own war stays with state 3, another guild's war goes.
    Body ended;
    // The message ending a war has the points at byte 28 and the outcome at byte 32.
    ended.Text(0, "Other5").U32(16, kOwnGuild).U32(28, 640).U8(32, 0);
    EXPECT_EQ(m_kGuild.OnWarEnded(ended.Data(), ended.Size()), 1);
    EXPECT_EQ(m_kGuild.FindWar(kOwnGuild)->GetState(), 3);
    EXPECT_EQ(GetU32(record + 30), 640u);
    // The body is reused, so the points stay 640. This outcome is counted too, although the war is
    // not the own guild's.
    ended.U32(16, 2).U8(32, 2);
    EXPECT_EQ(m_kGuild.OnWarEnded(ended.Data(), ended.Size()), 1);
    EXPECT_EQ(m_kGuild.FindWar(2), nullptr);
    // Guild 1 declared the war whose entry was replaced above. Of the three outcomes 0, 2 and 7,
    // the first two have a counter.
    ended.U32(16, 1).U8(32, 7).U32(28, 1);
    EXPECT_EQ(m_kGuild.OnWarEnded(ended.Data(), ended.Size()), 1);
    EXPECT_EQ(GetU32(record + 30), 1u) << "points stored whatever the outcome";
    EXPECT_EQ(m_kGuild.GetWarResult(0), 1u);
    EXPECT_EQ(m_kGuild.GetWarResult(1), 0u);
    EXPECT_EQ(m_kGuild.GetWarResult(2), 1u) << "outcome 7 counts nothing";

    // Cancelling takes the own war off the list even though it has already ended, and clears its
    // fields in the guild record.
    EXPECT_EQ(m_kGuild.OnOwnWarCancelled(nullptr, 0), 1);
    EXPECT_EQ(m_kGuild.FindWar(kOwnGuild), nullptr);
    EXPECT_EQ(GetU32(record + 209), 0u);
    EXPECT_EQ(record[88], 0);

    Body empty;
    empty.U16(0, CGuild::kSuccess).U8(2, 1).U16(3, 0);
    // The cleared list must have something to lose, so a war is added first.
    m_kGuild.OnWarDeclared(WarEntry(8, 8, 1).data(), GuildWarEntry::kSize);
    EXPECT_FALSE(m_kGuild.GetWarList().empty());
    EXPECT_EQ(m_kGuild.SetWarList(empty.Data(), empty.Size()), 1);
    EXPECT_TRUE(m_kGuild.GetWarList().empty()) << "flag bit 0 and no entries empties the list";

    // These records are kept in a list apart from the wars above.
    m_kGuild.AppendWarRecord(WarEntry(1, 1, 1).data(), CGuild::kListEntrySize);
    m_kGuild.AppendWarRecord(WarEntry(2, 2, 1).data(), 3);
    EXPECT_EQ(m_kGuild.GetWarRecords().size(), 2u);
    EXPECT_EQ(m_kGuild.GetWarRecords().back()[3], 0) << "a short record is zero-padded";
    m_kGuild.AppendWarRecord(nullptr, 0);
    EXPECT_EQ(m_kGuild.GetWarRecords().back(), (std::array<std::uint8_t, CGuild::kListEntrySize>{}))
        << "an empty entry is all zeros";
    m_kGuild.ClearWarRecords();
    EXPECT_TRUE(m_kGuild.GetWarRecords().empty());
}

TEST_F(GuildTest, WarMessagesOutsideAGuildChangeNothing) {
    // No founding runs in this test, so the guild is not joined.
    const auto entry = WarEntry(3, 3, 1);
    EXPECT_EQ(m_kGuild.OnWarDeclared(entry.data(), entry.size()), 0);
    EXPECT_EQ(m_kGuild.OnOwnWarCancelled(nullptr, 0), 0);
    Body list;
    list.U16(0, CGuild::kSuccess).U8(2, 0).U16(3, 1).Raw(5, entry);
    EXPECT_EQ(m_kGuild.SetWarList(list.Data(), list.Size()), 1)
        << "the war list reader needs no guild";
}

TEST_F(GuildTest, AcademyPart) {
    // The notice is refused until SetUpAcademy has run.
    EXPECT_EQ(m_kGuild.SetAcademyNotice(Body().Grow(80).Data(), 80), 0) << "inactive";
    // The academy can be set up without a joined guild. A null master leaves the placeholder name.
    m_kGuild.SetUpAcademy(nullptr);
    EXPECT_TRUE(m_kGuild.IsAcademyActive());
    // This pointer is read again after each later change, so setting up again and loading a
    // section must write in place.
    const std::uint8_t* academy = m_kGuild.GetAcademySection();
    EXPECT_STREQ(reinterpret_cast<const char*>(academy), "Unknown");
    EXPECT_EQ(GetU16(academy + 20), 0);
    EXPECT_EQ(GetU16(academy + 22), 50);
    const CharName master = MakeCharName("Teacher");
    m_kGuild.SetUpAcademy(&master);
    EXPECT_STREQ(reinterpret_cast<const char*>(academy), "Teacher");

    Body notice;
    // The layout is that of the guild notice, with the date block at 4, the writer at 40 and the
    // text from 62. Byte 12 of the block arrives at 168 + 12.
    notice.U32(4 + 12, 9).Text(40, "Writer").Text(62, "Study hard");
    EXPECT_EQ(m_kGuild.SetAcademyNotice(notice.Data(), notice.Size()), 1);
    EXPECT_EQ(GetI32(academy + 168 + 12), 9);
    EXPECT_STREQ(reinterpret_cast<const char*>(academy + 204), "Writer");
    EXPECT_STREQ(reinterpret_cast<const char*>(academy + 224), "Study hard");

    std::vector<std::uint8_t> section(CGuild::kAcademySectionSize, 0);
    section[0] = 'Z';
    EXPECT_FALSE(m_kGuild.LoadAcademySection(section.data(), section.size() - 1));
    // Loading replaces the section: the zeros behind the "Z" wipe out the rest of "Teacher".
    EXPECT_TRUE(m_kGuild.LoadAcademySection(section.data(), section.size()));
    EXPECT_STREQ(reinterpret_cast<const char*>(academy), "Z");
}

TEST(CGuildList, KeepsTheLargestBuffer) {
    CGuildList list;
    // Builds a guild list message with the count at byte 5 and 46-byte entries from byte 7. Entry
    // i starts with i + 1, so entry 2 is recognised by its 3. Three entries make 7 + 138 = 145
    // bytes.
    const auto message = [](std::uint16_t result, std::uint16_t count) {
        Body body;
        body.U16(0, result).U16(5, count).Grow(7 + 46 * count);
        for (std::uint16_t i = 0; i < count; ++i) {
            body.U8(7 + 46 * i, static_cast<std::uint8_t>(i + 1));
        }
        return body;
    };
    EXPECT_EQ(list.Accept(nullptr, 0), 1);
    EXPECT_EQ(list.SetFromMessage(message(3138, 1).Data(), message(3138, 1).Size()), 0);
    const Body three = message(CGuildList::kSuccess, 3);
    EXPECT_EQ(list.SetFromMessage(three.Data(), three.Size() - 1), 0);
    EXPECT_EQ(list.SetFromMessage(three.Data(), three.Size()), 1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetEntry(2)[0], 3);
    const Body one = message(CGuildList::kSuccess, 1);
    // A shorter list reuses the larger buffer: the capacity stays 3 while the count drops to 1.
    // GetEntry goes by the count, so entry 1 is null although there is room for it.
    EXPECT_EQ(list.SetFromMessage(one.Data(), one.Size()), 1);
    EXPECT_EQ(list.GetCapacity(), 3u);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntry(1), nullptr);
    const Body five = message(CGuildList::kSuccess, 5);
    EXPECT_EQ(list.SetFromMessage(five.Data(), five.Size()), 1);
    EXPECT_EQ(list.GetCapacity(), 5u);
    EXPECT_EQ(list.GetEntry(4)[0], 5);

    GuildByteBuffer buffer;
    EXPECT_TRUE(buffer.Resize(64));
    EXPECT_EQ(buffer.GetSize(), 64u);
}

TEST(GuildScheduleTable, NamesByGuildNumber) {
    GuildScheduleTable table;
    EXPECT_EQ(table.FindName(0), "");
    std::uint8_t entry[GuildScheduleTable::kEntrySize] = {};
    // An entry has the guild number at byte 1, unaligned, and a 16-byte name at byte 5.
    PutU32(entry + 1, 88);
    std::memcpy(entry + 5, "SixteenCharsName", 16);
    // 30 is the last index the table takes; 31 is refused.
    EXPECT_TRUE(table.SetEntry(30, entry));
    EXPECT_FALSE(table.SetEntry(31, entry));
    EXPECT_EQ(table.FindName(88), "SixteenCharsName") << "a full name needs no terminator";
    EXPECT_EQ(table.FindName(89), "");
    table.Clear();
    EXPECT_EQ(table.FindName(88), "");
}

} // namespace
