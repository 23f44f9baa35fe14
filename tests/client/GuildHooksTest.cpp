// The characters' guild questions that the guild task answers once it runs: whether the
// player has a guild, which guilds it is at war with, and the opponent of the war it
// declared; none of them holds without the task.

#include "client/ServiceHooks.h"

#include "actors/Char.h"
#include "game/ITask.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "windows/guild/GuildTask.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GuildHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallServiceHooks();
        m_pkTree = std::make_unique<GuildTaskTree>();
    }
    void TearDown() override {
        m_pkTree.reset();
        RemoveServiceHooks();
    }
    static void Take(std::int32_t department, std::int32_t command, const GuildBytes& body) {
        GuildTaskTree::Take(department, command, body);
    }

    std::unique_ptr<GuildTaskTree> m_pkTree;
};

TEST_F(GuildHooksTest, WarsOfTheOwnGuildAnswerTheRelationQuestions) {
    const Char::Services& services = Char::GetServices();
    ASSERT_TRUE(services.m_kHasOwnGuild && services.m_kIsWarGuild && services.m_kIsWarActiveWith &&
                services.m_kIsCurrentWarOpponent);
    EXPECT_FALSE(services.m_kHasOwnGuild()) << "no guild task";
    EXPECT_FALSE(services.m_kIsWarGuild(41));

    ASSERT_NE(GuildTask::New(), nullptr);
    EXPECT_FALSE(services.m_kHasOwnGuild()) << "in no guild";
    // The own guild declared a war on guild 50 that runs (state 2 at 88, the opponent at 209).
    GuildBytes data = GuildDataMessage(77, "Lions");
    data[4 + CGuild::kOwnWarStateOffset] = 2;
    PutU32(data.data() + 4 + CGuild::kOwnWarGuildOffset, 50);
    Take(4, 18, data);
    Take(29, 39, WarListMessage({{41, 2}, {42, 3}}));
    EXPECT_TRUE(services.m_kHasOwnGuild());
    struct Case {
        std::uint32_t guild;
        bool warGuild;
        bool active;
        bool opponent;
    };
    for (const Case c : {Case{41, true, true, false}, Case{42, true, false, false},
                         Case{50, false, false, true}, Case{0, false, false, false},
                         Case{77, false, false, false}}) {
        SCOPED_TRACE(c.guild);
        EXPECT_EQ(services.m_kIsWarGuild(c.guild), c.warGuild);
        EXPECT_EQ(services.m_kIsWarActiveWith(c.guild), c.active);
        EXPECT_EQ(services.m_kIsCurrentWarOpponent(c.guild), c.opponent);
    }
    // Leaving the guild ends every war question.
    Take(29, 48, {});
    EXPECT_FALSE(services.m_kHasOwnGuild());
    EXPECT_FALSE(services.m_kIsWarActiveWith(41));
    EXPECT_FALSE(services.m_kIsCurrentWarOpponent(50));
}

} // namespace
