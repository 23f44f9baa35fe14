#pragma once
// The top-level window: a sprite window whose background comes from a layout scene, that
// belongs to a framework (its owner hears every message the frame dispatches), that the
// player drags with the left button, and whose edges stick to the screen's edges while it
// is dragged close to them.
//
// Every concrete top-level window builds itself from its layout file the same way: its
// Create (param) loads the file with LoadLayout, builds the background with
// CreateFrameFromLayout from a named node ("Frame", "Panel01", ...), adds its controls
// from further named nodes, places itself and lets the scene go; its factory is
// NewWindow<T> (param). A missing file or node fails the creation and the factory then
// leaves nothing registered.

#include "app/IDirectMessenger.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <cstdint>

class RkWinFrame : public RkWinSpr {
public:
    // Distance in pixels within which an edge sticks to the screen's edge.
    static constexpr std::int32_t kSnapDistance = 15;

    RkWinFrame();

    using IDirectMessenger::SetOwner;
    // The framework that hears the frame's messages first (not counted).
    virtual void SetOwner(IDirectMessenger* pkOwner) { m_pkOwnerFrameWork = pkOwner; }
    IDirectMessenger* GetOwnerFrameWork() const { return m_pkOwnerFrameWork; }
    virtual void SetMovable(bool bMovable) { m_bMovable = bMovable; }
    virtual bool IsMovable() const { return m_bMovable; }
    // A 1 x 1 frame without sprite, hidden.
    virtual bool CreateEmpty(std::int32_t x, std::int32_t y, NiNode* pkParent,
                             IDirectMessenger* pkOwner, const char* pcName, std::int32_t iId);
    using RkWinSpr::CreateFromTexture;
    // A frame over the texture rectangle (tx, ty, tw, th), hidden.
    virtual bool CreateFromTexture(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                   bool bBuildMask, std::int32_t tx, std::int32_t ty,
                                   std::int32_t tw, std::int32_t th, NiNode* pkParent,
                                   IDirectMessenger* pkOwner, const char* pcName, std::int32_t iId);
    // The sprite window's creation, then hidden, drag state reset, owner set.
    virtual bool CreateFrame(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                             IDirectMessenger* pkOwner, const char* pcName, std::int32_t iId);

    // The drag with the left button (see the source for the consumption rules).
    void ProcessInput(bool& bTook) override;
    // The owner's Dispatch first, then the parent target's and the own OnMessage.
    void Dispatch(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // The owner's Dispatch first, then up the window ancestors.
    void ForwardToParents(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    bool GetSnapLeft() const { return m_bSnapLeft; }
    bool GetSnapTop() const { return m_bSnapTop; }
    bool GetSnapRight() const { return m_bSnapRight; }
    bool GetSnapBottom() const { return m_bSnapBottom; }
    bool IsDragging() const { return m_bDragging; }

    // Where the frame would stand without snapping becomes its position.
    void ResetDragState();
    // Moves the frame to the proposed position, edges sticking to the screen's edges.
    void MoveSnapped(std::int32_t x, std::int32_t y);
    // Right edge at the fraction fx of the area's width, top at the fraction fy of its
    // height.
    void PlaceAtScreenRatio(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx, float fy);

    // --- the window-file convention -----------------------------------------------------
    // Loads "<menu folder><relative path>" ("Game\MessageWin.nif") with the manager's
    // shared texture palette; false when the file is missing or does not hold exactly one
    // top node.
    static bool LoadLayout(const char* pcRelativePath, NiNodePtr& spRoot);
    // The same over a file already in memory.
    static bool LoadLayoutFromMemory(const void* pvBytes, std::uint32_t uiSize, NiNodePtr& spRoot);
    // LoadLayout for the layouts windows load again and again (every message box reads
    // "Game\MessageWin.nif"): the file's bytes are read once and kept until
    // ReleaseLayoutCache; each call still builds a fresh scene from them. A file that
    // cannot be read is not remembered.
    static bool LoadCachedLayout(const char* pcRelativePath, NiNodePtr& spRoot);
    // Drops the kept bytes (at the window framework's shut-down).
    static void ReleaseLayoutCache();
    // Builds the background from the named layout node and creates the frame at (0, 0)
    // without parent, id 0; false when the node is missing or not made of quads.
    bool CreateFrameFromLayout(NiAVObject* pkRoot, const char* pcNode, IDirectMessenger* pkOwner,
                               const char* pcName, NiSourceTexture* pkTheme = nullptr);
    // The usual opening of a window built from a layout: the layout file read into
    // spLayout, the frame made from its "Frame" node in the picture of "Panel01" under the
    // name, and the builder set on this window at the frame's corner. The panel's picture,
    // or null when the file, a node or the frame is missing.
    NiSourceTexture* OpenPanelFrame(const char* pcLayoutFile, IDirectMessenger* pkOwner, const char* pcName,
                                    NiNodePtr& spLayout, class UIUtil& kBuilder);
    // A child sprite window from the named layout node, at the node's position; null when
    // the node is missing or not made of quads.
    RkWinSpr* AddLayoutSprite(NiAVObject* pkRoot, const char* pcNode, std::int32_t iId,
                              NiSourceTexture* pkTheme = nullptr);

    // The factory of a concrete window: registered, Create (param), OnCreate. On failure
    // the window's children are destroyed, the window leaves the manager and null comes
    // back.
    template <class T, class P> static T* NewWindow(P param) {
        return NewRegisteredWindow<T>([&](T& kWin) { return kWin.Create(param); });
    }

protected:
    IDirectMessenger* m_pkOwnerFrameWork = nullptr;
    std::int32_t m_iGrabX = 0;
    std::int32_t m_iGrabY = 0;
    bool m_bMovable = true;
    bool m_bDragging = false;
    std::int32_t m_iSavedGrabX = 0;
    std::int32_t m_iSavedGrabY = 0;
    std::int32_t m_iTrackX = 0;
    std::int32_t m_iTrackY = 0;
    bool m_bSnapLeft = true;
    bool m_bSnapTop = true;
    bool m_bSnapRight = true;
    bool m_bSnapBottom = true;
    bool m_bSnappedLeft = false;
    bool m_bSnappedTop = false;
    bool m_bSnappedRight = false;
    bool m_bSnappedBottom = false;
};

NiSmartPointer(RkWinFrame);
