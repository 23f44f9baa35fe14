#pragma once
// A growable circular queue. It starts with a given capacity and doubles whenever a push
// finds it full, copying the entries in queue order to the front of the new storage; it
// never shrinks. An empty queue has read index -1 and write index 0, so the next push
// starts again at slot 0.

#include <cstdint>
#include <memory>
#include <utility>

template <class Entry> class RkRingQueue {
public:
    explicit RkRingQueue(std::uint32_t uiCapacity = 1)
        : m_pkItems(std::make_unique<Entry[]>(uiCapacity ? uiCapacity : 1)),
          m_uiCapacity(uiCapacity ? uiCapacity : 1) {}
    RkRingQueue(const RkRingQueue&) = delete;
    RkRingQueue& operator=(const RkRingQueue&) = delete;

    void Push(const Entry& kEntry) {
        if (m_iRead < 0) {
            m_pkItems[0] = kEntry;
            m_iRead = 0;
            m_iWrite = 1;
        } else {
            if (m_iRead == m_iWrite) {
                Grow();
            }
            m_pkItems[m_iWrite] = kEntry;
            ++m_iWrite;
        }
        if (static_cast<std::uint32_t>(m_iWrite) == m_uiCapacity) {
            m_iWrite = 0;
        }
    }

    // Takes the oldest entry; false (and `kEntry` untouched) when the queue is empty.
    bool Pop(Entry& kEntry) {
        if (m_iRead < 0) {
            return false;
        }
        kEntry = std::move(m_pkItems[m_iRead]);
        m_pkItems[m_iRead] = Entry{};
        if (static_cast<std::uint32_t>(++m_iRead) == m_uiCapacity) {
            m_iRead = 0;
        }
        if (m_iRead == m_iWrite) {
            m_iRead = -1;
            m_iWrite = 0;
        }
        return true;
    }

    std::uint32_t Count() const {
        if (m_iRead < 0) {
            return 0;
        }
        if (m_iRead < m_iWrite) {
            return static_cast<std::uint32_t>(m_iWrite - m_iRead);
        }
        return m_uiCapacity + static_cast<std::uint32_t>(m_iWrite) -
               static_cast<std::uint32_t>(m_iRead);
    }

    bool IsEmpty() const { return m_iRead < 0; }

    // The i-th entry from the oldest, or null when i is not below Count.
    Entry* At(std::uint32_t i) {
        if (i >= Count()) {
            return nullptr;
        }
        return &m_pkItems[(static_cast<std::uint32_t>(m_iRead) + i) % m_uiCapacity];
    }

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::int32_t GetReadIndex() const { return m_iRead; }
    std::int32_t GetWriteIndex() const { return m_iWrite; }

private:
    void Grow() {
        const std::uint32_t uiCount = Count();
        const std::uint32_t uiNewCapacity = m_uiCapacity * 2;
        auto pkNew = std::make_unique<Entry[]>(uiNewCapacity);
        for (std::uint32_t i = 0; i < uiCount; ++i) {
            pkNew[i] =
                std::move(m_pkItems[(static_cast<std::uint32_t>(m_iRead) + i) % m_uiCapacity]);
        }
        m_pkItems = std::move(pkNew);
        m_uiCapacity = uiNewCapacity;
        m_iRead = 0;
        m_iWrite = static_cast<std::int32_t>(uiCount);
    }

    std::unique_ptr<Entry[]> m_pkItems;
    std::uint32_t m_uiCapacity;
    std::int32_t m_iRead = -1;
    std::int32_t m_iWrite = 0;
};
