// Geometry groups: the group manager, static blocks and chips, unshared buffers and the
// dynamic ring.

#include "engine/core/NiScreenTexture.h"
#include "engine/geometry/NiSkinInstance.h"
#include "tests/engine/renderer_dx9/BufferTestSupport.h"

namespace {

// The cast is unchecked, so it holds only for data whose renderer data a geometry group made. The
// result is null when the data is in no group, and also when it was added by skin partitions,
// since then the partitions carry the records.
NiDX9GeometryBufferData* GroupDataOf(NiGeometryData* data) {
    return static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
}

// Builds the smallest skin that can be partitioned: each partition has one vertex mapped to vertex
// 0 and one bone with full weight. The tests use only the number of partitions, which decides how
// many objects a partitioned add puts into the group.
NiSkinInstancePtr MakeSkin(std::uint32_t partitions) {
    std::vector<NiSkinPartition::Partition> parts(partitions);
    for (NiSkinPartition::Partition& part : parts) {
        part.m_usVertices = 1;
        part.m_usBones = 1;
        part.m_usBonesPerVertex = 1;
        part.m_pusVertexMap.reset(new std::uint16_t[1]{0});
        part.m_pfWeights.reset(new float[1]{1.0f});
    }
    NiSkinPartitionPtr partition = new NiSkinPartition;
    partition->SetPartitions(std::move(parts));
    NiSkinInstancePtr skin = new NiSkinInstance;
    skin->SetSkinPartition(partition);
    return skin;
}

} // namespace

// Fixture that puts geometry into a group with a byte size chosen by the test. Adding only creates
// the buffer record; vertex buffer space comes later, when a test calls AllocateBufferSpace for
// each stream.
class GeometryGroupTest : public BufferTest {
protected:
    // Geometry in `group` whose stream 0 needs `bytes` bytes (stride 10 under a
    // declaration, or the FVF's stride).
    NiGeometryDataPtr Added(NiGeometryGroup* group, std::uint32_t bytes, std::uint32_t streams = 1,
                            std::uint32_t fvf = 0) {
        // The four vertices are just a carrier. The stream count, strides, FVF and vertex count
        // are overwritten below on the buffer record, and those are what the allocations in these
        // tests are measured by.
        NiGeometryDataPtr data = MakeData(4, false, 0);
        EXPECT_TRUE(Manager()->AddObjectToGroup(group, data));
        NiDX9GeometryBufferData* buffer = GroupDataOf(data);
        buffer->SetStreamCount(streams);
        // A position-only FVF vertex is three floats, 12 bytes. With no FVF the stride is 10, and
        // the static and dynamic sets are then looked up by 0x80000000 | 10 instead of by an FVF.
        const std::uint32_t stride = fvf ? 12 : 10;
        for (std::uint32_t s = 0; s < streams; ++s) {
            buffer->SetVertexStride(s, stride);
        }
        buffer->SetFVF(fvf);
        // Integer division, so `bytes` should be a multiple of the stride: 1200 / 12 gives 100
        // vertices, while 1000 / 12 would give 83 and a need of only 996 bytes.
        buffer->SetVertexCount(bytes / stride);
        return data;
    }

    // Takes unskinned data out of its group. A failed removal is reported but does not stop the
    // test.
    void Remove(NiGeometryData* data) { EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data)); }
};

