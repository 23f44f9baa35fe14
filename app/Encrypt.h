#pragma once
// The cipher of the game's enciphered font files: each byte XORed with the key text
// (repeated), followed by one check byte, the sum of the enciphered bytes modulo 256.
// Files are deciphered in memory; nothing deciphered is ever written to the disk by the
// program (our tools write enciphered files).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Encrypt {

// A byte buffer.
class Stream {
public:
    Stream() = default;
    explicit Stream(std::vector<std::uint8_t> bytes) : m_kBuffer(std::move(bytes)) {}
    virtual ~Stream() = default;

    const std::uint8_t* GetBuffer() const { return m_kBuffer.empty() ? nullptr : m_kBuffer.data(); }
    std::size_t GetSize() const { return m_kBuffer.size(); }
    const std::vector<std::uint8_t>& GetBytes() const { return m_kBuffer; }
    void Assign(std::vector<std::uint8_t> bytes) { m_kBuffer = std::move(bytes); }
    // Hands the bytes over, leaving the stream empty.
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_kBuffer); }

    // Writes the buffer to a file (a path of this system) through a temporary file and a
    // rename; false on any error or for an empty buffer.
    bool WriteFile(const std::string& path) const;

protected:
    std::vector<std::uint8_t> m_kBuffer;
};

// A stream filled from a file.
class FileStream : public Stream {
public:
    // Most bytes a file may have to be read (font files are a few megabytes).
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    // Reads the whole file (a data path, resolved in any letter case, or an absolute
    // path); false, with the stream empty, when it cannot be read, is empty or is larger
    // than kMaxFileSize.
    bool ReadFile(std::string_view path);
};

class IEncryptMethod {
public:
    virtual ~IEncryptMethod() = default;
    virtual bool Encode(const Stream& input, Stream& output) const = 0;
    virtual bool Decode(const Stream& input, Stream& output) const = 0;
    // Decode with the result replacing the stream's bytes; on failure the stream is left
    // as it was.
    virtual bool DecodeInPlace(Stream& stream) const;
};

class EncryptMethodXor : public IEncryptMethod {
public:
    static constexpr std::size_t kMaxKeyLength = 31;

    // Keys longer than 31 characters are cut.
    explicit EncryptMethodXor(std::string_view key);

    // n bytes in, n + 1 out; false for an empty input or an empty key.
    bool Encode(const Stream& input, Stream& output) const override;
    // m bytes in, m - 1 out; false for an empty input, an empty key or a check byte that
    // is not the sum of the others (the output is then left as it was).
    bool Decode(const Stream& input, Stream& output) const override;
    bool DecodeInPlace(Stream& stream) const override;

    std::string_view GetKey() const { return m_kKey; }

private:
    std::string m_kKey;
};

// Enciphers the stream and writes it to `path`.
bool EncodeToFile(const Stream& stream, const std::string& path, const IEncryptMethod& method);
// Reads an enciphered file and deciphers it into `output`.
bool DecodeFromFile(Stream& output, std::string_view path, const IEncryptMethod& method);

} // namespace Encrypt
