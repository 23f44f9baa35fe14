// The social departments through the message table: the party (14), the expedition (44),
// friends (21), charged items, holy promise and academy (36-38), instance levels, the chat
// block list and renames (41, 42, 45), and the framework's community operations. Each case
// checks what a player would see (the system line), what goes to the server (golden
// bytes) and what the models keep.

#include "game/GameFrameWork.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/RkFrameMgr.h"
#include "app/ServerOptions.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "game/NameMenu.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "login/ZoneCharMessages.h"
#include "platform/KeyboardFocus.h"
#include "tests/data/FakeWallClock.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/GameWindowTestSupport.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include "ui/PopupMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<GameTestBytes>;
using Bytes = std::vector<std::uint8_t>;

// Joins the parts in order into one message body. A braced part such as {1, 3} becomes a byte
// vector holding those values, not a count and a fill value, so {0, 0} adds two zero bytes and {2}
// adds one byte of value 2.
Bytes SocialJoin(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// Low byte first, whatever the byte order of the machine: 1217 is 0x04C1 and becomes C1 04.
Bytes U16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes U32(std::uint32_t v) {
    Bytes kBytes(4);
    PutU32(kBytes.data(), v);
    return kBytes;
}

// Every text a case reads, shown as "<id in hex>[:%s[:%s]]" so a line names its text and
// arguments.
std::string Hex(std::uint32_t uiId) {
    // Eight hex digits and the closing zero need nine bytes, so snprintf has room to spare for a
    // 32-bit id.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%08X", uiId);
    return acText;
}

// Text ids grouped by how many %s arguments their format takes. An id must stand in the group that
// matches the arguments the game code passes, or the shown line would not carry the name a case
// expects.
struct TextIds {
    std::vector<std::uint32_t> m_kPlain;
    std::vector<std::uint32_t> m_kOneName;
    std::vector<std::uint32_t> m_kTwoNames;
};

// Builds a text table in which a text spells its own id. With 0x9FA36BE3 in the one-name group the
// row reads "9FA36BE3:%s", so a join by Eve shows "9FA36BE3:Eve" and one comparison proves both
// the chosen text and its argument.
ZrnWriter SocialTexts(const TextIds& kIds) {
    std::vector<TextRowSpec> kRows;
    for (std::uint32_t uiId : kIds.m_kPlain) {
        kRows.push_back({uiId, Hex(uiId)});
    }
    for (std::uint32_t uiId : kIds.m_kOneName) {
        kRows.push_back({uiId, Hex(uiId) + ":%s"});
    }
    for (std::uint32_t uiId : kIds.m_kTwoNames) {
        kRows.push_back({uiId, Hex(uiId) + ":%s:%s"});
    }
    return MakeTextTable(kRows);
}

// A 72-byte friend record of the name with a level.
Bytes FriendRecord(const std::string& kName, std::uint8_t ucLevel = 10) {
    // The name starts at offset 4 and the level is byte 25. A name of up to 20 bytes ends at
    // offset 23, so byte 24 stays zero and the name cannot run into the level.
    Bytes kRecord(72, 0);
    std::copy(kName.begin(), kName.end(), kRecord.begin() + 4);
    kRecord[25] = ucLevel;
    return kRecord;
}

// Runs the real framework, party and expedition models against recording windows and captured
// connections. A case feeds a server message in with Route, then compares the system line it
// returns, the messages taken with Zone and World, the window calls kept in m_kUpdates, and the
// models. Taking messages uses them up, so a check sees what was sent since the last take on that
// connection.
class GameMessageSocialTest : public ::testing::Test {
protected:
    // The order matters: text files are written before they are loaded, connections exist before
    // the framework attaches to them, and the window services are set before CreateWindows asks
    // for windows.
    void SetUp() override {
        m_kRoot.Write("ResSystem/TextData.zrn",
                      SocialTexts({{0x404224AE, 0xE35A3D30, 0xDFF6E9E5, 0x7D9CEEE9, 0x1622809D,
                                    0x472CFCAB, 0x01E7AE39, 0xFAF72626, 0x70F1D7EE},
                                   {0x9FA36BE3, 0x859AC5E9, 0x254E645F, 0xB5ECC6AC, 0x7F957CB5,
                                    0x3E738588, 0xD2302531},
                                   {}}));
        m_kRoot.Write("ResSystem/TextData3.zrn",
                      SocialTexts({{0x0D77667A, 0x0D78667A, 0x0D79667A, 0x0D7A667A, 0xA7E9DC3F,
                                    0xA7432633, 0xA8E9DF2A},
                                   {},
                                   {}}));
        // TextData2: the first loot rule's texts are formats of the second rule's text.
        m_kRoot.Write("ResSystem/TextData2.zrn",
                      MakeTextTable({{0xA17ED0D6, "free:%s"},
                                     {0x2E192136, "turns:%s"},
                                     {0x1E9E7454, "not a leader"},
                                     {0x92A35DB9, "already loot master"},
                                     {0x41766A8B, "made"},
                                     {0x460A1735, "master:%s"},
                                     {0x240B0E23, "join %s?"},
                                     {0xEADA1719, "joined:%s"},
                                     {0x9F98DABD, "left:%s"},
                                     {0x9780657F, "dismissed"},
                                     {0xD8DB2709, "%Y-%m-%d"}}));
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));

        // The connecting helper has fatal checks of its own, and those return from the helper
        // alone. The wrapper stops SetUp as well, so no case runs on half-made connections.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        RkFrameMgr::Instance().Init();
        ASSERT_TRUE(m_kMgr.Init());
        GameServices& kServices = GetGameServices();
        // Windows the framework asks for are recorders named after their class, whose calls come
        // back to OnViewCall. The callbacks capture this fixture while the services are global, so
        // TearDown must put default services back before the fixture goes away.
        kServices.m_kMakeWindow = [this](const GameWinRequest& kRequest) -> RkWin* {
            RkWin* pkWin = RecordingGameWin::New(GameWinClassName(kRequest.m_eClass),
                                                 [this](const RecordedViewCall& kCall) { return OnViewCall(kCall); });
            // The proposal window is made on demand, so its pointer is kept here: a null
            // m_pkProposeWin tells a case that no proposal was opened.
            if (kRequest.m_eClass == GameWinClass::PartyJoinProposeWin) {
                m_pkProposeWin = pkWin;
            }
            return pkWin;
        };
        kServices.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        // The dice game state is read from m_bInDice at the time of the question, so a case can
        // change it between two messages.
        kServices.m_kFillNameMenuFacts = [this](const char*, NameMenuFacts& kFacts) {
            kFacts.m_bInDiceGame = m_bInDice;
        };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The character name belongs to a singleton that outlives the fixture. The old one is kept
        // for TearDown, and "Me" becomes the main character's name in the cases.
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        SetOption(GameFrameWork::kRefusePartyInviteOption, false);
        // Throws away whatever the start-up sent on both connections, so the first take in a case
        // returns messages caused by that case.
        Zone();
        World();
    }
    void TearDown() override {
        SetOption(GameFrameWork::kRefusePartyInviteOption, false);
        // The proposal window is destroyed on its own, before the framework's windows and before
        // the window manager shuts down.
        if (m_pkProposeWin) {
            m_kMgr.Destroy(m_pkProposeWin);
        }
        DestroyGameTestWindows(m_kGame, m_kMgr);
        GetGameServices() = GameServices();
        m_kMgr.Shutdown();
        RkFrameMgr::Instance().Shutdown();
        // The frame manager is a singleton, so it is started again after the shutdown and left
        // initialised when the case ends.
        RkFrameMgr::Instance().Init();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        AccountCharData::Instance().SetCharName(m_kOldName);
    }
    // The hide-others (scenario) mode switched as the player switches it.
    void SwitchHideOthers() {
        // Moves the game clock on by more than kHideOthersSeconds before the toggle, so two
        // switches in one case are far enough apart. Calling this twice turns the mode on and off
        // again, which the cases confirm with IsHideOthersActive.
        g_fAppTime += GameFrameWork::kHideOthersSeconds + 1.0f;
        m_kGame.SetHideOthersEnabled(true);
        m_kGame.ToggleHideOthers();
    }
    static void SetOption(std::uint16_t usKey, bool bOn) {
        // The option key is first turned into an offset in the option block. If there is no flag
        // at that offset the call changes nothing.
        if (std::uint8_t* pucFlag = GetGameOptions().FlagAt(GetServerGameOptionOffset(usKey))) {
            *pucFlag = bOn ? 1 : 0;
        }
    }
    // A window's call: the chat input's text is kept; any other call is recorded as
    // "<window> <call> [text] [values]" unless the test hooks the calls itself.
    std::int64_t OnViewCall(const RecordedViewCall& kCall) {
        // A hook replaces the recording completely. While one is set, neither m_kUpdates nor
        // m_kChatInput changes, so HasUpdate sees just the calls made before it, and the hook's
        // return value is what the framework gets as the window's answer.
        if (m_kViewHook) {
            return m_kViewHook(kCall);
        }
        if (kCall.m_kCall == "OpenInput") {
            m_kChatInput = kCall.m_kText;
            return 0;
        }
        // The text comes before the numbers. A call of Start with the value 15000 and no text on
        // the proposal window gives "PartyJoinProposeWin Start 15000".
        std::string kEntry = std::string(kCall.m_pkWin->GetName()) + " " + kCall.m_kCall;
        if (!kCall.m_kText.empty()) {
            kEntry += " " + kCall.m_kText;
        }
        for (const std::int64_t iValue : kCall.m_aiValues) {
            kEntry += " " + std::to_string(iValue);
        }
        m_kUpdates.push_back(kEntry);
        return 0;
    }
    // Sends the message through the table and gives the system line it left ("" for none).
    std::string Route(std::uint32_t uiDept, std::uint32_t uiCommand, const Bytes& kBody) {
        // The last line is blanked first, so the result cannot be a line left by an earlier
        // message. A case that must prove an old line survives has to call the table directly, as
        // the loot rule case does.
        m_kGame.ShowSystemMessage("");
        GameMessageTable::Route(m_kGame, uiDept, uiCommand, static_cast<std::int32_t>(kBody.size()),
                                kBody.data(), -1);
        return m_kGame.GetLastSystemMessage();
    }
    // Does for a direct call into the framework what Route does for a server message: blanks the
    // system line, runs the call and returns the line it left.
    std::string Shown(const std::function<void()>& kCall) {
        m_kGame.ShowSystemMessage("");
        kCall();
        return m_kGame.GetLastSystemMessage();
    }
    Messages Zone() { return Take(m_kZoneSent, m_uiZoneTaken); }
    Messages World() { return Take(m_kWorldSent, m_uiWorldTaken); }
    // Splits the whole captured stream again and returns the messages past the count already
    // taken, then moves the count to the end. With three taken and five captured it returns the
    // last two, and a second call at once returns none. The min keeps the start inside the list.
    static Messages Take(const GameTestBytes& kSent, std::size_t& uiTaken) {
        const Messages kAll = GameTestMessages(kSent);
        Messages kNew(kAll.begin() + static_cast<long>(std::min(uiTaken, kAll.size())), kAll.end());
        uiTaken = kAll.size();
        return kNew;
    }
    bool HasUpdate(const std::string& kPrefix) const {
        for (const std::string& kEntry : m_kUpdates) {
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test. "ChatBlockListWin" therefore matches whatever call that window got,
            // while a longer prefix pins the call and its arguments.
            if (kEntry.rfind(kPrefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // A party of the given other members, the main character master.
    void MakeParty(std::initializer_list<const char*> kOthers) {
        // The count byte includes the main character, who comes first, and an entry is a 20-byte
        // name and two more bytes. One other member makes a count of 2 and a body of 1 + 2 * 22 =
        // 45 bytes. Party::GetMemberCount leaves the main character out and gives 1 for it.
        Bytes kList = {static_cast<std::uint8_t>(kOthers.size() + 1)};
        kList = SocialJoin({kList, GameTestName20("Me"), {1, 3}});
        for (const char* pcName : kOthers) {
            kList = SocialJoin({kList, GameTestName20(pcName), {1, 5}});
        }
        Route(14, 9, kList);
        // A member list makes the client ask for member info with 14/72. That request is taken
        // here so it does not turn up in the case's next zone check.
        Zone();
    }

    // The models are declared before the framework, so they are built first and destroyed after
    // it. The party case checks that Party::GetInstance is this very m_kParty, which is how the
    // message handlers reach it.
    DataTestRoot m_kRoot;
    GameTestBytes m_kZoneSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kLoginSent;
    // How many whole messages have been taken from the stream, not a byte offset. The world count
    // below works the same way.
    std::size_t m_uiZoneTaken = 0;
    std::size_t m_uiWorldTaken = 0;
    RkWinMgr m_kMgr;
    Party m_kParty;
    RaidInfo m_kRaid;
    GameFrameWork m_kGame;
    std::vector<std::string> m_kUpdates;
    std::string m_kChatInput;
    std::function<std::int64_t(const RecordedViewCall&)> m_kViewHook;
    RkWin* m_pkProposeWin = nullptr;
    bool m_bInDice = false;
    std::string m_kOldName;
};

// ---- party -------------------------------------------------------------------------------------

TEST_F(GameMessageSocialTest, AnInvitationOpensTheProposalOrIsRefusedAtOnceOrDropped) {
    ASSERT_EQ(Party::GetInstance(), &m_kParty);
    const Bytes kInvite = GameTestName20("Ann");
    struct Case {
        const char* m_pcWhat;
        bool m_bRefuseOption;
        bool m_bScenario;
        bool m_bDice;
    };
    // Three reasons to refuse, switched on one at a time, so that a pass shows that reason to be
    // enough alone. The refusal is the 14/5 answer with the inviter's name, and neither a pending
    // invitation nor a proposal window is left behind.
    for (const Case& kCase : {Case{"option", true, false, false}, Case{"scenario", false, true, false},
                              Case{"dice", false, false, true}}) {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_kParty.Clear();
        SetOption(GameFrameWork::kRefusePartyInviteOption, kCase.m_bRefuseOption);
        m_bInDice = kCase.m_bDice;
        if (kCase.m_bScenario) {
            SwitchHideOthers();
            ASSERT_TRUE(m_kGame.IsHideOthersActive());
        }
        Route(14, 3, kInvite);
        EXPECT_EQ(World(), (Messages{GameTestMessage(14, 5, GameTestName20("Ann"))}));
        EXPECT_FALSE(m_kParty.IsInvitationPending());
        EXPECT_EQ(m_pkProposeWin, nullptr);
        if (kCase.m_bScenario) {
            // The mode is a toggle, so it has to be switched back here, or the dice row would be
            // refused for the scenario's sake.
            SwitchHideOthers();
            ASSERT_FALSE(m_kGame.IsHideOthersActive());
        }
    }
    SetOption(GameFrameWork::kRefusePartyInviteOption, false);
    m_bInDice = false;

    Route(14, 3, kInvite);
    // Nothing goes out yet: the answer waits for the player's choice in the proposal window, which
    // is started with 15000.
    EXPECT_EQ(World(), Messages{});
    EXPECT_TRUE(m_kParty.IsInvitationPending());
    EXPECT_EQ(m_kParty.GetInviterName(), MakeCharName("Ann"));
    ASSERT_NE(m_pkProposeWin, nullptr);
    EXPECT_TRUE(HasUpdate("PartyJoinProposeWin Start 15000"));

    // A second invitation while one is pending is dropped without an answer.
    RkWin* pkFirst = m_pkProposeWin;
    Route(14, 3, GameTestName20("Bob"));
    EXPECT_EQ(World(), Messages{});
    EXPECT_EQ(m_pkProposeWin, pkFirst);
    EXPECT_EQ(m_kParty.GetInviterName(), MakeCharName("Ann"));

    // The accept answer sends 14/4 with the inviter and clears the invitation.
    m_kGame.HandleMessage(GameFrameWork::kPartyAcceptMessage, 0, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 4, GameTestName20("Ann"))}));
    EXPECT_FALSE(m_kParty.IsInvitationPending());

    // In a party, invitations are dropped too.
    MakeParty({"Bob"});
    Route(14, 3, GameTestName20("Cy"));
    EXPECT_EQ(World(), Messages{});
    EXPECT_FALSE(m_kParty.IsInvitationPending());
}

