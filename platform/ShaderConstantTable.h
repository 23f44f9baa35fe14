#pragma once
// The constant table that shader byte code carries in a comment block ("CTAB"): the
// names of the program's constants and the registers they occupy. Compiled programs
// carry one; programs assembled from text usually do not. The reader checks every
// offset and count against the block, since byte code comes from data files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Register sets of a constant.
enum class ShaderRegisterSet : std::uint16_t { BOOL = 0, INT4 = 1, FLOAT4 = 2, SAMPLER = 3 };

struct ShaderConstantInfo {
    std::string m_kName;
    ShaderRegisterSet m_eRegisterSet = ShaderRegisterSet::FLOAT4;
    std::uint16_t m_usRegisterIndex = 0;
    std::uint16_t m_usRegisterCount = 0;
    // Type description: class (0 scalar, 1 vector, 2 matrix rows, 3 matrix columns,
    // 4 object, 5 struct), type (1 bool, 2 int, 3 float, 10-14 samplers, ...), rows,
    // columns, array elements and structure members (members are not described).
    std::uint16_t m_usClass = 0;
    std::uint16_t m_usType = 0;
    std::uint16_t m_usRows = 1;
    std::uint16_t m_usColumns = 1;
    std::uint16_t m_usElements = 1;
    std::uint16_t m_usStructMembers = 0;
};

struct ShaderConstantTable {
    std::string m_kCreator;
    std::uint32_t m_uiVersion = 0; // the program's version token
    std::string m_kTarget;
    std::vector<ShaderConstantInfo> m_kConstants;
};

// Byte code is a version token, then instructions; comments are instructions whose
// opcode is 0xFFFE with their length in tokens in bits 16-30.
constexpr std::uint32_t kShaderEndToken = 0x0000FFFFu;
constexpr std::uint32_t kShaderCommentOpcode = 0xFFFEu;

// The four-character tag as the first token of a comment's payload ("CTAB").
constexpr std::uint32_t ShaderCommentTag(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// The payload (after the tag) of the first comment with the tag among the comments that
// follow the version token directly; false when there is none or it runs past the code.
bool FindShaderComment(const std::uint32_t* tokens, std::size_t tokenCount, std::uint32_t tag,
                       const std::uint8_t*& payload, std::size_t& payloadSize);

// Reads a table from a CTAB payload; false (with the reason) for a malformed one.
bool ReadShaderConstantTable(const std::uint8_t* data, std::size_t size,
                             ShaderConstantTable& table, std::string& error);
// The table of the byte code: false when it has none or it is malformed.
bool ReadShaderConstantTable(const std::uint32_t* tokens, std::size_t tokenCount,
                             ShaderConstantTable& table, std::string& error);

// A whole comment (header token, tag, payload) holding the table.
std::vector<std::uint32_t> WriteShaderConstantTableComment(const ShaderConstantTable& table);
// A whole comment carrying arbitrary bytes after the tag (padded with zeros).
std::vector<std::uint32_t> WriteShaderComment(std::uint32_t tag, const void* data,
                                              std::size_t size);

} // namespace platform
