// The connection against a scripted socket: exact bytes on the wire, the receive table,
// and the failure paths that a real peer cannot produce on demand.

#include "app/Net.h"
#include "tests/app/FakeSocket.h"
#include "tests/app/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

using RkSocketBytes = std::vector<std::uint8_t>;

// Counts the disconnect notices and records whether the connection still counted as up while the
// notice ran.
class SocketCountingNet : public RkNet {
public:
    void OnDisconnect() override {
        ++iDisconnects;
        bConnectedDuringCall = IsConnected();
    }
    int iDisconnects = 0;
    bool bConnectedDuringCall = false;
};

class RkSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spNet = new SocketCountingNet;
        ASSERT_TRUE(m_spNet->Connect(127, 0, 0, 1, 9000));
    }
    FakeSocketScript& Script() { return m_kScope.Script(); }

    // Declared first, so it exists before SetUp connects and is destroyed last, after the
    // connection has let go of its fake socket.
    FakeSocketScope m_kScope;
    NiPointer<SocketCountingNet> m_spNet;
    RecordingFrameWork m_kHandler;
};

TEST_F(RkSocketTest, PrefixesFollowTheBodyLength) {
    struct Case {
        std::uint32_t uiBody;
        RkSocketBytes kPrefix;
    };
    // Bodies of up to 255 bytes get one length byte. Longer ones get a zero followed by the length
    // in two bytes, low byte first: 256 is 00 00 01, and the largest body, 0x7FFD or 32765, is 00
    // FD 7F.
    const Case cases[] = {
        {2, {0x02}}, {255, {0xFF}}, {256, {0x00, 0x00, 0x01}}, {kRkNetMaxBody, {0x00, 0xFD, 0x7F}}};
    for (const Case& kCase : cases) {
        Script().sent.clear();
        // Puts the scramble index back to 0, since it would otherwise run on from the previous
        // case.
        m_spNet->SetCipherSeed(0);
        // The body length includes the two opcode bytes, so the payload is two shorter.
        RkSocketBytes kPayload(kCase.uiBody - 2, 0x5A);
        ASSERT_TRUE(SendMessage(*m_spNet, 1, 2, kPayload));
        ASSERT_EQ(Script().sent.size(), kCase.kPrefix.size() + kCase.uiBody);
        EXPECT_EQ(
            RkSocketBytes(Script().sent.begin(), Script().sent.begin() + kCase.kPrefix.size()),
            kCase.kPrefix)
            << kCase.uiBody;
        // Only the body is scrambled; the prefix was compared above as plain bytes.
        RkSocketBytes kPlain = Body(1, 2, kPayload);
        EXPECT_EQ(RkSocketBytes(Script().sent.begin() + kCase.kPrefix.size(), Script().sent.end()),
                  ScrambledAt(0, kPlain));
    }
}

TEST_F(RkSocketTest, OpcodeAloneSendsATwoByteBodyAndNothingSendsNothing) {
    ASSERT_TRUE(SendMessage(*m_spNet, 2, 5));
    // The opcode is department * 1024 + command, sent low byte first: 2 * 1024 + 5 is 0x0805,
    // hence 05 08 before scrambling.
    EXPECT_EQ(Script().sent, (RkSocketBytes{0x02, ScrambledAt(0, {0x05, 0x08})[0],
                                            ScrambledAt(0, {0x05, 0x08})[1]}));
    // Nothing has been appended since the last message, so there is no body to send and the count
    // stays at 3.
    EXPECT_FALSE(m_spNet->Send(nullptr, 0));
    EXPECT_EQ(Script().sent.size(), 3u);
}

