/*
 * Splits the skins of the triangle geometry below a node into partitions again for a given bone
 * budget and counts the successes.
 */
#include "actors/BonePartitionReCreate.h"

#include "engine/core/NiAVObject.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"

int BonePartitionReCreate::Visit(NiAVObject* pkObject, void*) {
    auto* pkGeometry = NiDynamicCast<NiTriBasedGeom>(pkObject);
    auto* pkSkin = pkGeometry ? NiDynamicCast<NiSkinInstance>(pkGeometry->GetSkinInstance())
                              : nullptr;
    NiSkinPartition* pkPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    auto* pkData = pkGeometry ? NiDynamicCast<NiTriBasedGeomData>(pkGeometry->GetModelData())
                              : nullptr;
    // Geometry that has no partition yet is left alone, and a failed MakePartitions is not
    // counted.
    if (pkPartition && pkData && pkSkin->GetSkinData() &&
        pkPartition->MakePartitions(*pkData, *pkSkin->GetSkinData(), m_ucBonesPerPartition,
                                    kBonesPerVertex, true)) {
        ++m_uiRebuilt;
    }
    return DESCEND;
}

unsigned int BonePartitionReCreate::Run(NiNode* pkRoot) {
    // Counting starts anew, so one visitor can serve several models.
    m_uiRebuilt = 0;
    Traverse(pkRoot, nullptr, nullptr);
    return m_uiRebuilt;
}
