/*
 * Serves title names from one shared table created on first use; row number 258 with level 2 reads
 * offset 92 of row 2.
 */
#include "data/CharacterTitleTable.h"

CharacterTitleTable& CharacterTitleTable::Instance() {
    static CharacterTitleTable table;
    return table;
}

std::string_view CharacterTitleTable::GetTitleName(std::uint32_t rowNumber, int level) const {
    if (level < 0 || level > 3) {
        return "";
    }
    const DataRow row = m_kReader.GetRow(rowNumber % 256);
    return row ? row.Text(12 + kNameSize * static_cast<std::size_t>(level), kNameSize)
               : std::string_view("");
}
