#pragma once
// Where one cached character lies: its cell on a glyph page and the cell's texture
// rectangle. Records come from blocks of 64 so that a cached character costs no
// allocation of its own; they are handed back all at once when the cache is emptied.

#include "engine/core/NiTPointerList.h"

#include <cstdint>
#include <memory>

struct FontBucket {
    std::uint8_t m_ucWidth = 0;
    std::uint8_t m_ucHeight = 0;
    std::uint16_t m_usX = 0;
    std::uint16_t m_usY = 0;
    std::uint8_t m_ucPage = 0;
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
};

class CBucketBlock {
public:
    // Room for n records; false (capacity 0) when they cannot be had.
    bool Init(std::uint32_t n);
    // The next record, or null when all are handed out.
    FontBucket* Alloc();

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetUsed() const { return m_uiUsed; }

private:
    std::unique_ptr<FontBucket[]> m_pkBuckets;
    std::uint32_t m_uiCapacity = 0;
    std::uint32_t m_uiUsed = 0;
};

class FontBucketPool {
public:
    static constexpr int kBlockSize = 64;

    FontBucketPool() = default;
    FontBucketPool(const FontBucketPool&) = delete;
    FontBucketPool& operator=(const FontBucketPool&) = delete;
    ~FontBucketPool();

    // The next record of the current block; a full block joins the full list and a new
    // block becomes current. Null when no block can be had.
    FontBucket* Alloc();
    // Frees every block: every record handed out is gone.
    void Release();

    unsigned int GetFullBlockCount() const { return m_kFullBlocks.GetSize(); }

private:
    int m_iBlockSize = kBlockSize;
    NiTList<CBucketBlock*> m_kFullBlocks;
    CBucketBlock* m_pkCurrent = nullptr;
};
