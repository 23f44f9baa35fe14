// Skin instance: bone transforms, software skinning, the skinned bound.

#include "engine/geometry/NiSkinInstance.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(NiSkinInstance, NiSkinBinding);

namespace {

// Finds entry `index` in an array whose entries lie `stride` bytes apart: entry 3 at stride 32
// starts at byte 96. The index is widened before the multiplication so that the offset is computed
// in std::size_t.
NiPoint3& At(void* base, std::uint32_t index, std::uint32_t stride) {
    return *reinterpret_cast<NiPoint3*>(static_cast<char*>(base) + std::size_t{index} * stride);
}

} // namespace

NiSkinInstance::NiSkinInstance(NiSkinData* skinData, NiAVObject* rootParent,
                               std::vector<NiAVObject*> bones)
    : m_spSkinData(skinData), m_pkRootParent(rootParent), m_kBones(std::move(bones)) {}

// The renderer's per-instance data is released while this object still exists, since the call is
// given its address.
NiSkinInstance::~NiSkinInstance() {
    NiRenderer::ReleaseSkinInstanceData(this);
}

NiObject* NiSkinInstance::CreateObject() {
    return new NiSkinInstance;
}

// The product applies from right to left: model space to bone space at bind time, bone to world as
// posed now, world to root parent, root parent to the mesh's model space. On false `transform` is
// left untouched.
bool NiSkinInstance::GetBoneTransform(std::uint32_t bone, NiTransform& transform) const {
    if (!m_spSkinData || !m_pkRootParent || bone >= m_spSkinData->GetBoneCount() ||
        bone >= m_kBones.size() || !m_kBones[bone]) {
        return false;
    }
    NiTransform rootInverse;
    m_pkRootParent->GetWorldTransform().Invert(rootInverse);
    transform = m_spSkinData->GetRootParentToSkin() * rootInverse *
                m_kBones[bone]->GetWorldTransform() * m_spSkinData->GetBone(bone).m_kSkinToBone;
    return true;
}

void NiSkinInstance::Deform(const NiPoint3* positions, const NiPoint3* normals,
                            std::uint32_t vertexCount, void* positionsOut, void* normalsOut,
                            void* binormalsOut, void* tangentsOut, std::uint32_t stride) const {
    if (!positions || !positionsOut || stride < sizeof(NiPoint3)) {
        return;
    }
    const bool withNormals = normals && normalsOut;
    // Binormals and tangents are written only together, and only along with normals.
    const bool withFrames = withNormals && binormalsOut && tangentsOut;
    // The outputs are sums over bones, so they start from zero. Clearing comes first, so an output
    // array must not overlap the inputs. A vertex that no bone weights stays at zero.
    for (std::uint32_t v = 0; v < vertexCount; ++v) {
        At(positionsOut, v, stride) = NiPoint3::ZERO;
        if (withNormals) {
            At(normalsOut, v, stride) = NiPoint3::ZERO;
        }
        if (withFrames) {
            At(binormalsOut, v, stride) = NiPoint3::ZERO;
            At(tangentsOut, v, stride) = NiPoint3::ZERO;
        }
    }
    const std::uint32_t boneCount = m_spSkinData ? m_spSkinData->GetBoneCount() : 0;
    for (std::uint32_t b = 0; b < boneCount; ++b) {
        const NiSkinData::BoneData& bone = m_spSkinData->GetBone(b);
        NiTransform transform;
        // Bones with freed weights or without a scene object add nothing, and the remaining
        // weights are not rescaled to make up for them.
        if (!bone.m_pkBoneVertData || !GetBoneTransform(b, transform)) {
            continue;
        }
        // Scale is folded in once per bone for positions. Directions below use the plain rotation,
        // as only their direction matters.
        const NiMatrix3 scaled = transform.m_kRotate * transform.m_fScale;
        for (std::uint16_t i = 0; i < bone.m_usVerts; ++i) {
            const std::uint32_t v = bone.m_pkBoneVertData[i].m_usVert;
            const float w = bone.m_pkBoneVertData[i].m_fWeight;
            if (v >= vertexCount) {
                continue;
            }
            At(positionsOut, v, stride) += (scaled * positions[v] + transform.m_kTranslate) * w;
            if (withNormals) {
                At(normalsOut, v, stride) += (transform.m_kRotate * normals[v]) * w;
            }
            if (withFrames) {
                // The input holds normals, then binormals, then tangents, each `vertexCount` long.
                // With 100 vertices, vertex 7 has its normal at 7, its binormal at 107 and its
                // tangent at 207.
                At(binormalsOut, v, stride) += (transform.m_kRotate * normals[vertexCount + v]) * w;
                At(tangentsOut, v, stride) +=
                    (transform.m_kRotate * normals[2 * vertexCount + v]) * w;
            }
        }
    }
    // A weighted sum of unit vectors is generally shorter than one, so the length is restored once
    // all bones are in.
    if (withNormals) {
        NiPoint3::NormalizeVectors(normalsOut, vertexCount, stride);
    }
    if (withFrames) {
        NiPoint3::NormalizeVectors(binormalsOut, vertexCount, stride);
        NiPoint3::NormalizeVectors(tangentsOut, vertexCount, stride);
    }
}

