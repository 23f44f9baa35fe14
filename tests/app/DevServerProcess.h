#pragma once
// Starts the development server (the path comes from DEVSERVER_PATH) on a port of the
// system's choosing, feeds it commands and reads its event lines. Every wait is bounded
// (tests/support/TestWait.h); the server is stopped when the object goes.

#include "platform/ChildProcess.h"
#include "tests/support/TestWait.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Bytes as the server's event lines write them: two lower-case hex digits each.
inline std::string DevServerHex(const std::vector<std::uint8_t>& kBytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string kText;
    for (std::uint8_t ucByte : kBytes) {
        kText += kDigits[ucByte >> 4];
        kText += kDigits[ucByte & 0xF];
    }
    return kText;
}

class DevServerProcess {
public:
    DevServerProcess() = default;
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
    ~DevServerProcess();

    // Starts it with these extra arguments and waits for its port. False on failure,
    // with the reason in GetError().
    bool Start(const std::vector<std::string>& arguments);
    const std::string& GetError() const { return m_kError; }
    // The port of the first role it listens for (the login role's with "--role all").
    unsigned short Port() const { return m_usPort; }
    // The port of one role ("login", "world", "zone"); 0 when it does not listen for it.
    unsigned short RolePort(const std::string& role);

    // Sends one command line and waits for its "ok" (false on "error" or time-out).
    bool Command(const std::string& line);
    // The next line that starts with `prefix`, waiting at most `timeoutMs`; lines read on
    // the way are kept for later searches. Empty on time-out.
    std::string WaitFor(const std::string& prefix, int timeoutMs = kTestEventWaitMs);
    // Every line received so far that starts with `prefix` and was not yet taken.
    std::vector<std::string> Take(const std::string& prefix);
    // Reads whatever arrives within `timeoutMs`.
    void Drain(int timeoutMs);
    // Every line read since the last start, taken or not, one per line: what a failing
    // test prints to show what the server did.
    std::string Transcript() const;
    // Stops the server (quit, then a kill when it does not leave).
    void Stop();
    // Kills the server at once, so the system closes its sockets.
    void Kill();

private:
    bool ReadLines(int timeoutMs);

    // The next "listening <port> <role>" line: its port (0 when none came), kept by role.
    unsigned short ReadListening(int timeoutMs);

    platform::ChildProcess m_kServer;
    unsigned short m_usPort = 0;
    std::map<std::string, unsigned short> m_kRolePorts;
    std::string m_kPartial;
    std::vector<std::string> m_kLines;
    std::string m_kTranscript;
    std::string m_kError;
};
