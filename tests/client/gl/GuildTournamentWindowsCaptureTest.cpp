// The guild tournament's windows alone, drawn by the window manager on the OpenGL device
// (llvmpipe) with the demo data, filled as the guild task's messages fill them: the entry
// menu, the list of entered guilds, the bracket, the full battle board, and the small board
// with the dice and both capture flags, the storage and the team skills with their small
// form. Compared with TournamentBase.png, TournamentRequestList.png, TournamentBracket.png,
// TournamentBoard.png, TournamentSmallBoardDiceFlags.png, TournamentStorage.png and
// TournamentSkills.png in GUILD_WINDOWS_REFERENCE_DIR (written instead when
// GUILD_TOURNAMENT_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ItemFactory.h"
#include "game/GuildTournamentStorage.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/guild/GuildTournamentWins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Builds raw message bodies by hand, feeds them to the guild task or straight to a window, and
// compares the drawn result with a stored picture. The helpers at the top assemble the bodies from
// fixed-width fields, so their offsets and sizes have to agree with one another. Each test runs
// Start first, which sets up the character, the task tree and a Red against Blue match, then opens
// its windows with Show, fills them and ends the drawing with Compare. The character pointer,
// account name and text tables are process-wide, so TearDown puts them back or releases them.
constexpr int kTournamentShotTolerance = 24;
constexpr double kTournamentShotOutlierShare = 0.01;

// Four bytes are appended per value. The write address is taken after the resize, since growing
// the vector may move its storage. Negative values keep their bit pattern through the unsigned
// cast.
GuildBytes Words(std::initializer_list<std::int32_t> values) {
    GuildBytes bytes;
    for (std::int32_t value : values) {
        bytes.resize(bytes.size() + 4);
        PutU32(bytes.data() + bytes.size() - 4, static_cast<std::uint32_t>(value));
    }
    return bytes;
}

// The field starts as zeros, so a short text is zero padded: "Green" in 16 bytes is 5 letters and
// 11 zeros. A text of the full size or longer is cut and leaves no terminating zero.
GuildBytes NameField(const char* text, std::size_t size) {
    GuildBytes field(size, 0);
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    return field;
}

// Overwrites in place and never grows the body, so at plus the part's size must stay within it.
void Put(GuildBytes& body, std::size_t at, const GuildBytes& part) {
    std::copy(part.begin(), part.end(), body.begin() + static_cast<long>(at));
}

// Noon of 2026-12-18 and later that day, as the server's breakdowns give them.
GuildBytes At(int hour, int minute) {
    // Nine values in the order of std::tm, 36 bytes in all: seconds, minutes, hours, day 18, month
    // 11 counted from zero, year 126 counted from 1900, weekday 5 (Friday), day of the year 351
    // counted from zero, and no daylight saving.
    return Words({0, minute, hour, 18, 11, 126, 5, 351, 0});
}

// The bracket of eight guilds: the first half of the first round played (winners yellow,
// losers grey), the second half waiting.
GuildBytes ScheduleBody() {
    // Everything not written below stays zero, which also ends the names copied without a
    // terminator.
    GuildBytes body(GuildTournamentScheduleWin::kBodySize, 0);
    PutU16(body.data(), 3392);
    Put(body, 38, At(12, 0));
    // The match times: the first round's two halves, the second and third rounds, the final.
    const int hours[5] = {19, 20, 21, 22, 23};
    for (std::size_t i = 0; i < 5; ++i) {
        // The five times start at 146, 182, 218, 254 and 290. The last ends at 326, where the next
        // breakdown begins, and that one ends at 362, right at the single byte set after it.
        Put(body, 146 + 36 * i, At(hours[i], 0));
    }
    Put(body, 326, At(12, 58));
    body[362] = 5;
    const char* names[] = {"Red", "Blue", "Green", "Gold", "Lions", "Bears", "Wolves", "Owls"};
    for (std::size_t i = 0; i < 8; ++i) {
        // A slot is 21 bytes: one state byte, a four-byte guild id and a 16-byte name, so names
        // here must stay shorter than 16 letters.
        std::uint8_t* entry = body.data() + 363 + i * 21;
        // Slots 0 to 3 get 1, 2, 1, 2, so Red and Green win over Blue and Gold; slots 4 to 7 get 0
        // and are still to play.
        entry[0] = i < 4 ? (i % 2 == 0 ? 1 : 2) : 0;
        // Ids run from 10 to 80 in tens, so Red is 10 and Blue 20, the same ids the match message
        // in Start uses.
        PutU32(entry + 1, static_cast<std::uint32_t>(10 * (i + 1)));
        std::memcpy(entry + 5, names[i], std::strlen(names[i]));
    }
    // The two winners again, in slots 16 and 17: Red with id 10 and Green with id 30. The ids and
    // names must match those of slots 0 and 2. Their state byte stays 0.
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint8_t* entry = body.data() + 363 + (16 + i) * 21;
        PutU32(entry + 1, static_cast<std::uint32_t>(10 + 20 * i));
        std::memcpy(entry + 5, names[2 * i], std::strlen(names[2 * i]));
    }
    return body;
}

