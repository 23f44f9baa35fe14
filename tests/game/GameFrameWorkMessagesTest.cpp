// The game framework's own messages, map entry and the ways out of the game screen, with
// what each puts on the zone, world-manager and login connections.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/DataServices.h"
#include "data/ScenarioAreaTriggers.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/ITask.h"
#include "game/Party.h"
#include "game/ServerCalendar.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/WorldLoginMessages.h"
#include "platform/Clock.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "script/LuaScript.h"
#include "script/LuaScriptMgr.h"
#include "script/Tutorial.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<GameTestBytes>;

// Milliseconds handed to the platform as its tick. The value stands still until a test moves it,
// so intervals and the latency stamps can be checked to the exact tick.
std::uint32_t g_uiGameMessagesTick = 0;

// Installed by SetUp through SetTickSource and taken out again by TearDown, which passes a null
// source.
std::uint32_t GameMessagesTick() {
    return g_uiGameMessagesTick;
}

// The texts the framework shows in this test read "text <id>".
constexpr std::uint32_t kShownTexts[] = {0x4241667A, 0x533C1A49, 0x304D8A79, 0xFFF32441,
                                         0xF54A3532, 0x24663F86};
// These ids go into the second table, TextData2. The two tables are loaded from separate files, so
// an id must stand in the list of the table it is looked up in.
constexpr std::uint32_t kShownTexts2[] = {0x3AB2967C, 0x5A8C7393, 0x416E3648};
// The two announcement texts carry a %s for the monster's name, so they are added to the second
// table by hand and don't read "text <id>".
constexpr std::uint32_t kMobAnnounceText = 0x335F5E77;
constexpr std::uint32_t kMobAnnounce2Text = 0x335FA46F;

// The id is written in decimal: 0x5A8C7393 gives "text 1519154067". Tests compare whole strings
// with it to tell which text was shown.
std::string TextOf(std::uint32_t uiId) {
    return "text " + std::to_string(uiId);
}

// Gives each test a GameFrameWork attached to three test connections whose sent bytes are
// recorded, a fixed frame time and tick, and text tables holding just the texts expected here.
// Much of what it sets up is process-wide state, so whatever a test changes must be put back in
// TearDown or by the test itself.
class GameFrameWorkMessagesTest : public ::testing::Test {
protected:
    // The order matters: the table files must be written before they are loaded, and the
    // connections must exist before the game attaches to them.
    void SetUp() override {
        std::vector<TextRowSpec> kTexts;
        for (std::uint32_t uiId : kShownTexts) {
            kTexts.push_back({uiId, TextOf(uiId)});
        }
        std::vector<TextRowSpec> kTexts2;
        for (std::uint32_t uiId : kShownTexts2) {
            kTexts2.push_back({uiId, TextOf(uiId)});
        }
        kTexts2.push_back({kMobAnnounceText, "%s is near"});
        kTexts2.push_back({kMobAnnounce2Text, "%s has come"});
        m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable(kTexts));
        m_kRoot.Write("ResSystem/TextData2.zrn", MakeTextTable(kTexts2));
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        platform::SetTickSource(&GameMessagesTick);
        // A fatal assertion inside the helper only returns from the helper. This wrapper makes it
        // end SetUp as well, so no test goes on with half-made connections.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        RkFrameMgr::Instance().Init();
        m_fSavedAppTime = g_fAppTime;
        // Tests add seconds to this fixed start. A wait begun at 100 and lasting ten seconds ends
        // at 110.
        g_fAppTime = 100.0f;
        g_uiGameMessagesTick = 50000;
    }
    void TearDown() override {
        // By now the MainChar a test put here has gone out of scope with the test body, so the
        // pointer is cleared before anything below can follow it.
        g_pkMainChar = nullptr;
        // The services hold lambdas that capture a test's locals by reference. Replacing the whole
        // set drops them before a later test could call one.
        GetGameServices() = GameServices();
        g_fAppTime = m_fSavedAppTime;
        // The manager is shared by all tests, so it is shut down and then initialised again for
        // the next one.
        RkFrameMgr::Instance().Shutdown();
        RkFrameMgr::Instance().Init();
        NetMgr::Instance().Release();
        platform::SetTickSource(nullptr);
        platform::SetTcpSocketFactory(nullptr);
        LoginInfo::Instance().m_bSessionResult = false;
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        // The result is ignored on purpose: a test that wrote no such file leaves nothing to
        // remove.
        std::remove(GetUserOptionFilePath(kFriendPartyListFile).c_str());
    }
    // The messages each connection sent since the last take.
    Messages Zone() { return Take(m_kZoneSent, m_uiZoneTaken); }
    // Reading consumes: a second call returns just what was sent after the first. That is why
    // tests keep the result in a local when they check it twice, and why a bare call serves to
    // throw messages away.
    Messages World() { return Take(m_kWorldSent, m_uiWorldTaken); }
    Messages Login() { return Take(m_kLoginSent, m_uiLoginTaken); }

    // Root for the table files that SetUp and single tests write, under the same relative paths
    // they are then loaded by.
    DataTestRoot m_kRoot;
    // Everything sent on a connection since SetUp, as raw bytes. The buffers are not cleared
    // between reads; the counters below remember how far each has been read.
    GameTestBytes m_kZoneSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kLoginSent;
    // Declared after the buffers, so it is destroyed before them.
    GameFrameWork m_kGame;
    float m_fSavedAppTime = 0.0f;

private:
    // Splits the whole buffer into messages again and skips the ones already handed out. With
    // three taken and five now present it returns the last two and sets the counter to 5. The min
    // keeps the start iterator inside the vector should the buffer hold fewer messages than were
    // taken.
    static Messages Take(const GameTestBytes& kSent, std::size_t& uiTaken) {
        Messages kAll = GameTestMessages(kSent);
        Messages kNew(kAll.begin() + static_cast<long>(std::min(uiTaken, kAll.size())), kAll.end());
        uiTaken = kAll.size();
        return kNew;
    }
    // Counts messages, not bytes, one counter for each connection, so reading one connection
    // leaves the others unread.
    std::size_t m_uiZoneTaken = 0;
    std::size_t m_uiWorldTaken = 0;
    std::size_t m_uiLoginTaken = 0;
};

// 3/24 with body 1 is sent when the game screen is left while the world connection stays open. The
// same opcode with body 0 is what the return to login puts on all three connections.
const GameTestBytes kQuitNotice = GameTestMessage(3, 24, {1});
const GameTestBytes kQuitAll = GameTestMessage(3, 24, {0});

