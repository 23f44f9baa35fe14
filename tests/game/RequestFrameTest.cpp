/*
 * Checks the bytes that the game framework's send methods put on the zone and world connections. A
 * socket factory gives the connections recording sockets, which append to one buffer of the
 * fixture, and Sent() turns that buffer back into unscrambled messages. Each message starts with a
 * two-byte opcode, low byte first, and the body follows. The tests connect a connection first,
 * send, and then compare the whole list, so a message that should have been dropped shows up as an
 * extra entry. The buffer, the socket factory and the mini house query are global state, set in
 * SetUp and cleared in TearDown.
 */
#include "game/RequestFrame.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "game/GameFrameWork.h"
#include "login/CharOptionStore.h"
#include "platform/Socket.h"
#include "tests/app/NetTestSupport.h"
#include "tests/data/TextTableFiles.h"
#include "ui/RkWin.h"
#include "tests/game/GameTestSockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using RequestBytes = std::vector<std::uint8_t>;

std::vector<RequestBytes> RequestMessages(const RequestBytes& kSent) {
    return GameTestMessages(kSent);
}

// Read by the query the fixture installs, so a test can change the answer between two sends.
// TearDown sets it back to false for the next test.
bool g_bRequestFrameInMiniHouse = false;

// Every byte any connection of the test hands to its socket.
RequestBytes* g_pkRequestFrameSent = nullptr;

// The factory is a free function and knows no fixture, so the buffer reaches the socket through
// the global pointer. That pointer has to be set before a socket is made, because it is handed
// over at construction.
std::unique_ptr<platform::TcpSocket> MakeRequestFrameSocket() {
    return std::make_unique<GameTestSocket>(g_pkRequestFrameSent);
}

class RequestFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Buffer and factory come before the network manager starts and the game attaches, so
        // whichever of those steps makes a socket already finds both.
        g_pkRequestFrameSent = &m_kSent;
        platform::SetTcpSocketFactory(&MakeRequestFrameSocket);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        ASSERT_TRUE(m_kGame.AttachConnections());
        RequestFrame::SetMiniHouseQuery([] { return g_bRequestFrameInMiniHouse; });
    }
    void TearDown() override {
        RequestFrame::SetMiniHouseQuery(nullptr);
        g_bRequestFrameInMiniHouse = false;
        // The connections are released while m_kSent still exists, since the recording sockets
        // were given its address; the global pointer is cleared only after that.
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        g_pkRequestFrameSent = nullptr;
    }
    // Connecting is left to the tests, so that some can send while a connection is still down. The
    // address and port only have to be filled in, as the socket is the recording one.
    static void Connect(Net* pkNet) {
        pkNet->SetAddress("127.0.0.1");
        pkNet->SetPort(9000);
        ASSERT_TRUE(pkNet->ConnectStored());
    }
    std::vector<RequestBytes> Sent() { return RequestMessages(m_kSent); }

    RequestBytes m_kSent;
    GameFrameWork m_kGame;
};

TEST(RequestFrameOpcodeTest, DepartmentShiftedCommandMasked) {
    struct Case {
        std::uint32_t uiDepartment, uiCommand;
        std::uint16_t usOpcode;
    };
    // The department is shifted up by ten bits and the command keeps its low ten: 8 * 1024 + 18 =
    // 8210, and 63 with 1023 fills all 16 bits. In the last case the command 0x405 loses bit 10
    // and becomes 5; without the mask it would spill into the department.
    for (const Case& kCase : {Case{8, 18, 8210}, Case{32, 1, 32769}, Case{2, 110, 2158},
                              Case{63, 1023, 0xFFFF}, Case{2, 0x400 | 5, 2 << 10 | 5}}) {
        EXPECT_EQ(RequestFrame::Opcode(kCase.uiDepartment, kCase.uiCommand), kCase.usOpcode);
    }
}

