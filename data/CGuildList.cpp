/*
 * Keeps a private copy of the last successful guild list message and reads its entries in place.
 * SetFromMessage checks the whole message before touching the old copy, so a refused one leaves
 * the previous list readable. A separate byte buffer follows the same allocate-or-stay-empty
 * pattern.
 */
#include "data/CGuildList.h"

#include "data/ByteFields.h"

#include <new>

int CGuildList::Accept(const std::uint8_t*, std::size_t) {
    return 1;
}

int CGuildList::SetFromMessage(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint16_t result = 0;
    std::uint16_t count = 0;
    if (!reader.U16(0, result) || result != kSuccess || !reader.U16(5, count) ||
        !reader.HasEntries(kHeaderSize, count, kEntrySize)) {
        return 0;
    }
    if (m_pucBuffer && m_uiCapacity < count) {
        m_pucBuffer.reset();
        m_uiCapacity = 0;
    }
    // Ten entries need 7 + 46 * 10 = 467 bytes.
    const std::size_t bytes = kHeaderSize + kEntrySize * count;
    if (!m_pucBuffer) {
        m_pucBuffer.reset(new (std::nothrow) std::uint8_t[bytes]);
        if (!m_pucBuffer) {
            // The old buffer is already gone here, so GetCount answers 0 afterwards.
            return 0;
        }
        m_uiCapacity = count;
    }
    std::memcpy(m_pucBuffer.get(), message, bytes);
    return 1;
}

std::uint16_t CGuildList::GetCount() const {
    return m_pucBuffer ? GetU16(m_pucBuffer.get() + 5) : 0;
}

const std::uint8_t* CGuildList::GetEntry(std::uint32_t index) const {
    return index < GetCount() ? m_pucBuffer.get() + kHeaderSize + kEntrySize * index : nullptr;
}

// Frees before allocating, so a failure leaves size 0 and no data. The new bytes are
// uninitialised.
bool GuildByteBuffer::Resize(std::uint32_t size) {
    m_pucData.reset();
    m_uiSize = 0;
    m_pucData.reset(new (std::nothrow) std::uint8_t[size]);
    if (!m_pucData) {
        return false;
    }
    m_uiSize = size;
    return true;
}
