// The engine application: construction, the window object, the engine objects it makes
// and the window procedure.

#include "app/NiApplication.h"

#include "app/NiAppCommandLine.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSystem.h"
#include "engine/devices/NiDI8InputSystem.h"
#include "engine/devices/NiDevImageConverter.h"
#include "platform/AppWindow.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "platform/SdlInputBackend.h"
#include "platform/WindowMessages.h"

#include <cmath>

// Points to the application constructed last; its destructor clears it.
NiApplication* NiApplication::ms_pkApplication = nullptr;

// ----- window object -------------------------------------------------------------------

NiAppWindow::NiAppWindow(const char* title, std::uint32_t width, std::uint32_t height,
                         std::uint32_t statusPanes, std::uint32_t style)
    : m_kTitle(title && *title ? title : "Lodestar Application"), m_uiWidth(width),
      m_uiHeight(height), m_uiCurrentWidth(width), m_uiCurrentHeight(height),
      m_uiStatusPanes(statusPanes), m_uiStyle(style) {}

NiAppWindow::~NiAppWindow() {
    Destroy();
}

HWND NiAppWindow::Create(bool fullScreen) {
    // A window that is already there, created or adopted, is returned as it is; title, size and
    // border are not applied again.
    if (m_hWnd) {
        return m_hWnd;
    }
    std::string error;
    m_hWnd = platform::CreateMainWindow(m_kTitle.c_str(), m_uiWidth, m_uiHeight, &error);
    // Destroy closes the window only when this flag is set, so it must be true just for windows
    // made here.
    m_bOwned = m_hWnd != nullptr;
    if (!m_hWnd) {
        platform::Log(platform::LogLevel::Error, "no window: %s", error.c_str());
    }
    if (m_hWnd && fullScreen) {
        platform::SetWindowBordered(m_hWnd, false);
    }
    // This works without a window too, because the status bar is only text kept in this object.
    ShowStatusBar(fullScreen);
    return m_hWnd;
}

// The window must not be one this object created itself, since that one is closed first. An
// adopted window stays the property of whoever made it.
void NiAppWindow::Adopt(HWND window) {
    Destroy();
    m_hWnd = window;
    m_bOwned = false;
}

void NiAppWindow::Destroy() {
    if (m_hWnd && m_bOwned) {
        platform::DestroyMainWindow(m_hWnd);
    }
    // Clearing the handle makes a second call do nothing, so the destructor can follow an explicit
    // Destroy.
    m_hWnd = nullptr;
    m_bOwned = false;
}

void NiAppWindow::SetTitle(const char* title) {
    // Null gives an empty title here, while the constructor replaces a null or empty title with
    // its default.
    m_kTitle = title ? title : "";
    platform::SetWindowTitle(m_hWnd, m_kTitle.c_str());
}

void NiAppWindow::SetCurrentSize(std::uint32_t width, std::uint32_t height) {
    m_uiCurrentWidth = width;
    m_uiCurrentHeight = height;
}

// This is the size Create asks for; setting it does not resize a window that exists.
void NiAppWindow::SetCreatedSize(std::uint32_t width, std::uint32_t height) {
    m_uiWidth = width;
    m_uiHeight = height;
}

void NiAppWindow::ShowStatusBar(bool fullScreen) {
    if (fullScreen) {
        // The panes are dropped for good: a later call with fullScreen false finds none and shows
        // no bar.
        m_uiStatusPanes = 0;
    }
    // The texts are set up once, so a repeated call does not wipe what SetStatusText stored.
    if (m_uiStatusPanes > 0 && !m_bStatusBarShown) {
        m_bStatusBarShown = true;
        m_kStatusTexts.assign(m_uiStatusPanes, std::string());
    }
}

void NiAppWindow::SetStatusText(std::uint32_t pane, const char* text) {
    // A text set before the bar is shown is dropped, not kept for later.
    if (m_bStatusBarShown && pane < m_kStatusTexts.size()) {
        m_kStatusTexts[pane] = text ? text : "";
    }
}

std::string NiAppWindow::GetStatusText(std::uint32_t pane) const {
    return pane < m_kStatusTexts.size() ? m_kStatusTexts[pane] : std::string();
}

// ----- application -----------------------------------------------------------------------

