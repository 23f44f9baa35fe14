#pragma once
// What the map load takes out of a model before the model hangs in the scene: the
// collision surfaces ("#CD" objects) and the pick meshes ("#M" objects) move to roots of
// their own, keeping their place in the world; and whether a model animates itself.

#include "world/WdTourScene.h"

#include <vector>

class NiAVObject;
class NiNode;

// Collects the objects whose names contain "#CD" (case-sensitive); the walk does not go
// into a match. The context is a std::vector<NiAVObject*>.
class FindMultiCDNode : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;
};

// The same for "#M".
class FindMultiMNode : public Wd_TourScene {
public:
    int Visit(NiAVObject* pkObject, void* pvContext) override;
};

// Moves every "#CD" (respectively "#M") object of the model under the target, in the
// order found: each takes its world placement (the absolute world scale) as its own,
// leaves its parent, is shown and hangs under the target; the target is then updated at
// time 0. The model must have been updated before, so that the world placements hold.
void ExtractCDNodes(NiNode* pkModel, NiNode* pkTarget);
void ExtractMNodes(NiNode* pkModel, NiNode* pkTarget);

// True when the model holds an object named "Scene Root" that asks for selective update
// and is not marked rigid.
bool IsAnimatedModel(NiNode* pkModel);
