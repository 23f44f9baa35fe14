#pragma once
// The camera through which every window is drawn: orthographic, one unit per pixel of the
// renderer's back buffer, screen y downwards. It carries the UI root node under which the
// window manager attaches the open windows; the root turns off depth testing and gives
// the windows a white emissive material.

#include "engine/core/NiCamera.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"

class RkWinCamera : public NiCamera {
public:
    // The screen size used while no renderer can tell it.
    static constexpr std::uint32_t kDefaultWidth = 1024;
    static constexpr std::uint32_t kDefaultHeight = 768;

    // Fitted to the renderer's default render target (the default size without one).
    explicit RkWinCamera(NiRenderer* pkRenderer);
    ~RkWinCamera() override;

    // Frustum 0.5..W + 0.5 by -0.5..H - 0.5, near 1, far 10000; the root at (0, -H, 1).
    void FitToScreen();
    // Fits the camera again (and updates it) when the renderer's back buffer no longer has
    // the size of the last fitting: a renderer made anew at another size would otherwise
    // show a part of the screen, or more than all of it, with the layouts made for the new
    // size. True when it was fitted again (the UI root was moved back to (0, -H, 1)).
    bool FollowScreen();
    NiNode* GetUIRoot() const { return m_spUIRoot; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }

    // The renderer's back-buffer size; false (and nothing written) without one.
    static bool GetScreenSize(const NiRenderer* pkRenderer, std::uint32_t& uiWidth,
                              std::uint32_t& uiHeight);

private:
    NiNodePtr m_spUIRoot;
    NiRendererPtr m_spRenderer;
    std::uint32_t m_uiFittedWidth = 0;
    std::uint32_t m_uiFittedHeight = 0;
};

NiSmartPointer(RkWinCamera);
