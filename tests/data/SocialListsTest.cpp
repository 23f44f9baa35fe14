/*
 * Exercises three lists of records keyed by character name: friends, holy-promise members with
 * their partner, and party matches. Small builders fill a zeroed byte image and pass it through
 * FromBytes, so the tests also tie field offsets to the getters that read them back. The lists
 * answer with small integer codes, and a refused or unknown name gives 0. Tests that depend on the
 * date put a fake clock in place before anything is stamped or reset, because the lists take the
 * current time from it.
 */
#include "data/ByteFields.h"
#include "data/FriendList.h"
#include "data/HolyPromiseList.h"
#include "data/LoginStamp.h"
#include "data/PartyMatchList.h"
#include "tests/data/FakeWallClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes that are not set here stay zero, so a fresh friend has a zero login stamp. The tag goes to
// byte 40, which GetByte(40) reads back to tell an updated record from the first one.
FriendRecord Friend(const std::string& name, std::uint8_t tag = 0) {
    std::uint8_t bytes[FriendRecord::kSize] = {};
    const CharName key = MakeCharName(name);
    // Copies the whole fixed-size key rather than stopping at the terminator, since name
    // comparison counts the bytes behind it too.
    std::memcpy(bytes + FriendRecord::kNameOffset, key.data(), key.size());
    bytes[40] = tag;
    return FriendRecord::FromBytes(bytes);
}

// The name sits at the front of the record, the stamp at byte 20 comes back through GetLoginStamp
// and byte 25 through GetSecondStatus.
HolyPromiseRecord Member(const std::string& name, std::uint32_t stamp = 0,
                         std::uint8_t second = 0) {
    std::uint8_t bytes[HolyPromiseRecord::kSize] = {};
    const CharName key = MakeCharName(name);
    std::memcpy(bytes, key.data(), key.size());
    PutU32(bytes + 20, stamp);
    bytes[25] = second;
    return HolyPromiseRecord::FromBytes(bytes);
}

// Collects the names in list order, so one comparison checks content, order and count together.
// The partner is held apart from the members and does not appear here.
std::vector<std::string> MemberNames(const HolyPromiseList& list) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < list.GetMemberCount(); ++i) {
        names.emplace_back(CharNameText(list.GetMember(i)->GetName()));
    }
    return names;
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(FriendList, HoldsAHundredAndUpdatesByName) {
    FriendList list;
    // Fills the list to its limit with f0 to f99. The assertion ends the test at the first
    // refusal, as the later checks need a full list.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(list.AddOrUpdate(Friend("f" + std::to_string(i))), 1);
    }
    EXPECT_EQ(list.AddOrUpdate(Friend("newcomer")), 0) << "the 101st is refused";
    EXPECT_EQ(list.GetCount(), 100u);
    // Code 2 means an existing record was overwritten, 1 that a new one was added. The name has to
    // be looked up before the limit is tested, or a full list would refuse its own friends.
    EXPECT_EQ(list.AddOrUpdate(Friend("f42", 7)), 2) << "a known friend is taken when full";
    EXPECT_EQ(list.Find(MakeCharName("f42"))->GetByte(40), 7);
    EXPECT_EQ(list.Find(MakeCharName("newcomer")), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    // Clear has to empty the lookup as well as the count, or f0 would still be found.
    EXPECT_EQ(list.Find(MakeCharName("f0")), nullptr);
}
#pragma GCC diagnostic pop

