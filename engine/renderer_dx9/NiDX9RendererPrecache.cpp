// Packing geometry ahead of drawing: streams are placed when the geometry is precached
// and packed together at the next frame start, one lock per vertex-buffer block.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <algorithm>
#include <mutex>

namespace {
// Renderer locks 1 and 2, in that order.
class PrecacheLocks {
public:
    explicit PrecacheLocks(NiRenderer& renderer)
        : m_kFirst(renderer.GetPrecacheLock()), m_kSecond(renderer.GetSourceDataLock()) {
        // Code that needs both locks has to take them in this order. Two threads taking them in
        // opposite orders could each wait for the other without end.
        m_kFirst.Lock();
        m_kSecond.Lock();
    }
    ~PrecacheLocks() {
        // Released in the reverse order on leaving the scope, which also covers the early returns
        // in PrecacheGeometry.
        m_kSecond.Unlock();
        m_kFirst.Unlock();
    }
    PrecacheLocks(const PrecacheLocks&) = delete;
    PrecacheLocks& operator=(const PrecacheLocks&) = delete;

private:
    RecursiveLock& m_kFirst;
    RecursiveLock& m_kSecond;
};

std::uint32_t IndexCountOf(const NiDX9GeometryBufferData* buffer, std::uint32_t& allocation) {
    const std::uint16_t* lengths = buffer->GetArrayLengths();
    // Strip lengths, if present, give the exact count: lengths 5 and 4 make 9. Without them the
    // count comes from the triangles. A single strip of 6 active triangles out of 10 uses 8
    // indices and allocates 12; a list uses 18 and allocates 30.
    if (lengths) {
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < buffer->GetNumArrays(); ++i) {
            sum += lengths[i];
        }
        allocation = sum;
        return sum;
    }
    if (buffer->GetType() == D3DPT_TRIANGLESTRIP) {
        allocation = buffer->GetMaxTriCount() + 2;
        return buffer->GetTriCount() + 2;
    }
    allocation = 3 * buffer->GetMaxTriCount();
    return 3 * buffer->GetTriCount();
}

// Drops the arrays of static data that its keep flags do not ask to keep.
void ReleasePrecachedArrays(NiGeometryData* data, NiSkinInstance* skin) {
    // Each bit keeps one source array: 0x01 positions, 0x02 normals, 0x04 colours, 0x08 texture
    // coordinates, 0x10 indices and 0x20 the bones' vertex data. With 0x05, positions and colours
    // stay, normals and texture coordinates go, and the number of texture sets falls to 0. The
    // vertex count is kept in each case.
    const std::uint8_t keep = data->GetKeepFlags();
    data->ReplaceArrays(
        data->GetVertexCount(), (keep & 0x01) ? data->GetVertices() : nullptr,
        (keep & 0x02) ? data->GetNormals() : nullptr, (keep & 0x04) ? data->GetColors() : nullptr,
        (keep & 0x08) ? data->GetTextures() : nullptr,
        (keep & 0x08) ? data->GetTextureSetCount() : 0, data->GetNormalBinormalTangentMode());
    // Skinned data returns here before the index arrays are considered, so its triangles stay
    // whatever bit 0x10 says.
    if (skin) {
        if (!(keep & 0x20) && skin->GetSkinData()) {
            skin->GetSkinData()->FreeBoneVertexData();
        }
        return;
    }
    if (keep & 0x10) {
        return;
    }
    if (auto* shape = NiDynamicCast<NiTriShapeData>(data)) {
        shape->ReplaceTriangles(0, nullptr);
    } else if (auto* strips = NiDynamicCast<NiTriStripsData>(data)) {
        // The lengths stay: the packed buffer draws its strips from them.
        strips->ReplaceStripData(strips->GetStripCount(),
                                 const_cast<std::uint16_t*>(strips->GetStripLengths()), nullptr);
    }
}
} // namespace

std::uint32_t NiDX9Renderer::GetPrecacheQueueLength() const {
    std::uint32_t count = 0;
    // Counts queued streams rather than geometries: a geometry with two streams adds two.
    for (const auto& [block, entries] : m_kPrePackMap) {
        count += static_cast<std::uint32_t>(entries.size());
    }
    return count;
}