TEST_F(GameMessageSocialTest, AJoinForAFifthMemberShowsTheTextButAddsNoRecord) {
    // Four others and the main character fill the party, so Eve would be the fifth other member.
    // The model must turn her away although the server's message counts as a success.
    MakeParty({"B1", "B2", "B3", "B4"});
    ASSERT_EQ(m_kParty.GetMemberCount(), 4u);
    // Drops the window calls made while the party was built, so the map mark check looks at the
    // join alone.
    m_kUpdates.clear();
    // The body is the name, one byte and a 16-bit result, 23 bytes in all. 1217 is the result that
    // shows the join text and asks for member info, while 1300 further down sends nothing.
    const Bytes kJoin = SocialJoin({GameTestName20("Eve"), {7}, U16(1217)});
    EXPECT_EQ(Route(14, 7, kJoin), "9FA36BE3:Eve");
    EXPECT_EQ(m_kParty.GetMemberCount(), 4u);
    EXPECT_EQ(m_kParty.FindMember(MakeCharName("Eve")), nullptr);
    EXPECT_FALSE(HasUpdate("MiniMapWin AddPartyMark Eve"));
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(14, 72)}));
    // A refusal shows its result text; nothing is sent.
    Route(14, 7, SocialJoin({GameTestName20("Eve"), {7}, U16(1300)}));
    EXPECT_EQ(Zone(), Messages{});
}

TEST_F(GameMessageSocialTest, AnEmptyMemberListLeavesNoPartyAndStillAsksForMemberInfo) {
    MakeParty({"Bob"});
    Route(14, 9, {0});
    EXPECT_EQ(m_kParty.GetMemberCount(), 0u);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(14, 72)}));
    // A list that claims more entries than its body holds keeps the ones it holds.
    Route(14, 9, SocialJoin({{4}, GameTestName20("Me"), {1, 3}, GameTestName20("Bob"), {1, 5}}));
    EXPECT_EQ(m_kParty.GetMemberCount(), 1u);
}

