/*
 * Keeps a growable list of geometry groups and moves objects in and out of them. An object's
 * renderer data is the link back to its group: its presence blocks a second add, and removal reads
 * the group from it. Skinned geometry can be added one partition at a time, and then the link
 * lives in the partitions instead of the geometry data. Removal therefore tries the partitions
 * first and falls back to the data, and purges a group whose object count has dropped to zero.
 */
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"

#include "engine/core/NiGeometryData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"

#include <algorithm>

namespace {

// Null for a missing skin, a missing partition object or a count of zero, so a caller that gets a
// pointer may read partition 0 without a further check.
NiSkinPartition* PartitionsOf(NiSkinInstance* skin) {
    NiSkinPartition* partition = skin ? skin->GetSkinPartition() : nullptr;
    return (partition && partition->GetPartitionCount() > 0) ? partition : nullptr;
}

NiDX9GeometryBufferData* BufferDataOf(void* rendererData) {
    return static_cast<NiDX9GeometryBufferData*>(rendererData);
}

// Purging leaves the group in the manager's list; deleting it is left to DestroyGroup and the
// destructor.
void PurgeIfEmpty(NiGeometryGroup* group) {
    if (group && group->GetObjectCount() == 0) {
        group->Purge();
    }
}

} // namespace

NiD3DGeometryGroupManager*
NiD3DGeometryGroupManager::Create(IDirect3DDevice9* device,
                                  NiDX9VertexBufferManager* vertexBufferManager) {
    auto* manager = new NiD3DGeometryGroupManager;
    manager->m_pkDevice = device;
    // The device may be null. The reference taken here is the one the destructor releases, while
    // the vertex buffer manager is only stored and is not deleted by this class.
    if (device) {
        device->AddRef();
    }
    manager->m_pkVBManager = vertexBufferManager;
    return manager;
}

NiD3DGeometryGroupManager::~NiD3DGeometryGroupManager() {
    // The groups are deleted before the chip and block pools are freed, and the device reference
    // is dropped last so that it still holds during both steps.
    for (std::uint32_t i = 0; i < m_uiGroupCount; ++i) {
        delete m_ppkGroups[i];
    }
    delete[] m_ppkGroups;
    m_ppkGroups = nullptr;
    m_uiGroupCount = m_uiGroupCapacity = 0;
    NiVBChip::FreePool();
    NiVBBlock::FreePool();
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

bool NiD3DGeometryGroupManager::IsInList(const NiGeometryGroup* group) const {
    return std::find(m_ppkGroups, m_ppkGroups + m_uiGroupCount, group) !=
           m_ppkGroups + m_uiGroupCount;
}

NiGeometryGroup* NiD3DGeometryGroupManager::CreateGroup(RepackingBehavior kind) {
    NiGeometryGroup* group = nullptr;
    switch (kind) {
    case STATIC:
        group = new NiStaticGeometryGroup;
        break;
    case UNSHARED:
        group = NiUnsharedGeometryGroup::Create();
        break;
    case DYNAMIC:
        group = NiDynamicGeometryGroup::Create();
        break;
    default:
        return nullptr;
    }
    // A repeated request for the unshared or dynamic kind yields a group that is already listed.
    // Appending it again would make the destructor delete it twice.
    if (IsInList(group)) {
        return group;
    }
    if (group->GetManager()) {
        // The single unshared or dynamic group belongs to another manager, which will
        // delete it: it cannot be shared.
        return nullptr;
    }
    if (m_uiGroupCount == m_uiGroupCapacity) {
        // Capacity doubles from 1, so it runs 1, 2, 4, 8: the fifth group finds four slots full
        // and moves the list to an array of eight. The old array is freed only after its pointers
        // are copied.
        const std::uint32_t capacity = m_uiGroupCapacity ? m_uiGroupCapacity * 2 : 1;
        auto** groups = new NiGeometryGroup*[capacity]();
        std::copy(m_ppkGroups, m_ppkGroups + m_uiGroupCount, groups);
        delete[] m_ppkGroups;
        m_ppkGroups = groups;
        m_uiGroupCapacity = capacity;
    }
    m_ppkGroups[m_uiGroupCount++] = group;
    // Setting the manager marks the group as taken, which is what the GetManager check above finds
    // when a second manager asks for the same shared group.
    group->SetManager(this);
    group->SetDevice(m_pkDevice);
    return group;
}

bool NiD3DGeometryGroupManager::DestroyGroup(NiGeometryGroup* group) {
    // Membership first: a group already destroyed is not looked at.
    for (std::uint32_t i = 0; group && i < m_uiGroupCount; ++i) {
        if (m_ppkGroups[i] == group) {
            // A group that still holds objects stays, since their buffer data refers to it.
            if (group->GetObjectCount() != 0) {
                return false;
            }
            // The last group fills the gap: destroying A in A, B, C leaves C, B. Indexes given to
            // GetGroupAt are therefore not stable across a destroy. If the group is itself the
            // last, the copy changes nothing and the slot is then cleared.
            m_ppkGroups[i] = m_ppkGroups[m_uiGroupCount - 1];
            m_ppkGroups[--m_uiGroupCount] = nullptr;
            delete group;
            return true;
        }
    }
    return false;
}

bool NiD3DGeometryGroupManager::IsGroupEmpty(NiGeometryGroup* group) const {
    return !group || group->GetObjectCount() == 0;
}

bool NiD3DGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* group,
                                                 NiScreenTexture* screenTexture) {
    if (!group || !screenTexture || screenTexture->GetRendererData()) {
        return false;
    }
    group->AddObject(screenTexture);
    return true;
}

