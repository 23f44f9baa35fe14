// The community windows built from the demo data's layouts, owned by a game framework whose
// lists the friend, holy-promise and chat block messages keep: the friend list following
// those messages (rows, online state, the online filter, the sort orders), the finder page
// and the friend points, the name request windows, the friend call window, the holy
// promise window and the chat block list, with the bytes of every request they send.

#include "windows/social/ChatBlockListWin.h"
#include "windows/social/FriendAddWin.h"
#include "windows/social/FriendCallWin.h"
#include "windows/social/FriendWin.h"
#include "windows/social/HolyPromiseAddWin.h"
#include "windows/social/HolyPromiseWin.h"

#include "app/FriendPartyList.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "tests/data/FakeWallClock.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/EditWin.h"
#include "ui/PopupMenu.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Messages = std::vector<GameTestBytes>;

// Names travel in fixed fields of 20 bytes padded with zeros: "Ann" gives three letters and 17
// zeros. A longer name is cut, and one of 20 bytes or more leaves no room for a closing zero.
Bytes Name20(const std::string& kName) {
    Bytes kBytes(20, 0);
    std::copy_n(kName.begin(), std::min<std::size_t>(kName.size(), 20), kBytes.begin());
    return kBytes;
}

// The parts are put end to end with no padding or lengths between them, so a message body is
// written field by field in wire order.
Bytes Join(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// Low byte first: 2385 is 0x0951 and becomes 0x51, 0x09.
Bytes U16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
}

Bytes U32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

// A friend record: login word, name, class, level, mark, map and note.
Bytes Friend(const std::string& kName, std::uint8_t ucLevel, bool bOnline, std::uint8_t ucMark = 0,
             std::uint32_t uiDate = 0) {
    // Bit 0 of the login word is the online flag, so a date passed in must leave that bit clear.
    // The fields written here take 4 + 20 + 4 = 28 bytes.
    Bytes kRecord = Join({U32(uiDate | (bOnline ? 1u : 0u)), Name20(kName), {0, ucLevel, ucMark, 0}});
    // The remaining 44 bytes, map and note, are filled with zeros. The length must stay at 72,
    // since records follow one another without separators.
    kRecord.resize(72, 0);
    return kRecord;
}

// The cells of column `c` of every row, top to bottom.
std::vector<std::string> Column(const SlideListWin* pkList, std::uint32_t c) {
    std::vector<std::string> kCells;
    // A null list gives an empty column and a null cell gives an empty string, so a missing widget
    // shows up as a failed comparison and not as a crash.
    for (std::int32_t i = 0; pkList && i < pkList->GetRowCount(); ++i) {
        const char* pcText = pkList->GetCellText(i, c);
        kCells.emplace_back(pcText ? pcText : "");
    }
    return kCells;
}

