// The guild war board on the demo layout: what opening asks of the world manager and how
// often, the guild list's scrolling, the search (case-folded single-byte letters, whole
// double-byte characters, a lone lead byte refused), the declaration's refusals and its
// request byte for byte, and the countdown of each war row in any order.

#include "windows/guild/GuildWarStateWin.h"

#include "data/TextData.h"
#include "tests/windows/guild/GuildWindowTest.h"
#include "ui/EditWin.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// 29/37 of the named guilds (numbers from 100 in order) with their propensities.
GuildBytes NamedGuildList(const std::vector<std::pair<std::string, std::uint8_t>>& guilds) {
    GuildBytes body(5, 0);
    PutU16(body.data(), CGuild::kSuccess);
    body[2] = 1;
    PutU16(body.data() + 3, static_cast<std::uint16_t>(guilds.size()));
    std::uint32_t number = 100;
    for (const auto& [name, propensity] : guilds) {
        GuildBytes entry(CGuild::kListEntrySize, 0);
        PutU32(entry.data(), number++);
        std::memcpy(entry.data() + 4, name.data(), std::min<std::size_t>(name.size(), 16));
        entry[20] = propensity;
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

// 29/39 of wars {other guild's name, seconds left}, declared by guilds 900, 901, ...
GuildBytes TimedWarList(const std::vector<std::pair<std::string, std::uint32_t>>& wars) {
    GuildBytes body = WarListMessage(std::vector<std::pair<std::uint32_t, std::uint8_t>>(wars.size(), {5, 2}));
    for (std::size_t i = 0; i < wars.size(); ++i) {
        std::uint8_t* record = body.data() + 5 + GuildWarEntry::kSize * i;
        std::memcpy(record + 4, wars[i].first.data(), wars[i].first.size());
        PutU32(record + 22, wars[i].second);
    }
    return body;
}

class GuildWarStateWinTest : public GuildWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuildWindowTest::SetUp());
        m_pkWin = GuildWarStateWin::New(&m_kPosts);
        ASSERT_NE(m_pkWin, nullptr);
    }
    // In the guild "Lions" with the propensity, "Me" of the grade in its member list.
    void Join(std::uint8_t grade, std::uint8_t propensity = 2, std::uint8_t declaredState = 0) {
        GuildBytes data = GuildDataMessage(77, "Lions");
        data[4 + CGuild::kPropensityOffset] = propensity;
        data[4 + CGuild::kOwnWarStateOffset] = declaredState;
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, data));
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, MemberPage(0, {{"Me", grade}, {"Other", 3}})));
    }
    void Open() { m_kMgr.Open(m_pkWin); }
    void Close() { m_kMgr.Close(m_pkWin); }
    // The world-manager messages sent since the last call, by command.
    std::vector<GameTestBytes> Sent(std::uint32_t command) {
        std::vector<GameTestBytes> picked;
        for (const GameTestBytes& message : World()) {
            if (message.size() >= 2 && (GetU16(message.data()) & 0x3FF) == command) {
                picked.push_back(message);
            }
        }
        return picked;
    }
    void Search(const char* text) {
        m_pkWin->GetSearchEdit()->SetText(text);
        m_pkWin->OnCommand(GuildWarStateWin::CMD_SEARCH, 0);
    }
    void SelectGuild(const std::string& name) {
        const std::vector<std::string> names = Cells(m_pkWin->GetGuildList(), 1);
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end());
        m_pkWin->GetGuildList()->SelectRow(static_cast<std::int32_t>(at - names.begin()));
    }

    GuildWarStateWin* m_pkWin = nullptr;
};

