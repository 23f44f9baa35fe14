// The connections against the development server on loopback: what the client puts on
// the wire is read back by the server's own framing and unscrambling, and what the server
// sends is read by the client.

#include "app/AppServices.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "platform/Socket.h"
#include "tests/app/DevServerProcess.h"
#include "tests/app/NetTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using NetLoopbackBytes = std::vector<std::uint8_t>;

std::string Hex(const NetLoopbackBytes& kBytes) {
    return DevServerHex(kBytes);
}

class LoopbackCountingNet : public Net {
public:
    // Counts calls rather than setting a flag, so a test can tell one report of a lost connection
    // from two.
    void OnDisconnect() override { ++iDisconnects; }
    int iDisconnects = 0;
};

class NetLoopbackTest : public ::testing::Test {
protected:
    // The order matters: the server must run before its port can be asked for, and the handler
    // takes the raw connection pointer, so the connection is made first. The app time goes back to
    // zero because keep-alive and clock code read this global.
    void SetUp() override {
        g_fAppTime = 0.0f;
        ASSERT_TRUE(m_kServer.Start({"--manual", "--max-seconds", "120"}))
            << m_kServer.GetError();
        m_spNet = new LoopbackCountingNet;
        m_kHandler = std::make_unique<RecordingFrameWork>(m_spNet);
        ConnectClient();
    }
    void ConnectClient() {
        m_spNet->SetAddress("127.0.0.1");
        m_spNet->SetPort(m_kServer.Port());
        ASSERT_TRUE(m_spNet->ConnectStored());
        // Server commands address the newest connection as "last", so the accept has to be
        // reported before a test sends one.
        ASSERT_FALSE(m_kServer.WaitFor("accept").empty());
    }
    // The server sends a seed; the client takes it as a framework would.
    void Seed(unsigned uiSeed) {
        // Compares with the count before the command instead of a fixed number, since earlier
        // packets stay in the handler and a test may seed twice.
        const std::size_t uiBefore = m_kHandler->kPackets.size();
        ASSERT_TRUE(m_kServer.Command("seed last " + std::to_string(uiSeed)));
        // The handler sees message 2/7 and calls SetCipherSeed itself, so once the packet is
        // recorded the client's index is already set.
        ASSERT_TRUE(Pump([&] { return m_kHandler->kPackets.size() > uiBefore; }));
        // The index is the seed wrapped to the table length: 1000 gives 2, because 1000 - 2 * 499
        // = 2.
        ASSERT_EQ(m_spNet->GetSocket().GetScrambleIndex(), uiSeed % 499);
    }
    // Returns false when the time runs out first. The client reads and writes nothing on its own,
    // so whatever needs traffic from it must wait through here.
    bool Pump(const std::function<bool()>& done, int iTimeoutMs = kTestEventWaitMs) {
        return PumpUntil(*m_spNet, m_kHandler.get(), done, iTimeoutMs);
    }
    // Pumps for a while and returns what arrived.
    void PumpFor(int iMs) {
        // The condition never holds, so the pump runs for its full time. Packets that arrive
        // meanwhile land in m_kHandler, where tests check that nothing unexpected came.
        Pump([] { return false; }, iMs);
    }
    // "recv <conn> <dept> <cmd> <len> <hex>" split into its words.
    static std::vector<std::string> Words(const std::string& kLine) {
        std::istringstream kIn(kLine);
        std::vector<std::string> kWords;
        std::string kWord;
        // Splitting on whitespace yields no empty words: a line for a message without payload
        // gives five words, one with payload gives six.
        while (kIn >> kWord) {
            kWords.push_back(kWord);
        }
        return kWords;
    }

    // Members are destroyed in reverse order: the handler goes first because it holds a raw
    // pointer to the connection, then the connection, and the server process last.
    DevServerProcess m_kServer;
    NiPointer<LoopbackCountingNet> m_spNet;
    std::unique_ptr<RecordingFrameWork> m_kHandler;
};

