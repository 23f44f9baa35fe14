#pragma once
// The base of every window, widget and control. A window is a scene-graph node drawn by
// the window manager's UI camera: its position is the node's local translation in screen
// pixels (y downwards), its children are its child windows and the geometry that draws
// it. It is also a messenger, so messages travel up and down the window tree, and it
// receives deferred window events from the manager's queue.
//
// The mouse state of the frame is process-wide (static members): the manager writes it
// once per frame and every window reads it. A window that handles a button state
// consumes it, so one press reaches one window.

#include "app/IDirectMessenger.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "platform/D3D9Structs.h"
#include "ui/RkWinSceneSnapshot.h"

#include <cstdint>
#include <vector>

class DropContents;
class RkWin;

// The drag in progress: the window that started it and what is dragged. It is a part of
// the source window; the manager holds a plain pointer to it while the drag lasts.
struct RkWinDrop {
    RkWin* m_pkSource = nullptr;
    DropContents* m_pkContents = nullptr;
};

// A rectangle in the order left, right, top, bottom (inclusive edges).
struct RkWinRect {
    std::int32_t m_iLeft = 0;
    std::int32_t m_iRight = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iBottom = 0;
};

// The centred position of a w x h box in an area: x = trunc((area w - 1) * fx) - w / 2,
// at least 0 and at most area w - w; y likewise.
void CalcCenteredPosByRatio(std::uint32_t uiAreaW, std::uint32_t uiAreaH, std::uint32_t uiW,
                            std::uint32_t uiH, float fx, float fy, std::int32_t& iX,
                            std::int32_t& iY);
// Each byte divided by 255.
NiColorA ColorFromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

class RkWin : public NiNode, public IDirectMessenger {
    NiDeclareRTTI;

public:
    // One of the nine button states of the frame. The manager sets the count to 1 or 0
    // and clears the marker once per frame; a window that handles the state consumes it.
    class Bool {
    public:
        virtual ~Bool() = default;
        bool IsSet() const { return m_iCount >= 1; }
        void Reset(bool bSet) {
            m_iCount = bSet ? 1 : 0;
            m_bMarker = false;
        }
        void Consume() {
            if (m_iCount != 0) {
                --m_iCount;
            }
        }
        bool m_bMarker = false;
        std::int32_t m_iCount = 0;
    };

    // Levels of the manager's open list.
    static constexpr std::uint32_t LEVEL_NORMAL = 0;
    static constexpr std::uint32_t LEVEL_BEHIND = 0xFFFFFFFFu;

    // Event kinds of the manager's queue.
    enum EventKind : std::int32_t {
        EVENT_LIST_SELECT = 0,
        EVENT_CLOSE = 1,
        EVENT_DESTROY = 2,
        EVENT_EDIT_CHANGED = 3,
        EVENT_EDIT_NOTIFY = 4,
        EVENT_COMMAND = 5,
        EVENT_RESERVED = 6,
        EVENT_CHILD_MOUSE = 7,
        EVENT_EDIT_ALT_UP = 8,
    };
    // Mouse message ids (the data points to two i32: the cursor's screen x and y).
    enum MouseMessage : std::uint32_t {
        MSG_LBUTTON_PRESSED = 2,
        MSG_LBUTTON_RELEASED = 3,
        MSG_LBUTTON_DOWN = 4,
        MSG_RBUTTON_PRESSED = 5,
        MSG_RBUTTON_RELEASED = 6,
        MSG_RBUTTON_DOWN = 7,
        MSG_LBUTTON_PRESSED_ANYWHERE = 9,
        MSG_RBUTTON_PRESSED_ANYWHERE = 12,
        MSG_SEND_PACKET = 44,
    };
    // Values of `a` in a child's mouse event (kind 7).
    enum ChildMouse : std::int32_t {
        CHILD_LBUTTON_DOWN = 0,
        CHILD_LBUTTON_PRESSED = 1,
        CHILD_LBUTTON_RELEASED = 2,
        CHILD_RBUTTON_PRESSED = 3,
        CHILD_RBUTTON_RELEASED = 4,
    };
    // The id of a window that was never created.
    static constexpr std::int32_t kNoId = -1;

    RkWin();
    ~RkWin() override;

