/*
 * Turns the text of one table cell into bytes in a record's data block and later compares those
 * bytes with value text. A type name becomes a code, the code a column header, and the header a
 * field, so FindORColumnType and the two factories must agree on the codes. A field owns no
 * storage: Bind has to give it a place of the column's size before Read or Equals runs. When Read
 * fails it returns an error text and leaves the bytes as they were.
 */
#include "data/ORField.h"

#include <cstring>
#include <string>

// Only the string column takes parameters. The other headers get their size in the constructor, so
// the reader stays where it is.
const char* ORColumnHeader::ReadParameters(ORTextReader&) {
    return nullptr;
}

const char* ORColumnHeaderString::ReadParameters(ORTextReader& reader) {
    const ORSyntax& syntax = reader.GetSyntax();
    // ReadToken stops in front of a brace, so the reader stands on it here if the length directly
    // follows the type name. A space between them fails this test.
    if (reader.Peek() != syntax.m_acBrace[0]) {
        return "String need length";
    }
    reader.Advance();
    std::string number;
    // White space between the braces is dropped, so [ 1 6 ] reads as 16. The null character ends
    // the loop when the closing brace is absent.
    while (reader.Peek() != '\0' && reader.Peek() != syntax.m_acBrace[1]) {
        if (static_cast<unsigned char>(reader.Peek()) > 32) {
            number.push_back(reader.Peek());
        }
        reader.Advance();
    }
    long long length = 0;
    // ParseORNumber also takes hex and octal: [0x20] gives 32 and [010] gives 8. An unclosed brace
    // with nothing after it is reported here as an empty number, before the brace test below.
    if (number.empty() || !ParseORNumber(number, length) || length > kORMaxStringLength) {
        return "Error in string length";
    }
    // A negative length such as -5 passes the upper limit above and is stopped here.
    if (length <= 0) {
        return "String length must be bigger then 0";
    }
    if (reader.Peek() != syntax.m_acBrace[1]) {
        return "Brace must be closed in same line";
    }
    reader.Advance();
    m_iSize = static_cast<int>(length);
    return nullptr;
}

int FindORColumnType(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lower == "index") {
        return kORColumnIndex;
    }
    if (lower == "string") {
        return kORColumnString;
    }
    if (lower == "byte") {
        return kORColumnByte;
    }
    if (lower == "word") {
        return kORColumnWord;
    }
    if (lower == "dwrd" || lower == "dword") {
        return kORColumnDwrd;
    }
    return 0;
}

std::unique_ptr<ORColumnHeader> CreateORColumnHeader(int type) {
    switch (type) {
    case kORColumnIndex:
        return std::make_unique<ORColumnHeaderIndex>();
    case kORColumnString:
        return std::make_unique<ORColumnHeaderString>();
    case kORColumnByte:
        return std::make_unique<ORColumnHeaderByte>();
    case kORColumnWord:
        return std::make_unique<ORColumnHeaderWord>();
    case kORColumnDwrd:
        return std::make_unique<ORColumnHeaderDwrd>();
    default:
        return nullptr;
    }
}

std::unique_ptr<ORField> CreateORField(const ORColumnHeader& header) {
    switch (header.GetType()) {
    case kORColumnIndex:
        return std::make_unique<ORFieldIndex>(header);
    case kORColumnString:
        return std::make_unique<ORFieldString>(header);
    case kORColumnByte:
        return std::make_unique<ORFieldByte>(header);
    case kORColumnWord:
        return std::make_unique<ORFieldWord>(header);
    case kORColumnDwrd:
        return std::make_unique<ORFieldDwrd>(header);
    default:
        return nullptr;
    }
}

// A name of 20 bytes or more fills the array and leaves no terminator, so padded names are
// compared with memcmp over kORNameSize. Names that share their first 20 bytes become equal.
void PadORName(std::string_view name, char (&padded)[kORNameSize]) {
    std::memset(padded, 0, sizeof(padded));
    std::memcpy(padded, name.data(), name.size() < kORNameSize ? name.size() : kORNameSize);
}