TEST_F(GameMessageSocialTest, TheLootRulesOfAllThreeMessagesLeaveTheSameModel) {
    MakeParty({"Bob"});
    // 14/76 carries the first rule and then the second, while 14/95 carries them the other way
    // round and adds the loot master's name. So {1, 2} here and {2, 1} below must end in the same
    // two stored rules.
    Route(14, 76, {1, 2});
    const std::uint32_t auiAfter76[2] = {m_kParty.GetLootRule(0), m_kParty.GetLootRule(1)};
    // Both rules are set to zero in between, so the values checked next must come from 14/95 and
    // cannot be left over from 14/76.
    m_kParty.SetLootRules(0, 0);
    Route(14, 95, SocialJoin({{2, 1}, GameTestName20("Bob")}));
    EXPECT_EQ(m_kParty.GetLootRule(0), auiAfter76[0]);
    EXPECT_EQ(m_kParty.GetLootRule(1), auiAfter76[1]);
    EXPECT_EQ(m_kParty.GetLootMasterName(), MakeCharName("Bob"));
    // 14/75 sends them in 14/76's order.
    m_kGame.SendPartyLootSetupReq(1, 2);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 75, {1, 2})}));
}

TEST_F(GameMessageSocialTest, TheLootRulesLineGoesThroughTheCheckedFormatter) {
    // The first rule picks the format and the second rule's text fills it: rule 1 gives
    // "turns:%s", rule 0 of the second kind gives "0D77667A", and together they make
    // "turns:0D77667A".
    EXPECT_EQ(Route(14, 76, {1, 0}), "turns:0D77667A");
    // A first rule without a text is an empty format: an empty line.
    EXPECT_EQ(Route(14, 76, {7, 2}), "");
    EXPECT_EQ(GameFrameWork::LootRulesLine(7, 2), "");
    // A second rule above 3 shows nothing and changes no rule.
    m_kGame.ShowSystemMessage("before");
    // Calls the table directly because Route would blank the line first, and "before" has to be
    // there to show that the message left it alone. The temporary body lives until the end of the
    // full statement, so its pointer is good for the call.
    GameMessageTable::Route(m_kGame, 14, 76, 2, Bytes{0, 9}.data(), -1);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "before");
}

TEST_F(GameMessageSocialTest, ThePartyRequestsAndTheirRefusals) {
    // Refused without a party or a member of that name; nothing is sent.
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyLeaveReq(); }), "7D9CEEE9");
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyKickOutReq(MakeCharName("Bob")); }), "1622809D");
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyChangeMasterReq(MakeCharName("Bob")); }), "7D9CEEE9");
    // The invitation is refused while a scripted scenario runs.
    SwitchHideOthers();
    ASSERT_TRUE(m_kGame.IsHideOthersActive());
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyInviteReq(MakeCharName("Ann")); }), "01E7AE39");
    SwitchHideOthers();
    Zone();
    EXPECT_EQ(World(), Messages{});
    MakeParty({"Bob"});
    // An empty name gets the same refusal as an unknown one.
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyKickOutReq(MakeCharName("")); }), "1622809D");
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyChangeMasterReq(MakeCharName("Zed")); }), "472CFCAB");
    // Sets the loot master in the model without a server message, so that asking for the same
    // person again is refused before anything is sent.
    m_kParty.SetLootMasterName(MakeCharName("Bob"));
    EXPECT_EQ(Shown([&] { m_kGame.SendPartyLootMasterReq(MakeCharName("Bob")); }), "already loot master");
    EXPECT_EQ(World(), Messages{});

    m_kGame.SendPartyInviteReq(MakeCharName("Ann"));
    m_kGame.SendParty4(MakeCharName("Ann"));
    m_kGame.SendParty5(MakeCharName("Ann"));
    // A request does not touch the model; the party changes when the server answers. That is why
    // Bob can still be kicked and made master after the leave request.
    m_kGame.SendPartyLeaveReq();
    m_kGame.SendPartyKickOutReq(MakeCharName("Bob"));
    m_kGame.SendPartyChangeMasterReq(MakeCharName("Bob"));
    m_kGame.SendParty80("looking");
    m_kGame.SendPartyMatchUnregisterReq();
    m_kGame.SendParty84(3, 20);
    m_kGame.SendPartyLootMasterReq(MakeCharName("Me"));
    // The 14/80 body has a fixed size of 128 bytes whatever the text length: here 7 letters and
    // 121 zero bytes.
    Bytes kRegister(128, 0);
    std::copy_n("looking", 7, kRegister.begin());
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 2, GameTestName20("Ann")), GameTestMessage(14, 4, GameTestName20("Ann")),
                                 GameTestMessage(14, 5, GameTestName20("Ann")), GameTestMessage(14, 10),
                                 GameTestMessage(14, 20, GameTestName20("Bob")), GameTestMessage(14, 40, GameTestName20("Bob")),
                                 GameTestMessage(14, 80, kRegister), GameTestMessage(14, 82),
                                 GameTestMessage(14, 84, {3, 0, 20}), GameTestMessage(14, 90, GameTestName20("Me"))}));
    m_kGame.SendPartyMemberInfoReq();
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(14, 72)}));

}