bool NiDX9Renderer::PrecacheGeometry(NiGeometry* geometry, std::uint32_t bonesPerPartition,
                                     std::uint32_t bonesPerVertex) {
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || !m_pkGeometryGroupManager) {
        return false;
    }
    auto* skin = static_cast<NiSkinInstance*>(geometry->GetSkinInstance());
    const bool hardware = UseHardwareSkinning(geometry, nullptr);
    // Vertices skinned on the processor change as the bones move, so the data is marked volatile.
    // The next test then leaves it out of the queue, and it is packed when drawn instead.
    if (skin && !hardware) {
        data->SetConsistency(NiGeometryData::VOLATILE);
    }
    if (data->GetConsistency() == NiGeometryData::VOLATILE) {
        return true;
    }
    // Held until the method returns, covering both the placing of the streams and the change to
    // the queue.
    PrecacheLocks locks(*this);
    NiD3DShaderInterface* shader = NiDynamicCast<NiD3DShaderInterface>(geometry->GetShader());
    NiD3DShaderDeclaration* declaration = shader ? shader->GetShaderDecl() : nullptr;
    // Has to come before the renderer data of the geometry or its partitions is read below, since
    // joining a group is what supplies it.
    AddToGeometryGroup(m_pkDefaultGroup, data, skin, hardware);
    if (hardware) {
        bool ok = true;
        NiSkinPartition* partitions = skin->GetSkinPartition();
        for (std::uint32_t p = 0; p < partitions->GetPartitionCount(); ++p) {
            NiSkinPartition::Partition& partition = partitions->GetPartition(p);
            auto* buffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pvRendererData);
            // Partitions without buffer data, and those already valid, are passed over and do not
            // count as failures.
            if (!buffer || buffer->IsValid()) {
                continue;
            }
            buffer->SetActiveVertexCount(partition.m_usVertices);
            buffer->SetVertexCount(partition.m_usVertices);
            buffer->SetTriCount(partition.m_usTriangles);
            buffer->SetMaxTriCount(partition.m_usTriangles);
            buffer->SetArrays(partition.m_usStrips ? partition.m_usStrips : 1u,
                              partition.m_pusStripLengths.get());
            // The call stands to the left of the &&, so it still runs after an earlier partition
            // has failed. Written the other way round, the first failure would keep the remaining
            // partitions from being queued.
            ok = PrecacheGeometryBuffers(data, skin, &partition, buffer, declaration,
                                         bonesPerPartition, bonesPerVertex) &&
                 ok;
        }
        return ok;
    }
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
    if (!buffer) {
        return false;
    }
    if (buffer->IsValid()) {
        return true;
    }
    // The counts have to be stored before the streams are made, as the space for vertices and the
    // later index count are worked out from them.
    buffer->SetActiveVertexCount(data->GetActiveVertexCount());
    buffer->SetVertexCount(data->GetVertexCount());
    if (auto* shape = NiDynamicCast<NiTriShapeData>(data)) {
        buffer->SetTriCount(shape->GetActiveTriangleCount());
        buffer->SetMaxTriCount(shape->GetTriangleCount());
        buffer->SetArrays(1, nullptr);
    } else if (auto* strips = NiDynamicCast<NiTriStripsData>(data)) {
        buffer->SetTriCount(strips->GetActiveTriangleCount());
        buffer->SetMaxTriCount(strips->GetTriangleCount());
        buffer->SetArrays(strips->GetStripCount(), strips->GetStripLengths());
    } else {
        return false;
    }
    return PrecacheGeometryBuffers(data, nullptr, nullptr, buffer, declaration, 0, 0);
}

bool NiDX9Renderer::CreateGeometryStreams(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                          NiSkinPartition::Partition* partition,
                                          NiD3DShaderDeclaration* declaration) {
    std::uint32_t streams = 1;
    IDirect3DVertexDeclaration9* d3dDeclaration = nullptr;
    // If the declaration yields no Direct3D object, the code falls back to the single-stream
    // layout, which also sets streams back to 1.
    if (declaration && declaration->GetVertexDeclaration(d3dDeclaration, streams) &&
        d3dDeclaration) {
        buffer->SetVertexDeclaration(d3dDeclaration);
        buffer->SetStreamCount(streams);
        for (std::uint32_t i = 0; i < streams; ++i) {
            buffer->SetVertexStride(i, declaration->GetVertexStride(i));
        }
    } else {
        // The single-stream layout takes at most four bones per vertex, so a partition with more
        // can only be packed through a declaration.
        if (partition && partition->m_usBonesPerVertex > 4) {
            return false;
        }
        std::uint32_t fvf, stride, position, weight, normal, color, texture;
        m_spVBManager->GetFVFLayout(data, partition, fvf, stride, position, weight, normal, color,
                                    texture);
        buffer->SetFVF(fvf);
        buffer->SetStreamCount(1);
        buffer->SetVertexStride(0, stride);
        streams = 1;
    }
    // Only space is reserved here. The chips found now tell PrecacheGeometryBuffers which block
    // each stream belongs to, and PerformPrecache fills them later.
    for (std::uint32_t i = 0; i < streams; ++i) {
        if (!m_spVBManager->AllocateBufferSpace(buffer, i)) {
            buffer->SetStreamCount(0); // the group takes back what was made
            return false;
        }
    }
    return true;
}

