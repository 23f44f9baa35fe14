#pragma once
// The development server: listens on 127.0.0.1 only, frames and unscrambles what clients
// send, sends the scramble seed, keep-alives and the server time, and reports every event
// as one line on standard output for tests to read. Tests steer it through commands on
// standard input (see DevServer.cpp).
//
// It plays one role (login, world manager or zone), or all three at once ("all"): then it
// listens on a port for each, and the roles share one account and character store, so a
// character the world-manager role creates, renames or deletes is what the zone role finds.

#include "platform/Socket.h"
#include "tools/devserver/DevChat.h"
#include "tools/devserver/DevSocial.h"
#include "tools/devserver/DevTrade.h"
#include "tools/devserver/DevDice.h"
#include "tools/devserver/DevGambleBank.h"
#include "tools/devserver/DevGambleDice.h"
#include "tools/devserver/DevStore.h"
#include "tools/devserver/DevCombatText.h"
#include "tools/devserver/DevFaults.h"
#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevWalkers.h"
#include "tools/devserver/DevScenario.h"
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
    std::uint16_t port = 0;    // with role "all", the login role's port (the others: any)
    std::string role = "zone"; // "login", "world", "zone" or "all"
    bool fixedSeed = false;
    std::uint16_t seed = 0;
    bool manual = false;    // no seed or time at accept, no periodic messages
    int keepAliveMs = 5000; // periodic keep-alive (0 = none)
    int timeMs = 0;         // periodic server time (0 = at accept only)
    int clockSeconds = -1;  // the server time sent, seconds into the day (-1: the local time)
    bool readStdin = true;  // commands on standard input; its end stops the server
    int maxSeconds = 600;   // the server stops by itself after this long
    std::string accountsPath; // login role: accounts and worlds (see DevLogin.h)
    std::uint16_t worldPort = 9011; // login role: the world manager the world choice names
    std::string dataPath;           // zone role: the data folder whose tables it checks
    std::uint16_t zonePort = 9013;  // world role: the zone server a game start names
    std::vector<std::string> faults; // armed at start (DevFaults.h)
    // Zone role: the sight scenario (DevSight.h) that a logged-in client's map-ready report
    // (6/3) starts, with its step; 0 sends the lists only; below 0 (the default) 6/3
    // starts none.
    int sightPaceMs = -1;
    // Zone role: the walkers (DevWalkers.h) that 6/3 starts as well, with their step; 0
    // sends their list only; below 0 (the default) none.
    int walkersPaceMs = -1;
    // Zone role: the combat-text scenario (DevCombatText.h) that a client's map-ready
    // report starts, with its step; 0 sends its still scene only; below 0 (the default)
    // none starts.
    int combatPaceMs = -1;
};

class DevServer {
public:
    explicit DevServer(const Options& options, std::FILE* log);
    // The login role's accounts and worlds (the world-manager role's characters too).
    DevLogin& GetLogin() { return m_login; }
    // Arms a fault (DevFaults.h); false and the reason for a malformed one.
    bool ArmFault(const std::string& fault, std::string& error) {
        return m_faults.Arm(fault, error);
    }
    // The scenario script the zone role plays (DevScenario.h); false and the reason when
    // the file cannot be read or holds a line that is no rule.
    bool LoadScenario(const std::string& path, std::string& error);
    // The zone role's sight updates for connections whose map is ready.
    DevZone& GetZone() { return m_zone; }
    // Runs until "quit", the end of standard input, or the time limit. Returns the exit
    // code.
    int Run();

private:
    struct Listener {
        std::string role;
        platform::TcpListener socket;
    };
    struct Connection {
        int id = 0;
        std::string role; // of the listener that accepted it
        std::unique_ptr<platform::TcpSocket> socket;
        FrameReader reader;
        Unscrambler unscrambler;
        std::vector<std::uint8_t> out;
        bool paused = false;
        bool dropped = false; // a fault closes it after the message being handled
        long long nextKeepAliveMs = 0;
        long long nextTimeMs = 0;
    };