// Merges the bone bounds in world space, then brings the result into model space with a single
// transform. `bound` is written only on success; with no bone present the result is false.
bool NiSkinInstance::ComputeSkinBound(NiBound& bound) const {
    if (!m_spSkinData || !m_pkRootParent) {
        return false;
    }
    bool any = false;
    NiBound merged;
    for (std::uint32_t b = 0; b < m_spSkinData->GetBoneCount() && b < m_kBones.size(); ++b) {
        if (!m_kBones[b]) {
            continue;
        }
        NiBound moved;
        moved.SetTransformed(m_spSkinData->GetBone(b).m_kBound, m_kBones[b]->GetWorldTransform());
        // The first bound is copied, not merged, so the default bound in `merged` cannot widen the
        // result.
        if (any) {
            merged.Merge(moved);
        } else {
            merged = moved;
            any = true;
        }
    }
    if (!any) {
        return false;
    }
    NiTransform rootInverse;
    m_pkRootParent->GetWorldTransform().Invert(rootInverse);
    bound.SetTransformed(merged, m_spSkinData->GetRootParentToSkin() * rootInverse);
    return true;
}

void NiSkinInstance::ReleaseRendererData(NiRenderer* renderer) {
    if (!renderer) {
        return;
    }
    renderer->PurgeSkinInstanceRendererData(this);
    if (m_spSkinPartition) {
        renderer->PurgeSkinPartitionRendererData(m_spSkinPartition);
    }
}

namespace {

// Climbs to the object without a parent; null gives null. Two objects are in the same scene when
// their tops are equal.
const NiAVObject* TopOf(const NiAVObject* object) {
    while (object && object->GetParent()) {
        object = object->GetParent();
    }
    return object;
}

} // namespace

bool NiSkinInstance::FitsGeometry(const NiGeometry& geometry) {
    if (!FitsModelData(geometry.GetModelData())) {
        return false;
    }
    const NiAVObject* top = TopOf(&geometry);
    // A missing root or bone passes. One that is detached from the scene is its own top and
    // therefore fails.
    if (m_pkRootParent && TopOf(m_pkRootParent) != top) {
        return false;
    }
    for (const NiAVObject* bone : m_kBones) {
        if (bone && TopOf(bone) != top) {
            return false;
        }
    }
    return true;
}

// The slots are nulled, not removed, so bone indices still match the skin data. GetBoneTransform
// and ComputeSkinBound return false from then on, until a skeleton is set again.
void NiSkinInstance::DropSkeleton() {
    m_pkRootParent = nullptr;
    std::fill(m_kBones.begin(), m_kBones.end(), nullptr);
}

bool NiSkinInstance::FitsModelData(const NiGeometryData* data) const {
    // Without model data there are zero vertices, so a single weight is enough to fail the check.
    const std::uint32_t vertices = data ? data->GetVertexCount() : 0;
    // With no skin data there are no bones for a partition to refer to, so only an absent or empty
    // partition fits.
    if (!m_spSkinData) {
        return !m_spSkinPartition || m_spSkinPartition->GetPartitionCount() == 0;
    }
    const std::uint32_t bones = m_spSkinData->GetBoneCount();
    for (std::uint32_t b = 0; b < bones; ++b) {
        const NiSkinData::BoneData& bone = m_spSkinData->GetBone(b);
        for (std::uint16_t i = 0; bone.m_pkBoneVertData && i < bone.m_usVerts; ++i) {
            if (bone.m_pkBoneVertData[i].m_usVert >= vertices) {
                return false;
            }
        }
    }
    // Both places are checked because a partition from an older file may still be held by the skin
    // data.
    const NiSkinPartition* partitions[] = {m_spSkinPartition, m_spSkinData->GetSkinPartition()};
    for (const NiSkinPartition* partition : partitions) {
        if (partition && !partition->FitsModelData(vertices, bones)) {
            return false;
        }
    }
    return true;
}
