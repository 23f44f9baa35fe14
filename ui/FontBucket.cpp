/*
 * Hands out glyph records from fixed-size blocks: the pool draws on one current block, parks it in
 * a list once it is full, and frees all blocks together.
 */
#include "ui/FontBucket.h"

#include <new>

bool CBucketBlock::Init(std::uint32_t n) {
    m_pkBuckets.reset(n ? new (std::nothrow) FontBucket[n] : nullptr);
    m_uiCapacity = m_pkBuckets ? n : 0;
    m_uiUsed = 0;
    return m_pkBuckets != nullptr;
}

FontBucket* CBucketBlock::Alloc() {
    if (m_uiUsed >= m_uiCapacity) {
        return nullptr;
    }
    return &m_pkBuckets[m_uiUsed++];
}

FontBucketPool::~FontBucketPool() {
    Release();
}

FontBucket* FontBucketPool::Alloc() {
    if (m_pkCurrent) {
        if (FontBucket* bucket = m_pkCurrent->Alloc()) {
            return bucket;
        }
        // A full block is kept, not freed, because records already handed out still point into it;
        // with 64 to a block, the 65th call comes here.
        m_kFullBlocks.AddTail(m_pkCurrent);
        m_pkCurrent = nullptr;
    }
    auto* block = new (std::nothrow) CBucketBlock;
    if (!block || !block->Init(static_cast<std::uint32_t>(m_iBlockSize))) {
        delete block;
        return nullptr;
    }
    m_pkCurrent = block;
    return m_pkCurrent->Alloc();
}

void FontBucketPool::Release() {
    delete m_pkCurrent;
    m_pkCurrent = nullptr;
    while (!m_kFullBlocks.IsEmpty()) {
        delete m_kFullBlocks.RemoveHead();
    }
}
