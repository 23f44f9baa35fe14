/*
 * Keeps track of the windows from registration to destruction and carries out the requests posted
 * to them. Registration holds the counted reference; the open list, the modal stack and the pop-up
 * list refer to windows within that stay, and ForgetWindow clears what could outlast it. The open
 * list runs from back to front, its tail being the top window, and the scene root's children are
 * rearranged along with it. In each step input comes first, then the queued requests, then the
 * update.
 */
#include "ui/RkWinMgr.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiZBufferProperty.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstring>

RkWinMgr* RkWinMgr::ms_pkInstance = nullptr;
RkWin* RkWinMgr::ms_pkHoverWin = nullptr;
RkWinDrop* RkWinMgr::ms_pkDrag = nullptr;
bool RkWinMgr::ms_bKeepDrag = false;

RkWinMgr::RkWinMgr() {
    // The first manager made becomes the shared instance; a later one leaves the pointer alone,
    // and the destructor clears the statics only for the manager that holds it.
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

RkWinMgr::~RkWinMgr() {
    Shutdown();
    // Windows still registered without a camera (Shutdown needs none to drop them).
    m_kOpen.RemoveAll();
    m_kOpenIndex.clear();
    m_kModalStack.RemoveAll();
    m_kPopups.RemoveAll();
    m_spModal = nullptr;
    m_kRegistered.RemoveAll();
    m_kRegisteredIndex.clear();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
        ms_pkHoverWin = nullptr;
        ms_pkDrag = nullptr;
        ms_bKeepDrag = false;
    }
}

// --- life cycle ---------------------------------------------------------------------------

bool RkWinMgr::Init() {
    m_spCamera = new RkWinCamera(NiRenderer::GetRenderer());
    m_spOverlayRoot = new NiNode();
    // The banners over the windows draw in scene order like the windows: what a window
    // left in the depth buffer (a model or an effect of its own) must not hide them.
    m_spOverlayOverRoot = new NiNode();
    NiZBufferPropertyPtr spDepth = new NiZBufferProperty();
    spDepth->SetZBufferTest(false);
    spDepth->SetZBufferWrite(false);
    m_spOverlayOverRoot->AddProperty(spDepth);
    m_spOverlayOverRoot->UpdateProperties();
    m_spTexturePalette = new NiDefaultTexturePalette();
    // The lift comes before the size update, which lifts again only when the camera reports that
    // it has followed a new screen size.
    LiftUIRoot();
    UpdateScreenSize();
    return true;
}

void RkWinMgr::LiftUIRoot() {
    // The windows stand 10 units farther from the camera than the fitting puts the root.
    NiNode* pkRoot = m_spCamera->GetUIRoot();
    // The offset is added to the present position, so this may run only once per fitting: a second
    // call without a new fitting would leave the root 20 units away instead of 10.
    NiPoint3 kRoot = pkRoot->GetTranslate();
    kRoot.z += 10.0f;
    pkRoot->SetTranslate(kRoot);
    pkRoot->Update(0.0f, false);
}

void RkWinMgr::Shutdown() {
    // Windows go first, while the camera and the other shared objects their close and destroy
    // handlers may use still exist. Null closes the whole pop-up list.
    ClosePopups(nullptr);
    CloseAll();
    DestroyAll();
    m_kOverlayTimer.Clear();
    m_spCamera = nullptr;
    m_spMouse = nullptr;
    m_spTexturePalette = nullptr;
    m_spKeyboard = nullptr;
    m_spOverlayRoot = nullptr;
    m_spOverlayOverRoot = nullptr;
    m_pkCursor = nullptr;
    m_pkShownTooltipWin = nullptr;
    m_pkMouseOverWin = nullptr;
    // Cleared last, because destroying the windows above still sets watched pointers to null.
    m_kWatched.clear();
}

void RkWinMgr::SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse) {
    m_spKeyboard = pkKeyboard;
    m_spMouse = pkMouse;
}

