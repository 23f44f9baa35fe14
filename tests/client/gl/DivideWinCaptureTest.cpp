// The quantity dialog alone, drawn by the window manager on the OpenGL device (llvmpipe)
// with the demo data's message layout, labels and game font: opened for a stack split of
// 20 pieces, its field showing the bound selected. Compared with its reference picture
// (written instead when DIVIDE_WIN_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change).

#include "app/GameFrameClock.h"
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
#include "ui/EditWin.h"
#include "ui/FontFiles.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "windows/items/DivideWin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr std::uint32_t kDivideShotWidth = 340;
constexpr std::uint32_t kDivideShotHeight = 170;
constexpr int kDivideShotTolerance = 24;
constexpr double kDivideShotOutlierShare = 0.01;

class DivideWinCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiDX9Renderer::StartupLibrary();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("divide", kDivideShotWidth, kDivideShotHeight);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        m_spRenderer->SetBackgroundColor(NiColor(0.18f, 0.22f, 0.16f));
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(InitFonts());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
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
        g_fAppTime = m_fSavedAppTime;
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::DestroyRenderWindow(m_hWindow);
        platform::SetDirect3DBackEnd({});
        NiGeometryShutdown();
        NiMainShutdown();
    }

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
        if (NiPixelDataPtr spPixels = m_spRenderer->TakeScreenShot(nullptr)) {
            shot.m_uiWidth = spPixels->GetWidth();
            shot.m_uiHeight = spPixels->GetHeight();
            shot.m_kRgb = ScreenShotRgb(*spPixels);
        }
        return shot;
    }

    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
    RkWinMgr* m_pkMgr = nullptr;
    float m_fSavedAppTime = 0.0f;
};

TEST_F(DivideWinCaptureTest, TheQuantityDialogOpenedForAStackSplit) {
    const char* pcReference = std::getenv("DIVIDE_WIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set DIVIDE_WIN_REFERENCE to the reference picture";
    DivideWin* pkDivide = DivideWin::New(nullptr);
    ASSERT_NE(pkDivide, nullptr);
    RkWin* pkRequester = RkWin::New(0, 0, 10, 10, nullptr, "requester", 0);
    ASSERT_NE(pkRequester, nullptr);
    // The mouse in the middle of the picture: the dialog opens centred on it.
    RkWin::ms_iMouseX = static_cast<std::int32_t>(kDivideShotWidth / 2);
    RkWin::ms_iMouseY = static_cast<std::int32_t>(kDivideShotHeight / 2);
    g_fAppTime = 10.0f;
    // "몇 개를 나눌까요?" (how many to split off?)
    pkDivide->Open(pkRequester, 16, 20, "\xB8\xEE \xB0\xB3\xB8\xA6 \xB3\xAA\xB4\xAD\xB1\xEE\xBF\xE4?");
    ASSERT_TRUE(m_pkMgr->IsOpen(pkDivide));
    EXPECT_STREQ(pkDivide->GetEdit()->GetText(), "20");

    const CaptureShot shot = Draw();
    if (CaptureWriteAsked("DIVIDE_WIN_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, shot, kDivideShotTolerance, kDivideShotOutlierShare);
}

} // namespace
