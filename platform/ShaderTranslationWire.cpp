/*
 * Frames a kind and two byte strings as one message for a byte stream, and takes such messages
 * back out of a buffer that may hold part of one or several. Encode writes magic, kind, then each
 * string behind its 32-bit length; Decode reads the same layout and removes a message only once it
 * is complete. Token arrays travel as raw bytes in the first string.
 */
#include "platform/ShaderTranslationWire.h"

#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kShaderWireMagic = 0x5254534Cu; // "LSTR"
constexpr std::size_t kShaderWireHeader = 5;            // magic and kind

void ShaderWirePut32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

std::uint32_t ShaderWireGet32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the unsigned char step, a byte of 0x80 or more could sign-extend and set the
        // higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

} // namespace

ShaderTranslationMessage ShaderTranslationMessage::Made(const std::vector<std::uint32_t>& tokens) {
    ShaderTranslationMessage made;
    made.m_eKind = MADE;
    made.m_kFirst.resize(tokens.size() * sizeof(std::uint32_t));
    if (!tokens.empty()) {
        std::memcpy(made.m_kFirst.data(), tokens.data(), made.m_kFirst.size());
    }
    return made;
}

// A size that is not a multiple of four returns false and leaves the caller's tokens as they were.
bool ShaderTranslationMessage::TakeTokens(std::vector<std::uint32_t>& tokens) const {
    if (m_kFirst.size() % sizeof(std::uint32_t) != 0) {
        return false;
    }
    tokens.resize(m_kFirst.size() / sizeof(std::uint32_t));
    if (!tokens.empty()) {
        std::memcpy(tokens.data(), m_kFirst.data(), m_kFirst.size());
    }
    return true;
}

std::string ShaderTranslationMessage::Encode() const {
    std::string out;
    // The 8 is two four-byte lengths: strings of 3 and 0 bytes give 5 + 8 + 3 = 16.
    out.reserve(kShaderWireHeader + 8 + m_kFirst.size() + m_kSecond.size());
    ShaderWirePut32(out, kShaderWireMagic);
    out.push_back(static_cast<char>(m_eKind));
    for (const std::string* part : {&m_kFirst, &m_kSecond}) {
        ShaderWirePut32(out, static_cast<std::uint32_t>(part->size()));
        out += *part;
    }
    return out;
}

// False with malformed unset means more bytes are needed: the buffer is untouched, so append and
// call again.
bool ShaderTranslationMessage::Decode(std::string& buffer, ShaderTranslationMessage& out,
                                      bool& malformed) {
    malformed = false;
    if (buffer.size() < kShaderWireHeader) {
        return false;
    }
    const auto kind = static_cast<std::uint8_t>(buffer[4]);
    if (ShaderWireGet32(buffer, 0) != kShaderWireMagic || kind < ASSEMBLE || kind > COMPILE_PIXEL_HLSL) {
        malformed = true;
        return false;
    }
    std::size_t at = kShaderWireHeader;
    std::size_t sizes[2] = {};
    std::size_t starts[2] = {};
    for (int part = 0; part < 2; ++part) {
        // No wrap here, as at never passes buffer.size().
        if (buffer.size() - at < 4) {
            return false;
        }
        sizes[part] = ShaderWireGet32(buffer, at);
        // Tested before waiting for the data, so an oversized length fails at once.
        if (sizes[part] > kMaxString) {
            malformed = true;
            return false;
        }
        at += 4;
        if (buffer.size() - at < sizes[part]) {
            return false;
        }
        starts[part] = at;
        at += sizes[part];
    }
    out.m_eKind = static_cast<Kind>(kind);
    out.m_kFirst.assign(buffer, starts[0], sizes[0]);
    out.m_kSecond.assign(buffer, starts[1], sizes[1]);
    // Bytes of a following message stay for the next call.
    buffer.erase(0, at);
    return true;
}

} // namespace platform
