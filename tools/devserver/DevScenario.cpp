/*
 * Runs a scripted scenario: rules read from text fire replies or map links, either in answer to a
 * client message or by the clock. Load puts the rules in place, Start sets a connection's timers
 * for its map, and Tick collects what has come due; OnMessage returns immediate answers itself and
 * queues delayed ones for Tick. The rules, with their place in a list of link maps, are shared by
 * all connections, while timers and queued answers belong to one.
 */
#include "tools/devserver/DevScenario.h"

#include "platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace devserver {

namespace {

// "<dept>/<cmd>" with a department below 64 and a command below 1024.
bool ParseOpcode(const std::string& word, unsigned& department, unsigned& command) {
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    const char* begin = word.data();
    const char* end = begin + word.size();
    // Each number must fill its side of the slash completely, so "3/90" passes while "3/", "3/90x"
    // and "-3/90" do not.
    const auto first = std::from_chars(begin, begin + slash, department);
    const auto second = std::from_chars(begin + slash + 1, end, command);
    return first.ec == std::errc() && first.ptr == begin + slash && second.ec == std::errc() &&
           second.ptr == end && department < 64 && command < 1024;
}

// The whole word must be a number from 0 to 86400000, which is 24 hours in milliseconds.
bool ParseMs(const std::string& word, long long& ms) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), ms);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && ms >= 0 &&
           ms <= 86400000;
}

} // namespace

bool DevScenario::Load(const std::string& text, std::string& error) {
    // Rules gather in a local list and replace the old ones only after the last line has passed,
    // so a bad line leaves the running scenario as it was.
    std::vector<Rule> rules;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.resize(comment);
        }
        std::istringstream words(line);
        std::string trigger;
        if (!(words >> trigger)) {
            continue;
        }
        Rule rule;
        std::string when, action, opcode, hex, extra;
        bool ok = true;
        // "in <map>" is a prefix: the word after the map becomes the real trigger, and a second
        // "in" is refused.
        if (trigger == "in") {
            ok = (words >> rule.inMap) && rule.inMap.size() <= kMaxMapName && (words >> trigger) && trigger != "in";
        }
        ok = ok && static_cast<bool>(words >> when >> action);
        // The qualifiers of an "on" rule, each at most once.
        bool delayed = false;
        // Each round takes a qualifier's value and then reads the next word into `action`, so the
        // loop ends on the real action. In "on 3/90 after 500 send 3/10" the action is first
        // "after", then "send", and rule.ms becomes 500.
        while (ok && trigger == "on" && (action == "body" || action == "after")) {
            std::string value;
            ok = static_cast<bool>(words >> value);
            if (ok && action == "body") {
                ok = rule.onBody.empty() && platform::ParseHexBytes(value, rule.onBody) &&
                     !rule.onBody.empty();
            } else if (ok) {
                ok = !delayed && ParseMs(value, rule.ms);
                delayed = true;
            }
            ok = ok && static_cast<bool>(words >> action);
        }
        ok = ok && static_cast<bool>(words >> opcode);
        // For a link the word after the action is "same" or "other" instead of an opcode, and the
        // rest of the line is its maps, at least one.
        if (ok && action == "link") {
            rule.linkOther = opcode == "other";
            ok = opcode == "same" || opcode == "other";
            for (std::string map; ok && (words >> map);) {
                ok = map.size() <= kMaxMapName;
                rule.linkMaps.push_back(map);
            }
            ok = ok && !rule.linkMaps.empty();
        } else {
            ok = ok && action == "send" &&
                 ParseOpcode(opcode, rule.reply.department, rule.reply.command);
            // The payload is optional, but nothing may follow it.
            if (ok && (words >> hex)) {
                ok = platform::ParseHexBytes(hex, rule.reply.payload) && !(words >> extra);
            }
        }
        if (ok && trigger == "on") {
            rule.trigger = Trigger::On;
            ok = ParseOpcode(when, rule.onDepartment, rule.onCommand);
        } else if (ok && (trigger == "after" || trigger == "every")) {
            // The lower limit on "every" also protects Tick, whose loop adds the period until it
            // passes the present: with a period of 0 it would not end.
            rule.trigger = trigger == "after" ? Trigger::After : Trigger::Every;
            ok = ParseMs(when, rule.ms) && (rule.trigger == Trigger::After || rule.ms >= kMinPeriodMs);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "scenario line " + std::to_string(number) + " is not a rule";
            return false;
        }
        rules.push_back(std::move(rule));
    }
    m_rules = std::move(rules);
    // Timers are stored by rule position, so they mean nothing for a new list. Each connection
    // needs a new Start before its timed rules run again.
    m_started.clear();
    return true;
}

bool DevScenario::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read scenario " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Load(text.str(), error);
}