TEST(FriendList, FriendsAreFoundAfterRemovalsAndRenames) {
    FriendList list;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(list.AddOrUpdate(Friend("F" + std::to_string(i))), 1);
    }
    // The second removal gives 0 because the first already took the name out.
    EXPECT_EQ(list.Remove(MakeCharName("F3")), 1);
    EXPECT_EQ(list.Remove(MakeCharName("F3")), 0);
    // Removing F3 moves F4 to F99 down one place, so a lookup that remembers positions must be
    // corrected for the records behind the gap.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(list.Find(MakeCharName("F" + std::to_string(i))) != nullptr, i != 3) << i;
    }
    EXPECT_EQ(list.Rename(MakeCharName("F9"), MakeCharName("Nine")), 1);
    EXPECT_EQ(list.Rename(MakeCharName("F8"), MakeCharName("Nine")), 0) << "names stay unique";
    EXPECT_EQ(list.Rename(MakeCharName("F3"), MakeCharName("Three")), 0);
    EXPECT_EQ(list.Find(MakeCharName("F9")), nullptr);
    ASSERT_NE(list.Find(MakeCharName("Nine")), nullptr);
    // The rename must reach the name inside the record as well as the key it is found by.
    EXPECT_EQ(list.Find(MakeCharName("Nine"))->GetName(), MakeCharName("Nine"));
    // 100 friends less F3 leaves 99, so F100 fits and F101 is refused again. The renames do not
    // change the count.
    EXPECT_EQ(list.AddOrUpdate(Friend("F100")), 1) << "the removed record's place is free";
    EXPECT_EQ(list.GetCount(), 100u);
    EXPECT_EQ(list.AddOrUpdate(Friend("F101")), 0);
    // The order is the order of arrival, removals closing the gap.
    EXPECT_EQ(CharNameText(list.GetRecord(3)->GetName()), "F4");
    // With F3 gone, F4 to F99 hold places 3 to 98, and the newcomer lands at 99.
    EXPECT_EQ(CharNameText(list.GetRecord(99)->GetName()), "F100");
}

TEST(FriendList, RemoveAndTheSetters) {
    FriendList list;
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        list.AddOrUpdate(Friend(name));
    }
    EXPECT_EQ(list.Remove(MakeCharName("Cid")), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(CharNameText(list.GetRecord(0)->GetName()), "Ann");
    EXPECT_EQ(CharNameText(list.GetRecord(1)->GetName()), "Bob");
    // Two records are left, so index 2 is just past the end and gives null.
    EXPECT_EQ(list.GetRecord(2), nullptr);
    EXPECT_EQ(list.Remove(MakeCharName("Cid")), 0);

    // Bytes after the name's terminator are part of the name.
    CharName shadow = MakeCharName("Ann");
    shadow[10] = 'x';
    EXPECT_EQ(list.Find(shadow), nullptr);
    EXPECT_EQ(list.SetMark(shadow), 0);

    const CharName ann = MakeCharName("Ann");
    // Find returns a pointer into the list, so this write changes the stored record. Bit 0 is the
    // mark, and the high bit is there to show that SetMark leaves the rest alone.
    list.Find(ann)->SetLoginStamp(0x80000001u);
    EXPECT_EQ(list.SetMark(ann), 1);
    EXPECT_EQ(list.Find(ann)->GetLoginStamp(), 0x80000001u) << "already marked: unchanged";
    EXPECT_EQ(list.SetWords(ann, 1, 2, 3), 1);
    EXPECT_EQ(list.Find(ann)->GetWord(0), 1u);
    EXPECT_EQ(list.Find(ann)->GetWord(2), 3u);
    EXPECT_EQ(list.SetByte25(ann, 0x25), 1);
    EXPECT_EQ(list.SetByte26(ann, 0x26), 1);
    EXPECT_EQ(list.Find(ann)->GetByte(25), 0x25);
    EXPECT_EQ(list.Find(ann)->GetByte(26), 0x26);
    EXPECT_EQ(list.SetWords(MakeCharName("Zed"), 1, 2, 3), 0);
    EXPECT_EQ(list.SetByte25(MakeCharName("Zed"), 1), 0);
}