// The popup menu's choices (window message 15 with {command, 0, the name}) that go to the
// world manager: each sends its request with the 20-byte name.
TEST_F(GameMessageSocialTest, PopupChoicesSendTheirWorldRequests) {
    MakeParty({"Bob"});
    // Clears the world stream, so the first row is compared with its own message alone.
    World();
    struct Case {
        std::int32_t m_iCommand;
        const char* m_pcName;
        Messages m_kSent;
    };
    // Rows 3 and 4 need a real member, hence Bob in the party. The rows with a null name must send
    // nothing, and command 5 leaves the party without using the name. The friend request 1035
    // carries two names, the player's own first.
    const Case kCases[] = {
        {2, "Ann", {GameTestMessage(14, 2, GameTestName20("Ann"))}},
        {3, "Bob", {GameTestMessage(14, 20, GameTestName20("Bob"))}},
        {4, "Bob", {GameTestMessage(14, 40, GameTestName20("Bob"))}},
        {1021, "Ann", {GameTestMessage(44, 12, GameTestName20("Ann"))}},
        {1022, "Ann", {GameTestMessage(44, 24, GameTestName20("Ann"))}},
        {1023, "Me", {GameTestMessage(44, 20, {0})}},
        {1024, "Ann", {GameTestMessage(44, 43, GameTestName20("Ann"))}},
        {1025, "Ann", {GameTestMessage(44, 58, GameTestName20("Ann"))}},
        {1026, "Ann", {GameTestMessage(44, 48, GameTestName20("Ann"))}},
        {1027, "Ann", {GameTestMessage(44, 53, GameTestName20("Ann"))}},
        {1035, "Ann", {GameTestMessage(21, 1, SocialJoin({GameTestName20("Me"), GameTestName20("Ann")}))}},
        {2, nullptr, {}},
        {1021, nullptr, {}},
        {5, "Me", {GameTestMessage(14, 10)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.m_iCommand);
        // Zero-filled, and at most 255 characters are copied, so the name stays terminated. The
        // buffer must outlive OnMessage because the choice carries just its address as a number,
        // with 0 for no name.
        std::array<char, 256> name{};
        if (c.m_pcName) {
            std::strncpy(name.data(), c.m_pcName, name.size() - 1);
        }
        PopupMenuChoice choice{c.m_iCommand, 0, c.m_pcName ? reinterpret_cast<std::intptr_t>(name.data()) : 0};
        m_kGame.OnMessage(PopupMenu::MSG_CHOSEN, &choice, nullptr);
        EXPECT_EQ(World(), c.m_kSent);
    }
}

TEST_F(GameMessageSocialTest, MembersLeaveAndThePartyEnds) {
    MakeParty({"Bob", "Cy"});
    // Another member's leaving shows the name and removes that one record. When the name is the
    // main character's, the text changes and the whole party is emptied, Cy included. 14/21 with
    // the own name and 14/30 empty it too, with texts of their own.
    EXPECT_EQ(Route(14, 11, GameTestName20("Bob")), "859AC5E9:Bob");
    EXPECT_EQ(m_kParty.GetMemberCount(), 1u);
    EXPECT_EQ(Route(14, 11, GameTestName20("Me")), "E35A3D30");
    EXPECT_EQ(m_kParty.GetMemberCount(), 0u);
    MakeParty({"Bob"});
    EXPECT_EQ(Route(14, 21, SocialJoin({GameTestName20("Me"), U16(1345)})), "DFF6E9E5");
    EXPECT_EQ(m_kParty.GetMemberCount(), 0u);
    MakeParty({"Bob"});
    EXPECT_EQ(Route(14, 30, {}), "404224AE");
    EXPECT_EQ(m_kParty.GetMemberCount(), 0u);
    // Short bodies are dropped, whatever the handler.
    MakeParty({"Bob"});
    // The party is rebuilt first so that there is something to lose: after all these two-byte
    // bodies Bob must still be its one member.
    for (std::uint32_t uiCommand : {3u, 7u, 11u, 21u, 41u, 76u, 91u, 92u, 93u, 95u}) {
        Route(14, uiCommand, {1, 2});
    }
    EXPECT_EQ(m_kParty.GetMemberCount(), 1u);
}

TEST_F(GameMessageSocialTest, PositionsAndAbsenceChangeWithoutARedraw) {
    MakeParty({"Bob"});
    m_kUpdates.clear();
    // An entry is a name and two 32-bit integers, which the model keeps as floats. Zed is not in
    // the party, so that entry must change nothing. A position also marks Bob's info as valid, and
    // the absence message 14/74 takes the mark away.
    Route(14, 73, SocialJoin({{2}, GameTestName20("Bob"), U32(100), U32(200), GameTestName20("Zed"), U32(1), U32(1)}));
    const Party::Member* pkBob = m_kParty.FindMember(MakeCharName("Bob"));
    EXPECT_EQ(pkBob->m_fX, 100.0f);
    EXPECT_EQ(pkBob->m_fY, 200.0f);
    EXPECT_EQ(pkBob->m_ucInfoValid, 1);
    Route(14, 74, GameTestName20("Bob"));
    EXPECT_EQ(pkBob->m_ucInfoValid, 0);
    EXPECT_FALSE(HasUpdate("PartyWin RefreshParty"));
    // Unlike the position messages, the points message 14/50 redraws the party window. The last of
    // its three values is the LP, here 30.
    Route(14, 50, SocialJoin({{1}, GameTestName20("Bob"), U32(10), U32(20), U32(30)}));
    EXPECT_EQ(pkBob->m_iLP, 30);
    EXPECT_TRUE(HasUpdate("PartyWin RefreshParty"));
}

// ---- expedition --------------------------------------------------------------------------------

Bytes RaidInfoBody(const std::vector<std::pair<std::string, std::uint8_t>>& kEntries) {
    // Six names and two bytes make 122 bytes, and twenty entries of 21 bytes make 420, so the body
    // is 542 bytes, the least that 44/5 accepts. Missing entries are padded with an empty name,
    // which keeps that size for any shorter list. The {1, 0} pair is the second loot rule, then
    // the first.
    Bytes kBody = SocialJoin({GameTestName20("Me"), GameTestName20("Sub"), GameTestName20(""), GameTestName20(""), GameTestName20(""), GameTestName20("Me"), {1, 0}});
    for (std::size_t i = 0; i < 20; ++i) {
        if (i < kEntries.size()) {
            kBody = SocialJoin({kBody, GameTestName20(kEntries[i].first), {kEntries[i].second}});
        } else {
            kBody = SocialJoin({kBody, GameTestName20(""), {0}});
        }
    }
    return kBody;
}

// A 44/35 entry.
Bytes RaidValues(std::uint8_t ucParty, std::uint8_t ucSlot, const std::string& kName, std::uint32_t uiHP) {
    // One entry is 58 bytes: a 16-bit value, party index, slot, 20-byte name, two bytes and eight
    // 32-bit values. The HP is the fourth of those, at offset 38.
    return SocialJoin({U16(7), {ucParty, ucSlot}, GameTestName20(kName), {4, 30}, U32(100), U32(90), U32(80), U32(uiHP),
                 U32(50), U32(40), U32(12), U32(34)});
}

TEST_F(GameMessageSocialTest, TheExpeditionIsMadeFromThePartyAndLoaded) {
    MakeParty({"Bob"});
    // After the leading 16-bit value come four party numbers and then the names. The first number,
    // 11, becomes the number of party 0, which takes over the two people of the party.
    Route(44, 3, SocialJoin({U16(0), U16(11), U16(0xFFFF), U16(0xFFFF), U16(0xFFFF), GameTestName20("Me"), GameTestName20("Bob")}));
    EXPECT_TRUE(m_kRaid.IsActive());
    // The expedition counts the main character among a party's members, so the same two people are
    // 2 here and 1 in Party::GetMemberCount.
    EXPECT_EQ(m_kRaid.GetPartySize(0), 2u);
    EXPECT_EQ(m_kRaid.GetPartyNumber(0), 11);
    EXPECT_EQ(m_kRaid.GetMyParty(), 0);
    EXPECT_TRUE(m_kRaid.IsMainCharLeader());
    EXPECT_EQ(m_kRaid.GetLootMaster(), MakeCharName("Me"));

    // 44/5: twenty {name, online} entries by flat index; an empty name is skipped.
    Route(44, 5, RaidInfoBody({{"Me", 1}, {"Bob", 0}, {"", 0}, {"", 0}, {"", 0}, {"Dan", 1}}));
    EXPECT_EQ(m_kRaid.GetPartySize(0), 2u);
    EXPECT_EQ(m_kRaid.GetPartySize(1), 1u);
    EXPECT_TRUE(m_kRaid.IsSubMaster(MakeCharName("Sub")));
    EXPECT_EQ(m_kRaid.GetSecondLootRule(), 1);
    EXPECT_EQ(m_kRaid.GetFirstLootRule(), 0);
    // The mirrored party record of an offline member loses its values.
    EXPECT_EQ(m_kParty.FindMember(MakeCharName("Bob"))->m_ucOnline, 0);
    // A body shorter than 542 bytes changes nothing.
    Bytes kShort = RaidInfoBody({});
    kShort.pop_back();
    Route(44, 5, kShort);
    EXPECT_EQ(m_kRaid.GetPartySize(1), 1u);

    EXPECT_EQ(Route(44, 6, {}), "dismissed");
    EXPECT_FALSE(m_kRaid.IsActive());
    EXPECT_EQ(m_kParty.GetMemberCount(), 0u);
}

TEST_F(GameMessageSocialTest, AnInvitationDuringAnExpeditionIsRefusedInTheNewInvitersName) {
    // One member added straight to the model is enough to count as being in an expedition, so no
    // server messages are needed for the set-up.
    m_kRaid.AddMember(3, 0, 0, MakeCharName("Me"));
    Route(44, 14, GameTestName20("Ann"));
    // The refusal is a zero byte and then the name. Two inviters in a row show that it is the new
    // inviter who is answered and not one remembered from before.
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 15, SocialJoin({{0}, GameTestName20("Ann")}))}));
    Route(44, 14, GameTestName20("Bob"));
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 15, SocialJoin({{0}, GameTestName20("Bob")}))}));
    // At the dice table invitations are not answered at all.
    m_bInDice = true;
    Route(44, 14, GameTestName20("Cy"));
    EXPECT_EQ(World(), Messages{});
}

TEST_F(GameMessageSocialTest, PointsOfMyPartyCopyHpAndSpButNotLp) {
    MakeParty({"Bob"});
    Route(44, 3, SocialJoin({U16(0), U16(11), U16(0xFFFF), U16(0xFFFF), U16(0xFFFF), GameTestName20("Me"), GameTestName20("Bob")}));
    Party::Member* pkBob = m_kParty.FindMember(MakeCharName("Bob"));
    ASSERT_NE(pkBob, nullptr);
    // A marker value that the message does not carry. If the mirroring also copied the LP, 77
    // would turn into 300.
    pkBob->m_iLP = 77;
    // The two bytes after the result are the party index and the slot, so {0, 1} is Bob. HP, SP
    // and LP follow: the expedition record takes all three, the party record the first two.
    Route(44, 34, SocialJoin({U16(0), {0, 1}, U32(500), U32(400), U32(300)}));
    EXPECT_EQ(pkBob->m_iHP, 500);
    EXPECT_EQ(pkBob->m_iSP, 400);
    EXPECT_EQ(pkBob->m_iLP, 77);
    EXPECT_EQ(m_kRaid.GetMemberAt(0, 1)->m_iLP, 300);
    // A slot not in the list changes nothing.
    Route(44, 34, SocialJoin({U16(0), {0, 4}, U32(1), U32(1), U32(1)}));
    Route(44, 34, SocialJoin({U16(0), {9, 0}, U32(1), U32(1), U32(1)}));
    EXPECT_EQ(pkBob->m_iHP, 500);
}

TEST_F(GameMessageSocialTest, MemberValuesStopAtTheFirstPartyIndexOutOfRange) {
    // Party indexes run from 0 to 3. The third entry has 4, and reading stops there instead of
    // skipping it, so Late is not added although party 1 would be valid.
    Route(44, 35, SocialJoin({{4}, RaidValues(0, 0, "Me", 100), RaidValues(0, 1, "Bob", 200),
                        RaidValues(4, 0, "Bad", 1), RaidValues(1, 0, "Late", 300)}));
    EXPECT_EQ(m_kRaid.GetPartySize(0), 2u);
    EXPECT_EQ(m_kRaid.GetPartySize(1), 0u);
    EXPECT_EQ(m_kRaid.FindMember(MakeCharName("Late")), nullptr);
    EXPECT_EQ(m_kRaid.GetMemberAt(0, 1)->m_iHP, 200);
    EXPECT_EQ(m_kRaid.GetMemberAt(0, 1)->m_ucInfoValid, 0);
    EXPECT_EQ(m_kRaid.GetMemberAt(0, 0)->m_ucInfoValid, 1);
    // My party's other members are mirrored into the party model.
    ASSERT_NE(m_kParty.FindMember(MakeCharName("Bob")), nullptr);
    EXPECT_EQ(m_kParty.FindMember(MakeCharName("Bob"))->m_iHP, 200);
    // A count past the body is cut to the entries it holds.
    Route(44, 35, SocialJoin({{200}, RaidValues(1, 0, "Late", 300)}));
    EXPECT_EQ(m_kRaid.GetPartySize(1), 1u);
}

