// The guild task in the task tree: the guild messages it takes (zone entry, leaving, the
// guild list, renames and emblems), the member task it starts, the master right read from
// the own member record, and what the framework hears.

#include "windows/guild/GuildTask.h"

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "tests/windows/guild/GuildTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the messenger messages the task sends to its target.
class RecordingTarget : public IDirectMessenger {
public:
    // Ids are kept in arrival order with repeats. The payload is read as a C string for kPostText
    // alone, and a text post with a null payload adds an id but no text. The text is copied, so it
    // does not depend on the sender's buffer.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        m_kIds.push_back(uiId);
        if (uiId == GuildTask::kPostText && pvData) {
            m_kTexts.emplace_back(static_cast<const char*>(pvData));
        }
    }
    std::vector<std::uint32_t> m_kIds;
    std::vector<std::string> m_kTexts;
};

class GuildTaskMessagesTest : public ::testing::Test {
protected:
    // The character name is set to "Me" because the member messages in these tests use that name
    // for the own record. The tree comes before the task because its constructor sets the root
    // task.
    void SetUp() override {
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        m_pkTree = std::make_unique<GuildTaskTree>();
        m_pkTask = GuildTask::New(&m_kTarget);
        ASSERT_NE(m_pkTask, nullptr);
    }
    // Resetting the tree releases the guild task and ticks the tree once more. This is done here
    // by hand because m_kTarget is declared after m_pkTree and would otherwise be destroyed first,
    // while the task still had its address. The name goes back last, since AccountCharData is
    // shared with other tests.
    void TearDown() override {
        m_pkTree.reset();
        AccountCharData::Instance().SetCharName(m_kOldName);
    }
    static bool Take(std::int32_t department, std::int32_t command, const GuildBytes& body) {
        return GuildTaskTree::Take(department, command, body);
    }
    // Searches everything recorded since m_kIds was last cleared, so a test that asks about a
    // single message has to clear the list before sending it.
    bool Heard(std::uint32_t id) const {
        for (const std::uint32_t heard : m_kTarget.m_kIds) {
            if (heard == id) {
                return true;
            }
        }
        return false;
    }

    std::string m_kOldName;
    std::unique_ptr<GuildTaskTree> m_pkTree;
    RecordingTarget m_kTarget;
    // Not owned: GuildTask::Release, called by the tree's destructor, ends the task.
    GuildTask* m_pkTask = nullptr;
};

TEST_F(GuildTaskMessagesTest, ZoneEntryJoinsAndLeavingEnds) {
    MainChar main;
    g_pkMainChar = &main;
    // A guild data message too short for its record changes nothing.
    GuildBytes shortData = GuildDataMessage(77, "Lions");
    // The full body is 4 + 1067 = 1071 bytes. At 100 bytes the in-guild flag is still 1 and the
    // number and name are still there, so the length alone has to stop the join.
    shortData.resize(100);
    EXPECT_TRUE(Take(4, 18, shortData));
    EXPECT_FALSE(m_pkTask->IsGuildActive());

    EXPECT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    EXPECT_TRUE(m_pkTask->IsGuildActive());
    EXPECT_EQ(m_pkTask->GetGuildNumber(), 77u);
    EXPECT_EQ(GuildTask::GetGuildName(77).value_or("?"), "Lions") << "the own name is known";
    EXPECT_TRUE(Heard(GuildTask::kPostGuildChanged));

    // Another character's guild and the own one renamed: only the own record follows.
    GuildBytes renamed(20, 0);
    // The rename body is the u32 guild number and a 16-byte name. Only five letters are copied,
    // and the zero fill ends the string.
    PutU32(renamed.data(), 77);
    std::memcpy(renamed.data() + 4, "Bears", 5);
    EXPECT_TRUE(Take(29, 174, renamed));
    EXPECT_STREQ(reinterpret_cast<const char*>(m_pkTask->GetRecord() + CGuild::kNameOffset), "Bears");
    EXPECT_EQ(GuildTask::GetGuildName(77).value_or("?"), "Bears");
    // Counts the texts since SetUp, so this also shows that joining the guild posted none.
    EXPECT_EQ(m_kTarget.m_kTexts.size(), 1u) << "the rename is told";

    EXPECT_EQ(main.GetGuildId(), 77u) << "the own name board shows the guild";
    EXPECT_TRUE(Take(29, 48, {}));
    EXPECT_FALSE(m_pkTask->IsGuildActive());
    EXPECT_EQ(main.GetGuildId(), 0u) << "the own name board no longer shows the old guild";
    // main is a local, so the global must not keep its address. The messages that follow also run
    // without a main character.
    g_pkMainChar = nullptr;
    // A zone entry outside a guild.
    EXPECT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    // For number 0 the helper sends only the four flag bytes, all zero. Unlike the short message
    // at the start, which had flag 1, this one is complete and ends the membership.
    EXPECT_TRUE(Take(4, 18, GuildDataMessage(0, "")));
    EXPECT_FALSE(m_pkTask->IsGuildActive());
    // Messages of other departments and unknown guild commands are left to others.
    EXPECT_FALSE(Take(4, 19, GuildDataMessage(77, "Lions")));
    EXPECT_FALSE(Take(29, 300, GuildBytes(6, 0))) << "an unknown guild command";
}

