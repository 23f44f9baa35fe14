#pragma once
// A scripted socket for connection tests: receives return queued chunks (or a queued
// outcome), sends are captured and may be limited or refused. Installed through the
// platform socket factory for the lifetime of a FakeSocketScope.

#include "platform/Socket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct FakeSocketScript {
    struct Read {
        platform::SocketResult result = platform::SocketResult::Done;
        std::vector<std::uint8_t> bytes;
    };

    bool connectSucceeds = true;
    std::deque<Read> reads;           // empty: WouldBlock
    std::vector<std::uint8_t> sent;   // every byte the socket accepted
    std::size_t sendLimit = SIZE_MAX; // at most this many bytes per send call
    platform::SocketResult sendResult = platform::SocketResult::Done; // Done = accept
    int opens = 0;
    int closes = 0;
    int sendCalls = 0;
    int receiveCalls = 0;

    void Queue(std::vector<std::uint8_t> bytes) {
        reads.push_back({platform::SocketResult::Done, std::move(bytes)});
    }
    void QueueOutcome(platform::SocketResult result) { reads.push_back({result, {}}); }
};

// The script all fake sockets share while the scope lives.
class FakeSocketScope {
public:
    FakeSocketScope();
    FakeSocketScope(const FakeSocketScope&) = delete;
    FakeSocketScope& operator=(const FakeSocketScope&) = delete;
    ~FakeSocketScope();
    FakeSocketScript& Script();

private:
    FakeSocketScript* m_pkScript;
    FakeSocketScript* m_pkOuter;
};