TEST(FriendList, LoginStampKeepsTheHighBitsAndClearsTheMark) {
    // The clock must be in place before StampLogin reads the time.
    FakeWallClock clock(FakeWallClock::At(2015, 3, 5, 14, 30));
    FriendList list;
    list.AddOrUpdate(Friend("Ann"));
    list.Find(MakeCharName("Ann"))->SetLoginStamp(0xFC000001u);
    EXPECT_EQ(list.StampLogin(MakeCharName("Ann")), 1);
    const std::uint32_t stamp = list.Find(MakeCharName("Ann"))->GetLoginStamp();
    // The year starts at bit 1, month at 12, day at 16 and hour at 21, while the top six bits
    // survive from the old stamp. Here that makes 0xFDC53FBE: bit 0, set before, is now clear, and
    // the 30 minutes are not stored.
    EXPECT_EQ(stamp, 0xFC000000u | 2015u << 1 | 3u << 12 | 5u << 16 | 14u << 21);
    EXPECT_EQ(list.StampLogin(MakeCharName("Bob")), 0);
}

TEST(HolyPromiseList, MembersAndThePartner) {
    FakeWallClock clock(FakeWallClock::At(2020, 1, 1));
    HolyPromiseList list;
    list.SetPartner(Member("Master", 9));
    for (const char* name : {"m1", "m2", "m3", "m4", "m5"}) {
        ASSERT_EQ(list.AddOrUpdateMember(Member(name)), 1);
    }
    // Removing from the middle closes the gap, which moves m4 to index 2 and m5 to index 3. The
    // indexes used below rely on this.
    EXPECT_EQ(list.Remove(MakeCharName("m3")), 1);
    EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"m1", "m2", "m4", "m5"}));

    std::int32_t index = 99;
    EXPECT_EQ(list.Find(MakeCharName("m4"), index), list.GetMember(2));
    EXPECT_EQ(index, 2);
    // Find covers the partner too and reports it through the special index kPartnerIndex, so a
    // caller must test for that value before using the index with GetMember.
    EXPECT_NE(list.Find(MakeCharName("Master"), index), nullptr);
    EXPECT_EQ(index, HolyPromiseList::kPartnerIndex);
    EXPECT_EQ(list.Find(MakeCharName("nobody"), index), nullptr);

    // Update replaces the record wherever the name is held, partner or member, and leaves the
    // member count alone.
    EXPECT_EQ(list.Update(Member("Master", 1234)), 1);
    EXPECT_EQ(list.GetPartner().GetLoginStamp(), 1234u);
    EXPECT_EQ(list.Update(Member("m1", 0, 7)), 1);
    EXPECT_EQ(list.GetMember(0)->GetSecondStatus(), 7);
    EXPECT_EQ(list.GetMemberCount(), 4u);

    EXPECT_EQ(list.SetStatus(MakeCharName("Master"), 3), 1);
    EXPECT_EQ(list.GetPartner().GetStatus(), 3);
    EXPECT_EQ(list.SetStatus(MakeCharName("m5"), 4), 1);
    EXPECT_EQ(list.GetMember(3)->GetStatus(), 4);
    EXPECT_EQ(list.SetMark(MakeCharName("m2")), 1);
    EXPECT_EQ(list.GetMember(1)->GetLoginStamp() & kLoginStampMark, kLoginStampMark);
    EXPECT_EQ(list.StampLogin(MakeCharName("m2")), 1);
    // Equality with a stamp packed from zero high bits shows that stamping also removed the mark
    // set just before.
    EXPECT_EQ(list.GetMember(1)->GetLoginStamp(), PackLoginStamp(0, 2020, 1, 1, 0));
    EXPECT_EQ(list.SetMark(MakeCharName("nobody")), 0);

    // The partner's slot always exists, so removing the partner blanks it instead of shrinking the
    // member list.
    EXPECT_EQ(list.Remove(MakeCharName("Master")), 1) << "the partner is reset";
    EXPECT_EQ(CharNameText(list.GetPartner().GetName()), "");
    EXPECT_EQ(list.GetMemberCount(), 4u);
    EXPECT_EQ(list.Remove(MakeCharName("nobody")), 0);
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(HolyPromiseList, TwentyMembersAtMost) {
    HolyPromiseList list;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(list.AddOrUpdateMember(Member("m" + std::to_string(i))), 1);
    }
    // With m0 to m19 held, a new name gets 0, while m19 is still replaced and answers 2.
    EXPECT_EQ(list.AddOrUpdateMember(Member("late")), 0);
    EXPECT_EQ(list.Update(Member("late")), 0);
    EXPECT_EQ(list.AddOrUpdateMember(Member("m19", 5)), 2);
    EXPECT_EQ(list.GetMemberCount(), 20u);
    std::int32_t index = 0;
    EXPECT_EQ(list.Find(MakeCharName("m19"), index)->GetLoginStamp(), 5u);
    EXPECT_EQ(list.Remove(MakeCharName("late")), 0);
}

