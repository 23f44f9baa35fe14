/*
 * Wraps the system's non-blocking IPv4 stream sockets in calls that return at once or wait by
 * polling. A client socket is opened, connected and then driven by Send and Receive; on WouldBlock
 * the caller can wait in Poll for the handle to become ready. Sockets from the listener arrive
 * already connected. Each object closes the handle it holds, and -1 stands for none. The factory
 * pointer is a plain global without a lock, so it should be set before other threads make sockets.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

TcpSocketFactory g_socketFactory = nullptr;

// Clamped at 0 because poll takes a negative time as no limit: a deadline passed by 5 ms must give
// 0, not -5.
int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// poll() on one handle until an event or the deadline; retried when interrupted.
short PollOne(int handle, short events, std::uint32_t timeoutMs) {
    // Fixed once, so a run of interruptions does not lengthen the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd entry{handle, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, RemainingMs(deadline));
        if (result > 0) {
            // May hold POLLERR or POLLHUP although the caller did not ask for them; poll reports
            // these regardless.
            return entry.revents;
        }
        // A time-out and a failed poll both come back as 0, no event.
        if (result == 0 || errno != EINTR) {
            return 0;
        }
    }
}

void SetOptions(int handle) {
    const int one = 1;
    const int sendSize = 8192;
    const int receiveSize = 32768;
    ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    ::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &sendSize, sizeof(sendSize));
    ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &receiveSize, sizeof(receiveSize));
}

// POSIX lets these two codes have different values, so both are compared.
bool IsWouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

} // namespace

// Closes at once, without the lingering wait of Close.
TcpSocket::~TcpSocket() {
    CloseHandle();
}

void TcpSocket::CloseHandle() {
    if (m_iHandle >= 0) {
        ::close(m_iHandle);
        // Without the reset a second call would close the same number again, which the system may
        // have given to another file by then.
        m_iHandle = -1;
    }
}

bool TcpSocket::Open() {
    CloseHandle();
    m_iHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_iHandle < 0) {
        return false;
    }
    // Done before connecting, since the receive buffer size has to be known when the handshake
    // settles the window scale.
    SetOptions(m_iHandle);
    return true;
}

// A failed or timed-out attempt leaves the handle open; Open replaces it with a fresh one for
// another try.
bool TcpSocket::Connect(const std::uint8_t address[4], std::uint16_t port,
                        std::uint32_t timeoutMs) {
    if (m_iHandle < 0) {
        return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    // The four bytes are already in network order, first number first, so they are copied as they
    // are; only the port needs htons.
    std::memcpy(&target.sin_addr.s_addr, address, 4);
    if (::connect(m_iHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
        return true;
    }
    // An interrupted connect goes on in the background just like one in progress, so both are
    // waited for instead of calling connect again.
    if (errno != EINPROGRESS && errno != EINTR) {
        return false; // refused or unreachable at once
    }
    // Writable (or in error) means the attempt is over; SO_ERROR says how it ended.
    const short events = PollOne(m_iHandle, POLLOUT, timeoutMs);
    if ((events & (POLLOUT | POLLERR | POLLHUP)) == 0) {
        return false; // the limit passed
    }
    int error = 0;
    socklen_t size = sizeof(error);
    if (::getsockopt(m_iHandle, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return false;
    }
    return error == 0;
}

void TcpSocket::Close(std::uint32_t lingerMs) {
    if (m_iHandle < 0) {
        return;
    }
    // On a socket that is not connected shutdown fails and the wait is skipped. Otherwise the
    // first data or the peer's close ends the wait; data that arrives is not read.
    if (lingerMs > 0 && ::shutdown(m_iHandle, SHUT_WR) == 0) {
        PollOne(m_iHandle, POLLIN, lingerMs);
    }
    CloseHandle();
}

SocketResult TcpSocket::Send(const std::uint8_t* data, std::size_t size, std::size_t& moved) {
    moved = 0;
    if (m_iHandle < 0) {
        return SocketResult::Failed;
    }
    for (;;) {
        const ssize_t result = ::send(m_iHandle, data, size, MSG_NOSIGNAL);
        if (result >= 0) {
            moved = static_cast<std::size_t>(result);
            return SocketResult::Done;
        }
        // An interrupted call has moved nothing, so trying again sends no byte twice.
        if (errno == EINTR) {
            continue;
        }
        return IsWouldBlock(errno) ? SocketResult::WouldBlock : SocketResult::Failed;
    }
}

SocketResult TcpSocket::Receive(std::uint8_t* data, std::size_t size, std::size_t& moved) {
    moved = 0;
    if (m_iHandle < 0) {
        return SocketResult::Failed;
    }
    for (;;) {
        const ssize_t result = ::recv(m_iHandle, data, size, 0);
        if (result > 0) {
            moved = static_cast<std::size_t>(result);
            return SocketResult::Done;
        }
        if (result == 0) {
            // recv returns 0 both for a closed connection and for a request of 0 bytes; only the
            // size tells them apart.
            return size == 0 ? SocketResult::WouldBlock : SocketResult::Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        return IsWouldBlock(errno) ? SocketResult::WouldBlock : SocketResult::Failed;
    }
}

std::unique_ptr<TcpSocket> MakeTcpSocket() {
    if (g_socketFactory) {
        return g_socketFactory();
    }
    return std::make_unique<TcpSocket>();
}

void SetTcpSocketFactory(TcpSocketFactory factory) {
    g_socketFactory = factory;
}

TcpListener::~TcpListener() {
    Close();
}

bool TcpListener::Listen(std::uint16_t port) {
    // Listening again gives up the earlier port first, even if the new one then fails.
    Close();
    m_iHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_iHandle < 0) {
        return false;
    }
    // Lets a restarted program bind the port while old connections on it are still in their
    // closing wait.
    const int one = 1;
    ::setsockopt(m_iHandle, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 16 is the length asked for the queue of connections waiting for Accept.
    if (::bind(m_iHandle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        ::listen(m_iHandle, 16) != 0) {
        Close();
        return false;
    }
    return true;
}

std::uint16_t TcpListener::GetPort() const {
    if (m_iHandle < 0) {
        return 0;
    }
    // The system is asked because after Listen(0) only it knows the port chosen.
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    if (::getsockname(m_iHandle, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

std::unique_ptr<TcpSocket> TcpListener::Accept() {
    if (m_iHandle < 0) {
        return nullptr;
    }
    for (;;) {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the
        // flags are given again.
        const int handle = ::accept4(m_iHandle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle >= 0) {
            // Only the delay option is set here; the buffer sizes in SetOptions are for sockets
            // made by Open.
            const int one = 1;
            ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            return std::make_unique<TcpSocket>(handle);
        }
        // No connection waiting and a real error both give null.
        if (errno != EINTR) {
            return nullptr;
        }
    }
}

void TcpListener::Close() {
    if (m_iHandle >= 0) {
        ::close(m_iHandle);
        m_iHandle = -1;
    }
}

int Poll(std::vector<PollEntry>& entries, int timeoutMs) {
    std::vector<pollfd> fds(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // poll skips an entry whose handle is -1 and reports nothing for it, so closed sockets may
        // stay in the list.
        fds[i].fd = entries[i].handle;
        fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                           (entries[i].wantWrite ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    // For a negative timeoutMs this lies in the past, but then it is not used.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int result = 0;
    for (;;) {
        result = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : RemainingMs(deadline));
        if (result >= 0 || errno != EINTR) {
            break;
        }
    }
    // The flags are written anew on each call, so none linger from an earlier round. readable and
    // hangup can both be set when the peer sent data and then closed.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].readable = (fds[i].revents & POLLIN) != 0;
        entries[i].writable = (fds[i].revents & POLLOUT) != 0;
        entries[i].hangup = (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    }
    return result;
}

bool ParseIPv4(const char* text, std::uint8_t address[4]) {
    if (!text) {
        return false;
    }
    const char* walk = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (*walk != '.') {
                return false;
            }
            ++walk;
        }
        unsigned value = 0;
        int digits = 0;
        while (*walk >= '0' && *walk <= '9') {
            value = value * 10 + static_cast<unsigned>(*walk - '0');
            // Checked after each digit, so value cannot overflow: "256" fails at its third digit,
            // as 25 * 10 + 6 is above 255, and "0001" at its fourth. Leading zeros within three
            // digits pass, still as decimal: "007" is 7.
            if (++digits > 3 || value > 255) {
                return false;
            }
            ++walk;
        }
        // Catches an empty part, as in "1..2.3", and a sign or blank where a digit should be.
        if (digits == 0) {
            return false;
        }
        // Stored part by part, so a text that fails later leaves the earlier numbers in address:
        // "1.2.x" has already written 1 and 2.
        address[part] = static_cast<std::uint8_t>(value);
    }
    // Text left after the fourth number, such as a port or a fifth part, makes the address
    // invalid.
    return *walk == '\0';
}

} // namespace platform
