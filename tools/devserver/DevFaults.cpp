/*
 * Parses fault descriptions into a queue and builds the refusals they call for, both driven by one
 * table of request kinds. A message is mapped to its kind by RequestOf, Take removes the oldest
 * queued fault of that kind, and Refusal shapes the answer from the fault and the message. Only
 * Arm and Take touch the queue; the rest is static and works from the table and its arguments.
 * Drop and Silent are merely carried and described here, so acting on them falls to the caller.
 */
#include "tools/devserver/DevFaults.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace devserver {

namespace {

// A request kind: the role that receives it, its messages and the refusal that answers.
struct DevFaultRequest {
    const char* name;
    const char* role;
    unsigned department;
    unsigned command;
    unsigned refusalDepartment;
    unsigned refusalCommand;
};

// A kind may have several rows, as login and rename do, and a fault armed for it is spent by
// whichever of its messages comes first. Refusal looks rows up by department and command without
// the role, so that pair must stay unique in the table.
constexpr DevFaultRequest kDevFaultRequests[] = {
    {"login", "login", 3, 90, 3, 9},    {"login", "login", 3, 55, 3, 9},
    {"world", "login", 3, 11, 3, 12},   {"worldlogin", "world", 3, 15, 3, 21},
    {"start", "world", 4, 1, 4, 2},     {"create", "world", 5, 1, 5, 4},
    {"delete", "world", 5, 7, 5, 10},   {"rename", "world", 5, 15, 5, 16},
    {"rename", "world", 45, 9, 45, 12}, {"back", "world", 3, 51, 3, 52},
    {"zone", "zone", 6, 1, 6, 4},
};
constexpr std::uint16_t kDevFaultDataFileCode = 327;
constexpr std::size_t kDevFaultWorldAnswerSize = 83;
constexpr std::size_t kDevFaultNameSize = 20;

bool DevFaultKnown(const std::string& name) {
    return std::any_of(std::begin(kDevFaultRequests), std::end(kDevFaultRequests),
                       [&](const DevFaultRequest& r) { return name == r.name; });
}

// Low byte first: 323 (0x0143) is appended as 0x43, 0x01.
void DevFaultPut16(std::vector<std::uint8_t>& body, std::uint16_t value) {
    body.push_back(static_cast<std::uint8_t>(value & 0xFF));
    body.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The slot and name bytes of a rename request (zero where the request is short).
void DevFaultPutSlotAndName(std::vector<std::uint8_t>& body,
                            const std::vector<std::uint8_t>& payload) {
    body.push_back(payload.empty() ? 0 : payload[0]);
    // Byte 0 is the slot, so name byte i sits at i + 1. A payload of 5 bytes gives four name bytes
    // and sixteen zeros, which keeps the block at 21 bytes whatever was received.
    for (std::size_t i = 0; i < kDevFaultNameSize; ++i) {
        body.push_back(i + 1 < payload.size() ? payload[i + 1] : 0);
    }
}

} // namespace

bool DevFaults::Arm(const std::string& text, std::string& error) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    // A trailing colon yields no empty last part, so "login:refuse:" splits into two parts and is
    // rejected below for want of a code.
    for (std::string part; std::getline(in, part, ':');) {
        parts.push_back(part);
    }
    DevFault fault;
    bool good = parts.size() >= 2 && DevFaultKnown(parts[0]);
    if (good) {
        fault.request = parts[0];
        const std::string& action = parts[1];
        if (action == "refuse" && parts.size() == 3) {
            char* end = nullptr;
            const long code = std::strtol(parts[2].c_str(), &end, 10);
            // The end pointer must reach the terminator, which rejects "12x". A number too big for
            // long is clamped by strtol and then fails the 0xFFFF limit.
            good = !parts[2].empty() && *end == '\0' && code >= 0 && code <= 0xFFFF;
            fault.action = DevFaultAction::Refuse;
            fault.code = static_cast<std::uint16_t>(good ? code : 0);
        } else if (parts.size() == 2 && action == "empty") {
            fault.action = DevFaultAction::Empty;
        } else if (parts.size() == 2 && action == "drop") {
            fault.action = DevFaultAction::Drop;
        } else if (parts.size() == 2 && action == "silent") {
            fault.action = DevFaultAction::Silent;
        } else {
            good = false;
        }
    }
    if (!good) {
        error = "fault " + text +
                ": <request>:refuse:<code>, <request>:empty, <request>:drop "
                "or <request>:silent";
        return false;
    }
    // Appending at the back is what lets Take, searching from the front, find the oldest fault of
    // a kind first.
    m_faults.push_back(fault);
    return true;
}

std::string DevFaults::RequestOf(const std::string& role, unsigned department, unsigned command) {
    for (const DevFaultRequest& request : kDevFaultRequests) {
        if (role == request.role && department == request.department &&
            command == request.command) {
            return request.name;
        }
    }
    // The empty name means no fault applies; Take accepts it and returns nothing, so the two calls
    // can be chained unchecked.
    return {};
}

std::optional<DevFault> DevFaults::Take(const std::string& request) {
    const auto found = std::find_if(m_faults.begin(), m_faults.end(),
                                    [&](const DevFault& f) { return f.request == request; });
    if (request.empty() || found == m_faults.end()) {
        return std::nullopt;
    }
    // Copied before the erase, which invalidates the iterator.
    DevFault fault = *found;
    m_faults.erase(found);
    return fault;
}

DevReply DevFaults::Refusal(const DevFault& fault, unsigned department, unsigned command,
                            const std::vector<std::uint8_t>& payload) {
    DevReply reply;
    for (const DevFaultRequest& request : kDevFaultRequests) {
        if (request.department == department && request.command == command) {
            reply.department = request.refusalDepartment;
            reply.command = request.refusalCommand;
        }
    }
    // The refusal's department and command are already set, so an Empty fault differs from a
    // Refuse one only in having no body.
    if (fault.action == DevFaultAction::Empty) {
        return reply;
    }
    std::vector<std::uint8_t>& body = reply.payload;
    if (department == 3 && command == 11) { // the world choice's result is one byte
        body.assign(kDevFaultWorldAnswerSize, 0);
        // Only the low byte of the code fits: 323 goes out as 67, and codes 256 apart look the
        // same to the client.
        body[0] = static_cast<std::uint8_t>(fault.code & 0xFF);
    } else if (department == 5 && command == 15) { // slot, name, then the result
        DevFaultPutSlotAndName(body, payload);
        DevFaultPut16(body, fault.code);
    } else if (department == 45 && command == 9) { // the result, then slot and name
        DevFaultPut16(body, fault.code);
        DevFaultPutSlotAndName(body, payload);
    } else {
        DevFaultPut16(body, fault.code);
        // With this code the zone refusal is three bytes long, 0x47, 0x01, 0x00; with others it is
        // the two code bytes alone.
        if (department == 6 && fault.code == kDevFaultDataFileCode) {
            body.push_back(0); // the first table of the check list
        }
    }
    return reply;
}

std::string DevFaults::Describe(const DevFault& fault) {
    switch (fault.action) {
    case DevFaultAction::Refuse:
        return "refuse " + std::to_string(fault.code);
    case DevFaultAction::Empty:
        return "empty";
    case DevFaultAction::Drop:
        return "drop";
    case DevFaultAction::Silent:
        return "silent";
    }
    return {};
}

} // namespace devserver
