#pragma once
// The data of a mesh particle system: the particle data plus a node whose child i is the
// mesh of particle slot i, and pools of spare meshes, one per spawn generation. Meshes
// move with their particles: a removal moves the last live mesh into the freed slot and
// puts the removed one back into its generation's pool (or lets it go when that pool is
// full or missing). The mesh update modifier gives new particles their meshes (hidden
// until their particles join the live range) and places them every update.
//
// The node is not part of the scene graph: the system gives it transforms, properties
// and effects itself.

#include "engine/core/NiNode.h"
#include "engine/particles/NiPSysData.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiMeshPSysData : public NiPSysData {
    NiDeclareRTTI;

public:
    NiMeshPSysData();
    // A data of `maximum` particles (see NiPSysData) with an empty mesh node.
    NiMeshPSysData(std::uint16_t maximum, bool colors, bool radii, bool sizes, bool rotations,
                   bool rotationSpeeds);
    ~NiMeshPSysData() override;

    static NiObject* CreateObject();
    // Whether a geometry below the object draws particle data that holds a mesh node of
    // its own: a node or a mesh that held it could end up holding the data that holds it.
    static bool HoldsMeshParticleData(NiAVObject* top);

    NiNode* GetParticleMeshes() const { return m_spParticleMeshes; }
    NiNode* GetParticleMeshNode() const override { return m_spParticleMeshes; }
    bool GetFillPoolsOnLoad() const { return m_bFillPoolsOnLoad; }
    void SetFillPoolsOnLoad(bool fill) { m_bFillPoolsOnLoad = fill; }
    std::uint32_t GetDefaultPoolSize() const { return m_uiDefaultPoolSize; }
    void SetDefaultPoolSize(std::uint32_t size) { m_uiDefaultPoolSize = size; }

    // Pools by generation; an entry may have no pool.
    std::uint32_t GetNumGenerations() const { return static_cast<std::uint32_t>(m_kPools.size()); }
    bool HasPool(std::uint32_t generation) const;
    // 0 without a pool.
    std::uint32_t GetPoolCapacity(std::uint32_t generation) const;
    std::uint32_t GetPoolMeshCount(std::uint32_t generation) const;
    // Exactly `count` entries: entries past it go, new ones get an empty pool of the
    // default size.
    void SetNumGenerations(std::uint32_t count);
    // Puts the mesh on its generation's pool when there is one with room; otherwise the
    // mesh is let go.
    void ReturnToPool(std::uint16_t generation, NiAVObject* mesh);
    // The last spare mesh of the generation, or none.
    NiAVObjectPtr TakeFromPool(std::uint16_t generation);
    // Fills the generation's pool with clones of the mesh, up to its capacity (never more
    // than the maximum particle count: more spares than particles could never be used).
    void FillPool(std::uint32_t generation, NiAVObject* mesh);

    // Meshes of slots from `count` up are let go (not pooled).
    void SetActiveVertexCount(std::uint16_t count) override;
    void RemoveParticle(std::uint16_t particle) override;
    // The meshes of the added particles become visible, then the particles join.
    void FoldInAddedParticles() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    // A stack of spare meshes of one generation.
    struct MeshPool {
        std::uint32_t m_uiCapacity = 0;
        std::vector<NiAVObjectPtr> m_kMeshes;
    };

    NiNodePtr m_spParticleMeshes;
    // The node a file links, held only once every link is known to be sound.
    NiNode* m_pkLinkedMeshes = nullptr;
    bool m_bFillPoolsOnLoad = false;
    std::uint32_t m_uiDefaultPoolSize = 0;
    std::vector<std::unique_ptr<MeshPool>> m_kPools;
};

NiSmartPointer(NiMeshPSysData);
