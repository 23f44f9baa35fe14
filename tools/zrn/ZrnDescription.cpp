/*
 * Converts between table files and a line-based text form. Parsing reads the text once from top to
 * bottom, passing settings, columns and rows to the caller's writer as it meets them, so columns
 * must be declared before the rows that use them. Each row line is split into values, which are
 * then encoded by the type of their column. Dumping goes the other way: it loads a file through
 * the data reader, takes the columns from the raw header and prints each row's values with escapes
 * that the parser understands.
 */
#include "tools/zrn/ZrnDescription.h"

#include "data/CDataReader.h"
#include "data/ZrnFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct TypeInfo {
    std::uint32_t m_uiType;
    std::uint32_t m_uiSize; // 0: given in the description
};

// The map is built on the first call and shared afterwards. std::less<> lets callers look up a
// string_view without making a std::string.
const std::map<std::string, TypeInfo, std::less<>>& Types() {
    static const std::map<std::string, TypeInfo, std::less<>> types = {
        {"u8", {zrn::kColumnU8, 1}},       {"u16", {zrn::kColumnU16, 2}},
        {"u32", {zrn::kColumnU32, 4}},     {"i8", {zrn::kColumnI8, 1}},
        {"i16", {zrn::kColumnI16, 2}},     {"i32", {zrn::kColumnI32, 4}},
        {"f32", {zrn::kColumnF32, 4}},     {"text", {zrn::kColumnText, 0}},
        {"bytes", {zrn::kColumnBytes, 0}},
    };
    return types;
}

// Carriage returns count as blanks, so text with CRLF line ends parses the same way. The result
// points into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Runs of blanks give no empty words. The views point into `text`, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') {
            ++pos;
        }
        if (pos > start) {
            words.push_back(text.substr(start, pos - start));
        }
    }
    return words;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseNumber(std::string_view text, long long& value) {
    // strtoll needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (copy.empty()) {
        return false;
    }
    char* end = nullptr;
    // Base 0 takes the prefix into account: 0x10 is 16 and 010 is 8. A number too big for long
    // long comes back as the type's limit, which the range checks in the callers turn down.
    value = std::strtoll(copy.c_str(), &end, 0);
    // The whole text must be used up, so "12a" fails.
    return end && *end == '\0';
}

// Splits a row line at unescaped '|' and decodes the escapes of each value.
bool SplitValues(std::string_view text, std::vector<std::string>& values) {
    // Starting with one empty value means that n separators give n + 1 values: "a||b" gives three,
    // the middle one empty.
    values.assign(1, std::string());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '|') {
            values.emplace_back();
            continue;
        }
        if (c != '\\') {
            values.back().push_back(c);
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (i + 1 >= text.size()) {
            return false;
        }
        const char next = text[++i];
        if (next == 'n') {
            values.back().push_back('\n');
        } else if (next == 'x') {
            // `i` stands on the x here, so two more characters must exist and both be hex digits;
            // \x41 gives the letter A.
            if (i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 || HexDigit(text[i + 2]) < 0) {
                return false;
            }
            values.back().push_back(
                static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else {
            // Any other character stands for itself, which is how a literal bar or backslash gets
            // into a value.
            values.back().push_back(next);
        }
    }
    // Blanks around the bars are only layout, so "1 | 2" gives "1" and "2".
    for (std::string& value : values) {
        value = std::string(Trim(value));
    }
    return true;
}

// Encodes one value at its column's offset. Text, bytes and floats are handled first, each in its
// own way; the integer types share one parse and then differ only in range and width. False means
// the value does not fit its column's type.
bool PutValue(ZrnRowBuilder& row, const ZrnWriter::Column& column, const std::string& value) {
    long long number = 0;
    switch (column.m_uiType) {
    case zrn::kColumnText:
        row.Text(column.m_uiOffset, column.m_uiSize, value);
        return true;
    case zrn::kColumnBytes: {
        std::vector<std::uint8_t> bytes;
        // Two hex digits make a byte, so an odd count cannot be right.
        if (value.size() % 2 != 0) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); i += 2) {
            if (HexDigit(value[i]) < 0 || HexDigit(value[i + 1]) < 0) {
                return false;
            }
            bytes.push_back(
                static_cast<std::uint8_t>(HexDigit(value[i]) * 16 + HexDigit(value[i + 1])));
        }
        // Fewer bytes than the column holds are accepted and go to its start.
        if (bytes.size() > column.m_uiSize) {
            return false;
        }
        row.Raw(column.m_uiOffset, bytes.data(), bytes.size());
        return true;
    }
    case zrn::kColumnF32: {
        char* end = nullptr;
        const float f = std::strtof(value.c_str(), &end);
        // An empty value needs its own test, because strtof then stops at the terminator just as
        // it does after a good number.
        if (value.empty() || *end != '\0') {
            return false;
        }
        row.F32(column.m_uiOffset, f);
        return true;
    }
    default:
        break;
    }
    if (!ParseNumber(value, number)) {
        return false;
    }
    switch (column.m_uiType) {
    case zrn::kColumnU8:
    case zrn::kColumnI8:
        // Signed and unsigned columns share one range that covers both, since they store the same
        // bits: -1 and 255 both become the byte FF. The wider types below follow the same rule.
        if (number < -128 || number > 255) {
            return false;
        }
        row.U8(column.m_uiOffset, static_cast<std::uint8_t>(number));
        return true;
    case zrn::kColumnU16:
    case zrn::kColumnI16:
        if (number < -32768 || number > 65535) {
            return false;
        }
        row.U16(column.m_uiOffset, static_cast<std::uint16_t>(number));
        return true;
    default:
        if (number < -2147483648LL || number > 4294967295LL) {
            return false;
        }
        row.U32(column.m_uiOffset, static_cast<std::uint32_t>(number));
        return true;
    }
}

} // namespace