    // A plain window: registered with the manager, created, then OnCreate. Null (and
    // nothing registered) when there is no manager or the creation fails.
    static RkWin* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                      NiNode* pkParent, const char* pcName, std::int32_t iId);

    // The window when the object is one (passes the kind test against RkWin), else null.
    static RkWin* FromObject(NiAVObject* pkObject);

    // --- names, sizes and positions -----------------------------------------------------
    virtual const char* GetName() const { return NiObjectNET::GetName(); }
    virtual void SetName(const char* pcName) { NiObjectNET::SetName(pcName); }
    // Scaled sizes, truncated toward zero.
    virtual std::int32_t GetWidth() const;
    virtual std::int32_t GetHeight() const;
    virtual void SetWidth(std::uint32_t uiWidth) { m_uiWidth = uiWidth; }
    virtual void SetHeight(std::uint32_t uiHeight) { m_uiHeight = uiHeight; }
    virtual void GetSize(std::int32_t& w, std::int32_t& h) const;
    // The local translation, truncated toward zero.
    virtual std::int32_t GetX() const;
    virtual std::int32_t GetY() const;
    // The translation only; the node is not updated.
    virtual void SetX(std::int32_t x);
    virtual void SetY(std::int32_t y);
    virtual void GetPos(std::int32_t& x, std::int32_t& y) const;
    // 0, width - 1, 0, height - 1.
    virtual void GetClientRect(RkWinRect& kRect) const;
    virtual void GetClientRectLTRB(RECT& kRect) const;
    virtual std::int32_t GetLeft() const { return GetX(); }
    virtual std::int32_t GetTop() const { return GetY(); }
    virtual std::int32_t GetRight() const { return GetX() + GetWidth() - 1; }
    virtual std::int32_t GetBottom() const { return GetY() + GetHeight() - 1; }
    // The client rectangle united with every child window's bounds (moved by the child's
    // position), recursively.
    virtual void GetBoundsRect(RkWinRect& kRect) const;
    // Own position plus that of every window ancestor (up to the first non-window).
    virtual void GetScreenPos(std::int32_t& x, std::int32_t& y) const;
    virtual void GetScreenRect(RECT& kRect) const;
    virtual void ClientToScreen(std::int32_t& x, std::int32_t& y) const;
    virtual void ScreenToClient(std::int32_t& x, std::int32_t& y) const;
    virtual void AlignInParentX(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx,
                                std::int32_t y);
    virtual void AlignInParentY(std::uint32_t uiAreaW, std::uint32_t uiAreaH, std::int32_t x,
                                float fy);
    virtual void AlignInParentOffset(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx,
                                     float fy);

    // --- state --------------------------------------------------------------------------
    virtual void Enable(bool bEnable) { m_bEnable = bEnable; }
    virtual bool IsEnabled() const { return m_bEnable; }
    virtual void EnableChildren(bool bEnable);
    // Enables or disables every button below the window, at any depth.
    virtual void EnableChildButtons(bool bEnable);
    // Shown = the node's app-culled flag clear. A window shown again first takes the
    // update it missed while hidden (UpdateDownPass).
    virtual void Show(bool bShow);
    virtual bool IsShown() const { return !GetAppCulled(); }
    virtual void OnOpen();
    virtual void BringToFront();
    virtual void OnBringToFront() {}
    // The window's alpha, clamped to 0..1; the first access makes the material.
    virtual void SetAlpha(float fAlpha);
    virtual float GetAlpha();
    // Negative scales become 0; a change updates the node.
    virtual void SetScale(float fScale);
    virtual float GetScale() const { return NiAVObject::GetScale(); }
    // Rotation about the screen's z axis (radians); the node is updated.
    virtual void SetRotation(float fAngle);
    virtual void SetRotationMatrix(const NiMatrix3& kRotation) { SetRotate(kRotation); }
    virtual void SetId(std::int32_t iId) { m_iId = iId; }
    virtual std::int32_t GetId() const { return m_iId; }
    // SetX, SetY, then the node's update at time 0 without controllers.
    virtual void SetPos(std::int32_t x, std::int32_t y);
    // Enabled, shown with its ancestors, and the mouse not captured by another window.
    virtual bool IsActive() const;
    // The per-frame mouse step; the caller sets bTook to false first.
    virtual void ProcessInput(bool& bTook);
    virtual void OnMouseLeave() {}
    // Per-frame hook, called by the manager for every open window and its children.
    virtual void Update(float fTime) { (void)fTime; }
    // Removes the empty child slots when there are more than the threshold.
    virtual void CompactChildren(std::uint32_t uiThreshold);
    virtual bool HitTestAt(std::int32_t x, std::int32_t y) { return IsInside(x, y); }
    // Sets position, size, name and id, enables and shows the window, attaches it to the
    // parent node when one is given; true.
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        NiNode* pkParent, const char* pcName, std::int32_t iId);
    virtual void OnReserved() {}
    // On a hit writes the point in the window's own coordinates (either pointer may be
    // null).
    virtual bool HitTest(std::int32_t x, std::int32_t y, std::int32_t* px, std::int32_t* py);
    // Screen point inside 0 <= x < width, 0 <= y < height of the window.
    virtual bool IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const;

    // --- events (see DispatchEvent) -----------------------------------------------------
    virtual void OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b);
    virtual void OnCreate() {}
    virtual void OnClose();
    virtual void OnDestroy() {}
    virtual void OnEditChanged(std::int32_t a, std::intptr_t b);
    virtual void OnEditNotify(std::int32_t a, std::intptr_t b);
    virtual void OnEditAltUp(std::int32_t a, std::intptr_t b);
    virtual void OnCommand(std::int32_t iId, std::intptr_t data);
    virtual void OnEvent6(std::int32_t a, std::intptr_t b);
    virtual void OnUserEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b);
    virtual void OnChildMouse(std::int32_t a, std::intptr_t b);

    // --- drag and drop ------------------------------------------------------------------
    virtual bool HandleDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y);
    virtual bool RouteDropToChildren(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y);
    virtual bool RouteDrop(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y);
    virtual bool CanDropHere(RkWinDrop*, std::int32_t, std::int32_t) { return false; }
    virtual bool CanDropHereAlt(RkWinDrop*, std::int32_t, std::int32_t) { return false; }
    virtual void OnDroppedOn(RkWinDrop*) {}
    virtual void OnDroppedOnAlt(RkWinDrop*) {}

    // --- mouse-over and tooltips --------------------------------------------------------
    virtual void OnMouseOver() {}
    virtual void SetTooltipString(const char*) {}
    virtual void PlaceNextToOwner();
    virtual void OnTooltipShown() {}
    virtual bool GetHoverTarget() const { return m_bHoverTarget; }
    virtual void SetHoverTarget(bool bHover) { m_bHoverTarget = bHover; }
    virtual void ShowTooltip();

    // --- child windows ------------------------------------------------------------------
    // The node's child changes, which also tell the child-window walks to look at the
    // children's kinds again.
    void AttachChild(NiAVObject* pkChild, bool bFirstAvailable = false) override;
    NiAVObjectPtr DetachChild(NiAVObject* pkChild) override;
    NiAVObjectPtr DetachChildAt(unsigned int uiIndex) override;
    NiAVObjectPtr SetAt(unsigned int uiIndex, NiAVObject* pkChild) override;
    // Attaches a window, updating its subtree at time 0; null updates this whole window.
    void AttachChildWin(RkWin* pkChild);
    RkWin* GetParentWin() const;
    // The next child window at or after `index`; `index` is left after it. Null at the end.
    RkWin* GetNextChildWin(std::int32_t& index) const;
    // The front-most child window (the last in the child array) and its index; null and
    // -1 when there is none.
    RkWin* GetLastChildWin(std::int32_t& index) const;
    // The child window at or before `index`, `index` then one before it; null at the start.
    RkWin* GetPrevChildWin(std::int32_t& index) const;
    bool IsShownWithParents() const;
    // The mouse step of every child tree, front to back; true when any took the mouse.
    bool ProcessChildInput();
    // The children's trees, then the own step; true when either took the mouse.
    bool ProcessInputTree();
    void MouseLeave();
    // Stores a copy; null keeps the old text, an empty text leaves none.
    void SetTooltipText(const char* pcText);
    const char* GetTooltipText() const { return m_pcTooltipText; }
    // The manager's Destroy on every child window and its removal from the child array.
    void DestroyChildWins();

    // --- messenger ----------------------------------------------------------------------
    // Every child window in child-array order: its Dispatch, then its own children.
    void BroadcastToChildren(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // The Dispatch of every window ancestor, nearest first.
    void ForwardToParents(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // --- window events ------------------------------------------------------------------
    // Queues {target, kind, a, b} for the manager's next request pass; false (nothing
    // queued) when the target is not registered.
    static bool PostEvent(RkWin* pkTarget, std::int32_t iKind, std::int32_t a, std::intptr_t b);
    static bool PostCommand(RkWin* pkTarget, std::int32_t iId, std::intptr_t data) {
        return PostEvent(pkTarget, EVENT_COMMAND, iId, data);
    }
    // Delivers at once to a registered target; false otherwise.
    static bool SendEvent(RkWin* pkTarget, std::int32_t iKind, std::int32_t a, std::intptr_t b);
    // The handler of the kind, then OnEvent.
    void DispatchEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b);

    // --- fields the manager and subclasses use -------------------------------------------
    std::uint32_t GetUnscaledWidth() const { return m_uiWidth; }
    std::uint32_t GetUnscaledHeight() const { return m_uiHeight; }
    std::uint32_t GetLevel() const { return m_uiLevel; }
    void SetLevel(std::uint32_t uiLevel) { m_uiLevel = uiLevel; }
    bool GetPlaySound() const { return m_bPlaySound; }
    void SetPlaySound(bool bPlay) { m_bPlaySound = bPlay; }
    bool IsDropTarget() const { return m_bDropTarget; }
    void SetDropTarget(bool bTarget) { m_bDropTarget = bTarget; }
    // A prompt waits for the player's answer (a message box, the revive menu): prompts
    // shown at once stand apart, so that each one's buttons stay in sight.
    bool IsPrompt() const { return m_bPrompt; }
    void SetPrompt(bool bPrompt) { m_bPrompt = bPrompt; }
    RkWin* GetTooltipWin() const { return m_pkTooltipWin; }
    void SetTooltipWin(RkWin* pkWin) { m_pkTooltipWin = pkWin; }
    RkWin* GetTooltipOwner() const { return m_pkTooltipOwner; }
    void SetTooltipOwner(RkWin* pkOwner) { m_pkTooltipOwner = pkOwner; }
    bool GetAutoUpdate() const { return m_bAutoUpdate; }
    void SetAutoUpdate(bool bAuto) { m_bAutoUpdate = bAuto; }
    NiMaterialProperty* GetMaterial() const { return m_spMaterial; }

    static void SetOpenSoundArmed(bool bArmed) { ms_bOpenSoundArmed = bArmed; }
    static void SetCloseSoundArmed(bool bArmed) { ms_bCloseSoundArmed = bArmed; }
    // The interface sound the windows play when they open and close.
    static constexpr std::uint32_t kOpenCloseSound = 27;

    // Draws the geometry of the window before its child windows, whatever their order. A
    // window shown without Show (its app-culled flag cleared directly) takes its missed
    // update here, before anything of it is drawn.
    void OnVisible(NiCullingProcess& kCuller) override;

    // A hidden window skips the update pass, subtree and all: nothing of it is drawn, and
    // hit tests read the windows' local positions, not the world transforms. The skipped
    // pass is remembered (its time, and whether it ran the controllers: a pass with
    // controllers keeps its time over a later pass without) and run when the window shows
    // again: by Show, by its next update while shown, or at the latest when it is drawn.
    // Final, as are the world transform and bound steps: the scene snapshot below relies on
    // a window's update being the node's.
    void UpdateDownPass(float fTime, bool bRunControllers) final;
    void ComputeWorldTransform() final { NiNode::ComputeWorldTransform(); }
    void ComputeWorldBound() final { NiNode::ComputeWorldBound(); }
    // The update the window missed while hidden, now; nothing when none is pending or the
    // window is still hidden.
    void CatchUpUpdate();
    bool HasMissedUpdate() const { return m_bMissedUpdate; }
    // The manager's per-frame update of an open window: its whole tree's update with the
    // controllers, unless nothing that update reads has changed since it last ran (see
    // RkWinSceneSnapshot); then only the parent's bound is merged again. True when the
    // tree was updated.
    bool UpdateScene(float fTime);
    // The next UpdateScene updates the tree whatever the snapshot says.
    void ForgetSceneSnapshot() { m_kSceneSnapshot.Clear(); }

    // --- process-wide input state (written by the manager) -------------------------------
    static std::int32_t ms_iMouseX;
    static std::int32_t ms_iMouseY;
    static std::int32_t ms_iMouseDX;
    static std::int32_t ms_iMouseDY;
    static std::int32_t ms_iWheel;
    static bool ms_bShiftPressed;
    static bool ms_bCtrlDown;
    static bool ms_bAltPressed;
    static Bool ms_kLButtonDown;
    static Bool ms_kLButtonPressed;
    static Bool ms_kLButtonReleased;
    static Bool ms_kRButtonDown;
    static Bool ms_kRButtonPressed;
    static Bool ms_kRButtonReleased;
    static Bool ms_kMButtonDown;
    static Bool ms_kMButtonPressed;
    static Bool ms_kMButtonReleased;
    static RkWin* ms_pkCaptureWin;
    static std::int32_t ms_iScreenLeft;
    static std::int32_t ms_iScreenTop;
    static std::int32_t ms_iScreenRight;
    static std::int32_t ms_iScreenBottom;
    static std::uint32_t ms_uiScreenWidth;
    static std::uint32_t ms_uiScreenHeight;
    static bool ms_bOpenSoundArmed;
    static bool ms_bCloseSoundArmed;

protected:
    // Posts a child's mouse event to the parent window (when the parent is one).
    void PostChildMouse(std::int32_t a);
    NiMaterialProperty* GetOrMakeMaterial();

    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    bool m_bEnable = true;
    bool m_bPlaySound = true;
    bool m_bDropTarget = false;
    bool m_bPrompt = false;
    std::int32_t m_iId = kNoId;
    std::uint32_t m_uiLevel = LEVEL_NORMAL;
    NiMaterialPropertyPtr m_spMaterial;
    bool m_bHoverTarget = true;
    RkWin* m_pkTooltipWin = nullptr;
    RkWin* m_pkTooltipOwner = nullptr;
    char* m_pcTooltipText = nullptr;
    bool m_bAutoUpdate = true;
    // The update pass skipped while hidden (see UpdateDownPass).
    bool m_bMissedUpdate = false;
    bool m_bMissedControllers = false;
    float m_fMissedTime = 0.0f;

private:
    // The window at a child slot (null for other objects), from the kinds kept per slot:
    // the walks over the child windows run every frame, a kind test per child did not.
    // Every change of the child array passes the overrides above, which keep the slots.
    RkWin* ChildWinAt(unsigned int uiIndex) const;
    void RefreshChildWinSlots() const;
    // The last child window at or before the slot (index below the size), index left at
    // it; null and -1 when there is none, null and index kept for a negative index.
    RkWin* GetPrevChildWinAt(std::int32_t& index) const;
    // Brings the slots up to date when the child array changed since they were taken.
    void EnsureChildWinSlots() const {
        if (m_bChildWinSlotsStale || m_kChildWinSlots.size() != m_kChildren.GetSize()) {
            RefreshChildWinSlots();
        }
    }
    // Per slot the window there (null for other objects and empty slots), the first
    // window slot at or after it and the last one at or before it: the walks step from
    // window to window, not over the geometry between them.
    mutable std::vector<RkWin*> m_kChildWinSlots;
    mutable std::vector<std::int32_t> m_kNextChildWinSlot;
    mutable std::vector<std::int32_t> m_kPrevChildWinSlot;
    mutable bool m_bChildWinSlotsStale = true;
    RkWinSceneSnapshot m_kSceneSnapshot;
};