TEST_F(RequestFrameTest, ZoneRequestsCarryTheOpcodeThenTheBody) {
    Connect(NetMgr::Instance().GetZone());
    // Coordinates are cut toward zero, not rounded down: 12.9 becomes 12 and -3.7 becomes -3, sent
    // as FD FF FF FF. The opcode 8210 is 0x2012 and so starts with 0x12.
    m_kGame.SendPositionReq(12.9f, -3.7f);
    // 40000.25 becomes 40000, which is 0x9C40 and goes out as 40 9C 00 00.
    m_kGame.SendMoveReq(1.0f, 2.0f, -1.5f, 40000.25f);
    // A message may also be built in pieces: what is appended between begin and end, and the tail
    // given to the end call, must arrive as one body "abc" behind a single opcode.
    m_kGame.BeginZoneMessage(2, 19);
    NetMgr::Instance().GetZone()->Append("ab", 2);
    m_kGame.EndZoneMessage("c", 1);
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{
                          {0x12, 0x20, 12, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF},
                          {0x17, 0x20, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x40,
                           0x9C, 0, 0},
                          {0x13, 0x08, 'a', 'b', 'c'}}));
}

TEST_F(RequestFrameTest, OpcodeAloneForANullOrEmptyBody) {
    Connect(NetMgr::Instance().GetWorld());
    const std::uint8_t aucBody[4] = {9, 9, 9, 9};
    m_kGame.SendWorldRecord({32, 1, nullptr, 4}); // the length of a null body is not read
    // Here the body pointer is valid but the length is 0, which must give the same bare opcode as
    // the null body above.
    m_kGame.SendWorldMessage(2, 110, aucBody, 0);
    m_kGame.SendWorldRecord({2, 97, aucBody, 4});
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{
                          {0x01, 0x80}, {0x6E, 0x08}, {0x61, 0x08, 9, 9, 9, 9}}));
}

TEST_F(RequestFrameTest, DroppedWhileDisconnectedAndWholeAfterReconnecting) {
    Net* pkZone = NetMgr::Instance().GetZone();
    // Nothing is queued for later: a request made before the connection is up is lost, and so is
    // the one made while sending is switched off.
    m_kGame.SendPositionReq(1.0f, 1.0f);
    EXPECT_TRUE(m_kSent.empty());
    Connect(pkZone);
    pkZone->SetSendEnabled(false);
    m_kGame.SendPositionReq(2.0f, 2.0f);
    pkZone->SetSendEnabled(true);
    m_kGame.SendPositionReq(3.0f, 4.0f);
    // Only the third request arrives, and it starts with its own opcode. Leftovers of the two
    // dropped ones in the send buffer would show in front of it.
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{{0x12, 0x20, 3, 0, 0, 0, 4, 0, 0, 0}}));
}

TEST_F(RequestFrameTest, BodyBeyondTheBufferIsRefusedAndTheNextGoesWhole) {
    Connect(NetMgr::Instance().GetZone());
    // The opcode takes two bytes of the limit, so kRkNetMaxBody - 1 bytes make one too many, while
    // the kRkNetMaxBody - 2 below fill it exactly.
    const RequestBytes kHuge(kRkNetMaxBody - 1, 0x55); // with the opcode one byte too many
    m_kGame.SendZoneMessage(12, 3, kHuge.data(), static_cast<std::uint32_t>(kHuge.size()));
    const RequestBytes kFits(kRkNetMaxBody - 2, 0x66);
    m_kGame.SendZoneRecord({12, 4, kFits.data(), static_cast<std::uint32_t>(kFits.size())});
    const std::vector<RequestBytes> kSent = Sent();
    // One message means the oversized one left neither a cut-off piece nor a stray opcode behind.
    ASSERT_EQ(kSent.size(), 1u);
    EXPECT_EQ(kSent[0].size(), kRkNetMaxBody);
    EXPECT_EQ(kSent[0][0], 0x04);
    EXPECT_EQ(kSent[0][1], 0x30);
    EXPECT_EQ(kSent[0].back(), 0x66);
}

TEST_F(RequestFrameTest, ZoneRecordRefusedInAMiniHouse) {
    DataTestRoot kRoot;
    // The table holds a single text, so finding "refused" as the last system message proves that
    // the refusal looked it up here.
    kRoot.Write("ResSystem/TextData.zrn", MakeTextTable({{0x82F4CCD8, "refused"}}));
    ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
    Connect(NetMgr::Instance().GetZone());
    g_bRequestFrameInMiniHouse = true;
    const std::uint8_t ucByte = 1;
    m_kGame.SendZoneRecord({35, 1, &ucByte, 1});
    EXPECT_TRUE(m_kSent.empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "refused");
    // The same record is sent again with only the flag changed, which shows that the mini house
    // alone held it back.
    g_bRequestFrameInMiniHouse = false;
    m_kGame.SendZoneRecord({35, 1, &ucByte, 1});
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{{0x01, 0x8C, 1}}));
    // The text table is a global instance; releasing it keeps this one-line table out of later
    // tests.
    TextData::ReleaseInstance();
}

