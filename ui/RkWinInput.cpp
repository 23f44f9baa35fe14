// The window's share of input: the per-frame mouse step, drop routing, the messenger's
// walks through the window tree and the window events.

#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

namespace {

// Runs `visit` on the child windows front to back (each held while it runs, since a
// handler may detach windows) until it answers true; true when one did. GetPrevChildWin
// continues at or before the index and leaves it past the window it returns, so the walk
// steps back by hand only once, past the last child.
template <class Visit> bool VisitChildWinsFrontToBack(const RkWin& kWin, Visit&& visit) {
    std::int32_t index = 0;
    RkWinPtr spChild = kWin.GetLastChildWin(index);
    --index;
    while (spChild) {
        if (visit(*spChild)) {
            return true;
        }
        spChild = kWin.GetPrevChildWin(index);
    }
    return false;
}

} // namespace

// --- mouse step ---------------------------------------------------------------------------

void ConsumeButtonPress(RkWin::Bool& kState) {
    if (kState.m_bMarker) {
        kState.m_bMarker = false;
        kState.Consume();
    }
}

void RkWin::PostChildMouse(std::int32_t a) {
    if (RkWin* pkParent = GetParentWin()) {
        PostEvent(pkParent, EVENT_CHILD_MOUSE, a, reinterpret_cast<std::intptr_t>(this));
    }
}

void RkWin::ProcessInput(bool& bTook) {
    const bool bInside = IsInside(ms_iMouseX, ms_iMouseY);
    if (!bInside) {
        // Away from the mouse no message goes out and no handler runs, so the later test
        // would find the mouse outside as well: the step only clears took, as the shown
        // and the active step each would (most windows, every frame, end here without a
        // second climb through their ancestors).
        if ((IsShown() && IsEnabled()) || IsActive()) {
            bTook = false;
        }
        return;
    }
    std::int32_t aiPoint[2] = {ms_iMouseX, ms_iMouseY};

    // The mouse messages go to the window itself and up through its ancestors; nothing is
    // consumed by them.
    struct MessageState {
        std::uint32_t uiId;
        const Bool& kState;
    };
    const MessageState akMessages[] = {
        {MSG_LBUTTON_DOWN, ms_kLButtonDown},         {MSG_LBUTTON_PRESSED, ms_kLButtonPressed},
        {MSG_RBUTTON_PRESSED, ms_kRButtonPressed},   {MSG_LBUTTON_RELEASED, ms_kLButtonReleased},
        {MSG_RBUTTON_RELEASED, ms_kRButtonReleased}, {MSG_RBUTTON_DOWN, ms_kRButtonDown},
    };
    for (const MessageState& kMessage : akMessages) {
        if (bInside && kMessage.kState.IsSet()) {
            OnMessage(kMessage.uiId, aiPoint, this);
            Send(kMessage.uiId, aiPoint, ROUTE_UP);
        }
    }

    if (IsShown() && IsEnabled()) {
        bTook = bInside;
        if (bInside) {
            OnMouseOver();
        }
    }
    if (!IsActive()) {
        return;
    }
    bTook = IsInside(ms_iMouseX, ms_iMouseY);
    if (bTook) {
        if (ms_kLButtonDown.IsSet()) {
            if (IsEnabled()) {
                BringToFront();
            }
            ms_kLButtonDown.Consume();
            PostChildMouse(CHILD_LBUTTON_DOWN);
        }
        if (ms_kLButtonPressed.IsSet()) {
            if (IsEnabled()) {
                BringToFront();
            }
            ms_kLButtonPressed.Consume();
            PostChildMouse(CHILD_LBUTTON_PRESSED);
        }
        if (ms_kRButtonPressed.IsSet()) {
            if (IsEnabled()) {
                BringToFront();
            }
            ms_kRButtonPressed.Consume();
            PostChildMouse(CHILD_RBUTTON_PRESSED);
        }
        if (ms_kLButtonReleased.IsSet()) {
            ms_kLButtonReleased.Consume();
            PostChildMouse(CHILD_LBUTTON_RELEASED);
        }
        if (ms_kRButtonReleased.IsSet()) {
            ms_kRButtonReleased.Consume();
            PostChildMouse(CHILD_RBUTTON_RELEASED);
        }
        RkWinMgr* pkMgr = RkWinMgr::GetInstance();
        if (m_bHoverTarget && pkMgr && !pkMgr->GetMouseOverWin()) {
            pkMgr->SetMouseOverWin(this);
        }
    }
}

