// Typed chat lines: which request (golden bytes) or text each line gives, the history, the
// whisper partners and the chat keys of the frame; and the debug commands behind the
// server's permission.

#include "game/GameFrameWork.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/DataServices.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "engine/devices/InputKeyCode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "game/GameServices.h"
#include "game/Party.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/ui/DialogTestKeyboard.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "tests/game/GameWindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<GameTestBytes>;

// The localized command words (CP949) and the texts the commands show.
const std::string kChatInviteWord = "\xC3\xCA\xB4\xEB";  // "초대"
const std::string kChatLeaveWord = "\xC5\xBB\xC5\xF0";   // "탈퇴"
const std::string kChatKickWord = "\xB0\xAD\xC5\xF0";    // "강퇴"
const std::string kChatLeaderWord = "\xC6\xC4\xC0\xE5";  // "파장"
const std::string kChatNoticeWord = "\xB0\xF8\xC1\xF6";  // "공지"
const std::string kChatCreateWord = "\xBF\xF8\xC1\xA4";  // "원정"
const std::string kChatCommandTextWord = "\xB8\xED\xB7\xC9"; // "명령"
const std::string kChatPrisonWord = "\xB0\xA8\xBF\xC1";  // "감옥"
const std::string kChatPrisonAltWord = "\xC3\xDF\xB9\xE6"; // "추방"
// The ids of the messages these tests look for. SetUp gives each a text built from its own number,
// so a shown text tells exactly which id the game picked.
constexpr std::uint32_t kChatTextIds[] = {0x28597396, 0xBAD72752, 0x48706B65, 0x7D9CEEE9,
                                      0xE61D1911, 0xE61E1911, 0xE61F1911, 0xE6201911,
                                      0xE6211911, 0xE6221911, 0xF1D6BF29, 0x91E3D4F9,
                                      0x1622809D};
constexpr std::uint32_t kChatText2Ids[] = {0x042A0111, 0x314410EF, 0x1E9E7454};
constexpr std::uint32_t kChatTabText3 = 0x0E45192D;
constexpr std::uint32_t kChatFriendAskedText3 = 0x2B444487;
constexpr std::uint32_t kChatBlockedText = 0x3E738588;

std::string ChatTextOf(std::uint32_t uiId) {
    return "text " + std::to_string(uiId);
}

// A name field is 20 bytes wide and padded with zeros: "Bob" gives three letters and 17 zeros. A
// name of exactly 20 letters fills the field and leaves no zero byte; a longer one would be cut by
// the resize.
GameTestBytes ChatName20(const std::string& kName) {
    GameTestBytes kBytes(kName.begin(), kName.end());
    kBytes.resize(20, 0);
    return kBytes;
}

// Text on the wire is one length byte and then the characters, without a closing zero: "hi"
// becomes 2, 'h', 'i'. The length is cast to one byte, so the helper holds good up to 255
// characters.
GameTestBytes ChatCounted(const std::string& kText) {
    GameTestBytes kBytes(1, static_cast<std::uint8_t>(kText.size()));
    kBytes.insert(kBytes.end(), kText.begin(), kText.end());
    return kBytes;
}