TEST_F(GeometryGroupTest, KindsAndTheGroupList) {
    NiD3DGeometryGroupManager* manager = Manager();
    const std::uint32_t start = manager->GetGroupCount();
    EXPECT_EQ(start, 2u); // the renderer's unshared and dynamic groups
    // Asking for the unshared or dynamic kind hands back the renderer's existing group and adds
    // nothing to the list. That is why the count further down is only start + 2, from the two
    // static groups.
    EXPECT_EQ(manager->CreateGroup(NiGeometryGroupManager::UNSHARED),
              m_spRenderer->GetDefaultGroup());
    EXPECT_EQ(manager->CreateGroup(NiGeometryGroupManager::DYNAMIC),
              m_spRenderer->GetDynamicGroup());
    EXPECT_TRUE(m_spRenderer->GetDynamicGroup()->IsDynamic());
    EXPECT_FALSE(m_spRenderer->GetDefaultGroup()->IsDynamic());
    NiGeometryGroup* a = manager->CreateGroup(NiGeometryGroupManager::STATIC);
    NiGeometryGroup* b = manager->CreateGroup(NiGeometryGroupManager::STATIC);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // A value of 3 names no kind: the result is null and the group list does not grow.
    EXPECT_EQ(manager->CreateGroup(static_cast<NiGeometryGroupManager::RepackingBehavior>(3)),
              nullptr);
    EXPECT_EQ(manager->GetGroupCount(), start + 2);
    EXPECT_EQ(a->GetDevice(), Device());

    NiGeometryDataPtr data = MakeData(3, false, 0);
    ASSERT_TRUE(manager->AddObjectToGroup(a, data));
    EXPECT_FALSE(manager->AddObjectToGroup(a, data)); // already has buffer data
    EXPECT_FALSE(manager->AddObjectToGroup(b, data));
    EXPECT_EQ(a->GetObjectCount(), 1u);
    // A group can be destroyed only once it is empty, so the object has to be removed first. The
    // refused call leaves the group listed and usable.
    EXPECT_FALSE(manager->DestroyGroup(a)); // still holds an object
    Remove(data);
    EXPECT_EQ(data->GetRendererData(), nullptr);
    EXPECT_FALSE(manager->RemoveObjectFromGroup(data));
    EXPECT_TRUE(manager->DestroyGroup(a));
    EXPECT_FALSE(manager->DestroyGroup(a)); // no longer listed
    EXPECT_EQ(manager->GetGroupCount(), start + 1);
    EXPECT_TRUE(manager->DestroyGroup(b));
    EXPECT_FALSE(manager->DestroyGroup(nullptr));

    // The single groups belong to the renderer's manager: another manager cannot take
    // them (both would delete them).
    NiD3DGeometryGroupManager* other = NiD3DGeometryGroupManager::Create(Device(), VBManager());
    EXPECT_EQ(other->CreateGroup(NiGeometryGroupManager::UNSHARED), nullptr);
    EXPECT_EQ(other->CreateGroup(NiGeometryGroupManager::DYNAMIC), nullptr);
    // Static groups are not tied to one manager, so a second manager may still create its own.
    // This one is still in its list when the manager is deleted.
    EXPECT_NE(other->CreateGroup(NiGeometryGroupManager::STATIC), nullptr);
    delete other;
}

TEST_F(GeometryGroupTest, BufferDataTakesTheLayoutAndPrimitive) {
    NiGeometryGroup* group = m_spRenderer->GetDefaultGroup();
    NiGeometryDataPtr plain = MakeData(3, true, 2);
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, plain));
    EXPECT_EQ(GroupDataOf(plain)->GetFlags(), 0x02C00000u); // two sets, normals, colours
    EXPECT_EQ(GroupDataOf(plain)->GetType(), D3DPT_TRIANGLELIST);
    EXPECT_EQ(GroupDataOf(plain)->GetGeometryGroup(), group);

    NiScreenTexturePtr screen = new NiScreenTexture;
    // Screen textures go into the same groups through their own overload and count as objects
    // beside the geometry, which gives the total of 2 below. A second add is refused here as well.
    EXPECT_TRUE(Manager()->AddObjectToGroup(group, screen));
    EXPECT_FALSE(Manager()->AddObjectToGroup(group, screen));
    EXPECT_EQ(static_cast<NiDX9GeometryBufferData*>(screen->GetRendererData())->GetFlags(),
              0x1400000u);
    EXPECT_EQ(group->GetObjectCount(), 2u);
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(screen));
    EXPECT_FALSE(Manager()->RemoveObjectFromGroup(screen));
    Remove(plain);
    EXPECT_EQ(group->GetObjectCount(), 0u);
}

