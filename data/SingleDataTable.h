#pragma once
// "SingleData.zrn": named 16-bit game constants ("AddMixItem", "Grade6", ...). Rows of 34
// bytes: a 32-byte name field, then the value. Only the name map is kept after loading.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class SingleDataTable {
public:
    static constexpr std::uint32_t kTableId = 7;
    static constexpr std::uint32_t kRowSize = 34;

    // Reads the file through a temporary reader (table id 7, row size 34); a later row
    // with the same name replaces the earlier value. False when the file fails.
    static bool Load(std::string_view path);
    // The value of the named constant. A name the table lacks is added with the value 0,
    // and 0 is returned.
    static std::uint16_t GetValue(std::string_view name);
    // True when the map holds the name (a lookup of a missing name adds it).
    static bool Contains(std::string_view name);
    // Empties the map.
    static void Clear();

private:
    static std::map<std::string, std::uint16_t, std::less<>>& Values();
};
