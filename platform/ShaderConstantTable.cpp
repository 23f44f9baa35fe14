/*
 * Finds, reads and writes the constant table that shader byte code carries inside a comment token.
 * Reading goes from the token stream through FindShaderComment to the byte-level parser, which
 * checks offsets against the block before following them. Writing builds the same block in a byte
 * vector and wraps it with WriteShaderComment. Offsets inside the block count from the start of
 * its header, not from the start of the byte code.
 */
#include "platform/ShaderConstantTable.h"

#include <cstring>

namespace platform {
namespace {

constexpr std::uint32_t kCtabTag = ShaderCommentTag('C', 'T', 'A', 'B');
constexpr std::size_t kCtabHeaderSize = 28;
constexpr std::size_t kCtabInfoSize = 20;
constexpr std::size_t kCtabTypeSize = 16;

// Put together from single bytes, so neither the alignment of the address nor the byte order of
// the host matters. The caller must have checked that the bytes are inside the block.
std::uint16_t ReadCtabU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t ReadCtabU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A zero-terminated string at an offset of the block; false when it is not terminated
// inside the block.
bool ReadCtabString(const std::uint8_t* data, std::size_t size, std::uint32_t offset,
                    std::string& out) {
    if (offset >= size) {
        return false;
    }
    // The search is limited to the bytes left in the block, so a missing terminator cannot lead
    // past its end.
    const void* end = std::memchr(data + offset, 0, size - offset);
    if (!end) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(data + offset),
               static_cast<const std::uint8_t*>(end) - (data + offset));
    return true;
}

void PutCtabU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutCtabU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Returns where the text starts, taken before the vector grows. The append may move the storage,
// so callers work with offsets and keep no pointers into it.
std::uint32_t AppendCtabString(std::vector<std::uint8_t>& out, const std::string& text) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return offset;
}

} // namespace

// Walks the comments that directly follow the first token and stops at the first other token, so a
// comment further down is not found. The payload points into the caller's tokens and lives only as
// long as they do; it is set only on success.
bool FindShaderComment(const std::uint32_t* tokens, std::size_t tokenCount, std::uint32_t tag,
                       const std::uint8_t*& payload, std::size_t& payloadSize) {
    if (!tokens || tokenCount < 2) {
        return false;
    }
    std::size_t at = 1;
    while (at < tokenCount && (tokens[at] & 0xFFFFu) == kShaderCommentOpcode) {
        // The length counts the tokens after the opcode token, tag included. A length of 5 means
        // one tag and 16 payload bytes, with the next token at at + 6.
        const std::size_t length = (tokens[at] >> 16) & 0x7FFFu;
        // Compared with what is left rather than added to the position; at is below tokenCount
        // here, so the subtraction cannot wrap.
        if (length > tokenCount - at - 1) {
            return false;
        }
        if (length >= 1 && tokens[at + 1] == tag) {
            payload = reinterpret_cast<const std::uint8_t*>(tokens + at + 2);
            payloadSize = (length - 1) * sizeof(std::uint32_t);
            return true;
        }
        at += 1 + length;
    }
    return false;
}

// Starts by clearing the table, so no old constants survive. On failure error says why, and the
// table may hold the part read so far.
bool ReadShaderConstantTable(const std::uint8_t* data, std::size_t size,
                             ShaderConstantTable& table, std::string& error) {
    table = ShaderConstantTable{};
    if (!data || size < kCtabHeaderSize || ReadCtabU32(data) != kCtabHeaderSize) {
        error = "constant table header is missing or has the wrong size";
        return false;
    }
    table.m_uiVersion = ReadCtabU32(data + 8);
    const std::uint32_t count = ReadCtabU32(data + 12);
    const std::uint32_t infoOffset = ReadCtabU32(data + 16);
    // An offset of 0 means there is no creator string, which is not an error; the target below
    // follows the same rule.
    if (ReadCtabU32(data + 4) != 0 && !ReadCtabString(data, size, ReadCtabU32(data + 4),
                                                      table.m_kCreator)) {
        error = "constant table creator runs past the table";
        return false;
    }
    if (ReadCtabU32(data + 24) != 0 &&
        !ReadCtabString(data, size, ReadCtabU32(data + 24), table.m_kTarget)) {
        error = "constant table target runs past the table";
        return false;
    }
    // Dividing the remaining space avoids a product that could overflow. With 100 bytes and the
    // list at 28, 72 / 20 allows 3 constants and a count of 4 is refused. This also bounds the
    // reserve below.
    if (infoOffset > size || count > (size - infoOffset) / kCtabInfoSize) {
        error = "constant table lists more constants than it holds";
        return false;
    }
    table.m_kConstants.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* info = data + infoOffset + i * kCtabInfoSize;
        ShaderConstantInfo constant;
        const std::uint16_t set = ReadCtabU16(info + 4);
        if (set > static_cast<std::uint16_t>(ShaderRegisterSet::SAMPLER)) {
            error = "constant table names an unknown register set";
            return false;
        }
        constant.m_eRegisterSet = static_cast<ShaderRegisterSet>(set);
        constant.m_usRegisterIndex = ReadCtabU16(info + 6);
        constant.m_usRegisterCount = ReadCtabU16(info + 8);
        if (!ReadCtabString(data, size, ReadCtabU32(info), constant.m_kName)) {
            error = "constant name runs past the table";
            return false;
        }
        const std::uint32_t typeOffset = ReadCtabU32(info + 12);
        // The first test must come first: it keeps the unsigned subtraction in the second from
        // wrapping.
        if (typeOffset > size || size - typeOffset < kCtabTypeSize) {
            error = "constant type runs past the table";
            return false;
        }
        const std::uint8_t* type = data + typeOffset;
        constant.m_usClass = ReadCtabU16(type);
        constant.m_usType = ReadCtabU16(type + 2);
        constant.m_usRows = ReadCtabU16(type + 4);
        constant.m_usColumns = ReadCtabU16(type + 6);
        constant.m_usElements = ReadCtabU16(type + 8);
        constant.m_usStructMembers = ReadCtabU16(type + 10);
        table.m_kConstants.push_back(std::move(constant));
    }
    return true;
}

