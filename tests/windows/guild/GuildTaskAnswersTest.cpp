// The guild task's answers: founding (one request until its answer, the record reset, the
// refusals), the server's question and its answer on the zone, the result texts, the
// money and war-time texts, time breakdowns from the server checked before they are
// written, the guild id map's entries and lifetime, and the name cache's requests.

#include "windows/guild/GuildTask.h"

#include "data/Money.h"
#include "game/GuildIdMap.h"
#include "tests/windows/guild/GuildNetTest.h"

#include <ctime>

namespace {

// Keys of the rows that Texts1 and Texts2 supply.
constexpr std::uint32_t kFounded = 0x243F1C56;
constexpr std::uint32_t kNameTaken = 0xFA2A187F;
constexpr std::uint32_t kFoundRefused = 0x06324CA2;
constexpr std::uint32_t kWarDeclare = 0xF0452044;
constexpr std::uint32_t kWarRefused = 0x6B8371C7;
constexpr std::uint32_t kHour = 0x48B19EA3;
constexpr std::uint32_t kMinute = 0xA1B497E2;
constexpr std::uint32_t kSecond = 0x535F8C99;
constexpr std::uint32_t kGem = 0x475F9699;
constexpr std::uint32_t kGold = 0x47A395A3;
constexpr std::uint32_t kSilver = 0x98B595EF;
constexpr std::uint32_t kCopper = 0x88AF99F5;
constexpr std::uint32_t kEvent = 0x03311999;
constexpr std::uint32_t kEventFormat = 0x53404A7A; // TextData2
// Taken from the task itself, so the row follows if the task's key changes.
constexpr std::uint32_t kQuestion = GuildTask::kServerQuestionText;

class GuildTaskAnswersTest : public GuildNetTest {
protected:
    // The units are single letters to keep the expected strings short. Silver and seconds both
    // read "s", so an "s" alone does not tell which row was used.
    std::vector<TextRowSpec> Texts1() const override {
        return {{kFounded, "%s founded"},  {kNameTaken, "Name taken"}, {kFoundRefused, "Refused"},
                {kWarDeclare, "War"},      {kWarRefused, "No war"},    {kHour, "h"},
                {kMinute, "m"},            {kSecond, "s"},             {kGem, "G"},
                {kGold, "g"},              {kSilver, "s"},             {kCopper, "c"},
                {kEvent, "%s meets at %s"}, {kQuestion, "Yes or no?"}};
    }
    // A strftime pattern, filled with the event's time before it goes into the kEvent text.
    std::vector<TextRowSpec> Texts2() const override { return {{kEventFormat, "%Y-%m-%d %H:%M"}}; }

    // 29/6: result, guild, name, propensity, founding time.
    static GuildBytes Founded(std::uint16_t result) {
        // 27 bytes: the result at 0, the guild at 2, the name at 6, the propensity at 22 and the
        // time at 23.
        return Join({U16(result), U32(91), Field("Wolves", 16), {1}, U32(1700000000)});
    }
    void RequestFounding() {
        const std::uint8_t body[29] = {'W'};
        // The request and its body live on the stack, so the task must be done with both when
        // OnMessage returns.
        GuildTask::GuildRequest request{29, GuildTask::kFoundRequest, body, sizeof(body)};
        m_pkTask->OnMessage(GuildTask::kMsgSendRequest, &request, nullptr);
    }
};

TEST_F(GuildTaskAnswersTest, OneFoundingRequestUntilItsAnswer) {
    RequestFounding();
    RequestFounding();
    EXPECT_EQ(World().size(), 1u) << "a second request before the answer is dropped";
    EXPECT_TRUE(m_pkTask->IsFoundPending());
    // Another request kind is not the task's to send.
    const GuildTask::GuildRequest other{29, 7, nullptr, 0};
    // The message parameter is a plain void pointer, hence the cast on the constant request.
    m_pkTask->OnMessage(GuildTask::kMsgSendRequest, const_cast<GuildTask::GuildRequest*>(&other), nullptr);
    EXPECT_TRUE(World().empty());

    // A refusal counts as an answer too: it ends the wait, and the next request goes out again.
    ASSERT_TRUE(Take(29, 6, Founded(3272)));
    EXPECT_FALSE(m_pkTask->IsFoundPending());
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"Name taken"}));
    RequestFounding();
    EXPECT_EQ(World().size(), 1u);
}

