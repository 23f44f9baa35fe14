#pragma once
// A ground decal that follows a position while it is active: the field scene's mark of
// a skill's area ("Misc\SkillAreaMark.nif"). The circle node carries the properties of
// the model's "Plane01" and receives the decal's pieces; the owner attaches it to its
// scene.

#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "world/GroundDecalBuilder.h"

class NiNode;

namespace RkWdTerrain {
class CRkTerrain;
}

class CMagicCircleController : public NiRefObject {
public:
    static constexpr const char* kSkillAreaModelPath = "Misc\\SkillAreaMark.nif";
    static constexpr const char* kPropertyObjectName = "Plane01";

    CMagicCircleController();
    ~CMagicCircleController() override;
    CMagicCircleController(const CMagicCircleController&) = delete;
    CMagicCircleController& operator=(const CMagicCircleController&) = delete;

    // A new circle node with the properties of the model's "Plane01"; false when the
    // model cannot be loaded or has no such object (the controller is left as it was).
    bool Load(const char* modelPath, RkWdTerrain::CRkTerrain* terrain, NiNode* targetScene);

    void SetPosition(const NiPoint3& position) { m_kPosition = position; }
    const NiPoint3& GetPosition() const { return m_kPosition; }
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    // The circle's width and depth.
    void SetSize(float size) { m_kBuilder.SetSize(size, size); }
    float GetSize() const { return m_kBuilder.GetXSize(); }
    void SetTerrain(RkWdTerrain::CRkTerrain* terrain) { m_kBuilder.SetTerrain(terrain); }
    NiNode* GetNode() const;
    GroundDecalBuilder& GetBuilder() { return m_kBuilder; }

    // Active: the circle is shown and laid again around the position; inactive: hidden.
    void Update(float time);

private:
    NiPoint3 m_kPosition;
    bool m_bActive = false;
    NiPointer<NiNode> m_spCircle;
    GroundDecalBuilder m_kBuilder;
};

NiSmartPointer(CMagicCircleController);