TEST_F(GeometryGroupTest, HardwareSkinningAddsEveryPartition) {
    NiGeometryGroup* group = m_spRenderer->GetDefaultGroup();
    NiSkinInstancePtr skin = MakeSkin(3);
    NiGeometryDataPtr data = MakeData(3, false, 0);

    Manager()->SetHardwareSkinning(true);
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, data, skin));
    // Each of the three partitions counts as one object and holds its own renderer data. The
    // geometry's own pointer stays null, so code that looks only there would take it for not
    // added.
    EXPECT_EQ(group->GetObjectCount(), 3u);
    EXPECT_EQ(data->GetRendererData(), nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_NE(skin->GetSkinPartition()->GetPartition(i).m_pvRendererData, nullptr);
    }
    // Refused although the geometry itself has no renderer data, because its partitions are
    // already in the group.
    EXPECT_FALSE(Manager()->AddObjectToGroup(group, data, skin));
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data, skin));
    EXPECT_EQ(group->GetObjectCount(), 0u);

    // Without hardware skinning the data is added whole, and the skinned form of the
    // removal still finds it.
    Manager()->SetHardwareSkinning(false);
    // The same geometry and skin can be added again because the removal above left no records
    // behind. This time they make one object instead of three.
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, data, skin));
    EXPECT_EQ(group->GetObjectCount(), 1u);
    EXPECT_NE(data->GetRendererData(), nullptr);
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data, skin));
    EXPECT_EQ(data->GetRendererData(), nullptr);
    EXPECT_EQ(group->GetObjectCount(), 0u);
}

// A geometry whose shader blends its bones in vertex programs is partitioned even where
// the device blends nothing in fixed function (the switch is off); without partitions it
// is added whole.
TEST_F(GeometryGroupTest, APartitionedAddIgnoresTheFixedFunctionSwitch) {
    NiGeometryGroup* group = m_spRenderer->GetDefaultGroup();
    NiSkinInstancePtr skin = MakeSkin(2);
    NiGeometryDataPtr data = MakeData(3, false, 0);
    // Switched off explicitly so that the two objects counted below can only come from the
    // partitioned call itself.
    Manager()->SetHardwareSkinning(false);
    ASSERT_TRUE(Manager()->AddPartitionedObjectToGroup(group, data, skin));
    EXPECT_EQ(group->GetObjectCount(), 2u);
    EXPECT_EQ(data->GetRendererData(), nullptr);
    EXPECT_FALSE(Manager()->AddPartitionedObjectToGroup(group, data, skin));
    // Removal has no partitioned form of its own. Given the skin, it finds both partitions even
    // with the switch off, so add and removal need not agree on that setting.
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data, skin));
    EXPECT_EQ(group->GetObjectCount(), 0u);

    ASSERT_TRUE(Manager()->AddPartitionedObjectToGroup(group, data, nullptr));
    EXPECT_NE(data->GetRendererData(), nullptr);
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data));
    EXPECT_EQ(group->GetObjectCount(), 0u);
}

TEST_F(GeometryGroupTest, StaticChipsShareBlocksOfALayout) {
    // The high bit marks the key as a plain stride, here 10 bytes, rather than an FVF; the buffers
    // are then created with FVF 0.
    NiVBSet* set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, Device(), 0x80000000 | 10, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetBufferFVF(), 0u);
    EXPECT_EQ(set->GetUsage(), D3DUSAGE_WRITEONLY);
    // Chips are laid end to end in a block: the first takes bytes 0 to 999 and the second starts
    // at 1000. Both use the block's vertex buffer, so a chip's offset must be applied when its
    // data is addressed.
    NiVBChip* first = set->AllocateChip(1000, false);
    NiVBChip* second = set->AllocateChip(1000, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_pkBlock, second->m_pkBlock);
    EXPECT_EQ(first->m_pkBlock->m_uiSize, 65536u);
    EXPECT_EQ(first->m_uiOffset, 0u);
    EXPECT_EQ(second->m_uiOffset, 1000u);
    EXPECT_EQ(first->m_pkVB, first->m_pkBlock->m_pkVB);

    // A request larger than the default 65536 bytes gets a block of exactly its own size, and the
    // first block stays as it is.
    NiVBChip* large = set->AllocateChip(100000, false);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->m_pkBlock->m_uiSize, 100000u);
    EXPECT_EQ(set->GetBlockCount(), 2u);

    NiVBBlock* block = first->m_pkBlock;
    // Counted after both blocks exist, so the drop of one further down is the first block's
    // buffer.
    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    // The second chip is the last in the block, so its release pulls the end back from 2000 to
    // 1000 and leaves 65536 - 1000 = 64536 bytes free there.
    set->ReleaseChip(block->m_uiIndex, second->m_uiIndex);
    EXPECT_EQ(block->m_uiEndOffset, 1000u);
    EXPECT_EQ(block->m_uiFreeAtEnd, 64536u);
    set->ReleaseChip(block->m_uiIndex, first->m_uiIndex);
    // The last chip gone: the block is recycled and its buffer released.
    EXPECT_EQ(set->GetBlockCount(), 1u);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 1);
    delete set;
}