bool NiD3DGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data,
                                                 NiSkinInstance* skin) {
    // The switch is read at the moment of adding, so changing it later does not move geometry that
    // is already in a group.
    if (m_bHardwareSkinning && PartitionsOf(skin)) {
        return AddPartitionedObjectToGroup(group, data, skin);
    }
    if (!group || !data || data->GetRendererData()) {
        return false;
    }
    group->AddObject(data, skin, nullptr);
    return true;
}

bool NiD3DGeometryGroupManager::AddPartitionedObjectToGroup(NiGeometryGroup* group,
                                                            NiGeometryData* data,
                                                            NiSkinInstance* skin) {
    NiSkinPartition* partitions = PartitionsOf(skin);
    if (!partitions) {
        // This cannot loop back here, because AddObjectToGroup takes the partitioned path only
        // when PartitionsOf finds partitions.
        return AddObjectToGroup(group, data, skin);
    }
    // Partition 0 stands for the whole set, as partitions are added together: if it has buffer
    // data, nothing is added.
    if (!group || !data || partitions->GetPartition(0).m_pvRendererData) {
        return false;
    }
    for (std::uint32_t i = 0; i < partitions->GetPartitionCount(); ++i) {
        group->AddObject(data, skin, &partitions->GetPartition(i));
    }
    return true;
}

bool NiD3DGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data) {
    return AddObjectToGroup(group, data, nullptr);
}

bool NiD3DGeometryGroupManager::PrepareObject(NiGeometryGroup* group, NiGeometryData* data,
                                              NiSkinInstance* skin) {
    return AddObjectToGroup(group, data, skin);
}

bool NiD3DGeometryGroupManager::RemoveObjectFromGroup(NiScreenTexture* screenTexture) {
    NiDX9GeometryBufferData* data =
        screenTexture ? BufferDataOf(screenTexture->GetRendererData()) : nullptr;
    if (!data) {
        return false;
    }
    NiGeometryGroup* group = data->GetGeometryGroup();
    if (!group) {
        // Its group is gone: only the data itself is left to free.
        screenTexture->SetRendererData(nullptr);
        delete data;
        return true;
    }
    group->RemoveObject(screenTexture);
    PurgeIfEmpty(group);
    return true;
}

bool NiD3DGeometryGroupManager::RemoveObjectFromGroup(NiGeometryData* data, NiSkinInstance* skin) {
    if (!data) {
        return false;
    }
    if (NiSkinPartition* partitions = PartitionsOf(skin)) {
        // The group is read before the loop, because removing partition 0 clears the pointer that
        // leads to it.
        NiDX9GeometryBufferData* first = BufferDataOf(partitions->GetPartition(0).m_pvRendererData);
        NiGeometryGroup* firstGroup = first ? first->GetGeometryGroup() : nullptr;
        bool removed = false;
        for (std::uint32_t i = 0; i < partitions->GetPartitionCount(); ++i) {
            // A Partition pointer converts to void*, which selects the overload for a single
            // partition. The |= still makes the call after an earlier success, so every partition
            // is visited.
            removed |= RemoveObjectFromGroup(data, &partitions->GetPartition(i));
        }
        if (removed) {
            // The single-partition overload does not purge, so the check is made once here, after
            // the last partition has gone.
            PurgeIfEmpty(firstGroup);
            return true;
        }
        // Added whole (hardware skinning was off): the data's own buffers go below.
    }
    // The typed null selects the void* overload; a null skin pointer would call this same method
    // again.
    return RemoveObjectFromGroup(data, static_cast<void*>(nullptr));
}

bool NiD3DGeometryGroupManager::RemoveObjectFromGroup(NiGeometryData* data, void* partitionData) {
    auto* partition = static_cast<NiSkinPartition::Partition*>(partitionData);
    void* rendererData =
        partition ? partition->m_pvRendererData : (data ? data->GetRendererData() : nullptr);
    NiDX9GeometryBufferData* bufferData = BufferDataOf(rendererData);
    if (!bufferData) {
        return false;
    }
    NiGeometryGroup* group = bufferData->GetGeometryGroup();
    if (!group) {
        delete bufferData;
    } else if (partition) {
        group->RemoveObject(partition);
    } else {
        group->RemoveObject(data);
    }
    // Clearing the pointer that led to the buffer data lets the object be added again later. Only
    // the whole-geometry case purges here, since the loop over partitions does it for its own
    // group.
    if (partition) {
        partition->m_pvRendererData = nullptr;
    } else {
        data->SetRendererData(nullptr);
        PurgeIfEmpty(group);
    }
    return true;
}
