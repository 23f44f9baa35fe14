// The window's tree: child-window walks, destruction of the children, tooltips and the
// drawing order of a window's own geometry and its child windows.

#include "ui/RkWin.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <cstring>

// --- child windows ------------------------------------------------------------------------

void RkWin::AttachChildWin(RkWin* pkChild) {
    if (!pkChild) {
        UpdateProperties();
        NiAVObject::Update(0.0f, true);
        return;
    }
    AttachChild(pkChild);
    // Only the new child's subtree takes this window's state: updating this whole window
    // for each child made a window of n children cost n² node updates to build. This
    // window's own place is taken again first (it may have moved since its last update),
    // then the child's world data, then the bounds up to the root.
    ComputeWorldTransform();
    pkChild->UpdateProperties();
    pkChild->NiAVObject::Update(0.0f, true);
}

void RkWin::AttachChild(NiAVObject* pkChild, bool bFirstAvailable) {
    NiNode::AttachChild(pkChild, bFirstAvailable);
    m_bChildWinSlotsStale = true;
}

NiAVObjectPtr RkWin::DetachChild(NiAVObject* pkChild) {
    m_bChildWinSlotsStale = true;
    return NiNode::DetachChild(pkChild);
}

NiAVObjectPtr RkWin::DetachChildAt(unsigned int uiIndex) {
    m_bChildWinSlotsStale = true;
    return NiNode::DetachChildAt(uiIndex);
}

NiAVObjectPtr RkWin::SetAt(unsigned int uiIndex, NiAVObject* pkChild) {
    m_bChildWinSlotsStale = true;
    return NiNode::SetAt(uiIndex, pkChild);
}

void RkWin::RefreshChildWinSlots() const {
    const unsigned int uiSize = m_kChildren.GetSize();
    m_kChildWinSlots.resize(uiSize);
    m_kNextChildWinSlot.resize(uiSize);
    m_kPrevChildWinSlot.resize(uiSize);
    std::int32_t iPrev = -1;
    for (unsigned int i = 0; i < uiSize; ++i) {
        RkWin* pkWin = FromObject(m_kChildren.GetAt(i));
        m_kChildWinSlots[i] = pkWin;
        if (pkWin) {
            iPrev = static_cast<std::int32_t>(i);
        }
        m_kPrevChildWinSlot[i] = iPrev;
    }
    auto iNext = static_cast<std::int32_t>(uiSize);
    for (unsigned int i = uiSize; i > 0; --i) {
        if (m_kChildWinSlots[i - 1]) {
            iNext = static_cast<std::int32_t>(i - 1);
        }
        m_kNextChildWinSlot[i - 1] = iNext;
    }
    m_bChildWinSlotsStale = false;
}

RkWin* RkWin::ChildWinAt(unsigned int uiIndex) const {
    EnsureChildWinSlots();
    return uiIndex < m_kChildWinSlots.size() ? m_kChildWinSlots[uiIndex] : nullptr;
}

RkWin* RkWin::GetParentWin() const {
    return FromObject(GetParent());
}

bool RkWin::IsShownWithParents() const {
    for (const RkWin* pkWin = this; pkWin; pkWin = pkWin->GetParentWin()) {
        if (!pkWin->IsShown()) {
            return false;
        }
    }
    return true;
}

void RkWin::DestroyChildWins() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        RkWinPtr spChild = FromObject(m_kChildren.GetAt(i));
        if (!spChild) {
            continue;
        }
        if (pkMgr) {
            pkMgr->Destroy(spChild);
        }
        // The destroyed child may have changed this array only through its own parent
        // link; find it again rather than trusting the index.
        DetachChild(spChild);
    }
}

// --- tooltips -----------------------------------------------------------------------------

void RkWin::SetTooltipText(const char* pcText) {
    if (!pcText) {
        return;
    }
    delete[] m_pcTooltipText;
    m_pcTooltipText = nullptr;
    const std::size_t uiLength = std::strlen(pcText);
    if (uiLength > 0) {
        m_pcTooltipText = new char[uiLength + 1];
        std::memcpy(m_pcTooltipText, pcText, uiLength + 1);
    }
}