NiApplication::NiApplication(const char* title, std::uint32_t width, std::uint32_t height,
                             std::uint32_t menuId, std::uint32_t statusPanes,
                             std::uint32_t colourDepth)
    : m_uiMenuID(menuId), m_bFullscreen(colourDepth != 0), m_uiBitDepth(colourDepth) {
    // Only the holder is made here; the platform window comes from CreateAppWindow or AdoptWindow.
    m_pkAppWindow = std::make_unique<NiAppWindow>(title, width, height, statusPanes,
                                                  NiAppWindow::kDefaultStyle);
    m_pkVisible = std::make_unique<NiVisibleArray>(1024, 1024);
    // The culler is given a bare pointer to the array, so the array is made first and the
    // destructor frees it after the culler.
    m_pkCuller = std::make_unique<NiCullingProcess>(m_pkVisible.get());
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    ms_pkApplication = this;
    // Edit controls send some keys on to the main window (Print Screen).
    platform::SetMainWindowProcedure(
        [this](std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
            return WindowProcedure(GetWindowReference(), message, wparam, lparam);
        });
}

NiApplication::~NiApplication() {
    NiImageConverter::SetImageConverter(new NiImageConverter);
    NiAppCommandLine* commandLine = GetAppCommandLine();
    // The global is cleared before the delete, so that GetAppCommandLine cannot return a dead
    // holder. The holder must come from new or be null.
    SetAppCommandLine(nullptr);
    delete commandLine;
    // From here on GetWindowReference returns null.
    m_pkAppWindow.reset();
    // If a newer application has taken the pointer over, it and its window procedure are left in
    // place.
    if (ms_pkApplication == this) {
        ms_pkApplication = nullptr;
        platform::SetMainWindowProcedure(nullptr);
    }
    m_pkCuller.reset();
    m_pkVisible.reset();
    m_kScreenElements.RemoveAll();
    m_kScreenTextures.RemoveAll();
    // The input system was given the backend by bare pointer, so it is released before the backend
    // is freed.
    m_spInputSystem = nullptr;
    m_pkOwnInputBackend.reset();
    m_spRenderer = nullptr;
    m_spCamera = nullptr;
    m_spScene = nullptr;
}

HWND NiApplication::GetWindowReference() const {
    return m_pkAppWindow ? m_pkAppWindow->GetWindowReference() : nullptr;
}

HWND NiApplication::GetRenderWindowReference() const {
    return m_pkAppWindow ? m_pkAppWindow->GetRenderWindowReference() : nullptr;
}

// Full screen is on for any colour depth other than 0 passed to the constructor, and the window
// then loses its border.
HWND NiApplication::CreateAppWindow() {
    return m_pkAppWindow->Create(m_bFullscreen);
}

void NiApplication::AdoptWindow(HWND window) {
    m_pkAppWindow->Adopt(window);
}

void NiApplication::SetShowFrameRate(bool show) {
    // No frame-rate display object is made in this program; only the flag is kept.
    m_bFrameRateEnabled = show;
}

bool NiApplication::Initialize() {
    // The first step that fails ends the chain, and what the earlier steps made stays until
    // Terminate or the destructor. The renderer must come before the input system, whose
    // parameters carry it. Both take window handles, so the window should be created or adopted
    // before this call.
    if (!CreateCamera() || !CreateRenderer() || !CreateInputSystem() || !CreateScene()) {
        return false;
    }
    // Scene and camera are used without a test, so a CreateScene or CreateCamera that returns true
    // must have set its pointer. The updates bring both up to date before the first frame.
    m_spScene->Update(0.0f);
    m_spScene->UpdateProperties();
    m_spScene->UpdateEffects();
    m_spCamera->Update(0.0f);
    return true;
}

void NiApplication::Terminate() {
    m_kScreenElements.RemoveAllRef();
    m_kScreenTextures.RemoveAllRef();
    m_spInputSystem = nullptr;
    m_spScene = nullptr;
    m_spCamera = nullptr;
    // The renderer goes last, after the scene, the camera and the input system that was created
    // with it.
    m_spRenderer = nullptr;
}

void NiApplication::UpdateInput() {
    if (!m_spInputSystem) {
        return;
    }
    const InputError result = m_spInputSystem->GetMode() == NiInputSystem::MAPPED
                                  ? m_spInputSystem->UpdateActionMap()
                                  : m_spInputSystem->UpdateAllDevices();
    if (result == NIIERR_DEVICELOST) {
        // The failed update is not repeated here; new device state comes with the next call at the
        // earliest.
        m_spInputSystem->ReacquireDevices();
    }
}

