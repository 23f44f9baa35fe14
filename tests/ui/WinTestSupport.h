#pragma once
// Shared set-up of the window tests: a window manager started without a renderer (the
// screen is 1024 x 768), the process-wide mouse state reset around each test, and a
// window that records what reaches it.

#include "tests/ui/InterfaceSoundRecorder.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Resets the shared input state of the windows to a quiet frame at (x, y).
inline void ResetWinInput(std::int32_t x = -100, std::int32_t y = -100) {
    RkWin::ms_iMouseX = x;
    RkWin::ms_iMouseY = y;
    RkWin::ms_iMouseDX = RkWin::ms_iMouseDY = RkWin::ms_iWheel = 0;
    RkWin::ms_bShiftPressed = RkWin::ms_bCtrlDown = RkWin::ms_bAltPressed = false;
    for (RkWin::Bool* pkState :
         {&RkWin::ms_kLButtonDown, &RkWin::ms_kLButtonPressed, &RkWin::ms_kLButtonReleased,
          &RkWin::ms_kRButtonDown, &RkWin::ms_kRButtonPressed, &RkWin::ms_kRButtonReleased,
          &RkWin::ms_kMButtonDown, &RkWin::ms_kMButtonPressed, &RkWin::ms_kMButtonReleased}) {
        pkState->Reset(false);
    }
    RkWin::ms_pkCaptureWin = nullptr;
    RkWin::ms_bOpenSoundArmed = RkWin::ms_bCloseSoundArmed = false;
    RkWin::ms_uiScreenWidth = 1024;
    RkWin::ms_uiScreenHeight = 768;
    RkWin::ms_iScreenRight = 1023;
    RkWin::ms_iScreenBottom = 767;
}

// A left click this frame: pressed and held.
inline void PressLeft() {
    RkWin::ms_kLButtonPressed.Reset(true);
    RkWin::ms_kLButtonDown.Reset(true);
}

// A window that logs the calls of interest as "<name>:<what>" into a shared log.
class LogWin : public RkWin {
public:
    explicit LogWin(std::vector<std::string>* pkLog = nullptr, const char* pcName = "w")
        : m_pkLog(pkLog) {
        SetName(pcName);
    }

    void Log(const std::string& kWhat) {
        if (m_pkLog) {
            m_pkLog->push_back(std::string(GetName()) + ":" + kWhat);
        }
    }

    void OnMessage(std::uint32_t uiId, void*, IDirectMessenger*) override {
        Log("msg" + std::to_string(uiId));
    }
    void OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t) override {
        Log("event" + std::to_string(iKind) + "/" + std::to_string(a));
    }
    void OnCommand(std::int32_t iId, std::intptr_t) override {
        Log("command" + std::to_string(iId));
    }
    void OnUserEvent(std::int32_t iKind, std::int32_t, std::intptr_t) override {
        Log("user" + std::to_string(iKind));
    }
    void OnChildMouse(std::int32_t a, std::intptr_t b) override {
        Log("child" + std::to_string(a) + ":" + reinterpret_cast<RkWin*>(b)->GetName());
    }
    void OnEditChanged(std::int32_t, std::intptr_t) override { Log("editchanged"); }
    void OnEditNotify(std::int32_t, std::intptr_t) override { Log("editnotify"); }
    void OnEditAltUp(std::int32_t, std::intptr_t) override { Log("editaltup"); }
    void OnEvent6(std::int32_t, std::intptr_t) override { Log("event6"); }
    void OnClose() override {
        Log("close");
        RkWin::OnClose();
    }
    void OnDestroy() override { Log("destroy"); }
    void OnMouseLeave() override { Log("leave"); }
    void OnBringToFront() override { Log("front"); }
    void Update(float) override { Log("update"); }

    std::vector<std::string>* m_pkLog;
};

// A started window manager (no renderer), a sound manager to count the window sounds, a
// log, and a helper that makes registered windows.
class WinMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinInput();
        ASSERT_EQ(RkWinMgr::GetInstance(), &m_kMgr);
        ASSERT_TRUE(m_kMgr.Init());
    }
    void TearDown() override {
        m_kMgr.Shutdown();
        ResetWinInput();
        GetUiServices() = UiServices();
    }

    // A registered, created window; with a parent it is attached as its child window.
    LogWin* Make(const char* pcName, std::int32_t x, std::int32_t y, std::uint32_t w,
                 std::uint32_t h, RkWin* pkParent = nullptr) {
        LogWin* pkWin = new LogWin(&m_kLog, pcName);
        EXPECT_TRUE(m_kMgr.Register(pkWin));
        pkWin->Create(x, y, w, h, pkParent, pcName, 0);
        return pkWin;
    }

    std::vector<std::string> Names(const std::vector<RkWin*>& kWindows) const {
        std::vector<std::string> kNames;
        for (RkWin* pkWin : kWindows) {
            kNames.emplace_back(pkWin->GetName());
        }
        return kNames;
    }

    // The names of the UI root's children in array order (empty slots skipped).
    std::vector<std::string> RootNames() const {
        std::vector<std::string> kNames;
        NiNode* pkRoot = m_kMgr.GetRoot();
        for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i) {
            if (NiAVObject* pkChild = pkRoot->GetAt(i)) {
                kNames.emplace_back(pkChild->GetName());
            }
        }
        return kNames;
    }

    InterfaceSoundRecorder m_kSound;
    RkWinMgr m_kMgr;
    std::vector<std::string> m_kLog;
};
