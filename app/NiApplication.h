#pragma once
// The engine's application shell: the scene root, camera, renderer, input system, the
// screen-space items drawn over the scene, the frame clock and the frame limiter, and
// the window object. Its virtual operations form the skeleton of one frame; the game's
// application overrides them in part. One instance per process (GetApplication).
//
// The window object stands for the Windows shell's top-level window, render child and
// status bar, which are one SDL window here: the render window is the top-level window,
// and the status bar has no panes (its texts are kept for tests).

#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/devices/NiInputSystem.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class InputBackend;
}

class NiAppWindow {
public:
    static constexpr std::uint32_t kDefaultStyle = 0x00CA0000; // caption, system menu, minimise box

    NiAppWindow(const char* title, std::uint32_t width, std::uint32_t height,
                std::uint32_t statusPanes, std::uint32_t style);
    ~NiAppWindow();
    NiAppWindow(const NiAppWindow&) = delete;
    NiAppWindow& operator=(const NiAppWindow&) = delete;

    // Makes and shows the window; null when it cannot be made.
    HWND Create(bool fullScreen);
    // Adopts a window made elsewhere (tests); the object does not destroy it.
    void Adopt(HWND window);
    void Destroy();

    const std::string& GetTitle() const { return m_kTitle; }
    void SetTitle(const char* title);
    HWND GetWindowReference() const { return m_hWnd; }
    HWND GetRenderWindowReference() const { return m_hWnd; }
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }
    std::uint32_t GetCurrentWidth() const { return m_uiCurrentWidth; }
    std::uint32_t GetCurrentHeight() const { return m_uiCurrentHeight; }
    void SetCurrentSize(std::uint32_t width, std::uint32_t height);
    void SetCreatedSize(std::uint32_t width, std::uint32_t height);
    std::uint32_t GetStatusPaneCount() const { return m_uiStatusPanes; }
    bool IsStatusBarShown() const { return m_bStatusBarShown; }
    void ShowStatusBar(bool fullScreen);
    void HideStatusBar() { m_bStatusBarShown = false; }
    // Status texts are kept (there is no status bar on screen here).
    void SetStatusText(std::uint32_t pane, const char* text);
    std::string GetStatusText(std::uint32_t pane) const;
    std::uint32_t GetWindowStyle() const { return m_uiStyle; }
    void SetWindowStyle(std::uint32_t style) { m_uiStyle = style; }

private:
    std::string m_kTitle;
    HWND m_hWnd = nullptr;
    bool m_bOwned = false;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    std::uint32_t m_uiCurrentWidth;
    std::uint32_t m_uiCurrentHeight;
    std::uint32_t m_uiStatusPanes;
    bool m_bStatusBarShown = false;
    std::uint32_t m_uiStyle;
    std::vector<std::string> m_kStatusTexts;
};

class NiApplication {
public:
    // The minimum time between two frames: at most 100 frames a second.
    static constexpr float kMinFramePeriod = 0.01f;
    // While the window has no input focus or is minimised frames come at most every two
    // seconds, so a background client costs almost nothing (a software renderer spends
    // some 25 ms of processor time on a full-window frame of the login screen and its
    // present). Any message (the focus coming back among them) ends the wait at once.
    static constexpr float kBackgroundFramePeriod = 2.0f;
    // Clear mode of the frame: back, depth and stencil buffers.
    static constexpr std::uint32_t kClearAll = 7;

    NiApplication(const char* title, std::uint32_t width, std::uint32_t height,
                  std::uint32_t menuId = 0, std::uint32_t statusPanes = 0,
                  std::uint32_t colourDepth = 0);
    virtual ~NiApplication();
    NiApplication(const NiApplication&) = delete;
    NiApplication& operator=(const NiApplication&) = delete;

    static NiApplication* GetApplication() { return ms_pkApplication; }

    virtual void SetShowFrameRate(bool show);
    virtual bool Initialize();
    virtual void Terminate();
    virtual void UpdateInput();
    virtual void ProcessInput();
    virtual void OnIdle();
    virtual void BeginUpdate();
    virtual void BeginFrame();
    virtual void RenderFrame();
    virtual void RenderScreenItems();
    virtual void EndFrame();
    virtual void DisplayFrame();
    virtual bool OnResize(std::uint32_t width, std::uint32_t height, std::uint32_t sizeType,
                          std::uint32_t unused);
    virtual bool OnDestroy(std::uintptr_t wparam, std::intptr_t lparam);
    virtual bool OnWindowMessage(HWND window, std::uint32_t message, std::uintptr_t wparam,
                                 std::intptr_t lparam);
    virtual bool CreateScene();
    virtual bool CreateCamera();
    virtual bool CreateRenderer();
    virtual bool CreateInputSystem();
    virtual NiInputSystem::CreateParams* GetInputSystemCreateParams();
    virtual void OnInputKey();
    virtual bool MeasureTime();
    virtual void UpdateMetrics();
    // One step of the message pump: one message is handled, or (none waiting) one idle
    // step runs, after which the pump sleeps until the next frame is due or a message
    // arrives. False once WM_QUIT is read.
    virtual bool ProcessMessages();

