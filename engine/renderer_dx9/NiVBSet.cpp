/*
 * Hands out byte ranges of Direct3D 9 vertex buffers in two ways. A static set splits managed
 * buffers (blocks) into chips, keeps blocks with room at the end in a list sorted by that room,
 * and recycles a block once all its space is free again. A dynamic set appends to one buffer and
 * starts over when it is full. Chip and block records come from free lists shared by all sets, so
 * a record must not be used after its return.
 */
#include "engine/renderer_dx9/NiVBSet.h"

#include <algorithm>

namespace {

// A free list of records linked through m_pkNext, refilled 32 at a time.
template <class T> class RecordPool {
public:
    static constexpr std::uint32_t REFILL = 32;

    T* Take() {
        // An empty list is refilled in one go, so the Take that triggers it leaves 31 records for
        // later calls.
        if (!m_pkHead) {
            for (std::uint32_t i = 0; i < REFILL; ++i) {
                T* record = new T;
                record->m_pkNext = m_pkHead;
                m_pkHead = record;
                ++m_uiCount;
            }
        }
        T* record = m_pkHead;
        m_pkHead = record->m_pkNext;
        --m_uiCount;
        record->m_pkNext = nullptr;
        return record;
    }
    void Give(T* record) {
        record->m_pkPrev = nullptr;
        record->m_pkNext = m_pkHead;
        m_pkHead = record;
        ++m_uiCount;
    }
    void Free() {
        while (m_pkHead) {
            delete std::exchange(m_pkHead, m_pkHead->m_pkNext);
        }
        m_uiCount = 0;
    }
    // Counts the records waiting in the list, not those in use.
    std::uint32_t Count() const { return m_uiCount; }

private:
    T* m_pkHead = nullptr;
    std::uint32_t m_uiCount = 0;
};

RecordPool<NiVBChip>& ChipPool() {
    static RecordPool<NiVBChip> pool;
    return pool;
}

RecordPool<NiVBBlock>& BlockPool() {
    static RecordPool<NiVBBlock> pool;
    return pool;
}

} // namespace

// --- chips ----------------------------------------------------------------------------------

NiVBChip* NiVBChip::FromPool() {
    return ChipPool().Take();
}

// The record is reset to defaults before it joins the list, since Take clears only m_pkNext.
void NiVBChip::ToPool(NiVBChip* chip) {
    if (chip) {
        *chip = NiVBChip{};
        ChipPool().Give(chip);
    }
}

void NiVBChip::FreePool() {
    ChipPool().Free();
}

std::uint32_t NiVBChip::GetPoolCount() {
    return ChipPool().Count();
}

// --- blocks ---------------------------------------------------------------------------------

NiVBBlock* NiVBBlock::FromPool() {
    return BlockPool().Take();
}

// Reset also sends the block's remaining chips to their pool and releases the vertex buffer.
void NiVBBlock::ToPool(NiVBBlock* block) {
    if (block) {
        block->Reset();
        BlockPool().Give(block);
    }
}

void NiVBBlock::FreePool() {
    BlockPool().Free();
}

std::uint32_t NiVBBlock::GetPoolCount() {
    return BlockPool().Count();
}

// Space is taken only from the end; holes left by released chips are not searched, even if
// m_uiTotalFree would cover the request.
NiVBChip* NiVBBlock::AllocateChip(std::uint32_t size) {
    if (m_uiFreeAtEnd < size) {
        return nullptr;
    }
    NiVBChip* chip = NiVBChip::FromPool();
    chip->m_pkBlock = this;
    chip->m_pkVB = m_pkVB;
    chip->m_uiOffset = m_uiEndOffset;
    chip->m_uiSize = size;
    chip->m_uiLockFlags = 0;
    m_uiEndOffset += size;
    m_uiFreeAtEnd -= size;
    m_uiTotalFree -= size;
    chip->m_uiIndex = m_kChips.AddInFirstFreeSlot(chip);
    return chip;
}

// Returns the chip's size, or 0 for an empty slot. With chips at 0-100, 100-150 and 150-200,
// freeing the middle one only raises m_uiTotalFree by 50 and leaves a hole. Freeing the last one
// then moves the end back to 100, so the hole becomes usable too.
std::uint32_t NiVBBlock::FreeChip(std::uint32_t chipIndex) {
    NiVBChip* chip = m_kChips.RemoveAt(chipIndex);
    if (!chip) {
        return 0;
    }
    const std::uint32_t size = chip->m_uiSize;
    m_uiTotalFree += size;
    if (chip->m_uiOffset + size == m_uiEndOffset) {
        // The end moves back to the end of the highest live chip. Slots are reused, so a
        // chip in a higher slot can lie below this one: every live chip counts.
        std::uint32_t end = 0;
        for (std::uint32_t i = 0; i < m_kChips.GetSize(); ++i) {
            if (const NiVBChip* other = m_kChips.GetAt(i)) {
                end = std::max(end, other->m_uiOffset + other->m_uiSize);
            }
        }
        m_uiEndOffset = end;
        m_uiFreeAtEnd = m_uiSize - end;
    }
    NiVBChip::ToPool(chip);
    return size;
}

