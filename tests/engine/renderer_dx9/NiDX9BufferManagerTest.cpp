// Vertex-buffer locking through the shadow copy and the index buffer manager's buffers.

#include "engine/renderer_dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "tests/engine/renderer_dx9/BufferTestSupport.h"

#include <array>

namespace {

// Reads the first count indices back through a read-only lock of two bytes per index, so tests
// compare what is really in the buffer.
std::vector<std::uint16_t> Indices(IDirect3DIndexBuffer9* buffer, std::uint32_t count) {
    std::vector<std::uint16_t> indices(count);
    // A Direct3D lock of size 0 means the whole buffer, so an empty request returns before it
    // locks anything.
    if (count == 0) {
        return indices;
    }
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, count * 2, &data, D3DLOCK_READONLY), D3D_OK);
    std::memcpy(indices.data(), data, count * 2);
    buffer->Unlock();
    return indices;
}

} // namespace

using VertexBufferLockTest = BufferTest;

TEST_F(VertexBufferLockTest, ShadowGrowsOnlyAndKeepsBytesTheCallerDoesNotWrite) {
    NiDX9VertexBufferManager manager(Device());
    ScriptedVertexBuffer* buffer = MakeScriptedVB(128);
    for (std::uint32_t i = 0; i < 128; ++i) {
        // Each byte holds its own offset, so any value read later tells which place in the buffer
        // it came from.
        buffer->m_kBytes[i] = static_cast<std::uint8_t>(i);
    }

    // The lock covers bytes 16 to 79, and shadow[0] stands for byte 16 of the buffer.
    std::uint8_t* shadow = manager.LockVB(buffer, 16, 64, 0);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(manager.GetShadowCapacity(), 64u);
    // Without discard the shadow starts with the range: bytes left alone survive.
    EXPECT_EQ(shadow[0], 16);
    // shadow[1] is buffer byte 17. Unlocking writes the whole range back, so its neighbours 16 and
    // 18 keep their values only because the shadow was filled from the buffer first.
    shadow[1] = 0xAA;
    ASSERT_TRUE(manager.UnlockVB(buffer));
    EXPECT_EQ(buffer->m_kBytes[16], 16);
    EXPECT_EQ(buffer->m_kBytes[17], 0xAA);
    EXPECT_EQ(buffer->m_kBytes[18], 18);

    // A smaller lock reuses the 64-byte shadow.
    std::uint8_t* again = manager.LockVB(buffer, 0, 32, D3DLOCK_DISCARD);
    EXPECT_EQ(again, shadow);
    EXPECT_EQ(manager.GetShadowCapacity(), 64u);
    std::memset(again, 0x55, 32);
    ASSERT_TRUE(manager.UnlockVB(buffer));
    EXPECT_EQ(buffer->m_kBytes[31], 0x55);
    // Byte 32 lies just past the range and keeps its value: the unlock copies the 32 bytes that
    // were locked, not the shadow's capacity of 64.
    EXPECT_EQ(buffer->m_kBytes[32], 32);
    buffer->Release();
}

TEST_F(VertexBufferLockTest, FailuresLeaveNothingLockedOrHeld) {
    NiDX9VertexBufferManager manager(Device());
    ScriptedVertexBuffer* first = MakeScriptedVB(64);
    ScriptedVertexBuffer* second = MakeScriptedVB(64);

    first->m_bFailLocks = true;
    EXPECT_EQ(manager.LockVB(first, 0, 64, 0), nullptr);
    // A lock that fails must not leave the manager marked as locked, or every later LockVB would
    // be refused.
    EXPECT_FALSE(manager.IsLocked());
    EXPECT_FALSE(manager.UnlockVB(first)); // nothing to end

    first->m_bFailLocks = false;
    ASSERT_NE(manager.LockVB(first, 0, 64, 0), nullptr);
    // One shadow, one range: a second lock would lose the first range's writes.
    EXPECT_EQ(manager.LockVB(second, 0, 64, 0), nullptr);
    // An unlock must name the buffer that is locked. Naming another one is refused and leaves the
    // first lock in place, so it can still be ended properly.
    EXPECT_FALSE(manager.UnlockVB(second));
    EXPECT_TRUE(manager.IsLocked());
    EXPECT_TRUE(manager.UnlockVB(first));
    EXPECT_FALSE(manager.IsLocked());

    // A failing unlock still copies and lets go of the guard.
    second->m_bFailUnlocks = true;
    std::uint8_t* shadow = manager.LockVB(second, 0, 0, D3DLOCK_DISCARD); // 0: to the end
    ASSERT_NE(shadow, nullptr);
    // Offset 0 and size 0 span all 64 bytes, so 63 is the last valid index.
    shadow[63] = 7;
    // False reports that the buffer's own unlock failed. The bytes have already been copied, and
    // the manager is free for the next lock.
    EXPECT_FALSE(manager.UnlockVB(second));
    EXPECT_EQ(second->m_kBytes[63], 7);
    EXPECT_FALSE(manager.IsLocked());
    first->Release();
    second->Release();
}

