/*
 * Stores geometry pointers without owning the geometry: the destructor frees only the pointer
 * array.
 */
#include "engine/core/NiVisibleArray.h"

#include <algorithm>

// A grow-by of 0 becomes 1, since Add on a full array must gain at least one slot before it
// writes.
NiVisibleArray::NiVisibleArray(unsigned int maxSize, unsigned int growBy)
    : m_uiGrowBy(growBy ? growBy : 1) {
    SetAllocatedSize(maxSize);
}

NiVisibleArray::~NiVisibleArray() { delete[] m_ppkArray; }

void NiVisibleArray::Add(NiGeometry& geometry) {
    if (m_uiCurrentSize == m_uiAllocatedSize) {
        SetAllocatedSize(m_uiAllocatedSize + m_uiGrowBy);
    }
    m_ppkArray[m_uiCurrentSize++] = &geometry;
}

void NiVisibleArray::SetAllocatedSize(unsigned int size) {
    if (size == m_uiAllocatedSize) {
        return;
    }
    // Cut before the copy, so that shrinking from 10 entries to 4 copies only 4.
    m_uiCurrentSize = std::min(m_uiCurrentSize, size);
    NiGeometry** storage = size ? new NiGeometry*[size] : nullptr;
    std::copy(m_ppkArray, m_ppkArray + m_uiCurrentSize, storage);
    delete[] m_ppkArray;
    m_ppkArray = storage;
    m_uiAllocatedSize = size;
}
