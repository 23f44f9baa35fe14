#include "engine/core/NiMemStream.h"

#include <cstring>
#include <new>

NiMemStream::NiMemStream()
    : m_pucOwn(new (std::nothrow) unsigned char[kInitialCapacity]), m_pucData(m_pucOwn.get()),
      m_uiCapacity(m_pucOwn ? kInitialCapacity : 0) {}

NiMemStream::NiMemStream(const void* buffer, unsigned int size)
    : m_pucData(static_cast<const unsigned char*>(buffer)), m_uiDataSize(buffer ? size : 0) {}

std::unique_ptr<unsigned char[]> NiMemStream::DetachBuffer() {
    std::unique_ptr<unsigned char[]> block = std::move(m_pucOwn);
    if (block) {
        m_pucData = nullptr;
        m_uiReadPosition = 0;
        m_uiDataSize = 0;
        m_uiCapacity = 0;
    }
    return block;
}

void NiMemStream::SetReadPosition(unsigned int position) {
    m_uiReadPosition = position < m_uiDataSize ? position : m_uiDataSize;
}

unsigned int NiMemStream::RawRead(void* destination, unsigned int bytes) {
    const unsigned int left = m_uiDataSize - m_uiReadPosition;
    const unsigned int n = bytes < left ? bytes : left;
    if (n > 0) {
        std::memcpy(destination, m_pucData + m_uiReadPosition, n);
        m_uiReadPosition += n;
    }
    return n;
}

unsigned int NiMemStream::RawWrite(const void* source, unsigned int bytes) {
    if (m_uiCapacity == 0) {
        return 0;
    }
    if (m_uiCapacity - m_uiDataSize < bytes) {
        if (bytes > 0xFFFFFFFFu - m_uiDataSize) {
            return 0; // the data size would not fit 32 bits
        }
        const unsigned int needed = m_uiDataSize + bytes;
        const unsigned int doubled = m_uiCapacity <= 0x7FFFFFFFu ? m_uiCapacity * 2 : 0xFFFFFFFFu;
        const unsigned int capacity = doubled >= needed ? doubled : needed;
        std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[capacity]);
        if (!grown) {
            return 0;
        }
        std::memcpy(grown.get(), m_pucOwn.get(), m_uiDataSize);
        m_pucOwn = std::move(grown);
        m_pucData = m_pucOwn.get();
        m_uiCapacity = capacity;
    }
    std::memcpy(m_pucOwn.get() + m_uiDataSize, source, bytes);
    m_uiDataSize += bytes;
    return bytes;
}