// Only the opcodes: the bodies of the option values are the request frame's.
std::vector<std::uint16_t> Opcodes(const Messages& kMessages) {
    std::vector<std::uint16_t> kOpcodes;
    for (const GameTestBytes& kMessage : kMessages) {
        // The opcode is the first two bytes, low byte first: 0x18, 0x0C reads as 0x0C18, which is
        // Op(3, 24). A message shorter than two bytes makes at() throw instead of reading past its
        // end.
        kOpcodes.push_back(static_cast<std::uint16_t>(kMessage.at(0) | kMessage.at(1) << 8));
    }
    return kOpcodes;
}

// Packs the department above the low ten bits, so Op(4, 279) is 4 * 1024 + 279 = 4375. A command
// must stay below 1024 or it would run into the department.
constexpr std::uint16_t Op(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    return static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
}

TEST_F(GameFrameWorkMessagesTest, LeavingTheZoneKeepsTheWorldManagerAndWaitsAtMostASecond) {
    // 245 and window message 54 both leave the world; 245 first tells the zone server.
    struct Case {
        const char* m_pcWhat;
        bool m_bFrameworkMessage;
        Messages m_kZone;
    } const kCases[] = {
        {"245", true, {GameTestMessage(6, 28), kQuitNotice}},
        {"window message 54", false, {kQuitNotice}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // The tick source stands still in these tests, so the time spent in the call is measured
        // with the monotonic clock.
        const double dStart = platform::MonotonicSeconds();
        if (kCase.m_bFrameworkMessage) {
            m_kGame.HandleMessage(GameFrameWork::kLeaveZoneMessage, 0, 0);
        } else {
            m_kGame.OnMessage(54, nullptr, nullptr);
        }
        const double dSpent = platform::MonotonicSeconds() - dStart;
        // The lower bound allows a hair less than a second for clock rounding. The upper one is
        // wide so that a busy machine doesn't fail the test, while a hang still does.
        EXPECT_GE(dSpent, 0.99) << "the servers get a second to read the notice";
        EXPECT_LT(dSpent, 30.0);
        EXPECT_EQ(Zone(), kCase.m_kZone);
        // The world manager gets the same notice as the zone and then 3/31 with 0, and unlike the
        // other two its connection stays up.
        EXPECT_EQ(World(), (Messages{kQuitNotice, GameTestMessage(3, 31, {0})}));
        EXPECT_TRUE(Login().empty());
        EXPECT_TRUE(m_kGame.IsLeaving());
        EXPECT_FALSE(NetMgr::Instance().GetZone()->IsConnected());
        EXPECT_FALSE(NetMgr::Instance().GetLogin()->IsConnected());
        EXPECT_TRUE(NetMgr::Instance().GetWorld()->IsConnected());
        // A connection's scramble runs on across a reconnection.
        ConnectGameTestNet(NetMgr::Instance().GetZone());
        ConnectGameTestNet(NetMgr::Instance().GetLogin());
        // The flag was raised by the case just run, so it is lowered for the next one to show that
        // it raises it too.
        m_kGame.SetLeaving(false);
    }
}

TEST_F(GameFrameWorkMessagesTest, TheHairShopGetsOneZoneMessageCarryingTheQuitNotice) {
    // The queue may already hold commands, so the check below compares with this count and not
    // with a fixed number.
    const std::uint32_t uiQueued = RkFrameMgr::Instance().GetQueuedCommandCount();
    GameFrameWork::NpcAction kAction;
    // The run of three blanks is deliberate: the word and its argument must be split correctly
    // whatever the number of spaces.
    kAction.m_pcText = "logout   beautyshop";
    m_kGame.RunNpcAction(kAction);
    // 3/50 whose three bytes are the 3/24 opcode and 1; no separate 3/24 reaches the zone.
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(3, 50, {0x18, 0x0C, 1})}));
    // Taken once and kept, since the checks need both its first and its last message.
    const Messages kWorld = World();
    ASSERT_FALSE(kWorld.empty());
    EXPECT_EQ(kWorld.front(), kQuitNotice);
    EXPECT_EQ(Opcodes(kWorld).back(), Op(28, 59)) << "the option values go along";
    EXPECT_TRUE(NetMgr::Instance().GetWorld()->IsConnected());
    EXPECT_FALSE(NetMgr::Instance().GetZone()->IsConnected());
    EXPECT_TRUE(m_kGame.IsLeaving());
    EXPECT_EQ(RkFrameMgr::Instance().GetQueuedCommandCount(), uiQueued + 1)
        << "the switch to the hair shop";
}

