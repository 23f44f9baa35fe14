// The second scripted client of the demonstration (ChatPeer.h) on loopback.
//
//   chatpeer --world-port N --data DIR [--account NAME] [--slot N] [--greet-ms N]
//            [--say-ms N] [--trade-ms N] [--store-ms N] [--max-seconds N]
//
// It stops when a connection closes, or after --max-seconds (600 by default).

#include "platform/Socket.h"
#include "tools/chatpeer/ChatPeer.h"
#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevZone.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The steady clock never runs backwards, so a change of the system time cannot upset the deadline
// in main or the peer's timers. Its zero point is arbitrary: only differences between two calls
// mean anything.
long long PeerNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One connection with its own framing, scrambling and output queue. The socket stays null until
// Connect, and main relies on that to tell whether the zone has been dialled yet.
struct PeerLink {
    std::unique_ptr<platform::TcpSocket> socket;
    devserver::FrameReader reader;
    devserver::Unscrambler scrambler;
    bool seeded = false;
    std::vector<std::uint8_t> out;

    bool Connect(std::uint16_t port) {
        std::uint8_t address[4] = {};
        platform::ParseIPv4("127.0.0.1", address);
        socket = platform::MakeTcpSocket();
        return socket->Open() && socket->Connect(address, port, 3000);
    }
    // Scrambled like every body a client sends, then framed.
    void Send(const devserver::DevReply& message) {
        // The body is scrambled before it is framed, so the framing itself goes out plain. Nothing
        // reaches the socket here; the bytes wait in `out` until Flush.
        std::vector<std::uint8_t> body =
            devserver::MakeBody(message.department, message.command, message.payload);
        scrambler.Apply(body);
        devserver::AppendFrame(out, body);
    }
    // True does not mean that everything was sent: when the socket is full the rest stays in `out`
    // for the next round. Only a failed connection gives false.
    bool Flush() {
        while (!out.empty()) {
            std::size_t moved = 0;
            const platform::SocketResult result = socket->Send(out.data(), out.size(), moved);
            if (result == platform::SocketResult::WouldBlock) {
                return true;
            }
            if (result != platform::SocketResult::Done) {
                return false;
            }
            // A send may take just a part. With 100 bytes queued and 60 moved, the last 40 move to
            // the front and are tried again.
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(moved));
        }
        return true;
    }
    // What arrived; false once the connection is gone.
    bool Read(std::vector<devserver::DevReply>& messages) {
        std::uint8_t buffer[16384];
        // Empties the socket first and cuts frames afterwards, so one call handles everything that
        // has arrived. WouldBlock is the normal way out.
        for (;;) {
            std::size_t moved = 0;
            const platform::SocketResult result = socket->Receive(buffer, sizeof(buffer), moved);
            if (result == platform::SocketResult::WouldBlock) {
                break;
            }
            if (result != platform::SocketResult::Done) {
                return false;
            }
            reader.Feed(buffer, moved);
        }
        std::vector<std::uint8_t> body;
        for (;;) {
            // A frame that is still incomplete stays in the reader and is finished by a later
            // call. Bodies too short for an opcode are passed over, while an overlong frame ends
            // the connection.
            const devserver::FrameReader::Status status = reader.Next(body);
            if (status == devserver::FrameReader::Status::NeedMore) {
                return true;
            }
            if (status == devserver::FrameReader::Status::TooLong) {
                return false;
            }
            if (status == devserver::FrameReader::Status::Body && body.size() >= 2) {
                // The opcode comes low byte first, with the department in the bits above the lower
                // ten. Bytes 07 08 give 0x0807, which is department 2, command 7.
                const unsigned opcode = body[0] | body[1] << 8;
                messages.push_back({opcode >> 10, opcode & 0x3FF, {body.begin() + 2, body.end()}});
            }
        }
    }
};

