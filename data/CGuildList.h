#pragma once
// The last guild list received: a copy of the list message (result code at 0, u16 entry
// count at 5, 46-byte entries from 7). The buffer keeps its largest size.

#include <cstddef>
#include <cstdint>
#include <memory>

class CGuildList {
public:
    static constexpr std::size_t kHeaderSize = 7;
    static constexpr std::size_t kEntrySize = 46;
    static constexpr std::uint16_t kSuccess = 3137;

    CGuildList() = default;
    virtual ~CGuildList() = default;
    CGuildList(const CGuildList&) = delete;
    CGuildList& operator=(const CGuildList&) = delete;

    // Answers 1.
    virtual int Accept(const std::uint8_t* message, std::size_t size);
    // With result 3137: copies the message (header and entries). A buffer holding fewer
    // entries is replaced by one of the message's size. 0 for another result or a message
    // shorter than its entries.
    virtual int SetFromMessage(const std::uint8_t* message, std::size_t size);

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    // Entries of the copied message; 0 before any.
    std::uint16_t GetCount() const;
    // Entry `index` of the copied message; null at or past its count.
    const std::uint8_t* GetEntry(std::uint32_t index) const;

private:
    std::uint32_t m_uiCapacity = 0; // in entries
    std::unique_ptr<std::uint8_t[]> m_pucBuffer;
};

// A resizable byte buffer beside the guild list: a resize frees the old bytes and holds n
// new ones.
class GuildByteBuffer {
public:
    bool Resize(std::uint32_t size);
    std::uint32_t GetSize() const { return m_uiSize; }
    std::uint8_t* GetData() { return m_pucData.get(); }

private:
    std::uint32_t m_uiSize = 0;
    std::unique_ptr<std::uint8_t[]> m_pucData;
};
