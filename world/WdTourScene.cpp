#include "world/WdTourScene.h"

#include "engine/core/NiNode.h"
#include "platform/Log.h"

int Wd_TourScene::Visit(NiAVObject* pkObject, void* pvContext) {
    if (!m_pfnCallback) {
        platform::LogText(platform::LogLevel::Debug, "Is not CallBack Function");
        return STOP;
    }
    return m_pfnCallback(pkObject, pvContext);
}

bool Wd_TourScene::Traverse(NiNode* pkNode, const NiRTTI* pkType, void* pvContext) {
    if (!pkNode) {
        return false;
    }
    struct DepthGuard {
        int& m_iDepth;
        explicit DepthGuard(int& iDepth) : m_iDepth(iDepth) { ++m_iDepth; }
        ~DepthGuard() { --m_iDepth; }
    } kGuard(m_iDepth);

    const unsigned int uiCount = pkNode->GetArrayCount();
    // A visitor may detach children while the walk runs: the size is checked again.
    for (unsigned int i = 0; i < uiCount && i < pkNode->GetArrayCount(); ++i) {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) {
            continue;
        }
        // A visitor may release the child: hold it for the rest of this step.
        NiAVObjectPtr spChild = pkChild;
        if (!pkType || IsKindOf(pkType, pkChild)) {
            const int iResult = Visit(pkChild, pvContext);
            if (iResult == SKIP) {
                continue;
            }
            if (iResult == STOP) {
                return false;
            }
        }
        if (auto* pkChildNode = NiDynamicCast<NiNode>(pkChild)) {
            if (!Traverse(pkChildNode, pkType, pvContext)) {
                return false;
            }
        }
    }
    return true;
}
