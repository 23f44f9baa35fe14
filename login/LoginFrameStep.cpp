/*
 * Serves packets, then the framework's queue, then the windows, so the windows step on a state
 * that already includes both.
 */
#include "login/LoginFrameStep.h"

#include "app/Net.h"
#include "app/RkFrameWork.h"
#include "ui/RkWinMgr.h"

void LoginFrameStep::Begin(RkFrameWork& kFrameWork, Net* pkNet, std::int32_t iMaxPackets,
                           float fTime) {
    if (pkNet) {
        pkNet->ProcessPackets(&kFrameWork, iMaxPackets);
    }
    kFrameWork.DispatchQueuedMessages();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Step(fTime);
    }
}