TEST_F(GuildTaskAnswersTest, AFoundingResetsTheRecordAndRefusalsSayWhy) {
    // Some record of an earlier guild.
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    ASSERT_TRUE(Take(29, 6, Founded(CGuild::kSuccess)));
    EXPECT_TRUE(m_pkTask->IsGuildActive());
    EXPECT_EQ(m_pkTask->GetGuildNumber(), 91u);
    // The record is raw bytes read by offset; the zero padding of the name field ends the string.
    EXPECT_STREQ(reinterpret_cast<const char*>(m_pkTask->GetRecord() + CGuild::kNameOffset), "Wolves");
    EXPECT_EQ(GetU32(m_pkTask->GetRecord() + CGuild::kFoundingTimeOffset), 1700000000u);
    // The founding also enters the name in the cache, so the lookup answers at once.
    EXPECT_EQ(GuildTask::GetGuildName(91).value_or("?"), "Wolves");
    EXPECT_TRUE(m_kPosts.Heard(GuildTask::kPostAcademyChanged));
    EXPECT_EQ(BoxText(m_kMgr.GetModal()), "Wolves founded");

    // The box of the successful founding is still open, so the refusal is measured as one more on
    // top of it.
    const std::size_t modal = m_kMgr.GetModalDepth();
    ASSERT_TRUE(Take(29, 6, Founded(3224)));
    EXPECT_EQ(m_kMgr.GetModalDepth(), modal + 1);
    EXPECT_EQ(BoxText(m_kMgr.GetModal()), "Refused");
    EXPECT_EQ(m_pkTask->GetGuildNumber(), 91u) << "a refusal changes nothing";
    // A short answer is taken and changes nothing.
    EXPECT_TRUE(Take(29, 6, U16(CGuild::kSuccess)));
}

// The question comes without a body. The reply on the zone turns the button value round: answer 0
// (confirm) sends 1 and answer 1 sends 0. Any other value, here 5, sends nothing and keeps the
// question open, which is why that case stands last.
TEST_F(GuildTaskAnswersTest, TheServerQuestionIsAnsweredOnTheZone) {
    struct Case {
        std::int32_t m_iAnswer;
        std::vector<GameTestBytes> m_kSent;
        bool m_bStillWaiting;
    };
    const Case kCases[] = {
        {0, {GameTestMessage(29, 156, {1})}, false},
        {1, {GameTestMessage(29, 156, {0})}, false},
        {5, {}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iAnswer);
        ASSERT_TRUE(Take(29, 155, {}));
        EXPECT_TRUE(m_pkTask->IsAwaitingServerQuestion());
        AnswerTask(c.m_iAnswer);
        EXPECT_EQ(Zone(), c.m_kSent);
        EXPECT_EQ(m_pkTask->IsAwaitingServerQuestion(), c.m_bStillWaiting);
        // Nothing may leave on the world connection, whichever answer was given.
        EXPECT_TRUE(World().empty());
    }
}

TEST_F(GuildTaskAnswersTest, ResultTextsByCommand) {
    struct Case {
        std::int32_t m_iCommand;
        std::uint16_t m_usResult;
        std::vector<std::string> m_kTexts;
    };
    // A text may carry its number, as in "War(3360)". For command 35 the result 1 stays silent,
    // while for command 157 the result 42 is reported as an error.
    const Case kCases[] = {
        {35, 3360, {"War(3360)"}},
        {35, 3362, {"No war"}},
        {35, 1, {}},
        {157, 5184, {}},
        {157, 42, {"Error : 42\n"}},
        {173, 6720, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iCommand);
        // Posts pile up over the cases, so each one starts with an empty record.
        m_kPosts.Clear();
        // The message counts as taken even when its result has no text.
        ASSERT_TRUE(Take(29, c.m_iCommand, U16(c.m_usResult)));
        EXPECT_EQ(m_kPosts.m_kTexts, c.m_kTexts);
    }
}

TEST_F(GuildTaskAnswersTest, MoneyAndWarTimeTexts) {
    // MakeMoney takes copper first: 5 copper, 0 silver, 3 gold, 2 gems. The text runs from the
    // largest unit down and leaves out the zero silver.
    EXPECT_EQ(GuildTask::MoneyText(MakeMoney(5, 0, 3, 2)), "2G3g5c");
    EXPECT_EQ(GuildTask::MoneyText(0), "");
    // 10805 seconds are 3 hours, 0 minutes and 5 seconds.
    EXPECT_EQ(GuildTask::WarTimeText(3 * 3600 + 5), "3 h 5 s") << "no minutes part for 0 minutes";
    // A space follows the hours part but not the minutes part, so 61 seconds read "1 m1 s".
    EXPECT_EQ(GuildTask::WarTimeText(61), "1 m1 s");
    // The seconds are written even when they are 0, so a war time is never an empty text, unlike
    // money.
    EXPECT_EQ(GuildTask::WarTimeText(0), "0 s");
}

