/*
 * Computes MD5 over data fed in pieces of any size. Update counts the bits, gathers partial input
 * in a 64-byte buffer and passes full blocks to Transform, which folds each into the four-word
 * state. Final pads through Update itself and then writes the state out as 16 bytes. Since the
 * state carries over from block to block, pieces must be fed in message order, and Reset is needed
 * before another message.
 */
#include "data/CMD5Checksum.h"

#include <algorithm>
#include <cstring>

namespace {

// Bits must be 1 to 31, since shifting a 32-bit value by 32 is undefined; the steps here use 4 to
// 23.
inline std::uint32_t RotateLeft(std::uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// Bytes 78 56 34 12 give 0x12345678 on any host, whatever its byte order or the alignment of the
// pointer. The casts come before the shifts so that a high top byte is not shifted into the sign
// bit of an int.
inline std::uint32_t LoadLE32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void StoreLE32(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value >> 16);
    bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

// The four round functions and the step of RFC 1321, section 3.4.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // A bitwise choice without branches: where x has a 1 the result takes y's bit, elsewhere z's.
    return z ^ (x & (y ^ z));
}
// The same choice with z as selector: x's bit where z is 1, otherwise y's.
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (z & (x ^ y));
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

// Changes only a. Callers rotate the argument order instead of moving the four values, so each
// step's result becomes an input of the next, and the steps cannot be reordered.
template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, int s, std::uint32_t t) {
    a = b + RotateLeft(a + Fn(b, c, d) + x + t, s);
}

} // namespace

void CMD5Checksum::Reset() {
    m_auiState[0] = 0x67452301u;
    m_auiState[1] = 0xefcdab89u;
    m_auiState[2] = 0x98badcfeu;
    m_auiState[3] = 0x10325476u;
    m_ullBitCount = 0;
    // The buffer bytes need no clearing: with a count of 0 they are overwritten before they are
    // used.
    m_uiBuffered = 0;
}

// Reads exactly 64 bytes. The work is done on copies of the state, which are added back at the end
// so that the result depends on all earlier blocks.
void CMD5Checksum::Transform(const std::uint8_t* block) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = LoadLE32(block + 4 * i);
    }
    std::uint32_t a = m_auiState[0], b = m_auiState[1], c = m_auiState[2], d = m_auiState[3];

    // Round one takes the words in order, 0 to 15.
    Step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    Step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    Step<F>(c, d, a, b, x[2], 17, 0x242070db);
    Step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    Step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    Step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    Step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    Step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    Step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    Step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    Step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    Step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    Step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    Step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    Step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    Step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Round two starts at word 1 and advances by 5 modulo 16: 1, 6, 11, 0 and so on.
    Step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    Step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    Step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    Step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    Step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    Step<G>(d, a, b, c, x[10], 9, 0x02441453);
    Step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    Step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    Step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    Step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    Step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    Step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    Step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    Step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    Step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    Step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round three starts at word 5 and advances by 3 modulo 16: 5, 8, 11, 14, 1.
    Step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    Step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    Step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    Step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    Step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    Step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    Step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    Step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    Step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    Step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    Step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    Step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    Step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    Step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    Step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    Step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round four starts at word 0 and advances by 7 modulo 16: 0, 7, 14, 5.
    Step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    Step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    Step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    Step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    Step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    Step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    Step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    Step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    Step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    Step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    Step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    Step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    Step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    Step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    Step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    Step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    m_auiState[0] += a;
    m_auiState[1] += b;
    m_auiState[2] += c;
    m_auiState[3] += d;
}

// With 60 bytes buffered and 100 arriving, 4 complete the buffer, 64 are hashed straight from the
// caller's memory and the last 32 are kept for the next call.
void CMD5Checksum::Update(const void* data, std::size_t length) {
    if (length == 0) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_ullBitCount += static_cast<std::uint64_t>(length) << 3;
    if (m_uiBuffered > 0) {
        const std::size_t take = std::min<std::size_t>(64 - m_uiBuffered, length);
        std::memcpy(m_aucBuffer + m_uiBuffered, bytes, take);
        m_uiBuffered += take;
        bytes += take;
        length -= take;
        // Still short of a block means the input ran out, so nothing is left for the loop below.
        if (m_uiBuffered < 64) {
            return;
        }
        Transform(m_aucBuffer);
        m_uiBuffered = 0;
    }
    for (; length >= 64; bytes += 64, length -= 64) {
        Transform(bytes);
    }
    if (length > 0) {
        std::memcpy(m_aucBuffer, bytes, length);
        m_uiBuffered = length;
    }
}

CMD5Checksum::Digest CMD5Checksum::Final() {
    // Padding: one 1 bit, zeros up to 56 bytes mod 64, then the bit length (little-endian).
    std::uint8_t tail[72] = {0x80};
    // Must be saved first, because the padding passes through Update and raises the bit count too.
    const std::uint64_t bits = m_ullBitCount;
    // Leaves the buffer at 56 bytes, with room for the 8-byte length. With 3 bytes buffered it
    // adds 53; with 56 the marker no longer fits in this block, so it adds 64 and runs into the
    // next one. The result is 1 to 64, within the 72-byte tail.
    const std::size_t padding = (m_uiBuffered < 56 ? 56 : 120) - m_uiBuffered;
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    Update(tail, padding);
    // These 8 bytes complete the block, so Update runs the last Transform before the state is
    // read.
    Update(length, 8);
    Digest digest;
    for (int i = 0; i < 4; ++i) {
        StoreLE32(digest.data() + 4 * i, m_auiState[i]);
    }
    return digest;
}

CMD5Checksum::Digest CMD5Checksum::Compute(const void* data, std::size_t length) {
    CMD5Checksum md5;
    md5.Update(data, length);
    return md5.Final();
}

// Byte 0x3f becomes "3f": the high four bits pick the first digit, the low four the second.
std::string CMD5Checksum::ToHex(const Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return text;
}

std::string ComputeMD5Hex(const void* data, std::size_t length) {
    return CMD5Checksum::ToHex(CMD5Checksum::Compute(data, length));
}
