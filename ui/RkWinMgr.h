#pragma once
// The window manager: registers every window, runs the per-frame mouse step, keeps the focus and
// the modal window. So far its lifetime (the start-up list makes it in its place of the start-up
// order and destroys it in reverse; it is published while it lives), the start-up that builds
// the window system's camera, root and overlay, the input devices it reads, and the shut-down.

#include "engine/core/NiCamera.h"
#include "engine/core/NiNode.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"

class RkWinMgr {
public:
    RkWinMgr();
    ~RkWinMgr();
    RkWinMgr(const RkWinMgr&) = delete;
    RkWinMgr& operator=(const RkWinMgr&) = delete;
    // The one living instance, or null.
    static RkWinMgr* GetInstance() { return ms_pkInstance; }

    // Builds the camera, the window root and the overlay root; true.
    bool Init();
    // Drops the windows' objects and the input devices.
    void Shutdown();
    bool IsInitialized() const { return m_spRoot != nullptr; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiNode* GetRoot() const { return m_spRoot; }
    NiNode* GetOverlay() const { return m_spOverlay; }

    // The engine keyboard and mouse the windows read (references held).
    void SetInputDevices(NiInputKeyboard* keyboard, NiInputMouse* mouse);
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }

private:
    static RkWinMgr* ms_pkInstance;
    NiCameraPtr m_spCamera;
    NiNodePtr m_spRoot;
    NiNodePtr m_spOverlay;
    NiPointer<NiInputKeyboard> m_spKeyboard;
    NiPointer<NiInputMouse> m_spMouse;
};