TEST_F(RkSocketTest, ScrambleIndexStartsAtSeedWrapsAndRunsOnAcrossMessagesAndReconnects) {
    // The seed is reduced modulo 499: 899 - 499 leaves 400.
    m_spNet->SetCipherSeed(499 + 400); // index 400
    EXPECT_EQ(m_spNet->GetSocket().GetScrambleIndex(), 400);
    RkSocketBytes kPayload(598);
    for (std::size_t i = 0; i < kPayload.size(); ++i) {
        kPayload[i] = static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_TRUE(SendMessage(*m_spNet, 3, 4, kPayload)); // 600 bytes: 400..498, 0..500
    // Skips three prefix bytes, as a 600-byte body needs the long form; the short messages below
    // skip one.
    EXPECT_EQ(RkSocketBytes(Script().sent.begin() + 3, Script().sent.end()),
              ScrambledAt(400, Body(3, 4, kPayload)));
    // 400 + 600 = 1000, and 1000 % 499 is 2: two full rounds are complete and the next message
    // begins at index 2.
    EXPECT_EQ(m_spNet->GetSocket().GetScrambleIndex(), (400 + 600) % 499);

    Script().sent.clear();
    ASSERT_TRUE(SendMessage(*m_spNet, 3, 5));
    EXPECT_EQ(RkSocketBytes(Script().sent.begin() + 1, Script().sent.end()),
              ScrambledAt((400 + 600) % 499, Body(3, 5)));

    // A new connection on the same object goes on from the same index until its seed.
    m_spNet->Disconnect();
    ASSERT_TRUE(m_spNet->Connect(127, 0, 0, 1, 9000));
    Script().sent.clear();
    ASSERT_TRUE(SendMessage(*m_spNet, 3, 6));
    // The short message before the reconnect used two more positions, so this one begins at 1002 %
    // 499 = 4.
    EXPECT_EQ(RkSocketBytes(Script().sent.begin() + 1, Script().sent.end()),
              ScrambledAt((400 + 602) % 499, Body(3, 6)));
}

// Incoming bodies are read as they arrive, with no unscrambling, so the scripts in these tests
// hold plain opcodes.
TEST_F(RkSocketTest, ReceiveTableWaitsForWholeFrames) {
    struct Case {
        const char* pcName;
        RkSocketBytes kBytes;
        std::size_t uiDispatched;
    };
    // Only the first frame has both its full length and a complete opcode. The second has a long
    // prefix announcing 5 bytes and no body, the third a body too short for an opcode, the fourth
    // one byte less than announced.
    const Case cases[] = {
        {"02 xx yy", {0x02, 0x04, 0x08}, 1},
        {"00 05 00 waits", {0x00, 0x05, 0x00}, 0},
        {"01 xx waits", {0x01, 0x04}, 0},
        {"03 xx yy waits", {0x03, 0x04, 0x08}, 0},
    };
    for (const Case& kCase : cases) {
        // Each case gets its own script and connection, so bytes left over from one case cannot
        // complete a frame in the next.
        FakeSocketScope kScope;
        NiPointer<RkNet> spNet = new RkNet;
        ASSERT_TRUE(spNet->Connect(127, 0, 0, 1, 1));
        RecordingFrameWork kHandler;
        kScope.Script().Queue(kCase.kBytes);
        spNet->ProcessPackets(&kHandler, 100);
        EXPECT_EQ(kHandler.kPackets.size(), kCase.uiDispatched) << kCase.pcName;
        // An incomplete frame is no error: the connection stays up.
        EXPECT_TRUE(spNet->IsConnected()) << kCase.pcName;
    }
}

TEST_F(RkSocketTest, LongFrameCompletesWhenTheRestArrives) {
    Script().Queue({0x00, 0x05, 0x00});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_TRUE(m_kHandler.kPackets.empty());
    // Brings the five body bytes still missing and, in the same chunk, a whole second frame with
    // opcode 0x0819, command 25. Both must come out of one call.
    Script().Queue({0x04, 0x08, 0xAA, 0xBB, 0xCC, 0x02, 0x19, 0x08});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    ASSERT_EQ(m_kHandler.kPackets.size(), 2u);
    EXPECT_EQ(m_kHandler.kPackets[0].uiDepartment, 2u);
    EXPECT_EQ(m_kHandler.kPackets[0].uiCommand, 4u);
    EXPECT_EQ(m_kHandler.kPackets[0].kPayload, (RkSocketBytes{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(m_kHandler.kPackets[1].uiCommand, 25u);
}

TEST_F(RkSocketTest, ZeroLengthAndOneByteFramesAreConsumedWithoutDispatch) {
    // A long prefix with length 0, a one-byte body, then a normal message. The first two cannot
    // hold an opcode, but must be skipped by their exact lengths or the third would be read from
    // the wrong place.
    Script().Queue({0x00, 0x00, 0x00, 0x01, 0x77, 0x02, 0x04, 0x08});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    ASSERT_EQ(m_kHandler.kPackets.size(), 1u);
    EXPECT_EQ(m_kHandler.kPackets[0].uiCommand, 4u);
    // Nothing stays in the receive buffer, so the skipped frames were really removed.
    EXPECT_EQ(m_spNet->GetSocket().GetFilledLength(), 0);
    EXPECT_TRUE(m_spNet->IsConnected());
}

TEST_F(RkSocketTest, EachReadAttemptCountsAgainstTheLimit) {
    for (int i = 0; i < 5; ++i) {
        Script().Queue({0x02, 0x04, 0x08});
    }
    // Each queued chunk takes one read, so a limit of 3 delivers three of the five messages and
    // leaves two for later calls.
    m_spNet->ProcessPackets(&m_kHandler, 3);
    EXPECT_EQ(m_kHandler.kPackets.size(), 3u);
    EXPECT_EQ(Script().receiveCalls, 3);
    m_spNet->PauseReceive();
    // While paused, the call delivers nothing and the two waiting messages are kept for after the
    // resume.
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_EQ(m_kHandler.kPackets.size(), 3u);
    m_spNet->ResumeReceive();
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_EQ(m_kHandler.kPackets.size(), 5u);
}

TEST_F(RkSocketTest, OversizedIncomingFrameEndsTheConnectionOnce) {
    // After one good message comes the length 0x7FFE, or 32766, one more than the largest body.
    // The length alone decides: only two bytes of that body are present.
    Script().Queue({0x02, 0x04, 0x08, 0x00, 0xFE, 0x7F, 0x01, 0x02});
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_EQ(m_kHandler.kPackets.size(), 1u); // the whole message before it still arrives
    EXPECT_EQ(m_spNet->iDisconnects, 1);
    // The notice is given before the connection is taken down.
    EXPECT_TRUE(m_spNet->bConnectedDuringCall);
    EXPECT_TRUE(m_spNet->IsClosed());
    EXPECT_FALSE(m_spNet->IsConnected());
    // A closed connection is not processed again, so no second notice follows.
    m_spNet->ProcessPackets(&m_kHandler, 100);
    EXPECT_EQ(m_spNet->iDisconnects, 1);
}

TEST_F(RkSocketTest, PeerCloseAfterBufferedMessagesDeliversThemFirst) {
    // Two messages in a single chunk, followed by the peer's close. Both have to be delivered
    // before the close takes effect.
    Script().Queue({0x02, 0x04, 0x08, 0x02, 0x05, 0x08});
    Script().QueueOutcome(platform::SocketResult::Closed);
    Script().Queue({0x02, 0x06, 0x08}); // never read
    m_spNet->ProcessPackets(&m_kHandler, 100);
    ASSERT_EQ(m_kHandler.kPackets.size(), 2u);
    EXPECT_EQ(m_spNet->iDisconnects, 1);
    EXPECT_TRUE(m_spNet->IsClosed());
    m_spNet->Disconnect(); // clears the closed flag
    EXPECT_FALSE(m_spNet->IsClosed());
}

TEST_F(RkSocketTest, PartialSendKeepsTheUnsentRestInOrder) {
    m_spNet->SetCipherSeed(10);
    // The socket takes only 5 of the first message's 43 bytes, which are 1 prefix and 42 body
    // bytes, so 38 stay held.
    Script().sendLimit = 5;
    RkSocketBytes kPayload(40, 0x11);
    ASSERT_TRUE(SendMessage(*m_spNet, 4, 1, kPayload));
    EXPECT_EQ(Script().sent.size(), 5u);
    EXPECT_EQ(m_spNet->GetSocket().GetHeldLength(), 1u + 42u - 5u);
    ASSERT_TRUE(SendMessage(*m_spNet, 4, 2));
    Script().sendLimit = SIZE_MAX;
    EXPECT_TRUE(m_spNet->Flush());
    EXPECT_EQ(m_spNet->GetSocket().GetHeldLength(), 0u);
    RkSocketBytes kExpected = {42};
    const RkSocketBytes kFirst = ScrambledAt(10, Body(4, 1, kPayload));
    kExpected.insert(kExpected.end(), kFirst.begin(), kFirst.end());
    kExpected.push_back(2);
    // The first body used 42 positions from index 10, so the second begins at 52. Held bytes were
    // scrambled when queued and are not scrambled again when flushed.
    const RkSocketBytes kSecond = ScrambledAt(52, Body(4, 2));
    kExpected.insert(kExpected.end(), kSecond.begin(), kSecond.end());
    EXPECT_EQ(Script().sent, kExpected);
}

TEST_F(RkSocketTest, AFullSocketKeepsBytesWithoutEndingTheConnection) {
    Script().sendResult = platform::SocketResult::WouldBlock;
    ASSERT_TRUE(SendMessage(*m_spNet, 4, 1, RkSocketBytes(100)));
    // A socket that takes nothing for now is no failure, so the flush succeeds although all bytes
    // are still held.
    EXPECT_TRUE(m_spNet->Flush());
    EXPECT_TRUE(m_spNet->IsConnected());
    // 100 payload bytes, 2 for the opcode and 1 for the prefix.
    EXPECT_EQ(m_spNet->GetSocket().GetHeldLength(), 103u);
    // With no room for another message it is dropped whole; what is held stays intact.
    const std::uint16_t usIndex = m_spNet->GetSocket().GetScrambleIndex();
    for (int i = 0; i < 400; ++i) {
        SendMessage(*m_spNet, 4, 1, RkSocketBytes(100));
    }
    EXPECT_LE(m_spNet->GetSocket().GetHeldLength(), kRkNetBufferSize);
    // A multiple of 103 shows that no message was stored in part.
    EXPECT_EQ(m_spNet->GetSocket().GetHeldLength() % 103u, 0u);
    EXPECT_FALSE(SendMessage(*m_spNet, 4, 1, RkSocketBytes(100)));
    // Only accepted messages move the index, by 102 each. The - 1 leaves out the first message,
    // sent before usIndex was read. If dropped messages moved it as well, later bodies would be
    // scrambled from the wrong position.
    EXPECT_EQ(m_spNet->GetSocket().GetScrambleIndex(),
              (usIndex + 102u * (m_spNet->GetSocket().GetHeldLength() / 103u - 1)) % 499u);
}

TEST_F(RkSocketTest, FlushFailureEndsTheConnection) {
    Script().sendResult = platform::SocketResult::Failed;
    SendMessage(*m_spNet, 4, 1);
    EXPECT_FALSE(m_spNet->Flush());
    EXPECT_TRUE(m_spNet->IsClosed());
    EXPECT_FALSE(m_spNet->IsConnected());
    // A failed flush closes the connection without calling OnDisconnect, unlike the failures met
    // while receiving.
    EXPECT_EQ(m_spNet->iDisconnects, 0);
    // Not connected now: sends do nothing, a flush reports nothing wrong.
    EXPECT_FALSE(SendMessage(*m_spNet, 4, 1));
    EXPECT_TRUE(m_spNet->Flush());
}

TEST_F(RkSocketTest, SendDisabledAppendsSendsAndFlushesNothing) {
    m_spNet->SetSendEnabled(false);
    EXPECT_FALSE(SendMessage(*m_spNet, 4, 1, RkSocketBytes(3)));
    // The append itself is refused, so nothing is left over that could go out once sending is
    // enabled again.
    EXPECT_EQ(m_spNet->GetAssemblyLength(), 0u);
    // Any contact with the socket would now fail, so the successful flush below shows that it was
    // not tried.
    Script().sendResult = platform::SocketResult::Failed;
    EXPECT_TRUE(m_spNet->Flush());
    EXPECT_TRUE(m_spNet->IsConnected());
    EXPECT_TRUE(Script().sent.empty());
    EXPECT_EQ(Script().sendCalls, 0);
}

TEST_F(RkSocketTest, OversizedOutgoingBodiesAreDroppedWhole) {
    // Together with the two opcode bytes this is one byte above the largest body.
    RkSocketBytes kPayload(kRkNetMaxBody - 2 + 1);
    EXPECT_FALSE(SendMessage(*m_spNet, 4, 1, kPayload));
    EXPECT_TRUE(Script().sent.empty());
    // The dropped message must not use up scramble positions, or the next one would start at the
    // wrong index.
    EXPECT_EQ(m_spNet->GetSocket().GetScrambleIndex(), 0);
    // The next message is whole and unaffected.
    EXPECT_TRUE(SendMessage(*m_spNet, 4, 2));
    EXPECT_EQ(Script().sent.size(), 3u);
    // The socket applies the same limit itself, independently of the assembly step above it.
    EXPECT_FALSE(m_spNet->GetSocket().SendMessage(kPayload.data(), kRkNetMaxBody + 1));
}

TEST_F(RkSocketTest, FailedConnectClosesItsSocketAndStoredAddressesMustBeDotted) {
    FakeSocketScope kScope;
    kScope.Script().connectSucceeds = false;
    NiPointer<RkNet> spNet = new RkNet;
    EXPECT_FALSE(spNet->Connect(127, 0, 0, 1, 1));
    // The socket opened for the failed attempt is closed again at once.
    EXPECT_EQ(kScope.Script().closes, 1);
    // Ports end at 65535.
    EXPECT_FALSE(spNet->Connect(127, 0, 0, 1, 70000));
    // The fake would now accept a connection, so the refusals below come from the address text
    // alone: too few or too many parts, a part above 255, a host name, a trailing blank.
    kScope.Script().connectSucceeds = true;
    for (const char* pcBad : {"", "localhost", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 "}) {
        spNet->SetAddress(pcBad);
        spNet->SetPort(1);
        EXPECT_FALSE(spNet->ConnectStored()) << pcBad;
    }
    spNet->SetAddress("10.0.0.1234567890123456789012345678"); // cut to 31 characters
    EXPECT_EQ(std::string(spNet->GetAddress()).size(), 31u);
    spNet->SetAddress("127.0.0.1");
    EXPECT_TRUE(spNet->ConnectStored());
    EXPECT_TRUE(spNet->ConnectStored()); // connected: true at once
}

TEST_F(RkSocketTest, AppendBeyondTheLargestBodyDropsTheWholeMessage) {
    RkSocketBytes kChunk(20000, 0x33);
    const RkSocketBytes kOpcode = Body(5, 5);
    EXPECT_TRUE(m_spNet->Append(kOpcode.data(), 2));
    EXPECT_TRUE(m_spNet->Append(kChunk.data(), 20000));
    // 2 + 20000 bytes fit, but another 20000 would make 40002, above 32765. The start of the
    // message is discarded as well, so the Send below has nothing to send.
    EXPECT_FALSE(m_spNet->Append(kChunk.data(), 20000));
    EXPECT_FALSE(m_spNet->Send(nullptr, 0));
    EXPECT_TRUE(Script().sent.empty());
    // The next message begins with an empty assembly: one prefix byte and two opcode bytes.
    EXPECT_TRUE(SendMessage(*m_spNet, 5, 6));
    EXPECT_EQ(Script().sent.size(), 3u);
}

TEST(RkSocketStartup, StartsOnceAndCleansUpOnce) {
    EXPECT_TRUE(StartupWinsock());
    EXPECT_TRUE(IsWinsockStarted());
    CleanupWinsock();
    EXPECT_FALSE(IsWinsockStarted());
    CleanupWinsock(); // unmatched: nothing happens
    EXPECT_FALSE(IsWinsockStarted());
}

} // namespace
