/*
 * Gathers the time controllers found on a node and below it, so that UpdateAll can start them
 * together. Attach clears the old set and lets Collect recurse, widening the begin and end times
 * as it goes. The pointers are bare, so the controllers must stay alive for as long as the set is
 * used.
 */
#include "world/WdEffect.h"

#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"

#include <algorithm>
#include <limits>

void WdEffect::Attach(NiNode* pkNode) {
    m_kControllers.clear();
    // Reversed limits, so the first controller sets the begin time; if none is found, begin stays
    // at the float maximum and end at 0.
    m_fBeginTime = std::numeric_limits<float>::max();
    m_fEndTime = 0.0f;
    m_pkTarget = pkNode;
    if (pkNode) {
        Collect(pkNode);
    }
}

void WdEffect::UpdateAll(float fTime) {
    for (NiTimeController* pkController : m_kControllers) {
        pkController->Start(fTime);
    }
}

void WdEffect::Collect(NiObjectNET* pkObject) {
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        m_fBeginTime = std::min(m_fBeginTime, pkController->GetBeginKeyTime());
        m_fEndTime = std::max(m_fEndTime, pkController->GetEndKeyTime());
        // There is no check for duplicates: a property shared by two objects is collected, and
        // later started, once for each.
        m_kControllers.push_back(pkController);
        pkController->SetActive(false);
        pkController->SetAnimType(NiTimeController::APP_INIT);
    }
    if (!IsKindOf(&NiAVObject::ms_RTTI, pkObject)) {
        return;
    }
    NiAVObject* pkAV = static_cast<NiAVObject*>(pkObject);
    for (auto pos = pkAV->GetPropertyList().GetHeadPos(); pos;) {
        if (NiProperty* pkProperty = pkAV->GetPropertyList().GetNext(pos)) {
            Collect(pkProperty);
        }
    }
    if (!IsKindOf(&NiNode::ms_RTTI, pkObject)) {
        return;
    }
    NiNode* pkNode = static_cast<NiNode*>(pkObject);
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (NiAVObject* pkChild = pkNode->GetAt(i)) {
            Collect(pkChild);
        }
    }
    for (auto pos = pkNode->GetEffectList().GetHeadPos(); pos;) {
        if (NiDynamicEffect* pkEffect = pkNode->GetEffectList().GetNext(pos)) {
            Collect(pkEffect);
        }
    }
}