bool NiDX9Renderer::PrecacheGeometryBuffers(NiGeometryData* data, NiSkinInstance* skin,
                                            NiSkinPartition::Partition* partition,
                                            NiDX9GeometryBufferData* buffer,
                                            NiD3DShaderDeclaration* declaration,
                                            std::uint32_t bonesPerPartition,
                                            std::uint32_t bonesPerVertex) {
    if (!CreateGeometryStreams(buffer, data, partition, declaration)) {
        return false;
    }
    for (std::uint32_t stream = 0; stream < buffer->GetStreamCount(); ++stream) {
        const NiVBChip* chip = buffer->GetVBChip(stream);
        const void* block = chip ? static_cast<const void*>(chip->m_pkBlock) : nullptr;
        // Entries are grouped by vertex-buffer block, so that one lock can serve many streams.
        // Three streams placed in blocks A, A and B make two groups. Chips without a block share
        // the group whose key is null.
        auto found = std::find_if(m_kPrePackMap.begin(), m_kPrePackMap.end(),
                                  [block](const auto& entry) { return entry.first == block; });
        if (found == m_kPrePackMap.end()) {
            m_kPrePackMap.emplace_back(block, std::vector<PrePackObject>{});
            // Growing the vector may move its elements, so the iterator is taken again after the
            // insertion.
            found = m_kPrePackMap.end() - 1;
        }
        // New entries go to the front, so a group is packed starting with the entry queued last.
        found->second.insert(found->second.begin(),
                             PrePackObject{data, skin, partition, declaration, bonesPerPartition,
                                           bonesPerVertex, buffer, stream});
    }
    return true;
}