TEST_F(GeometryGroupTest, HolesAndTheFreeSpaceThreshold) {
    NiVBSet* set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, Device(), D3DFVF_XYZ, 0);
    NiVBChip* a = set->AllocateChip(1000, false);
    NiVBChip* b = set->AllocateChip(1000, false);
    NiVBBlock* block = a->m_pkBlock;
    EXPECT_EQ(set->GetFreeListHead(), block);

    // The first of two chips leaves a hole: nothing changes at the end.
    set->ReleaseChip(block->m_uiIndex, a->m_uiIndex);
    EXPECT_EQ(block->m_uiEndOffset, 2000u);
    EXPECT_EQ(block->m_uiFreeAtEnd, 63536u);
    EXPECT_EQ(block->m_uiTotalFree, 64536u);
    EXPECT_EQ(set->GetFreeListHead(), block);

    // The next chip takes the hole's slot but lies behind b; when it goes, the end comes
    // back to b's end, not below it.
    NiVBChip* c = set->AllocateChip(1000, false);
    EXPECT_EQ(c->m_uiOffset, 2000u);
    set->ReleaseChip(block->m_uiIndex, c->m_uiIndex);
    EXPECT_EQ(block->m_uiEndOffset, 2000u);
    NiVBChip* d = set->AllocateChip(500, false);
    EXPECT_EQ(d->m_uiOffset, 2000u);
    EXPECT_EQ(b->m_uiOffset, 1000u);

    // Leave 100 bytes at the end: the block is not offered any more.
    NiVBChip* fill = set->AllocateChip(block->m_uiFreeAtEnd - 100, false);
    ASSERT_EQ(fill->m_pkBlock, block);
    EXPECT_EQ(block->m_uiFreeAtEnd, 100u);
    EXPECT_EQ(set->GetFreeListHead(), nullptr);
    // The 50 bytes would fit into the 100 left at the end or into the hole of 1000 at the front,
    // yet the chip goes to another block, because this one has left the free list.
    NiVBChip* small = set->AllocateChip(50, false);
    EXPECT_NE(small->m_pkBlock, block);
    // Space freed at its end brings it back into the list, sorted by free space (63036
    // bytes before the new block's 65486).
    set->ReleaseChip(block->m_uiIndex, fill->m_uiIndex);
    EXPECT_EQ(set->GetFreeListHead(), block);
    EXPECT_EQ(set->GetFreeListHead()->m_pkNext, small->m_pkBlock);
    delete set;
}

TEST_F(GeometryGroupTest, StaticGroupKeysAndMultiStreamBlocks) {
    NiGeometryGroup* group = Manager()->CreateGroup(NiGeometryGroupManager::STATIC);
    auto* statics = static_cast<NiStaticGeometryGroup*>(group);
    // The first two share an FVF and so come from one set. The third has two streams and no FVF,
    // so it is kept under its stride.
    NiGeometryDataPtr one = Added(group, 1200, 1, D3DFVF_XYZ);
    NiGeometryDataPtr two = Added(group, 1200, 1, D3DFVF_XYZ);
    NiGeometryDataPtr wide = Added(group, 1000, 2);
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(one), 0));
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(two), 0));
    EXPECT_EQ(GroupDataOf(two)->GetBaseVertexIndex(), 100u); // offset 1200 / stride 12
    EXPECT_EQ(GroupDataOf(one)->GetVBChip(0)->m_pkBlock, GroupDataOf(two)->GetVBChip(0)->m_pkBlock);
    EXPECT_NE(statics->GetSet(D3DFVF_XYZ), nullptr);

    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(wide), 0));
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(wide), 1));
    NiVBSet* strideSet = statics->GetSet(0x80000000 | 10);
    ASSERT_NE(strideSet, nullptr);
    // Each stream needs 1000 bytes, so both would fit into one block. They are kept apart by rule,
    // not for lack of room.
    EXPECT_EQ(strideSet->GetBlockCount(), 2u); // a new block for each stream
    EXPECT_NE(GroupDataOf(wide)->GetVBChip(0)->m_pkBlock,
              GroupDataOf(wide)->GetVBChip(1)->m_pkBlock);
    // Reallocating gives the old chip back first.
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(wide), 1));
    EXPECT_EQ(strideSet->GetBlockCount(), 2u);

    Remove(one);
    Remove(two);
    Remove(wide);
    EXPECT_EQ(statics->GetSetCount(), 0u); // purged once empty
    EXPECT_TRUE(Manager()->DestroyGroup(group));
}