void NiVBBlock::Reset() {
    for (std::uint32_t i = 0; i < m_kChips.GetSize(); ++i) {
        NiVBChip::ToPool(m_kChips.GetAt(i));
    }
    m_kChips.RemoveAll();
    if (m_pkVB) {
        m_pkVB->Release();
    }
    m_pkSet = nullptr;
    m_uiIndex = 0;
    m_pkVB = nullptr;
    m_uiSize = m_uiFVF = m_uiFlags = m_uiUsage = 0;
    m_ePool = D3DPOOL_MANAGED;
    m_uiEndOffset = m_uiFreeAtEnd = m_uiTotalFree = 0;
    m_pkNext = m_pkPrev = nullptr;
}

// --- static sets ----------------------------------------------------------------------------

NiVBSet* NiVBSet::Create(std::uint32_t defaultBlockSize, IDirect3DDevice9* device,
                         std::uint32_t key, std::uint32_t flags) {
    if (!device) {
        return nullptr;
    }
    auto* set = new NiVBSet;
    set->m_uiDefaultBlockSize = defaultBlockSize;
    set->m_pkDevice = device;
    device->AddRef();
    set->m_uiFVF = key;
    set->m_uiFlags = flags;
    // Reads m_uiFlags, so the flags have to be set first.
    set->InitBlockUsage();
    return set;
}