// The fixture writes the layouts and constants the windows are built from, then joins a game
// framework to fake connections that record what is sent. Tests feed server messages in through
// Route and read the replies with World and Zone, so a whole exchange runs inside one process.
class CommunityWinsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& kLayout : DemoFriendsLayouts()) {
            const std::string kPath(kLayout.m_pcPath);
            // The layout's name is the path without its directory and its four-character
            // extension. The 5 is those four characters plus the slash: for "a/Friend.zrn" the
            // length is 12 - 1 - 5 = 6, which leaves "Friend".
            const std::string kName = kPath.substr(kPath.rfind('/') + 1, kPath.size() - kPath.rfind('/') - 5);
            WriteLayout(kName.c_str(), kLayout.m_kDescription.c_str());
        }
        ZrnWriter kConstants(SingleDataTable::kTableId);
        kConstants.SetRowSize(SingleDataTable::kRowSize);
        // A row is 34 bytes, a 32-byte name followed by a 16-bit value. The 10 is the threshold
        // that the friend points test checks from both sides.
        kConstants.AddRow(ZrnRowBuilder(34).Text(0, 32, "FriendUsePoint").U16(32, 10));
        m_kData.WriteBytes("ResSystem/SingleData.zrn", kConstants.Build());
        ASSERT_TRUE(SingleDataTable::Load("ResSystem/SingleData.zrn"));
        // This name goes out as the sender in the friend and holy promise requests, so the
        // expected bytes contain "Me".
        AccountCharData::Instance().SetCharName("Me");
        // The record is global and one test switches it off, so every test sets it again.
        GetFriendPartyRecord().m_ucFriendWindow = 1;
        // A fatal failure inside the helper would leave just the helper. This wrapper ends the
        // setup too, before the game attaches to connections that do not exist.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
    }
    void TearDown() override {
        // The connections are released while the send buffers, which are members of the fixture,
        // still exist. The socket factory is reset after that, so later tests do not get the fake
        // one.
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        SingleDataTable::Clear();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Runs a body through the game's own message table, as if the server had sent it. The length
    // comes from the body, so a body written too short reaches the handler as a short message.
    void Route(std::uint32_t uiDept, std::uint32_t uiCommand, const Bytes& kBody) {
        GameMessageTable::Route(m_kGame, uiDept, uiCommand, static_cast<std::int32_t>(kBody.size()), kBody.data(),
                                -1);
    }
    // Returns what was sent since the last call and moves the mark forward. A message that is not
    // read here turns up in the next comparison, which is why some tests call it once just to drop
    // the opening request.
    Messages World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    Messages Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // The popup's entry chosen on the window.
    static void Choose(RkWin* pkWin, std::int32_t iTag) {
        // The choice lives on the stack, so the window has to read it during the call and may not
        // keep the pointer.
        PopupMenuChoice kChoice;
        kChoice.m_iTag = iTag;
        pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
    }
    // The result is the index of the pressed button: 0 confirms and 1 cancels in the questions
    // these tests answer. It is passed by address and is valid during the call alone.
    static void Answer(RkWin* pkWin, std::uint32_t uiId, int iResult) { pkWin->OnMessage(uiId, &iResult, nullptr); }

    GameFrameWork m_kGame;
    // The connections append their outgoing bytes to these buffers, one for each server. The two
    // counters below mark how far the world and zone buffers have been read.
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    std::size_t m_uiZoneTaken = 0;
};

} // namespace

