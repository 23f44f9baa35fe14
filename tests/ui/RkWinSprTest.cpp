// Sprite windows: the shown frame, sizes, hit tests through masks and scale, shared frame
// geometry, and the factories.

#include "ui/RkWinSpr.h"
#include "tests/ui/SpriteTestSupport.h"

namespace {

// Screen elements attached to the window (the shown frame's geometry).
std::uint32_t AttachedFrames(const RkWin& kWin) {
    std::uint32_t uiCount = 0;
    for (unsigned int i = 0; i < kWin.GetArrayCount(); ++i) {
        uiCount += NiDynamicCast<NiScreenElements>(kWin.GetAt(i)) != nullptr;
    }
    return uiCount;
}

class WinSprTest : public SpriteTest {
protected:
    // Three frames of 10 x 10, 20 x 10 and 30 x 10.
    RkSprDataPtr ThreeFrames() {
        m_spTexture = MakeRgbaTexture(64, 16);
        const RkSprRect akRects[] = {{0, 10, 0, 10}, {10, 20, 0, 10}, {30, 30, 0, 10}};
        return CreateSprDataFromTextureGrid(m_spTexture, false, akRects, 3);
    }
    NiSourceTexturePtr m_spTexture;
};

TEST_F(WinSprTest, OneFrameIsShownAtATimeAndSetsTheSize) {
    RkWinSpr* pkWin = RkWinSpr::New(5, 6, ThreeFrames(), nullptr, "spr", 3);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkWin));
    EXPECT_EQ(pkWin->GetFrame(), 0);
    EXPECT_EQ(AttachedFrames(*pkWin), 1u);
    EXPECT_EQ(pkWin->GetWidth(), 10);

    EXPECT_TRUE(pkWin->SetFrame(2));
    EXPECT_EQ(pkWin->GetWidth(), 30);
    EXPECT_EQ(pkWin->GetSprWidth(), 30);
    EXPECT_EQ(AttachedFrames(*pkWin), 1u);
    EXPECT_EQ(pkWin->GetAt(0), pkWin->GetSprSet()->GetFrame(2));
    EXPECT_TRUE(pkWin->SetFrame(2));

    // A frame that does not exist: false, and nothing is shown.
    EXPECT_FALSE(pkWin->SetFrame(5));
    EXPECT_EQ(pkWin->GetFrame(), -1);
    EXPECT_EQ(AttachedFrames(*pkWin), 0u);
    // Without a shown frame the window falls back to its created size (the first frame's).
    EXPECT_EQ(pkWin->GetWidth(), 10);
    pkWin->SetSprWidth(3); // nothing to resize
    EXPECT_EQ(pkWin->GetSprData()->GetFrameWidth(0), 10u);

    EXPECT_TRUE(pkWin->SetFrame(1));
    pkWin->ClearFrame();
    EXPECT_EQ(pkWin->GetFrame(), -1);
    EXPECT_EQ(AttachedFrames(*pkWin), 0u);
}

TEST_F(WinSprTest, MaskedFramesLetTheMouseThroughTransparentTexels) {
    // 20 x 20 texture: the texel column 5 is transparent.
    NiSourceTexturePtr spTexture =
        MakeRgbaTexture(20, 20, [](std::uint32_t x, std::uint32_t) { return x == 5; });
    RkWinSpr* pkWin =
        RkWinSpr::NewFromTextureRect(100, 100, spTexture, true, 0, 0, 20, 20, nullptr, "m", 0);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(pkWin->IsInside(104, 110));
    EXPECT_FALSE(pkWin->IsInside(105, 110));
    EXPECT_FALSE(pkWin->IsInside(99, 110));
    EXPECT_FALSE(pkWin->IsInside(120, 110));
    std::int32_t px = -1, py = -1;
    EXPECT_TRUE(pkWin->HitTest(106, 103, &px, &py));
    EXPECT_EQ(px, 6);
    EXPECT_EQ(py, 3);
    EXPECT_FALSE(pkWin->HitTest(105, 103, &px, &py));

    // At scale 2, a point 10 pixels into the window tests texel 5.
    pkWin->SetScale(2.0f);
    EXPECT_FALSE(pkWin->IsInside(110, 110));
    EXPECT_TRUE(pkWin->IsInside(112, 110));
    EXPECT_TRUE(pkWin->IsInside(139, 139));
    EXPECT_FALSE(pkWin->IsInside(140, 110));
    // A point half a scaled pixel left of the window misses it.
    EXPECT_FALSE(pkWin->IsInside(99, 110));
    pkWin->SetScale(0.0f);
    EXPECT_FALSE(pkWin->IsInside(104, 110));
}