TEST_F(RequestFrameTest, CoordinatesOutsideTheIntegerRangeAreHeldAtItsEnds) {
    Connect(NetMgr::Instance().GetZone());
    // Converting such floats to an integer directly is undefined in C++, so each case has a fixed
    // result: 3.0e9 is held at 0x7FFFFFFF, -3.0e9 at 0x80000000, and a NaN becomes 0. The -0.9 is
    // in range and is simply cut to 0.
    m_kGame.SendMoveReq(3.0e9f, -3.0e9f, std::numeric_limits<float>::quiet_NaN(), -0.9f);
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{{0x17, 0x20, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0,
                                                  0x80, 0, 0, 0, 0, 0, 0, 0, 0}}));
}

} // namespace

namespace {

TEST_F(RequestFrameTest, EmoteWaitsWhileTheMainCharacterIsSeatedAndTheSeatLeftIsEmpty) {
    Connect(NetMgr::Instance().GetZone());
    m_kGame.SendEmoteReq(7); // no main character yet
    MainChar kMain;
    // The global points at a local object here, so it is set back to null before the test ends and
    // kMain goes away.
    g_pkMainChar = &kMain;
    kMain.SetActionState(4);
    m_kGame.SendEmoteReq(8);
    kMain.SetActionState(2);
    m_kGame.SendEmoteReq(9);
    g_pkMainChar = nullptr;
    m_kGame.SendMiniHouse101();
    // 7 went out without a main character and 9 in state 2. The 8 asked for in state 4 is dropped
    // rather than kept, as it does not follow once the state changes. The last message is an
    // opcode with no body.
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{{0x20, 0x20, 7}, {0x20, 0x20, 9}, {0x65, 0x8C}}));
}