void RkWin::ShowTooltip() {
    RkWin* pkTip = m_pkTooltipWin;
    if (!pkTip) {
        return;
    }
    if (m_pcTooltipText) {
        pkTip->SetTooltipString(m_pcTooltipText);
    }
    pkTip->Show(true);
    pkTip->m_pkTooltipOwner = this;
    pkTip->OnTooltipShown();
    pkTip->PlaceNextToOwner();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->BringToFront(pkTip);
        pkMgr->SetShownTooltipWin(pkTip);
    }
}

void RkWin::PlaceNextToOwner() {
    RkWin* pkOwner = m_pkTooltipOwner;
    if (!pkOwner) {
        return;
    }
    RECT kOwner;
    pkOwner->GetScreenRect(kOwner);
    const std::int32_t iCentre = kOwner.left + (kOwner.right - kOwner.left) / 2;
    std::int32_t y = kOwner.top - GetHeight();
    if (y < 0) {
        y = 0;
    }
    std::int32_t x = iCentre < static_cast<std::int32_t>(ms_uiScreenWidth / 2)
                         ? kOwner.right
                         : kOwner.left - GetWidth();
    if (const RkWin* pkParent = GetParentWin()) {
        pkParent->ScreenToClient(x, y);
    }
    SetPos(x, y);
    m_pkTooltipOwner = nullptr;
}

// --- update and drawing -------------------------------------------------------------------

void RkWin::Show(bool bShow) {
    SetAppCulled(!bShow);
    if (bShow) {
        CatchUpUpdate();
    }
}

void RkWin::UpdateDownPass(float fTime, bool bRunControllers) {
    if (GetAppCulled()) {
        if (bRunControllers || !m_bMissedControllers) {
            m_fMissedTime = fTime;
        }
        m_bMissedControllers = m_bMissedControllers || bRunControllers;
        m_bMissedUpdate = true;
        return;
    }
    const bool bControllersOwed = m_bMissedUpdate && m_bMissedControllers && !bRunControllers;
    m_bMissedUpdate = false;
    m_bMissedControllers = false;
    if (bControllersOwed) {
        // The controllers the hidden frames skipped run at their time first.
        NiNode::UpdateDownPass(m_fMissedTime, true);
    }
    NiNode::UpdateDownPass(fTime, bRunControllers);
}

bool RkWin::UpdateScene(float fTime) {
    if (!GetAppCulled() && !m_bMissedUpdate && m_kSceneSnapshot.Matches(*this)) {
        // The update would give every object of the tree the world data it has. The
        // parent's bound is merged as the update would have merged it.
        if (NiNode* pkParent = GetParent()) {
            pkParent->UpdateUpPass();
        }
        return false;
    }
    NiAVObject::Update(fTime, true);
    if (GetAppCulled()) {
        m_kSceneSnapshot.Clear();
    } else {
        m_kSceneSnapshot.Capture(*this);
    }
    return true;
}

void RkWin::CatchUpUpdate() {
    if (m_bMissedUpdate && !GetAppCulled()) {
        // Only this subtree: the interface pass draws without bound tests, so the bounds
        // of the ancestors need no new merge.
        UpdateDownPass(m_fMissedTime, m_bMissedControllers);
    }
}

void RkWin::OnVisible(NiCullingProcess& kCuller) {
    CatchUpUpdate();
    // The window's own geometry first, so that it always lies beneath its child windows.
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild && !ChildWinAt(i)) {
            pkChild->Cull(kCuller);
        }
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild && ChildWinAt(i)) {
            pkChild->Cull(kCuller);
        }
    }
}

void DiscardFailedWindow(RkWin* pkWin) {
    RkWinPtr spHeld = pkWin;
    pkWin->DestroyChildWins();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        RkWinPtr spRef;
        pkMgr->Unregister(spRef, pkWin);
    }
}
