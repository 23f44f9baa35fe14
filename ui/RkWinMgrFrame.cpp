// The window manager's per-frame steps: the input step that fills the windows' shared
// mouse state and runs their mouse step, the per-frame update, the UI render pass and the
// overlay banner.

#include "engine/core/NiAccumulator.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinCullingProcess.h"
#include "ui/UiServices.h"

namespace {

// Engine key codes of the modifier keys.
constexpr std::uint32_t kKeyLShift = 0x2A;
constexpr std::uint32_t kKeyRShift = 0x36;
constexpr std::uint32_t kKeyLCtrl = 0x1D;
constexpr std::uint32_t kKeyRCtrl = 0x6B;
constexpr std::uint32_t kKeyLAlt = 0x38;
constexpr std::uint32_t kKeyRAlt = 0x76;

constexpr std::uint32_t kButtonLeft = 0;
constexpr std::uint32_t kButtonRight = 1;
constexpr std::uint32_t kButtonMiddle = 2;

// Draws every window that is not app-culled: no frustum test, each object handed straight
// to its OnVisible (windows order their own geometry beneath their child windows).
void ReadButton(const NiInputMouse& kMouse, std::uint32_t uiButton, RkWin::Bool& kDown,
                RkWin::Bool& kPressed, RkWin::Bool& kReleased) {
    std::uint32_t uiModifiers = 0;
    kDown.Reset(kMouse.IsButtonDown(uiButton, uiModifiers));
    kPressed.Reset(kMouse.WasButtonPressed(uiButton, uiModifiers));
    kReleased.Reset(kMouse.WasButtonReleased(uiButton, uiModifiers));
}

// The counted copies keep each window alive through a loop whose handlers may destroy it. They do
// not keep it open, so the input loops still ask IsOpen before each call.
std::vector<RkWinPtr> HeldCopy(const std::vector<RkWin*>& kWindows) {
    return std::vector<RkWinPtr>(kWindows.begin(), kWindows.end());
}

// Removes the empty slots of a node's child array, keeping the children's order.
void CompactNode(NiNode* pkNode) {
    // These references carry the children over the detaching loop, where the node gives up its
    // own. Slots A, empty, B come out as A, B.
    std::vector<NiAVObjectPtr> kKept;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (NiAVObject* pkChild = pkNode->GetAt(i)) {
            kKept.emplace_back(pkChild);
        }
    }
    // Taking the last slot each time shrinks the used size down to 0.
    for (unsigned int i = pkNode->GetArrayCount(); i > 0; --i) {
        pkNode->DetachChildAt(i - 1);
    }
    for (NiAVObjectPtr& spChild : kKept) {
        pkNode->AttachChild(spChild);
    }
}

// Walks depth first: a child is updated before its own children. The window passed in is not
// updated here, so the caller does that first.
void UpdateTree(RkWin* pkWin, float fTime) {
    std::int32_t index = 0;
    while (RkWinPtr spChild = pkWin->GetNextChildWin(index)) {
        spChild->Update(fTime);
        UpdateTree(spChild, fTime);
    }
}

} // namespace

// --- input --------------------------------------------------------------------------------

void RkWinMgr::ReadMouseButtons() {
    ReadButton(*m_spMouse, kButtonLeft, RkWin::ms_kLButtonDown, RkWin::ms_kLButtonPressed,
               RkWin::ms_kLButtonReleased);
    ReadButton(*m_spMouse, kButtonRight, RkWin::ms_kRButtonDown, RkWin::ms_kRButtonPressed,
               RkWin::ms_kRButtonReleased);
    ReadButton(*m_spMouse, kButtonMiddle, RkWin::ms_kMButtonDown, RkWin::ms_kMButtonPressed,
               RkWin::ms_kMButtonReleased);
    m_spMouse->GetPositionDelta(RkWin::ms_iMouseDX, RkWin::ms_iMouseDY, RkWin::ms_iWheel);
}

