/*
 * Sends department 4 messages about the character and checks where they land: in the shared
 * account data, on the main character, in the system message line, or in service hooks that write
 * a short text into the recorded calls. The fixture loads small text tables, sets the hooks and
 * saves the account values, then puts those values back afterwards, because the account object
 * outlives a test. Many cases come in pairs, a whole body and the same body cut short, to show
 * that a short one changes nothing.
 */
#include "data/AccountCharData.h"
#include "data/CQuest.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemInfoTab.h"
#include "data/SmallIdTables.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"
#include "login/ZoneCharMessages.h"

namespace {

// Builds a count byte followed by five bytes per entry, the kind and then the value low byte
// first: {16, 5000} becomes 16, 0x88, 0x13, 0, 0. The count is one byte, so a list must stay below
// 256 entries.
SightBytes CharStatList(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& entries) {
    SightBytes body{static_cast<std::uint8_t>(entries.size())};
    for (const auto& [kind, value] : entries) {
        body.push_back(kind);
        for (int i = 0; i < 4; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return body;
}

// Holds copies of the account's base record, stat block and shape from before the test. A test
// that changes other account values, such as the free stat points, has to put them back itself.
class GameMessageCharTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        m_pkTables->Root().WriteBytes(
            "ResSystem/TextData.zrn",
            MakeTextTable({{0xDAEBBECA, "no class"}, {0xD6433C22, "now %s"},
                           {0x78E7CEBF, "%s is now %s"}})
                .Build());
        m_pkTables->Root().WriteBytes("ResSystem/TextData2.zrn",
                                      MakeTextTable({{0xD5562A42, "low level"},
                                                     {0xB5C40D32, "special %d"},
                                                     {0xB00C3516, "plain %d"}})
                                          .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        SightServices& services = GetSightServices();
        // These hooks come after the base SetUp, which prepares the fixture they record into. Bar
        // refreshes join the common call list, while death menus are kept whole so that a test can
        // read their fields and count them.
        services.m_kRefreshStatusBars = [this] { m_kCalls.push_back("bars"); };
        services.m_kDeathMenu = [this](const DeathMenu& menu) { m_kMenus.push_back(menu); };
        m_kBaseBefore = AccountCharData::Instance().GetMyCharInfo();
        m_kStatsBefore = AccountCharData::Instance().GetStatBlock();
        std::memcpy(m_aucShapeBefore, AccountCharData::Instance().GetShape(), sizeof(m_aucShapeBefore));
    }
    void TearDown() override {
        AccountCharData::Instance().GetMyCharInfo() = m_kBaseBefore;
        // SetStatBlock is given kSize + 4 bytes, so the saved block is copied out and filled up
        // with four zero bytes.
        std::vector<std::uint8_t> stats(m_kStatsBefore.Bytes(), m_kStatsBefore.Bytes() + CharStatBlock::kSize);
        stats.resize(CharStatBlock::kSize + 4, 0);
        AccountCharData::Instance().SetStatBlock(stats.data(), stats.size());
        AccountCharData::Instance().SetShape(m_aucShapeBefore, sizeof(m_aucShapeBefore));
        ClearChargedEffects();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        // The base comes last, in reverse of SetUp, after the singletons filled here have been
        // restored or released.
        GameSightTest::TearDown();
    }
    std::vector<DeathMenu> m_kMenus;
    CharBaseRecord m_kBaseBefore;
    CharStatBlock m_kStatsBefore;
    // Its size also sets how many shape bytes are copied out and written back, through sizeof.
    std::uint8_t m_aucShapeBefore[4] = {};
};

TEST_F(GameMessageCharTest, StatListsKeepTheirFiveByteStepAndAreCheckedAgainstTheBody) {
    AccountCharData& account = AccountCharData::Instance();
    // Kind 30 is skipped in place: the entry after it is still read at its own offset.
    Send(4, 52, CharStatList({{0, 11}, {30, 99}, {1, 22}, {16, 5000}}));
    EXPECT_EQ(account.GetStatBase(0), 11u);
    EXPECT_EQ(account.GetStatBase(1), 22u);
    // Kind 16 goes to the main character's maximum HP as well, unlike kinds 0 and 1, which are
    // read back from the account.
    EXPECT_EQ(g_pkMainChar->GetMaxHP(), 5000u);
    Send(4, 53, CharStatList({{0, 33}}));
    EXPECT_EQ(account.GetStatValue(0), 33u);
    // An empty list changes no stat and still refreshes the bars.
    Send(4, 53, CharStatList({}));
    EXPECT_EQ(account.GetStatValue(0), 33u);
    // Three lists were sent but two refreshes are expected: 4/53 asks for one per accepted list,
    // the empty one included, and 4/52 asks for none.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"bars", "bars"}));
    // A count beyond the body: nothing changes, no refresh.
    SightBytes cut = CharStatList({{0, 44}, {1, 55}});
    // The count still says 2 while the second entry lacks its last byte. The first entry is whole,
    // yet 44 must not be stored, so the length is checked before anything is written.
    cut.pop_back();
    Send(4, 53, cut);
    Send(4, 52, cut);
    EXPECT_EQ(account.GetStatValue(0), 33u);
    EXPECT_EQ(account.GetStatBase(0), 11u);
    EXPECT_TRUE(TakeCalls().empty());

    // Money is a 64-bit number with the low byte first, which is why byte 1 ends up lowest and 8
    // highest. Seven bytes are too few and leave the old sum standing.
    Send(4, 51, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(account.GetMoney(), 0x0807060504030201ull);
    Send(4, 51, {9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(account.GetMoney(), 0x0807060504030201ull);
}

TEST_F(GameMessageCharTest, ChargedEffectsAreReplacedWholeOrNotAtAll) {
    // The count takes two bytes here, unlike the stat lists' one. Records are zero but for the key
    // in their first byte.
    SightBytes body = {2, 0};
    for (std::uint8_t key : {5, 6}) {
        SightBytes record(ChargedEffectRecord::kWireSize, 0);
        record[0] = key;
        body.insert(body.end(), record.begin(), record.end());
    }
    Send(4, 74, body);
    ASSERT_EQ(GetChargedEffectList().size(), 2u);
    EXPECT_EQ(GetChargedEffectList()[1].m_uiKey, 6u);
    body.pop_back();
    body[0] = 2;
    Send(4, 74, body);
    EXPECT_EQ(GetChargedEffectList().size(), 2u) << "a short list keeps the old one";
    // A count of 0 with nothing after it is a valid list and clears the old one, which a list that
    // is too short must not do.
    Send(4, 74, {0, 0});
    EXPECT_TRUE(GetChargedEffectList().empty());
}

TEST_F(GameMessageCharTest, DeathMenuTimesAndItsOneTimeGuide) {
    struct Case {
        std::uint32_t seconds;
        std::uint32_t kind;
        std::uint8_t revive;
        std::uint32_t rebirth;
        bool rebirthWindow;
    };
    // The revive count is the seconds cut to one byte: 300 gives 44. The rebirth time is whole
    // minutes, cut to a byte and turned back into seconds: 59 gives 0, and 18000 is 300 minutes,
    // cut to 44, so 2640. Of the kinds tried, just kind 1 opens the rebirth window.
    for (const Case& c : {Case{300, 0, 44, 300, false}, Case{59, 1, 59, 0, true},
                          Case{60 * 300, 2, (60 * 300) & 0xFF, (300 & 0xFF) * 60, false}}) {
        SCOPED_TRACE(c.seconds);
        const DeathMenu menu = GameFrameWork::MakeDeathMenu(c.seconds, 7, c.kind, 3.0f);
        EXPECT_EQ(menu.m_ucReviveCount, c.revive);
        EXPECT_EQ(menu.m_uiRebirthSeconds, c.rebirth);
        EXPECT_EQ(menu.m_bRebirth, c.rebirthWindow);
        EXPECT_EQ(menu.m_ucValue, 7);
        EXPECT_EQ(menu.m_fStart, 3.0f);
    }
    g_pkMainChar->AddAbState(1, -1.0f, true);
    // Nine bytes: the seconds as a 32-bit number (0x012C is 300), one value byte, then the kind as
    // a 32-bit number, here 1. The menu therefore shows 44, 300 and an open window, and dropping
    // the last byte makes the body too short.
    const SightBytes death = {0x2C, 0x01, 0, 0, 9, 1, 0, 0, 0};
    Send(4, 77, death);
    ASSERT_EQ(m_kMenus.size(), 1u);
    EXPECT_EQ(m_kMenus[0].m_ucReviveCount, 44);
    EXPECT_EQ(m_kMenus[0].m_uiRebirthSeconds, 300u);
    EXPECT_TRUE(m_kMenus[0].m_bRebirth);
    EXPECT_EQ(g_pkMainChar->GetStateCount(), 0u) << "every abnormal state is gone";
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "low level"); // level 0 <= 5
    Send(4, 77, SightBytes(death.begin(), death.end() - 1));
    EXPECT_EQ(m_kMenus.size(), 1u) << "a short body";
}

TEST_F(GameMessageCharTest, ClassChangesOfTheMainCharacterAndOfOthers) {
    Send(4, 89, {0});
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "no class");
    EXPECT_TRUE(TakeCalls().empty()) << "class 0 only shows its text";

    // Class 4 is written to both the account and the main character, and as an aura class it also
    // brings Aura100. Class 2, given to Ann below, has the level-up effect alone.
    Send(4, 89, {4});
    EXPECT_EQ(AccountCharData::Instance().GetClass(), 4);
    EXPECT_EQ(g_pkMainChar->GetClassId(), 4);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect SkillLevelUp", "aura 7 Aura100"}));

    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    Send(4, 90, {40, 0, 2});
    EXPECT_EQ(ann->GetClassId(), 2);
    // The class name fills the second %s and is empty here, so the text ends after the blank.
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "Ann is now ");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect SkillLevelUp"}));
    // An unknown actor is asked for under the tag 4/90 and nothing else happens.
    Send(4, 90, {41, 0, 2});
    ASSERT_FALSE(Sent().empty());
    const GameTestBytes last = Sent().back();
    // In a request, bytes 0 and 1 are the opcode, 2 and 3 the own handle, and 4 and 5 the tag. 4
    // << 10 | 90 is 0x105A, so they hold 0x5A, 0x10.
    EXPECT_EQ(last[4] | last[5] << 8, 4 << 10 | 90);
    EXPECT_TRUE(TakeCalls().empty());
}

// The body is the handle, the mob id and a kind, two bytes apiece. Ann's load is still waiting
// when the wolf form arrives, so the form has to be stored in the waiting record, or she would
// finish loading in her old looks. Both endings, with kind 792 and with kind 0, must leave her
// without a form.
TEST_F(GameMessageCharTest, MetamorphosisOfKnownActorsOnly) {
    Char* ann = Manager().CreatePlayer(CharTestPlayerRecord(40, "Ann"));
    ASSERT_NE(ann, nullptr);
    Send(4, 175, {41, 0, MOB_WOLF, 0, 0, 0}); // unknown: ignored, nothing asked
    const std::size_t sent = Sent().size();
    Send(4, 175, {40, 0, MOB_WOLF, 0, 0, 0});
    PendingPlayerLoad* pending = Manager().FindPendingLoad(40);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->m_kRecord.GetMetamorphMobId(), MOB_WOLF) << "the waiting load takes the form";
    Send(4, 175, {40, 0, 0xFF, 0xFF, 0x18, 0x03}); // 0xFFFF ends, kind 792
    Send(4, 175, {40, 0, 0xFF, 0xFF, 0, 0});
    EXPECT_FALSE(ann->IsMetamorphosed());
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(GameMessageCharTest, AttendanceRewardsNeedTheirRowAndItem) {
    const auto rewardRow = [](std::uint8_t id, std::uint32_t special, std::uint8_t count,
                              const char* item) {
        // The offsets follow from the field sizes: the id at 0, the 32-bit special mark at 1, the
        // count at 5, and 32 bytes of item name from 6 to 37, within a row of 40 bytes.
        ZrnRowBuilder row(40);
        row.U8(0, id).U32(1, special).U8(5, count).Text(6, 32, item);
        return row;
    };
    m_pkTables->Write("AttendReward", AttendRewardTab::kTableId,
                      {rewardRow(1, 0, 3, "Sword"), rewardRow(2, 1, 7, "Sword"),
                       rewardRow(3, 0, 1, "NoSuchItem")});
    ASSERT_TRUE(AttendRewardTab::Load("ResSystem\\AttendReward.zrn"));
    // Reward rows name their item by text, so the index must exist before the first message:
    // "Sword" is found as item 10. Row 3 names an item that is not there and index 9 has no row;
    // both show nothing and give nothing.
    BuildItemNameIndex(); // as the game start does
    std::vector<std::string> rewards;
    GetSightServices().m_kAttendReward = [&](std::uint8_t index, std::uint16_t item,
                                             std::uint8_t count, bool special) {
        rewards.push_back(std::to_string(index) + " " + std::to_string(item) + " x" +
                          std::to_string(count) + (special ? " special" : ""));
    };
    struct Case {
        std::uint8_t index;
        const char* shown; // null: nothing
    };
    for (const Case& c : {Case{1, "plain 3"}, Case{2, "special 7"}, Case{3, nullptr},
                          Case{9, nullptr}}) {
        SCOPED_TRACE(c.index);
        // A known text is set first, so an unchanged "-" proves that no message was shown.
        m_kGame.ShowSystemMessage("-");
        Send(4, 242, {0, c.index});
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.shown ? c.shown : "-");
    }
    EXPECT_EQ(rewards, (std::vector<std::string>{"1 10 x3", "2 10 x7 special"}));
    AttendRewardTab::ReleaseInstance();
    ClearItemNameIndex();
}

// A body of the collection and character-information lists: four leading bytes, the u16
// count, then the entries' bytes.
SightBytes CharWinList(std::uint16_t count, std::size_t entryBytes, std::uint8_t fill = 0x11) {
    SightBytes body{0, 0, 0, 0, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    // The entry bytes are given apart from the count, so a test can announce more than it sends.
    body.resize(body.size() + entryBytes, fill);
    return body;
}

// The flag tells a missing second number from one that is 0, as only the body's length shows the
// difference.
SightBytes CharWinCode(std::uint16_t code, std::uint16_t extra = 0, bool withExtra = false) {
    SightBytes body{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
    if (withExtra) {
        body.push_back(static_cast<std::uint8_t>(extra));
        body.push_back(static_cast<std::uint8_t>(extra >> 8));
    }
    return body;
}

TEST_F(GameMessageCharTest, CharacterWindowMessagesReachTheirWindowsWhenTheBodyHoldsThem) {
    m_pkTables->Root().WriteBytes("ResSystem/TextData3.zrn",
                                  MakeTextTable({{0x0B282A8A, "auto use refused"}}).Build());
    ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
    SightServices& services = GetSightServices();
    // Entries take six bytes, so entries[count * 6 - 1] is the last byte of the last one, which
    // proves that the whole list arrived. With a count of 0 this would read in front of the list,
    // so no case sends an empty one.
    services.m_kCharInfo = [this](std::uint16_t first, std::uint16_t tenths, const std::uint8_t* entries,
                                  std::size_t count) {
        m_kCalls.push_back("charinfo " + std::to_string(first) + " " + std::to_string(tenths) + " " +
                           std::to_string(count) + " " + std::to_string(entries[count * 6 - 1]));
    };
    services.m_kCollectList = [this](const std::uint8_t*, std::size_t count) {
        m_kCalls.push_back("collect " + std::to_string(count));
    };
    services.m_kCollectValues = [this](const std::uint8_t*, std::size_t count) {
        m_kCalls.push_back("values " + std::to_string(count));
    };
    services.m_kCollectFlags = [this](const std::uint8_t*, std::size_t count) {
        m_kCalls.push_back("flags " + std::to_string(count));
    };
    services.m_kAutoUseSettings = [this](const std::uint8_t* block) {
        m_kCalls.push_back("settings " + std::to_string(block[51]));
    };
    services.m_kAutoUseSwitch = [this](bool hp, bool on) {
        m_kCalls.push_back(std::string("switch ") + (hp ? "hp " : "sp ") + (on ? "on" : "off"));
    };
    services.m_kAutoUseItem = [this](std::uint16_t item) {
        m_kCalls.push_back("item " + std::to_string(item));
    };
    services.m_kAttachEffect = [this](Char& actor, const char* name) {
        m_kCalls.push_back("attach " + std::to_string(actor.GetHandle()) + " " + name);
    };
    services.m_kMysteryVault = [this](std::uint8_t, std::uint32_t, bool) { m_kCalls.push_back("vault"); };
    // The mark sits in the last of the 52 bytes, so the hook reports 9 just when the block is
    // passed on whole.
    SightBytes settings(52, 0);
    settings[51] = 9;
    struct Case {
        std::uint32_t command;
        SightBytes body;
        std::vector<std::string> calls;
        bool message = false; // a system message is shown
    };
    SightBytes info = CharWinList(2, 12);
    info[0] = 0x02; // first value 0x0102
    info[1] = 0x01;
    info[2] = 255;  // second value 255: 25 tenths
    info.back() = 7;
    // Lists are tried at their exact size and one or more bytes short: collection entries take 11
    // bytes, so two need 22 and 21 fail; values take 4, so 8 pass and 7 fail. Answers go by code:
    // 13864 switches HP on for 4/293, but 13880 does so for SP under 4/297 alone. The one-byte
    // bodies 0x28 and 0x58 are the low halves of 13864 and 13912, and half a code must do nothing.
    const Case cases[] = {
        {212, {1}, {}}, // no vault key in the bag
        {212, {}, {}},
        {223, info, {"charinfo 258 25 2 7"}},
        {223, CharWinList(2, 11), {}},   // an entry cut short
        {223, {1, 0, 0, 0, 0}, {}},      // no count
        {228, CharWinList(1, 11), {"collect 1"}},
        {228, CharWinList(2, 21), {}},
        {231, CharWinList(2, 8), {"values 2"}},
        {231, CharWinList(2, 7), {}},
        {234, CharWinList(0, 0), {"flags 0"}},
        {234, CharWinList(3, 5), {}},
        {291, settings, {"settings 9"}},
        {291, SightBytes(51, 0), {}},
        {293, CharWinCode(13864), {"switch hp on"}},
        {293, CharWinCode(13867), {}, true},
        {293, CharWinCode(13880), {}},   // the SP answer's code means nothing here
        {293, {0x28}, {}},
        {297, CharWinCode(13880), {"switch sp on"}},
        {297, CharWinCode(13883), {}, true},
        {295, {}, {"switch hp off"}},
        {299, {}, {"switch sp off"}},
        {301, CharWinCode(13896, 77, true), {"item 77"}},
        {301, CharWinCode(13896), {}},   // no item
        {301, CharWinCode(13897, 77, true), {}},
        {303, CharWinCode(13912), {"attach 7 ChargedOff"}},
        {303, CharWinCode(13913), {}, true},
        {303, {0x58}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("4/" + std::to_string(c.command) + " of " + std::to_string(c.body.size()) + " bytes");
        m_kGame.ShowSystemMessage("-");
        // The whole body counts as read even when it is dropped, so a bad message cannot shift the
        // reading of the next.
        EXPECT_EQ(Send(4, c.command, c.body), static_cast<std::int32_t>(c.body.size()));
        EXPECT_EQ(TakeCalls(), c.calls);
        EXPECT_EQ(m_kGame.GetLastSystemMessage() != "-", c.message);
    }
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
    TextData3::ReleaseInstance();
}

TEST_F(GameMessageCharTest, FreeStatPointsAndQuestListsKeepToTheirBodies) {
    AccountCharData::Instance().SetFreeStatPoints(3);
    Send(4, 91, {});
    EXPECT_EQ(AccountCharData::Instance().GetFreeStatPoints(), 3u) << "an empty body is dropped";
    Send(4, 91, {12});
    EXPECT_EQ(AccountCharData::Instance().GetFreeStatPoints(), 12u);
    // Put back by hand, since TearDown does not restore this value on its own.
    AccountCharData::Instance().SetFreeStatPoints(0);

    CQuest quest{nullptr};
    ASSERT_TRUE(quest.ReserveRecords(4));
    // The handlers keep a pointer to this local object, so it has to be set to null again before
    // the test ends and the object is gone.
    ZoneCharMessages::SetQuestManager(&quest);
    // Two ids announced, one there: nothing is taken.
    Send(4, 206, {0, 0, 0, 0, 2, 0, 0x21, 0x03});
    EXPECT_EQ(quest.FindQuestRecord(0x0321), nullptr);
    Send(4, 206, {0, 0, 0, 0, 1, 0, 0x21, 0x03});
    EXPECT_NE(quest.FindQuestRecord(0x0321), nullptr);
    // One record of 32 bytes after the six leading ones, so its quest id lies at bytes 6 and 7,
    // low byte first. With 31 bytes the record is refused although its id is already readable.
    SightBytes records = CharWinList(1, 32, 0);
    records[6] = 0x44; // quest 0x0144
    records[7] = 0x01;
    Send(4, 215, SightBytes(records.begin(), records.end() - 1));
    EXPECT_EQ(quest.FindQuestRecord(0x0144), nullptr);
    Send(4, 215, records);
    EXPECT_NE(quest.FindQuestRecord(0x0144), nullptr);
    ZoneCharMessages::SetQuestManager(nullptr);
}

} // namespace