TEST_F(GeometryGroupTest, UnsharedChipsOwnTheirBuffers) {
    NiGeometryGroup* group = m_spRenderer->GetDefaultGroup();
    NiGeometryDataPtr data = Added(group, 1200, 1, D3DFVF_XYZ);
    // Has to be set before the allocation, since a vertex buffer's usage is fixed when it is
    // created. It appears below as D3DUSAGE_SOFTWAREPROCESSING.
    GroupDataOf(data)->SetSoftwareVP(true);
    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(data), 0));
    const NiVBChip* chip = GroupDataOf(data)->GetVBChip(0);
    EXPECT_EQ(chip->m_uiSize, 1200u);
    EXPECT_EQ(chip->m_uiOffset, 0u);
    // An unshared chip belongs to no block: it has a buffer of exactly its own size, starts at
    // offset 0, and its removal releases that buffer.
    EXPECT_EQ(chip->m_pkBlock, nullptr);
    D3DVERTEXBUFFER_DESC desc{};
    chip->m_pkVB->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 1200u);
    EXPECT_EQ(desc.Usage, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.FVF, D3DFVF_XYZ);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects + 1);
    Remove(data);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects);
}

TEST_F(GeometryGroupTest, DynamicAppendsThenDiscards) {
    NiGeometryGroup* group = m_spRenderer->GetDynamicGroup();
    auto* dynamic = static_cast<NiDynamicGeometryGroup*>(group);
    NiGeometryDataPtr data = Added(group, 1000);
    // Space in this group moves with each request, as the steps below show, so data added to it is
    // volatile and has everything marked as changed.
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(data->GetChangedMarks(), NiGeometryData::ALL_CHANGED);
    NiDX9GeometryBufferData* buffer = GroupDataOf(data);

    // One request and what the chip must look like after it. The steps depend on their order,
    // since each starts where the one before left the shared buffer.
    struct Step {
        std::uint32_t m_uiBytes;
        std::uint32_t m_uiOffset;
        std::uint32_t m_uiFlags;
        std::uint32_t m_uiCapacity;
    };
    // The first request starts a 2048-byte buffer and the second is appended, ending at 2000. An
    // append may use D3DLOCK_NOOVERWRITE because it leaves earlier vertices alone; starting over
    // needs D3DLOCK_DISCARD, as the device may still be reading them. The last request exceeds
    // 2048, so the buffer grows.
    const Step steps[] = {
        {1000, 0, D3DLOCK_DISCARD, 2048},
        {1000, 1000, D3DLOCK_NOOVERWRITE, 2048},
        {100, 0, D3DLOCK_DISCARD, 2048},  // 48 bytes left: start over
        {3000, 0, D3DLOCK_DISCARD, 3024}, // 2992 + 32
    };
    for (const Step& step : steps) {
        buffer->SetVertexCount(step.m_uiBytes / 10);
        ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 0));
        const NiVBChip* chip = buffer->GetVBChip(0);
        EXPECT_EQ(chip->m_uiOffset, step.m_uiOffset) << step.m_uiBytes;
        EXPECT_EQ(chip->m_uiLockFlags, step.m_uiFlags) << step.m_uiBytes;
        // The offset in vertices, which draws need because the buffer is shared: the second step's
        // 1000 bytes at stride 10 give 100.
        EXPECT_EQ(buffer->GetBaseVertexIndex(), step.m_uiOffset / 10);
        EXPECT_EQ(dynamic->GetDynamicSet(0x80000000 | 10)->GetCapacity(), step.m_uiCapacity);
    }
    // A size of exactly 2048 is kept without padding, unlike 3000, which became 3024.
    EXPECT_EQ(NiVBDynamicSet::RoundCapacity(2048), 2048u);

    // Two geometries of one layout share the chip; each request moves it.
    NiGeometryDataPtr other = Added(group, 200);
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(GroupDataOf(other), 0));
    // Both records point at the same chip, so this request also changes the offset seen through
    // `buffer`. An offset is good only until the next request for that layout.
    EXPECT_EQ(GroupDataOf(other)->GetVBChip(0), buffer->GetVBChip(0));
    EXPECT_EQ(GroupDataOf(other)->GetVBChip(0)->m_uiOffset, 0u); // 24 bytes left of 3024
    Remove(data);
    Remove(other);
}