// Pooling a block also pools its chips, so buffer data must drop its chip pointers before the set
// is destroyed.
NiVBSet::~NiVBSet() {
    for (std::uint32_t i = 0; i < m_kBlocks.GetSize(); ++i) {
        if (NiVBBlock* block = m_kBlocks.GetAt(i)) {
            NiVBBlock::ToPool(block);
        }
    }
    m_kBlocks.RemoveAll();
    m_pkFreeList = nullptr;
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

void NiVBSet::InitBlockUsage() {
    m_uiUsage = D3DUSAGE_WRITEONLY;
    if (m_uiFlags & SOFTWARE_VP) {
        m_uiUsage |= D3DUSAGE_SOFTWAREPROCESSING;
    }
    // Direct3D restores managed buffers itself after a device reset, so the blocks needn't be
    // recreated.
    m_ePool = D3DPOOL_MANAGED;
}

// The key can carry KEY_SOFTWARE, which separates software buffers into sets of their own; the
// device must not see that bit.
std::uint32_t NiVBSet::GetBufferFVF() const {
    // A stride key is no vertex format: the device gets 0 for it.
    return (m_uiFVF & KEY_STRIDE) ? 0 : (m_uiFVF & ~KEY_SOFTWARE);
}

NiVBChip* NiVBSet::AllocateChip(std::uint32_t size, bool newBlock) {
    NiVBBlock* block = newBlock ? nullptr : FindBlock(size);
    if (!block) {
        block = CreateBlock(size);
        if (!block) {
            return nullptr;
        }
    }
    NiVBChip* chip = block->AllocateChip(size);
    // FindBlock takes the block off the list and a new block was never on it, so inserting it here
    // can't list it twice. A block left with no more than m_uiMinFreeSpace stays off the list
    // until a release frees space at its end.
    if (block->m_uiFreeAtEnd > m_uiMinFreeSpace) {
        InsertBlockSorted(block);
    }
    return chip;
}

NiVBBlock* NiVBSet::CreateBlock(std::uint32_t size) {
    // A request above the default size gets a block of just its own size.
    const std::uint32_t blockSize = std::max(size, m_uiDefaultBlockSize);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (Failed(m_pkDevice->CreateVertexBuffer(blockSize, m_uiUsage, GetBufferFVF(), m_ePool,
                                              &buffer)) ||
        !buffer) {
        return nullptr;
    }
    NiVBBlock* block = NiVBBlock::FromPool();
    block->m_pkSet = this;
    block->m_pkVB = buffer;
    block->m_uiSize = block->m_uiFreeAtEnd = block->m_uiTotalFree = blockSize;
    block->m_uiEndOffset = 0;
    block->m_uiFVF = m_uiFVF;
    block->m_uiFlags = m_uiFlags;
    block->m_uiUsage = m_uiUsage;
    block->m_ePool = m_ePool;
    block->m_uiIndex = m_kBlocks.AddInFirstFreeSlot(block);
    return block;
}

NiVBBlock* NiVBSet::FindBlock(std::uint32_t size) {
    for (NiVBBlock* block = m_pkFreeList; block; block = block->m_pkNext) {
        // The list runs from least to most room, so the first block that fits is the tightest fit.
        if (block->m_uiFreeAtEnd >= size) {
            RemoveBlockFromList(block);
            return block;
        }
    }
    return nullptr;
}

void NiVBSet::InsertBlockSorted(NiVBBlock* block) {
    NiVBBlock* previous = nullptr;
    NiVBBlock* next = m_pkFreeList;
    while (next && next->m_uiFreeAtEnd <= block->m_uiFreeAtEnd) {
        previous = next;
        next = next->m_pkNext;
    }
    block->m_pkPrev = previous;
    block->m_pkNext = next;
    if (next) {
        next->m_pkPrev = block;
    }
    if (previous) {
        previous->m_pkNext = block;
    } else {
        m_pkFreeList = block;
    }
}

void NiVBSet::RemoveBlockFromList(NiVBBlock* block) {
    if (!block) {
        return;
    }
    // A sole listed block has no neighbours, so only the head pointer shows that it is listed.
    const bool listed = block == m_pkFreeList || block->m_pkPrev || block->m_pkNext;
    if (!listed) {
        return;
    }
    if (block->m_pkPrev) {
        block->m_pkPrev->m_pkNext = block->m_pkNext;
    } else if (block == m_pkFreeList) {
        m_pkFreeList = block->m_pkNext;
    }
    if (block->m_pkNext) {
        block->m_pkNext->m_pkPrev = block->m_pkPrev;
    }
    block->m_pkNext = block->m_pkPrev = nullptr;
}

void NiVBSet::RecycleBlock(NiVBBlock* block) {
    if (!block) {
        return;
    }
    RemoveBlockFromList(block);
    // The slot is cleared before pooling, because Reset sets m_uiIndex to 0 and the slot would be
    // lost.
    if (m_kBlocks.GetAt(block->m_uiIndex) == block) {
        m_kBlocks.RemoveAt(block->m_uiIndex);
    }
    NiVBBlock::ToPool(block);
}

void NiVBSet::ReleaseChip(std::uint32_t blockIndex, std::uint32_t chipIndex) {
    NiVBBlock* block = m_kBlocks.GetAt(blockIndex);
    if (!block) {
        return;
    }
    const std::uint32_t freeAtEnd = block->m_uiFreeAtEnd;
    block->FreeChip(chipIndex);
    if (block->m_uiFreeAtEnd == freeAtEnd) {
        return; // a hole: the block keeps its place
    }
    // The room at the end has changed, so the block must leave its old place in the sorted list
    // before it is recycled or inserted again.
    RemoveBlockFromList(block);
    if (block->m_uiTotalFree == block->m_uiSize) {
        RecycleBlock(block);
    } else {
        InsertBlockSorted(block);
    }
}

// --- dynamic sets ---------------------------------------------------------------------------

std::uint32_t NiVBDynamicSet::RoundCapacity(std::uint32_t size) {
    // Multiples of 16 stay as they are; 20 becomes 16 + 32 = 48.
    return (size % 16 == 0) ? size : (size / 16) * 16 + 32;
}

NiVBDynamicSet* NiVBDynamicSet::Create(std::uint32_t capacity, IDirect3DDevice9* device,
                                       std::uint32_t fvf) {
    if (!device) {
        return nullptr;
    }
    auto* set = new NiVBDynamicSet;
    set->m_uiCapacity = RoundCapacity(capacity);
    set->m_pkDevice = device;
    device->AddRef();
    set->m_uiFVF = fvf;
    return set;
}

NiVBDynamicSet::~NiVBDynamicSet() {
    ReleaseBuffer();
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

// Buffers in the default pool must be released before a device reset. Allocate makes the next
// buffer when needed and only then zeroes m_uiUsed.
void NiVBDynamicSet::ReleaseBuffer() {
    if (m_pkVB) {
        m_pkVB->Release();
        m_pkVB = nullptr;
    }
}

IDirect3DVertexBuffer9* NiVBDynamicSet::Allocate(std::uint32_t size, std::uint32_t& offset,
                                                 std::uint32_t& lockFlags, bool discard,
                                                 bool software) {
    if (m_uiCapacity < size) {
        ReleaseBuffer();
        m_uiCapacity = RoundCapacity(size);
    }
    if (!m_pkVB) {
        std::uint32_t usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
        if (software) {
            usage |= D3DUSAGE_SOFTWAREPROCESSING;
        }
        IDirect3DVertexBuffer9* buffer = nullptr;
        if (Failed(m_pkDevice->CreateVertexBuffer(m_uiCapacity, usage, m_uiFVF, D3DPOOL_DEFAULT,
                                                  &buffer)) ||
            !buffer) {
            // The outputs are set even on failure; m_pkVB stays null, so the next call tries
            // again.
            offset = 0;
            lockFlags = D3DLOCK_DISCARD;
            return nullptr;
        }
        m_pkVB = buffer;
        m_uiUsed = 0;
    }
    // With a capacity of 3200, three requests of 1000 land at 0, 1000 and 2000; the fourth finds
    // 200 left and restarts at 0. Discard gives fresh memory while the GPU may still read the old
    // contents, and no-overwrite promises to leave the ranges handed out earlier alone.
    if (discard || m_uiCapacity - m_uiUsed < size || m_uiUsed == 0) {
        offset = 0;
        m_uiUsed = size;
        lockFlags = D3DLOCK_DISCARD;
    } else {
        offset = m_uiUsed;
        m_uiUsed += size;
        lockFlags = D3DLOCK_NOOVERWRITE;
    }
    return m_pkVB;
}