// Counting body bytes, the index runs 2, 257, then 513 - 499 = 14, then 614 - 499 = 115. The sizes
// 255 and 256 sit on both sides of the step from the one-byte to the long length prefix. If either
// side counted a prefix or missed the wrap, the later messages would come out garbled.
TEST_F(NetLoopbackTest, PrefixesAndScrambleAfterASeedAsTheServerReadsThem) {
    Seed(1000); // index 2
    NetLoopbackBytes kPayload(598);
    // The bytes differ from their neighbours, so a body shifted by one place would not compare
    // equal, as a constant fill would.
    for (std::size_t i = 0; i < kPayload.size(); ++i) {
        kPayload[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    ASSERT_TRUE(SendMessage(*m_spNet, 5, 600, NetLoopbackBytes(253, 0x61))); // 255-byte body
    ASSERT_TRUE(SendMessage(*m_spNet, 5, 601, NetLoopbackBytes(254, 0x62))); // 256-byte body
    ASSERT_TRUE(SendMessage(*m_spNet, 6, 3, kPayload));           // 600 bytes: wraps
    ASSERT_TRUE(SendMessage(*m_spNet, 6, 4, {0x7F}));             // continues after it
    // Successive waits hand back successive lines, so these checks fix the order as well. The
    // length word counts the two opcode bytes: 253 + 2 = 255.
    EXPECT_EQ(Words(m_kServer.WaitFor("recv 1 ")),
              (std::vector<std::string>{"recv", "1", "5", "600", "255",
                                        Hex(NetLoopbackBytes(253, 0x61))}));
    EXPECT_EQ(Words(m_kServer.WaitFor("recv 1 ")),
              (std::vector<std::string>{"recv", "1", "5", "601", "256",
                                        Hex(NetLoopbackBytes(254, 0x62))}));
    EXPECT_EQ(Words(m_kServer.WaitFor("recv 1 ")),
              (std::vector<std::string>{"recv", "1", "6", "3", "600", Hex(kPayload)}));
    EXPECT_EQ(m_kServer.WaitFor("recv 1 "), "recv 1 6 4 3 7f");
}

TEST_F(NetLoopbackTest, ReceiveTableOnTheWire) {
    Seed(0);
    // Drops the recorded seed message so that the packet counts below start at zero.
    m_kHandler->kPackets.clear();
    // The opcode is little-endian with the department above the low ten bits: 04 04 is 0x0404, and
    // 0x0404 >> 10 = 1 with 4 left as the command.
    ASSERT_TRUE(m_kServer.Command("raw last 020404")); // exactly three bytes: 2-byte body
    ASSERT_TRUE(Pump([&] { return m_kHandler->kPackets.size() == 1; }));
    EXPECT_EQ(m_kHandler->kPackets[0].uiDepartment, 1u);
    EXPECT_EQ(m_kHandler->kPackets[0].uiCommand, 4u);
    EXPECT_TRUE(m_kHandler->kPackets[0].kPayload.empty());

    // A first byte of 00 announces a two-byte little-endian length, here 05 00 for a body of 5.
    // Nothing may be dispatched before those five bytes are there.
    ASSERT_TRUE(m_kServer.Command("raw last 000500")); // long prefix, body still missing
    // Waiting for something not to happen needs real time: a premature dispatch would show up as a
    // second packet.
    PumpFor(150);
    EXPECT_EQ(m_kHandler->kPackets.size(), 1u);
    // Completes the pending frame: 05 04 is opcode 1/5, and the three bytes left are its payload.
    ASSERT_TRUE(m_kServer.Command("raw last 0504aabbcc"));
    ASSERT_TRUE(Pump([&] { return m_kHandler->kPackets.size() == 2; }));
    EXPECT_EQ(m_kHandler->kPackets[1].uiCommand, 5u);
    EXPECT_EQ(m_kHandler->kPackets[1].kPayload, (NetLoopbackBytes{0xAA, 0xBB, 0xCC}));

    ASSERT_TRUE(m_kServer.Command("raw last 0104")); // two bytes 01 xx: waits
    PumpFor(150);
    EXPECT_EQ(m_kHandler->kPackets.size(), 2u);
    // The buffer now holds 01 04 02 06 04. The first frame's body is a single byte, too short for
    // an opcode, so it is dropped and reading goes on at 02, which frames 06 04 as 1/6.
    ASSERT_TRUE(m_kServer.Command("raw last 020604")); // the 1-byte body goes, this comes
    ASSERT_TRUE(Pump([&] { return m_kHandler->kPackets.size() == 3; }));
    EXPECT_EQ(m_kHandler->kPackets[2].uiCommand, 6u);
    // Pumps on to show that the dropped frame does not turn up later as a packet of its own.
    PumpFor(50);
    EXPECT_EQ(m_kHandler->kPackets.size(), 3u);
    EXPECT_TRUE(m_spNet->IsConnected());
}

TEST_F(NetLoopbackTest, TwoMessagesInOneWriteArriveInOrder) {
    Seed(0);
    m_kHandler->kPackets.clear();
    // Reads as 03 | 0b 04 01, then 02 | 0c 04, then 00 00 00, a long prefix with length zero. The
    // first two are 1/11 with payload 01 and 1/12 without payload.
    ASSERT_TRUE(m_kServer.Command("raw last 030b0401020c04000000"));
    // Waits for at least two, then the next line demands exactly two, so a surplus packet fails at
    // once instead of running into the timeout.
    ASSERT_TRUE(Pump([&] { return m_kHandler->kPackets.size() >= 2; }));
    ASSERT_EQ(m_kHandler->kPackets.size(), 2u);
    EXPECT_EQ(m_kHandler->kPackets[0].uiCommand, 11u);
    EXPECT_EQ(m_kHandler->kPackets[0].kPayload, NetLoopbackBytes{0x01});
    EXPECT_EQ(m_kHandler->kPackets[1].uiCommand, 12u);
    // A zero-length frame between them was consumed without a dispatch.
}

// Before a seed both sides lack a common scramble index, so an answer could not be read. The
// message is still taken by the connection and does not reach the handler.
TEST_F(NetLoopbackTest, KeepAliveIsAnsweredOnlyOnceSeeded) {
    ASSERT_TRUE(m_kServer.Command("keepalive last"));
    PumpFor(200);
    EXPECT_TRUE(m_kServer.Take("recv").empty());
    EXPECT_TRUE(m_kHandler->kPackets.empty());
    Seed(321);
    ASSERT_TRUE(m_kServer.Command("keepalive last"));
    // The short wait sits inside the pump on purpose: the client has to be polled to read the
    // keep-alive and write its 2/5 answer, so one long wait on the server would stall it.
    EXPECT_TRUE(Pump([&] { return !m_kServer.WaitFor("recv 1 2 5 2", 10).empty(); }));
}

TEST_F(NetLoopbackTest, NothingLeavesWhileSendingIsDisabled) {
    Seed(50);
    m_spNet->SetSendEnabled(false);
    // SendMessage has already appended the two opcode bytes when Send refuses. They must be
    // discarded too, or they would end up in front of the next message.
    EXPECT_FALSE(SendMessage(*m_spNet, 9, 1, {1, 2, 3}));
    // Having nothing to write is not an error, so Flush reports success although sending is off.
    EXPECT_TRUE(m_spNet->Flush());
    m_spNet->SetSendEnabled(true);
    ASSERT_TRUE(SendMessage(*m_spNet, 9, 2, {4}));
    // The server decodes the second message at index 50: nothing was scrambled before it.
    EXPECT_EQ(m_kServer.WaitFor("recv 1 "), "recv 1 9 2 3 04");
    // Gives a stray line from the refused message time to arrive before the check that there is
    // none.
    m_kServer.Drain(100);
    EXPECT_TRUE(m_kServer.Take("recv").empty());
}

// The client keeps its index when it disconnects. The test follows it on one connection, across a
// reconnect, and past a new seed.
TEST_F(NetLoopbackTest, ScrambleRunsOnAcrossAReconnectUntilTheNextSeed) {
    Seed(100);
    ASSERT_TRUE(
        SendMessage(*m_spNet, 9, 3, NetLoopbackBytes(8, 0x11))); // 10 bytes: index 110 after
    EXPECT_EQ(m_kServer.WaitFor("recv 1 "), "recv 1 9 3 10 " + Hex(NetLoopbackBytes(8, 0x11)));
    m_spNet->Disconnect();
    // The old connection has to be gone on the server before the new one is made, so that "last"
    // and connection number 2 both mean the new one.
    EXPECT_FALSE(m_kServer.WaitFor("closed 1").empty());
    ConnectClient();
    // The server has sent no seed on this connection, so it is told where the client stands: 100 +
    // 2 opcode bytes + 8 payload bytes = 110.
    ASSERT_TRUE(m_kServer.Command("index last 110"));
    ASSERT_TRUE(SendMessage(*m_spNet, 9, 4, {0x22}));
    EXPECT_EQ(m_kServer.WaitFor("recv 2 "), "recv 2 9 4 3 22");
    Seed(7); // the new connection's seed sets it again
    ASSERT_TRUE(SendMessage(*m_spNet, 9, 5));
    // The blank at the end belongs to the line: the payload field is empty, and the length 2 is
    // the opcode alone.
    EXPECT_EQ(m_kServer.WaitFor("recv 2 "), "recv 2 9 5 2 ");
}

TEST_F(NetLoopbackTest, PeerCloseGivesExactlyOneDisconnect) {
    Seed(0);
    // Two whole messages, 1/1 and 1/2, followed by a lone 00 that begins a long prefix and is
    // never completed. The close therefore arrives with an unfinished frame in the buffer.
    ASSERT_TRUE(m_kServer.Command("raw last 02010402020400"));
    ASSERT_TRUE(m_kServer.Command("close last"));
    ASSERT_TRUE(Pump([&] { return m_spNet->IsClosed(); }));
    // Polls the closed connection further, since a second report would come from processing it
    // again.
    PumpFor(100);
    EXPECT_EQ(m_spNet->iDisconnects, 1);
    EXPECT_FALSE(m_spNet->IsConnected());
    EXPECT_GE(m_kHandler->kPackets.size(), 2u); // the messages sent before the close
    // With the connection gone there is nothing left to write, which Flush treats as success.
    EXPECT_TRUE(m_spNet->Flush());
}

TEST_F(NetLoopbackTest, AnOversizedFrameFromTheServerEndsTheConnection) {
    Seed(0);
    // The length ff 7f is 0x7fff = 32767, while two body bytes follow. The client must give up on
    // the length alone, because waiting for the rest would leave the connection hanging.
    ASSERT_TRUE(m_kServer.Command("raw last 00ff7f0102"));
    ASSERT_TRUE(Pump([&] { return m_spNet->IsClosed(); }));
    EXPECT_EQ(m_spNet->iDisconnects, 1);
    // The server sees its side close as well, so the client really shut the socket and did not
    // merely mark it.
    EXPECT_FALSE(m_kServer.WaitFor("closed 1").empty());
}

TEST_F(NetLoopbackTest, FlushFailsOnceTheServerIsGone) {
    Seed(0);
    m_kServer.Kill();
    bool bFailed = false;
    // The first writes after the peer's death can still be accepted by the system, so the test
    // keeps sending for up to 200 rounds of 5 ms.
    for (int i = 0; i < 200 && !bFailed; ++i) {
        // The result is ignored: a refused send is one of the ways the dead connection can show
        // itself here.
        SendMessage(*m_spNet, 9, 9, NetLoopbackBytes(100));
        bFailed = !m_spNet->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Either the flush or the read saw the reset first; both end the connection.
    EXPECT_TRUE(bFailed || m_spNet->IsClosed());
    // One more read brings both outcomes to the same state, so the checks below hold whichever
    // side noticed the reset.
    m_spNet->ProcessPackets(m_kHandler.get(), 100);
    EXPECT_TRUE(m_spNet->IsClosed());
    EXPECT_FALSE(m_spNet->IsConnected());
    // The report may come once or not at all, depending on which path ended the connection; it
    // must not come twice.
    EXPECT_LE(m_spNet->iDisconnects, 1);
}

TEST_F(NetLoopbackTest, HeldBytesSurviveAServerThatStopsReading) {
    Seed(0);
    // With the server not reading, the system's socket buffers fill and further bytes have to be
    // held in the client.
    ASSERT_TRUE(m_kServer.Command("pause last"));
    int iSent = 0;
    // The loop offers about a megabyte and expects to be refused before the end. The command
    // carries the message number and the fill byte its low eight bits, so each message can be
    // recognised later.
    for (int i = 0; i < 1000; ++i) {
        NetLoopbackBytes kPayload(1000, static_cast<std::uint8_t>(i));
        if (!SendMessage(*m_spNet, 10, static_cast<std::uint32_t>(i % 1000), kPayload)) {
            break; // no room left: this one was dropped whole
        }
        // Counts accepted messages, and exactly these must arrive. A refused message may not leave
        // a part behind, since that would break the framing and the scramble of what follows.
        ++iSent;
    }
    // Held bytes prove that the refusal came from a full connection, so the rest of the test
    // really exercises the held data.
    ASSERT_GT(m_spNet->GetSocket().GetHeldLength(), 0u) << "the socket never filled up";
    ASSERT_LT(iSent, 1000);
    ASSERT_TRUE(m_kServer.Command("resume last"));
    // Pumping flushes the held bytes as the server drains its side. The limit is set by hand
    // because a large backlog has to pass.
    ASSERT_TRUE(Pump([&] { return m_spNet->GetSocket().GetHeldLength() == 0; }, 10000));
    for (int i = 0; i < iSent; ++i) {
        const std::vector<std::string> kWords = Words(m_kServer.WaitFor("recv 1 "));
        ASSERT_EQ(kWords.size(), 6u) << "message " << i;
        EXPECT_EQ(kWords[3], std::to_string(i));
        // Message 300, for example, is filled with 300 - 256 = 44, so a body swapped with its
        // neighbour would not match.
        EXPECT_EQ(kWords[5], Hex(NetLoopbackBytes(1000, static_cast<std::uint8_t>(i))));
    }
    EXPECT_TRUE(m_spNet->IsConnected());
}

TEST_F(NetLoopbackTest, ServerTimeReachesTheGameClock) {
    Seed(0);
    g_fAppTime = 42.0f;
    // The fields start at -1 so that an untouched clock cannot pass for a time of zero.
    struct {
        int m_iHour = -1, m_iMinute = -1, m_iSecond = -1;
        float m_fNow = 0.0f;
    } kClock;
    GetAppServices().m_kSetGameClock = [&](std::uint8_t h, std::uint8_t m, std::uint8_t s,
                                          float fNow) { kClock = {h, m, s, fNow}; };
    ASSERT_TRUE(m_kServer.Command("time last 2 3 4"));
    // The app time was set to 42 beforehand, so seeing it here shows both that the hook ran and
    // that it got the current app time.
    ASSERT_TRUE(Pump([&] { return kClock.m_fNow == 42.0f; }));
    EXPECT_EQ(kClock.m_iHour, 2);
    EXPECT_EQ(kClock.m_iMinute, 3);
    EXPECT_EQ(kClock.m_iSecond, 4);
    // The hook refers to the local kClock, so it is taken out while kClock still exists.
    GetAppServices() = AppServices();
    g_fAppTime = 0.0f;
}

TEST(NetLoopback, RefusedConnectIsReportedWellBeforeTheLimit) {
    // Listening on port 0 lets the system choose a free port. The number is read before the close
    // and then serves as an address where a connect is refused.
    platform::TcpListener kListener;
    ASSERT_TRUE(kListener.Listen(0));
    const std::uint16_t usPort = kListener.GetPort();
    kListener.Close(); // nothing listens there now
    NiPointer<Net> spNet = new Net;
    const auto kStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(spNet->Connect(127, 0, 0, 1, usPort));
    const auto llMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - kStart)
                          .count();
    // Half the limit separates a refusal noticed at once from an attempt that simply ran out of
    // time.
    EXPECT_LT(llMs, static_cast<long long>(RkSocket::kConnectTimeoutMs) / 2);
    EXPECT_FALSE(spNet->IsConnected());
    // The next attempt starts on a fresh socket and may succeed.
    ASSERT_TRUE(kListener.Listen(0));
    // Nobody calls accept here: the system completes the handshake for a listening socket, so the
    // connect succeeds all the same.
    EXPECT_TRUE(spNet->Connect(127, 0, 0, 1, kListener.GetPort()));
    kListener.Close(); // the unaccepted connection is reset, so the close need not wait
}

// A client connection to the server, once its first message (the seed) has come.
void ConnectSeeded(Net& kNet, RecordingFrameWork& kHandler, DevServerProcess& kServer) {
    // Needs a server started without --manual, which sends its seed unasked, and a handler built
    // on the same connection, or the seed would be recorded without being applied.
    kNet.SetAddress("127.0.0.1");
    kNet.SetPort(kServer.Port());
    ASSERT_TRUE(kNet.ConnectStored());
    ASSERT_TRUE(PumpUntil(kNet, &kHandler, [&] { return !kHandler.kPackets.empty(); }));
}

TEST(NetLoopback, AutomaticSeedKeepAliveAndTime) {
    DevServerProcess kServer;
    ASSERT_TRUE(kServer.Start({"--seed", "777", "--keepalive-ms", "100", "--max-seconds", "60"}));
    NiPointer<Net> spNet = new Net;
    RecordingFrameWork kHandler(spNet);
    // A failed ASSERT in the helper leaves just the helper, so this wrapper is what stops the test
    // itself.
    ASSERT_NO_FATAL_FAILURE(ConnectSeeded(*spNet, kHandler, kServer));
    EXPECT_EQ(kHandler.kPackets[0].uiCommand, 7u);
    // 777 - 499 = 278, the same wrapping as for a seed given by command.
    EXPECT_EQ(spNet->GetSocket().GetScrambleIndex(), 777 % 499);
    EXPECT_TRUE(
        PumpUntil(*spNet, &kHandler, [&] { return !kServer.WaitFor("recv 1 2 5 2", 10).empty(); }));
}

// The zone role's sight scenario starts on a logged-in client's map-ready report (6/3)
// only when it was asked for: its player and mob lists come at once, nothing after them
// at pace 0.
TEST(NetLoopback, MapReadyStartsTheSightScenarioWhenAskedFor) {
    TestDataRoot kData("sight_loopback");
    const std::string kAccounts = "account demo 00000000000000000000000000000000\n"
                                  "world 1 Lodestar 6\nchar demo 0 Demo 1 Rou\n";
    kData.WriteBytes("accounts.txt", std::vector<std::uint8_t>(kAccounts.begin(), kAccounts.end()));
    // Each run has its own server process, since the sight option is given at start and connection
    // numbers begin again at 1.
    for (const bool bAsked : {true, false}) {
        SCOPED_TRACE(bAsked);
        DevServerProcess kServer;
        std::vector<std::string> kArguments = {"--seed", "5", "--keepalive-ms", "0", "--role",
                                               "zone", "--accounts", kData.Real("accounts.txt"),
                                               "--max-seconds", "60"};
        if (bAsked) {
            kArguments.insert(kArguments.end(), {"--sight-pace-ms", "0"});
        }
        ASSERT_TRUE(kServer.Start(kArguments));
        NiPointer<Net> spNet = new Net;
        RecordingFrameWork kHandler(spNet);
        ASSERT_NO_FATAL_FAILURE(ConnectSeeded(*spNet, kHandler, kServer));
        const auto send = [&](std::uint32_t uiCommand, std::vector<std::uint8_t> kBody) {
            // The second byte is the high half of the opcode: 6 << 2 there equals 6 << 10 in the
            // whole word. The command fits the low byte because the ones used here are below 256.
            const std::uint8_t aucOpcode[2] = {static_cast<std::uint8_t>(uiCommand), 6 << 2};
            spNet->Append(aucOpcode, 2);
            spNet->Send(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
            // No pump runs while the server's lines are awaited, so the message is pushed out
            // here.
            spNet->Flush();
        };
        // The zone login of "Demo" (no data folder: every table digest is empty).
        std::vector<std::uint8_t> kLogin(22 + 49 * 32, 0);
        // The body is 22 + 49 * 32 = 1590 bytes. The name starts after the first two, and the
        // zeros behind it end the string.
        std::memcpy(kLogin.data() + 2, "Demo", 4);
        send(1, kLogin);
        // The map-ready report counts for a logged-in client, so the login has to be confirmed
        // before it is sent.
        EXPECT_FALSE(kServer.WaitFor("zone 1 login Demo").empty());
        send(3, {});
        EXPECT_FALSE(kServer.WaitFor("zone 1 map ready").empty());
        if (bAsked) {
            EXPECT_EQ(kServer.WaitFor("zone 1 sight"), "zone 1 sight 50 players 150 mobs");
            EXPECT_FALSE(kServer.WaitFor("sent 1 7 7 ").empty()) << "the player list";
            EXPECT_FALSE(kServer.WaitFor("sent 1 7 9 ").empty()) << "the mob list";
        } else {
            // There is no line to wait for in this case, so the output is collected for a while
            // and then searched.
            kServer.Drain(300);
            EXPECT_TRUE(kServer.Take("zone 1 sight").empty());
        }
    }
}

// The side inventories ask for their pages at every map entry: the zone role answers each
// with an empty page (12/33 result 4161 with no records, 12/45 with none) unless its
// scenario answers that request itself, and then only the scenario does.
TEST(NetLoopback, SideInventoryPagesAreAnsweredEmptyUnlessTheScenarioKeepsGoods) {
    TestDataRoot kData("side_pages_loopback");
    kData.WriteText("goods.txt", "on 12/32 send 12/33 4110010100e9030000010000000000000000000000\n");
    for (const bool bScenario : {false, true}) {
        SCOPED_TRACE(bScenario);
        DevServerProcess kServer;
        std::vector<std::string> kArguments = {"--seed", "5", "--keepalive-ms", "0", "--role", "zone",
                                               "--max-seconds", "60"};
        if (bScenario) {
            kArguments.insert(kArguments.end(), {"--scenario", kData.Real("goods.txt")});
        }
        ASSERT_TRUE(kServer.Start(kArguments));
        NiPointer<Net> spNet = new Net;
        RecordingFrameWork kHandler(spNet);
        ASSERT_NO_FATAL_FAILURE(ConnectSeeded(*spNet, kHandler, kServer));
        // Request 44 is answered by 45 and request 32 by 33. The scenario names just 12/32, so the
        // other answer is the same in both runs.
        for (const std::uint32_t uiCommand : {44u, 32u}) {
            ASSERT_TRUE(SendMessage(*spNet, 12, uiCommand, {0, 0})); // page 0
        }
        spNet->Flush();
        EXPECT_FALSE(kServer.WaitFor("sent 1 12 45 3").empty()) << "an empty compensation page";
        if (bScenario) {
            // Length 23 is the opcode plus the scenario's 21 bytes; the empty page is 7 long,
            // which is how the two 12/33 answers are told apart.
            EXPECT_FALSE(kServer.WaitFor("sent 1 12 33 23").empty()) << "the scenario's page" << kServer.Transcript();
            kServer.Drain(300);
            EXPECT_TRUE(kServer.Take("sent 1 12 33 7").empty()) << "no empty page besides it";
        } else {
            EXPECT_FALSE(kServer.WaitFor("sent 1 12 33 7").empty()) << "an empty charged page";
        }
    }
}

// The network manager's sequences against three server roles at once.
class NetMgrLoopbackTest : public ::testing::Test {
protected:
    // Initialize comes before the connects because the manager has no connections until then. The
    // zone is taken through NextZoneConnection, which moves the current index from 0 to 1.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(m_akServers[i].Start({"--manual", "--max-seconds", "120", "--role",
                                              i == 0   ? "login"
                                              : i == 1 ? "world"
                                                       : "zone"}));
        }
        m_kMgr.Initialize();
        Connect(m_kMgr.GetLogin(), m_akServers[0]);
        Connect(m_kMgr.GetWorld(), m_akServers[1]);
        Connect(m_kMgr.NextZoneConnection("127.0.0.1", m_akServers[2].Port()), m_akServers[2]);
    }
    void Connect(Net* pkNet, DevServerProcess& kServer) {
        pkNet->SetAddress("127.0.0.1");
        pkNet->SetPort(kServer.Port());
        ASSERT_TRUE(pkNet->ConnectStored());
        ASSERT_FALSE(kServer.WaitFor("accept").empty());
        ASSERT_TRUE(kServer.Command("seed last 9"));
        // This handler lives just long enough to apply the seed. A test that wants to see later
        // packets has to bring its own.
        RecordingFrameWork kHandler(pkNet);
        ASSERT_TRUE(PumpUntil(*pkNet, &kHandler, [&] { return !kHandler.kPackets.empty(); }));
    }

    DevServerProcess m_akServers[3];
    NetMgr m_kMgr;
};

