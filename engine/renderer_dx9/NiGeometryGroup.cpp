/*
 * Implements the bookkeeping that geometry groups share, and the group that gives each stream its
 * own vertex buffer. Adding an object creates its buffer data, stores it in the object's
 * renderer-data slot and registers it here; chips are made separately through CreateChip. Removal
 * unregisters the data, releases its chips and index buffer, deletes it and then clears the
 * object's slot. The group keeps raw pointers to registered data, so data must be unregistered
 * before it is deleted.
 */
#include "engine/renderer_dx9/NiGeometryGroup.h"

#include "engine/core/NiGeometryData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "platform/D3D9RefCounted.h"

#include <vector>

namespace {

// Returns a reference to the pointer so that Create can fill it and the destructor can clear it.
NiUnsharedGeometryGroup*& UnsharedInstance() {
    static NiUnsharedGeometryGroup* group = nullptr;
    return group;
}

std::uint32_t LayoutFlags(const NiGeometryData* data) {
    std::uint32_t flags = 0;
    if (data->GetColors()) {
        flags |= NiDX9GeometryBufferData::HAS_COLORS;
    }
    if (data->GetNormals()) {
        flags |= NiDX9GeometryBufferData::HAS_NORMALS;
    }
    // The texture set count is shifted into its own bit field and masked, so a count too large for
    // the field can't spill into other flags.
    flags |=
        (std::uint32_t{data->GetTextureSetCount()} << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT) &
        NiDX9GeometryBufferData::TEXTURE_SET_MASK;
    return flags;
}

} // namespace

// --- base -----------------------------------------------------------------------------------

NiGeometryGroup::~NiGeometryGroup() {
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

void NiGeometryGroup::SetDevice(IDirect3DDevice9* device) {
    platform::d3d9::Hold(m_pkDevice, device);
}

void NiGeometryGroup::RegisterBufferData(NiDX9GeometryBufferData* data) {
    if (!data) {
        return;
    }
    ++m_uiObjectCount;
    data->SetGeometryGroup(this);
    m_kBufferData.insert(data);
}

void NiGeometryGroup::UnregisterBufferData(NiDX9GeometryBufferData* data) {
    if (!data) {
        return;
    }
    // Only data that was really in the set lowers the count, so a second call can't wrap the
    // unsigned counter below zero.
    if (m_kBufferData.erase(data)) {
        --m_uiObjectCount;
    }
    data->SetGeometryGroup(nullptr);
    for (std::uint32_t stream = 0; stream < data->GetStreamCount(); ++stream) {
        ReleaseChip(data, stream);
    }
    data->RemoveIndexBuffer();
}

void NiGeometryGroup::DetachAll() {
    // Unregistering erases from m_kBufferData, which would invalidate an iterator over it, so the
    // loop walks a copy.
    const std::vector<NiDX9GeometryBufferData*> all(m_kBufferData.begin(), m_kBufferData.end());
    for (NiDX9GeometryBufferData* data : all) {
        UnregisterBufferData(data);
    }
}

void NiGeometryGroup::AddScreenTexture(NiScreenTexture* screenTexture) {
    if (!screenTexture || screenTexture->GetRendererData()) {
        return;
    }
    auto* data = new NiDX9GeometryBufferData;
    data->SetFlags(NiDX9GeometryBufferData::SCREEN_TEXTURE_FLAGS);
    screenTexture->SetRendererData(data);
    RegisterBufferData(data);
}

// The vertex layout comes from the geometry in both cases; a partition only decides the primitive
// type and holds the data. An owner that already has data keeps it, and the fresh one is deleted
// unregistered.
void NiGeometryGroup::AddGeometry(NiGeometryData* geometry, NiSkinPartition::Partition* partition) {
    if (!geometry) {
        return;
    }
    auto* data = new NiDX9GeometryBufferData;
    if (partition) {
        if (partition->m_pvRendererData) {
            delete data;
            return;
        }
        data->SetType(partition->m_usStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST);
        partition->m_pvRendererData = data;
    } else {
        if (geometry->GetRendererData()) {
            delete data;
            return;
        }
        data->SetType(NiDynamicCast<NiTriStripsData>(geometry) ? D3DPT_TRIANGLESTRIP
                                                               : D3DPT_TRIANGLELIST);
        geometry->SetRendererData(data);
    }
    data->SetFlags(LayoutFlags(geometry));
    RegisterBufferData(data);
}

void NiGeometryGroup::RemoveBufferData(NiDX9GeometryBufferData* data) {
    UnregisterBufferData(data);
    delete data;
}

// --- unshared group --------------------------------------------------------------------------

NiUnsharedGeometryGroup* NiUnsharedGeometryGroup::Create() {
    if (!UnsharedInstance()) {
        UnsharedInstance() = new NiUnsharedGeometryGroup;
    }
    return UnsharedInstance();
}

NiUnsharedGeometryGroup::~NiUnsharedGeometryGroup() {
    DetachAll();
    // The instance pointer is cleared so that a later Create makes a new group instead of
    // returning a destroyed one.
    if (UnsharedInstance() == this) {
        UnsharedInstance() = nullptr;
    }
}

void NiUnsharedGeometryGroup::AddObject(NiScreenTexture* screenTexture) {
    AddScreenTexture(screenTexture);
}

void NiUnsharedGeometryGroup::AddObject(NiGeometryData* data, NiSkinInstance*,
                                        NiSkinPartition::Partition* partition) {
    AddGeometry(data, partition);
}

void NiUnsharedGeometryGroup::RemoveObject(NiScreenTexture* screenTexture) {
    if (screenTexture && screenTexture->GetRendererData()) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(screenTexture->GetRendererData()));
        // An empty slot lets AddObject give the texture new data later; a slot left set would
        // point at deleted data.
        screenTexture->SetRendererData(nullptr);
    }
}

