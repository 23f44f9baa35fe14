#pragma once
// The plain growable array: elements 0..count-1 packed at the front of a block of
// `capacity` slots, no virtual operations. Appending to a full set doubles its capacity
// (0 becomes 1). Elements may be raw pointers, plain values or NiPointer references (one
// reference per element); the ...Ref names are the same operations.

#include <utility>

template <class T> class NiTSet {
public:
    explicit NiTSet(unsigned int capacity = 0)
        : m_pBase(capacity ? new T[capacity]() : nullptr), m_uiAlloced(capacity) {}
    NiTSet(const NiTSet&) = delete;
    NiTSet& operator=(const NiTSet&) = delete;
    ~NiTSet() { delete[] m_pBase; }

    unsigned int GetSize() const { return m_uiUsed; }
    unsigned int GetAllocationSize() const { return m_uiAlloced; }
    bool IsEmpty() const { return m_uiUsed == 0; }
    const T* GetBase() const { return m_pBase; }

    // Callers index below GetSize().
    T& GetAt(unsigned int index) { return m_pBase[index]; }
    const T& GetAt(unsigned int index) const { return m_pBase[index]; }
    T& operator[](unsigned int index) { return m_pBase[index]; }
    const T& operator[](unsigned int index) const { return m_pBase[index]; }

    // Appends and returns the element's index.
    unsigned int Add(T element) {
        if (m_uiUsed == m_uiAlloced) {
            Realloc(m_uiAlloced ? m_uiAlloced * 2 : 1);
        }
        m_pBase[m_uiUsed] = std::move(element);
        return m_uiUsed++;
    }
    unsigned int AddRef(T element) { return Add(std::move(element)); }

    // Index of the first element equal to `element`, -1 when there is none.
    int Find(const T& element) const {
        for (unsigned int i = 0; i < m_uiUsed; ++i) {
            if (m_pBase[i] == element) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Removes element `index` by moving the last element into its place.
    void RemoveAt(unsigned int index) {
        if (index < m_uiUsed) {
            --m_uiUsed;
            m_pBase[index] = std::move(m_pBase[m_uiUsed]);
            m_pBase[m_uiUsed] = T{};
        }
    }
    // Removes element `index` keeping the order of the others.
    void OrderedRemoveAt(unsigned int index) {
        if (index < m_uiUsed) {
            for (--m_uiUsed; index < m_uiUsed; ++index) {
                m_pBase[index] = std::move(m_pBase[index + 1]);
            }
            m_pBase[m_uiUsed] = T{};
        }
    }
    void RemoveAll() {
        for (unsigned int i = 0; i < m_uiUsed; ++i) {
            m_pBase[i] = T{};
        }
        m_uiUsed = 0;
    }

    // Moves the elements into a block of `capacity` slots (none for 0). Elements that no
    // longer fit are dropped (released).
    void Realloc(unsigned int capacity) {
        if (capacity == m_uiAlloced) {
            return;
        }
        if (m_uiUsed > capacity) {
            m_uiUsed = capacity;
        }
        T* storage = capacity ? new T[capacity]() : nullptr;
        for (unsigned int i = 0; i < m_uiUsed; ++i) {
            storage[i] = std::move(m_pBase[i]);
        }
        delete[] std::exchange(m_pBase, storage);
        m_uiAlloced = capacity;
    }
    void SetCapacity(unsigned int capacity) { Realloc(capacity); }
    void SetCapacityRef(unsigned int capacity) { Realloc(capacity); }

private:
    T* m_pBase;
    unsigned int m_uiAlloced;
    unsigned int m_uiUsed = 0;
};