// Lines take effect as they are read, so after a failure the writer still holds whatever the lines
// before the bad one set or added. `error` is written only on failure.
bool ParseZrnDescription(std::string_view text, ZrnWriter& writer, std::string& error) {
    std::vector<ZrnWriter::Column> columns;
    std::uint32_t rowSize = 0;
    bool rowSizeSet = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // Returns false so that callers can set the message and leave in one statement.
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line need not end in a newline.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that messages match the line
        // numbers an editor shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        // The line is neither empty nor all blanks here, so there is a first word.
        const std::string_view keyword = words[0];
        long long number = 0;
        if (keyword == "table" || keyword == "scramble" || keyword == "rowsize") {
            if (words.size() != 2 || !ParseNumber(words[1], number) || number < 0 ||
                number > 0xFFFFFFFFLL) {
                return fail("expected one number");
            }
            if (keyword == "table") {
                writer.SetTableId(static_cast<std::uint32_t>(number));
            } else if (keyword == "scramble") {
                writer.SetScrambled(number != 0);
            } else {
                // Kept here as well as passed on at the end, because each row below must be made
                // at its full size.
                rowSize = static_cast<std::uint32_t>(number);
                rowSizeSet = true;
            }
        } else if (keyword == "column") {
            if (words.size() < 3) {
                return fail("column needs a name and a type");
            }
            const auto type = Types().find(words[2]);
            if (type == Types().end()) {
                return fail("unknown column type");
            }
            ZrnWriter::Column column;
            column.m_kName = std::string(words[1]);
            column.m_uiType = type->second.m_uiType;
            column.m_uiSize = type->second.m_uiSize;
            // Size 0 marks text and bytes, which must state their length as a fourth word. The
            // other types have a fixed size and accept no fourth word.
            if (column.m_uiSize == 0) {
                if (words.size() != 4 || !ParseNumber(words[3], number) || number <= 0 ||
                    number > static_cast<long long>(ZrnWriter::kMaxRowSize)) {
                    return fail("text and bytes columns need a size");
                }
                column.m_uiSize = static_cast<std::uint32_t>(number);
            } else if (words.size() != 3) {
                return fail("unexpected column size");
            }
            // Columns are packed without alignment: u16, text 32 and u32 start at 0, 2 and 34 and
            // give a 38-byte row.
            column.m_uiOffset =
                columns.empty() ? 0 : columns.back().m_uiOffset + columns.back().m_uiSize;
            if (column.m_uiOffset + column.m_uiSize > ZrnWriter::kMaxRowSize) {
                return fail("row too long");
            }
            columns.push_back(column);
            writer.AddColumn(column);
        } else if (keyword == "row") {
            if (columns.empty()) {
                return fail("row before any column");
            }
            std::vector<std::string> values;
            // Cuts off the keyword itself; the blank after it goes when the values are trimmed.
            if (!SplitValues(line.substr(3), values)) {
                return fail("bad escape");
            }
            if (values.size() != columns.size()) {
                return fail("value count differs from column count");
            }
            // An explicit row size counts only for rows after its line. Without one, the row ends
            // where the last column does.
            const std::size_t size =
                rowSizeSet ? rowSize : columns.back().m_uiOffset + columns.back().m_uiSize;
            ZrnRowBuilder row(size);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (!PutValue(row, columns[i], values[i])) {
                    return fail("bad value");
                }
            }
            if (!writer.AddRow(row)) {
                return fail("row too long");
            }
        } else {
            return fail("unknown keyword");
        }
    }
    // Set even if no row was added, so that a table with columns alone still gets its row size.
    if (rowSizeSet) {
        writer.SetRowSize(rowSize);
    } else if (!columns.empty()) {
        writer.SetRowSize(columns.back().m_uiOffset + columns.back().m_uiSize);
    }
    return true;
}

