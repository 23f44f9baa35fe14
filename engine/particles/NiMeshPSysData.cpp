// Mesh particle data: meshes that move with their particles, pools of spare meshes.

#include "engine/particles/NiMeshPSysData.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiParticleMeshes.h"

#include <algorithm>
#include <utility>

// Gives each particle a mesh of its own, kept as the child of one node in the slot that has the
// particle's number. Whatever moves or drops particles must do the same to the children, so the
// overrides here pair the base class's work with matching changes to the node. Meshes of removed
// particles go to a pool for their generation, from which they can be taken again instead of being
// cloned. Loading links the mesh node in two steps, because it can be judged only once the links
// are resolved.
NiImplementRTTI(NiMeshPSysData, NiPSysData);

bool NiMeshPSysData::HoldsMeshParticleData(NiAVObject* top) {
    // Walks the tree with its own stack instead of recursion, so a deep scene graph cannot exhaust
    // the call stack. The order of visits does not matter, since the first match ends the search.
    std::vector<NiAVObject*> pending{top};
    while (!pending.empty()) {
        NiAVObject* object = pending.back();
        pending.pop_back();
        if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
            NiGeometryData* data = geometry->GetModelData();
            if (NiDynamicCast<NiMeshPSysData>(data) || NiDynamicCast<NiParticleMeshesData>(data)) {
                return true;
            }
        }
        if (auto* node = NiDynamicCast<NiNode>(object)) {
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
                if (NiAVObject* child = node->GetAt(i)) {
                    pending.push_back(child);
                }
            }
        }
    }
    return false;
}

NiMeshPSysData::NiMeshPSysData() = default;

// The node is sized for one child slot per possible particle. Default-constructed data has no
// node, so the other methods test for null.
NiMeshPSysData::NiMeshPSysData(std::uint16_t maximum, bool colors, bool radii, bool sizes,
                               bool rotations, bool rotationSpeeds)
    : NiPSysData(maximum, colors, radii, sizes, rotations, rotationSpeeds),
      m_spParticleMeshes(new NiNode(maximum)) {}

NiMeshPSysData::~NiMeshPSysData() = default;

NiObject* NiMeshPSysData::CreateObject() {
    return new NiMeshPSysData;
}

// --- pools ------------------------------------------------------------------------------

bool NiMeshPSysData::HasPool(std::uint32_t generation) const {
    return generation < m_kPools.size() && m_kPools[generation];
}

std::uint32_t NiMeshPSysData::GetPoolCapacity(std::uint32_t generation) const {
    return HasPool(generation) ? m_kPools[generation]->m_uiCapacity : 0;
}

std::uint32_t NiMeshPSysData::GetPoolMeshCount(std::uint32_t generation) const {
    return HasPool(generation) ? static_cast<std::uint32_t>(m_kPools[generation]->m_kMeshes.size())
                               : 0;
}

void NiMeshPSysData::SetNumGenerations(std::uint32_t count) {
    // Shrinking drops the last pools together with the spare meshes they hold. Growing leaves
    // existing pools alone and gives new ones the current default capacity, so that default must
    // be set beforehand.
    if (count < m_kPools.size()) {
        m_kPools.resize(count);
        return;
    }
    while (m_kPools.size() < count) {
        auto pool = std::make_unique<MeshPool>();
        pool->m_uiCapacity = m_uiDefaultPoolSize;
        m_kPools.push_back(std::move(pool));
    }
}

void NiMeshPSysData::ReturnToPool(std::uint16_t generation, NiAVObject* mesh) {
    if (!mesh || !HasPool(generation)) {
        return;
    }
    MeshPool& pool = *m_kPools[generation];
    // A full pool does not take the mesh; it then lives on only if something else still refers to
    // it.
    if (pool.m_kMeshes.size() < pool.m_uiCapacity) {
        pool.m_kMeshes.emplace_back(mesh);
    }
}

NiAVObjectPtr NiMeshPSysData::TakeFromPool(std::uint16_t generation) {
    // A null result means that no spare is available and the caller must get a mesh some other
    // way.
    if (!HasPool(generation) || m_kPools[generation]->m_kMeshes.empty()) {
        return nullptr;
    }
    std::vector<NiAVObjectPtr>& meshes = m_kPools[generation]->m_kMeshes;
    // The pointer is moved out before the entry is popped, so the mesh stays referenced while it
    // passes to the caller.
    NiAVObjectPtr mesh = std::move(meshes.back());
    meshes.pop_back();
    return mesh;
}