bool ReadShaderConstantTable(const std::uint32_t* tokens, std::size_t tokenCount,
                             ShaderConstantTable& table, std::string& error) {
    const std::uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
    if (!FindShaderComment(tokens, tokenCount, kCtabTag, payload, payloadSize)) {
        error = "the byte code has no constant table";
        return false;
    }
    return ReadShaderConstantTable(payload, payloadSize, table, error);
}

// Lays out the header, then all constant entries, all type entries and finally the strings. With
// two constants the entries start at 28, the types at 68 and the strings at 100. Each constant
// gets its own type entry, even when two types are equal.
std::vector<std::uint32_t> WriteShaderConstantTableComment(const ShaderConstantTable& table) {
    const std::size_t count = table.m_kConstants.size();
    std::vector<std::uint8_t> bytes(kCtabHeaderSize + count * (kCtabInfoSize + kCtabTypeSize), 0);
    PutCtabU32(bytes, 0, kCtabHeaderSize);
    PutCtabU32(bytes, 8, table.m_uiVersion);
    PutCtabU32(bytes, 12, static_cast<std::uint32_t>(count));
    PutCtabU32(bytes, 16, kCtabHeaderSize);
    const std::size_t typesAt = kCtabHeaderSize + count * kCtabInfoSize;
    for (std::size_t i = 0; i < count; ++i) {
        const ShaderConstantInfo& constant = table.m_kConstants[i];
        const std::size_t info = kCtabHeaderSize + i * kCtabInfoSize;
        const std::size_t type = typesAt + i * kCtabTypeSize;
        PutCtabU16(bytes, info + 4, static_cast<std::uint16_t>(constant.m_eRegisterSet));
        PutCtabU16(bytes, info + 6, constant.m_usRegisterIndex);
        PutCtabU16(bytes, info + 8, constant.m_usRegisterCount);
        PutCtabU32(bytes, info + 12, static_cast<std::uint32_t>(type));
        PutCtabU16(bytes, type, constant.m_usClass);
        PutCtabU16(bytes, type + 2, constant.m_usType);
        PutCtabU16(bytes, type + 4, constant.m_usRows);
        PutCtabU16(bytes, type + 6, constant.m_usColumns);
        PutCtabU16(bytes, type + 8, constant.m_usElements);
    }
    // A second pass, since names have no fixed size: their offsets are known only as they are
    // appended behind the type entries.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t name = AppendCtabString(bytes, table.m_kConstants[i].m_kName);
        PutCtabU32(bytes, kCtabHeaderSize + i * kCtabInfoSize, name);
    }
    // The string is appended before PutCtabU32 runs, so the offset goes into the vector as it is
    // after growing. An empty creator still gets an offset, to a lone zero byte, and reads back as
    // empty.
    PutCtabU32(bytes, 4, AppendCtabString(bytes, table.m_kCreator));
    PutCtabU32(bytes, 24, AppendCtabString(bytes, table.m_kTarget));
    return WriteShaderComment(kCtabTag, bytes.data(), bytes.size());
}

std::vector<std::uint32_t> WriteShaderComment(std::uint32_t tag, const void* data,
                                              std::size_t size) {
    // Rounds up to whole tokens; the vector starts as zeros, so the padding is zero too. Five
    // bytes take 2 words, giving 4 tokens and a length field of 3, since the tag counts but the
    // opcode token does not.
    const std::size_t words = (size + 3) / 4;
    std::vector<std::uint32_t> tokens(2 + words, 0);
    tokens[0] = kShaderCommentOpcode | static_cast<std::uint32_t>((words + 1) << 16);
    tokens[1] = tag;
    // With no data the pointer may be null, which memcpy does not permit even for a size of 0.
    if (size) {
        std::memcpy(tokens.data() + 2, data, size);
    }
    return tokens;
}

} // namespace platform
