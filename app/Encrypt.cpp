#include "app/Encrypt.h"

#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstring>

namespace Encrypt {

bool Stream::WriteFile(const std::string& path) const {
    return !m_kBuffer.empty() &&
           platform::WriteFileAtomically(path, m_kBuffer.data(), m_kBuffer.size());
}

bool FileStream::ReadFile(std::string_view path) {
    m_kBuffer.clear();
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (platform::ReadWholeFile(resolved.path, bytes, kMaxFileSize) !=
            platform::FileReadResult::Read ||
        bytes.empty()) {
        return false;
    }
    m_kBuffer = std::move(bytes);
    return true;
}

EncryptMethodXor::EncryptMethodXor(std::string_view key)
    : m_kKey(key.substr(0, std::min(key.size(), kMaxKeyLength))) {}

namespace {

// The key repeated eight times: a whole number of both keys and 64-bit words, so the
// cipher runs a word at a time without a division per byte. Font files run to megabytes.
class KeyPad {
public:
    explicit KeyPad(std::string_view key) : m_uiSize(key.size() * 8) {
        for (std::size_t i = 0; i < m_uiSize; ++i) {
            m_aucBytes[i] = static_cast<std::uint8_t>(key[i % key.size()]);
        }
    }

    // out[i] = in[i] ^ key[i % key size] for i < size; `in` and `out` may be the same.
    void Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) const {
        std::size_t done = 0;
        for (; size - done >= m_uiSize; done += m_uiSize) {
            for (std::size_t j = 0; j < m_uiSize; j += 8) {
                std::uint64_t word;
                std::uint64_t pad;
                std::memcpy(&word, in + done + j, 8);
                std::memcpy(&pad, m_aucBytes + j, 8);
                word ^= pad;
                std::memcpy(out + done + j, &word, 8);
            }
        }
        for (std::size_t j = 0; done + j < size; ++j) {
            out[done + j] = static_cast<std::uint8_t>(in[done + j] ^ m_aucBytes[j]);
        }
    }

private:
    std::uint8_t m_aucBytes[EncryptMethodXor::kMaxKeyLength * 8];
    std::size_t m_uiSize;
};

// The sum of the bytes modulo 256, eight bytes at a time: the even and odd bytes of each
// word are added into 16-bit lanes, which are folded before they can overflow.
std::uint8_t ByteSum(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    constexpr std::size_t kWordsPerFold = 128; // 128 * 2 * 255 fits a 16-bit lane
    std::uint32_t sum = 0;
    std::size_t done = 0;
    while (size - done >= 8) {
        std::uint64_t lanes = 0;
        for (std::size_t n = 0; n < kWordsPerFold && size - done >= 8; ++n, done += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + done, 8);
            lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
        }
        for (int lane = 0; lane < 4; ++lane) {
            sum += static_cast<std::uint32_t>((lanes >> (16 * lane)) & 0xFFFF);
        }
    }
    for (; done < size; ++done) {
        sum += bytes[done];
    }
    return static_cast<std::uint8_t>(sum);
}

} // namespace

bool EncryptMethodXor::Encode(const Stream& input, Stream& output) const {
    const std::size_t size = input.GetSize();
    if (size == 0 || m_kKey.empty()) {
        return false;
    }
    std::vector<std::uint8_t> result;
    result.reserve(size + 1); // the check byte, without a second copy
    result.assign(input.GetBytes().begin(), input.GetBytes().end());
    KeyPad(m_kKey).Apply(result.data(), result.data(), size);
    result.push_back(ByteSum(result.data(), size));
    output.Assign(std::move(result));
    return true;
}

bool EncryptMethodXor::Decode(const Stream& input, Stream& output) const {
    if (input.GetSize() == 0 || m_kKey.empty() ||
        ByteSum(input.GetBuffer(), input.GetSize() - 1) != input.GetBytes().back()) {
        return false;
    }
    std::vector<std::uint8_t> result(input.GetBytes().begin(), input.GetBytes().end() - 1);
    KeyPad(m_kKey).Apply(result.data(), result.data(), result.size());
    output.Assign(std::move(result));
    return true;
}

bool EncryptMethodXor::DecodeInPlace(Stream& stream) const {
    if (stream.GetSize() == 0 || m_kKey.empty() ||
        ByteSum(stream.GetBuffer(), stream.GetSize() - 1) != stream.GetBytes().back()) {
        return false;
    }
    std::vector<std::uint8_t> bytes = stream.TakeBytes();
    bytes.pop_back();
    KeyPad(m_kKey).Apply(bytes.data(), bytes.data(), bytes.size());
    stream.Assign(std::move(bytes));
    return true;
}

bool IEncryptMethod::DecodeInPlace(Stream& stream) const {
    Stream decoded;
    if (!Decode(stream, decoded)) {
        return false;
    }
    stream.Assign(decoded.TakeBytes());
    return true;
}

bool EncodeToFile(const Stream& stream, const std::string& path, const IEncryptMethod& method) {
    Stream encoded;
    return method.Encode(stream, encoded) && encoded.WriteFile(path);
}

bool DecodeFromFile(Stream& output, std::string_view path, const IEncryptMethod& method) {
    // Deciphered where it was read: a font file is not copied once more.
    FileStream file;
    if (!file.ReadFile(path) || !method.DecodeInPlace(file)) {
        return false;
    }
    output.Assign(file.TakeBytes());
    return true;
}

} // namespace Encrypt