void NiUnsharedGeometryGroup::RemoveObject(NiSkinPartition::Partition* partition) {
    if (partition && partition->m_pvRendererData) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(partition->m_pvRendererData));
        partition->m_pvRendererData = nullptr;
    }
}

void NiUnsharedGeometryGroup::RemoveObject(NiGeometryData* data) {
    if (data && data->GetRendererData()) {
        RemoveBufferData(static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()));
        data->SetRendererData(nullptr);
    }
}

NiVBChip* NiUnsharedGeometryGroup::CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    if (!data || !m_pkDevice) {
        return nullptr;
    }
    // The buffer fits the stream exactly: 100 vertices with a stride of 32 take 3200 bytes.
    const std::uint32_t size = data->GetVertexCount() * data->GetVertexStride(stream);
    std::uint32_t usage = D3DUSAGE_WRITEONLY;
    if (data->GetSoftwareVP()) {
        usage |= D3DUSAGE_SOFTWAREPROCESSING;
    }
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (Failed(m_pkDevice->CreateVertexBuffer(size, usage, data->GetFVF(), D3DPOOL_MANAGED,
                                              &buffer)) ||
        !buffer) {
        return nullptr;
    }
    auto* chip = new NiVBChip;
    chip->m_pkVB = buffer;
    chip->m_uiSize = size;
    // The stream starts at offset 0 of its own buffer, so its vertices need no base offset.
    data->SetBaseVertexIndex(0);
    return chip;
}

void NiUnsharedGeometryGroup::ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) {
    NiVBChip* chip = data ? data->GetVBChip(stream) : nullptr;
    if (!chip) {
        return;
    }
    // This chip owns its buffer and came from new, so it is released and deleted here instead of
    // going back to the chip pool.
    if (chip->m_pkVB) {
        chip->m_pkVB->Release();
    }
    delete chip;
    data->SetVBChip(stream, nullptr);
}