// The message picks the kind, and the kind picks the exit: 23 is kind 0 and ends with 3/51, 24 is
// kind 1 and ends with 3/24 and 3/31, 25 is kind 2 and ends with 3/24 and a quit request. Kinds 0
// and 2 send the layouts and options when the wait starts; kind 1 doesn't.
TEST_F(GameFrameWorkMessagesTest, LogoutWaitsTenSecondsThenLeavesByItsKind) {
    MainChar kMain;
    g_pkMainChar = &kMain;
    std::vector<int> kOpened;
    int iClosed = 0;
    GetGameServices().m_kOpenLogoutWait = [&](int iKind) { kOpened.push_back(iKind); };
    GetGameServices().m_kCloseLogoutWait = [&] { ++iClosed; };
    struct Case {
        std::int32_t m_iMessage;
        std::int32_t m_iKind;
        bool m_bSendsOptions;
        std::vector<std::uint16_t> m_kWorldAtEnd;
        bool m_bQuits;
    } const kCases[] = {
        {23, 0, true, {Op(3, 51)}, false},
        {24, 1, false, {Op(3, 24), Op(3, 31)}, false},
        {25, 2, true, {Op(3, 24)}, true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_iMessage);
        // A fresh manager for each case, so that the quit request checked below can come from this
        // case alone.
        RkFrameMgr::Instance().Init();
        m_kGame.HandleMessage(kCase.m_iMessage, 0, 0);
        EXPECT_EQ(kOpened.back(), kCase.m_iKind);
        EXPECT_EQ(Opcodes(Zone()), (std::vector<std::uint16_t>{Op(8, 18), Op(4, 113)}));
        // The layouts (28/17, 28/21, 28/22) and the option values (28/59) go first.
        const std::vector<std::uint16_t> kLayouts{Op(28, 17), Op(28, 21), Op(28, 22), Op(28, 59)};
        EXPECT_EQ(Opcodes(World()),
                  kCase.m_bSendsOptions ? kLayouts : std::vector<std::uint16_t>{});
        // The wait began at frame time 100. At 109.9 it is still running; at exactly 110 it is
        // over, so the limit itself counts as elapsed.
        m_kGame.UpdateLogoutWait(g_fAppTime + 9.9f);
        EXPECT_TRUE(World().empty());
        EXPECT_TRUE(m_kGame.IsLogoutWaitRunning());
        EXPECT_FALSE(RkFrameMgr::Instance().IsQuitRequested());
        m_kGame.UpdateLogoutWait(g_fAppTime + 10.0f);
        EXPECT_FALSE(m_kGame.IsLogoutWaitRunning());
        EXPECT_EQ(Opcodes(World()), kCase.m_kWorldAtEnd);
        EXPECT_EQ(RkFrameMgr::Instance().IsQuitRequested(), kCase.m_bQuits);
        m_kGame.UpdateLogoutWait(g_fAppTime + 30.0f);
        EXPECT_TRUE(World().empty()) << "the exit runs once";
        // The exits close different connections, so only those found closed are opened again
        // before the next case needs them.
        for (Net* pkNet : {NetMgr::Instance().GetZone(), NetMgr::Instance().GetLogin(),
                           NetMgr::Instance().GetWorld()}) {
            if (!pkNet->IsConnected()) {
                ConnectGameTestNet(pkNet);
            }
        }
        // The bytes of this exit on the zone and login connections are thrown away, or the next
        // case would find them in front of its own.
        Zone();
        Login();
    }
    // One close for each of the three finished waits. It is checked here because the waits below
    // may add to the count.
    EXPECT_EQ(iClosed, 3);

    // Cancelled, the wait sends 4/114 and nothing happens when its time is up.
    m_kGame.HandleMessage(24, 0, 0);
    // Drops 8/18 and 4/113 from the start of the wait, leaving 4/114 as the sole message after the
    // cancel.
    Zone();
    m_kGame.CancelLogoutWait();
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(4, 114)}));
    // One second past the limit: a wait that was merely hidden and not cancelled would run its
    // exit here.
    m_kGame.Update(g_fAppTime + 11.0f);
    EXPECT_TRUE(World().empty());
    // Run by the frame, the count ends the wait too.
    m_kGame.HandleMessage(24, 0, 0);
    World();
    m_kGame.Update(g_fAppTime + 10.5f);
    EXPECT_EQ(Opcodes(World()), (std::vector<std::uint16_t>{Op(3, 24), Op(3, 31)}));
}

TEST_F(GameFrameWorkMessagesTest, CharacterListReturnsToSelectWithAtMostSixSlots) {
    // The session number comes first, low byte first, so 0x34, 0x12 is 0x1234. The count of
    // characters follows: seven, one more than the slots that are kept.
    std::vector<std::uint8_t> kList = {0x34, 0x12, 7};
    kList.resize(3 + 7 * WorldLogin::kCharRecordSize, 0);
    const std::uint32_t uiQueued = RkFrameMgr::Instance().GetQueuedCommandCount();
    EXPECT_EQ(m_kGame.OnPacket(3, 20, static_cast<std::int32_t>(kList.size()), kList.data()),
              static_cast<std::int32_t>(kList.size()));
    EXPECT_EQ(LoginInfo::Instance().m_usWorldSession, 0x1234);
    EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 6);
    const std::vector<std::uint16_t> kWorld = Opcodes(World());
    // Fatal, because front() and back() on an empty vector are undefined.
    ASSERT_FALSE(kWorld.empty());
    EXPECT_EQ(kWorld.front(), Op(2, 13));
    EXPECT_EQ(kWorld.back(), Op(28, 59)) << "the layouts and options are sent";
    EXPECT_EQ(RkFrameMgr::Instance().GetQueuedCommandCount(), uiQueued + 1);

    // A list shorter than its count changes nothing.
    kList.resize(3 + 2 * WorldLogin::kCharRecordSize);
    EXPECT_EQ(m_kGame.OnPacket(3, 20, static_cast<std::int32_t>(kList.size()), kList.data()),
              static_cast<std::int32_t>(kList.size()));
    EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 6);
    EXPECT_TRUE(World().empty());
}

TEST_F(GameFrameWorkMessagesTest, BackToLoginCopiesTheBlockOnlyOnSuccessAndAlwaysDisconnects) {
    std::vector<std::uint8_t> kAnswer = {0x58, 0x1E}; // 7768
    // The block holds 0xA0 to 0xBF, a different value in each byte, so a copy from the wrong
    // offset shows. With the two-byte code in front the body is 34 bytes.
    for (int i = 0; i < 32; ++i) {
        kAnswer.push_back(static_cast<std::uint8_t>(0xA0 + i));
    }
    // Without the account screen nothing happens.
    EXPECT_EQ(m_kGame.OnPacket(3, 52, 34, kAnswer.data()), 34);
    EXPECT_TRUE(NetMgr::Instance().GetWorld()->IsConnected());

    // Registered with the frame manager, which is how the game screen finds it. The test keeps the
    // pointer for its checks and doesn't delete it.
    auto* pkAccount = new AccountFrameWork;
    RkFrameMgr::Instance().Register(pkAccount);
    EXPECT_EQ(m_kGame.OnPacket(3, 52, 34, kAnswer.data()), 34);
    ASSERT_TRUE(pkAccount->IsReloginArmed());
    // First and last byte together show that all 32 bytes were copied, starting right after the
    // code.
    EXPECT_EQ(pkAccount->GetReloginKey()[0], 0xA0);
    EXPECT_EQ(pkAccount->GetReloginKey()[31], 0xBF);
    EXPECT_EQ(Zone(), (Messages{kQuitAll}));
    EXPECT_EQ(World(), (Messages{kQuitAll}));
    EXPECT_EQ(Login(), (Messages{kQuitAll}));
    EXPECT_FALSE(NetMgr::Instance().GetWorld()->IsConnected());

    // Makes the code 7769 and leaves the block as it was. The screen is still armed from the
    // answer before, so the check shows that a failure disarms it.
    kAnswer[0] = 0x59;
    EXPECT_EQ(m_kGame.OnPacket(3, 52, 34, kAnswer.data()), 34);
    EXPECT_FALSE(pkAccount->IsReloginArmed()) << "another code clears the mark";
}