void RkWinMgr::UpdateScreenSize() {
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    // Without a readable size the previous screen values stay in force.
    if (!RkWinCamera::GetScreenSize(NiRenderer::GetRenderer(), uiWidth, uiHeight)) {
        return;
    }
    RkWin::ms_iScreenLeft = 0;
    RkWin::ms_iScreenTop = 0;
    // Right and bottom are the last pixels on the screen, not the size: 1024 x 768 gives 1023 and
    // 767.
    RkWin::ms_iScreenRight = static_cast<std::int32_t>(uiWidth) - 1;
    RkWin::ms_iScreenBottom = static_cast<std::int32_t>(uiHeight) - 1;
    RkWin::ms_uiScreenWidth = uiWidth;
    RkWin::ms_uiScreenHeight = uiHeight;
    // The renderer was made anew at another size: one unit of the windows is one pixel
    // again, and the whole screen is seen.
    if (m_spCamera && m_spCamera->FollowScreen()) {
        LiftUIRoot();
    }
}

// --- registration -------------------------------------------------------------------------

bool RkWinMgr::Register(RkWin* pkWin) {
    // A second entry would hold a second reference that Unregister never hands back.
    if (!pkWin || IsRegistered(pkWin)) {
        return false;
    }
    // The list owns the reference, and the index remembers the window's place in it, so that
    // Unregister can remove the entry without a search. Both must change together.
    m_kRegisteredIndex.emplace(pkWin, m_kRegistered.AddTail(RkWinPtr(pkWin)));
    return true;
}

// Hands the list's reference to the caller through spRef, so the caller decides when the window
// may be freed. spRef comes back null when the window was not registered; the open list and the
// plain pointers are cleaned up even then.
void RkWinMgr::Unregister(RkWinPtr& spRef, RkWin* pkWin) {
    spRef = nullptr;
    if (!pkWin) {
        return;
    }
    if (m_kOpenIndex.erase(pkWin) != 0) {
        m_kOpen.RemoveValue(pkWin);
    }
    m_bWheelUsed = false;
    if (auto it = m_kRegisteredIndex.find(pkWin); it != m_kRegisteredIndex.end()) {
        auto pos = it->second;
        m_kRegisteredIndex.erase(it);
        spRef = m_kRegistered.RemovePos(pos);
    }
    ForgetWindow(pkWin);
}

bool RkWinMgr::IsRegistered(const RkWin* pkWin) const {
    return pkWin && m_kRegisteredIndex.count(pkWin) != 0;
}

RkWin* RkWinMgr::FindWindowByName(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    // The walk follows the order of registration, so the earliest of several windows with the same
    // name is found. Windows without a name are passed over.
    for (auto pos = m_kRegistered.GetHeadPos(); pos;) {
        RkWin* pkWin = m_kRegistered.GetNext(pos);
        const char* pcWinName = pkWin->NiObjectNET::GetName();
        if (pcWinName && std::strcmp(pcWinName, pcName) == 0) {
            return pkWin;
        }
    }
    return nullptr;
}

void RkWinMgr::ForgetWindow(const RkWin* pkWin) {
    // Plain pointers that must not outlive the window's stay with the manager.
    m_kModalStack.RemoveValue(const_cast<RkWin*>(pkWin));
    m_kPopups.RemoveValue(const_cast<RkWin*>(pkWin));
    // The next window on the stack takes over: with B modal above A, forgetting B makes A modal
    // again.
    if (m_spModal == pkWin) {
        m_spModal = m_kModalStack.IsEmpty() ? nullptr : m_kModalStack.GetHead();
    }
    if (m_pkMouseOverWin == pkWin) {
        m_pkMouseOverWin = nullptr;
    }
    if (m_pkShownTooltipWin == pkWin) {
        m_pkShownTooltipWin = nullptr;
    }
    if (ms_pkHoverWin == pkWin) {
        ms_pkHoverWin = nullptr;
    }
    if (RkWin::ms_pkCaptureWin == pkWin) {
        RkWin::ms_pkCaptureWin = nullptr;
    }
    // The tooltip every window may show is held the same way (the game makes it and leaves
    // it to the manager's shut-down).
    if (GetSharedTooltipWin() == pkWin) {
        SetSharedTooltipWin(nullptr);
    }
    // Only the pointer's value is cleared; its address stays on the list until Unwatch or
    // Shutdown.
    for (RkWin** ppkPointer : m_kWatched) {
        if (*ppkPointer == pkWin) {
            *ppkPointer = nullptr;
        }
    }
}

