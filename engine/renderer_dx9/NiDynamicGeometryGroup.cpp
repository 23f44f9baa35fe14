/*
 * Supplies vertex buffer space for geometry that is packed again and again. CreateChip serves
 * one-stream data from a dynamic set per vertex layout, and data with several streams from a ring
 * of sets that is discarded slot by slot. The group owns the sets and the chip records, and buffer
 * data merely points at those shared records. Adding an object makes its buffer data and marks
 * everything changed; removing it clears the chip slots and deletes that data.
 */
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

namespace {

// Returns a reference to the pointer so that Create can fill it and the destructor can clear it,
// after which a later Create makes a new group.
NiDynamicGeometryGroup*& DynamicInstance() {
    static NiDynamicGeometryGroup* group = nullptr;
    return group;
}

} // namespace

NiDynamicGeometryGroup* NiDynamicGeometryGroup::Create() {
    if (!DynamicInstance()) {
        DynamicInstance() = new NiDynamicGeometryGroup;
    }
    return DynamicInstance();
}

NiDynamicGeometryGroup::~NiDynamicGeometryGroup() {
    DetachAll();
    // Has to run before the chip records are deleted, because Purge writes to each of them.
    Purge();
    for (auto pos = m_kChips.GetFirstPos(); pos;) {
        std::uint32_t key = 0;
        NiVBChip* chip = nullptr;
        m_kChips.GetNext(pos, key, chip);
        delete chip;
    }
    m_kChips.RemoveAll();
    for (std::uint32_t i = 0; i < m_kRingChips.GetSize(); ++i) {
        delete m_kRingChips.GetAt(i);
    }
    m_kRingChips.RemoveAll();
    if (DynamicInstance() == this) {
        DynamicInstance() = nullptr;
    }
}

// Frees the sets but keeps the chip records, since buffer data may still point at them. Their
// buffer pointers become null, which makes PrepareStream0 ask for new space instead of using a
// buffer that is gone.
void NiDynamicGeometryGroup::Purge() {
    for (auto pos = m_kSets.GetFirstPos(); pos;) {
        std::uint32_t key = 0;
        NiVBDynamicSet* set = nullptr;
        m_kSets.GetNext(pos, key, set);
        delete set;
    }
    m_kSets.RemoveAll();
    for (auto pos = m_kChips.GetFirstPos(); pos;) {
        std::uint32_t key = 0;
        NiVBChip* chip = nullptr;
        m_kChips.GetNext(pos, key, chip);
        chip->m_pkVB = nullptr;
        chip->m_pkDynamicSet = nullptr;
    }
    for (std::uint32_t i = 0; i < m_kRingSets.GetSize(); ++i) {
        delete m_kRingSets.GetAt(i);
        // The slot remains with a null set, and CreateChip makes a new one when the ring reaches
        // it.
        m_kRingSets.SetAt(i, nullptr);
    }
    for (std::uint32_t i = 0; i < m_kRingChips.GetSize(); ++i) {
        if (NiVBChip* chip = m_kRingChips.GetAt(i)) {
            chip->m_pkVB = nullptr;
            chip->m_pkDynamicSet = nullptr;
        }
    }
}

void NiDynamicGeometryGroup::AddObject(NiScreenTexture* screenTexture) {
    // A texture that already has renderer data is left alone, so adding it twice does no extra
    // work.
    if (!screenTexture || screenTexture->GetRendererData()) {
        return;
    }
    AddScreenTexture(screenTexture);
    screenTexture->SetDirtyFlags(NiGeometryData::ALL_CHANGED);
}

void NiDynamicGeometryGroup::AddObject(NiGeometryData* data, NiSkinInstance*,
                                       NiSkinPartition::Partition* partition) {
    if (!data) {
        return;
    }
    // Volatile data does not keep its chip between fixed-function packs, which suits records that
    // other geometry will overwrite.
    data->SetConsistency(NiGeometryData::VOLATILE);
    AddGeometry(data, partition);
    data->SetChangedMarks(NiGeometryData::ALL_CHANGED);
}

// Clears the slots without deleting anything: the records belong to the group and may be in use by
// other data.
void NiDynamicGeometryGroup::ForgetChips(NiDX9GeometryBufferData* data) {
    for (std::uint32_t stream = 0; stream < data->GetStreamCount(); ++stream) {
        data->SetVBChip(stream, nullptr);
    }
}

void NiDynamicGeometryGroup::RemoveObject(NiScreenTexture* screenTexture) {
    if (screenTexture && screenTexture->GetRendererData()) {
        auto* data = static_cast<NiDX9GeometryBufferData*>(screenTexture->GetRendererData());
        // The data is taken off the group's books and its slots are emptied before it is deleted;
        // the owner's pointer is then nulled so that a second removal does nothing.
        UnregisterBufferData(data);
        ForgetChips(data);
        delete data;
        screenTexture->SetRendererData(nullptr);
    }
}

