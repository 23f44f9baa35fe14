// The party finder inside a game screen on the demo data: the pages the server sends
// (14/85, read by the game's handler), the rows (20 of 25), the selection kept while its
// name stays, the own row, the paging at both ends, the three-second cool-downs on a fake
// millisecond clock, the refresh while shown, the unregistration answer, and the bytes of
// every request (14/84, 14/80, 14/82, 14/2).

#include "windows/social/CPartyMatchWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/PartyMatchList.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameMessageTable.h"
#include "game/GameServices.h"
#include "platform/Clock.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Messages = std::vector<GameTestBytes>;

// The tick source is a plain function and cannot carry state, so its value is a global that the
// tests move forward by hand. The setup puts it back to 1000.
std::uint32_t g_uiMatchTick = 1000;
std::uint32_t MatchTick() { return g_uiMatchTick; }

// The 20-byte name field of the messages, padded with zeros. A name of 20 bytes or more fills it
// without a closing zero.
Bytes MatchName(const std::string& kName) {
    Bytes kBytes(20, 0);
    std::memcpy(kBytes.data(), kName.data(), std::min<std::size_t>(kName.size(), 20));
    return kBytes;
}

// One 154-byte entry: six carried bytes, the name, the 128-byte message.
Bytes MatchEntry(const std::string& kName, const std::string& kMessage) {
    Bytes kEntry(6, 0);
    const Bytes kNameBytes = MatchName(kName);
    kEntry.insert(kEntry.end(), kNameBytes.begin(), kNameBytes.end());
    Bytes kText(128, 0);
    // At most 127 bytes are copied, so the message always ends with a zero, unlike the name.
    std::memcpy(kText.data(), kMessage.data(), std::min<std::size_t>(kMessage.size(), 127));
    kEntry.insert(kEntry.end(), kText.begin(), kText.end());
    return kEntry;
}

// 14/85: page, a byte, registered, page count, the entries.
Bytes MatchPage(std::uint16_t usPage, bool bRegistered, std::uint16_t usPages, const std::vector<std::string>& kNames) {
    // The header takes eight bytes, with its 16-bit fields low byte first. A page of 25 entries is
    // therefore 8 + 25 × 154 = 3858 bytes long.
    Bytes kBody{static_cast<std::uint8_t>(usPage), static_cast<std::uint8_t>(usPage >> 8), 0,
                static_cast<std::uint8_t>(bRegistered ? 1 : 0), static_cast<std::uint8_t>(usPages),
                static_cast<std::uint8_t>(usPages >> 8), static_cast<std::uint8_t>(kNames.size()),
                static_cast<std::uint8_t>(kNames.size() >> 8)};
    for (const std::string& kName : kNames) {
        const Bytes kEntry = MatchEntry(kName, "hello from " + kName);
        kBody.insert(kBody.end(), kEntry.begin(), kEntry.end());
    }
    return kBody;
}

// Names are numbered from the given first one: five from 10 are Seeker10 to Seeker14. Overlapping
// ranges make pages that share some names.
std::vector<std::string> Seekers(int iCount, int iFirst = 1) {
    std::vector<std::string> kNames;
    for (int i = 0; i < iCount; ++i) {
        kNames.push_back("Seeker" + std::to_string(iFirst + i));
    }
    return kNames;
}

GameTestBytes PageRequest(std::uint16_t usPage) {
    return GameTestMessage(14, 84, {static_cast<std::uint8_t>(usPage), static_cast<std::uint8_t>(usPage >> 8), 20});
}