TEST_F(GuildTaskMessagesTest, MasterRightFollowsTheOwnMemberRecord) {
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    EXPECT_FALSE(m_pkTask->IsMaster()) << "no member list before the task first runs";
    // The first tick starts the member task, which owns the list; the member messages below need
    // it.
    TickTasks(0.0f);
    ASSERT_NE(GuildMemberTask::GetMemberList(), nullptr);

    struct Step {
        const char* m_pcWhat;
        std::int32_t m_iCommand;
        GuildBytes m_kBody;
        bool m_bMaster;
        bool m_bInGuild;
    };
    // The steps share one list and build on each other. "Me" enters with grade 2, so the right is
    // false; 29/57 with value 0 grants it and value 1 takes it away. The page starting at index
    // 399 holds two records and so reaches index 400. Messages that name "Zed", who is not in the
    // list, must leave the right as the step before left it.
    const std::vector<Step> steps = {
        {"another member is master", 27, MemberPage(0, {{"Bo", 0}, {"Me", 2}}), false, true},
        {"a page past 400 members", 27, MemberPage(399, {{"X1", 0}, {"X2", 0}}), false, true},
        {"own grade 0", 57, MemberMessage("Me", {0}), true, true},
        {"a grade for nobody", 57, MemberMessage("Zed", {3}), true, true},
        {"own grade 1", 57, MemberMessage("Me", {1}), false, true},
        {"own grade 0 again", 57, MemberMessage("Me", {0}), true, true},
        {"another member left", 55, MemberMessage("Bo"), true, true},
        {"nobody left", 55, MemberMessage("Zed"), true, true},
        {"the own name left", 55, MemberMessage("Me"), false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.m_pcWhat);
        // Taking a message does not mean that it changed something: steps that match no member are
        // expected to return true as well.
        EXPECT_TRUE(Take(29, step.m_iCommand, step.m_kBody));
        EXPECT_EQ(m_pkTask->IsMaster(), step.m_bMaster);
        EXPECT_EQ(m_pkTask->IsGuildActive(), step.m_bInGuild);
    }
    EXPECT_EQ(GuildMemberTask::GetMemberList()->GetCount(), 0) << "the list went with the guild";
    // Rejoined with a master record: 29/48 empties the list again.
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    ASSERT_TRUE(Take(29, 54, MemberRecord("Me", 0)));
    EXPECT_TRUE(m_pkTask->IsMaster());
    ASSERT_TRUE(Take(29, 48, {}));
    EXPECT_FALSE(m_pkTask->IsMaster());
    EXPECT_EQ(GuildMemberTask::GetMemberList()->GetCount(), 0);
}

TEST_F(GuildTaskMessagesTest, GuildListTakesOnlyTheEntriesTheMessageHolds) {
    struct Step {
        const char* m_pcWhat;
        GuildBytes m_kBody;
        std::uint32_t m_uiTotal;
        std::size_t m_uiEntries;
        std::size_t m_uiTexts;
    };
    // Entries add up from step to step: 2, then 3 although the second message counts three and
    // holds one, then 4. Flag bit 0 in the fifth step empties them. The texts are counted for one
    // message only, so the refusal posts two by itself. In the last row 0x41 0x0C is 3137, the
    // success result, but the body ends before the count at offset 3.
    const std::vector<Step> steps = {
        {"first page, list emptied", GuildListMessage(CGuild::kSuccess, 1, 2, {41, 42}), 2, 2, 0},
        {"more, fewer entries than counted", GuildListMessage(GuildTask::kListMoreResult, 0, 3, {43}), 3,
         3, 0},
        {"an error still appends, with its text", GuildListMessage(3357, 0, 1, {44}), 4, 4, 1},
        {"a refusal tells why as well", GuildListMessage(GuildTask::kListRefusedResult, 0, 0, {}), 4, 4, 2},
        {"emptied by an empty page", GuildListMessage(CGuild::kSuccess, 1, 0, {}), 0, 0, 0},
        {"a header cut short", GuildBytes{0x41, 0x0C, 1}, 0, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.m_pcWhat);
        m_kTarget.m_kIds.clear();
        m_kTarget.m_kTexts.clear();
        EXPECT_TRUE(Take(29, 37, step.m_kBody));
        EXPECT_EQ(m_pkTask->GetGuildListTotal(), step.m_uiTotal);
        EXPECT_EQ(m_pkTask->GetWarRecords().size(), step.m_uiEntries);
        EXPECT_EQ(m_kTarget.m_kTexts.size(), step.m_uiTexts);
    }
    // The table left the list empty, so entry 41 can only come from this message.
    ASSERT_TRUE(Take(29, 37, GuildListMessage(CGuild::kSuccess, 1, 1, {41})));
    EXPECT_NE(m_pkTask->FindListEntry(41), nullptr) << "the guild box reads it";
    EXPECT_TRUE(Heard(GuildTask::kPostGuildList));
}