void RkWinMgr::ReadKeyboard() {
    const NiInputKeyboard& kKeys = *m_spKeyboard;
    // Shift and Alt are set only in the frame the key goes down, while Ctrl stays set as long as
    // it is held.
    RkWin::ms_bShiftPressed = kKeys.KeyWentDown(kKeyLShift) || kKeys.KeyWentDown(kKeyRShift);
    RkWin::ms_bCtrlDown = kKeys.KeyIsDown(kKeyLCtrl) || kKeys.KeyIsDown(kKeyRCtrl);
    RkWin::ms_bAltPressed = kKeys.KeyWentDown(kKeyLAlt) || kKeys.KeyWentDown(kKeyRAlt);
}

// Runs each frame of a drag, ahead of the windows' own input. Consuming the press, and at the drop
// the release, keeps RunWindowInput from treating them as ordinary clicks in the same frame.
void RkWinMgr::RouteDrop() {
    RkWin::ms_kLButtonPressed.Consume();
    if (!RkWin::ms_kLButtonReleased.IsSet()) {
        return;
    }
    RkWinDrop* pkDrag = ms_pkDrag;
    std::vector<RkWinPtr> kOpen = HeldCopy(GetOpenWindows());
    // The list runs from back to front, so the reverse walk offers the drop to the frontmost
    // window first and ends at the first one that takes it.
    for (auto it = kOpen.rbegin(); it != kOpen.rend(); ++it) {
        if (IsOpen(*it) && (*it)->RouteDrop(pkDrag, RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
            break;
        }
        // A handler may have ended the drag together with its source window.
        if (ms_pkDrag != pkDrag) {
            break;
        }
    }
    RkWin::ms_kLButtonReleased.Consume();
    // The drag ends even when no window took the drop. ms_bKeepDrag saves it for one release only,
    // since the flag is reset right after; a handler must set it again to survive the next one.
    if (!ms_bKeepDrag) {
        ms_pkDrag = nullptr;
    }
    ms_bKeepDrag = false;
}

void RkWinMgr::ProcessInput(bool bReadDevices) {
    if (m_pkCursor) {
        RkWin::ms_iMouseX = m_pkCursor->GetX();
        RkWin::ms_iMouseY = m_pkCursor->GetY();
    }
    const std::int32_t x = RkWin::ms_iMouseX;
    const std::int32_t y = RkWin::ms_iMouseY;
    // With a width of 1024, x = 1023 still reads the mouse and x = 1024 does not. A width of 0
    // rules out every position. Only the mouse depends on this test; the keyboard is read
    // regardless.
    if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(RkWin::ms_uiScreenWidth) ||
        y >= static_cast<std::int64_t>(RkWin::ms_uiScreenHeight)) {
        bReadDevices = false;
    }
    if (m_spMouse && bReadDevices) {
        ReadMouseButtons();
    }

    // Both broadcasts come before the modal and input-enabled tests, so every open window hears of
    // a press, even one that may not handle the mouse now.
    std::int32_t aiPoint[2] = {x, y};
    if (RkWin::ms_kLButtonPressed.IsSet()) {
        BroadcastMessage(RkWin::MSG_LBUTTON_PRESSED_ANYWHERE, aiPoint);
    }
    if (RkWin::ms_kRButtonPressed.IsSet()) {
        BroadcastMessage(RkWin::MSG_RBUTTON_PRESSED_ANYWHERE, aiPoint);
    }
    if (m_spKeyboard) {
        ReadKeyboard();
    }

    // A release inside any one pop-up keeps the whole chain open; outside all of them it closes
    // the chain. The release is not consumed here, so the drop or the window beneath can still use
    // it.
    if (RkWin::ms_kLButtonReleased.IsSet() && !m_kPopups.IsEmpty()) {
        bool bInsidePopup = false;
        for (RkWin* pkPopup : GetPopups()) {
            bInsidePopup = bInsidePopup || pkPopup->IsInside(x, y);
        }
        if (!bInsidePopup) {
            ClosePopups(nullptr);
        }
    }

    if (m_pkCursor && ms_pkDrag) {
        RouteDrop();
    }
    // Disabled input stops only the windows' mouse step. The button states, broadcasts, pop-up
    // closing and drop routing above have already run.
    if (!m_bInputEnabled) {
        return;
    }
    RunWindowInput();
}

