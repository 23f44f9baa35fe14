#pragma once
// The development server's own framing: the wire's length prefix (one byte for bodies of
// 1-255 bytes, else a zero byte and a 16-bit little-endian length) and the unscrambling
// of what clients send. Written apart from the client's connection code on purpose, so
// each checks the other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

inline constexpr std::size_t kMaxBody = 32765;

// Appends the framed body to `out` (a body longer than kMaxBody is refused: false).
bool AppendFrame(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body);

// A body made of the opcode (department << 10 | command, little-endian) and the payload.
std::vector<std::uint8_t> MakeBody(unsigned department, unsigned command,
                                   const std::vector<std::uint8_t>& payload);

// Cuts framed bodies out of a byte stream.
class FrameReader {
public:
    enum class Status { Body, NeedMore, Empty, TooLong };

    void Feed(const std::uint8_t* data, std::size_t size);
    // The next body: Body (in `body`), NeedMore, Empty (a zero-length frame was
    // consumed), or TooLong (the stream cannot go on).
    Status Next(std::vector<std::uint8_t>& body);
    std::size_t Buffered() const { return m_buffer.size() - m_read; }

private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_read = 0;
};

// The client scrambles every body it sends with the shared table from a running index;
// this undoes it and moves the index on the same way.
class Unscrambler {
public:
    Unscrambler();
    void SetSeed(std::uint16_t seed);
    void SetIndex(std::uint32_t index);
    std::uint32_t GetIndex() const { return m_index; }
    void Apply(std::vector<std::uint8_t>& body);

private:
    std::vector<std::uint8_t> m_table;
    std::uint32_t m_index = 0;
};

std::string ToHex(const std::uint8_t* data, std::size_t size);

} // namespace devserver
