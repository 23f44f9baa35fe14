#pragma once
// The single window manager. It holds a reference to every registered window, keeps the
// open windows in stacking order (back at the head, front at the tail, ordered by level),
// the modal window and its stack, the pop-ups, the queue of window events, the UI camera
// with its root node, an overlay node for animated banners and the texture palette the
// window layouts share. It keeps no keyboard focus (that belongs to the focused edit box).
//
// Once per frame the running framework calls ProcessInput, ProcessRequests and Update in
// this order, and Render after the 3D scene. The start-up list makes the manager in its
// place of the start-up order and destroys it in reverse; it is published while it lives.

#include "app/IntervalTimer.h"
#include "app/NiCursor.h"
#include "app/RkTList.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTexturePalette.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "ui/RkWin.h"
#include "ui/RkWinCamera.h"
#include "ui/RkWinRequestQueue.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class NiRenderer;

class RkWinMgr {
public:
    RkWinMgr();
    ~RkWinMgr();
    RkWinMgr(const RkWinMgr&) = delete;
    RkWinMgr& operator=(const RkWinMgr&) = delete;
    // The one living instance, or null.
    static RkWinMgr* GetInstance() { return ms_pkInstance; }

    // --- life cycle ---------------------------------------------------------------------
    // Makes the UI camera with its root (10 units along z), the overlay root and the
    // texture palette, then reads the screen size; true.
    bool Init();
    // Closes and destroys every window and drops the camera, devices, palette and overlay.
    void Shutdown();
    bool IsInitialized() const { return m_spCamera != nullptr; }
    RkWinCamera* GetCamera() const { return m_spCamera; }
    // The node the open windows hang under; null before Init.
    NiNode* GetRoot() const { return m_spCamera ? m_spCamera->GetUIRoot() : nullptr; }
    // Where an overlay banner draws: under the windows (the result banners, which must never
    // hide a dialog's buttons) or over them (a window's own banners, which show over it).
    enum class OverlayLayer { UnderWindows, OverWindows };
    NiNode* GetOverlay(OverlayLayer eLayer = OverlayLayer::UnderWindows) const {
        return eLayer == OverlayLayer::OverWindows ? m_spOverlayOverRoot : m_spOverlayRoot;
    }
    NiDefaultTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }

    // --- input sources (stored by the application once its input system exists) ----------
    void SetInputDevices(NiInputKeyboard* pkKeyboard, NiInputMouse* pkMouse);
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    // The source of the cursor position (not counted); null leaves the position as set.
    void SetCursor(NiCursor* pkCursor) { m_pkCursor = pkCursor; }
    NiCursor* GetCursor() const { return m_pkCursor; }
    void SetInputEnabled(bool bEnabled) { m_bInputEnabled = bEnabled; }
    bool IsInputEnabled() const { return m_bInputEnabled; }

    // --- registration -------------------------------------------------------------------
    // Appends the window (one reference held); false for null or a window already here.
    bool Register(RkWin* pkWin);
    // Takes the window out of the open list (nothing else of closing) and the registered
    // list; the list's reference moves into `spRef` (null when it was not registered).
    void Unregister(RkWinPtr& spRef, RkWin* pkWin);
    bool IsRegistered(const RkWin* pkWin) const;
    // The first registered window with exactly this node name, or null.
    RkWin* FindWindowByName(const char* pcName) const;
    std::uint32_t GetRegisteredCount() const { return m_kRegistered.GetSize(); }
    // A pointer kept outside the manager to a window it holds (a window that outlives its
    // screen and goes only with the manager's shut-down): set to null when the window it
    // names leaves the manager, so that it never names a window gone, whose memory a later
    // window may have taken. The pointer must live until the shut-down (which forgets the
    // pointers watched) or be unwatched before.
    void Watch(RkWin** ppkPointer);
    void Unwatch(RkWin** ppkPointer);

    // --- opening, closing, stacking -----------------------------------------------------
    bool Open(RkWin* pkWin);
    bool OpenNormal(RkWin* pkWin);
    bool OpenBehind(RkWin* pkWin);
    bool Close(RkWin* pkWin);
    // OnClose on the window and every window below it.
    void NotifyClose(RkWin* pkWin);
    // Close on every open window, back to front.
    void CloseAll();
    // Opens the window and makes it the modal window (the previous one is stacked).
    bool DoModal(RkWin* pkWin);
    // Close, unregister, destroy the child windows, drop the window's queued events,
    // OnDestroy, release.
    void Destroy(RkWin* pkWin);
    void DestroyAll();
    // Moves the top-level window of `pkWin` to the front.
    bool BringToFront(RkWin* pkWin);
    RkWin* GetTopWindow() const;
    bool IsOpen(const RkWin* pkWin) const;
    // The open windows from back to front.
    std::vector<RkWin*> GetOpenWindows() const;
    RkWin* GetModal() const { return m_spModal; }
    std::uint32_t GetModalDepth() const { return m_kModalStack.GetSize(); }

    // --- pop-ups ------------------------------------------------------------------------
    // Clamps the window into the screen, closes `pkFrom` and every later pop-up, opens the
    // window in front and adds it to the pop-ups.
    void OpenPopup(RkWin* pkFrom, RkWin* pkWin);
    // Closes `pkFrom` and every pop-up opened after it (all with null).
    void ClosePopups(RkWin* pkFrom);
    std::vector<RkWin*> GetPopups() const;

    // OnMessage (id, data, null) on every open window, back to front.
    void BroadcastMessage(std::uint32_t uiId, void* pvData);

    // --- per frame ----------------------------------------------------------------------
    void ProcessInput(bool bReadDevices);
    // Delivers the events queued before the pass; later ones wait for the next pass.
    void ProcessRequests();
    void Update(float fTime);
    // A screen's window step of one frame: the devices' input, the queued events, then
    // every window's update.
    void Step(float fTime);
    void Render(NiRenderer* pkRenderer);
    // Culls and draws one window tree through the UI camera, as Render draws the open
    // windows (effects that draw their window outside the open list use it).
    void RenderWindowTree(NiAVObject* pkTree);
    // Shows an animated banner until its controllers end, in its layer (one timer serves
    // both: the banner shown last sets when every banner leaves).
    void ShowOverlay(float fTime, NiNode* pkNode, OverlayLayer eLayer = OverlayLayer::UnderWindows);
    // Every banner of both layers leaves.
    void HideOverlay(float fTime);
    // Reads the renderer's back-buffer size into the windows' screen fields.
    void UpdateScreenSize();

    // --- events -------------------------------------------------------------------------
    // Queues an event for a registered window; false otherwise.
    bool PostRequest(RkWin* pkWin, std::int32_t iKind, std::int32_t a, std::intptr_t b);
    RkWinRequestQueue& GetRequests() { return m_kRequests; }

    // --- frame state --------------------------------------------------------------------
    RkWin* GetMouseOverWin() const { return m_pkMouseOverWin; }
    void SetMouseOverWin(RkWin* pkWin) { m_pkMouseOverWin = pkWin; }
    RkWin* GetShownTooltipWin() const { return m_pkShownTooltipWin; }
    void SetShownTooltipWin(RkWin* pkWin) { m_pkShownTooltipWin = pkWin; }
    bool IsMouseOverUI() const { return m_bMouseOverUI; }
    bool IsWheelUsed() const { return m_bWheelUsed; }
    void SetWheelUsed(bool bUsed) { m_bWheelUsed = bUsed; }

    // The top-level window that took the mouse most recently (for mouse-leave).
    static RkWin* ms_pkHoverWin;
    // The drag in progress, or null; cleared after a drop unless ms_bKeepDrag is set.
    static RkWinDrop* ms_pkDrag;
    static bool ms_bKeepDrag;

    // Empty slots of the UI root's child array before Render compacts it.
    static constexpr std::uint32_t kRootCompactThreshold = 10;
    static constexpr std::uint32_t kVisibleArraySize = 1024;