// The window is made by the game itself and sits in its slot, so the game's handlers reach it as
// they would in play. Two clocks are under the tests' control: milliseconds for the cool-downs and
// the application time in seconds for the refresh.
class PartyMatchWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        // The text tables are loaded before the windows are created, and the caption checks read
        // from the same tables.
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        platform::SetTickSource(MatchTick);
        g_uiMatchTick = 1000;
        // A start other than 0 lets the tests give later times as offsets from a known point.
        g_fAppTime = 100.0f;
        AccountCharData::Instance().SetCharName("Me");
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // Only the party finder is built for real. Every other window of the screen is a plain 100
        // × 40 window with its class name, so the game fills its slots without the layouts of the
        // rest.
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::CPartyMatchWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The cast also checks that the slot holds the real class. A plain window would give null
        // and end the setup.
        m_pkWin = dynamic_cast<CPartyMatchWin*>(m_kGame.GetWin(GameWinSlot::CPartyMatchWin));
        ASSERT_NE(m_pkWin, nullptr);
        // Opening the window sends the first page request, which the tests read or drop before
        // their own checks.
        m_kMgr.Open(m_pkWin);
        m_kMgr.ProcessRequests();
    }
    void TearDown() override {
        // The windows go first, while the game, the connections and the text tables they may use
        // are still there. The global hooks are reset after that so no later test meets this
        // fixture's factory or clock.
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices().m_kMakeWindow = nullptr;
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        platform::SetTickSource(nullptr);
        AccountCharData::Instance().SetCharName("");
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        IconTest::TearDown();
    }
    void Route(std::uint32_t uiCommand, const Bytes& kBody) {
        GameMessageTable::Route(m_kGame, 14, uiCommand, static_cast<std::int32_t>(kBody.size()), kBody.data(), -1);
    }
    // Gives the messages since the last call, so each comparison also proves that nothing else was
    // sent in between.
    Messages World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    std::vector<std::string> Names() const {
        std::vector<std::string> kNames;
        const SlideListWin* pkList = m_pkWin->GetList();
        for (std::int32_t i = 0; pkList && i < pkList->GetRowCount(); ++i) {
            kNames.emplace_back(pkList->GetCellText(i, 0));
        }
        return kNames;
    }
    // A click on row `iRow`.
    void Click(std::int32_t iRow) {
        // The row is selected first because the command carries no row number, and the window has
        // to read the selection from the list.
        m_pkWin->GetList()->SelectRow(iRow);
        m_pkWin->OnCommand(CPartyMatchWin::CMD_ROW_LEFT, 0);
    }

    GameFrameWork m_kGame;
    CPartyMatchWin* m_pkWin = nullptr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
};

} // namespace

TEST_F(PartyMatchWinTest, APageOfTwentyFiveShowsTwentyAndKeepsTheSelectionWhileItsNameStays) {
    EXPECT_EQ(World(), (Messages{PageRequest(0)})) << "opening asks for page 0";
    Route(85, MatchPage(0, false, 2, Seekers(25)));
    // The window keeps all 25 entries although it shows 20 rows, so the number of entries and the
    // number of rows must not be mixed up.
    EXPECT_EQ(m_pkWin->GetEntries().GetCount(), 25u);
    EXPECT_EQ(Names(), Seekers(20)) << "a page shows its first 20";
    EXPECT_EQ(m_pkWin->GetPageCount(), 2);
    EXPECT_FALSE(m_pkWin->GetUnregisterBut()->IsEnabled());
    EXPECT_STREQ(m_pkWin->GetRegisterCaption()->GetText(), TextData::GetText(CPartyMatchWin::kRegisterText));

    // Rows count from 0, so row 3 is Seeker4.
    Click(3);
    EXPECT_EQ(m_pkWin->GetSelectedName(), "Seeker4");
    // The same page again, shifted: Seeker4 is now the second row and stays selected.
    Route(85, MatchPage(0, true, 2, Seekers(22, 3)));
    // The new page starts at Seeker3, which puts Seeker4 in row 1. The selection follows the name:
    // staying on row 3 would have chosen Seeker6.
    EXPECT_EQ(m_pkWin->GetList()->GetSelectedRow(), 1);
    EXPECT_EQ(m_pkWin->GetSelectedName(), "Seeker4");
    EXPECT_TRUE(m_pkWin->GetUnregisterBut()->IsEnabled()) << "registered";
    EXPECT_STREQ(m_pkWin->GetRegisterCaption()->GetText(), TextData::GetText(CPartyMatchWin::kRegisteredText));
    // A page without the name drops the selection.
    Route(85, MatchPage(0, true, 2, Seekers(5, 10)));
    // This page runs from Seeker10 to Seeker14, so the selected name is gone.
    EXPECT_EQ(m_pkWin->GetSelectedName(), "");
    // Nothing selected: whisper and invite show the message box and send nothing.
    m_pkWin->GetList()->DeselectAllAndRefresh();
    m_pkWin->OnCommand(CPartyMatchWin::CMD_INVITE, 0);
    EXPECT_EQ(World(), Messages{});
}

