#pragma once
// Faults the development server plays on purpose, so that tests (and a developer by hand)
// can walk the client's answers to a refusal, a lost connection or a server that stays
// silent. A fault is armed for one kind of request and spent by the next request of that
// kind; faults armed for the same kind are spent in the order they were armed.
//
//   <request>:refuse:<code>   answered with the request's refusal carrying the code
//   <request>:empty           answered with the request's refusal message without a body
//   <request>:drop            the connection is closed instead of an answer
//   <request>:silent          the request stays unanswered
//
// Requests: login (3/90 and 3/55, login role), world (3/11, login role), worldlogin
// (3/15), start (4/1), create (5/1), delete (5/7), rename (5/15 and 45/9), back (3/51),
// all of the world-manager role, and zone (6/1, zone role).

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

enum class DevFaultAction { Refuse, Empty, Drop, Silent };

struct DevFault {
    std::string request;
    DevFaultAction action = DevFaultAction::Refuse;
    std::uint16_t code = 0;
};

class DevFaults {
public:
    // Arms one fault; false (and the reason) for a malformed one.
    bool Arm(const std::string& fault, std::string& error);
    // The kind of request a message to a role is ("" when no fault applies to it).
    static std::string RequestOf(const std::string& role, unsigned department, unsigned command);
    // The oldest fault armed for the kind, taken off the list.
    std::optional<DevFault> Take(const std::string& request);
    // The refusal that answers the message (department, command, payload as received)
    // for a Refuse or Empty fault.
    static DevReply Refusal(const DevFault& fault, unsigned department, unsigned command,
                            const std::vector<std::uint8_t>& payload);
    // "refuse 323", "empty", "drop", "silent": for the log.
    static std::string Describe(const DevFault& fault);

private:
    std::deque<DevFault> m_faults;
};

} // namespace devserver
