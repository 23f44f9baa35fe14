#pragma once
// A particle system whose particles are drawn as small scene subtrees (meshes) held by
// its data's mesh node (NiMeshPSysData) instead of point sprites. The system hands the
// node its world transform, properties and effects, and lets the node be culled and
// drawn as ordinary scene objects. Its update holds the update controller back until the
// world transform is known, so the meshes are placed in this frame's transform.

#include "engine/particles/NiParticleSystem.h"

class NiMeshPSysData;
class NiNode;

class NiMeshParticleSystem : public NiParticleSystem {
    NiDeclareRTTI;

public:
    NiMeshParticleSystem() = default;
    NiMeshParticleSystem(NiMeshPSysData* data, bool worldSpace);

    static NiObject* CreateObject();

    // The data's mesh node, or null.
    NiNode* GetMeshNode() const;

    void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) override;
    void UpdateDownPass(float time, bool runControllers) override;
    void PropagatePropertiesDown(NiPropertyState* state) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    void ComputeWorldTransform() override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ReleaseRendererData(NiRenderer* renderer) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiMeshParticleSystem);