// The first part is taken by value and extended, so calls can be nested to build a body field by
// field without changing the caller's bytes.
GameTestBytes ChatJoin(GameTestBytes a, const GameTestBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs a real GameFrameWork against recorded sockets, recording windows and a scripted keyboard. A
// test types a line with Submit or holds keys with Frame, then compares the new messages from Zone
// and World, the last system text, and what OnViewCall noted.
class GameFrameWorkChatInputTest : public ::testing::Test {
protected:
    // The order matters: the table files are written before they are loaded, the connections exist
    // before the game attaches to them, and the window services are in place before CreateWindows
    // asks for windows.
    void SetUp() override {
        std::vector<TextRowSpec> kTexts = {
            {0x43706657, kChatInviteWord},     {0xE7271D0A, kChatLeaveWord},
            {0x31301252, kChatKickWord},       {0x8373A89C, kChatLeaderWord},
            {0xFAF72626, kChatNoticeWord},     {0xD724FF12, kChatCreateWord},
            {0x9798BBB1, kChatCommandTextWord}, {0xA18DC7BF, kChatPrisonWord},
            {0x34350B0E, kChatPrisonAltWord},  {kChatBlockedText, "%s is blocked"}};
        // These rows join the command words in the first text table; the second and third tables
        // are separate files with their own ids.
        for (std::uint32_t uiId : kChatTextIds) {
            kTexts.push_back({uiId, ChatTextOf(uiId)});
        }
        std::vector<TextRowSpec> kTexts2;
        for (std::uint32_t uiId : kChatText2Ids) {
            kTexts2.push_back({uiId, ChatTextOf(uiId)});
        }
        const std::vector<TextRowSpec> kTexts3 = {{kChatTabText3, ChatTextOf(kChatTabText3)},
                                                  {kChatFriendAskedText3, "asked %s"}};
        m_kRoot.Write("ResSystem/TextData.zrn", MakeTextTable(kTexts));
        m_kRoot.Write("ResSystem/TextData2.zrn", MakeTextTable(kTexts2));
        m_kRoot.Write("ResSystem/TextData3.zrn", MakeTextTable(kTexts3));
        ZrnWriter kBadNames(BadNameFilterTable::kTableId);
        // The row is 36 bytes: a 32-byte word and a 32-bit number at offset 32. This entry is what
        // makes "/Ignore xGMx" send nothing, as the name contains "GM".
        kBadNames.AddRow(ZrnRowBuilder(36).Text(0, 32, "GM").U32(32, 1));
        m_kRoot.Write("ResSystem/BadNameFilter.zrn", kBadNames);
        // The reset follows the writing of the filter file, so that the filters the lines meet are
        // those of this fixture and not ones left by an earlier test.
        ResetTextFilters();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));

        // A fatal failure inside a helper ends just that helper. The wrapper turns it into the end
        // of SetUp, so no test goes on with half-made connections.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        RkFrameMgr::Instance().Init();

        ASSERT_TRUE(m_kMgr.Init());
        m_spKeyboard = new DialogTestKeyboard;
        m_kMgr.SetInputDevices(m_spKeyboard, nullptr);
        GameServices& kServices = GetGameServices();
        // The windows are recorders whose calls all come back to OnViewCall. The function captures
        // this fixture, which is why TearDown puts default services back before the fixture goes
        // away.
        kServices.m_kMakeWindow = [this](const GameWinRequest& kRequest) -> RkWin* {
            return RecordingGameWin::New(GameWinClassName(kRequest.m_eClass),
                                         [this](const RecordedViewCall& kCall) { return OnViewCall(kCall); });
        };
        kServices.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        // Reads the member at the time of the call, so a test changes the main character's
        // expedition rights simply by assigning m_uiRaid between two lines.
        kServices.m_kRaidState = [this] { return m_uiRaid; };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // "Me" is the sender's name in the friend requests and the name that "/vote" must refuse
        // as oneself.
        AccountCharData::Instance().SetCharName("Me");
        // The partner is static and outlives a GameFrameWork. It is emptied here and in TearDown,
        // or a "/r" in one test would answer a partner set in another.
        GameFrameWork::SetLastWhisperPartner({});
        // Set-up traffic is read and dropped on both connections, so the first comparison in a
        // test sees just what the test caused.
        Zone();
        World();
    }
    // Undoes SetUp with the users going before what they use: the windows while the game and the
    // manager still live, then the services they called, then the keyboard, the manager and the
    // network.
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        GetGameServices() = GameServices();
        // The manager lets go of the keyboard before the fixture's pointer is cleared, so it is
        // not left with a device that may be gone.
        m_kMgr.SetInputDevices(nullptr, nullptr);
        m_spKeyboard = nullptr;
        m_kMgr.Shutdown();
        GameFrameWork::SetLastWhisperPartner({});
        RkFrameMgr::Instance().Shutdown();
        // RkFrameMgr is a shared instance, so it is left freshly initialised for the next test
        // rather than shut down.
        RkFrameMgr::Instance().Init();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ResetTextFilters();
        BadNameFilterTable::ReleaseInstance();
    }
    // The chat window's input as the test holds it; the tab and list steps counted.
    std::int64_t OnViewCall(const RecordedViewCall& kCall) {
        // The return value is the window's answer to the game. Queries return at once; calls that
        // are merely noted fall through to the 0 at the end.
        if (kCall.m_kCall == "IsInputShown") {
            return m_bInputActive ? 1 : 0;
        }
        // The text goes back through the answer pointer, not the return value. With a null pointer
        // no branch matches and the answer is 0.
        if (kCall.m_kCall == "GetInputText" && kCall.m_pkAnswerText) {
            *kCall.m_pkAnswerText = m_kInput;
        } else if (kCall.m_kCall == "SetInputText") {
            // Storing what the game writes closes the loop: the next GetInputText returns it, so
            // several frames can work on the same input line.
            m_kInput = kCall.m_kText;
        } else if (kCall.m_kCall == "SelectNextTab") {
            ++m_iTabSwitches;
        } else if (kCall.m_kCall == "CancelPick") {
            ++m_iExpeditionListCloses;
        } else if (kCall.m_kCall == "OpenInput") {
            m_kOpenedWith = kCall.m_kText;
        } else if (kCall.m_kCall == "RefreshPortrait") {
            ++m_iStatusFills;
        } else if (kCall.m_kCall == "SetNumbersShown") {
        } else if (kCall.m_kCall == "TakeLiveRecord") {
        } else if (kCall.m_kCall == "CurrentQuestAllowsVote") {
            return m_bVotesAllowed ? 1 : 0;
        } else if (kCall.m_kCall == "HasQuestPlayer") {
            return m_kQuestPlayers.count(kCall.m_kText) ? 1 : 0;
        } else if (kCall.m_kCall == "SetVoteNames") {
            // The two names arrive as one text split at the first space. For "Me Bob" the space is
            // at 2, which gives "Me" and "Bob" and is kept as "Me>Bob".
            const std::size_t uiSpace = kCall.m_kText.find(' ');
            m_kVoteNames =
                kCall.m_kText.substr(0, uiSpace) + ">" + kCall.m_kText.substr(uiSpace + 1);
        }
        return 0;
    }
    // Returns the messages since the previous call and marks them as read. A second call straight
    // after gives an empty list, so keep the result if it is needed twice.
    Messages Zone() { return Take(m_kZoneSent, m_uiZoneTaken); }
    Messages World() { return Take(m_kWorldSent, m_uiWorldTaken); }
    // Splits the whole recorded stream again and skips the messages already handed out. With 3
    // taken and 5 now present it returns the last 2 and stores 5. The min keeps the start inside
    // the list should the stream hold fewer messages than were taken.
    static Messages Take(const GameTestBytes& kSent, std::size_t& uiTaken) {
        const Messages kAll = GameTestMessages(kSent);
        Messages kNew(kAll.begin() + static_cast<long>(std::min(uiTaken, kAll.size())), kAll.end());
        uiTaken = kAll.size();
        return kNew;
    }
    // Submits the line and gives the text it showed ("" for none).
    std::string Submit(const std::string& kLine, const char* pcPrefix = nullptr) {
        // The shown text is cleared first, since a line that shows nothing would otherwise return
        // the text of the line before it.
        m_kGame.ShowSystemMessage("");
        m_kGame.SubmitChatInput(kLine.c_str(), pcPrefix, nullptr);
        return m_kGame.GetLastSystemMessage();
    }
    // One frame of the chat keys with the keys held.
    void Frame(const std::set<std::uint32_t>& kHeld) {
        // The keyboard takes the new key set before the game's handlers look at it. An empty set
        // releases the keys, which tests use between two presses of the same key.
        m_spKeyboard->Frame(kHeld);
        // The tab check runs ahead of the cycling, reply and history steps, so those see the input
        // after a tab character has cleared it.
        m_kGame.RejectTabInChatInput();
        m_kGame.UpdateWhisperCycling();
        m_kGame.CheckReplyShortcut();
        m_kGame.UpdateChatHistoryKeys();
    }

    // Members are destroyed in reverse order, so the game goes before the window manager it works
    // with, and the folder of table files goes last.
    DataTestRoot m_kRoot;
    GameTestBytes m_kZoneSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kLoginSent;
    // Counts messages, not bytes; Take advances it.
    std::size_t m_uiZoneTaken = 0;
    std::size_t m_uiWorldTaken = 0;
    RkWinMgr m_kMgr;
    NiPointer<DialogTestKeyboard> m_spKeyboard;
    GameFrameWork m_kGame;
    // The answer to IsInputShown, which stands for an open chat input. The key handlers act on the
    // input text while it is set.
    bool m_bInputActive = false;
    std::string m_kInput;
    int m_iTabSwitches = 0;
    int m_iExpeditionListCloses = 0;
    bool m_bVotesAllowed = false;
    std::set<std::string> m_kQuestPlayers;
    std::string m_kVoteNames;
    // "-" means that OpenInput was not called, which keeps that case apart from an opening with an
    // empty text.
    std::string m_kOpenedWith = "-";
    int m_iStatusFills = 0;
    // Expedition bits from GameServices, combined with OR; 0 is outside an expedition.
    std::uint32_t m_uiRaid = 0;
};

