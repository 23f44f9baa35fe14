#pragma once
// The doubly linked list core shared by the pointer lists and the object lists: head,
// tail and count, node linking, and walking by position. The allocator kind (DFALL,
// NiTPointerAllocator, NiTObjectAllocator) supplies the nodes; a node's element is
// value-initialised when the node is made and destroyed (a NiPointer released) when the
// node is freed.
//
// A position is a node (null past either end); it stays valid until its node is removed.

template <class T> struct NiTListItem {
    NiTListItem* m_pkNext = nullptr;
    NiTListItem* m_pkPrev = nullptr;
    T m_element{};
};

template <class TAlloc, class T> class NiTListBase {
public:
    using Item = NiTListItem<T>;
    using Iterator = Item*;

    NiTListBase() = default;
    NiTListBase(const NiTListBase&) = delete;
    NiTListBase& operator=(const NiTListBase&) = delete;
    virtual ~NiTListBase() { RemoveAll(); }

    unsigned int GetSize() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }

    Iterator GetHeadPos() const { return m_pkHead; }
    Iterator GetTailPos() const { return m_pkTail; }
    Iterator GetNextPos(Iterator pos) const { return pos ? pos->m_pkNext : nullptr; }
    Iterator GetPrevPos(Iterator pos) const { return pos ? pos->m_pkPrev : nullptr; }

    // Frees every node. The list is emptied before the first node is freed, so an
    // element's release may safely look at (or add to) this list.
    void RemoveAll() {
        Item* item = m_pkHead;
        m_pkHead = m_pkTail = nullptr;
        m_uiCount = 0;
        while (item) {
            Item* next = item->m_pkNext;
            FreeNode(item);
            item = next;
        }
    }

    // Range-for over the elements, head to tail.
    template <class Ref> class ElementIterator {
    public:
        explicit ElementIterator(Item* item) : m_pkItem(item) {}
        Ref operator*() const { return m_pkItem->m_element; }
        ElementIterator& operator++() {
            m_pkItem = m_pkItem->m_pkNext;
            return *this;
        }
        bool operator==(const ElementIterator& other) const { return m_pkItem == other.m_pkItem; }

    private:
        Item* m_pkItem;
    };
    ElementIterator<T&> begin() { return ElementIterator<T&>(m_pkHead); }
    ElementIterator<T&> end() { return ElementIterator<T&>(nullptr); }
    ElementIterator<const T&> begin() const { return ElementIterator<const T&>(m_pkHead); }
    ElementIterator<const T&> end() const { return ElementIterator<const T&>(nullptr); }

protected:
    Item* NewNode() { return TAlloc::template Allocate<Item>(); }
    void FreeNode(Item* item) { TAlloc::template Deallocate<Item>(item); }

    // Links `item` in front of `next`; a null `next` means after the tail.
    Item* LinkBefore(Item* item, Item* next) {
        item->m_pkNext = next;
        item->m_pkPrev = next ? next->m_pkPrev : m_pkTail;
        (item->m_pkPrev ? item->m_pkPrev->m_pkNext : m_pkHead) = item;
        (next ? next->m_pkPrev : m_pkTail) = item;
        ++m_uiCount;
        return item;
    }

    void Unlink(Item* item) {
        (item->m_pkPrev ? item->m_pkPrev->m_pkNext : m_pkHead) = item->m_pkNext;
        (item->m_pkNext ? item->m_pkNext->m_pkPrev : m_pkTail) = item->m_pkPrev;
        item->m_pkNext = item->m_pkPrev = nullptr;
        --m_uiCount;
    }

    Item* m_pkHead = nullptr;
    Item* m_pkTail = nullptr;
    unsigned int m_uiCount = 0;
};
