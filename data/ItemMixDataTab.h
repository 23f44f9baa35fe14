#pragma once
// "ItemMix.zrn": item-mix texts by key. Rows of 64 bytes: a 32-byte key and a 32-byte
// text; keys are unique.

#include "data/CDataReader.h"

#include <map>
#include <string>
#include <string_view>

class ItemMixData {
public:
    virtual ~ItemMixData() = default;
};

class ItemMixDataTab : public ItemMixData {
public:
    static constexpr std::uint32_t kTableId = 44;
    static constexpr std::uint32_t kRowSize = 64;

    // The program's one table.
    static ItemMixDataTab& Instance();

    ~ItemMixDataTab() override { Clear(); }

    // Empties the map, loads the file (table id 44, row size 64) and maps each key to a
    // copy of its text. False on a failed load or a repeated key (the keys before it stay).
    bool Load(std::string_view path);
    // The text of the key; null when the key is absent.
    const char* Find(std::string_view key) const;
    // Empties the map and releases the file.
    void Clear();

    std::size_t GetCount() const { return m_kTexts.size(); }

private:
    CDataReader m_kReader;
    std::map<std::string, std::string, std::less<>> m_kTexts;
};