TEST_F(CommunityWinsTest, TheFriendListFollowsTheFriendMessages) {
    // The clock is fixed because a logout is stamped with the current date, which the list later
    // shows as "12-24".
    FakeWallClock kClock(FakeWallClock::At(2026, 12, 24, 13, 40));
    FriendWin* pkWin = FriendWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    EXPECT_EQ(World(), (Messages{GameTestMessage(21, 29, {})})) << "opening asks for the list";
    SlideListWin* pkList = pkWin->GetFriendList();
    ASSERT_NE(pkList, nullptr);

    // The steps share one window and one list, so each expects the result of those before it.
    // Moving or removing a step changes what the later ones must show.
    struct Step {
        const char* m_pcWhat;
        std::uint32_t m_uiCommand;
        Bytes m_kBody;
        std::vector<std::string> m_kNames;
        std::vector<std::string> m_kMarks;
    };
    // The full list starts with a one-byte count. Its records arrive as Cid, Ann, Bob and come out
    // sorted by name. A mark byte of 1 is shown as "o" and 0 as "x", so overwriting Bob with mark
    // 1 changes his cell but adds no row.
    const Step kSteps[] = {
        {"full list", 7, Join({{3}, Friend("Cid", 9, true, 1), Friend("Ann", 40, false), Friend("Bob", 5, true)}),
         {"Ann", "Bob", "Cid"}, {"x", "x", "o"}},
        {"one more", 8, Friend("Dee", 12, false), {"Ann", "Bob", "Cid", "Dee"}, {"x", "x", "o", "x"}},
        {"a listed name is overwritten", 8, Friend("Bob", 6, true, 1), {"Ann", "Bob", "Cid", "Dee"}, {"x", "o", "o", "x"}},
        {"deleted", 6, Join({Name20("Me"), Name20("Cid"), U16(2385)}), {"Ann", "Bob", "Dee"}, {"x", "o", "x"}},
        {"removed by the other", 12, Name20("Dee"), {"Ann", "Bob"}, {"x", "o"}},
        {"the mark", 14, Join({Name20("Ann"), {1}}), {"Ann", "Bob"}, {"o", "o"}},
    };
    for (const Step& kStep : kSteps) {
        SCOPED_TRACE(kStep.m_pcWhat);
        Route(21, kStep.m_uiCommand, kStep.m_kBody);
        // The message changes the list that the game keeps, and the rebuild brings the window's
        // rows in line with it.
        pkWin->RebuildList();
        EXPECT_EQ(Column(pkList, 0), kStep.m_kNames);
        EXPECT_EQ(Column(pkList, 3), kStep.m_kMarks);
    }
    // Logging out greys the row; logging in makes it yellow again.
    auto Colour = [pkList](std::int32_t iRow) {
        // The colour comes back through reference parameters. The first cell is taken to speak for
        // its row.
        std::int32_t r = 0, g = 0, b = 0;
        pkList->GetRow(iRow)->GetCellColor(0, r, g, b);
        return std::vector<std::int32_t>{r, g, b};
    };
    // After the steps above the rows are Ann and Bob, so Bob is row 1.
    Route(21, 10, Name20("Bob"));
    pkWin->RebuildList();
    EXPECT_EQ(Colour(1), (std::vector<std::int32_t>{200, 200, 200}));
    // The other view is needed to see the login date in column 5. The second toggle below puts the
    // first view back.
    pkWin->ToggleView();
    EXPECT_EQ(Column(pkList, 5), (std::vector<std::string>{"", "12-24"})) << "Ann has no date; Bob logged out now";
    pkWin->ToggleView();
    Route(21, 9, Name20("Ann"));
    pkWin->RebuildList();
    EXPECT_EQ(Colour(0), (std::vector<std::int32_t>{255, 255, 0}));
    // Online only: Bob is offline; with nobody online the list is empty.
    pkWin->ToggleOnlineOnly();
    // The toggle refreshes the rows by itself, with no rebuild in between.
    EXPECT_EQ(Column(pkList, 0), (std::vector<std::string>{"Ann"}));
    // The filter stays on through later rebuilds, so the last online friend leaves the list on
    // logging out.
    Route(21, 10, Name20("Ann"));
    pkWin->RebuildList();
    EXPECT_EQ(pkList->GetRowCount(), 0);
    // An emptied list must not keep the scroll range of its former rows.
    EXPECT_EQ(pkList->GetScrollRange(), 0);
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, FriendsSortByTheClickedColumnAndRebuildsSortAsText) {
    FriendWin* pkWin = FriendWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    // Levels 100, 2 and 10 are chosen because their order as numbers differs from their order as
    // text.
    Route(21, 7, Join({{3}, Friend("Bo", 100, true, 1), Friend("Al", 2, false), Friend("Cy", 10, true)}));
    struct Case {
        std::int32_t m_iCommand;
        std::vector<std::string> m_kNames;
    };
    const Case kCases[] = {
        {FriendWin::CMD_SORT_NAME, {"Al", "Bo", "Cy"}},
        {FriendWin::CMD_SORT_LEVEL, {"Al", "Cy", "Bo"}}, // 2 < 10 < 100
        {FriendWin::CMD_SORT_MARK, {"Bo", "Al", "Cy"}},  // "o" < "x", stable
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_iCommand);
        // A header command sorts at once. The commands run one after another on the same list, so
        // each sort starts from the order the last one left.
        pkWin->OnCommand(kCase.m_iCommand, 0);
        EXPECT_EQ(Column(pkWin->GetFriendList(), 0), kCase.m_kNames);
    }
    // After a header click on the level, a friend update orders the level as text.
    pkWin->OnCommand(FriendWin::CMD_SORT_LEVEL, 0);
    Route(21, 13, Join({Name20("Al"), Bytes(12, 0)}));
    pkWin->RebuildList();
    // Compared as text, "10" comes before "100" because it is its beginning, and "2" comes last
    // because '2' is greater than '1'. The clicked sort gave 2, 10, 100.
    EXPECT_EQ(Column(pkWin->GetFriendList(), 2), (std::vector<std::string>{"10", "100", "2"}));
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, ThePopupAndTheFinderSendTheirRequests) {
    FriendWin* pkWin = FriendWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    World();
    Route(21, 7, Join({{1}, Friend("Ann", 40, true)}));
    pkWin->RebuildList();
    // The popup acts on the selected friend, so a row has to be selected before an entry is
    // chosen.
    pkWin->GetFriendList()->SelectRow(0);
    Choose(pkWin, FriendWin::MSG_PARTY);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 2, Name20("Ann"))}));
    // The finder: the tab asks, the answer turns the page, an add button asks first.
    pkWin->OnCommand(FriendWin::CMD_FINDER_TAB, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(21, 31, {})}));
    // This answer carries a code and then a 16-bit count, while the full friend list has a count
    // of one byte. The records themselves have the same 72-byte form.
    Route(21, 32, Join({U16(14016), U16(2), Friend("Kim", 3, false), Friend("Lee", 4, false)}));
    pkWin->ShowFinderPage();
    EXPECT_EQ(pkWin->GetPage(), 1);
    EXPECT_EQ(Column(pkWin->GetFinderList(), 0), (std::vector<std::string>{"Kim", "Lee"}));
    // Buttons are counted from 0 along with the candidates: two candidates show buttons 0 and 1
    // and leave button 2 hidden.
    ASSERT_NE(pkWin->GetAddButton(1), nullptr);
    EXPECT_TRUE(pkWin->GetAddButton(1)->IsShown());
    EXPECT_FALSE(pkWin->GetAddButton(2)->IsShown());
    // The argument is the candidate's index, so 1 means Lee. The click opens a question, and the
    // request waits for its answer.
    pkWin->OnCommand(FriendWin::CMD_ADD_CANDIDATE, 1);
    Answer(pkWin, FriendWin::kAnswerMessage, 1);
    EXPECT_EQ(World(), Messages{}) << "only the first button befriends";
    // The chosen candidate is still remembered after the first answer, so this one sends Lee's
    // name without a new click.
    Answer(pkWin, FriendWin::kAnswerMessage, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(21, 1, Join({Name20("Me"), Name20("Lee")}))}));
    // Lee is a friend now: the candidate leaves the page.
    Route(21, 8, Friend("Lee", 4, true));
    // The finder leaves out names that are already friends. Kim moves on alone, and the button of
    // the row that went must be hidden with it.
    pkWin->RebuildFinder();
    EXPECT_EQ(Column(pkWin->GetFinderList(), 0), (std::vector<std::string>{"Kim"}));
    EXPECT_FALSE(pkWin->GetAddButton(1)->IsShown());
    // Opening again shows the list page.
    pkWin->OnOpen();
    EXPECT_EQ(pkWin->GetPage(), 0);
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, FriendPointsEnableTheUseButtonFromTheThreshold) {
    FriendWin* pkWin = FriendWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        std::int32_t m_iPoints;
        bool m_bEnabled;
    };
    // The threshold from the setup is 10 and counts as enough: 9 leaves the button disabled, 10
    // and 11 enable it, and 0 disables it again.
    for (const Case& kCase : {Case{9, false}, Case{10, true}, Case{11, true}, Case{0, false}}) {
        SCOPED_TRACE(kCase.m_iPoints);
        pkWin->SetPoints(kCase.m_iPoints);
        EXPECT_EQ(pkWin->GetUseButton()->IsEnabled(), kCase.m_bEnabled);
        EXPECT_EQ(pkWin->GetFriendPoints(), kCase.m_iPoints);
        // The command is sent straight to the window, past the button, so the handler must check
        // the points itself. This request goes to the zone server, not the world server.
        pkWin->OnCommand(FriendWin::CMD_USE_POINTS, 0);
        EXPECT_EQ(Zone(), kCase.m_bEnabled ? Messages{GameTestMessage(21, 33, {})} : Messages{});
    }
    // The last case left 0 points, and that is the value that must remain.
    pkWin->SetPoints(-1);
    EXPECT_EQ(pkWin->GetFriendPoints(), 0) << "negative points change nothing";
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, RefusingRequestsIsKeptInTheRecordAndAnswersAtOnce) {
    FriendWin* pkWin = FriendWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(pkWin->IsAcceptingRequests());
    // The command flips the setting and writes it into the shared record at once.
    pkWin->OnCommand(FriendWin::CMD_ACCEPT, 0);
    EXPECT_FALSE(pkWin->IsAcceptingRequests());
    EXPECT_EQ(GetFriendPartyRecord().m_ucFriendWindow, 0);
    // The record read at the next login decides.
    GetFriendPartyRecord().m_ucFriendWindow = 1;
    // The window answers from the record and keeps no copy, so a change made from outside is seen
    // without a refresh.
    EXPECT_TRUE(pkWin->IsAcceptingRequests());
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, NameRequestsSendTheTypedNameOrNothing) {
    FriendAddWin* pkFriend = FriendAddWin::New(&m_kGame);
    HolyPromiseAddWin* pkHoly = HolyPromiseAddWin::New(&m_kGame);
    ASSERT_NE(pkFriend, nullptr);
    ASSERT_NE(pkHoly, nullptr);
    // Ten double-byte characters: the box keeps the first 16 bytes (eight characters).
    const std::string kLong = "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6\xB0\xA7\xB0\xA8\xB0\xA9\xB0\xAA";
    struct Case {
        const char* m_pcWhat;
        std::string m_kTyped;
        Bytes m_kSent; // empty: nothing
    };
    const Case kCases[] = {
        {"a name", "Ann", Name20("Ann")},
        {"empty", "", {}},
        {"twenty bytes", kLong, Name20(kLong.substr(0, 16))},
        {"blanks and brackets go as typed", "A (b)", Name20("A (b)")},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // Both windows share one base class and must behave alike, so the same cases run on each.
        // The casts give the list a single element type.
        for (NameRequestWin* pkWin : {static_cast<NameRequestWin*>(pkFriend), static_cast<NameRequestWin*>(pkHoly)}) {
            const bool bFriend = pkWin == pkFriend;
            m_kMgr.Open(pkWin);
            // The box is cleared first so that the typed name does not depend on the case before.
            pkWin->GetInputBox()->ClearAll();
            pkWin->SetName(kCase.m_kTyped.c_str());
            // This notification submits the name, as finishing the entry in the box would.
            pkWin->OnEditNotify(0, 0);
            // Both requests have command 1 and the same body, own name and then the other's. The
            // department tells them apart: 21 for friends and 37 for the holy promise.
            const Messages kExpected =
                kCase.m_kSent.empty()
                    ? Messages{}
                    : Messages{GameTestMessage(bFriend ? 21 : 37, 1, Join({Name20("Me"), kCase.m_kSent}))};
            EXPECT_EQ(World(), kExpected) << (bFriend ? "friend" : "holy promise");
            EXPECT_FALSE(m_kMgr.IsOpen(pkWin)) << "the window closes either way";
            // The box is emptied even when nothing was sent, so the next opening starts without an
            // old name.
            EXPECT_STREQ(pkWin->GetInputBox()->GetText(), "");
        }
    }
    m_kMgr.Destroy(pkFriend);
    m_kMgr.Destroy(pkHoly);
}