TEST_F(PartyMatchWinTest, TheOwnRowDisablesWhisperAndInvite) {
    // Drops the opening request so that the later comparisons see just what this test causes.
    World();
    Route(85, MatchPage(0, true, 1, {"Ann", "Me", "Bob"}));
    Click(1);
    EXPECT_FALSE(m_pkWin->GetWhisperBut()->IsEnabled());
    EXPECT_FALSE(m_pkWin->GetInviteBut()->IsEnabled());
    Click(2);
    EXPECT_TRUE(m_pkWin->GetWhisperBut()->IsEnabled());
    EXPECT_TRUE(m_pkWin->GetInviteBut()->IsEnabled());
    // Selected again, the own row stays disabled after a refresh.
    Click(1);
    // The own name moves from row 1 to row 0. The selection follows it, and the buttons must be
    // worked out again from the name, not from the old row.
    Route(85, MatchPage(0, true, 1, {"Me", "Bob"}));
    EXPECT_FALSE(m_pkWin->GetInviteBut()->IsEnabled());
    // The unregistration answer 1365 drops the own row at once and asks the page again;
    // any other result changes nothing.
    Route(83, {0x55, 0x05});
    // The bytes 0x55, 0x05 are 0x0555, which is 1365. The own entry goes before the server's new
    // page arrives, leaving one of two.
    EXPECT_EQ(m_pkWin->GetEntries().GetCount(), 1u);
    EXPECT_EQ(m_pkWin->GetEntries().GetRecords().front().GetName(), MakeCharName("Bob"));
    EXPECT_EQ(World(), (Messages{PageRequest(0)}));
    // 0x0556 is 1366, one more than the accepted result.
    Route(83, {0x56, 0x05});
    EXPECT_EQ(World(), Messages{});
}

TEST_F(PartyMatchWinTest, CoolDownsLockEachButtonForThreeSecondsOfTheClock) {
    World();
    Route(85, MatchPage(0, true, 1, {"Ann", "Bob"}));
    Click(0);
    // Two invites within three seconds: one 14/2.
    m_pkWin->OnCommand(CPartyMatchWin::CMD_INVITE, 0);
    // The clock now reads 3999, 2999 ms after the first invite, so the second click falls inside
    // the lock.
    g_uiMatchTick += 2999;
    m_pkWin->OnCommand(CPartyMatchWin::CMD_INVITE, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 2, MatchName("Ann"))}));
    EXPECT_FALSE(m_pkWin->GetInviteBut()->IsEnabled());
    m_pkWin->Update(g_fAppTime);
    EXPECT_FALSE(m_pkWin->GetInviteBut()->IsEnabled()) << "3000 ms have not yet passed";
    // At 4001 the first invite is 3001 ms old. The ignored click at 3999 did not start the time
    // again, or the button would still be locked now.
    g_uiMatchTick += 2;
    m_pkWin->Update(g_fAppTime);
    EXPECT_TRUE(m_pkWin->GetInviteBut()->IsEnabled());
    m_pkWin->OnCommand(CPartyMatchWin::CMD_INVITE, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 2, MatchName("Ann"))}));

    // Register: an empty text sends nothing; a text goes filtered in a 128-byte field.
    m_pkWin->GetTextInput()->SetText("");
    // The invite button has just been locked again, yet registering is not held up by it, as each
    // button has its own time.
    m_pkWin->OnCommand(CPartyMatchWin::CMD_REGISTER, 0);
    EXPECT_EQ(World(), Messages{});
    // A refused empty text must not start the cool-down, or the real text below could not be sent.
    EXPECT_TRUE(m_pkWin->GetRegisterBut()->IsEnabled());
    m_pkWin->GetTextInput()->SetText("need a healer");
    m_pkWin->OnCommand(CPartyMatchWin::CMD_REGISTER, 0);
    // The field always has its full 128 bytes: the 13 letters of the text and then zeros.
    Bytes kField(128, 0);
    std::memcpy(kField.data(), "need a healer", 13);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 80, kField)}));
    EXPECT_STREQ(m_pkWin->GetTextInput()->GetText(), "") << "the box is emptied";
    EXPECT_FALSE(m_pkWin->GetRegisterBut()->IsEnabled());
    m_pkWin->GetTextInput()->SetText("again");
    m_pkWin->OnCommand(CPartyMatchWin::CMD_REGISTER, 0);
    EXPECT_EQ(World(), Messages{}) << "in its cool-down";
    // Unregister: 14/82 without a body, then locked.
    m_pkWin->OnCommand(CPartyMatchWin::CMD_UNREGISTER, 0);
    m_pkWin->OnCommand(CPartyMatchWin::CMD_UNREGISTER, 0);
    EXPECT_EQ(World(), (Messages{GameTestMessage(14, 82, {})}));
    EXPECT_FALSE(m_pkWin->GetUnregisterBut()->IsEnabled());
    // The clock goes from 4001 to 7002, which ends both locks, as they began at the same tick.
    g_uiMatchTick += 3001;
    m_pkWin->Update(g_fAppTime);
    EXPECT_TRUE(m_pkWin->GetRegisterBut()->IsEnabled());
    // This button needs two things: its cool-down over and the player registered. No answer to the
    // request has arrived, so the flag from the last page still holds.
    EXPECT_TRUE(m_pkWin->GetUnregisterBut()->IsEnabled()) << "still registered";
}

