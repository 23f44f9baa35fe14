#pragma once
// The renderer's geometry group manager: makes and destroys groups (a new static group
// on every request, the one unshared and the one dynamic group), and adds objects to
// them and removes them. With hardware skinning on, a skinned geometry whose skin has
// partitions is added partition by partition.

#include "engine/geometry/NiGeometryGroupManager.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9VertexBufferManager;
class NiScreenTexture;

class NiD3DGeometryGroupManager : public NiGeometryGroupManager {
public:
    // Kinds (the repacking behaviours): 0 static, 1 unshared, 2 dynamic.
    static NiD3DGeometryGroupManager* Create(IDirect3DDevice9* device,
                                             NiDX9VertexBufferManager* vertexBufferManager);
    // Deletes every group of the list, frees the chip and block pools, releases the device.
    ~NiD3DGeometryGroupManager() override;

    void SetHardwareSkinning(bool on) { m_bHardwareSkinning = on; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }

    // Null for an unknown kind. A group handed out gets the manager's device.
    NiGeometryGroup* CreateGroup(RepackingBehavior kind) override;
    // False for a null group, one holding objects or one the manager does not hold.
    bool DestroyGroup(NiGeometryGroup* group) override;
    bool IsGroupEmpty(NiGeometryGroup* group) const override;

    // False when the object already has buffer data (or for null arguments).
    bool AddObjectToGroup(NiGeometryGroup* group, NiScreenTexture* screenTexture);
    bool AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data, NiSkinInstance* skin);
    bool AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data) override;
    // Partition by partition whatever the hardware-skinning switch says: the caller has
    // found that this geometry is blended on the GPU (its shader's vertex programs do it on
    // a device that blends nothing in fixed function). Without partitions: added whole.
    bool AddPartitionedObjectToGroup(NiGeometryGroup* group, NiGeometryData* data,
                                     NiSkinInstance* skin);
    bool PrepareObject(NiGeometryGroup* group, NiGeometryData* data, NiSkinInstance* skin) override;
    // False when the object has no buffer data; a group left empty is purged.
    bool RemoveObjectFromGroup(NiScreenTexture* screenTexture);
    bool RemoveObjectFromGroup(NiGeometryData* data, NiSkinInstance* skin);
    bool RemoveObjectFromGroup(NiGeometryData* data) {
        return RemoveObjectFromGroup(data, static_cast<NiSkinInstance*>(nullptr));
    }
    // `partitionData` is a skin partition's Partition, or null for the data's own.
    bool RemoveObjectFromGroup(NiGeometryData* data, void* partitionData) override;

    std::uint32_t GetGroupCount() const { return m_uiGroupCount; }
    NiGeometryGroup* GetGroupAt(std::uint32_t index) const {
        return index < m_uiGroupCount ? m_ppkGroups[index] : nullptr;
    }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }
    NiDX9VertexBufferManager* GetVertexBufferManager() const { return m_pkVBManager; }

private:
    NiD3DGeometryGroupManager() = default;
    bool IsInList(const NiGeometryGroup* group) const;

    NiGeometryGroup** m_ppkGroups = nullptr;
    std::uint32_t m_uiGroupCount = 0;
    std::uint32_t m_uiGroupCapacity = 0;
    IDirect3DDevice9* m_pkDevice = nullptr;
    NiDX9VertexBufferManager* m_pkVBManager = nullptr;
    bool m_bHardwareSkinning = false;
};
