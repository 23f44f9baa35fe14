#pragma once
// Binds a geometry to one skeleton: the skin data (bind pose and weights), an optional
// partition for hardware skinning, the root parent whose space the skin transform starts
// from and the bone objects in the skin data's bone order. Root and bones are borrowed
// pointers into the same scene. The instance deforms vertices in software and gives the
// geometry its bound from the bones.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiGeometry.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinPartition.h"

#include <cstdint>
#include <vector>

class NiSkinInstance : public NiSkinBinding {
    NiDeclareRTTI;

public:
    NiSkinInstance() = default;
    NiSkinInstance(NiSkinData* skinData, NiAVObject* rootParent, std::vector<NiAVObject*> bones);
    ~NiSkinInstance() override;

    static NiObject* CreateObject();

    NiSkinData* GetSkinData() const { return m_spSkinData; }
    void SetSkinData(NiSkinData* data) { m_spSkinData = data; }
    NiSkinPartition* GetSkinPartition() const { return m_spSkinPartition; }
    void SetSkinPartition(NiSkinPartition* partition) { m_spSkinPartition = partition; }
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiAVObject* root) { m_pkRootParent = root; }
    const std::vector<NiAVObject*>& GetBones() const { return m_kBones; }
    void SetBones(std::vector<NiAVObject*> bones) { m_kBones = std::move(bones); }

    // From the geometry's bind-pose model space to its deformed model space:
    // Skin x RootWorld^-1 x BoneWorld(b) x SkinToBone(b). False for a bone that is missing.
    bool GetBoneTransform(std::uint32_t bone, NiTransform& transform) const;

    // Software skinning into caller arrays whose entries lie `stride` bytes apart.
    // Normals (and with all three outputs binormals and tangents, the input then holding
    // three runs) are written when the input normals and their outputs are given, and
    // made unit. Weights naming a vertex at or past `vertexCount` are skipped.
    void Deform(const NiPoint3* positions, const NiPoint3* normals, std::uint32_t vertexCount,
                void* positionsOut, void* normalsOut, void* binormalsOut, void* tangentsOut,
                std::uint32_t stride) const;

    // The bones' bounds under their world transforms, merged, in model space.
    bool ComputeSkinBound(NiBound& bound) const override;
    bool HasSkinPartition() const override { return m_spSkinPartition != nullptr; }
    void ReleaseRendererData(NiRenderer* renderer) override;
    // Whether every weight and partition vertex indexes a vertex of `data`.
    bool FitsModelData(const NiGeometryData* data) const;
    // FitsModelData, and root and bones in the geometry's scene.
    bool FitsGeometry(const NiGeometry& geometry) override;
    // Forgets the root and the bones (the bone count stays): for a loaded skin whose
    // skeleton nothing keeps alive.
    void DropSkeleton();

    // The renderer's per-instance state (bone matrices of the last frame it skinned).
    struct RendererSkinData {
        std::int32_t m_iFrameID = -1;
        std::uint32_t m_uiBoneMatrixCount = 0;
        void* m_pvBoneMatrices = nullptr;
        std::uint32_t m_uiMatrixLayout = 0;
        std::uint32_t m_uiExtra = 0;
    };
    RendererSkinData& GetRendererSkinData() { return m_kRendererData; }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiSkinDataPtr m_spSkinData;
    NiSkinPartitionPtr m_spSkinPartition;
    NiAVObject* m_pkRootParent = nullptr;
    std::vector<NiAVObject*> m_kBones;
    RendererSkinData m_kRendererData;
};

NiSmartPointer(NiSkinInstance);