void NiApplication::ProcessInput() {
    // The engine's own reaction (the game replaces it): keys 24 and 9 quit, key 23
    // reconfigures the devices, buttons 14 and 15 together on a pad quit.
    NiInputSystem* input = m_spInputSystem;
    if (!input) {
        return;
    }
    if (NiInputKeyboard* keyboard = input->GetKeyboard()) {
        if (keyboard->KeyWentDown(24) || keyboard->KeyWentDown(9)) {
            // The message is posted, so this function returns before the shutdown starts.
            // WindowProcedure answers WM_DESTROY by posting the quit message.
            platform::PostWindowMessage(GetWindowReference(), platform::WM_DESTROY, 0, 0);
            return;
        }
        if (keyboard->KeyWentDown(23)) {
            OnInputKey();
        }
    }
    for (std::uint32_t i = 0; i < NiInputSystem::MAX_GAMEPADS; ++i) {
        NiInputGamePad* pad = input->GetGamePad(i);
        // Both buttons must be down on the same pad; one on each of two pads does not quit.
        if (pad && pad->IsButtonDown(14) && pad->IsButtonDown(15)) {
            platform::PostWindowMessage(GetWindowReference(), platform::WM_DESTROY, 0, 0);
        }
    }
}

// Both sizes are stored, so a window created again after Destroy takes the last reported size. The
// renderer is not touched here.
bool NiApplication::OnResize(std::uint32_t width, std::uint32_t height, std::uint32_t,
                             std::uint32_t) {
    m_pkAppWindow->SetCurrentSize(width, height);
    m_pkAppWindow->SetCreatedSize(width, height);
    return true;
}

bool NiApplication::OnDestroy(std::uintptr_t, std::intptr_t) {
    return false;
}

bool NiApplication::OnWindowMessage(HWND, std::uint32_t, std::uintptr_t, std::intptr_t) {
    return false;
}

bool NiApplication::CreateScene() {
    m_spScene = new NiNode;
    return true;
}

bool NiApplication::CreateCamera() {
    m_spCamera = new NiCamera;
    // The frustum edges are given at distance 1: half of a 20 degree vertical angle is 10 degrees,
    // so top is about 0.176, and the 4:3 shape makes right about 0.235.
    const float top = std::tan(10.0f * 3.14159265f / 180.0f);
    const float right = top * 1.3333334f;
    m_spCamera->SetViewFrustum(NiFrustum(-right, right, top, -top, 1.0f, 1000.0f, false));
    // In the order left, right, top, bottom this covers the whole target, with the top at 1.
    m_spCamera->SetViewPort(NiViewport{0.0f, 1.0f, 1.0f, 0.0f});
    return true;
}

bool NiApplication::CreateRenderer() {
    // An earlier renderer is let go before a new one is made, and the pointer stays null when
    // creation fails.
    m_spRenderer = nullptr;
    if (!NiDX9Renderer::GetAdapterList()) {
        m_kLastError = "DX9 Renderer Creation Failed";
        return false;
    }
    std::uint32_t flags = 0;
    if (m_bStencil) {
        flags |= NiDX9Renderer::CREATE_STENCIL;
    }
    if (m_bMultiThread) {
        flags |= NiDX9Renderer::CREATE_MULTITHREADED;
    }
    // There is no device dialog here: with it asked for and no colour depth the
    // renderer is made for the window, as the dialog's preselected "Windowed" does.
    // The performance-tool adapter ("NVPerfHUD" in its description) never exists here,
    // so the nvperf switch leaves adapter 0 and the default device kind.
    const std::uint32_t kind = NiDX9Renderer::DEVKIND_HAL_PURE;
    NiDX9Renderer* renderer = nullptr;
    // Depth 16 or 32 gives full screen at the size held by the window object. Another non-zero
    // depth, such as 24, sets m_bFullscreen in the constructor and falls through to 640 by 480.
    // Depth 0, or a request for the device dialog, ends in the windowed branch.
    if (!m_bShowDeviceDialog && (m_uiBitDepth == 16 || m_uiBitDepth == 32)) {
        flags |= NiDX9Renderer::CREATE_FULLSCREEN;
        if (m_uiBitDepth == 16) {
            flags |= NiDX9Renderer::CREATE_16BIT;
        }
        renderer =
            NiDX9Renderer::Create(m_pkAppWindow->GetWidth(), m_pkAppWindow->GetHeight(), flags,
                                  GetWindowReference(), GetWindowReference(), 0, kind);
    } else if (!m_bShowDeviceDialog && m_bFullscreen) {
        renderer = NiDX9Renderer::Create(640, 480, flags | NiDX9Renderer::CREATE_FULLSCREEN,
                                         GetWindowReference(), GetWindowReference(), 0, kind);
    } else {
        // The first handle is the render window here, while the full-screen calls pass the main
        // window twice.
        renderer = NiDX9Renderer::Create(0, 0, flags, GetRenderWindowReference(),
                                         GetWindowReference(), 0, kind);
    }
    m_spRenderer = renderer;
    if (!m_spRenderer) {
        m_kLastError = "DX9 Renderer Creation Failed";
        return false;
    }
    m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    return true;
}