// The address is read and written whenever a window is forgotten, so the variable must outlive its
// entry: call Unwatch before its storage goes away. Adding the same address twice has no further
// effect.
void RkWinMgr::Watch(RkWin** ppkPointer) {
    if (ppkPointer && std::find(m_kWatched.begin(), m_kWatched.end(), ppkPointer) == m_kWatched.end()) {
        m_kWatched.push_back(ppkPointer);
    }
}

void RkWinMgr::Unwatch(RkWin** ppkPointer) {
    m_kWatched.erase(std::remove(m_kWatched.begin(), m_kWatched.end(), ppkPointer), m_kWatched.end());
}

// --- opening and closing ------------------------------------------------------------------

bool RkWinMgr::IsOpen(const RkWin* pkWin) const {
    return pkWin && m_kOpenIndex.count(pkWin) != 0;
}

// Returns a copy in back-to-front order, so the caller can close windows while going through it.
// The pointers hold no references.
std::vector<RkWin*> RkWinMgr::GetOpenWindows() const {
    std::vector<RkWin*> kWindows;
    kWindows.reserve(m_kOpen.GetSize());
    for (auto pos = m_kOpen.GetHeadPos(); pos;) {
        kWindows.push_back(m_kOpen.GetNext(pos));
    }
    return kWindows;
}

void RkWinMgr::InsertOpenByLevel(RkWin* pkWin) {
    m_kOpenIndex.insert(pkWin);
    const std::uint32_t uiLevel = pkWin->GetLevel();
    // Goes in before the first entry of a lower level, hence after those of its own level. Levels
    // 3, 1, 1 with a new 2 become 3, 2, 1, 1. BringToFront later moves windows to the tail
    // whatever their level.
    for (auto pos = m_kOpen.GetHeadPos(); pos; pos = m_kOpen.GetNextPos(pos)) {
        if (m_kOpen.GetAt(pos)->GetLevel() < uiLevel) {
            m_kOpen.InsertBefore(pos, pkWin);
            return;
        }
    }
    m_kOpen.AddTail(pkWin);
}

void RkWinMgr::AttachToRoot(RkWin* pkWin) {
    NiNode* pkRoot = GetRoot();
    if (pkWin->GetLevel() != RkWin::LEVEL_BEHIND) {
        pkRoot->AttachChild(pkWin);
        return;
    }
    // Behind all others: the first child of the root, the others after it in their order.
    std::vector<NiAVObjectPtr> kMoved;
    // The copies hold references, since detaching could otherwise free a child that only the root
    // kept alive. Empty slots and the window itself are left out.
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i) {
        if (NiAVObject* pkChild = pkRoot->GetAt(i); pkChild && pkChild != pkWin) {
            kMoved.emplace_back(pkChild);
        }
    }
    // Runs from the last slot down, so that removing one cannot shift those still to come.
    for (unsigned int i = pkRoot->GetArrayCount(); i > 0; --i) {
        pkRoot->DetachChildAt(i - 1);
    }
    pkRoot->AttachChild(pkWin);
    for (NiAVObjectPtr& spChild : kMoved) {
        pkRoot->AttachChild(spChild);
    }
}

bool RkWinMgr::Open(RkWin* pkWin) {
    NiNode* pkRoot = GetRoot();
    if (!pkRoot || !pkWin) {
        return false;
    }
    // An open window counts as success, but OnOpen does not run again and its place in the list
    // does not change.
    if (IsOpen(pkWin)) {
        return true;
    }
    // Held because OnOpen may give up other references to the window. During OnOpen the window is
    // already shown but not yet in the open list.
    RkWinPtr spHeld = pkWin;
    pkWin->Show(true);
    pkWin->OnOpen();
    InsertOpenByLevel(pkWin);
    AttachToRoot(pkWin);
    // Properties and effects are inherited from parent nodes, so they are refreshed only after the
    // window hangs under the root.
    pkWin->UpdateProperties();
    pkWin->UpdateEffects();
    pkRoot->Update(0.0f, false);
    return true;
}

