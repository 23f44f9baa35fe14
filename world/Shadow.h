#pragma once
// The blob shadow under an actor: the model "Misc\DecalPlane_Shadow.nif" laid on the
// ground as a 50 x 50 decal. The model is the decal node: it takes over the properties
// of its "Editable Mesh" object and receives the decal's pieces.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "world/GroundDecalBuilder.h"

class NiAVObject;
class NiNode;
class NiPoint3;

namespace RkWdTerrain {
class CRkTerrain;
}

class Shadow : public NiRefObject {
public:
    static constexpr const char* kModelPath = "Misc\\DecalPlane_Shadow.nif";
    static constexpr const char* kPropertyObjectName = "Editable Mesh";
    static constexpr float kSize = 50.0f;

    // Loads the model; a missing model leaves the shadow without a decal node.
    Shadow(RkWdTerrain::CRkTerrain* terrain, NiNode* targetScene);
    ~Shadow() override;
    Shadow(const Shadow&) = delete;
    Shadow& operator=(const Shadow&) = delete;

    // Lays the shadow around the point under the owner; false for a null owner or
    // without a model.
    bool Place(NiAVObject* owner, const NiPoint3& point);

    NiNode* GetModel() const;
    GroundDecalBuilder& GetBuilder() { return m_kBuilder; }

private:
    GroundDecalBuilder m_kBuilder;
    NiPointer<NiNode> m_spModel;
};

NiSmartPointer(Shadow);