// A typed line, what it sends on each connection and the text it shows.
struct LineCase {
    std::string m_kLine;
    // The prefix of the selected chat tab, or null for a line typed without one.
    const char* m_pcPrefix;
    Messages m_kZone;
    Messages m_kWorld;
    // The system text after the line; empty when the line shows none.
    std::string m_kShown;
};

} // namespace

// Drives a table of lines through SubmitChatInput within one game, so earlier rows may leave
// history and partners behind. "/r hi" still finds no one to answer after several whispers to Bob:
// sending a whisper does not set the partner for replies.
TEST_F(GameFrameWorkChatInputTest, TypedLinesSendTheirRequestsOrShowTheirTexts) {
    const std::string kNotCommand = ChatTextOf(0x28597396);
    const std::string k20(20, 'n');
    // The two sides of the name limit: 20 letters fill the field and are sent, 21 are refused with
    // a text.
    const std::string k21(21, 'n');
    // Some rows carry rules. Trailing spaces are dropped, and a line of spaces sends nothing. A
    // command letter works in either case. A command typed by hand wins over the tab's prefix, so
    // "/p hi" on a "/g " tab goes out as 8/20. An unknown prefix shows the not-a-command text, yet
    // the line still leaves as ordinary chat.
    const std::vector<LineCase> kCases = {
        {"hello", nullptr, {GameTestMessage(8, 1, ChatCounted("hello"))}, {}, ""},
        {"hello   ", nullptr, {GameTestMessage(8, 1, ChatCounted("hello"))}, {}, ""},
        {"     ", nullptr, {}, {}, ""},
        {"&adminlevel", nullptr, {GameTestMessage(8, 1, ChatCounted("&adminlevel"))}, {}, ""},
        {"$getpos", nullptr, {GameTestMessage(8, 1, ChatCounted("$getpos"))}, {}, ""},
        {"/p hi", nullptr, {}, {GameTestMessage(8, 20, ChatCounted("hi"))}, ""},
        {"/P  hi", nullptr, {}, {GameTestMessage(8, 20, ChatCounted("hi"))}, ""},
        {"/p", nullptr, {}, {}, kNotCommand},
        {"/p    ", nullptr, {}, {}, kNotCommand},
        {"/g hi", nullptr, {}, {GameTestMessage(29, 115, ChatCounted("hi"))}, ""},
        {"/a hi", nullptr, {}, {GameTestMessage(38, 104, ChatCounted("hi"))}, ""},
        {"/f hi", nullptr, {}, {GameTestMessage(44, 63, ChatCounted("hi"))}, ""},
        {"/s hi all", nullptr, {GameTestMessage(8, 30, ChatCounted("hi all"))}, {}, ""},
        {"/w Bob hello there", nullptr, {},
         {GameTestMessage(8, 12, ChatJoin(ChatName20("Bob"), ChatCounted("hello there")))}, ""},
        {"/W   Bob   hi", nullptr, {}, {GameTestMessage(8, 12, ChatJoin(ChatName20("Bob"), ChatCounted("hi")))}, ""},
        {"/w Bob", nullptr, {}, {}, ""},
        {"/w " + k20 + " hi", nullptr, {}, {GameTestMessage(8, 12, ChatJoin(ChatName20(k20), ChatCounted("hi")))}, ""},
        {"/w " + k21 + " hi", nullptr, {}, {}, ChatTextOf(0xBAD72752)},
        {"/r hi", nullptr, {}, {}, ChatTextOf(0x48706B65)},
        {"/xyz", nullptr, {}, {}, kNotCommand},
        {"/n", nullptr, {}, {}, ""},
        {"/N", nullptr, {}, {}, ""},
        {"/contract Bob", nullptr, {}, {GameTestMessage(14, 2, ChatName20("Bob"))}, ""},
        {"/friendship Bob", nullptr, {},
         {GameTestMessage(21, 1, ChatJoin(ChatName20("Me"), ChatName20("Bob")))}, "asked Bob"},
        {"/" + kChatInviteWord + " Bob", nullptr, {}, {GameTestMessage(14, 2, ChatName20("Bob"))}, ""},
        {"/" + kChatLeaveWord, nullptr, {}, {}, ChatTextOf(0x7D9CEEE9)},
        // Kick and master change need a party member of that name.
        {"/" + kChatKickWord + " Bob", nullptr, {}, {}, ChatTextOf(0x1622809D)},
        {"/" + kChatLeaderWord + " Bob", nullptr, {}, {}, ChatTextOf(0x7D9CEEE9)},
        {"/" + kChatNoticeWord + " go", nullptr, {}, {}, ChatTextOf(0x1E9E7454)},
        {"/" + kChatCreateWord, nullptr, {}, {}, ""},
        {"/Ignore Bob_1", nullptr, {}, {GameTestMessage(42, 3, ChatName20("Bob_1"))}, "Bob_1 is blocked"},
        {"/Ignore b-d", nullptr, {}, {}, ""},
        {"/Ignore xGMx", nullptr, {}, {}, ""},
        {"/Ignore", nullptr, {}, {}, ""},
        {"/vote Bob", nullptr, {}, {}, ""},
        {"/v Bob", nullptr, {}, {}, ""},
        // The tabs' prefixes.
        {"hi", "/p ", {}, {GameTestMessage(8, 20, ChatCounted("hi"))}, ""},
        {"Bob hi there", "/w ", {}, {GameTestMessage(8, 12, ChatJoin(ChatName20("Bob"), ChatCounted("hi there")))}, ""},
        {"hi", "/x ", {GameTestMessage(8, 1, ChatCounted("hi"))}, {}, kNotCommand},
        {"/p hi", "/g ", {}, {GameTestMessage(8, 20, ChatCounted("hi"))}, ""},
    };
    for (const LineCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_kLine + " | " + (kCase.m_pcPrefix ? kCase.m_pcPrefix : "-"));
        EXPECT_EQ(Submit(kCase.m_kLine, kCase.m_pcPrefix), kCase.m_kShown);
        // Both connections are compared for each line, so a request sent on the wrong one fails
        // twice. Reading them also empties them for the next row.
        EXPECT_EQ(Zone(), kCase.m_kZone);
        EXPECT_EQ(World(), kCase.m_kWorld);
    }
}

