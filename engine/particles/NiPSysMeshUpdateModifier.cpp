/*
 * Keeps one scene object per particle in step with the particle arrays of a NiMeshPSysData.
 * PrepareNewParticle puts a hidden instance into the node child numbered like the particle's slot,
 * and Update later pairs child b with array entry b, so the slot number is what ties the two
 * together. The mesh list is indexed by generation, which is why loading, cloning and saving keep
 * empty entries in their places. Once links are resolved, the list also sets the data's generation
 * count or fills its pools, depending on the file version.
 */
#include "engine/particles/NiPSysMeshUpdateModifier.h"

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTimeController.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysMeshUpdateModifier, NiPSysModifier);

NiPSysMeshUpdateModifier::~NiPSysMeshUpdateModifier() = default;

NiObject* NiPSysMeshUpdateModifier::CreateObject() {
    return new NiPSysMeshUpdateModifier;
}

// Index 3 on an empty list makes four entries, with 0 to 2 null; a null entry gives
// PrepareNewParticle nothing to clone for that generation.
void NiPSysMeshUpdateModifier::SetMeshAt(unsigned int index, NiAVObject* mesh) {
    if (index >= m_kMeshes.size()) {
        m_kMeshes.resize(index + 1);
    }
    m_kMeshes[index] = mesh;
}

void NiPSysMeshUpdateModifier::PrepareNewParticle(NiPSysData* data, std::uint16_t slot) {
    auto* meshData = NiDynamicCast<NiMeshPSysData>(data);
    NiNode* node = meshData ? meshData->GetParticleMeshes() : nullptr;
    if (!node || m_kMeshes.empty() || !data->GetParticleInfo()) {
        return;
    }
    const std::uint16_t generation = data->GetParticleInfo()[slot].m_usGeneration;
    // With three meshes, generation 1 takes entry 1 and generation 5 takes entry 2. The test for
    // an empty list above must come first, since size() - 1 would wrap around at zero.
    const auto index = static_cast<std::uint16_t>(
        generation < m_kMeshes.size() ? generation : m_kMeshes.size() - 1);
    // The pool is asked under the clamped index, so late generations share the last mesh's spares;
    // a clone is made only when the pool gives none.
    NiAVObjectPtr instance = meshData->TakeFromPool(index);
    if (!instance && m_kMeshes[index]) {
        instance = static_cast<NiAVObject*>(m_kMeshes[index]->Clone());
    }
    if (!instance) {
        return;
    }
    // Shown once its particle joins the live range.
    instance->SetAppCulled(true);
    // The clock starts at 0 because Update drives the instance with the particle's age, not with
    // the system's time.
    NiTimeController::StartAnimations(instance, 0.0f);
    node->SetAt(slot, instance);
    // The instance joins the node at birth, so it is handed the system's property and effect state
    // here; with no system it stays attached without them.
    if (NiParticleSystem* system = GetSystem()) {
        instance->PropagatePropertiesDown(system->GetRenderPropertyState());
        instance->PropagateEffectsDown(system->GetEffectState());
    }
}

// The update time is unused: placement comes wholly from the arrays as the earlier modifiers left
// them, which is why this one needs a late order.
void NiPSysMeshUpdateModifier::Update(float, NiPSysData* data) {
    NiNode* node = data->GetParticleMeshNode();
    const ParticleRecord* records = data->GetParticleInfo();
    if (!node || !records || !NiDynamicCast<NiMeshPSysData>(data)) {
        return;
    }
    const NiNode* parent = GetSystem() ? GetSystem()->GetParent() : nullptr;
    const NiMatrix3 parentRotation = parent ? parent->GetWorldRotate() : NiMatrix3::IDENTITY;
    const float* angles = data->GetRotationAngles();
    const NiPoint3* axes = data->GetRotationAxes();
    const NiColorA* colors = data->GetColors();
    const std::uint16_t live = data->GetActiveVertexCount();
    // Both bounds matter: the node may have fewer children than there are live particles, and a
    // slot whose birth produced no instance is null and skipped.
    for (std::uint16_t b = 0; b < live && b < node->GetArrayCount(); ++b) {
        NiAVObject* instance = node->GetAt(b);
        if (!instance) {
            continue;
        }
        instance->SetTranslate(data->GetVertices()[b]);
        NiMatrix3 turn = NiMatrix3::IDENTITY;
        if (angles && axes) {
            turn.MakeRotation(angles[b], axes[b]);
        }
        // The particle's own turn applies first and the rotation of the system's parent after it.
        // Without angles and axes the turn is the identity, leaving the parent's rotation alone.
        instance->SetRotate(parentRotation * turn);
        const float radius = data->GetRadii() ? data->GetRadii()[b] : 1.0f;
        const float size = data->GetSizes() ? data->GetSizes()[b] : 1.0f;
        // The absolute value keeps the scale from going negative: radius 2 and size -0.5 give 1. A
        // missing array counts as 1.
        instance->SetScale(std::fabs(radius * size));

        // The tint goes to the material of the first leaf along the first children.
        NiAVObject* leaf = instance;
        // The walk stops at the first object that is not a node, or at a node without a first
        // child, so leaf is never null when its material is looked up.
        while (auto* inner = NiDynamicCast<NiNode>(leaf)) {
            if (inner->GetArrayCount() == 0 || !inner->GetAt(0)) {
                break;
            }
            leaf = inner->GetAt(0);
        }
        auto* material = static_cast<NiMaterialProperty*>(leaf->GetProperty(NiProperty::MATERIAL));
        if (material && colors) {
            material->SetEmittance(NiColor(colors[b].r, colors[b].g, colors[b].b));
            material->SetAlpha(colors[b].a);
        }
        // This comes last so that the pass sees the translation, rotation, scale and tint set
        // above.
        instance->UpdateDownPass(records[b].m_fAge, true);
    }
}