TEST_F(GameFrameWorkMessagesTest, MapEntryAsksForTheKingdomQuestsTheMapAndThePermission) {
    // Empty during the first two entries, which therefore ask for no party information.
    Party kParty;
    // The body of 8/1 is a length byte followed by the text without a terminator: "&adminlevel"
    // has 11 characters.
    std::vector<std::uint8_t> kAdminLevel = {11};
    kAdminLevel.insert(kAdminLevel.end(), {'&', 'a', 'd', 'm', 'i', 'n', 'l', 'e', 'v', 'e', 'l'});
    // Message 9 (queued by Start) and 10 (a map change) both run the entry; the newbie
    // guide is loaded by the first and kept (not loaded again) by the next.
    LuaScriptMgr* pkScripts = GetLuaScriptMgr();
    // The script manager is shared, so a guide loaded earlier would hide whether the first entry
    // really loads one.
    pkScripts->RemoveAll();
    LuaScript* pkNewbie = nullptr;
    for (std::int32_t iMessage : {GameFrameWork::kEnterGameMessage, GameFrameWork::kMapSetUpMessage}) {
        SCOPED_TRACE(iMessage);
        // Raised before each entry, so the check at the end of the round shows that this entry
        // took it back.
        m_kGame.SetDebugPermission(true);
        m_kGame.HandleMessage(iMessage, 0, 0);
        ASSERT_NE(pkScripts->GetScript(LuaScriptMgr::NEWBIE), nullptr);
        // The pointer is null in the first round, which makes the check pass. In the second round
        // the same pointer means that the guide was kept.
        EXPECT_TRUE(!pkNewbie || pkScripts->GetScript(LuaScriptMgr::NEWBIE) == pkNewbie);
        pkNewbie = pkScripts->GetScript(LuaScriptMgr::NEWBIE);
        EXPECT_EQ(Zone(), (Messages{GameTestMessage(6, 3), GameTestMessage(8, 1, kAdminLevel)}));
        EXPECT_EQ(World(), (Messages{GameTestMessage(22, 27)}));
        EXPECT_FALSE(m_kGame.IsDebugPermitted());
    }
    // A single member is enough for the entry to add 14/72 to its two usual zone messages.
    kParty.AddMember(MakeCharName("Friend"), 1);
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_EQ(Opcodes(Zone()), (std::vector<std::uint16_t>{Op(6, 3), Op(8, 1), Op(14, 72)}))
        << "in a party the members' information is asked for";
    pkScripts->RemoveAll();
}

TEST_F(GameFrameWorkMessagesTest, PlayGuideEntriesAreReportedOnceAndOnlyAfterTheSeenList) {
    // The map's entry (188 on a map of kind 0) is due at every entry.
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(22, 27)})) << "no list yet: nothing";
    // The first byte is the number of entries, here three, and the entries follow.
    const std::uint8_t aucList[] = {3, 7, 200, 48}; // 200 is no entry
    m_kGame.OnPacket(4, 217, sizeof(aucList), aucList);
    std::vector<int> kOpened;
    GetGameServices().m_kOpenPlayGuideEntry = [&](int iEntry) { kOpened.push_back(iEntry); };
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(22, 27), GameTestMessage(4, 218, {188})}));
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(22, 27)})) << "once per entry";
    // Of these three only 196 is missing from the list received above, so it alone is reported.
    for (int iEntry : {7, 48, 196}) {
        m_kGame.ShowPlayGuideStep(iEntry);
    }
    EXPECT_EQ(World(), (Messages{GameTestMessage(4, 218, {196})})) << "7 and 48 were seen";
    // The window is opened for the same entries that are reported, so an entry already seen
    // doesn't pop up again.
    EXPECT_EQ(kOpened, (std::vector<int>{188, 196}));
    m_kGame.SetPlayGuideEnabled(false);
    // Entry 5 is neither in the list nor shown before, so the switch is the one reason for the
    // silence.
    m_kGame.ShowPlayGuideStep(5);
    EXPECT_TRUE(World().empty()) << "the play guide switched off";
}

TEST_F(GameFrameWorkMessagesTest, LinkedGuidePagesOfTheMapAndTheTutorialsMarks) {
    // Rows: id at 4, kind at 8, key at 12, flag at 76.
    ZrnWriter kLinks(BasicInfoLinkTab::kTableId);
    kLinks.AddRow(ZrnRowBuilder(80).U32(4, 40).U32(8, 3).Text(12, 64, "Eld").U8(76, 1));
    kLinks.AddRow(ZrnRowBuilder(80).U32(4, 41).U32(8, 3).Text(12, 64, "Rou").U8(76, 0));
    kLinks.AddRow(ZrnRowBuilder(80).U32(4, 42).U32(8, 2).Text(12, 64, "Rou").U8(76, 1));
    m_kRoot.Write("ResSystem/BasicInfoLink.zrn", kLinks);
    ASSERT_TRUE(BasicInfoLinkTab::Load("ResSystem/BasicInfoLink.zrn"));
    // Kind and key must both match: "Rou" is in two rows, and the kind decides between 41 and 42.
    // A key without a row gives 0.
    EXPECT_EQ(FindPlayGuideByKey(3, "Rou"), 41);
    EXPECT_EQ(FindPlayGuideByKey(2, "Rou"), 42);
    EXPECT_EQ(FindPlayGuideByKey(3, "Nowhere"), 0);
    // Row 41 has its flag at 0 and is left out. The other two come back with the later row, 42, in
    // front of 40.
    EXPECT_EQ(CollectBasicInfoLinks(), (std::vector<std::int32_t>{42, 40}));

    FieldScene::Instance().SetMapName("Rou");
    // A count of zero is still a list: its arrival is what allows reports, even though it names no
    // entry.
    const std::uint8_t aucNone[] = {0};
    m_kGame.OnPacket(4, 217, 1, aucNone);
    m_kGame.OnMapReady();
    EXPECT_EQ(World(), (Messages{GameTestMessage(4, 218, {188}), GameTestMessage(4, 218, {41})}))
        << "the map kind's page, then the map's own";

    // In the tutorial the list marks every flagged page seen at once.
    Tutorial::GetInstance()->m_bEnabled = true;
    // One seen entry, 40. Of the flagged pages that leaves 42 to be marked, and 41 isn't flagged,
    // so a single 4/218 goes out.
    const std::uint8_t aucSeen40[] = {1, 40};
    m_kGame.OnPacket(4, 217, 2, aucSeen40);
    Tutorial::GetInstance()->m_bEnabled = false;
    EXPECT_EQ(World(), (Messages{GameTestMessage(4, 218, {42})}));
    // Marking counted as seeing, so asking for the page afterwards sends nothing.
    m_kGame.ShowPlayGuideStep(42);
    EXPECT_TRUE(World().empty());
    // The map name and the link table are shared and TearDown doesn't reset them, so the test
    // does.
    FieldScene::Instance().SetMapName("");
    BasicInfoLinkTab::ReleaseInstance();
}

