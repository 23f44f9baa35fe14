#pragma once
// The fixture of the capture tests that draw windows alone: the OpenGL device (llvmpipe) on
// a render window of the test's size, the demo data with its fonts and main text table, and
// a window manager whose windows Draw renders and reads back as presented.

#include "app/GameFrameClock.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9GlDevice.h"
#include "tests/client/gl/CaptureRun.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/support/ReferencePicture.h"
#include "ui/FontFiles.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class WindowCaptureTest : public ::testing::Test {
protected:
    // Call from SetUp (under ASSERT_NO_FATAL_FAILURE).
    void StartCapture(const char* pcName, std::uint32_t uiWidth, std::uint32_t uiHeight) {
        NiMainInit();
        NiGeometryInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow(pcName, uiWidth, uiHeight);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        m_spRenderer->SetBackgroundColor(NiColor(0.18f, 0.22f, 0.16f));
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(InitFonts());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        m_fSavedFrameTime = g_fFrameTime;
        m_fSavedAppTime = g_fAppTime;
        m_pkMgr = new RkWinMgr;
        ASSERT_TRUE(m_pkMgr->Init());
    }
    void TearDown() override {
        if (m_pkMgr) {
            m_pkMgr->Shutdown();
            delete m_pkMgr;
        }
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        ShutdownFonts();
        ResetFontSlots();
        ReleaseDataTables();
        g_fFrameTime = m_fSavedFrameTime;
        g_fAppTime = m_fSavedAppTime;
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::DestroyRenderWindow(m_hWindow);
        platform::SetDirect3DBackEnd({});
        NiGeometryShutdown();
        NiMainShutdown();
    }

    // The start-up tables and the three text tables, as the program loads them (call under
    // ASSERT_NO_FATAL_FAILURE).
    static void LoadGameTables() {
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
    }
    // The open windows drawn and read back.
    CaptureShot Draw() {
        m_pkMgr->GetRoot()->UpdateProperties();
        m_pkMgr->Update(g_fAppTime);
        CaptureShot shot;
        if (!m_spRenderer->BeginFrame()) {
            ADD_FAILURE() << "the frame did not begin";
            return shot;
        }
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(),
            NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER | NiRenderer::CLEAR_STENCIL));
        m_pkMgr->Render(m_spRenderer);
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
        // The window as presented, as the game's screenshots take it.
        if (NiPixelDataPtr spPixels = m_spRenderer->TakeScreenShot(nullptr)) {
            shot.m_uiWidth = spPixels->GetWidth();
            shot.m_uiHeight = spPixels->GetHeight();
            shot.m_kRgb = ScreenShotRgb(*spPixels);
        }
        return shot;
    }
    // Compares a shot with the reference file in the folder the variable `pcFolderVar`
    // names, or writes it there when `pcWriteVar` asks (the test then ends as skipped).
    void CompareWithReference(const char* pcFolderVar, const char* pcWriteVar, const char* pcFile,
                              const CaptureShot& shot, int iTolerance, double dOutlierShare) {
        const char* pcFolder = std::getenv(pcFolderVar);
        ASSERT_NE(pcFolder, nullptr) << "set " << pcFolderVar << " to the reference folder";
        const std::string kPath = std::string(pcFolder) + "/" + pcFile;
        if (CaptureWriteAsked(pcWriteVar)) {
            ASSERT_TRUE(WriteCaptureReference(kPath, shot));
            GTEST_SKIP() << "reference written to " << kPath;
        }
        ExpectNearReference(kPath, shot, iTolerance, dOutlierShare);
    }
    // The window at the top left corner, a few pixels in.
    template <class T> static T* PlaceTopLeft(T* pkWin) {
        EXPECT_NE(pkWin, nullptr);
        if (pkWin) {
            pkWin->SetPos(5, 5);
        }
        return pkWin;
    }

    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
    RkWinMgr* m_pkMgr = nullptr;
    float m_fSavedFrameTime = 0.0f;
    float m_fSavedAppTime = 0.0f;
};
