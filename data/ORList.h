#pragma once
// The text-table library's pool list: a fixed array of nodes, each holding one item,
// linked by 16-bit indices into two rings, the free nodes and the used ones. Taking a
// node moves it from the free ring to the end of the used ring; releasing moves it back.
// Iteration visits the used nodes in the order in which they were taken. The list owns
// its items, each made the first time its node is taken (a database's 32 tables of 32
// records cost their nodes, not a megabyte of items, until they are used); the pool can
// grow, keeping the used nodes and their order.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

template <class T> class ListIteratorDefault {
public:
    virtual ~ListIteratorDefault() = default;
    // Visits one item; false stops the iteration.
    virtual bool Visit(T* item) = 0;
};

template <class T> class List {
public:
    // Node indices are 16 bits and one node is the sentinel.
    static constexpr std::size_t kMaxCapacity = 0xFFFE;

    explicit List(std::size_t capacity) { Grow(capacity); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // A free item, moved to the end of the used ring; null when none is free.
    T* Take() {
        const std::uint16_t index = m_kNodes[kFreeHead].m_usNext;
        if (index == kFreeHead) {
            return nullptr;
        }
        Node& node = m_kNodes[index];
        if (!node.m_pkItem) {
            node.m_pkItem = std::make_unique<T>();
        }
        Unlink(index);
        LinkBefore(index, kUsedHead);
        node.m_bUsed = true;
        ++m_uiUsedCount;
        return node.m_pkItem.get();
    }

    // Returns a used item to the free ring; false when it is not a used item of this list.
    bool Release(T* item) {
        for (std::size_t i = kFirstItem; i < m_kNodes.size(); ++i) {
            Node& node = m_kNodes[i];
            if (node.m_pkItem.get() == item && node.m_bUsed) {
                Unlink(static_cast<std::uint16_t>(i));
                LinkBefore(static_cast<std::uint16_t>(i), kFreeHead);
                node.m_bUsed = false;
                --m_uiUsedCount;
                return true;
            }
        }
        return false;
    }

    // Adds `extra` free nodes; false (nothing added) past kMaxCapacity.
    bool Grow(std::size_t extra) {
        if (GetCapacity() + extra > kMaxCapacity) {
            return false;
        }
        if (m_kNodes.empty()) {
            m_kNodes.resize(kFirstItem);
            for (std::uint16_t head : {kFreeHead, kUsedHead}) {
                m_kNodes[head].m_usNext = head;
                m_kNodes[head].m_usPrev = head;
            }
        }
        // Room for the new nodes at once, still doubling, so a growing pool is not
        // reallocated node by node.
        m_kNodes.reserve(std::max(m_kNodes.size() + extra, 2 * m_kNodes.size()));
        for (std::size_t i = 0; i < extra; ++i) {
            const auto index = static_cast<std::uint16_t>(m_kNodes.size());
            m_kNodes.emplace_back();
            LinkBefore(index, kFreeHead);
        }
        return true;
    }

    // Visits the used items in the order taken. The visitor may release the item it visits.
    void ForEach(ListIteratorDefault<T>& visitor) {
        for (std::uint16_t index = m_kNodes[kUsedHead].m_usNext; index != kUsedHead;) {
            const std::uint16_t next = m_kNodes[index].m_usNext;
            if (!visitor.Visit(m_kNodes[index].m_pkItem.get())) {
                return;
            }
            index = next;
        }
    }
    template <class F> void ForEachItem(F&& visit) const {
        for (std::uint16_t index = m_kNodes[kUsedHead].m_usNext; index != kUsedHead;
             index = m_kNodes[index].m_usNext) {
            if (!visit(m_kNodes[index].m_pkItem.get())) {
                return;
            }
        }
    }

    std::size_t GetUsedCount() const { return m_uiUsedCount; }
    std::size_t GetCapacity() const { return m_kNodes.empty() ? 0 : m_kNodes.size() - kFirstItem; }

private:
    struct Node {
        std::unique_ptr<T> m_pkItem;
        std::uint16_t m_usNext = 0;
        std::uint16_t m_usPrev = 0;
        bool m_bUsed = false;
    };
    // Node 0 heads the free ring, node 1 (the sentinel) the used ring.
    static constexpr std::uint16_t kFreeHead = 0;
    static constexpr std::uint16_t kUsedHead = 1;
    static constexpr std::size_t kFirstItem = 2;

    void Unlink(std::uint16_t index) {
        Node& node = m_kNodes[index];
        m_kNodes[node.m_usPrev].m_usNext = node.m_usNext;
        m_kNodes[node.m_usNext].m_usPrev = node.m_usPrev;
    }
    void LinkBefore(std::uint16_t index, std::uint16_t head) {
        const std::uint16_t last = m_kNodes[head].m_usPrev;
        m_kNodes[index].m_usPrev = last;
        m_kNodes[index].m_usNext = head;
        m_kNodes[last].m_usNext = index;
        m_kNodes[head].m_usPrev = index;
    }

    std::vector<Node> m_kNodes;
    std::size_t m_uiUsedCount = 0;
};

// Releases every item it visits.
template <class T> class ListEraser : public ListIteratorDefault<T> {
public:
    explicit ListEraser(List<T>& list) : m_kList(list) {}
    bool Visit(T* item) override {
        m_kList.Release(item);
        return true;
    }

private:
    List<T>& m_kList;
};