TEST_F(GameFrameWorkMessagesTest, AnOpenWindowShowsThePlayGuideEntryOfItsTopic) {
    ZrnWriter kRows(BasicInfoFindUITab::kTableId);
    // The topic text is at 0 and the entry it leads to at 68.
    kRows.AddRow(ZrnRowBuilder(72).Text(0, 64, "Other").U32(68, 12));
    kRows.AddRow(ZrnRowBuilder(72).Text(0, 64, "SkillWin").U32(68, 30));
    m_kRoot.Write("ResSystem/BasicInfoFindUI.zrn", kRows);
    ASSERT_TRUE(BasicInfoFindUITab::Load("ResSystem/BasicInfoFindUI.zrn"));
    RkWinMgr kWindows;
    ASSERT_TRUE(kWindows.Init());
    RkWinPtr spSkill = new RkWin;
    // The last three characters are dropped before the lookup, so "SkillWin001" becomes "SkillWin"
    // and leads to entry 30.
    spSkill->SetName("SkillWin001");
    RkWinPtr spShort = new RkWin;
    // This name is exactly as long as the dropped tail. It also begins like the topic "Other",
    // which must not make it match.
    spShort->SetName("Oth"); // no topic left once the tail is taken
    kWindows.Open(spShort);
    kWindows.Open(spSkill);
    m_kGame.ShowOpenWindowPlayGuides();
    EXPECT_TRUE(World().empty()) << "nothing before the seen list";
    const std::uint8_t aucList[] = {0};
    m_kGame.OnPacket(4, 217, 1, aucList);
    // The same check as the direct call above, now reached through the frame update.
    m_kGame.Update(g_fAppTime);
    EXPECT_EQ(World(), (Messages{GameTestMessage(4, 218, {30})}));
    m_kGame.Update(g_fAppTime + 0.1f);
    EXPECT_TRUE(World().empty()) << "an entry is shown once";
    kWindows.Shutdown();
    BasicInfoFindUITab::ReleaseInstance();
}

TEST_F(GameFrameWorkMessagesTest, EachFrameReportsTheScenarioAreasWalkedInto) {
    ScenarioAreaTriggers* pkTriggers = m_kGame.GetAreaTriggers();
    // The owner is what lets a trigger's report reach the zone connection. It is taken off at the
    // end of the test.
    pkTriggers->SetOwner(&m_kGame);
    bool bInside = false;
    // Stands in for the position check: the lambda reads bInside by reference, so flipping the
    // flag moves the character into the area.
    GetDataServices().m_kIsMainCharacterInArea = [&](std::string_view) {
        return std::optional<bool>(bInside);
    };
    const char acArea[AreaTrigger::kNameSize] = "Gate";
    pkTriggers->Add(acArea, ScenarioAreaTriggers::kOnEnter);
    m_kGame.Update(g_fAppTime);
    EXPECT_TRUE(Zone().empty());
    bInside = true;
    m_kGame.Update(g_fAppTime + 0.1f);
    // The name travels in a fixed field of 32 bytes, filled up with zeros.
    GameTestBytes kName(32, 0);
    std::copy_n("Gate", 4, kName.begin());
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(27, 6, kName)}));
    // A trigger is removed once it has fired, so walking in is reported one time.
    EXPECT_EQ(pkTriggers->GetCount(), 0u);
    // TearDown resets the game services but not these, and the lambda above refers to a local of
    // this test.
    GetDataServices() = DataServices();
    pkTriggers->SetOwner(nullptr);
}

TEST_F(GameFrameWorkMessagesTest, ToggleSitActsOnceWithinTwoSeconds) {
    MainChar kMain;
    // The dead can't sit, so the character needs hit points for the first toggles to count.
    kMain.SetHP(100);
    g_pkMainChar = &kMain;
    m_kGame.HandleMessage(167, 0, 0);
    EXPECT_EQ(Opcodes(Zone()), (std::vector<std::uint16_t>{Op(8, 18), Op(8, 39)}));
    EXPECT_EQ(kMain.GetState(), 4);
    // One tick short of two seconds. The single tick added below makes exactly 2000 since the
    // first toggle, which passes, so a refused toggle doesn't start the interval again.
    g_uiGameMessagesTick += 1999;
    m_kGame.HandleMessage(167, 0, 0);
    EXPECT_TRUE(Zone().empty()) << "a second toggle within 2 s does nothing";
    g_uiGameMessagesTick += 1;
    m_kGame.HandleMessage(167, 0, 0);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 42)})) << "seated: stand up";
    // A full interval goes by, so the missing hit points are the only reason left for the refusal.
    g_uiGameMessagesTick += 2000;
    kMain.SetHP(0);
    m_kGame.HandleMessage(167, 0, 0);
    EXPECT_TRUE(Zone().empty()) << "nothing for the dead";
}

TEST_F(GameFrameWorkMessagesTest, HideOthersSwitchesAtMostOncePerInterval) {
    m_kGame.ToggleHideOthers();
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextOf(0x416E3648)) << "not enabled";
    m_kGame.SetHideOthersEnabled(true);
    m_kGame.ToggleHideOthers();
    EXPECT_TRUE(m_kGame.IsHideOthersActive());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextOf(0xFFF32441));
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(2, 23)}));
    // Half a second short of the interval since the last switch. The refused attempt changes
    // neither the mode nor the start of the interval, so the next half second is enough.
    g_fAppTime += GameFrameWork::kHideOthersSeconds - 0.5f;
    m_kGame.HandleMessage(177, 0, 0);
    EXPECT_TRUE(m_kGame.IsHideOthersActive()) << "too soon: the mode stays";
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextOf(0x533C1A49));
    EXPECT_TRUE(Zone().empty());
    g_fAppTime += 0.5f;
    m_kGame.HandleMessage(177, 0, 0);
    EXPECT_FALSE(m_kGame.IsHideOthersActive());
    // 2/23 switches the mode on and 2/24 switches it off.
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(2, 24)}));
    Party kParty;
    kParty.AddMember(MakeCharName("Friend"), 1);
    // Lets the interval run out first, so that the refusal below comes from the party and not from
    // the time.
    g_fAppTime += GameFrameWork::kHideOthersSeconds;
    m_kGame.ToggleHideOthers();
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextOf(0x304D8A79)) << "refused in a party";
    EXPECT_TRUE(Zone().empty());
}

