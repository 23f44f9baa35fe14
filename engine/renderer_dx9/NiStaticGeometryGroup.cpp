/*
 * Packs the vertices of many geometries into shared vertex buffers, with one NiVBSet for each
 * layout key. CreateChip works out the key, finds or makes its set and takes a range from one of
 * the set's blocks; ReleaseChip finds the way back through the chip's block. The group owns the
 * sets and chips point into them, so chips have to be released before their set is deleted.
 */
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

NiStaticGeometryGroup::~NiStaticGeometryGroup() {
    // Detaching gives chips back through their sets, so it has to come before Purge deletes those
    // sets.
    DetachAll();
    Purge();
}

void NiStaticGeometryGroup::Purge() {
    for (auto pos = m_kSets.GetFirstPos(); pos;) {
        std::uint32_t key = 0;
        NiVBSet* set = nullptr;
        m_kSets.GetNext(pos, key, set);
        delete set;
    }
    m_kSets.RemoveAll();
}

void NiStaticGeometryGroup::AddObject(NiScreenTexture* screenTexture) {
    AddScreenTexture(screenTexture);
}

void NiStaticGeometryGroup::AddObject(NiGeometryData* data, NiSkinInstance*,
                                      NiSkinPartition::Partition* partition) {
    AddGeometry(data, partition);
}

void NiStaticGeometryGroup::RemoveObject(NiScreenTexture* screenTexture) {
    if (screenTexture && screenTexture->GetRendererData()) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(screenTexture->GetRendererData()));
        screenTexture->SetRendererData(nullptr);
    }
}

void NiStaticGeometryGroup::RemoveObject(NiSkinPartition::Partition* partition) {
    if (partition && partition->m_pvRendererData) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData));
        partition->m_pvRendererData = nullptr;
    }
}

void NiStaticGeometryGroup::RemoveObject(NiGeometryData* data) {
    if (data && data->GetRendererData()) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()));
        data->SetRendererData(nullptr);
    }
}

NiVBSet* NiStaticGeometryGroup::GetSet(std::uint32_t key) const {
    NiVBSet* set = nullptr;
    m_kSets.Lookup(key, set);
    return set;
}

NiVBChip* NiStaticGeometryGroup::CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    if (!data) {
        return nullptr;
    }
    const std::uint32_t stride = data->GetVertexStride(stream);
    std::uint32_t key = data->GetFVF();
    if (key == 0) {
        // Without an FVF the stride identifies the layout; KEY_STRIDE marks such a key so that it
        // isn't taken for a vertex format.
        key = stride | NiVBSet::KEY_STRIDE;
    }
    std::uint32_t flags = 0;
    if (data->GetSoftwareVP()) {
        key |= NiVBSet::KEY_SOFTWARE;
        flags = NiVBSet::SOFTWARE_VP;
    }
    NiVBSet* set = GetSet(key);
    if (!set) {
        set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, m_pkDevice, key, flags);
        if (!set) {
            return nullptr;
        }
        m_kSets.SetAt(key, set);
    }
    // Data with several streams gets a new block for each chip, so each chip starts at offset 0
    // and the data's single base vertex index fits all streams.
    NiVBChip* chip = set->AllocateChip(data->GetVertexCount() * stride, data->GetStreamCount() > 1);
    if (chip) {
        // The byte offset becomes a vertex index: offset 3200 with stride 32 gives 100.
        data->SetBaseVertexIndex(stride ? chip->m_uiOffset / stride : 0);
    }
    return chip;
}

void NiStaticGeometryGroup::ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    NiVBChip* chip = data ? data->GetVBChip(stream) : nullptr;
    if (!chip) {
        return;
    }
    if (chip->m_pkVB && chip->m_pkBlock && chip->m_pkBlock->m_pkSet) {
        chip->m_pkBlock->m_pkSet->ReleaseChip(chip->m_pkBlock->m_uiIndex, chip->m_uiIndex);
    }
    data->SetVBChip(stream, nullptr);
}
