#pragma once
// The geometry a culling pass found visible, in culling order. A growable array of
// plain pointers: appending to a full array first enlarges it by the grow-by.

class NiGeometry;

class NiVisibleArray {
public:
    explicit NiVisibleArray(unsigned int maxSize = 0, unsigned int growBy = 1);
    ~NiVisibleArray();
    NiVisibleArray(const NiVisibleArray&) = delete;
    NiVisibleArray& operator=(const NiVisibleArray&) = delete;

    void Add(NiGeometry& geometry);
    NiGeometry& GetAt(unsigned int index) const { return *m_ppkArray[index]; }
    unsigned int GetCount() const { return m_uiCurrentSize; }
    void RemoveAll() { m_uiCurrentSize = 0; }

    // Resizes the storage; entries past the new size are dropped, 0 frees it.
    void SetAllocatedSize(unsigned int size);
    unsigned int GetAllocatedSize() const { return m_uiAllocatedSize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(unsigned int growBy) { m_uiGrowBy = growBy ? growBy : 1; }

private:
    NiGeometry** m_ppkArray = nullptr;
    unsigned int m_uiCurrentSize = 0;
    unsigned int m_uiAllocatedSize = 0;
    unsigned int m_uiGrowBy;
};
