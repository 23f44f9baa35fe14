/*
 * Turns bodies into length-prefixed frames and cuts them back out of a byte stream, with XOR
 * unscrambling and a hex dump beside it. To send, MakeBody puts the opcode before the payload and
 * AppendFrame adds the prefix; to receive, Feed collects bytes and Next hands out one frame a
 * call. The unscrambling index runs on from body to body, so bodies must be applied in the order
 * they were scrambled.
 */
#include "tools/devserver/DevFraming.h"

#include "app/AppSettings.h"

#include <algorithm>

namespace devserver {

bool AppendFrame(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body) {
    if (body.size() > kMaxBody) {
        return false;
    }
    // An empty body takes the long form too, since a lone zero byte announces a 16-bit length. A
    // body of 300 bytes gets the prefix 0, 44, 1.
    if (!body.empty() && body.size() < 256) {
        out.push_back(static_cast<std::uint8_t>(body.size()));
    } else {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(body.size() & 0xFF));
        out.push_back(static_cast<std::uint8_t>(body.size() >> 8));
    }
    out.insert(out.end(), body.begin(), body.end());
    return true;
}

std::vector<std::uint8_t> MakeBody(unsigned department, unsigned command,
                                   const std::vector<std::uint8_t>& payload) {
    // Department 5, command 15 gives 5135 (0x140F), sent as 0x0F, 0x14. The mask keeps a large
    // command from spilling into the department bits.
    const unsigned opcode = (department << 10) | (command & 0x3FF);
    // Sized once: growing a two-byte vector by the payload trips a false bounds warning
    // of g++ 12 in optimised builds.
    std::vector<std::uint8_t> body(2 + payload.size());
    body[0] = static_cast<std::uint8_t>(opcode & 0xFF);
    body[1] = static_cast<std::uint8_t>((opcode >> 8) & 0xFF);
    std::copy(payload.begin(), payload.end(), body.begin() + 2);
    return body;
}

void FrameReader::Feed(const std::uint8_t* data, std::size_t size) {
    if (m_read > 0 && m_read == m_buffer.size()) {
        m_buffer.clear();
        m_read = 0;
    }
    m_buffer.insert(m_buffer.end(), data, data + size);
}

FrameReader::Status FrameReader::Next(std::vector<std::uint8_t>& body) {
    const std::size_t available = m_buffer.size() - m_read;
    if (available < 1) {
        return Status::NeedMore;
    }
    const std::uint8_t* in = m_buffer.data() + m_read;
    std::size_t length = in[0];
    std::size_t prefix = 1;
    if (length == 0) {
        if (available < 3) {
            return Status::NeedMore;
        }
        length = in[1] | (static_cast<std::size_t>(in[2]) << 8);
        prefix = 3;
        // Nothing is consumed here, so further calls report TooLong again.
        if (length > kMaxBody) {
            return Status::TooLong;
        }
    }
    // The read position has not moved, so the next call parses the same prefix again once more
    // bytes are fed.
    if (available < prefix + length) {
        return Status::NeedMore;
    }
    body.assign(in + prefix, in + prefix + length);
    m_read += prefix + length;
    if (m_read == m_buffer.size()) {
        m_buffer.clear();
        m_read = 0;
    }
    return length == 0 ? Status::Empty : Status::Body;
}

Unscrambler::Unscrambler() {
    const auto table = AppSettings::PacketScrambleTable();
    m_table.assign(table.begin(), table.end());
}

void Unscrambler::SetSeed(std::uint16_t seed) {
    // The remainder keeps the index inside the table, which must not be empty.
    m_index = seed % m_table.size();
}

void Unscrambler::SetIndex(std::uint32_t index) {
    m_index = index % m_table.size();
}

void Unscrambler::Apply(std::vector<std::uint8_t>& body) {
    for (std::uint8_t& byte : body) {
        byte ^= m_table[m_index];
        m_index = (m_index + 1) % m_table.size();
    }
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 15]);
    }
    return text;
}

} // namespace devserver
