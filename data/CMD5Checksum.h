#pragma once
// MD5 message digest (RFC 1321). The data tables, the account login and the launcher
// start address all identify bytes by the digest written as 32 lower-case hex digits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CMD5Checksum {
public:
    using Digest = std::array<std::uint8_t, 16>;

    CMD5Checksum() { Reset(); }

    // Starts a new message.
    void Reset();
    // Adds bytes to the message.
    void Update(const void* data, std::size_t length);
    // Ends the message and gives its digest; the object must be Reset before reuse.
    Digest Final();

    // The digest of one buffer.
    static Digest Compute(const void* data, std::size_t length);
    // 32 lower-case hex digits, two per byte, high digit first.
    static std::string ToHex(const Digest& digest);

private:
    void Transform(const std::uint8_t* block);

    std::uint32_t m_auiState[4];
    std::uint64_t m_ullBitCount;
    std::uint8_t m_aucBuffer[64];
    std::size_t m_uiBuffered;
};

// The MD5 digest of the bytes as 32 lower-case hex digits.
std::string ComputeMD5Hex(const void* data, std::size_t length);
