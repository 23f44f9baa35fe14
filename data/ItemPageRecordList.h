#pragma once
// The charged (paid) items waiting for the player, as the charged item list message
// (12/33) lists them: up to 24 records of 16 bytes {u32 key; three u32 values}.

#include <cstddef>
#include <cstdint>

struct ItemPageRecord {
    static constexpr std::size_t kWireSize = 16;
    std::uint32_t m_uiKey = 0;
    std::uint32_t m_auiValues[3] = {};

    // Reads the 16 wire bytes; false when fewer are given.
    static bool Read(const std::uint8_t* bytes, std::size_t size, ItemPageRecord& record);
};

class ItemPageRecordList {
public:
    static constexpr int kCapacity = 24;
    // The result code of a successful charged item list.
    static constexpr std::uint16_t kListResultOk = 4161;

    static ItemPageRecordList& Instance();

    // False when 24 records are held; else the record is copied after the last.
    bool Add(const ItemPageRecord& record);
    // Removes the first record with the record's key, moving the later ones down.
    bool Remove(const ItemPageRecord& record);
    const ItemPageRecord* Find(std::uint32_t key) const;
    const ItemPageRecord* GetAt(int index) const;
    void Clear() { m_iCount = 0; }
    int GetCount() const { return m_iCount; }

    // The charged item list message: u16 result, u8 flags (bit 0: empty the list first),
    // u16 record count, then the records. Nothing is stored unless the result is 4161
    // and the count is not 0; records past the capacity or past the message are dropped.
    void ApplyListMessage(const std::uint8_t* message, std::size_t size);

private:
    ItemPageRecord m_akRecords[kCapacity];
    int m_iCount = 0;
};
