/*
 * Serves reads and appends from a block of memory by handing the base stream two windows, one over
 * the unread bytes and one over the free space. The windows can advance without this class being
 * told, so sizes and positions are worked out from the window pointers. Code that changes the
 * state first reads those numbers and then rebuilds both windows through SetWindows. A capacity of
 * 0 marks a stream that refuses writes.
 */
#include "engine/core/NiMemStream.h"

#include <cstring>
#include <new>

// A failed allocation leaves the capacity at 0, so the stream starts empty and refuses writes
// instead of throwing. The initialisers rely on m_pucOwn being declared first.
NiMemStream::NiMemStream()
    : m_pucOwn(new (std::nothrow) unsigned char[kInitialCapacity]), m_pucData(m_pucOwn.get()),
      m_uiCapacity(m_pucOwn ? kInitialCapacity : 0) {
    SetWindows(0, 0);
}

NiMemStream::NiMemStream(const void* buffer, unsigned int size)
    : m_pucData(static_cast<const unsigned char*>(buffer)), m_uiDataSize(buffer ? size : 0) {
    SetWindows(0, m_uiDataSize);
}

unsigned int NiMemStream::GetDataSize() const {
    // An own block's data ends where the write window begins.
    return m_uiCapacity ? static_cast<unsigned int>(GetWriteWindow() - m_pucOwn.get())
                        : m_uiDataSize;
}

unsigned int NiMemStream::GetReadPosition() const {
    return m_pucData ? static_cast<unsigned int>(GetReadWindow() - m_pucData) : 0;
}

void NiMemStream::SetWindows(unsigned int readPosition, unsigned int dataSize) {
    SetReadWindow(m_pucData ? m_pucData + readPosition : nullptr, dataSize - readPosition);
    SetWriteWindow(m_uiCapacity ? m_pucOwn.get() + dataSize : nullptr, m_uiCapacity - dataSize);
}

std::unique_ptr<unsigned char[]> NiMemStream::DetachBuffer() {
    std::unique_ptr<unsigned char[]> block = std::move(m_pucOwn);
    if (block) {
        m_pucData = nullptr;
        m_uiDataSize = 0;
        m_uiCapacity = 0;
        SetWindows(0, 0);
    }
    return block;
}

void NiMemStream::SetReadPosition(unsigned int position) {
    const unsigned int size = GetDataSize();
    SetWindows(position < size ? position : size, size);
}

unsigned int NiMemStream::RawRead(void* destination, unsigned int bytes) {
    // More than the read window holds: what writes added since, or the rest.
    const unsigned int size = GetDataSize();
    const unsigned int position = GetReadPosition();
    const unsigned int left = size - position;
    const unsigned int n = bytes < left ? bytes : left;
    if (n > 0) {
        std::memcpy(destination, m_pucData + position, n);
    }
    SetWindows(position + n, size);
    return n;
}

unsigned int NiMemStream::RawWrite(const void* source, unsigned int bytes) {
    if (m_uiCapacity == 0) {
        return 0;
    }
    const unsigned int size = GetDataSize();
    // Taken before any growth: the position is the distance from m_pucData, which moves to the new
    // block below.
    const unsigned int position = GetReadPosition();
    // Subtracting from the capacity cannot wrap, since the size never exceeds it, whereas size +
    // bytes could.
    if (m_uiCapacity - size < bytes) {
        if (bytes > 0xFFFFFFFFu - size) {
            return 0; // the data size would not fit 32 bits
        }
        const unsigned int needed = size + bytes;
        const unsigned int doubled = m_uiCapacity <= 0x7FFFFFFFu ? m_uiCapacity * 2 : 0xFFFFFFFFu;
        // With 1000 of 1024 bytes used, writing 100 gives 2048, while writing 5000 needs 6000 and
        // gets exactly that.
        const unsigned int capacity = doubled >= needed ? doubled : needed;
        std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[capacity]);
        if (!grown) {
            return 0;
        }
        std::memcpy(grown.get(), m_pucOwn.get(), size);
        m_pucOwn = std::move(grown);
        m_pucData = m_pucOwn.get();
        m_uiCapacity = capacity;
    }
    std::memcpy(m_pucOwn.get() + size, source, bytes);
    SetWindows(position, size + bytes);
    return bytes;
}