TEST_F(GuildTaskAnswersTest, TimeBreakdownsAreCheckedBeforeTheyAreWritten) {
    std::uint8_t breakdown[36] = {};
    // The fields follow the order of the C struct tm: second, minute, hour, day, month from 0,
    // year from 1900, weekday. So 5 is June and 125 is 2025.
    const std::int32_t good[9] = {0, 30, 20, 15, 5, 125, 0, 0, 0};
    for (std::size_t i = 0; i < 9; ++i) {
        PutU32(breakdown + 4 * i, static_cast<std::uint32_t>(good[i]));
    }
    EXPECT_EQ(GuildTask::BreakdownText(breakdown, "%Y-%m-%d %H:%M", 31), "2025-06-15 20:30");
    // The date needs 10 characters and only 4 are allowed: the result is empty, not cut off.
    EXPECT_EQ(GuildTask::BreakdownText(breakdown, "%Y-%m-%d", 4), "") << "a text longer than allowed";
    // A month, a day or an hour out of range is not handed to the C library.
    for (const auto& [field, value] : {std::pair{4, 12}, std::pair{3, 0}, std::pair{2, -1}, std::pair{6, 7}}) {
        std::uint8_t bad[36];
        std::memcpy(bad, breakdown, sizeof(bad));
        PutU32(bad + 4 * field, static_cast<std::uint32_t>(value));
        // %A and %B turn the weekday and month into names, so this pattern depends on the fields
        // being in range.
        EXPECT_EQ(GuildTask::BreakdownText(bad, "%Y-%m-%d %A %B", 63), "") << field;
    }

    // The scheduled event's box in a guild.
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    GuildBytes event = Join({Field("Lions", 16), {1}, U32(0), GuildBytes(breakdown, breakdown + 36)});
    ASSERT_TRUE(Take(29, 47, event));
    EXPECT_EQ(BoxText(m_kMgr.GetModal()), "Lions meets at 2025-06-15 20:30");
    // The breakdown starts at 21, after the name (16), one byte and a 4-byte number. The month is
    // its fifth field, 16 bytes further on.
    PutU32(event.data() + 21 + 16, 40);
    ASSERT_TRUE(Take(29, 47, event));
    EXPECT_EQ(BoxText(m_kMgr.GetModal()), "Lions meets at ") << "an impossible month shows no time";
}

TEST_F(GuildTaskAnswersTest, TheGuildIdMapTakesEntriesAndIsMadeAnewAfterItsEnd) {
    // The first call removes a map that may already exist; the second meets none.
    GuildIdMap::Destroy();
    GuildIdMap::Destroy();
    EXPECT_FALSE(GuildIdMap::Exists()) << "destroying no map does nothing";
    ASSERT_TRUE(Take(29, 141, Join({U16(12), U32(41)})));
    // The same key again replaces guild 41 with 42, so the count below is 2 after three entries.
    ASSERT_TRUE(Take(29, 141, Join({U16(12), U32(42)})));
    ASSERT_TRUE(Take(29, 141, Join({U16(13), U32(0)})));
    EXPECT_EQ(GetGuildIdMap().Find(12), 42u);
    // A lookup of 0 alone would not prove the entry exists; the count on the next line does.
    EXPECT_EQ(GetGuildIdMap().Find(13), 0u) << "guild 0 is kept as well";
    EXPECT_EQ(GetGuildIdMap().GetCount(), 2u);
    EXPECT_TRUE(Take(29, 141, U16(14)));
    EXPECT_EQ(GetGuildIdMap().GetCount(), 2u) << "a short entry";
    GuildIdMap::Destroy();
    // Asking for the map creates an empty one after its end, so it has to be destroyed once more
    // to leave none behind.
    EXPECT_EQ(GetGuildIdMap().GetCount(), 0u);
    GuildIdMap::Destroy();
}

TEST_F(GuildTaskAnswersTest, TheNameCacheAsksOnceAndAPendingNameStaysPending) {
    // The first lookup of an unknown guild returns nothing and sends a request; the second finds
    // it pending and sends no other.
    EXPECT_FALSE(GuildTask::GetGuildName(55).has_value());
    EXPECT_FALSE(GuildTask::GetGuildName(55).has_value());
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 118, U32(55))}));
    // A name learned while the answer is awaited does not end the wait.
    m_pkTask->GetNameCache().SetName(55, "Early", 5);
    EXPECT_FALSE(GuildTask::GetGuildName(55).has_value());
    ASSERT_TRUE(Take(29, 119, Join({U32(55), Field("Hawks", 16), U16(3)})));
    // The server's name replaces the "Early" set meanwhile.
    EXPECT_EQ(GuildTask::GetGuildName(55).value_or("?"), "Hawks");
    // An answer for a guild nobody asked for makes no entry.
    const std::size_t entries = m_pkTask->GetNameCache().GetCount();
    // The answer is still claimed as handled, but it is dropped.
    ASSERT_TRUE(Take(29, 119, Join({U32(56), Field("Owls", 16), U16(3)})));
    EXPECT_EQ(m_pkTask->GetNameCache().GetCount(), entries);
    EXPECT_TRUE(World().empty());
}

} // namespace
