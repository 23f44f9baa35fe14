/*
 * Shows particles as scene objects: child i of a container node stands for particle i. The data
 * class keeps the children in step as particles die and copies position, rotation and size into
 * their transforms. The container may have no parent, so the geometry class drives it by hand,
 * forwarding world transform, properties, effects, culling and renderer release. On each transform
 * update the meshes are placed first, then the container, and then its subtree is updated.
 */
#include "engine/geometry/NiParticleMeshes.h"

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiStream.h"

#include <cmath>
#include <utility>

NiImplementRTTI(NiParticleMeshesData, NiParticlesData);
NiImplementRTTI(NiParticleMeshes, NiParticles);

NiParticleMeshesData::NiParticleMeshesData() : m_spParticleMeshes(new NiNode) {
    m_bLegacyRotations = true;
}

NiParticleMeshesData::~NiParticleMeshesData() = default;

NiObject* NiParticleMeshesData::CreateObject() {
    return new NiParticleMeshesData;
}

// Detaches the meshes of particles that are going: from 5 active down to 3, children 3 and 4
// leave. This needs the old m_usActive, so it comes before the base call; raising the count
// detaches nothing.
void NiParticleMeshesData::SetActiveVertexCount(std::uint16_t count) {
    if (m_spParticleMeshes) {
        for (std::uint32_t i = count; i < m_usActive && i < m_spParticleMeshes->GetArrayCount();
             ++i) {
            m_spParticleMeshes->DetachChildAt(i);
        }
    }
    NiParticlesData::SetActiveVertexCount(count);
}

void NiParticleMeshesData::RemoveParticle(std::uint16_t particle) {
    if (particle >= m_usActive) {
        return;
    }
    // The last mesh fills the gap: with 5 active, removing particle 1 moves child 4 into slot 1.
    // The smart pointer keeps the mesh alive while it is in no slot, and the base call comes last
    // because the index is taken from the old count.
    const std::uint16_t last = static_cast<std::uint16_t>(m_usActive - 1);
    if (m_spParticleMeshes && last < m_spParticleMeshes->GetArrayCount()) {
        NiAVObjectPtr moved = m_spParticleMeshes->DetachChildAt(last);
        if (particle != last) {
            m_spParticleMeshes->SetAt(particle, moved);
        }
    }
    NiParticlesData::RemoveParticle(particle);
}

void NiParticleMeshesData::UpdateMeshes() {
    if (!m_spParticleMeshes) {
        return;
    }
    // Particles without a child slot are left out, and empty slots are skipped below.
    const std::uint32_t count =
        std::min<std::uint32_t>(m_usActive, m_spParticleMeshes->GetArrayCount());
    for (std::uint32_t i = 0; i < count && i < m_usVertices; ++i) {
        NiAVObject* mesh = m_spParticleMeshes->GetAt(i);
        if (!mesh) {
            continue;
        }
        if (m_pkVertex) {
            mesh->SetTranslate(m_pkVertex[i]);
        }
        if (m_pkRotations) {
            NiMatrix3 rotation;
            m_pkRotations[i].ToRotation(rotation);
            mesh->SetRotate(rotation);
        }
        // A missing size or radius array counts as 1. The absolute value keeps the scale from
        // going negative: size 2 and radius -0.5 give 1.
        const float size = m_pfSizes ? m_pfSizes[i] : 1.0f;
        const float radius = m_pfRadii ? m_pfRadii[i] : 1.0f;
        mesh->SetScale(std::fabs(size * radius));
    }
}

bool NiParticleMeshesData::LoadBinary(NiStream& stream) {
    return NiParticlesData::LoadBinary(stream) && stream.ReadLinkId();
}

// Only sets the linked node aside. Its parent and children may not be linked yet, so
// AfterResolveLinks decides whether it can serve as the container.
void NiParticleMeshesData::ResolveLinks(NiStream& stream) {
    NiParticlesData::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* node = NiDynamicCast<NiNode>(linked);
    if (linked && !node) {
        stream.MarkDamaged("mesh particles link a node that cannot hold their meshes");
    }
    m_spParticleMeshes = nullptr;
    m_pkLinkedMeshes = node;
}

