// The mesh emitter: choosing a mesh and a point of its (maybe skinned) surface.

#include "engine/particles/NiPSysMeshEmitter.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"
#include "engine/core/RandomMath.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticles.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "engine/particles/NiParticleSystem.h"

#include <algorithm>
#include <functional>

NiImplementRTTI(NiPSysMeshEmitter, NiPSysEmitter);

namespace {

constexpr float kOneThird = 0.33333334f;

// truncate(count x u), at most count - 1 (0 for no count).
unsigned int PickIndex(unsigned int count, float u) {
    // This test has to come first, because count - 1 would wrap around for an unsigned 0.
    if (count == 0) {
        return 0;
    }
    return std::min(static_cast<unsigned int>(static_cast<float>(count) * u), count - 1);
}

// A vertex of the rule's index space: its position and (when there is one) normal.
using VertexFn = std::function<bool(unsigned int, NiPoint3&, NiPoint3&)>;

} // namespace

NiPSysMeshEmitter::~NiPSysMeshEmitter() = default;

NiObject* NiPSysMeshEmitter::CreateObject() {
    return new NiPSysMeshEmitter;
}

// Puts the mesh into the first empty slot or appends it, and gives it a skin data entry at the
// same index. A null mesh is accepted and leaves an empty slot.
void NiPSysMeshEmitter::AddGeometryEmitter(NiGeometry* mesh) {
    auto freeMesh = std::find(m_kMeshes.begin(), m_kMeshes.end(), nullptr);
    if (freeMesh == m_kMeshes.end()) {
        m_kMeshes.emplace_back(mesh);
    } else {
        *freeMesh = mesh;
    }
    // The entry is created even for a mesh without a skin, so that both lists stay parallel. If
    // the skin has no partition yet, PartitionOf fills it in on first use.
    NiSkinnedEmitterDataPtr skinned = new NiSkinnedEmitterData;
    if (auto* skin = mesh ? NiDynamicCast<NiSkinInstance>(mesh->GetSkinInstance()) : nullptr) {
        skinned->m_spPartition = skin->GetSkinPartition();
    }
    // The search follows the same first-empty rule as for the meshes; PartitionOf relies on one
    // index being valid for both lists.
    auto freeData = std::find(m_kSkinnedData.begin(), m_kSkinnedData.end(), nullptr);
    if (freeData == m_kSkinnedData.end()) {
        m_kSkinnedData.push_back(skinned);
    } else {
        *freeData = skinned;
    }
    // Points are picked from the vertices, normals and triangles of this data at emission time, so
    // it is marked to be kept. The flag is added to those already set.
    if (NiGeometryData* data = mesh ? mesh->GetModelData() : nullptr) {
        data->SetKeepFlags(
            static_cast<std::uint8_t>(data->GetKeepFlags() | NiGeometryData::KEEP_FOR_COLLISION));
    }
}

float NiPSysMeshEmitter::DrawSpeed() const {
    // The variation is the full width of the range, centred on the speed: speed 10 with variation
    // 4 gives 8 for a draw of 0 and 12 for a draw of 1.
    return (UnitRandom() - 0.5f) * m_fSpeedVar + m_fSpeed;
}

// Returns the skin partition of a mesh, building and caching it when needed, or null if there is
// none. The index has to name a filled mesh slot, which is dereferenced at once. The result stays
// owned by the cache or the skin, so callers must not delete it.
const NiSkinPartition* NiPSysMeshEmitter::PartitionOf(unsigned int index) {
    auto* skin = NiDynamicCast<NiSkinInstance>(m_kMeshes[index]->GetSkinInstance());
    if (!skin || index >= m_kSkinnedData.size() || !m_kSkinnedData[index]) {
        return nullptr;
    }
    NiSkinnedEmitterData& skinned = *m_kSkinnedData[index];
    if (!skinned.m_spPartition) {
        auto* triangles = NiDynamicCast<NiTriBasedGeom>(m_kMeshes[index].Get());
        auto* data =
            triangles ? NiDynamicCast<NiTriBasedGeomData>(triangles->GetModelData()) : nullptr;
        // The skin's own partition is preferred, as it may have been set after the mesh was added.
        if (skin->GetSkinPartition()) {
            skinned.m_spPartition = skin->GetSkinPartition();
        } else if (data && skin->GetSkinData()) {
            // The bone count is clamped before it is narrowed to 8 bits: 2 bones become 4, and 300
            // become 255 instead of wrapping to 44.
            const std::uint32_t bones =
                std::clamp<std::uint32_t>(skin->GetSkinData()->GetBoneCount(), 4, 255);
            NiSkinPartitionPtr partition = new NiSkinPartition;
            // The partition is cached only on success. After a failure the cache stays empty and
            // the next call tries again.
            if (partition->MakePartitions(*data, *skin->GetSkinData(),
                                          static_cast<std::uint8_t>(bones), 4, false)) {
                skinned.m_spPartition = partition;
            }
        }
    }
    return skinned.m_spPartition;
}

