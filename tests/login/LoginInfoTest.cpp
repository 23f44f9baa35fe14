/*
 * Checks LoginInfo: a game clock worked out from a server time and the application time, a world
 * list parsed from message bytes, status texts, the login server's address and port, and a token
 * cut at its bars. The tests build their own LoginInfo objects, so no login state passes from one
 * test to the next. Two tests also need shared state, the TextData table and platform::Settings,
 * which they fill before use and drop at their end. Small helpers build the list payload and read
 * names back through a marked buffer.
 */
#include "login/LoginInfo.h"

#include "app/AppSettings.h"
#include "platform/Settings.h"
#include "tests/data/TextTableFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

TEST(LoginInfo, ServerTimeBecomesTheClockBase) {
    LoginInfo kInfo;
    // 1:30:15 is 3600 + 1800 + 15 = 5415 s, tied to application time 100. Whole seconds of this
    // size are exact in a float, so plain equality works.
    kInfo.SetGameClock(1, 30, 15, 100.0f);
    EXPECT_EQ(kInfo.m_fBaseGameSeconds, 5415.0f);
    EXPECT_EQ(kInfo.m_fGameSeconds, 5415.0f);
    EXPECT_EQ(kInfo.m_fBaseRealTime, 100.0f);
    EXPECT_EQ(kInfo.m_ucHour, 1);
    EXPECT_EQ(kInfo.m_ucMinute, 30);
    EXPECT_EQ(kInfo.m_ucSecond, 15);
    kInfo.SetGameClock(255, 255, 255, 0.0f); // whatever the bytes say, no overflow
    EXPECT_EQ(kInfo.m_fBaseGameSeconds, 255.0f + 60 * 255.0f + 3600 * 255.0f);
}

namespace {

// One row: the application time given to UpdateGameClock, the running time it must return and the
// wrapped time of day it must leave in the hour, minute and second.
struct LoginInfoClockCase {
    const char* m_pcName;
    float m_fNow;
    float m_fRunning; // the unwrapped game time answered
    int m_iHour;
    int m_iMinute;
    int m_iSecond;
};

} // namespace

// The returned time keeps growing while m_fGameSeconds wraps. A 14,400 s day has four hours, so at
// 9084 the clock gives 5415 + (9084 - 100) = 14,399 s, or 3:59:59, and one second later 0:00:00.
TEST(LoginInfo, GameClockRunsWithTheApplicationClockAndWrapsAtTheDayEnd) {
    // Server time 1:30:15 at application time 100, the default day of 14,400 s.
    const LoginInfoClockCase cases[] = {
        {"at the base", 100.0f, 5415.0f, 1, 30, 15},
        {"ten seconds on", 110.0f, 5425.0f, 1, 30, 25},
        {"one second before the day ends", 9084.0f, 14399.0f, 3, 59, 59},
        {"the day's end is midnight", 9085.0f, 14400.0f, 0, 0, 0},
        {"15 s into the next day", 9100.0f, 14415.0f, 0, 0, 15},
        {"an earlier application time", 0.0f, 5315.0f, 1, 28, 35},
        {"a time before the game's first day wraps into the day before", -5316.0f, -1.0f, 3, 59,
         59},
    };
    for (const LoginInfoClockCase& c : cases) {
        LoginInfo kInfo;
        EXPECT_EQ(kInfo.m_fGameDayLength, 14400.0f);
        kInfo.SetGameClock(1, 30, 15, 100.0f);
        EXPECT_EQ(kInfo.UpdateGameClock(c.m_fNow), c.m_fRunning) << c.m_pcName;
        EXPECT_EQ(kInfo.m_ucHour, c.m_iHour) << c.m_pcName;
        EXPECT_EQ(kInfo.m_ucMinute, c.m_iMinute) << c.m_pcName;
        EXPECT_EQ(kInfo.m_ucSecond, c.m_iSecond) << c.m_pcName;
        // The wrapped time stays in [0, 14400). A running time of -1 has to become 14,399; a plain
        // remainder would keep the minus sign and break the conversion to hour, minute and second.
        EXPECT_GE(kInfo.m_fGameSeconds, 0.0f) << c.m_pcName;
        EXPECT_LT(kInfo.m_fGameSeconds, 14400.0f) << c.m_pcName;
    }
    // Before any server time the clock counts from 0:00:00 at application time 0.
    LoginInfo kFresh;
    EXPECT_EQ(kFresh.UpdateGameClock(3725.0f), 3725.0f);
    EXPECT_EQ(kFresh.m_ucHour, 1);
    EXPECT_EQ(kFresh.m_ucMinute, 2);
    EXPECT_EQ(kFresh.m_ucSecond, 5);
}