bool RkWinMgr::OpenNormal(RkWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    // The level must be set before Open, which sorts and attaches by it. The result says only that
    // a window was given, not what Open answered.
    pkWin->SetLevel(RkWin::LEVEL_NORMAL);
    Open(pkWin);
    return true;
}

bool RkWinMgr::OpenBehind(RkWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    pkWin->SetLevel(RkWin::LEVEL_BEHIND);
    Open(pkWin);
    return true;
}

void RkWinMgr::NotifyClose(RkWin* pkWin) {
    if (!pkWin) {
        return;
    }
    // The parent hears of the close before its children, and each child is held while its own
    // subtree is told. The caller must hold the top window.
    pkWin->OnClose();
    std::int32_t index = 0;
    while (RkWinPtr spChild = pkWin->GetNextChildWin(index)) {
        NotifyClose(spChild);
    }
}

bool RkWinMgr::Close(RkWin* pkWin) {
    NiNode* pkRoot = GetRoot();
    if (!pkRoot || !pkWin || !IsOpen(pkWin)) {
        return false;
    }
    RkWinPtr spHeld = pkWin;
    // The close sound plays once per closed tree (the first window that plays it disarms
    // it); armed before, it stays armed for the next close.
    const bool bCloseSoundArmed = RkWin::ms_bCloseSoundArmed;
    // The handlers run while the window is still shown, listed as open and attached to the root.
    NotifyClose(pkWin);
    RkWin::ms_bCloseSoundArmed = RkWin::ms_bCloseSoundArmed || bCloseSoundArmed;
    m_kModalStack.RemoveValue(pkWin);
    // Worked out anew from the stack on each close, so closing the modal window hands the role to
    // the one beneath it.
    m_spModal = m_kModalStack.IsEmpty() ? nullptr : m_kModalStack.GetHead();
    pkWin->Show(false);
    m_kOpen.RemoveValue(pkWin);
    m_kOpenIndex.erase(pkWin);
    m_bWheelUsed = false;
    // Only a window directly under the root is detached here. It stays registered and can be
    // opened again.
    if (pkWin->GetParent() == pkRoot) {
        pkRoot->DetachChild(pkWin);
    }
    pkRoot->Update(0.0f, false);
    return true;
}

void RkWinMgr::CloseAll() {
    // Back to front over a copy: each close changes the list.
    for (RkWin* pkWin : GetOpenWindows()) {
        Close(pkWin);
    }
}

bool RkWinMgr::DoModal(RkWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    Open(pkWin);
    // Removed before it is added, so a window stands on the stack only once: with B above A,
    // making A modal again gives A above B.
    m_kModalStack.RemoveValue(pkWin);
    m_kModalStack.AddHead(pkWin);
    m_spModal = pkWin;
    return true;
}

void RkWinMgr::Destroy(RkWin* pkWin) {
    if (!pkWin) {
        return;
    }
    RkWinPtr spKeep = pkWin; // alive until every step below has run
    Close(pkWin);
    RkWinPtr spHeld;
    Unregister(spHeld, pkWin);
    // No reference came back, so the window was not registered, for instance because it has been
    // destroyed already. Stopping here keeps OnDestroy from running a second time.
    if (!spHeld) {
        return;
    }
    pkWin->DestroyChildWins();
    // Queued requests stay in place with a null window, which ProcessRequests skips; removing them
    // would upset a pass that has already fixed its count.
    for (std::uint32_t i = 0; i < m_kRequests.Count(); ++i) {
        RkWinRequest* pkEntry = m_kRequests.At(i);
        if (pkEntry->pkWindow == pkWin) {
            pkEntry->pkWindow = nullptr;
        }
    }
    pkWin->OnDestroy();
    // A destroyed child window must not stay in its parent's tree, drawn and fed the mouse.
    if (RkWin* pkParent = pkWin->GetParentWin()) {
        pkParent->DetachChild(pkWin);
    }
}

