// The guild task's records as the boards and the guild-mark box use them: the war list's
// tests, the name cache (one request per unknown guild, the answer filling only what was
// asked), and the box a clicked guild emblem opens with its six values and two buttons.

#include "windows/guild/GuildTask.h"

#include "data/ByteFields.h"
#include "game/GuildIdMap.h"
#include "tests/data/TextTableFiles.h"
#include "tests/ui/DialogTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/MsgBox.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A guild list entry: number, name, propensity, two bytes, u16, byte, a second name.
std::vector<std::uint8_t> ListEntry(std::uint32_t guild, const char* name) {
    // The fields after the name get different values, so the box text "1|7|8|300|9" shows a
    // swapped or misread one. 300 does not fit in a byte: reading only the low byte at offset 23
    // would give 44.
    std::vector<std::uint8_t> entry(CGuild::kListEntrySize, 0);
    PutU32(entry.data(), guild);
    std::memcpy(entry.data() + 4, name, std::strlen(name));
    entry[20] = 1;
    entry[21] = 7;
    entry[22] = 8;
    PutU16(entry.data() + 23, 300);
    entry[25] = 9;
    return entry;
}

class GuildTaskTest : public DialogTest {
protected:
    // The base SetUp runs first, before m_kData is written. The text row has one %s and five %u,
    // in the order in which the box passes its six values. The guild id map is global, so it is
    // emptied here and again in TearDown.
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes(
            "ResSystem/TextData2.zrn",
            MakeTextTable({{GuildTask::kGuildMarkText, "%s|%u|%u|%u|%u|%u"}}).Build());
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        GetGuildIdMap().Clear();
        m_pkTask = GuildTask::New();
        ASSERT_NE(m_pkTask, nullptr);
    }
    // Undoes SetUp in reverse, so the task goes while the text table and the dialog set-up still
    // exist.
    void TearDown() override {
        GuildTask::Release();
        GetGuildIdMap().Clear();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }

    GuildTask* m_pkTask = nullptr;
    DialogTestFrameWork m_kOwner;
};

TEST_F(GuildTaskTest, OneTaskAndNullSafeLookUpsWithoutIt) {
    EXPECT_EQ(GuildTask::New(), m_pkTask) << "a second New keeps the task";
    EXPECT_EQ(GuildTask::GetClientGuild(), m_pkTask);
    GuildTask::Release();
    EXPECT_EQ(GuildTask::GetClientGuild(), nullptr);
    EXPECT_FALSE(GuildTask::GetGuildName(5).has_value());
    EXPECT_EQ(GuildTask::GetGuildEmblem(5), nullptr);
    const std::int16_t emblem = 3;
    // There is no result to check; without a task the call only has to return.
    GuildTask::SetGuildEmblem(5, &emblem);
}

TEST_F(GuildTaskTest, WarTestsReadTheOtherGuildAndTheRunningState) {
    // State 2 is a running war and state 3 is not, so 42 is a war guild without an active war. The
    // helper sets the first record's declaring guild to 900, and the 900 case shows that this
    // field does not make a guild an opponent.
    const std::vector<std::uint8_t> list = WarListMessage({{41, 2}, {42, 3}});
    ASSERT_EQ(m_pkTask->SetWarList(list.data(), list.size()), 1);
    struct Case {
        std::uint32_t m_uiGuild;
        bool m_bWarGuild;
        bool m_bActive;
    };
    for (const Case& c : {Case{41, true, true}, Case{42, true, false}, Case{43, false, false},
                          Case{900, false, false}}) {
        SCOPED_TRACE(c.m_uiGuild);
        EXPECT_EQ(m_pkTask->IsWarGuild(c.m_uiGuild), c.m_bWarGuild);
        EXPECT_EQ(m_pkTask->IsWarActiveWith(c.m_uiGuild), c.m_bActive);
    }
    EXPECT_FALSE(m_pkTask->IsInTournamentMatch());
    m_pkTask->SetMatchState(CClientGuild::kMatched);
    EXPECT_TRUE(m_pkTask->IsInTournamentMatch());
}