TEST_F(GameMessageSocialTest, ExpeditionChatKeepsBlockedSendersOut) {
    std::vector<std::string> kLines;
    RkWin* pkChat = m_kGame.GetWin(GameWinSlot::ChatDisplayWin2);
    // Keeps the lines given to the second chat window and ignores other calls. The pointer was
    // fetched beforehand so that a line in another window cannot count.
    m_kViewHook = [&](const RecordedViewCall& kCall) -> std::int64_t {
        if (kCall.m_kCall == "AddLineOfKind" && kCall.m_pkWin == pkChat) {
            kLines.push_back(kCall.m_kText);
        }
        return 0;
    };
    // Both names are on the block list, but the first byte after the name differs: Foe with 0 is
    // silenced and Pal with 1 is still heard. Ann is not listed at all, so two of the three
    // senders leave a line.
    Route(42, 2, SocialJoin({U16(2), GameTestName20("Foe"), {0, 0}, GameTestName20("Pal"), {1, 0}}));
    for (const char* pcSender : {"Foe", "Pal", "Ann"}) {
        Route(44, 65, SocialJoin({GameTestName20(pcSender), {2}, {'h', 'i'}}));
    }
    ASSERT_EQ(kLines.size(), 2u);
    EXPECT_NE(kLines[0].find("Pal"), std::string::npos);
    EXPECT_NE(kLines[1].find("Ann"), std::string::npos);
    // A length byte past the body reads only what the body holds.
    Route(44, 65, SocialJoin({GameTestName20("Ann"), {200}, {'o', 'k'}}));
    ASSERT_EQ(kLines.size(), 3u);
}

TEST_F(GameMessageSocialTest, TheLeadersNoticeIsCutAfterFiftyCharacters) {
    const std::string kFifty(50, 'a');
    // Fifty characters are the limit and pass whole; the fifty-first is cut off and replaced by
    // three dots.
    EXPECT_EQ(GameFrameWork::RaidNoticeLine(kFifty, false), "FAF72626 : " + kFifty);
    EXPECT_EQ(GameFrameWork::RaidNoticeLine(kFifty + "b", false), "FAF72626 : " + kFifty + "...");
    // Double-byte characters count once and are never split.
    std::string kWide;
    // 51 double-byte characters are 102 bytes. The cut after 50 of them falls at byte 100, which
    // the substr below spells out, whereas counting bytes would have stopped after 25.
    for (int i = 0; i < 51; ++i) {
        kWide += "\xB0\xA1";
    }
    EXPECT_EQ(GameFrameWork::RaidNoticeLine(kWide, false), "FAF72626 : " + kWide.substr(0, 100) + "...");
    EXPECT_EQ(GameFrameWork::RaidNoticeLine(kWide, true), "FAF72626 : " + kWide);

    std::vector<std::string> kChat;
    // Both kinds of call go into one list, so the comparison also fixes their order: the large
    // notice first and cut, then the chat line with the full text.
    m_kViewHook = [&](const RecordedViewCall& kCall) -> std::int64_t {
        if (kCall.m_kCall == "AddChatLine") {
            kChat.push_back(kCall.m_kText);
        } else if (kCall.m_kCall == "ShowLargeInform") {
            kChat.push_back("inform " + kCall.m_kText);
        }
        return 0;
    };
    const std::string kLong = kFifty + "bc";
    Route(44, 68, SocialJoin({GameTestName20("x"), {static_cast<std::uint8_t>(kLong.size())}, Bytes(kLong.begin(), kLong.end())}));
    EXPECT_EQ(kChat, (std::vector<std::string>{"inform FAF72626 : " + kFifty + "...", "FAF72626 : " + kLong}));
}

// ---- friends -----------------------------------------------------------------------------------

TEST_F(GameMessageSocialTest, FriendListsHoldAHundredRecordsKeyedByName) {
    // A count byte and a hundred 72-byte records, 7201 bytes in all, fill the list to its limit.
    Bytes kList = {100};
    for (int i = 0; i < 100; ++i) {
        kList = SocialJoin({kList, FriendRecord("F" + std::to_string(i))});
    }
    Route(21, 7, kList);
    // A reference to the live list, so the later checks see what the following messages changed.
    const FriendList& kFriends = m_kGame.GetSocialLists().m_kFriends;
    EXPECT_EQ(kFriends.GetCount(), 100u);
    // The 101st is not stored; a known name is replaced in place without the new text.
    EXPECT_EQ(Route(21, 8, FriendRecord("Extra")), "");
    EXPECT_EQ(kFriends.GetCount(), 100u);
    EXPECT_EQ(kFriends.Find(MakeCharName("Extra")), nullptr);
    EXPECT_EQ(Route(21, 8, FriendRecord("F5", 42)), "");
    EXPECT_EQ(kFriends.Find(MakeCharName("F5"))->GetByte(25), 42);
    // The call window's copy follows.
    EXPECT_EQ(m_kGame.GetSocialLists().m_kCallFriends.GetCount(), 100u);

    // A list of zero records empties the old one. The next 21/8 then has room and an unknown name,
    // and so shows the new friend text that the two before it did not.
    Route(21, 7, {0});
    EXPECT_EQ(Route(21, 8, FriendRecord("New")), "B5ECC6AC:New");
    // Byte 25 of the record takes just the low byte of the 32-bit value, so 0x1234 is kept as
    // 0x34. In 21/14 the value 7 is kept as 1 in byte 26.
    Route(21, 15, SocialJoin({GameTestName20("New"), U32(0x1234)}));
    Route(21, 14, SocialJoin({GameTestName20("New"), {7}}));
    EXPECT_EQ(kFriends.Find(MakeCharName("New"))->GetByte(25), 0x34);
    EXPECT_EQ(kFriends.Find(MakeCharName("New"))->GetByte(26), 1);
    // Naming the main character removes nothing.
    EXPECT_EQ(Route(21, 12, GameTestName20("Me")), "7F957CB5:Me");
    EXPECT_EQ(kFriends.GetCount(), 1u);
    EXPECT_EQ(Route(21, 12, GameTestName20("New")), "7F957CB5:New");
    EXPECT_EQ(kFriends.GetCount(), 0u);
}

TEST_F(GameMessageSocialTest, FriendAnswersForAnotherNameAreIgnored) {
    // The first name must be the main character's. The same result, 2399, shows a text in the next
    // line, so the silence here comes from the name and not from the result.
    EXPECT_EQ(Route(21, 2, SocialJoin({GameTestName20("Other"), GameTestName20("Bob"), U16(2399)})), "");
    EXPECT_EQ(Route(21, 2, SocialJoin({GameTestName20("Me"), GameTestName20("Bob"), U16(2399)})), "70F1D7EE");
    // 2369 is a result without a line. 2377 shows a fixed wording that is in none of the test's
    // text tables.
    EXPECT_EQ(Route(21, 2, SocialJoin({GameTestName20("Me"), GameTestName20("Bob"), U16(2369)})), "");
    EXPECT_EQ(Route(21, 2, SocialJoin({GameTestName20("Me"), GameTestName20("Bob"), U16(2377)})), "DB Error");
}

TEST_F(GameMessageSocialTest, AFriendRequestIsRefusedAtOnceWhenTheWindowTakesNone) {
    // Returning 0 answers IsAcceptingRequests with no. The refusal then goes out at once as 21/4
    // with the two names and a closing 0, where an accepted request ends in 1.
    m_kViewHook = [](const RecordedViewCall& kCall) -> std::int64_t {
        // The friend window takes none; its text lines pass.
        EXPECT_TRUE(kCall.m_kCall == "IsAcceptingRequests" || kCall.m_kCall == "AddSystemText" ||
                    kCall.m_kCall == "AddLineOfKind")
            << kCall.m_kCall;
        return 0;
    };
    Route(21, 3, SocialJoin({GameTestName20("Me"), GameTestName20("Bob")}));
    EXPECT_EQ(World(), (Messages{GameTestMessage(21, 4, SocialJoin({GameTestName20("Me"), GameTestName20("Bob"), {0}}))}));
    // The answers of a request box send 21/4 and free the name.
    m_kGame.HandleMessage(GameFrameWork::kFriendAcceptMessage, reinterpret_cast<std::intptr_t>(new CharName(MakeCharName("Cy"))), 0);
    m_kGame.HandleMessage(GameFrameWork::kFriendDeleteMessage, reinterpret_cast<std::intptr_t>(new CharName(MakeCharName("Cy"))), 0);
    m_kGame.HandleMessage(GameFrameWork::kFriendRefuseMessage, 0, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(21, 4, SocialJoin({GameTestName20("Me"), GameTestName20("Cy"), {1}})),
                                 GameTestMessage(21, 5, SocialJoin({GameTestName20("Me"), GameTestName20("Cy")}))}));
}

// ---- 36, 37, 38 --------------------------------------------------------------------------------

TEST_F(GameMessageSocialTest, StoreSlotsAboveTwentyAreIgnored) {
    // Twenty is the highest count taken. It is set first because the counter is static and may
    // hold something from before; 21 must then leave it at 20, and 4 shows that valid counts still
    // work.
    Route(36, 16, {20});
    EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), 20);
    Route(36, 16, {21});
    EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), 20);
    Route(36, 16, {4});
    EXPECT_EQ(ZoneCharMessages::GetPrivateStoreSlotCount(), 4);
}

