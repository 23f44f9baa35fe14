#pragma once
// The messages between the shader translator (platform/translator) and the programs that
// use it, over its standard input and output. A request asks to assemble a text (with an
// optional comment to put into the code), to translate byte code or to compile HLSL; the
// answer carries the tokens made (the byte code, the comment block that describes a
// translated program, or the SPIR-V of the HLSL) or the reason for a refusal. Each message is a magic word, its kind and two
// counted byte strings; a reader checks every length against its limit and what it has.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ShaderTranslationMessage {
    enum Kind : std::uint8_t {
        ASSEMBLE = 1,  // m_kFirst: the text; m_kSecond: the comment ("" for none)
        TRANSLATE = 2, // m_kFirst: the byte code, up to and including its end token
        MADE = 3,      // m_kFirst: the tokens made
        REFUSED = 4,   // m_kFirst: why
        COMPILE_VERTEX_HLSL = 5, // m_kFirst: the HLSL source; m_kSecond: the entry point
        COMPILE_PIXEL_HLSL = 6,  // the same, for a pixel program
    };
    // A string longer than this is not one of ours.
    static constexpr std::size_t kMaxString = std::size_t{16} << 20;

    Kind m_eKind = REFUSED;
    std::string m_kFirst;
    std::string m_kSecond;

    // A MADE answer with these tokens, and the tokens of one (false when the byte count
    // is no whole number of tokens).
    static ShaderTranslationMessage Made(const std::vector<std::uint32_t>& tokens);
    bool TakeTokens(std::vector<std::uint32_t>& tokens) const;

    std::string Encode() const;
    // Takes the first whole message off the front of `buffer`: true with it; false when
    // the buffer holds only part of one, or (with `malformed` set) when it starts with
    // bytes that are no message.
    static bool Decode(std::string& buffer, ShaderTranslationMessage& out, bool& malformed);
};

} // namespace platform