// The commands that act on the screen rather than send: each is taken (no not-a-command
// text, nothing sent), whatever its target; "whisper" opens the input for the name, and
// the stone commands fill the status bars unless a modal window is open.
TEST_F(GameFrameWorkChatInputTest, ScreenCommandsAreTakenWithoutARequest) {
    // A top-level window of the test's own, made modal for the last row and destroyed at the end
    // of the test.
    RkWin* pkModal = RkWin::New(0, 0, 10, 10, nullptr, "Modal", 0);
    ASSERT_NE(pkModal, nullptr);
    // The whisper rows differ by a detail: "/whisper Bob" opens the input with "/w Bob " and a
    // space ready for the message, while a missing name or a missing space opens nothing.
    const struct {
        const char* m_pcLine;
        bool m_bModal;
        const char* m_pcOpened; // the chat input's new text ("-": not opened)
        int m_iStatusFills;
    } kCases[] = {
        {"/attack", false, "-", 0},          {"/looting", false, "-", 0},
        {"/trade", false, "-", 0},           {"/trade Nobody", false, "-", 0},
        {"/whisper Bob", false, "/w Bob ", 0}, {"/whisper", false, "-", 0},
        {"/whisperBob", false, "-", 0},      {"/stick", false, "-", 0},
        {"/assist", false, "-", 0},          {"/autorun", false, "-", 0},
        {"/HPSton", false, "-", 1},          {"/SPSton", false, "-", 1},
        {"/HPSton", true, "-", 0},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.m_pcLine) + (kCase.m_bModal ? " modal" : ""));
        if (kCase.m_bModal) {
            m_kMgr.DoModal(pkModal);
        }
        // The recorders are reset per row, as the game writes to them but nothing clears them.
        m_kOpenedWith = "-";
        m_iStatusFills = 0;
        EXPECT_EQ(Submit(kCase.m_pcLine), "");
        EXPECT_EQ(m_kOpenedWith, kCase.m_pcOpened);
        EXPECT_EQ(m_iStatusFills, kCase.m_iStatusFills);
        EXPECT_EQ(Zone(), Messages{});
        EXPECT_EQ(World(), Messages{});
        // Closed after each row, including those that did not open it, so a modal state cannot
        // reach the next row.
        m_kMgr.Close(pkModal);
    }
    m_kMgr.Destroy(pkModal);
}

TEST_F(GameFrameWorkChatInputTest, ExpeditionCommandsFollowTheMainCharactersPlace) {
    // Kicking needs a party member of that name and creating an expedition needs a party with
    // members, so Bob is added first. The party stays in scope for the whole test.
    Party kParty;
    kParty.AddMember(MakeCharName("Bob"), 1);
    const std::string kInvite = "/" + kChatInviteWord + " Bob";
    // In an expedition without a right to manage it: inviting and creating are refused with a
    // text, while leaving is allowed and goes out as the expedition request 44/20.
    m_uiRaid = GameServices::kRaidActive;
    EXPECT_EQ(Submit(kInvite), ChatTextOf(0x042A0111)) << "another's expedition";
    EXPECT_EQ(World(), Messages{});
    EXPECT_EQ(Submit("/" + kChatCreateWord), ChatTextOf(0x314410EF));
    EXPECT_EQ(Submit("/" + kChatLeaveWord), "");
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 20, {0})}));
    // The assistant bit is added to the active bit. The three lines are compared in one go, which
    // also checks their order.
    m_uiRaid = GameServices::kRaidActive | GameServices::kRaidAssistant;
    Submit(kInvite);
    Submit("/" + kChatNoticeWord + " go now");
    Submit("/" + kChatKickWord + " Bob");
    // The assistant's kick does not vanish: it goes out as the party request 14/20. The leader's
    // kick of the same name below becomes the expedition request 44/24.
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 12, ChatName20("Bob")),
                                 GameTestMessage(44, 66, ChatCounted("go now")),
                                 GameTestMessage(14, 20, ChatName20("Bob"))}))
        << "an assistant invites and gives notices, but only the leader kicks";
    m_uiRaid = GameServices::kRaidActive | GameServices::kRaidLeader;
    Submit("/" + kChatKickWord + " Bob");
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 24, ChatName20("Bob"))}));
    // Outside an expedition a party with members creates one.
    m_uiRaid = 0;
    // The same two words now mean something else: create sends 44/1 and leave sends the party
    // request 14/10 with no body. In the first test, without a party, leaving showed a text
    // instead.
    Submit("/" + kChatCreateWord);
    Submit("/" + kChatLeaveWord);
    EXPECT_EQ(World(), (Messages{GameTestMessage(44, 1, {0}), GameTestMessage(14, 10)}));
}