TEST_F(RequestFrameTest, MoveModeRequestOnlyWhileTheMoveReportSwitchIsOn) {
    Connect(NetMgr::Instance().GetZone());
    // The switch is off in a new framework, so the first call must send nothing; the same call
    // after switching it on sends all four coordinates.
    m_kGame.SendMoveModeReq(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(m_kSent.empty());
    m_kGame.SetMoveReport(true);
    m_kGame.SendMoveModeReq(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(Sent(), (std::vector<RequestBytes>{{0x19, 0x20, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0,
                                                  0, 4, 0, 0, 0}}));
}

TEST_F(RequestFrameTest, ReportCarriesFixedFieldsAndTheReportTextWithItsLength) {
    Connect(NetMgr::Instance().GetWorld());
    m_kGame.SendReportReq("Someone", "short", "long");
    EXPECT_TRUE(m_kSent.empty()) << "no report text: nothing is sent";

    struct Case {
        std::size_t uiTextLength;
        std::size_t uiSent;
    };
    // The report text is sent up to 2048 bytes: 3 stays 3, while 3000 is cut, which makes that
    // message 2 + 294 + 2048 = 2344 bytes long.
    for (const Case& kCase : {Case{3, 3}, Case{3000, 2048}}) {
        SCOPED_TRACE(kCase.uiTextLength);
        m_kGame.SetReportText(std::string(kCase.uiTextLength, 'r').c_str());
        m_kGame.SendReportReq("NameOfTwentyOneChars", "0123456789ABCDEFXYZ", "why");
        // The scramble runs on over the cases' messages: the last one is this case's.
        const std::vector<RequestBytes> kSent = Sent();
        ASSERT_FALSE(kSent.empty());
        const RequestBytes& kMessage = kSent.back();
        ASSERT_EQ(kMessage.size(), 2 + 294 + kCase.uiSent);
        EXPECT_EQ(kMessage[0], 0x01);
        EXPECT_EQ(kMessage[1], 0x80);
        // The fixed part is 20 + 16 + 256 bytes plus a two-byte length, 294 in all. The first
        // string fills its 20 bytes exactly, the second is cut from 19 characters to 16, and the
        // third is padded with zeros.
        const std::string kBody(kMessage.begin() + 2, kMessage.end());
        EXPECT_EQ(kBody.substr(0, 20), "NameOfTwentyOneChars");
        EXPECT_EQ(kBody.substr(20, 16), "0123456789ABCDEF");
        EXPECT_EQ(kBody.substr(36, 256), std::string("why") + std::string(253, '\0'));
        // The length field holds the number of bytes sent, not the length of the text that was
        // set; for the long case that is 2048.
        EXPECT_EQ(kMessage[2 + 292] | kMessage[2 + 293] << 8, static_cast<int>(kCase.uiSent));
        EXPECT_EQ(kBody.substr(294), std::string(kCase.uiSent, 'r'));
    }
}

} // namespace

namespace {

// The character option messages the game screen sends the world manager when the player
// leaves or changes them: the shortcut-bar layout, the window layout and the key map.
TEST_F(RequestFrameTest, LayoutMessagesCarryTheirBlocksAtTheirSizes) {
    Connect(NetMgr::Instance().GetWorld());
    // The option store is shared by the whole process, so it is reset to keep what an earlier test
    // stored out of the blocks compared below.
    CharOptionStore::Instance().Reset();
    GameFrameWork::SetDefaultShortcutBarLayout();
    ASSERT_TRUE(m_kGame.CreateWindows()); // no window classes: the bar cycle starts again
    // Each call shows one more extra bar; after two, the byte behind the bar count must be 2.
    m_kGame.CycleShortCutSubWins();
    m_kGame.CycleShortCutSubWins();
    m_kGame.SendShortcutBarLayout();
    m_kGame.SendWindowLayout();
    m_kGame.SendGameOptions();
    const std::vector<RequestBytes> kSent = Sent();
    ASSERT_EQ(kSent.size(), 3u);

    // 28/17: the 23-byte bar layout with five bars, two extra bars shown, and a spare byte.
    EXPECT_EQ(kSent[0], (RequestBytes{0x11, 0x70, 0x05, 0x00, 0x03, 0x18, 0x00, 0x00, 5, 2,
                                      12, 0, 0, 12, 1, 0, 12, 2, 0, 12, 3, 0, 12, 4, 0, 0}));
    // 28/21: the 258-byte window layout (28 windows, the screen it was taken on), then
    // 134 zero bytes.
    ASSERT_EQ(kSent[1].size(), 2u + 392u);
    // Offsets into the message are written as 2 + n, where 2 skips the opcode and n is the
    // position inside the block.
    EXPECT_EQ(kSent[1][0] | kSent[1][1] << 8, 28 << 10 | 21);
    EXPECT_TRUE(std::equal(CharOptionStore::kWindowLayoutHeader.begin(),
                           CharOptionStore::kWindowLayoutHeader.end(), kSent[1].begin() + 2));
    EXPECT_EQ(kSent[1][2 + 6], 28);
    // The width is read from the window class instead of being written as a number, so the check
    // holds whatever screen size is set; the layout keeps its low 16 bits.
    const std::uint32_t uiWidth = RkWin::ms_uiScreenWidth;
    EXPECT_EQ(kSent[1][2 + 250] | kSent[1][2 + 251] << 8, static_cast<int>(uiWidth & 0xFFFF));
    EXPECT_TRUE(std::all_of(kSent[1].begin() + 2 + 258, kSent[1].end(),
                            [](std::uint8_t b) { return b == 0; }));
    // 28/22: the 244-byte key map block, then zero bytes up to 308.
    ASSERT_EQ(kSent[2].size(), 2u + 308u);
    EXPECT_EQ(kSent[2][0] | kSent[2][1] << 8, 28 << 10 | 22);
    // The expected block comes from the key map record itself, so changed default keys do not
    // break this test; only the block's place and size are fixed here.
    std::uint8_t aucKeys[KeyMappingRecord::kSize];
    GetKeyMappingRecord().ToBytes(aucKeys);
    EXPECT_TRUE(std::equal(std::begin(aucKeys), std::end(aucKeys), kSent[2].begin() + 2));
    EXPECT_TRUE(std::all_of(kSent[2].begin() + 2 + 244, kSent[2].end(),
                            [](std::uint8_t b) { return b == 0; }));
}

} // namespace