void NiMeshPSysData::FillPool(std::uint32_t generation, NiAVObject* mesh) {
    if (!mesh || !HasPool(generation)) {
        return;
    }
    MeshPool& pool = *m_kPools[generation];
    // No more spares are made than there can be particles: capacity 50 with 20 vertices gives 20
    // clones. Earlier spares are dropped first, so the pool is refilled rather than extended.
    const std::uint32_t fill = std::min<std::uint32_t>(pool.m_uiCapacity, m_usVertices);
    pool.m_kMeshes.clear();
    for (std::uint32_t i = 0; i < fill; ++i) {
        pool.m_kMeshes.emplace_back(static_cast<NiAVObject*>(mesh->Clone()));
    }
}

// --- meshes that follow their particles -----------------------------------------------------

void NiMeshPSysData::SetActiveVertexCount(std::uint16_t count) {
    if (m_spParticleMeshes) {
        // Must run before the base call, while m_usActive is still the old count. Going from 10 to
        // 7 detaches slots 7, 8 and 9; raising the count detaches nothing. These meshes are not
        // put into a pool.
        for (std::uint32_t i = count; i < m_usActive; ++i) {
            m_spParticleMeshes->DetachChildAt(i);
        }
    }
    NiPSysData::SetActiveVertexCount(count);
}

void NiMeshPSysData::RemoveParticle(std::uint16_t particle) {
    if (particle >= m_usActive) {
        return;
    }
    // The last slot and the generation are read before the base call, which changes the active
    // count and may overwrite this particle's info.
    const std::uint16_t last = static_cast<std::uint16_t>(m_usActive - 1);
    const std::uint16_t generation =
        m_pkParticleInfo ? m_pkParticleInfo[particle].m_usGeneration : 0;
    NiPSysData::RemoveParticle(particle);
    if (!m_spParticleMeshes) {
        return;
    }
    NiAVObjectPtr removed;
    if (particle == last) {
        removed = m_spParticleMeshes->DetachChildAt(last);
    } else {
        // The last mesh fills the gap, so slots stay packed. With 5 particles, removing 1 detaches
        // slots 4 and 1 and puts the mesh from 4 into 1. It is detached before it is set, so it
        // never sits in two slots.
        NiAVObjectPtr moved = m_spParticleMeshes->DetachChildAt(last);
        removed = m_spParticleMeshes->DetachChildAt(particle);
        m_spParticleMeshes->SetAt(particle, moved);
    }
    // Without particle info the generation is 0. The local pointer keeps the mesh alive until the
    // pool has taken it or refused it.
    ReturnToPool(generation, removed);
}

void NiMeshPSysData::FoldInAddedParticles() {
    if (m_spParticleMeshes) {
        // Added in 32 bits, so the end of the range cannot wrap at 65535.
        const std::uint32_t end =
            static_cast<std::uint32_t>(m_usAddedParticlesBase) + m_usNumAddedParticles;
        for (std::uint32_t slot = m_usAddedParticlesBase; slot < end; ++slot) {
            if (NiAVObject* mesh = m_spParticleMeshes->GetAt(slot)) {
                // Meshes of newly added particles become visible only now that the particles join
                // the active ones. This comes before the base call, while the added range can
                // still be read.
                mesh->SetAppCulled(false);
            }
        }
    }
    NiPSysData::FoldInAddedParticles();
}

// --- cloning ---------------------------------------------------------------------------

NiObject* NiMeshPSysData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiMeshPSysData;
    CopyDataInto(clone, context);
    // The mesh node is cloned with the same context as the data, and FinishClone is passed on to
    // it in the same way, so both take part in one cloning pass.
    if (m_spParticleMeshes) {
        clone->m_spParticleMeshes = static_cast<NiNode*>(m_spParticleMeshes->MakeClone(context));
    }
    clone->m_bFillPoolsOnLoad = m_bFillPoolsOnLoad;
    // No pools: until some are made every removed mesh goes and every birth clones.
    return clone;
}

void NiMeshPSysData::FinishClone(NiCloneContext& context) {
    NiPSysData::FinishClone(context);
    if (m_spParticleMeshes) {
        m_spParticleMeshes->FinishClone(context);
    }
}