// An edit box that holds the keyboard focus.
class GameMessagesEditBox : public platform::KeyboardTarget {
public:
    // Takes no key: the box just has to be the focus target.
    bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
};

TEST_F(GameFrameWorkMessagesTest, ResolutionMenuSetsItsSizesWith1600x900Twice) {
    struct Case {
        std::int32_t m_iKind;
        std::uint32_t m_uiWidth, m_uiHeight;
    } const kCases[] = {{141, 800, 600},   {142, 1024, 768},  {148, 1600, 900},
                        {149, 1920, 1440}, {153, 1600, 900},  {155, 1920, 1080}};
    for (const Case& kCase : kCases) {
        m_kGame.HandleMessage(kCase.m_iKind, 0, 0);
        EXPECT_EQ(m_kGame.GetScreenWidthOption(), kCase.m_uiWidth) << kCase.m_iKind;
        EXPECT_EQ(m_kGame.GetScreenHeightOption(), kCase.m_uiHeight) << kCase.m_iKind;
    }
    // A preset not listed, 1 included, is 1024 x 768.
    for (std::int32_t iPreset : {-1, 1, 15}) {
        // Goes through a listed preset each time, so the size checked isn't simply the one left by
        // the round before.
        m_kGame.SetResolutionPreset(0);
        m_kGame.SetResolutionPreset(iPreset);
        EXPECT_EQ(m_kGame.GetScreenWidthOption(), 1024u) << iPreset;
        EXPECT_EQ(m_kGame.GetScreenHeightOption(), 768u) << iPreset;
    }
}

TEST_F(GameFrameWorkMessagesTest, StanceMoveModeTargetAndQuestCommands) {
    MainChar kMain;
    g_pkMainChar = &kMain;
    kMain.SetState(1);
    // The message switches between states 1 and 2, and 8/8 carries the state just entered.
    m_kGame.HandleMessage(96, 0, 0);
    EXPECT_EQ(kMain.GetState(), 2);
    m_kGame.HandleMessage(96, 0, 0);
    EXPECT_EQ(kMain.GetState(), 1);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 8, {2}), GameTestMessage(8, 8, {1})}));

    kMain.SetMoveMode(1);
    // The index runs opposite to the mode: index 0 is mode 1 and index 1 is mode 0. Any other
    // index leaves the mode alone.
    m_kGame.SetMoveModeByIndex(0);
    EXPECT_EQ(kMain.GetMoveMode(), 1u);
    m_kGame.SetMoveModeByIndex(1);
    EXPECT_EQ(kMain.GetMoveMode(), 0u);
    m_kGame.SetMoveModeByIndex(2);
    EXPECT_EQ(kMain.GetMoveMode(), 0u) << "no third mode";
    m_kGame.SetMoveModeByIndex(0);
    EXPECT_EQ(kMain.GetMoveMode(), 1u) << "run from walking";

    // The return value tells whether there was a target to drop. The zone check below finds a
    // single 9/8, so this call sent nothing.
    EXPECT_FALSE(m_kGame.ClearTarget()) << "no target";
    MainChar kOther;
    kMain.SetTarget(&kOther);
    EXPECT_TRUE(m_kGame.ClearTarget());
    EXPECT_EQ(kMain.GetTargetChar(), nullptr);
    // The third argument is the quest word and goes out low byte first, as 0x34, 0x12.
    m_kGame.HandleMessage(254, 0, 0x1234);
    m_kGame.SendQuest11(7);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(9, 8), GameTestMessage(17, 7, {0x34, 0x12}),
                                GameTestMessage(17, 11, {7, 0})}));

    m_kGame.HandleMessage(166, 0, 0);
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), 1u) << "the store question is queued";
    GameMessagesEditBox kBox;
    platform::SetKeyboardFocus(&kBox);
    m_kGame.HandleMessage(166, 0, 0);
    // The focus is global, so it is taken away before kBox goes out of scope.
    platform::RemoveKeyboardFocus();
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), 1u) << "not while an edit box has the focus";
}