// --- the rules ---------------------------------------------------------------------------

namespace {

// The face rule over three corners: their centre, or a random point of the face.
void FacePoint(const NiPoint3 corners[3], const NiPoint3 normals[3], bool surface,
               NiPoint3& position, NiPoint3& normal) {
    if (surface) {
        // The second draw is scaled by what the first one left, so the two weights never add up to
        // more than 1 and the point stays inside the triangle. With s = 0.25 and a second draw of
        // 0.5, w is 0.375 and the first corner keeps 0.375.
        const float s = NiPSysModifier::UnitRandom();
        const float w = NiPSysModifier::UnitRandom() * (1.0f - s);
        position = corners[0] + (corners[1] - corners[0]) * s + (corners[2] - corners[0]) * w;
    } else {
        position = (corners[0] + corners[1] + corners[2]) * kOneThird;
    }
    // The normal is the direction of the summed corner normals, the same wherever on the face the
    // point lies.
    normal = normals[0] + normals[1] + normals[2];
    normal.Normalize();
}

// Gives the middle of the edge or a random point on it. The normal is the normalized sum of both
// end normals and does not depend on the position along the edge.
void EdgePoint(const NiPoint3& a, const NiPoint3& b, const NiPoint3& na, const NiPoint3& nb,
               bool surface, NiPoint3& position, NiPoint3& normal) {
    position = surface ? a + (b - a) * NiPSysModifier::UnitRandom() : (a + b) * 0.5f;
    normal = na + nb;
    normal.Normalize();
}

// Face or edge of a triangle given by its three vertex indices in the rule's space.
bool TrianglePoint(const VertexFn& vertexAt, const unsigned int indices[3], bool edge, bool surface,
                   NiPoint3& position, NiPoint3& normal) {
    NiPoint3 corners[3];
    NiPoint3 normals[3];
    // All three corners are read before any random draw, so an index outside the vertex space
    // fails without a partial result.
    for (int c = 0; c < 3; ++c) {
        if (!vertexAt(indices[c], corners[c], normals[c])) {
            return false;
        }
    }
    if (!edge) {
        FacePoint(corners, normals, surface, position, normal);
        return true;
    }
    // Each pair holds the two corners of one edge, and one of the three edges is drawn at random.
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const int r = ProjectRand() % 3;
    EdgePoint(corners[kEdges[r][0]], corners[kEdges[r][1]], normals[kEdges[r][0]],
              normals[kEdges[r][1]], surface, position, normal);
    return true;
}

} // namespace