TEST_F(GameMessageSocialTest, AHolyPromiseDateIsCheckedBeforeItIsFormatted) {
    // Nine 32-bit fields in the order of the C struct tm, packed into 36 bytes. The function gets
    // a pointer without a length, so all nine must be given.
    auto Date = [](std::initializer_list<std::int32_t> kFields) {
        Bytes kBytes;
        for (std::int32_t iField : kFields) {
            kBytes = SocialJoin({kBytes, U32(static_cast<std::uint32_t>(iField))});
        }
        return GameFrameWork::HolyDateText(kBytes.data());
    };
    // Months count from 0 and years from 1900: 11 is December and 126 is 2026. The weekday 4 and
    // the day of the year 357 fit that date.
    EXPECT_EQ(Date({0, 0, 12, 24, 11, 126, 4, 357, 0}), "2026-12-24");
    // Month 400 gives an empty text. So does weekday -9 in the next check, although the format
    // prints no weekday: the fields are checked whether or not they are shown.
    EXPECT_EQ(Date({0, 0, 12, 24, 400, 126, 4, 357, 0}), "");
    EXPECT_EQ(Date({0, 0, 12, 24, 11, 126, -9, 357, 0}), "");
}

TEST_F(GameMessageSocialTest, GoingOfflineKeepsTheStateHighBits) {
    // Logging out stamps the current time into the record, so the clock has to stand still for the
    // exact comparison.
    FakeWallClock kClock(FakeWallClock::At(2026, 12, 24, 13, 40));
    // The upper member of the list goes offline and online again.
    Bytes kUpper = SocialJoin({GameTestName20("Up"), U32(0xFC000001u), {0, 0}});
    Route(37, 20, SocialJoin({kUpper, {1}, U16(0)}));
    Route(37, 23, GameTestName20("Up"));
    const HolyPromiseList& kHoly = m_kGame.GetSocialLists().m_kHolyPromise;
    // Bit 0 is the online flag, the year starts at bit 1, the month at 12, the day at 16 and the
    // hour at 21. The six bits from 26 up are kept as they were. 2026-12-24 at 13 hours with
    // 0xFC000000 gives 0xFDB8CFD4; the minutes are not stored.
    EXPECT_EQ(kHoly.GetPartner().GetLoginStamp(), 0xFC000000u | 2026u << 1 | 12u << 12 | 24u << 16 | 13u << 21);
    Route(37, 22, GameTestName20("Up"));
    EXPECT_EQ(kHoly.GetPartner().GetLoginStamp() & 1u, 1u);
    // A friend logging out keeps the high bits; the online bit goes and the date and hour
    // of the logout come in. Logging in sets the online bit again.
    Route(21, 8, FriendRecord("Pal"));
    auto* pkPal = m_kGame.GetSocialLists().m_kFriends.Find(MakeCharName("Pal"));
    ASSERT_NE(pkPal, nullptr);
    // Starts the friend online and with the top bit set. The logout must clear the first and keep
    // the second, giving 0x81B8CFD4, and the login then changes bit 0 alone.
    pkPal->SetLoginStamp(0x80000001u);
    Route(21, 10, GameTestName20("Pal"));
    const std::uint32_t uiLoggedOut = 0x80000000u | 2026u << 1 | 12u << 12 | 24u << 16 | 13u << 21;
    EXPECT_EQ(pkPal->GetLoginStamp(), uiLoggedOut);
    Route(21, 9, GameTestName20("Pal"));
    EXPECT_EQ(pkPal->GetLoginStamp(), uiLoggedOut | 1u);
    // Compares the online bit and nothing more, because the stamp above was written by hand into
    // the friend list's record and not into this copy.
    EXPECT_EQ(m_kGame.GetSocialLists().m_kCallFriends.Find(MakeCharName("Pal"))->GetLoginStamp() & 1u, 1u)
        << "the friend call window's copy too";
}

TEST_F(GameMessageSocialTest, AcademyChatIsCutTo128Bytes) {
    // The length byte must be the cut length, 128, and agree with the bytes that follow it.
    m_kGame.SendAcademyChat(std::string(200, 'x').c_str());
    EXPECT_EQ(World(), (Messages{GameTestMessage(38, 104, SocialJoin({{128}, Bytes(128, 'x')}))}));

    std::vector<std::string> kLines;
    RkWin* pkChat = m_kGame.GetWin(GameWinSlot::ChatDisplayWin2);
    m_kViewHook = [&](const RecordedViewCall& kCall) -> std::int64_t {
        if (kCall.m_kCall == "AddLineOfKind" && kCall.m_pkWin == pkChat) {
            kLines.push_back(kCall.m_kText);
        }
        return 0;
    };
    // Chat for another academy is dropped: the message numbered 8 leaves no line while 9 is set.
    // In the one that is shown, finding 128 letters but not 129 proves the cut to be exact.
    m_kGame.SetAcademyNumber(9);
    const Bytes kText(200, 'y');
    Route(38, 105, SocialJoin({U32(9), GameTestName20("Ann"), {200}, kText}));
    Route(38, 105, SocialJoin({U32(8), GameTestName20("Ann"), {3}, {'a', 'b', 'c'}}));
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_NE(kLines[0].find(std::string(128, 'y')), std::string::npos);
    EXPECT_EQ(kLines[0].find(std::string(129, 'y')), std::string::npos);
}

// ---- 41, 42, 45 --------------------------------------------------------------------------------

TEST_F(GameMessageSocialTest, EveryInstanceLevelOfferReachesItsWindowButAShortOne) {
    Bytes kMap(12, 0);
    std::copy_n("Dun", 3, kMap.begin());
    struct Case {
        std::uint8_t m_ucCount;
        std::vector<std::uint32_t> m_kLevels;
        const char* m_pcUpdate; // "" for none
    };
    // "<window> SetIndunLevels <map> <levels> <dungeon> <count>": one level asks for
    // confirmation, any other count (none, too many, unknown levels) the choice window.
    for (const Case& kCase : {Case{1, {2}, "IndunLevelMsgWin SetIndunLevels Dun 2 5 1"},
                              Case{3, {0, 1, 2}, "IndunLevelSelectWin SetIndunLevels Dun 0 1 2 5 3"},
                              Case{4, {0, 1, 2, 0}, "IndunLevelSelectWin SetIndunLevels Dun 0 1 2 0 5 4"},
                              Case{2, {0, 3}, "IndunLevelSelectWin SetIndunLevels Dun 0 3 5 2"},
                              Case{0, {}, "IndunLevelSelectWin SetIndunLevels Dun 5 0"},
                              Case{3, {0, 1}, ""}}) {
        m_kUpdates.clear();
        // The body is the dungeon number, a 12-byte map name, the count and then 32-bit levels. In
        // the last row the count asks for three levels, 12 bytes, but two levels give 8, so no
        // window may be called.
        Bytes kBody = SocialJoin({U16(5), kMap, {kCase.m_ucCount}});
        for (std::uint32_t uiLevel : kCase.m_kLevels) {
            kBody = SocialJoin({kBody, U32(uiLevel)});
        }
        Route(41, 12, kBody);
        std::vector<std::string> kLevels;
        // Keeps the calls of the two level windows and drops the rest. Comparing the whole list
        // then also shows that one window was called once and the other not at all.
        std::copy_if(m_kUpdates.begin(), m_kUpdates.end(), std::back_inserter(kLevels),
                     [](const std::string& kEntry) { return kEntry.rfind("IndunLevel", 0) == 0; });
        EXPECT_EQ(kLevels, *kCase.m_pcUpdate ? std::vector<std::string>{kCase.m_pcUpdate} : std::vector<std::string>{})
            << int(kCase.m_ucCount);
    }
}

TEST_F(GameMessageSocialTest, AListedNameIsNotBlockedAgain) {
    Route(42, 2, SocialJoin({U16(1), GameTestName20("Foe"), {0, 0}}));
    // Foe is on the list the server just sent, so the request stops in the client. Pal is not, and
    // goes out as 42/3.
    m_kGame.SendChatBlock3(MakeCharName("Foe"));
    EXPECT_EQ(World(), Messages{});
    m_kGame.SendChatBlock3(MakeCharName("Pal"));
    EXPECT_EQ(World(), (Messages{GameTestMessage(42, 3, GameTestName20("Pal"))}));
    Route(42, 2, U16(0));
    EXPECT_EQ(m_kGame.GetSocialLists().m_kChatBlocks.GetCount(), 0);
    EXPECT_EQ(Route(42, 6, SocialJoin({U16(7168), GameTestName20("Foe"), {0, 0}})), "3E738588:Foe");
    Route(42, 10, SocialJoin({U16(7184), GameTestName20("Foe"), {0, 0}}));
    EXPECT_EQ(m_kGame.GetSocialLists().m_kChatBlocks.GetCount(), 0);
}