// Replaces `listing` once the file has loaded; on failure only `error` changes.
bool DumpZrn(const std::vector<std::uint8_t>& file, std::string& listing, std::string& error) {
    CDataReader reader;
    if (!reader.LoadFromMemory(file.data(), file.size(), "")) {
        error = "not a sound table file";
        return false;
    }
    const std::uint8_t* bytes = reader.GetBuffer();
    char line[256];
    // The reader's record size is two bytes more than the row size that descriptions use, hence
    // the subtraction.
    std::snprintf(line, sizeof(line), "table %u\nscramble %u\nrowsize %u\n", reader.GetTableId(),
                  zrn::ReadU32(bytes + zrn::kScrambleFlagOffset) ? 1u : 0u,
                  reader.GetRowRecordSize() - 2);
    listing = line;
    std::vector<ZrnWriter::Column> columns;
    const std::uint32_t columnCount = zrn::ReadU32(bytes + zrn::kColumnCountOffset);
    for (std::uint32_t i = 0; i < columnCount; ++i) {
        const std::uint8_t* d = bytes + zrn::kHeaderSize + i * zrn::kColumnDescriptorSize;
        ZrnWriter::Column column;
        // strnlen stops at the field's end, as a name that fills the field has no terminator.
        column.m_kName.assign(reinterpret_cast<const char*>(d),
                              strnlen(reinterpret_cast<const char*>(d), zrn::kColumnNameSize));
        column.m_uiType = zrn::ReadU32(d + 32);
        column.m_uiOffset = zrn::ReadU32(d + 36);
        column.m_uiSize = zrn::ReadU32(d + 40);
        columns.push_back(column);
        // These lines start with '#', so the parser passes over them as comments. They show type
        // numbers and offsets, which column lines do not take.
        std::snprintf(line, sizeof(line), "# column %s type %u offset %u size %u\n",
                      column.m_kName.c_str(), column.m_uiType, column.m_uiOffset, column.m_uiSize);
        listing += line;
    }
    for (std::uint32_t r = 0; r < reader.GetRowCount(); ++r) {
        const DataRow row = reader.GetRow(r);
        listing += "row";
        // Without columns nothing says how to read the row, so all its bytes are printed as one
        // hex string.
        if (columns.empty()) {
            listing += ' ';
            for (std::uint32_t i = 0; i < row.Size(); ++i) {
                std::snprintf(line, sizeof(line), "%02x", row.U8(i));
                listing += line;
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const ZrnWriter::Column& column = columns[c];
            listing += c == 0 ? " " : " | ";
            switch (column.m_uiType) {
            case zrn::kColumnU8:
                std::snprintf(line, sizeof(line), "%u", row.U8(column.m_uiOffset));
                break;
            case zrn::kColumnU16:
                std::snprintf(line, sizeof(line), "%u", row.U16(column.m_uiOffset));
                break;
            case zrn::kColumnU32:
                std::snprintf(line, sizeof(line), "%u", row.U32(column.m_uiOffset));
                break;
            case zrn::kColumnI8:
                std::snprintf(line, sizeof(line), "%d", row.I8(column.m_uiOffset));
                break;
            case zrn::kColumnI16:
                std::snprintf(line, sizeof(line), "%d", row.I16(column.m_uiOffset));
                break;
            case zrn::kColumnI32:
                std::snprintf(line, sizeof(line), "%d", row.I32(column.m_uiOffset));
                break;
            case zrn::kColumnF32:
                // %g keeps six significant digits, so 0.1234567 prints as 0.123457.
                std::snprintf(line, sizeof(line), "%g",
                              static_cast<double>(row.F32(column.m_uiOffset)));
                break;
            case zrn::kColumnText: {
                // Text goes straight into the listing, as it may be longer than `line`. Emptying
                // `line` makes the shared append after the switch add nothing.
                line[0] = '\0';
                for (char ch : row.Text(column.m_uiOffset, column.m_uiSize)) {
                    // char may be signed, and a byte such as E9 would then compare as negative and
                    // print with extra digits.
                    const auto byte = static_cast<unsigned char>(ch);
                    // Unescaped, these two would be read back as a separator and as the start of
                    // an escape.
                    if (ch == '|' || ch == '\\') {
                        listing += '\\';
                        listing += ch;
                    } else if (byte < 0x20 || byte >= 0x7F) {
                        char escape[8];
                        std::snprintf(escape, sizeof(escape), "\\x%02x", byte);
                        listing += escape;
                    } else {
                        listing += ch;
                    }
                }
                break;
            }
            default:
                line[0] = '\0';
                // Has() ends the dump at the row's end if the column claims more bytes than the
                // row holds.
                for (std::uint32_t i = 0; i < column.m_uiSize && row.Has(column.m_uiOffset + i, 1);
                     ++i) {
                    char hex[4];
                    std::snprintf(hex, sizeof(hex), "%02x", row.U8(column.m_uiOffset + i));
                    listing += hex;
                }
                break;
            }
            listing += line;
        }
        listing += '\n';
    }
    return true;
}
