#pragma once
// Item rights by belong type: whether the player may move, trade, store or use an item
// depends on its belong state (Item::GetBelongState). "BelongTypeInfo.zrn" gives one
// entry of six flag bytes (bytes 4-9 of the row) per belong type, and three fixed 17 x 17
// tables say from which location kind to which an item may be moved. The windows ask
// before they send a request; the server decides in the end.

#include "data/ITableBase.h"

#include <cstdint>
#include <string_view>

// Row view: 0 u32 belong type, 4-9 six flag bytes (0 = clear).
class BelongTypeInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint32_t GetBelongType() const { return U32(0); }
    // Flag byte 4-9 of the row.
    std::uint8_t GetByte(int n) const {
        return n >= 4 && n <= 9 ? U8(static_cast<std::size_t>(n)) : 0;
    }
};

class BelongTypeInfoTab : public ITableBase<BelongTypeInfo, BelongTypeInfoTab> {
public:
    static constexpr std::uint32_t kTableId = 70;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class CItemAuthorityBase {
public:
    static constexpr int kKinds = 17;

    CItemAuthorityBase();
    virtual ~CItemAuthorityBase() = default;
    // The entry of a belong type; the base has none.
    virtual BelongTypeInfo GetEntry(std::uint32_t /*belongType*/) const { return {}; }

    // Whether an item of belong type t (f: its binding has taken effect) may move from
    // one location kind to another; 0 with the reason (1 second table, 2 third table,
    // 3 first table, 0 refused by byte 7) when not. Kinds above 16 or no reason pointer:
    // 0, reason untouched.
    std::uint8_t CanMove(std::uint32_t t, bool f, int from, int to, int* reason) const;

    std::uint8_t GetFirstTableCell(int from, int to) const { return Cell(m_aaucFirst, from, to); }
    std::uint8_t GetSecondTableCell(int from, int to) const { return Cell(m_aaucSecond, from, to); }
    std::uint8_t GetThirdTableCell(int from, int to) const { return Cell(m_aaucThird, from, to); }

    // The entry of t, or of belong type 0 when t's byte 4 is set and f is false; empty
    // without an entry of t (or of 0 when that one is needed).
    BelongTypeInfo GetEffectiveEntry(std::uint32_t t, bool f) const;
    // Byte 4 of t's entry; 0 without one.
    std::uint8_t GetAuthorityValue(std::uint32_t t) const;
    // t's entry exists and bytes 5 and 8 are set.
    bool CheckAuthority(std::uint32_t t) const;
    bool HasBytes5And7And8(std::uint32_t t) const;
    // t's entry exists and byte 6 is clear.
    bool IsByte6Clear(std::uint32_t t) const;
    // t's entry exists and bytes 4-9 are all clear.
    bool IsEntryEmpty(std::uint32_t t) const;
    // Without an entry of t: false. Else over the effective entry:
    bool IsByte8Clear(std::uint32_t t, bool f) const;
    bool UsesSecondTable(std::uint32_t t, bool f) const; // bytes 5, 7 and 8 set
    bool UsesThirdTable(std::uint32_t t, bool f) const;  // bytes 5 and 8 set
    // True when byte 7 is clear; otherwise only when neither kind is 0 or 6.
    bool MayMoveWithFirstTable(std::uint32_t t, bool f, int from, int to) const;

private:
    static std::uint8_t Cell(const std::uint8_t (&table)[kKinds][kKinds], int from, int to) {
        return from >= 0 && from < kKinds && to >= 0 && to < kKinds ? table[from][to] : 0;
    }

    std::uint8_t m_aaucFirst[kKinds][kKinds] = {};
    std::uint8_t m_aaucSecond[kKinds][kKinds] = {};
    std::uint8_t m_aaucThird[kKinds][kKinds] = {};
};

class ItemAuthority : public CItemAuthorityBase {
public:
    static ItemAuthority& Instance();

    // The first BelongTypeInfo row whose belong type equals the argument.
    BelongTypeInfo GetEntry(std::uint32_t belongType) const override;
};