TEST_F(GameMessageSocialTest, ARenameReachesEveryList) {
    // Puts the same name into all the places that hold names: party, loot master, party master,
    // friends, block list, holy promise and expedition. A new list with names in it needs a line
    // here and a check after both messages.
    MakeParty({"Old", "Bob"});
    m_kParty.SetLootMasterName(MakeCharName("Old"));
    m_kParty.SetMasterName(MakeCharName("Old"));
    Route(21, 8, FriendRecord("Old"));
    Route(42, 2, SocialJoin({U16(1), GameTestName20("Old"), {0, 0}}));
    Route(37, 20, SocialJoin({GameTestName20("Old"), U32(0), {0, 0}, {1}, U16(0)}));
    m_kRaid.AddMember(1, 0, 0, MakeCharName("Old"));
    m_kRaid.SetSubMaster(MakeCharName("Old"), true);

    // The first byte is the kind, 0 for a rename and 1 for a deletion, followed by the old and the
    // new name. A deletion leaves the second name empty.
    Route(45, 13, SocialJoin({{0}, GameTestName20("Old"), GameTestName20("New")}));
    const GameFrameWork::SocialLists& kLists = m_kGame.GetSocialLists();
    EXPECT_NE(m_kParty.FindMember(MakeCharName("New")), nullptr);
    EXPECT_EQ(m_kParty.GetLootMasterName(), MakeCharName("New"));
    EXPECT_EQ(m_kParty.GetMasterName(), MakeCharName("New"));
    EXPECT_NE(kLists.m_kFriends.Find(MakeCharName("New")), nullptr);
    EXPECT_NE(kLists.m_kChatBlocks.Find(MakeCharName("New")), nullptr);
    EXPECT_TRUE(kLists.m_kHolyPromise.IsPartner(MakeCharName("New")));
    EXPECT_NE(m_kRaid.FindMember(MakeCharName("New")), nullptr);
    EXPECT_TRUE(m_kRaid.IsSubMaster(MakeCharName("New")));
    EXPECT_TRUE(HasUpdate("ChatBlockListWin"));

    // Deleted: gone from every list.
    Route(45, 13, SocialJoin({{1}, GameTestName20("New"), GameTestName20("")}));
    EXPECT_EQ(m_kParty.FindMember(MakeCharName("New")), nullptr);
    EXPECT_EQ(kLists.m_kFriends.Find(MakeCharName("New")), nullptr);
    EXPECT_EQ(kLists.m_kChatBlocks.Find(MakeCharName("New")), nullptr);
    EXPECT_FALSE(kLists.m_kHolyPromise.IsPartner(MakeCharName("New")));
    EXPECT_EQ(m_kRaid.FindMember(MakeCharName("New")), nullptr);
    // A name no list holds changes nothing but still refreshes the block list window.
    m_kUpdates.clear();
    Route(45, 13, SocialJoin({{0}, GameTestName20("Nobody"), GameTestName20("Else")}));
    EXPECT_TRUE(HasUpdate("ChatBlockListWin"));
    // Bob is the one left: the other member was renamed to New and then deleted.
    EXPECT_EQ(m_kParty.GetMemberCount(), 1u);
}

// ---- community operations ---------------------------------------------------------------------

TEST_F(GameMessageSocialTest, TheGuildTabAsksEveryTimeItOpens) {
    // Opening asks the server three questions and closing asks none. In a guild 29/195 joins them
    // as the second message, and the order is part of the check. Changing from the guild tab to
    // the academy tab asks 38/7 alone.
    m_kGame.ToggleGuildTab();
    EXPECT_EQ(World(), (Messages{GameTestMessage(29, 190), GameTestMessage(38, 7), GameTestMessage(29, 24)}));
    m_kGame.ToggleGuildTab(); // closes
    EXPECT_EQ(World(), Messages{});
    m_kGame.SetInGuild(true);
    m_kGame.ToggleGuildTab();
    EXPECT_EQ(World(), (Messages{GameTestMessage(29, 190), GameTestMessage(29, 195), GameTestMessage(38, 7),
                                 GameTestMessage(29, 24)}));
    EXPECT_EQ(m_kGame.GetCommunityTab(), GameFrameWork::kTabGuild);
    m_kGame.ToggleAcademyTab();
    EXPECT_EQ(World(), (Messages{GameTestMessage(38, 7)}));
    EXPECT_EQ(m_kGame.GetCommunityTab(), GameFrameWork::kTabAcademy);
}

TEST_F(GameMessageSocialTest, TheCommunityWindowsShareOnePlace) {
    RkWin* pkFriend = m_kGame.GetWin(GameWinSlot::FriendWin);
    RkWin* pkHoly = m_kGame.GetWin(GameWinSlot::HolyPromiseWin);
    ASSERT_NE(pkFriend, nullptr);
    ASSERT_NE(pkHoly, nullptr);
    // The friend window has not been opened as a tab yet, but its position is the shared place, so
    // the holy promise window must appear at 40.
    pkFriend->SetPos(40, 50);
    m_kGame.ToggleHolyPromiseTab();
    EXPECT_EQ(m_kGame.GetCommunityTabWin(), pkHoly);
    EXPECT_EQ(pkHoly->GetX(), 40);
    // The player moves the shown tab; the place follows it.
    pkHoly->SetPos(70, 80);
    m_kGame.ToggleFriendTab();
    EXPECT_EQ(m_kGame.GetCommunityTabWin(), pkFriend);
    EXPECT_EQ(pkFriend->GetX(), 70);
    EXPECT_EQ(pkFriend->GetY(), 80);
    // Toggling the tab that is already shown closes it, which leaves neither a current window nor
    // a current tab.
    m_kGame.ToggleFriendTab();
    EXPECT_EQ(m_kGame.GetCommunityTabWin(), nullptr);
    EXPECT_EQ(m_kGame.GetCommunityTab(), GameFrameWork::kTabNone);
}

TEST_F(GameMessageSocialTest, TheEditItemDropIsOneMessage) {
    // The drop is one zone message of 14 bytes: the 16-bit slot value and three 32-bit values, 1,
    // 0 and 0. The repair request after it sends 0x1234 low byte first.
    m_kGame.DropEditItem(0x2405);
    m_kGame.SendMHRepair(2, 0x1234);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(12, 7, SocialJoin({U16(0x2405), U32(1), U32(0), U32(0)})),
                                GameTestMessage(12, 51, {2, 0x34, 0x12})}));
}

TEST_F(GameMessageSocialTest, TheRidePetWindowIsInTheHudListOncePerShow) {
    RkWin* pkRide = m_kGame.GetWin(GameWinSlot::RidePetWin);
    ASSERT_NE(pkRide, nullptr);
    auto Count = [&] {
        int iCount = 0;
        // Walks the list by position: GetNext returns the entry and moves the position on, and an
        // empty position ends the walk.
        for (auto pos = m_kGame.GetHudWins().GetHeadPos(); pos; ) {
            iCount += m_kGame.GetHudWins().GetNext(pos) == pkRide ? 1 : 0;
        }
        return iCount;
    };
    m_kGame.ShowRidePetWin(3);
    // Shown already, so the second call, even with another value, must not add a second entry. If
    // it did, one hide could leave the other behind.
    m_kGame.ShowRidePetWin(4);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(m_kMgr.IsOpen(pkRide));
    m_kGame.HideRidePetWin();
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkRide));
}

// ---- charged items, holy promise rewards and the academy storage ----------------------------------

TEST_F(GameMessageSocialTest, ChargedEffectsRestartTheThirdBuffWindowsTimer) {
    RkWin* pkThird = m_kGame.GetWin(GameWinSlot::StatusBuffWin, 2);
    ASSERT_NE(pkThird, nullptr);
    using Calls = std::vector<std::pair<RkWin*, std::string>>;
    Calls kCalls;
    m_kViewHook = [&](const RecordedViewCall& kCall) -> std::int64_t {
        if (kCall.m_kCall == "ClearTimer") {
            kCalls.emplace_back(kCall.m_pkWin, kCall.m_kCall);
        }
        return 0;
    };
    // 36/3 is sent with a 14-byte body and 36/4 with a single 32-bit value. For both, the timer of
    // the third buff window must be cleared once and the other buff windows left alone.
    for (const auto& [uiCommand, kBody] : {std::pair<std::uint32_t, Bytes>{3, Bytes(14, 0)}, {4, U32(7)}}) {
        kCalls.clear();
        Route(36, uiCommand, kBody);
        EXPECT_EQ(kCalls, (Calls{{pkThird, "ClearTimer"}})) << uiCommand;
    }
    m_kViewHook = nullptr;
    Route(36, 13, {5});
    EXPECT_EQ(m_kGame.GetChargedCoolTimeByte(), 5);
}

TEST_F(GameMessageSocialTest, NoHolyRewardShowsTheKeepersFace) {
    RkWin* pkDialog = m_kGame.GetWin(GameWinSlot::NpcDialogWin);
    ASSERT_NE(pkDialog, nullptr);
    Route(37, 61, SocialJoin({U16(7265), Bytes(8, 0)}));
    EXPECT_TRUE(HasUpdate("NpcDialogWin ShowFaceCut 89"));
    EXPECT_TRUE(m_kMgr.IsOpen(pkDialog));
}