TEST(LoginInfo, ANewDayLengthKeepsTheRunningTimeAndSavesTheOldBase) {
    LoginInfo kInfo;
    kInfo.SetGameClock(0, 0, 0, 0.0f);
    // The second argument is the application time of the change. The saved fields receive the base
    // and day length in force before it, here 0, 0 and 14,400.
    kInfo.SetGameDayLength(7200.0f, 10000.0f); // t is 10,000 here
    EXPECT_EQ(kInfo.m_fSavedBaseGameSeconds, 0.0f);
    EXPECT_EQ(kInfo.m_fSavedBaseRealTime, 0.0f);
    EXPECT_EQ(kInfo.m_fSavedDayLength, 14400.0f);
    EXPECT_EQ(kInfo.m_fGameDayLength, 7200.0f);
    // The same application time: no jump; the time of day follows the new length
    // (10,000 - 7,200 = 2,800 s = 0:46:40).
    EXPECT_EQ(kInfo.UpdateGameClock(10000.0f), 10000.0f);
    EXPECT_EQ(kInfo.m_ucHour, 0);
    EXPECT_EQ(kInfo.m_ucMinute, 46);
    EXPECT_EQ(kInfo.m_ucSecond, 40);
    // One second later the running time is one second on: the day length moves the wrap point, not
    // the speed of the clock.
    EXPECT_EQ(kInfo.UpdateGameClock(10001.0f), 10001.0f);

    // A day of no length, a negative one or not a number would divide by nothing: the
    // clock keeps its day.
    for (float length : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()}) {
        // NaN compares false with everything, so a test for "zero or less" alone would let it
        // through. With the 7,200 s day kept, 10,002 s is 0:46:42.
        kInfo.SetGameDayLength(length, 10002.0f);
        EXPECT_EQ(kInfo.m_fGameDayLength, 7200.0f) << length;
        EXPECT_EQ(kInfo.UpdateGameClock(10002.0f), 10002.0f);
        EXPECT_EQ(kInfo.m_ucMinute, 46);
    }
    // A day so long that its hours overflow the hour byte still gives bytes, no fault.
    kInfo.SetGameDayLength(3.0e38f, 10002.0f);
    // 1.0e9 s is about 277,777 hours, while a byte ends at 255. Converting an out-of-range float
    // straight to a byte is undefined in C++, so the call itself is the check and no value is
    // compared.
    kInfo.UpdateGameClock(1.0e9f);
}

namespace {

// A world-list message: the count, then per world its number, 16-byte name, status.
std::vector<std::uint8_t>
WorldListMessage(const std::vector<std::tuple<int, std::string, int>>& worlds) {
    // The count is one byte and each entry takes 1 + 16 + 1 = 18 bytes, so two worlds make a
    // payload of 37 bytes.
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(worlds.size())};
    for (const auto& [number, name, status] : worlds) {
        payload.push_back(static_cast<std::uint8_t>(number));
        // The zeroed field pads short names. A name of 16 characters fills it and leaves no
        // terminator, and a longer one is cut by the min below.
        std::uint8_t field[16] = {};
        std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 16));
        payload.insert(payload.end(), field, field + 16);
        payload.push_back(static_cast<std::uint8_t>(status));
    }
    return payload;
}

std::string WorldNameOf(const LoginInfo& info, std::uint8_t number) {
    char out[17];
    std::memset(out, '#', sizeof(out));
    if (!info.GetWorldName(number, out)) {
        return std::string(out, sizeof(out)) == std::string(17, '#') ? "<none>" : "<touched>";
    }
    return out;
}

} // namespace

