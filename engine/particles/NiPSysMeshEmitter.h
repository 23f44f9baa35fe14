#pragma once
// An emitter that places new particles on the surface of one of its meshes: at a vertex,
// at the centre of a face or an edge, or at a random point of a face or an edge, moving
// along the surface normal, in a random direction or along a fixed axis. Skinned meshes
// emit from their deformed surface, computed for the chosen vertices from the bones.
// With no usable mesh a particle starts at the system's origin.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiRefObject.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/particles/NiPSysEmitter.h"

#include <cstdint>
#include <vector>

class NiPSysMeshEmitter : public NiPSysEmitter {
    NiDeclareRTTI;

public:
    enum InitVelocityType : std::uint32_t {
        NI_VELOCITY_USE_NORMALS = 0,
        NI_VELOCITY_USE_RANDOM = 1,
        NI_VELOCITY_USE_DIRECTION = 2
    };
    enum EmissionType : std::uint32_t {
        NI_EMIT_FROM_VERTICES = 0,
        NI_EMIT_FROM_FACE_CENTER = 1,
        NI_EMIT_FROM_EDGE_CENTER = 2,
        NI_EMIT_FROM_FACE_SURFACE = 3,
        NI_EMIT_FROM_EDGE_SURFACE = 4
    };

    // The skin partition a skinned mesh is emitted from (the skin's own, or one made for
    // the emitter when the skin has none); none until the mesh is first used.
    class NiSkinnedEmitterData : public NiRefObject {
    public:
        NiSkinPartitionPtr m_spPartition;
    };
    using NiSkinnedEmitterDataPtr = NiPointer<NiSkinnedEmitterData>;

    NiPSysMeshEmitter() = default;
    ~NiPSysMeshEmitter() override;
    static NiObject* CreateObject();

    // Puts the mesh (and a fresh skinned-emitter entry) into the first free slot, and
    // keeps the mesh data's positions, normals and bone data after upload: the emitter
    // reads them at every birth.
    void AddGeometryEmitter(NiGeometry* mesh);
    unsigned int GetGeometryEmitterCount() const {
        return static_cast<unsigned int>(m_kMeshes.size());
    }
    NiGeometry* GetGeometryEmitter(unsigned int index) const {
        return index < m_kMeshes.size() ? m_kMeshes[index].Get() : nullptr;
    }
    std::uint32_t GetInitVelocityType() const { return m_eInitVelocityType; }
    void SetInitVelocityType(std::uint32_t type) { m_eInitVelocityType = type; }
    std::uint32_t GetEmissionType() const { return m_eEmissionType; }
    void SetEmissionType(std::uint32_t type) { m_eEmissionType = type; }
    const NiPoint3& GetEmissionAxis() const { return m_kEmissionAxis; }
    void SetEmissionAxis(const NiPoint3& axis) { m_kEmissionAxis = axis; }

    void ComputeInitialPositionAndVelocity(NiPoint3& position, ParticleRecord& record) override;
    void ReleaseRendererData(NiRenderer* renderer) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    // A point of the mesh (in the mesh's frame) and its normal, when the mesh has normals.
    struct SurfacePoint {
        NiPoint3 m_kPosition;
        NiPoint3 m_kNormal;
        bool m_bHasNormal = false;
    };

    bool PickPoint(unsigned int meshIndex, SurfacePoint& point);
    bool PickUnskinned(const NiGeometry& mesh, SurfacePoint& point) const;
    bool PickSkinned(const NiGeometry& mesh, const NiSkinPartition& partitions,
                     SurfacePoint& point) const;
    // The skin partition of slot `index`, set up on first use; null for an unskinned mesh.
    const NiSkinPartition* PartitionOf(unsigned int index);
    float DrawSpeed() const;

    std::vector<NiPointer<NiGeometry>> m_kMeshes;
    std::vector<NiSkinnedEmitterDataPtr> m_kSkinnedData;
    std::uint32_t m_eInitVelocityType = NI_VELOCITY_USE_NORMALS;
    std::uint32_t m_eEmissionType = NI_EMIT_FROM_VERTICES;
    NiPoint3 m_kEmissionAxis{1.0f, 0.0f, 0.0f};
};

NiSmartPointer(NiPSysMeshEmitter);