void RkWinMgr::DestroyAll() {
    CloseAll();
    // A separate pass, so that the windows are still registered when the first OnDestroy handlers
    // run.
    for (auto pos = m_kRegistered.GetHeadPos(); pos;) {
        RkWinPtr spWin = m_kRegistered.GetNext(pos);
        spWin->OnDestroy();
    }
    // Delays freeing the windows until this function returns, when the lists and the request queue
    // no longer name them.
    std::vector<RkWinPtr> kReleased;
    while (!m_kRegistered.IsEmpty()) {
        RkWinPtr spWin = m_kRegistered.RemoveHead();
        m_kRegisteredIndex.erase(spWin);
        // A window opened by another's OnDestroy must not stay in the open list once
        // released.
        if (m_kOpenIndex.erase(spWin) != 0) {
            m_kOpen.RemoveValue(spWin);
        }
        ForgetWindow(spWin);
        kReleased.push_back(spWin);
    }
    // Queued events would otherwise name freed windows.
    for (std::uint32_t i = 0; i < m_kRequests.Count(); ++i) {
        m_kRequests.At(i)->pkWindow = nullptr;
    }
}

bool RkWinMgr::BringToFront(RkWin* pkWin) {
    if (!pkWin) {
        return false;
    }
    if (pkWin->GetLevel() == RkWin::LEVEL_BEHIND) {
        return true;
    }
    NiNode* pkRoot = GetRoot();
    // Compares the window given, not its topmost ancestor, so a child of the top window still goes
    // through the steps below and its ancestor gets OnBringToFront.
    if (!pkRoot || pkWin == GetTopWindow()) {
        return false;
    }
    // A child cannot be raised alone; the outermost window above it moves with all it contains.
    RkWin* pkTop = pkWin;
    while (RkWin* pkParent = pkTop->GetParentWin()) {
        pkTop = pkParent;
    }
    RkWinPtr spHeld = pkTop;
    if (pkTop->GetParent() == pkRoot) {
        // Attaching again makes it the root's last child, drawn after its siblings. The reference
        // held above keeps it alive in between.
        pkRoot->DetachChild(pkTop);
        pkRoot->AttachChild(pkTop);
    }
    if (IsOpen(pkTop)) {
        m_kOpen.RemoveValue(pkTop);
        m_kOpen.AddTail(pkTop);
    }
    pkTop->OnBringToFront();
    return true;
}

RkWin* RkWinMgr::GetTopWindow() const {
    return m_kOpen.IsEmpty() ? nullptr : m_kOpen.GetTail();
}

// --- pop-ups ------------------------------------------------------------------------------

void RkWinMgr::OpenPopup(RkWin* pkFrom, RkWin* pkWin) {
    if (!pkWin) {
        return;
    }
    if (pkWin->GetLeft() < 0) {
        pkWin->SetX(0);
    }
    if (pkWin->GetTop() < 0) {
        pkWin->SetY(0);
    }
    // Signed 64-bit values hold any unsigned screen size and still compare correctly with a
    // negative edge.
    const std::int64_t iWidth = RkWin::ms_uiScreenWidth;
    const std::int64_t iHeight = RkWin::ms_uiScreenHeight;
    // Pulls the pop-up back inside: 200 wide at x 900 on a 1024 wide screen moves to 824. This
    // runs after the left test, so a pop-up wider than the screen keeps its right side visible and
    // starts at a negative x.
    if (pkWin->GetRight() >= iWidth) {
        pkWin->SetX(static_cast<std::int32_t>(iWidth - pkWin->GetWidth()));
    }
    if (pkWin->GetBottom() >= iHeight) {
        pkWin->SetY(static_cast<std::int32_t>(iHeight - pkWin->GetHeight()));
    }
    // Closes pkFrom itself too if it is an open pop-up, and each one listed after it. It comes
    // before Open, so the new window is not caught by it.
    ClosePopups(pkFrom);
    Open(pkWin);
    BringToFront(pkWin);
    // One entry per pop-up: a repeated open does not list it twice.
    m_kPopups.RemoveValue(pkWin);
    m_kPopups.AddTail(pkWin);
}