// Picks a point in the mesh's own space by the emission type: a vertex, an edge or a face. It
// returns false when the mesh lacks the data for that type, and the caller then uses its fallback
// position.
bool NiPSysMeshEmitter::PickUnskinned(const NiGeometry& mesh, SurfacePoint& point) const {
    const NiGeometryData* data = mesh.GetModelData();
    if (!data || !data->GetVertices() || data->GetVertexCount() == 0) {
        return false;
    }
    const NiPoint3* vertices = data->GetVertices();
    const NiPoint3* normals = data->GetNormals();
    const unsigned int count = data->GetVertexCount();
    // Without normals the point gets a zero vector, and this flag tells the caller not to use it
    // as a direction.
    point.m_bHasNormal = normals != nullptr;
    const VertexFn vertexAt = [&](unsigned int i, NiPoint3& p, NiPoint3& n) {
        if (i >= count) {
            return false;
        }
        p = vertices[i];
        n = normals ? normals[i] : NiPoint3::ZERO;
        return true;
    };
    const bool face =
        m_eEmissionType == NI_EMIT_FROM_FACE_CENTER || m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE;
    const bool edge =
        m_eEmissionType == NI_EMIT_FROM_EDGE_CENTER || m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE;
    // Any type that is neither face nor edge, unknown values from a file included, is treated as
    // emission from vertices.
    if (!face && !edge) {
        const auto vertex = static_cast<unsigned int>(static_cast<float>(count - 1) * UnitRandom());
        return vertexAt(vertex, point.m_kPosition, point.m_kNormal);
    }
    const bool surface = m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE ||
                         m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE;
    // This test comes before the triangle test, so a line mesh emits from its edges even when a
    // face type is set.
    if (NiDynamicCast<const NiLines>(&mesh)) {
        // Lines have only edges: vertex k to vertex k + 1.
        if (count < 2) {
            return false;
        }
        // With 5 vertices there are 4 edges, starting at vertices 0 to 3. The limit of count - 2
        // keeps k + 1 a valid vertex even for a draw of 1.
        const unsigned int k = std::min(
            static_cast<unsigned int>(static_cast<float>(count - 1) * UnitRandom()), count - 2);
        NiPoint3 a, b, na, nb;
        vertexAt(k, a, na);
        vertexAt(k + 1, b, nb);
        EdgePoint(a, b, na, nb, surface, point.m_kPosition, point.m_kNormal);
        return true;
    }
    const auto* triangles = NiDynamicCast<const NiTriBasedGeomData>(data);
    if (!NiDynamicCast<const NiTriBasedGeom>(&mesh) || !triangles ||
        triangles->GetActiveTriangleCount() == 0) {
        return false;
    }
    const unsigned int triangleCount = triangles->GetActiveTriangleCount();
    unsigned int t = PickIndex(triangleCount, UnitRandom());
    std::uint16_t i0 = 0, i1 = 0, i2 = 0;
    // A degenerate triangle (two corners alike) gives way to the next, a few times.
    for (int reads = 0; reads < 6; ++reads) {
        if (!triangles->GetTriangleIndices(static_cast<std::uint16_t>(t), i0, i1, i2)) {
            return false;
        }
        if (i0 != i1 && i1 != i2 && i0 != i2) {
            break;
        }
        // The search wraps to the first triangle after the last. If all six reads find degenerate
        // triangles, the last one read is used.
        t = t + 1 < triangleCount ? t + 1 : 0;
    }
    const unsigned int indices[3] = {i0, i1, i2};
    return TrianglePoint(vertexAt, indices, edge, surface, point.m_kPosition, point.m_kNormal);
}