// A 20-byte name and six four-byte values make 44 bytes. Talker with 4 kills and grade 1 becomes
// 4, 2, 40, 1, 1, 0.
GuildBytes Fighter(const char* name, std::int32_t kills, std::int32_t grade) {
    GuildBytes record = NameField(name, 20);
    const GuildBytes values = Words({kills, 2, kills * 10, 1, grade, kills % 2});
    record.insert(record.end(), values.begin(), values.end());
    return record;
}

class GuildTournamentWindowsCaptureTest : public WindowCaptureTest {
protected:
    // A fatal assertion leaves only the function it stands in, so the tests wrap this call in
    // ASSERT_NO_FATAL_FAILURE to stop when the setup fails.
    void Start(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        ASSERT_NO_FATAL_FAILURE(StartCapture(pcName, uiWidth, uiHeight));
        UseImageConverterWithPng();
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        // Read before the name is replaced, so that TearDown can restore it.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Demo");
        m_kMain.SetGuild(10, 0);
        g_pkMainChar = &m_kMain;
        m_spTree = std::make_unique<GuildTaskTree>();
        GuildTask::New();
        TickTasks(0.0f);
        // Red (10, the own guild) meets Blue (20).
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(10, "Red")));
        ASSERT_TRUE(GuildTaskTree::Take(29, 127, ScheduleBody()));
        // The message is 14 bytes: the two guild ids, two single bytes, and the own guild's id
        // once more.
        GuildBytes match = Words({10, 20});
        match.insert(match.end(), {7, 0});
        const GuildBytes own = Words({10});
        match.insert(match.end(), own.begin(), own.end());
        ASSERT_TRUE(GuildTaskTree::Take(29, 131, match));
    }
    // The task tree goes first, while the main character pointer is still set. The pointer is then
    // cleared because it refers to a member of this fixture, and the base class comes last.
    void TearDown() override {
        m_spTree.reset();
        g_pkMainChar = nullptr;
        AccountCharData::Instance().SetCharName(m_kOldName);
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    // Draw runs as the argument is evaluated, so the windows must be completely filled before this
    // call.
    void Compare(const char* pcFile) {
        CompareWithReference("GUILD_WINDOWS_REFERENCE_DIR", "GUILD_TOURNAMENT_WINDOWS_WRITE_REFERENCE", pcFile, Draw(),
                             kTournamentShotTolerance, kTournamentShotOutlierShare);
    }
    template <class T> T* Show(T* pkWin, std::int32_t x, std::int32_t y) {
        // ASSERT_NE cannot be used in a function that returns a value, so a null window is
        // recorded here and returned, and callers that go on to use the window assert on it.
        EXPECT_NE(pkWin, nullptr);
        if (pkWin) {
            m_pkMgr->Open(pkWin);
            pkWin->SetPos(x, y);
        }
        return pkWin;
    }

    std::unique_ptr<GuildTaskTree> m_spTree;
    std::string m_kOldName;
    // The global main character pointer refers to this object from Start until TearDown.
    MainChar m_kMain;
};

