#pragma once
// The development server's report desk (department 32 on the world-manager role): a new
// report (32/1) is taken under the next number and answered 32/2; the report's state
// (32/5) is answered 32/6, with the pending report (waiting, its number and the first 128
// bytes of its text) or with "none"; a withdrawal of the pending report's number (32/3)
// empties the desk, 32/4. A report body shorter than its fields or its log length, or a
// log over 2048 bytes, is refused (3905); a second report while one waits too (3906).

#include "tools/devserver/DevLogin.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class DevReports {
public:
    static constexpr std::uint16_t kResultOk = 3904;
    static constexpr std::uint16_t kResultMalformed = 3905;
    static constexpr std::uint16_t kResultPending = 3906;
    static constexpr std::uint16_t kResultNone = 3936;
    static constexpr std::size_t kFieldsSize = 294;
    static constexpr std::size_t kMaxLog = 2048;
    static constexpr std::size_t kStoredText = 128;

    std::vector<DevReply> Handle(unsigned command, const std::vector<std::uint8_t>& payload,
                                 std::string& note);
    bool HasPending() const { return m_pending; }
    std::uint32_t PendingNumber() const { return m_number; }

private:
    bool m_pending = false;
    std::uint32_t m_number = 0;
    std::uint32_t m_nextNumber = 1001;
    std::vector<std::uint8_t> m_text;
};

} // namespace devserver