namespace {

// Reads a number token for a field of `limit` values (0: any 32-bit value).
// The error text, or null with the value read.
const char* ReadNumberToken(ORTextReader& reader, long long limit, long long& value,
                            const char* error) {
    std::string token;
    const ORTextReader::Token read = reader.ReadToken(token);
    if (read == ORTextReader::Token::Invalid) {
        return "Invalid character";
    }
    // A limit of 0 can skip the range test because ParseORNumber already rejects magnitudes above
    // 0xFFFFFFFF. The limit is exclusive: with 256, 255 passes and 256 returns the caller's error
    // text.
    if (read == ORTextReader::Token::None || !ParseORNumber(token, value) ||
        (limit != 0 && value >= limit)) {
        return error;
    }
    return nullptr;
}

// The error text, or null with the token read.
const char* ReadTextToken(ORTextReader& reader, std::string& token, const char* error) {
    const ORTextReader::Token read = reader.ReadToken(token);
    if (read == ORTextReader::Token::Invalid) {
        return "Invalid character";
    }
    return read == ORTextReader::Token::None ? error : nullptr;
}

template <class T> T LoadValue(const std::uint8_t* place) {
    T value;
    // Fields are packed without padding, so a word column after a byte column can start at an odd
    // offset. Copying the bytes avoids a misaligned read.
    std::memcpy(&value, place, sizeof(value));
    return value;
}

} // namespace

bool ORFieldIndex::Equals(std::string_view value) const {
    char padded[kORNameSize];
    PadORName(value, padded);
    return std::memcmp(m_pucValue, padded, kORNameSize) == 0;
}

const char* ORFieldIndex::Read(ORTextReader& reader) {
    std::string token;
    if (const char* error = ReadTextToken(reader, token, "Cannot read index data")) {
        return error;
    }
    char padded[kORNameSize];
    PadORName(token, padded);
    std::memcpy(m_pucValue, padded, kORNameSize);
    return nullptr;
}

bool ORFieldString::Equals(std::string_view value) const {
    const auto size = static_cast<std::size_t>(m_pkHeader->m_iSize);
    const char* text = reinterpret_cast<const char*>(m_pucValue);
    // Text that fills the column has no terminator, so the scan is bounded by the column size. The
    // value is not cut: string[4] stores abcdef as abcd, which equals abcd but not abcdef.
    return std::string_view(text, strnlen(text, size)) == value;
}

const char* ORFieldString::Read(ORTextReader& reader) {
    std::string token;
    if (const char* error = ReadTextToken(reader, token, "Cannot read string data")) {
        return error;
    }
    const auto size = static_cast<std::size_t>(m_pkHeader->m_iSize);
    std::memset(m_pucValue, 0, size);
    std::memcpy(m_pucValue, token.data(), token.size() < size ? token.size() : size);
    return nullptr;
}

bool ORFieldByte::Equals(std::string_view value) const {
    // The value text is taken as decimal, so a field read from 0x10 equals 16.
    return ReadDecimalPrefix(value) == static_cast<long long>(*m_pucValue);
}

const char* ORFieldByte::Read(ORTextReader& reader) {
    long long value = 0;
    if (const char* error = ReadNumberToken(reader, 256, value, "Cannot read byte data")) {
        return error;
    }
    *m_pucValue = static_cast<std::uint8_t>(value);
    return nullptr;
}

bool ORFieldWord::Equals(std::string_view value) const {
    return ReadDecimalPrefix(value) == static_cast<long long>(LoadValue<std::uint16_t>(m_pucValue));
}

const char* ORFieldWord::Read(ORTextReader& reader) {
    long long value = 0;
    if (const char* error = ReadNumberToken(reader, 65536, value, "Cannot read word data")) {
        return error;
    }
    const auto word = static_cast<std::uint16_t>(value);
    std::memcpy(m_pucValue, &word, sizeof(word));
    return nullptr;
}

bool ORFieldDwrd::Equals(std::string_view value) const {
    // Both sides are reduced to 32 bits: -1 is stored as 0xFFFFFFFF and equals both -1 and
    // 4294967295.
    return static_cast<std::uint32_t>(ReadDecimalPrefix(value)) ==
           LoadValue<std::uint32_t>(m_pucValue);
}

const char* ORFieldDwrd::Read(ORTextReader& reader) {
    long long value = 0;
    if (const char* error = ReadNumberToken(reader, 0, value, "Cannot read dwrd data")) {
        return error;
    }
    const auto dword = static_cast<std::uint32_t>(value);
    std::memcpy(m_pucValue, &dword, sizeof(dword));
    return nullptr;
}