    // The window procedure: WM_DESTROY → OnDestroy and the quit message; WM_SIZE →
    // OnResize; the rest → OnWindowMessage. True when the message was handled.
    bool WindowProcedure(HWND window, std::uint32_t message, std::uintptr_t wparam,
                         std::intptr_t lparam);
    // Seconds until the next frame is due (0 when it is due now).
    double GetTimeUntilNextFrame() const;

    NiAppWindow* GetAppWindow() const { return m_pkAppWindow.get(); }
    HWND GetWindowReference() const;
    HWND GetRenderWindowReference() const;
    NiNode* GetScene() const { return m_spScene; }
    NiCamera* GetCamera() const { return m_spCamera; }
    NiDX9Renderer* GetRenderer() const { return m_spRenderer; }
    NiInputSystem* GetInputSystem() const { return m_spInputSystem; }
    NiTArray<NiPointer<NiScreenElements>>& GetScreenElements() { return m_kScreenElements; }
    NiTArray<NiPointer<NiScreenTexture>>& GetScreenTextures() { return m_kScreenTextures; }
    // Where the input system reads its devices; set before Initialize (the SDL service
    // when none is set).
    void SetInputBackend(platform::InputBackend* backend) { m_pkInputBackend = backend; }
    platform::InputBackend* GetInputBackend() const { return m_pkInputBackend; }

    bool GetFullscreen() const { return m_bFullscreen; }
    void SetFullscreen(bool value) { m_bFullscreen = value; }
    bool GetShowDeviceDialog() const { return m_bShowDeviceDialog; }
    void SetShowDeviceDialog(bool value) { m_bShowDeviceDialog = value; }
    bool GetRefRast() const { return m_bRefRast; }
    bool GetSWVertex() const { return m_bSWVertex; }
    bool GetNVPerfHUD() const { return m_bNVPerfHUD; }
    void SetRefRast(bool value) { m_bRefRast = value; }
    void SetSWVertex(bool value) { m_bSWVertex = value; }
    void SetNVPerfHUD(bool value) { m_bNVPerfHUD = value; }
    bool GetMouseUsage() const { return m_bMouseUsage; }
    void SetMouseUsage(bool value) { m_bMouseUsage = value; }
    std::uint32_t GetColourDepth() const { return m_uiBitDepth; }
    std::uint32_t GetMenuId() const { return m_uiMenuID; }

    float GetCurrentTime() const { return m_fCurrentTime; }
    float GetLastTime() const { return m_fLastTime; }
    float GetAccumTime() const { return m_fAccumTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    std::uint32_t GetFrameCount() const { return m_uiNumFrames; }
    float GetFrameRate() const { return m_fFrameRate; }
    float GetMinFramePeriod() const { return m_fMinFramePeriod; }
    void SetMinFramePeriod(float seconds) { m_fMinFramePeriod = seconds; }
    // The least time before the next frame: the minimum period, or the background period
    // once the first frame has run while the window is in the background.
    float GetFramePeriod() const;
    // Whether frames are paced as for a window in the background.
    virtual bool IsInBackground() const;
    // Adopts a window made elsewhere (tests) instead of Create.
    void AdoptWindow(HWND window);
    // Makes the window (the entry's step).
    HWND CreateAppWindow();

    // Text of the last creation failure ("DX9 Renderer Creation Failed").
    const std::string& GetLastError() const { return m_kLastError; }

protected:
    void IncrementFrameCount() { ++m_uiNumFrames; }
    void SetCurrentTime(float now) { m_fCurrentTime = now; }

    NiNodePtr m_spScene;
    NiCameraPtr m_spCamera;
    NiDX9RendererPtr m_spRenderer;
    NiInputSystemPtr m_spInputSystem;
    NiTArray<NiPointer<NiScreenElements>> m_kScreenElements{4, 4};
    NiTArray<NiPointer<NiScreenTexture>> m_kScreenTextures{4, 4};
    std::unique_ptr<NiAppWindow> m_pkAppWindow;
    std::uint32_t m_uiMenuID;
    bool m_bFullscreen;
    bool m_bStencil = false;
    bool m_bShowDeviceDialog = true;
    bool m_bMultiThread = false;
    std::uint32_t m_uiBitDepth;
    bool m_bFrameRateEnabled = false;
    std::uint32_t m_uiMetricsPeriod = 30;
    std::uint32_t m_uiMetricsCountdown = 1;
    float m_fCurrentTime = 0.0f;
    float m_fLastTime = -1.0f;
    float m_fAccumTime = 0.0f;
    float m_fFrameTime = 0.0f;
    std::uint32_t m_uiNumFrames = 0;
    float m_fFrameRate = 0.0f;
    float m_fLastMetricsTime = 0.0f;
    std::uint32_t m_uiLastMetricsFrames = 0;
    float m_fMinFramePeriod = kMinFramePeriod;
    float m_fLastFrame = 0.0f;
    bool m_bRefRast = false;
    bool m_bSWVertex = false;
    bool m_bNVPerfHUD = false;
    bool m_bMouseUsage = false;
    std::unique_ptr<NiVisibleArray> m_pkVisible;
    std::unique_ptr<NiCullingProcess> m_pkCuller;
    platform::InputBackend* m_pkInputBackend = nullptr;
    std::unique_ptr<platform::InputBackend> m_pkOwnInputBackend;
    std::string m_kLastError;

private:
    static NiApplication* ms_pkApplication;
};
