/*
 * Collects the objects of a model whose names contain a tag and rehangs them under another node,
 * with their world placement written as their local one. Each public extract function passes its
 * own finder to ExtractNamed, which runs the walk with a vector as context and then gives that
 * vector to MoveUnder.
 */
#include "world/MapObjectExtract.h"

#include "engine/core/NiNode.h"
#include "world/WdSceneSearch.h"

#include <cmath>

namespace {

int CollectNamed(NiAVObject* pkObject, void* pvContext, const char* pcPattern) {
    if (!pkObject || !FindSubstring(pkObject->GetName(), pcPattern)) {
        return Wd_TourScene::DESCEND;
    }
    static_cast<std::vector<NiAVObject*>*>(pvContext)->push_back(pkObject);
    return Wd_TourScene::SKIP;
}

void MoveUnder(std::vector<NiAVObject*>& kFound, NiNode* pkTarget) {
    for (NiAVObject* pkObject : kFound) {
        // The parent may hold the only reference.
        const NiAVObjectPtr spObject = pkObject;
        // The world values become the local ones, which keeps the object in place as long as the
        // target has no transform of its own.
        spObject->SetRotate(spObject->GetWorldRotate());
        spObject->SetTranslate(spObject->GetWorldTranslate());
        spObject->SetScale(std::fabs(spObject->GetWorldScale()));
        if (NiNode* pkParent = spObject->GetParent()) {
            pkParent->DetachChild(spObject);
        }
        spObject->SetAppCulled(false);
        pkTarget->AttachChild(spObject);
    }
    pkTarget->Update(0.0f);
}

void ExtractNamed(Wd_TourScene& kFinder, NiNode* pkModel, NiNode* pkTarget) {
    if (!pkModel || !pkTarget) {
        return;
    }
    std::vector<NiAVObject*> found;
    kFinder.Traverse(pkModel, &NiAVObject::ms_RTTI, &found);
    // The moves start only after the walk has ended, since detaching children during it would
    // change the tree being walked.
    MoveUnder(found, pkTarget);
}

} // namespace

int FindMultiCDNode::Visit(NiAVObject* pkObject, void* pvContext) {
    return CollectNamed(pkObject, pvContext, "#CD");
}

int FindMultiMNode::Visit(NiAVObject* pkObject, void* pvContext) {
    return CollectNamed(pkObject, pvContext, "#M");
}

void ExtractCDNodes(NiNode* pkModel, NiNode* pkTarget) {
    FindMultiCDNode finder;
    ExtractNamed(finder, pkModel, pkTarget);
}

void ExtractMNodes(NiNode* pkModel, NiNode* pkTarget) {
    FindMultiMNode finder;
    ExtractNamed(finder, pkModel, pkTarget);
}

bool IsAnimatedModel(NiNode* pkModel) {
    if (!pkModel) {
        return false;
    }
    const NiAVObject* pkRoot = pkModel->GetObjectByName("Scene Root");
    return pkRoot && pkRoot->GetSelectiveUpdate() && !pkRoot->GetSelectiveUpdateRigid();
}
