#pragma once
// "Produce.zrn" (the production recipes) and the index of the item names they use: for
// each name, which production kinds (0-7) name it. The item tooltip lists the kinds.
// A recipe row has eight item-name fields at row offsets 134 + 36 k and its production
// kind as a u32 at row offset 422.

#include "data/ITableBase.h"

#include <array>
#include <string>
#include <unordered_map>

class ProduceInfo : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr int kNameCount = 8;
    static constexpr std::size_t kNameOffset = 134;
    static constexpr std::size_t kNameStride = 36;
    std::string_view GetItemName(int k) const {
        return Text(kNameOffset + kNameStride * static_cast<std::size_t>(k), kNameStride);
    }
    std::uint32_t GetKind() const { return U32(422); }
};

class ProduceInfoTable : public ITableBase<ProduceInfo, ProduceInfoTable> {
public:
    static constexpr std::uint32_t kTableId = 6309;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

struct ProduceNameRecord {
    static constexpr int kKindCount = 8;
    std::string m_kName;
    std::array<std::uint8_t, kKindCount> m_aucKinds{};
};

// Indexes every name field of every loaded recipe with its recipe's kind.
void BuildProduceNameIndex();
// Sets flag `kind` of the name's record, creating it when needed. The name "-" is never
// indexed; a kind above 7 creates the record but sets no flag.
void AddProduceName(std::string_view name, std::uint32_t kind);
// The name's record; null when no recipe names it.
const ProduceNameRecord* FindProduceName(std::string_view name);
// Empties the index.
void ClearProduceNameIndex();