TEST(LoginInfo, WorldListsReplaceOneAnotherAndNamesAreFoundByNumber) {
    LoginInfo kInfo;
    const auto three =
        WorldListMessage({{7, "Aurora", 1}, {3, "SixteenCharsName", 0}, {7, "Second Aurora", 2}});
    // The ASSERTs stop the test here, because the entries are indexed directly below.
    ASSERT_TRUE(kInfo.ReadWorldList(three));
    ASSERT_EQ(kInfo.GetWorldCount(), 3);
    EXPECT_EQ(kInfo.GetWorlds()[1].m_ucNumber, 3);
    EXPECT_EQ(kInfo.GetWorlds()[2].m_ucStatus, 2);
    EXPECT_EQ(WorldNameOf(kInfo, 7), "Aurora") << "two worlds share 7: the first one";
    // Sixteen characters fill the field without a terminator; the copy is terminated.
    EXPECT_EQ(std::memcmp(kInfo.GetWorlds()[1].m_acName, "SixteenCharsName", 16), 0);
    EXPECT_EQ(WorldNameOf(kInfo, 3), "SixteenCharsName");
    EXPECT_EQ(WorldNameOf(kInfo, 9), "<none>") << "no world 9: the buffer stays untouched";
    char small[5];
    ASSERT_TRUE(kInfo.GetWorldName(3, small));
    EXPECT_STREQ(small, "Sixt") << "a smaller buffer gets what fits, terminated";

    // An empty list is still a message of one byte, the count 0, and it replaces the old list. A
    // payload without even that byte is refused.
    ASSERT_TRUE(kInfo.ReadWorldList(WorldListMessage({})));
    EXPECT_EQ(kInfo.GetWorldCount(), 0);
    EXPECT_TRUE(kInfo.GetWorlds().empty());
    EXPECT_EQ(WorldNameOf(kInfo, 7), "<none>");
}

TEST(LoginInfo, AWorldListShorterThanItsCountIsRefusedAndTheListKept) {
    LoginInfo kInfo;
    ASSERT_TRUE(kInfo.ReadWorldList(WorldListMessage({{1, "Kept", 0}})));
    std::vector<std::uint8_t> cut = WorldListMessage({{2, "Two", 0}, {3, "Three", 0}});
    cut.pop_back(); // the second entry lacks its status byte
    // No count byte at all, 36 bytes where two entries need 37, and a count of 200 with no entries
    // behind it. The braces in {200} make one element of value 200, not 200 elements.
    const std::vector<std::vector<std::uint8_t>> bad = {{}, cut, {200}};
    for (const auto& payload : bad) {
        EXPECT_FALSE(kInfo.ReadWorldList(payload)) << payload.size();
        ASSERT_EQ(kInfo.GetWorldCount(), 1);
        // The old name must survive each refusal, so a payload has to prove long enough before the
        // stored list is changed.
        EXPECT_EQ(WorldNameOf(kInfo, 1), "Kept");
    }
    // Bytes after the last entry are not the list's concern.
    std::vector<std::uint8_t> longer = WorldListMessage({{4, "Four", 0}});
    longer.push_back(0xEE);
    EXPECT_TRUE(kInfo.ReadWorldList(longer));
    EXPECT_EQ(WorldNameOf(kInfo, 4), "Four");
}

TEST(LoginInfo, WorldStatusTextsByStatus) {
    DataTestRoot kRoot;
    // Positions here are not statuses: the rows below expect status 7 to use the seventh id and
    // status 10 the ninth.
    const std::uint32_t ids[] = {0x88B298A0, 0xDDF8F033, 0xF4053039, 0xA4E8E1EF, 0xA4ADE2F9,
                                 0xE8F71343, 0x47A398A3, 0x98A5DCF6, 0xFB4B3D31};
    std::vector<TextRowSpec> rows;
    for (std::uint32_t id : ids) {
        // Each text carries its own id, so a status that picks the wrong id shows up as a
        // different string.
        rows.push_back({id, "text" + std::to_string(id)});
    }
    kRoot.Write("ResSystem/TextData.zrn", MakeTextTable(rows));
    ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
    LoginInfo kInfo;
    // Statuses, numbers and positions differ on purpose: position 1 holds world 2 with status 5,
    // so mixing them up fails a row.
    ASSERT_TRUE(kInfo.ReadWorldList(WorldListMessage(
        {{1, "a", 0}, {2, "b", 5}, {3, "c", 7}, {4, "d", 10}, {5, "e", 11}, {6, "f", 255}})));
    struct Case {
        int m_iIndex;
        const char* m_pcText; // null: no text
    };
    // These strings must outlive the table below, which keeps only their c_str() pointers.
    const std::string t0 = "text" + std::to_string(0x88B298A0u);
    const std::string t5 = "text" + std::to_string(0xE8F71343u);
    const std::string t7 = "text" + std::to_string(0x47A398A3u);
    const std::string t10 = "text" + std::to_string(0xFB4B3D31u);
    const Case cases[] = {
        {0, t0.c_str()},  {1, t5.c_str()}, {2, t7.c_str()}, {3, t10.c_str()},
        {4, nullptr},     {5, nullptr},    {6, t0.c_str()}, // beyond the list: status 0
        {-1, t0.c_str()},
    };
    for (const Case& c : cases) {
        const char* text = kInfo.GetWorldStatusText(c.m_iIndex);
        if (!c.m_pcText) {
            EXPECT_EQ(text, nullptr) << c.m_iIndex;
        } else {
            ASSERT_NE(text, nullptr) << c.m_iIndex;
            EXPECT_STREQ(text, c.m_pcText) << c.m_iIndex;
        }
    }
    TextData::ReleaseInstance();
}

