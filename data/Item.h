#pragma once
// The client's item object. The server describes an item by its 16-bit id and a block of
// attribute bytes whose layout depends on the item's class (looked up in ItemInfo.zrn by
// the id). An Item keeps the id and the attribute bytes verbatim as its 103-byte record,
// links its ItemInfo and ItemViewInfo rows, and answers a fixed set of virtual queries;
// one subclass per item class (data/ItemClasses.h) answers them from its own layout.
// Items are made by the item factory (data/ItemFactory.h) and held through
// NiPointer<Item>.

#include "data/ItemInfoTab.h"
#include "engine/core/NiRefObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

constexpr std::uint16_t kNoItemId = 0xFFFF;

// The record an item keeps: the item id, then 101 attribute bytes at the offsets the
// messages carry them. Attribute offsets count from record offset 2.
struct ItemRecord {
    static constexpr std::size_t kSize = 103;
    static constexpr std::size_t kAttributeOffset = 2;
    static constexpr std::size_t kAttributeSize = kSize - kAttributeOffset;

    std::uint8_t m_aucBytes[kSize] = {};

    std::uint16_t GetItemId() const {
        return static_cast<std::uint16_t>(m_aucBytes[0] | m_aucBytes[1] << 8);
    }
    void SetItemId(std::uint16_t id) {
        m_aucBytes[0] = static_cast<std::uint8_t>(id);
        m_aucBytes[1] = static_cast<std::uint8_t>(id >> 8);
    }
};

// Little-endian reads of record bytes (the pointers the item queries hand out).
inline std::uint16_t ReadItemU16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t ReadItemU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// An expiry time word: bits 0-7 year minus 2000, 8-12 month, 13-18 day, 19-24 hour,
// 25-31 minute. The value 0 means no time limit.
struct ItemExpiryTime {
    int m_iYear = 0;
    int m_iMonth = 0;
    int m_iDay = 0;
    int m_iHour = 0;
    int m_iMinute = 0;

    static ItemExpiryTime Decode(std::uint32_t value);
    static std::uint32_t Encode(int year, int month, int day, int hour, int minute);
};
// "%04d-%02d-%02d %02d:%02d" of the word.
std::string FormatItemExpiryTime(std::uint32_t value);

// An option block: a head byte whose bits 1-7 give the entry count and whose bit 0 is
// the flag the item windows require before they list the entries, then entries of three
// bytes {option kind, u16 value}. A record holds at most eight entries per block; the
// view never counts more than that.
class ItemOptionBlock {
public:
    static constexpr int kMaxEntries = 8;
    static constexpr std::size_t kEntrySize = 3;

    ItemOptionBlock() = default;
    explicit ItemOptionBlock(const std::uint8_t* head) : m_pucHead(head) {}

    explicit operator bool() const { return m_pucHead != nullptr; }
    std::uint8_t GetHead() const { return m_pucHead ? *m_pucHead : 0; }
    bool IsListed() const { return (GetHead() & 1) != 0; }
    // The announced count (head >> 1), at most kMaxEntries.
    int GetCount() const;
    std::uint8_t GetKind(int i) const;
    std::uint16_t GetValue(int i) const;

private:
    const std::uint8_t* m_pucHead = nullptr;
};

class Item : public NiRefObject {
public:
    // Copies the record and links the rows of its id (empty rows for an unknown id).
    explicit Item(const ItemRecord& record);
    ~Item() override = default;

    // The item class (ItemInfo offset 102) this object answers for; 0 for the base.
    virtual std::uint8_t GetItemClass() const { return 0; }
    // Stores an 8-bit count into the class's count field, widened; most classes ignore it.
    virtual void SetCount(std::uint8_t count);
    // The stack count; 1 for classes without a count field.
    virtual std::uint32_t GetCount() const { return 1; }
    // The ItemInfo row's maximum stack (0 without a row).
    virtual std::uint32_t GetMaxStack() const;
    virtual bool IsValid() const { return true; }
    // Same item id, and the same low byte of the two rows' item type; false when either
    // item has no ItemInfo row.
    virtual bool IsSameKind(const Item* other) const;
    // The bytes of the record the class uses (0 for variable or empty blocks).
    virtual std::uint32_t GetRecordSize() const { return 0; }
    virtual bool IsStacked() const { return GetCount() > 1; }
    virtual std::uint32_t GetUpgradeLevel() const { return 0; }
    virtual std::uint32_t GetRidingUpgradeLevel() const { return 0; }
    // Pointers into the record (read with ReadItemU32 or ItemOptionBlock); null when the
    // class has no such field.
    virtual const std::uint8_t* GetExpiryTime() const { return nullptr; }
    virtual const std::uint8_t* GetRandomOptions() const { return nullptr; }
    virtual const std::uint8_t* GetBaseOptions() const { return nullptr; }
    virtual std::uint32_t GetCardSerial() const { return 0; }
    virtual std::uint32_t GetCardValue() const { return 0; }
    virtual std::uint32_t GetCardGrade() const { return 0; }
    virtual std::uint32_t GetCardValue2() const { return 0; }
    virtual std::uint8_t GetRandomOptionChangeCount() const { return 0; }

    // The belong (binding) state: attribute 3 for classes 5-8, 4 for classes 4 and 10,
    // 8 for class 23, 0 for every other class and for no item.
    static std::uint32_t GetBelongState(const Item* item);

    std::uint16_t GetItemId() const { return m_kRecord.GetItemId(); }
    const ItemRecord& GetRecord() const { return m_kRecord; }
    // For the item windows, which write some record bytes directly.
    ItemRecord& GetRecord() { return m_kRecord; }
    const ItemInfo& GetInfo() const { return m_kInfo; }
    const ItemViewInfo& GetViewInfo() const { return m_kViewInfo; }

    // The expiry time word; none when the class has no expiry field.
    std::optional<std::uint32_t> ReadExpiryTime() const;
    ItemOptionBlock GetRandomOptionBlock() const { return ItemOptionBlock(GetRandomOptions()); }
    ItemOptionBlock GetBaseOptionBlock() const { return ItemOptionBlock(GetBaseOptions()); }

protected:
    // Attribute fields by attribute offset (record offset - 2). Offsets are constants of
    // the subclasses' layouts, all inside the record.
    const std::uint8_t* Attribute(std::size_t offset) const {
        return m_kRecord.m_aucBytes + ItemRecord::kAttributeOffset + offset;
    }
    std::uint8_t* Attribute(std::size_t offset) {
        return m_kRecord.m_aucBytes + ItemRecord::kAttributeOffset + offset;
    }
    std::uint8_t AttrU8(std::size_t offset) const { return *Attribute(offset); }
    std::uint16_t AttrU16(std::size_t offset) const { return ReadItemU16(Attribute(offset)); }
    std::uint32_t AttrU32(std::size_t offset) const { return ReadItemU32(Attribute(offset)); }
    float AttrF32(std::size_t offset) const;
    void SetAttrU8(std::size_t offset, std::uint8_t value) { *Attribute(offset) = value; }
    void SetAttrU16(std::size_t offset, std::uint16_t value);
    void SetAttrU32(std::size_t offset, std::uint32_t value);

    ItemRecord m_kRecord;
    ItemInfo m_kInfo;
    ItemViewInfo m_kViewInfo;
};