TEST(HolyPromiseList, AnEmptyNameIsNeverThePartner) {
    HolyPromiseList list;
    std::int32_t index = 0;
    // A reset partner has an empty name, so a plain comparison would match an empty key.
    // IsPartner, Find and SetMark must all treat that key as unknown.
    EXPECT_FALSE(list.IsPartner(CharName{}));
    EXPECT_EQ(list.Find(CharName{}, index), nullptr);
    EXPECT_EQ(list.SetMark(CharName{}), 0) << "no partner is marked online";
    list.SetPartner(Member("Up"));
    EXPECT_TRUE(list.IsPartner(MakeCharName("Up")));
    // Rename reaches the partner as well as the members.
    EXPECT_EQ(list.Rename(MakeCharName("Up"), MakeCharName("Top")), 1);
    EXPECT_TRUE(list.IsPartner(MakeCharName("Top")));
    list.ClearPartner();
    EXPECT_FALSE(list.IsPartner(MakeCharName("Top")));
}
#pragma GCC diagnostic pop

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(HolyPromiseList, LoadReadsTheListMessage) {
    HolyPromiseList list;
    list.AddOrUpdateMember(Member("old"));
    // Builds the message: partner record, flag byte, 16-bit count with the low byte first, then
    // the member records. The count is passed apart from the names so that a message can claim
    // more records than it carries.
    const auto message = [](std::uint8_t flags, const std::vector<std::string>& names,
                            std::uint16_t count) {
        const HolyPromiseRecord partner = Member("Partner");
        std::vector<std::uint8_t> bytes(partner.Bytes(),
                                        partner.Bytes() + HolyPromiseRecord::kSize);
        bytes.push_back(flags);
        bytes.push_back(static_cast<std::uint8_t>(count));
        bytes.push_back(static_cast<std::uint8_t>(count >> 8));
        for (const std::string& name : names) {
            const HolyPromiseRecord record = Member(name);
            bytes.insert(bytes.end(), record.Bytes(), record.Bytes() + HolyPromiseRecord::kSize);
        }
        return bytes;
    };
    // Flag 0 adds to the members already held, so "old" stays in front. The partner is replaced by
    // the one in the message.
    auto keep = message(0, {"a", "b"}, 2);
    ASSERT_TRUE(list.Load(keep.data(), keep.size()));
    EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"old", "a", "b"}));
    EXPECT_EQ(CharNameText(list.GetPartner().GetName()), "Partner");

    // Flag 1 drops the present members before the new ones are added.
    auto replace = message(1, {"c"}, 1);
    ASSERT_TRUE(list.Load(replace.data(), replace.size()));
    EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"c"}));

    // Claims two records but carries one. The length must be checked before flag 1 clears
    // anything, otherwise "c" would be lost.
    auto shortMessage = message(1, {"d"}, 2);
    EXPECT_FALSE(list.Load(shortMessage.data(), shortMessage.size()));
    EXPECT_EQ(MemberNames(list), (std::vector<std::string>{"c"})) << "refused whole";
    // 20 bytes do not even cover the partner record, so the flag and count cannot be read.
    EXPECT_FALSE(list.Load(shortMessage.data(), 20));

    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i) {
        many.push_back("n" + std::to_string(i));
    }
    // The message is complete, so Load succeeds although only 20 of its 25 members fit.
    auto tooMany = message(1, many, 25);
    ASSERT_TRUE(list.Load(tooMany.data(), tooMany.size()));
    EXPECT_EQ(list.GetMemberCount(), 20u) << "added until one was refused";
}
#pragma GCC diagnostic pop