TEST_F(GameFrameWorkChatInputTest, HistoryKeepsLinesOncePartnersJoinAndRepliesFindTheLastPartner) {
    // The repeated line must be stored once. Of the whisper "Ann hello" made by the tab prefix the
    // history keeps "hello", and "guild line" is kept without its "/g ".
    Submit("hi");
    Submit("hi");
    Submit("/p party");
    Submit("/w Bob secret");
    Submit("Ann hello", "/w ");
    Submit("guild line", "/g ");
    EXPECT_EQ(m_kGame.GetChatInputHistory().GetEntries(),
              (std::vector<std::string>{"hi", "hello", "guild line"}))
        << "commands typed with '/' stay out; a whisper keeps its message";
    // Both ways of whispering feed the list, in the order used: "/w Bob" typed by hand and the
    // name at the start of a line on the whisper tab.
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetNames(), (std::vector<std::string>{"Bob", "Ann"}));
    // Drops the traffic of the lines above, so the next comparison holds the two replies alone.
    World();
    Zone();

    // Sets the partner directly, in place of a received whisper. Both spellings of the reply
    // command must then address Cy.
    GameFrameWork::SetLastWhisperPartner(MakeCharName("Cy"));
    Submit("/R back");
    Submit("/\xA4\xA1 again"); // "ㄱ" stands for "r"
    EXPECT_EQ(World(), (Messages{GameTestMessage(8, 12, ChatJoin(ChatName20("Cy"), ChatCounted("back"))),
                                 GameTestMessage(8, 12, ChatJoin(ChatName20("Cy"), ChatCounted("again")))}));
    // A reply also enters its partner in the list used for cycling.
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetNames().back(), "Cy");
    // The partner list keeps 99 names.
    for (int i = 0; i < 100; ++i) {
        m_kGame.AddWhisperPartner("p" + std::to_string(i));
    }
    // Bob, Ann, Cy and the 100 added names make 103, so the limit must have taken effect.
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetNames().size(), 99u);
}

TEST_F(GameFrameWorkChatInputTest, LongLinesAreBoundedByTheJoinAndTheRequests) {
    // 8/1 keeps 127 bytes, never half a character.
    const std::string kLong = std::string(126, 'a') + "\xB0\xA1" + "tail";
    Submit(kLong);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 1, ChatCounted(std::string(126, 'a')))}));
    // A prefixed line beyond the 512-byte join still goes out, cut to 128 bytes.
    const std::string kHuge(700, 'b');
    Submit(kHuge, "/p ");
    EXPECT_EQ(World(), (Messages{GameTestMessage(8, 20, ChatCounted(std::string(128, 'b')))}));
}

TEST_F(GameFrameWorkChatInputTest, TheMegaphoneAndTheNpcMenuCloseCarryTheirGoldenBytes) {
    // 8/75: the item slot, the length with the zero byte, the text and its zero byte.
    m_kGame.SendRoarReq(3, "hey");
    // An empty text is still sent: slot 0, length 1 for the zero byte alone, and that zero byte.
    m_kGame.SendRoarReq(0, "");
    m_kGame.SendNpcMenuClose();
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 75, {3, 4, 'h', 'e', 'y', 0}),
                                GameTestMessage(8, 75, {0, 1, 0}), GameTestMessage(8, 11)}));
    // A long text keeps 127 bytes and its zero byte, never half a character.
    m_kGame.SendRoarReq(1, (std::string(126, 'r') + "\xB0\xA1").c_str());
    // The length 127 counts 126 letters and the closing zero. The two-byte character would have
    // needed 129 with the zero, so it is dropped whole.
    GameTestBytes kCut = {1, 127};
    kCut.insert(kCut.end(), 126, 'r');
    kCut.push_back(0);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 75, kCut)}));
    // Without the megaphone window nothing is sent.
    m_kGame.DestroyWindows();
    m_kGame.SendRoarReq(3, "hey");
    EXPECT_EQ(Zone(), Messages{});
}

TEST_F(GameFrameWorkChatInputTest, KingdomQuestVotesAreRefusedWithTheNotACommandText) {
    const std::uint8_t aucRule[4] = {1, 0, 0, 0};
    // Packet 6/39 delivers the map's rule. Before it arrives "/vote Bob" is taken silently, as the
    // first test shows; with rule 1 the vote is checked and can be refused.
    m_kGame.OnPacket(6, 39, sizeof(aucRule), aucRule);
    EXPECT_EQ(Submit("/vote Bob"), ChatTextOf(0x28597396)) << "the quest allows no votes";
    m_bVotesAllowed = true;
    EXPECT_EQ(Submit("/vote Bob"), ChatTextOf(0x28597396)) << "not in the player list";
    // "Me" is in the list as well, so the refusal of "/vote Me" comes from voting for oneself and
    // not from a missing player.
    m_kQuestPlayers = {"Bob", "Me"};
    EXPECT_EQ(Submit("/vote Me"), ChatTextOf(0x28597396)) << "not oneself";
    EXPECT_EQ(Submit("/vote"), ChatTextOf(0x28597396)) << "no one";
    EXPECT_EQ(World(), Messages{});
    EXPECT_EQ(Submit("/V Bob"), "");
    // The names go to the vote window, while the request that follows has a body of one zero byte.
    EXPECT_EQ(m_kVoteNames, "Me>Bob");
    EXPECT_EQ(World(), (Messages{GameTestMessage(22, 52, {0})}));
}

// The name menu offers the vote (tag 1037) on a kingdom-quest map only, when the list
// window says its current quest allows votes.
TEST_F(GameFrameWorkChatInputTest, TheNameMenusVoteFactNeedsTheMapAndTheCurrentQuest) {
    // One row meets both conditions and the others break one of them. Rule 2 shows that the value
    // must be exactly 1, not just other than 0.
    const struct {
        std::uint8_t m_ucRule;
        bool m_bQuestAllows;
        bool m_bOffered;
    } kCases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, true, false}};
    for (const auto& kCase : kCases) {
        const std::uint8_t aucRule[4] = {kCase.m_ucRule, 0, 0, 0};
        // The packet is delivered again per row and replaces the rule of the row before.
        m_kGame.OnPacket(6, 39, sizeof(aucRule), aucRule);
        m_bVotesAllowed = kCase.m_bQuestAllows;
        EXPECT_EQ(m_kGame.GatherNameMenuFacts("Bob").m_bVoteAllowed, kCase.m_bOffered)
            << int(kCase.m_ucRule) << " " << kCase.m_bQuestAllows;
    }
}

TEST_F(GameFrameWorkChatInputTest, IgnoreSkipsNamesTheBlockListHolds) {
    // With the name already blocked the command ends silently: no request and no "is blocked"
    // text, unlike the "/Ignore Bob_1" row of the first test.
    BlockChatLinesOf(m_kGame, "Bob");
    EXPECT_EQ(Submit("/Ignore Bob"), "");
    EXPECT_EQ(World(), Messages{});
}