TEST_F(GuildTournamentWindowsCaptureTest, TheEntryMenu) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_base", 210, 266));
    ASSERT_NE(Show(GuildTournamentBaseWin::New(nullptr), 5, 5), nullptr);
    Compare("TournamentBase.png");
}

TEST_F(GuildTournamentWindowsCaptureTest, TheListOfEnteredGuildsWithASearch) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_list", 490, 430));
    GTRequestListWin* pkList = Show(GTRequestListWin::New(nullptr), 5, 5);
    ASSERT_NE(pkList, nullptr);
    const struct {
        const char* m_pcGuild;
        const char* m_pcMaster;
        std::uint8_t m_ucKind;
    } entries[] = {{"Red", "Demo", 1}, {"Blue", "Talker", 0}, {"Green", "Archer", 1}, {"Gold", "Healer", 0},
                   {"Lions", "Leo", 1},  {"Bears", "Bruin", 0}};
    pkList->ClearEntries();
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        // An entry is 46 bytes: a four-byte number counted from 1, the guild in 16, the master in
        // 20 and six single bytes. For Bears, the last, the number is 6 and the second single byte
        // is 25.
        GuildBytes entry = Words({static_cast<std::int32_t>(i + 1)});
        const GuildBytes guild = NameField(entries[i].m_pcGuild, 16);
        const GuildBytes master = NameField(entries[i].m_pcMaster, 20);
        entry.insert(entry.end(), guild.begin(), guild.end());
        entry.insert(entry.end(), master.begin(), master.end());
        entry.insert(entry.end(), {entries[i].m_ucKind, static_cast<std::uint8_t>(20 + i), 12, 0, 0, 0});
        pkList->AddEntry(entry.data(), 6);
    }
    pkList->FinishEntries();
    Compare("TournamentRequestList.png");
}

TEST_F(GuildTournamentWindowsCaptureTest, TheBracketHalfwayThroughTheFirstRound) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_bracket", 600, 440));
    GuildTournamentScheduleWin* pkWin = Show(GuildTournamentScheduleWin::New(nullptr), 5, 5);
    ASSERT_NE(pkWin, nullptr);
    // The same body already went through the guild task in Start; here it is given to the window
    // directly, with the phase taken from its byte 362.
    const GuildBytes body = ScheduleBody();
    pkWin->ClearSlots();
    pkWin->SetPhase(body[362]);
    ASSERT_TRUE(pkWin->SetSchedule(body.data(), body.size()));
    Compare("TournamentBracket.png");
}

TEST_F(GuildTournamentWindowsCaptureTest, TheFullBoardWithBothGuilds) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_board", 570, 430));
    GTStatusWin* pkWin = Show(GTStatusWin::New(nullptr), 5, 5);
    ASSERT_NE(pkWin, nullptr);
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiGuild;
        std::int32_t m_iKills;
    } fighters[] = {{"Talker", 20, 4}, {"Demo", 10, 3}, {"Archer", 10, 5}, {"Walker", 20, 1}, {"Healer", 10, 0}};
    for (const auto& fighter : fighters) {
        const GuildBytes record = Fighter(fighter.m_pcName, fighter.m_iKills, fighter.m_uiGuild == 10 ? 0 : 1);
        pkWin->AddMember(record.data(), fighter.m_uiGuild);
    }
    // The scores are set apart from the members but agree with their kills: 3 + 5 + 0 = 8 for Red
    // and 4 + 1 = 5 for Blue. Change both together.
    pkWin->SetGuildScore(10, 8);
    pkWin->SetGuildScore(20, 5);
    Compare("TournamentBoard.png");
}

