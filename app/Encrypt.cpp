#include "app/Encrypt.h"

#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"

#include <algorithm>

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

bool EncryptMethodXor::Encode(const Stream& input, Stream& output) const {
    const std::size_t size = input.GetSize();
    if (size == 0 || m_kKey.empty()) {
        return false;
    }
    const std::uint8_t* source = input.GetBuffer();
    std::vector<std::uint8_t> result(size + 1);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        result[i] = static_cast<std::uint8_t>(source[i] ^
                                              static_cast<std::uint8_t>(m_kKey[i % m_kKey.size()]));
        sum = static_cast<std::uint8_t>(sum + result[i]);
    }
    result[size] = sum;
    output.Assign(std::move(result));
    return true;
}

bool EncryptMethodXor::Decode(const Stream& input, Stream& output) const {
    const std::size_t size = input.GetSize();
    if (size == 0 || m_kKey.empty()) {
        return false;
    }
    const std::uint8_t* source = input.GetBuffer();
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        sum = static_cast<std::uint8_t>(sum + source[i]);
    }
    if (sum != source[size - 1]) {
        return false;
    }
    std::vector<std::uint8_t> result(size - 1);
    for (std::size_t i = 0; i + 1 < size; ++i) {
        result[i] = static_cast<std::uint8_t>(source[i] ^
                                              static_cast<std::uint8_t>(m_kKey[i % m_kKey.size()]));
    }
    output.Assign(std::move(result));
    return true;
}

bool EncodeToFile(const Stream& stream, const std::string& path, const IEncryptMethod& method) {
    Stream encoded;
    return method.Encode(stream, encoded) && encoded.WriteFile(path);
}

bool DecodeFromFile(Stream& output, std::string_view path, const IEncryptMethod& method) {
    FileStream file;
    return file.ReadFile(path) && method.Decode(file, output);
}

} // namespace Encrypt
