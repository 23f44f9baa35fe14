#pragma once
// Switches a skinned character between levels of detail: at each level a different set
// of bones goes on updating and a different set of skinned shapes is shown, each with the
// skin instance prepared for that level. The game picks the level (from the camera
// distance) through SetBoneLOD; the controller changes nothing per frame. Bones and
// shapes belong to the scene and are not reference counted here.

#include "engine/core/NiGeometry.h"
#include "engine/core/NiTimeController.h"

#include <cstdint>
#include <vector>

class NiNode;

class NiBoneLODController : public NiTimeController {
    NiDeclareRTTI;

public:
    // A shape shown at a level, with the skin instance it gets there.
    struct SkinInfo {
        NiGeometry* m_pkShape = nullptr;
        NiSkinBindingPtr m_spSkinInstance;
    };

    NiBoneLODController() = default;
    ~NiBoneLODController() override;
    static NiObject* CreateObject() { return new NiBoneLODController; }

    int GetBoneLOD() const { return m_iLOD; }
    unsigned int GetNumberOfBoneLODs() const { return m_uiNumLODs; }
    // Builds the levels by hand: `bones[i]` stop updating above level i, `skins[i]` are
    // shown at level i, `shapes` every shape switched. The current level becomes -1.
    void SetLevels(std::vector<std::vector<NiNode*>> bones,
                   std::vector<std::vector<SkinInfo>> skins, std::vector<NiGeometry*> shapes);

    // Switches to a level (-1: every bone stops, every shape is hidden); false, with
    // nothing changed, without levels, for the current level or one out of range.
    bool SetBoneLOD(int level);
    // Puts `shape` in the place of `previous`: in the shape group and at every level that
    // shows `previous`, with the skin instance `shape` has now. `previous` leaves the
    // controller hidden; `shape` is shown when the current level shows it, else hidden.
    // A shape taken out of the scene (a body part exchanged) must leave the controller
    // this way first: the controller holds no reference to it. False, with nothing
    // changed, when `previous` is not switched here or either shape is null.
    bool ReplaceShape(NiGeometry* previous, NiGeometry* shape);

    void Update(float) override {}
    // An NiNode.
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // The clone's sets point at the clones of the bones and shapes, with new skin
    // instances; then it shows its level.
    void FinishClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    // Shows the level the file stored.
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Sets the current level to -1 and switches to the stored one.
    void ReapplyLevel();

    int m_iLOD = -1;
    unsigned int m_uiNumLODs = 0;
    std::vector<std::vector<NiNode*>> m_kBoneSets;
    std::vector<std::vector<SkinInfo>> m_kSkinSets;
    std::vector<NiGeometry*> m_kShapeGroup;
};

NiSmartPointer(NiBoneLODController);
