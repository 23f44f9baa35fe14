#pragma once
// The engine's growable array of raw pointers, plain values or NiPointer references.
// An element equal to a value-initialised T (null, 0) is "empty".
//
//   allocated size  slots in storage (no storage at 0)
//   used size       one past the highest slot written since the last shrink; slots at
//                   or past it are always empty, slots below it may be empty
//   effective size  non-empty slots below the used size
//   grow-by         slots added when an append finds the array full
//
// Arrays never compact: removing leaves an empty slot that AddInFirstFreeSlot reuses.
// NiPointer slots hold one reference each; every operation that empties a slot releases
// it, except the removals that hand the element (and its reference) to the caller. The
// ...Ref names are the same operations, spelled as NiPointer arrays' callers name them.

#include <memory>
#include <utility>

template <class T> class NiTArray {
public:
    // Returned by AddInFirstFreeSlot for an empty element.
    static constexpr unsigned int INVALID_INDEX = ~0u;

    explicit NiTArray(unsigned int maxSize = 0, unsigned int growBy = 1)
        : m_pBase(maxSize ? new T[maxSize]() : nullptr), m_uiMaxSize(maxSize), m_uiGrowBy(growBy) {}
    NiTArray(const NiTArray&) = delete;
    NiTArray& operator=(const NiTArray&) = delete;
    // Slots are destroyed from the last to the first.
    virtual ~NiTArray() { delete[] m_pBase; }

    unsigned int GetSize() const { return m_uiSize; }
    unsigned int GetAllocatedSize() const { return m_uiMaxSize; }
    unsigned int GetEffectiveSize() const { return m_uiESize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(unsigned int growBy) { m_uiGrowBy = growBy; }

    // The element of a slot; an empty element past the used size.
    const T& GetAt(unsigned int index) const { return index < m_uiSize ? m_pBase[index] : Empty(); }
    const T& operator[](unsigned int index) const { return GetAt(index); }
    // The slots, GetAllocatedSize() of them (null when none).
    const T* GetBase() const { return m_pBase; }

    // Stores into a slot below the allocated size (false and nothing stored otherwise);
    // an index at or past the used size makes it index + 1.
    bool SetAt(unsigned int index, const T& element) {
        if (index >= m_uiMaxSize) {
            return false;
        }
        CountSlotChange(index, element) = element;
        return true;
    }
    // As above, the element moved in: a reference it holds passes to the slot unchanged.
    bool SetAt(unsigned int index, T&& element) {
        if (index >= m_uiMaxSize) {
            return false;
        }
        CountSlotChange(index, element) = std::move(element);
        return true;
    }
    bool SetAtRef(unsigned int index, const T& element) { return SetAt(index, element); }

    // Stores at the used size, first growing by the grow-by when full. With grow-by 0 on
    // a full array nothing is stored and the used size (not a valid index) is returned.
    // The element is taken by value: it may be a slot of this array, which growing moves.
    unsigned int Add(T element) {
        if (m_uiSize >= m_uiMaxSize && m_uiGrowBy != 0) {
            SetAllocatedSize(m_uiMaxSize + m_uiGrowBy);
        }
        const unsigned int index = m_uiSize;
        SetAt(index, std::move(element));
        return index;
    }

    // Fills the first empty slot below the used size, else appends as Add does. An empty
    // element is refused with INVALID_INDEX.
    unsigned int AddInFirstFreeSlot(T element) {
        if (IsEmpty(element)) {
            return INVALID_INDEX;
        }
        if (m_uiESize < m_uiSize) {
            for (unsigned int i = 0; i < m_uiSize; ++i) {
                if (IsEmpty(m_pBase[i])) {
                    SetAt(i, element);
                    return i;
                }
            }
        }
        return Add(std::move(element));
    }
    unsigned int AddInFirstFreeSlotRef(T element) { return AddInFirstFreeSlot(std::move(element)); }

    // Resizes the storage to n slots. Slots at n and beyond are emptied first (released
    // for NiPointer slots) and the used size drops to n when it was larger; the surviving
    // slots move to the new storage. n = 0 frees the storage.
    void SetAllocatedSize(unsigned int n) {
        if (n == m_uiMaxSize) {
            return;
        }
        for (unsigned int i = n; i < m_uiSize; ++i) {
            m_uiESize -= static_cast<unsigned int>(!IsEmpty(m_pBase[i]));
            m_pBase[i] = T{};
        }
        if (m_uiSize > n) {
            m_uiSize = n;
        }
        T* storage = n ? new T[n]() : nullptr;
        for (unsigned int i = 0; i < m_uiSize; ++i) {
            storage[i] = std::move(m_pBase[i]);
        }
        delete[] std::exchange(m_pBase, storage);
        m_uiMaxSize = n;
    }
    void SetSize(unsigned int n) { SetAllocatedSize(n); }

    // Takes the element out of a slot (an empty element past the used size). The used
    // size shrinks by one when it was the last slot.
    T RemoveAt(unsigned int index) {
        if (index >= m_uiSize) {
            return T{};
        }
        T element = std::exchange(m_pBase[index], T{});
        m_uiESize -= static_cast<unsigned int>(!IsEmpty(element));
        if (index + 1 == m_uiSize) {
            --m_uiSize;
        }
        return element;
    }
    T RemoveAtRef(unsigned int index) { return RemoveAt(index); }
    // Takes the element out of the last used slot.
    T RemoveEnd() { return m_uiSize ? RemoveAt(m_uiSize - 1) : T{}; }

    // Empties every slot below the used size; the storage stays.
    void RemoveAll() {
        for (unsigned int i = 0; i < m_uiSize; ++i) {
            m_pBase[i] = T{};
        }
        m_uiSize = m_uiESize = 0;
    }
    void RemoveAllRef() { RemoveAll(); }
    // As RemoveAll, but the array is emptied before any element is released, so an
    // element whose release reaches back into this array (a child detaching from its
    // parent's child array) finds it consistent.
    void RemoveAllRefCopy() {
        const unsigned int size = std::exchange(m_uiSize, 0u);
        m_uiESize = 0;
        std::unique_ptr<T[]> released(new T[size]());
        for (unsigned int i = 0; i < size; ++i) {
            released[i] = std::exchange(m_pBase[i], T{});
        }
    }

protected:
    static bool IsEmpty(const T& element) { return element == T{}; }
    // The counts as storing `element` into the slot at `index` (below the allocated
    // size) changes them; returns the slot, for the caller to store into.
    T& CountSlotChange(unsigned int index, const T& element) {
        T& slot = m_pBase[index];
        m_uiESize += static_cast<unsigned int>(IsEmpty(slot) && !IsEmpty(element));
        m_uiESize -= static_cast<unsigned int>(!IsEmpty(slot) && IsEmpty(element));
        if (index >= m_uiSize) {
            m_uiSize = index + 1;
        }
        return slot;
    }
    static const T& Empty() {
        static const T empty{};
        return empty;
    }

    T* m_pBase;
    unsigned int m_uiMaxSize;
    unsigned int m_uiSize = 0;
    unsigned int m_uiESize = 0;
    unsigned int m_uiGrowBy;
};
