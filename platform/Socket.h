#pragma once
// TCP sockets for the game's connections and the development server: non-blocking IPv4
// stream sockets with the options the connections expect, an orderly close with a bounded
// wait, a loopback listener and a poll over several handles. Addresses are always four
// numbers: host names are never resolved.
//
// The connection code reaches sockets only through `TcpSocket`, made by `MakeTcpSocket`;
// tests and fuzz targets install a factory that hands out scripted fakes instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Outcome of one send or receive call.
enum class SocketResult {
    Done,       // bytes moved (the count may be less than asked)
    WouldBlock, // nothing can move now; try again later
    Closed,     // the peer closed the connection (receive only)
    Failed,     // the connection is unusable (reset, broken pipe, no socket ...)
};

class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int handle) : m_iHandle(handle) {}
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    virtual ~TcpSocket();

    // Opens a fresh unconnected socket (closing any held one at once): non-blocking, no
    // Nagle delay, send buffer 8192, receive buffer 32768. Option failures are ignored.
    virtual bool Open();
    virtual bool IsOpen() const { return m_iHandle >= 0; }

    // Connects to a.b.c.d:port and waits at most `timeoutMs` for the outcome. A refused
    // connect is reported as soon as the system knows it, not at the limit.
    virtual bool Connect(const std::uint8_t address[4], std::uint16_t port,
                         std::uint32_t timeoutMs);

    // Orderly close: shuts the sending side down and, when that worked, waits up to
    // `lingerMs` for the peer to answer or close; then closes. Errors are ignored.
    virtual void Close(std::uint32_t lingerMs);

    // One send call; `moved` is the number of bytes the system accepted. Never raises
    // SIGPIPE.
    virtual SocketResult Send(const std::uint8_t* data, std::size_t size, std::size_t& moved);
    // One receive call of at most `size` bytes.
    virtual SocketResult Receive(std::uint8_t* data, std::size_t size, std::size_t& moved);

    // The system handle (-1 when none), for polling.
    int GetHandle() const { return m_iHandle; }

protected:
    void CloseHandle();

    int m_iHandle = -1;
};

using TcpSocketFactory = std::unique_ptr<TcpSocket> (*)();

// A new unopened socket from the installed factory (the real one by default).
std::unique_ptr<TcpSocket> MakeTcpSocket();
// Installs a factory; null restores the real sockets.
void SetTcpSocketFactory(TcpSocketFactory factory);

// A listening socket bound to 127.0.0.1 only. Port 0 lets the system choose.
class TcpListener {
public:
    TcpListener() = default;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;
    ~TcpListener();

    bool Listen(std::uint16_t port);
    // The port actually bound (0 when not listening).
    std::uint16_t GetPort() const;
    // The next waiting connection as a non-blocking socket, or null when none waits.
    std::unique_ptr<TcpSocket> Accept();
    void Close();
    int GetHandle() const { return m_iHandle; }

private:
    int m_iHandle = -1;
};

// One handle to poll: what to wait for and, after `Poll`, what happened.
struct PollEntry {
    int handle = -1;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
    bool hangup = false; // error or hang-up reported on the handle
};

// Waits up to `timeoutMs` (negative: no limit) until one handle is ready. Returns the
// number of ready handles, 0 on time-out, -1 on error. Interrupted waits are retried
// with the remaining time.
int Poll(std::vector<PollEntry>& entries, int timeoutMs);

// Parses a dotted IPv4 address of exactly four decimal numbers 0-255 ("127.0.0.1");
// false for anything else (names, missing or extra parts, signs, blanks).
bool ParseIPv4(const char* text, std::uint8_t address[4]);

} // namespace platform
