#pragma once
// "CharacterTitleData.zrn": character titles. Rows of 172 bytes whose title names for
// levels 0-3 are 40-byte text fields at row offsets 12, 52, 92 and 132.

#include "data/CDataReader.h"

#include <string_view>

class CharacterTitleTable {
public:
    static constexpr std::uint32_t kTableId = 2456;
    static constexpr std::uint32_t kRowSize = 172;
    static constexpr std::size_t kNameSize = 40;

    static CharacterTitleTable& Instance();

    // Loads with table id 2456 and row size 172 checked.
    bool Load(std::string_view path) { return m_kReader.LoadAndCheck(path, kTableId, kRowSize); }

    // The title name of `level` (0-3) in row `rowNumber` modulo 256; "" when that row is
    // past the count or the level is outside 0-3.
    std::string_view GetTitleName(std::uint32_t rowNumber, int level) const;

    const CDataReader& GetReader() const { return m_kReader; }

private:
    CDataReader m_kReader;
};