private:
    // Moves the UI root of a freshly fitted camera to where the windows are drawn.
    void LiftUIRoot();
    // Forgets every plain pointer to a window that leaves the manager.
    void ForgetWindow(const RkWin* pkWin);
    // The frame's button states from the mouse device.
    void ReadMouseButtons();
    void ReadKeyboard();
    void RouteDrop();
    void RunWindowInput();
    void InsertOpenByLevel(RkWin* pkWin);
    void AttachToRoot(RkWin* pkWin);

    static RkWinMgr* ms_pkInstance;

    // Removes every child of both overlay roots and updates them at the time.
    void ClearOverlays(float fTime);

    CountdownTimer m_kOverlayTimer;
    NiNodePtr m_spOverlayRoot;
    NiNodePtr m_spOverlayOverRoot;
    RkWinCameraPtr m_spCamera;
    RkTList<RkWinPtr> m_kRegistered;
    RkTList<RkWin*> m_kOpen;
    RkWinRequestQueue m_kRequests;
    RkWinPtr m_spModal;
    RkTList<RkWin*> m_kModalStack;
    NiCursor* m_pkCursor = nullptr;
    NiInputMousePtr m_spMouse;
    NiInputKeyboardPtr m_spKeyboard;
    bool m_bInputEnabled = true;
    RkTList<RkWin*> m_kPopups;
    RkWin* m_pkShownTooltipWin = nullptr;
    RkWin* m_pkMouseOverWin = nullptr;
    std::vector<RkWin**> m_kWatched;
    NiDefaultTexturePalettePtr m_spTexturePalette;
    bool m_bMouseOverUI = false;
    bool m_bWheelUsed = false;
    // Membership of the two lists, so that the per-event and per-window tests do not walk
    // them (hundreds of windows, several tests per window and frame). A registered window
    // maps to its node of the registered list, so that unregistering (every window a
    // screen change destroys) takes it out without a walk.
    std::unordered_map<const RkWin*, RkTList<RkWinPtr>::Iterator> m_kRegisteredIndex;
    std::unordered_set<const RkWin*> m_kOpenIndex;
};

// Opens or closes the window through the living manager; nothing for a null window or
// without a manager.
void OpenOrCloseWindow(RkWin* pkWin, bool bOpen);
// True when the window is open in the living manager.
bool IsWindowOpen(const RkWin* pkWin);