// The first word picks the request and the rest is its argument. Where one byte is sent, only the
// low byte is kept: 300 goes out as 44. The word must match in full, so "server_ackx" does
// nothing, and neither does an action without text. "Knight" needs no number and answers its quest
// with 5.
TEST_F(GameFrameWorkMessagesTest, NpcActionsSendWhatTheirWordAsks) {
    struct Case {
        const char* m_pcText;
        std::int32_t m_iQuestWord;
        std::int32_t m_iRecord;
        Messages m_kZone;
    } const kCases[] = {
        {"server_ack 300", -1, -1, {GameTestMessage(8, 29, {44})}},
        {"server_ack \t 7", -1, -1, {GameTestMessage(8, 29, {7})}},
        {"server_ack", -1, -1, {GameTestMessage(8, 29, {0})}},
        {"NpcAct 5", -1, -1, {GameTestMessage(8, 115, {5})}},
        {"quest_ack 9", 0x1234, 77,
         {GameTestMessage(17, 17, {0x34, 0x12, 77, 0, 0, 0}),
          GameTestMessage(17, 2, {0x34, 0x12, 3, 9, 0, 0, 0})}},
        {"quest_ack 9", 0x1234, -1, {GameTestMessage(17, 2, {0x34, 0x12, 3, 9, 0, 0, 0})}},
        {"Knight", 0x42, -1, {GameTestMessage(17, 2, {0x42, 0, 3, 5, 0, 0, 0})}},
        {"Wizard", -1, -1, {}},
        {"getin weddinghall", -1, -1, {GameTestMessage(8, 86)}},
        {"getin", -1, -1, {}},
        {"HolyReward_Req", -1, -1, {GameTestMessage(37, 60, {0})}},
        {"opendlg", -1, -1, {}},
        {"opendlg nothing", -1, -1, {}},
        {"server_ackx 1", -1, -1, {}},
        {"", -1, -1, {}},
        {nullptr, -1, -1, {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcText ? kCase.m_pcText : "null");
        GameFrameWork::NpcAction kAction;
        kAction.m_pcText = kCase.m_pcText;
        kAction.m_iQuestWord = kCase.m_iQuestWord;
        // The third byte of 17/2, between the quest word and the four-byte number. The record goes
        // ahead in a 17/17 of its own, and a record of -1 means there is none to send.
        kAction.m_ucValue = 3;
        kAction.m_iRecord = kCase.m_iRecord;
        // The dialogue hands its actions over as window message 37.
        m_kGame.OnMessage(37, &kAction, nullptr);
        EXPECT_EQ(Zone(), kCase.m_kZone);
    }
    // A picked selectable reward is kept for the quest's finish report.
    std::vector<std::pair<std::uint16_t, std::int32_t>> kChoices;
    GetGameServices().m_kStoreRewardChoice = [&](std::uint16_t usQuest, std::int32_t iIndex) {
        kChoices.emplace_back(usQuest, iIndex);
    };
    // Index 4 is stored under its quest. -1 stands for no pick and must not reach the service.
    for (const std::int32_t iRecord : {4, -1}) {
        GameFrameWork::NpcAction kAction;
        kAction.m_pcText = "quest_ack 1";
        kAction.m_iQuestWord = 0x1234;
        kAction.m_iRecord = iRecord;
        m_kGame.OnMessage(37, &kAction, nullptr);
    }
    GetGameServices().m_kStoreRewardChoice = nullptr;
    EXPECT_EQ(kChoices, (std::vector<std::pair<std::uint16_t, std::int32_t>>{{0x1234, 4}}));
    Zone();
    // The word is cut to 31 characters, but the argument is still looked for behind the whole
    // word, so it comes out as "5" and not as the nine letters cut off.
    const std::string kLong = std::string(40, 'a') + " 5";
    EXPECT_EQ(GameFrameWork::SplitNpcAction(kLong.c_str()).m_kWord, std::string(31, 'a'));
    EXPECT_EQ(GameFrameWork::SplitNpcAction(kLong.c_str()).m_kArgument, "5");
}

TEST_F(GameFrameWorkMessagesTest, MiniHouseCreationRefusesSixteenVisitorsAndMakesZeroTwo) {
    MiniHouseSettings kSettings;
    std::vector<std::int32_t> kShownLimits;
    int iClosed = 0;
    // Hands out the test's current settings on each call, so changing kSettings between messages
    // is like editing the window.
    GetGameServices().m_kReadMiniHouseSettings = [&](MiniHouseSettings& kOut) {
        kOut = kSettings;
        return true;
    };
    GetGameServices().m_kShowMiniHouseVisitorLimit = [&](std::int32_t iLimit) {
        kShownLimits.push_back(iLimit);
    };
    GetGameServices().m_kCloseMiniHouseCreation = [&] { ++iClosed; };

    // One above the highest limit of 15: the request is refused, a text says so, and the window is
    // set back to 15.
    kSettings.m_iVisitorLimit = 16;
    m_kGame.HandleMessage(195, 0, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextOf(0x5A8C7393));
    EXPECT_EQ(kShownLimits, (std::vector<std::int32_t>{15}));
    EXPECT_FALSE(m_kGame.IsMiniHouseCreationPending());

    kSettings.m_iVisitorLimit = 0;
    kSettings.m_kPassword = "secret";
    kSettings.m_ucOption = 1;
    kSettings.m_kIntroduction = "hello";
    m_kGame.HandleMessage(195, 0, 0);
    const Messages kZone = Zone();
    ASSERT_EQ(kZone.size(), 1u) << "one 35/3";
    // The body of 35/3 is fixed at 133 bytes: the limit at 0, the password from 1, the name from
    // 10, the option at 31 and the introduction from 32, with zeros between them.
    GameTestBytes kBody(133, 0);
    kBody[0] = 2;
    std::copy_n("secret", 6, kBody.begin() + 1);
    // No name was set, so the framework's own text takes its place. Its 15 characters fill bytes
    // 10 to 24 and stay clear of the option at 31.
    const std::string kDefaultName = TextOf(0xF54A3532);
    std::copy(kDefaultName.begin(), kDefaultName.end(), kBody.begin() + 10);
    kBody[31] = 1;
    std::copy_n("hello", 5, kBody.begin() + 32);
    EXPECT_EQ(kZone[0], GameTestMessage(35, 3, kBody));
    EXPECT_EQ(kShownLimits.back(), 2);
    EXPECT_TRUE(m_kGame.IsMiniHouseCreationPending());
    EXPECT_EQ(iClosed, 1);

    // The own house's settings: one request per changed value.
    kSettings = MiniHouseSettings{};
    kSettings.m_bInMiniHouse = true;
    kSettings.m_kName = "Home";
    kSettings.m_kCurrentName = "Old";
    kSettings.m_iVisitorLimit = 40; // outside 2..15: the current limit stays
    kSettings.m_iCurrentLimit = 5;
    kSettings.m_ucOption = 1;
    m_kGame.HandleMessage(195, 0, 0);
    GameTestBytes kName(21, 0);
    std::copy_n("Home", 4, kName.begin());
    // The new name and the option each give a request. The limit of 40 falls back to the current
    // 5, which is no change, so none is sent for it.
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(35, 46, kName), GameTestMessage(35, 67, {1})}));
}

TEST_F(GameFrameWorkMessagesTest, LatencyRecordIsStampedAtFortyFourForTheZoneThenFortyEight) {
    GameTestBytes kRecord(130, 0x5A);
    // Four zeros at 44 mark a record not yet stamped, and that decides the route: the tick is
    // written there and the record goes back to the zone.
    std::fill_n(kRecord.begin() + 44, 4, 0);
    g_uiGameMessagesTick = 0x01020304;
    m_kGame.OnPacket(2, 19, 130, kRecord.data());
    GameTestBytes kZoneRecord = kRecord;
    std::copy_n(GameTestBytes{4, 3, 2, 1}.begin(), 4, kZoneRecord.begin() + 44);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(2, 19, kZoneRecord)}));
    EXPECT_TRUE(World().empty());

    g_uiGameMessagesTick = 0x0A0B0C0D;
    // The same record with 44 filled in. Now the tick goes to 48 and the record to the world
    // manager, while the first stamp is kept.
    m_kGame.OnPacket(2, 19, 130, kZoneRecord.data());
    GameTestBytes kWorldRecord = kZoneRecord;
    std::copy_n(GameTestBytes{0x0D, 0x0C, 0x0B, 0x0A}.begin(), 4, kWorldRecord.begin() + 48);
    EXPECT_EQ(World(), (Messages{GameTestMessage(2, 19, kWorldRecord)}));
    EXPECT_TRUE(Zone().empty()) << "never back on the zone connection";

    m_kGame.OnPacket(2, 19, 129, kRecord.data());
    EXPECT_TRUE(Zone().empty() && World().empty()) << "a short record is dropped";
}

