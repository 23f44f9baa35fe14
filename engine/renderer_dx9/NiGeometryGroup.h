#pragma once
// Geometry groups decide where the vertices of a geometry live. A geometry data, skin
// partition or screen texture is added to one group, which gives it its buffer data and
// hands out vertex-buffer space (chips) for its streams:
// - a static group (NiStaticGeometryGroup) packs many geometries into shared managed
//   blocks, one set of blocks per vertex layout;
// - the unshared group (NiUnsharedGeometryGroup) gives every stream a buffer of its own;
// - the dynamic group (NiDynamicGeometryGroup) appends geometry that changes every frame
//   to dynamic buffers, one per layout, discarding them when full; geometry with several
//   streams rotates through a ring of buffers instead.
// The unshared and the dynamic group are single instances. Groups are used from the
// rendering thread; only the object counts change atomically.

#include "engine/core/NiTArray.h"
#include "engine/core/NiTMap.h"
#include "engine/geometry/NiSkinPartition.h"
#include "platform/D3D9Interfaces.h"

#include <atomic>
#include <cstdint>
#include <unordered_set>

class NiDX9GeometryBufferData;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
class NiVBChip;
class NiVBDynamicSet;
class NiVBSet;

class NiGeometryGroup {
public:
    NiGeometryGroup() = default;
    NiGeometryGroup(const NiGeometryGroup&) = delete;
    NiGeometryGroup& operator=(const NiGeometryGroup&) = delete;

    // Releases the group's buffers when it holds no objects.
    virtual void Purge() = 0;
    // New buffer data for an object without any (nothing for an object that has some).
    virtual void AddObject(NiScreenTexture* screenTexture) = 0;
    // With a partition the partition gets the buffer data, else the geometry data.
    virtual void AddObject(NiGeometryData* data, NiSkinInstance* skin,
                           NiSkinPartition::Partition* partition) = 0;
    // Unregisters and destroys the object's buffer data.
    virtual void RemoveObject(NiScreenTexture* screenTexture) = 0;
    virtual void RemoveObject(NiSkinPartition::Partition* partition) = 0;
    virtual void RemoveObject(NiGeometryData* data) = 0;
    // Space for one stream of the buffer data, or null.
    virtual NiVBChip* CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) = 0;
    virtual void ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) = 0;
    virtual bool IsDynamic() const = 0;
    virtual ~NiGeometryGroup();

    // Counts the buffer data as the group's object.
    void RegisterBufferData(NiDX9GeometryBufferData* data);
    // Uncounts it, gives back its streams' space and releases its index buffer.
    void UnregisterBufferData(NiDX9GeometryBufferData* data);

    std::uint32_t GetObjectCount() const { return m_uiObjectCount.load(); }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }
    // Holds one reference to the device.
    void SetDevice(IDirect3DDevice9* device);
    // The manager whose list holds the group (which deletes it).
    const void* GetManager() const { return m_pvManager; }
    void SetManager(const void* manager) { m_pvManager = manager; }

protected:
    // What static and unshared groups do (the dynamic group adds its steps around them).
    void AddScreenTexture(NiScreenTexture* screenTexture);
    void AddGeometry(NiGeometryData* data, NiSkinPartition::Partition* partition);
    void RemoveBufferData(NiDX9GeometryBufferData* data);
    // Gives every registered buffer data's space back and detaches it from the group, so
    // that buffer data outliving the group points at nothing. Called by the destructors
    // of the kinds, while their chip operations still work.
    void DetachAll();

    std::atomic<std::uint32_t> m_uiObjectCount{0};
    IDirect3DDevice9* m_pkDevice = nullptr;
    const void* m_pvManager = nullptr;
    std::unordered_set<NiDX9GeometryBufferData*> m_kBufferData;
};

class NiStaticGeometryGroup : public NiGeometryGroup {
public:
    NiStaticGeometryGroup() = default;
    ~NiStaticGeometryGroup() override;

    void Purge() override;
    void AddObject(NiScreenTexture* screenTexture) override;
    void AddObject(NiGeometryData* data, NiSkinInstance* skin,
                   NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiScreenTexture* screenTexture) override;
    void RemoveObject(NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiGeometryData* data) override;
    // A chip from the set of the data's layout key (a new block for multi-stream data).
    NiVBChip* CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    void ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    bool IsDynamic() const override { return false; }

    // The set of a key, or null.
    NiVBSet* GetSet(std::uint32_t key) const;
    std::uint32_t GetSetCount() const { return m_kSets.GetCount(); }

private:
    NiTPointerMap<std::uint32_t, NiVBSet*> m_kSets{37};
};

class NiUnsharedGeometryGroup : public NiGeometryGroup {
public:
    // The one instance, made on first use.
    static NiUnsharedGeometryGroup* Create();
    ~NiUnsharedGeometryGroup() override;

    void Purge() override {}
    void AddObject(NiScreenTexture* screenTexture) override;
    void AddObject(NiGeometryData* data, NiSkinInstance* skin,
                   NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiScreenTexture* screenTexture) override;
    void RemoveObject(NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiGeometryData* data) override;
    // A managed buffer of exactly the stream's size, owned by the chip.
    NiVBChip* CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    void ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    bool IsDynamic() const override { return false; }

private:
    NiUnsharedGeometryGroup() = default;
};

class NiDynamicGeometryGroup : public NiGeometryGroup {
public:
    // The one instance, made on first use.
    static NiDynamicGeometryGroup* Create();
    ~NiDynamicGeometryGroup() override;

    void Purge() override;
    // As the other groups, and the object is marked for packing on next use (volatile,
    // every dirty bit set).
    void AddObject(NiScreenTexture* screenTexture) override;
    void AddObject(NiGeometryData* data, NiSkinInstance* skin,
                   NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiScreenTexture* screenTexture) override;
    void RemoveObject(NiSkinPartition::Partition* partition) override;
    void RemoveObject(NiGeometryData* data) override;
    // Single-stream data shares one chip per layout key, moved to the newest range of the
    // layout's dynamic buffer; multi-stream data takes the next ring buffer, discarded.
    NiVBChip* CreateChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    // Only clears the data's slot: chips and buffers stay with the group.
    void ReleaseChip(NiDX9GeometryBufferData* data, std::uint32_t stream) override;
    bool IsDynamic() const override { return true; }

    NiVBDynamicSet* GetDynamicSet(std::uint32_t key) const;
    std::uint32_t GetRingCapacity() const { return m_kRingSets.GetAllocatedSize(); }
    std::uint32_t GetRingPosition() const { return m_uiRingPosition; }

private:
    NiDynamicGeometryGroup() = default;
    // Clears the chip pointers of buffer data about to be destroyed (the chips are the
    // group's and may be shared).
    void ForgetChips(NiDX9GeometryBufferData* data);

    NiTPointerMap<std::uint32_t, NiVBDynamicSet*> m_kSets{37};
    NiTPointerMap<std::uint32_t, NiVBChip*> m_kChips{37};
    NiTArray<NiVBDynamicSet*> m_kRingSets{0, 1};
    NiTArray<NiVBChip*> m_kRingChips{0, 1};
    std::uint32_t m_uiRingPosition = 0;
};
