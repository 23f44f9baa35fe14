#pragma once
// Mesh particles: each particle draws a small scene object, child i of the data's mesh
// node, placed at the particle's position, turned by its rotation and scaled by its size
// and radius. The meshes are culled and drawn as scene objects.

#include "engine/core/NiNode.h"
#include "engine/geometry/NiParticles.h"

class NiParticleMeshesData : public NiParticlesData {
    NiDeclareRTTI;

public:
    NiParticleMeshesData();
    ~NiParticleMeshesData() override;

    static NiObject* CreateObject();

    NiNode* GetContainerNode() const { return m_spParticleMeshes; }
    NiNode* GetParticleMeshNode() const override { return m_spParticleMeshes; }
    // The particle code attaches meshes and sets the flag; the next world-transform pass
    // rebuilds the render states below the node and clears it.
    bool GetMeshesChanged() const { return m_bMeshesChanged; }
    void SetMeshesChanged(bool changed) { m_bMeshesChanged = changed; }

    // Detaches the meshes of particles from `count` up to the old active count.
    void SetActiveVertexCount(std::uint16_t count) override;
    // The mesh of the last active particle moves to the removed particle's slot.
    void RemoveParticle(std::uint16_t particle) override;
    // Each mesh child takes its particle's position, rotation and |size x radius|.
    void UpdateMeshes();

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    // A mesh node that holds mesh particles itself would own its own owner: refused.
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    bool KeepsOldRotations() const override { return true; }

    NiNodePtr m_spParticleMeshes;
    // The node a file links, held only once every link is known to be sound: a load that
    // fails before then must not leave the data and the node holding each other.
    NiNode* m_pkLinkedMeshes = nullptr;
    bool m_bMeshesChanged = false;
};

NiSmartPointer(NiParticleMeshesData);

class NiParticleMeshes : public NiParticles {
    NiDeclareRTTI;

public:
    NiParticleMeshes() = default;
    explicit NiParticleMeshes(NiParticleMeshesData* data) : NiParticles(data) {}

    static NiObject* CreateObject();

    NiParticleMeshesData* GetMeshData() const {
        return NiDynamicCast<NiParticleMeshesData>(GetModelData());
    }

    void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) override;
    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void PropagatePropertiesDown(NiPropertyState* state) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    void ComputeWorldTransform() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ReleaseRendererData(NiRenderer* renderer) override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fLastTime = 0.0f;
    bool m_bUpdateControllers = true;
};

NiSmartPointer(NiParticleMeshes);
