#pragma once
// A pool of preallocated objects refilled in growing blocks (8, 16, 32, ... objects by
// default). Objects are made once, when their block is, and destroyed with the pool;
// taking and returning only moves pointers through the free list, so a caller clears an
// object's contents before returning it.
//
// Taking an object marks it for its class, when the class has the hooks:
//   - a NiRefObject (anything with IncRefCount) gains one reference, held by the taker;
//   - a class with SetFromPool(bool) is told SetFromPool(true), so that its last release
//     can return it here instead of deleting it.
// Returning touches neither. The pool takes no lock.

#include "engine/core/NiTSet.h"

#include <cstdint>
#include <functional>

template <class T> class NiTObjectPool {
public:
    explicit NiTObjectPool(unsigned int initialBlockSize = 8)
        : m_uiBlockSize(initialBlockSize ? initialBlockSize : 1), m_uiInitSize(m_uiBlockSize) {}
    NiTObjectPool(const NiTObjectPool&) = delete;
    NiTObjectPool& operator=(const NiTObjectPool&) = delete;
    // Destroys every block with its objects.
    ~NiTObjectPool() {
        while (m_pkBlocks) {
            Block* block = m_pkBlocks;
            m_pkBlocks = block->m_pkNext;
            delete[] block->m_pkObjects;
            delete block;
        }
    }

    // Deletes a pool and clears the pointer that held it.
    static void Destroy(NiTObjectPool*& pool) {
        delete pool;
        pool = nullptr;
    }

    T* Take() {
        if (m_kFree.IsEmpty()) {
            Refill();
        }
        T* object = m_kFree.GetAt(0);
        m_kFree.RemoveAt(0); // the last free pointer moves into slot 0
        if constexpr (requires { object->IncRefCount(); }) {
            object->IncRefCount();
        }
        if constexpr (requires { object->SetFromPool(true); }) {
            object->SetFromPool(true);
        }
        return object;
    }

    // Puts an object back on the free list. An object already free changes nothing; one
    // that is not from this pool's blocks is refused (false), as handing it out later
    // would give away memory the pool does not own.
    bool Return(T* object) {
        if (!Owns(object)) {
            return false;
        }
        if (m_kFree.Find(object) < 0) {
            m_kFree.Add(object);
        }
        return true;
    }

    unsigned int GetFreeCount() const { return m_kFree.GetSize(); }
    // Objects in the next refill, and in the first.
    unsigned int GetNextBlockSize() const { return m_uiBlockSize; }
    unsigned int GetInitialBlockSize() const { return m_uiInitSize; }
    unsigned int GetBlockCount() const {
        unsigned int count = 0;
        for (const Block* block = m_pkBlocks; block; block = block->m_pkNext) {
            ++count;
        }
        return count;
    }

private:
    struct Block {
        T* m_pkObjects;
        unsigned int m_uiCount;
        Block* m_pkNext;
    };

    void Refill() {
        Block* block = new Block{new T[m_uiBlockSize](), m_uiBlockSize, m_pkBlocks};
        m_pkBlocks = block;
        for (unsigned int i = 0; i < block->m_uiCount; ++i) {
            m_kFree.Add(&block->m_pkObjects[i]);
        }
        m_uiBlockSize *= 2;
    }

    bool Owns(const T* object) const {
        const std::less<const T*> before;
        for (const Block* block = m_pkBlocks; block; block = block->m_pkNext) {
            const T* first = block->m_pkObjects;
            if (!before(object, first) && before(object, first + block->m_uiCount)) {
                const auto offset = reinterpret_cast<std::uintptr_t>(object) -
                                    reinterpret_cast<std::uintptr_t>(first);
                return offset % sizeof(T) == 0;
            }
        }
        return false;
    }

    NiTSet<T*> m_kFree;
    unsigned int m_uiBlockSize;
    unsigned int m_uiInitSize;
    Block* m_pkBlocks = nullptr;
};