TEST_F(GuildTaskTest, NameCacheFillsOnlyAskedGuildsOnce) {
    GuildNameCache& cache = m_pkTask->GetNameCache();
    // The look-up itself adds the entry that a later answer may fill. Asking for the emblem of the
    // same guild adds no second one, hence the count of 1.
    EXPECT_FALSE(cache.GetName(7).has_value()) << "unknown: asked, none yet";
    EXPECT_EQ(cache.GetEmblem(7), nullptr);
    EXPECT_EQ(cache.GetCount(), 1u);

    std::uint8_t answer[GuildNameCache::kAnswerSize] = {};
    PutU32(answer, 7);
    // The name fills bytes 4 to 19 and the emblem follows at 20, so the reader has to stop after
    // 16 characters or it would run into the emblem.
    std::memcpy(answer + 4, "Lions of the Nor", 16); // 16 bytes, no terminator
    PutU16(answer + 20, 0x0203);
    EXPECT_FALSE(cache.OnPacket(29, 120, answer, sizeof(answer))) << "another command";
    EXPECT_TRUE(cache.OnPacket(29, 119, answer, sizeof(answer) - 1)) << "short: taken, ignored";
    EXPECT_FALSE(cache.GetName(7).has_value());
    EXPECT_TRUE(cache.OnPacket(29, 119, answer, sizeof(answer)));
    EXPECT_EQ(cache.GetName(7).value_or("?"), "Lions of the Nor");
    ASSERT_NE(cache.GetEmblem(7), nullptr);
    EXPECT_EQ(*cache.GetEmblem(7), 0x0203);

    // A second answer for a known guild and one for a guild never asked change nothing.
    std::memcpy(answer + 4, "Other", 6);
    EXPECT_TRUE(cache.OnPacket(29, 119, answer, sizeof(answer)));
    EXPECT_EQ(cache.GetName(7).value_or("?"), "Lions of the Nor");
    // Guild 8 was not looked up before, so its answer is taken but the count stays at 1.
    PutU32(answer, 8);
    EXPECT_TRUE(cache.OnPacket(29, 119, answer, sizeof(answer)));
    EXPECT_EQ(cache.GetCount(), 1u);

    // An emblem for an unknown guild is asked for, not stored.
    cache.SetEmblem(9, 5);
    // SetEmblem on an unknown guild adds an entry as a look-up does, but the value 5 is dropped
    // until the guild's answer arrives.
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.GetEmblem(9), nullptr);
    cache.SetEmblem(7, -1);
    // -1 is stored like other values; the pointer stays non-null.
    EXPECT_EQ(*cache.GetEmblem(7), -1);
}

TEST_F(GuildTaskTest, GuildMarkBoxShowsTheListEntryOfTheCharactersGuild) {
    const std::vector<std::uint8_t> entry = ListEntry(41, "Lions");
    m_pkTask->AppendWarRecord(entry.data(), entry.size());
    // Handle 12 leads to guild 41, which is in the list, and 13 to guild 42, which is not. Handle
    // 99 has no guild, so the two ways to get no box are tested apart.
    GetGuildIdMap().Set(12, 41);
    GetGuildIdMap().Set(13, 42);

    EXPECT_EQ(m_pkTask->OpenGuildMarkBox(99, &m_kOwner), nullptr) << "a handle without a guild";
    EXPECT_EQ(m_pkTask->OpenGuildMarkBox(13, &m_kOwner), nullptr)
        << "a guild the list does not hold";
    MsgBox* box = m_pkTask->OpenGuildMarkBox(12, &m_kOwner);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetStyle(), GuildTask::kGuildMarkBoxStyle);
    ASSERT_NE(box->GetLine(0), nullptr);
    EXPECT_STREQ(box->GetLine(0)->GetText(), "Lions|1|7|8|300|9");
    EXPECT_EQ(box->GetButtonMessage(0).m_iKind, 236);
    EXPECT_EQ(box->GetButtonMessage(1).m_iKind, 237);
    EXPECT_EQ(box->GetOwnerFrame(), &m_kOwner);
}

} // namespace