TEST_F(GameFrameWorkChatInputTest, TheInputCyclesPartnersRepliesAndRefusesTabs) {
    // "b" is added last and so is the newest partner, the one offered first.
    m_kGame.AddWhisperPartner("a");
    m_kGame.AddWhisperPartner("b");
    m_bInputActive = true;
    // A bare "/w " with its space is what starts the cycling; no key is needed in the next frame.
    m_kInput = "/w ";
    Frame({});
    EXPECT_EQ(m_kInput, "/w b ");
    Frame({KEY_UP});
    EXPECT_EQ(m_kInput, "/w a ");
    // Up has to be released for the next frame to count as a second press. Without this the check
    // would show a held key, not the end of the list.
    Frame({});
    Frame({KEY_UP});
    EXPECT_EQ(m_kInput, "/w a ") << "a second Up stays on the first";
    Frame({KEY_DOWN});
    EXPECT_EQ(m_kInput, "/w b ");
    // Backspace takes the offered name away and switches to typing mode. That mode matters: in
    // idle mode the leftover "/w " would be filled with a name again on the next frame.
    Frame({KEY_BACK});
    EXPECT_EQ(m_kInput, "/w ");
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetMode(), WhisperNameList::MODE_TYPING);
    Frame({});
    EXPECT_EQ(m_kInput, "/w ") << "typing goes on normally";
    // An emptied input returns the list to idle, so the next "/w " offers a name once more.
    m_kInput = "";
    Frame({});
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetMode(), WhisperNameList::MODE_IDLE);
    // The Korean "ㅈ" stands for "w".
    m_kInput = "/\xA4\xB8 ";
    Frame({});
    EXPECT_EQ(m_kInput, "/w b ");
    // A key other than the arrows and backspace also ends the offering, since the user has begun
    // to write the message.
    Frame({KEY_X});
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetMode(), WhisperNameList::MODE_TYPING);
    m_bInputActive = false;
    Frame({});
    EXPECT_EQ(m_kGame.GetWhisperNameList().GetMode(), WhisperNameList::MODE_IDLE);

    // "/r " addresses the last partner.
    m_bInputActive = true;
    m_kInput = "/R ";
    // Typing mode is the state of a user writing in the input. It also keeps this step apart from
    // the name cycling, which runs earlier in the frame.
    m_kGame.GetWhisperNameList().SetMode(WhisperNameList::MODE_TYPING);
    Frame({KEY_R});
    EXPECT_EQ(m_kInput, "/w b ");

    // A tab character clears the input with a text.
    m_kInput = "a\tb";
    m_kGame.ShowSystemMessage("");
    Frame({});
    EXPECT_EQ(m_kInput, "");
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), ChatTextOf(kChatTabText3));
}

TEST_F(GameFrameWorkChatInputTest, UpAndDownWalkTheHistoryAndTabSwitchesTheTab) {
    // Stored while the input counts as closed; the walk starts from the newest line.
    Submit("one");
    Submit("two");
    m_bInputActive = true;
    // Each press is followed by a frame with no keys, and the input is read after both, so the
    // check does not depend on which of the two frames acts.
    Frame({KEY_UP});
    Frame({});
    EXPECT_EQ(m_kInput, "two");
    Frame({KEY_UP});
    Frame({});
    EXPECT_EQ(m_kInput, "one");
    Frame({KEY_DOWN});
    Frame({});
    EXPECT_EQ(m_kInput, "two");
    Frame({KEY_TAB});
    Frame({});
    EXPECT_EQ(m_iTabSwitches, 1);
    // Closed input: nothing.
    m_bInputActive = false;
    // The text must survive untouched: with the input closed, Up must not put a history line over
    // it.
    m_kInput = "x";
    Frame({KEY_UP});
    Frame({});
    EXPECT_EQ(m_kInput, "x");
}

// ---- debug commands --------------------------------------------------------------------------

TEST_F(GameFrameWorkChatInputTest, DebugCommandsWaitForTheExactAdminNotice) {
    // The notice is compared as a whole. Another level, a trailing space and a null text must each
    // leave the permission off.
    m_kGame.ApplyAdminNotice("Admin level is 99");
    m_kGame.ApplyAdminNotice("Admin level is 100 ");
    m_kGame.ApplyAdminNotice(nullptr);
    EXPECT_FALSE(m_kGame.IsDebugPermitted());
    // Without the permission a debug line is ordinary chat: it reaches the server and changes
    // nothing on the client.
    Submit("$toff");
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 1, ChatCounted("$toff"))}));
    EXPECT_TRUE(m_kGame.IsFloatingTextShown());

    m_kGame.ApplyAdminNotice("Admin level is 100");
    ASSERT_TRUE(m_kGame.IsDebugPermitted());
    // The same line now acts locally and is not sent.
    Submit("$toff");
    EXPECT_FALSE(m_kGame.IsFloatingTextShown());
    Submit("$ton");
    EXPECT_TRUE(m_kGame.IsFloatingTextShown());
    EXPECT_EQ(Zone(), Messages{}) << "done on the client only";
    // The map set-up takes the permission back and asks again.
    m_kGame.HandleMessage(GameFrameWork::kMapSetUpMessage, 0, 0);
    EXPECT_FALSE(m_kGame.IsDebugPermitted());
    // The set-up may send other messages too, so the question for the admin level is searched for
    // rather than compared with the full list.
    const Messages kAfterSetUp = Zone();
    EXPECT_NE(std::find(kAfterSetUp.begin(), kAfterSetUp.end(),
                        GameTestMessage(8, 1, ChatCounted("&adminlevel"))),
              kAfterSetUp.end());
}