void NiDynamicGeometryGroup::RemoveObject(NiSkinPartition::Partition* partition) {
    if (partition && partition->m_pvRendererData) {
        auto* data = static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData);
        UnregisterBufferData(data);
        ForgetChips(data);
        delete data;
        partition->m_pvRendererData = nullptr;
    }
}

void NiDynamicGeometryGroup::RemoveObject(NiGeometryData* geometry) {
    if (geometry && geometry->GetRendererData()) {
        auto* data = static_cast<NiDX9GeometryBufferData*>(geometry->GetRendererData());
        UnregisterBufferData(data);
        ForgetChips(data);
        delete data;
        geometry->SetRendererData(nullptr);
    }
}

NiVBDynamicSet* NiDynamicGeometryGroup::GetDynamicSet(std::uint32_t key) const {
    NiVBDynamicSet* set = nullptr;
    m_kSets.Lookup(key, set);
    return set;
}

NiVBChip* NiDynamicGeometryGroup::CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    if (!data || !m_pkDevice) {
        return nullptr;
    }
    const std::uint32_t stride = data->GetVertexStride(stream);
    // The space covers all vertices of this one stream: 100 vertices of 28 bytes need 2800.
    const std::uint32_t size = data->GetVertexCount() * stride;
    const bool software = data->GetSoftwareVP();
    std::uint32_t offset = 0;
    std::uint32_t lockFlags = 0;

    if (data->GetStreamCount() < 2) {
        // Layouts are told apart by FVF code, or by stride when there is none; KEY_STRIDE marks
        // the second kind of key.
        const std::uint32_t key = data->GetFVF() ? data->GetFVF() : (stride | NiVBSet::KEY_STRIDE);
        NiVBDynamicSet* set = GetDynamicSet(key);
        if (!set) {
            set = NiVBDynamicSet::Create(NiVBDynamicSet::DEFAULT_CAPACITY, m_pkDevice,
                                         data->GetFVF());
            if (!set) {
                return nullptr;
            }
            m_kSets.SetAt(key, set);
        }
        IDirect3DVertexBuffer9* buffer = set->Allocate(size, offset, lockFlags, false, software);
        NiVBChip* chip = nullptr;
        // One record per layout, rewritten by each allocation, so it describes only the latest
        // range handed out for that layout.
        if (!m_kChips.Lookup(key, chip)) {
            chip = new NiVBChip;
            m_kChips.SetAt(key, chip);
        }
        chip->m_pkDynamicSet = set;
        chip->m_pkVB = buffer;
        chip->m_uiOffset = offset;
        chip->m_uiSize = size;
        chip->m_uiLockFlags = lockFlags;
        // Turns the byte offset into a vertex number for drawing: offset 5600 with stride 28
        // starts at vertex 200. A stride of 0 must not reach the division.
        data->SetBaseVertexIndex(stride ? offset / stride : 0);
        return chip;
    }

    // Several streams: the next buffer of the ring, always discarded.
    if (m_kRingSets.GetAllocatedSize() < data->GetStreamCount()) {
        // At least one slot per stream, so the streams of one geometry get different buffers even
        // across the wrap: with 4 slots and 3 streams from position 3, they take slots 3, 0 and 1.
        m_kRingSets.SetAllocatedSize(data->GetStreamCount());
        m_kRingChips.SetAllocatedSize(data->GetStreamCount());
    }
    if (m_uiRingPosition >= m_kRingSets.GetAllocatedSize()) {
        m_uiRingPosition = 0;
    }
    NiVBDynamicSet* set = m_kRingSets.GetAt(m_uiRingPosition);
    if (!set) {
        // Created without an FVF code, as a slot serves streams of differing layouts over time.
        set = NiVBDynamicSet::Create(NiVBDynamicSet::DEFAULT_CAPACITY, m_pkDevice, 0);
        if (!set) {
            return nullptr;
        }
        m_kRingSets.SetAt(m_uiRingPosition, set);
    }
    IDirect3DVertexBuffer9* buffer = set->Allocate(size, offset, lockFlags, true, software);
    NiVBChip* chip = m_kRingChips.GetAt(m_uiRingPosition);
    if (!chip) {
        chip = new NiVBChip;
        m_kRingChips.SetAt(m_uiRingPosition, chip);
    }
    chip->m_pkDynamicSet = set;
    chip->m_pkVB = buffer;
    chip->m_uiOffset = offset;
    chip->m_uiSize = size;
    chip->m_uiLockFlags = lockFlags;
    // The base index is set per geometry and not per stream, so no single stream's offset goes
    // into it.
    data->SetBaseVertexIndex(0);
    // Moves on only after success; when no set could be made, the next call tries the same slot
    // again.
    ++m_uiRingPosition;
    return chip;
}

void NiDynamicGeometryGroup::ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    // The chip records are shared (one per layout, one per ring slot) and may already
    // have been handed to another stream of the same data: only the slot is cleared.
    if (data && data->GetVBChip(stream)) {
        data->SetVBChip(stream, nullptr);
    }
}