TEST_F(GuildTaskMessagesTest, EmblemsOfTheOwnGuildAndOthers) {
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    // The own guild's emblem is a little-endian u16 and a removal byte, without a guild number:
    // 0x05 0x02 reads as 0x0205.
    GuildBytes own{0x05, 0x02, 0};
    EXPECT_TRUE(Take(29, 266, own));
    ASSERT_NE(GuildTask::GetGuildEmblem(77), nullptr);
    EXPECT_EQ(*GuildTask::GetGuildEmblem(77), 0x0205);
    // The emblem bytes stay in the body, yet kNoEmblem must be stored. The look-up still returns a
    // pointer, because a known guild without an emblem differs from an unknown one.
    own[2] = 1; // removed
    EXPECT_TRUE(Take(29, 266, own));
    EXPECT_EQ(*GuildTask::GetGuildEmblem(77), GuildNameCache::kNoEmblem);
    // Another guild's emblem before its name is known is not stored.
    GuildBytes other(6, 0);
    PutU32(other.data(), 90);
    PutU16(other.data() + 4, 0x0102);
    EXPECT_TRUE(Take(29, 267, other));
    EXPECT_EQ(GuildTask::GetGuildEmblem(90), nullptr);
    EXPECT_TRUE(Take(29, 267, GuildBytes(3, 0))) << "cut short: taken, nothing stored";
}

TEST_F(GuildTaskMessagesTest, ReleaseTakesTheTaskAndItsMemberListOutOfTheTree) {
    TickTasks(0.0f);
    ASSERT_NE(GuildMemberTask::GetMemberList(), nullptr);
    GuildTask::Release();
    EXPECT_EQ(GuildTask::GetClientGuild(), nullptr);
    // The client guild is gone right after Release, but the member list is checked only after
    // another tick.
    TickTasks(0.0f);
    EXPECT_EQ(GuildMemberTask::GetMemberList(), nullptr);
    EXPECT_FALSE(Take(4, 18, GuildDataMessage(77, "Lions"))) << "nothing takes guild messages";
    // A new stay makes a new task.
    m_pkTask = GuildTask::New(&m_kTarget);
    ASSERT_NE(m_pkTask, nullptr);
    EXPECT_FALSE(m_pkTask->IsGuildActive());
}

} // namespace

namespace {

TEST_F(GuildTaskMessagesTest, WarChangesPutANoticeOnTheWarLine) {
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    GuildBytes declared(GuildWarEntry::kSize, 0);
    std::memcpy(declared.data() + 4, "Bears", 5);
    PutU32(declared.data() + GuildWarEntry::kDeclaringGuildOffset, 77);
    GuildBytes ended(33, 0);
    std::memcpy(ended.data(), "Bears", 5);
    GuildBytes unknownOutcome = ended;
    // Byte 32, after the name field, is the outcome. Left at 0 it gives the "won" case, and 3 has
    // no text.
    unknownOutcome[32] = 3;
    const struct {
        const char* m_pcWhat;
        std::int32_t m_iCommand;
        GuildBytes m_kBody;
        bool m_bNotice;
    } kCases[] = {
        {"declared", 50, declared, true},
        {"declared, cut short", 50, GuildBytes(40, 0), false},
        {"started", 51, MemberMessage("Bears", GuildBytes(20, 0)), true},
        {"over, won", 52, ended, true},
        {"over, an outcome without a text", 52, unknownOutcome, false},
        {"own war cancelled", 53, {}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_kTarget.m_kIds.clear();
        EXPECT_TRUE(Take(29, c.m_iCommand, c.m_kBody));
        EXPECT_EQ(Heard(GuildTask::kPostWarNotice), c.m_bNotice);
        // The list post is expected in each case, even for the cut message and the cancelled war;
        // only the notice depends on the content.
        EXPECT_TRUE(Heard(GuildTask::kPostWarList));
    }
}

} // namespace
