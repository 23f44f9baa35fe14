/*
 * Delivers messages by direct calls, so each handler has finished before the sender continues.
 */
#include "app/IDirectMessenger.h"

void IDirectMessenger::Dispatch(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // The parent target gets OnMessage rather than Dispatch, so its own parent target does not
    // hear this message.
    if (m_pkParentTarget) {
        m_pkParentTarget->OnMessage(uiId, pvData, pkFrom);
    }
    OnMessage(uiId, pvData, pkFrom);
}

void IDirectMessenger::Send(std::uint32_t uiId, void* pvData, int iRoute) {
    IDirectMessenger* pkTarget = m_pkParentTarget;
    if (pkTarget) {
        // Dispatch lets the target's own parent target hear it too; the sender's OnMessage is not
        // called here.
        pkTarget->Dispatch(uiId, pvData, this);
    }
    if (iRoute == ROUTE_DOWN) {
        if (pkTarget) {
            pkTarget->BroadcastToChildren(uiId, pvData, this);
        }
        BroadcastToChildren(uiId, pvData, this);
    } else if (iRoute == ROUTE_UP) {
        if (pkTarget) {
            pkTarget->ForwardToParents(uiId, pvData, this);
        }
        ForwardToParents(uiId, pvData, this);
    }
}
