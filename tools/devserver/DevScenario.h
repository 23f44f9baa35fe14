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
// An "on" rule may name, before its "send", the bytes the client's body begins with
// ("body <hex>": other bodies do not fire it) and a delay ("after <ms>": it fires that
// long after the client's message, on the same connection), so that one request can be
// answered by what it asks for, and an answer can come when a bar would have run out:
//
//   on 12/21 body 03 after 2500 send 12/26 0100
//
// In place of "send ...", "link same|other <map> [<map>...]" sends the character to the
// entry point of a map: on this zone server, or (other) through a reconnect to the zone
// role; each time the rule fires it takes the next map of its list, round and round.
//
// A rule that begins with "in <map>" holds only on that map: its timers run from a map
// ready on it, and its "on" rule fires only while the character stands there, so that one
// script can play a different scene on each map it links to:
//
//   in Rou on 8/10 body 0a70 link same GBHouse
//   in GBHouse after 1000 send 47/4 8813000000000000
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

    // What the "on" rules do at once for a client message of the connection at `nowMs`,
    // its character on `map` (empty: none; then only the rules of every map hold); the
    // delayed ones wait for Tick.
    std::vector<Fired> OnMessage(unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& body = {}, int connection = 0,
                                 long long nowMs = 0, const std::string& map = {});
    // Whether an "on" rule takes the client message (at once or after its delay).
    bool Answers(unsigned department, unsigned command, const std::vector<std::uint8_t>& body,
                 const std::string& map = {}) const;
    // The timers of a connection run from `nowMs` (those of the rules of `map` and of every
    // map); a second start restarts them.
    void Start(int connection, long long nowMs, const std::string& map = {});
    // The connection's timers and the delayed answers still owed to it go.
    void Stop(int connection);
    // What the timers and the delayed answers do at `nowMs`, by connection: the timers in
    // rule order, then the answers in the order they fall due.
    std::vector<std::pair<int, Fired>> Tick(long long nowMs);

private:
    enum class Trigger { On, After, Every };
    struct Rule {
        Trigger trigger = Trigger::On;
        unsigned onDepartment = 0;
        unsigned onCommand = 0;
        std::vector<std::uint8_t> onBody; // the start the client's body must have
        long long ms = 0;                 // "on": the delay of the answer
        DevReply reply;
        std::vector<std::string> linkMaps; // a map change when not empty
        bool linkOther = false;
        std::size_t nextMap = 0;
        std::string inMap; // the map the rule holds on; empty: every map
    };
    static Fired Fire(Rule& rule);
    static bool Takes(const Rule& rule, unsigned department, unsigned command, const std::vector<std::uint8_t>& body,
                      const std::string& map);
    struct Started {
        long long startMs = 0;
        std::vector<long long> nextMs; // per rule; -1 when done or not a timer
    };

    struct Delayed {
        int connection = 0;
        long long dueMs = 0;
        Fired fired;
    };

    std::vector<Rule> m_rules;
    std::map<int, Started> m_started;
    std::vector<Delayed> m_delayed; // in the order they were fired
};

} // namespace devserver