// Covers the pattern meshes in the list; the instances under the particle node are not visited
// here.
void NiPSysMeshUpdateModifier::ReleaseRendererData(NiRenderer* renderer) {
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        if (mesh) {
            mesh->ReleaseRendererData(renderer);
        }
    }
}

// --- cloning -----------------------------------------------------------------------------

NiObject* NiPSysMeshUpdateModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysMeshUpdateModifier;
    CopyFieldsInto(clone, context);
    clone->m_kMeshes.resize(m_kMeshes.size());
    // Meshes are cloned within the caller's context, so they share its clone map; null entries
    // stay null to keep the generation numbering.
    for (std::size_t i = 0; i < m_kMeshes.size(); ++i) {
        if (m_kMeshes[i]) {
            clone->m_kMeshes[i] = static_cast<NiAVObject*>(m_kMeshes[i]->MakeClone(context));
        }
    }
    return clone;
}

// Runs on the original, and passes the second cloning phase on to each mesh that MakeClone cloned
// in the first.
void NiPSysMeshUpdateModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        if (mesh) {
            mesh->FinishClone(context);
        }
    }
}

// --- stream ------------------------------------------------------------------------------

bool NiPSysMeshUpdateModifier::LoadBinary(NiStream& stream) {
    if (!NiPSysModifier::LoadBinary(stream)) {
        return false;
    }
    // Replaces the order the base class has just read from the file.
    SetOrder(MESH_UPDATE_ORDER);
    return stream.ReadLinkIdList();
}

// The base call must come first: links are taken in the order they were read, and the system's
// link precedes the mesh list.
void NiPSysMeshUpdateModifier::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    m_kMeshes.assign(count, nullptr);
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* mesh = NiDynamicCast<NiAVObject>(linked);
        if (linked && !mesh) {
            stream.MarkDamaged("mesh update modifier links a mesh of another kind");
        }
        // A link of the wrong kind leaves a null entry rather than being dropped, so later meshes
        // keep their generation.
        m_kMeshes[i] = mesh;
    }
}

void NiPSysMeshUpdateModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    for (NiAVObjectPtr& mesh : m_kMeshes) {
        // A mesh is a pattern to copy: one in the scene, or one whose copies would hold
        // mesh particle data again, is refused.
        if (mesh && (mesh->GetParent() || NiMeshPSysData::HoldsMeshParticleData(mesh))) {
            stream.MarkDamaged("mesh update modifier links a mesh it cannot copy");
            mesh = nullptr;
        }
    }
    // Needs the system pointer and its model data, so it waits until links are resolved; other
    // kinds of particle data need no further setup.
    auto* data = GetSystem() ? NiDynamicCast<NiMeshPSysData>(GetSystem()->GetModelData()) : nullptr;
    if (!data) {
        return;
    }
    if (stream.GetFileVersion() <= NiStream::GetVersion(10, 1, 0, 0)) {
        data->SetNumGenerations(GetMeshCount());
    } else if (data->GetFillPoolsOnLoad()) {
        for (std::uint32_t i = 0; i < data->GetNumGenerations() && i < m_kMeshes.size(); ++i) {
            if (m_kMeshes[i]) {
                data->FillPool(i, m_kMeshes[i]);
            }
        }
    }
}

// Meshes are registered before SaveBinary writes their link IDs.
bool NiPSysMeshUpdateModifier::RegisterForSaving(NiStream& stream) {
    if (!NiPSysModifier::RegisterForSaving(stream)) {
        return false;
    }
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        if (mesh) {
            mesh->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiPSysMeshUpdateModifier::SaveBinary(NiStream& stream) {
    if (!NiPSysModifier::SaveBinary(stream) ||
        !stream.GetOutputStream()->WriteUInt32(static_cast<std::uint32_t>(m_kMeshes.size()))) {
        return false;
    }
    // Null meshes are written too, so the number of links matches the count before them, as
    // ResolveLinks expects.
    for (const NiAVObjectPtr& mesh : m_kMeshes) {
        if (!stream.SaveLinkID(mesh)) {
            return false;
        }
    }
    return true;
}

bool NiPSysMeshUpdateModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned down objects of another class.
    const auto& theirs = static_cast<const NiPSysMeshUpdateModifier*>(other)->m_kMeshes;
    if (theirs.size() != m_kMeshes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kMeshes.size(); ++i) {
        // Entries are compared by position: two nulls match, one null does not, and two meshes are
        // compared by content rather than by pointer.
        if (!m_kMeshes[i] || !theirs[i]) {
            if (m_kMeshes[i] || theirs[i]) {
                return false;
            }
        } else if (!m_kMeshes[i]->EqualsObject(theirs[i])) {
            return false;
        }
    }
    return true;
}

void NiPSysMeshUpdateModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysMeshUpdateModifier"));
}
