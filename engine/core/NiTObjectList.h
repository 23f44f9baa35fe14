#pragma once
// A doubly linked list holding objects by value. Its nodes come from a free list kept
// per node type (NiTObjectAllocator): blocks of 256 nodes, the first node of each block
// linking the blocks, so 255 are usable per block. Nodes go back to that free list, never
// to the heap. The pool takes no lock: every list of one element type must be used from
// the same thread.
//
// Operations that add return the new element, value-initialised, for the caller to fill.

#include "engine/core/NiTListBase.h"
#include "engine/core/NiTListPool.h"

#include <new>

struct NiTObjectAllocator {
    static constexpr unsigned int BLOCK_SIZE = 256;

    template <class Item> static Item* Allocate() { return ::new (Pool<Item>().Take()) Item(); }
    template <class Item> static void Deallocate(Item* item) {
        item->~Item();
        Pool<Item>().Give(item);
    }

    // The free list of one node type (counts for tests and diagnostics).
    template <class Item> static NiTNodeBlockPool& Pool() {
        static_assert(alignof(Item) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        // Constant-initialised and never destroyed, so lists destroyed at exit still
        // find it.
        static constinit NiTNodeBlockPool pool{sizeof(Item), BLOCK_SIZE};
        return pool;
    }
};

template <class T> class NiTObjectList : public NiTListBase<NiTObjectAllocator, T> {
    using Base = NiTListBase<NiTObjectAllocator, T>;

public:
    using typename Base::Item;
    using typename Base::Iterator;

    T* AddNewHead() { return Insert(this->m_pkHead); }
    T* AddNewTail() { return Insert(nullptr); }
    // Before `pos`; a null position means after the tail.
    T* InsertNewBefore(Iterator pos) { return Insert(pos); }
    // After `pos`; a null position means before the head.
    T* InsertNewAfter(Iterator pos) { return Insert(pos ? pos->m_pkNext : this->m_pkHead); }

    // Null for a null position or an empty list.
    T* GetHead() const { return GetAt(this->m_pkHead); }
    T* GetTail() const { return GetAt(this->m_pkTail); }
    T* GetAt(Iterator pos) const { return pos ? &pos->m_element : nullptr; }
    T* GetNext(Iterator& pos) const {
        T* element = GetAt(pos);
        pos = this->GetNextPos(pos);
        return element;
    }
    T* GetPrev(Iterator& pos) const {
        T* element = GetAt(pos);
        pos = this->GetPrevPos(pos);
        return element;
    }

    // The node holding this very object, or null.
    Iterator FindPos(const T* element) const {
        Iterator pos = this->m_pkHead;
        while (pos && &pos->m_element != element) {
            pos = pos->m_pkNext;
        }
        return pos;
    }

    // Removing destroys the element. RemovePos moves `pos` to the following node.
    void RemoveHead() { Free(this->m_pkHead); }
    void RemoveTail() { Free(this->m_pkTail); }
    void RemovePos(Iterator& pos) {
        Iterator item = pos;
        pos = this->GetNextPos(pos);
        Free(item);
    }
    // False when the object is not in this list.
    bool Remove(const T* element) { return Free(FindPos(element)); }

private:
    T* Insert(Item* next) { return &this->LinkBefore(this->NewNode(), next)->m_element; }

    bool Free(Item* item) {
        if (!item) {
            return false;
        }
        this->Unlink(item);
        this->FreeNode(item);
        return true;
    }
};