void RkWinMgr::RunWindowInput() {
    m_pkShownTooltipWin = nullptr;
    m_pkMouseOverWin = nullptr;

    // The local reference keeps the modal window alive if its own handler closes it and m_spModal
    // changes.
    if (RkWinPtr spModal = m_spModal) {
        // Only the modal window's tree gets the mouse.
        if (spModal->ProcessInputTree() && m_pkMouseOverWin) {
            m_pkMouseOverWin->ShowTooltip();
        }
        return;
    }

    // The capture lasts while the left or right button is held; the middle one does not count. It
    // is dropped before the walk, so the frame of the release already goes to the windows by
    // stacking order.
    if (!RkWin::ms_kLButtonDown.IsSet() && !RkWin::ms_kRButtonDown.IsSet()) {
        RkWin::ms_pkCaptureWin = nullptr;
    }

    // Handlers may open and close windows: run over a held copy of the open list.
    std::vector<RkWinPtr> kOpen = HeldCopy(GetOpenWindows());
    bool bCaptureTook = false;
    if (RkWinPtr spCapture = RkWin::ms_pkCaptureWin) {
        bCaptureTook = spCapture->ProcessInputTree();
    }
    if (!bCaptureTook) {
        for (auto it = kOpen.rbegin(); it != kOpen.rend(); ++it) {
            RkWin* pkWin = *it;
            if (!IsOpen(pkWin) || !pkWin->ProcessInputTree()) {
                continue;
            }
            // The window left is told before ms_pkHoverWin moves on, and only if it is still open.
            // The local reference holds it while its handler runs.
            if (pkWin != ms_pkHoverWin && ms_pkHoverWin && IsOpen(ms_pkHoverWin)) {
                RkWinPtr spLeft = ms_pkHoverWin;
                spLeft->MouseLeave();
            }
            ms_pkHoverWin = pkWin;
            break;
        }
    }
    // Stored as a flag because Render clears m_pkMouseOverWin, while IsMouseOverUI must still
    // answer afterwards.
    m_bMouseOverUI = m_pkMouseOverWin != nullptr;
    if (m_pkMouseOverWin) {
        m_pkMouseOverWin->ShowTooltip();
    }
}

// --- update and render --------------------------------------------------------------------

void RkWinMgr::RenderWindowTree(NiAVObject* pkTree) {
    // Unlike Render, this neither clears the depth buffer nor takes the renderer's accumulator
    // away; the caller's state applies.
    if (!m_spCamera || !pkTree) {
        return;
    }
    NiVisibleArray kVisible(kVisibleArraySize, kVisibleArraySize);
    RkWinCullingProcess kCuller(&kVisible);
    NiCullAndRenderScene(m_spCamera, pkTree, kCuller, &kVisible);
}

void RkWinMgr::Update(float fTime) {
    for (RkWinPtr& spWin : HeldCopy(GetOpenWindows())) {
        spWin->Update(fTime);
        UpdateTree(spWin, fTime);
        if (spWin->GetAutoUpdate()) {
            spWin->UpdateScene(fTime);
        }
    }
    // ClearOverlays updates both roots itself, so the expiry frame skips the loop below.
    if (m_kOverlayTimer.Update(fTime) == CountdownTimer::EXPIRED) {
        ClearOverlays(fTime);
        return;
    }
    for (NiNode* pkRoot : {m_spOverlayRoot.Get(), m_spOverlayOverRoot.Get()}) {
        if (pkRoot) {
            pkRoot->Update(fTime, true);
        }
    }
}