TEST_F(PartyMatchWinTest, PagingStopsAtBothEndsAndThePageIsAskedAgainOnlyWhileShown) {
    World();
    Route(85, MatchPage(0, false, 2, Seekers(20)));
    m_pkWin->OnCommand(CPartyMatchWin::CMD_PREVIOUS, 0);
    EXPECT_EQ(World(), Messages{}) << "page 0 has no previous page";
    // There are two pages, so page 1 is both the next page and the last.
    m_pkWin->OnCommand(CPartyMatchWin::CMD_NEXT, 0);
    EXPECT_EQ(World(), (Messages{PageRequest(1)}));
    // Emptying the list at once keeps the old page's names from being selected while the new page
    // is on its way.
    EXPECT_EQ(m_pkWin->GetList()->GetRowCount(), 0) << "the rows go until the page comes";
    Route(85, MatchPage(1, false, 2, Seekers(5, 21)));
    m_pkWin->OnCommand(CPartyMatchWin::CMD_NEXT, 0);
    EXPECT_EQ(World(), Messages{}) << "the last page has no next page";
    // The registration answer asks the shown page again.
    Route(81, {1, 0});
    // The request is for page 1, the page on show, and does not go back to page 0.
    EXPECT_EQ(World(), (Messages{PageRequest(1)}));
    // Ten seconds after a page came, it is asked again while the window is shown.
    Route(85, MatchPage(1, false, 2, Seekers(5, 21)));
    // The page came at application time 100, so the next request is due at 110. An update at 109.5
    // asks nothing, and one at 110.5 asks for the same page.
    m_pkWin->Update(g_fAppTime + 9.5f);
    EXPECT_EQ(World(), Messages{});
    m_pkWin->Update(g_fAppTime + 10.5f);
    EXPECT_EQ(World(), (Messages{PageRequest(1)}));
    m_kMgr.Close(m_pkWin);
    m_kMgr.ProcessRequests();
    // Time 130 is well past the due time, so it is the closed window alone that holds the request
    // back.
    m_pkWin->Update(g_fAppTime + 30.0f);
    Route(85, MatchPage(1, false, 2, Seekers(5, 21)));
    EXPECT_EQ(World(), Messages{}) << "a hidden window asks nothing and takes no page";
    // Opening again starts at page 0.
    m_kMgr.Open(m_pkWin);
    EXPECT_EQ(World(), (Messages{PageRequest(0)}));
    // The page number goes back with the request, so the paging buttons count from the start
    // again.
    EXPECT_EQ(m_pkWin->GetPage(), 0);
}