// The whole text must be a number: "12x" and an empty text fail. A number too large for long is
// cut by strtol to the limit of the type, which the range check then refuses. `value` is
// overwritten even on failure, so callers use it only after true.
bool PeerNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int PeerUsage() {
    std::fprintf(stderr, "usage: chatpeer --world-port N --data DIR [--account NAME] [--slot N] "
                         "[--greet-ms N] [--say-ms N] [--social-ms N|-1] [--trade-ms N] [--store-ms N] [--max-seconds N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    chatpeer::PeerOptions options;
    long worldPort = 0;
    long maxSeconds = 600;
    std::string data;
    // Options come in pairs, so a name without a value ends in the usage text. A known name whose
    // number is out of range fails its own condition and falls through to the last else, like an
    // unknown name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return PeerUsage();
        }
        const char* value = argv[++i];
        long number = 0;
        if (arg == "--world-port" && PeerNumber(value, 1, 65535, number)) {
            worldPort = number;
        } else if (arg == "--data") {
            data = value;
        } else if (arg == "--account") {
            options.account = value;
        } else if (arg == "--slot" && PeerNumber(value, 0, 5, number)) {
            options.slot = static_cast<std::uint8_t>(number);
        } else if (arg == "--greet-ms" && PeerNumber(value, 0, 600000, number)) {
            options.greetMs = number;
        } else if (arg == "--say-ms" && PeerNumber(value, 100, 600000, number)) {
            options.sayMs = number;
        } else if (arg == "--social-ms" && PeerNumber(value, -1, 600000, number)) {
            options.socialMs = number;
        } else if (arg == "--trade-ms" && PeerNumber(value, 0, 600000, number)) {
            options.tradeMs = number;
        } else if (arg == "--store-ms" && PeerNumber(value, 0, 600000, number)) {
            options.storeMs = number;
        } else if (arg == "--max-seconds" && PeerNumber(value, 1, 86400, number)) {
            maxSeconds = number;
        } else {
            return PeerUsage();
        }
    }
    // Port 0 cannot be given, as the range starts at 1, so it marks a missing option.
    if (worldPort == 0 || data.empty()) {
        return PeerUsage();
    }
    // The zone object serves only to compute the digests of the data folder. The login object is
    // there because the constructor needs one.
    devserver::DevLogin noAccounts;
    devserver::DevZone digests(noAccounts);
    digests.ComputeDigests(data);
    std::vector<std::array<char, 32>> digestList(digests.Digests().begin(),
                                                 digests.Digests().end());
    chatpeer::ChatPeer peer(options, digestList);

    PeerLink world;
    PeerLink zone;
    if (!world.Connect(static_cast<std::uint16_t>(worldPort))) {
        std::fprintf(stderr, "chatpeer: no world manager on port %ld\n", worldPort);
        return 1;
    }
    const long long endMs = PeerNowMs() + maxSeconds * 1000;
    // Queues each message on the link it names. The bytes leave with the Flush at the end of the
    // round.
    auto send = [&](const std::vector<chatpeer::PeerSend>& sends) {
        for (const chatpeer::PeerSend& one : sends) {
            std::printf("chatpeer: send %s %u/%u\n", one.zone ? "zone" : "world",
                        one.message.department, one.message.command);
            (one.zone ? zone : world).Send(one.message);
        }
    };
    while (PeerNowMs() < endMs) {
        // Built anew each round because the zone joins later. The wait is kept short so that Tick
        // and the deadline get their turn even when nothing arrives.
        std::vector<platform::PollEntry> entries{{world.socket->GetHandle(), true}};
        if (zone.socket) {
            entries.push_back({zone.socket->GetHandle(), true});
        }
        platform::Poll(entries, 50);
        for (PeerLink* link : {&world, &zone}) {
            if (!link->socket) {
                continue;
            }
            std::vector<devserver::DevReply> messages;
            if (!link->Read(messages)) {
                std::printf("chatpeer: the %s connection closed\n",
                            link == &zone ? "zone" : "world");
                return 0;
            }
            for (const devserver::DevReply& message : messages) {
                // The seed is handled here and not passed to the peer. It must be set before the
                // login is queued, since Send scrambles at once. Bytes 34 12 give the seed 0x1234.
                if (message.department == 2 && message.command == 7 &&
                    message.payload.size() >= 2) {
                    link->scrambler.SetSeed(
                        static_cast<std::uint16_t>(message.payload[0] | message.payload[1] << 8));
                    // A later seed on the same link changes the scrambler but does not log in
                    // again.
                    if (!link->seeded) {
                        link->seeded = true;
                        send(link == &world ? peer.OnWorldReady() : peer.OnZoneReady());
                    }
                    continue;
                }
                send(peer.Take(link == &zone, message, PeerNowMs()));
            }
        }
        // Checked after the messages, as one of them may have moved the peer to this step. The
        // socket test keeps it to one attempt, and the zone login waits for the zone's own seed.
        if (peer.GetStep() == chatpeer::ChatPeer::Step::ZoneLogin && !zone.socket) {
            if (!zone.Connect(peer.GetZonePort())) {
                std::fprintf(stderr, "chatpeer: no zone on port %u\n", peer.GetZonePort());
                return 1;
            }
        }
        send(peer.Tick(PeerNowMs()));
        // Comes last, so that answers, logins and timed lines of this round all go out together.
        for (PeerLink* link : {&world, &zone}) {
            if (link->socket && !link->Flush()) {
                return 0;
            }
        }
        // Keeps the log current when the output goes to a file or a pipe, where it would otherwise
        // sit in the buffer.
        std::fflush(stdout);
    }
    return 0;
}