TEST_F(CommunityWinsTest, TheCallWindowKeepsTheServersOrder) {
    FriendCallWin* pkWin = FriendCallWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    // Zed is sent before Amy so that sorting by name, as the friend window does, would be noticed
    // here.
    Route(21, 7, Join({{2}, Friend("Zed", 1, true), Friend("Amy", 2, false)}));
    // A record with a listed name replaces the old one in its place and is not added at the end.
    Route(21, 8, Friend("Zed", 7, false));
    pkWin->RebuildList();
    // The overwritten Zed stays first (the list shows the names only).
    EXPECT_EQ(Column(pkWin->GetList(), 0), (std::vector<std::string>{"Zed", "Amy"}));
    // A rename of a name not listed changes nothing.
    Route(45, 13, Join({{0}, Name20("Nobody"), Name20("Other")}));
    pkWin->RebuildList();
    EXPECT_EQ(Column(pkWin->GetList(), 0), (std::vector<std::string>{"Zed", "Amy"}));
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, TheHolyPromiseWindowEndsBondsAndAnswersRequests) {
    // The age of a stamp is measured against this clock, so the difference between the two bonds
    // below depends on it.
    FakeWallClock kClock(FakeWallClock::At(2026, 12, 24, 13, 40));
    HolyPromiseWin* pkWin = HolyPromiseWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    // The stamp packs the year from bit 1, the month from bit 12, the day from bit 16 and the hour
    // from bit 21. 2026 shifted by one is 4052, below 4096, so it does not run into the month. Bit
    // 0 stays clear.
    const std::uint32_t uiRecent = 2026u << 1 | 12u << 12 | 23u << 16 | 13u << 21;
    // From hour 13 on the 19th to hour 13 on the 24th is 5 × 24 = 120 hours, which already counts
    // as long enough to end the bond without a question. The stamp carries no minutes.
    const std::uint32_t uiOld = 2026u << 1 | 12u << 12 | 19u << 16 | 13u << 21; // exactly 120 hours
    // A record is 20 + 4 + 2 = 26 bytes: name, stamp, level and one more byte.
    auto Holy = [](const std::string& kName, std::uint32_t uiStamp, std::uint8_t ucLevel) {
        return Join({Name20(kName), U32(uiStamp), {ucLevel, 0}});
    };
    // The master's record comes first, then a byte, a 16-bit count and that many disciples. Kid's
    // stamp of 1 holds no date, so the date cell stays empty.
    Route(37, 20, Join({Holy("Sage", uiRecent, 50), {1}, U16(2), Holy("Pup", uiOld, 9), Holy("Kid", 1, 12)}));
    pkWin->RebuildLists();
    EXPECT_EQ(Column(pkWin->GetMasterList(), 0), (std::vector<std::string>{"Sage"}));
    // Disciples are sorted by name, although Pup was sent first. This makes Pup row 1, which the
    // selection below relies on.
    EXPECT_EQ(Column(pkWin->GetDiscipleList(), 0), (std::vector<std::string>{"Kid", "Pup"}));
    EXPECT_EQ(Column(pkWin->GetDiscipleList(), 3), (std::vector<std::string>{"", "2026-12-19"}));
    // A disciple away for five days goes at once; the master seen yesterday is asked about.
    pkWin->OnCommand(HolyPromiseWin::CMD_DISCIPLE_LEFT, 1);
    // The click before this picks the disciple list as the one that ending a bond applies to, and
    // the selected row picks the person.
    pkWin->GetDiscipleList()->SelectRow(1);
    pkWin->OnCommand(HolyPromiseWin::CMD_END, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(37, 10, Name20("Pup"))}));
    // A click in the other list moves the target of the end command from the disciple to the
    // master.
    pkWin->OnCommand(HolyPromiseWin::CMD_MASTER_LEFT, 0);
    pkWin->GetMasterList()->SelectRow(0);
    pkWin->OnCommand(HolyPromiseWin::CMD_END, 0);
    // One day is below the five-day limit, so the window waits for an answer and has sent nothing
    // yet.
    EXPECT_TRUE(pkWin->IsLeavePending());
    Answer(pkWin, HolyPromiseWin::kAnswerMessage, 1);
    EXPECT_EQ(World(), Messages{}) << "cancelled";
    // A request answered after the cancelled leave answers the request, not the leave.
    pkWin->AddRequest(MakeCharName("Fan"), MakeCharName("Me"), 4);
    // The 4 ties the answer to the request added above. Button 0 accepts, and acceptance is the
    // byte 1 in the message, so the two numbers are opposite.
    pkWin->OnEvent(HolyPromiseWin::kRequestAnswerEvent, 4, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(37, 5, Join({Name20("Fan"), Name20("Me"), {1}}))}));
    // The first answer removed the request, so the same event a second time finds nothing to
    // answer.
    pkWin->OnEvent(HolyPromiseWin::kRequestAnswerEvent, 4, 0);
    EXPECT_EQ(World(), Messages{}) << "a box whose request is gone sends nothing";
    pkWin->AddRequest(MakeCharName("Foe"), MakeCharName("Me"), 5);
    // Button 1 refuses, which is sent as the byte 0.
    pkWin->OnEvent(HolyPromiseWin::kRequestAnswerEvent, 5, 1);
    EXPECT_EQ(World(), (Messages{GameTestMessage(37, 5, Join({Name20("Foe"), Name20("Me"), {0}}))}));
    // The leave confirmed.
    pkWin->OnCommand(HolyPromiseWin::CMD_END, 0);
    Answer(pkWin, HolyPromiseWin::kAnswerMessage, 0);
    // Leaving the master has an empty body, while ending a disciple's bond has to name the
    // disciple.
    EXPECT_EQ(World(), (Messages{GameTestMessage(37, 6, {})}));
    m_kMgr.Destroy(pkWin);
}