TEST_F(WinSprTest, WindowsOfOneSpriteDataShareItsFrames) {
    RkSprDataPtr spData = ThreeFrames();
    RkWinSpr* pkA = RkWinSpr::New(0, 0, spData, nullptr, "a", 0);
    RkWinSpr* pkB = RkWinSpr::New(50, 0, spData, nullptr, "b", 0);
    ASSERT_TRUE(pkA && pkB);
    pkA->SetSprWidth(4);
    EXPECT_EQ(pkB->GetSprWidth(), 4);
    EXPECT_EQ(pkB->GetWidth(), 4);
    EXPECT_EQ(pkB->GetSprSet()->GetFrame(0)->GetModelData(),
              pkA->GetSprSet()->GetFrame(0)->GetModelData());
    // The hit test follows the shown width.
    EXPECT_TRUE(pkB->IsInside(53, 5));
    EXPECT_FALSE(pkB->IsInside(54, 5));
    pkB->ResetSprWidth();
    EXPECT_EQ(pkA->GetSprWidth(), 10);
    pkA->SetSprWidthCut(5, false);
    EXPECT_FLOAT_EQ(pkB->GetSprSet()->GetFrame(0)->GetModelData()->GetTextures()[2].x,
                    5.0f / 64.0f);
}

TEST_F(WinSprTest, TextureChangesReachEveryFrame) {
    RkWinSpr* pkWin = RkWinSpr::New(0, 0, ThreeFrames(), nullptr, "t", 0);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetSpr(), m_spTexture);
    NiSourceTexturePtr spOther = MakeRgbaTexture(4, 4);
    pkWin->SetSprTexture(spOther);
    EXPECT_EQ(pkWin->GetSpr(), spOther);
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto* pkTexturing = NiDynamicCast<NiTexturingProperty>(
            pkWin->GetSprSet()->GetFrame(i)->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        EXPECT_EQ(pkTexturing->GetBaseTexture(), spOther);
        EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    }
}

TEST_F(WinSprTest, FactoriesThatFailLeaveNothingRegistered) {
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(RkWinSpr::New(0, 0, nullptr, nullptr, "x", 0), nullptr);
    RkSprDataPtr spNoFrames = new RkSprData;
    EXPECT_EQ(RkWinSpr::New(0, 0, spNoFrames, nullptr, "x", 0), nullptr);
    EXPECT_EQ(RkWinSpr::NewFromTexture(nullptr, 0, 0, 4, 4, nullptr, "x", 0), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore);

    // A window from a texture stands at the rectangle's own coordinates.
    NiSourceTexturePtr spTexture = MakeRgbaTexture(64, 64);
    RkWinSpr* pkWin = RkWinSpr::NewFromTexture(spTexture, 8, 16, 32, 24, nullptr, "tex", 0);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetX(), 8);
    EXPECT_EQ(pkWin->GetY(), 16);
    EXPECT_EQ(pkWin->GetHeight(), 24);
    // Without a sprite the window is a plain rectangle.
    RkWinSpr* pkSized = RkWinSpr::NewSized(0, 0, 7, 9, nullptr, "sized", 0);
    ASSERT_NE(pkSized, nullptr);
    EXPECT_EQ(pkSized->GetWidth(), 7);
    EXPECT_TRUE(pkSized->SetFrame(3));
    EXPECT_TRUE(pkSized->IsInside(6, 8));
    EXPECT_EQ(pkSized->GetSpr(), nullptr);
}

} // namespace