    // Listens for each role played; false when a port cannot be had.
    bool Listen();
    void Accept(Listener& listener);
    // Plays an armed fault on a request; true when it took the place of the answer.
    bool PlayFault(Connection& connection, unsigned department, unsigned command,
                   const std::vector<std::uint8_t>& payload);
    void ReadFrom(Connection& connection);
    void WriteTo(Connection& connection);
    void CloseConnection(int id);
    void HandleBody(Connection& connection, std::vector<std::uint8_t>& body);
    void SendBody(Connection& connection, unsigned department, unsigned command,
                  const std::vector<std::uint8_t>& payload);
    void SendSeed(Connection& connection, std::uint16_t seed);
    void SendTime(Connection& connection);
    // Sends each message to its connection (those that are gone are skipped).
    void SendTo(const std::vector<std::pair<int, DevReply>>& messages);
    // The chat that reaches other connections: nearby chat to the zone's characters in
    // sight, whispers between world-manager connections, and the characters in sight
    // meeting once a map is ready.
    void RelayChat(Connection& connection, unsigned department, unsigned command,
                   const std::vector<std::uint8_t>& payload);
    void RunTimers(long long nowMs);
    // What a scenario rule does on a connection: a message, or a map change.
    void PlayScenario(Connection& connection, const DevScenario::Fired& fired);
    // Sends the zone connection's character to the map (DevZone::Link); false when the
    // zone role cannot.
    bool Link(Connection& connection, const std::string& map, bool otherServer);
    // The sight scenario of a zone connection starts around the character (a client's
    // map-ready report with --sight-pace-ms, or the "sight" command): the lists to send
    // now, none when it runs already.
    std::vector<DevReply> SightLists(int connection, long long nowMs, int paceMs);
    void StartSight(Connection& connection, long long nowMs, int paceMs);
    // The walkers of a zone connection start around a point (a client's map-ready report
    // with --walkers-pace-ms, or the "walkers" command): their list, none when they walk
    // already or for a pace below 0.
    std::vector<DevReply> WalkerLists(int connection, long long nowMs, int paceMs,
                                      std::uint32_t x, std::uint32_t y);
    void StartWalkers(Connection& connection, long long nowMs, int paceMs, std::uint32_t x,
                      std::uint32_t y);
    // The combat-text scenario of a zone connection starts near the character (a client's
    // map-ready report with --combat-pace-ms, or the "combat" command).
    void StartCombat(Connection& connection, long long nowMs, int paceMs);
    bool HandleCommandLine(const std::string& line);
    Connection* Find(const std::string& id);
    // The level of the store's character of that name (1 for a name it does not have).
    std::uint16_t LevelOf(const std::string& name) const;
    void Print(const char* format, ...);

    Options m_options;
    std::FILE* m_log;
    std::vector<std::unique_ptr<Listener>> m_listeners;
    std::map<int, Connection> m_connections;
    int m_nextId = 1;
    int m_lastId = 0;
    std::string m_stdinBuffer;
    bool m_quit = false;
    std::uint32_t m_random = 0x2545F491u;
    DevLogin m_login;
    DevWorldMgr m_world{m_login};
    DevZone m_zone{m_login};
    DevFaults m_faults;
    DevSight m_sight;
    DevWalkers m_walkers;
    DevCombatText m_combat;
    DevScenario m_scenario;
    DevChat m_chat;
    DevSocial m_social{[this](int id) {
                           const std::string* name = m_chat.NameOf(id);
                           return name ? *name : std::string();
                       },
                       [this](const std::string& name) { return LevelOf(name); }};
    DevDice m_dice;
    DevGambleDice m_gambleDice;
    DevGambleBank m_bank;
    DevTrade m_trade{[this](int id) { return m_zone.HandleOf(id); },
                     [this](std::uint16_t handle) { return m_zone.ConnectionOfHandle(handle); }};
    DevStore m_store{[this](int id) { return m_zone.HandleOf(id); },
                     [this](std::uint16_t handle) { return m_zone.ConnectionOfHandle(handle); },
                     [this](int id) { return m_zone.InSight(id); }};
};

} // namespace devserver
