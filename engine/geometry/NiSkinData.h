#pragma once
// The bind pose of a skinned mesh: the transform from the skeleton root's space into the
// mesh's model space and, per bone, the transform from model space into the bone's space,
// the bone's bound and the vertex weights it carries.

#include "engine/core/NiBound.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiSkinPartition;

class NiSkinData : public NiObject {
    NiDeclareRTTI;

public:
    struct BoneVertData {
        std::uint16_t m_usVert = 0;
        float m_fWeight = 0.0f;
        bool operator==(const BoneVertData&) const = default;
    };
    struct BoneData {
        NiTransform m_kSkinToBone;
        NiBound m_kBound;
        // Null once freed (the count stays) or when the file had none.
        std::unique_ptr<BoneVertData[]> m_pkBoneVertData;
        std::uint16_t m_usVerts = 0;

        void SetWeights(const std::vector<BoneVertData>& weights);
    };

    NiSkinData() = default;
    NiSkinData(const NiTransform& skinTransform, std::vector<BoneData> bones);
    ~NiSkinData() override;

    static NiObject* CreateObject();

    const NiTransform& GetRootParentToSkin() const { return m_kRootParentToSkin; }
    void SetRootParentToSkin(const NiTransform& transform) { m_kRootParentToSkin = transform; }
    std::uint32_t GetBoneCount() const { return static_cast<std::uint32_t>(m_kBones.size()); }
    const BoneData& GetBone(std::uint32_t bone) const { return m_kBones[bone]; }
    BoneData& GetBone(std::uint32_t bone) { return m_kBones[bone]; }

    // Frees every bone's weights (the renderer has them); the counts stay.
    void FreeBoneVertexData();

    // The partition files up to 10.1.0.100 keep here; the skin instance takes it over.
    NiSkinPartition* GetSkinPartition() const;
    void SetSkinPartition(NiSkinPartition* partition);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;

private:
    NiObjectPtr m_spSkinPartition;
    NiTransform m_kRootParentToSkin;
    std::vector<BoneData> m_kBones;
};

NiSmartPointer(NiSkinData);