TEST_F(NetMgrLoopbackTest, LeaveZoneKeepsTheWorldManager) {
    // Fetched before the call so that the checks below look at the connection that was in use.
    Net* pkZone = m_kMgr.GetZone();
    m_kMgr.LeaveZone();
    // World and zone get the same 3/24 message with payload 01, although the world connection
    // stays open afterwards.
    EXPECT_EQ(m_akServers[1].WaitFor("recv 1 "), "recv 1 3 24 3 01");
    EXPECT_EQ(m_akServers[2].WaitFor("recv 1 "), "recv 1 3 24 3 01");
    EXPECT_FALSE(m_akServers[0].WaitFor("closed 1").empty());
    EXPECT_FALSE(m_akServers[2].WaitFor("closed 1").empty());
    EXPECT_TRUE(m_akServers[0].Take("recv").empty()); // nothing on the login connection
    EXPECT_TRUE(m_kMgr.GetWorld()->IsConnected());
    EXPECT_FALSE(m_kMgr.GetLogin()->IsConnected());
    EXPECT_FALSE(pkZone->IsConnected());
    // A connection the client ends through the manager is not marked closed, unlike one that the
    // peer ended.
    EXPECT_FALSE(pkZone->IsClosed());
}

TEST_F(NetMgrLoopbackTest, DisconnectAllSendsQuitOnAllThree) {
    m_kMgr.DisconnectAll();
    for (DevServerProcess& kServer : m_akServers) {
        // The payload is 00 here and 01 when leaving the zone. The message has to be written out
        // before the close, or the server would see the close alone.
        EXPECT_EQ(kServer.WaitFor("recv 1 "), "recv 1 3 24 3 00");
        EXPECT_FALSE(kServer.WaitFor("closed 1").empty());
    }
    EXPECT_FALSE(m_kMgr.GetLogin()->IsConnected());
    EXPECT_FALSE(m_kMgr.GetWorld()->IsConnected());
    EXPECT_FALSE(m_kMgr.GetZone()->IsConnected());
}