TEST_F(GameMessageSocialTest, TheAcademyStorageOpensUnlessARewardWindowWaitedForIt) {
    // The storage window is made by the case and not by the framework, so the case destroys it
    // itself at the end.
    RkWin* pkStorage = RkWin::New(0, 0, 50, 50, nullptr, "academy storage", 0);
    RkWin* pkInventory = m_kGame.GetWin(GameWinSlot::InventoryWin);
    ASSERT_NE(pkInventory, nullptr);
    bool bRewardWaiting = true;
    int iArrived = 0;
    // Stands in for the service that takes the arrived storage. A null return means a waiting
    // reward window has used it, and then nothing is opened; otherwise the returned window is
    // opened together with the inventory.
    GetGameServices().m_kAcademyStorageArrived = [&]() -> RkWin* {
        ++iArrived;
        return bRewardWaiting ? nullptr : pkStorage;
    };
    const Bytes kEmpty = SocialJoin({U16(6104), U32(1), U32(2), {0}});
    Route(38, 110, kEmpty);
    EXPECT_EQ(iArrived, 1);
    EXPECT_FALSE(m_kMgr.IsOpen(pkStorage));
    bRewardWaiting = false;
    Route(38, 110, kEmpty);
    EXPECT_TRUE(m_kMgr.IsOpen(pkStorage));
    EXPECT_TRUE(m_kMgr.IsOpen(pkInventory));
    // A failed answer opens nothing.
    Route(38, 110, U16(6105));
    EXPECT_EQ(iArrived, 2);
    m_kMgr.Destroy(pkStorage);
}

// ---- add windows, whispers, party and expedition windows -------------------------------------------

TEST_F(GameMessageSocialTest, AWhisperStartsWithTheNameCutTo20Bytes) {
    // Of the 26 letters the first 20, A to T, are kept. The input line and the remembered target
    // must hold the same cut name, and the space at the end lets the player type the message
    // straight away.
    m_kGame.StartWhisper("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(m_kChatInput, "/w ABCDEFGHIJKLMNOPQRST ");
    EXPECT_EQ(m_kGame.GetWhisperTarget(0), MakeCharName("ABCDEFGHIJKLMNOPQRST"));
}

// An edit box that holds the keyboard focus.
class SocialEditBox : public platform::KeyboardTarget {
public:
    // Reports the key as not handled. The box is there to hold the focus, which is enough to hold
    // back the shortcuts.
    bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
};

TEST_F(GameMessageSocialTest, PartyAndExpeditionWindowsOpenAndClose) {
    const std::string kToggle = "PartyWin ToggleStyle";
    SocialEditBox kBox;
    // The focus keeps the address of a local object, so it has to be removed before the case ends;
    // this happens below, before the same two shortcuts are tried again and now work.
    platform::SetKeyboardFocus(&kBox);
    m_kGame.TogglePartyWinStyleKey();
    EXPECT_FALSE(HasUpdate(kToggle)) << "the key waits while an edit box has the focus";
    m_kGame.HandleMessage(109, 0, 0);
    EXPECT_EQ(m_kGame.GetCommunityTab(), GameFrameWork::kTabNone);
    platform::RemoveKeyboardFocus();
    m_kGame.TogglePartyWinStyleKey();
    EXPECT_TRUE(HasUpdate(kToggle));
    m_kGame.HandleMessage(109, 0, 0);
    EXPECT_EQ(m_kGame.GetCommunityTab(), GameFrameWork::kTabFriends);
    RkWin* pkExpedition = m_kGame.GetWin(GameWinSlot::ExpeditionWin);
    RkWin* pkAdd = m_kGame.GetWin(GameWinSlot::ExpeditionMemberAddWin);
    ASSERT_NE(pkExpedition, nullptr);
    ASSERT_NE(pkAdd, nullptr);
    m_kGame.ToggleExpeditionWin();
    EXPECT_TRUE(m_kMgr.IsOpen(pkExpedition));
    m_kGame.ToggleExpeditionWin();
    EXPECT_FALSE(m_kMgr.IsOpen(pkExpedition));
    m_kGame.ShowExpeditionMemberAddWin();
    EXPECT_TRUE(m_kMgr.IsOpen(pkAdd));
    // Shown already: it stays where the player moved it.
    pkAdd->SetPos(3, 4);
    m_kGame.ShowExpeditionMemberAddWin();
    EXPECT_EQ(pkAdd->GetX(), 3);
    m_kGame.CloseExpeditionMemberAddWin();
    EXPECT_FALSE(m_kMgr.IsOpen(pkAdd));
    // The feed window and the pet name question need an actor of the handle.
    EXPECT_FALSE(m_kGame.ShowFeedMoverWin(0x1234, 1));
    EXPECT_FALSE(m_kGame.AskPetName(0x1234, 1, 2, 3, 4));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::FeedMoverWin)));
}

// ---- mini-house panels ---------------------------------------------------------------------------

TEST_F(GameMessageSocialTest, TheEditRoomPanelIsChosenOnlyWhileEditing) {
    RkWin* pkInfo = m_kGame.GetWin(GameWinSlot::MHInfoWin);
    RkWin* pkEdit = m_kGame.GetWin(GameWinSlot::MHEditRoomWin);
    ASSERT_NE(pkInfo, nullptr);
    ASSERT_NE(pkEdit, nullptr);
    m_kGame.RestoreMHInfoPanel(false);
    pkInfo->SetPos(30, 60);
    // State 1 is not the editing state, so asking for the edit panel keeps the info panel. With
    // kMiniHouseEditing the same call swaps them, and the new panel takes over the old one's
    // position, 30 and 60.
    GameFrameWork::SetMiniHouseState(1);
    m_kGame.SelectMHEditPanel();
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), pkInfo);
    EXPECT_FALSE(m_kMgr.IsOpen(pkEdit));

    GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
    m_kGame.SelectMHEditPanel();
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), pkEdit);
    EXPECT_TRUE(m_kMgr.IsOpen(pkEdit));
    EXPECT_FALSE(m_kMgr.IsOpen(pkInfo));
    EXPECT_EQ(pkEdit->GetX(), 30);
    EXPECT_EQ(pkEdit->GetY(), 60);
    // The guest book asks for its key first and keeps the portal list's tab marked; an
    // unknown kind is the info panel.
    m_kGame.SelectMHPanel(GameFrameWork::kMHPortalPanel);
    m_kUpdates.clear();
    m_kGame.SelectMHPanel(GameFrameWork::kMHGuestBookPanel);
    EXPECT_EQ(World(), (Messages{GameTestMessage(2, 27)}));
    EXPECT_TRUE(HasUpdate("mhPortalListWin SelectTab"));
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), m_kGame.GetWin(GameWinSlot::MHGuestBookWin));
    m_kGame.SelectMHPanel(9);
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), pkInfo);
    // The state is static and TearDown does not touch it, so it is set back here for the cases
    // that follow.
    GameFrameWork::SetMiniHouseState(0);
}

TEST_F(GameMessageSocialTest, AMinimisedPanelComesBackOnlyWithItsFlag) {
    RkWin* pkInfo = m_kGame.GetWin(GameWinSlot::MHInfoWin);
    RkWin* pkMinimize = m_kGame.GetWin(GameWinSlot::MHMinimizeWin);
    ASSERT_NE(pkMinimize, nullptr);
    m_kGame.RestoreMHInfoPanel(false);
    m_kGame.RestoreMH(1); // no flag: nothing
    EXPECT_TRUE(pkInfo->IsShown());
    // Kind 1 hides the panel, opens the small window and sets the flag. RestoreMH(1) acts on that
    // flag and clears it, which is why the same call just before changed nothing.
    m_kGame.MinimizeMH(1);
    EXPECT_FALSE(pkInfo->IsShown());
    EXPECT_TRUE(m_kMgr.IsOpen(pkMinimize));
    EXPECT_TRUE(m_kGame.IsMHRestoreFlagSet());
    m_kGame.RestoreMH(1);
    EXPECT_TRUE(pkInfo->IsShown());
    EXPECT_FALSE(m_kMgr.IsOpen(pkMinimize));
    EXPECT_FALSE(m_kGame.IsMHRestoreFlagSet());
    // Kind 0 minimises without the flag: kind 1 then leaves it alone, kind 0 restores.
    m_kGame.MinimizeMH(0);
    m_kGame.RestoreMH(1);
    EXPECT_FALSE(pkInfo->IsShown());
    m_kGame.RestoreMH(0);
    EXPECT_TRUE(pkInfo->IsShown());
}

TEST_F(GameMessageSocialTest, LeavingDuringADiceGameOnlyLeavesTheGame) {
    int iLeft = 0;
    GetGameServices().m_kLeaveDiceGame = [&] { ++iLeft; };
    m_kGame.RestoreMHInfoPanel(false);
    m_kGame.SetMiniHouseFlag(true);
    m_bInDice = true;
    // During a dice game the answer ends the game through the service and stops there. No leave
    // message is sent, and the panel and the mini-house flag stay.
    m_kGame.HandleMessage(GameFrameWork::kMHLeaveAnswerMessage, 0, 0);
    EXPECT_EQ(iLeft, 1);
    EXPECT_EQ(Zone(), Messages{});
    EXPECT_NE(m_kGame.GetWin(GameWinSlot::MHCurrentWin), nullptr);
    EXPECT_TRUE(m_kGame.GetMiniHouseFlag());
    m_bInDice = false;
    // With no dice game running, the house itself is left: 35/24 goes to the zone server, the
    // current panel is cleared and the flag drops. The service count stays at 1, so the dice path
    // was not taken again.
    m_kGame.LeaveMiniHouse();
    EXPECT_EQ(iLeft, 1);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(35, 24)}));
    EXPECT_EQ(m_kGame.GetWin(GameWinSlot::MHCurrentWin), nullptr);
    EXPECT_FALSE(m_kGame.GetMiniHouseFlag());
}

} // namespace