// The caller owns the returned parameters and deletes them, as CreateInputSystem does. The window
// must exist by now, or the owner window is set to null.
NiInputSystem::CreateParams* NiApplication::GetInputSystemCreateParams() {
    auto* params = new NiDI8InputSystem::DI8CreateParams;
    params->SetRenderer(m_spRenderer);
    params->SetKeyboardFlags(0x90000000);
    params->SetMouseFlags(m_bMouseUsage ? 0x50000000 : 0x90000000);
    params->SetGamePadCount(2);
    params->SetAxisRange(-100, 100);
    // A backend set beforehand is used and not owned. Otherwise an SDL one is made and kept in
    // m_pkOwnInputBackend; a second call finds the pointer set and uses the same backend again.
    if (!m_pkInputBackend) {
        m_pkOwnInputBackend = std::make_unique<platform::SdlInputBackend>();
        m_pkInputBackend = m_pkOwnInputBackend.get();
    }
    params->SetInputBackend(m_pkInputBackend);
    params->SetOwnerWindow(GetWindowReference());
    return params;
}

bool NiApplication::CreateInputSystem() {
    NiInputSystem::CreateParams* params = GetInputSystemCreateParams();
    m_spInputSystem = NiInputSystem::Create(params);
    // The parameters are freed before the result is tested, so the failure path does not leak
    // them.
    delete params;
    if (!m_spInputSystem) {
        // The hook is optional; without it the failure shows only in the return value.
        if (NiMessageBoxHook) {
            NiMessageBoxHook("CreateInputSystem: Creation failed.", "NiApplication Error", 0);
        }
        return false;
    }
    const InputError ready = m_spInputSystem->CheckEnumerationStatus();
    // The status is asked once and not waited for. An unfinished enumeration fails the start
    // without a message, and m_spInputSystem stays set until Terminate or the destructor.
    if (ready == NIIERR_ENUMNOTCOMPLETE || ready == static_cast<InputError>(0x80000032)) {
        return false;
    }
    // The keyboard and the mouse are both required; if the keyboard fails, the mouse is not tried.
    if (!m_spInputSystem->OpenKeyboard() || !m_spInputSystem->OpenMouse()) {
        if (NiMessageBoxHook) {
            NiMessageBoxHook("CreateInputSystem: Mouse or keyboard failed to open.",
                             "NiApplication Error", 0);
        }
        return false;
    }
    // The result is ignored because a game pad is optional.
    m_spInputSystem->OpenGamePad(0u, 0u);
    return true;
}

void NiApplication::OnInputKey() {
    if (m_spInputSystem) {
        m_spInputSystem->ConfigureDevices();
    }
}

bool NiApplication::WindowProcedure(HWND window, std::uint32_t message, std::uintptr_t wparam,
                                    std::intptr_t lparam) {
    switch (message) {
    case platform::WM_DESTROY: {
        // OnDestroy runs before the quit message is posted. Its result goes back to the caller but
        // does not hold the quit back.
        const bool handled = OnDestroy(0, 0);
        platform::PostQuitMessage(0);
        return handled;
    }
    case platform::WM_SIZE:
        // The width is in the low word of lparam and the height in the high word: 0x02580320 gives
        // 800 by 600. wparam is passed on as the third argument, which the base OnResize ignores.
        return OnResize(
            static_cast<std::uint32_t>(platform::LowWord(static_cast<std::uintptr_t>(lparam))),
            static_cast<std::uint32_t>(platform::HighWord(static_cast<std::uintptr_t>(lparam))),
            static_cast<std::uint32_t>(wparam), 0);
    default:
        // The base OnWindowMessage returns false, so these messages count as not handled unless a
        // derived class takes them.
        return OnWindowMessage(window, message, wparam, lparam);
    }
}