using IndexBufferTest = BufferTest;

// PackBuffer takes the number of indices to copy and, apart from it, the number the buffer must
// have room for. It reports the size in bytes only when it creates a buffer.
TEST_F(IndexBufferTest, PackBufferReusesOnlyAFittingBuffer) {
    NiDX9IndexBufferManager manager(Device());
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::uint32_t size = 0;

    IDirect3DIndexBuffer9* buffer =
        manager.PackBuffer(indices, 6, 8, nullptr, size, D3DPOOL_MANAGED, 0);
    ASSERT_NE(buffer, nullptr);
    // Room for 8 indices of two bytes each makes 16 bytes, although only 6 are copied.
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(Indices(buffer, 6), std::vector<std::uint16_t>(indices, indices + 6));

    // Exactly 2m bytes, same pool and usage: reused, the size left as it was.
    size = 99;
    EXPECT_EQ(manager.PackBuffer(indices, 6, 8, buffer, size, D3DPOOL_MANAGED, 0), buffer);
    // 99 is a marker that no call here would produce, so finding it again proves that reuse does
    // not write the size.
    EXPECT_EQ(size, 99u);
    // Another usage: a new buffer (the caller releases the old one).
    IDirect3DIndexBuffer9* software = manager.PackBuffer(
        indices, 6, 8, buffer, size, D3DPOOL_MANAGED, D3DUSAGE_SOFTWAREPROCESSING);
    ASSERT_NE(software, nullptr);
    EXPECT_NE(software, buffer);
    EXPECT_EQ(size, 16u);
    buffer->Release();

    // No indices to copy: the buffer comes back unlocked.
    m_spLog->Clear();
    IDirect3DIndexBuffer9* empty =
        manager.PackBuffer(indices, 0, 4, nullptr, size, D3DPOOL_MANAGED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(m_spLog->Matching("IndexBuffer::Lock").empty());
    empty->Release();

    // More indices than room would write past the buffer.
    EXPECT_EQ(manager.PackBuffer(indices, 6, 4, nullptr, size, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_EQ(manager.PackBuffer(nullptr, 6, 8, nullptr, size, D3DPOOL_MANAGED, 0), nullptr);
    software->Release();
}

TEST_F(IndexBufferTest, AFailedLockReleasesOnlyWhatItMade) {
    NiDX9IndexBufferManager manager(Device());
    const std::uint16_t indices[3] = {0, 1, 2};
    ScriptedIndexBuffer* existing = MakeScriptedIB(6);
    existing->m_bFailLocks = true;
    // Three indices take 6 bytes, the size of the existing buffer, so it is reused. With another
    // size a new buffer would be made and the failing lock never reached.
    std::uint32_t size = 6;
    EXPECT_EQ(manager.PackBuffer(indices, 3, 3, existing, size, D3DPOOL_MANAGED, 0), nullptr);
    // The caller's buffer keeps the caller's reference.
    EXPECT_EQ(existing->m_uiRefs, 1u);
    EXPECT_EQ(Traces("NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer").size(),
              1u);
    existing->Release();
}

// Each point is a quad of four vertices drawn as two triangles, which makes 6 indices or 12 bytes
// per point. The manager holds the buffer between calls and hands out the same pointer while it is
// large enough; the caller does not release it.
TEST_F(IndexBufferTest, PointConnectivityTwoTrianglesPerPoint) {
    NiDX9IndexBufferManager manager(Device());
    IDirect3DIndexBuffer9* buffer =
        manager.ResizeTempPointConnectivity(3, false, 0, D3DPOOL_MANAGED);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(manager.GetPointConnectivitySize(), 36u);
    // Point p uses vertices 4p to 4p + 3 as (4p, 4p+1, 4p+2) and (4p, 4p+2, 4p+3). For p = 2 that
    // gives 8, 9, 10 and 8, 10, 11.
    EXPECT_EQ(Indices(buffer, 18), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7,
                                                               8, 9, 10, 8, 10, 11}));

    // Fewer points without refill: the held buffer, untouched.
    m_spLog->Clear();
    EXPECT_EQ(manager.ResizeTempPointConnectivity(2, false, 0, D3DPOOL_MANAGED), buffer);
    EXPECT_TRUE(m_spLog->Matching("IndexBuffer::Lock").empty());
    // The second argument forces a refill: the buffer stays the same but is locked once to be
    // written again.
    EXPECT_EQ(manager.ResizeTempPointConnectivity(2, true, 0, D3DPOOL_MANAGED), buffer);
    EXPECT_EQ(m_spLog->Matching("IndexBuffer::Lock").size(), 1u);
    // More points: a larger buffer replaces it.
    IDirect3DIndexBuffer9* larger =
        manager.ResizeTempPointConnectivity(4, false, 0, D3DPOOL_MANAGED);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(manager.GetPointConnectivitySize(), 48u);

    // 16-bit indices address four corners of at most 16384 points.
    EXPECT_NE(manager.ResizeTempPointConnectivity(16384, false, 0, D3DPOOL_MANAGED), nullptr);
    // 16384 points use vertices 0 to 65535, which just fits. One more point would start at vertex
    // 65536, beyond 16 bits.
    EXPECT_EQ(manager.ResizeTempPointConnectivity(16385, false, 0, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(manager.ResizeTempPointConnectivity(0, false, 0, D3DPOOL_MANAGED), nullptr);
    manager.ReleaseTempBuffers();
    EXPECT_EQ(manager.GetPointConnectivity(), nullptr);
}

// A nonzero flag i joins vertex i to the next one, and the last vertex wraps round to 0. Each join
// adds two indices, and count returns the number of indices, not of lines.
TEST_F(IndexBufferTest, LineConnectivityPairsJoinedVertices) {
    NiDX9IndexBufferManager manager(Device());
    struct Case {
        std::vector<std::uint8_t> m_kFlags;
        std::vector<std::uint16_t> m_kIndices;
    };
    // Flags 1, 1, 0, 1 give 0-1, 1-2, no line from 2, and 3-0 by the wrap. A single flagged vertex
    // wraps onto itself as 0-0. With no flag set there is still a buffer, but the count is 0.
    const Case cases[] = {
        {{1, 1, 0, 1}, {0, 1, 1, 2, 3, 0}},
        {{0, 0, 0}, {}},
        {{1}, {0, 0}},
        {{1, 1, 1}, {0, 1, 1, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        // Starts at 99 so that the case without lines passes only if the count is really set to 0.
        std::uint32_t count = 99;
        IDirect3DIndexBuffer9* buffer =
            manager.ResizeTempLineConnectivity(static_cast<std::uint32_t>(c.m_kFlags.size()),
                                               c.m_kFlags.data(), count, 0, D3DPOOL_MANAGED);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(count, c.m_kIndices.size());
        EXPECT_EQ(Indices(buffer, count), c.m_kIndices);
    }
    std::uint32_t count = 0;
    const std::vector<std::uint8_t> many(65537, 1);
    EXPECT_EQ(manager.ResizeTempLineConnectivity(65537, many.data(), count, 0, D3DPOOL_MANAGED),
              nullptr);
    // The same flags serve for 65536 vertices, whose last index, 65535, still fits in 16 bits. All
    // of them are joined, hence two indices for each.
    EXPECT_NE(manager.ResizeTempLineConnectivity(65536, many.data(), count, 0, D3DPOOL_MANAGED),
              nullptr);
    EXPECT_EQ(count, 2u * 65536);
    EXPECT_EQ(manager.ResizeTempLineConnectivity(4, nullptr, count, 0, D3DPOOL_MANAGED), nullptr);
}
