#pragma once
// "ChargedEffect.zrn" (the effects of charged, that is paid, items) and the list of the
// player's active charged effects as the server sends them. The item model asks the list
// how many extra bag pages (kind 2) and storage pages (kind 3) are open; the costume
// items read their maximum durability from the row of their index name (kind 28).

#include "data/ITableBase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Row view: 0 u16 id, 2 index name (32 bytes), 34 u16 hours, 36 u32 effect kind, 40 u32
// effect value (the costume items read its low 16 bits).
class ChargedEffectInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::uint32_t kExtraBagPagesKind = 2;
    static constexpr std::uint32_t kExtraStoragePagesKind = 3;
    static constexpr std::uint32_t kCostumeDurabilityKind = 28;

    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, 32); }
    std::uint16_t GetHours() const { return U16(34); }
    std::uint32_t GetEffectKind() const { return U32(36); }
    std::uint32_t GetValue() const { return U32(40); }
    std::uint16_t GetValue16() const { return U16(40); }
};

class ChargedEffectTable : public ITableBase<ChargedEffectInfo, ChargedEffectTable> {
public:
    static constexpr std::uint32_t kTableId = 141;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The first row (in row order) whose index name equals the name; empty for an empty
// name, no match or no table.
ChargedEffectInfo FindChargedEffectByName(std::string_view name);
// The first row whose id equals the id; empty when none.
ChargedEffectInfo FindChargedEffect(std::uint16_t id);
// Rows of the table; 0 when it is not loaded.
std::uint32_t GetChargedEffectTableRowCount();

// One active charged effect, 14 bytes on the wire: u32 key (the server's number of the
// purchase), u16 effect id (a ChargedEffect.zrn row id), u32 start and u32 end (packed
// dates).
struct ChargedEffectRecord {
    static constexpr std::size_t kWireSize = 14;
    std::uint32_t m_uiKey = 0;
    std::uint16_t m_usEffectId = 0;
    std::uint32_t m_uiStart = 0;
    std::uint32_t m_uiEnd = 0;

    // Reads the 14 wire bytes; false when fewer are given.
    static bool Read(const std::uint8_t* bytes, std::size_t size, ChargedEffectRecord& record);
};

// Appends a record read from its 14 wire bytes; false (nothing added) when fewer are given.
bool AddChargedEffect(const std::uint8_t* bytes, std::size_t size);
void AddChargedEffect(const ChargedEffectRecord& record);
// Removes every record with the key.
void RemoveChargedEffect(std::uint32_t key);
void ClearChargedEffects();
// The active records in the order received.
const std::vector<ChargedEffectRecord>& GetChargedEffectList();
// True when an active record's row has the effect kind (records without a row skipped).
bool HasChargedEffect(std::uint32_t kind);
// The sum of the values of the active records whose row has the kind, in `sum` (set to 0
// first); true when at least one record matched.
bool GetChargedEffectValue(std::uint32_t kind, std::uint32_t* sum);
