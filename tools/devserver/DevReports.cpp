/*
 * Keeps at most one pending report and answers the messages that file it, withdraw it or ask for
 * its state. Filing stores a number and the start of the text; a state request reads them back,
 * and a withdrawal that names the number frees the place for the next report.
 */
#include "tools/devserver/DevReports.h"

#include <algorithm>

namespace devserver {

namespace {

void PutReportU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutReportU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutReportU16(out, static_cast<std::uint16_t>(v));
    PutReportU16(out, static_cast<std::uint16_t>(v >> 16));
}

// Reads little-endian without a bounds check, so the caller must make sure that four bytes follow
// `at`.
std::uint32_t ReportU32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8 |
           static_cast<std::uint32_t>(in[at + 2]) << 16 | static_cast<std::uint32_t>(in[at + 3]) << 24;
}

} // namespace

std::vector<DevReply> DevReports::Handle(unsigned command, const std::vector<std::uint8_t>& payload,
                                         std::string& note) {
    switch (command) {
    case 1: {
        std::uint16_t result = kResultOk;
        // The log length is read only when the fixed fields are there; a shorter payload counts as
        // 0 and fails the size test next.
        const std::size_t log = payload.size() >= kFieldsSize
                                    ? static_cast<std::size_t>(payload[292] | payload[293] << 8)
                                    : 0;
        if (payload.size() < kFieldsSize || log > kMaxLog || payload.size() < kFieldsSize + log) {
            result = kResultMalformed;
        } else if (m_pending) {
            result = kResultPending;
        } else {
            m_pending = true;
            // Numbers start at 1001 and are not used again after a withdrawal.
            m_number = m_nextNumber++;
            m_text.assign(payload.begin() + 36, payload.begin() + 36 + kStoredText);
        }
        std::vector<std::uint8_t> body(20, 0);
        PutReportU32(body, result == kResultOk ? m_number : 0);
        PutReportU16(body, result);
        note = "report " + std::to_string(result) + " log " + std::to_string(log);
        return {{32, 2, body}};
    }
    case 3: {
        // The size test must precede the read. The pending test is needed because m_number keeps
        // its value after a withdrawal, so a repeated one would match.
        const bool match = payload.size() >= 4 && m_pending && ReportU32(payload, 0) == m_number;
        std::vector<std::uint8_t> body;
        PutReportU32(body, match ? m_number : 0);
        PutReportU16(body, match ? kResultOk : kResultMalformed);
        m_pending = m_pending && !match;
        note = match ? "report withdrawn" : "report withdrawal refused";
        return {{32, 4, body}};
    }
    case 5: {
        std::vector<std::uint8_t> body;
        PutReportU16(body, m_pending ? kResultOk : kResultNone);
        PutReportU32(body, m_pending ? m_number : 0);
        body.push_back(0); // waiting
        // The text is padded with zeros, so the reply is 135 bytes with or without a report.
        std::vector<std::uint8_t> text = m_pending ? m_text : std::vector<std::uint8_t>();
        text.resize(kStoredText, 0);
        body.insert(body.end(), text.begin(), text.end());
        note = m_pending ? "report state waiting" : "report state none";
        return {{32, 6, body}};
    }
    default:
        return {};
    }
}

} // namespace devserver