TEST_F(GuildTournamentWindowsCaptureTest, TheSmallBoardTheDiceAndBothFlags) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_small", 660, 220));
    GTStatusMiniWin* pkMini = Show(GTStatusMiniWin::New(nullptr), 5, 5);
    ASSERT_NE(pkMini, nullptr);
    // Each head is 13 bytes, with the guild id in bytes 1 to 4 and the score in bytes 5 to 8, low
    // byte first. The scores 8 and 5 are those of the full board.
    for (const GuildBytes& head : {GuildBytes{0, 10, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0},
                                   GuildBytes{0, 20, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}}) {
        pkMini->UpdateGuild(head.data(), head.size());
    }
    GTTDiceWin* pkDice = Show(GTTDiceWin::New(nullptr), 275, 5);
    ASSERT_NE(pkDice, nullptr);
    // The throw of Red (10) and Blue (20), then both results: Red threw 5, Blue 2.
    GuildBytes throwers = Words({10});
    for (const GuildBytes& part : {GuildBytes{1, 0}, NameField("Demo", 20), Words({20}), GuildBytes{2, 0},
                                   NameField("Talker", 20)}) {
        throwers.insert(throwers.end(), part.begin(), part.end());
    }
    ASSERT_TRUE(GuildTaskTree::Take(29, 210, throwers));
    ASSERT_TRUE(GuildTaskTree::Take(29, 213, Words({10, 5})));
    ASSERT_TRUE(GuildTaskTree::Take(29, 213, Words({20, 2})));
    // Show opened the window before these messages arrived, so OnOpen is run by hand once the
    // throw and both results are in.
    pkDice->OnOpen();
    pkDice->ShowResult(true, 0);
    Show(GTIFlagWin::New(nullptr, 1), 570, 5);
    Show(GTIFlagWin::New(nullptr, 0), 570, 70);
    Compare("TournamentSmallBoardDiceFlags.png");
}

// The storage: spirit potions, two stacks of life potions and a recall scroll, 123456789012
// copper (1234 gem, 56 gold, 789 silver, 12 copper) and the guild's values 3 and 12.
TEST_F(GuildTournamentWindowsCaptureTest, TheStorageWithItsItemsAndMoney) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_storage", 240, 356));
    GuildTournamentStorage& kStore = GuildTournamentStorage::Instance();
    const struct {
        std::size_t m_uiSlot;
        std::uint16_t m_usId;
        std::uint8_t m_ucCount;
    } items[] = {{0, 212, 12}, {3, 211, 5}, {7, 213, 1}, {13, 211, 2}};
    for (const auto& item : items) {
        NiPointer<Item> spItem = ItemFactory::CreateById(item.m_usId);
        ASSERT_NE(spItem, nullptr);
        spItem->SetCount(item.m_ucCount);
        kStore.SetItem(spItem, item.m_uiSlot);
    }
    // The amount does not fit in 32 bits. It splits from the right into three digits of copper,
    // three of silver, two of gold and the rest gem: 1234, 56, 789, 012.
    kStore.SetMoney(123456789012ll);
    GuildTournamentStorageWin* pkWin = Show(GuildTournamentStorageWin::New(nullptr), 5, 5);
    ASSERT_NE(pkWin, nullptr);
    pkWin->RefreshItems();
    pkWin->SetValues(3, 12);
    pkWin->Update(0.0f);
    Compare("TournamentStorage.png");
    // The store is a singleton that outlives the test, so its items and money would otherwise
    // remain for later tests in the same process.
    kStore.Clear();
}

// The team skills on the attack tab with 9 points, and the small form beside them.
TEST_F(GuildTournamentWindowsCaptureTest, TheTeamSkillsAndTheirSmallForm) {
    ASSERT_NO_FATAL_FAILURE(Start("guild_tournament_skills", 310, 312));
    GTTSkillWin* pkSkills = Show(GTTSkillWin::New(nullptr), 5, 5);
    ASSERT_NE(pkSkills, nullptr);
    pkSkills->SetPoints(9);
    GTTMiniSkillWin* pkMini = Show(GTTMiniSkillWin::New(nullptr), 235, 5);
    ASSERT_NE(pkMini, nullptr);
    // The small form is given its points separately, with the same 9 as the large window, so that
    // both agree in the picture.
    pkMini->SetPoints(9);
    Compare("TournamentSkills.png");
}

} // namespace
