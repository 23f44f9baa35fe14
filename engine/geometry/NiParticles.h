#pragma once
// Particle sets: positions, radii, sizes and optional rotations of the particles in use.
// The particle systems fill them every frame; the data is VOLATILE from construction.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiQuaternion.h"

#include <cstdint>

class NiNode;

class NiParticlesData : public NiGeometryData {
    NiDeclareRTTI;

public:
    NiParticlesData();
    ~NiParticlesData() override;

    static NiObject* CreateObject();
    // For the older rotating-particle records, which keep rotations in their own form.
    static NiObject* CreateRotatingObject();

    std::uint16_t GetActiveVertexCount() const override { return m_usActive; }
    // Held to the vertex count.
    void SetActiveVertexCount(std::uint16_t count) override;
    // Swap-removes particle i: the last active particle moves into its slot.
    virtual void RemoveParticle(std::uint16_t particle);
    // The node holding the particles' meshes, for data whose particles draw meshes; null
    // for point particles.
    virtual NiNode* GetParticleMeshNode() const { return nullptr; }

    // Missing arrays mean radius 1, size 1 and no rotation for every particle.
    float* GetRadii() const { return m_pfRadii; }
    float* GetSizes() const { return m_pfSizes; }
    NiQuaternion* GetRotations() const { return m_pkRotations; }
    float* GetRotationAngles() const { return m_pfRotationAngles; }
    NiPoint3* GetRotationAxes() const { return m_pkRotationAxes; }
    // Each frees the old array and takes the new one (vertex-count entries).
    void ReplaceRadii(float* radii);
    void ReplaceSizes(float* sizes);
    void ReplaceRotations(NiQuaternion* rotations);
    void ReplaceRotationAngles(float* angles);
    void ReplaceRotationAxes(NiPoint3* axes);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // Whether rotations read from files up to 10.0.1.0 outside the old rotating form are
    // kept (only mesh particles keep them).
    virtual bool KeepsOldRotations() const { return false; }

    bool m_bLegacyRotations = false;
    float* m_pfRadii = nullptr;
    std::uint16_t m_usActive = 0;
    float* m_pfSizes = nullptr;
    NiQuaternion* m_pkRotations = nullptr;
    float* m_pfRotationAngles = nullptr;
    NiPoint3* m_pkRotationAxes = nullptr;
};

NiSmartPointer(NiParticlesData);

class NiParticles : public NiGeometry {
    NiDeclareRTTI;

public:
    NiParticles() = default;
    explicit NiParticles(NiParticlesData* data) : NiGeometry(data) {}

    static NiObject* CreateObject();

    NiParticlesData* GetParticleData() const {
        return static_cast<NiParticlesData*>(GetModelData());
    }
    void RenderImmediate(NiRenderer* renderer) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    // Always VOLATILE.
    void SetDefaultConsistency(bool forceHardwareSkinning) override;
    bool AcceptsModelData(const NiGeometryData* data) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiParticles);