TEST(HolyPromiseList, WithinFiveDaysOfTheLastLogout) {
    FakeWallClock clock(FakeWallClock::At(2026, 3, 6, 9, 59));
    // Stamps hold whole hours, so five days from 1 March 10:00 end at exactly 6 March 10:00: 9:59
    // is still inside, 10:00 is not.
    const std::uint32_t stamp = PackLoginStamp(0xFC000000u, 2026, 3, 1, 10);
    EXPECT_TRUE(HolyPromiseList::IsWithinFiveDays(stamp));
    clock.Set(FakeWallClock::At(2026, 3, 6, 10, 0));
    EXPECT_FALSE(HolyPromiseList::IsWithinFiveDays(stamp));
    EXPECT_TRUE(HolyPromiseList::IsWithinFiveDays(stamp | kLoginStampMark)) << "marked";
    // Only the mark bit is set and the date fields are zero, so the mark alone decides and the
    // date is not consulted.
    EXPECT_TRUE(HolyPromiseList::IsWithinFiveDays(1));

    // A reset partner is stamped in the calendar's own counting (years since 1900,
    // months from 0): read back as a date it lies long ago.
    HolyPromiseList list;
    // The list is built while the clock shows March 2026, which gives year 126 (2026 - 1900) and
    // month 2. The mark must be clear too, or the last check would be true whatever the date.
    const std::uint32_t partner = list.GetPartner().GetLoginStamp();
    EXPECT_EQ(LoginStampYear(partner), 126);
    EXPECT_EQ(LoginStampMonth(partner), 2);
    EXPECT_FALSE(HolyPromiseList::IsWithinFiveDays(partner));
}

// The value takes the first two bytes and is what GetValue returns.
PartyMatchRecord Match(const std::string& name, std::uint16_t value) {
    std::uint8_t bytes[PartyMatchRecord::kSize] = {};
    PutU16(bytes, value);
    const CharName key = MakeCharName(name);
    std::memcpy(bytes + PartyMatchRecord::kNameOffset, key.data(), key.size());
    return PartyMatchRecord::FromBytes(bytes);
}

TEST(PartyMatchList, AddsUpdatesAndRemovesByName) {
    PartyMatchList list;
    EXPECT_EQ(list.AddOrUpdate(Match("a", 1)), 1);
    EXPECT_EQ(list.AddOrUpdate(Match("b", 2)), 1);
    // Unlike the friend list, an update answers 1 just as an addition does, so the count and the
    // front record have to show which happened.
    EXPECT_EQ(list.AddOrUpdate(Match("a", 3)), 1);
    EXPECT_EQ(list.GetCount(), 2u) << "an existing name does not grow the list";
    EXPECT_EQ(list.Find(MakeCharName("a"))->GetValue(), 3);
    EXPECT_EQ(list.GetRecords().front().GetValue(), 3) << "updated in place";

    // Renames through the returned pointer, without telling the list. Lookup must therefore go by
    // the name the record holds now, not by a key saved when it was added.
    list.Find(MakeCharName("b"))->SetName(MakeCharName("renamed"));
    EXPECT_EQ(list.Find(MakeCharName("b")), nullptr);
    EXPECT_EQ(list.Remove(MakeCharName("renamed")), 1);
    EXPECT_EQ(list.Remove(MakeCharName("renamed")), 0);
    EXPECT_EQ(list.GetCount(), 1u);
    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0u);
    list.AddOrUpdate(Match("c", 1));
    list.Clear();
    EXPECT_EQ(list.Find(MakeCharName("c")), nullptr);
}

} // namespace