TEST_F(GameFrameWorkChatInputTest, DebugCommandsSendTheirRequestsAndSomeGoOnAsChat) {
    m_kGame.ApplyAdminNotice("Admin level is 100");
    // Recognised commands differ in whether they also go on as chat: "$note" does not, "$ShopWin"
    // and "$sndinfo" do, and so does an unknown word. The prison body is 20 bytes of name, 2 of
    // minutes with the low byte first (30, 0), 16 of reason and 64 of text, 102 in all.
    const std::vector<LineCase> kCases = {
        {"$note hello all", nullptr, {}, {GameTestMessage(8, 16, ChatCounted("hello all"))}, ""},
        {"$" + kChatCommandTextWord + " x y", nullptr, {}, {GameTestMessage(8, 16, ChatCounted("x y"))}, ""},
        {"$fdel Bob", nullptr, {}, {GameTestMessage(21, 5, ChatJoin(ChatName20("Me"), ChatName20("Bob")))}, ""},
        {"$rideoff", nullptr, {GameTestMessage(51, 5, {0})}, {}, ""},
        {"$rideon 2", nullptr, {}, {}, ""}, // no target
        {"$ShopWin", nullptr, {GameTestMessage(8, 1, ChatCounted("$ShopWin"))}, {}, ""},
        {"$sndinfo x", nullptr, {GameTestMessage(8, 1, ChatCounted("$sndinfo x"))}, {}, ""},
        {"$unknown", nullptr, {GameTestMessage(8, 1, ChatCounted("$unknown"))}, {}, ""},
        {"$" + kChatPrisonWord + " Bob 30 spam said bad things", nullptr, {},
         {GameTestMessage(31, 1,
                          ChatJoin(ChatJoin(ChatJoin(ChatName20("Bob"), {30, 0}),
                                    ChatJoin(GameTestBytes{'s', 'p', 'a', 'm'}, GameTestBytes(12, 0))),
                               ChatJoin(GameTestBytes{'s', 'a', 'i', 'd', ' ', 'b', 'a', 'd', ' ', 't',
                                                  'h', 'i', 'n', 'g', 's'},
                                    GameTestBytes(49, 0))))},
         ""},
        {"$" + kChatPrisonAltWord + " Bob 0 spam talk", nullptr, {}, {}, ""},
    };
    for (const LineCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_kLine);
        EXPECT_EQ(Submit(kCase.m_kLine), kCase.m_kShown);
        EXPECT_EQ(Zone(), kCase.m_kZone);
        const Messages kWorld = World();
        // This row has no expected bytes in the table, so its length and header are checked here
        // instead.
        if (kCase.m_kLine.starts_with("$" + kChatPrisonAltWord)) {
            // Fatal on purpose: the lines below index the first message, which must exist.
            ASSERT_EQ(kWorld.size(), 1u);
            EXPECT_EQ(kWorld[0].size(), 2u + 102u);
            // The two header bytes form a number, low byte first, with the first part of the pair
            // above the lower 10 bits. 31 << 10 | 9 is 31753, so the bytes are 0x09 and 0x7C.
            EXPECT_EQ(kWorld[0][0] | kWorld[0][1] << 8, 31 << 10 | 9) << "0 minutes pass here";
        } else {
            EXPECT_EQ(kWorld, kCase.m_kWorld);
        }
    }
    // "$SendDT" is the latency probe: 90 bytes.
    Submit("$SendDT");
    const Messages kZone = Zone();
    ASSERT_EQ(kZone.size(), 1u);
    EXPECT_EQ(kZone[0].size(), 2u + 90u);
    // The same header form for 2/18: 2 << 10 | 18 is 2066, sent as 0x12 and 0x08.
    EXPECT_EQ(kZone[0][0] | kZone[0][1] << 8, 2 << 10 | 18);
}

// The debug commands of the game screen's windows: each shows or hides its windows or
// tells one of them, and only "$ShopWin" goes on to the server ("$OpenKQ" opens the
// kingdom-quest window as its other openers do, asking for the list); "$BeautyShop" leaves for
// the hair shop.
TEST_F(GameFrameWorkChatInputTest, DebugCommandsShowTheirWindows) {
    m_kGame.ApplyAdminNotice("Admin level is 100");
    using enum GameWinSlot;
    const auto shown = [this](GameWinSlot slot) { return m_kGame.GetWin(slot)->IsShown(); };
    // Gives each window the opposite of the state its command should produce. The three option
    // windows start shown because "$go" must hide them; the others start hidden. Otherwise a
    // command that does nothing could pass.
    for (GameWinSlot slot : {ActionWin, OptionBaseWin, OptionSoundWin, OptionSystemWin,
                             OptionGraphicWin, KingdomQuestWin, ShopWin, GMCommandWin, GMPrisonWin,
                             NpcQuestWin, EventFriendCountWin}) {
        m_kGame.GetWin(slot)->Show(slot == OptionBaseWin || slot == OptionSoundWin ||
                                   slot == OptionSystemWin);
    }
    const struct {
        const char* m_pcLine;
        std::vector<GameWinSlot> m_kShown;
        std::vector<GameWinSlot> m_kHidden;
        std::vector<std::string> m_kSteps;
        bool m_bChat;
        bool m_bListAsked = false;
    } kCases[] = {
        {"$action", {ActionWin}, {}, {}, false},
        {"$go", {OptionGraphicWin}, {OptionBaseWin, OptionSoundWin, OptionSystemWin},
         {"graphics reloaded"}, false},
        {"$showHP", {}, {}, {"hp numbers 1"}, false},
        {"$hideHP", {}, {}, {"hp numbers 0"}, false},
        {"$OpenKQ", {KingdomQuestWin}, {}, {}, false, true},
        {"$dlighton", {}, {}, {}, false},
        {"$dlightoff", {}, {}, {}, false},
        {"$ShopWin", {ShopWin}, {}, {}, true},
        {"$GMCommandWin", {GMCommandWin}, {}, {}, false},
        {"$GMPrisonWin", {GMPrisonWin}, {}, {}, false},
        {"$NpcQuestWin", {NpcQuestWin}, {}, {}, false},
        {"$EventFriendCountWin", {EventFriendCountWin}, {}, {}, false},
    };
    // The rows share one set of windows, and those shown by a row are not hidden again, so a new
    // row should use windows that no earlier row has touched.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLine);
        EXPECT_EQ(Submit(kCase.m_pcLine), "");
        for (GameWinSlot slot : kCase.m_kShown) {
            EXPECT_TRUE(shown(slot)) << static_cast<int>(slot);
        }
        for (GameWinSlot slot : kCase.m_kHidden) {
            EXPECT_FALSE(shown(slot)) << static_cast<int>(slot);
        }
        // Comparing the exact zone traffic proves both halves: the chat line goes out for the row
        // that wants it, and the other rows send nothing there.
        EXPECT_EQ(Zone(), kCase.m_bChat ? Messages{GameTestMessage(8, 1, ChatCounted(kCase.m_pcLine))}
                                        : Messages{});
        // Opening the kingdom-quest window asks for the quest list.
        EXPECT_EQ(World(), kCase.m_bListAsked ? Messages{GameTestMessage(22, 27, {0})} : Messages{});
    }
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GMPrisonWin))) << "opened, not only shown";
    // Kept out of the table and run last, because it makes the game leave the screen on which the
    // other commands work.
    EXPECT_EQ(Submit("$BeautyShop"), "");
    EXPECT_TRUE(m_kGame.IsLeaving());
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(3, 50, {0x18, 0x0C, 1})}));
}