TEST_F(GeometryGroupTest, DynamicMultiStreamRingAndPurge) {
    NiGeometryGroup* group = m_spRenderer->GetDynamicGroup();
    auto* dynamic = static_cast<NiDynamicGeometryGroup*>(group);
    NiGeometryDataPtr data = Added(group, 400, 2);
    NiDX9GeometryBufferData* buffer = GroupDataOf(data);
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 0));
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 1));
    // Geometry with several streams uses a ring of whole buffers instead of the shared chip. It
    // grew to one buffer for each of the two streams, and the position, now 2, stands past the
    // last one.
    EXPECT_EQ(dynamic->GetRingCapacity(), 2u);
    EXPECT_NE(buffer->GetVBChip(0)->m_pkVB, buffer->GetVBChip(1)->m_pkVB);
    EXPECT_EQ(buffer->GetVBChip(1)->m_uiLockFlags, D3DLOCK_DISCARD);
    EXPECT_EQ(dynamic->GetRingPosition(), 2u);
    // The ring wraps to its first buffer.
    IDirect3DVertexBuffer9* first = buffer->GetVBChip(0)->m_pkVB;
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 0));
    EXPECT_EQ(buffer->GetVBChip(0)->m_pkVB, first);
    EXPECT_EQ(dynamic->GetRingPosition(), 1u);

    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    // The purge releases both ring buffers but leaves the geometry in the group, so it can simply
    // be allocated again below. Until then its record reports itself as not valid.
    group->Purge();
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 2);
    EXPECT_FALSE(buffer->IsValid());

    // A reset purges the default-pool buffers too; the chips stay without one.
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 0));
    ASSERT_TRUE(VBManager()->AllocateBufferSpace(buffer, 1));
    EXPECT_TRUE(buffer->IsValid());
    // Direct3D 9 refuses to reset a device while default-pool resources are alive, so the buffers
    // must be gone first. The chips outlive them, and users have to check IsValid before drawing.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(buffer->GetVBChip(0)->m_pkVB, nullptr);
    EXPECT_FALSE(buffer->IsValid());
    Remove(data);
}

TEST_F(GeometryGroupTest, ChipAndBlockRecordsComeFromPools) {
    NiVBSet* set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, Device(), D3DFVF_XYZ, 0);
    // The pool is shared by the sets, so its level depends on what ran earlier and both cases are
    // allowed for. From 0 it is filled to 32 and one is taken, leaving 31; from 5 it would drop to
    // 4.
    const std::uint32_t before = NiVBChip::GetPoolCount();
    NiVBChip* chip = set->AllocateChip(64, false);
    ASSERT_NE(chip, nullptr);
    // An empty pool is refilled 32 at a time.
    EXPECT_EQ(NiVBChip::GetPoolCount(), before ? before - 1 : 31u);
    // Releasing a chip returns its record to the pool instead of freeing it, so a pool that had to
    // be refilled ends at the full 32.
    set->ReleaseChip(chip->m_pkBlock->m_uiIndex, chip->m_uiIndex);
    EXPECT_EQ(NiVBChip::GetPoolCount(), before ? before : 32u);
    delete set;
}