// Copies what the rule sends and moves its link on to the next map, back to the first after the
// last: maps A and B give A, B, A. The turn is shared, so one connection's firing changes what the
// next one gets.
DevScenario::Fired DevScenario::Fire(Rule& rule) {
    Fired fired;
    fired.reply = rule.reply;
    if (!rule.linkMaps.empty()) {
        fired.linkMap = rule.linkMaps[rule.nextMap];
        fired.linkOther = rule.linkOther;
        rule.nextMap = (rule.nextMap + 1) % rule.linkMaps.size();
    }
    return fired;
}

// An empty map or body in the rule matches anything; otherwise the body has to begin with the
// rule's bytes. The size test comes first because std::equal reads that many bytes from the
// message.
bool DevScenario::Takes(const Rule& rule, unsigned department, unsigned command,
                        const std::vector<std::uint8_t>& body, const std::string& map) {
    return rule.trigger == Trigger::On && rule.onDepartment == department && rule.onCommand == command &&
           (rule.inMap.empty() || rule.inMap == map) && body.size() >= rule.onBody.size() &&
           std::equal(rule.onBody.begin(), rule.onBody.end(), body.begin());
}

// Only asks whether a rule would match: nothing fires, so link rotation does not advance.
bool DevScenario::Answers(unsigned department, unsigned command, const std::vector<std::uint8_t>& body,
                          const std::string& map) const {
    return std::any_of(m_rules.begin(), m_rules.end(),
                       [&](const Rule& rule) { return Takes(rule, department, command, body, map); });
}

std::vector<DevScenario::Fired> DevScenario::OnMessage(unsigned department, unsigned command,
                                                       const std::vector<std::uint8_t>& body,
                                                       int connection, long long nowMs, const std::string& map) {
    std::vector<Fired> fired;
    // Every matching rule fires, in file order, not just the first.
    for (Rule& rule : m_rules) {
        if (!Takes(rule, department, command, body, map)) {
            continue;
        }
        if (rule.ms > 0) {
            // The rule fires now and only its delivery waits, so a link's map is chosen when the
            // message arrives.
            m_delayed.push_back({connection, nowMs + rule.ms, Fire(rule)});
        } else {
            fired.push_back(Fire(rule));
        }
    }
    return fired;
}

// Queued answers go as well as timers; otherwise Tick would still return them for a connection
// that has ended.
void DevScenario::Stop(int connection) {
    m_started.erase(connection);
    std::erase_if(m_delayed, [connection](const Delayed& delayed) { return delayed.connection == connection; });
}

// Replaces the connection's whole schedule, so a repeated call restarts its timers for the given
// map. The value -1 marks a rule without a due time: an "on" rule, one for another map or, later,
// an "after" rule that has fired. An "every" rule first fires one period after the start.
void DevScenario::Start(int connection, long long nowMs, const std::string& map) {
    Started& started = m_started[connection];
    started.startMs = nowMs;
    started.nextMs.assign(m_rules.size(), -1);
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].trigger != Trigger::On && (m_rules[i].inMap.empty() || m_rules[i].inMap == map)) {
            started.nextMs[i] = nowMs + m_rules[i].ms;
        }
    }
}

std::vector<std::pair<int, DevScenario::Fired>> DevScenario::Tick(long long nowMs) {
    std::vector<std::pair<int, Fired>> due;
    for (auto& [connection, started] : m_started) {
        for (std::size_t i = 0; i < m_rules.size() && i < started.nextMs.size(); ++i) {
            long long& next = started.nextMs[i];
            // A late tick sends an "every" rule once and moves on, rather than a burst.
            if (next < 0 || nowMs < next) {
                continue;
            }
            due.emplace_back(connection, Fire(m_rules[i]));
            if (m_rules[i].trigger == Trigger::Every) {
                // Whole periods are added, so the rhythm holds: due at 5000 with a period of 1000,
                // a tick at 7300 sends once and sets 8000.
                while (next <= nowMs) {
                    next += m_rules[i].ms;
                }
            } else {
                next = -1;
            }
        }
    }
    // The answers due, earliest first (those of one moment in the order they were fired).
    const auto late = std::stable_partition(m_delayed.begin(), m_delayed.end(),
                                            [nowMs](const Delayed& delayed) { return nowMs >= delayed.dueMs; });
    // Only the due part is sorted; the partition has kept the waiting answers in their queued
    // order behind it.
    std::stable_sort(m_delayed.begin(), late,
                     [](const Delayed& a, const Delayed& b) { return a.dueMs < b.dueMs; });
    for (auto it = m_delayed.begin(); it != late; ++it) {
        due.emplace_back(it->connection, std::move(it->fired));
    }
    // Erased only after the loop has moved the answers out; they follow the timed rules in the
    // returned list.
    m_delayed.erase(m_delayed.begin(), late);
    return due;
}

} // namespace devserver