// Calls RunDebugCommand directly, so the order has no "$" and the result can be read: false for an
// order that is not carried out.
TEST_F(GameFrameWorkChatInputTest, PrisonOrdersWithAnErrorSendNothing) {
    m_kGame.ApplyAdminNotice("Admin level is 100");
    // The orders fail at different points: no minutes, no reason, zero minutes, and no text after
    // the reason. The last two differ from the accepted "Bob 30 spam said bad things" by a single
    // field.
    const struct {
        const char* m_pcOrder;
        std::uint32_t m_uiError;
    } kCases[] = {{" Bob", 0xE61D1911}, {" Bob 30", 0xE61E1911}, {" Bob 0 spam talk", 0xE61F1911},
                  {" Bob 30 spam", 0xE6201911}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcOrder);
        EXPECT_FALSE(m_kGame.RunDebugCommand((kChatPrisonWord + kCase.m_pcOrder).c_str()));
        EXPECT_EQ(World(), Messages{});
    }
}

TEST_F(GameFrameWorkChatInputTest, OnlyOrdinaryLinesPassTheEmotionFilterAndAllTheSlanderFilter) {
    // Builds a filter table with one row: the word in 32 bytes, then the rest with its zero byte.
    // For "wave" the row is 32 + 5 = 37 bytes long.
    const auto words = [](std::uint32_t uiTable, const char* pcWord, const std::string& kRest) {
        ZrnWriter kWriter(uiTable);
        kWriter.AddRow(ZrnRowBuilder(32 + kRest.size() + 1).Text(0, 32, pcWord).Text(32, kRest.size() + 1, kRest));
        return kWriter;
    };
    m_kRoot.Write("ResSystem/EmotionFilter.zrn", words(EmotionFilterTable::kTableId, "hi", "wave"));
    m_kRoot.Write("ResSystem/SlanderFilter.zrn", words(SlanderFilterTable::kTableId, "bad", "***"));
    ZrnWriter kActions(ActionViewTable::kTableId);
    // The action is named "wave", the same text the emotion row gives for "hi". That shared name
    // ties the typed word to an action that can be played.
    kActions.AddRow(ZrnRowBuilder(33).U8(0, 12).Text(1, 32, "wave"));
    m_kRoot.Write("ResSystem/ActionViewInfo.zrn", kActions);
    ASSERT_TRUE(ActionViewTable::Load("ResSystem/ActionViewInfo.zrn"));
    // SetUp has already reset the filters once; they are reset again after the new files are
    // written so that the lines meet these tables.
    ResetTextFilters();
    std::vector<std::string> kEmotes;
    // Emotes leave through this service and not through the recorded zone socket, so they are
    // counted here and Zone still shows the chat line alone. The function refers to the local
    // kEmotes.
    GetDataServices().m_kSendToZone = [&](std::uint8_t, std::uint8_t, const std::uint8_t*, std::size_t) {
        kEmotes.push_back("emote");
    };
    // A first character of '&', '%', '*' or '$' keeps the word from playing an emote. The slander
    // filter does not look at it: "&hi bad" still leaves as "&hi ***".
    const struct {
        const char* m_pcLine;
        std::size_t m_uiEmotes;
        const char* m_pcSent;
    } kCases[] = {{"hi bad", 1, "hi ***"},
                  {"&hi bad", 0, "&hi ***"},
                  {"%hi", 0, "%hi"},
                  {"*hi", 0, "*hi"},
                  {"$hi", 0, "$hi"}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLine);
        kEmotes.clear();
        Submit(kCase.m_pcLine);
        EXPECT_EQ(kEmotes.size(), kCase.m_uiEmotes);
        EXPECT_EQ(Zone(), (Messages{GameTestMessage(8, 1, ChatCounted(kCase.m_pcSent))}));
    }
    // Must happen before the test returns, since the service holds a reference to the local list.
    // The tables loaded here are released too, as SetUp and TearDown do not handle them.
    GetDataServices() = DataServices();
    ActionViewTable::ReleaseInstance();
    EmotionFilterTable::ReleaseInstance();
    SlanderFilterTable::ReleaseInstance();
}

namespace {

// The close is seen as the CancelPick call that OnViewCall counts. It needs three things together:
// the window shown, a click in this frame, and a mouse position outside the window and its
// children.
TEST_F(GameFrameWorkChatInputTest, AClickOutsideTheExpeditionWindowClosesItsList) {
    RkWin* expedition = m_kGame.GetWin(GameWinSlot::ExpeditionWin);
    ASSERT_NE(expedition, nullptr);
    // A child of the expedition window, so that the test covers a click on an inner window, which
    // is not the expedition window itself but still counts as inside.
    RkWin* child = RkWin::New(5, 5, 20, 10, expedition, "ExpeditionList", 0);
    ASSERT_NE(child, nullptr);
    RkWin* other = m_kGame.GetWin(GameWinSlot::InventoryWin);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* name;
        bool shown;
        RkWin* under;
        bool clicked;
        int closes;
    };
    // The first two rows close the list, once over no window and once over another one. The
    // remaining rows each take away one of the conditions.
    const std::vector<Case> cases = {
        {"click on the field", true, nullptr, true, 1},
        {"click on another window", true, other, true, 1},
        {"click on the expedition window", true, expedition, true, 0},
        {"click on its list", true, child, true, 0},
        {"no click", true, nullptr, false, 0},
        {"window closed", false, nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expedition->Show(c.shown);
        // Pointer target and button state are set by hand just before the input step, in place of
        // a real mouse.
        m_kMgr.SetMouseOverWin(c.under);
        RkWin::ms_kLButtonPressed.Reset(c.clicked);
        m_iExpeditionListCloses = 0;
        m_kGame.ProcessGameInput();
        EXPECT_EQ(m_iExpeditionListCloses, c.closes);
    }
    // The button state is static and would carry a click into later tests; the manager's pointer
    // target is cleared as well before the windows are destroyed.
    RkWin::ms_kLButtonPressed.Reset(false);
    m_kMgr.SetMouseOverWin(nullptr);
}

} // namespace
