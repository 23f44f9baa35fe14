/*
 * Replaces the platform's TCP sockets with ones that follow a script in memory. A FakeSocketScope
 * creates the script and installs the factory; each socket made from then on takes its outcomes
 * and incoming bytes from that script and records calls and sent bytes in it. Sockets made under
 * one scope share its queue and counters. They hold a bare pointer to the script, so they must not
 * be used after their scope ends.
 */
#include "tests/app/FakeSocket.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The script of the innermost living scope, or null outside any scope. A socket reads it once, on
// construction, so the scope has to exist first.
FakeSocketScript* g_pkScript = nullptr;

class FakeSocket : public platform::TcpSocket {
public:
    // Each socket keeps the script that was in force when it was made.
    FakeSocket() : m_pkScript(g_pkScript) {}

    bool Open() override {
        ++m_pkScript->opens;
        m_bOpen = true;
        return true;
    }
    bool IsOpen() const override { return m_bOpen; }
    bool Connect(const std::uint8_t*, std::uint16_t, std::uint32_t) override {
        return m_bOpen && m_pkScript->connectSucceeds;
    }
    void Close(std::uint32_t) override {
        // Closing a socket that is not open isn't counted, so closes gives the number of real
        // open-to-closed changes.
        if (m_bOpen) {
            ++m_pkScript->closes;
        }
        m_bOpen = false;
    }
    platform::SocketResult Send(const std::uint8_t* data, std::size_t size,
                                std::size_t& moved) override {
        ++m_pkScript->sendCalls;
        moved = 0;
        if (!m_bOpen) {
            return platform::SocketResult::Failed;
        }
        if (m_pkScript->sendResult != platform::SocketResult::Done) {
            return m_pkScript->sendResult;
        }
        // With a limit of 4, a send of 10 bytes is accepted in part: moved is 4 and the caller has
        // to send the other 6.
        moved = std::min(size, m_pkScript->sendLimit);
        if (moved == 0) {
            return platform::SocketResult::WouldBlock;
        }
        m_pkScript->sent.insert(m_pkScript->sent.end(), data, data + moved);
        return platform::SocketResult::Done;
    }
    platform::SocketResult Receive(std::uint8_t* data, std::size_t size,
                                   std::size_t& moved) override {
        ++m_pkScript->receiveCalls;
        moved = 0;
        if (!m_bOpen) {
            return platform::SocketResult::Failed;
        }
        if (m_pkScript->reads.empty()) {
            return platform::SocketResult::WouldBlock;
        }
        FakeSocketScript::Read& read = m_pkScript->reads.front();
        if (read.result != platform::SocketResult::Done) {
            // The result is copied first because read refers to the queue element that pop_front
            // destroys.
            const platform::SocketResult result = read.result;
            m_pkScript->reads.pop_front();
            return result;
        }
        // A chunk of 10 bytes read 4 at a time arrives as 4, 4 and 2. One call never joins two
        // chunks, so a test controls where the stream is split.
        moved = std::min(size, read.bytes.size());
        std::memcpy(data, read.bytes.data(), moved);
        read.bytes.erase(read.bytes.begin(), read.bytes.begin() + static_cast<long>(moved));
        if (read.bytes.empty()) {
            m_pkScript->reads.pop_front();
        }
        return platform::SocketResult::Done;
    }

private:
    FakeSocketScript* m_pkScript;
    bool m_bOpen = false;
};

std::unique_ptr<platform::TcpSocket> MakeFake() {
    return std::make_unique<FakeSocket>();
}

} // namespace

// Scopes nest: an inner scope's script is in force until it ends, then the outer one's.
FakeSocketScope::FakeSocketScope() : m_pkScript(new FakeSocketScript), m_pkOuter(g_pkScript) {
    g_pkScript = m_pkScript;
    platform::SetTcpSocketFactory(&MakeFake);
}

FakeSocketScope::~FakeSocketScope() {
    g_pkScript = m_pkOuter;
    // Only the end of the outermost scope removes the factory; an inner one leaves it for the
    // script just restored.
    if (!g_pkScript) {
        platform::SetTcpSocketFactory(nullptr);
    }
    delete m_pkScript;
}

FakeSocketScript& FakeSocketScope::Script() {
    return *m_pkScript;
}