// Picks a point as PickUnskinned does, but on one randomly chosen partition and with the vertices
// moved by their bones. The point is in mesh space, so the caller can place it with the mesh's
// world transform in both cases.
bool NiPSysMeshEmitter::PickSkinned(const NiGeometry& mesh, const NiSkinPartition& partitions,
                                    SurfacePoint& point) const {
    const auto* skin = NiDynamicCast<const NiSkinInstance>(mesh.GetSkinInstance());
    const NiGeometryData* data = mesh.GetModelData();
    if (!skin || !data || !data->GetVertices() || partitions.GetPartitionCount() == 0) {
        return false;
    }
    // The partition is drawn first and everything below stays inside it, because its indices count
    // its own vertices and not those of the mesh.
    const NiSkinPartition::Partition& partition =
        partitions.GetPartition(PickIndex(partitions.GetPartitionCount(), UnitRandom()));
    const NiPoint3* normals = data->GetNormals();
    point.m_bHasNormal = normals != nullptr;
    // A partition vertex deformed by its bones.
    const VertexFn vertexAt = [&](unsigned int j, NiPoint3& p, NiPoint3& n) {
        if (j >= partition.m_usVertices || !partition.m_pusVertexMap || !partition.m_pfWeights ||
            !partition.m_pusBones) {
            return false;
        }
        // The map leads from the partition's vertex number to the mesh's, under which positions
        // and normals are stored.
        const unsigned int vertex = partition.m_pusVertexMap[j];
        if (vertex >= data->GetVertexCount()) {
            return false;
        }
        p = NiPoint3::ZERO;
        n = NiPoint3::ZERO;
        // The unit vector only stands in for a missing normal so that the arithmetic can go on;
        // m_bHasNormal is false in that case.
        const NiPoint3 normal = normals ? normals[vertex] : NiPoint3::UNIT_X;
        for (unsigned int k = 0; k < partition.m_usBonesPerVertex; ++k) {
            // Weights and palette entries lie in one row per vertex: with 4 bones per vertex, bone
            // 1 of vertex 2 is entry 9.
            const unsigned int weight = j * partition.m_usBonesPerVertex + k;
            // A bone is found in two steps: the palette gives a position in the partition's bone
            // list, and that list gives the bone number in the skin. Without a palette, influence
            // k uses entry k of the list.
            const unsigned int palette =
                partition.m_pucBonePalette ? partition.m_pucBonePalette[weight] : k;
            NiTransform bone;
            // A bone outside the list or without a transform adds nothing to the sums.
            if (palette >= partition.m_usBones ||
                !skin->GetBoneTransform(partition.m_pusBones[palette], bone)) {
                continue;
            }
            const float w = partition.m_pfWeights[weight];
            p += (bone * data->GetVertices()[vertex]) * w;
            // Normals are directions, so they take the bone's rotation but not its translation.
            n += (bone.m_kRotate * normal) * w;
        }
        // A weighted sum of unit vectors is in general shorter than 1, so the length has to be
        // restored.
        n.Normalize();
        return true;
    };
    const bool face =
        m_eEmissionType == NI_EMIT_FROM_FACE_CENTER || m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE;
    const bool edge =
        m_eEmissionType == NI_EMIT_FROM_EDGE_CENTER || m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE;
    // A partition without triangles still emits from its vertices, even when a face or edge type
    // is set.
    if ((!face && !edge) || partition.m_usTriangles == 0 || !partition.m_pusTriList) {
        if (partition.m_usVertices == 0) {
            return false;
        }
        const auto j = static_cast<unsigned int>(static_cast<float>(partition.m_usVertices - 1) *
                                                 UnitRandom());
        return vertexAt(j, point.m_kPosition, point.m_kNormal);
    }
    const unsigned int t = PickIndex(partition.m_usTriangles, UnitRandom());
    // Listed triangles, or three consecutive indices of the strips.
    const unsigned int first = partition.m_usStrips == 0 ? 3 * t : t;
    // For t = 5 a triangle list uses entries 15 to 17, while strips use entries 5 to 7. The check
    // keeps the third entry inside the index list.
    if (first + 2 >= partition.GetIndexCount()) {
        return false;
    }
    const unsigned int indices[3] = {partition.m_pusTriList[first],
                                     partition.m_pusTriList[first + 1],
                                     partition.m_pusTriList[first + 2]};
    const bool surface = m_eEmissionType == NI_EMIT_FROM_FACE_SURFACE ||
                         m_eEmissionType == NI_EMIT_FROM_EDGE_SURFACE;
    return TrianglePoint(vertexAt, indices, edge, surface, point.m_kPosition, point.m_kNormal);
}

// Sends skinned and rigid meshes to their own picking method. The slot has to be filled, which the
// caller tests first. A skinned mesh without a usable partition yields no point; it does not fall
// back to the undeformed surface.
bool NiPSysMeshEmitter::PickPoint(unsigned int meshIndex, SurfacePoint& point) {
    const NiGeometry& mesh = *m_kMeshes[meshIndex];
    if (mesh.GetSkinInstance()) {
        const NiSkinPartition* partitions = PartitionOf(meshIndex);
        return partitions && PickSkinned(mesh, *partitions, point);
    }
    return PickUnskinned(mesh, point);
}

