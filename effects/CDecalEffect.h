#pragma once
// The ground-decal part of an effect, and the base of the free-standing decals: a node
// that holds the mesh laid onto the ground under a point (built by the world's ground
// decal builder) and the properties that give it its look, plus the time controllers of
// those properties, started together. The builder is set up on first use, so the many
// effects that carry no decal pay nothing for the part.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "world/GroundDecalBuilder.h"
#include "world/WdEffect.h"

#include <memory>

class CDecalEffect {
public:
    CDecalEffect() = default;
    virtual ~CDecalEffect();
    CDecalEffect(const CDecalEffect&) = delete;
    CDecalEffect& operator=(const CDecalEffect&) = delete;

    // A new decal node (the old one released); the ground scene receives the decal. Null
    // nodes stand for the field scene's effect root and object root.
    void Init(NiNode* pkDecalRoot, NiNode* pkGroundScene);
    // Starts the controllers of the decal's properties at the time.
    void StartElements(float fTime) { m_kElements.UpdateAll(fTime); }
    // Lays the decal under the point and updates the decal node.
    void PlaceAt(float fTime, const NiPoint3& kPoint);

    NiNode* GetDecalNode() const { return m_spDecalNode; }
    NiNode* GetDecalRoot() const { return m_pkDecalRoot; }
    NiNode* GetGroundScene() const { return m_pkGroundScene; }
    WdEffect& GetElements() { return m_kElements; }
    GroundDecalBuilder& GetBuilder();

protected:
    WdEffect m_kElements;
    std::unique_ptr<GroundDecalBuilder> m_pkBuilder;
    NiNodePtr m_spDecalNode;
    NiNode* m_pkDecalRoot = nullptr;
    NiNode* m_pkGroundScene = nullptr;
};
