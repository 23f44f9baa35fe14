#pragma once
// Tables whose users find rows by scanning one field: the character classes by name, the
// maps by their 12-byte name, the pets by a 32-bit key.

#include "data/ITableBase.h"

#include <string_view>

class CharClass : public ITableBase<DataRow, CharClass> {
public:
    static constexpr std::uint32_t kTableId = 196;
    static constexpr std::uint32_t kScannedRows = 28;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The class id (first byte) of the first of rows 0-27 whose name (row offset 5)
    // equals the text exactly; 0 when none does or the table is not loaded.
    static std::uint8_t FindClassIdByName(std::string_view name);
};

class MapInfoTab : public IIDTableBase<DataRow, MapInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 504;
    static constexpr std::size_t kNameOffset = 2;
    static constexpr std::size_t kNameSize = 12;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// Rows of MapInfoTab (0 before it is loaded).
std::uint32_t GetMapInfoRowCount();
// The first MapInfoTab row whose 12-byte map name field equals `name` zero-padded to 12
// bytes (all 12 bytes compared, so a 12-character name needs no terminator); empty when
// none does or the name is longer than 12.
DataRow FindMapInfoRow(std::string_view name);
// The first MapInfoTab row whose 16-bit id (row offset 0) equals `id`, by a scan in row
// order; empty when none does or before the table is loaded.
DataRow FindMapInfoByShortId(std::uint16_t id);

class PetMainTab : public ITableBase<DataRow, PetMainTab> {
public:
    static constexpr std::uint32_t kTableId = 145;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The first "PupMain.zrn" row whose u32 at row offset 0 equals `key`; empty when none.
DataRow FindPupMainRow(std::uint32_t key);