// Sets the position of a new particle and adjusts the velocity already in the record. The steps
// are: pick a mesh, pick a point on it, move the point into the particle system's space, then set
// the velocity by the chosen type.
void NiPSysMeshEmitter::ComputeInitialPositionAndVelocity(NiPoint3& position,
                                                          ParticleRecord& record) {
    SurfacePoint point;
    bool found = false;
    unsigned int meshIndex = 0;
    if (!m_kMeshes.empty()) {
        meshIndex = PickIndex(static_cast<unsigned int>(m_kMeshes.size()), UnitRandom());
        // The null test has to stand before PickPoint, which dereferences the slot. An empty slot
        // or a failed pick is not retried with another mesh.
        found = m_kMeshes[meshIndex] && PickPoint(meshIndex, point);
    }
    if (!found) {
        // Nothing to emit from: the particle starts at the system's origin with the
        // emitter's own direction.
        position = NiPoint3::ZERO;
        return;
    }
    // The normal replaces the direction while the speed already drawn is kept. This happens in
    // mesh space; the rotation follows in the switch below.
    if (m_eInitVelocityType == NI_VELOCITY_USE_NORMALS && point.m_bHasNormal) {
        record.m_kVelocity = point.m_kNormal * record.m_kVelocity.Length();
    }
    // The frame takes mesh space to world space and then, through the inverse of the system's
    // transform, into the system's space. Without a system it stops at world space.
    NiTransform frame = m_kMeshes[meshIndex]->GetWorldTransform();
    if (const NiParticleSystem* system = GetSystem()) {
        NiTransform inverse;
        system->GetWorldTransform().Invert(inverse);
        frame = inverse * frame;
    }
    position = frame * point.m_kPosition;
    switch (m_eInitVelocityType) {
    case NI_VELOCITY_USE_NORMALS:
        // A mesh without normals comes here too; its original velocity is then rotated with the
        // mesh.
        record.m_kVelocity = frame.m_kRotate * record.m_kVelocity;
        break;
    case NI_VELOCITY_USE_RANDOM: {
        // Each component is mapped from 0..1 to -1..1, so a draw of 0.25 becomes -0.5. Named
        // values keep the draws in a fixed order.
        const float x = UnitRandom() * 2.0f - 1.0f;
        const float y = UnitRandom() * 2.0f - 1.0f;
        const float z = UnitRandom() * 2.0f - 1.0f;
        NiPoint3 direction(x, y, z);
        direction.Normalize();
        // The speed is drawn anew, so the velocity that was in the record has no influence on the
        // result.
        record.m_kVelocity = direction * DrawSpeed();
        break;
    }
    case NI_VELOCITY_USE_DIRECTION: {
        // The emission axis is given in mesh space and turns with the mesh. Normalizing leaves the
        // size of the velocity to DrawSpeed.
        NiPoint3 direction = frame.m_kRotate * m_kEmissionAxis;
        direction.Normalize();
        record.m_kVelocity = direction * DrawSpeed();
        break;
    }
    // An unknown type keeps the velocity as it came in.
    default:
        break;
    }
}

void NiPSysMeshEmitter::ReleaseRendererData(NiRenderer* renderer) {
    for (const NiPointer<NiGeometry>& mesh : m_kMeshes) {
        // Slots can be empty after a failed link or when a null mesh was added.
        if (mesh) {
            mesh->ReleaseRendererData(renderer);
        }
    }
}

// --- cloning ------------------------------------------------------------------------------

NiObject* NiPSysMeshEmitter::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysMeshEmitter;
    CopyFieldsInto(clone, context);
    // Only room is reserved here. FinishClone fills the list, because the clones of the meshes are
    // looked up in the map at that point.
    clone->m_kMeshes.reserve(m_kMeshes.size());
    clone->m_eInitVelocityType = m_eInitVelocityType;
    clone->m_eEmissionType = m_eEmissionType;
    clone->m_kEmissionAxis = m_kEmissionAxis;
    return clone;
}

// Runs on the source and fills the mesh list of its clone. Going through AddGeometryEmitter also
// creates the skin data entries and sets the keep flag.
void NiPSysMeshEmitter::FinishClone(NiCloneContext& context) {
    NiPSysEmitter::FinishClone(context);
    auto* clone = static_cast<NiPSysMeshEmitter*>(FindClone(context));
    if (!clone) {
        return;
    }
    for (const NiPointer<NiGeometry>& mesh : m_kMeshes) {
        NiObject* meshClone = nullptr;
        if (mesh && context.m_kCloneMap.Lookup(mesh, meshClone) && meshClone) {
            clone->AddGeometryEmitter(static_cast<NiGeometry*>(meshClone));
        } else {
            // A mesh that was not cloned is shared between both emitters.
            clone->AddGeometryEmitter(mesh);
        }
    }
}

// --- stream ---------------------------------------------------------------------------------

bool NiPSysMeshEmitter::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The list of link IDs comes before the plain values, as in SaveBinary; the meshes themselves
    // arrive in ResolveLinks.
    return NiPSysEmitter::LoadBinary(stream) && stream.ReadLinkIdList() &&
           in.ReadUInt32(m_eInitVelocityType) && in.ReadUInt32(m_eEmissionType) &&
           m_kEmissionAxis.LoadBinary(in);
}

void NiPSysMeshEmitter::ResolveLinks(NiStream& stream) {
    // The base class takes its links first, because links are handed out in sequence.
    NiPSysEmitter::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    // Both lists get their full size up front, so AddGeometryEmitter fills the empty slots and
    // does not append.
    m_kMeshes.assign(count, nullptr);
    m_kSkinnedData.assign(count, nullptr);
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* mesh = NiDynamicCast<NiGeometry>(linked);
        // A linked object of the wrong type marks the stream as damaged and is dropped, while the
        // loop goes on, so the remaining links are still taken in order. A null link is no damage.
        if (linked && !mesh) {
            stream.MarkDamaged("mesh emitter links a mesh of another kind");
        } else if (mesh) {
            AddGeometryEmitter(mesh);
        }
    }
}

