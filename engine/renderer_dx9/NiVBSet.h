#pragma once
// Where static and dynamic vertex data lives. A chip (NiVBChip) is one stream's range
// of a vertex buffer. Static geometry of one layout shares a set (NiVBSet) of large
// managed buffers (blocks, NiVBBlock, at least 64 KB): chips are cut from the free
// space at a block's end and given back when their geometry leaves. Dynamic geometry
// writes into a ring-like buffer (NiVBDynamicSet) that is appended to without waiting
// for the card until it is full, then discarded.
//
// Block and chip records come from process-wide pools refilled 32 at a time; the
// geometry group manager frees the pools when it goes.

#include "engine/core/NiTArray.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiVBBlock;
class NiVBDynamicSet;
class NiVBSet;

class NiVBChip {
public:
    // The chip's slot in its block's chip array.
    std::uint32_t m_uiIndex = 0;
    // The block or the dynamic set the range belongs to; both null for an unshared chip.
    NiVBBlock* m_pkBlock = nullptr;
    NiVBDynamicSet* m_pkDynamicSet = nullptr;
    // The block's or set's buffer (not referenced by the chip); an unshared chip holds
    // one reference to its own buffer.
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    std::uint32_t m_uiOffset = 0;
    // 0, D3DLOCK_NOOVERWRITE or D3DLOCK_DISCARD.
    std::uint32_t m_uiLockFlags = 0;
    std::uint32_t m_uiSize = 0;
    // Links while the record rests in the pool.
    NiVBChip* m_pkNext = nullptr;
    NiVBChip* m_pkPrev = nullptr;

    // A cleared record from the pool / back into the pool.
    static NiVBChip* FromPool();
    static void ToPool(NiVBChip* chip);
    // The records resting in the pool (and made for it) are deleted.
    static void FreePool();
    static std::uint32_t GetPoolCount();
};

class NiVBBlock {
public:
    NiVBSet* m_pkSet = nullptr;
    std::uint32_t m_uiIndex = 0;
    // One reference, released when the block is recycled.
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiUsage = 0;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    // Bytes in use from the start; the free space behind them; all bytes no live chip
    // covers (holes included).
    std::uint32_t m_uiEndOffset = 0;
    std::uint32_t m_uiFreeAtEnd = 0;
    std::uint32_t m_uiTotalFree = 0;
    NiTArray<NiVBChip*> m_kChips{0, 4};
    // The set's free-space list, or the pool.
    NiVBBlock* m_pkNext = nullptr;
    NiVBBlock* m_pkPrev = nullptr;

    // A chip cut from the free space at the end; null when it is too small.
    NiVBChip* AllocateChip(std::uint32_t size);
    // Gives the chip back (to the chip pool); returns its size (0 for an empty slot).
    std::uint32_t FreeChip(std::uint32_t chipIndex);
    // Releases the buffer and clears every field.
    void Reset();

    static NiVBBlock* FromPool();
    static void ToPool(NiVBBlock* block);
    static void FreePool();
    static std::uint32_t GetPoolCount();
};

class NiVBSet {
public:
    static constexpr std::uint32_t DEFAULT_BLOCK_SIZE = 65536;
    static constexpr std::uint32_t MIN_FREE_SPACE = 128;
    // Set flag: the buffers are for software vertex processing.
    static constexpr std::uint32_t SOFTWARE_VP = 0x80000000;
    // Key bits: a stride key (geometry with a vertex declaration), software processing.
    static constexpr std::uint32_t KEY_STRIDE = 0x80000000;
    static constexpr std::uint32_t KEY_SOFTWARE = 0x40000000;

    // `key` is the set's key (an FVF, or a stride with KEY_STRIDE), with KEY_SOFTWARE for
    // software processing. Null without a device.
    static NiVBSet* Create(std::uint32_t defaultBlockSize, IDirect3DDevice9* device,
                           std::uint32_t key, std::uint32_t flags);
    ~NiVBSet();
    NiVBSet(const NiVBSet&) = delete;
    NiVBSet& operator=(const NiVBSet&) = delete;

