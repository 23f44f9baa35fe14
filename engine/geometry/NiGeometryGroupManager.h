#pragma once
// The renderer-independent interface through which the renderer files the vertex and
// index buffers of model data into geometry groups: static groups (many objects packed
// into shared buffers), unshared groups (one buffer set per object) and the one dynamic
// group rewritten every frame. The renderer's manager implements it; the instance
// constructed last is the global one.

#include <cstdint>

class NiGeometryData;
class NiGeometryGroup;
class NiSkinInstance;

class NiGeometryGroupManager {
public:
    enum RepackingBehavior : std::uint32_t {
        STATIC = 0,
        UNSHARED = 1,
        DYNAMIC = 2,
    };

    NiGeometryGroupManager();
    virtual ~NiGeometryGroupManager();
    NiGeometryGroupManager(const NiGeometryGroupManager&) = delete;
    NiGeometryGroupManager& operator=(const NiGeometryGroupManager&) = delete;

    static NiGeometryGroupManager* GetManager();

    // A group of the kind, registered with the manager (the dynamic group is shared).
    virtual NiGeometryGroup* CreateGroup(RepackingBehavior behavior);
    virtual bool DestroyGroup(NiGeometryGroup* group);
    virtual bool IsGroupEmpty(NiGeometryGroup* group) const;
    // False when the data already has renderer data.
    virtual bool AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data) = 0;
    virtual bool PrepareObject(NiGeometryGroup* group, NiGeometryData* data, NiSkinInstance* skin);
    virtual bool RemoveRendererData(void* rendererData);
    // A partition's buffers when partition data is given, else the data's.
    virtual bool RemoveObjectFromGroup(NiGeometryData* data, void* partitionData) = 0;
};