TEST(LoginInfo, TheLoginServerStartsAsTheSettingsSay) {
    platform::Settings& settings = platform::Settings::Instance();
    struct Case {
        const char* m_pcSettings;
        const char* m_pcAddress;
        std::uint32_t m_uiPort;
    };
    // 256 and 65536 lie one past the largest allowed values, and "12ab" starts with digits, so a
    // parser that stops at the first letter would wrongly take port 12.
    const Case cases[] = {
        {"", "127.0.0.1", 9010},
        {"LoginServerAddress = 10.1.2.3\nLoginServerPort = 9100\n", "10.1.2.3", 9100},
        // Only a dotted IPv4 address and a port from 1 to 65535 are taken.
        {"LoginServerAddress = login.example\nLoginServerPort = 0\n", "127.0.0.1", 9010},
        {"LoginServerAddress = 1.2.3.256\nLoginServerPort = 65536\n", "127.0.0.1", 9010},
        {"LoginServerPort = 12ab\n", "127.0.0.1", 9010},
    };
    for (const Case& c : cases) {
        // Resetting first keeps a key of an earlier row from leaking into a row that doesn't set
        // it, such as the last one, which gives no address.
        settings.Reset();
        ASSERT_TRUE(settings.LoadText(c.m_pcSettings));
        // Built after LoadText because construction is what takes the settings over.
        LoginInfo kInfo;
        EXPECT_EQ(kInfo.GetLoginAddress(), c.m_pcAddress) << c.m_pcSettings;
        EXPECT_EQ(kInfo.m_uiLoginPort, c.m_uiPort) << c.m_pcSettings;
        EXPECT_EQ(kInfo.m_usWorldSession, 0xFFFF);
        EXPECT_EQ(kInfo.GetChosenWorld(), -1);
        EXPECT_FALSE(kInfo.m_bLauncher);
    }
    settings.Reset();

    LoginInfo kInfo;
    // The setter cuts 19 characters to the 16 of the field and, unlike the settings, accepts a
    // text that is no IPv4 address. With no terminator stored, reading it back must stop at the
    // field's end.
    kInfo.SetLoginAddress("123.123.123.1234567");
    EXPECT_EQ(std::memcmp(kInfo.m_acLoginAddress, "123.123.123.1234", 16), 0);
    EXPECT_EQ(kInfo.GetLoginAddress(), "123.123.123.1234");
    // Were the old bytes left behind, this would read back as "1.2.3.4.123.1234".
    kInfo.SetLoginAddress("1.2.3.4");
    EXPECT_EQ(kInfo.GetLoginAddress(), "1.2.3.4") << "the rest of the field is zeroed";
}

TEST(LoginInfo, TokensSplitIntoThreeParts) {
    struct Case {
        const char* m_pcToken;
        const char* m_apcParts[3];
    };
    // Only the first two bars split, so the third part keeps later ones, as in "c|d". Parts the
    // token lacks come out empty.
    const Case cases[] = {
        {"name|digest|rest", {"name", "digest", "rest"}},
        {"a|b|c|d", {"a", "b", "c|d"}},
        {"||", {"", "", ""}},
        {"a||c", {"a", "", "c"}},
        {"only", {"only", "", ""}},
        {"one|two", {"one", "two", ""}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        LoginInfo kInfo;
        // Tokens with fewer than three parts must clear this leftover, not just skip the part.
        kInfo.m_akTokenParts[2] = "stale";
        kInfo.SetToken(c.m_pcToken);
        kInfo.SplitToken();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(kInfo.m_akTokenParts[i], c.m_apcParts[i]) << c.m_pcToken << " part " << i;
        }
    }
    LoginInfo kInfo;
    // The first part is cut to its capacity, yet the second still begins after the bar, so the cut
    // must not shift where the split goes on.
    kInfo.SetToken(std::string(3000, 'x') + "|" + std::string(10, 'y'));
    kInfo.SplitToken();
    EXPECT_EQ(kInfo.m_akTokenParts[0].size(), LoginInfo::kTokenPartCapacity);
    EXPECT_EQ(kInfo.m_akTokenParts[1], std::string(10, 'y'));
    // The stored token has its own, larger limit: the 3,011 characters above had to fit for the
    // y's to be found.
    kInfo.SetToken(std::string(30000, 't'));
    EXPECT_EQ(kInfo.m_kToken.size(), LoginInfo::kTokenCapacity);
}