bool RkWin::ProcessChildInput() {
    bool bAnyTook = false;
    VisitChildWinsFrontToBack(*this, [&](RkWin& kChild) {
        bAnyTook = kChild.ProcessInputTree() || bAnyTook;
        return false;
    });
    return bAnyTook;
}

bool RkWin::ProcessInputTree() {
    const bool bChildTook = ProcessChildInput();
    bool bTook = false;
    ProcessInput(bTook);
    return bChildTook || bTook;
}

void RkWin::MouseLeave() {
    VisitChildWinsFrontToBack(*this, [](RkWin& kChild) {
        kChild.MouseLeave();
        return false;
    });
    OnMouseLeave();
}

// --- drop routing -------------------------------------------------------------------------

bool RkWin::HandleDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    RkWin* pkSource = pkDrag ? pkDrag->m_pkSource : nullptr;
    if (CanDropHere(pkDrag, x, y)) {
        if (pkSource) {
            pkSource->OnDroppedOn(pkDrag);
        }
        return true;
    }
    if (CanDropHereAlt(pkDrag, x, y)) {
        if (pkSource) {
            pkSource->OnDroppedOnAlt(pkDrag);
        }
        return true;
    }
    return false;
}

bool RkWin::RouteDropToChildren(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    return VisitChildWinsFrontToBack(
        *this, [&](RkWin& kChild) { return kChild.RouteDrop(pkDrag, x, y); });
}

bool RkWin::RouteDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    if (RouteDropToChildren(pkDrag, x, y)) {
        return true;
    }
    if (!IsInside(x, y)) {
        return false;
    }
    if (m_bDropTarget) {
        HandleDrop(pkDrag, x, y);
        return true;
    }
    // A visible window absorbs drops over it.
    return IsShown() && IsEnabled();
}

// --- messenger ----------------------------------------------------------------------------

void RkWin::BroadcastToChildren(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    std::int32_t index = 0;
    while (RkWinPtr spChild = GetNextChildWin(index)) {
        spChild->Dispatch(uiId, pvData, pkFrom);
        spChild->BroadcastToChildren(uiId, pvData, pkFrom);
    }
}

void RkWin::ForwardToParents(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    for (RkWinPtr spParent = GetParentWin(); spParent; spParent = spParent->GetParentWin()) {
        spParent->Dispatch(uiId, pvData, pkFrom);
    }
}

// --- window events ------------------------------------------------------------------------

bool RkWin::PostEvent(RkWin* pkTarget, std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    return pkMgr && pkMgr->PostRequest(pkTarget, iKind, a, b);
}

bool RkWin::SendEvent(RkWin* pkTarget, std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr || !pkMgr->IsRegistered(pkTarget)) {
        return false;
    }
    RkWinPtr spHeld = pkTarget;
    pkTarget->DispatchEvent(iKind, a, b);
    return true;
}

void RkWin::DispatchEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    switch (iKind) {
    case EVENT_CLOSE:
    case EVENT_DESTROY:
        // The manager's request pass acts on these itself.
        break;
    case EVENT_EDIT_CHANGED:
        OnEditChanged(a, b);
        break;
    case EVENT_EDIT_NOTIFY:
        OnEditNotify(a, b);
        break;
    case EVENT_COMMAND:
        OnCommand(a, b);
        break;
    case EVENT_RESERVED:
        OnEvent6(a, b);
        break;
    case EVENT_CHILD_MOUSE:
        OnChildMouse(a, b);
        break;
    case EVENT_EDIT_ALT_UP:
        OnEditAltUp(a, b);
        break;
    default:
        OnUserEvent(iKind, a, b);
        break;
    }
    OnEvent(iKind, a, b);
}

void RkWin::OnEvent(std::int32_t, std::int32_t, std::intptr_t) {}
void RkWin::OnEditChanged(std::int32_t, std::intptr_t) {}
void RkWin::OnEditNotify(std::int32_t, std::intptr_t) {}
void RkWin::OnEditAltUp(std::int32_t, std::intptr_t) {}
void RkWin::OnCommand(std::int32_t, std::intptr_t) {}
void RkWin::OnEvent6(std::int32_t, std::intptr_t) {}
void RkWin::OnUserEvent(std::int32_t, std::int32_t, std::intptr_t) {}
void RkWin::OnChildMouse(std::int32_t, std::intptr_t) {}
