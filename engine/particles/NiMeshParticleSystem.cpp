/*
 * Keeps a mesh node that hangs outside the scene graph in step with the particle system that owns
 * it. Most overrides run the base step and then repeat it on the node found by GetMeshNode, so a
 * system without such a node falls back on the base result. The update pass fixes the order:
 * ordinary controllers, world transform, particle update, then bound.
 */
#include "engine/particles/NiMeshParticleSystem.h"

#include "engine/core/NiNode.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiPSysUpdateCtlr.h"

#include <cmath>

NiImplementRTTI(NiMeshParticleSystem, NiParticleSystem);

NiMeshParticleSystem::NiMeshParticleSystem(NiMeshPSysData* data, bool worldSpace)
    : NiParticleSystem(data, worldSpace) {}

NiObject* NiMeshParticleSystem::CreateObject() {
    return new NiMeshParticleSystem;
}

// Data of another kind has no mesh node and gives null, which callers take as nothing to forward.
NiNode* NiMeshParticleSystem::GetMeshNode() const {
    const auto* data = NiDynamicCast<const NiMeshPSysData>(GetModelData());
    return data ? data->GetParticleMeshes() : nullptr;
}

void NiMeshParticleSystem::SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) {
    NiParticleSystem::SetPartialUpdateFlags(selective, transforms, rigid);
    if (NiNode* node = GetMeshNode()) {
        // The node reports into locals, so its answers do not reach the caller's flags.
        bool nodeSelective = false;
        bool nodeRigid = false;
        node->SetPartialUpdateFlags(nodeSelective, transforms, nodeRigid);
        // Clears whatever selective and rigid bits the call above left on the node.
        node->SetFlags(static_cast<std::uint16_t>(node->GetFlags() & ~SELECTIVE_RIGID_MASK));
    }
    // Overrides the base answer: the system never reports itself as rigid, since its meshes move
    // with the particles.
    rigid = false;
}

void NiMeshParticleSystem::UpdateDownPass(float time, bool runControllers) {
    NiTimeController* updater = nullptr;
    if (runControllers) {
        for (const NiPropertyPtr& property : m_kPropertyList) {
            if (property && property->GetControllers()) {
                property->Update(time);
            }
        }
        for (NiTimeController* controller = GetControllers(); controller;
             controller = controller->GetNext()) {
            // The system update waits for this frame's world transform.
            if (NiDynamicCast<NiPSysUpdateCtlr>(controller)) {
                updater = controller;
            } else {
                controller->Update(time);
            }
        }
    }
    // Must come before the held-back updater, which places meshes using this transform, and before
    // the bound, which is read from the node after those meshes have moved.
    ComputeWorldTransform();
    if (updater) {
        updater->Update(time);
    }
    ComputeWorldBound();
}

void NiMeshParticleSystem::ComputeWorldTransform() {
    NiParticleSystem::ComputeWorldTransform();
    if (NiNode* node = GetMeshNode()) {
        node->SetRotate(m_kWorld.m_kRotate);
        node->SetTranslate(m_kWorld.m_kTranslate);
        // The node takes the size of the scale without its sign: a world scale of -2 becomes 2.
        node->SetScale(std::fabs(m_kWorld.m_fScale));
        node->ComputeWorldTransform();
    }
}

void NiMeshParticleSystem::ComputeWorldBound() {
    NiParticleSystem::ComputeWorldBound();
    if (NiNode* node = GetMeshNode()) {
        // Replaces the bound the base call computed, so culling follows the meshes themselves.
        m_kWorldBound = node->GetWorldBound();
    }
}

void NiMeshParticleSystem::PropagatePropertiesDown(NiPropertyState* state) {
    NiParticleSystem::PropagatePropertiesDown(state);
    if (NiNode* node = GetMeshNode()) {
        // Passes on the system's own state rather than the incoming one, so the base call has to
        // run first.
        node->PropagatePropertiesDown(m_spPropertyState);
    }
}

void NiMeshParticleSystem::PropagateEffectsDown(NiDynamicEffectState* state) {
    NiParticleSystem::PropagateEffectsDown(state);
    if (NiNode* node = GetMeshNode()) {
        node->PropagateEffectsDown(m_spEffectState);
    }
}

void NiMeshParticleSystem::OnVisible(NiCullingProcess& culler) {
    // The meshes are drawn as scene objects; the system itself draws nothing.
    if (NiNode* node = GetMeshNode()) {
        node->OnVisible(culler);
    }
}

void NiMeshParticleSystem::ReleaseRendererData(NiRenderer* renderer) {
    NiParticleSystem::ReleaseRendererData(renderer);
    if (NiNode* node = GetMeshNode()) {
        node->ReleaseRendererData(renderer);
    }
    // Modifiers are called without a null check, so the list must hold no empty entries.
    for (const NiPSysModifierPtr& modifier : m_kModifierList) {
        modifier->ReleaseRendererData(renderer);
    }
}

NiObject* NiMeshParticleSystem::MakeClone(NiCloneContext& context) {
    auto* clone = new NiMeshParticleSystem;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiMeshParticleSystem::GetDebugStrings(NiDebugStringArray& strings) const {
    NiParticleSystem::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMeshParticleSystem"));
}