NiSmartPointer(RkWin);

inline RkWin* RkWin::GetNextChildWin(std::int32_t& index) const {
    if (index < 0) {
        index = 0;
    }
    EnsureChildWinSlots();
    const auto iSize = static_cast<std::int32_t>(m_kChildWinSlots.size());
    if (index >= iSize) {
        return nullptr;
    }
    const std::int32_t iAt = m_kNextChildWinSlot[static_cast<std::size_t>(index)];
    if (iAt >= iSize) {
        index = iSize;
        return nullptr;
    }
    index = iAt + 1;
    return m_kChildWinSlots[static_cast<std::size_t>(iAt)];
}

inline RkWin* RkWin::GetLastChildWin(std::int32_t& index) const {
    EnsureChildWinSlots();
    index = static_cast<std::int32_t>(m_kChildWinSlots.size()) - 1;
    return GetPrevChildWinAt(index);
}

inline RkWin* RkWin::GetPrevChildWin(std::int32_t& index) const {
    EnsureChildWinSlots();
    const auto iSize = static_cast<std::int32_t>(m_kChildWinSlots.size());
    if (index >= iSize) {
        index = iSize - 1;
    }
    RkWin* pkWin = GetPrevChildWinAt(index);
    if (pkWin) {
        --index;
    }
    return pkWin;
}

inline RkWin* RkWin::GetPrevChildWinAt(std::int32_t& index) const {
    if (index < 0) {
        return nullptr;
    }
    index = m_kPrevChildWinSlot[static_cast<std::size_t>(index)];
    return index >= 0 ? m_kChildWinSlots[static_cast<std::size_t>(index)] : nullptr;
}

// Takes one pending press for the caller: when the state's marker is set, the marker is
// cleared and the count lowered by one (not below 0); a clear marker changes nothing.
// Buttons take this way a press that a frame under the mouse marked in the same frame.
void ConsumeButtonPress(RkWin::Bool& kState);
