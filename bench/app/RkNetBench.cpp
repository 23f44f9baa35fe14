// Messages per second through the connection: framing and scramble on the way out, cutting
// and dispatch on the way in, first in memory (a socket that only copies bytes) and then
// over loopback. Each result carries `vs_memcpy`: its time per byte over the time memcpy
// takes to copy the same bytes (1.0 would be as fast as a copy).

#include "app/RkFrameWork.h"
#include "app/RkNet.h"
#include "bench/BenchBrief.h"
#include "bench/BenchMedian.h"
#include "engine/core/NiPointer.h"
#include "platform/Socket.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Both sides of a comparison send this many messages, and the loops that wait for echoes derive
// their targets from it.
constexpr std::uint32_t kBatch = 64; // messages per iteration

// Seconds memcpy needs for `bytes` bytes, measured in blocks of `block`.
double MemcpySeconds(std::size_t uiBytes, std::size_t uiBlock) {
    std::vector<std::uint8_t> kFrom(uiBlock, 0x5A), kTo(uiBlock);
    const std::size_t uiRounds = std::max<std::size_t>(1, uiBytes / uiBlock);
    const auto kStart = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < uiRounds; ++i) {
        std::memcpy(kTo.data(), kFrom.data(), uiBlock);
        // This and the next line make the compiler treat the copied bytes as used, so it cannot
        // drop the copies.
        benchmark::DoNotOptimize(kTo.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

// A socket that hands every sent byte straight back to the receiving side.
std::deque<std::uint8_t> g_kLoop;

// The bytes wait in the global g_kLoop, not in the object, so all sockets of this class share one
// queue. Only one connection may use it at a time, and what is left over stays after the socket is
// gone.
class LoopSocket : public platform::TcpSocket {
public:
    bool Open() override { return m_bOpen = true; }
    bool IsOpen() const override { return m_bOpen; }
    // The address, port and time limit are ignored; it succeeds exactly when Open has been called
    // and Close has not followed.
    bool Connect(const std::uint8_t*, std::uint16_t, std::uint32_t) override { return m_bOpen; }
    void Close(std::uint32_t) override { m_bOpen = false; }
    // Takes the whole block at once, so the caller never meets a partial send in the in-memory
    // benchmark.
    platform::SocketResult Send(const std::uint8_t* data, std::size_t size,
                                std::size_t& moved) override {
        g_kLoop.insert(g_kLoop.end(), data, data + size);
        moved = size;
        return platform::SocketResult::Done;
    }
    platform::SocketResult Receive(std::uint8_t* data, std::size_t size,
                                   std::size_t& moved) override {
        // Hands over no more than is queued: a request for 4096 bytes with 100 waiting moves 100.
        moved = std::min(size, g_kLoop.size());
        if (moved == 0) {
            // An empty queue is reported as "nothing yet" and not as an end of the connection, so
            // the reader can simply come back later.
            return platform::SocketResult::WouldBlock;
        }
        std::copy_n(g_kLoop.begin(), moved, data);
        g_kLoop.erase(g_kLoop.begin(), g_kLoop.begin() + static_cast<long>(moved));
        return platform::SocketResult::Done;
    }

private:
    bool m_bOpen = false;
};

// A plain function, because its address is handed to SetTcpSocketFactory.
std::unique_ptr<platform::TcpSocket> MakeLoop() {
    return std::make_unique<LoopSocket>();
}

class CountingHandler : public RkFrameWork {
public:
    // Counts each dispatched message. The loopback loops watch uiMessages to learn when a batch
    // has come back, so it must grow by exactly one per call.
    std::int32_t OnPacket(std::uint32_t, std::uint32_t, std::int32_t iLength,
                          const std::uint8_t* pucPayload) override {
        ++uiMessages;
        uiBytes += static_cast<std::uint64_t>(iLength);
        benchmark::DoNotOptimize(pucPayload);
        return iLength;
    }
    std::uint64_t uiMessages = 0;
    std::uint64_t uiBytes = 0;
};

// A message is built from two calls, the opcode and then the payload. Callers make the payload two
// bytes shorter than the body, so a body of 16 is 2 + 14 bytes.
void SendBatch(RkNet& kNet, const std::vector<std::uint8_t>& kPayload) {
    const std::uint8_t aucOpcode[2] = {0x01, 0x1C};
    for (std::uint32_t i = 0; i < kBatch; ++i) {
        kNet.Append(aucOpcode, 2);
        kNet.Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
    }
}

// The bytes counted are message bodies with their opcode, without the length prefix. The memcpy
// reference copies the same total in blocks of one body, and is timed here, after the measured
// loop has ended.
void Report(benchmark::State& state, std::uint64_t uiMessages, std::size_t uiBody,
            double dSeconds) {
    const std::size_t uiBytes = static_cast<std::size_t>(uiMessages) * uiBody;
    state.SetItemsProcessed(static_cast<std::int64_t>(uiMessages));
    state.SetBytesProcessed(static_cast<std::int64_t>(uiBytes));
    const double dCopy = MemcpySeconds(uiBytes, uiBody);
    // Guards the division for the case that the clock shows no time passing during the copies.
    state.counters["vs_memcpy"] = dCopy > 0.0 ? dSeconds / dCopy : 0.0;
}

void BM_FrameScrambleDispatchInMemory(benchmark::State& state) {
    // The factory is set before the connection is created and reset only after the inner block has
    // destroyed it.
    platform::SetTcpSocketFactory(&MakeLoop);
    {
        const std::size_t uiBody = static_cast<std::size_t>(state.range(0));
        // The argument must be at least 2: the subtraction is unsigned and would wrap to a huge
        // size below that.
        const std::vector<std::uint8_t> kPayload(uiBody - 2, 0x42);
        NiPointer<RkNet> spNet = new RkNet;
        // LoopSocket ignores the address and port, so these values only fill the parameters.
        spNet->Connect(127, 0, 0, 1, 1);
        CountingHandler kHandler;
        // The benchmark's own timer cannot be read for the ratio, so the whole loop is timed a
        // second time for Report.
        const auto kStart = std::chrono::steady_clock::now();
        for (auto _ : state) {
            SendBatch(*spNet, kPayload);
            spNet->ProcessPackets(&kHandler, kBatch + 1);
        }
        const double dSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        Report(state, kHandler.uiMessages, uiBody, dSeconds);
        // The queue is global and outlives this run; bytes left in it would reach the connection
        // of the next message size.
        g_kLoop.clear();
    }
    platform::SetTcpSocketFactory(nullptr);
}
BENCHMARK(BM_FrameScrambleDispatchInMemory)->Arg(16)->Arg(256)->Arg(4096);

// Over loopback: the client's messages go to an accepted socket, which sends the same
// framed bytes back to be cut and dispatched by the client.
void BM_FrameScrambleDispatchLoopback(benchmark::State& state) {
    const std::size_t uiBody = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> kPayload(uiBody - 2, 0x42);
    platform::TcpListener kListener;
    // Port 0 lets the system pick a free port, which GetPort then supplies for the connect below.
    if (!kListener.Listen(0)) {
        state.SkipWithError("no loopback listener");
        return;
    }
    NiPointer<RkNet> spNet = new RkNet;
    if (!spNet->Connect(127, 0, 0, 1, kListener.GetPort())) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::unique_ptr<platform::TcpSocket> pkPeer;
    // Accept may come back with nothing, so it is asked up to 1000 times, without a pause between
    // the tries.
    for (int i = 0; i < 1000 && !pkPeer; ++i) {
        pkPeer = kListener.Accept();
    }
    if (!pkPeer) {
        state.SkipWithError("no accepted connection");
        return;
    }
    CountingHandler kHandler;
    std::vector<std::uint8_t> kEcho(1 << 20);
    std::size_t uiEchoed = 0;
    const auto kStart = std::chrono::steady_clock::now();
    // One echo step: what the peer received goes straight back; the client flushes and
    // dispatches what has come back.
    auto Echo = [&](std::chrono::steady_clock::time_point kDeadline) {
        // Pushes out what the client still holds first, so that the peer has something to receive.
        spNet->Flush();
        std::size_t uiMoved = 0;
        // With nothing received the step skips the echo and goes on to dispatch what came back
        // earlier.
        if (pkPeer->Receive(kEcho.data(), kEcho.size(), uiMoved) == platform::SocketResult::Done) {
            std::size_t uiSent = 0;
            while (uiSent < uiMoved && std::chrono::steady_clock::now() < kDeadline) {
                std::size_t uiNow = 0;
                pkPeer->Send(kEcho.data() + uiSent, uiMoved - uiSent, uiNow);
                uiSent += uiNow;
                // The peer can send no more for now. The client has to read here to make room; if
                // it did not, both ends could sit with full buffers, each waiting for the other.
                if (uiNow == 0) {
                    spNet->ProcessPackets(&kHandler, kBatch + 1);
                }
            }
            uiEchoed += uiMoved;
        }
        spNet->ProcessPackets(&kHandler, kBatch + 1);
    };
    const std::uint8_t aucOpcode[2] = {0x01, 0x1C};
    for (auto _ : state) {
        // The handler's count runs on over all iterations, so the target is relative: 64 for the
        // first batch, 128 for the second.
        const std::uint64_t uiTarget = kHandler.uiMessages + kBatch;
        // Each iteration gets its own five seconds, shared by sending the batch and waiting for
        // its echo.
        const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            // Keep the client's held bytes small so no message is dropped for want of room.
            while (spNet->GetSocket().GetHeldLength() > 8192 &&
                   std::chrono::steady_clock::now() < kDeadline) {
                Echo(kDeadline);
            }
            spNet->Append(aucOpcode, 2);
            spNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
        }
        // Bounded by the deadline: a stalled loopback ends the benchmark with an error.
        while (kHandler.uiMessages < uiTarget && std::chrono::steady_clock::now() < kDeadline) {
            Echo(kDeadline);
        }
        // The loop above ends on the count or on the deadline, so the count is looked at again. A
        // batch completed by the last echo step still passes even if the time has just run out.
        if (kHandler.uiMessages < uiTarget) {
            state.SkipWithError("loopback stalled");
            break;
        }
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    benchmark::DoNotOptimize(uiEchoed);
    Report(state, kHandler.uiMessages, uiBody, dSeconds);
}
BENCHMARK(BM_FrameScrambleDispatchLoopback)->Arg(16)->Arg(256)->Arg(4096);

// A plain client for the echo peer: the same framed sizes sent one message at a time,
// unsent bytes held in order, received bytes only counted.
class PlainEchoClient {
public:
    // Takes ownership of the socket, which must already be connected.
    explicit PlainEchoClient(std::unique_ptr<platform::TcpSocket> pkSocket)
        : m_pkSocket(std::move(pkSocket)) {}
    // New bytes go behind those still held, so the order on the wire is kept even when an earlier
    // send was partial.
    void Send(const std::vector<std::uint8_t>& kFrame) {
        m_kHeld.insert(m_kHeld.end(), kFrame.begin(), kFrame.end());
        Flush();
    }
    // Makes a single attempt. With 100 bytes held and 60 taken, the last 40 stay at the front for
    // the next call; if the send does not succeed, everything stays.
    void Flush() {
        std::size_t uiMoved = 0;
        if (!m_kHeld.empty() && m_pkSocket->Send(m_kHeld.data(), m_kHeld.size(), uiMoved) ==
                                    platform::SocketResult::Done) {
            m_kHeld.erase(m_kHeld.begin(), m_kHeld.begin() + static_cast<long>(uiMoved));
        }
    }
    // Reads until the socket has no more to give, so one call may take in many blocks. This is
    // what frees room for the peer's sends.
    void Drain() {
        std::size_t uiMoved = 0;
        while (m_pkSocket->Receive(m_kIn.data(), m_kIn.size(), uiMoved) ==
               platform::SocketResult::Done) {
            m_uiReceived += uiMoved;
        }
    }
    std::size_t GetHeld() const { return m_kHeld.size(); }
    std::uint64_t GetReceived() const { return m_uiReceived; }

private:
    std::unique_ptr<platform::TcpSocket> m_pkSocket;
    std::vector<std::uint8_t> m_kHeld;
    // Built with parentheses on purpose: a brace list would be read as the elements of the vector
    // and not as its size.
    std::vector<std::uint8_t> m_kIn = std::vector<std::uint8_t>(32768);
    std::uint64_t m_uiReceived = 0;
};

// One connection over loopback: the listener and the accepted end, which echoes.
struct LoopbackEchoPair {
    platform::TcpListener m_kListener;
    std::unique_ptr<platform::TcpSocket> m_pkPeer;
    std::vector<std::uint8_t> m_kEcho = std::vector<std::uint8_t>(1 << 20);

    // Accepts the connection the caller has just made; false when none came.
    bool Accept() {
        // Stops at the first accepted socket. A second call on the same pair keeps the peer it
        // already has.
        for (int i = 0; i < 1000 && !m_pkPeer; ++i) {
            m_pkPeer = m_kListener.Accept();
        }
        return m_pkPeer != nullptr;
    }
    // What the peer received goes straight back, the client draining meanwhile.
    template <class Drain> void Echo(Drain drain, std::chrono::steady_clock::time_point kEnd) {
        std::size_t uiMoved = 0;
        // Nothing to echo is no error; the batch loops call again until their target or deadline
        // is reached.
        if (m_pkPeer->Receive(m_kEcho.data(), m_kEcho.size(), uiMoved) !=
            platform::SocketResult::Done) {
            return;
        }
        // A pass that reaches the deadline leaves the rest of the block unsent, and the batch then
        // misses its target and is reported as stalled.
        for (std::size_t uiSent = 0; uiSent < uiMoved && std::chrono::steady_clock::now() < kEnd;) {
            std::size_t uiNow = 0;
            m_pkPeer->Send(m_kEcho.data() + uiSent, uiMoved - uiSent, uiNow);
            uiSent += uiNow;
            // The drain is passed in because the two clients read differently: one dispatches
            // messages, the other only counts bytes.
            if (uiNow == 0) {
                drain();
            }
        }
    }
};

// The connection and a plain TCP echo client measured in turn in every iteration, each
// sending a batch of messages that the peer echoes back: the connection's time per batch
// over the plain client's (medians); for 4 KB messages it must stay within twice.
void BM_LoopbackAgainstPlainEcho(benchmark::State& state) {
    const std::size_t uiBody = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> kPayload(uiBody - 2, 0x42);
    const std::uint8_t aucOpcode[2] = {0x01, 0x1C};
    // Each client has its own listener, peer and echo buffer, so a backlog on one connection
    // cannot slow the other.
    LoopbackEchoPair kFramed;
    LoopbackEchoPair kPlain;
    if (!kFramed.m_kListener.Listen(0) || !kPlain.m_kListener.Listen(0)) {
        state.SkipWithError("no loopback listener");
        return;
    }
    NiPointer<RkNet> spNet = new RkNet;
    std::unique_ptr<platform::TcpSocket> pkPlainSocket = platform::MakeTcpSocket();
    const std::uint8_t aucLoopback[4] = {127, 0, 0, 1};
    // The order within the condition counts: on each side the connect must come before the Accept
    // that picks it up.
    if (!spNet->Connect(127, 0, 0, 1, kFramed.m_kListener.GetPort()) || !kFramed.Accept() ||
        !pkPlainSocket->Open() ||
        !pkPlainSocket->Connect(aucLoopback, kPlain.m_kListener.GetPort(), 5000) ||
        !kPlain.Accept()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    PlainEchoClient kClient(std::move(pkPlainSocket));
    // The plain client's frames: the same length prefix the connection writes.
    std::vector<std::uint8_t> kFrame;
    // A body of 16 gets the single byte 16. Larger ones get a zero and then the size in two bytes,
    // low byte first: 256 gives 0, 0x00, 0x01 and 4096 gives 0, 0x00, 0x10. The frames are thus
    // 17, 259 and 4099 bytes long, and a size must fit in 16 bits.
    if (uiBody < 256) {
        kFrame.push_back(static_cast<std::uint8_t>(uiBody));
    } else {
        kFrame = {0, static_cast<std::uint8_t>(uiBody & 0xFF),
                  static_cast<std::uint8_t>(uiBody >> 8)};
    }
    // The body is plain filler without an opcode, as nobody parses it on this side.
    kFrame.resize(kFrame.size() + uiBody, 0x42);

    CountingHandler kHandler;
    // Sends one batch and waits until as many messages have been dispatched; false when the time
    // ran out first. Echoing starts during the sending whenever more than 8192 bytes are held.
    auto framedBatch = [&](std::chrono::steady_clock::time_point kEnd) {
        const std::uint64_t uiTarget = kHandler.uiMessages + kBatch;
        auto drain = [&] { spNet->ProcessPackets(&kHandler, kBatch + 1); };
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            while (spNet->GetSocket().GetHeldLength() > 8192 &&
                   std::chrono::steady_clock::now() < kEnd) {
                spNet->Flush();
                kFramed.Echo(drain, kEnd);
                drain();
            }
            spNet->Append(aucOpcode, 2);
            spNet->Send(kPayload.data(), static_cast<std::uint32_t>(kPayload.size()));
        }
        while (kHandler.uiMessages < uiTarget && std::chrono::steady_clock::now() < kEnd) {
            spNet->Flush();
            kFramed.Echo(drain, kEnd);
            drain();
        }
        return kHandler.uiMessages >= uiTarget;
    };
    // Follows the same steps as framedBatch so that the two times compare, but its target is in
    // bytes, since this client knows no messages: 64 frames of 17 bytes make 1088.
    auto plainBatch = [&](std::chrono::steady_clock::time_point kEnd) {
        const std::uint64_t uiTarget = kClient.GetReceived() + kBatch * kFrame.size();
        auto drain = [&] { kClient.Drain(); };
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            while (kClient.GetHeld() > 8192 && std::chrono::steady_clock::now() < kEnd) {
                kClient.Flush();
                kPlain.Echo(drain, kEnd);
                drain();
            }
            kClient.Send(kFrame);
        }
        while (kClient.GetReceived() < uiTarget && std::chrono::steady_clock::now() < kEnd) {
            kClient.Flush();
            kPlain.Echo(drain, kEnd);
            drain();
        }
        return kClient.GetReceived() >= uiTarget;
    };
    // The time is stored for a failed batch as well, so callers must check the result before they
    // use the list.
    auto timed = [](auto& batch, std::vector<double>& times) {
        const auto kStart = std::chrono::steady_clock::now();
        const bool done = batch(kStart + std::chrono::seconds(5));
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count());
        return done;
    };
    std::vector<double> kFramedTimes;
    std::vector<double> kPlainTimes;
    // One batch of each runs as a warm-up; its times are thrown away below.
    if (!timed(framedBatch, kFramedTimes) || !timed(plainBatch, kPlainTimes)) {
        state.SkipWithError("loopback stalled");
        return;
    }
    kFramedTimes.clear();
    kPlainTimes.clear();
    for (auto _ : state) {
        // Both run within the same iteration, so a change in the machine's load tends to touch
        // both sides of the ratio.
        if (!timed(framedBatch, kFramedTimes) || !timed(plainBatch, kPlainTimes)) {
            state.SkipWithError("loopback stalled");
            return;
        }
        // Only the connection's time is reported as the iteration time; the plain client's shows
        // in the counters.
        state.SetIterationTime(kFramedTimes.back());
    }
    const double dFramed = BenchMedian(kFramedTimes);
    const double dPlain = BenchMedian(kPlainTimes);
    const double dRatio = dPlain > 0.0 ? dFramed / dPlain : 0.0;
    // Counts bodies only, in millions of bytes: 64 messages of 4096 give 262144 bytes, or about
    // 0.26 MB. The prefixes are left out for both clients.
    const double dMB = static_cast<double>(kBatch * uiBody) / 1e6;
    state.counters["framed_MB_s"] = dMB / dFramed;
    state.counters["plain_MB_s"] = dMB / dPlain;
    state.counters["x_plain"] = dRatio;
    std::printf("loopback, %zu-byte messages: connection %.1f MB/s, plain echo %.1f MB/s, "
                "x%.2f (medians)\n",
                uiBody, dMB / dFramed, dMB / dPlain, dRatio);
    // The limit applies to the large size alone; for smaller messages the ratio is only reported.
    // Raising the error after the loop marks the finished run as failed.
    if (uiBody >= 4096 && dRatio > 2.0) {
        state.SkipWithError("more than twice the plain echo's time for 4 KB messages");
    }
}
BENCHMARK(BM_LoopbackAgainstPlainEcho)
    ->Arg(16)
    ->Arg(256)
    ->Arg(4096)
    ->UseManualTime()
    ->Iterations(BenchAmount(200, 2));

// Copies one batch of bodies per iteration, so its item and byte rates can be set beside those of
// the message benchmarks at the same sizes.
void BM_Memcpy(benchmark::State& state) {
    const std::size_t uiBody = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> kFrom(uiBody, 0x5A), kTo(uiBody);
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kBatch; ++i) {
            std::memcpy(kTo.data(), kFrom.data(), uiBody);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBatch * uiBody));
}
BENCHMARK(BM_Memcpy)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
