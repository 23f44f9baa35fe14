#pragma once
// The engine's doubly linked lists of elements: raw pointers, plain 32-bit values or
// NiPointer references. A NiPointer element gains a reference when it is stored and loses
// it when its node is freed; the operations that remove and return an element hand its
// reference to the caller.
//
//   NiTPointerList<T>  nodes from the shared node pool (NiTListPool)
//   NiTList<T>         one heap block per node, for elements of any size
//
// Walking by position:
//   for (auto pos = list.GetHeadPos(); pos;) { T element = list.GetNext(pos); ... }

#include "engine/core/NiTListBase.h"
#include "engine/core/NiTListPool.h"

#include <utility>

template <class TAlloc, class T> class NiTPointerListBase : public NiTListBase<TAlloc, T> {
    using Base = NiTListBase<TAlloc, T>;

public:
    using typename Base::Item;
    using typename Base::Iterator;

    // Each returns the new node.
    Iterator AddHead(T element) { return Insert(std::move(element), this->m_pkHead); }
    Iterator AddTail(T element) { return Insert(std::move(element), nullptr); }
    // Before `pos`; a null position means after the tail.
    Iterator InsertBefore(Iterator pos, T element) { return Insert(std::move(element), pos); }
    // After `pos`; a null position means before the head.
    Iterator InsertAfter(Iterator pos, T element) {
        return Insert(std::move(element), pos ? pos->m_pkNext : this->m_pkHead);
    }

    // Each takes the element out of its node and frees the node; an empty list gives
    // an empty element.
    T RemoveHead() { return Take(this->m_pkHead); }
    T RemoveTail() { return Take(this->m_pkTail); }
    // Removes the node at `pos` and moves `pos` to the following node (null after the tail).
    T RemovePos(Iterator& pos) {
        Iterator item = pos;
        pos = this->GetNextPos(pos);
        return Take(item);
    }

    // The first node holding an element equal to `element`, or null.
    Iterator FindPos(const T& element) const {
        Iterator pos = this->m_pkHead;
        while (pos && !(pos->m_element == element)) {
            pos = pos->m_pkNext;
        }
        return pos;
    }

    // Removes the first node holding the element. Returns the element either way; when
    // it was found the list's reference moves into the result.
    T RemoveValue(const T& element) {
        Iterator pos = FindPos(element);
        return pos ? Take(pos) : element;
    }
    T RemoveValueRef(const T& element) { return RemoveValue(element); }

    // Element accessors; an empty element for a null position or an empty list.
    const T& GetHead() const { return GetAt(this->m_pkHead); }
    const T& GetTail() const { return GetAt(this->m_pkTail); }
    const T& GetAt(Iterator pos) const { return pos ? pos->m_element : Empty(); }
    // The element at `pos`, then `pos` moves one node on (or back).
    const T& GetNext(Iterator& pos) const {
        const T& element = GetAt(pos);
        pos = this->GetNextPos(pos);
        return element;
    }
    const T& GetPrev(Iterator& pos) const {
        const T& element = GetAt(pos);
        pos = this->GetPrevPos(pos);
        return element;
    }

private:
    Iterator Insert(T&& element, Item* next) {
        Item* item = this->NewNode();
        item->m_element = std::move(element);
        return this->LinkBefore(item, next);
    }

    T Take(Item* item) {
        if (!item) {
            return T{};
        }
        this->Unlink(item);
        T element = std::move(item->m_element);
        this->FreeNode(item);
        return element;
    }

    static const T& Empty() {
        static const T empty{};
        return empty;
    }
};

template <class T> class NiTPointerList : public NiTPointerListBase<NiTPointerAllocator, T> {};

template <class T> class NiTList : public NiTPointerListBase<DFALL, T> {};
