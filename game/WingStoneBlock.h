#pragma once
// The saved positions of the wing item "GoddessWing", as its 103-byte item record keeps
// them: the entry count at byte 2, then entries of 10 bytes from byte 3 (16-bit map id,
// 0xFFFF for an empty entry; unsigned 32-bit x and y in world units). The teleport menu
// and the wing-stone window read the first five entries; an entry is read only when the
// count names it and its ten bytes lie inside the record.

#include <cstddef>
#include <cstdint>
#include <optional>

class Item;

struct WingStoneEntry {
    std::uint16_t m_usMapId = 0xFFFF;
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
    bool IsEmpty() const { return m_usMapId == 0xFFFF; }
};

class WingStoneBlock {
public:
    static constexpr std::size_t kSize = 103;
    static constexpr std::size_t kCountOffset = 2;
    static constexpr std::size_t kFirstEntry = 3;
    static constexpr std::size_t kEntrySize = 10;
    static constexpr std::size_t kListed = 5;
    static constexpr std::uint16_t kEmptyMap = 0xFFFF;
    static constexpr const char* kItemName = "GoddessWing";

    WingStoneBlock() = default;
    // The first bytes of a record (fewer than 103 read as zero beyond them).
    WingStoneBlock(const std::uint8_t* pucBytes, std::size_t size);
    // The player's wing item (the inventory's item of the ItemInfo row "GoddessWing");
    // none when the player has none.
    static std::optional<WingStoneBlock> OfPlayer();

    std::uint8_t GetCount() const { return m_aucBytes[kCountOffset]; }
    // Entry i when the count names it and it lies inside the record.
    std::optional<WingStoneEntry> GetEntry(std::size_t i) const;
    bool operator==(const WingStoneBlock& kOther) const;

private:
    std::uint8_t m_aucBytes[kSize] = {};
};
