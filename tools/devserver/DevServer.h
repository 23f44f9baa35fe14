#pragma once
// The development server: listens on 127.0.0.1 only, frames and unscrambles what clients
// send, sends the scramble seed, keep-alives and the server time, and reports every event
// as one line on standard output for tests to read. Tests steer it through commands on
// standard input (see DevServer.cpp).

#include "platform/Socket.h"
#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevWorldMgr.h"
#include "tools/devserver/DevZone.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devserver {

struct Options {
    std::uint16_t port = 0;
    std::string role = "zone";
    bool fixedSeed = false;
    std::uint16_t seed = 0;
    bool manual = false;    // no seed or time at accept, no periodic messages
    int keepAliveMs = 5000; // periodic keep-alive (0 = none)
    int timeMs = 0;         // periodic server time (0 = at accept only)
    bool readStdin = true;  // commands on standard input; its end stops the server
    int maxSeconds = 600;   // the server stops by itself after this long
    std::string accountsPath; // login role: accounts and worlds (see DevLogin.h)
    std::uint16_t worldPort = 9011; // login role: the world manager the world choice names
    std::string dataPath;           // zone role: the data folder whose tables it checks
    std::uint16_t zonePort = 9013;  // world role: the zone server a game start names
};

class DevServer {
public:
    explicit DevServer(const Options& options, std::FILE* log);
    // The login role's accounts and worlds (the world-manager role's characters too).
    DevLogin& GetLogin() { return m_login; }
    // Runs until "quit", the end of standard input, or the time limit. Returns the exit
    // code.
    int Run();

private:
    struct Connection {
        int id = 0;
        std::unique_ptr<platform::TcpSocket> socket;
        FrameReader reader;
        Unscrambler unscrambler;
        std::vector<std::uint8_t> out;
        bool paused = false;
        long long nextKeepAliveMs = 0;
        long long nextTimeMs = 0;
    };

    void Accept();
    void ReadFrom(Connection& connection);
    void WriteTo(Connection& connection);
    void CloseConnection(int id);
    void HandleBody(Connection& connection, std::vector<std::uint8_t>& body);
    void SendBody(Connection& connection, unsigned department, unsigned command,
                  const std::vector<std::uint8_t>& payload);
    void SendSeed(Connection& connection, std::uint16_t seed);
    void SendTime(Connection& connection);
    void RunTimers(long long nowMs);
    bool HandleCommandLine(const std::string& line);
    Connection* Find(const std::string& id);
    void Print(const char* format, ...);

    Options m_options;
    std::FILE* m_log;
    platform::TcpListener m_listener;
    std::map<int, Connection> m_connections;
    int m_nextId = 1;
    int m_lastId = 0;
    std::string m_stdinBuffer;
    bool m_quit = false;
    std::uint32_t m_random = 0x2545F491u;
    DevLogin m_login;
    DevWorldMgr m_world{m_login};
    DevZone m_zone{m_login};
};

} // namespace devserver
