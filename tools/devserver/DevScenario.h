#pragma once
// A scenario script of the development server: messages it sends on its own, fired by
// what a client sends and by timers, so that a test or a local run can play a situation
// (a notice after the map is ready, a stream of updates) without new server code. One rule
// a line, blanks between the words, "#" starts a comment:
//
//   on <dept>/<cmd> send <dept>/<cmd> [hex]     each time the client sends <dept>/<cmd>
//   after <ms> send <dept>/<cmd> [hex]          once, <ms> after the connection's start
//   every <ms> send <dept>/<cmd> [hex]          every <ms> from the connection's start
//
// In place of "send ...", "link same|other <map> [<map>...]" sends the character to the
// entry point of a map: on this zone server, or (other) through a reconnect to the zone
// role; each time the rule fires it takes the next map of its list, round and round.
//
// A connection starts when the zone role hears that its map is ready (6/3). The script is
// outside input: a malformed line makes the whole script refused with the line's number.

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

class DevScenario {
public:
    // The smallest period of an "every" rule, so a script cannot flood a connection.
    static constexpr long long kMinPeriodMs = 10;
    // A map name's longest text (its wire field holds 12 bytes).
    static constexpr std::size_t kMaxMapName = 12;

    // Replaces the rules with the script's; false and the reason for a malformed script
    // (the rules then stay as they were).
    bool Load(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    std::size_t RuleCount() const { return m_rules.size(); }

    // What a rule does when it fires: send its message, or (with a map) change the map.
    struct Fired {
        DevReply reply;
        std::string linkMap; // empty: a message to send
        bool linkOther = false;
    };

    // What the "on" rules do for a client message.
    std::vector<Fired> OnMessage(unsigned department, unsigned command);
    // The timers of a connection run from `nowMs`; a second start restarts them.
    void Start(int connection, long long nowMs);
    void Stop(int connection) { m_started.erase(connection); }
    // What the timers do at `nowMs`, by connection, in rule order.
    std::vector<std::pair<int, Fired>> Tick(long long nowMs);

private:
    enum class Trigger { On, After, Every };
    struct Rule {
        Trigger trigger = Trigger::On;
        unsigned onDepartment = 0;
        unsigned onCommand = 0;
        long long ms = 0;
        DevReply reply;
        std::vector<std::string> linkMaps; // a map change when not empty
        bool linkOther = false;
        std::size_t nextMap = 0;
    };
    static Fired Fire(Rule& rule);
    struct Started {
        long long startMs = 0;
        std::vector<long long> nextMs; // per rule; -1 when done or not a timer
    };

    std::vector<Rule> m_rules;
    std::map<int, Started> m_started;
};

} // namespace devserver