void RkWinMgr::Render(NiRenderer* pkRenderer) {
    NiNode* pkRoot = GetRoot();
    if (!m_spCamera || !pkRoot) {
        return;
    }
    // The difference is the number of empty slots: 25 slots with 15 children give 10 and compact,
    // 24 with 15 give 9 and wait.
    if (pkRoot->GetArrayCount() - pkRoot->GetChildCount() >= kRootCompactThreshold) {
        CompactNode(pkRoot);
    }
    if (pkRenderer) {
        if (pkRenderer->IsRenderTargetGroupActive(true)) {
            // Only depth is cleared: the 3D scene's colours stay, but its depths can no longer
            // hide the windows.
            pkRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ZBUFFER);
        }
        // Windows draw in scene-graph order, without the sorter of the 3D scene.
        NiAccumulatorPtr spSorter = pkRenderer->GetAccumulator();
        // spSorter holds the accumulator until it is put back below. A return added in between
        // would leave the renderer without it.
        pkRenderer->SetAccumulator(nullptr);

        // The banners first: a result banner that shows every few seconds must never hide
        // a dialog's or a menu's buttons, so every window draws over it.
        if (m_spOverlayRoot) {
            NiVisibleArray kOverlayVisible(kVisibleArraySize, kVisibleArraySize);
            NiCullingProcess kOverlayCuller(&kOverlayVisible);
            NiCullAndRenderScene(m_spCamera, m_spOverlayRoot, kOverlayCuller, &kOverlayVisible);
        }
        NiVisibleArray kVisible(kVisibleArraySize, kVisibleArraySize);
        RkWinCullingProcess kCuller(&kVisible);
        NiCullAndRenderScene(m_spCamera, pkRoot, kCuller, &kVisible);
        // A window's own banners over every window.
        if (m_spOverlayOverRoot && m_spOverlayOverRoot->GetChildCount() != 0) {
            NiVisibleArray kOverVisible(kVisibleArraySize, kVisibleArraySize);
            NiCullingProcess kOverCuller(&kOverVisible);
            NiCullAndRenderScene(m_spCamera, m_spOverlayOverRoot, kOverCuller, &kOverVisible);
        }
        pkRenderer->SetAccumulator(spSorter);
    }
    // The tooltip shows exactly while its window keeps the mouse.
    if (m_pkShownTooltipWin) {
        // Hidden only after the draw, so the next input step must show it again for it to appear
        // in the next frame.
        m_pkShownTooltipWin->Show(false);
    }
    m_pkShownTooltipWin = nullptr;
    m_pkMouseOverWin = nullptr;
}

// --- overlay ------------------------------------------------------------------------------

void RkWinMgr::ShowOverlay(float fTime, NiNode* pkNode, OverlayLayer eLayer) {
    NiNode* pkRoot = GetOverlay(eLayer);
    if (!pkRoot || !pkNode) {
        return;
    }
    pkRoot->AttachChild(pkNode, true);
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();
    pkRoot->SetTranslate(NiPoint3(0.0f, 0.0f, 100.0f));
    const auto& kStart = GetUiServices().m_kStartControllers;
    // The duration must be set before Start. If one banner of 5 seconds starts at 10 and another
    // of 1 second at 12, both leave at about 13. Without the service the duration is 0.
    m_kOverlayTimer.m_fDuration = kStart ? kStart(pkNode, fTime) : 0.0f;
    m_kOverlayTimer.Start(fTime, CountdownTimer::EXPIRED);
}

// The timer is left running; its later expiry merely clears the layers again, and ShowOverlay
// restarts it for a new banner.
void RkWinMgr::HideOverlay(float fTime) {
    ClearOverlays(fTime);
}

void RkWinMgr::ClearOverlays(float fTime) {
    for (NiNode* pkRoot : {m_spOverlayRoot.Get(), m_spOverlayOverRoot.Get()}) {
        if (!pkRoot) {
            continue;
        }
        // Going from the last slot down keeps the remaining indices valid while the array shrinks.
        for (unsigned int i = pkRoot->GetArrayCount(); i > 0; --i) {
            pkRoot->DetachChildAt(i - 1);
        }
        pkRoot->Update(fTime, true);
    }
}