TEST_F(GameFrameWorkMessagesTest, ChatSettingsGoToTheChatWindowAndBackToTheWorldManager) {
    std::vector<std::uint8_t> kApplied;
    GetGameServices().m_kApplyChatSettings = [&](const std::uint8_t* pucBody, std::size_t uiSize) {
        kApplied.assign(pucBody, pucBody + uiSize);
    };
    const std::uint8_t aucSettings[] = {1, 0, 55};
    m_kGame.OnPacket(2, 69, 3, aucSettings);
    EXPECT_EQ(kApplied, (std::vector<std::uint8_t>{1, 0, 55}));
    m_kGame.SendSpamSettings(true, false, 55);
    EXPECT_EQ(World(), (Messages{GameTestMessage(2, 70, {1, 0, 55})}));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(GameFrameWorkMessagesTest, ServerDateKeepsTheCalendarWithTheGmtByte) {
    GameTestBytes kDate;
    // Nine four-byte numbers, low byte first, make 36 bytes. The cast to unsigned gives -1 as four
    // bytes of 0xFF.
    for (std::int32_t iField : {5, 4, 3, 16, 11, 126, 3, 349, -1}) {
        for (int i = 0; i < 4; ++i) {
            kDate.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(iField) >> (8 * i)));
        }
    }
    kDate.push_back(0xF7); // GMT - 9
    m_kGame.OnPacket(2, 73, static_cast<std::int32_t>(kDate.size()), kDate.data());
    const ServerCalendar& kCalendar = ServerCalendar::Instance();
    ASSERT_TRUE(kCalendar.IsSet());
    EXPECT_EQ(kCalendar.GetFields(),
              (std::array<std::int32_t, 9>{5, 4, 3, 16, 11, 126, 3, 349, -1}));
    EXPECT_EQ(kCalendar.GetGmtOffset(), -9);
    EXPECT_EQ(kCalendar.GetArrivalFrameTime(), g_fAppTime);
    // Without clearing, the calendar kept from the first packet would hide whether the short one
    // was dropped.
    ServerCalendar::Instance().Clear();
    m_kGame.OnPacket(2, 73, 36, kDate.data());
    EXPECT_FALSE(ServerCalendar::Instance().IsSet()) << "without its GMT byte it is dropped";
}

TEST_F(GameFrameWorkMessagesTest, MonsterAnnouncementsNameTheMonsterOfTheIndexName) {
    ZrnWriter kMobs(MobInfoTab::kTableId);
    // The index name the server sends is at 2 and the name shown to the player at 34.
    kMobs.AddRow(ZrnRowBuilder(90).U16(0, 1).Text(2, 32, "Boar").Text(34, 32, "Wild Boar"));
    kMobs.AddRow(ZrnRowBuilder(90).U16(0, 2).Text(2, 32, "BoarKing").Text(34, 32, "Boar King"));
    m_kRoot.Write("ResSystem/MobInfo.zrn", kMobs);
    ASSERT_TRUE(MobInfoTab::Load("ResSystem/MobInfo.zrn"));
    std::vector<std::string> kShown;
    // Announcements are read back from the log. The prefix "chat: ShowAnnounce " is 19 characters
    // long, and what follows it is the text with its arguments.
    const platform::LogSink kSaved = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view kLine) {
            if (kLine.starts_with("chat: ShowAnnounce ")) {
                kShown.emplace_back(kLine.substr(19));
            }
        });
    struct Case {
        std::uint32_t m_uiCommand;
        std::string m_kName; // in the 32-byte field, zero-filled
        const char* m_pcShown;
    } const kCases[] = {
        {108, "BoarKing", "\"Boar King is near\" 255 0 255 255"},
        {109, "Boar", "\"Wild Boar has come\" 255 0 255 255"},
        {108, "Boa", nullptr},
        {108, std::string(32, 'B'), nullptr}, // a full field without its terminator
    };
    // The index name must match in full: "Boar" finds its own row although "BoarKing" begins the
    // same way, and "Boa" finds none. Command 108 uses the "is near" text and 109 the "has come"
    // one.
    for (const Case& kCase : kCases) {
        GameTestBytes kBody(32, 0);
        std::copy_n(kCase.m_kName.begin(), std::min<std::size_t>(kCase.m_kName.size(), 32),
                    kBody.begin());
        EXPECT_EQ(m_kGame.OnPacket(2, kCase.m_uiCommand, 32, kBody.data()), 32);
        EXPECT_EQ(kShown, kCase.m_pcShown ? std::vector<std::string>{kCase.m_pcShown}
                                          : std::vector<std::string>{})
            << kCase.m_kName;
        kShown.clear();
    }
    m_kGame.OnPacket(2, 108, 31, GameTestBytes(31, 'B').data());
    EXPECT_TRUE(kShown.empty()) << "a short body is dropped";
    // The sink refers to kShown, so the former one goes back before that local is destroyed.
    platform::SetLogSink(kSaved);
    MobInfoTab::ReleaseInstance();
}

TEST_F(GameFrameWorkMessagesTest, TheTutorialAcknowledgesItsStepAsOneByteOnTheZone) {
    // The script host finds the registered game screen; a step above 255 keeps its low byte.
    auto* pkGame = new GameFrameWork;
    ASSERT_TRUE(pkGame->AttachConnections());
    RkFrameMgr::Instance().Register(pkGame);
    RkWinMgr kWindows;
    ASSERT_TRUE(kWindows.Init());
    {
        // The inner scope ends the script before the windows it ran with are shut down.
        LuaScriptTutorial kScript;
        const std::string kText = "cAckMainStep(300) cAckMainStep(7)";
        ASSERT_TRUE(kScript.LoadText(kText.data(), kText.size(), "ack")) << kScript.GetLastError();
        kScript.Close();
    }
    kWindows.Shutdown();
    // 300 is 256 + 44, so the first step arrives as 44, while 7 fits and arrives unchanged.
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(4, 279, {44}), GameTestMessage(4, 279, {7})}));
    EXPECT_EQ(Op(4, 279), 4375);
}

} // namespace