// Pop-ups are listed in opening order. With A, B, C listed, passing B closes B and C and leaves A;
// null closes them all. A window that is not a listed, open pop-up closes nothing.
void RkWinMgr::ClosePopups(RkWin* pkFrom) {
    auto pos = m_kPopups.GetHeadPos();
    if (pkFrom) {
        pos = m_kPopups.FindPos(pkFrom);
        if (!pos || !IsOpen(pkFrom)) {
            return;
        }
    }
    while (pos) {
        RkWin* pkPopup = m_kPopups.RemovePos(pos);
        Close(pkPopup);
    }
}

std::vector<RkWin*> RkWinMgr::GetPopups() const {
    std::vector<RkWin*> kPopups;
    for (auto pos = m_kPopups.GetHeadPos(); pos;) {
        kPopups.push_back(m_kPopups.GetNext(pos));
    }
    return kPopups;
}

// --- messages and events ------------------------------------------------------------------

void RkWinMgr::BroadcastMessage(std::uint32_t uiId, void* pvData) {
    // The copy holds references, so a handler may close or destroy windows during the walk. A
    // window closed on the way still gets the message; one opened on the way does not.
    std::vector<RkWinPtr> kOpen;
    for (auto pos = m_kOpen.GetHeadPos(); pos;) {
        kOpen.emplace_back(m_kOpen.GetNext(pos));
    }
    for (RkWinPtr& spWin : kOpen) {
        spWin->OnMessage(uiId, pvData, nullptr);
    }
}

bool RkWinMgr::PostRequest(RkWin* pkWin, std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    // Refusing unregistered windows here keeps the queue to windows that Destroy and DestroyAll
    // can clear from it.
    if (!IsRegistered(pkWin)) {
        return false;
    }
    m_kRequests.Push(pkWin, iKind, a, b);
    return true;
}

// Requests posted by input handlers are carried out in the same step, before the update.
void RkWinMgr::Step(float fTime) {
    ProcessInput(true);
    ProcessRequests();
    Update(fTime);
}

void RkWinMgr::ProcessRequests() {
    UpdateScreenSize();
    // The count is fixed beforehand, so requests posted by handlers wait for the next pass. With
    // three queued and one handler posting another, three run and one remains; a handler that
    // posts to itself cannot keep this loop going.
    const std::uint32_t uiCount = m_kRequests.Count();
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const RkWinRequest kEntry = m_kRequests.Pop();
        // The window may have been destroyed or unregistered since the request was posted.
        if (!kEntry.pkWindow || !IsRegistered(kEntry.pkWindow)) {
            continue;
        }
        // Keeps the window alive through its own close, destroy or event handler.
        RkWinPtr spWin = kEntry.pkWindow;
        switch (kEntry.iKind) {
        // Close and destroy requests are carried out here and do not pass through DispatchEvent,
        // so OnEvent does not hear them.
        case RkWin::EVENT_CLOSE:
            Close(spWin);
            break;
        case RkWin::EVENT_DESTROY:
            Destroy(spWin);
            break;
        default:
            spWin->DispatchEvent(kEntry.iKind, kEntry.a, kEntry.b);
            break;
        }
    }
}

void OpenOrCloseWindow(RkWin* pkWin, bool bOpen) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Does nothing when there is no window or no manager, so callers need not test for either.
    if (!pkWin || !pkManager) {
        return;
    }
    if (bOpen) {
        pkManager->Open(pkWin);
    } else {
        pkManager->Close(pkWin);
    }
}

bool IsWindowOpen(const RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Without a manager no window counts as open.
    return pkWin && pkManager && pkManager->IsOpen(pkWin);
}
