/*
 * Collects columns and rows in memory and turns them into one little-endian image: header, column
 * descriptors, then the rows, each behind its own length. Adding a row copies its bytes, so a row
 * builder may be changed or reused afterwards. Nothing is laid out until Build, which computes the
 * total size, fills the image front to back and scrambles it last. WriteFile passes that image to
 * the atomic file writer.
 */
#include "tools/zrn/ZrnWriter.h"

#include "data/DataSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Does not grow the buffer: offset + 4 must already lie inside it. 0x12345678 is stored as 78 56
// 34 12.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

// Growing may move the buffer, so the returned pointer holds only until the next call. At(6, 4) on
// an 8-byte row extends it to 10 bytes, the new ones zero.
std::uint8_t* ZrnRowBuilder::At(std::size_t offset, std::size_t size) {
    if (m_kBytes.size() < offset + size) {
        m_kBytes.resize(offset + size, 0);
    }
    return m_kBytes.data() + offset;
}

ZrnRowBuilder& ZrnRowBuilder::U8(std::size_t offset, std::uint8_t value) {
    *At(offset, 1) = value;
    return *this;
}

ZrnRowBuilder& ZrnRowBuilder::U16(std::size_t offset, std::uint16_t value) {
    std::uint8_t* p = At(offset, 2);
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    return *this;
}

ZrnRowBuilder& ZrnRowBuilder::U32(std::size_t offset, std::uint32_t value) {
    std::uint8_t* p = At(offset, 4);
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return *this;
}

ZrnRowBuilder& ZrnRowBuilder::I32(std::size_t offset, std::int32_t value) {
    return U32(offset, static_cast<std::uint32_t>(value));
}

ZrnRowBuilder& ZrnRowBuilder::F32(std::size_t offset, float value) {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &value, sizeof(bits));
    return U32(offset, bits);
}

ZrnRowBuilder& ZrnRowBuilder::Text(std::size_t offset, std::size_t fieldSize,
                                   std::string_view text) {
    std::uint8_t* p = At(offset, fieldSize);
    // Clears the whole field first, so a short text written over a longer one leaves no tail
    // behind.
    std::memset(p, 0, fieldSize);
    std::memcpy(p, text.data(), text.size() < fieldSize ? text.size() : fieldSize);
    return *this;
}

ZrnRowBuilder& ZrnRowBuilder::Raw(std::size_t offset, const void* data, std::size_t size) {
    // Size 0 neither grows the row nor reads data, which may then be null.
    if (size > 0) {
        std::memcpy(At(offset, size), data, size);
    }
    return *this;
}

void ZrnWriter::AddColumn(std::string_view name, std::uint32_t type, std::uint32_t offset,
                          std::uint32_t size, std::uint32_t count) {
    Column column;
    column.m_kName = std::string(name);
    column.m_uiType = type;
    column.m_uiOffset = offset;
    column.m_uiSize = size;
    column.m_uiCount = count;
    m_kColumns.push_back(std::move(column));
}

bool ZrnWriter::AddRow(const std::vector<std::uint8_t>& data) {
    if (data.size() > kMaxRowSize) {
        return false;
    }
    m_kRows.push_back(data);
    return true;
}

std::vector<std::uint8_t> ZrnWriter::Build() const {
    // Without SetRowSize this starts at 0 and the largest row wins. A size that was set goes to
    // the header unchanged, while the rows keep their own lengths.
    std::size_t rowSize = m_uiRowSize;
    std::size_t total = zrn::kHeaderSize + zrn::kColumnDescriptorSize * m_kColumns.size();
    for (const auto& row : m_kRows) {
        if (!m_bRowSizeSet && row.size() > rowSize) {
            rowSize = row.size();
        }
        total += zrn::kRowLengthSize + row.size();
    }
    std::vector<std::uint8_t> bytes(total, 0);
    PutU32(bytes, zrn::kTableIdOffset, m_uiTableId);
    PutU32(bytes, zrn::kScrambleFlagOffset, m_bScrambled ? 1 : 0);
    PutU32(bytes, zrn::kRowCountOffset, static_cast<std::uint32_t>(m_kRows.size()));
    PutU32(bytes, zrn::kRowRecordSizeOffset,
           static_cast<std::uint32_t>(rowSize + zrn::kRowLengthSize));
    PutU32(bytes, zrn::kColumnCountOffset, static_cast<std::uint32_t>(m_kColumns.size()));

    std::size_t position = zrn::kHeaderSize;
    for (const Column& column : m_kColumns) {
        // Copying at most kColumnNameSize - 1 bytes into the zeroed image keeps a terminator after
        // a long name.
        std::memcpy(bytes.data() + position, column.m_kName.data(),
                    std::min(column.m_kName.size(), zrn::kColumnNameSize - 1));
        PutU32(bytes, position + 32, column.m_uiType);
        PutU32(bytes, position + 36, column.m_uiOffset);
        PutU32(bytes, position + 40, column.m_uiSize);
        PutU32(bytes, position + 44, column.m_uiCount);
        position += zrn::kColumnDescriptorSize;
    }
    for (const auto& row : m_kRows) {
        // The stored length counts its own prefix: 5 data bytes give 7, written as 07 00.
        const std::size_t length = row.size() + zrn::kRowLengthSize;
        bytes[position] = static_cast<std::uint8_t>(length);
        bytes[position + 1] = static_cast<std::uint8_t>(length >> 8);
        if (!row.empty()) {
            std::memcpy(bytes.data() + position + zrn::kRowLengthSize, row.data(), row.size());
        }
        position += length;
    }
    // Must stay the last step, since it transforms everything from kBodyOffset on, including
    // descriptors and rows written above.
    if (m_bScrambled) {
        zrn::ScrambleBody(bytes.data() + zrn::kBodyOffset, bytes.size() - zrn::kBodyOffset,
                          DataSettings::ZrnBodyKey());
    }
    return bytes;
}

bool ZrnWriter::WriteFile(const std::string& path) const {
    return WriteFileAtomically(path, Build());
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The target is replaced only after a complete write; on earlier failures an existing file
    // stays as it was.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