TEST_F(GuildWarStateWinTest, OpeningAsksForBothListsAtMostEveryFiveSeconds) {
    Join(0);
    Open();
    EXPECT_EQ(Sent(36), (std::vector<GameTestBytes>{GameTestMessage(29, 36)}));
    ASSERT_TRUE(GuildTaskTree::Take(29, 37, NamedGuildList({{"Bears", 2}, {"Wolves", 1}})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 39, TimedWarList({{"Bears", 600}})));
    m_pkWin->RefreshList(0);
    m_pkWin->RefreshList(1);
    EXPECT_EQ(m_pkWin->GetGuildList()->GetRowCount(), 2);
    EXPECT_EQ(m_pkWin->GetWarList()->GetRowCount(), 1);

    // A reopen within five seconds keeps the lists and says to wait; so does the button.
    Close();
    TickTasks(4.0f);
    m_kPosts.Clear();
    Open();
    m_pkWin->OnCommand(GuildWarStateWin::CMD_REFRESH, 0);
    EXPECT_TRUE(Sent(36).empty());
    EXPECT_EQ(m_kPosts.m_kTexts,
              (std::vector<std::string>(2, TextData3::GetText(0x032D6F69))));
    EXPECT_EQ(m_pkWin->GetGuildList()->GetRowCount(), 2);
    EXPECT_EQ(m_pkWin->GetWarList()->GetRowCount(), 1);

    // Five seconds on the guild's clock, even while the window was closed, allow the next.
    Close();
    TickTasks(5.5f);
    Open();
    EXPECT_EQ(Sent(36).size(), 1u);
    EXPECT_EQ(m_pkWin->GetGuildList()->GetRowCount(), 0) << "the lists are emptied until they come";
    EXPECT_TRUE(m_pkGuild->GetWarList().empty());
}

TEST_F(GuildWarStateWinTest, TheGuildListScrollsOnlyPastNineGuilds) {
    Join(0);
    Open();
    for (const std::size_t count : {std::size_t{9}, std::size_t{14}}) {
        SCOPED_TRACE(count);
        std::vector<std::pair<std::string, std::uint8_t>> guilds;
        for (std::size_t i = 0; i < count; ++i) {
            guilds.emplace_back("Guild" + std::to_string(i), 2);
        }
        ASSERT_TRUE(GuildTaskTree::Take(29, 37, NamedGuildList(guilds)));
        m_pkWin->RefreshList(1);
        SlideBar* bar = m_pkWin->GetGuildBar();
        bar->SetPos(3);
        m_pkWin->OnCommand(GuildWarStateWin::CMD_GUILD_SCROLL, 0);
        const std::int32_t expected = count > 9 ? 3 : 0;
        EXPECT_EQ(bar->GetScrollPos(), expected);
        EXPECT_EQ(m_pkWin->GetGuildList()->GetFirstVisible(), static_cast<std::uint32_t>(expected));
    }
}

TEST_F(GuildWarStateWinTest, TheSearchFoldsSingleByteLettersAndKeepsDoubleByteCharactersWhole) {
    Join(0);
    Open();
    // "\x81\x41" and "\x81\x61" are two different characters whose trail bytes are the
    // letters A and a; "\xB0\x62" ends in the letter b.
    ASSERT_TRUE(GuildTaskTree::Take(29, 37, NamedGuildList({{"Bears", 2},
                                                           {"BEAST", 2},
                                                           {"\x81\x41", 2},
                                                           {"\x81\x61", 2},
                                                           {"\xB0\x62", 2}})));
    m_pkWin->RefreshList(1);
    const struct {
        const char* m_pcText;
        std::vector<std::string> m_kFound;
    } kCases[] = {
        {"bea", {"BEAST", "Bears"}},
        {"ST", {"BEAST"}},
        {"\x81\x41", {"\x81\x41"}},
        {"b", {"BEAST", "Bears"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcText);
        m_kPosts.Clear();
        Search(c.m_pcText);
        std::vector<std::string> found = Cells(m_pkWin->GetGuildList(), 1);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.m_kFound);
        EXPECT_TRUE(m_kPosts.m_kTexts.empty());
        EXPECT_STREQ(m_pkWin->GetSearchEdit()->GetText(), c.m_pcText) << "the typed text is left as it was";
    }
    // Half a double-byte character is refused; a text found nowhere changes nothing.
    const std::vector<std::string> shown = Cells(m_pkWin->GetGuildList(), 1);
    m_kPosts.Clear();
    m_pkWin->SearchFor("\x81");
    Search("zz");
    EXPECT_EQ(m_kPosts.m_kTexts,
              (std::vector<std::string>{TextData3::GetText(0x96D0CDB6), TextData3::GetText(0xB5D1D1A8)}));
    EXPECT_EQ(Cells(m_pkWin->GetGuildList(), 1), shown);
    // The list rebuilt shows every guild again.
    m_pkWin->RefreshList(1);
    EXPECT_EQ(m_pkWin->GetGuildList()->GetRowCount(), 5);
}