TEST_F(NetMgrLoopbackTest, ZoneRotationLeavesThePreviousConnectionAlone) {
    Net* pkFirst = m_kMgr.GetZone();
    Net* pkSecond = m_kMgr.NextZoneConnection("127.0.0.1", m_akServers[2].Port());
    // SetUp moved the index to 1, so this call makes it 2 and the first connection keeps its own
    // object.
    EXPECT_EQ(m_kMgr.GetZoneIndex(), 2);
    ASSERT_TRUE(pkSecond->ConnectStored());
    EXPECT_FALSE(m_akServers[2].WaitFor("accept").empty());
    EXPECT_TRUE(pkFirst->IsConnected());
    // Names connection 2 directly; the first one keeps the index its own seed gave it.
    ASSERT_TRUE(m_akServers[2].Command("seed 2 0"));
    RecordingFrameWork kHandler(pkSecond);
    ASSERT_TRUE(PumpUntil(*pkSecond, &kHandler, [&] { return !kHandler.kPackets.empty(); }));
    m_kMgr.SendToZone(7, 1, "abcde", 5);
    // Length 7 is two opcode bytes plus "abcde", shown as 61 to 65.
    EXPECT_EQ(m_akServers[2].WaitFor("recv 2 "), "recv 2 7 1 7 6162636465");
    EXPECT_EQ(m_kMgr.SendToWorld(8, 2, "x", 1), 1);
    EXPECT_EQ(m_akServers[1].WaitFor("recv 1 "), "recv 1 8 2 3 78");
}

} // namespace
