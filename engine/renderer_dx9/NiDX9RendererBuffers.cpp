// The renderer's vertex and index buffer managers and its geometry groups.

#include "engine/core/NiGeometryData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"

// Creates and releases the buffer managers and the two geometry groups, and moves geometry in and
// out of those groups. CreateBufferManagers reads m_uiRendFlags, so InitializeDeviceCaps has to
// run before it. The group manager pointer then acts as the switch for the rest: once
// ReleaseBufferManagers has set it to null, the purge methods no longer touch any group.
bool NiDX9Renderer::CreateBufferManagers() {
    m_spVBManager = new NiDX9VertexBufferManager(m_pkD3DDevice9);
    m_spIBManager = new NiDX9IndexBufferManager(m_pkD3DDevice9);
    m_pkGeometryGroupManager = NiD3DGeometryGroupManager::Create(m_pkD3DDevice9, m_spVBManager);
    // Skinning in hardware when the device blends with at least four matrices.
    m_pkGeometryGroupManager->SetHardwareSkinning((m_uiRendFlags & 0x02) != 0);
    m_pkDefaultGroup = m_pkGeometryGroupManager->CreateGroup(NiGeometryGroupManager::UNSHARED);
    m_pkDynamicGroup = m_pkGeometryGroupManager->CreateGroup(NiGeometryGroupManager::DYNAMIC);
    return m_pkDefaultGroup && m_pkDynamicGroup;
}

// Both groups are handed back while their manager still exists, then the manager is deleted. The
// pointers end up null, so a second call finds nothing left to destroy.
void NiDX9Renderer::ReleaseBufferManagers() {
    m_spVBManager = nullptr;
    m_spIBManager = nullptr;
    if (m_pkGeometryGroupManager) {
        m_pkGeometryGroupManager->DestroyGroup(m_pkDefaultGroup);
        m_pkGeometryGroupManager->DestroyGroup(m_pkDynamicGroup);
        // Groups still holding objects go with the manager.
        delete m_pkGeometryGroupManager;
        m_pkGeometryGroupManager = nullptr;
    }
    m_pkDefaultGroup = nullptr;
    m_pkDynamicGroup = nullptr;
}

// Expects a live group manager, which BatchGeometry tests before calling. Without hardware
// skinning the skin is left out and null is passed in its place.
void NiDX9Renderer::AddToGeometryGroup(NiGeometryGroup* group, NiGeometryData* data,
                                       NiSkinInstance* skin, bool hardware) {
    if (hardware) {
        m_pkGeometryGroupManager->AddPartitionedObjectToGroup(group, data, skin);
    } else {
        m_pkGeometryGroupManager->AddObjectToGroup(group, data, nullptr);
    }
}

// Queued packing work goes first, then the groups give the buffers back.
void NiDX9Renderer::PurgeGeometryData(NiGeometryData* data) {
    if (data && data->GetRendererData()) {
        RemovePrecacheEntries(data, nullptr);
    }
    // Renderer data is tested again after the queue has been cleared, not assumed from the first
    // test. The cast gives the null argument the type void*, which settles the overload.
    if (data && data->GetRendererData() && m_pkGeometryGroupManager) {
        m_pkGeometryGroupManager->RemoveObjectFromGroup(data, static_cast<void*>(nullptr));
    }
}

void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition* partition) {
    if (!partition || !m_pkGeometryGroupManager) {
        return;
    }
    for (std::uint32_t i = 0; i < partition->GetPartitionCount(); ++i) {
        NiSkinPartition::Partition& part = partition->GetPartition(i);
        // Partitions without renderer data are passed over. For the others the queued work is
        // removed before the buffers, as for whole geometry.
        if (part.m_pvRendererData) {
            RemovePrecacheEntries(nullptr, &part);
            m_pkGeometryGroupManager->RemoveObjectFromGroup(nullptr, &part);
        }
    }
}

void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture* screenTexture) {
    if (screenTexture && screenTexture->GetRendererData() && m_pkGeometryGroupManager) {
        m_pkGeometryGroupManager->RemoveObjectFromGroup(screenTexture);
    }
}