void NiPSysMeshEmitter::AfterResolveLinks(NiStream& stream) {
    NiPSysEmitter::AfterResolveLinks(stream);
    for (std::size_t i = 0; i < m_kMeshes.size(); ++i) {
        // Particles are no surface; a particle system as a mesh could also hold this
        // emitter that holds it.
        if (m_kMeshes[i] && NiDynamicCast<NiParticles>(m_kMeshes[i].Get())) {
            stream.MarkDamaged("mesh emitter links particles as a mesh");
            // The slot is emptied, not erased, so that later meshes keep the same index as their
            // skin data.
            m_kMeshes[i] = nullptr;
            if (i < m_kSkinnedData.size()) {
                m_kSkinnedData[i] = nullptr;
            }
        }
    }
}

bool NiPSysMeshEmitter::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    // The count goes ahead of the links so that the reader knows how many to expect. Empty slots
    // are counted and saved as well.
    if (!NiPSysEmitter::SaveBinary(stream) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(m_kMeshes.size()))) {
        return false;
    }
    for (const NiPointer<NiGeometry>& mesh : m_kMeshes) {
        if (!stream.SaveLinkID(mesh)) {
            return false;
        }
    }
    return out.WriteUInt32(m_eInitVelocityType) && out.WriteUInt32(m_eEmissionType) &&
           m_kEmissionAxis.SaveBinary(out);
}

bool NiPSysMeshEmitter::EqualsObject(const NiObject* other) const {
    if (!NiPSysEmitter::EqualsObject(other)) {
        return false;
    }
    // The cast needs the base comparison above to have refused null and other classes.
    const auto* emitter = static_cast<const NiPSysMeshEmitter*>(other);
    if (m_kMeshes.size() != emitter->m_kMeshes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kMeshes.size(); ++i) {
        const NiGeometry* mine = m_kMeshes[i];
        const NiGeometry* theirs = emitter->m_kMeshes[i];
        // If either side is null, the slots match only when both are; otherwise the meshes are
        // compared by content, not by address. The order of the slots matters.
        if (!mine || !theirs ? mine != theirs : !mine->EqualsObject(theirs)) {
            return false;
        }
    }
    // The cached partitions are not compared, since they are derived from the meshes.
    return m_eInitVelocityType == emitter->m_eInitVelocityType &&
           m_eEmissionType == emitter->m_eEmissionType &&
           m_kEmissionAxis == emitter->m_kEmissionAxis;
}

void NiPSysMeshEmitter::GetDebugStrings(NiDebugStringArray& strings) const {
    static const char* const kVelocityTypes[] = {
        "NI_VELOCITY_USE_NORMALS", "NI_VELOCITY_USE_RANDOM", "NI_VELOCITY_USE_DIRECTION"};
    static const char* const kEmissionTypes[] = {
        "NI_EMIT_FROM_VERTICES", "NI_EMIT_FROM_FACE_CENTER", "NI_EMIT_FROM_EDGE_CENTER",
        "NI_EMIT_FROM_FACE_SURFACE", "NI_EMIT_FROM_EDGE_SURFACE"};
    NiPSysEmitter::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysMeshEmitter"));
    for (const NiPointer<NiGeometry>& mesh : m_kMeshes) {
        strings.push_back(NiMakeDebugString("Emitter Object", mesh ? mesh->GetName() : nullptr));
    }
    const auto typeName = [](std::uint32_t value, const char* const* names, std::uint32_t count) {
        // The types come unchecked from a file, so the value is tested before it is used as an
        // index. The counts passed below have to match the sizes of the name tables.
        return value < count ? names[value] : "UNKNOWN!!!";
    };
    strings.push_back(
        NiMakeDebugString("m_eInitVelocityType", typeName(m_eInitVelocityType, kVelocityTypes, 3)));
    strings.push_back(
        NiMakeDebugString("m_eEmissionType", typeName(m_eEmissionType, kEmissionTypes, 5)));
    strings.push_back(m_kEmissionAxis.GetDebugString("m_kEmissionAxis"));
}
