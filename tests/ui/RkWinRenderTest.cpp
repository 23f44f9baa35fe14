// The window manager on a renderer over the recording null device: the screen size comes
// from the back buffer, and the UI pass draws every shown window's geometry through the
// UI camera without the scene's sorter.

#include "engine/core/NiAccumulator.h"
#include "tests/ui/WinRendererFixture.h"

namespace {

// Records whether the UI pass used it.
class RenderCountingSorter : public NiAccumulator {
public:
    void BeginSorting(const NiCamera* camera) override {
        ++m_uiStarts;
        NiAccumulator::BeginSorting(camera);
    }
    void AddVisibleObjects(const NiVisibleArray&) override { ++m_uiStarts; }
    std::uint32_t m_uiStarts = 0;
};

class WinRenderTest : public WinRendererTest {
protected:
    // A window with one quad of its own.
    RkWin* MakeWin(const char* pcName, std::int32_t x, std::int32_t y, RkWin* pkParent = nullptr) {
        RkWin* pkWin = new RkWin();
        m_pkMgr->Register(pkWin);
        pkWin->Create(x, y, 32, 32, pkParent, pcName, 0);
        pkWin->AttachChild(MakeQuad(0.0f, 0.0f, 32.0f, 32.0f));
        return pkWin;
    }

    std::size_t Draws() const { return m_spLog->Matching("DrawIndexedPrimitive").size(); }
    std::vector<std::string> FrameWithBanner(RkWinMgr::OverlayLayer eLayer);
};

TEST_F(WinRenderTest, ShownWindowsAreDrawnThroughTheUICamera) {
    m_spModes->AddAdapter(Mode(800, 600, 60), {Mode(800, 600, 60)});
    ASSERT_NE(CreateWindowed(), nullptr);
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    ASSERT_TRUE(RkWinCamera::GetScreenSize(m_spRenderer, uiWidth, uiHeight));
    EXPECT_EQ(RkWin::ms_uiScreenWidth, uiWidth);
    EXPECT_EQ(RkWin::ms_iScreenBottom, static_cast<std::int32_t>(uiHeight) - 1);
    EXPECT_EQ(m_pkMgr->GetCamera()->GetViewFrustum().m_fRight, uiWidth + 0.5f);

    RkWin* pkBack = MakeWin("back", 10, 10);
    MakeWin("child", 4, 4, pkBack);
    RkWin* pkHiddenChild = MakeWin("hidden", 8, 8, pkBack);
    pkHiddenChild->Show(false);
    RkWin* pkClosed = MakeWin("closed", 100, 100);
    m_pkMgr->Open(pkBack);
    m_pkMgr->Open(pkClosed);
    m_pkMgr->Close(pkClosed);

    NiPointer<RenderCountingSorter> spSorter = new RenderCountingSorter();
    m_spRenderer->SetAccumulator(spSorter);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
        m_spRenderer->GetDefaultRenderTargetGroup(), NiRenderer::CLEAR_BACKBUFFER));
    const std::size_t uiClears = m_spLog->Matching("Clear(").size();
    const std::size_t uiBefore = Draws();
    m_pkMgr->Update(0.0f);
    m_pkMgr->Render(m_spRenderer);
    EXPECT_EQ(Draws() - uiBefore, 2u) << "the window and its shown child";
    EXPECT_EQ(m_spLog->Matching("Clear(").size(), uiClears + 1) << "the depth buffer";
    EXPECT_EQ(spSorter->m_uiStarts, 0u) << "windows draw in scene-graph order";
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spSorter) << "the sorter is put back";
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    m_spRenderer->SetAccumulator(nullptr);
}

// The draws of one frame with a dialog open and a banner shown in the layer: the banner's
// shape has four triangles, the window's quad two, so their draws tell them apart.
std::vector<std::string> WinRenderTest::FrameWithBanner(RkWinMgr::OverlayLayer eLayer) {
    m_spModes->AddAdapter(Mode(800, 600, 60), {Mode(800, 600, 60)});
    EXPECT_NE(CreateWindowed(), nullptr);
    ResetWinInput();
    m_pkMgr = new RkWinMgr();
    EXPECT_TRUE(m_pkMgr->Init());
    m_pkMgr->Open(MakeWin("dialog", 10, 10));
    auto* positions = new NiPoint3[8]{{0, 0, 0},  {64, 0, 0},  {0, 32, 0},  {64, 32, 0},
                                      {64, 0, 0}, {128, 0, 0}, {64, 32, 0}, {128, 32, 0}};
    auto* list = new std::uint16_t[12]{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    NiNodePtr spBanner = new NiNode();
    spBanner->AttachChild(new NiTriShape(new NiTriShapeData(8, positions, nullptr, nullptr, nullptr, 0, 0, 4, list)));
    m_pkMgr->ShowOverlay(0.0f, spBanner, eLayer);
    EXPECT_EQ(spBanner->GetParent(), m_pkMgr->GetOverlay(eLayer));

    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
        m_spRenderer->GetDefaultRenderTargetGroup(), NiRenderer::CLEAR_BACKBUFFER));
    const std::size_t uiBefore = Draws();
    m_pkMgr->Update(0.0f);
    m_pkMgr->Render(m_spRenderer);
    const std::vector<std::string> draws = m_spLog->Matching("DrawIndexedPrimitive");
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    return {draws.begin() + static_cast<std::ptrdiff_t>(uiBefore), draws.end()};
}

TEST_F(WinRenderTest, ABannerDrawsUnderTheWindows) {
    const std::vector<std::string> draws = FrameWithBanner(RkWinMgr::OverlayLayer::UnderWindows);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws.front().find(", 4)"), std::string::npos) << "the banner first: " << draws.front();
    EXPECT_NE(draws.back().find(", 2)"), std::string::npos) << "the window over it: " << draws.back();
}

// A window's own banner (the dice board's jackpot) shows over the windows, and leaves with
// the other layer's banners.
TEST_F(WinRenderTest, AWindowsOwnBannerDrawsOverTheWindows) {
    const std::vector<std::string> draws = FrameWithBanner(RkWinMgr::OverlayLayer::OverWindows);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws.front().find(", 2)"), std::string::npos) << "the window first: " << draws.front();
    EXPECT_NE(draws.back().find(", 4)"), std::string::npos) << "the banner over it: " << draws.back();
    m_pkMgr->HideOverlay(1.0f);
    EXPECT_EQ(m_pkMgr->GetOverlay(RkWinMgr::OverlayLayer::OverWindows)->GetChildCount(), 0u);
}

} // namespace