TEST_F(CommunityWinsTest, TheBlockListRemovesTheBareNameAndAsksBeforeClearing) {
    ChatBlockListWin* pkWin = ChatBlockListWin::New(&m_kGame);
    ASSERT_NE(pkWin, nullptr);
    pkWin->ConfirmClear();
    EXPECT_FALSE(pkWin->IsClearPending()) << "an empty list asks nothing";
    // A small table with just the note text is loaded before the list is filled, so the marked
    // name has a known note to show.
    m_kData.WriteBytes("ResSystem/TextData2.zrn",
                       MakeTextTable({{ChatBlockListWin::kMarkNoteText2, "(blocked)"}}).Build());
    ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
    // The last of the two bytes after the name is the mark that adds the note.
    auto Entry = [](const std::string& kName, std::uint8_t ucMark) { return Join({Name20(kName), {0, ucMark}}); };
    Route(42, 2, Join({U16(3), Entry("Zoe", 0), Entry("Bad", 1), Entry("A(b", 0)}));
    pkWin->Refresh();
    // The order is that of the names, not the order in which they were sent.
    EXPECT_EQ(Column(pkWin->GetList(), 0), (std::vector<std::string>{"A(b", "Bad (blocked)", "Zoe"}))
        << "sorted; the marked name carries its note";
    struct Case {
        std::int32_t m_iRow;
        Bytes m_kSent;
    };
    // Row 1 shows "Bad (blocked)", but the request must carry "Bad" without the note, since the
    // note belongs to the display.
    for (const Case& kCase : {Case{1, Name20("Bad")}, Case{0, Name20("")}, Case{2, Name20("Zoe")}}) {
        SCOPED_TRACE(kCase.m_iRow);
        pkWin->GetList()->SelectRow(kCase.m_iRow);
        pkWin->OnCommand(ChatBlockListWin::CMD_REMOVE, 0);
        EXPECT_EQ(World(), (Messages{GameTestMessage(42, 7, kCase.m_kSent)}));
    }
    EXPECT_EQ(pkWin->GetList()->GetRowCount(), 3) << "the list waits for the server";
    pkWin->OnCommand(ChatBlockListWin::CMD_CLEAR, 0);
    EXPECT_TRUE(pkWin->IsClearPending());
    // A cancelled question sends nothing, and the clear command has to be given again before a
    // confirmation counts below.
    Answer(pkWin, 27, 1);
    EXPECT_EQ(World(), Messages{});
    pkWin->OnCommand(ChatBlockListWin::CMD_CLEAR, 0);
    Answer(pkWin, 27, 0);
    // Clearing is a single request without a body, not one removal for each name.
    EXPECT_EQ(World(), (Messages{GameTestMessage(42, 11, {})}));
    m_kMgr.Destroy(pkWin);
}
