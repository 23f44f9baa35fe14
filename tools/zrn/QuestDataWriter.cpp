/*
 * Collects quest rows as finished byte strings and joins them behind a four-byte header of version
 * and row count, low bytes first.
 */
#include "tools/zrn/QuestDataWriter.h"

#include "data/QuestInfoRow.h"

bool QuestDataWriter::AddRow(const ZrnRowBuilder& fixed, std::string_view textA,
                             std::string_view textB, std::string_view textC) {
    // Checked before anything is stored, so a refused row leaves the earlier ones as they were.
    if (textA.size() > 0xFFFF || textB.size() > 0xFFFF || textC.size() > 0xFFFF) {
        return false;
    }
    std::vector<std::uint8_t> row = fixed.Bytes();
    // Fixing the size first puts the texts right behind the fixed part and gives the length fields
    // below room. A length of 300 is stored as 2C 01.
    row.resize(QuestInfoRow::kFixedSize, 0);
    const auto putLength = [&row](std::size_t offset, std::size_t length) {
        row[offset] = static_cast<std::uint8_t>(length);
        row[offset + 1] = static_cast<std::uint8_t>(length >> 8);
    };
    putLength(QuestInfoRow::kTextALengthOffset, textA.size());
    putLength(QuestInfoRow::kTextBLengthOffset, textB.size());
    putLength(QuestInfoRow::kTextCLengthOffset, textC.size());
    for (std::string_view text : {textA, textB, textC}) {
        row.insert(row.end(), text.begin(), text.end());
    }
    m_kRows.push_back(std::move(row));
    return true;
}

std::vector<std::uint8_t> QuestDataWriter::Build() const {
    // A count set by the caller wins even if it differs from the rows that follow.
    const std::uint16_t count =
        m_bHeaderCountSet ? m_usHeaderCount : static_cast<std::uint16_t>(m_kRows.size());
    std::vector<std::uint8_t> bytes = {
        static_cast<std::uint8_t>(m_usVersion), static_cast<std::uint8_t>(m_usVersion >> 8),
        static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    for (const auto& row : m_kRows) {
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

bool QuestDataWriter::WriteFile(const std::string& path) const {
    return WriteFileAtomically(path, Build());
}