void NiDX9Renderer::PerformPrecache() {
    if (m_kPrePackMap.empty() || !m_spVBManager) {
        return;
    }
    PrecacheLocks locks(*this);
    std::vector<PrePackObject> done;
    for (auto& [block, entries] : m_kPrePackMap) {
        // A chip without a block shares no lock with others, so each geometry goes through the
        // ordinary packing with force set. That packs every stream of the buffer in one call,
        // which is why entries for streams other than 0 are skipped.
        if (!block) {
            for (const PrePackObject& entry : entries) {
                if (entry.m_uiStream != 0) {
                    continue;
                }
                if (entry.m_pkPartition) {
                    PackSkinPartitionBuffer(entry.m_pkBuffer, entry.m_pkData, entry.m_pkSkin,
                                            entry.m_pkPartition, entry.m_pkDeclaration, true);
                } else {
                    PackGeometryBuffer(entry.m_pkBuffer, entry.m_pkData, entry.m_pkSkin,
                                       entry.m_pkDeclaration, true);
                }
                done.push_back(entry);
            }
            continue;
        }
        std::uint32_t low = ~0u;
        std::uint32_t high = 0;
        IDirect3DVertexBuffer9* vb = nullptr;
        std::uint32_t lockFlags = 0;
        for (const PrePackObject& entry : entries) {
            const NiVBChip* chip = entry.m_pkBuffer->GetVBChip(entry.m_uiStream);
            if (!chip) {
                continue;
            }
            // Finds the smallest range that covers the group. Chips at offset 256 with 128 bytes
            // and at 1024 with 64 bytes give 256 to 1088, a lock of 832 bytes. Gaps between the
            // chips are locked as well but not written.
            low = std::min(low, chip->m_uiOffset);
            high = std::max(high, chip->m_uiOffset + chip->m_uiSize);
            vb = chip->m_pkVB;
            lockFlags = chip->m_uiLockFlags;
        }
        std::uint8_t* locked = vb ? m_spVBManager->LockVB(vb, low, high - low, lockFlags) : nullptr;
        // Entries of a group that could not be locked never reach the done list, so their source
        // arrays are not released below.
        if (!locked) {
            continue;
        }
        for (const PrePackObject& entry : entries) {
            NiVBChip* chip = entry.m_pkBuffer->GetVBChip(entry.m_uiStream);
            // The pointer from the lock is valid for this vertex buffer only, so a chip in another
            // one must not be written through it.
            if (!chip || chip->m_pkVB != vb) {
                continue;
            }
            // Chip offsets count from the start of the vertex buffer, while the locked pointer
            // starts at low. In the example above the second chip is written at locked + 768.
            std::uint8_t* out = locked + (chip->m_uiOffset - low);
            NiVBChip* packed = nullptr;
            if (entry.m_pkDeclaration) {
                packed = entry.m_pkDeclaration->PackVertexStream(entry.m_pkData, entry.m_pkSkin,
                                                                 entry.m_pkPartition, 0xFFF, chip,
                                                                 entry.m_uiStream, out);
            }
            // Reached without a declaration, or when it returned nothing for this stream; the
            // vertex-buffer manager's own layout is then written to the same place.
            if (!packed) {
                if (entry.m_pkPartition) {
                    m_spVBManager->PackSkinPartition(entry.m_pkData, entry.m_pkSkin,
                                                     entry.m_pkPartition, 0xFF, chip, out);
                } else {
                    m_spVBManager->PackVertices(entry.m_pkData, entry.m_pkSkin, 0xFF, chip, out);
                }
            }
            // Indices belong to the buffer as a whole, so they are packed once, together with
            // stream 0.
            if (entry.m_uiStream == 0) {
                const std::uint16_t* indices = nullptr;
                if (entry.m_pkPartition) {
                    indices = entry.m_pkPartition->m_pusTriList.get();
                } else if (auto* shape = NiDynamicCast<NiTriShapeData>(entry.m_pkData)) {
                    indices = shape->GetTriList();
                } else if (auto* strips = NiDynamicCast<NiTriStripsData>(entry.m_pkData)) {
                    indices = strips->GetStripLists();
                }
                std::uint32_t allocation = 0;
                // The figures come from the buffer, where PrecacheGeometry stored them, and not
                // from the geometry data.
                const std::uint32_t count = IndexCountOf(entry.m_pkBuffer, allocation);
                if (indices && count) {
                    std::uint32_t size = entry.m_pkBuffer->GetIBSize();
                    IDirect3DIndexBuffer9* ib = m_spIBManager->PackBuffer(
                        indices, count, std::max(count, allocation), entry.m_pkBuffer->GetIB(),
                        size, D3DPOOL_MANAGED,
                        entry.m_pkBuffer->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
                    if (ib) {
                        entry.m_pkBuffer->SetIB(ib, count, size);
                    }
                }
            }
            done.push_back(entry);
        }
        m_spVBManager->UnlockVB(vb);
    }
    m_kPrePackMap.clear();
    // Source arrays are released only after each group has been handled. Another stream or
    // partition of the same data may lie in a different block and still need them, so releasing
    // inside the loop above would take them away too early.
    for (const PrePackObject& entry : done) {
        // Static data alone can lose its arrays, because PackGeometryBuffer leaves a valid static
        // buffer alone, whereas other data may be packed again from them. Testing for stream 0
        // makes this run once per buffer rather than once per stream.
        if (entry.m_uiStream == 0 && entry.m_pkData->GetConsistency() == NiGeometryData::STATIC) {
            entry.m_pkData->ClearChangedMarks();
            ReleasePrecachedArrays(entry.m_pkData, entry.m_pkSkin);
        }
    }
}

void NiDX9Renderer::RemovePrecacheEntries(const NiGeometryData* data,
                                          const NiSkinPartition::Partition* partition) {
    if (m_kPrePackMap.empty()) {
        return;
    }
    PrecacheLocks locks(*this);
    for (auto& [block, entries] : m_kPrePackMap) {
        // With a partition given, only its own entries go and the other partitions of the same
        // data stay queued; without one, every entry of the data goes. Partitions are queued by
        // address, so this has to run before a queued partition is freed.
        std::erase_if(entries, [&](const PrePackObject& entry) {
            return partition ? entry.m_pkPartition == partition : entry.m_pkData == data;
        });
    }
    // Emptied groups are removed too, so that an empty map goes on meaning that nothing is queued,
    // which PerformPrecache tests first.
    std::erase_if(m_kPrePackMap, [](const auto& entry) { return entry.second.empty(); });
}