namespace {

// Searches the object and everything below it. A container holding the very particles that own it
// would be updated through itself without end.
bool HoldsMeshParticles(const NiAVObject* object) {
    if (NiDynamicCast<const NiParticleMeshes>(object)) {
        return true;
    }
    if (const auto* node = NiDynamicCast<const NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (node->GetAt(i) && HoldsMeshParticles(node->GetAt(i))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void NiParticleMeshesData::AfterResolveLinks(NiStream& stream) {
    NiParticlesData::AfterResolveLinks(stream);
    NiNode* node = std::exchange(m_pkLinkedMeshes, nullptr);
    // A node with a parent already belongs to a scene tree, where ComputeWorldTransform would
    // overwrite its local transform. A refused node leaves the data without a container, which the
    // other methods allow for.
    if (node && (node->GetParent() || HoldsMeshParticles(node))) {
        stream.MarkDamaged("mesh particles link a node that cannot hold their meshes");
        node = nullptr;
    }
    m_spParticleMeshes = node;
}

bool NiParticleMeshesData::RegisterForSaving(NiStream& stream) {
    if (!NiParticlesData::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spParticleMeshes) {
        m_spParticleMeshes->RegisterForSaving(stream);
    }
    return true;
}

bool NiParticleMeshesData::SaveBinary(NiStream& stream) {
    return NiParticlesData::SaveBinary(stream) && stream.SaveLinkID(m_spParticleMeshes);
}

bool NiParticleMeshesData::EqualsObject(const NiObject* other) const {
    if (!NiParticlesData::EqualsObject(other)) {
        return false;
    }
    const NiObject* mine = m_spParticleMeshes;
    const NiObject* theirs = static_cast<const NiParticleMeshesData*>(other)->m_spParticleMeshes;
    // Two missing containers are equal and one missing is a difference; otherwise the containers
    // compare themselves.
    return (mine == nullptr) == (theirs == nullptr) && (!mine || mine->EqualsObject(theirs));
}

void NiParticleMeshesData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiParticlesData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiParticleMeshesData"));
}

// --- mesh particles -----------------------------------------------------------------

NiObject* NiParticleMeshes::CreateObject() {
    return new NiParticleMeshes;
}

// Ignores the caller's second argument and passes true to both the base and the container. The
// container's own results are discarded and its selective and rigid flags cleared, while rigid is
// reported false because the meshes move with the particles.
void NiParticleMeshes::SetPartialUpdateFlags(bool& selective, bool, bool& rigid) {
    NiParticles::SetPartialUpdateFlags(selective, true, rigid);
    if (NiParticleMeshesData* data = GetMeshData(); data && data->GetContainerNode()) {
        bool nodeSelective = false;
        bool nodeRigid = false;
        NiNode* node = data->GetContainerNode();
        node->SetPartialUpdateFlags(nodeSelective, true, nodeRigid);
        node->SetFlags(static_cast<std::uint16_t>(node->GetFlags() & ~SELECTIVE_RIGID_MASK));
    }
    rigid = false;
}

void NiParticleMeshes::UpdateDownPass(float time, bool runControllers) {
    // ComputeWorldTransform takes no time, so the update passes store it here before calling the
    // base.
    m_fLastTime = time;
    m_bUpdateControllers = runControllers;
    NiParticles::UpdateDownPass(time, runControllers);
}

void NiParticleMeshes::UpdateSelectedPass(float time) {
    m_fLastTime = time;
    NiParticles::UpdateSelectedPass(time);
}

// Runs the base's selected pass in place of its rigid one, in keeping with rigid being reported as
// false.
void NiParticleMeshes::UpdateRigidPass(float time) {
    m_fLastTime = time;
    NiParticles::UpdateSelectedPass(time);
}

// The base goes first, as the container copies the resulting world transform. Having no parent,
// the container's local transform serves as its world transform. UpdateMeshes must precede
// UpdateDownPass, which carries the new child transforms down; controllers are not run on this
// path.
void NiParticleMeshes::ComputeWorldTransform() {
    NiParticles::ComputeWorldTransform();
    NiParticleMeshesData* data = GetMeshData();
    NiNode* node = data ? data->GetContainerNode() : nullptr;
    if (!node) {
        return;
    }
    data->UpdateMeshes();
    node->SetRotate(m_kWorld.m_kRotate);
    node->SetTranslate(m_kWorld.m_kTranslate);
    node->SetScale(std::fabs(m_kWorld.m_fScale));
    node->UpdateDownPass(m_fLastTime, false);
    // Meshes exchanged since the last update still need the property and effect states, so both
    // are sent down again before the mark is cleared.
    if (data->GetMeshesChanged()) {
        UpdateProperties();
        UpdateEffects();
        data->SetMeshesChanged(false);
    }
}

// Passes on the state this object holds after the base call, not the parent's, so its own
// properties reach the meshes.
void NiParticleMeshes::PropagatePropertiesDown(NiPropertyState* state) {
    NiParticles::PropagatePropertiesDown(state);
    if (NiParticleMeshesData* data = GetMeshData(); data && data->GetContainerNode()) {
        data->GetContainerNode()->PropagatePropertiesDown(m_spPropertyState);
    }
}

void NiParticleMeshes::PropagateEffectsDown(NiDynamicEffectState* state) {
    NiParticles::PropagateEffectsDown(state);
    if (NiParticleMeshesData* data = GetMeshData(); data && data->GetContainerNode()) {
        data->GetContainerNode()->PropagateEffectsDown(m_spEffectState);
    }
}

// Does not call the base: only the container's meshes go through culling, and the particles are
// not submitted as geometry themselves.
void NiParticleMeshes::OnVisible(NiCullingProcess& culler) {
    if (NiParticleMeshesData* data = GetMeshData(); data && data->GetContainerNode()) {
        data->GetContainerNode()->Cull(culler);
    }
}

void NiParticleMeshes::ReleaseRendererData(NiRenderer* renderer) {
    NiParticles::ReleaseRendererData(renderer);
    if (NiParticleMeshesData* data = GetMeshData(); data && data->GetContainerNode()) {
        data->GetContainerNode()->ReleaseRendererData(renderer);
    }
}

NiObject* NiParticleMeshes::MakeClone(NiCloneContext& context) {
    auto* clone = new NiParticleMeshes;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiParticleMeshes::GetDebugStrings(NiDebugStringArray& strings) const {
    NiParticles::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiParticleMeshes"));
}