    // A chip of `size` bytes: from the best-fitting block of the free-space list, or from
    // a new block (always with `newBlock`). Null when no buffer can be made.
    NiVBChip* AllocateChip(std::uint32_t size, bool newBlock);
    void ReleaseChip(std::uint32_t blockIndex, std::uint32_t chipIndex);
    NiVBBlock* CreateBlock(std::uint32_t size);
    // The first block of the list with `size` bytes free at its end, taken off the list.
    NiVBBlock* FindBlock(std::uint32_t size);
    // Before the first block with more free space at its end.
    void InsertBlockSorted(NiVBBlock* block);
    // Off the free-space list; a block not in it is left alone.
    void RemoveBlockFromList(NiVBBlock* block);
    // Off the block array, buffer released, record back into the pool.
    void RecycleBlock(NiVBBlock* block);

    std::uint32_t GetKey() const { return m_uiFVF; }
    // The FVF the set's buffers are made with: 0 for a stride key, else the key without
    // the software bit.
    std::uint32_t GetBufferFVF() const;
    std::uint32_t GetFlags() const { return m_uiFlags; }
    std::uint32_t GetUsage() const { return m_uiUsage; }
    D3DPOOL GetPool() const { return m_ePool; }
    std::uint32_t GetBlockCount() const { return m_kBlocks.GetEffectiveSize(); }
    NiVBBlock* GetBlock(std::uint32_t index) const { return m_kBlocks.GetAt(index); }
    NiVBBlock* GetFreeListHead() const { return m_pkFreeList; }

private:
    NiVBSet() = default;
    // Usage WRITEONLY (with SOFTWAREPROCESSING for software sets), managed pool.
    void InitBlockUsage();

    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiDefaultBlockSize = DEFAULT_BLOCK_SIZE;
    IDirect3DDevice9* m_pkDevice = nullptr;
    std::uint32_t m_uiUsage = 0;
    D3DPOOL m_ePool = D3DPOOL_MANAGED;
    NiTArray<NiVBBlock*> m_kBlocks{0, 4};
    NiVBBlock* m_pkFreeList = nullptr;
    std::uint32_t m_uiMinFreeSpace = MIN_FREE_SPACE;
};

class NiVBDynamicSet {
public:
    static constexpr std::uint32_t DEFAULT_CAPACITY = 2048;

    // Null without a device. The capacity is rounded as Allocate rounds it.
    static NiVBDynamicSet* Create(std::uint32_t capacity, IDirect3DDevice9* device,
                                  std::uint32_t fvf);
    ~NiVBDynamicSet();
    NiVBDynamicSet(const NiVBDynamicSet&) = delete;
    NiVBDynamicSet& operator=(const NiVBDynamicSet&) = delete;

    // Room for `size` bytes: appended behind the bytes used since the last discard
    // (no-overwrite), or from the start with a discard when asked, when they do not fit,
    // or at offset 0. The buffer grows when `size` exceeds the capacity. Null when no
    // buffer can be made.
    IDirect3DVertexBuffer9* Allocate(std::uint32_t size, std::uint32_t& offset,
                                     std::uint32_t& lockFlags, bool discard, bool software);
    void ReleaseBuffer();

    // The capacity a request of `size` bytes grows the buffer to.
    static std::uint32_t RoundCapacity(std::uint32_t size);

    std::uint32_t GetFVF() const { return m_uiFVF; }
    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetUsed() const { return m_uiUsed; }
    IDirect3DVertexBuffer9* GetVB() const { return m_pkVB; }

private:
    NiVBDynamicSet() = default;

    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiCapacity = 0;
    IDirect3DDevice9* m_pkDevice = nullptr;
    IDirect3DVertexBuffer9* m_pkVB = nullptr;
    std::uint32_t m_uiUsed = 0;
};