TEST_F(GuildWarStateWinTest, DeclaringWarNeedsTheRightAChoiceNoOwnWarAndMatchingPropensities) {
    const struct {
        const char* m_pcCase;
        std::uint8_t m_ucGrade;
        std::uint8_t m_ucOwnPropensity;
        std::uint8_t m_ucOwnWar;
        const char* m_pcChosen; // null: no row chosen
        std::uint32_t m_uiRefusal; // TextData; 0: the request goes out
    } kCases[] = {
        {"no right", 2, 2, 0, "Peace", 0x6B8371C7},
        {"no choice", 0, 2, 0, nullptr, 0x00825A98},
        {"declared already", 1, 2, 1, "Peace", 0xACE3043B},
        {"0 on 0", 0, 0, 0, "Peace", 0xC4342323},
        {"0 on 1", 0, 0, 0, "Fight", 0xC4342323},
        {"0 on 2", 0, 0, 0, "Other", 0},
        {"1 on 0", 0, 1, 0, "Peace", 0xC4342323},
        {"1 on 1", 1, 1, 0, "Fight", 0},
        {"2 on 0", 0, 2, 0, "Peace", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcCase);
        Join(c.m_ucGrade, c.m_ucOwnPropensity, c.m_ucOwnWar);
        m_pkWin->RefreshList(1);
        ASSERT_TRUE(GuildTaskTree::Take(29, 37, NamedGuildList({{"Peace", 0}, {"Fight", 1}, {"Other", 2}})));
        m_pkWin->RefreshList(1);
        if (c.m_pcChosen) {
            SelectGuild(c.m_pcChosen);
        }
        m_kPosts.Clear();
        Sent(34);
        m_pkWin->OnCommand(GuildWarStateWin::CMD_DECLARE, 0);
        if (c.m_uiRefusal != 0) {
            EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData::GetText(c.m_uiRefusal)}));
            EXPECT_TRUE(Sent(34).empty());
        } else {
            EXPECT_TRUE(m_kPosts.m_kTexts.empty());
            GameTestBytes name(16, 0);
            std::memcpy(name.data(), c.m_pcChosen, std::strlen(c.m_pcChosen));
            EXPECT_EQ(Sent(34), (std::vector<GameTestBytes>{GameTestMessage(29, 34, name)}));
        }
    }
}

TEST_F(GuildWarStateWinTest, EachWarRowCountsDownItsOwnWarInAnyOrder) {
    Join(0);
    Open();
    TickTasks(100.0f); // the war list is asked for (29/38) at 100
    ASSERT_TRUE(GuildTaskTree::Take(29, 39, TimedWarList({{"Alpha", 50}, {"Zulu", 3600}, {"Mid", 2}})));
    m_pkWin->RefreshList(0);
    // Sorted by name, the rows no longer stand in the model's order.
    m_pkWin->OnCommand(GuildWarStateWin::CMD_WAR_SORT_FIRST + 1, 0);
    SlideListWin* list = m_pkWin->GetWarList();
    ASSERT_EQ(list->GetRowCount(), 3);
    TickTasks(103.0f);
    m_pkWin->Update(103.0f);
    const std::map<std::string, std::uint32_t> left = {{"Alpha", 47}, {"Zulu", 3597}, {"Mid", 0}};
    for (std::int32_t row = 0; row < list->GetRowCount(); ++row) {
        const std::string name = list->GetCellText(row, 1);
        SCOPED_TRACE(name);
        EXPECT_EQ(list->GetCellText(row, 2), GuildTask::WarTimeText(left.at(name)));
    }
    // A war run out stays at zero.
    TickTasks(108.0f);
    m_pkWin->Update(108.0f);
    for (std::int32_t row = 0; row < list->GetRowCount(); ++row) {
        if (std::string(list->GetCellText(row, 1)) == "Mid") {
            EXPECT_EQ(list->GetCellText(row, 2), GuildTask::WarTimeText(0));
        }
    }
}

} // namespace
