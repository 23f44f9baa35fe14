#pragma once
// The scene walk that puts one texture on a whole model: every object below the start node
// (the start node itself excluded) that has a texturing property gets the texture as its
// base texture; an object named "Scene Root" is skipped with its subtree. A walk without a
// texture clears the base textures.

#include "world/WdTourScene.h"

class NiNode;
class NiTexture;

class ResetTexture : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;

    // Walks below `start` with `texture` (null clears); nothing for a null start.
    static void Apply(NiNode* start, NiTexture* texture);
    // The same below the first child of `model` when it is a node with at least one child
    // slot; nothing otherwise.
    static void ApplyBelowFirstChild(NiNode* model, NiTexture* texture);
};