// --- stream ---------------------------------------------------------------------------

bool NiMeshPSysData::LoadBinary(NiStream& stream) {
    if (!NiPSysData::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    m_kPools.clear();
    // Older files have no pool fields; they get a single pool whose capacity is the vertex count.
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 1, 0, 1)) {
        std::uint32_t poolCount = 0;
        if (!in.ReadUInt32(m_uiDefaultPoolSize) || !stream.ReadBool(m_bFillPoolsOnLoad) ||
            !in.ReadUInt32(poolCount)) {
            return false;
        }
        // One capacity read per pool: a damaged count ends with the file.
        for (std::uint32_t i = 0; i < poolCount; ++i) {
            std::uint32_t capacity = 0;
            if (!in.ReadUInt32(capacity)) {
                return false;
            }
            std::unique_ptr<MeshPool> pool;
            // A zero capacity leaves a null entry, so later pools keep their generation numbers.
            // HasPool treats such an entry as no pool.
            if (capacity) {
                pool = std::make_unique<MeshPool>();
                pool->m_uiCapacity = capacity;
            }
            m_kPools.push_back(std::move(pool));
        }
    } else {
        // Set before SetNumGenerations, which copies this value into the pool it makes.
        m_uiDefaultPoolSize = m_usVertices;
        m_bFillPoolsOnLoad = false;
        SetNumGenerations(1);
    }
    // The link is the last field in every version, so it is read outside the version test.
    return stream.ReadLinkId();
}

void NiMeshPSysData::ResolveLinks(NiStream& stream) {
    NiPSysData::ResolveLinks(stream);
    // The linked object is taken even if it has the wrong type, so that this link is used up. The
    // node is only parked here; AfterResolveLinks decides whether it becomes the mesh node.
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* node = NiDynamicCast<NiNode>(linked);
    if (linked && !node) {
        stream.MarkDamaged("mesh particle data links a mesh node of another kind");
    }
    m_spParticleMeshes = nullptr;
    m_pkLinkedMeshes = node;
}

void NiMeshPSysData::AfterResolveLinks(NiStream& stream) {
    NiPSysData::AfterResolveLinks(stream);
    // The parked pointer is cleared as it is read, so it does not outlive this step. The parent is
    // tested now because it may not be set until other objects have resolved their links.
    NiNode* node = std::exchange(m_pkLinkedMeshes, nullptr);
    // A node in the scene is the scene's; a node that (through a geometry below it) holds
    // mesh particle data could end up holding the data that holds it.
    if (node && (node->GetParent() || HoldsMeshParticleData(node))) {
        stream.MarkDamaged("mesh particle data links a node that cannot hold its meshes");
        node = nullptr;
    }
    m_spParticleMeshes = node;
}

bool NiMeshPSysData::RegisterForSaving(NiStream& stream) {
    if (!NiPSysData::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spParticleMeshes) {
        m_spParticleMeshes->RegisterForSaving(stream);
    }
    return true;
}

bool NiMeshPSysData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiPSysData::SaveBinary(stream) || !out.WriteUInt32(m_uiDefaultPoolSize) ||
        !stream.WriteBool(m_bFillPoolsOnLoad) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(m_kPools.size()))) {
        return false;
    }
    // Only capacities are written, not the spare meshes. A null pool reports 0, which the loader
    // turns back into a null entry.
    for (std::uint32_t i = 0; i < m_kPools.size(); ++i) {
        if (!out.WriteUInt32(GetPoolCapacity(i))) {
            return false;
        }
    }
    // Written even when there is no mesh node, since the loader expects a link at this place.
    return stream.SaveLinkID(m_spParticleMeshes);
}

bool NiMeshPSysData::EqualsObject(const NiObject* other) const {
    if (!NiPSysData::EqualsObject(other)) {
        return false;
    }
    const NiNode* theirs = static_cast<const NiMeshPSysData*>(other)->m_spParticleMeshes;
    // Two objects without mesh nodes are equal and one with against one without is not. Pools are
    // not compared.
    if (!m_spParticleMeshes || !theirs) {
        return !m_spParticleMeshes && !theirs;
    }
    return m_spParticleMeshes->EqualsObject(theirs);
}

void NiMeshPSysData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMeshPSysData"));
}
